// The program's own icons: small vector pictograms drawn with ImGui's draw list, shared by the
// editor's buttons and the notes list. Each icon is designed on a 24 x 24 grid (origin top left,
// y down) and scaled by the shorter side of its rectangle about the rectangle's centre; nothing
// is cached.
#pragma once

#include <cstdint>
#include <vector>

#include <imgui.h>

// Values 10 to 18 follow the drawing tools (Arac SEC ... YAZI): a tool's icon is 10 + its number.
enum class Simge : uint8_t {
  Geri, Menu, Hatirlatma, Paylasim, KoyuTema, AcikTema, GeriAl, Yinele, Cogalt, Sil,
  Sec, Kalem, Fosfor, Silgi, Cizgi, Ok, Dikdortgen, Elips, Yazi,
  Arti, Yildiz, TumunuGoster, Resim,
};
inline constexpr int SIMGE_SAYISI = 23;

// One shape of an icon, already placed in screen points.
struct SimgeSekli {
  enum class Tur : uint8_t {
    CIZGI,                // open polyline through `noktalar`
    KAPALI_CIZGI,         // closed polyline
    DAIRE,                // circle outline: centre noktalar[0], radius `yaricap`
    DOLU_DAIRE,           // filled disc: centre noktalar[0], radius `yaricap`
    YUVARLAK_DIKDORTGEN,  // outline from noktalar[0] to noktalar[1], corner radius `yaricap`
    DOLU_COKGEN,          // filled polygon, fanned from its first point (see simge.cpp)
  };
  Tur tur = Tur::CIZGI;
  std::vector<ImVec2> noktalar;
  float yaricap = 0;      // points; a rounded rectangle's corner radius is a whole number 0..255
  float kalinlik = 0;     // stroke width in points; 0 for the filled kinds
  bool vurgulu = false;   // painted in the accent colour instead of the icon colour
};

// The shapes of `simge` in the rectangle [min, max], in painting order. The unit is
// u = min(width, height) / 24; outlines are 1.8 x max(u, 0.8) points wide.
std::vector<SimgeSekli> simge_sekilleri(Simge simge, ImVec2 min, ImVec2 max);

// Paints the icon into `cizici` in colour `renk`; `vurgu` colours only the bar under the pencil
// of Kalem and Fosfor. Colours are ImGui's packed RGBA (straight alpha).
void simge_ciz(ImDrawList& cizici, ImVec2 min, ImVec2 max, Simge simge, ImU32 renk, ImU32 vurgu);

// A circle outline whose stroke is centred on `yaricap`. (ImGui 1.86's AddCircle draws at
// radius - 0.5 and AddRect half a point inside its corners, to sit on whole pixels; the
// program's shapes are given by their stroke's centre line.)
void cember_ciz(ImDrawList& cizici, ImVec2 merkez, float yaricap, ImU32 renk, float kalinlik);
