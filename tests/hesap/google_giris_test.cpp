// Google sign-in end to end against the fake Google and the fake server, with the fake browser.
#include "hesap/google_giris.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <thread>

#include "destek/ortam_degiskeni.h"
#include "hesap/giris_test_ortak.h"
#include "hesap/hesap_test_ortak.h"
#include "hesap/sorgu.h"
#include "hesap/sunucu.h"
#include "sahte_sunucu/sahte_tarayici.h"

using nlohmann::json;

// posix_spawn below hands the test process's environment to the child, so the separate fake
// browser sees the same variables as the test.
extern char** environ;

// Unreserved characters (letters, digits and -._~) pass through. Every other byte, including a
// space and each byte of a multi-byte UTF-8 character, becomes %XX with uppercase hex. For
// example, "ş" is the bytes C5 9F.
TEST(YuzdeKodla, AyrilmisKarakterlerKalir) {
  EXPECT_EQ(yuzde_kodla("http://127.0.0.1:8080"), "http%3A%2F%2F127.0.0.1%3A8080");
  EXPECT_EQ(yuzde_kodla("openid email profile"), "openid%20email%20profile");
  EXPECT_EQ(yuzde_kodla("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(yuzde_kodla("ş+/="), "%C5%9F%2B%2F%3D");
}

// The rules for reading one query value. '+' is a space and %XX is decoded. Names match
// case-sensitively, and the first of repeated names wins. A name without '=' has no value.
// Malformed escapes stay as written, lowercase hex decodes, invalid UTF-8 becomes U+FFFD, and an
// empty value is still a value.
TEST(SorguDegeri, CozmeKurallari) {
  EXPECT_EQ(sorgu_degeri_bul("state=a%2Bb+c&code=1", "state"), "a+b c");
  EXPECT_EQ(sorgu_degeri_bul("State=x&state=y", "state"), "y");
  EXPECT_EQ(sorgu_degeri_bul("state=1&state=2", "state"), "1");
  EXPECT_EQ(sorgu_degeri_bul("state&code=5", "state"), std::nullopt);
  EXPECT_EQ(sorgu_degeri_bul("code=5", "state"), std::nullopt);
  EXPECT_EQ(sorgu_degeri_bul("", "state"), std::nullopt);
  EXPECT_EQ(sorgu_degeri_bul("x=%zz%4", "x"), "%zz%4");
  EXPECT_EQ(sorgu_degeri_bul("x=%c5%9F", "x"), "ş");
  // A lone 0xFF byte is not UTF-8, so it is replaced by the three bytes of the replacement
  // character.
  EXPECT_EQ(sorgu_degeri_bul("x=%FF", "x"), "\xEF\xBF\xBD");
  EXPECT_EQ(sorgu_degeri_bul("st%61te=1", "state"), std::nullopt);  // names are not decoded
  EXPECT_EQ(sorgu_degeri_bul("a=1&x=", "x"), "");
}

// The body length differs by outcome: 193 bytes for the completion page and 194 for the cancel
// page. Content-Length must match it, and the headers must appear exactly in this order.
TEST(GirisSayfasi, Baytlar) {
  // The fixed reply for any request on the loopback port that is not the redirect; its size is
  // pinned at 64 bytes.
  EXPECT_EQ(GIRIS_REDDI.size(), 64u);
  for (bool kod : {true, false}) {
    std::string y = giris_sayfasi_yaz(kod);
    size_t bas = y.find("\r\n\r\n") + 4;
    std::string sayfa = y.substr(bas);
    EXPECT_EQ(sayfa.size(), kod ? 193u : 194u);
    EXPECT_EQ(y.substr(0, bas),
              "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                  std::to_string(sayfa.size()) + "\r\nConnection: close\r\n\r\n");
    EXPECT_NE(sayfa.find(kod ? "<h2>Oturum açma tamamlandı</h2>" : "<h2>Oturum açma iptal edildi</h2>"),
              std::string::npos);
    EXPECT_NE(sayfa.find("<p>Bu pencereyi kapatıp Velmor'a dönebilirsiniz.</p>"), std::string::npos);
  }
}

// The challenge is 43 characters, the unpadded base64url length of a SHA-256 digest, which fits
// the S256 method the authorization URL names. Two calls must differ in both the state and the
// verifier.
TEST(Pkce, Uzunluklar) {
  PkceDegerleri a = pkce_uret(), b = pkce_uret();
  EXPECT_EQ(a.dogrulayici.size(), 64u);
  EXPECT_EQ(a.meydan_okuma.size(), 43u);
  EXPECT_EQ(a.durum.size(), 22u);
  EXPECT_NE(a.durum, b.durum);
  EXPECT_NE(a.dogrulayici, b.dogrulayici);
}

namespace {

// The fake browser opens the authorization URL and follows the fake Google's redirect back to the
// loopback port. The client id and secret come from the fake Google's own settings. The destructor
// puts the sign-in durations back by writing an empty value.
class GirisTesti : public HesapTesti {
 protected:
  SahteTarayici tarayici;
  // Captures this, so every sign-in in a test goes through the fixture's one fake browser.
  TarayiciAcici acici = [this](const std::string& a) { return tarayici.ac(a); };

  GirisTesti() {
    ayar_yaz(depo, GOOGLE_ISTEMCI_KIMLIGI_AYARI, sunucu.google().istemci_kimligi);
    ayar_yaz(depo, GOOGLE_ISTEMCI_SIRRI_AYARI, sunucu.google().istemci_sirri);
    giris_sureleri_yaz({std::chrono::seconds(5), std::chrono::milliseconds(300)});
  }
  ~GirisTesti() override { giris_sureleri_yaz({}); }

  // Waits for the fake browser to finish before returning, so that its recorded replies and
  // redirect are complete when the test reads them.
  GirisSonucu giris_yap() {
    GirisSonucu r = google_ile_giris_yap(depo, acici);
    tarayici.bekle();
    return r;
  }
  bool hesap_ayari_yok() {
    return !ayar_oku(depo, "hesap_jeton") && !ayar_oku(depo, "hesap_eposta") &&
           !ayar_oku(depo, "hesap_kimlik");
  }
};

}  // namespace

TEST_F(GirisTesti, UctanUcaGirisAyarlariYazarVeAnahtarligiDenetler) {
  std::optional<GirisSonucu> sonuc;
  oturum_ac_isi(g.depo, acici, [&](GirisSonucu s) { sonuc = std::move(s); });
  tarayici.bekle();
  ASSERT_TRUE(sonuc && *sonuc) << (sonuc ? sonuc->hata() : "sonuç yok");
  EXPECT_EQ(**sonuc, "deneme@ornek.com");

  // value_or("") makes a missing token fail the size check instead of throwing.
  std::string jeton = ayar_metni_oku(depo, "hesap_jeton").value_or("");
  EXPECT_EQ(jeton.size(), 64u);
  EXPECT_EQ(ayar_metni_oku(depo, "hesap_eposta"), "deneme@ornek.com");
  // The stored account id must be the one the fake server tied to the new token.
  EXPECT_EQ(ayar_metni_oku(depo, "hesap_kimlik"), jeton_sahibi(sunucu.depo(), jeton));
  EXPECT_EQ(ayar_metni_oku(depo, "ad"), "Deneme Kişi");
  // Signing in does not set up the keychain; its state stays Kurulmamis.
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kurulmamis);

  // The authorization URL: its fields in order.
  std::regex bicim(
      "http://127\\.0\\.0\\.1:\\d+/auth\\?client_id=velmor-test-istemci"
      "&redirect_uri=http%3A%2F%2F127\\.0\\.0\\.1%3A(\\d+)&response_type=code"
      "&scope=openid%20email%20profile&code_challenge=[A-Za-z0-9_-]{43}"
      "&code_challenge_method=S256&state=[A-Za-z0-9_-]{22}&prompt=select_account");
  std::smatch m;
  std::string adres = tarayici.acilan_adres();
  ASSERT_TRUE(std::regex_match(adres, m, bicim)) << adres;
  std::string port = m[1];

  // The browser saw the completion page; the token request carried its fields in order.
  ASSERT_EQ(tarayici.yanitlar().size(), 1u);
  EXPECT_EQ(tarayici.yanitlar()[0], giris_sayfasi_yaz(true));
  auto kayitlar = sunucu.kayitlar();
  // The first recorded request to the fake Google's token endpoint.
  auto jeton_istegi = std::find_if(kayitlar.begin(), kayitlar.end(),
                                   [](const IstekKaydi& k) { return k.hedef == "/token"; });
  ASSERT_NE(jeton_istegi, kayitlar.end());
  EXPECT_EQ(jeton_istegi->icerik_turu, "application/x-www-form-urlencoded");
  // Form-encoded, in this order: the code the fake Google issued, the client credentials, the same
  // redirect URI with the same port, and a 64-character verifier.
  EXPECT_TRUE(std::regex_match(
      jeton_istegi->govde,
      std::regex("code=4%2F[0-9a-f]{24}&client_id=velmor-test-istemci&client_secret=velmor-test-sirri"
                 "&redirect_uri=http%3A%2F%2F127\\.0\\.0\\.1%3A" + port +
                 "&grant_type=authorization_code&code_verifier=[A-Za-z0-9_-]{64}")))
      << jeton_istegi->govde;
  auto giris = sunucu.govdeler("giris");
  ASSERT_EQ(giris.size(), 1u);
  // The server sign-in names the client "windows" and sends no account token.
  EXPECT_EQ(giris[0]["istemci"], "windows");
  EXPECT_FALSE(giris[0].contains("jeton"));
}

TEST_F(GirisTesti, YanlisDurumReddedilirBeklemeSurer) {
  // Four requests reach the loopback port before the real redirect: a wrong state, an unrelated
  // path, an empty request, and bytes that are not a request line. Each gets GIRIS_REDDI and the
  // wait goes on, so the fifth reply is the completion page.
  tarayici.once_gonder = {"GET /?state=yanlis&code=sahte HTTP/1.1\r\n\r\n",
                          "GET /favicon.ico HTTP/1.1\r\n\r\n", "", "\xff\xfe /?x HTTP/1.1\r\n\r\n"};
  auto r = giris_yap();
  ASSERT_TRUE(r) << r.hata();
  EXPECT_EQ(*r, "deneme@ornek.com");
  auto y = tarayici.yanitlar();
  ASSERT_EQ(y.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(y[i], GIRIS_REDDI) << i;
  EXPECT_EQ(y[4], giris_sayfasi_yaz(true));
}

// Local clients that connect to the loopback port and send nothing hold no other connection: the
// browser's redirect that comes after twelve of them (within the listen backlog: they are all
// connected before the sign-in starts to wait), all still open, is served. Each of them may
// take longer than the whole sign-in to send its line, so served one at a time the first alone
// would outlast it.
TEST_F(GirisTesti, BosBaglantilarYonlendirmeyiBekletmez) {
  // Longer durations than the fixture's, so a pass depends on the idle connections not being
  // served one after another.
  giris_sureleri_yaz({std::chrono::seconds(10), std::chrono::seconds(30)});
  std::vector<int> bos;
  // Opens twelve idle connections to the redirect port, then lets the fake browser go.
  TarayiciAcici bos_baglantili = [&](const std::string& adres) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(yonlendirme_portu(adres)));
    for (int i = 0; i < 12; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
      bos.push_back(fd);
    }
    return tarayici.ac(adres);
  };
  auto r = google_ile_giris_yap(depo, bos_baglantili);
  tarayici.bekle();
  // Closed only after the sign-in has ended, so all twelve stayed open throughout it.
  for (int fd : bos) ::close(fd);
  ASSERT_TRUE(r) << r.hata();
  EXPECT_EQ(*r, "deneme@ornek.com");
  ASSERT_EQ(tarayici.yanitlar().size(), 1u);
  EXPECT_EQ(tarayici.yanitlar()[0], giris_sayfasi_yaz(true));
}

TEST_F(GirisTesti, DurumYuzdeKodluGelseDeEslesir) {
  // The fake browser percent-encodes the state in its redirect; the sign-in must decode it before
  // comparing.
  tarayici.durumu_yuzdele = true;
  auto r = giris_yap();
  ASSERT_TRUE(r) << r.hata();
  EXPECT_EQ(*r, "deneme@ornek.com");
  EXPECT_NE(tarayici.yonlendirme().find("state="), std::string::npos);
}

TEST_F(GirisTesti, IptalSayfasiGosterilirHicbirSeyYazilmaz) {
  SahteGoogleAyari ayar = sunucu.google();
  // The fake Google refuses and redirects without a code. The result is a success with no value:
  // the cancel page is shown, nothing is stored, and no token request is made.
  ayar.reddet = true;
  sunucu.google_yaz(ayar);
  auto r = giris_yap();
  ASSERT_TRUE(r) << r.hata();
  EXPECT_FALSE(r->has_value());
  ASSERT_EQ(tarayici.yanitlar().size(), 1u);
  EXPECT_EQ(tarayici.yanitlar()[0], giris_sayfasi_yaz(false));
  EXPECT_TRUE(hesap_ayari_yok());
  EXPECT_EQ(sunucu.istek_sayisi("/token"), 0u);
}

TEST_F(GirisTesti, IstemciKimligiYoksaTarayiciAcilmaz) {
  // Writing nullptr removes the setting.
  ayar_yaz(depo, GOOGLE_ISTEMCI_KIMLIGI_AYARI, nullptr);
  bool acildi = false;
  auto r = google_ile_giris_yap(depo, [&](const std::string&) {
    acildi = true;
    return std::optional<std::string>();
  });
  ASSERT_FALSE(r);
  EXPECT_EQ(r.hata(), GOOGLE_AYARSIZ_METNI);
  EXPECT_FALSE(acildi);
  // No request reached either fake service.
  EXPECT_TRUE(sunucu.kayitlar().empty());
}

// A Google test address that is set but refused must not send the user to the real Google page:
// the sign-in ends at once, before any browser or request.
TEST_F(GirisTesti, ReddedilenTestAdresindeTarayiciAcilmaz) {
  // An address that test_adresi_hatasi refuses; the sign-in must end with exactly that error text.
  OrtamDegiskeni google(TEST_GOOGLE_DEGISKENI, "http://ornek.com/google");
  bool acildi = false;
  auto r = google_ile_giris_yap(depo, [&](const std::string&) {
    acildi = true;
    return std::optional<std::string>();
  });
  ASSERT_FALSE(r);
  EXPECT_EQ(r.hata(), test_adresi_hatasi().value_or(""));
  EXPECT_FALSE(acildi);
  EXPECT_TRUE(sunucu.kayitlar().empty());
}

TEST_F(GirisTesti, TarayiciAcilamazsaVeyaDonmezse) {
  // The opener's own error is prefixed with "tarayıcı açılamadı: ".
  auto r = google_ile_giris_yap(depo, [](const std::string&) {
    return std::optional<std::string>("xdg-open başlatılamadı");
  });
  EXPECT_EQ(r.hata(), "tarayıcı açılamadı: xdg-open başlatılamadı");

  // A 400 ms wait for a browser that never calls back ends in the timeout text and stores nothing.
  giris_sureleri_yaz({std::chrono::milliseconds(400), std::chrono::milliseconds(300)});
  tarayici.geri_donme = true;
  auto z = giris_yap();
  ASSERT_FALSE(z);
  EXPECT_EQ(z.hata(), "Google girişi zaman aşımına uğradı");
  EXPECT_TRUE(hesap_ayari_yok());
}

TEST_F(GirisTesti, PkceDenetimiBozulursaJetonAlinamaz) {
  SahteGoogleAyari ayar = sunucu.google();
  // With the challenge broken, the fake Google refuses the verifier, so the token request fails
  // with HTTP 400 before any server sign-in.
  ayar.meydan_okumayi_boz = true;
  sunucu.google_yaz(ayar);
  auto r = giris_yap();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.hata(), "Google jetonu alınamadı: HTTP 400");
  EXPECT_TRUE(hesap_ayari_yok());
  EXPECT_EQ(sunucu.istek_sayisi("giris"), 0u);
  // The page was already shown: the failure reaches the user only through the caller.
  EXPECT_EQ(tarayici.yanitlar().at(0), giris_sayfasi_yaz(true));
}

// A non-success status, a reply without a string id_token, and a body that is not JSON each end
// the sign-in. They are checked by prefix because the text may carry more after it.
TEST_F(GirisTesti, JetonUcuHatalari) {
  struct Durum {
    Ariza ariza;
    std::string baslangic;
  } durumlar[] = {
      {Ariza::yanit(500), "Google jetonu alınamadı: HTTP 500"},
      {Ariza::yanit(200, json::object()), "Google kimlik jetonu dönmedi"},
      {Ariza::yanit(200, json{{"id_token", 5}}), "Google kimlik jetonu dönmedi"},
      {Ariza::json_olmayan(200), GOOGLE_YANITI_OKUNAMADI},
  };
  for (Durum& d : durumlar) {
    sunucu.ariza_ekle("/token", d.ariza);
    auto r = giris_yap();
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.hata().starts_with(d.baslangic)) << r.hata();
  }
  EXPECT_TRUE(hesap_ayari_yok());
}

// The server's sign-in replies, each mapped to its user text. A 200 with a token that is not
// exactly 64 characters, a non-string token, or a cut reply all count as invalid. After each case
// nothing is stored.
TEST_F(GirisTesti, GirisYanitiHatalari) {
  struct Durum {
    Ariza ariza;
    const char* metin;
  } durumlar[] = {
      {Ariza::yanit(401, json{{"hata", "google"}}), "Google hesabı doğrulanamadı"},
      {Ariza::yanit(429), "Çok fazla deneme, biraz sonra yeniden deneyin"},
      {Ariza::yanit(503), "Google ile giriş şu an kapalı"},
      {Ariza::yanit(500, json{{"hata", "gizli"}}), "Sunucu hatası (500)"},
      {Ariza::yanit(200, json{{"jeton", std::string(63, 'a')}}), "Sunucu yanıtı geçersiz"},
      {Ariza::yanit(200, json{{"jeton", std::string(65, 'a')}}), "Sunucu yanıtı geçersiz"},
      {Ariza::yanit(200, json{{"jeton", 5}}), "Sunucu yanıtı geçersiz"},
      {Ariza::kesik(), "Sunucu yanıtı geçersiz"},
  };
  for (Durum& d : durumlar) {
    sunucu.ariza_ekle("giris", d.ariza);
    auto r = giris_yap();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.hata(), d.metin);
    EXPECT_TRUE(hesap_ayari_yok());
  }
}

TEST_F(GirisTesti, GirisYanitindakiAlanlar) {
  // A stale account id; a reply without one must clear it.
  ayar_yaz(depo, "hesap_kimlik", "eski");
  std::string jeton(64, 'j');
  // The name is stored trimmed and cut to 24 characters. "Uzun Bir Ad Soyad Daha Da Uzun" becomes
  // "Uzun Bir Ad Soyad Daha D".
  sunucu.ariza_ekle("giris", Ariza::yanit(200, json{{"jeton", jeton}, {"ad", "  Uzun Bir Ad Soyad Daha Da Uzun  "}}));
  auto r = giris_yap();
  ASSERT_TRUE(r) << r.hata();
  EXPECT_EQ(*r, std::nullopt);  // no e-mail in the reply
  EXPECT_EQ(ayar_metni_oku(depo, "hesap_jeton"), jeton);
  EXPECT_FALSE(ayar_oku(depo, "hesap_eposta"));
  EXPECT_FALSE(ayar_oku(depo, "hesap_kimlik"));
  EXPECT_EQ(ayar_metni_oku(depo, "ad"), "Uzun Bir Ad Soyad Daha D");

  // An empty e-mail comes back as "", not as no value, and a name already stored is kept.
  sunucu.ariza_ekle("giris", Ariza::yanit(200, json{{"jeton", jeton}, {"eposta", ""}, {"ad", "Yeni"}}));
  r = giris_yap();
  ASSERT_TRUE(r) << r.hata();
  EXPECT_EQ(*r, "");
  EXPECT_EQ(ayar_metni_oku(depo, "ad"), "Uzun Bir Ad Soyad Daha D");  // never replaced
}

// The same sign-in with the fake browser as its own process, started as the platform layer starts
// xdg-open (an argument vector, no shell).
TEST_F(GirisTesti, AyriSurectekiSahteTarayiciIle) {
  // Returns an error text only if the spawn fails. Otherwise it returns no value, and the sign-in
  // waits for the child process's redirect.
  auto r = google_ile_giris_yap(depo, [](const std::string& adres) -> std::optional<std::string> {
    std::string program = SAHTE_XDG_OPEN;
    std::string arguman = adres;
    char* argv[] = {program.data(), arguman.data(), nullptr};
    pid_t cocuk = 0;
    if (posix_spawn(&cocuk, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
      return "başlatılamadı";
    }
    // A detached thread reaps the child so that the opener can return at once.
    std::thread([cocuk] { waitpid(cocuk, nullptr, 0); }).detach();
    return std::nullopt;
  });
  ASSERT_TRUE(r) << r.hata();
  EXPECT_EQ(*r, "deneme@ornek.com");
  EXPECT_EQ(ayar_metni_oku(depo, "hesap_jeton").value_or("").size(), 64u);
}
