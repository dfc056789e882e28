#include "pencereler/hatirlatma.h"

#include <gtest/gtest.h>

#include "diyalog_surucusu.h"
#include "destek/saat_dilimi.h"

namespace {

constexpr int64_t GUN = 86'400'000;
constexpr int64_t SAAT = 3'600'000;

// Istanbul keeps UTC+3 all year: local = UTC + 3 h.
int64_t istanbul(int y, int m, int d, int h, int mi, int s = 0) {
  return utc_ms(y, m, d, h, mi, s) - 3 * SAAT;
}

HatirlatmaDurumu alanli(YerelZaman z, Tekrar t = Tekrar::YOK) {
  HatirlatmaDurumu d;
  d.not_id = "n";
  d.yil = z.yil;
  d.ay = z.ay;
  d.gun = z.gun;
  d.saat = z.saat;
  d.dakika = z.dakika;
  d.tekrar = t;
  return d;
}

YerelZaman alanlari(const HatirlatmaDurumu& d) { return {d.yil, d.ay, d.gun, d.saat, d.dakika}; }

}  // namespace

TEST(YerelZaman, GecersizTarihlerVeSaatDegisimleri) {
  SaatDilimi tz("Europe/Berlin");
  struct Durum {
    YerelZaman z;
    std::optional<int64_t> beklenen;
    const char* ad;
  };
  const Durum durumlar[] = {
      {{2025, 2, 31, 10, 0}, std::nullopt, "31.02"},
      {{2025, 2, 29, 10, 0}, std::nullopt, "29.02 of a common year"},
      {{2024, 2, 29, 10, 0}, utc_ms(2024, 2, 29, 9, 0), "29.02 of a leap year"},
      {{2025, 13, 1, 10, 0}, std::nullopt, "month 13"},
      {{2025, 6, 1, 24, 0}, std::nullopt, "hour 24"},
      {{2025, 6, 1, 10, 60}, std::nullopt, "minute 60"},
      {{2025, 3, 30, 2, 30}, std::nullopt, "skipped by the clock going forward"},
      {{2025, 3, 30, 3, 0}, utc_ms(2025, 3, 30, 1, 0), "first minute after the skip"},
      {{2025, 10, 26, 2, 30}, utc_ms(2025, 10, 26, 0, 30), "repeated hour: the earlier (CEST)"},
      {{2025, 10, 26, 3, 0}, utc_ms(2025, 10, 26, 2, 0), "after the repeated hour"},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(yerel_zamandan_ms(d.z), d.beklenen) << d.ad;
    EXPECT_EQ(hatirlatma_zamani_hesapla(alanli(d.z)), d.beklenen) << d.ad;
  }
  const auto geri = yerel_zamana_cevir(utc_ms(2025, 10, 26, 1, 30));  // second 02:30, CET
  ASSERT_TRUE(geri);
  EXPECT_EQ(*geri, (YerelZaman{2025, 10, 26, 2, 30}));
}

TEST(YerelZaman, GunEklemeAySonunuVeYilSonunuAsar) {
  EXPECT_EQ(gun_ekle({2025, 1, 31, 9, 5}, 1), (YerelZaman{2025, 2, 1, 9, 5}));
  EXPECT_EQ(gun_ekle({2024, 12, 31, 0, 0}, 1), (YerelZaman{2025, 1, 1, 0, 0}));
  EXPECT_EQ(gun_ekle({2024, 2, 28, 0, 0}, 1), (YerelZaman{2024, 2, 29, 0, 0}));
}

TEST(Hatirlatma, BaslatHatirlatmasizNotIcinBirSonrakiTamSaat) {
  SaatDilimi tz("Europe/Istanbul");
  NotKaydi k;
  k.kimlik = "n1";
  k.tekrar = Tekrar::YOK;
  HatirlatmaDurumu d = hatirlatma_baslat(k, istanbul(2025, 6, 10, 14, 37, 20));
  EXPECT_EQ(alanlari(d), (YerelZaman{2025, 6, 10, 15, 0}));
  EXPECT_FALSE(d.var_mi);
  EXPECT_EQ(d.not_id, "n1");
  EXPECT_FALSE(d.hata);

  d = hatirlatma_baslat(k, istanbul(2025, 12, 31, 23, 30));
  EXPECT_EQ(alanlari(d), (YerelZaman{2026, 1, 1, 0, 0}));
}

TEST(Hatirlatma, BaslatVarOlanHatirlatmayiVeTekrariGosterir) {
  SaatDilimi tz("Europe/Istanbul");
  NotKaydi k;
  k.hatirlatma = istanbul(2025, 7, 4, 9, 5, 40);
  k.tekrar = Tekrar::HAFTALIK;
  const HatirlatmaDurumu d = hatirlatma_baslat(k, istanbul(2025, 6, 10, 14, 37));
  EXPECT_EQ(alanlari(d), (YerelZaman{2025, 7, 4, 9, 5}));
  EXPECT_TRUE(d.var_mi);
  EXPECT_EQ(d.tekrar, Tekrar::HAFTALIK);
}

TEST(Hatirlatma, BaslatCevrilemeyenZamandaSimdiyiKullanir) {
  SaatDilimi tz("Europe/Istanbul");
  NotKaydi k;
  k.hatirlatma = INT64_MAX;
  const HatirlatmaDurumu d = hatirlatma_baslat(k, istanbul(2025, 6, 10, 14, 37));
  EXPECT_EQ(alanlari(d), (YerelZaman{2025, 6, 10, 14, 37}));
  EXPECT_TRUE(d.var_mi);
}

TEST(Hatirlatma, KurGecmisVeTekrarlananZamanlar) {
  SaatDilimi tz("Europe/Istanbul");
  const int64_t simdi = istanbul(2025, 6, 10, 14, 37, 20);
  struct Durum {
    YerelZaman z;
    Tekrar tekrar;
    std::optional<int64_t> zaman;  // none: the dialog stays open with `hata`
    const char* hata;
  };
  const Durum durumlar[] = {
      {{2025, 2, 31, 10, 0}, Tekrar::GUNLUK, std::nullopt, "Geçersiz tarih"},
      {{2025, 6, 10, 14, 37}, Tekrar::YOK, std::nullopt, "Geçmiş bir zaman seçildi."},
      {{2025, 6, 10, 14, 37}, Tekrar::GUNLUK, istanbul(2025, 6, 11, 14, 37), nullptr},
      {{2025, 6, 7, 13, 37}, Tekrar::GUNLUK, istanbul(2025, 6, 11, 13, 37), nullptr},
      {{2025, 6, 7, 13, 37}, Tekrar::HAFTALIK, istanbul(2025, 6, 14, 13, 37), nullptr},
      {{2025, 6, 10, 14, 38}, Tekrar::YOK, istanbul(2025, 6, 10, 14, 38), nullptr},
  };
  for (const auto& d : durumlar) {
    HatirlatmaDurumu durum = alanli(d.z, d.tekrar);
    const auto cevap = hatirlatma_kur(durum, simdi);
    if (d.zaman) {
      ASSERT_TRUE(cevap);
      EXPECT_EQ(cevap->sonuc, PencereSonucu::KARAR);
      EXPECT_EQ(cevap->zaman, *d.zaman);
      EXPECT_EQ(cevap->tekrar, d.tekrar);
      EXPECT_FALSE(durum.hata);
    } else {
      EXPECT_FALSE(cevap);
      EXPECT_EQ(durum.hata, std::optional<std::string>(d.hata));
      EXPECT_EQ(alanlari(durum), d.z) << "the fields stay as they were";
    }
  }
}

TEST(Hatirlatma, SonrakiTekrarSimdidenSonrakiIlkAndir) {
  EXPECT_EQ(sonraki_tekrar(0, GUN, 0), GUN) << "a repetition exactly now is not later than now";
  EXPECT_EQ(sonraki_tekrar(0, GUN, GUN - 1), GUN);
  EXPECT_EQ(sonraki_tekrar(-5 * GUN - 1, GUN, 0), GUN - 1);
}

TEST(Hatirlatma, HizliSecimler) {
  SaatDilimi tz("Europe/Istanbul");
  auto secimler = hizli_secimler(istanbul(2025, 6, 10, 19, 59, 30));
  ASSERT_EQ(secimler.size(), 3u);
  EXPECT_EQ(secimler[0].etiket, "1 saat sonra");
  EXPECT_EQ(secimler[0].yerel, (YerelZaman{2025, 6, 10, 20, 59}));
  EXPECT_EQ(secimler[0].an, istanbul(2025, 6, 10, 20, 59));
  EXPECT_EQ(secimler[1].etiket, "Bu akşam 20:00");
  EXPECT_EQ(secimler[1].yerel, (YerelZaman{2025, 6, 10, 20, 0})) << "at 19:59 it is today";
  EXPECT_EQ(secimler[2].etiket, "Yarın 09:00");
  EXPECT_EQ(secimler[2].yerel, (YerelZaman{2025, 6, 11, 9, 0}));

  secimler = hizli_secimler(istanbul(2025, 6, 30, 20, 0, 0));
  ASSERT_EQ(secimler.size(), 3u);
  EXPECT_EQ(secimler[1].yerel, (YerelZaman{2025, 7, 1, 20, 0})) << "at 20:00 it is tomorrow";
  EXPECT_EQ(secimler[2].yerel, (YerelZaman{2025, 7, 1, 9, 0}));
}

TEST(Hatirlatma, AtlananSaatHizliSecimdenCikar) {
  SaatDilimi tz("Europe/Berlin");
  // 2025-03-29 01:30 local: tomorrow's 09:00 exists, the evening is today; all three exist.
  EXPECT_EQ(hizli_secimler(utc_ms(2025, 3, 29, 0, 30)).size(), 3u);
  // A zone that skips 09:00 tomorrow would drop "Yarın 09:00": Berlin never does, so use a
  // POSIX zone whose summer time starts on 2 June at 09:00.
  SaatDilimi ozel("XST-1XDT,M6.1.1/9,M10.5.0/3");
  const auto secimler = hizli_secimler(utc_ms(2025, 6, 1, 12, 0));  // Sunday 1 June, 13:00
  for (const auto& s : secimler) EXPECT_NE(s.etiket, "Yarın 09:00");
  EXPECT_EQ(secimler.size(), 2u);
}

// A skipped 20:00 leaves "Bu akşam 20:00" out; it never stands for the other day's 20:00.
TEST(Hatirlatma, AtlananAksamSaatiHizliSecimdenCikar) {
  // UTC+1, summer time from Monday 2 June 2025 at 20:00: 20:00 ... 20:59 of that day do not exist.
  SaatDilimi ozel("XST-1XDT,M6.1.1/20,M10.5.0/3");
  struct Durum {
    int64_t simdi;
    const char* neden;
  };
  for (const Durum& d : {Durum{utc_ms(2025, 6, 2, 12, 0), "13:00 on the day: today's is skipped"},
                         Durum{utc_ms(2025, 6, 1, 20, 0), "21:00 the day before: tomorrow's"}}) {
    const auto secimler = hizli_secimler(d.simdi);
    ASSERT_EQ(secimler.size(), 2u) << d.neden;
    EXPECT_EQ(secimler[0].etiket, "1 saat sonra") << d.neden;
    EXPECT_EQ(secimler[1].etiket, "Yarın 09:00") << d.neden;
  }
  // The day after, 20:00 exists again and is today's.
  const auto ertesi = hizli_secimler(utc_ms(2025, 6, 3, 10, 0));
  ASSERT_EQ(ertesi.size(), 3u);
  EXPECT_EQ(ertesi[1].yerel, (YerelZaman{2025, 6, 3, 20, 0}));
}

TEST(Hatirlatma, IkiBasamakliBicim) {
  EXPECT_EQ(iki_basamakli_bicimle(9), "09");
  EXPECT_EQ(iki_basamakli_bicimle(5.9), "05");
  EXPECT_EQ(iki_basamakli_bicimle(23), "23");
  EXPECT_EQ(iki_basamakli_bicimle(0), "00");
}

namespace {

// The whole dialog (modal) or, when `icerik` is set, its content in a plain window so that the
// text it renders can be read.
struct HatirlatmaDiyalogu : DiyalogSurucusu {
  HatirlatmaDurumu durum;
  HatirlatmaCevabi cevap;
  int64_t simdi;
  HatirlatmaDiyalogu(const NotKaydi& k, int64_t simdi_, bool icerik = true) : simdi(simdi_) {
    durum = hatirlatma_baslat(k, simdi);
    if (icerik) {
      ciz = [this] {
        cevap = {};
        icerik_ciz(400, [this] { hatirlatma_icerigi_ciz(durum, cevap, simdi); });
      };
    } else {
      ciz = [this] { cevap = hatirlatma_penceresi_goster(ui, durum, simdi); };
    }
    kareler(3);
  }
};

}  // namespace

TEST(HatirlatmaPenceresi, HizliSecimSeciliGorunurVeHatayiSiler) {
  SaatDilimi tz("Europe/Istanbul");
  NotKaydi k;
  HatirlatmaDiyalogu d(k, istanbul(2025, 6, 10, 14, 37, 20));
  EXPECT_FALSE(d.var_mi("Kaldır")) << "no reminder yet";
  ASSERT_TRUE(d.bul("Yarın 09:00"));
  EXPECT_FALSE(d.bul("Yarın 09:00")->secili);
  d.durum.hata = "Geçersiz tarih";
  d.tikla("Yarın 09:00");
  EXPECT_EQ(alanlari(d.durum), (YerelZaman{2025, 6, 11, 9, 0}));
  EXPECT_FALSE(d.durum.hata);
  d.kare();
  EXPECT_TRUE(d.bul("Yarın 09:00")->secili);
  EXPECT_FALSE(d.bul("1 saat sonra")->secili);
  EXPECT_TRUE(d.gosterildi("09")) << "hours with two digits";
  EXPECT_EQ(d.cevap.sonuc, PencereSonucu::ACIK);
  d.tikla("Kur");
  EXPECT_EQ(d.cevap.sonuc, PencereSonucu::KARAR);
  EXPECT_EQ(d.cevap.zaman, istanbul(2025, 6, 11, 9, 0));
}

TEST(HatirlatmaPenceresi, HataSatiriVeKaldir) {
  SaatDilimi tz("Europe/Istanbul");
  NotKaydi k;
  k.hatirlatma = istanbul(2025, 6, 1, 8, 0);
  k.tekrar = Tekrar::GUNLUK;
  HatirlatmaDiyalogu d(k, istanbul(2025, 6, 10, 14, 37));
  d.tikla("Tekrar yok");
  EXPECT_EQ(d.durum.tekrar, Tekrar::YOK);
  d.kare();
  EXPECT_TRUE(d.bul("Tekrar yok")->secili);
  d.tikla("Kur");
  EXPECT_EQ(d.cevap.sonuc, PencereSonucu::ACIK);
  d.kare();
  EXPECT_TRUE(d.gosterildi("Geçmiş bir zaman seçildi."));
  EXPECT_TRUE(d.gosterildi("Hatırlatma, Velmor açıkken bu bilgisayarda gösterilir."));
  d.tikla("Her hafta");
  d.tikla("Kaldır");
  EXPECT_EQ(d.cevap.sonuc, PencereSonucu::KARAR);
  EXPECT_EQ(d.cevap.zaman, 0);
  EXPECT_EQ(d.cevap.tekrar, Tekrar::YOK) << "whatever repeat was chosen";
}

TEST(HatirlatmaPenceresi, PenceredeSecimlerPencereyiKapatmazKurKararVerir) {
  SaatDilimi tz("Europe/Istanbul");
  NotKaydi k;
  HatirlatmaDiyalogu d(k, istanbul(2025, 6, 10, 14, 37), false);
  d.tikla("Her gün");
  d.tikla("Bu akşam 20:00");
  d.kare();
  EXPECT_EQ(d.cevap.sonuc, PencereSonucu::ACIK);
  EXPECT_TRUE(d.var_mi("Kur")) << "the dialog is still shown";
  d.tikla("Kur");
  EXPECT_EQ(d.cevap.sonuc, PencereSonucu::KARAR);
  EXPECT_EQ(d.cevap.zaman, istanbul(2025, 6, 10, 20, 0));
  EXPECT_EQ(d.cevap.tekrar, Tekrar::GUNLUK);
}

TEST(HatirlatmaPenceresi, VazgecVeEscapeIptalEder) {
  SaatDilimi tz("Europe/Istanbul");
  NotKaydi k;
  {
    HatirlatmaDiyalogu d(k, istanbul(2025, 6, 10, 14, 37), false);
    d.tikla("Vazgeç");
    EXPECT_EQ(d.cevap.sonuc, PencereSonucu::IPTAL);
  }
  {
    HatirlatmaDiyalogu d(k, istanbul(2025, 6, 10, 14, 37), false);
    d.imgui.esc(true);
    d.kare();
    EXPECT_EQ(d.cevap.sonuc, PencereSonucu::IPTAL);
  }
}

TEST(HatirlatmaPenceresi, SaatYazilarakGirilirIkiBasamakGosterilir) {
  SaatDilimi tz("Europe/Istanbul");
  NotKaydi k;
  k.hatirlatma = istanbul(2025, 6, 11, 9, 5);
  HatirlatmaDiyalogu d(k, istanbul(2025, 6, 10, 14, 37));
  EXPECT_TRUE(d.gosterildi("09")) << d.metin;
  EXPECT_TRUE(d.gosterildi("05"));
  d.tikla("##saat", /*ctrl=*/true);  // Ctrl+click turns the drag value into a text field
  d.yaz("7");
  d.tus(TUS_GIRIS);
  d.kare();
  EXPECT_EQ(d.durum.saat, 7);
  EXPECT_TRUE(d.gosterildi("07")) << d.metin;
  d.tikla("##dakika", true);
  d.yaz("75");
  d.tus(TUS_GIRIS);
  EXPECT_EQ(d.durum.dakika, 59) << "kept within its range";
}
