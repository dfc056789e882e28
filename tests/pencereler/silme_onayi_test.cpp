#include "pencereler/silme_onayi.h"

#include <gtest/gtest.h>

#include "depo/gecici_depo.h"
#include "diyalog_surucusu.h"

namespace {

constexpr std::string_view EK_A =
    " Google hesabınızla eşitlenen öteki cihazlarınızdan ve web'den de silinir.";
constexpr std::string_view EK_B =
    " Paylaşım bağlantısı da herkes için kapatılır: bağlantıyla artık kimse katılamaz.";

NotKaydi kayit(bool oda, std::optional<std::string> mod, bool sahip) {
  NotKaydi k;
  k.kimlik = "n1";
  k.baslik = "Proje \"Mavi\" notu";
  if (oda) {
    k.oda = "abcdefghijklmnopqrst";
    k.oda_anahtari = std::string(43, 'A');
  }
  k.paylasim_modu = std::move(mod);
  k.oda_sahibi = sahip;
  return k;
}

struct SilmeDiyalogu : DiyalogSurucusu {
  GeciciDepo gecici;
  SilmeOnayi onay;
  std::optional<SilmeKarari> karar;
  SilmeDiyalogu(NotKaydi k, bool modal) {
    onay = SilmeOnayi{k, k.oda_sahibi};
    if (modal) {
      ciz = [this] { karar = silme_onayi_goster(ui, onay, *gecici.depo); };
    } else {
      ciz = [this] {
        karar.reset();
        icerik_ciz(400, [this] { silme_onayi_icerigi_ciz(onay, *gecici.depo, karar); });
      };
    }
  }
};

}  // namespace

TEST(SilmeOnayi, EkTablosu) {
  struct Durum {
    bool oda;
    bool anahtarlik;
    std::optional<std::string> mod;
    bool sahip;
    std::string_view ek;
  };
  const Durum durumlar[] = {
      {false, true, "b", true, ""},    {true, true, std::nullopt, true, EK_A},
      {true, true, std::nullopt, false, ""}, {true, true, "b", true, EK_B},
      {true, false, "h", true, EK_B},  {true, true, "b", false, ""},
      {true, false, std::nullopt, true, ""}, {true, false, std::nullopt, false, ""},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(silme_eki_sec(kayit(d.oda, d.mod, d.sahip), d.anahtarlik), d.ek)
        << d.oda << d.anahtarlik << d.mod.has_value() << d.sahip;
  }
  NotKaydi yarim = kayit(true, "b", true);
  yarim.oda_anahtari.reset();  // a room id alone is no room
  EXPECT_EQ(silme_eki_sec(yarim, true), "");
}

TEST(SilmeOnayi, CumleBasligiTirnaklaGosterirAnahtarlikAyariniOkur) {
  SilmeDiyalogu d(kayit(true, std::nullopt, true), false);
  d.kare();
  EXPECT_TRUE(d.gosterildi("\"Proje \"Mavi\" notu\" bu bilgisayardan silinecek.")) << d.metin;
  EXPECT_FALSE(d.gosterildi("Google hesabınızla"));
  ayar_yaz(*d.gecici.depo, "anahtarlik_m", "x");
  d.kare();
  EXPECT_TRUE(d.gosterildi("öteki cihazlarınızdan")) << "suffix A once sync is set up";
  EXPECT_FALSE(d.var_mi("Paylaşım bağlantısını herkes için kapat")) << "the owner sees no box";
  d.tikla("Sil");
  EXPECT_EQ(d.karar, SilmeKarari::SIL_VE_KAPAT) << "the owner's preset closes the room";
}

TEST(SilmeOnayi, KatilinanNotKutuyuGosterirIsaretlenenKararıDegistirir) {
  SilmeDiyalogu d(kayit(true, "b", false), false);
  d.kare();
  ASSERT_TRUE(d.var_mi("Paylaşım bağlantısını herkes için kapat"));
  EXPECT_TRUE(d.gosterildi("Ortak odadaki kopya diğer kişilerde kalır."));
  EXPECT_FALSE(d.gosterildi("Paylaşım bağlantısı da")) << "no suffix for a joined note";
  d.tikla("Sil");
  EXPECT_EQ(d.karar, SilmeKarari::SIL);

  d.tikla("Paylaşım bağlantısını herkes için kapat");
  EXPECT_TRUE(d.onay.baglantiyi_kapat);
  d.kare();
  EXPECT_FALSE(d.gosterildi("Ortak odadaki kopya")) << "ticking hides the line";
  d.tikla("Sil");
  EXPECT_EQ(d.karar, SilmeKarari::SIL_VE_KAPAT);
}

TEST(SilmeOnayi, OdasizNotYalnizCumle) {
  SilmeDiyalogu d(kayit(false, std::nullopt, false), false);
  d.kare();
  EXPECT_FALSE(d.var_mi("Paylaşım bağlantısını herkes için kapat"));
  EXPECT_TRUE(d.gosterildi("bu bilgisayardan silinecek."));
  d.tikla("Vazgeç");
  EXPECT_EQ(d.karar, SilmeKarari::VAZGEC);
}

TEST(SilmeOnayi, PencereEscapeVeSilKarari) {
  {
    SilmeDiyalogu d(kayit(false, std::nullopt, false), true);
    d.kareler(3);
    EXPECT_FALSE(d.karar) << "undecided while nothing happens";
    d.imgui.esc(true);
    d.kare();
    EXPECT_EQ(d.karar, SilmeKarari::VAZGEC);
  }
  {
    SilmeDiyalogu d(kayit(false, std::nullopt, false), true);
    d.kareler(3);
    d.tikla("Sil");
    EXPECT_EQ(d.karar, SilmeKarari::SIL);
  }
}
