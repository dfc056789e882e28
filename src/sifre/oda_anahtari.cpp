#include "sifre/oda_anahtari.h"

#include <algorithm>

#include "model/kimlik.h"
#include "sifre/muhur.h"
#include "sifre/sikistirma.h"
#include "model/taban64.h"
#include "sifre/turetme.h"
#include "model/metin.h"

namespace {

constexpr size_t ODA_EN_KISA = 16;
constexpr size_t ODA_EN_UZUN = 32;
constexpr size_t YENI_ODA_BOYU = 20;
constexpr size_t ANAHTAR_METNI_BOYU = 43;

bool harf_rakam_mi(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool taban64url_karakteri_mi(char c) { return harf_rakam_mi(c) || c == '-' || c == '_'; }

std::string onaltilik_yaz(const Anahtar& bayt) {
  constexpr char RAKAM[] = "0123456789abcdef";
  std::string metin;
  metin.reserve(2 * bayt.size());
  for (uint8_t b : bayt) metin += {RAKAM[b >> 4], RAKAM[b & 15]};
  return metin;
}

}  // namespace

OdaAnahtari oda_anahtari_olustur(std::string oda, const std::array<uint8_t, 32>& anahtar) {
  OdaAnahtari sonuc;
  sonuc.sifre_anahtari = alt_anahtar_turet(ODA_SIFRE_ETIKETI, anahtar);
  sonuc.yetki = onaltilik_yaz(alt_anahtar_turet(ODA_YETKI_ETIKETI, anahtar));
  sonuc.oda = std::move(oda);
  sonuc.anahtar = anahtar;
  return sonuc;
}

OdaAnahtari oda_anahtari_uret() {
  const std::vector<uint8_t> bayt = rastgele_bayt_uret(Anahtar{}.size());
  Anahtar gizli;
  std::copy(bayt.begin(), bayt.end(), gizli.begin());
  return oda_anahtari_olustur(rastgele_metin_uret(YENI_ODA_BOYU), gizli);
}

std::optional<OdaAnahtari> oda_baglantisi_coz(std::optional<std::string_view> oda,
                                              std::optional<std::string_view> anahtar_metni) {
  if (!oda || !anahtar_metni) return std::nullopt;
  if (oda->size() < ODA_EN_KISA || oda->size() > ODA_EN_UZUN) return std::nullopt;
  if (!std::all_of(oda->begin(), oda->end(), harf_rakam_mi)) return std::nullopt;
  std::string_view metin = *anahtar_metni;
  while (!metin.empty() && metin.back() == '=') metin.remove_suffix(1);
  const std::optional<std::vector<uint8_t>> bayt = taban64url_coz(metin);
  if (!bayt) return std::nullopt;
  Sonuc<Anahtar> gizli = anahtar_boyu_denetle(*bayt);
  if (!gizli) return std::nullopt;
  return oda_anahtari_olustur(std::string(*oda), *gizli);
}

std::optional<OdaAnahtari> oda_baglantisi_bul(std::string_view metin) {
  // Each run is bounded by the dots around it (a dot belongs to neither run), so the scans
  // together read every byte a constant number of times.
  for (size_t nokta = metin.find('.'); nokta != std::string_view::npos;
       nokta = metin.find('.', nokta + 1)) {
    size_t oda_basi = nokta;
    while (oda_basi > 0 && harf_rakam_mi(metin[oda_basi - 1])) --oda_basi;
    size_t anahtar_sonu = nokta + 1;
    while (anahtar_sonu < metin.size() && taban64url_karakteri_mi(metin[anahtar_sonu])) ++anahtar_sonu;
    const size_t oda_boyu = nokta - oda_basi;
    const size_t anahtar_boyu = anahtar_sonu - nokta - 1;
    if (oda_boyu < ODA_EN_KISA || anahtar_boyu < ANAHTAR_METNI_BOYU) continue;
    const size_t alinan = std::min(oda_boyu, ODA_EN_UZUN);
    if (auto oda = oda_baglantisi_coz(metin.substr(nokta - alinan, alinan),
                                      metin.substr(nokta + 1, ANAHTAR_METNI_BOYU))) {
      return oda;
    }
  }
  return std::nullopt;
}

std::string oda_anahtar_metni_yaz(const OdaAnahtari& oda) { return taban64url_yaz(oda.anahtar); }

std::string oda_jetonu_yaz(const OdaAnahtari& oda) {
  return oda.oda + "." + oda_anahtar_metni_yaz(oda);
}

std::string oda_baglantisi_yaz(const OdaAnahtari& oda, std::string_view sunucu_adresi) {
  return std::string(sunucu_adresi) + "/#" + oda_jetonu_yaz(oda);
}

Sonuc<std::string> oda_verisi_coz(const OdaAnahtari& oda, std::string_view metin,
                                  size_t genisletme_siniri) {
  Sonuc<std::vector<uint8_t>> acik = veri_coz(oda.sifre_anahtari, metin);
  if (!acik) return Hata(acik.hata());
  Sonuc<std::vector<uint8_t>> genis = veri_genislet(*acik, genisletme_siniri);
  if (!genis) return Hata(genis.hata());
  std::string yazi(genis->begin(), genis->end());
  if (!utf8_gecerli_mi(yazi)) return Hata("utf8");
  return yazi;
}
