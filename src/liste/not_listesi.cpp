#define IMGUI_DEFINE_MATH_OPERATORS
#include "liste/not_listesi.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <set>

#include <imgui_internal.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "arayuz/soluk_metin.h"
#include "cizim/sayi.h"
#include "hesap/hesap_durumu.h"
#include "liste/davet_karti.h"
#include "liste/not_karti.h"
#include "liste/renkler.h"
#include "model/metin.h"
#include "ortak/erisim_kaydi.h"
#include "pencereler/dugme.h"
#include "pencereler/hesap_paneli.h"
#include "platform/yazi_tipi.h"

namespace {

constexpr float ARALIK = 12;        // between cards and after each row
constexpr float CERCEVE_PAYI = 12;  // inner margin of the invitation and offer frames

struct HesapGoruntusu {
  std::vector<GelenDavet> davetler;
  std::vector<std::string> favoriler;
  AnahtarlikHali hal = AnahtarlikHali::Bilinmiyor;
};

// One copy per frame under the lock; nothing below holds it.
HesapGoruntusu hesap_durumunu_kopyala() {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  return HesapGoruntusu{d.davetler, d.favoriler, d.hal};
}

// A full-width frame with a 12-point margin, radius 12, the faint fill and the non-interactive
// border around `icerik`, then 6 points of space. ImGui 1.86 has no such container: the content
// is drawn first on a second draw channel and the frame is put under it once its height is known.
void cerceve_ciz(const std::function<void()>& icerik) {
  ImDrawList& d = *ImGui::GetWindowDrawList();
  const ImVec2 sol_ust = ImGui::GetCursorScreenPos();
  const float genislik = ImGui::GetContentRegionAvail().x;
  const float ic_genislik = std::max(genislik - 2 * CERCEVE_PAYI, 1.0f);
  d.ChannelsSplit(2);
  d.ChannelsSetCurrent(1);
  ImGui::SetCursorScreenPos(sol_ust + ImVec2(CERCEVE_PAYI, CERCEVE_PAYI));
  ImGui::BeginGroup();
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + ic_genislik);
  ImGui::Dummy(ImVec2(ic_genislik, 0));
  icerik();
  ImGui::PopTextWrapPos();
  ImGui::EndGroup();
  const ImVec2 sag_alt(sol_ust.x + genislik, ImGui::GetItemRectMax().y + CERCEVE_PAYI);
  d.ChannelsSetCurrent(0);
  const ListeRenkleri renk = liste_renkleri();
  d.AddRectFilled(sol_ust, sag_alt, renk.soluk_zemin, 12);
  d.AddRect(sol_ust + ImVec2(0.5f, 0.5f), sag_alt - ImVec2(0.5f, 0.5f), renk.cerceve, 12, 0, 1);
  d.ChannelsMerge();
  ImGui::SetCursorScreenPos(ImVec2(sol_ust.x, sag_alt.y + 6));
}

// 60 points of space, then `satirlar` centred one under the other, in the weak text colour at
// size 16.
void orta_metin_ciz(std::initializer_list<std::string_view> satirlar) {
  ImGui::Dummy(ImVec2(0, 60));
  ImGui::PushFont(yazi_tipi(16));
  ImGui::PushStyleColor(ImGuiCol_Text, soluk_metin_olustur("").renk);
  const float genislik = ImGui::GetContentRegionAvail().x;
  const float x0 = ImGui::GetCursorPosX();
  for (const std::string_view metin : satirlar) {
    const char* bas = metin.data();
    const char* son = bas + metin.size();
    const float w = std::min(ImGui::CalcTextSize(bas, son).x, genislik);
    ImGui::SetCursorPosX(x0 + std::max((genislik - w) / 2, 0.0f));
    ImGui::PushTextWrapPos(x0 + genislik);
    ImGui::TextUnformatted(bas, son);
    ImGui::PopTextWrapPos();
  }
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

void bos_liste_metni_ciz(bool not_var) {
  if (not_var) {
    orta_metin_ciz({"Aramaya uyan not yok."});
  } else {
    orta_metin_ciz(
        {"Henüz not yok.",
         "\"Yeni not\" ile başlayın; kalem, fare ya da dokunmatik ekranla yazıp çizebilirsiniz."});
  }
}

}  // namespace

std::string aramaya_katla(std::string_view metin) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(metin.data(), static_cast<int32_t>(metin.size())));
  // The Turkic folding maps I to ı and İ to i; the two lower-case letters are then made one.
  u.foldCase(U_FOLD_CASE_EXCLUDE_SPECIAL_I);
  u.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x0131)), icu::UnicodeString(u'i'));
  u.findAndReplace(icu::UnicodeString(u"i\u0307"), icu::UnicodeString(u'i'));
  std::string sonuc;
  u.toUTF8String(sonuc);
  return sonuc;
}

std::string arama_ignesi(std::string_view arama) { return aramaya_katla(bosluk_kirp(arama)); }

std::optional<NotKaydi> not_ara(const std::vector<NotKaydi>& notlar, size_t& konum,
                                std::string_view igne) {
  for (; konum < notlar.size(); ++konum) {
    const NotKaydi& k = notlar[konum];
    if (igne.empty() || aramaya_katla(k.baslik).find(igne) != std::string::npos) {
      ++konum;
      return k;
    }
  }
  return std::nullopt;
}

std::vector<NotKaydi> gosterilen_notlar(const std::vector<NotKaydi>& notlar,
                                        std::string_view arama) {
  const std::string igne = notlar.size() > ARAMA_KUTUSU_ESIGI ? arama_ignesi(arama) : "";
  std::vector<NotKaydi> sonuc;
  size_t konum = 0;
  while (auto k = not_ara(notlar, konum, igne)) sonuc.push_back(std::move(*k));
  return sonuc;
}

IzgaraOlcusu izgara_olcusu(float genislik) {
  const uint32_t n =
      std::max<uint32_t>(1, tamsayiya_cevir<uint32_t>(std::floor((genislik + ARALIK) / 212)));
  const float w = (genislik - static_cast<float>(n - 1) * ARALIK) / static_cast<float>(n);
  return IzgaraOlcusu{n, w};
}

void not_izgarasi_ciz(const std::vector<NotKaydi>& notlar, ListeDurumu& liste,
                      const std::shared_ptr<Depo>& depo, bool koyu, Komutlar& komutlar) {
  const IzgaraOlcusu olcu = izgara_olcusu(ImGui::GetContentRegionAvail().x);
  // One settings read per frame; a sync may record a refusal at any time.
  const std::set<std::string> erisimsiz = erisimi_kesik_odalar(*depo);
  for (size_t bas = 0; bas < notlar.size(); bas += olcu.sutun) {
    const size_t son = std::min(notlar.size(), bas + olcu.sutun);
    const ImVec2 satir = ImGui::GetCursorScreenPos();
    float yukseklik = 0;
    for (size_t i = bas; i < son; ++i) {
      const float x = static_cast<float>(i - bas) * (olcu.kart_genisligi + ARALIK);
      ImGui::SetCursorScreenPos(satir + ImVec2(x, 0));
      not_karti_ciz(liste, depo, notlar[i], erisimsiz, olcu.kart_genisligi, koyu, komutlar);
      yukseklik = std::max(yukseklik, kart_olcusu(notlar[i], olcu.kart_genisligi).yukseklik);
    }
    ImGui::SetCursorScreenPos(satir + ImVec2(0, yukseklik + ARALIK));
  }
  ImGui::Dummy(ImVec2(0, 80));
}

bool esitleme_onerisi_gorunur_mu(bool eposta_var, AnahtarlikHali hal,
                                 const std::optional<nlohmann::json>& kapali, bool gizli) {
  const bool hal_uygun = hal == AnahtarlikHali::Kurulmamis || hal == AnahtarlikHali::Kilitli;
  const bool kalici_kapali = kapali && kapali->is_boolean() && kapali->get<bool>();
  return eposta_var && hal_uygun && !kalici_kapali && !gizli;
}

void esitleme_onerisi_ciz(AnahtarlikHali hal, ListeDurumu& liste, Depo& depo,
                          Komutlar& komutlar) {
  const bool kur = hal == AnahtarlikHali::Kurulmamis;
  // Locked only because the key store is: it holds the stored key, so unlocking it is offered.
  const bool depo_kilitli = !kur && anahtar_deposu_kilitli_mi();
  ImGui::TextWrapped("%s", kur ? "Notlarınızı web'de ve öteki cihazlarınızda görmek için "
                                 "eşitlemeyi açın."
                       : depo_kilitli ? "Bu bilgisayarın anahtar deposu kilitli. Eşitleme için "
                                        "onu açın ya da Velmor şifrenizi girin."
                                      : "Bu hesapta not eşitleme kurulu. Bu bilgisayarda açmak "
                                        "için Velmor şifrenizi girin.");
  if (depo_kilitli && !anahtar_deposu_aciliyor()) {
    if (yazi_dugmesi(DEPO_AC)) komutlar.push_back(komut::AnahtarDeposunuAc{});
    ImGui::SameLine();
  }
  if (yazi_dugmesi(kur ? "Eşitlemeyi aç" : "Şifreyi gir")) {
    komutlar.push_back(komut::EsitlemePenceresi{});
  }
  ImGui::SameLine();
  if (yazi_dugmesi("Şimdi değil")) {
    liste.esitleme_onerisi_gizli = true;
    ayar_yaz(depo, "esitleme_onerisi_kapali", true);
  }
}

void not_listesi_ciz(ListeDurumu& liste, ArayuzBaglami&, const std::shared_ptr<Depo>& depo,
                     Komutlar& komutlar, bool koyu) {
  davet_islerini_al(liste, komutlar);
  const HesapGoruntusu hesap = hesap_durumunu_kopyala();
  for (const GelenDavet& davet : hesap.davetler) {
    cerceve_ciz([&] { davet_karti_cercevesi_ciz(davet, depo, liste, komutlar, hesap.favoriler); });
  }
  const bool eposta = ayar_metni_oku(*depo, "hesap_eposta").has_value();
  if (esitleme_onerisi_gorunur_mu(eposta, hesap.hal, ayar_oku(*depo, "esitleme_onerisi_kapali"),
                                  liste.esitleme_onerisi_gizli)) {
    cerceve_ciz([&] { esitleme_onerisi_ciz(hesap.hal, liste, *depo, komutlar); });
  }
  if (liste.notlar.size() > ARAMA_KUTUSU_ESIGI) {
    metin_alani("##arama", liste.arama, 0, "Notlarda ara");
    // The item spacing already follows the field; 4 points in all.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 4 - ImGui::GetStyle().ItemSpacing.y);
  }
  if (liste.notlar_okunamadi) {
    const std::string yol = (depo->klasor / "notlar.json").string();
    orta_metin_ciz({NOTLAR_OKUNAMADI, yol, NOTLAR_OKUNAMADI_ACIKLAMASI});
    return;
  }
  const std::vector<NotKaydi> eslesenler = gosterilen_notlar(liste.notlar, liste.arama);
  if (eslesenler.empty()) {
    bos_liste_metni_ciz(!liste.notlar.empty());
    return;
  }
  if (ImGui::BeginChild("##kartlar", ImVec2(0, 0), false)) {
    not_izgarasi_ciz(eslesenler, liste, depo, koyu, komutlar);
  }
  ImGui::EndChild();
}
