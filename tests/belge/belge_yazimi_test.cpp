// The note file's text, written value by value, is the text one dump of the whole object gives.
#include <gtest/gtest.h>

#include "belge/belge_dosyasi.h"
#include "belge_test_ortak.h"

using nlohmann::json;

namespace {

std::string agac_ile_yaz(const Belge& b) {
  json kirli = json::array();
  for (const std::string& k : b.kirli) kirli.push_back(k);
  json ogeler = json::array();
  for (const auto& [kimlik, oge] : b.ogeler) ogeler.push_back(oge_json_yaz(oge));
  json j = json::object();
  j["kirli"] = std::move(kirli);
  j["ogeler"] = std::move(ogeler);
  j["seq"] = b.seq;
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

TEST(BelgeYazimi, TekDokumleAyniMetin) {
  Belge bos;
  EXPECT_EQ(belge_json_yaz(bos), agac_ile_yaz(bos));

  Belge b;
  Oge yazi = oge_olustur("0lq2x9k0aaaaaaa1", OgeTuru::Yazi, 0x7F00FF00, 12.345f,
                         nokta_listesi_olustur({1e20f, -0.001f, 1}), "a\"\\\n\x01ç\xFF\xC3 €");
  yazi.aci = 3.1415926f;
  Oge resim = oge_olustur("0lq2x9k0aaaaaaa2", OgeTuru::Resim, 0xFFFFFFFF, 2,
                          nokta_listesi_olustur({0, 0, 1, 0.1f, 40, 1}), "");
  resim.gorsel = gorsel_veri_olustur("/9j/4AAQ");
  Oge silinen = kalem_ogesi("0lq2x9k0aaaaaaa3");
  silinen.silindi = true;
  silinen.surum = -7;
  for (const Oge& o : {yazi, resim, silinen, kalem_ogesi("0lq2x9k0aaaaaaa4", 1e-3f, 0.004f)}) {
    b.ogeler.emplace(o.kimlik, o);
  }
  b.kirli = {"0lq2x9k0aaaaaaa1", "0lq2x9k0aaaaaaa3", "k\xFFkirli"};
  b.seq = -9223372036854775807 - 1;
  EXPECT_EQ(belge_json_yaz(b), agac_ile_yaz(b));
}
