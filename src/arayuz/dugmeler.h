// The program's small custom buttons: icon button, tool button, colour swatch, width button and
// the light/dark theme switch, drawn with ImGui 1.86's draw list in the manner of its own widgets
// (id, reserve the space, ItemAdd, behaviour, then paint). Each takes its space at the window's
// cursor and returns what happened; only the theme switch acts by itself.
//
// [BOLUM] Colours and style roles
// [BOLUM] Theme preference
// [BOLUM] Buttons
// [BOLUM] Popups below a button
// [BOLUM] Test record
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/simge.h"
#include "depo/depo.h"
#include "arayuz/tema.h"
#include "arayuz/arac.h"

// [BOLUM] Colours and style roles

// A program colour 0xAARRGGBB as ImGui's packed colour (straight alpha); alpha 0 gives the fully
// transparent colour whatever the other channels hold.
ImU32 renk_imgui(uint32_t argb);

// The style colours the buttons paint with. Which visuals are current follows ImGui's style
// (gorunum_koyu_mu); text, greyed-out text, window background and separator are read from it,
// the selection and hover colours come from the table of the light or dark visuals.
struct StilRolleri {
  ImU32 secim_zemini = 0;    // fill of a selected button
  ImU32 secim_cizgisi = 0;   // ring of a selected colour swatch
  ImU32 etkin_yazi = 0;      // icon colour on the selection fill
  ImU32 uzerinde_zemin = 0;  // weak fill of a hovered button
  ImU32 yazi = 0;            // ImGuiCol_Text
  ImU32 soluk_yazi = 0;      // the text colour greyed out towards the window background
  ImU32 zemin = 0;           // ImGuiCol_WindowBg
  ImU32 ayirici = 0;         // ImGuiCol_Separator
};
StilRolleri stil_rolleri();

// True when ImGui's current style is a dark one (its window background is darker than mid-grey).
bool gorunum_koyu_mu();

// The text colour of links ("Şifremi unuttum", a note's share link) in the current visuals: a
// blue reading at 4.5:1 or more on the window and popup backgrounds of its theme (ImGui's
// pressed-button blue reads at about 3.1:1 on the light window).
ImVec4 baglanti_rengi();

// [BOLUM] Theme preference

// The UI's theme preference, kept for the whole process (UI thread). The theme switch and the
// settings window set it; the frame loop applies it before each frame with
// tema_tercihini_uygula, so a change shows from the next frame on. Starts as SISTEM.
void tema_tercihi_ayarla(Tema tema);
Tema tema_tercihi();

// Before ImGui::NewFrame: sets ImGui's colours to the dark or the light visuals the preference
// (SISTEM following `sistem_koyu`) asks for, with gorunum_renklerini_kur. Spacing is left alone.
void tema_tercihini_uygula(bool sistem_koyu);

// ImGui's dark or light colours as the program uses them: opaque window and popup backgrounds,
// a black dialog backdrop at alpha 100 in both themes, and fields framed by a 1-point border of
// at least 3:1 contrast against the window background.
void gorunum_renklerini_kur(bool koyu);

// [BOLUM] Buttons

// What a button did in this frame, and where it stands (screen points).
struct DugmeYaniti {
  bool tiklandi = false;  // released over the button after a primary press on it
  bool uzerinde = false;  // the pointer is over it (also when it is disabled)
  ImVec2 min, max;
};

inline constexpr float SIMGE_DUGMESI_BOYUTU = 36;
inline constexpr float RENK_DUGMESI_BOYUTU = 30;  // swatches and width buttons

// A 36 x 36 icon button: the selected look (selection fill, radius 10) wins over the hover look
// (weak fill, only while enabled); the icon, 24 x 24 in the middle, is drawn in the active
// foreground when selected, greyed out when disabled, else in the text colour. A disabled button
// (not `etkin`, or drawn inside an ImGui::BeginDisabled scope) reports hovering, outside such a
// scope, but never a click. `ipucu` (empty: none) is shown as a plain-text tooltip;
// `vurgu` is the accent handed to the icon (the icon colour when absent).
DugmeYaniti simge_dugmesi_goster(Simge simge, bool secili, std::string_view ipucu,
                                 std::optional<ImU32> vurgu, bool etkin);

// The icon button of a drawing tool, always enabled, with the tool's tooltip ("Seç (V)" ...); the
// pen and the highlighter show their current colour as the bar under the pencil.
DugmeYaniti arac_dugmesi_goster(Arac arac, bool secili, uint32_t kalem_rengi,
                                uint32_t fosfor_rengi);
// The tooltip of a tool's button.
std::string_view arac_ipucu(Arac arac);

// A 30 x 30 colour swatch for a 0xAARRGGBB colour (its dark-theme ink when `koyu`): a disc of
// radius 12 with a 2.5-wide ring of radius 13.5 in the selection stroke when selected, else a
// disc of radius 10 with a thin black ring. No hover look. Inside an ImGui::BeginDisabled scope
// it never clicks and is faded by the style's alpha, like ImGui's own widgets.
DugmeYaniti renk_dugmesi_goster(uint32_t renk, bool secili, bool koyu);

// A 30 x 30 width button for width step `adim` (0 ... 3; higher reads 3) of tool `arac`: an "A"
// of size 10, 14, 18 or 22 for YAZI, else a dot of radius 2, 3.5, 5 or 6.5, in the text colour,
// over the selection fill when selected or the hover fill when hovered (radius 8). Inside an
// ImGui::BeginDisabled scope it never clicks and its mark is greyed out.
DugmeYaniti kalinlik_dugmesi_goster(uint32_t adim, bool secili, Arac arac);

// The theme switch: a sun ("Açık tema") in dark visuals, a moon ("Koyu tema") in light ones. A
// primary click stores "tema" = "ACIK" or "KOYU" in `depo`, sets `tema` and the theme preference
// to the other visuals and asks `ui` for the next frame at once.
void tema_dugmesi_goster(ArayuzBaglami& ui, Depo& depo, Tema& tema);

// Shows `metin` as a plain-text tooltip when `uzerinde` (never as a format string).
void ipucu_goster(bool uzerinde, std::string_view metin);

// [BOLUM] Popups below a button

// The popup `kimlik` (in the current ID scope) opened by `dugme`: a click on the button opens it;
// while it is open a click on the button closes it (ImGui 1.86 closes a popup on a click outside
// it before the button sees the press). It is placed below the button, or above it when there is
// no room below, at least as wide as the button, and closes on Escape (1.86 closes popups on
// Escape only with keyboard navigation). True while it is open: draw its content, then call
// ImGui::EndPopup().
bool dugme_menusu_basla(const char* kimlik, const DugmeYaniti& dugme);

// [BOLUM] Test record

// When DUGME_IZLERI points to a list, every button and row label of the editor's widgets appends
// what it drew in this frame. Headless tests find and click widgets through it; production
// leaves it null.
struct DugmeIzi {
  std::string ad;  // tooltip or label; "renk aarrggbb" for a swatch, "kalınlık N" for a width
  std::optional<Simge> simge;
  ImVec2 min, max;
  bool etkin = true;
  bool secili = false;
};
inline std::vector<DugmeIzi>* DUGME_IZLERI = nullptr;
void dugme_izi_ekle(DugmeIzi iz);

// When DUGME_RENK_IZLERI points to a list, every text button appends the colours it was drawn
// with (text, fill at rest and hovered): tests compute the label's contrast from them.
struct DugmeRenkIzi {
  std::string ad;
  ImVec4 yazi, zemin, uzerinde;
};
inline std::vector<DugmeRenkIzi>* DUGME_RENK_IZLERI = nullptr;
