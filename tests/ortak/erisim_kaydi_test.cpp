// The record of rooms that turned this user away: it holds for the account that was turned away,
// survives a settings file written by anyone, goes with an accepted invitation, and is decided
// again by the room's answer when it is asked again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "depo/gecici_depo.h"
#include "depo/not_listesi.h"
#include "destek/ortam_degiskeni.h"
#include "hesap/sunucu.h"
#include "ortak/erisim_kaydi.h"
#include "sahte_sunucu/sahte_sunucu.h"
#include "sifre/oda_anahtari.h"

using nlohmann::json;
using namespace std::chrono_literals;

TEST(ErisimKaydi, HesabaGoreTutulurVeUnutulur) {
  GeciciDepo g;
  Depo& depo = *g.depo;
  EXPECT_FALSE(oda_erisimi_kesik_mi(depo, "oda1"));
  ayar_yaz(depo, "hesap_kimlik", "h1");
  oda_erisimi_kesildi(depo, "oda1");
  oda_erisimi_kesildi(depo, "oda2");
  EXPECT_TRUE(oda_erisimi_kesik_mi(depo, "oda1"));
  EXPECT_EQ(erisimi_kesik_odalar(depo), (std::set<std::string>{"oda1", "oda2"}));

  // Another account is not the one the rooms turned away; signed out is another one again.
  ayar_yaz(depo, "hesap_kimlik", "h2");
  EXPECT_FALSE(oda_erisimi_kesik_mi(depo, "oda1"));
  ayar_yaz(depo, "hesap_kimlik", nullptr);
  EXPECT_TRUE(erisimi_kesik_odalar(depo).empty());
  ayar_yaz(depo, "hesap_kimlik", "h1");

  oda_erisimini_unut(depo, "oda1");
  EXPECT_EQ(erisimi_kesik_odalar(depo), std::set<std::string>{"oda2"});
  oda_erisimini_unut(depo, "oda2");
  EXPECT_FALSE(ayar_oku(depo, "erisimsiz_odalar"));  // nothing left: the key goes

  // Values that are not texts, or a setting that is not an object, read as no record.
  ayar_yaz(depo, "erisimsiz_odalar", json{{"oda1", 5}, {"oda2", nullptr}, {"oda3", "h1"}});
  EXPECT_EQ(erisimi_kesik_odalar(depo), std::set<std::string>{"oda3"});
  ayar_yaz(depo, "erisimsiz_odalar", json::array({"oda1"}));
  EXPECT_TRUE(erisimi_kesik_odalar(depo).empty());
  oda_erisimi_kesildi(depo, "oda1");
  EXPECT_EQ(erisimi_kesik_odalar(depo), std::set<std::string>{"oda1"});
}

// Asked again, the room's answer decides the record: admitted, or closed by its sharer (which its
// users learn anyway), forgets it; "hesap" or "yetki" again, a server error or no answer keep it.
// A sync asks only the recorded rooms of notes in the index; a room that answers with an error
// does not keep the others from being asked, one that does not answer at all leaves the rest for
// the next sync.
TEST(ErisimKaydi, YenidenSorulanOdaninYanitiKaydiBelirler) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
  GeciciDepo g;
  Depo& depo = *g.depo;
  ayar_yaz(depo, "hesap_jeton", sunucu.hesap_ac("ali@ornek.com"));
  const OdaAnahtari oda = oda_anahtari_uret();
  sunucu.oda_ac(oda.oda, oda.yetki);
  struct Durum {
    const char* ad;
    std::optional<Ariza> ariza;
    ErisimYaniti beklenen;
  };
  const Durum durumlar[] = {
      {"kabul", std::nullopt, ErisimYaniti::Kabul},
      {"hesap", Ariza::ret(403, "hesap"), ErisimYaniti::Ret},
      {"yetki", Ariza::ret(403, "yetki"), ErisimYaniti::Ret},
      {"kapali", Ariza::ret(410, "kapali"), ErisimYaniti::Kabul},
      {"sunucu hatasi", Ariza::yanit(503), ErisimYaniti::Hatali},
      {"bilinmeyen kelime", Ariza::ret(400, "yeni_kelime"), ErisimYaniti::Hatali},
      {"json olmayan 200", Ariza::json_olmayan(200), ErisimYaniti::Cevapsiz},
      {"yanit yok", Ariza::sessizlik(), ErisimYaniti::Cevapsiz},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    oda_erisimi_kesildi(depo, oda.oda);
    if (d.ariza) sunucu.ariza_ekle("al", *d.ariza);
    EXPECT_EQ(oda_erisimini_sor(depo, oda, 1s), d.beklenen);
    EXPECT_EQ(oda_erisimi_kesik_mi(depo, oda.oda), d.beklenen != ErisimYaniti::Kabul);
  }
  const json soru = sunucu.govdeler("al").front();  // asks for nothing: no items come back
  EXPECT_EQ(soru["sonra"], INT64_MAX);
  EXPECT_EQ(soru["hesap"], ayar_oku(depo, "hesap_jeton"));

  const OdaAnahtari ikinci = oda_anahtari_uret();
  sunucu.oda_ac(ikinci.oda, ikinci.yetki);
  not_olustur(depo, "bir", NotOdasi{oda.oda, oda_anahtar_metni_yaz(oda)});
  not_olustur(depo, "iki", NotOdasi{ikinci.oda, oda_anahtar_metni_yaz(ikinci)});
  for (const std::string& o : {oda.oda, ikinci.oda, std::string("notuolmayanoda0001")})
    oda_erisimi_kesildi(depo, o);
  sunucu.kayitlari_sil();
  // The first room answers with an error: the second is asked all the same, and admits.
  sunucu.ariza_ekle("al", Ariza::yanit(500));
  kesik_odalari_yeniden_sor(depo, 2s);
  EXPECT_EQ(sunucu.istek_sayisi("al"), 2u);
  EXPECT_EQ(erisimi_kesik_odalar(depo),
            (std::set<std::string>{oda.oda, "notuolmayanoda0001"}));
  // The first gives no answer at all: the second waits for the next time.
  oda_erisimi_kesildi(depo, ikinci.oda);
  sunucu.ariza_ekle("al", Ariza::sessizlik());
  kesik_odalari_yeniden_sor(depo, 1s);
  EXPECT_EQ(sunucu.istek_sayisi("al"), 3u);
  EXPECT_EQ(erisimi_kesik_odalar(depo).size(), 3u);
  kesik_odalari_yeniden_sor(depo, 2s);
  EXPECT_EQ(sunucu.istek_sayisi("al"), 5u);
  EXPECT_EQ(erisimi_kesik_odalar(depo), std::set<std::string>{"notuolmayanoda0001"});
}
