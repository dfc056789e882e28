#include "liste/renkler.h"

#include "arayuz/dugmeler.h"
#include "arayuz/soluk_metin.h"

// ImGui's stock styles have no roles for the backgrounds and strokes below; they are the grey
// levels the rest of the program's look (dugmeler.cpp) is matched to, per visuals.
ListeRenkleri liste_renkleri() {
  const bool koyu = gorunum_koyu_mu();
  const StilRolleri roller = stil_rolleri();
  ListeRenkleri r;
  r.en_koyu_zemin = koyu ? IM_COL32(10, 10, 10, 255) : IM_COL32(255, 255, 255, 255);
  r.soluk_zemin = koyu ? IM_COL32(24, 24, 24, 255) : IM_COL32(245, 245, 245, 255);
  r.cerceve = koyu ? IM_COL32(60, 60, 60, 255) : IM_COL32(190, 190, 190, 255);
  r.uzerinde_cerceve = koyu ? IM_COL32(150, 150, 150, 255) : IM_COL32(105, 105, 105, 255);
  r.guclu_yazi = roller.yazi;
  r.soluk_yazi = ImGui::ColorConvertFloat4ToU32(soluk_metin_olustur("").renk);
  r.secim_cizgisi = roller.secim_cizgisi;
  return r;
}
