#include "tuval/tuval_boyasi.h"

#include <cfloat>
#include <utility>

#include "cizici/oge_ciz.h"
#include "platform/doku.h"
#include "platform/yazi_tipi.h"

namespace {

ImVec2 v(Konum k) { return {k.x, k.y}; }

const ImU32 BEYAZ = IM_COL32_WHITE;
constexpr float CEMBER_KALINLIGI = 1.5f;  // outline of the eraser circle and the pen preview

void kesikli_cerceve_boya(ImDrawList* l, const Kutu& k, const Kutu& kirpma) {
  const ImU32 renk = imgui_rengi(VURGU_RENGI);
  for (const auto& [a, b] : kesikli_cerceve_parcalari(k, kirpma)) {
    l->AddLine(v(a), v(b), renk, KESIK_KALINLIGI);
  }
}

void tutamac_boya(ImDrawList* l, Konum c, float ic_yaricap) {
  l->AddCircleFilled(v(c), TUTAMAC_YARICAPI, imgui_rengi(VURGU_RENGI));
  l->AddCircleFilled(v(c), ic_yaricap, BEYAZ);
}

void secim_kutusu_boya(ImDrawList* l, const SecimKutusu& s, const Kutu& kirpma) {
  kesikli_cerceve_boya(l, s.kutu, kirpma);
  if (s.kose_tutamaclari) {
    for (Konum c : s.koseler) tutamac_boya(l, c, KOSE_ICI_YARICAPI);
  }
  if (s.kenar_tutamaclari) {
    for (Konum c : s.kenarlar) tutamac_boya(l, c, KENAR_ICI_YARICAPI);
  }
}

void arac_dairesi_boya(ImDrawList* l, const AracDairesi& d) {
  const uint32_t cizgi = d.koyu_murekkep ? koyu_tema_rengi_bul(d.cizgi) : d.cizgi;
  if (d.dolgu != 0) l->AddCircleFilled(v(d.merkez), d.yaricap, imgui_rengi(d.dolgu));
  l->AddCircle(v(d.merkez), d.yaricap, imgui_rengi(cizgi), 0, CEMBER_KALINLIGI);
}

// ImGui 1.86 anti-aliases a filled shape only when its points run clockwise on the screen;
// otherwise its soft edge falls inside the shape.
void ucgen_doldur(ImDrawList* l, Konum a, Konum b, Konum c, ImU32 renk) {
  const float yon = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (yon < 0) std::swap(b, c);
  l->AddTriangleFilled(v(a), v(b), v(c), renk);
}

// ImGui 1.86 fills only convex polygons, and the arrow is concave at its third point: it is
// filled as the two triangles on either side of the diagonal from the tip to that point. Their
// soft edges would leave a faint seam along the diagonal, so the triangles are filled once more
// without anti-aliasing, which covers it exactly.
void ok_boya(ImDrawList* l, const std::array<Konum, 4>& p, ImU32 renk) {
  const ImDrawListFlags bayraklar = l->Flags;
  for (const bool yumusak : {true, false}) {
    l->Flags = yumusak ? bayraklar : (bayraklar & ~ImDrawListFlags_AntiAliasedFill);
    ucgen_doldur(l, p[0], p[1], p[2], renk);
    ucgen_doldur(l, p[0], p[2], p[3], renk);
  }
  l->Flags = bayraklar;
}

// The name is laid out as plain text between two pointers: it comes from peers and is never
// read as a format string.
void uzak_imlec_boya(ImDrawList* l, const UzakImlecCizimi& c) {
  const ImU32 renk = imgui_rengi(c.renk);
  ok_boya(l, c.ok, renk);
  const ImFont* yazi = yazi_tipi(ETIKET_YAZI_BOYU);
  const char* bas = c.ad.data();
  const char* son = bas + c.ad.size();
  const ImVec2 boy = yazi->CalcTextSizeA(ETIKET_YAZI_BOYU, FLT_MAX, 0, bas, son);
  const ImVec2 b = v(c.etiket);
  l->AddRectFilled(b, ImVec2(b.x + boy.x + 2 * ETIKET_ICI_PAYI, b.y + ETIKET_YUKSEKLIGI), renk,
                   ETIKET_YARICAPI);
  if (c.ad.empty()) return;
  const ImVec2 yazi_yeri(b.x + ETIKET_ICI_PAYI, b.y + (ETIKET_YUKSEKLIGI - boy.y) / 2);
  l->AddText(yazi, ETIKET_YAZI_BOYU, yazi_yeri, BEYAZ, bas, son);
}

}  // namespace

ImU32 imgui_rengi(uint32_t argb) {
  return IM_COL32((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
}

void zemin_boya(ImDrawList* l, const ZeminDeseni& z, const Kutu& alan) {
  l->AddRectFilled(ImVec2(alan.x0, alan.y0), ImVec2(alan.x1, alan.y1), imgui_rengi(z.dolgu));
  for (const ZeminCizgisi& c : z.cizgiler) l->AddLine(v(c.bas), v(c.son), imgui_rengi(c.renk), 1);
  const ImU32 nokta = imgui_rengi(z.nokta_rengi);
  for (Konum n : z.noktalar) l->AddCircleFilled(v(n), z.nokta_yaricapi, nokta);
}

void katman_dokusu_boya(ImDrawList* l, const KatmanDokusu& d, const Kutu& ekran) {
  const Doku doku{static_cast<unsigned>(d.tutamac), static_cast<int>(d.genislik),
                  static_cast<int>(d.yukseklik)};
  doku_ciz(l, doku, ImVec2(ekran.x0, ekran.y0), ImVec2(ekran.x1, ekran.y1));
}

void ust_katmanlari_boya(ImDrawList* l, const UstKatmanlar& u, const Kutu& kirpma) {
  if (u.secim) secim_kutusu_boya(l, *u.secim, kirpma);
  if (u.cerceve) {
    const Kutu& c = *u.cerceve;
    l->AddRectFilled(ImVec2(c.x0, c.y0), ImVec2(c.x1, c.y1), imgui_rengi(CERCEVE_DOLGUSU));
    kesikli_cerceve_boya(l, c, kirpma);
  }
  if (u.arac_dairesi) arac_dairesi_boya(l, *u.arac_dairesi);
  for (const UzakImlecCizimi& c : u.imlecler) uzak_imlec_boya(l, c);
}
