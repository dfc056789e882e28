// The sharing window's logic without drawing: opening, the values of finished jobs, the requests
// the content writes (link mode, invitation, favourite, removal) and closing. Jobs are caught by
// the editor's thread starter; their results are put into the slots as a worker would. One test
// sends a real invitation to the fake server.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "depo/ayarlar.h"
#include "destek/ortam_degiskeni.h"
#include "editor/paylasim_isleri.h"
#include "editor/paylasim_penceresi.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/hesap_api.h"
#include "hesap/istek.h"
#include "hesap/sunucu.h"
#include "sahte_sunucu/sahte_sunucu.h"
#include "editor_test_ortak.h"
#include "paylasim_test_ortak.h"

namespace {

UyeBilgisi uyeler(std::vector<std::string> liste, bool kisitli, bool sahip_mi = true) {
  return UyeBilgisi{std::move(liste), kisitli, sahip_mi};
}

template <class T>
YuvaTutamagi<T> dolu_yuva(T deger) {
  auto y = sonuc_yuvasi_olustur<T>();
  y->deger = std::move(deger);
  return y;
}

// One window with its note; each frame runs the steps around the content, whose requests the
// test writes in place of clicks.
struct Pencere {
  GeciciDepo g;
  SahteServisler servis;
  Komutlar komutlar;
  NotKaydi kayit;
  PaylasimDurumu d;
  std::optional<PaylasimOrtakBilgisi> ortak;  // the live collaboration's summary, none by default

  explicit Pencere(NotKaydi k = paylasim_notu("b")) : kayit(std::move(k)) {
    anahtarlik_durumu_sifirla();
    yayinlanmis_sahte_baglam();
    d = paylasim_penceresi_ac(g.depo, kayit);
  }
  ~Pencere() { anahtarlik_durumu_sifirla(); }

  PaylasimSonucu kare(const std::function<void(PaylasimBaglami&)>& icerik = {},
                      bool kapatma_istegi = false) {
    PaylasimSonucu islerden = paylasim_is_sonuclarini_al(d, kayit);
    paylasim_bilgisini_tazele(d, g.depo, kayit, ortak);
    PaylasimBaglami b = paylasim_baglami_kur(d, *g.depo, kayit, ortak, komutlar);
    b.sonuc = islerden;
    if (icerik) icerik(b);
    paylasim_isteklerini_yurut(d, b, g.depo);
    paylasim_kapanisi(d, b, kapatma_istegi, *g.depo);
    return b.sonuc;
  }
  PaylasimSonucu davet_iste(std::string adres) {
    return kare([&](PaylasimBaglami& b) { b.davet_istegi = adres; });
  }
  void oturum_ac(const std::string& eposta) { ayar_yaz(*g.depo, "hesap_eposta", eposta); }
};

bool surer(const PaylasimSonucu& s) { return std::holds_alternative<paylasim::Surer>(s); }

std::optional<std::string> mod_degisimi(const PaylasimSonucu& s) {
  if (auto* m = std::get_if<paylasim::ModDegistir>(&s)) return m->mod;
  return std::nullopt;
}

}  // namespace

TEST(PaylasimAcilisi, OturumVeModaGore) {
  {
    Pencere p(paylasim_notu(std::nullopt, true, false));
    EXPECT_TRUE(p.servis.isler.empty());  // signed out: no data job, for the window's life
    EXPECT_FALSE(p.d.bilgi_isi);
    EXPECT_EQ(p.d.mod, "b");
    EXPECT_EQ(p.d.ad, gorunen_ad_bul(*p.g.depo));
    p.oturum_ac("ali@ornek.com");
    EXPECT_TRUE(surer(p.kare()));
    EXPECT_TRUE(p.servis.isler.empty());
    EXPECT_FALSE(p.d.uyeler);
  }
  Pencere p(paylasim_notu("", true, false));
  EXPECT_EQ(p.d.mod, "");  // neither mode, carried as it is
  p.oturum_ac("ali@ornek.com");
  p.d = paylasim_penceresi_ac(p.g.depo, p.kayit);  // signed in: the job runs even without a room
  EXPECT_EQ(p.servis.isler.size(), 1u);
  EXPECT_TRUE(p.d.bilgi_isi);
}

TEST(PaylasimIsleri, VeriIsiKisitliOdaydaModuHYaparAmaSonucVermez) {
  Pencere p(paylasim_notu("b"));
  p.d.bilgi_isi = dolu_yuva(PaylasimBilgisi{uyeler({"x@y.z"}, true), {"c@d.e", "a@b.c"}, {}, {}});
  EXPECT_TRUE(surer(p.kare()));
  EXPECT_EQ(p.d.mod, "h");
  EXPECT_EQ(p.d.uyeler, uyeler({"x@y.z"}, true));
  EXPECT_EQ(p.d.kisiler, (std::vector<std::string>{"c@d.e", "a@b.c"}));  // the server's order
  EXPECT_FALSE(p.d.bilgi_isi);
}

TEST(PaylasimIsleri, DavetSonuclari) {
  Pencere p(paylasim_notu("b"));
  p.d.kisiler = {"c@d.e"};
  p.d.davet_alani = "a@b.c";
  p.d.davet_isi = dolu_yuva(DavetSonucu{"a@b.c", DavetBasarisi{false, uyeler({"a@b.c"}, true)}});
  // The first success on a link-mode note asks the editor to store "h".
  EXPECT_EQ(mod_degisimi(p.kare()), "h");
  EXPECT_EQ(durum_metni(), "a@b.c davet edildi");
  EXPECT_EQ(p.d.davet_alani, "");
  EXPECT_EQ(p.d.uyeler, uyeler({"a@b.c"}, true));
  EXPECT_EQ(p.d.kisiler, (std::vector<std::string>{"a@b.c", "c@d.e"}));
  EXPECT_FALSE(p.d.davet_isi);

  // Once the editor stored "h", a later success changes nothing there; an address held already
  // is not added again, and an invitee without a key yet gets the waiting text.
  p.kayit.paylasim_modu = "h";
  p.d.davet_isi = dolu_yuva(DavetSonucu{"c@d.e", DavetBasarisi{true, std::nullopt}});
  EXPECT_TRUE(surer(p.kare()));
  EXPECT_EQ(durum_metni(), "c@d.e davet edildi; Velmor'da oturum açınca görecek");
  EXPECT_EQ(p.d.kisiler, (std::vector<std::string>{"a@b.c", "c@d.e"}));
  EXPECT_EQ(p.d.uyeler, uyeler({"a@b.c"}, true));  // no member list came back: kept

  p.d.davet_alani = "e@f.g";
  p.d.davet_isi = dolu_yuva(DavetSonucu{"e@f.g", Hata("Bugün çok fazla davet gönderildi")});
  EXPECT_TRUE(surer(p.kare()));
  EXPECT_EQ(p.d.hata, "Bugün çok fazla davet gönderildi");
  EXPECT_EQ(p.d.davet_alani, "e@f.g");
  EXPECT_EQ(p.d.kisiler.size(), 2u);
}

TEST(PaylasimIstekleri, DavetDenetimleri) {
  Pencere p(paylasim_notu("h"));
  p.oturum_ac("Ali@Ornek.com");

  p.davet_iste("");
  EXPECT_EQ(p.d.hata, "Geçerli bir e-posta adresi yazın");
  p.davet_iste("  ALI@ornek.COM ");
  EXPECT_EQ(p.d.hata, "Kendinizi davet edemezsiniz");
  EXPECT_TRUE(p.servis.isler.empty());

  p.davet_iste(" B@C.D ");
  EXPECT_FALSE(p.d.hata);
  ASSERT_TRUE(p.d.davet_isi);
  EXPECT_EQ(p.servis.isler.size(), 1u);

  // While one is being sent a second request is dropped without a word.
  p.d.hata = "önceki";
  const auto ilk = p.d.davet_isi;
  p.davet_iste("e@f.g");
  EXPECT_EQ(p.d.hata, "önceki");
  EXPECT_EQ(p.d.davet_isi, ilk);
  EXPECT_EQ(p.servis.isler.size(), 1u);
}

TEST(PaylasimIstekleri, BaglantiModu) {
  struct Durum {
    const char* ad;
    NotKaydi kayit;
    std::string mod;
    std::optional<UyeBilgisi> uyeler;
    bool is_baslar;
    std::string sonra;
    std::optional<std::string> sonuc;
  };
  NotKaydi bozuk = paylasim_notu("h");
  bozuk.oda_anahtari = "kisa";
  const Durum durumlar[] = {
      {"zaten b", paylasim_notu("b"), "b", std::nullopt, false, "b", std::nullopt},
      {"kısıtlı oda", paylasim_notu("h"), "h", uyeler({"a@b.c"}, true), true, "b", "b"},
      {"kısıtlı, anahtar çözülmez", bozuk, "h", uyeler({"a@b.c"}, true), false, "h", std::nullopt},
      {"kısıtsız oda", paylasim_notu("h"), "h", uyeler({}, false), false, "b", "b"},
      {"paylaşılmamış not", paylasim_notu(std::nullopt, true, false), "h", std::nullopt, false, "b",
       std::nullopt},
  };
  for (const Durum& c : durumlar) {
    Pencere p(c.kayit);
    p.d.mod = c.mod;
    p.d.uyeler = c.uyeler;
    const PaylasimSonucu s = p.kare([](PaylasimBaglami& b) { b.baglanti_istegi = true; });
    EXPECT_EQ(p.servis.isler.size(), c.is_baslar ? 1u : 0u) << c.ad;
    EXPECT_EQ(p.d.uye_isi != nullptr, c.is_baslar) << c.ad;
    EXPECT_EQ(p.d.mod, c.sonra) << c.ad;
    EXPECT_EQ(mod_degisimi(s), c.sonuc) << c.ad;
    EXPECT_TRUE(c.sonuc || surer(s)) << c.ad;
  }
}

TEST(PaylasimIstekleri, KisitKaldirmaSonucuListeyiBosaltirBaskaSonucVermez) {
  Pencere p(paylasim_notu("h"));
  p.d.mod = "h";
  p.d.uyeler = uyeler({"a@b.c"}, true);
  EXPECT_EQ(mod_degisimi(p.kare([](PaylasimBaglami& b) { b.baglanti_istegi = true; })), "b");
  p.kayit.paylasim_modu = "b";  // as the editor stored it
  p.d.uye_isi->deger = UyeIsiSonucu(uyeler({}, false));
  EXPECT_TRUE(surer(p.kare()));
  EXPECT_EQ(p.d.uyeler, uyeler({}, false));
}

TEST(PaylasimIstekleri, CikarmaSonuclari) {
  Pencere p(paylasim_notu("h"));
  p.d.mod = "h";
  p.d.uyeler = uyeler({"a@b.c", "x@y.z"}, true);
  p.kare([](PaylasimBaglami& b) { b.cikarma_istegi = "a@b.c"; });
  const auto ilk = p.d.uye_isi;
  p.kare([](PaylasimBaglami& b) { b.cikarma_istegi = "x@y.z"; });
  ASSERT_NE(p.d.uye_isi, ilk);
  EXPECT_EQ(p.servis.isler.size(), 2u);
  // The first removal's result is never shown; the second's is.
  ilk->deger = UyeIsiSonucu(uyeler({"x@y.z"}, true));
  EXPECT_TRUE(surer(p.kare()));
  EXPECT_EQ(p.d.uyeler, uyeler({"a@b.c", "x@y.z"}, true));
  p.d.uye_isi->deger = UyeIsiSonucu(Hata("Sunucu hatası (500)"));
  p.kare();
  EXPECT_EQ(p.d.hata, "Sunucu hatası (500)");
  EXPECT_EQ(p.d.uyeler, uyeler({"a@b.c", "x@y.z"}, true));

  // The last invitee gone and the room open again: back to link mode.
  p.kare([](PaylasimBaglami& b) { b.cikarma_istegi = "x@y.z"; });
  p.d.uye_isi->deger = UyeIsiSonucu(uyeler({}, false));
  EXPECT_EQ(mod_degisimi(p.kare()), "b");
  EXPECT_EQ(p.d.mod, "b");

  // Without room key material the request is dropped.
  Pencere odasiz(paylasim_notu("h", true, false));
  odasiz.kare([](PaylasimBaglami& b) { b.cikarma_istegi = "a@b.c"; });
  EXPECT_TRUE(odasiz.servis.isler.empty());
}

TEST(PaylasimIstekleri, FavoriAnahtarlikKapaliykenHataAcikkenIs) {
  Pencere p;
  p.kare([](PaylasimBaglami& b) { b.favori_istegi = "a@b.c"; });
  EXPECT_EQ(p.d.hata, "Arkadaş eklemek için Ayarlar'dan not eşitlemeyi açın");
  EXPECT_TRUE(p.servis.isler.empty());

  p.d.hata.reset();
  anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
  p.kare([](PaylasimBaglami& b) { b.favori_istegi = "a@b.c"; });
  EXPECT_FALSE(p.d.hata);
  ASSERT_EQ(p.servis.isler.size(), 1u);
  // No master key on this computer: the job's error goes to the toast.
  SahteServisler::durum_temizle();
  p.servis.isleri_calistir();
  EXPECT_EQ(durum_metni(), FAVORI_ESITLEME_METNI);
}

TEST(PaylasimKapanisi, KapatmaVeAd) {
  Pencere p;
  // Esc in the frame in which the content asked to share: sharing wins.
  PaylasimSonucu s = p.kare([](PaylasimBaglami& b) { b.sonuc = paylasim::Paylas{"b"}; }, true);
  ASSERT_TRUE(std::holds_alternative<paylasim::Paylas>(s));

  p.d.ad = "   ";
  ayar_yaz(*p.g.depo, "ad", nullptr);
  s = p.kare({}, true);
  EXPECT_TRUE(std::holds_alternative<paylasim::Kapandi>(s));
  EXPECT_FALSE(ayar_oku(*p.g.depo, "ad"));

  p.d.ad = "Çağla Öztürk Yıldırımoğlu Şabc";  // 30 characters
  p.kare({}, true);
  EXPECT_EQ(ayar_metni_oku(*p.g.depo, "ad"), "Çağla Öztürk Yıldırımoğl");

  p.d.ad = "Başka";
  EXPECT_TRUE(surer(p.kare()));  // the window stays open: nothing stored
  EXPECT_EQ(ayar_metni_oku(*p.g.depo, "ad"), "Çağla Öztürk Yıldırımoğl");
}

namespace {

// A sharing window of Ali's note, Ali signed in at a fake server where the note's room is open.
struct SunucudakiPencere {
  SahteSunucu sunucu;
  OrtamDegiskeni adres{TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str()};
  Pencere p;
  OdaAnahtari oda;

  explicit SunucudakiPencere(NotKaydi kayit) : p(std::move(kayit)) {
    const std::string jeton = sunucu.hesap_ac("ali@ornek.com", "Ali");
    ayar_yaz(*p.g.depo, "hesap_jeton", jeton);
    p.oturum_ac("ali@ornek.com");
    oda = *oda_baglantisi_coz(p.kayit.oda, p.kayit.oda_anahtari);
    sunucu.oda_ac(oda.oda, oda.yetki, jeton);
  }
};

}  // namespace

// A real round against the fake server: the address typed with spaces and capitals is sent,
// shown and remembered trimmed and lower-cased.
TEST(PaylasimSunucuyla, DavetGercekSunucuyaGider) {
  SunucudakiPencere s(paylasim_notu("b"));
  SahteSunucu& sunucu = s.sunucu;
  Pencere& p = s.p;
  const OdaAnahtari& oda = s.oda;

  p.d.mod = "h";
  p.davet_iste(" A@B.C ");
  ASSERT_EQ(p.servis.isler.size(), 1u);
  p.servis.isleri_calistir();
  ASSERT_EQ(sunucu.govdeler("davet").size(), 1u);
  EXPECT_EQ(sunucu.govdeler("davet")[0]["eposta"], "a@b.c");

  EXPECT_EQ(mod_degisimi(p.kare()), "h");
  EXPECT_FALSE(p.d.hata) << *p.d.hata;
  EXPECT_EQ(durum_metni(), "a@b.c davet edildi; Velmor'da oturum açınca görecek");
  EXPECT_EQ(p.d.kisiler, std::vector<std::string>{"a@b.c"});
  ASSERT_TRUE(p.d.uyeler);
  EXPECT_EQ(p.d.uyeler->uyeler, std::vector<std::string>{"a@b.c"});
  EXPECT_TRUE(sunucu.oda(oda.oda)->kisitli);
}

// An address the room lists already is refused with a word and an offer to send it again (the
// invitee may have rejected the first invitation); taking the offer reaches the server.
TEST(PaylasimSunucuyla, ZatenDavetliAdresYenidenGonderilebilir) {
  SunucudakiPencere s(paylasim_notu("h"));
  SahteSunucu& sunucu = s.sunucu;
  Pencere& p = s.p;
  p.d.mod = "h";
  p.davet_iste("a@b.c");
  p.servis.isleri_calistir();
  p.kare();
  ASSERT_FALSE(p.d.hata) << *p.d.hata;

  p.davet_iste(" A@B.C ");
  p.servis.isleri_calistir();
  p.kare();
  EXPECT_EQ(p.d.hata, "a@b.c bu nota zaten davet edildi");
  EXPECT_EQ(p.d.yeniden_davet, "a@b.c");
  EXPECT_EQ(sunucu.govdeler("davet").size(), 1u);

  SahteServisler::durum_temizle();
  p.kare([](PaylasimBaglami& b) {
    b.davet_istegi = "a@b.c";
    b.yeniden_gonder = true;
  });
  EXPECT_FALSE(p.d.hata);
  EXPECT_FALSE(p.d.yeniden_davet);
  p.servis.isleri_calistir();
  p.kare();
  EXPECT_FALSE(p.d.hata) << *p.d.hata;
  ASSERT_EQ(sunucu.govdeler("davet").size(), 2u);
  EXPECT_EQ(sunucu.govdeler("davet")[1]["eposta"], "a@b.c");
  EXPECT_EQ(durum_metni(), "a@b.c davet edildi; Velmor'da oturum açınca görecek");
}

// A members read that fails in any way (refused, signed out, cut short, a web page, no answer)
// is said in the section and read again: at once when the live connection comes back from a
// break, else once a minute by the editor's clock, and never again once it succeeded.
TEST(PaylasimSunucuyla, UyeOkumasiBasarisizsaSoylenirVeSinirliYenidenDenenir) {
  struct KisaSureler {
    KisaSureler() {
      IstekSureleri s;
      s.hesap = std::chrono::seconds(1);
      istek_sureleri_yaz(s);
    }
    ~KisaSureler() { istek_sureleri_yaz({}); }
  } kisa;
  struct Durum {
    const char* ad;
    Ariza ariza;
    std::string hata;
  };
  const Durum durumlar[] = {
      {"503", Ariza::yanit(503), "Sunucu hatası (503)"},
      {"500", Ariza::yanit(500), "Sunucu hatası (500)"},
      {"401", Ariza::yanit(401), OTURUM_KAPANMIS_METNI},
      {"kesik govde", Ariza::kesik(), BAGLANTI_YOK_METNI},
      {"200 ile web sayfasi", Ariza::json_olmayan(200), BAGLANTI_YOK_METNI},
      {"zaman asimi", Ariza::sessizlik(), BAGLANTI_YOK_METNI},
  };
  for (const Durum& c : durumlar) {
    SCOPED_TRACE(c.ad);
    SunucudakiPencere s(paylasim_notu("h"));
    SahteSunucu& sunucu = s.sunucu;
    Pencere& p = s.p;
    const OdaAnahtari& oda = s.oda;
    sunucu.oda_uye_ekle(oda.oda, "b@ornek.com");
    sunucu.oda_kisitla(oda.oda, true);

    sunucu.ariza_ekle("uyeler", c.ariza);
    p.ortak = PaylasimOrtakBilgisi{BaglantiDurumu::Bagli, std::nullopt};
    p.d = paylasim_penceresi_ac(p.g.depo, p.kayit);
    p.servis.isleri_calistir();
    p.kare();
    EXPECT_FALSE(p.d.uyeler);
    EXPECT_EQ(p.d.uyeler_hatasi, c.hata);
    // Connected all along: not asked again before a minute has passed, then once.
    p.servis.ilerle(BILGI_YENIDEN_DENEME - std::chrono::seconds(1));
    p.kare();
    EXPECT_TRUE(p.servis.isler.empty());
    p.servis.ilerle(std::chrono::seconds(1));
    p.kare();
    p.kare();
    ASSERT_EQ(p.servis.isler.size(), 1u);
    EXPECT_TRUE(p.d.bilgi_isi);
    p.servis.isleri_calistir();
    p.kare();
    ASSERT_TRUE(p.d.uyeler);
    EXPECT_EQ(p.d.uyeler->uyeler, std::vector<std::string>{"b@ornek.com"});
    EXPECT_FALSE(p.d.uyeler_hatasi);
    EXPECT_EQ(sunucu.istek_sayisi("uyeler"), 2u);
    // Known now: neither time nor a reconnection asks again.
    p.servis.ilerle(10 * BILGI_YENIDEN_DENEME);
    p.ortak->baglanti = BaglantiDurumu::Kopuk;
    p.kare();
    p.ortak->baglanti = BaglantiDurumu::Bagli;
    p.kare();
    EXPECT_TRUE(p.servis.isler.empty());
  }
}

// A failed read is asked again as soon as the live connection is back from a break, without
// waiting for the minute; a break during the read counts too.
TEST(PaylasimSunucuyla, UyelerBaglantiGeriGelinceYenidenOkunur) {
  SunucudakiPencere s(paylasim_notu("h"));
  SahteSunucu& sunucu = s.sunucu;
  Pencere& p = s.p;
  const OdaAnahtari& oda = s.oda;
  sunucu.oda_uye_ekle(oda.oda, "b@ornek.com");

  sunucu.ariza_ekle("uyeler", Ariza::yanit(503), 2);
  p.ortak = PaylasimOrtakBilgisi{BaglantiDurumu::Kopuk, "İnternet bağlantısı yok"};
  p.d = paylasim_penceresi_ac(p.g.depo, p.kayit);
  p.kare();
  p.servis.isleri_calistir();
  p.kare();
  EXPECT_EQ(p.d.uyeler_hatasi, "Sunucu hatası (503)");
  EXPECT_TRUE(p.servis.isler.empty());  // still down: nothing yet
  p.ortak->baglanti = BaglantiDurumu::Bagli;
  p.kare();
  ASSERT_EQ(p.servis.isler.size(), 1u);
  p.servis.isleri_calistir();
  p.kare();
  EXPECT_EQ(p.d.uyeler_hatasi, "Sunucu hatası (503)");
  // Connected since that read: the next comes with the minute, or with the next break.
  p.kare();
  EXPECT_TRUE(p.servis.isler.empty());
  p.ortak->baglanti = BaglantiDurumu::Baglaniyor;
  p.kare();
  p.ortak->baglanti = BaglantiDurumu::Bagli;
  p.kare();
  ASSERT_EQ(p.servis.isler.size(), 1u);
  p.servis.isleri_calistir();
  p.kare();
  ASSERT_TRUE(p.d.uyeler);
  EXPECT_EQ(p.d.uyeler->uyeler, std::vector<std::string>{"b@ornek.com"});
  EXPECT_EQ(sunucu.istek_sayisi("uyeler"), 3u);
}
