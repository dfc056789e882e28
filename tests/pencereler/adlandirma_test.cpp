#include "pencereler/adlandirma.h"

#include <gtest/gtest.h>

#include "diyalog_surucusu.h"
#include "model/metin.h"

namespace {

struct AdDiyalogu : DiyalogSurucusu {
  AdlandirmaDurumu durum;
  AdlandirmaCevabi cevap;
  explicit AdDiyalogu(const std::string& baslik) {
    NotKaydi k;
    k.kimlik = "n1";
    k.baslik = baslik;
    durum = adlandirma_baslat(k);
    ciz = [this] { cevap = adlandirma_penceresi_goster(ui, durum); };
    kareler(3);  // a new modal is hidden in its first frame and measured in the second
  }
};

}  // namespace

TEST(Adlandirma, BaslatEskiAdiVeAlaniDoldurur) {
  NotKaydi k;
  k.kimlik = "abc";
  k.baslik = "Toplantı";
  const AdlandirmaDurumu d = adlandirma_baslat(k);
  EXPECT_EQ(d.not_id, "abc");
  EXPECT_EQ(d.ad, "Toplantı");
  EXPECT_EQ(d.eski_ad, "Toplantı");
  EXPECT_FALSE(d.odak_istendi);
}

TEST(Adlandirma, YeniAdKirpilirBosIseEskiAdDoner) {
  struct Durum {
    const char* ad;
    const char* beklenen;
  };
  const Durum durumlar[] = {
      {"  Alışveriş listesi  ", "Alışveriş listesi"},
      {"   ", "Eski"},
      {"", "Eski"},
      {"\u00a0\tYeni\u3000", "Yeni"},  // Unicode white space, not only ASCII
      {"İç  boşluk", "İç  boşluk"},
  };
  for (const auto& d : durumlar) {
    AdlandirmaDurumu durum{"n", d.ad, "Eski", true};
    EXPECT_EQ(yeni_ad_belirle(durum), d.beklenen) << d.ad;
  }
}

TEST(Adlandirma, AcilistaOdakAlandadirEnterKaydetGibiOnaylar) {
  AdDiyalogu d("Not");
  EXPECT_TRUE(d.durum.odak_istendi);
  // ImGui selects the whole text of a field that gets the keyboard focus, so typing replaces it.
  d.yaz("  Alışveriş listesi  ");
  EXPECT_EQ(d.durum.ad, "  Alışveriş listesi  ") << "typing reaches the field without a click";
  EXPECT_EQ(d.cevap.sonuc, PencereSonucu::ACIK);
  d.tus(TUS_GIRIS);
  EXPECT_EQ(d.cevap.sonuc, PencereSonucu::KARAR);
  EXPECT_EQ(d.cevap.ad, "Alışveriş listesi");
}

TEST(Adlandirma, KaydetVeVazgecDugmeleri) {
  {
    AdDiyalogu d("  Alışveriş listesi  ");
    d.tikla("Kaydet");
    EXPECT_EQ(d.cevap.sonuc, PencereSonucu::KARAR);
    EXPECT_EQ(d.cevap.ad, "Alışveriş listesi");
  }
  {
    AdDiyalogu d("Başlık");
    d.yaz("x");
    d.tikla("Vazgeç");
    EXPECT_EQ(d.cevap.sonuc, PencereSonucu::IPTAL);
  }
}

TEST(Adlandirma, EscapeVeDisariTiklamaIptalEder) {
  {
    AdDiyalogu d("Başlık");
    d.imgui.esc(true);
    d.kare();
    EXPECT_EQ(d.cevap.sonuc, PencereSonucu::IPTAL);
  }
  {
    AdDiyalogu d("Başlık");
    d.imgui.fare(ImVec2(10, 10), true);
    d.kare();
    EXPECT_EQ(d.cevap.sonuc, PencereSonucu::IPTAL);
  }
}

TEST(Adlandirma, YapistirilanYuzKarakterdenSeksenKalir) {
  AdDiyalogu d("");
  std::string yuz;
  for (int i = 0; i < 100; ++i) yuz += "ş";
  d.yaz(yuz.c_str());
  EXPECT_EQ(ilk_karakterler(d.durum.ad, 1000).size(), d.durum.ad.size());
  EXPECT_EQ(d.durum.ad.size(), 160u) << "80 two-byte characters";
  EXPECT_TRUE(utf8_gecerli_mi(d.durum.ad));
  // The field's own buffer is cut too, so a further key press cannot bring the rest back.
  EXPECT_EQ(ImGui::GetCurrentContext()->InputTextState.CurLenA, 160);
  d.yaz("z");
  EXPECT_EQ(d.durum.ad.size(), 160u);
  EXPECT_EQ(d.durum.ad.find('z'), std::string::npos);
}

TEST(Adlandirma, UzunEskiBaslikIlkKaredeKesilir) {
  std::string uzun(120, 'a');
  AdDiyalogu d(uzun);
  EXPECT_EQ(d.durum.ad, std::string(80, 'a'));
  EXPECT_EQ(d.durum.eski_ad, uzun);
}

// Every opening starts fresh: the title is selected again and typing replaces it, whatever the
// previous rename left in ImGui's field state (cursor, selection, undo) and however it ended.
TEST(Adlandirma, HerAcilisAlaniYenidenSecer) {
  DiyalogSurucusu d;
  std::optional<AdlandirmaDurumu> durum;
  AdlandirmaCevabi cevap;
  d.ciz = [&] {
    if (!durum) return;
    cevap = adlandirma_penceresi_goster(d.ui, *durum);
    if (cevap.sonuc != PencereSonucu::ACIK) durum.reset();  // the owner drops the state
  };
  const auto ac = [&](const char* baslik) {
    NotKaydi k;
    k.kimlik = "n1";
    k.baslik = baslik;
    durum = adlandirma_baslat(k);
    d.kareler(3);
  };
  const std::function<void()> bitirenler[] = {
      [&] { d.tus(TUS_GIRIS); },
      [&] { d.tikla("Vazgeç"); },
      [&] {
        d.imgui.esc(true);
        d.kare();
        d.imgui.esc(false);
      },
  };
  for (int tur = 0; tur < 3; ++tur) {
    for (const auto& bitir : bitirenler) {
      ac("Eski başlık");
      d.yaz("Yeni");
      ASSERT_TRUE(durum);
      EXPECT_EQ(durum->ad, "Yeni") << "round " << tur;
      bitir();
      EXPECT_FALSE(durum);
      d.kareler(2);
    }
  }
}

// Titles written elsewhere (another computer, a collaborator) may hold characters beyond U+FFFF,
// which ImGui 1.86's 16-bit buffer cannot hold: an edit keeps them byte for byte and stores no
// NUL byte.
TEST(Adlandirma, TemelAralikDisiKarakterlerDuzenlemedeKalir) {
  const std::string basliklar[] = {"Plan 🎉 parti", "🎂🎈🎂 \xEE\x80\x80 özel alan 🎈",
                                   "\xEE\x80\x80\xEE\x80\x81🎉"};
  for (const std::string& baslik : basliklar) {
    AdDiyalogu d(baslik);
    ImGui::GetIO().KeyMap[ImGuiKey_End] = imgui_tus_indeksi(TUS_SONA);
    d.tus(TUS_SONA);
    d.yaz(" 2");
    EXPECT_EQ(d.durum.ad, baslik + " 2");
    d.tus(TUS_GIRIS);
    EXPECT_EQ(d.cevap.ad, baslik + " 2");
  }
}

// A paste goes through the same path: emoji survive, and a line break in the one-line title
// becomes a space rather than gluing the words around it.
TEST(Adlandirma, YapistirilanMetinKarakterleriniVeSozcukAraliginiKorur) {
  static std::string pano;
  struct Durum {
    const char* pano;
    const char* beklenen;
  };
  const Durum durumlar[] = {
      {"📝🎨", "📝🎨"},
      {"Satır bir\nSatır iki", "Satır bir Satır iki"},
      {"Bir\r\nİki\rÜç", "Bir İki Üç"},
      {"\xEE\x80\x80 ve 🎉", "\xEE\x80\x80 ve 🎉"},
  };
  for (const auto& durum : durumlar) {
    AdDiyalogu d("Eski 🎉");  // selected as the dialog opens: the paste replaces it
    ImGuiIO& io = ImGui::GetIO();
    pano = durum.pano;
    io.GetClipboardTextFn = [](void*) { return pano.c_str(); };
    io.KeyMap[ImGuiKey_V] = 'v';
    io.KeyCtrl = true;
    d.tus('v');
    EXPECT_EQ(d.durum.ad, durum.beklenen) << durum.pano;
  }
}
