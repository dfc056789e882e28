#include "pencereler/ayarlar.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "arayuz/durum_mesaji.h"
#include "depo/ayarlar.h"
#include "depo/gecici_depo.h"
#include "diyalog_surucusu.h"
#include "model/metin.h"

namespace {

struct AyarlarDiyalogu : DiyalogSurucusu {
  GeciciDepo gecici;
  Komutlar komutlar;
  bool acik = true;
  std::string ad;
  Zemin zemin = Zemin::CIZGILI;
  Tema tema = Tema::SISTEM;
  AyarlarDiyalogu() {
    ayar_yaz(*gecici.depo, "ad", "Eski Ad");
    ad = gorunen_ad_bul(*gecici.depo);
    zemin = zemin_ayari_oku(*gecici.depo);
    tema_tercihi_ayarla(Tema::SISTEM);
    ciz = [this] {
      icerik_ciz(420, [this] {
        ayarlar_icerigi_ciz(ui, *gecici.depo, komutlar, acik, ad, zemin, tema);
      });
    };
    kare();
  }
  Depo& depo() { return *gecici.depo; }
  // Gives the name field the keyboard focus and replaces its text.
  void ad_yaz(const char* yeni) {
    tikla("##gorunen_ad");
    ImGui::GetIO().KeyCtrl = true;
    tus('a');
    ImGui::GetIO().KeyCtrl = false;
    yaz(yeni);
  }
};

}  // namespace

TEST(Ayarlar, AdAlaniYirmiDortKarakterdenFazlasiniTutmaz) {
  AyarlarDiyalogu d;
  d.ad_yaz("abcdefghijklmnopqrstuvwxyzğüşiöç");
  EXPECT_EQ(d.ad, "abcdefghijklmnopqrstuvwx");
  d.yaz("Ş");
  EXPECT_EQ(d.ad, "abcdefghijklmnopqrstuvwx");
}

TEST(Ayarlar, KaydetAdiKirparakVeZeminiYazar) {
  AyarlarDiyalogu d;
  d.ad_yaz(" Ali ");
  d.tikla("Kareli");
  EXPECT_EQ(d.zemin, Zemin::KARELI);
  EXPECT_FALSE(ayar_oku(d.depo(), "zemin")) << "nothing is written before Kaydet";
  d.tikla("Kaydet");
  EXPECT_FALSE(d.acik);
  EXPECT_EQ(ayar_metni_oku(d.depo(), "ad"), "Ali");
  EXPECT_EQ(ayar_metni_oku(d.depo(), "zemin"), "KARELI");
  EXPECT_EQ(zemin_ayari_oku(d.depo()), Zemin::KARELI);
  EXPECT_NE(dosya_metni(d.gecici.ayar_dosyasi()).find("\"KARELI\""), std::string::npos);
}

TEST(Ayarlar, BoslukluAdEskiAdiBirakirZeminYineYazilir) {
  AyarlarDiyalogu d;
  d.ad_yaz("   ");
  d.tikla("Kaydet");
  EXPECT_FALSE(d.acik);
  EXPECT_EQ(ayar_metni_oku(d.depo(), "ad"), "Eski Ad");
  EXPECT_EQ(ayar_metni_oku(d.depo(), "zemin"), "CIZGILI");
}

// A full disk: neither "Kaydet" nor a theme chosen is passed off as saved.
TEST(Ayarlar, YazilamayanAyarSoylenirPencereAcikKalir) {
  AyarlarDiyalogu d;
  std::filesystem::create_directory(d.gecici.taban / "ayarlar.yeni");
  auto durum = [] {
    std::lock_guard k(durum_mesaji().kilit);
    return durum_mesaji().deger ? durum_mesaji().deger->metin : std::string();
  };
  durum_goster("");
  d.tikla("Koyu");
  EXPECT_EQ(durum().rfind("Kaydedilemedi: ", 0), 0u) << durum();
  durum_goster("");
  d.ad_yaz("Ali");
  d.tikla("Kaydet");
  EXPECT_EQ(durum().rfind("Kaydedilemedi: ", 0), 0u) << durum();
  EXPECT_TRUE(d.acik) << "open for another try";
  std::filesystem::remove(d.gecici.taban / "ayarlar.yeni");
  d.tikla("Kaydet");
  EXPECT_FALSE(d.acik);
  EXPECT_NE(dosya_metni(d.gecici.ayar_dosyasi()).find("\"Ali\""), std::string::npos);
  tema_tercihi_ayarla(Tema::SISTEM);
}

TEST(Ayarlar, TemaHemenYazilirVazgecGeriAlmaz) {
  AyarlarDiyalogu d;
  EXPECT_TRUE(d.bul("Sistem")->secili);
  d.tikla("Noktalı");
  d.tikla("Koyu");
  EXPECT_EQ(d.tema, Tema::KOYU);
  EXPECT_EQ(ayar_metni_oku(d.depo(), "tema"), "KOYU");
  EXPECT_EQ(tema_tercihi(), Tema::KOYU);
  EXPECT_GE(d.ui.yenileme.load(), 1) << "the next frame is drawn in the new theme";
  d.kare();
  EXPECT_TRUE(d.bul("Koyu")->secili);
  d.tikla("Vazgeç");
  EXPECT_FALSE(d.acik);
  EXPECT_EQ(ayar_metni_oku(d.depo(), "tema"), "KOYU");
  EXPECT_FALSE(ayar_oku(d.depo(), "zemin")) << "the paper chosen without Kaydet is not stored";
  EXPECT_EQ(ayar_metni_oku(d.depo(), "ad"), "Eski Ad");
  tema_tercihi_ayarla(Tema::SISTEM);
}

TEST(Ayarlar, SeciliTemayaYenidenTiklamakAyariYenidenYazar) {
  AyarlarDiyalogu d;
  d.tikla("Sistem");
  EXPECT_EQ(ayar_metni_oku(d.depo(), "tema"), "SISTEM");
  EXPECT_EQ(tema_tercihi(), Tema::SISTEM);
}

TEST(Ayarlar, Metinler) {
  AyarlarDiyalogu d;
  for (const char* metin : {"Adınız", "Ortak çalışmada imlecinizin yanında görünür", "Görünüm",
                            "Yeni notlarda kâğıt", "Düz", "Çizgili", "Açık"}) {
    EXPECT_TRUE(d.gosterildi(metin)) << metin;
  }
}
