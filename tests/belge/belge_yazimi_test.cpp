// The note file's text, written value by value, is the text one dump of the whole object gives.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "belge/belge_dosyasi.h"
#include "belge/not_okuyucu.h"
#include "belge_test_ortak.h"
#include "cizim/sayi.h"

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

// Pen strokes holding `degerler` as their points, at most the most an item may hold each.
Belge noktali_belge(const std::vector<float>& degerler) {
  Belge b;
  for (size_t bas = 0; bas < degerler.size(); bas += OGE_EN_COK_NOKTA_SAYISI) {
    const size_t son = std::min(degerler.size(), bas + OGE_EN_COK_NOKTA_SAYISI);
    std::string kimlik = std::to_string(b.ogeler.size());
    kimlik.insert(0, 16 - kimlik.size(), '0');
    Oge o = oge_olustur(kimlik, OgeTuru::Kalem, 0xFF1E1E1E, 2,
                        nokta_listesi_olustur({degerler.begin() + bas, degerler.begin() + son}), "");
    b.ogeler.emplace(o.kimlik, std::move(o));
  }
  return b;
}

// The float a point reads back as: the 32-bit float nearest the number the item's JSON holds
// for it, 0 where that is null.
float okunacak_nokta(float f) {
  const json d = sayi_yuvarla(f, 100);
  return d.is_number() ? floata_cevir(d.get<double>()) : 0.0f;
}

// Empty when every point of `yazilan` read back as `okunan` holds bit for bit the float its
// JSON number means; otherwise the first that does not.
std::string nokta_farki(const Belge& yazilan, const Belge& okunan) {
  if (okunan.ogeler.size() != yazilan.ogeler.size()) return "oge sayisi";
  for (const auto& [kimlik, oge] : yazilan.ogeler) {
    const std::vector<float>& geri = *okunan.ogeler.at(kimlik).noktalar;
    if (geri.size() != oge.noktalar->size()) return kimlik + ": nokta sayisi";
    for (size_t i = 0; i < geri.size(); ++i) {
      const float f = (*oge.noktalar)[i];
      if (std::bit_cast<uint32_t>(geri[i]) != std::bit_cast<uint32_t>(okunacak_nokta(f))) {
        char metin[64];
        std::snprintf(metin, sizeof metin, "%a okundu: %a", static_cast<double>(f),
                      static_cast<double>(geri[i]));
        return metin;
      }
    }
  }
  return "";
}

// Items of every kind with texts the dump must escape or repair, odd numbers, a tombstone.
Belge karisik_belge() {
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
  return b;
}

}  // namespace

TEST(BelgeYazimi, TekDokumleAyniMetin) {
  Belge bos;
  EXPECT_EQ(belge_json_yaz(bos), agac_ile_yaz(bos));
  const Belge b = karisik_belge();
  EXPECT_EQ(belge_json_yaz(b), agac_ile_yaz(b));
}

// Each item's place in the note's text holds the dump of that item's JSON value alone (what a
// room item's payload seals), as does the item's text written on its own; the text written again
// around the same items with another dirty set and "seq" is the whole note's text.
TEST(BelgeYazimi, OgeMetinleriNotunMetnindenKesilir) {
  for (Belge b : {Belge{}, karisik_belge()}) {
    const BelgeMetni m = belge_metni_yaz(b);
    EXPECT_EQ(m.metin, belge_json_yaz(b));
    ASSERT_EQ(m.ogeler.size(), b.ogeler.size());
    size_t sira = 0;
    for (const auto& [kimlik, oge] : b.ogeler) {
      const std::string tek = oge_json_yaz(oge).dump(-1, ' ', false, json::error_handler_t::replace);
      EXPECT_EQ(m.oge_metni(sira++), tek);
      EXPECT_EQ(oge_metni_yaz(oge), tek);
    }
    b.kirli = {"0lq2x9k0aaaaaaa4", "\"tırnak"};
    b.seq = 42;
    EXPECT_EQ(belge_json_yaz(b, m), belge_json_yaz(b));
  }
}

// The points are written straight from the list, not through JSON values: their text is still the
// dump's, and reads back bit for bit as the floats it means. Beside the table, random floats of
// every bit pattern (NaN, infinities, subnormals, the huge) and of a canvas's range.
TEST(BelgeYazimi, NoktalarDokumleAyniVeGeriAyniOkunur) {
  constexpr float en_buyuk = std::numeric_limits<float>::max();
  std::vector<float> p = {
      0, -0.0f, 1, -1, 100, 0.5f, 0.1f, 0.29f, 0.3f, -0.07f, 123.45f, -123.45f, 1.005f,
      0.125f, -0.125f, 0.375f, 2.675f, 0.004999f, 0.005f, -0.005f, 0.015f, 0.995f, 9.995f,
      16777215, 16777216, 16777218, 8388607.5f, 0.33333334f, 3.4028235e+38f, -en_buyuk,
      std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
      -std::numeric_limits<float>::denorm_min(), 1e-30f, 99999.99f, 999999.94f, 999999936,
      1e9f, 1.0000001e9f, 1e15f, -1e15f, 1e16f, 1e20f, 123456792, 1234567.9f,
      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN()};
  std::mt19937 r(27);
  std::uniform_real_distribution<float> tuval(-20000, 20000);
  for (int i = 0; i < 60000; ++i) p.push_back(std::bit_cast<float>(static_cast<uint32_t>(r())));
  for (int i = 0; i < 60000; ++i) p.push_back(tuval(r));
  p.resize(p.size() - p.size() % 3);
  const Belge b = noktali_belge(p);

  const std::string metin = belge_json_yaz(b);
  ASSERT_EQ(metin, agac_ile_yaz(b));
  const std::optional<Belge> okunan = belge_metni_oku(metin);
  ASSERT_TRUE(okunan);
  EXPECT_EQ(nokta_farki(b, *okunan), "");
}

// Widths and angles take the general number path: hundredths written directly, the rest (angles
// at four decimals, the 0.01 floor of a width) by the dump itself.
TEST(BelgeYazimi, KalinlikVeAcilarDokumleAyni) {
  Belge b;
  const float kalinliklar[] = {0.001f, 0.004f, 0.005f, 0.006f, 0.01f, 1.005f, 2.5f, 12.345f,
                               99.99f, 499.999f, 500};
  const float acilar[] = {0, 0.00004f, 0.00005f, 0.5f, -0.25f, 1.23456f, -2.2832f, 3.14155f,
                          3.1415926f, -3.1415926f, 1e-7f};
  for (size_t i = 0; i < std::size(kalinliklar); ++i) {
    Oge o = oge_olustur("0lq2x9k0bbbbbb" + std::to_string(10 + i), OgeTuru::Dikdortgen,
                        0x80FF0000, kalinliklar[i], nokta_listesi_olustur({0, 0, 1, 5, 5, 1}), "");
    o.aci = acilar[i];
    b.ogeler.emplace(o.kimlik, std::move(o));
  }
  EXPECT_EQ(belge_json_yaz(b), agac_ile_yaz(b));
}
