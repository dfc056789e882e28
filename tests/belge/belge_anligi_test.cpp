#include "belge/belge_anligi.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "belge/belge_dosyasi.h"
#include "belge/geri_al.h"
#include "belge/not_okuyucu.h"
#include "belge_test_ortak.h"

namespace {

// What a copy of everything, made now, would hold, and the note file written from it.
std::string tam_kopya_metni(const Belge& b) {
  Belge tam;
  tam.ogeler = b.ogeler;
  tam.kirli = b.kirli;
  tam.seq = b.seq;
  return belge_json_yaz(tam);
}

// A document changed at random through every path that writes its items, its dirty set or seq,
// over a few dozen ids so that changes meet the same items again and again.
struct KarisikBelge {
  std::mt19937 r;
  Belge b;

  explicit KarisikBelge(uint32_t tohum) : r(tohum) {}
  int zar(int n) { return std::uniform_int_distribution<int>(0, n - 1)(r); }
  std::string kimlik() { return "oge" + std::to_string(10000 + zar(40)); }
  RastgeleKaynak kaynak() {
    return [this](size_t n) {
      std::vector<uint8_t> v(n);
      for (uint8_t& x : v) x = static_cast<uint8_t>(zar(256));
      return v;
    };
  }
  Oge oge() {
    Oge o = kalem_ogesi(kimlik(), float(zar(100)));
    o.silindi = zar(5) == 0;
    return o;
  }
  std::optional<Oge> saklanan(const std::string& k) {
    auto it = b.ogeler.find(k);
    if (it == b.ogeler.end()) return std::nullopt;
    return it->second;
  }
  void yerel_degisim() {
    std::vector<OgeDegisimi> ciftler;
    for (int i = 1 + zar(3); i > 0; --i) {
      Oge o = oge();
      ciftler.push_back({saklanan(o.kimlik), o});
    }
    eylem_uygula(b, ciftler, kaynak());
  }
  void gelenler() {
    std::vector<Oge> g;
    for (int i = 1 + zar(3); i > 0; --i) {
      Oge o = oge();
      o.surum = zar(8) ? 1 + zar(8) : std::numeric_limits<int32_t>::max();
      o.kura = zar(100) - 50;
      g.push_back(o);
    }
    gelen_ogeler_birlestir(b, g);
  }
  // A document put in its place, as a note loaded again: the reader must not take it for the old.
  void yenisiyle_degistir() {
    const int nasil = zar(3);
    if (nasil < 2) {
      Belge yeni = b;
      oge_uygula(yeni, oge(), kaynak());
      if (nasil == 0) b = yeni;
      else b = std::move(yeni);
    } else {
      std::optional<Belge> yuklenen = belge_metni_oku(belge_json_yaz(b));
      ASSERT_TRUE(yuklenen);
      b = std::move(*yuklenen);
      gelenler();
    }
  }
  void degistir() {
    switch (zar(14)) {
      case 0: case 1: case 2: yerel_degisim(); break;
      case 3: case 4: gelenler(); break;
      case 5: belge_geri_al(b, kaynak()); break;
      case 6: belge_yinele(b, kaynak()); break;
      case 7: kirli_ogeler_bosalt(b); break;      // sent to the room
      case 8: b.kirli.insert(kimlik()); break;    // a failed send puts its ids back
      case 9: b.kirli.erase(kimlik()); break;     // one id taken by the room
      case 10: b.ogeler.erase(kimlik()); break;
      case 11: {
        const std::string k = kimlik();
        if (b.ogeler.contains(k)) b.ogeler.yazilacak(k).renk = r();
        break;
      }
      case 12: ++b.seq; break;
      default:
        if (zar(3) == 0) yenisiyle_degistir();
        else if (zar(2)) b.kirli.clear();
        else b.ogeler.clear();
    }
  }
};

// Brings `a` up to the document in steps of a small budget, with a few changes in between as the
// frames that take the lock between two steps would make, and compares it with a full copy.
void anligi_al_ve_karsilastir(KarisikBelge& d, BelgeAnligi& a) {
  const size_t butce = 1 + size_t(d.zar(6));
  int araya_girecek = d.zar(4);
  while (!belge_anligi_ilerlet(d.b, a, butce)) {
    belge_anligi_eskilerini_birak(a);
    if (araya_girecek > 0 && d.zar(3) == 0) {
      d.degistir();
      --araya_girecek;
    }
  }
  ASSERT_EQ(belge_json_yaz(a.belge), tam_kopya_metni(d.b));
  EXPECT_EQ(a.belge.kirli, d.b.kirli.kap());
}

}  // namespace

// Every copy equals a full copy of the document at the step that completed it, whatever mix of
// local changes, received items, undo, redo, deletions, sends and replacements came before, and
// whether or not a second reader took copies in between (its copies are checked too).
TEST(BelgeAnligi, HerAnlikTamKopyaylaAyni) {
  for (uint32_t tohum = 1; tohum <= 40; ++tohum) {
    SCOPED_TRACE(tohum);
    KarisikBelge d(tohum);
    BelgeAnligi a, ikinci;
    for (int i = 0; i < 400; ++i) {
      d.degistir();
      if (d.zar(4) != 0) continue;
      anligi_al_ve_karsilastir(d, d.zar(10) ? a : ikinci);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

// After a complete copy, the next one costs what changed: one new item is one item and one id.
// A document put in place of the old one, or read by another reader meanwhile, is copied whole.
TEST(BelgeAnligi, YalnizDegisenKopyalanir) {
  Belge b;
  std::vector<OgeDegisimi> ciftler;
  for (int i = 0; i < 1000; ++i)
    ciftler.push_back({std::nullopt, kalem_ogesi("oge" + std::to_string(100000 + i))});
  eylem_uygula(b, ciftler);
  BelgeAnligi a;
  int adim = 1;
  while (!belge_anligi_ilerlet(b, a, 100)) ++adim;
  EXPECT_EQ(adim, 20) << "1000 items and 1000 ids, 100 a step";

  eylem_uygula(b, {{std::nullopt, kalem_ogesi("oge200000")}});
  EXPECT_FALSE(belge_anligi_ilerlet(b, a, 1));
  EXPECT_TRUE(belge_anligi_ilerlet(b, a, 1));
  EXPECT_TRUE(belge_anligi_ilerlet(b, a, 0)) << "nothing changed since";
  EXPECT_EQ(belge_json_yaz(a.belge), tam_kopya_metni(b));

  Belge yeni = b;
  b = std::move(yeni);
  EXPECT_FALSE(belge_anligi_ilerlet(b, a, 100));
  EXPECT_EQ(a.eski_ogeler.size(), 1001u) << "the old copy is left for the caller to free";
  while (!belge_anligi_ilerlet(b, a, 100)) {}

  BelgeAnligi baska;
  while (!belge_anligi_ilerlet(b, baska, 100)) {}
  EXPECT_FALSE(belge_anligi_ilerlet(b, a, 100));
}

// A copy that went over to another document and comes back to the first copies it whole again:
// the first must not take the copy for its own.
TEST(BelgeAnligi, BaskaBelgeyeGecipDonenOkuyucuHepsiniKopyalar) {
  Belge x, z;
  oge_uygula(x, kalem_ogesi("aaaaaaaa"));
  oge_uygula(z, kalem_ogesi("zzzzzzzz"));
  BelgeAnligi a;
  while (!belge_anligi_ilerlet(x, a, 100)) {}
  while (!belge_anligi_ilerlet(z, a, 100)) {}
  oge_uygula(x, kalem_ogesi("bbbbbbbb"));
  while (!belge_anligi_ilerlet(x, a, 100)) {}
  EXPECT_EQ(belge_json_yaz(a.belge), tam_kopya_metni(x));
}
