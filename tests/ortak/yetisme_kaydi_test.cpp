// The fake server's catch-up as it goes on the wire: a join to a room whose items fill several
// pages is recorded text by text over a raw WebSocket and compared byte for byte with the "veri"
// messages the room's rules give (pages in sequence order, cut by the "d" budget, each with the
// presence and cursor lists, the last with the room's "seq"), followed by the broadcast of a push
// that came after the join.
#include <utility>  // Boost 1.74's asio/awaitable.hpp uses std::exchange without including it

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "sahte_sunucu/sahte_sunucu.h"

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

namespace yk_net = boost::asio;
namespace yk_beast = boost::beast;

// A channel that keeps every text it receives, in order.
class KayitliKanal {
 public:
  explicit KayitliKanal(int port) {
    yk_beast::get_lowest_layer(ws_).connect(
        yk_net::ip::tcp::endpoint(yk_net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    ws_.handshake("127.0.0.1:" + std::to_string(port), "/ws");
    ws_.read_message_max(64u << 20);
    oku();
  }

  void yaz(const json& mesaj) { ws_.write(yk_net::buffer(mesaj.dump())); }

  // Reads until `yeter` holds for the texts so far, at most 20 s; the texts.
  const std::vector<std::string>& bekle(const std::function<bool(const std::vector<std::string>&)>& yeter) {
    const auto son = std::chrono::steady_clock::now() + 20s;
    while (!yeter(gelenler_) && !kapandi_ && std::chrono::steady_clock::now() < son) {
      baglam_.restart();
      baglam_.run_one_until(son);
    }
    return gelenler_;
  }

 private:
  void oku() {
    ws_.async_read(tampon_, [this](yk_beast::error_code ec, size_t) {
      if (ec) {
        kapandi_ = true;
        return;
      }
      gelenler_.push_back(yk_beast::buffers_to_string(tampon_.data()));
      tampon_.consume(tampon_.size());
      oku();
    });
  }

  yk_net::io_context baglam_;
  yk_beast::websocket::stream<yk_beast::tcp_stream> ws_{baglam_};
  yk_beast::flat_buffer tampon_;
  std::vector<std::string> gelenler_;
  bool kapandi_ = false;
};

json yk_oge(const std::string& i, int v, int n, const std::string& d) {
  return json{{"d", d}, {"i", i}, {"n", n}, {"v", v}};
}

struct SiraliOge {
  int64_t seq;
  json giris;
};

// The room after the pushes of `yetisme_odasi_doldur`: its items in sequence order, each with the
// seq its version got. Seqs 1, 3 and 6 went to versions overwritten since.
const std::vector<SiraliOge>& sirali_ogeler() {
  static const std::vector<SiraliOge> ogeler = {
      {2, yk_oge("b", 1, 0, "bbbbbbbbbbbbbbbb")},
      {4, yk_oge("d/\"tırnak\"", 1, 5, "q\"\\\n\t\x01/ş€")},  // escapes in "i" and "d"
      {5, yk_oge("e", 1, 0, "")},
      {7, yk_oge("f", 1, 0, std::string(25, 'f'))},
      {8, yk_oge("g", 1, -7, std::string(60, 'g'))},  // over the page budget alone
      {9, yk_oge("h", 1, 0, std::string(15, 'h'))},
      {10, yk_oge("a", 2, 0, std::string(20, 'A'))},
      {11, yk_oge("c", 2147483647, -2147483648, "c2")},
      {12, yk_oge("i", 1, 0, "ii")},
  };
  return ogeler;
}
constexpr int64_t YK_SON_SEQ = 12;
constexpr size_t YK_SAYFA_BAYTLARI = 40;

void yetisme_odasi_doldur(SahteSunucu& s, const std::string& oda) {
  const auto& o = sirali_ogeler();
  s.oda_ogesi_koy(oda, json{yk_oge("a", 1, 0, "aaaa"), o[0].giris, yk_oge("c", 1, 0, "c0")});
  s.oda_ogesi_koy(oda, json{o[1].giris, o[2].giris, yk_oge("c", 1, 9, "kaybeder"),
                            yk_oge("c", 1, -1, "c1"), o[3].giris, o[4].giris, o[5].giris});
  s.oda_ogesi_koy(oda, json{o[6].giris, yk_oge("b", 0, 0, "kaybeder"), yk_oge("c", 5, 0, "c5"),
                            o[7].giris, o[8].giris});
}

// The "veri" texts of a catch-up after `sonra`, built from the rules: items after `sonra` in
// sequence order, a page closes before an item that would take its "d" bytes past the budget
// (its first item always fits), and every page but the last carries the seq of its last item.
std::vector<std::string> beklenen_sayfalar(int64_t sonra, const json& varlik, const json& imlecler) {
  std::vector<const SiraliOge*> kalan;
  for (const SiraliOge& o : sirali_ogeler()) {
    if (o.seq > sonra) kalan.push_back(&o);
  }
  std::vector<std::string> sayfalar;
  size_t sira = 0;
  do {
    json ogeler = json::array();
    size_t bayt = 0;
    int64_t seq = YK_SON_SEQ;
    for (; sira < kalan.size(); ++sira) {
      const size_t boyut = kalan[sira]->giris["d"].get_ref<const std::string&>().size();
      if (!ogeler.empty() && bayt + boyut > YK_SAYFA_BAYTLARI) {
        seq = kalan[sira - 1]->seq;
        break;
      }
      bayt += boyut;
      ogeler.push_back(kalan[sira]->giris);
    }
    json veri{{"tip", "veri"}, {"seq", seq}, {"varlik", varlik}, {"imlecler", imlecler}};
    if (!ogeler.empty()) veri["ogeler"] = ogeler;
    sayfalar.push_back(veri.dump());
  } while (sira < kalan.size());
  return sayfalar;
}

json yk_katil(const std::string& oda, const std::string& yetki, const std::string& kisi, int64_t sonra) {
  return {{"islem", "katil"}, {"oda", oda},      {"yetki", yetki},          {"kisi", kisi},
          {"sonra", sonra},   {"istemci", "windows"}, {"varlik", "V-" + kisi}};
}

bool veri_mi(const std::string& metin, int64_t seq) {
  json m = json::parse(metin, nullptr, false);
  return m.is_object() && m["tip"] == "veri" && m["seq"] == seq;
}

}  // namespace

TEST(YetismeKaydi, SayfalarKuralaGoreVeSirayla) {
  struct Durum {
    const char* ad;
    int64_t sonra;
    bool yavas;  // the first two "veri" to the channel are written in slow pieces
  };
  const Durum durumlar[] = {
      {"bastan", 0, false},      {"bir bosluktan", 6, false},  {"yavas parcalarla", 0, true},
      {"son seqden", 12, false}, {"seqden ileri", 50, false}, {"eksi", -4, false},
  };
  SahteSunucu sunucu;
  OdaAyari ayar = sunucu.oda_ayari();
  ayar.sayfa_baytlari = YK_SAYFA_BAYTLARI;
  sunucu.oda_ayari_yaz(ayar);
  const std::string yetki(64, 'y');
  int sira = 0;
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const std::string oda = "oda" + std::to_string(10000000000000000 + ++sira);
    sunucu.oda_ac(oda, yetki);
    yetisme_odasi_doldur(sunucu, oda);
    ASSERT_EQ(sunucu.oda(oda)->seq, YK_SON_SEQ);
    // Someone present with a cursor, so that every page carries both lists.
    KayitliKanal kalan(sunucu.port());
    kalan.yaz(yk_katil(oda, yetki, "kisiKKKKKKKK", YK_SON_SEQ));
    kalan.yaz({{"islem", "gonder"}, {"imlec", {{"k", "kisiKKKKKKKK"}, {"d", "I-K"}}}});
    ASSERT_EQ(kalan.bekle([](const auto& g) { return g.size() == 2; }).back(), R"({"tip":"onay"})");

    if (d.yavas) sunucu.ariza_ekle("ws>veri", Ariza::yavas_cerceve(7, 1ms), 2);
    const std::string kisi = "kisiYYYYYYYY";
    KayitliKanal k(sunucu.port());
    k.yaz(yk_katil(oda, yetki, kisi, d.sonra));
    const auto& kayit = k.bekle([&](const auto& g) { return !g.empty() && veri_mi(g.back(), YK_SON_SEQ); });
    ASSERT_FALSE(kayit.empty());
    const json ilk = json::parse(kayit.front());
    // "yas" counts whole seconds; taken from the record, checked by the rest of the text.
    ASSERT_EQ(ilk["imlecler"].size(), 1u);
    EXPECT_EQ(ilk["imlecler"][0]["d"], "I-K");
    const json varlik = {{{"k", "kisiKKKKKKKK"}, {"d", "V-kisiKKKKKKKK"}}, {{"k", kisi}, {"d", "V-" + kisi}}};
    EXPECT_EQ(kayit, beklenen_sayfalar(d.sonra, varlik, ilk["imlecler"]));

    // The others hear of the join after its catch-up was queued; a push then reaches the new
    // channel after its last page.
    ASSERT_EQ(json::parse(kalan.bekle([](const auto& g) { return g.size() == 3; }).back())["varlik"], varlik);
    kalan.yaz({{"islem", "gonder"}, {"ogeler", {yk_oge("z", 1, 0, "Z")}}});
    const size_t sayfa = kayit.size();
    const auto& sonrasi = k.bekle([&](const auto& g) { return g.size() > sayfa; });
    ASSERT_EQ(sonrasi.size(), sayfa + 1);
    EXPECT_TRUE(veri_mi(sonrasi.back(), YK_SON_SEQ + 1)) << sonrasi.back();
  }
}
