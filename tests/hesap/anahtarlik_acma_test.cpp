// The keyring state, the keyring check, and the sync password job's unlock paths.
#include "destek/islemci_suresi.h"
#include "hesap/anahtarlik_test_ortak.h"

using nlohmann::json;

TEST_F(HesapTesti, DurumBaslangictaBosKilitlemeAlanlariTemizler) {
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Bilinmiyor);
  EXPECT_FALSE(kasa_kopyala());
  {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard k(d.kilit);
    EXPECT_TRUE(d.davetler.empty() && d.favoriler.empty() && !d.hata && !d.acik_not);
    EXPECT_EQ(d.son_esitleme, 0);
    EXPECT_EQ(d.esitleme_sayaci, 0u);
    d.davetler.push_back({"1", "a@b", "A", "oda", "k", "b", "DUZ"});
    d.favoriler = {"a@b"};
    d.hata = "eski hata";
    d.son_esitleme = 5;
    d.kasa = json::object();
  }
  ayar_yaz(depo, "anahtarlik_m", "x");
  ayar_yaz(depo, "hesap_jeton", "");  // an empty token still counts as signed in
  anahtarlik_kilitle(depo);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
  EXPECT_FALSE(ayar_oku(depo, "anahtarlik_m"));
  EXPECT_EQ(ayar_oku(depo, "esitleme_silinme"), json(0));
  {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard k(d.kilit);
    EXPECT_TRUE(d.davetler.empty() && d.favoriler.empty() && !d.kasa);
    EXPECT_EQ(d.hata, "eski hata");
    EXPECT_EQ(d.son_esitleme, 5);
  }
  for (auto hal : {AnahtarlikHali::Bilinmiyor, AnahtarlikHali::OturumYok,
                   AnahtarlikHali::Kurulmamis, AnahtarlikHali::Kilitli}) {
    anahtarlik_durumu_yaz(hal);
    EXPECT_FALSE(anahtarlik_acik_mi());
  }
  ayar_yaz(depo, "hesap_jeton", nullptr);
  anahtarlik_kilitle(depo);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::OturumYok);
}

TEST_F(HesapTesti, JetonYoksaDenetimIstekGondermez) {
  anahtarlik_denetle(depo);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::OturumYok);
  EXPECT_TRUE(sunucu.kayitlar().empty());
}

TEST_F(AnahtarlikTesti, DenetimDurumuKarariVerir) {
  // No keyring on the server: Kurulmamis, and a stale key goes.
  ayar_yaz(depo, "anahtarlik_m", "eski");
  anahtarlik_denetle(depo);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kurulmamis);
  EXPECT_FALSE(ayar_oku(depo, "anahtarlik_m"));

  baska_bilgisayarda_kur();
  // A keyring and no key here: Kilitli.
  anahtarlik_denetle(depo);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
  EXPECT_TRUE(kasa_kopyala());

  // A key that does not open the content: Kilitli, and the key goes.
  Anahtar yanlis{};
  ana_anahtar_yaz(depo, yanlis);
  anahtarlik_denetle(depo);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
  EXPECT_FALSE(ayar_oku(depo, "anahtarlik_m"));

  // The right key: Acik, with the favourites filtered and in byte order.
  json i = icerik(*ana);
  i["f"] = json::array({json{{"e", "b@x"}, {"s", false}}, json{{"e", "gizli@x"}, {"s", true}},
                        json{{"e", ""}}, json{{"e", 5}}, json("c@x"), json{{"e", "B@x"}},
                        json{{"e", "a@x"}}, json{{"e", "b@x"}}});
  kaydi_degistir(kasa(), i, *ana);
  ana_anahtar_yaz(depo, *ana);
  anahtarlik_denetle(depo);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard k(d.kilit);
  EXPECT_EQ(d.favoriler, (std::vector<std::string>{"B@x", "a@x", "b@x", "b@x"}));
}

TEST_F(AnahtarlikTesti, CevrimdisiDenetimHatayiYalnizBilinmiyorkenTutar) {
  {
    OrtamDegiskeni kapali(TEST_SUNUCU_DEGISKENI, kapali_adres().c_str());
    anahtarlik_denetle(depo);
    EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Bilinmiyor);
    EXPECT_TRUE(anahtarlik_denetimi_gerekli_mi(depo));
    anahtarlik_durumu_yaz(AnahtarlikHali::Kilitli);
    sunucu.ariza_ekle("anahtarlik_al", Ariza::yanit(500));
  }
  anahtarlik_denetle(depo);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard k(d.kilit);
  EXPECT_EQ(d.hata, "İnternet bağlantısı yok");
}

// After an offline start the 60 s tick checks again once the server answers.
TEST_F(AnahtarlikTesti, CevrimdisiBaslangictanSonraDenetimYinelenir) {
  baska_bilgisayarda_kur();
  {
    OrtamDegiskeni kapali(TEST_SUNUCU_DEGISKENI, kapali_adres().c_str());
    anahtarlik_denetle(depo);
  }
  ASSERT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Bilinmiyor);
  ASSERT_TRUE(anahtarlik_denetimini_yinele(g.depo));
  for (int i = 0; i < 200 && anahtarlik_hali_oku() == AnahtarlikHali::Bilinmiyor; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
  // Decided: no further check.
  EXPECT_FALSE(anahtarlik_denetimini_yinele(g.depo));
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_al"), 1u);
}

TEST_F(AnahtarlikTesti, SifreyleAcmaAnahtariSaklarVeEsitlerGibiBiter) {
  baska_bilgisayarda_kur("doğru şifre 9");
  auto sonuc = isi_calistir("doğru şifre 9");
  ASSERT_TRUE(sonuc) << sonuc.hata();
  EXPECT_FALSE(sonuc->has_value());
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_EQ(ana_anahtar_oku(depo), ana);
  EXPECT_EQ(kancalar->esitleme, 1);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_al"), 2u);
  EXPECT_EQ(sunucu.istek_sayisi("acik_yaz"), 1u);
  EXPECT_EQ(sunucu.govdeler("acik_yaz").at(0)["acik"], kasa()["acik"]);
}

TEST_F(AnahtarlikTesti, YanlisSirlerAcmaz) {
  std::string kod = baska_bilgisayarda_kur("doğru şifre 9");
  struct Durum {
    std::string sifre, kod;
    bool kurtarma;
    const char* metin;
  } durumlar[] = {
      {"Doğru şifre 9", "", false, "Velmor şifresi yanlış"},
      {"doğru şifre 9 ", "", false, "Velmor şifresi yanlış"},
      {" doğru şifre 9", "", false, "Velmor şifresi yanlış"},
      {"", "", false, "Velmor şifresi yanlış"},
      {"yeni şifre 1", "----", true, "Kurtarma kodu yanlış"},
      {"yeni şifre 1", kod.substr(0, 28), true, "Kurtarma kodu yanlış"},
      // Look-alikes are not mapped: O for 0 would be wrong anyway, the code has neither.
      {"yeni şifre 1", "O" + kod.substr(1), true, "Kurtarma kodu yanlış"},
  };
  for (const Durum& d : durumlar) {
    auto sonuc = isi_calistir(d.sifre, d.kod, false, d.kurtarma);
    ASSERT_FALSE(sonuc);
    EXPECT_EQ(sonuc.hata(), d.metin) << d.sifre << " / " << d.kod;
  }
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Bilinmiyor);
  EXPECT_FALSE(ayar_oku(depo, "anahtarlik_m"));
  EXPECT_EQ(kancalar->esitleme, 0);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 0u);
}

TEST_F(AnahtarlikTesti, KurtarmaKoduKucukHarfVeBoslukla) {
  std::string kod = baska_bilgisayarda_kur("eski şifre 123");
  std::string yazilan;
  for (char c : kod) yazilan += c == '-' ? ' ' : static_cast<char>(std::tolower(c));
  auto sonuc = isi_calistir("yeni şifre 456", "  " + yazilan + " ", false, true);
  ASSERT_TRUE(sonuc) << sonuc.hata();
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_EQ(kancalar->esitleme, 1);

  // The new password opens, the old one does not, the code still does.
  json v = kasa();
  EXPECT_TRUE(kasayi_ac(v, "yeni şifre 456", "tuz", "yin", "m"));
  EXPECT_FALSE(kasayi_ac(v, "eski şifre 123", "tuz", "yin", "m"));
  EXPECT_EQ(*kasayi_ac(v, kurtarma_kodu_temizle(kod), "ktuz", "kyin", "km"), *ana);
  anahtarlik_durumu_sifirla();
  ayar_yaz(depo, "anahtarlik_m", nullptr);
  EXPECT_EQ(isi_calistir("eski şifre 123").hata(), "Velmor şifresi yanlış");
  EXPECT_TRUE(isi_calistir("yeni şifre 456"));
  EXPECT_TRUE(isi_calistir("üçüncü şifre", kod, false, true));
}

TEST_F(AnahtarlikTesti, KasaAlanlariEksikVeyaTuhafsa) {
  yeni_kasa_turu_yaz(0);  // a vault of the production rounds, which a lenient read falls back to
  baska_bilgisayarda_kur("doğru şifre 9");
  json v = kasa();
  json i = icerik(*ana);

  // Rounds read leniently: missing, negative or fractional count as 200000.
  for (json yin : {json(), json(-1), json(1.5)}) {
    json k = v;
    if (yin.is_null()) k.erase("yin"); else k["yin"] = yin;
    kaydi_degistir(k, i, *ana);
    EXPECT_TRUE(isi_calistir("doğru şifre 9")) << yin.dump();
  }
  // Too many rounds: refused as a damaged vault, at once, in a sentence the dialog can show.
  json fazla = v;
  fazla["yin"] = 4294967295u;
  kaydi_degistir(fazla, i, *ana);
  const auto once = islemci_suresi();
  EXPECT_EQ(isi_calistir("doğru şifre 9").hata(),
            "Sunucudaki kasa bozuk görünüyor: şifreyi denemek için olağan dışı çok sayıda tur istiyor");
  EXPECT_LT(islemci_suresi() - once, std::chrono::seconds(2)) << "the rounds were derived";

  json m_yok = v;
  m_yok.erase("m");
  kaydi_degistir(m_yok, i, *ana);
  EXPECT_EQ(isi_calistir("doğru şifre 9").hata(), "Velmor şifresi yanlış");
  json km_yok = v;
  km_yok.erase("km");
  kaydi_degistir(km_yok, i, *ana);
  EXPECT_EQ(isi_calistir("yeni 12345678", "AAAA", false, true).hata(), "Kurtarma kodu yanlış");

  // A vault text that is not JSON.
  SahteAnahtarlik bozuk = kayit();
  bozuk.kasa = "{bozuk";
  anahtarlik_koy(sunucu.depo(), hesap, bozuk);
  EXPECT_EQ(isi_calistir("doğru şifre 9").hata(), "kasa");
}

TEST_F(AnahtarlikTesti, AnahtarlaAcmaIcerikAcilmazsaHicbirSeyYazmaz) {
  baska_bilgisayarda_kur();
  Anahtar yanlis{};
  auto r = anahtarlik_ac(depo, yanlis);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.hata(), "çözülemedi");
  EXPECT_FALSE(ayar_oku(depo, "anahtarlik_m"));
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Bilinmiyor);

  // A vault that does not parse still opens with the key; only "acik_yaz" is skipped.
  SahteAnahtarlik k = kayit();
  k.kasa = "not json";
  anahtarlik_koy(sunucu.depo(), hesap, k);
  ASSERT_TRUE(anahtarlik_ac(depo, *ana));
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_EQ(sunucu.istek_sayisi("acik_yaz"), 0u);
}

// The key opens the keyring while the public key's publication is held at the server, and the
// user signs out meanwhile: the job's account has ended, so its key is neither kept nor shown
// as open.
TEST_F(AnahtarlikTesti, AcarkenOturumKapanincaAnahtarSaklanmaz) {
  baska_bilgisayarda_kur();
  sunucu.ariza_ekle("acik_yaz", Ariza::kapida());
  std::optional<Sonuc<std::monostate>> sonuc;
  std::thread is([&] {
    const HesapIsi bagli(depo);
    sonuc.emplace(anahtarlik_ac(depo, *ana));
  });
  EXPECT_TRUE(sunucu.kapidakileri_bekle(1));
  oturumu_kapat(depo);
  sunucu.kapiyi_ac();
  is.join();
  ASSERT_TRUE(sonuc && !*sonuc);
  EXPECT_EQ(sonuc->hata(), HESAP_DEGISTI_METNI);
  EXPECT_FALSE(ayar_oku(depo, "anahtarlik_m"));
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::OturumYok);
}

TEST_F(AnahtarlikTesti, BasariliAcmaninSonucuEsitlemeBitinceGelir) {
  baska_bilgisayarda_kur("doğru şifre 9");
  std::atomic<bool> esitleme_bitti{false};
  std::atomic<bool> sonuc_geldi{false};
  std::atomic<bool> once_geldi{false};
  hesap_kancalarini_kur({{}, {}, [&](Depo&) {
                           std::this_thread::sleep_for(std::chrono::milliseconds(200));
                           esitleme_bitti = true;
                         }, {}});
  anahtarlik_ac_isi({"doğru şifre 9", "", g.depo, false, false, [&](AnahtarlikIsiSonucu s) {
                       once_geldi = !esitleme_bitti;
                       sonuc_geldi = s.tamam();
                     }});
  EXPECT_TRUE(sonuc_geldi);
  EXPECT_FALSE(once_geldi);
}

// No key can be kept on this computer (no key store, no key file): the key opened with the
// password or the recovery code is kept in memory for this run, so the sync can run and the
// recovery sets its new password; closing the keyring, or the next start, forgets it.
TEST_F(AnahtarlikTesti, SaklanamayanAnahtarBuCalismadaBellekteKalir) {
  const std::string kod = baska_bilgisayarda_kur("doğru şifre 9");
  GeciciDepo burada(sahte_veri_koruma(std::make_shared<std::atomic<bool>>(true)));
  Depo& d = *burada.depo;
  ayar_yaz(d, "hesap_jeton", jeton);
  auto calistir = [&](std::string sifre, std::string kurtarma_kodu, bool kurtarma) {
    std::optional<AnahtarlikIsiSonucu> sonuc;
    anahtarlik_ac_isi({std::move(sifre), std::move(kurtarma_kodu), burada.depo, false, kurtarma,
                       [&](AnahtarlikIsiSonucu s) { sonuc = std::move(s); }});
    return sonuc.value_or(Hata("sonuç yok"));
  };

  anahtarlik_denetle(d);
  ASSERT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
  auto acildi = calistir("doğru şifre 9", "", false);
  ASSERT_TRUE(acildi) << acildi.hata();
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_FALSE(ayar_oku(d, "anahtarlik_m"));
  EXPECT_TRUE(ana_anahtar_bellekte_mi(d));
  EXPECT_TRUE(ana_anahtar_var_mi(d));  // what lets "Şimdi eşitle" start a sync
  EXPECT_EQ(ana_anahtar_oku(d), ana);
  {
    std::lock_guard k(kancalar->kilit);
    EXPECT_EQ(kancalar->esitleme, 1);
  }
  anahtarlik_denetle(d);  // a later check finds the key of this run
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);

  // The recovery code with a new password: the password on the server changes.
  anahtarlik_kilitle(d);
  EXPECT_FALSE(ana_anahtar_var_mi(d));
  auto kurtarildi = calistir("yeni şifre 10", kod, true);
  ASSERT_TRUE(kurtarildi) << kurtarildi.hata();
  auto yeni = kasayi_ac(kasa(), "yeni şifre 10", "tuz", "yin", "m");
  ASSERT_TRUE(yeni);
  EXPECT_EQ(*yeni, *ana);
  EXPECT_FALSE(kasayi_ac(kasa(), "doğru şifre 9", "tuz", "yin", "m"));

  // Closed on this computer: the key of this run is gone.
  anahtarlik_kilitle(d);
  EXPECT_FALSE(ana_anahtar_oku(d));
  EXPECT_FALSE(ana_anahtar_bellekte_mi(d));
}
