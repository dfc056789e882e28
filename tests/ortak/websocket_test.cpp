#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "ham_ws_sunucu.h"
#include "ortak/websocket.h"
#include "sahte_sunucu/tls_sunucu.h"
#include "sahte_sunucu/yavas_hat.h"

using namespace std::chrono_literals;

namespace {

TEST(SoketAdresi, TabanAdrestenCozulur) {
  struct Durum {
    const char* taban;
    bool tls;
    const char* makine;
    uint16_t port;
    const char* host;
    const char* adres;
  };
  const Durum durumlar[] = {
      {"https://ornek.com", true, "ornek.com", 443, "ornek.com", "wss://ornek.com/ws"},
      {"https://ornek.com/", true, "ornek.com", 443, "ornek.com", "wss://ornek.com//ws"},
      {"https://ornek.com:8443", true, "ornek.com", 8443, "ornek.com:8443", "wss://ornek.com:8443/ws"},
      {"http://127.0.0.1:5000", false, "127.0.0.1", 5000, "127.0.0.1:5000", "ws://127.0.0.1:5000/ws"},
      {"http://127.0.0.1:99999", false, "127.0.0.1", 443, "127.0.0.1:99999", "ws://127.0.0.1:99999/ws"},
      {"https://ornek.com:abc", true, "ornek.com", 443, "ornek.com:abc", "wss://ornek.com:abc/ws"},
      {"http://[::1]:7000", false, "::1", 7000, "[::1]:7000", "ws://[::1]:7000/ws"},
      {"ornek", true, "", 443, "", "ornek/ws"},
  };
  for (const Durum& d : durumlar) {
    const SoketAdresi a = soket_adresi_coz(d.taban);
    EXPECT_EQ(a.tls, d.tls) << d.taban;
    EXPECT_EQ(a.ana_makine, d.makine) << d.taban;
    EXPECT_EQ(a.port, d.port) << d.taban;
    EXPECT_EQ(a.host_basligi, d.host) << d.taban;
    EXPECT_EQ(a.adres, d.adres) << d.taban;
  }
}

// The upgrade reply's head is read a byte at a time: a frame that came in the same bytes as the
// 101 reply is still the first message read.
TEST(WebSoket, YukseltmeYanitiylaGelenCerceveOkunur) {
  HamWsSunucu sunucu([](HamWsSunucu& s, int fd) {
    if (!s.el_sikis(fd, HamWsSunucu::cerceve(0x1, "hemen") + HamWsSunucu::cerceve(0x1, "sonra")))
      return;
    HamWsSunucu::cerceve_oku(fd);  // until the client goes
  });
  auto soket = websocket_baglan(sunucu.adres());
  ASSERT_TRUE(soket) << soket.hata().aciklama;
  SoketOkumasi o = websocket_oku(**soket, 20s);
  EXPECT_EQ(o.tur, OkumaTuru::Metin);
  EXPECT_EQ(o.metin, "hemen");
  o = websocket_oku(**soket, 20s);
  EXPECT_EQ(o.tur, OkumaTuru::Metin);
  EXPECT_EQ(o.metin, "sonra");
}

TEST(WebSoket, MetinGiderGelirYalnizGerekliBasliklarla) {
  HamWsSunucu sunucu([](HamWsSunucu& s, int fd) {
    if (!s.el_sikis(fd)) return;
    auto gelen = HamWsSunucu::cerceve_oku(fd);
    if (!gelen) return;
    HamWsSunucu::yaz(fd, HamWsSunucu::cerceve(0x1, "yanıt: " + gelen->second));
    HamWsSunucu::yaz(fd, HamWsSunucu::cerceve(0x8, ""));
    HamWsSunucu::cerceve_oku(fd);  // the client's answering close frame
  });
  auto soket = websocket_baglan(sunucu.adres());
  ASSERT_TRUE(soket) << soket.hata().aciklama;
  ASSERT_TRUE(websocket_gonder(**soket, "{\"islem\":\"katil\"}"));
  SoketOkumasi o = websocket_oku(**soket, 20s);
  EXPECT_EQ(o.tur, OkumaTuru::Metin);
  EXPECT_EQ(o.metin, "yanıt: {\"islem\":\"katil\"}");
  EXPECT_EQ(websocket_oku(**soket, 20s).tur, OkumaTuru::Kapandi);
  EXPECT_FALSE(websocket_gonder(**soket, "x"));

  const std::string& istek = sunucu.istek;
  EXPECT_TRUE(istek.starts_with("GET /ws HTTP/1.1\r\n")) << istek;
  EXPECT_NE(istek.find("Host: 127.0.0.1:" + std::to_string(sunucu.port) + "\r\n"), std::string::npos);
  EXPECT_NE(istek.find("Sec-WebSocket-Version: 13\r\n"), std::string::npos);
  EXPECT_EQ(istek.find("User-Agent"), std::string::npos) << istek;
  EXPECT_EQ(istek.find("Origin"), std::string::npos);
}

// A 3 MB message dribbling in over many waits of 60 ms arrives whole.
TEST(WebSoket, ParcaParcaGelenCerceveKaybolmaz) {
  std::string buyuk(3'000'000, 'a');
  for (size_t i = 0; i < buyuk.size(); i += 997) buyuk[i] = static_cast<char>('b' + i % 20);
  // Each piece goes out only after the client's wait has ended empty since the last one.
  std::atomic<int> bos = 0;
  HamWsSunucu sunucu([&](HamWsSunucu& s, int fd) {
    if (!s.el_sikis(fd)) return;
    const std::string cerceve = HamWsSunucu::cerceve(0x1, buyuk);
    for (size_t i = 0; i < cerceve.size(); i += 100'000) {
      const int once = bos.load();
      if (!HamWsSunucu::yaz(fd, cerceve.substr(i, 100'000))) return;
      if (i + 100'000 >= cerceve.size()) break;
      const auto son = std::chrono::steady_clock::now() + 20s;  // a guard
      while (bos.load() == once && std::chrono::steady_clock::now() < son)
        std::this_thread::sleep_for(1ms);
    }
    HamWsSunucu::cerceve_oku(fd);  // until the client goes
  });
  auto soket = websocket_baglan(sunucu.adres());
  ASSERT_TRUE(soket) << soket.hata().aciklama;
  SoketOkumasi o;
  const auto son = std::chrono::steady_clock::now() + 60s;
  while ((o = websocket_oku(**soket, 60ms)).tur == OkumaTuru::Yok && std::chrono::steady_clock::now() < son) ++bos;
  ASSERT_EQ(o.tur, OkumaTuru::Metin);
  EXPECT_GE(bos, 29);
  EXPECT_TRUE(o.metin == buyuk);
}

TEST(WebSoket, SinirdanBuyukMesajOkumayiBitirir) {
  HamWsSunucu sunucu([](HamWsSunucu& s, int fd) {
    if (!s.el_sikis(fd)) return;
    HamWsSunucu::yaz(fd, HamWsSunucu::cerceve(0x1, std::string(1000, 'x'), WEBSOCKET_EN_BUYUK_MESAJ + 1));
    // Keeps the connection open after the client's close frame, as a misbehaving server might.
    while (HamWsSunucu::cerceve_oku(fd)) {
    }
  });
  auto soket = websocket_baglan(sunucu.adres());
  ASSERT_TRUE(soket) << soket.hata().aciklama;
  // The server never drops the connection: a read that waited for it would end empty-handed
  // (Yok) when its long guard runs out, not with the error.
  EXPECT_EQ(websocket_oku(**soket, 60s).tur, OkumaTuru::Hata);
  EXPECT_EQ(websocket_oku(**soket, 10ms).tur, OkumaTuru::Hata);
}

TEST(WebSoket, PingCerceveSayilirVeYanitlanir) {
  std::string pong;
  HamWsSunucu sunucu([&](HamWsSunucu& s, int fd) {
    if (!s.el_sikis(fd)) return;
    HamWsSunucu::yaz(fd, HamWsSunucu::cerceve(0x9, "p1"));
    if (auto c = HamWsSunucu::cerceve_oku(fd); c && c->first == 0xA) pong = c->second;
    HamWsSunucu::yaz(fd, HamWsSunucu::cerceve(0x1, "sonra"));
    while (HamWsSunucu::cerceve_oku(fd)) {
    }
  });
  auto soket = websocket_baglan(sunucu.adres());
  ASSERT_TRUE(soket) << soket.hata().aciklama;
  EXPECT_EQ(websocket_oku(**soket, 20s).tur, OkumaTuru::Diger);
  SoketOkumasi o = websocket_oku(**soket, 20s);
  EXPECT_EQ(o.tur, OkumaTuru::Metin);
  EXPECT_EQ(o.metin, "sonra");
  soket->reset();
  sunucu.is.join();
  sunucu.is = std::thread();
  EXPECT_EQ(pong, "p1");
}

TEST(WebSoket, KapatmaCercevesiDurumKodsuzGider) {
  std::optional<std::pair<uint8_t, std::string>> kapanis;
  std::promise<void> birak;
  HamWsSunucu sunucu([&, gidebilir = birak.get_future().share()](HamWsSunucu& s, int fd) {
    if (!s.el_sikis(fd)) return;
    kapanis = HamWsSunucu::cerceve_oku(fd);
    gidebilir.wait();  // neither answers the close nor drops the connection until told
  });
  auto soket = websocket_baglan(sunucu.adres());
  ASSERT_TRUE(soket) << soket.hata().aciklama;
  EXPECT_EQ(websocket_oku(**soket, 60ms).tur, OkumaTuru::Yok);  // a read pending meanwhile
  websocket_kapat(**soket);  // returns while the server still holds the connection
  birak.set_value();
  soket->reset();
  sunucu.is.join();
  sunucu.is = std::thread();
  ASSERT_TRUE(kapanis);
  EXPECT_EQ(kapanis->first, 0x8);
  EXPECT_EQ(kapanis->second, "");
}

// A text message is checked for UTF-8 whole, however its frames split it: an ill-formed one fails
// the connection with close code 1007 (also when its last frame is an empty continuation, which
// the frame-by-frame check of the library lets through), a well-formed one split inside a
// character arrives whole.
TEST(WebSoket, BozukUtf8MetinBaglantiyiBozar) {
  struct Durum {
    const char* ad;
    std::string cerceveler;
    OkumaTuru tur;
  };
  const std::string yarim = std::string("\x01\x01\xC3", 3);  // text, not final: the first byte of "À"
  const Durum durumlar[] = {
      {"tek cerceve", HamWsSunucu::cerceve(0x1, "\xC3"), OkumaTuru::Hata},
      {"bos son devam", yarim + std::string("\x80\x00", 2), OkumaTuru::Hata},
      {"son devam tamamlar", yarim + HamWsSunucu::cerceve(0x0, "\x80"), OkumaTuru::Metin},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    std::optional<std::pair<uint8_t, std::string>> kapanis;
    HamWsSunucu sunucu([&](HamWsSunucu& s, int fd) {
      if (!s.el_sikis(fd)) return;
      HamWsSunucu::yaz(fd, d.cerceveler);
      kapanis = HamWsSunucu::cerceve_oku(fd);
    });
    auto soket = websocket_baglan(sunucu.adres());
    ASSERT_TRUE(soket) << soket.hata().aciklama;
    const SoketOkumasi o = websocket_oku(**soket, 20s);
    EXPECT_EQ(o.tur, d.tur);
    if (d.tur == OkumaTuru::Metin) {
      EXPECT_EQ(o.metin, "\xC3\x80");
      websocket_kapat(**soket);
    } else {
      EXPECT_EQ(websocket_oku(**soket, 10ms).tur, OkumaTuru::Hata);
      EXPECT_FALSE(websocket_gonder(**soket, "x"));
    }
    soket->reset();
    sunucu.is.join();
    sunucu.is = std::thread();
    ASSERT_TRUE(kapanis);
    EXPECT_EQ(kapanis->first, 0x8);
    if (d.tur == OkumaTuru::Hata) {
      EXPECT_EQ(kapanis->second.substr(0, 2), "\x03\xEF");  // 1007
    }
  }
}

// Makes this process trust a certificate as an authority: OpenSSL reads SSL_CERT_FILE when the
// client loads the system's authorities. The machine's own stay untouched.
class GuvenilenSertifika {
 public:
  explicit GuvenilenSertifika(const std::string& pem)
      : dosya_(std::filesystem::temp_directory_path() /
               ("websocket_test_ca_" + std::to_string(::getpid()) + ".pem")) {
    std::ofstream(dosya_) << pem;
    if (const char* eski = std::getenv("SSL_CERT_FILE")) eski_ = eski;
    ::setenv("SSL_CERT_FILE", dosya_.c_str(), 1);
  }
  ~GuvenilenSertifika() {
    if (eski_) ::setenv("SSL_CERT_FILE", eski_->c_str(), 1);
    else ::unsetenv("SSL_CERT_FILE");
    std::filesystem::remove(dosya_);
  }

 private:
  std::filesystem::path dosya_;
  std::optional<std::string> eski_;
};

// Frames cross TLS both ways, and the server's close ends the TLS session with close_notify.
TEST(WebSoket, TlsUzerindenMetinGiderGelirKapanisBildirilir) {
  const std::string uzun(70'000, 'g');  // several TLS records, and frames of the layer's size
  HamWsSunucu sunucu([&](HamWsSunucu& s, int fd) {
    if (!s.el_sikis(fd)) return;
    std::string gelen;
    while (gelen.size() < uzun.size()) {
      auto c = HamWsSunucu::cerceve_oku(fd);
      if (!c) return;
      gelen += c->second;
    }
    HamWsSunucu::yaz(fd, HamWsSunucu::cerceve(0x1, "yanıt: " + gelen));
    HamWsSunucu::yaz(fd, HamWsSunucu::cerceve(0x8, ""));
    HamWsSunucu::cerceve_oku(fd);  // the client's answering close frame
  });
  SahteTlsAktarici tls(sunucu.port);
  GuvenilenSertifika guven(tls.sertifika_pem());
  auto soket = websocket_baglan(tls.adres());
  ASSERT_TRUE(soket) << soket.hata().aciklama;
  ASSERT_TRUE(websocket_gonder(**soket, uzun));
  SoketOkumasi o = websocket_oku(**soket, 30s);
  EXPECT_EQ(o.tur, OkumaTuru::Metin);
  EXPECT_EQ(o.metin.size(), uzun.size() + 8);
  EXPECT_TRUE(o.metin == "yanıt: " + uzun);
  EXPECT_EQ(websocket_oku(**soket, 30s).tur, OkumaTuru::Kapandi);
  EXPECT_TRUE(tls.kapanis_bildirimi_geldi());
  EXPECT_NE(sunucu.istek.find("Host: " + tls.adres().substr(8) + "\r\n"), std::string::npos);
}

// A link of 32 KB/s each way, the sender's buffer as small as a real link's: a message of 1 MB
// takes half a minute to leave while one as large arrives, and both go whole, for their bytes keep
// moving. Every read that ends before the arriving message is whole says whether bytes came.
TEST(WebSoket, YavasHattaBuyukMesajlarKesilmez) {
  std::string giden(1'000'000, 'g');
  std::string gelen(1'000'000, 'v');
  for (size_t i = 0; i < giden.size(); i += 101) giden[i] = gelen[i] = static_cast<char>('a' + i % 26);
  std::string alinan;
  HamWsSunucu sunucu([&](HamWsSunucu& s, int fd) {
    if (!s.el_sikis(fd) || !HamWsSunucu::yaz(fd, HamWsSunucu::cerceve(0x1, gelen))) return;
    if (auto m = HamWsSunucu::mesaj_oku(fd)) alinan = m->second;
    HamWsSunucu::cerceve_oku(fd);  // until the client goes
  });
  YavasHat hat(sunucu.port);
  SoketSureleri sureler;
  sureler.gonderme_tamponu = 64 * 1024;
  auto soket = websocket_baglan(hat.adres(), sureler);
  ASSERT_TRUE(soket) << soket.hata().aciklama;

  ASSERT_EQ(websocket_oku(**soket, 0ms).tur, OkumaTuru::Yok);  // the read waits while we send
  ASSERT_TRUE(websocket_gonder(**soket, giden));
  EXPECT_GT(hat.tasinan(HatYonu::Asagi), 100'000u);  // much of the other message came meanwhile
  // The gaps between reads that saw bytes stay far below the live session's 15 s of silence.
  using Saat = std::chrono::steady_clock;
  Saat::time_point son_ilerleme = Saat::now();
  Saat::duration en_uzun_sessizlik{};
  SoketOkumasi o;
  while ((o = websocket_oku(**soket, 60ms)).tur == OkumaTuru::Yok) {
    if (o.ilerledi) son_ilerleme = Saat::now();
    en_uzun_sessizlik = std::max(en_uzun_sessizlik, Saat::now() - son_ilerleme);
    ASSERT_LT(en_uzun_sessizlik, 15s);
  }
  ASSERT_EQ(o.tur, OkumaTuru::Metin);
  EXPECT_TRUE(o.metin == gelen);
  ASSERT_TRUE(hat.bekle([&] { return hat.tasinan(HatYonu::Yukari) > giden.size(); }));
  websocket_kapat(**soket);
  soket->reset();
  sunucu.is.join();
  EXPECT_TRUE(alinan == giden);
}

// Over TLS too a message takes as long as its records keep leaving: 300 KB through 32 KB/s, with
// a write wait of 2 s. (The kernel wakes a blocked writer once a third of its buffer has drained:
// the small buffer keeps those wakes well inside the wait.)
TEST(WebSoket, TlsUzerindenYavasHattaMesajKesilmez) {
  const std::string uzun(300'000, 't');
  std::string alinan;
  HamWsSunucu sunucu([&](HamWsSunucu& s, int fd) {
    if (!s.el_sikis(fd)) return;
    if (auto m = HamWsSunucu::mesaj_oku(fd)) alinan = m->second;
    HamWsSunucu::yaz(fd, HamWsSunucu::cerceve(0x1, "tamam"));
    HamWsSunucu::cerceve_oku(fd);  // until the client goes
  });
  SahteTlsAktarici tls(sunucu.port);
  GuvenilenSertifika guven(tls.sertifika_pem());
  YavasHat hat(std::stoi(tls.adres().substr(tls.adres().rfind(':') + 1)));
  SoketSureleri sureler;
  sureler.gonderme_tamponu = 16 * 1024;
  sureler.yazma = 2s;
  auto soket = websocket_baglan("https://127.0.0.1:" + std::to_string(hat.port()), sureler);
  ASSERT_TRUE(soket) << soket.hata().aciklama;
  ASSERT_TRUE(websocket_gonder(**soket, uzun));
  const SoketOkumasi o = websocket_oku(**soket, 60s);
  EXPECT_EQ(o.metin, "tamam");
  EXPECT_TRUE(alinan == uzun);
}

// A link that stops moving still fails the send after the write wait, and carries no more of it.
TEST(WebSoket, DuranHattaGonderimYazmaBeklemesindeBiter) {
  HamWsSunucu sunucu([](HamWsSunucu& s, int fd) {
    if (!s.el_sikis(fd)) return;
    HamWsSunucu::mesaj_oku(fd);
  });
  YavasHat hat(sunucu.port, {.yukari_hizi = 256 * 1024, .asagi_hizi = 256 * 1024});
  SoketSureleri sureler;
  sureler.gonderme_tamponu = 64 * 1024;
  sureler.yazma = 500ms;
  auto soket = websocket_baglan(hat.adres(), sureler);
  ASSERT_TRUE(soket) << soket.hata().aciklama;
  hat.sinir_koy(HatYonu::Yukari, hat.tasinan(HatYonu::Yukari) + 300'000);
  EXPECT_FALSE(websocket_gonder(**soket, std::string(2'000'000, 'x')));
  EXPECT_LE(hat.tasinan(HatYonu::Yukari), 300'000u + 200u);
  EXPECT_FALSE(websocket_gonder(**soket, "sonra"));
  hat.siniri_kaldir(HatYonu::Yukari);
}

TEST(WebSoket, BaglantiVeElSikismaHatalari) {
  {  // nobody listens: a connection failure
    auto s = websocket_baglan(HamWsSunucu::bos_adres());
    ASSERT_FALSE(s);
    EXPECT_FALSE(s.hata().el_sikisma);
  }
  {  // accepts and never answers the upgrade: the handshake's own wait ends it
    HamWsSunucu sessiz([](HamWsSunucu&, int fd) { HamWsSunucu::oku(fd, 1'000'000); });
    SoketSureleri kisa;
    kisa.el_sikisma = 300ms;
    const auto once = std::chrono::steady_clock::now();
    auto s = websocket_baglan(sessiz.adres(), kisa);
    ASSERT_FALSE(s);
    EXPECT_TRUE(s.hata().el_sikisma);
    // The short limit, not the default one, ended it (a margin of 30 times for a busy machine).
    EXPECT_LT(std::chrono::steady_clock::now() - once, SoketSureleri{}.el_sikisma);
  }
  // Answers with something other than 101; the second also announces a body of about 2^62 bytes
  // and sends its first bytes with the head.
  const std::string yanitlar[] = {
      "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n",
      "HTTP/1.1 200 OK\r\nContent-Length: 7335613193048642902\r\n\r\ngovde"};
  for (const std::string& yanit : yanitlar) {
    HamWsSunucu ret([&](HamWsSunucu& s, int fd) {
      if (!s.istegi_oku(fd)) return;
      HamWsSunucu::yaz(fd, yanit);
    });
    auto s = websocket_baglan(ret.adres());
    ASSERT_FALSE(s) << yanit;
    EXPECT_TRUE(s.hata().el_sikisma);
    EXPECT_FALSE(s.hata().aciklama.empty());
  }
  {  // TLS with a certificate no system authority vouches for
    SahteTlsSunucu tls;
    auto s = websocket_baglan(tls.adres());
    ASSERT_FALSE(s);
    EXPECT_TRUE(s.hata().el_sikisma);
    EXPECT_EQ(tls.istek_sayisi(), 0);
  }
}

}  // namespace
