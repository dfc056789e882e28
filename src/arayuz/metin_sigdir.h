// Cutting a one-line text to a width, for labels that must not run past their space.
#pragma once

#include <string>
#include <string_view>

#include <imgui.h>

// `metin` as it fits on one line `genislik` points wide in `yazi` at size `boyut`: unchanged when
// it fits, else its longest beginning of whole characters (spaces before the cut dropped) with
// "…" (U+2026) that fits, or "…" alone when not even one character does.
std::string satira_sigdir(std::string_view metin, const ImFont& yazi, float boyut, float genislik);
