// The settings window's content (dialog "ayarlar"): the display name, the theme, the paper of new
// notes and the account section. The name and the paper are written on "Kaydet"; the theme is
// written the moment it is chosen.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/dugmeler.h"
#include "arayuz/komut.h"
#include "depo/depo.h"
#include "depo/not_kaydi.h"
#include "pencereler/zemin_adlari.h"

// The theme row's labels, left to right.
inline constexpr std::array<std::pair<const char*, Tema>, 3> TEMA_ADLARI{{
    {"Sistem", Tema::SISTEM}, {"Açık", Tema::ACIK}, {"Koyu", Tema::KOYU}}};

// The stored name of a theme: "SISTEM", "ACIK" or "KOYU".
const char* tema_adi(Tema tema);

// The whole content. `acik` becomes false when a button closes the dialog; `ad` and `zemin` are
// the dialog's edits; `tema` is the application's theme choice, changed by the theme row. While
// the user has not edited `ad`, it follows the stored display name (a sign-in may set one while
// the window is open), and "Kaydet" leaves the stored name alone.
void ayarlar_icerigi_ciz(ArayuzBaglami& ui, Depo& depo, Komutlar& komutlar, bool& acik,
                         std::string& ad, Zemin& zemin, Tema& tema);

// The theme row: a click stores "tema" at once, sets `tema` and the UI's theme preference, and
// asks `ui` for the next frame, which is drawn in the new theme.
void tema_secimi_ciz(ArayuzBaglami& ui, Tema& tema, Depo& depo);

// The paper row (ZEMIN_ADLARI, left to right): a click changes `zemin` only.
void zemin_secimi_ciz(Zemin& zemin);

// "Kaydet" (stores the paper, and the trimmed name when `ad_degisti` and it is not blank, then
// closes; when "ayarlar.json" cannot be written it says "Kaydedilemedi: {}" and stays open) and
// "Vazgeç".
void ayarlar_dugmeleri_ciz(const std::string& ad, bool ad_degisti, Zemin zemin, Depo& depo,
                           bool& acik);
