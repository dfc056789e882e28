#include "editor/baslik.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <mutex>

#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "arayuz/dugmeler.h"
#include "arayuz/metin_sigdir.h"
#include "arayuz/soluk_metin.h"
#include "arayuz/tarih.h"
#include "editor/editor_menusu.h"
#include "editor/paylasim_penceresi.h"
#include "pencereler/adlandirma.h"
#include "pencereler/hatirlatma.h"
#include "platform/yazi_tipi.h"

// [BOLUM] Status line and faces
// [BOLUM] Drawing

// [BOLUM] Status line and faces

namespace {

bool odasi_var(const NotKaydi& k) { return k.oda && k.oda_anahtari; }

std::string kisi_sayisi(uint64_t digerleri) {
  return "Ortak · " + std::to_string(digerleri + 1) + " kişi";
}

}  // namespace

bool not_paylasimda_mi(const NotKaydi& k) {
  return odasi_var(k) && (k.paylasim_modu || !k.oda_sahibi);
}

std::optional<std::string> baslik_durum_metni(const NotKaydi& k,
                                              const std::optional<OrtakOzeti>& ozet) {
  if (!odasi_var(k)) {
    if (k.hatirlatma >= 1) return "Hatırlatma: " + tarih_saat_bicimle(k.hatirlatma, true);
    return std::nullopt;
  }
  const std::optional<BaglantiDurumu> durum =
      ozet ? std::optional(ozet->baglanti_durumu) : std::nullopt;
  const uint64_t n = ozet ? ozet->diger_kisi_sayisi : 0;
  const std::string mesaj = ozet && ozet->mesaj ? *ozet->mesaj : "bağlantı yok";
  if (!not_paylasimda_mi(k)) {  // a private room, made for sync
    if (durum == BaglantiDurumu::Bagli) return n == 0 ? "Eşitlendi" : kisi_sayisi(n);
    if (durum == BaglantiDurumu::Kopuk) return "Eşitleme · " + mesaj;
    return "Eşitleniyor…";
  }
  if (durum == BaglantiDurumu::Bagli) return n == 0 ? "Ortak · bağlı" : kisi_sayisi(n);
  if (durum == BaglantiDurumu::Kopuk) return "Ortak · " + mesaj;
  return "Ortak · bağlanıyor…";
}

std::vector<UzakImlec> taze_imlecler(const Belge& belge, int64_t simdi) {
  constexpr int64_t TAZELIK_MS = 60000;
  // zaman comes from other participants: compare without forming simdi - zaman, which could
  // overflow for a far-off value.
  const int64_t sinir = simdi < INT64_MIN + TAZELIK_MS ? INT64_MIN : simdi - TAZELIK_MS;
  std::vector<UzakImlec> taze;
  for (const auto& [kisi, imlec] : belge.imlecler) {
    if (imlec.zaman <= sinir) continue;
    taze.push_back(imlec);
    if (taze.size() == 4) break;
  }
  return taze;
}

std::string bas_harf(std::string_view ad) {
  if (ad.empty()) return {};
  const int32_t uzunluk = static_cast<int32_t>(std::min<size_t>(ad.size(), INT32_MAX));
  int32_t i = 0;
  UChar32 c = 0;
  U8_NEXT(ad.data(), i, uzunluk, c);
  if (c < 0) return {};
  UChar kaynak[2];
  int32_t n = 0;
  U16_APPEND_UNSAFE(kaynak, n, c);
  // The root locale: the same letter for every user ("i" -> "I"), as the name is someone else's.
  UChar buyuk[8];
  UErrorCode hata = U_ZERO_ERROR;
  const int32_t m = u_strToUpper(buyuk, 8, kaynak, n, "", &hata);
  char sonuc[32];
  int32_t bayt = 0;
  if (U_SUCCESS(hata)) u_strToUTF8(sonuc, sizeof sonuc, &bayt, buyuk, m, &hata);
  if (U_FAILURE(hata)) return std::string(ad.substr(0, static_cast<size_t>(i)));
  return std::string(sonuc, static_cast<size_t>(bayt));
}

// [BOLUM] Drawing

namespace {

float bosluk() { return ImGui::GetStyle().ItemSpacing.x; }

// The faces of `kisiler` at the cursor: circles of radius 13 every 20 points, the first person
// painted last (on top), each ringed in the panel's background with the first letter in white.
void yuzleri_ciz(const std::vector<UzakImlec>& kisiler) {
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const float genislik = static_cast<float>(kisiler.size() - 1) * 20 + 26;
  ImGui::Dummy(ImVec2(genislik, 26));
  const bool uzerinde = ImGui::IsItemHovered();
  ImDrawList& d = *ImGui::GetWindowDrawList();
  const ImU32 halka = stil_rolleri().zemin;
  ImFont* yazi = yazi_tipi(12);
  std::string adlar;
  for (size_t i = kisiler.size(); i-- > 0;) {
    const UzakImlec& k = kisiler[i];
    const ImVec2 c(p.x + 13 + 20 * static_cast<float>(i), p.y + 13);
    d.AddCircleFilled(c, 13, renk_imgui(static_cast<uint32_t>(k.renk) | 0xff000000u));
    cember_ciz(d, c, 13, halka, 2);
    const std::string harf = bas_harf(k.ad);
    if (harf.empty()) continue;
    const ImVec2 olcu = yazi->CalcTextSizeA(12, FLT_MAX, 0, harf.c_str());
    d.AddText(yazi, 12, ImVec2(c.x - olcu.x / 2, c.y - olcu.y / 2), IM_COL32_WHITE, harf.c_str());
  }
  for (const UzakImlec& k : kisiler) adlar += (adlar.empty() ? "" : ", ") + k.ad;
  ipucu_goster(uzerinde, adlar);
}

// The title block, `genislik` x 44 at the cursor: true when clicked.
bool baslik_blogu(float genislik, const std::optional<std::string>& durum,
                  std::string_view baslik) {
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const ImVec2 q(p.x + genislik, p.y + 44);
  const bool tiklandi = ImGui::InvisibleButton("##not_basligi", ImVec2(genislik, 44));
  const bool uzerinde = ImGui::IsItemHovered();
  dugme_izi_ekle({"Yeniden adlandır", std::nullopt, p, q, true, false});
  ImGui::PushClipRect(p, q, true);
  ImGui::SetCursorScreenPos(p);
  not_basligi_goster(durum, baslik, genislik);
  ImGui::PopClipRect();
  ipucu_goster(uzerinde, "Yeniden adlandır");
  return tiklandi;
}

}  // namespace

void baslik_paneli_goster(ArayuzBaglami& ui, Komutlar& komutlar, EditorDurumu& e, const std::shared_ptr<Depo>& depo,
                          Tema& tema) {
  const ImVec2 sol_ust = ImGui::GetCursorScreenPos();
  const ImVec2 bos = ImGui::GetContentRegionAvail();
  editor_basligi_goster(ui, komutlar, e, depo, tema,
                        {sol_ust, ImVec2(sol_ust.x + bos.x, sol_ust.y + bos.y)});
}

namespace {

// The back button at the left of `alan`; gives the x where the title block starts.
float geri_dugmesi_goster(Komutlar& komutlar, BaslikAlani alan) {
  const float orta = (alan.min.y + alan.max.y) / 2;
  ImGui::SetCursorScreenPos(ImVec2(alan.min.x, orta - SIMGE_DUGMESI_BOYUTU / 2));
  if (simge_dugmesi_goster(Simge::Geri, false, "Notlara dön (Esc)", std::nullopt, true).tiklandi)
    // In place: GCC 12 warns falsely (maybe-uninitialized) about a moved variant temporary here.
    komutlar.emplace_back(std::in_place_type<komut::ListeyeDon>);
  return alan.min.x + SIMGE_DUGMESI_BOYUTU + bosluk();
}

float baslik_genisligi(BaslikAlani alan, float x) { return std::max(alan.max.x - x - 260, 80.0f); }

}  // namespace

void yukleme_basligi_goster(Komutlar& komutlar, const EditorDurumu& e, BaslikAlani alan) {
  const float x = geri_dugmesi_goster(komutlar, alan);
  ImGui::SetCursorScreenPos(ImVec2(x, (alan.min.y + alan.max.y) / 2 - 22));
  not_basligi_goster(std::nullopt, e.not_kaydi.baslik, baslik_genisligi(alan, x));
}

void editor_basligi_goster(ArayuzBaglami& ui, Komutlar& komutlar, EditorDurumu& e, const std::shared_ptr<Depo>& depo,
                           Tema& tema, BaslikAlani alan) {
  const float orta = (alan.min.y + alan.max.y) / 2;
  float x = geri_dugmesi_goster(komutlar, alan);
  const float genislik = baslik_genisligi(alan, x);
  ImGui::SetCursorScreenPos(ImVec2(x, orta - 22));
  if (baslik_blogu(genislik, baslik_durum_metni(e.not_kaydi, e.ortak_ozeti), e.not_kaydi.baslik))
    e.adlandirma_penceresi = adlandirma_baslat(e.not_kaydi);
  x += genislik + bosluk();

  baslik_dugmeleri_goster(ui, e, depo, komutlar, tema, {ImVec2(x, alan.min.y), alan.max});
}

void not_basligi_goster(const std::optional<std::string>& durum, std::string_view baslik,
                        float genislik) {
  const ImVec2 p = ImGui::GetCursorScreenPos();
  ImGui::SetCursorScreenPos(ImVec2(p.x, p.y + (durum ? 2 : 10)));
  ImGui::PushFont(yazi_tipi(BASLIK_YAZI_BOYUTU));
  ImGui::TextUnformatted(
      satira_sigdir(baslik, *ImGui::GetFont(), ImGui::GetFontSize(), genislik).c_str());
  ImGui::PopFont();
  if (!durum) return;
  ImGui::SetCursorScreenPos(ImVec2(p.x, ImGui::GetCursorScreenPos().y));
  ImGui::PushStyleColor(ImGuiCol_Text, soluk_metin_olustur("").renk);
  ImGui::TextUnformatted(
      satira_sigdir(*durum, *ImGui::GetFont(), ImGui::GetFontSize(), genislik).c_str());
  ImGui::PopStyleColor();
}

void baslik_dugmeleri_goster(ArayuzBaglami& ui, EditorDurumu& e, const std::shared_ptr<Depo>& depo, Komutlar& komutlar,
                             Tema& tema, BaslikAlani alan) {
  const float orta = (alan.min.y + alan.max.y) / 2;
  float x = alan.max.x;
  // Places the next widget of `boyut` left of the previous one.
  auto sola = [&](ImVec2 boyut) {
    x -= boyut.x;
    ImGui::SetCursorScreenPos(ImVec2(x, orta - boyut.y / 2));
    x -= bosluk();
  };
  const ImVec2 dugme(SIMGE_DUGMESI_BOYUTU, SIMGE_DUGMESI_BOYUTU);

  sola(dugme);
  const DugmeYaniti menu = simge_dugmesi_goster(Simge::Menu, false, "", std::nullopt, true);
  if (dugme_menusu_basla("##editor_menusu", menu)) {
    editor_menusu_goster(ui, menu.max.x - menu.min.x, e, *depo, komutlar);
    ImGui::EndPopup();
  }
  sola(dugme);
  if (simge_dugmesi_goster(Simge::Paylasim, not_paylasimda_mi(e.not_kaydi),
                           "Birlikte çalış / paylaşım", std::nullopt, true)
          .tiklandi)
    e.paylasim_penceresi = paylasim_penceresi_ac(depo, e.not_kaydi);
  sola(dugme);
  if (simge_dugmesi_goster(Simge::Hatirlatma, e.not_kaydi.hatirlatma > 0, "Hatırlatma",
                           std::nullopt, true)
          .tiklandi)
    e.hatirlatma_penceresi = hatirlatma_baslat(e.not_kaydi);
  sola(dugme);
  tema_dugmesi_goster(ui, *depo, tema);

  if (!e.ortak_durum) return;
  std::vector<UzakImlec> kisiler;
  {
    std::lock_guard kilit(e.belge->kilit);
    kisiler = taze_imlecler(e.belge->belge, depo->saat());
  }
  if (kisiler.empty()) return;
  sola(ImVec2(static_cast<float>(kisiler.size() - 1) * 20 + 26, 26));
  yuzleri_ciz(kisiler);
}
