// The stored master key survives a flaky world: a key store that cannot answer now, and a keyring
// record whose reply arrived damaged, leave the key and the state as they were; only a key that
// positively fails to open the keyring content goes.
#include "hesap/anahtarlik_test_ortak.h"
#include "hesap/hesap_api.h"
#include "hesap/hesap_durumu.h"
#include "hesap/istek.h"

using nlohmann::json;

namespace {

// sahte_veri_koruma whose key store can be switched off or locked: unwrapping then gives the
// present but empty result of "cannot ask now" (depo/ana_anahtar.h), as the Secret Service's
// absent, locked or stopped daemon does; a locked one says so, and unlocks when asked unless
// `acilmaz` (the user dismissed its prompt).
class AnahtarDeposuTesti : public AnahtarlikTesti {
 protected:
  using Bayrak = std::shared_ptr<std::atomic<bool>>;
  Bayrak cevapsiz = std::make_shared<std::atomic<bool>>(false);
  Bayrak kilitli = std::make_shared<std::atomic<bool>>(false);
  Bayrak acilmaz = std::make_shared<std::atomic<bool>>(false);
  GeciciDepo burada{VeriKoruma{
      sahte_veri_koruma().koru,
      [c = cevapsiz, k = kilitli](std::span<const uint8_t> b) -> std::optional<Baytlar> {
        if (*c || *k) return Baytlar{};
        return sahte_veri_koruma().coz(b);
      },
      [k = kilitli] { return k->load(); },
      [k = kilitli, a = acilmaz] {
        if (!*a) *k = false;
        return !*k;
      }}};
  Depo& d = *burada.depo;
  std::string saklanan;  // "anahtarlik_m" as stored

  void SetUp() override {
    baska_bilgisayarda_kur("doğru şifre 9");
    ayar_yaz(d, "hesap_jeton", jeton);
    ana_anahtar_yaz(d, *ana);
    saklanan = ayar_metni_oku(d, "anahtarlik_m").value();
  }
  std::optional<std::string> hata() {
    AnahtarlikDurumu& a = anahtarlik_durumu();
    std::lock_guard k(a.kilit);
    return a.hata;
  }
};

}  // namespace

TEST_F(AnahtarDeposuTesti, DepoYanitVermezkenAnahtarKalirDonunceAcilir) {
  *cevapsiz = true;
  anahtarlik_denetle(d);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Bilinmiyor);
  EXPECT_EQ(ayar_metni_oku(d, "anahtarlik_m"), saklanan);
  EXPECT_EQ(hata(), ANAHTAR_DEPOSU_CEVAPSIZ_METNI);
  EXPECT_TRUE(anahtarlik_denetimi_gerekli_mi(d));  // the next tick checks again

  // The operations that need the key say why they cannot go on, and send nothing.
  sunucu.kayitlari_sil();
  EXPECT_EQ(anahtarlik_sifresi_degistir(d, "yeni şifre 1").hata(), ANAHTAR_DEPOSU_CEVAPSIZ_METNI);
  EXPECT_EQ(favori_degistir(d, "a@b.c", true).hata(), ANAHTAR_DEPOSU_CEVAPSIZ_METNI);
  EXPECT_TRUE(sunucu.kayitlar().empty());

  // Back: the keyring opens with the stored key, no password asked.
  *cevapsiz = false;
  anahtarlik_denetle(d);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_EQ(ayar_metni_oku(d, "anahtarlik_m"), saklanan);

  // Going away again while open leaves it open.
  *cevapsiz = true;
  anahtarlik_denetle(d);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_EQ(ayar_metni_oku(d, "anahtarlik_m"), saklanan);
}

// A key store that does not answer check after check (a session without one, a key file that is
// a folder or a link to nowhere): from the second check the keyring counts as locked with the
// stored key kept; the store coming back opens it with that key, and meanwhile the password
// opens it and the job's sync runs.
TEST_F(AnahtarDeposuTesti, UzunSureYanitsizDepoSifreyiSunarAnahtarKalir) {
  *cevapsiz = true;
  for (int tur = 0; tur < 2; ++tur) {
    SCOPED_TRACE(tur);
    anahtarlik_durumu_sifirla();
    anahtarlik_denetle(d);
    EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Bilinmiyor);
    anahtarlik_denetle(d);
    EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
    EXPECT_TRUE(anahtar_deposu_cevapsiz_mi());
    EXPECT_FALSE(anahtar_deposu_kilitli_mi());
    EXPECT_EQ(ayar_metni_oku(d, "anahtarlik_m"), saklanan);
    EXPECT_TRUE(anahtarlik_denetimi_gerekli_mi(d));
    anahtarlik_denetle(d);  // still no answer: nothing changes
    EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
    EXPECT_EQ(ayar_metni_oku(d, "anahtarlik_m"), saklanan);
  }
  // Back: the stored key opens the keyring.
  *cevapsiz = false;
  anahtarlik_denetle(d);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_FALSE(anahtar_deposu_cevapsiz_mi());

  // Again not answering at the next start: the password opens it, and the sync follows.
  *cevapsiz = true;
  anahtarlik_durumu_sifirla();
  anahtarlik_denetle(d);
  anahtarlik_denetle(d);
  ASSERT_TRUE(anahtar_deposu_cevapsiz_mi());
  std::optional<AnahtarlikIsiSonucu> sonuc;
  anahtarlik_ac_isi({"doğru şifre 9", "", burada.depo, false, false,
                     [&](AnahtarlikIsiSonucu s) { sonuc = std::move(s); }});
  ASSERT_TRUE(sonuc && *sonuc) << (sonuc ? sonuc->hata() : "");
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_FALSE(anahtarlik_denetimi_gerekli_mi(d));
  std::lock_guard k(kancalar->kilit);
  EXPECT_EQ(kancalar->esitleme, 1);
}

// The positive failures still end the key: the store answered, and the key it gave does not open
// the content, or it holds no key that opens the blob.
TEST_F(AnahtarDeposuTesti, AcmayanAnahtarYineSilinir) {
  ana_anahtar_yaz(d, Anahtar{});
  anahtarlik_denetle(d);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
  EXPECT_FALSE(ayar_oku(d, "anahtarlik_m"));

  anahtarlik_durumu_sifirla();
  ayar_yaz(d, "anahtarlik_m", "AAAA");  // unwraps to nothing
  anahtarlik_denetle(d);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
  EXPECT_FALSE(ayar_oku(d, "anahtarlik_m"));
}

// A 200 reply to "anahtarlik_al" that did not arrive whole, is not JSON, or names no version is
// not the server saying "no keyring": the state and the key stay, with the offline text.
TEST_F(AnahtarDeposuTesti, BozukKayitYanitiAnahtarlikYokSayilmaz) {
  struct Durum {
    const char* ad;
    Ariza ariza;
  } durumlar[] = {
      {"kesik", Ariza::kesik()},
      {"boş", Ariza::bos(200)},
      {"HTML", Ariza::json_olmayan(200)},
      {"eksik aktarım", Ariza::eksik_aktarim(200)},
      {"sürümsüz nesne", Ariza::yanit(200, json::object())},
      {"dizi", Ariza::yanit(200, json::array())},
  };
  for (const AnahtarlikHali once : {AnahtarlikHali::Bilinmiyor, AnahtarlikHali::Acik}) {
    for (const Durum& durum : durumlar) {
      SCOPED_TRACE(durum.ad);
      anahtarlik_durumu_sifirla();
      anahtarlik_durumu_yaz(once);
      sunucu.ariza_ekle("anahtarlik_al", durum.ariza);
      anahtarlik_denetle(d);
      EXPECT_EQ(anahtarlik_hali_oku(), once);
      EXPECT_EQ(ayar_metni_oku(d, "anahtarlik_m"), saklanan);
      EXPECT_EQ(hata(), once == AnahtarlikHali::Bilinmiyor ? std::optional<std::string>(BAGLANTI_YOK_METNI)
                                                          : std::nullopt);
      sunucu.ariza_ekle("anahtarlik_al", durum.ariza);
      EXPECT_EQ(anahtarlik_oku(d).hata(), BAGLANTI_YOK_METNI);
    }
  }
  // A whole reply that names version 0 is the server's word: no keyring, the key goes.
  anahtarlik_koy(sunucu.depo(), hesap, std::nullopt);
  anahtarlik_denetle(d);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kurulmamis);
  EXPECT_FALSE(ayar_oku(d, "anahtarlik_m"));
}

// A key store that answers locked, as the login keyring of a desktop that logs in without a
// password stays: the keyring counts as locked with the stored key kept, the check goes on
// asking, the store's own unlock opens it with that key, and so does the password.
TEST_F(AnahtarDeposuTesti, KilitliDepoAnahtariTutarAcmaYollariSunar) {
  *kilitli = true;
  for (int i = 0; i < 2; ++i) {
    anahtarlik_denetle(d);
    EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
    EXPECT_TRUE(anahtar_deposu_kilitli_mi());
    EXPECT_EQ(ayar_metni_oku(d, "anahtarlik_m"), saklanan);
    EXPECT_TRUE(anahtarlik_denetimi_gerekli_mi(d));  // unlocked from outside: the tick sees it
  }

  // The user dismisses the store's prompt: nothing changes.
  *acilmaz = true;
  anahtar_deposunu_ac_isi(burada.depo);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
  EXPECT_TRUE(anahtar_deposu_kilitli_mi());
  EXPECT_EQ(ayar_metni_oku(d, "anahtarlik_m"), saklanan);

  // Unlocked on request: the stored key opens the keyring, no password asked.
  *acilmaz = false;
  anahtar_deposunu_ac_isi(burada.depo);
  EXPECT_FALSE(anahtar_deposu_aciliyor());
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_FALSE(anahtar_deposu_kilitli_mi());
  EXPECT_EQ(ayar_metni_oku(d, "anahtarlik_m"), saklanan);
  EXPECT_FALSE(anahtarlik_denetimi_gerekli_mi(d));

  // Locked again while open (a screen lock): it stays open.
  *kilitli = true;
  anahtarlik_denetle(d);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);

  // At the next start the password opens it instead; the key is stored anew.
  anahtarlik_durumu_sifirla();
  anahtarlik_denetle(d);
  ASSERT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
  EXPECT_TRUE(anahtarlik_ac(d, *ana));
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_FALSE(anahtar_deposu_kilitli_mi());
  EXPECT_FALSE(anahtarlik_denetimi_gerekli_mi(d));
  *kilitli = false;
  EXPECT_EQ(ana_anahtar_oku(d), ana);
}
