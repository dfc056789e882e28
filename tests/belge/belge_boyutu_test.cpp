// The note's size as the merge's cap counts it, kept as the items are written: after every kind
// of write it equals the sum over the items, which is what it replaces.
#include <gtest/gtest.h>

#include <functional>

#include "belge/belge.h"

namespace {

size_t yuruyerek(const Belge& b) {
  size_t toplam = 0;
  for (const auto& [kimlik, oge] : b.ogeler) toplam += oge_boyutu(oge);
  return toplam;
}

Oge oge(const std::string& kimlik, size_t nokta, std::string yazi = "") {
  return oge_olustur(kimlik, OgeTuru::Kalem, 0xFF000000, 2,
                     nokta_listesi_olustur(std::vector<float>(nokta * 3, 1.0f)), std::move(yazi));
}

TEST(BelgeBoyutu, HerYazimdanSonraOgelerinToplaminaEsit) {
  const std::vector<std::pair<const char*, std::function<void(Belge&)>>> yazimlar = {
      {"insert_or_assign, new", [](Belge& b) { b.ogeler.insert_or_assign("d", oge("d", 7)); }},
      {"insert_or_assign, over", [](Belge& b) { b.ogeler.insert_or_assign("a", oge("a", 50)); }},
      {"with a hint",
       [](Belge& b) { b.ogeler.insert_or_assign(b.ogeler.find("b"), "b", oge("b", 1, "xyz")); }},
      {"emplace of a held id", [](Belge& b) { b.ogeler.emplace("c", oge("c", 99)); }},
      {"emplace_hint", [](Belge& b) { b.ogeler.emplace_hint(b.ogeler.end(), "z", oge("z", 4)); }},
      {"erase", [](Belge& b) { b.ogeler.erase("b"); }},
      {"erase of none", [](Belge& b) { b.ogeler.erase("yok"); }},
      {"written in place", [](Belge& b) { b.ogeler.yazilacak("a").yazi = std::string(300, 'x'); }},
      {"written in place, then erased",
       [](Belge& b) {
         b.ogeler.yazilacak("c").yazi = "uzun bir yazı";
         b.ogeler.erase("c");
       }},
      {"a merge", [](Belge& b) { gelen_ogeler_birlestir(b, {oge("e", 3), oge("a", 1)}); }},
      {"clear", [](Belge& b) { b.ogeler.clear(); }},
      {"assigned a copy",
       [](Belge& b) {
         Belge baska;
         baska.ogeler.insert_or_assign("q", oge("q", 11));
         baska.ogeler.yazilacak("q").yazi = "abc";
         b = baska;
       }},
      {"moved from another", [](Belge& b) {
         Belge baska;
         baska.ogeler.insert_or_assign("r", oge("r", 12));
         b = std::move(baska);
       }}};
  for (const auto& [ad, yaz] : yazimlar) {
    Belge b;
    for (const char* k : {"a", "b", "c"}) b.ogeler.insert_or_assign(k, oge(k, 10));
    yaz(b);
    EXPECT_EQ(belge_boyutu(b), yuruyerek(b)) << ad;
    const Belge kopya = b;
    EXPECT_EQ(belge_boyutu(kopya), yuruyerek(kopya)) << ad;
  }
}

}  // namespace
