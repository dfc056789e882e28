// Set-up of a new keyring.
#include <atomic>
#include <mutex>

#include "depo/ana_anahtar.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/anahtarlik_guncelleme.h"
#include "hesap/hesap_api.h"
#include "hesap/hesap_durumu.h"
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
  HesapKimligi hesap;
  YeniKasa yeni;
  std::string blob;  // its entry in the data folder; empty when none could be kept
  uint64_t nesil = 0;  // UNUTMA_NESLI when the attempt that holds it began
};

// Raised, under bekleyen_kilidi(), whenever the user's sign-out forgets an account's set-ups: an
// attempt that began before then keeps nothing in memory afterwards.
std::atomic<uint64_t>& UNUTMA_NESLI = *new std::atomic<uint64_t>(0);

std::mutex& bekleyen_kilidi() {
  static std::mutex& k = *new std::mutex;
  return k;
}
std::optional<BekleyenKurulum>& bekleyen() {
  static std::optional<BekleyenKurulum>& b = *new std::optional<BekleyenKurulum>;
  return b;
}

// The pending set-up of the account `hesap`: the one of this run, else the one the data folder
// kept from an earlier run or session (worker threads: reading it may wait for the key store).
// Another account's pending set-up stays where it is.
std::optional<BekleyenKurulum> bekleyeni_al(Depo& depo, const HesapKimligi& hesap) {
  {
    std::lock_guard kilit(bekleyen_kilidi());
    if (bekleyen() && ayni_hesap_mi(bekleyen()->hesap, hesap)) {
      return std::exchange(bekleyen(), std::nullopt);
    }
  }
  KurulacakAnahtarlik kayitli = kurulacak_anahtarligi_oku(depo, hesap);
  if (kayitli.durum != KurulacakAnahtarlik::Durum::Var) return std::nullopt;
  return BekleyenKurulum{hesap, std::move(kayitli.yeni), std::move(kayitli.blob)};
}

void bekleyeni_koy(BekleyenKurulum b) {
  std::lock_guard kilit(bekleyen_kilidi());
  if (b.nesil != UNUTMA_NESLI.load()) return;  // a sign-out forgot it meanwhile
  bekleyen() = std::move(b);
}

// The code of a set-up finished by kurulacak_anahtarligi_surdur, until its window takes it, and
// the account it belongs to.
struct GosterilecekKod {
  std::string kod;
  HesapKimligi hesap;
};
std::mutex& gosterilecek_kilidi() {
  static std::mutex& k = *new std::mutex;
  return k;
}
std::optional<GosterilecekKod>& gosterilecek_kod() {
  static std::optional<GosterilecekKod>& k = *new std::optional<GosterilecekKod>;
  return k;
}

// A kept set-up whose read-back got no answer: the keyring check, which the frame loop repeats
// while this is set, tries it again.
std::atomic<bool>& YENIDEN_DENENECEK = *new std::atomic<bool>(false);

enum class SunucudakiKasa { Bu, Yok, Baska, Bilinmiyor, HesapDegisti };

struct KasaOkumasi {
  SunucudakiKasa durum = SunucudakiKasa::Bilinmiyor;
  json kasa;  // the server's vault when `Bu`
};

// The account's keyring as the server holds it now: `Bu` with its vault (which may be anything
// the server sent) when there is one.
KasaOkumasi sunucu_kasasi_oku(Depo& depo) {
  auto kayit = hesap_api_sonucu_al(depo, "anahtarlik_al", json::object());
  if (!kayit && kayit.hata() == HESAP_DEGISTI_METNI) return {SunucudakiKasa::HesapDegisti, {}};
  if (!kayit) return {SunucudakiKasa::Bilinmiyor, {}};
  if (surum_oku(*kayit) == 0) return {SunucudakiKasa::Yok, {}};
  return {SunucudakiKasa::Bu,
          sunucu_json_ayristir(metin_alani_oku(*kayit, "kasa")).value_or(json())};
}

// Whether the vault `sunucudaki` is of the keyring that `kasa` set up. A keyring is known by its
// recovery fields ("ktuz", "km"): they are fresh random values at set-up and never change
// afterwards, while the password fields may have been sealed anew since. Neither is a secret the
// server lacks: it holds both.
bool ayni_kasa_mi(const json& sunucudaki, const json& kasa) {
  return sunucudaki.is_object() && json_alani(sunucudaki, "ktuz") &&
         *json_alani(sunucudaki, "ktuz") == kasa.at("ktuz") && json_alani(sunucudaki, "km") &&
         *json_alani(sunucudaki, "km") == kasa.at("km");
}

// Whether the server holds the keyring of `kasa` now.
KasaOkumasi sunucudaki_kasa(Depo& depo, const json& kasa) {
  KasaOkumasi okuma = sunucu_kasasi_oku(depo);
  if (okuma.durum == SunucudakiKasa::Bu && !ayni_kasa_mi(okuma.kasa, kasa)) {
    return {SunucudakiKasa::Baska, {}};
  }
  return okuma;
}

// The account the set-up was made for has ended here (signed out, or another signed in): the
// set-up stays pending for that account (unless the user's sign-out forgot it: bekleyeni_koy),
// and nothing of it is shown to the one here now.
Sonuc<std::string> hesap_degisti(BekleyenKurulum b) {
  bekleyeni_koy(std::move(b));
  return Hata(HESAP_DEGISTI_METNI);
}

// The outcome is unknown: the vault stays pending and its code goes to the caller to be shown
// now, with the word that the set-up may not have completed.
Sonuc<std::string> belirsiz_birak(BekleyenKurulum b, std::string* belirsiz_kod) {
  if (belirsiz_kod) *belirsiz_kod = kurtarma_kodu_grupla(b.yeni.kod);
  bekleyeni_koy(std::move(b));
  return Hata(KURULUM_BELIRSIZ_METNI);
}

// The account holds a keyring of another set-up, which no write of ours can replace: this
// computer has no key for it, so the keyring is locked here and opens with its password. The
// set-up kept here can never land now.
Sonuc<std::string> baska_kasa_var(Depo& depo, const std::string& blob) {
  kurulacak_anahtarligi_sil(depo, blob);
  if (!hesap_surerken(depo, [] { anahtarlik_durumu_yaz(AnahtarlikHali::Kilitli); })) {
    return Hata(HESAP_DEGISTI_METNI);
  }
  return Hata(ANAHTARLIK_KURULU_METNI);
}

// The server holds the new keyring: publish the public key (best effort), then, while the
// account the job belongs to is still the one signed in, cache the vault, keep the master key
// here, open the state and (`siraya`) queue the code for its window. Once that account has ended,
// nothing is stored or shown: HESAP_DEGISTI_METNI, and the set-up stays kept for its account.
// A master key that "ayarlar.json" could not take is kept for this run and said so.
Sonuc<std::string> kurulumu_bitir(Depo& depo, const YeniKasa& yeni, bool siraya = false) {
  const json* acik = json_alani(yeni.kasa, "acik");
  auto yayin = hesap_api_cagir(depo, "acik_yaz", json{{"acik", acik ? *acik : json()}});
  if (!yayin && yayin.hata() == HESAP_DEGISTI_METNI) return Hata(HESAP_DEGISTI_METNI);
  std::string kod = kurtarma_kodu_grupla(yeni.kod);
  // Wrapped first: the key store may keep us waiting, and sign-out waits for the guarded writes.
  const std::optional<Baytlar> blob = ana_anahtar_sar(depo, yeni.ana);
  const HesapKimligi hesap = hesap_kimligi_oku(depo).value_or(HesapKimligi{});
  std::error_code yazma;
  const bool surdu = hesap_surerken(depo, [&] {
    kasa_sakla(yeni.kasa);
    (void)ana_anahtar_sarilmisi_yaz(depo, yeni.ana, blob, &yazma);
    anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
    if (!siraya) return;
    std::lock_guard kilit(gosterilecek_kilidi());
    gosterilecek_kod() = GosterilecekKod{kod, hesap};
  });
  if (!surdu) return Hata(HESAP_DEGISTI_METNI);
  if (yazma) kanca_durum_goster("Kaydedilemedi: " + yazma.message());
  return kod;
}

// Our keyring found on the server with the vault `sunucudaki`, written by this attempt or an
// earlier one. The password typed now is the one the user believes is set: when it does not open
// that vault, its password fields are sealed anew for it (the recovery code and the master key
// stay) and written with the version read. Until that is done the set-up stays pending.
Sonuc<std::string> bekleyeni_bitir(Depo& depo, BekleyenKurulum b, json sunucudaki,
                                   std::string_view sifre, std::string* belirsiz_kod) {
  auto acilan = kasayi_ac(sunucudaki, sifre, "tuz", "yin", "m");
  if (acilan && *acilan == b.yeni.ana) {
    b.yeni.kasa = std::move(sunucudaki);
    auto kod = kurulumu_bitir(depo, b.yeni);
    if (!kod) return hesap_degisti(std::move(b));
    return kod;
  }
  auto alanlar = sifre_alanlari_olustur(sifre, b.yeni.ana);
  if (!alanlar) {
    bekleyeni_koy(std::move(b));
    return Hata(alanlar.hata());
  }
  auto yazilan = anahtarligi_guncelle(
      depo, b.yeni.ana,
      [&](json& k, json&) {
        if (!k.is_object()) k = json::object();
        for (const auto& [ad, deger] : alanlar->items()) k[ad] = deger;
      },
      "");
  if (!yazilan && yazilan.hata() == HESAP_DEGISTI_METNI) return hesap_degisti(std::move(b));
  if (!yazilan) return belirsiz_birak(std::move(b), belirsiz_kod);
  b.yeni.kasa = std::move(yazilan->kasa);
  auto kod = kurulumu_bitir(depo, b.yeni);
  if (!kod) return hesap_degisti(std::move(b));
  return kod;
}

// The record read back after a write that got no certain answer, or a retry refused with 409.
Sonuc<std::string> geri_okuyup_karar_ver(Depo& depo, BekleyenKurulum b, std::string_view sifre,
                                         std::string* belirsiz_kod) {
  KasaOkumasi okuma = sunucudaki_kasa(depo, b.yeni.kasa);
  switch (okuma.durum) {
    case SunucudakiKasa::Bu:
      return bekleyeni_bitir(depo, std::move(b), std::move(okuma.kasa), sifre, belirsiz_kod);
    case SunucudakiKasa::Baska: return baska_kasa_var(depo, b.blob);
    case SunucudakiKasa::HesapDegisti: return hesap_degisti(std::move(b));
    case SunucudakiKasa::Yok:  // the write may still land: a backend may finish after we gave up
    case SunucudakiKasa::Bilinmiyor: break;
  }
  return belirsiz_birak(std::move(b), belirsiz_kod);
}

// Writes the vault with version 0. `tekrar`: it is the pending vault, whose earlier write may
// have landed. The data folder keeps the set-up before the write goes out, so that a program
// ended while it waits still finds it at the next start: a set-up that cannot be kept there
// (the settings file cannot be written) sends nothing. It is forgotten once nothing of it can be
// on the server, and otherwise kept until its code has been seen (kurulacak_anahtarligi_birak).
Sonuc<std::string> kasayi_yaz(Depo& depo, BekleyenKurulum b, std::string_view sifre, bool tekrar,
                              std::string* belirsiz_kod) {
  KurulumSaklama saklama = kurulacak_anahtarligi_sakla(depo, b.hesap, b.yeni);
  if (saklama.hata) {
    // The entry kept before, if any, is still there as it was.
    if (tekrar) bekleyeni_koy(std::move(b));
    return Hata("Kaydedilemedi: " + saklama.hata.message());
  }
  b.blob = std::move(saklama.blob);
  if (!hesap_suruyor_mu(depo) && (!tekrar || b.nesil != UNUTMA_NESLI.load())) {
    // Nothing was sent: a set-up of an account that ended before its write leaves nothing, and
    // one sent before keeps nothing here once the user has signed out.
    kurulacak_anahtarligi_sil(depo, b.blob);
    return Hata(HESAP_DEGISTI_METNI);
  }
  json icerik{{"f", json::array()}, {"n", json::array()}};
  json govde{{"surum", 0},
             {"kasa", json_metni_yaz(b.yeni.kasa)},
             {"veri", anahtarlik_icerigi_sifrele(b.yeni.ana, icerik)},
             {"odalar", json::array()}};
  auto yanit = hesap_api_cagir(depo, "anahtarlik_yaz", std::move(govde));
  if (yanit && basari_durumu_mu(yanit->durum)) {
    auto kod = kurulumu_bitir(depo, b.yeni);
    if (!kod) return hesap_degisti(std::move(b));
    return kod;
  }
  // The write may have gone out before the account ended here: kept for that account.
  if (!yanit && yanit.hata() == HESAP_DEGISTI_METNI) return hesap_degisti(std::move(b));
  if (yanit && yanit->durum == 409) {
    // A fresh vault was never sent before: the keyring that refused it is another set-up's.
    if (!tekrar) return baska_kasa_var(depo, b.blob);
    return geri_okuyup_karar_ver(depo, std::move(b), sifre, belirsiz_kod);
  }
  if (yazma_sonucu_belirsiz_mi(yanit)) {
    return geri_okuyup_karar_ver(depo, std::move(b), sifre, belirsiz_kod);
  }
  // Nothing was stored now; an earlier write of the same vault may still have.
  std::string hata = yanit ? api_sonucu_denetle(*yanit).hata() : yanit.hata();
  if (tekrar) {
    bekleyeni_koy(std::move(b));
  } else {
    kurulacak_anahtarligi_sil(depo, b.blob);
  }
  return Hata(std::move(hata));
}

// The pending vault once more, for the password typed now: sent as it is when that password
// opens it, else with its password fields sealed anew (the recovery fields, which identify the
// keyring, and the master key stay).
Sonuc<std::string> bekleyeni_yeniden_yaz(Depo& depo, BekleyenKurulum onceki,
                                         std::string_view sifre, std::string* belirsiz_kod) {
  auto acilan = kasayi_ac(onceki.yeni.kasa, sifre, "tuz", "yin", "m");
  if (!acilan || *acilan != onceki.yeni.ana) {
    auto alanlar = sifre_alanlari_olustur(sifre, onceki.yeni.ana);
    if (!alanlar) {
      bekleyeni_koy(std::move(onceki));
      return Hata(alanlar.hata());
    }
    for (const auto& [ad, deger] : alanlar->items()) onceki.yeni.kasa[ad] = deger;
  }
  return kasayi_yaz(depo, std::move(onceki), sifre, true, belirsiz_kod);
}

// A set-up kept here that names no account and whose session has ended: the keyring it wrote
// tells its account. When the server of `hesap`, signed in now, holds that keyring, the set-up
// is bound to `hesap` and finished for it as a kept set-up of its own. Otherwise it is not this
// account's: it stays for its own, and nothing of it reaches this one.
void sahipsiz_kurulumu_bitir(Depo& depo, const HesapKimligi& hesap) {
  std::vector<KurulacakAnahtarlik> sahipsizler = sahipsiz_kurulumlari_oku(depo, hesap);
  if (sahipsizler.empty()) return;
  KasaOkumasi okuma = sunucu_kasasi_oku(depo);
  if (okuma.durum == SunucudakiKasa::Bilinmiyor) YENIDEN_DENENECEK = true;
  if (okuma.durum != SunucudakiKasa::Bu) return;
  for (KurulacakAnahtarlik& k : sahipsizler) {
    if (!ayni_kasa_mi(okuma.kasa, k.yeni.kasa)) continue;
    if (!kurulacak_anahtarligi_sahiplen(depo, k, hesap)) return;
    k.yeni.kasa = std::move(okuma.kasa);
    if (kurulumu_bitir(depo, k.yeni, true)) kanca_ekrani_yenile();
    return;
  }
}

}  // namespace

Sonuc<std::string> anahtarlik_kur(Depo& depo, std::string_view sifre, std::string* belirsiz_kod) {
  const uint64_t nesil = UNUTMA_NESLI.load();
  std::optional<HesapKimligi> hesap = hesap_kimligi_oku(depo);
  if (!hesap) return Hata(is_jetonu(depo) ? HESAP_DEGISTI_METNI : OTURUM_AC_METNI);
  if (auto onceki = bekleyeni_al(depo, *hesap)) {
    onceki->hesap = *hesap;  // the session of this attempt sends it
    onceki->nesil = nesil;
    return bekleyeni_yeniden_yaz(depo, std::move(*onceki), sifre, belirsiz_kod);
  }
  auto yeni = kasa_olustur(sifre);
  if (!yeni) return Hata(yeni.hata());
  return kasayi_yaz(depo, BekleyenKurulum{*hesap, std::move(*yeni), "", nesil}, sifre, false,
                    belirsiz_kod);
}

void kurulacak_anahtarligi_surdur(Depo& depo) {
  const HesapIsi is(depo);  // finished for the account signed in now, or not at all
  const std::optional<HesapKimligi> hesap = hesap_kimligi_oku(depo);
  {
    // A code waiting for its window that another account's set-up gave is not this one's to see.
    std::lock_guard kilit(gosterilecek_kilidi());
    if (gosterilecek_kod() && (!hesap || !ayni_hesap_mi(gosterilecek_kod()->hesap, *hesap))) {
      gosterilecek_kod().reset();
    }
  }
  YENIDEN_DENENECEK = false;
  if (!hesap) return;
  kurulacak_anahtarliklari_bagla(depo);
  KurulacakAnahtarlik kayitli = kurulacak_anahtarligi_oku(depo, *hesap);
  using Durum = KurulacakAnahtarlik::Durum;
  YENIDEN_DENENECEK = kayitli.durum == Durum::Sonra;
  if (kayitli.durum == Durum::Yok) return sahipsiz_kurulumu_bitir(depo, *hesap);
  if (kayitli.durum != Durum::Var) return;
  KasaOkumasi okuma = sunucudaki_kasa(depo, kayitli.yeni.kasa);
  switch (okuma.durum) {
    case SunucudakiKasa::Baska: kurulacak_anahtarligi_sil(depo, kayitli.blob); return;
    // No keyring yet: kept, and the next set-up of this account sends it again.
    case SunucudakiKasa::Yok: return;
    // The server did not answer: tried again by the next check of this run.
    case SunucudakiKasa::Bilinmiyor: YENIDEN_DENENECEK = true; return;
    case SunucudakiKasa::HesapDegisti: return;
    case SunucudakiKasa::Bu: break;
  }
  kayitli.yeni.kasa = std::move(okuma.kasa);
  if (kurulumu_bitir(depo, kayitli.yeni, true)) kanca_ekrani_yenile();
}

bool kurulacak_anahtarlik_yeniden_denenecek_mi() { return YENIDEN_DENENECEK; }

std::optional<std::string> gosterilecek_kurtarma_kodu_al() {
  std::lock_guard kilit(gosterilecek_kilidi());
  std::optional<GosterilecekKod> k = std::exchange(gosterilecek_kod(), std::nullopt);
  // Only while the keyring it opened is open: after a session the server ended it waits, kept in
  // the data folder, for that account's next sign-in.
  if (!k || !anahtarlik_acik_mi()) return std::nullopt;
  return std::move(k->kod);
}

void kurulacak_anahtarligi_birak(Depo& depo) { kurulacak_anahtarligi_hesaptan_sil(depo); }

std::vector<std::string> bellekteki_kurtarma_kodlari(const HesapKimligi& hesap) {
  std::vector<std::string> kodlar;
  {
    std::lock_guard kilit(bekleyen_kilidi());
    if (bekleyen() && ayni_hesap_mi(bekleyen()->hesap, hesap)) {
      kodlar.push_back(kurtarma_kodu_grupla(bekleyen()->yeni.kod));
    }
  }
  std::lock_guard kilit(gosterilecek_kilidi());
  if (gosterilecek_kod() && ayni_hesap_mi(gosterilecek_kod()->hesap, hesap)) {
    kodlar.push_back(gosterilecek_kod()->kod);
  }
  return kodlar;
}

void bellekteki_kurulumlari_unut(const HesapKimligi& hesap) {
  {
    std::lock_guard kilit(bekleyen_kilidi());
    UNUTMA_NESLI.fetch_add(1);
    if (bekleyen() && ayni_hesap_mi(bekleyen()->hesap, hesap)) bekleyen().reset();
  }
  std::lock_guard kilit(gosterilecek_kilidi());
  if (gosterilecek_kod() && ayni_hesap_mi(gosterilecek_kod()->hesap, hesap)) {
    gosterilecek_kod().reset();
  }
}
