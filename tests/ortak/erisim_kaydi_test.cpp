// The record of rooms that turned this user away: it holds for the account that was turned away,
// survives a settings file written by anyone, and goes with an accepted invitation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "depo/gecici_depo.h"
#include "ortak/erisim_kaydi.h"

using nlohmann::json;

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
