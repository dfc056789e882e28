// The fake server's rooms, driven with raw requests: the room API over HTTP (libcurl) and the
// live channel over a WebSocket of the test's own (Boost.Beast). Client tests lean on these
// answers, so they are pinned here: replies and refusals, the merge of versions and the room's
// sequence numbers, long polls and pages, presence, fault rules, and a join and a broadcast
// between two channels.
#include <utility>  // Boost 1.74's asio/awaitable.hpp uses std::exchange without including it

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <future>
#include <string>
#include <thread>

#include "sahte_sunucu/sahte_sunucu.h"

using nlohmann::json;
using namespace std::chrono_literals;
namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

// [BOLUM] HTTP

struct Yanit {
  long durum = 0;  // 0: no answer
  json govde;
};

size_t biriktir(char* veri, size_t boyut, size_t adet, void* hedef) {
  static_cast<std::string*>(hedef)->append(veri, boyut * adet);
  return boyut * adet;
}

Yanit gonder(const std::string& adres, const json& govde,
             const char* tur = "Content-Type: application/json; charset=utf-8") {
  CURL* c = curl_easy_init();
  std::string metin = govde.dump(), gelen;
  curl_slist* basliklar = curl_slist_append(nullptr, tur);
  curl_easy_setopt(c, CURLOPT_URL, (adres + "/api").c_str());
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, metin.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, basliklar);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, biriktir);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &gelen);
  Yanit y;
  if (curl_easy_perform(c) == CURLE_OK) {
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &y.durum);
    y.govde = json::parse(gelen, nullptr, false);
  }
  curl_slist_free_all(basliklar);
  curl_easy_cleanup(c);
  return y;
}

json oge(const std::string& i, int v, int n, const std::string& d) {
  return json{{"d", d}, {"i", i}, {"n", n}, {"v", v}};
}

// [BOLUM] WebSocket

// A channel client: reads run asynchronously and stay pending between calls, so a message that
// arrives in pieces is never cut.
class WsIstemci {
 public:
  // Connects and upgrades; false when the upgrade failed.
  bool baglan(int port) {
    beast::error_code ec;
    beast::get_lowest_layer(ws_).connect(
        net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)), ec);
    if (!ec) ws_.handshake("127.0.0.1:" + std::to_string(port), "/ws", ec);
    if (ec) return false;
    ws_.read_message_max(64u << 20);
    ws_.control_callback([this](websocket::frame_type tur, beast::string_view) {
      pingler_ += tur == websocket::frame_type::ping;
    });
    oku();
    return true;
  }

  void yaz(const json& mesaj) {
    std::string metin = mesaj.dump();
    bool bitti = false;
    ws_.async_write(net::buffer(metin), [&](beast::error_code, size_t) { bitti = true; });
    calistir([&] { return bitti; }, 5s);
  }

  // The next text message, or none when nothing came within `sure` or the channel ended.
  std::optional<std::string> metin_al(std::chrono::milliseconds sure = 5s) {
    calistir([&] { return !gelenler_.empty() || kapandi_; }, sure);
    if (gelenler_.empty()) return std::nullopt;
    std::string m = std::move(gelenler_.front());
    gelenler_.pop_front();
    return m;
  }
  json al(std::chrono::milliseconds sure = 5s) {
    auto m = metin_al(sure);
    return m ? json::parse(*m) : json();
  }
  // The next message whose "tip" is `tip`, skipping others; null when none came within `sure`
  // of the last message (a deadline: a 3 MB slow frame under a sanitizer takes seconds).
  json tipli_al(const char* tip, std::chrono::milliseconds sure = 20s) {
    for (json m = al(sure); !m.is_null(); m = al(sure)) {
      if (m["tip"] == tip) return m;
    }
    return json();
  }

  // Waits until the server ends the channel; the error says how (websocket::error::closed for a
  // close frame).
  beast::error_code kapanisi_bekle(std::chrono::milliseconds sure = 5s) {
    calistir([&] { return kapandi_; }, sure);
    return hata_;
  }
  bool kapandi() const { return kapandi_; }
  int pingler() const { return pingler_; }
  // Waits until `n` pings have come (a guard of `sure`); false when they did not.
  bool pingleri_bekle(int n, std::chrono::milliseconds sure = 20s) {
    calistir([&] { return pingler_ >= n || kapandi_; }, sure);
    return pingler_ >= n;
  }
  // Reads what has already arrived, without waiting for more.
  void gelenleri_oku() {
    do baglam_.restart();
    while (baglam_.poll() > 0);
  }

 private:
  void oku() {
    ws_.async_read(tampon_, [this](beast::error_code ec, size_t) {
      if (ec) {
        kapandi_ = true;
        hata_ = ec;
        return;
      }
      gelenler_.push_back(beast::buffers_to_string(tampon_.data()));
      tampon_.consume(tampon_.size());
      oku();
    });
  }

  template <typename Kosul>
  void calistir(Kosul kosul, std::chrono::milliseconds sure) {
    auto son = std::chrono::steady_clock::now() + sure;
    while (!kosul() && std::chrono::steady_clock::now() < son) {
      baglam_.restart();
      baglam_.run_one_until(son);
    }
  }

  net::io_context baglam_;
  websocket::stream<beast::tcp_stream> ws_{baglam_};
  beast::flat_buffer tampon_;
  std::deque<std::string> gelenler_;
  bool kapandi_ = false;
  beast::error_code hata_;
  int pingler_ = 0;
};

class SahteOdaTesti : public ::testing::Test {
 protected:
  SahteSunucu sunucu;
  std::string oda_adi = "oda00000000000000001";
  std::string yetki = std::string(64, 'a');

  json istek(const char* islem, json ek = json::object()) {
    ek["islem"] = islem;
    ek["oda"] = oda_adi;
    ek["yetki"] = yetki;
    return ek;
  }
  Yanit cagir(const char* islem, json ek = json::object()) {
    return gonder(sunucu.adres(), istek(islem, std::move(ek)));
  }
  Yanit al(int64_t sonra, json ek = json::object()) {
    ek["sonra"] = sonra;
    ek["istemci"] = "windows";
    return cagir("al", std::move(ek));
  }
  json katil(const std::string& kisi, int64_t sonra = 0, json ek = json::object()) {
    json m = istek("katil", std::move(ek));
    m["kisi"] = kisi;
    m["sonra"] = sonra;
    m["istemci"] = "windows";
    m["varlik"] = "V-" + kisi;
    return m;
  }
  // A channel that joined the room as `kisi`, its catch-up read.
  std::unique_ptr<WsIstemci> katilan(const std::string& kisi, json* yetisme = nullptr) {
    auto w = std::make_unique<WsIstemci>();
    EXPECT_TRUE(w->baglan(sunucu.port()));
    w->yaz(katil(kisi));
    json v = w->tipli_al("veri");
    if (yetisme) *yetisme = v;
    return w;
  }
  static std::vector<std::string> kimlikler(const json& ogeler) {
    std::vector<std::string> k;
    for (const json& e : ogeler) k.push_back(e["i"]);
    return k;
  }
};

}  // namespace

// Versions merge as the clients merge them, every stored change takes the next sequence number,
// and a pull hands out only what changed after "sonra", in sequence order.
TEST_F(SahteOdaTesti, GonderilenlerSirayla_AlinirSurumuYuksekOlanKazanir) {
  ASSERT_EQ(cagir("gonder", {{"ogeler", {oge("b", 1, 5, "B1"), oge("c", 1, 0, "C1")}}}).durum, 200);
  ASSERT_EQ(cagir("gonder", {{"ogeler", {oge("a", 1, 0, "A1")}}}).durum, 200);
  Yanit y = al(0);
  ASSERT_EQ(y.durum, 200);
  EXPECT_EQ(kimlikler(y.govde["ogeler"]), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(y.govde["ogeler"][0], oge("b", 1, 5, "B1"));
  EXPECT_EQ(y.govde["seq"], 3);
  EXPECT_EQ(y.govde["devam"], false);

  // An older version and an equal version with a higher tie-break lose; an equal version with a
  // lower tie-break and a newer version win.
  ASSERT_EQ(cagir("gonder", {{"ogeler", {oge("a", 0, -9, "eski"), oge("b", 1, 6, "kaybeden"),
                                         oge("c", 2, 0, "C2")}}}).durum, 200);
  ASSERT_EQ(cagir("gonder", {{"ogeler", {oge("b", 1, -1, "B1b")}}}).durum, 200);
  y = al(3);
  EXPECT_EQ(y.govde["ogeler"], json({oge("c", 2, 0, "C2"), oge("b", 1, -1, "B1b")}));
  EXPECT_EQ(y.govde["seq"], 5);
  EXPECT_EQ(sunucu.oda(oda_adi)->ogeler.at("a").d, "A1");

  y = al(5);  // nothing newer, not held: the same "seq" comes back
  EXPECT_EQ(y.govde["ogeler"], json::array());
  EXPECT_EQ(y.govde["seq"], 5);
}

TEST_F(SahteOdaTesti, RetKelimeleri) {
  std::string jeton = sunucu.hesap_ac("ali@ornek.com");
  std::string uye = sunucu.hesap_ac("bora@ornek.com");
  std::string yabanci = sunucu.hesap_ac("can@ornek.com");
  sunucu.oda_ac(oda_adi, yetki, jeton);
  sunucu.oda_uye_ekle(oda_adi, "bora@ornek.com");
  sunucu.oda_kisitla(oda_adi, true);

  json yanlis = istek("al", {{"sonra", 0}});
  yanlis["yetki"] = std::string(64, 'b');
  EXPECT_EQ(gonder(sunucu.adres(), yanlis).govde, json({{"hata", "yetki"}}));
  EXPECT_EQ(al(0, {{"hesap", yabanci}}).govde, json({{"hata", "hesap"}}));
  EXPECT_EQ(al(0).govde, json({{"hata", "hesap"}}));  // signed out
  EXPECT_EQ(al(0, {{"hesap", uye}}).durum, 200);
  EXPECT_EQ(al(0, {{"hesap", jeton}}).durum, 200);

  // Shapes the clients never send.
  EXPECT_EQ(cagir("gonder", {{"ogeler", {oge("a", 1, 0, "x"), {{"i", "b"}}}}}).durum, 400);
  EXPECT_EQ(cagir("gonder", {{"ogeler", {oge("a", 1, 0, "x")}}, {"fazla", 1}}).durum, 400);
  EXPECT_EQ(cagir("kapat", {{"hesap", jeton}}).durum, 400);  // closing carries no account
  EXPECT_EQ(gonder(sunucu.adres(), istek("al", {{"sonra", 0}}), "Content-Type: text/plain").durum, 415);

  // Closed: every use is refused, closing again is fine.
  ASSERT_EQ(cagir("kapat").durum, 200);
  EXPECT_EQ(al(0, {{"hesap", jeton}}).govde, json({{"hata", "kapali"}}));
  EXPECT_EQ(cagir("gonder", {{"hesap", jeton}}).durum, 410);
  EXPECT_EQ(cagir("kapat").durum, 200);
  oda_adi = "bilinmeyen0000000001";
  EXPECT_EQ(cagir("kapat").durum, 404);
}

TEST_F(SahteOdaTesti, DoluVeSinirHicbirSeyYazmaz) {
  OdaAyari ayar = sunucu.oda_ayari();
  ayar.boyut_siniri = 10;
  ayar.yeni_oda_siniri = 1;
  sunucu.oda_ayari_yaz(ayar);
  ASSERT_EQ(cagir("gonder", {{"ogeler", {oge("a", 1, 0, "123456")}}}).durum, 200);
  // 6 + 5 bytes would pass the limit: the whole batch is refused.
  Yanit y = cagir("gonder", {{"ogeler", {oge("b", 1, 0, "12"), oge("c", 1, 0, "123")}}});
  EXPECT_EQ(y.durum, 413);
  EXPECT_EQ(y.govde, json({{"hata", "dolu"}}));
  EXPECT_EQ(sunucu.oda(oda_adi)->seq, 1);
  // Replacing an item counts its new size only.
  EXPECT_EQ(cagir("gonder", {{"ogeler", {oge("a", 2, 0, "1234567890")}}}).durum, 200);

  oda_adi = "ikinci00000000000001";
  y = cagir("gonder");
  EXPECT_EQ(y.durum, 429);
  EXPECT_EQ(y.govde, json({{"hata", "sinir"}}));
  EXPECT_FALSE(sunucu.oda(oda_adi));
}

// "bekle" holds a pull until something arrives, or until the hold ends with the same "seq".
TEST_F(SahteOdaTesti, UzunYoklamaHaberGelinceDoner) {
  OdaAyari ayar = sunucu.oda_ayari();
  ayar.bekleme = 400ms;
  sunucu.oda_ayari_yaz(ayar);
  ASSERT_EQ(cagir("gonder", {{"ogeler", {oge("a", 1, 0, "A")}}}).durum, 200);

  auto basla = std::chrono::steady_clock::now();
  Yanit bos = al(1, {{"bekle", true}, {"kisi", "kisi00000001"}});
  EXPECT_GE(std::chrono::steady_clock::now() - basla, 400ms);
  EXPECT_EQ(bos.govde["seq"], 1);
  EXPECT_EQ(bos.govde["ogeler"], json::array());

  ayar.bekleme = 20s;
  sunucu.oda_ayari_yaz(ayar);
  auto yoklama = std::async(std::launch::async, [&] { return al(1, {{"bekle", true}}); });
  EXPECT_EQ(yoklama.wait_for(300ms), std::future_status::timeout);
  ASSERT_EQ(cagir("gonder", {{"ogeler", {oge("b", 1, 0, "B")}}}).durum, 200);
  ASSERT_EQ(yoklama.wait_for(5s), std::future_status::ready);
  Yanit y = yoklama.get();
  EXPECT_EQ(kimlikler(y.govde["ogeler"]), std::vector<std::string>{"b"});
  EXPECT_EQ(y.govde["seq"], 2);
}

TEST_F(SahteOdaTesti, SayfalarDevamIleGelir) {
  OdaAyari ayar = sunucu.oda_ayari();
  ayar.sayfa_ogesi = 2;
  sunucu.oda_ayari_yaz(ayar);
  json ogeler = json::array();
  for (const char* i : {"a", "b", "c", "d", "e"}) ogeler.push_back(oge(i, 1, 0, i));
  ASSERT_EQ(cagir("gonder", {{"ogeler", ogeler}}).durum, 200);
  std::vector<std::string> gelen;
  int64_t seq = 0;
  for (bool devam : {true, true, false}) {
    Yanit y = al(seq);
    seq = y.govde["seq"];
    for (const auto& k : kimlikler(y.govde["ogeler"])) gelen.push_back(k);
    EXPECT_EQ(y.govde["devam"], devam) << seq;
  }
  EXPECT_EQ(gelen, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(seq, 5);
}

// A polling participant is present with its last presence until its time runs out; cursors come
// with their age.
TEST_F(SahteOdaTesti, VarlikVeImlecler) {
  OdaAyari ayar = sunucu.oda_ayari();
  // The server's clock is moved on past the lifetime in two halves: a request may take seconds on
  // a busy machine and still leaves the first presence older than the lifetime at the end and the
  // refreshed one younger.
  ayar.varlik_omru = 30s;
  sunucu.oda_ayari_yaz(ayar);
  ASSERT_EQ(al(0, {{"kisi", "kisi00000001"}, {"varlik", "V1"}}).durum, 200);
  const auto imlec_zamani = std::chrono::steady_clock::now();
  ASSERT_EQ(cagir("gonder", {{"imlec", {{"k", "kisi00000001"}, {"d", "I1"}}}}).durum, 200);
  Yanit y = al(0, {{"kisi", "kisi00000002"}, {"varlik", "V2"}});
  // The age is in whole seconds: at most the seconds that passed since the cursor was sent (a
  // loaded machine can take over a second for the two requests).
  const auto gecen = std::chrono::ceil<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                             imlec_zamani);
  EXPECT_EQ(y.govde["varlik"], json({{{"k", "kisi00000001"}, {"d", "V1"}},
                                     {{"k", "kisi00000002"}, {"d", "V2"}}}));
  ASSERT_EQ(y.govde["imlecler"].size(), 1u);
  json imlec = y.govde["imlecler"][0];
  const int64_t yas = imlec.value("yas", int64_t{-1});
  EXPECT_GE(yas, 0);
  EXPECT_LE(yas, gecen.count());
  imlec.erase("yas");
  EXPECT_EQ(imlec, json({{"k", "kisi00000001"}, {"d", "I1"}}));
  sunucu.saati_ilerlet(16s);
  ASSERT_EQ(al(0, {{"kisi", "kisi00000002"}}).durum, 200);  // a poll without presence keeps it
  sunucu.saati_ilerlet(16s);
  y = al(0);
  EXPECT_EQ(y.govde["varlik"], json({{{"k", "kisi00000002"}, {"d", "V2"}}}));
  EXPECT_EQ(y.govde["imlecler"], json::array());
}

TEST_F(SahteOdaTesti, ArizaKuraliBirIstegeUygulanir) {
  sunucu.ariza_ekle("gonder", Ariza::yanit(413, json{{"hata", "dolu"}}));
  Yanit y = cagir("gonder", {{"ogeler", {oge("a", 1, 0, "A")}}});
  EXPECT_EQ(y.durum, 413);
  EXPECT_FALSE(sunucu.oda(oda_adi));  // refused before handling
  EXPECT_EQ(cagir("gonder", {{"ogeler", {oge("a", 1, 0, "A")}}}).durum, 200);
  EXPECT_EQ(sunucu.istek_sayisi("gonder"), 2u);
  EXPECT_EQ(sunucu.govdeler("gonder")[1]["ogeler"][0]["i"], "a");
}

// [BOLUM] the live channel

static json kisiler(const json& varlik) {
  json k = json::array();
  for (const json& e : varlik) k.push_back(e["k"]);
  return k;
}

// A join gets the catch-up with presence; a push is acknowledged to the sender and reaches the
// other channel with the new "seq" and the cursors; long polls see the same room.
TEST_F(SahteOdaTesti, KatilmaVeYayin) {
  json yetisme;
  auto a = katilan("kisiAAAAAAAA", &yetisme);
  EXPECT_EQ(yetisme["seq"], 0);
  EXPECT_EQ(yetisme["varlik"], json({{{"k", "kisiAAAAAAAA"}, {"d", "V-kisiAAAAAAAA"}}}));
  EXPECT_FALSE(yetisme.contains("ogeler"));
  auto b = katilan("kisiBBBBBBBB", &yetisme);
  EXPECT_EQ(kisiler(yetisme["varlik"]), json({"kisiAAAAAAAA", "kisiBBBBBBBB"}));
  EXPECT_EQ(kisiler(a->tipli_al("varlik")["varlik"]), json({"kisiAAAAAAAA", "kisiBBBBBBBB"}));

  // Two pushes without waiting: two acknowledgements, in order, and two messages to B.
  a->yaz({{"islem", "gonder"}, {"ogeler", {oge("x", 1, 0, "X1")}},
          {"imlec", {{"k", "kisiAAAAAAAA"}, {"d", "I"}}}});
  a->yaz({{"islem", "gonder"}, {"ogeler", {oge("y", 1, 0, "Y1"), oge("x", 2, 0, "X2")}}});
  EXPECT_EQ(a->al(), json({{"tip", "onay"}}));
  EXPECT_EQ(a->al(), json({{"tip", "onay"}}));
  json v1 = b->tipli_al("veri"), v2 = b->tipli_al("veri");
  EXPECT_EQ(v1["ogeler"], json::array({oge("x", 1, 0, "X1")}));
  EXPECT_EQ(v1["seq"], 1);
  EXPECT_EQ(v1["imlecler"], json({{{"k", "kisiAAAAAAAA"}, {"d", "I"}, {"yas", 0}}}));
  EXPECT_EQ(kisiler(v1["varlik"]), json({"kisiAAAAAAAA", "kisiBBBBBBBB"}));
  EXPECT_EQ(v2["ogeler"], json({oge("y", 1, 0, "Y1"), oge("x", 2, 0, "X2")}));
  EXPECT_EQ(v2["seq"], 3);
  EXPECT_FALSE(v2.contains("imlecler"));  // no cursor in that push: B keeps what it has
  EXPECT_FALSE(a->metin_al(100ms));         // the sender gets no echo

  // A push over HTTP reaches the channels; a later join catches up from its "sonra".
  ASSERT_EQ(cagir("gonder", {{"ogeler", {oge("z", 1, 0, "Z1")}}}).durum, 200);
  EXPECT_EQ(a->tipli_al("veri")["seq"], 4);
  WsIstemci c;
  ASSERT_TRUE(c.baglan(sunucu.port()));
  c.yaz(katil("kisiCCCCCCCC", 2));
  json v = c.tipli_al("veri");
  EXPECT_EQ(kimlikler(v["ogeler"]), (std::vector<std::string>{"x", "z"}));  // y has seq 2
  EXPECT_EQ(v["seq"], 4);
  EXPECT_EQ(sunucu.istek_sayisi("ws:gonder"), 2u);

  // The channel that leaves is no longer present.
  EXPECT_EQ(kisiler(a->tipli_al("varlik")["varlik"]),
            json({"kisiAAAAAAAA", "kisiBBBBBBBB", "kisiCCCCCCCC"}));
  b.reset();
  EXPECT_EQ(kisiler(a->tipli_al("varlik")["varlik"]), json({"kisiAAAAAAAA", "kisiCCCCCCCC"}));
}

TEST_F(SahteOdaTesti, KanalRetleri) {
  std::string jeton = sunucu.hesap_ac("ali@ornek.com");
  sunucu.oda_ac(oda_adi, yetki, jeton);
  // A refused join ends the session after the word.
  WsIstemci yanlis;
  ASSERT_TRUE(yanlis.baglan(sunucu.port()));
  json m = katil("kisiAAAAAAAA");
  m["yetki"] = std::string(64, 'c');
  yanlis.yaz(m);
  EXPECT_EQ(yanlis.al(), json({{"tip", "hata"}, {"hata", "yetki"}}));
  EXPECT_EQ(yanlis.kapanisi_bekle(), websocket::error::closed);

  // "dolu" and "sinir" take the place of an acknowledgement, in order, and the session goes on.
  OdaAyari ayar = sunucu.oda_ayari();
  ayar.boyut_siniri = 4;
  sunucu.oda_ayari_yaz(ayar);
  auto a = katilan("kisiAAAAAAAA");
  sunucu.ariza_ekle("ws:gonder", Ariza::ret(429, "sinir"));
  a->yaz({{"islem", "gonder"}, {"ogeler", {oge("x", 1, 0, "X")}}});
  a->yaz({{"islem", "gonder"}, {"ogeler", {oge("y", 1, 0, "uzun-ogE")}}});
  a->yaz({{"islem", "gonder"}, {"ogeler", {oge("z", 1, 0, "Z")}}});
  EXPECT_EQ(a->al(), json({{"tip", "hata"}, {"hata", "sinir"}}));
  EXPECT_EQ(a->al(), json({{"tip", "hata"}, {"hata", "dolu"}}));
  EXPECT_EQ(a->al(), json({{"tip", "onay"}}));
  EXPECT_EQ(sunucu.oda(oda_adi)->seq, 1);
  EXPECT_EQ(sunucu.oda(oda_adi)->ogeler.count("z"), 1u);

  // Closing the room ends every channel with "kapali"; a new join is refused the same way.
  sunucu.oda_kapat(oda_adi);
  EXPECT_EQ(a->al(), json({{"tip", "hata"}, {"hata", "kapali"}}));
  EXPECT_EQ(a->kapanisi_bekle(), websocket::error::closed);
  WsIstemci sonra;
  ASSERT_TRUE(sonra.baglan(sunucu.port()));
  sonra.yaz(katil("kisiBBBBBBBB"));
  EXPECT_EQ(sonra.al(), json({{"tip", "hata"}, {"hata", "kapali"}}));
}

TEST_F(SahteOdaTesti, YukseltmeArizalari) {
  sunucu.ariza_ekle("ws", Ariza::yanit(503));
  WsIstemci reddedilen;
  EXPECT_FALSE(reddedilen.baglan(sunucu.port()));

  // Dropped right after the upgrade: no close frame.
  sunucu.ariza_ekle("ws", Ariza::kopar());
  WsIstemci kopan;
  ASSERT_TRUE(kopan.baglan(sunucu.port()));
  beast::error_code ec = kopan.kapanisi_bekle();
  EXPECT_TRUE(ec && ec != websocket::error::closed) << ec.message();
  EXPECT_EQ(sunucu.istek_sayisi("ws"), 2u);
}

// Pings keep coming until a silence rule stops everything the channel would send.
TEST_F(SahteOdaTesti, PinglerVeSessizlik) {
  OdaAyari ayar = sunucu.oda_ayari();
  ayar.ping_araligi = 50ms;
  sunucu.oda_ayari_yaz(ayar);
  auto a = katilan("kisiAAAAAAAA");
  EXPECT_TRUE(a->pingleri_bekle(3));
  sunucu.ariza_ekle("ws:gonder", Ariza::yaniti_yut());
  a->yaz({{"islem", "gonder"}, {"ogeler", {oge("x", 1, 0, "X")}}});
  // The session stores the push and goes silent in one step of its thread, so once the room
  // holds the push no ping can start; one already written is read here.
  const auto son = std::chrono::steady_clock::now() + 20s;
  while (sunucu.oda(oda_adi)->seq != 1 && std::chrono::steady_clock::now() < son) a->gelenleri_oku();
  ASSERT_EQ(sunucu.oda(oda_adi)->seq, 1);  // the push itself was stored
  a->gelenleri_oku();
  int pingler = a->pingler();
  EXPECT_FALSE(a->metin_al(300ms));  // no "onay", and no ping in a span of six
  EXPECT_EQ(a->pingler(), pingler);
  EXPECT_FALSE(a->kapandi());

  // The test's way to kill the connection.
  sunucu.kanallari_kes();
  beast::error_code ec = a->kapanisi_bekle();
  EXPECT_TRUE(ec && ec != websocket::error::closed) << ec.message();
}

// A large message written as one frame in pieces, with pauses between them, arrives whole.
TEST_F(SahteOdaTesti, YavasCerceveButunGelir) {
  auto a = katilan("kisiAAAAAAAA");
  auto b = katilan("kisiBBBBBBBB");
  a->tipli_al("varlik");
  std::string buyuk(3 << 20, 'r');
  for (size_t i = 0; i < buyuk.size(); i += 4099) buyuk[i] = static_cast<char>('a' + i % 26);
  sunucu.ariza_ekle("ws>veri", Ariza::yavas_cerceve(256 << 10, 40ms));
  auto basla = std::chrono::steady_clock::now();
  a->yaz({{"islem", "gonder"}, {"ogeler", {oge("resim", 1, 0, buyuk)}}});
  json v = b->tipli_al("veri");
  EXPECT_GE(std::chrono::steady_clock::now() - basla, 12 * 40ms);
  ASSERT_EQ(v["ogeler"].size(), 1u);
  EXPECT_TRUE(v["ogeler"][0]["d"] == buyuk);
  // The channel goes on after it.
  a->yaz({{"islem", "gonder"}, {"ogeler", {oge("k", 1, 0, "K")}}});
  EXPECT_EQ(b->tipli_al("veri")["seq"], 2);
}

// Test-injected text reaches the channel as it is.
TEST_F(SahteOdaTesti, HamMetinKanalaGider) {
  auto a = katilan("kisiAAAAAAAA");
  sunucu.kanala_yaz(oda_adi, "bu json değil");
  EXPECT_EQ(a->metin_al(), "bu json değil");
}
