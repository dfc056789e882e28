// Versions at the top of their range, and the size cap of merged items.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "belge/belge.h"
#include "belge/geri_al.h"
#include "belge_test_ortak.h"

namespace {

constexpr int32_t TAVAN = std::numeric_limits<int32_t>::max();
constexpr int32_t TABAN = std::numeric_limits<int32_t>::min();

// The live items of `b` whose first point's x is `x`.
std::vector<Oge> canli_x_ile(const Belge& b, float x) {
  std::vector<Oge> sonuc;
  for (const Oge& o : silinmemis_ogeler_al(b)) {
    if (o.noktalar->size() >= 6 && (*o.noktalar)[3] == x) sonuc.push_back(o);
  }
  return sonuc;
}

// A merge on a peer's copy: what every other participant does with what this one sends.
void esine_gonder(const Belge& kaynak, Belge& es) {
  std::vector<Oge> ogeler;
  for (const auto& [kimlik, oge] : kaynak.ogeler) ogeler.push_back(oge);
  gelen_ogeler_birlestir(es, ogeler);
}

}  // namespace

// An item stored at the top version: a change never wraps to a negative version (which every
// peer would drop). The old id is deleted where it can be, and a changed item goes out as a new
// one, version 1; a peer that merges everything ends with exactly the changed item visible.
TEST(TavanSurum, DegisiklikYeniKimlikleGider) {
  struct Durum {
    const char* ad;
    bool saklanan_silindi;
    int32_t saklanan_kura;
    bool degisiklik_silme;
    bool eski_silinir;  // the old id ends deleted
    bool yeni_kimlik;   // a new item carries the change
  } durumlar[] = {
      {"mezara geri alma", true, 5, false, true, true},
      {"canli ogeyi degistirme", false, 5, false, true, true},
      {"canli ogeyi silme", false, 5, true, true, false},
      {"en dusuk kurali canli oge", false, TABAN, false, false, true},
      {"mezari silme", true, 5, true, true, false},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    Belge b;
    Oge saklanan = kalem_ogesi("aaaaaaaa", 10);
    saklanan.surum = TAVAN;
    saklanan.kura = d.saklanan_kura;
    if (d.saklanan_silindi) {
      saklanan.silindi = true;
      saklanan.noktalar = nokta_listesi_olustur({});
    }
    b.ogeler.emplace(saklanan.kimlik, saklanan);
    Belge es = b;  // the peer holds the same top version

    Oge degisik = kalem_ogesi("aaaaaaaa", 30);
    degisik.silindi = d.degisiklik_silme;
    const Oge sonuc = oge_uygula(b, degisik);

    const Oge& eski = b.ogeler.at("aaaaaaaa");
    EXPECT_EQ(eski.surum, TAVAN);
    EXPECT_EQ(eski.silindi, d.eski_silinir);
    if (d.eski_silinir && !d.saklanan_silindi) {
      EXPECT_EQ(eski.kura, TABAN);
    }
    EXPECT_EQ(b.yeni_kimlikler.count("aaaaaaaa"), d.yeni_kimlik ? 1u : 0u);
    if (d.yeni_kimlik) {
      EXPECT_NE(sonuc.kimlik, "aaaaaaaa");
      EXPECT_EQ(sonuc.surum, 1);
      EXPECT_FALSE(sonuc.silindi);
      EXPECT_EQ(b.kirli.count(sonuc.kimlik), 1u);
      EXPECT_EQ(b.yeni_kimlikler.at("aaaaaaaa"), sonuc.kimlik);
    }
    for (const auto& [kimlik, oge] : b.ogeler) EXPECT_GE(oge.surum, 1) << kimlik;

    esine_gonder(b, es);
    EXPECT_EQ(canli_x_ile(es, 30).size(), d.degisiklik_silme ? 0u : 1u);
    EXPECT_EQ(canli_x_ile(es, 10).size(), d.eski_silinir ? 0u : 1u);
    EXPECT_EQ(silinmemis_ogeler_al(es).size(), silinmemis_ogeler_al(b).size());
  }
}

// After the move to a new id, undo and redo of actions recorded before it, and further edits,
// all land on the new id with rising versions: the old id is never written again.
TEST(TavanSurum, GeriAlVeYineleYeniKimligiIzler) {
  Belge b;
  eylem_uygula(b, {{std::nullopt, kalem_ogesi("aaaaaaaa", 10)}});
  const Oge cizilen = b.ogeler.at("aaaaaaaa");
  eylem_uygula(b, {{cizilen, kalem_ogesi("aaaaaaaa", 20)}});  // moved
  Oge mezar = b.ogeler.at("aaaaaaaa");
  mezar.silindi = true;
  mezar.noktalar = nokta_listesi_olustur({});
  mezar.surum = TAVAN;  // a peer's tombstone at the top version
  gelen_ogeler_birlestir(b, {mezar});
  ASSERT_TRUE(b.ogeler.at("aaaaaaaa").silindi);

  ASSERT_TRUE(belge_geri_al(b));  // back to x = 10: a new item
  ASSERT_EQ(b.yeni_kimlikler.count("aaaaaaaa"), 1u);
  const std::string yeni = b.yeni_kimlikler.at("aaaaaaaa");
  EXPECT_EQ(b.ogeler.at(yeni).surum, 1);
  EXPECT_EQ((*b.ogeler.at(yeni).noktalar)[3], 10);
  ASSERT_TRUE(belge_yinele(b));
  EXPECT_EQ(b.ogeler.at(yeni).surum, 2);
  EXPECT_EQ((*b.ogeler.at(yeni).noktalar)[3], 20);
  ASSERT_TRUE(belge_geri_al(b));
  ASSERT_TRUE(belge_geri_al(b));  // the drawing itself undone: the new id is deleted
  EXPECT_TRUE(b.ogeler.at(yeni).silindi);
  EXPECT_EQ(b.ogeler.at(yeni).surum, 4);
  EXPECT_TRUE(silinmemis_ogeler_al(b).empty());
  EXPECT_EQ(b.ogeler.at("aaaaaaaa").surum, TAVAN);
  EXPECT_EQ(b.ogeler.size(), 2u);
}

// Received items that would make the note larger than its cap are refused, counted, and leave
// the note as it was; items that make it no larger (a tombstone, a smaller version) still come.
TEST(BoyutSiniri, SiniriAsanGelenReddedilir) {
  Belge b;
  gelen_ogeler_birlestir(b, {kalem_ogesi("aaaaaaaa", 10)});
  const size_t bir_oge = belge_boyutu(b);
  EXPECT_EQ(bir_oge, oge_boyutu(b.ogeler.at("aaaaaaaa")));
  const size_t sinir = bir_oge * 3;

  Oge buyuk = kalem_ogesi("bbbbbbbb", 10);
  buyuk.gorsel = gorsel_veri_olustur(std::string(sinir, 'A'));
  Oge ikinci = kalem_ogesi("cccccccc", 10);
  Oge ucuncu = kalem_ogesi("dddddddd", 10);
  Oge dorduncu = kalem_ogesi("eeeeeeee", 10);
  const uint64_t sayac = b.degisiklik_sayaci;
  GelenBirlesmesi s = gelen_ogeler_sinirli_birlestir(b, {buyuk, ikinci, ucuncu, dorduncu}, sinir);
  EXPECT_EQ(s.reddedilen, 2u);  // the big one, then the fourth that no longer fits
  EXPECT_EQ(s.degisenler, (std::set<std::string>{"cccccccc", "dddddddd"}));
  EXPECT_EQ(b.degisiklik_sayaci, sayac + 1);
  EXPECT_LE(belge_boyutu(b), sinir);
  EXPECT_EQ(b.ogeler.count("bbbbbbbb") + b.ogeler.count("eeeeeeee"), 0u);

  // A bigger version of a stored item is refused and the stored one stays; a tombstone comes.
  Oge uzun = kalem_ogesi("aaaaaaaa", 10);
  uzun.surum = 2;
  uzun.noktalar = nokta_listesi_olustur(std::vector<float>(300, 1));
  Oge mezar = kalem_ogesi("cccccccc", 10);
  mezar.surum = 2;
  mezar.silindi = true;
  mezar.noktalar = nokta_listesi_olustur({});
  s = gelen_ogeler_sinirli_birlestir(b, {uzun, mezar}, sinir);
  EXPECT_EQ(s.reddedilen, 1u);
  EXPECT_EQ(b.ogeler.at("aaaaaaaa").surum, 1);
  EXPECT_TRUE(b.ogeler.at("cccccccc").silindi);
  EXPECT_LE(belge_boyutu(b), sinir);

  // Under the default cap the same items all come.
  Belge bos;
  EXPECT_EQ(gelen_ogeler_birlestir(bos, {buyuk, ikinci}).size(), 2u);
}
