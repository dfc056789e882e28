// The join-by-link window drawn headless: which texts are recognised, when the error line shows,
// when "Katıl" acts, and the window as the shell opens it from a command-line link.
#include "uygulama/katilma_penceresi.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "arayuz/tema.h"
#include "depo/gecici_depo.h"
#include "pencereler/diyalog_surucusu.h"
#include "uygulama/acik_pencere.h"
#include "uygulama/komut_satiri.h"

namespace {

const std::string ODA = "AbCdEfGhIjKlMnOpQrSt";                          // 20 letters and digits
const std::string ANAHTAR = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8";  // 32 bytes, base64url
const std::string JETON = ODA + "." + ANAHTAR;
const std::string MESAJ =
    "Velmor'de birlikte çizelim: \"Plan\"\nhttps://velmor.example/#" + JETON + "\nGörüşürüz";

struct KatilmaSurucusu : DiyalogSurucusu {
  std::string baglanti;
  Komutlar komutlar;
  bool acik = true;

  KatilmaSurucusu() {
    ciz = [this] {
      icerik_ciz(440, [&] {
        const auto anahtar = katilma_icerigi_ciz(ui, baglanti);
        katilma_dugmeleri_ciz(anahtar, komutlar, acik);
      });
    };
  }
  // The room id of the single OdayaKatil pushed so far; empty when there is none.
  std::string katilinan_oda() const {
    if (komutlar.size() != 1) return "";
    const auto* k = std::get_if<komut::OdayaKatil>(&komutlar[0]);
    return k ? k->anahtar.oda : "";
  }
};

}  // namespace

TEST(KatilmaPenceresi, MetinTablosu) {
  struct Durum {
    const char* ad;
    std::string metin;
    std::optional<std::string> oda;  // the room recognised
    bool hata;                       // "Bağlantı tanınmadı." shown
  };
  const Durum durumlar[] = {
      {"boş", "", std::nullopt, false},
      {"yalnız boşluk", "  \n\t ", std::nullopt, false},
      {"mesajın içindeki bağlantı", MESAJ, ODA, false},
      {"adressiz jeton", JETON, ODA, false},
      {"başka sunucu", "https://baska.example.org/x/#" + JETON, ODA, false},
      {"15 karakterlik oda", "https://velmor.example/#" + ODA.substr(0, 15) + "." + ANAHTAR,
       std::nullopt, true},
      {"42 karakterlik anahtar", ODA + "." + ANAHTAR.substr(0, 42), std::nullopt, true},
      {"rastgele metin", "merhaba", std::nullopt, true},
  };
  for (const Durum& d : durumlar) {
    const KatilmaCozumu c = katilma_metni_coz(d.metin);
    EXPECT_EQ(c.anahtar ? std::optional(c.anahtar->oda) : std::nullopt, d.oda) << d.ad;
    EXPECT_EQ(c.taninmadi, d.hata) << d.ad;

    // The window: the error line and whether "Katıl" acts follow the same decision.
    KatilmaSurucusu s;
    s.baglanti = d.metin;
    s.kareler(2);
    EXPECT_EQ(s.gosterildi(TANINMADI_METNI), d.hata) << d.ad;
    s.tikla("Katıl");
    EXPECT_EQ(s.katilinan_oda(), d.oda.value_or("")) << d.ad;
    EXPECT_EQ(s.acik, !d.oda) << d.ad;
    EXPECT_EQ(s.baglanti, d.metin) << d.ad;
  }
}

TEST(KatilmaPenceresi, YazilanMetneGoreKatilAcilirVazgecKapatir) {
  KatilmaSurucusu s;
  s.kareler(2);
  EXPECT_TRUE(s.gosterildi("Arkadaşınızın gönderdiği bağlantıyı yapıştırın (Ctrl+V)."));
  s.tikla("##baglanti");
  s.yaz("https://velmor.example/#");
  EXPECT_TRUE(s.gosterildi(TANINMADI_METNI));
  s.yaz(JETON.c_str());
  EXPECT_EQ(s.baglanti, "https://velmor.example/#" + JETON);
  EXPECT_FALSE(s.gosterildi(TANINMADI_METNI));
  s.tikla("Vazgeç");
  EXPECT_FALSE(s.acik);
  EXPECT_TRUE(s.komutlar.empty());
}

TEST(KatilmaPenceresi, KomutSatirindanAcilincaAlanDoluKatilEtkin) {
  const std::vector<std::string> argumanlar = {"--bilinmeyen", MESAJ};
  const auto baglanti = baglanti_argumani_bul(argumanlar);
  ASSERT_EQ(baglanti, MESAJ);
  GeciciDepo gecici;
  DiyalogSurucusu s;
  Komutlar komutlar;
  Tema tema = Tema::SISTEM;
  AcikPencere pencere = pencere::OrtakNotaKatil{*baglanti};
  bool acik = true;
  s.ciz = [&] { acik = pencere_goster(pencere, s.ui, gecici.depo, komutlar, tema); };
  // A new modal is hidden in its first frame and takes its height in the next ones.
  s.kareler(3);
  EXPECT_EQ(std::get<pencere::OrtakNotaKatil>(pencere).baglanti, MESAJ);
  s.tikla("Katıl");
  EXPECT_FALSE(acik);
  ASSERT_EQ(komutlar.size(), 1u);
  const auto* k = std::get_if<komut::OdayaKatil>(&komutlar[0]);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->anahtar.oda, ODA);
  EXPECT_EQ(oda_anahtar_metni_yaz(k->anahtar), ANAHTAR);
}

// A long message pasted into the field wraps at its spaces, so it is not shown as one line
// scrolled to its end; the link itself, longer than a line, stays whole and is still found.
TEST(KatilmaPenceresi, UzunMesajSatirlaraSarilirBaglantiBozulmaz) {
  KatilmaSurucusu s;
  s.kareler(2);
  s.tikla("##baglanti");
  const std::string uzun = "Merhaba, bu akşam birlikte çizmek için şu bağlantıyı kullanabilirsin, "
                           "ben de birazdan katılacağım: https://velmor.example/#" + JETON +
                           " görüşmek üzere, iyi çalışmalar dilerim";
  s.yaz(uzun.c_str());
  s.kare();
  EXPECT_NE(s.baglanti, uzun);
  std::string bosluklu = s.baglanti;
  std::replace(bosluklu.begin(), bosluklu.end(), '\n', ' ');
  EXPECT_EQ(bosluklu, uzun) << "only spaces became line breaks";
  EXPECT_NE(s.baglanti.find("https://velmor.example/#" + JETON), std::string::npos);
  const float genislik = 440 - 2 * ImGui::GetStyle().FramePadding.x;
  size_t bas = 0;
  while (bas <= s.baglanti.size()) {
    const size_t son = std::min(s.baglanti.find('\n', bas), s.baglanti.size());
    const std::string satir = s.baglanti.substr(bas, son - bas);
    if (satir.find(' ') != std::string::npos) {  // a line of one word may be wider
      EXPECT_LE(ImGui::CalcTextSize(satir.c_str()).x, genislik) << satir;
    }
    bas = son + 1;
  }
  s.tikla("Katıl");
  EXPECT_EQ(s.katilinan_oda(), ODA);
}
