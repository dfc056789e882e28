#define IMGUI_DEFINE_MATH_OPERATORS
#include "liste/not_karti.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <imgui_internal.h>

#include "arayuz/dugmeler.h"
#include "arayuz/simge.h"
#include "arayuz/tarih.h"
#include "cizim/sayi.h"
#include "liste/renkler.h"
#include "model/metin.h"
#include "pencereler/dugme.h"
#include "platform/yazi_tipi.h"

namespace {

constexpr float KOSE = 12;
constexpr float KENAR = 12;  // text inset from the card's left edge
constexpr float BASLIK_BOYUTU = 15;
constexpr float TARIH_BOYUTU = 12;
constexpr float IKINCI_SATIR_BOYUTU = 11.5f;
constexpr float SIMGE = 14;

void yazi_ciz(ImDrawList& d, float boyut, ImVec2 konum, ImU32 renk, const std::string& metin) {
  d.AddText(yazi_tipi(boyut), boyut, konum, renk, metin.c_str());
}

float yazi_genisligi(float boyut, const std::string& metin) {
  return yazi_tipi(boyut)->CalcTextSizeA(boyut, FLT_MAX, 0, metin.c_str()).x;
}

// The reminder's bell and time, then the shared mark; both start at the left inset.
void ikinci_satiri_ciz(ImDrawList& d, const NotKaydi& kayit, PaylasimEtiketi etiket,
                       ImVec2 sol_ust, const ListeRenkleri& renk) {
  float x = sol_ust.x;
  const float y = sol_ust.y;
  if (kayit.hatirlatma >= 1) {
    simge_ciz(d, ImVec2(x, y), ImVec2(x + SIMGE, y + SIMGE), Simge::Hatirlatma,
              renk.secim_cizgisi, renk.secim_cizgisi);
    const std::string zaman = tarih_saat_bicimle(kayit.hatirlatma, true);
    yazi_ciz(d, IKINCI_SATIR_BOYUTU, ImVec2(x + 17, y), renk.secim_cizgisi, zaman);
    x += 17 + yazi_genisligi(IKINCI_SATIR_BOYUTU, zaman) + 10;
  }
  if (etiket == PaylasimEtiketi::Yok) return;
  // Green while the note is shared live; the muted text colour once the room turned this user
  // away, so that the card does not promise what no longer happens.
  const bool ortak = etiket == PaylasimEtiketi::Ortak;
  const ImU32 r = ortak ? renk_imgui(ORTAK_YESILI) : renk.soluk_yazi;
  simge_ciz(d, ImVec2(x, y), ImVec2(x + SIMGE, y + SIMGE), Simge::Paylasim, r, r);
  yazi_ciz(d, IKINCI_SATIR_BOYUTU, ImVec2(x + 17, y), r, ortak ? "Ortak" : ERISIM_YOK_ETIKETI);
}

void karti_boya(ListeDurumu& liste, const std::shared_ptr<Depo>& depo, const NotKaydi& kayit,
                PaylasimEtiketi etiket, const ImRect& kutu, bool uzerinde, bool koyu) {
  const ListeRenkleri renk = liste_renkleri();
  const float w = kutu.GetWidth();
  const KartOlcusu olcu = kart_olcusu(kayit, w);
  ImDrawList& d = *ImGui::GetWindowDrawList();
  d.PushClipRect(kutu.Min, kutu.Max, true);
  d.AddRectFilled(kutu.Min, kutu.Max, renk.en_koyu_zemin, KOSE);
  const ImVec2 resim_alt = kutu.Min + ImVec2(w, olcu.resim_yuksekligi);
  d.AddRectFilled(kutu.Min, resim_alt, renk_imgui(koyu ? KOYU_KAGIT : ACIK_KAGIT), KOSE,
                  ImDrawFlags_RoundCornersTop);
  if (auto doku = kucuk_resim_sec(liste.kucuk_resimler, kayit, depo, koyu)) {
    doku_ciz(&d, *doku, kutu.Min + ImVec2(1, 1), resim_alt - ImVec2(1, 1));
  }
  // A 1-point stroke centred half a point inside the edge lies wholly inside the card.
  d.AddRect(kutu.Min + ImVec2(0.5f, 0.5f), kutu.Max - ImVec2(0.5f, 0.5f),
            uzerinde ? renk.uzerinde_cerceve : renk.cerceve, KOSE, 0, 1);

  const KartBasligi baslik = kart_basligi_hazirla(kayit.baslik, w, yazi_tipi(BASLIK_BOYUTU));
  if (!baslik.metin.empty()) {
    d.AddText(yazi_tipi(BASLIK_BOYUTU), BASLIK_BOYUTU,
              kutu.Min + ImVec2(KENAR, olcu.resim_yuksekligi + 8), renk.guclu_yazi,
              baslik.metin.c_str(), nullptr, baslik.sar ? w - 2 * KENAR : 0.0f);
  }
  yazi_ciz(d, TARIH_BOYUTU, kutu.Min + ImVec2(KENAR, olcu.resim_yuksekligi + 28), renk.soluk_yazi,
           tarih_saat_bicimle(kayit.guncelleme, true));
  ikinci_satiri_ciz(d, kayit, etiket, kutu.Min + ImVec2(KENAR, olcu.resim_yuksekligi + 46), renk);
  d.PopClipRect();
}

}  // namespace

KartOlcusu kart_olcusu(const NotKaydi& kayit, float genislik) {
  const float t = 0.75f * genislik;
  const bool ikinci_satir = kayit.hatirlatma >= 1 || ortak_mi(kayit);
  return KartOlcusu{t, t + (ikinci_satir ? 62.0f : 46.0f)};
}

bool ortak_mi(const NotKaydi& kayit) {
  return kayit.oda && kayit.oda_anahtari && (kayit.paylasim_modu || !kayit.oda_sahibi);
}

PaylasimEtiketi paylasim_etiketi(const NotKaydi& kayit, const std::set<std::string>& erisimsiz_odalar) {
  if (!ortak_mi(kayit)) return PaylasimEtiketi::Yok;
  return erisimsiz_odalar.contains(*kayit.oda) ? PaylasimEtiketi::ErisimYok : PaylasimEtiketi::Ortak;
}

KartBasligi kart_basligi_hazirla(std::string_view baslik, float genislik, ImFont* yazi_tipi_) {
  const float sarma = genislik - 2 * KENAR;
  const std::string metin(baslik);
  const float yukseklik =
      yazi_tipi_->CalcTextSizeA(BASLIK_BOYUTU, FLT_MAX, sarma, metin.c_str()).y;
  if (metin.empty() || yukseklik < 1.5f * BASLIK_BOYUTU) return KartBasligi{metin, true};
  const size_t n = tamsayiya_cevir<size_t>(std::floor(sarma / 8));
  std::string kesik(ilk_karakterler(baslik, n));
  // One line: a line break that the cut kept would start a second row on the card.
  std::replace_if(kesik.begin(), kesik.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return KartBasligi{std::move(kesik) + "…", false};
}

void not_karti_menusu_ciz(const NotKaydi& kayit, Komutlar& komutlar, ListeDurumu& liste) {
  if (yazi_dugmesi("Aç")) {
    komutlar.push_back(komut::NotAc{kayit.kimlik});
    ImGui::CloseCurrentPopup();
  }
  if (yazi_dugmesi("Yeniden adlandır")) {
    liste.adlandirma = adlandirma_baslat(kayit);
    ImGui::CloseCurrentPopup();
  }
  if (yazi_dugmesi(kayit.hatirlatma < 1 ? "Hatırlatma kur" : "Hatırlatmayı değiştir")) {
    liste.hatirlatma_ayari = hatirlatma_baslat(kayit);
    ImGui::CloseCurrentPopup();
  }
  if (tehlikeli_dugme("Sil")) {
    liste.silme_onayi = SilmeOnayi{kayit, kayit.oda_sahibi};
    ImGui::CloseCurrentPopup();
  }
}

void not_karti_ciz(ListeDurumu& liste, const std::shared_ptr<Depo>& depo, const NotKaydi& kayit,
                   const std::set<std::string>& erisimsiz_odalar, float genislik, bool koyu,
                   Komutlar& komutlar) {
  ImGuiWindow* pencere = ImGui::GetCurrentWindow();
  if (pencere->SkipItems) return;
  const KartOlcusu olcu = kart_olcusu(kayit, genislik);
  const ImVec2 boyut(genislik, olcu.yukseklik);
  const ImRect kutu(pencere->DC.CursorPos, pencere->DC.CursorPos + boyut);
  const ImGuiID id = pencere->GetID(kayit.kimlik.data(), kayit.kimlik.data() + kayit.kimlik.size());
  ImGui::ItemSize(boyut);
  if (!ImGui::ItemAdd(kutu, id)) return;

  bool uzerinde = false;
  bool basili = false;
  if (ImGui::ButtonBehavior(kutu, id, &uzerinde, &basili)) {
    komutlar.push_back(komut::NotAc{kayit.kimlik});
  }
  if (DUGME_IZLERI) dugme_izi_ekle({"kart " + kayit.kimlik, std::nullopt, kutu.Min, kutu.Max});
  karti_boya(liste, depo, kayit, paylasim_etiketi(kayit, erisimsiz_odalar), kutu, uzerinde, koyu);
  if (ImGui::BeginPopupContextItem()) {
    not_karti_menusu_ciz(kayit, komutlar, liste);
    ImGui::EndPopup();
  }
}
