// Set-up of a new keyring.
#include <mutex>

#include "depo/ana_anahtar.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/anahtarlik_guncelleme.h"
#include "hesap/hesap_api.h"
#include "hesap/istek.h"
#include "hesap/kancalar.h"
#include "hesap/kasa.h"
#include "hesap/kurulacak_anahtarlik.h"
#include "model/metin.h"

using nlohmann::json;

namespace {

// A set-up whose write may have landed although no certain success came back (no reply, a
// server error, a read-back that found nothing yet or could not tell). Its recovery code may
// already guard a keyring on the server, or come to guard it when a slow backend finishes, so
// the vault stays here for the next attempt of the same account, which sends that same vault
// again. The code was shown when the outcome became unknown. The data folder keeps it as well
// (kurulacak_anahtarlik.h), for a later run; this copy serves where the key store cannot.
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

// The pending set-up of the account token `jeton`: the one of this run, else the one the data
// folder kept from an earlier run (worker threads: reading it may wait for the key store).
std::optional<YeniKasa> bekleyeni_al(Depo& depo, const std::string& jeton) {
  {
    std::lock_guard kilit(bekleyen_kilidi());
    std::optional<BekleyenKurulum> b = std::exchange(bekleyen(), std::nullopt);
    if (b && b->jeton == jeton) return std::move(b->yeni);
  }
  KurulacakAnahtarlik kayitli = kurulacak_anahtarligi_oku(depo);
  if (kayitli.durum != KurulacakAnahtarlik::Durum::Var || kayitli.jeton != jeton) {
    return std::nullopt;
  }
  return std::move(kayitli.yeni);
}

std::mutex& gosterilecek_kilidi() {
  static std::mutex& k = *new std::mutex;
  return k;
}
// The code of a set-up finished at start-up, until its window takes it.
std::optional<std::string>& gosterilecek_kod() {
  static std::optional<std::string>& k = *new std::optional<std::string>;
  return k;
}

void bekleyeni_koy(const std::string& jeton, YeniKasa yeni) {
  std::lock_guard kilit(bekleyen_kilidi());
  bekleyen() = BekleyenKurulum{jeton, std::move(yeni)};
}

enum class SunucudakiKasa { Bu, Yok, Baska, Bilinmiyor };

struct KasaOkumasi {
  SunucudakiKasa durum = SunucudakiKasa::Bilinmiyor;
  json kasa;  // the server's vault when `Bu`
};

// Whether the server holds the keyring of `kasa` now. A keyring is known by its recovery fields
// ("ktuz", "km"): they are fresh random values at set-up and never change afterwards, while the
// password fields may have been sealed anew since.
KasaOkumasi sunucudaki_kasa(Depo& depo, const json& kasa) {
  auto kayit = hesap_api_sonucu_al(depo, "anahtarlik_al", json::object());
  if (!kayit) return {SunucudakiKasa::Bilinmiyor, {}};
  if (surum_oku(*kayit) == 0) return {SunucudakiKasa::Yok, {}};
  json sunucudaki = sunucu_json_ayristir(metin_alani_oku(*kayit, "kasa")).value_or(json());
  const bool bu = sunucudaki.is_object() && json_alani(sunucudaki, "ktuz") &&
                  *json_alani(sunucudaki, "ktuz") == kasa.at("ktuz") &&
                  json_alani(sunucudaki, "km") && *json_alani(sunucudaki, "km") == kasa.at("km");
  if (!bu) return {SunucudakiKasa::Baska, {}};
  return {SunucudakiKasa::Bu, std::move(sunucudaki)};
}

// The outcome is unknown: the vault stays pending and its code goes to the caller to be shown
// now, with the word that the set-up may not have completed.
Sonuc<std::string> belirsiz_birak(const std::string& jeton, YeniKasa yeni,
                                  std::string* belirsiz_kod) {
  if (belirsiz_kod) *belirsiz_kod = kurtarma_kodu_grupla(yeni.kod);
  bekleyeni_koy(jeton, std::move(yeni));
  return Hata(KURULUM_BELIRSIZ_METNI);
}

// The account holds a keyring of another set-up, which no write of ours can replace: this
// computer has no key for it, so the keyring is locked here and opens with its password. The
// set-up kept here can never land now.
Sonuc<std::string> baska_kasa_var(Depo& depo) {
  kurulacak_anahtarligi_sil(depo);
  anahtarlik_durumu_yaz(AnahtarlikHali::Kilitli);
  return Hata(ANAHTARLIK_KURULU_METNI);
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

// Our keyring found on the server with the vault `sunucudaki`, written by this attempt or an
// earlier one. The password typed now is the one the user believes is set: when it does not open
// that vault, its password fields are sealed anew for it (the recovery code and the master key
// stay) and written with the version read. Until that is done the set-up stays pending.
Sonuc<std::string> bekleyeni_bitir(Depo& depo, const std::string& jeton, YeniKasa yeni,
                                   json sunucudaki, std::string_view sifre,
                                   std::string* belirsiz_kod) {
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
  if (!yazilan) return belirsiz_birak(jeton, std::move(yeni), belirsiz_kod);
  yeni.kasa = std::move(yazilan->kasa);
  return kurulumu_bitir(depo, yeni);
}

// The record read back after a write that got no certain answer, or a retry refused with 409.
Sonuc<std::string> geri_okuyup_karar_ver(Depo& depo, const std::string& jeton, YeniKasa yeni,
                                         std::string_view sifre, std::string* belirsiz_kod) {
  KasaOkumasi okuma = sunucudaki_kasa(depo, yeni.kasa);
  switch (okuma.durum) {
    case SunucudakiKasa::Bu:
      return bekleyeni_bitir(depo, jeton, std::move(yeni), std::move(okuma.kasa), sifre,
                             belirsiz_kod);
    case SunucudakiKasa::Baska: return baska_kasa_var(depo);
    case SunucudakiKasa::Yok:  // the write may still land: a backend may finish after we gave up
    case SunucudakiKasa::Bilinmiyor: break;
  }
  return belirsiz_birak(jeton, std::move(yeni), belirsiz_kod);
}

// Writes the vault with version 0. `tekrar`: it is the pending vault, whose earlier write may
// have landed. The data folder keeps the set-up before the write goes out, so that a program
// ended while it waits still finds it at the next start; it is forgotten once nothing of it can
// be on the server, and otherwise kept until its code has been seen (kurulacak_anahtarligi_birak).
Sonuc<std::string> kasayi_yaz(Depo& depo, const std::string& jeton, YeniKasa yeni,
                              std::string_view sifre, bool tekrar, std::string* belirsiz_kod) {
  (void)kurulacak_anahtarligi_sakla(depo, jeton, yeni);
  json icerik{{"f", json::array()}, {"n", json::array()}};
  json govde{{"surum", 0},
             {"kasa", json_metni_yaz(yeni.kasa)},
             {"veri", anahtarlik_icerigi_sifrele(yeni.ana, icerik)},
             {"odalar", json::array()}};
  auto yanit = hesap_api_cagir(depo, "anahtarlik_yaz", std::move(govde));
  if (yanit && basari_durumu_mu(yanit->durum)) return kurulumu_bitir(depo, yeni);
  if (yanit && yanit->durum == 409) {
    // A fresh vault was never sent before: the keyring that refused it is another set-up's.
    if (!tekrar) return baska_kasa_var(depo);
    return geri_okuyup_karar_ver(depo, jeton, std::move(yeni), sifre, belirsiz_kod);
  }
  if (yazma_sonucu_belirsiz_mi(yanit)) {
    return geri_okuyup_karar_ver(depo, jeton, std::move(yeni), sifre, belirsiz_kod);
  }
  // Nothing was stored now; an earlier write of the same vault may still have.
  if (tekrar) {
    bekleyeni_koy(jeton, std::move(yeni));
  } else {
    kurulacak_anahtarligi_sil(depo);
  }
  return Hata(yanit ? api_sonucu_denetle(*yanit).hata() : yanit.hata());
}

// The pending vault once more, for the password typed now: sent as it is when that password
// opens it, else with its password fields sealed anew (the recovery fields, which identify the
// keyring, and the master key stay).
Sonuc<std::string> bekleyeni_yeniden_yaz(Depo& depo, const std::string& jeton, YeniKasa onceki,
                                         std::string_view sifre, std::string* belirsiz_kod) {
  auto acilan = kasayi_ac(onceki.kasa, sifre, "tuz", "yin", "m");
  if (!acilan || *acilan != onceki.ana) {
    auto alanlar = sifre_alanlari_olustur(sifre, onceki.ana);
    if (!alanlar) {
      bekleyeni_koy(jeton, std::move(onceki));
      return Hata(alanlar.hata());
    }
    for (const auto& [ad, deger] : alanlar->items()) onceki.kasa[ad] = deger;
  }
  return kasayi_yaz(depo, jeton, std::move(onceki), sifre, true, belirsiz_kod);
}

}  // namespace

Sonuc<std::string> anahtarlik_kur(Depo& depo, std::string_view sifre, std::string* belirsiz_kod) {
  auto jeton = ayar_metni_oku(depo, "hesap_jeton");
  if (!jeton) return Hata(OTURUM_AC_METNI);
  if (auto onceki = bekleyeni_al(depo, *jeton)) {
    return bekleyeni_yeniden_yaz(depo, *jeton, std::move(*onceki), sifre, belirsiz_kod);
  }
  auto yeni = kasa_olustur(sifre);
  if (!yeni) return Hata(yeni.hata());
  return kasayi_yaz(depo, *jeton, std::move(*yeni), sifre, false, belirsiz_kod);
}

void kurulacak_anahtarligi_surdur(Depo& depo) {
  KurulacakAnahtarlik kayitli = kurulacak_anahtarligi_oku(depo);
  using Durum = KurulacakAnahtarlik::Durum;
  if (kayitli.durum == Durum::Yok || kayitli.durum == Durum::Sonra) return;
  // Kept for a session that has ended since (signed out, or refused at start): its keyring
  // cannot be read with this token, and a new set-up starts afresh.
  if (kayitli.durum == Durum::Bozuk || ayar_metni_oku(depo, "hesap_jeton") != kayitli.jeton) {
    kurulacak_anahtarligi_sil(depo);
    return;
  }
  KasaOkumasi okuma = sunucudaki_kasa(depo, kayitli.yeni.kasa);
  if (okuma.durum == SunucudakiKasa::Baska) {
    kurulacak_anahtarligi_sil(depo);
    return;
  }
  // No keyring yet, or no answer: kept, and the next set-up of this account sends it again.
  if (okuma.durum != SunucudakiKasa::Bu) return;
  kayitli.yeni.kasa = std::move(okuma.kasa);
  std::string kod = kurulumu_bitir(depo, kayitli.yeni);
  {
    std::lock_guard kilit(gosterilecek_kilidi());
    gosterilecek_kod() = std::move(kod);
  }
  kanca_ekrani_yenile();
}

std::optional<std::string> gosterilecek_kurtarma_kodu_al() {
  std::lock_guard kilit(gosterilecek_kilidi());
  return std::exchange(gosterilecek_kod(), std::nullopt);
}

void kurulacak_anahtarligi_birak(Depo& depo) { kurulacak_anahtarligi_sil(depo); }
