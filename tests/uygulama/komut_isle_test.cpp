// The command queue: each command's steps and their order, and the frame's handling of the
// sign-in result and the sync status cell.
#include "uygulama/komut_isle.h"

#include <future>

#include "depo/ayarlar.h"
#include "editor/editor_acma.h"
#include "editor/editor_servisleri.h"
#include "editor/kaydetme.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/google_giris.h"
#include "hesap/hesap_durumu.h"
#include "sifre/oda_anahtari.h"
#include "uygulama/esitleme_baglantilari.h"
#include "uygulama_test_ortak.h"

namespace {

class KomutKuyrugu : public UygulamaTesti {};

OdaAnahtari oda(const std::string& kimlik, uint8_t bayt) {
  std::array<uint8_t, 32> anahtar{};
  anahtar.fill(bayt);
  return oda_anahtari_olustur(kimlik, anahtar);
}

}  // namespace

TEST_F(KomutKuyrugu, IkiNotAcIkincisiAcikKalir) {
  const NotKaydi a = not_ekle("a");
  const NotKaydi b = not_ekle("b");
  Komutlar k{komut::NotAc{a.kimlik}, komut::NotAc{b.kimlik}};
  komutlari_isle(app, k);
  EXPECT_TRUE(k.empty());
  ASSERT_TRUE(app.editor);
  EXPECT_EQ(app.editor->not_kaydi.kimlik, b.kimlik);
}

TEST_F(KomutKuyrugu, OlmayanNotAcilmaz) {
  komut_isle(app, komut::NotAc{"yok0000000000000"});
  EXPECT_FALSE(app.editor);
}

// The editor's jobs (its note writer, its closing job) held here and run by hand.
struct EditorIsleri {
  std::vector<std::function<void()>> isler;
  EditorIsleri() {
    editor_servisleri().is_baslat = [this](std::function<void()> is) {
      isler.push_back(std::move(is));
    };
  }
  ~EditorIsleri() { editor_servisleri() = varsayilan_editor_servisleri(); }
  void calistir() {
    auto calisacak = std::exchange(isler, {});
    for (auto& is : calisacak) is();
  }
};

// Going back to the list waits for the note's last save: the note stays open, and the note asked
// for after it waits too. Once written, the editor asks again and the list comes back: the sync
// starts and the waiting note opens.
TEST_F(KomutKuyrugu, ListeyeDonKaydedilinceKapatirVeEsitlemeyiYenidenBaslatir) {
  EditorIsleri isler_;
  const NotKaydi a = not_ekle("a");
  const NotKaydi b = not_ekle("b");
  komut_isle(app, komut::NotAc{a.kimlik});
  ASSERT_TRUE(app.editor);
  app.editor->kayitli_sayac = UINT64_MAX;  // an unsaved change
  app.esitleme_yuvasi = std::make_shared<EsitlemeHucresi>();
  app.liste_anahtari = 7;
  const uint64_t nesil = app.liste_nesli;
  Komutlar k{komut::ListeyeDon{}, komut::NotAc{b.kimlik}};
  komutlari_isle(app, k);
  ASSERT_TRUE(app.editor);
  EXPECT_EQ(app.editor->not_kaydi.kimlik, a.kimlik);
  EXPECT_EQ(app.cikis_sonrasi.size(), 1u);
  EXPECT_EQ(esitleme_cagrisi, 0);
  isler_.calistir();  // the writer
  EXPECT_TRUE(std::filesystem::exists(gd.depo->klasor / (a.kimlik + ".json")));
  Komutlar sonraki{komut::ListeyeDon{}};  // as the editor's frame asks once written
  komutlari_isle(app, sonraki);
  isler_.calistir();  // the closing job
  ASSERT_TRUE(app.editor);
  EXPECT_EQ(app.editor->not_kaydi.kimlik, b.kimlik);
  EXPECT_TRUE(app.cikis_sonrasi.empty());
  EXPECT_EQ(app.liste_nesli, nesil + 1);
  EXPECT_FALSE(app.liste_anahtari);
  EXPECT_EQ(esitleme_cagrisi, 1);
  // Sync is not set up here, so the dropped cell is not replaced.
  EXPECT_FALSE(app.esitleme_yuvasi);
}

// The notes folder cannot be written: going back to the list keeps the note open with the
// failure and what was asked after it; staying in the note drops that.
TEST_F(KomutKuyrugu, KaydedilemeyenNotListeyeDonmez) {
  EditorIsleri isler_;
  const NotKaydi a = not_ekle("a");
  const NotKaydi b = not_ekle("b");
  komut_isle(app, komut::NotAc{a.kimlik});
  ASSERT_TRUE(app.editor);
  app.editor->kayitli_sayac = UINT64_MAX;
  const std::filesystem::path klasor = gd.depo->klasor;
  gd.depo->klasor = klasor / "yok";
  Komutlar k{komut::ListeyeDon{}, komut::NotAc{b.kimlik}};
  komutlari_isle(app, k);
  isler_.calistir();
  komut_isle(app, komut::ListeyeDon{});  // asked again: tried again, failing again
  isler_.calistir();
  ASSERT_TRUE(app.editor);
  EXPECT_EQ(app.editor->not_kaydi.kimlik, a.kimlik);
  kayit_sonuclarini_isle(*app.editor);
  ASSERT_TRUE(app.editor->cikis && app.editor->cikis->hata);
  EXPECT_EQ(app.cikis_sonrasi.size(), 1u);
  gd.depo->klasor = klasor;
  app.editor->cikis.reset();  // "Notta kal"
  Komutlar bos;
  komutlari_isle(app, bos);
  EXPECT_TRUE(app.cikis_sonrasi.empty());
  EXPECT_EQ(app.editor->not_kaydi.kimlik, a.kimlik);
}

// A sync started while a note's closing job has not yet ended waits for it: otherwise its room
// pass could write into the note's file and the closing job would write the editor's copy over
// what it received.
TEST_F(KomutKuyrugu, EsitlemeKapananNotYazilanaDekBekler) {
  std::vector<std::function<void()>> kapanis_isleri;
  editor_servisleri().is_baslat = [&](std::function<void()> is) {
    kapanis_isleri.push_back(std::move(is));
  };
  const NotKaydi a = not_ekle("a");
  komut_isle(app, komut::NotAc{a.kimlik});
  ASSERT_TRUE(app.editor);
  komut_isle(app, komut::ListeyeDon{});
  ASSERT_FALSE(app.editor);
  ASSERT_EQ(kapanis_isleri.size(), 1u);
  auto esitleme = std::async(std::launch::async, [this] {
    esitleme_isini_calistir(gd.depo, std::make_shared<EsitlemeHucresi>());
  });
  EXPECT_EQ(esitleme.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  kapanis_isleri.front()();
  EXPECT_EQ(esitleme.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  editor_servisleri() = varsayilan_editor_servisleri();
}

TEST_F(KomutKuyrugu, SimdiEsitleHucreyiBirakirVeBaslatir) {
  app.esitleme_yuvasi = std::make_shared<EsitlemeHucresi>();
  komut_isle(app, komut::SimdiEsitle{});
  EXPECT_EQ(esitleme_cagrisi, 1);
  EXPECT_FALSE(app.esitleme_yuvasi);
}

TEST_F(KomutKuyrugu, OturumAcIkiKezTekIsTekIpucu) {
  komut_isle(app, komut::OturumAc{});
  EXPECT_EQ(durum_metni(), "Tarayıcıda Google hesabınızı seçin…");
  {
    std::lock_guard k(durum_mesaji().kilit);
    durum_mesaji().deger.reset();
  }
  komut_isle(app, komut::OturumAc{});
  EXPECT_EQ(isler.size(), 1u);
  EXPECT_FALSE(durum_metni());
  ASSERT_TRUE(app.giris_yuvasi);
  // With no OAuth client in the settings the job ends at once, before any browser, with the
  // text that the next frame shows.
  isler[0]();
  Komutlar k;
  giris_sonucunu_al(app, k);
  EXPECT_FALSE(app.giris_yuvasi);
  EXPECT_EQ(durum_metni(), GOOGLE_AYARSIZ_METNI);
  EXPECT_TRUE(k.empty());
}

TEST_F(KomutKuyrugu, GirisSonuclari) {
  struct Durum {
    const char* ad;
    GirisSonucu sonuc;
    std::optional<std::string> toast;
    bool esitle;
  };
  const Durum durumlar[] = {
      {"hata", GirisSonucu(Hata{"Bağlantı kurulamadı"}), "Bağlantı kurulamadı", false},
      {"e-posta", GirisSonucu(std::optional<std::string>("ali@example.com")),
       "ali@example.com ile oturum açıldı", true},
      {"vazgeçildi", GirisSonucu(std::optional<std::string>()), std::nullopt, false},
  };
  for (const auto& d : durumlar) {
    {
      std::lock_guard k(durum_mesaji().kilit);
      durum_mesaji().deger.reset();
    }
    app.giris_yuvasi = sonuc_yuvasi_olustur<GirisSonucu>();
    Komutlar k;
    giris_sonucunu_al(app, k);  // no value yet: the slot stays
    EXPECT_TRUE(app.giris_yuvasi) << d.ad;
    sonucu_koy(app.giris_yuvasi, d.sonuc);
    giris_sonucunu_al(app, k);
    EXPECT_FALSE(app.giris_yuvasi) << d.ad;
    EXPECT_EQ(durum_metni(), d.toast) << d.ad;
    EXPECT_EQ(k.size(), d.esitle ? 1u : 0u) << d.ad;
    if (d.esitle) {
      EXPECT_TRUE(std::holds_alternative<komut::SimdiEsitle>(k[0]));
    }
  }
}

TEST_F(KomutKuyrugu, OturumKapat) {
  komut_isle(app, komut::OturumKapat{});
  EXPECT_TRUE(isler.empty());  // no token: no notice to the server
  EXPECT_EQ(durum_metni(), "Oturum kapatıldı");

  ayar_yaz(*gd.depo, "hesap_jeton", std::string(64, 'a'));
  ayar_yaz(*gd.depo, "hesap_eposta", "ali@example.com");
  ayar_yaz(*gd.depo, "anahtarlik_m", "mühürlü");
  anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
  komut_isle(app, komut::OturumKapat{});
  EXPECT_EQ(isler.size(), 1u);
  EXPECT_FALSE(ayar_oku(*gd.depo, "hesap_jeton"));
  EXPECT_FALSE(ayar_oku(*gd.depo, "hesap_eposta"));
  EXPECT_FALSE(ayar_oku(*gd.depo, "anahtarlik_m")) << "the keyring is closed here";
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::OturumYok);
}

TEST_F(KomutKuyrugu, HesapSilIsBaslatirVeDurumuSoyler) {
  komut_isle(app, komut::HesapSil{});
  ASSERT_EQ(isler.size(), 1u);
  EXPECT_FALSE(durum_metni()) << "nothing before the job";
  isler[0]();  // no token stored: nothing to delete at the server
  EXPECT_EQ(durum_metni(), HESAP_SILINDI_METNI);
}

TEST_F(KomutKuyrugu, OdayaKatilVarOlanOdayiAcar) {
  const OdaAnahtari var = oda("abcdefghijklmnop1234", 1);
  NotKaydi n = not_olustur(*gd.depo, "Ortak olan",
                           NotOdasi{var.oda, oda_anahtar_metni_yaz(var)});
  const auto once = not_listesi_yukle(*gd.depo);
  // The same room id with another key still finds the note.
  komut_isle(app, komut::OdayaKatil{oda("abcdefghijklmnop1234", 2)});
  ASSERT_TRUE(app.editor);
  EXPECT_EQ(app.editor->not_kaydi.kimlik, n.kimlik);
  EXPECT_FALSE(durum_metni());
  EXPECT_EQ(not_listesi_yukle(*gd.depo), once);
  EXPECT_FALSE(app.liste_anahtari);
}

TEST_F(KomutKuyrugu, OdayaKatilYeniOdaNotOlusturur) {
  not_ekle("başka");
  const OdaAnahtari yeni = oda("YeniOda0123456789ab", 9);
  komut_isle(app, komut::OdayaKatil{yeni});
  EXPECT_EQ(durum_metni(), "Odaya katıldınız");
  const auto liste = not_listesi_yukle(*gd.depo);
  ASSERT_EQ(liste.size(), 2u);
  const NotKaydi& k = liste[1];
  EXPECT_EQ(k.baslik, "Ortak not");
  EXPECT_EQ(k.oda, yeni.oda);
  ASSERT_TRUE(k.oda_anahtari);
  EXPECT_EQ(k.oda_anahtari->size(), 43u);
  EXPECT_EQ(oda_baglantisi_coz(k.oda, k.oda_anahtari)->anahtar, yeni.anahtar);
  EXPECT_EQ(k.paylasim_modu, "b");
  EXPECT_FALSE(k.oda_sahibi);
  ASSERT_TRUE(app.editor);
  EXPECT_EQ(app.editor->not_kaydi.kimlik, k.kimlik);
}

// Joining on a full disk: the room's entry could not be written, so no note opens that would
// forget its key on leaving, and the failure is said instead of the join.
TEST_F(KomutKuyrugu, OdayaKatilYazilamazsaSoylerNotAcmaz) {
  const std::error_code dolu{ENOSPC, std::system_category()};
  gd.depo->liste_yazici = [&](const std::filesystem::path&, std::string_view, KlasorEsitleme,
                              DosyaKimligi*) { return dolu; };
  komut_isle(app, komut::OdayaKatil{oda("YeniOda0123456789ab", 9)});
  EXPECT_EQ(durum_metni(), "Kaydedilemedi: " + dolu.message());
  EXPECT_FALSE(app.editor);
  EXPECT_TRUE(not_listesi_yukle(*gd.depo).empty());
  EXPECT_FALSE(app.liste_anahtari);
}

TEST_F(KomutKuyrugu, PencereKomutlariAcikPencereyiDegistirir) {
  ayar_yaz(*gd.depo, "ad", "Ayşe");
  ayar_yaz(*gd.depo, "zemin", "KARELI");
  app.acik_pencere = pencere::OrtakNotaKatil{"eski metin"};
  komut_isle(app, komut::AyarlarPenceresi{});
  ASSERT_TRUE(app.acik_pencere);
  const auto* a = std::get_if<pencere::Ayarlar>(&*app.acik_pencere);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->ad, "Ayşe");
  EXPECT_EQ(a->zemin, Zemin::KARELI);

  komut_isle(app, komut::KatilmaPenceresi{""});
  const auto* k = std::get_if<pencere::OrtakNotaKatil>(&*app.acik_pencere);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->baglanti, "");

  komut_isle(app, komut::EsitlemePenceresi{});
  const auto* e = std::get_if<pencere::Esitleme>(&*app.acik_pencere);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kip, 0);
  EXPECT_FALSE(e->is);

  komut_isle(app, komut::SifreDegistirmePenceresi{});
  EXPECT_TRUE(std::holds_alternative<pencere::SifreDegistir>(*app.acik_pencere));
}

TEST_F(KomutKuyrugu, EsitlemeHucresiDurumlari) {
  struct Durum {
    uint8_t deger;
    bool kalir;
    bool yeniden_yukle;
  };
  for (const Durum d : {Durum{2, true, false}, Durum{1, false, true}, Durum{0, false, false}}) {
    app.esitleme_yuvasi = std::make_shared<EsitlemeHucresi>();
    app.esitleme_yuvasi->deger = d.deger;
    app.liste_anahtari = 5;
    const uint64_t nesil = app.liste_nesli;
    esitleme_durumunu_al(app);
    EXPECT_EQ(app.esitleme_yuvasi != nullptr, d.kalir) << int(d.deger);
    EXPECT_EQ(app.liste_nesli, nesil + (d.yeniden_yukle ? 1 : 0)) << int(d.deger);
    EXPECT_EQ(app.liste_anahtari.has_value(), !d.yeniden_yukle) << int(d.deger);
    if (d.kalir) {
      EXPECT_EQ(app.esitleme_yuvasi->deger, 2);
    }
  }
}
