#include "hesap/hesap_durumu.h"

#include <algorithm>
#include <atomic>
#include <shared_mutex>

#include "depo/ana_anahtar.h"
#include "depo/ayarlar.h"
#include "depo/dosya.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/hesap_api.h"
#include "hesap/kancalar.h"
#include "hesap/kasa.h"
#include "hesap/kurulacak_anahtarlik.h"

using nlohmann::json;

namespace {

// Runs `degistir` on the settings map and rewrites "ayarlar.json", all under one hold of the
// settings lock, but only while "hesap_jeton" still holds `jeton`. False when it no longer does.
bool jeton_hala_buysa(Depo& depo, const std::string& jeton,
                      const std::function<void(json& ayarlar)>& degistir) {
  std::lock_guard kilit(depo.ayar_kilidi);
  auto it = depo.ayarlar.find("hesap_jeton");
  if (it == depo.ayarlar.end() || !it->is_string() || it->get_ref<const std::string&>() != jeton) {
    return false;
  }
  degistir(depo.ayarlar);
  (void)dosya_guvenli_yaz(ayar_dosyasi_yolu(depo), ayarlar_metni_yaz(depo.ayarlar));
  return true;
}

std::atomic<bool>& ANAHTAR_DEPOSU_ACILIYOR = *new std::atomic<bool>(false);

// Held exclusively while the account ends here (sign-out) or its keyring is closed here, shared
// by a job's short writes. Taken before the keyring state's lock, the settings lock and the notes
// lock. Never destroyed: detached jobs outlive main.
std::shared_mutex& HESAP_KILIDI = *new std::shared_mutex;

// Raised, under HESAP_KILIDI held exclusively, whenever the account ends here or its keyring is
// closed here: a job bound before that has lost its right to write, even when the token stayed.
std::atomic<uint64_t>& KAPANIS_NESLI = *new std::atomic<uint64_t>(0);

// The account of the calling thread's job: set by HesapIsi, the token (or none, signed out) read
// at the job's start, and the closing generation it started in.
struct IsHesabi {
  bool bagli = false;
  std::optional<std::string> jeton;
  uint64_t nesil = 0;
};
thread_local IsHesabi IS_HESABI;

bool jeton_ayni_mi(Depo& depo, const std::optional<std::string>& jeton) {
  return ayar_metni_oku(depo, "hesap_jeton") == jeton;
}

// Ends the right of every job bound so far; the caller holds HESAP_KILIDI exclusively.
void isleri_bitir() { KAPANIS_NESLI.fetch_add(1); }

void hesap_ayarlarini_sil(json& ayarlar) {
  for (const char* anahtar : {"hesap_jeton", "hesap_eposta", "hesap_kimlik"}) ayarlar.erase(anahtar);
}

bool icinde_mi(const std::vector<std::string>& liste, const std::string& deger) {
  return std::find(liste.begin(), liste.end(), deger) != liste.end();
}

// Whether `gorulen` looked at all that is kept for `hesap` now: every entry its labels may give
// it, and every code this run holds in memory for it.
bool hepsine_bakildi(Depo& depo, const HesapKimligi& hesap, const CikisKurulumlari& gorulen) {
  for (const std::string& blob : cikista_bakilacak_girdiler(depo, hesap)) {
    if (!icinde_mi(gorulen.bakilan, blob)) return false;
  }
  for (const std::string& kod : bellekteki_kurtarma_kodlari(hesap)) {
    if (!icinde_mi(gorulen.kodlar, kod)) return false;
  }
  return true;
}

// Signs out here, dropping the set-ups `birakilacak` first; the caller holds HESAP_KILIDI
// exclusively. The error of a failed write of that drop.
std::error_code cikisi_tamamla(Depo& depo, const std::optional<HesapKimligi>& hesap,
                               const std::vector<std::string>& birakilacak) {
  isleri_bitir();
  const std::error_code yazma = kurulacak_anahtarliklari_sil(depo, birakilacak);
  if (hesap) bellekteki_kurulumlari_unut(*hesap);
  ayar_yaz(depo, "hesap_jeton", nullptr);
  ayar_yaz(depo, "hesap_eposta", nullptr);
  ayar_yaz(depo, "hesap_kimlik", nullptr);
  anahtarlik_kilitle(depo);
  return yazma;
}

// The server no longer takes `jeton`: a sign-out like the user's, and the account's jobs end with
// it, but its kept set-ups stay for the account's next sign-in. Only while "hesap_jeton" still
// holds `jeton`: a late answer must not sign out a newer session.
void sunucu_oturumu_bitirdi(Depo& depo, const std::string& jeton) {
  std::unique_lock kilit(HESAP_KILIDI);
  if (!jeton_hala_buysa(depo, jeton, hesap_ayarlarini_sil)) return;
  isleri_bitir();
  anahtarlik_kilitle(depo);
}

// The account of `jeton` is deleted at the server: signed out here while that session is still
// the one stored, its kept set-ups dropped unshown.
void silinen_hesaptan_cik(Depo& depo, const std::string& jeton) {
  const CikisKurulumlari okunan = cikis_kurulumlarini_oku(depo);
  std::unique_lock kilit(HESAP_KILIDI);
  const std::optional<HesapKimligi> hesap = kayitli_oturum(depo);
  if (!hesap || hesap->jeton != jeton || okunan.jeton != jeton) return;
  (void)cikisi_tamamla(depo, hesap, okunan.birakilacak);
}

}  // namespace

CikisKurulumlari cikis_kurulumlarini_oku(Depo& depo) {
  CikisKurulumlari c;
  const std::optional<HesapKimligi> hesap = kayitli_oturum(depo);
  if (!hesap) return c;
  c.jeton = hesap->jeton;
  CikistaGirdiler girdiler = cikista_girdileri_ac(depo, *hesap);
  c.bakilan = std::move(girdiler.bakilan);
  c.birakilacak = std::move(girdiler.birakilacak);
  c.okunamadi = girdiler.okunamadi;
  for (const std::string& kod : girdiler.kodlar) c.kodlar.push_back(kurtarma_kodu_grupla(kod));
  for (std::string& kod : bellekteki_kurtarma_kodlari(*hesap)) c.kodlar.push_back(std::move(kod));
  std::sort(c.kodlar.begin(), c.kodlar.end());
  c.kodlar.erase(std::unique(c.kodlar.begin(), c.kodlar.end()), c.kodlar.end());
  return c;
}

HesapIsi::HesapIsi(Depo& depo) {
  if (IS_HESABI.bagli) return;
  // The generation first: a close between the two reads leaves the job bound to the old one,
  // and so ended, never to a token that has gone.
  const uint64_t nesil = KAPANIS_NESLI.load();
  IS_HESABI = {true, ayar_metni_oku(depo, "hesap_jeton"), nesil};
  baglayan_ = true;
}

HesapIsi::~HesapIsi() {
  if (baglayan_) IS_HESABI = {};
}

std::optional<std::string> is_jetonu(Depo& depo) {
  return IS_HESABI.bagli ? IS_HESABI.jeton : ayar_metni_oku(depo, "hesap_jeton");
}

bool hesap_suruyor_mu(Depo& depo) {
  if (!IS_HESABI.bagli) return true;
  return IS_HESABI.nesil == KAPANIS_NESLI.load() && jeton_ayni_mi(depo, IS_HESABI.jeton);
}

bool hesap_surerken(Depo& depo, const std::function<void()>& yaz) {
  std::shared_lock kilit(HESAP_KILIDI);
  if (!hesap_suruyor_mu(depo)) return false;
  yaz();
  return true;
}

CikisSonucu oturumu_kapat(Depo& depo, const CikisKurulumlari& gorulen, std::error_code* yazma) {
  if (yazma) yazma->clear();
  std::unique_lock kilit(HESAP_KILIDI);
  const std::optional<HesapKimligi> hesap = kayitli_oturum(depo);
  if (gorulen.jeton && (!hesap || hesap->jeton != *gorulen.jeton)) {
    return CikisSonucu::HesapDegisti;
  }
  if (hesap && !hepsine_bakildi(depo, *hesap, gorulen)) return CikisSonucu::KodVar;
  const std::error_code hata = cikisi_tamamla(depo, hesap, gorulen.birakilacak);
  if (yazma) *yazma = hata;
  return CikisSonucu::Kapandi;
}

void anahtarligi_burada_kapat(Depo& depo) {
  std::unique_lock kilit(HESAP_KILIDI);
  isleri_bitir();
  anahtarlik_kilitle(depo);
}

void hesap_durumu_yenile(Depo& depo) {
  auto jeton = ayar_metni_oku(depo, "hesap_jeton");
  if (!jeton) return;
  auto yanit = hesap_api_jetonsuz_cagir(json{{"islem", "durum"}, {"jeton", *jeton}});
  if (!yanit) {
    if (yanit.hata().durum == 401) sunucu_oturumu_bitirdi(depo, *jeton);
    return;
  }
  std::string kimlik = metin_alani_oku(*yanit, "kimlik");
  jeton_hala_buysa(depo, *jeton, [&](json& ayarlar) {
    if (kimlik.empty()) {
      ayarlar.erase("hesap_kimlik");
    } else {
      ayarlar["hesap_kimlik"] = kimlik;
    }
  });
}

void hesap_yenile_isi(std::shared_ptr<Depo> depo) {
  // Before the status check, which may end the session: a set-up kept with only its token is
  // bound to its account while that token is still stored with the account's id and e-mail.
  kurulacak_anahtarliklari_bagla(*depo);
  hesap_durumu_yenile(*depo);
  {
    // The keyring jobs belong to the account that is left after the status check.
    const HesapIsi is(*depo);
    anahtarlik_denetle(*depo);
  }
  kanca_oda_kapat_isi(depo);
  kanca_ekrani_yenile();
}

void cikis_bildir_isi(std::string jeton) {
  (void)hesap_api_jetonsuz_cagir(json{{"islem", "cikis"}, {"jeton", std::move(jeton)}});
}

void hesap_sil_isi(std::shared_ptr<Depo> depo) {
  if (auto jeton = ayar_metni_oku(*depo, "hesap_jeton")) {
    auto yanit = hesap_api_jetonsuz_cagir(json{{"islem", "sil"}, {"jeton", *jeton}});
    if (yanit || yanit.hata().durum == 401) {
      if (yanit) {
        silinen_hesaptan_cik(*depo, *jeton);
      } else {
        sunucu_oturumu_bitirdi(*depo, *jeton);
      }
      kanca_durum_goster(HESAP_SILINDI_METNI);
    } else {
      kanca_durum_goster(giris_hatasi_cevir(yanit.hata().durum, yanit.hata().metin));
    }
  } else {
    kanca_durum_goster(HESAP_SILINDI_METNI);
  }
  kanca_ekrani_yenile();
}

void anahtar_deposunu_ac_isi(std::shared_ptr<Depo> depo) {
  if (ANAHTAR_DEPOSU_ACILIYOR.exchange(true)) return;
  kanca_ekrani_yenile();
  // Unlocked or not, the check says how the keyring stands now.
  (void)anahtar_deposunun_kilidini_ac(*depo);
  {
    const HesapIsi is(*depo);
    anahtarlik_denetle(*depo);
  }
  ANAHTAR_DEPOSU_ACILIYOR = false;
  kanca_ekrani_yenile();
}

bool anahtar_deposu_aciliyor() { return ANAHTAR_DEPOSU_ACILIYOR; }
