#include "editor/arac_cubugu.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include <imgui.h>

#include "arayuz/dugmeler.h"
#include "editor/arac_ayari.h"
#include "editor/resim_ekle.h"
#include "model/oge_geometri.h"
#include "platform/yazi_tipi.h"
#include "tuval/geri_al.h"
#include "tuval/gorunum.h"
#include "tuval/okuma_sirasi.h"
#include "tuval/secim.h"

// [BOLUM] Row layout
// [BOLUM] Rows
// [BOLUM] Selection operations

namespace {

// [BOLUM] Row layout

// A row being laid out: its top-left corner and height, and how far it is filled.
struct Satir {
  ImVec2 sol_ust;
  float yukseklik = 0;
  float x = 0;  // width used so far, points
};

Satir satir_baslat(float yukseklik) { return {ImGui::GetCursorScreenPos(), yukseklik, 0}; }

// Moves the cursor to the next place of the row for a widget of `boyut`, centred vertically.
void yer_ac(Satir& s, ImVec2 boyut) {
  if (s.x > 0) s.x += SATIR_ARALIGI;
  ImGui::SetCursorScreenPos(
      ImVec2(s.sol_ust.x + s.x, s.sol_ust.y + (s.yukseklik - boyut.y) / 2));
  s.x += boyut.x;
}

void simge_yeri(Satir& s) { yer_ac(s, ImVec2(SIMGE_DUGMESI_BOYUTU, SIMGE_DUGMESI_BOYUTU)); }
void renk_yeri(Satir& s) { yer_ac(s, ImVec2(RENK_DUGMESI_BOYUTU, RENK_DUGMESI_BOYUTU)); }

// A 9 x 28 space with a 1-point vertical line through its middle in the separator colour.
void ayirici_ciz(Satir& s) {
  const ImVec2 boyut(9, 28);
  yer_ac(s, boyut);
  const ImVec2 p = ImGui::GetCursorScreenPos();
  ImGui::Dummy(boyut);
  ImGui::GetWindowDrawList()->AddLine(ImVec2(p.x + 4.5f, p.y), ImVec2(p.x + 4.5f, p.y + boyut.y),
                                      stil_rolleri().ayirici, 1);
}

void etiket_ciz(Satir& s, const std::string& metin) {
  const ImVec2 boyut = ImGui::CalcTextSize(metin.c_str());
  yer_ac(s, boyut);
  const ImVec2 p = ImGui::GetCursorScreenPos();
  ImGui::TextUnformatted(metin.c_str());
  dugme_izi_ekle({metin, std::nullopt, p, ImVec2(p.x + boyut.x, p.y + boyut.y), false, false});
}

// The height of a text button at size 20.
float yazi_dugmesi_yuksekligi() {
  ImGui::PushFont(yazi_tipi(20));
  const float h = ImGui::GetFrameHeight();
  ImGui::PopFont();
  return h;
}

// A text button at size 20 ("‹", "›"); `etiket` may carry an ImGui "##" id.
DugmeYaniti yazi_dugmesi_ciz(Satir& s, const char* etiket, std::string_view ipucu) {
  ImGui::PushFont(yazi_tipi(20));
  const ImVec2 pay = ImGui::GetStyle().FramePadding;
  const ImVec2 metin = ImGui::CalcTextSize(etiket, nullptr, true);
  const ImVec2 boyut(metin.x + 2 * pay.x, metin.y + 2 * pay.y);
  yer_ac(s, boyut);
  DugmeYaniti y;
  y.tiklandi = ImGui::Button(etiket, boyut);
  y.uzerinde = ImGui::IsItemHovered();
  y.min = ImGui::GetItemRectMin();
  y.max = ImGui::GetItemRectMax();
  ImGui::PopFont();
  ipucu_goster(y.uzerinde, ipucu);
  dugme_izi_ekle({std::string(ipucu), std::nullopt, y.min, y.max, true, false});
  return y;
}

// [BOLUM] Rows

void resim_ekle_dugmesi(ArayuzBaglami& ui, EditorDurumu& e, Satir& s) {
  simge_yeri(s);
  const DugmeYaniti d =
      simge_dugmesi_goster(Simge::Resim, false, "Resim ekle", std::nullopt, !e.resim_isi);
  if (dugme_menusu_basla("##resim_ekle", d)) {
    resim_ekle_menusu_goster(ui, d.max.x - d.min.x, e);
    ImGui::EndPopup();
  }
}

void gecmis_dugmeleri(EditorDurumu& e, TuvalCiktisi& cikti, Satir& s) {
  bool geri_var = false, ileri_var = false;
  {
    std::lock_guard kilit(e.belge->kilit);
    geri_var = !e.belge->belge.geri.empty();
    ileri_var = !e.belge->belge.ileri.empty();
  }
  simge_yeri(s);
  if (simge_dugmesi_goster(Simge::GeriAl, false, "Geri al (Ctrl+Z)", std::nullopt, geri_var)
          .tiklandi) {
    std::lock_guard kilit(e.belge->kilit);
    eylem_geri_al(e.tuval, e.belge->belge, cikti);
  }
  simge_yeri(s);
  if (simge_dugmesi_goster(Simge::Yinele, false, "Yinele (Ctrl+Y)", std::nullopt, ileri_var)
          .tiklandi) {
    std::lock_guard kilit(e.belge->kilit);
    eylem_yinele(e.tuval, e.belge->belge, cikti);
  }
}

constexpr std::array<Arac, 4> SEKIL_ARACLARI{Arac::CIZGI, Arac::OK, Arac::DIKDORTGEN,
                                             Arac::ELIPS};

}  // namespace

void arac_satiri_goster(ArayuzBaglami& ui, EditorDurumu& e, TuvalCiktisi& cikti, Depo& depo) {
  Satir s = satir_baslat(SIMGE_DUGMESI_BOYUTU);
  const std::array<Arac, 6> araclar{Arac::SEC,   Arac::KALEM,  Arac::FOSFOR,
                                    Arac::SILGI, e.son_sekil, Arac::YAZI};
  for (size_t i = 0; i < araclar.size(); ++i) {
    const Arac a = araclar[i];
    // The fifth button stands for every shape tool.
    const bool secili = e.tuval.arac == a || (i == 4 && sekil_araci_mi(e.tuval.arac));
    simge_yeri(s);
    if (arac_dugmesi_goster(a, secili, e.kalem_rengi, e.fosfor_rengi).tiklandi)
      arac_sec(e, a, cikti, depo);
  }
  resim_ekle_dugmesi(ui, e, s);
  ayirici_ciz(s);
  gecmis_dugmeleri(e, cikti, s);
  ayirici_ciz(s);
  simge_yeri(s);
  if (simge_dugmesi_goster(Simge::TumunuGoster, false, "Tümünü göster (Ctrl+0)", std::nullopt,
                           true)
          .tiklandi) {
    std::lock_guard kilit(e.belge->kilit);
    gorunum_sigdir(e.tuval, e.belge->belge, true);
  }
}

void sekil_satiri_goster(EditorDurumu& e, TuvalCiktisi& cikti, Depo& depo) {
  Satir s = satir_baslat(SIMGE_DUGMESI_BOYUTU);
  for (Arac a : SEKIL_ARACLARI) {
    simge_yeri(s);
    if (arac_dugmesi_goster(a, e.tuval.arac == a, e.kalem_rengi, e.fosfor_rengi).tiklandi)
      arac_sec(e, a, cikti, depo);
  }
}

void secim_satiri_goster(EditorDurumu& e, TuvalCiktisi& cikti, bool koyu) {
  Satir s = satir_baslat(SIMGE_DUGMESI_BOYUTU);
  etiket_ciz(s, std::to_string(e.secim_sayisi) + " seçili");
  for (uint32_t renk : KALEM_RENKLERI) {
    renk_yeri(s);
    if (renk_dugmesi_goster(renk, false, koyu).tiklandi) secimi_boya(e, renk);
  }
  simge_yeri(s);
  if (simge_dugmesi_goster(Simge::Cogalt, false, "Çoğalt (Ctrl+D)", std::nullopt, true)
          .tiklandi) {
    std::lock_guard kilit(e.belge->kilit);
    secim_cogalt(e.tuval, e.belge->belge, cikti);
  }
  simge_yeri(s);
  // The Sil icon draws no accent, so the red only marks the button as destructive in intent.
  if (simge_dugmesi_goster(Simge::Sil, false, "Sil (Delete)", renk_imgui(0xffe03131), true)
          .tiklandi) {
    std::lock_guard kilit(e.belge->kilit);
    secim_sil(e.tuval, e.belge->belge, cikti);
  }
}

void secim_bicim_satiri_goster(EditorDurumu& e) {
  const bool hepsi_sekil = secim_hepsi_sekil_mi(e);
  Satir s = satir_baslat(hepsi_sekil ? SIMGE_DUGMESI_BOYUTU : RENK_DUGMESI_BOYUTU);
  for (uint32_t adim = 0; adim < 4; ++adim) {
    renk_yeri(s);
    const DugmeYaniti y = kalinlik_dugmesi_goster(adim, false, Arac::KALEM);
    ipucu_goster(y.uzerinde, "Kalınlık / yazı boyu");
    if (y.tiklandi) secim_kalinligi_ayarla(e, adim);
  }
  if (!hepsi_sekil) return;
  ayirici_ciz(s);
  for (Arac a : SEKIL_ARACLARI) {
    simge_yeri(s);
    if (arac_dugmesi_goster(a, false, e.kalem_rengi, e.fosfor_rengi).tiklandi)
      secim_sekli_donustur(e, *arac_ogetur(a));
  }
}

void renk_satiri_goster(EditorDurumu& e, Depo& depo, bool koyu) {
  const bool fosfor = e.tuval.arac == Arac::FOSFOR;
  const std::span<const uint32_t> palet = fosfor ? std::span<const uint32_t>(FOSFOR_RENKLERI)
                                                 : std::span<const uint32_t>(KALEM_RENKLERI);
  uint32_t& yuva = fosfor ? e.fosfor_rengi : e.kalem_rengi;
  Satir s = satir_baslat(RENK_DUGMESI_BOYUTU);
  bool degisti = false;
  for (uint32_t renk : palet) {
    renk_yeri(s);
    if (renk_dugmesi_goster(renk, renk == yuva, koyu).tiklandi) {
      yuva = renk;
      degisti = true;
    }
  }
  ayirici_ciz(s);
  for (uint32_t adim = 0; adim < 4; ++adim) {
    renk_yeri(s);
    if (kalinlik_dugmesi_goster(adim, adim == e.kalinlik_adimi, e.tuval.arac).tiklandi) {
      e.kalinlik_adimi = adim;
      degisti = true;
    }
  }
  if (degisti) arac_ayari_kaydet(e, depo);
}

void gezinme_satiri_goster(EditorDurumu& e, TuvalCiktisi& cikti) {
  Satir s = satir_baslat(std::max(yazi_dugmesi_yuksekligi(), ImGui::GetTextLineHeight()));
  if (yazi_dugmesi_ciz(s, "‹##onceki", "Önceki nesne (Shift+Tab)").tiklandi) {
    std::lock_guard kilit(e.belge->kilit);
    e.sekme_konumu = komsu_oge_sec(e.tuval, e.belge->belge, -1, cikti);
  }
  // After the first button, so that its click shows in this frame already.
  etiket_ciz(s, e.sekme_konumu ? std::to_string(e.sekme_konumu->konum) + " / " +
                                     std::to_string(e.sekme_konumu->sayi)
                               : std::string("Nesneler"));
  if (yazi_dugmesi_ciz(s, "›##sonraki", "Sonraki nesne (Tab)").tiklandi) {
    std::lock_guard kilit(e.belge->kilit);
    e.sekme_konumu = komsu_oge_sec(e.tuval, e.belge->belge, 1, cikti);
  }
}

// [BOLUM] Selection operations

namespace {

// Applies, as one action, each selected item paired with `degistir` of its copy.
template <class F>
void secimi_degistir(EditorDurumu& e, F degistir) {
  std::lock_guard kilit(e.belge->kilit);
  Belge& b = e.belge->belge;
  std::vector<OgeDegisimi> ciftler;
  for (const Oge& o : secili_ogeler_kopyala(e.tuval.secim, b)) {
    Oge yeni = oge_kopyala(o);
    degistir(yeni);
    yeni.sinirlar.reset();
    ciftler.push_back({o, std::move(yeni)});
  }
  eylem_uygula(b, ciftler);
}

constexpr bool sekil_turu_mu(OgeTuru t) {
  return t == OgeTuru::Cizgi || t == OgeTuru::Ok || t == OgeTuru::Dikdortgen ||
         t == OgeTuru::Elips;
}

}  // namespace

void secimi_boya(EditorDurumu& e, uint32_t renk) {
  secimi_degistir(e, [&](Oge& o) { o.renk = renk; });
}

void secim_kalinligi_ayarla(EditorDurumu& e, uint32_t adim) {
  secimi_degistir(e, [&](Oge& o) {
    const auto& tablo = o.tur == OgeTuru::Yazi     ? YAZI_BOYLARI
                        : o.tur == OgeTuru::Fosfor ? FOSFOR_KALINLIKLARI
                                                   : CIZGI_KALINLIKLARI;
    o.kalinlik = kalinlik_tablosu(tablo, adim);
  });
}

bool secim_hepsi_sekil_mi(EditorDurumu& e) {
  std::lock_guard kilit(e.belge->kilit);
  const std::vector<Oge> secili = secili_ogeler_kopyala(e.tuval.secim, e.belge->belge);
  return !secili.empty() && std::all_of(secili.begin(), secili.end(),
                                        [](const Oge& o) { return sekil_turu_mu(o.tur); });
}

void secim_sekli_donustur(EditorDurumu& e, OgeTuru hedef) {
  std::lock_guard kilit(e.belge->kilit);
  Belge& b = e.belge->belge;
  std::vector<OgeDegisimi> ciftler;
  for (auto& [once, sonra] : sekil_turu_donustur(secili_ogeler_kopyala(e.tuval.secim, b), hedef))
    ciftler.push_back({std::move(once), std::move(sonra)});
  eylem_uygula(b, ciftler);
}
