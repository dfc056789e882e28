// Plain text widgets of the dialogs and the notes list, each also entered into the arayuz test
// record (DUGME_IZLERI) by its label so that headless tests can find and click it.
#pragma once

#include <cfloat>
#include <cstddef>
#include <optional>
#include <string>

#include <imgui.h>

// Red of error lines, #E03131 (destructive buttons use TEHLIKELI_DUGME).
inline const ImVec4 HATA_KIRMIZISI(224 / 255.0f, 49 / 255.0f, 49 / 255.0f, 1);

// HATA_KIRMIZISI as it reads in the ImGui style in force: moved toward the style's text colour as
// far as needed to reach 4.5:1 on its window and popup backgrounds (#E03131 itself gives 4.1:1 on
// the dark style's popups and 4.0:1 on the light style's windows). SIL_KIRMIZISI is this colour
// wherever it is used as an ImVec4, so every error line follows the theme.
ImVec4 okunur_hata_kirmizisi();
struct OkunurHataKirmizisi {
  operator ImVec4() const { return okunur_hata_kirmizisi(); }
};
inline constexpr OkunurHataKirmizisi SIL_KIRMIZISI{};

// ImGui::Button with its text in `renk` when given. True when clicked.
bool yazi_dugmesi(const char* etiket, std::optional<ImVec4> renk = std::nullopt);

// Colours of a destructive button ("Sil", "Kaldır") in both themes: white text on a red fill,
// at least 5:1 in every state (red text on ImGui's blue button gave about 2:1 dark, 2.8:1 light).
struct TehlikeliDugmeRenkleri {
  ImVec4 yazi, zemin, uzerinde, basili;
};
inline const TehlikeliDugmeRenkleri TEHLIKELI_DUGME{
    ImVec4(1, 1, 1, 1),
    ImVec4(201 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1),   // #C92A2A
    ImVec4(176 / 255.0f, 32 / 255.0f, 32 / 255.0f, 1),   // #B02020
    ImVec4(140 / 255.0f, 24 / 255.0f, 24 / 255.0f, 1)};  // #8C1818

// A destructive button: yazi_dugmesi in TEHLIKELI_DUGME's colours. True when clicked.
bool tehlikeli_dugme(const char* etiket);

// A selectable label as wide as its text, shown selected when `secili`. True when clicked.
bool secim_etiketi(const char* etiket, bool secili);

// A checkbox bound to `deger`. True when clicked.
bool onay_kutusu(const char* etiket, bool& deger);

// A single-line text field `genislik` wide (the default: the available space), bound to `metin`,
// keeping at most `en_cok` Unicode scalar values (0: no limit) in the field and in `metin`;
// `ipucu` is shown while it is empty (nullptr: none). `kimlik` is its ImGui label and its name in
// the test record. True when the text changed.
bool metin_alani(const char* kimlik, std::string& metin, size_t en_cok,
                 const char* ipucu = nullptr, float genislik = -FLT_MIN);
