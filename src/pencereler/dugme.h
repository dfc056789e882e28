// Plain text widgets of the dialogs and the notes list, each also entered into the arayuz test
// record (DUGME_IZLERI) by its label so that headless tests can find and click it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <imgui.h>

// Red of destructive buttons and error lines, #E03131.
inline const ImVec4 SIL_KIRMIZISI(224 / 255.0f, 49 / 255.0f, 49 / 255.0f, 1);

// ImGui::Button with its text in `renk` when given. True when clicked.
bool yazi_dugmesi(const char* etiket, std::optional<ImVec4> renk = std::nullopt);

// A selectable label as wide as its text, shown selected when `secili`. True when clicked.
bool secim_etiketi(const char* etiket, bool secili);

// A checkbox bound to `deger`. True when clicked.
bool onay_kutusu(const char* etiket, bool& deger);

// A single-line text field as wide as the available space, bound to `metin`, keeping at most
// `en_cok` Unicode scalar values (0: no limit) in the field and in `metin`; `ipucu` is shown while
// it is empty (nullptr: none). `kimlik` is its ImGui label and its name in the test record.
// True when the text changed.
bool metin_alani(const char* kimlik, std::string& metin, size_t en_cok,
                 const char* ipucu = nullptr);
