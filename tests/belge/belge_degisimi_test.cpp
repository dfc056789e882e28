// Changing a note file outside the editor: the change lands on the file as it stands, and nothing
// is written for a note that has left the index, that the caller's condition turns away, that
// needs no change, or whose write fails.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "belge/belge_dosyasi.h"
#include "belge_test_ortak.h"
#include "depo/gecici_depo.h"
#include "depo/not_listesi.h"

namespace fs = std::filesystem;

TEST(BelgeDosyasiniDegistir, SimdikiDosyayaUygularYaDaHicYazmaz) {
  struct Durum {
    const char* ad;
    bool dizinde;  // the note still has its entry
    bool kosul;
    bool yazilamaz;  // a folder stands where the temporary file goes
    BelgeDegisimi beklenen;
    bool degistirir = true;  // the change finds something to change
  };
  const Durum durumlar[] = {
      {"yazılır", true, true, false, BelgeDegisimi::Yazildi},
      {"dizinden çıkmış", false, true, false, BelgeDegisimi::Atlandi},
      {"koşul tutmaz", true, false, false, BelgeDegisimi::Atlandi},
      {"yazılamaz", true, true, true, BelgeDegisimi::Yazilamadi},
      {"değişecek bir şey yok", true, true, true, BelgeDegisimi::Degismedi, false},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    GeciciDepo g;
    Depo& depo = *g.depo;
    const NotKaydi n = not_olustur(depo, "Not");
    // What another writer saved after the caller last read the file.
    Belge b;
    oge_uygula(b, kalem_ogesi("baskasinin"));
    ASSERT_FALSE(belge_dosyasi_yaz(depo.klasor, n.kimlik, belge_json_yaz(b)));
    const fs::path dosya = depo.klasor / (n.kimlik + ".json");
    const std::string once = dosya_metni(dosya);
    if (!d.dizinde) {
      std::lock_guard kilit(depo.not_kilidi);
      not_listesi_kaydet(depo, {});
      fs::remove(dosya);
    }
    if (d.yazilamaz) fs::create_directory(depo.klasor / (n.kimlik + ".yeni"));

    std::optional<NotKaydi> gorulen;
    const BelgeDegisimi sonuc = belge_dosyasini_degistir(
        depo, n.kimlik,
        [&](const NotKaydi& k) {
          gorulen = k;
          return d.kosul;
        },
        [&](Belge& belge) {
          if (d.degistirir) oge_uygula(belge, kalem_ogesi("benimkisi"));
          return d.degistirir;
        });

    EXPECT_EQ(sonuc, d.beklenen);
    if (d.dizinde) {
      EXPECT_EQ(gorulen, n);
    }
    if (!d.dizinde) {
      EXPECT_FALSE(fs::exists(dosya));
    } else if (d.beklenen == BelgeDegisimi::Yazildi) {
      const Belge son = belge_yukle(depo.klasor, n.kimlik);
      EXPECT_EQ(son.kirli, (std::set<std::string>{"baskasinin", "benimkisi"}));
    } else {
      EXPECT_EQ(dosya_metni(dosya), once);
    }
  }
}
