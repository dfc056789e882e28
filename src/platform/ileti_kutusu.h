// A message box for a process that has no window of its own (yet), such as a start that ends
// before opening one.
#pragma once

#include <string>
#include <vector>

// Shows `metin` under the title `baslik` in a window of its own, with one button, "Tamam", and
// waits until the user closes it. False when no box could be shown (no display, for one); the
// caller has then told the user nothing.
bool ileti_kutusu_goster(const std::string& baslik, const std::string& metin);

// The labels of the buttons of the box ileti_kutusu_goster shows with GTK, left to right, read
// from a box made and dropped unshown; empty when GTK cannot start (no display).
std::vector<std::string> ileti_kutusu_dugmeleri();
