// Set-up of a new keyring.
#include <mutex>

#include "depo/ana_anahtar.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/hesap_api.h"
#include "hesap/kasa.h"
#include "model/json_metni.h"
#include "model/metin.h"

using nlohmann::json;

namespace {

// A set-up whose write got no reply and whose read-back could not tell whether it landed. Its
// recovery code may already guard a keyring on the server, so it is kept for the next attempt of
// the same account (in memory only).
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

// Whether the server holds exactly this vault now; `hata` gets the read's error when it cannot tell.
SunucudakiKasa sunucudaki_kasa(Depo& depo, const json& kasa, std::string& hata) {
  auto yanit = hesap_api_cagir(depo, "anahtarlik_al", json::object());
  if (!yanit) {
    hata = yanit.hata();
    return SunucudakiKasa::Bilinmiyor;
  }
  auto kayit = api_sonucu_denetle(std::move(*yanit));
  if (!kayit) {
    hata = kayit.hata();
    return SunucudakiKasa::Bilinmiyor;
  }
  if (surum_oku(*kayit) == 0) return SunucudakiKasa::Yok;
  json sunucudaki = json_metni_ayristir(metin_alani_oku(*kayit, "kasa")).value_or(json());
  return sunucudaki == kasa ? SunucudakiKasa::Bu : SunucudakiKasa::Baska;
}

// The server holds the new keyring: publish the public key (best effort), cache the vault, keep
// the master key here, open the state, and give the code for its one showing.
std::string kurulumu_bitir(Depo& depo, const YeniKasa& yeni) {
  (void)hesap_api_cagir(depo, "acik_yaz", json{{"acik", yeni.kasa.at("acik")}});
  kasa_sakla(yeni.kasa);
  ana_anahtar_yaz(depo, yeni.ana);
  anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
  return kurtarma_kodu_grupla(yeni.kod);
}

// Writes a new keyring with version 0.
Sonuc<std::string> yeni_kasayi_yaz(Depo& depo, const std::string& jeton, YeniKasa yeni) {
  json icerik{{"f", json::array()}, {"n", json::array()}};
  json govde{{"surum", 0},
             {"kasa", yeni.kasa.dump()},
             {"veri", anahtarlik_icerigi_sifrele(yeni.ana, icerik)},
             {"odalar", json::array()}};
  auto yanit = hesap_api_cagir(depo, "anahtarlik_yaz", std::move(govde));
  if (!yanit) {
    if (yanit.hata() != BAGLANTI_YOK_METNI) return Hata(yanit.hata());
    // No reply: the write may have landed all the same.
    std::string okuma_hatasi;
    switch (sunucudaki_kasa(depo, yeni.kasa, okuma_hatasi)) {
      case SunucudakiKasa::Bu: return kurulumu_bitir(depo, yeni);
      case SunucudakiKasa::Bilinmiyor: bekleyeni_koy(jeton, std::move(yeni)); break;
      case SunucudakiKasa::Yok:
      case SunucudakiKasa::Baska: break;
    }
    return Hata(yanit.hata());
  }
  if (yanit->durum == 409) return Hata(ANAHTARLIK_KURULU_METNI);
  auto denetim = api_sonucu_denetle(std::move(*yanit));
  if (!denetim) return Hata(denetim.hata());
  return kurulumu_bitir(depo, yeni);
}

}  // namespace

Sonuc<std::string> anahtarlik_kur(Depo& depo, std::string_view sifre) {
  auto jeton = ayar_metni_oku(depo, "hesap_jeton");
  if (!jeton) return Hata(OTURUM_AC_METNI);
  if (auto onceki = bekleyeni_al(*jeton)) {
    std::string hata;
    switch (sunucudaki_kasa(depo, onceki->kasa, hata)) {
      case SunucudakiKasa::Bu: return kurulumu_bitir(depo, *onceki);
      case SunucudakiKasa::Bilinmiyor:
        bekleyeni_koy(*jeton, std::move(*onceki));
        return Hata(hata);
      case SunucudakiKasa::Yok:
      case SunucudakiKasa::Baska: break;  // it never landed: start afresh
    }
  }
  auto yeni = kasa_olustur(sifre);
  if (!yeni) return Hata(yeni.hata());
  return yeni_kasayi_yaz(depo, *jeton, std::move(*yeni));
}
