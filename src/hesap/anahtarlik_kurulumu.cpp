// Set-up of a new keyring.
#include <mutex>

#include "depo/ana_anahtar.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/anahtarlik_guncelleme.h"
#include "hesap/hesap_api.h"
#include "hesap/istek.h"
#include "hesap/kasa.h"
#include "model/metin.h"

using nlohmann::json;

namespace {

// A set-up whose write may have landed although no success came back, and whose read-back could
// not tell. Its recovery code may already guard a keyring on the server, so it is kept for the
// next attempt of the same account (in memory only).
struct BekleyenKurulum {
  std::string jeton;
  YeniKasa yeni;
};

std::mutex& bekleyen_kilidi() {
  static std::mutex& k = *new std::mutex;
  return k;
}
std::optional<BekleyenKurulum>& bekleyen() {
  static std::optional<BekleyenKurulum>& b = *new std::optional<BekleyenKurulum>;
  return b;
}

std::optional<YeniKasa> bekleyeni_al(const std::string& jeton) {
  std::lock_guard kilit(bekleyen_kilidi());
  std::optional<BekleyenKurulum> b = std::exchange(bekleyen(), std::nullopt);
  if (!b || b->jeton != jeton) return std::nullopt;
  return std::move(b->yeni);
}

void bekleyeni_koy(const std::string& jeton, YeniKasa yeni) {
  std::lock_guard kilit(bekleyen_kilidi());
  bekleyen() = BekleyenKurulum{jeton, std::move(yeni)};
}

enum class SunucudakiKasa { Bu, Yok, Baska, Bilinmiyor };

struct KasaOkumasi {
  SunucudakiKasa durum = SunucudakiKasa::Bilinmiyor;
  json kasa;         // the server's vault when `Bu`
  std::string hata;  // the read's error when `Bilinmiyor`
};

// Whether the server holds the keyring of `kasa` now. A keyring is known by its recovery fields
// ("ktuz", "km"): they are fresh random values at set-up and never change afterwards, while the
// password fields may have been sealed anew since.
KasaOkumasi sunucudaki_kasa(Depo& depo, const json& kasa) {
  auto kayit = hesap_api_sonucu_al(depo, "anahtarlik_al", json::object());
  if (!kayit) return {SunucudakiKasa::Bilinmiyor, {}, kayit.hata()};
  if (surum_oku(*kayit) == 0) return {SunucudakiKasa::Yok, {}, {}};
  json sunucudaki = sunucu_json_ayristir(metin_alani_oku(*kayit, "kasa")).value_or(json());
  const bool bu = sunucudaki.is_object() && json_alani(sunucudaki, "ktuz") &&
                  *json_alani(sunucudaki, "ktuz") == kasa.at("ktuz") &&
                  json_alani(sunucudaki, "km") && *json_alani(sunucudaki, "km") == kasa.at("km");
  if (!bu) return {SunucudakiKasa::Baska, {}, {}};
  return {SunucudakiKasa::Bu, std::move(sunucudaki), {}};
}

// The server holds the new keyring: publish the public key (best effort), cache the vault, keep
// the master key here, open the state, and give the code for its one showing.
std::string kurulumu_bitir(Depo& depo, const YeniKasa& yeni) {
  const json* acik = json_alani(yeni.kasa, "acik");
  (void)hesap_api_cagir(depo, "acik_yaz", json{{"acik", acik ? *acik : json()}});
  kasa_sakla(yeni.kasa);
  ana_anahtar_yaz(depo, yeni.ana);
  anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
  return kurtarma_kodu_grupla(yeni.kod);
}

// An earlier set-up's keyring found on the server with the vault `sunucudaki`. The password typed
// now is the one the user believes is set: when it does not open that vault, its password fields
// are sealed anew for it (the recovery code and the master key stay) and written with the version
// read. Until that is done the earlier set-up stays pending, so its code is never lost.
Sonuc<std::string> bekleyeni_bitir(Depo& depo, const std::string& jeton, YeniKasa yeni,
                                   json sunucudaki, std::string_view sifre) {
  auto acilan = kasayi_ac(sunucudaki, sifre, "tuz", "yin", "m");
  if (acilan && *acilan == yeni.ana) {
    yeni.kasa = std::move(sunucudaki);
    return kurulumu_bitir(depo, yeni);
  }
  auto alanlar = sifre_alanlari_olustur(sifre, yeni.ana);
  if (!alanlar) {
    bekleyeni_koy(jeton, std::move(yeni));
    return Hata(alanlar.hata());
  }
  auto yazilan = anahtarligi_guncelle(
      depo, yeni.ana,
      [&](json& k, json&) {
        if (!k.is_object()) k = json::object();
        for (const auto& [ad, deger] : alanlar->items()) k[ad] = deger;
      },
      "");
  if (!yazilan) {
    bekleyeni_koy(jeton, std::move(yeni));
    return Hata(yazilan.hata());
  }
  yeni.kasa = std::move(yazilan->kasa);
  return kurulumu_bitir(depo, yeni);
}

// Writes a new keyring with version 0.
Sonuc<std::string> yeni_kasayi_yaz(Depo& depo, const std::string& jeton, YeniKasa yeni) {
  json icerik{{"f", json::array()}, {"n", json::array()}};
  json govde{{"surum", 0},
             {"kasa", json_metni_yaz(yeni.kasa)},
             {"veri", anahtarlik_icerigi_sifrele(yeni.ana, icerik)},
             {"odalar", json::array()}};
  auto yanit = hesap_api_cagir(depo, "anahtarlik_yaz", std::move(govde));
  if (yanit && yanit->durum == 409) return Hata(ANAHTARLIK_KURULU_METNI);
  if (yanit && yanit->durum >= 200 && yanit->durum <= 299) return kurulumu_bitir(depo, yeni);
  const std::string hata = yanit ? api_sonucu_denetle(*yanit).hata() : yanit.hata();
  // Nothing was sent without a token or with a refused test address, and a 401 stored nothing.
  // Any other failure may have come after the write landed (a reply lost on the way, a gateway's
  // 504): the record read back tells, so a code that guards a keyring is never dropped unseen.
  if (!yanit && hata != BAGLANTI_YOK_METNI) return Hata(hata);
  KasaOkumasi okuma = sunucudaki_kasa(depo, yeni.kasa);
  switch (okuma.durum) {
    case SunucudakiKasa::Bu:
      yeni.kasa = std::move(okuma.kasa);
      return kurulumu_bitir(depo, yeni);
    case SunucudakiKasa::Bilinmiyor: bekleyeni_koy(jeton, std::move(yeni)); break;
    case SunucudakiKasa::Yok:
    case SunucudakiKasa::Baska: break;
  }
  return Hata(hata);
}

}  // namespace

Sonuc<std::string> anahtarlik_kur(Depo& depo, std::string_view sifre) {
  auto jeton = ayar_metni_oku(depo, "hesap_jeton");
  if (!jeton) return Hata(OTURUM_AC_METNI);
  if (auto onceki = bekleyeni_al(*jeton)) {
    KasaOkumasi okuma = sunucudaki_kasa(depo, onceki->kasa);
    switch (okuma.durum) {
      case SunucudakiKasa::Bu:
        return bekleyeni_bitir(depo, *jeton, std::move(*onceki), std::move(okuma.kasa), sifre);
      case SunucudakiKasa::Bilinmiyor:
        bekleyeni_koy(*jeton, std::move(*onceki));
        return Hata(okuma.hata);
      case SunucudakiKasa::Yok:
      case SunucudakiKasa::Baska: break;  // it never landed: start afresh
    }
  }
  auto yeni = kasa_olustur(sifre);
  if (!yeni) return Hata(yeni.hata());
  return yeni_kasayi_yaz(depo, *jeton, std::move(*yeni));
}
