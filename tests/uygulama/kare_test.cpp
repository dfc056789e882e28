// The frame update: its order, its timers, the notes-list cache and the new-note shortcut.
#include "uygulama/kare.h"

#include <algorithm>

#include "depo/ayarlar.h"
#include "editor/editor_acma.h"
#include "uygulama/liste_ekrani.h"
#include "uygulama_test_ortak.h"

namespace {

class Kare : public UygulamaTesti {
 protected:
  void SetUp() override {
    UygulamaTesti::SetUp();
    // No reminder check in the first frame unless a test wants one.
    app.son_hatirlatma_denetimi = saat;
  }
  size_t sayi(const std::string& ne) const { return std::count(iz.begin(), iz.end(), ne); }
};

}  // namespace

TEST_F(Kare, AdimSirasi) {
  not_ekle("vadeli", TEST_ANI_MS, duvar - 1000);
  app.son_hatirlatma_denetimi = saat - 60s;
  app.giris_yuvasi = sonuc_yuvasi_olustur<GirisSonucu>();
  sonucu_koy(app.giris_yuvasi, GirisSonucu(std::optional<std::string>("ali@example.com")));
  app.esitleme_yuvasi = std::make_shared<EsitlemeHucresi>();
  app.esitleme_yuvasi->deger = 1;
  app.son_esitleme = saat - 61s;
  iz.clear();
  kare();
  // Sign-in and sync cell first (their effects are checked below), then the periodic sync,
  // the 10 s repaint, the reminder check, the list, and last the command pushed by the
  // sign-in result, which starts a sync again.
  std::vector<std::string> adimlar;
  for (const std::string& a : iz) {
    if (a == "eşitleme" || a == "yenile_sonra 10000" || a == "dikkat" || a == "liste") {
      adimlar.push_back(a);
    }
  }
  EXPECT_EQ(adimlar, (std::vector<std::string>{"eşitleme", "yenile_sonra 10000", "dikkat",
                                                "liste", "eşitleme"}));
  EXPECT_EQ(esitleme_cagrisi, 2);
  EXPECT_FALSE(app.giris_yuvasi);
  EXPECT_FALSE(app.esitleme_yuvasi);
  EXPECT_EQ(durum_metni(), "ali@example.com ile oturum açıldı");
  EXPECT_TRUE(app.hatirlatma_uyarisi);
}

TEST_F(Kare, PeriyodikEsitlemeAltmisSaniyedenSonra) {
  const MonotonAn bas = saat;
  saat = bas + 60s;
  kare();
  EXPECT_EQ(esitleme_cagrisi, 0);  // exactly 60 s is not enough
  saat = bas + 60s + 1ms;
  kare();
  EXPECT_EQ(esitleme_cagrisi, 1);
  EXPECT_EQ(app.son_esitleme, saat);  // every attempt restarts the 60 s
  saat += 60s;
  kare();
  EXPECT_EQ(esitleme_cagrisi, 1);
  saat += 1ms;
  kare();
  EXPECT_EQ(esitleme_cagrisi, 2);
  // A monotonic reading earlier than the last attempt counts as no time passed.
  app.son_esitleme = saat + 120s;
  kare();
  EXPECT_EQ(esitleme_cagrisi, 2);
  app.son_esitleme.reset();  // none: at once
  kare();
  EXPECT_EQ(esitleme_cagrisi, 3);
}

TEST_F(Kare, AnahtarlikDenetimiAltmisSaniyedeBirEditordeDe) {
  const MonotonAn bas = saat;
  saat = bas + 60s;
  kare();
  EXPECT_EQ(anahtarlik_denetimi, 0);
  saat = bas + 60s + 1ms;
  kare();
  EXPECT_EQ(anahtarlik_denetimi, 1);
  saat += 30s;
  kare();
  EXPECT_EQ(anahtarlik_denetimi, 1);
  const NotKaydi n = not_ekle("açık");
  app.editor = editor_ac(*gd.depo, n.kimlik);
  saat += 31s;
  kare();
  EXPECT_EQ(anahtarlik_denetimi, 2);
}

TEST_F(Kare, EditorAcikkenPeriyodikEsitlemeYok) {
  const NotKaydi n = not_ekle("açık");
  app.editor = editor_ac(*gd.depo, n.kimlik);
  saat += 5min;
  kare();
  EXPECT_EQ(esitleme_cagrisi, 0);
  EXPECT_EQ(sayi("editör"), 1u);
  EXPECT_EQ(sayi("liste"), 0u);
}

TEST_F(Kare, HerKareOnSaniyeSonraYenilemeIster) {
  kare();
  kare();
  EXPECT_EQ(sayi("yenile_sonra 10000"), 2u);
}

TEST_F(Kare, HatirlatmaDenetimiOnSaniyedeBir) {
  const MonotonAn bas = saat;
  saat = bas + 9999ms;
  kare();
  not_ekle("vadeli", TEST_ANI_MS, duvar - 1000);
  kare();
  EXPECT_FALSE(app.hatirlatma_uyarisi);
  saat = bas + 10s;
  kare();
  EXPECT_TRUE(app.hatirlatma_uyarisi);
  EXPECT_EQ(app.son_hatirlatma_denetimi, saat);
}

TEST_F(Kare, DurumMesajiUcBucukSaniye) {
  {
    std::lock_guard k(durum_mesaji().kilit);
    durum_mesaji().deger = DurumKaydi{"Kaydedildi", saat};
  }
  saat += 1s;
  iz.clear();
  kare();
  EXPECT_EQ(durum_metni(), "Kaydedildi");
  EXPECT_EQ(iz.back(), "yenile_sonra 2500");  // a repaint when its time runs out
  saat += 2499ms;
  kare();
  EXPECT_EQ(durum_metni(), "Kaydedildi");
  saat += 1ms;
  kare();
  EXPECT_FALSE(durum_metni());
}

TEST_F(Kare, ListeYalnizcaAnahtarDegisinceOkunur) {
  const NotKaydi eski = not_ekle("eski", 100);
  const NotKaydi yeni = not_ekle("yeni", 300);
  const NotKaydi ayni1 = not_ekle("aynı 1", 200);
  const NotKaydi ayni2 = not_ekle("aynı 2", 200);
  kare();
  ASSERT_EQ(app.notlar.size(), 4u);
  EXPECT_EQ(app.notlar[0].kimlik, yeni.kimlik);
  EXPECT_EQ(app.notlar[1].kimlik, ayni1.kimlik);  // equal times keep the file's order
  EXPECT_EQ(app.notlar[2].kimlik, ayni2.kimlik);
  EXPECT_EQ(app.notlar[3].kimlik, eski.kimlik);
  EXPECT_EQ(app.liste_anahtari, liste_anahtari_hesapla(app.liste_nesli, 0));

  // Written behind the list's back: not read again while the key stands.
  not_ekle("arkadan", 400);
  kare();
  EXPECT_EQ(app.notlar.size(), 4u);
  ++app.liste_nesli;
  kare();
  EXPECT_EQ(app.notlar.size(), 5u);
  EXPECT_EQ(app.notlar[0].baslik, "arkadan");
}

TEST(ListeAnahtari, Hesap) {
  EXPECT_EQ(liste_anahtari_hesapla(0, 0), 0u);
  EXPECT_EQ(liste_anahtari_hesapla(1, 0), uint64_t{1} << 32);
  EXPECT_EQ(liste_anahtari_hesapla(3, 7), (uint64_t{3} << 32) + 7);
  // Wrapping 64-bit arithmetic: a generation past 2^32 and a large counter still give a key.
  EXPECT_EQ(liste_anahtari_hesapla(uint64_t{1} << 32, 5), 5u);
  EXPECT_EQ(liste_anahtari_hesapla(1, UINT64_MAX), (uint64_t{1} << 32) - 1);
}

TEST_F(Kare, CtrlNYeniNotAcar) {
  SaatDilimi tz("<+03>-3");
  duvar = 1736057220000;  // 2025-01-05 06:07 UTC = 09:07 at UTC+3
  ASSERT_EQ(yeni_not_basligi(duvar), "Not 5 Oca 09:07");
  kare(ctrl_n());
  const auto liste = not_listesi_yukle(*gd.depo);
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].baslik, "Not 5 Oca 09:07");
  ASSERT_TRUE(app.editor);
  EXPECT_EQ(app.editor->not_kaydi.kimlik, liste[0].kimlik);
  // While the editor is shown Ctrl+N belongs to it.
  kare(ctrl_n());
  EXPECT_EQ(not_listesi_yukle(*gd.depo).size(), 1u);
}

TEST_F(Kare, CtrlNPencerelerAcikkenDeCalisir) {
  const NotKaydi n = not_ekle("var olan");
  app.adlandirma = AdlandirmaDurumu{n.kimlik, n.baslik, n.baslik, false};
  app.acik_pencere = pencere::OrtakNotaKatil{""};
  kare();
  kare(ctrl_n());
  EXPECT_EQ(not_listesi_yukle(*gd.depo).size(), 2u);
  EXPECT_TRUE(app.editor);
  KareGirdisi yalniz_n;
  TusOlayi t;
  t.tus = 'n';
  t.basildi = true;
  yalniz_n.olaylar.push_back(t);
  EXPECT_FALSE(yeni_not_kisayolu_mu(yalniz_n));
  t.tekrar = true;
  t.ctrl = true;
  yalniz_n.olaylar.push_back(t);
  EXPECT_TRUE(yeni_not_kisayolu_mu(yalniz_n));  // a repeat counts
}
