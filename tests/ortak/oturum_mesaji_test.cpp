// Whole server messages through the live session's gate: what each does to the session, the
// document and the status, for every message type and for texts the gate must refuse or read in
// its particular way (depth, duplicate keys, types, unknown members, NUL, numbers beyond a
// double).
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "destek/ortam_degiskeni.h"
#include "hesap/hesap_api.h"
#include "hesap/sunucu.h"
#include "ortak/oda_api.h"
#include "hesap/istek.h"
#include "model/json_metni.h"
#include "model/metin.h"
#include "ortak/ortak_oturum.h"
#include "ortak/oturum_mesaji.h"
#include "ortak_test_ortak.h"
#include "sahte_sunucu/sahte_sunucu.h"

using nlohmann::json;

namespace {

// The text with "$OGE" as one item entry of `kimlik`, "$D" as the sealed payload of that item,
// "$VARLIK" as a presence entry of another person and "$IMLEC" as that person's cursor entry.
std::string om_yerlestir(std::string metin, const OdaAnahtari& oda) {
  const std::vector<std::pair<std::string, std::string>> yerler = {
      {"$OGE", oda_ogesi_yaz(oda, test_ogesi("bbbbbbbb01")).dump()},
      {"$D", oda_ogesi_yaz(oda, test_ogesi("bbbbbbbb01"))["d"].get<std::string>()},
      {"$VARLIK", muhurlu_giris(oda, "baska0000001", {{"h", "hesap9"}}).dump()},
      {"$IMLEC", [&] {
         json g = muhurlu_giris(oda, "baska0000001",
                                {{"a", "Ayşe"}, {"r", -1}, {"x", 1.5}, {"y", 2}, {"c", true}});
         g["yas"] = 1;
         return g.dump();
       }()},
  };
  for (const auto& [ad, deger] : yerler) {
    for (size_t i = metin.find(ad); i != std::string::npos; i = metin.find(ad, i + deger.size()))
      metin.replace(i, ad.size(), deger);
  }
  return metin;
}

// A float as the C locale writes it, whatever the process locale.
std::string om_yazi(float f) {
  char yazi[32];
  return std::string(yazi, std::to_chars(yazi, yazi + sizeof yazi, f).ptr);
}

// One message after the first pass sent the own item "aaaaaaaa01" (one batch waits), into a
// document with seq 3 and a cursor of "eski"; the server closes after it. What it left, in
// one line.
std::string om_etkisi(const std::string& sablon) {
  TestOrtak t;
  {
    std::lock_guard kilit(t.o->belge->kilit);
    oge_uygula(t.belge(), test_ogesi("aaaaaaaa01"));
    t.belge().seq = 3;
    t.belge().imlecler["eski"] = UzakImlec{};
  }
  const std::string mesaj = om_yerlestir(sablon, t.o->oda_anahtari);
  int okuma = 0;
  OturumBaglantisi baglanti{
      [](std::string_view) { return true; },
      [&](std::chrono::milliseconds) {
        return okuma++ == 0 ? SoketOkumasi{OkumaTuru::Metin, mesaj}
                            : SoketOkumasi{OkumaTuru::Kapandi, {}};
      },
      [] {}};
  std::deque<PartiIzi> bekleyen;
  auto son_varlik = std::chrono::steady_clock::now();
  const DonguSonucu sonuc = ortak_oturum_surdur(baglanti, json{{"islem", "katil"}}, *t.o,
                                                son_varlik, bekleyen, OrtakSureleri{});
  std::string s = std::to_string(static_cast<int>(sonuc.tur)) + ":" + sonuc.metin;
  s += " bekleyen=" + std::to_string(bekleyen.size()) + " ogeler=";
  {
    std::lock_guard kilit(t.o->belge->kilit);
    for (const auto& [kimlik, oge] : t.belge().ogeler) s += kimlik + ",";
    s += " seq=" + std::to_string(t.belge().seq) + " imlecler=";
    for (const auto& [kisi, imlec] : t.belge().imlecler) {
      s += kisi;
      if (kisi != "eski") {
        s += "(" + imlec.ad + " " + std::to_string(imlec.renk) + " " + om_yazi(imlec.x) + " " +
             om_yazi(imlec.y) + " " + std::to_string(imlec.c) + ")";
      }
      s += ",";
    }
  }
  const DurumBlogu d = durum_blogu_oku(*t.o);
  s += " digerleri=" + std::to_string(d.digerleri) +
       " baglanti=" + std::to_string(static_cast<int>(d.baglanti)) + " dolu=" +
       std::to_string(d.dolu) + " mesaj=" + d.mesaj.value_or("-");
  return s;
}

struct OmDurumu {
  const char* ad;
  std::string mesaj;
  std::string etki;
};

// What a message the session ignores leaves: the batch still waits, nothing else changed.
const std::string YOK_SAYILDI =
    "0: bekleyen=1 ogeler=aaaaaaaa01, seq=3 imlecler=eski, digerleri=0 baglanti=0 dolu=0 mesaj=-";
// A refusal the session does not know: the batch no longer waits (its items stay dirty), nothing
// else changed.
const std::string REDDEDILDI =
    "0: bekleyen=0 ogeler=aaaaaaaa01, seq=3 imlecler=eski, digerleri=0 baglanti=0 dolu=0 mesaj=-";
const std::string ONAYLANDI =
    "0: bekleyen=0 ogeler=aaaaaaaa01, seq=3 imlecler=eski, digerleri=0 baglanti=0 dolu=0 mesaj=-";
// A "veri" with nothing in it: connected, no one else present, the rest as it was.
const std::string BOS_VERI =
    "0: bekleyen=1 ogeler=aaaaaaaa01, seq=3 imlecler=eski, digerleri=0 baglanti=1 dolu=0 mesaj=-";
const std::string OGE_GELDI =
    "0: bekleyen=1 ogeler=aaaaaaaa01,bbbbbbbb01, seq=3 imlecler=eski, digerleri=0 baglanti=1 "
    "dolu=0 mesaj=-";

}  // namespace

TEST(OturumMesaji, HerMesajinEtkisi) {
  const std::string kok_derin = std::string(63, '[') + std::string(63, ']');
  const std::string cok_derin = std::string(64, '[') + std::string(64, ']');
  const std::vector<OmDurumu> durumlar = {
      // Each type with what it carries.
      {"veri", R"({"tip":"veri","seq":12,"varlik":[$VARLIK],"imlecler":[$IMLEC],"ogeler":[$OGE]})",
       "0: bekleyen=1 ogeler=aaaaaaaa01,bbbbbbbb01, seq=12 imlecler=baska0000001(Ayşe -1 1.5 2 1), "
       "digerleri=1 baglanti=1 dolu=0 mesaj=-"},
      {"varlik ogeleri almaz",
       R"({"tip":"varlik","varlik":[$VARLIK],"ogeler":[$OGE],"seq":9,"imlecler":[]})",
       "0: bekleyen=1 ogeler=aaaaaaaa01, seq=3 imlecler=eski, digerleri=1 baglanti=1 dolu=0 "
       "mesaj=-"},
      {"bos veri", R"({"tip":"veri"})", BOS_VERI},
      {"onay", R"({"tip":"onay"})", ONAYLANDI},
      // A refusal's wait keeps the item back, and the status says why.
      {"dolu", R"({"tip":"hata","hata":"dolu"})",
       "0: bekleyen=0 ogeler=aaaaaaaa01, seq=3 imlecler=eski, digerleri=0 baglanti=2 dolu=1 "
       "mesaj=" + std::string(ODA_DOLU_DURUMU)},
      {"sinir", R"({"tip":"hata","hata":"sinir"})",
       "0: bekleyen=0 ogeler=aaaaaaaa01, seq=3 imlecler=eski, digerleri=0 baglanti=2 dolu=1 "
       "mesaj=" + std::string(ODA_SINIR_METNI)},
      {"yetki", R"({"tip":"hata","hata":"yetki"})",
       "4:" + oda_hatasi_metni("yetki", 0) +
           " bekleyen=1 ogeler=aaaaaaaa01, seq=3 imlecler=eski, digerleri=0 baglanti=0 dolu=0 "
           "mesaj=-"},
      {"kapali", R"({"tip":"hata","hata":"kapali"})",
       "1: bekleyen=1 ogeler=aaaaaaaa01, seq=3 imlecler=eski, digerleri=0 baglanti=0 dolu=0 "
       "mesaj=-"},
      {"bilinmeyen hata", R"({"tip":"hata","hata":"baska"})", REDDEDILDI},
      {"hata metin degil", R"({"tip":"hata","hata":["kapali"]})", REDDEDILDI},
      // Not a message at all.
      {"json degil", "json değil", YOK_SAYILDI},
      {"bos", "", YOK_SAYILDI},
      {"yarim", R"({"tip":"onay")", YOK_SAYILDI},
      {"arkasinda cop", R"({"tip":"onay"} x)", YOK_SAYILDI},
      {"iki deger", R"({"tip":"onay"}{"tip":"onay"})", YOK_SAYILDI},
      {"dizi", R"([{"tip":"onay"}])", YOK_SAYILDI},
      {"metin", R"("onay")", YOK_SAYILDI},
      {"gecersiz utf8", "{\"tip\":\"onay\",\"x\":\"\xC3\x28\"}", YOK_SAYILDI},
      {"tek vekil", R"({"tip":"onay","x":"\ud800"})", YOK_SAYILDI},
      {"kontrol karakteri", "{\"tip\":\"onay\",\"x\":\"a\tb\"}", YOK_SAYILDI},
      {"sondaki virgul", R"({"tip":"onay",})", YOK_SAYILDI},
      {"tirnaksiz anahtar", R"({tip:"onay"})", YOK_SAYILDI},
      {"bozuk sayi", R"({"tip":"onay","x":01})", YOK_SAYILDI},
      {"bozuk sayi icte", R"({"tip":"veri","ogeler":[1.e5]})", YOK_SAYILDI},
      {"bozuk oge", R"({"tip":"veri","ogeler":[$OGE,{"d":}]})", YOK_SAYILDI},
      // Depth: the message object counts as one level.
      {"en derin", R"({"tip":"onay","x":)" + kok_derin + "}", ONAYLANDI},
      {"cok derin", R"({"tip":"onay","x":)" + cok_derin + "}", YOK_SAYILDI},
      {"dizede parantez derin sayilmaz", R"({"tip":"onay","x":")" + cok_derin + "\"}", ONAYLANDI},
      {"derin oge", R"({"tip":"veri","ogeler":[$OGE,)" + cok_derin + "]}", YOK_SAYILDI},
      // The text ends at its first NUL; a byte order mark is skipped.
      {"NUL sonrasi", std::string(R"({"tip":"onay"})") + '\0' + "çöp{{", ONAYLANDI},
      {"NUL icinde", std::string(R"({"tip":"on)") + '\0' + R"(ay"})", YOK_SAYILDI},
      {"BOM", "\xEF\xBB\xBF{\"tip\":\"onay\"}", ONAYLANDI},
      {"bosluklar", " \r\n\t{ \"tip\" : \"onay\" } \n", ONAYLANDI},
      // Duplicate keys: the last one counts, whatever came before.
      {"iki tip", R"({"tip":"hata","tip":"onay"})", ONAYLANDI},
      {"iki hata", R"({"tip":"hata","hata":"kapali","hata":"baska"})", REDDEDILDI},
      {"iki oge listesi", R"({"tip":"veri","ogeler":[$OGE],"ogeler":[]})", BOS_VERI},
      {"iki oge listesi ikincisi dizi degil", R"({"tip":"veri","ogeler":[$OGE],"ogeler":5})",
       BOS_VERI},
      {"oge listesi sonra gelir", R"({"tip":"veri","ogeler":{},"ogeler":[$OGE]})", OGE_GELDI},
      {"iki seq", R"({"tip":"veri","seq":5,"seq":"x"})", BOS_VERI},
      {"ogede iki kimlik", R"({"tip":"veri","ogeler":[{"d":"$D","i":"yanlis","i":"bbbbbbbb01","v":1}]})",
       OGE_GELDI},
      {"ogede iki yuk", R"({"tip":"veri","ogeler":[{"d":"$D","d":5,"i":"bbbbbbbb01","v":1}]})",
       BOS_VERI},
      // Types.
      {"tip sayi", R"({"tip":5})", YOK_SAYILDI},
      {"tip null", R"({"tip":null})", YOK_SAYILDI},
      {"ogeler nesne", R"({"tip":"veri","ogeler":{"a":$OGE}})", BOS_VERI},
      {"oge nesne degil", R"({"tip":"veri","ogeler":[5,"x",null,[],$OGE]})", OGE_GELDI},
      {"surum kesirli", R"({"tip":"veri","ogeler":[{"d":"$D","i":"bbbbbbbb01","v":1.0}]})",
       BOS_VERI},
      {"surum metin", R"({"tip":"veri","ogeler":[{"d":"$D","i":"bbbbbbbb01","v":"1"}]})", BOS_VERI},
      {"surum ustel", R"({"tip":"veri","ogeler":[{"d":"$D","i":"bbbbbbbb01","v":1e0}]})", BOS_VERI},
      {"kimlik sayi", R"({"tip":"veri","ogeler":[{"d":"$D","i":1,"v":1}]})", BOS_VERI},
      {"kimlik baska", R"({"tip":"veri","ogeler":[{"d":"$D","i":"cccccccc01","v":1}]})", BOS_VERI},
      {"yuk kacisli", R"({"tip":"veri","ogeler":[{"d":"$D","i":"bbbbbbbb\u0030\u0031","v":1}]})",
       OGE_GELDI},
      {"seq kesirli", R"({"tip":"veri","seq":2.5})", BOS_VERI},
      {"seq eksi sifir", R"({"tip":"veri","seq":-0})",
       "0: bekleyen=1 ogeler=aaaaaaaa01, seq=0 imlecler=eski, digerleri=0 baglanti=1 dolu=0 "
       "mesaj=-"},
      {"seq en buyuk", R"({"tip":"veri","seq":9223372036854775807})",
       "0: bekleyen=1 ogeler=aaaaaaaa01, seq=9223372036854775807 imlecler=eski, digerleri=0 "
       "baglanti=1 dolu=0 mesaj=-"},
      {"seq tasar", R"({"tip":"veri","seq":9223372036854775808})", BOS_VERI},
      {"seq en kucuk", R"({"tip":"veri","seq":-9223372036854775808})",
       "0: bekleyen=1 ogeler=aaaaaaaa01, seq=-9223372036854775808 imlecler=eski, digerleri=0 "
       "baglanti=1 dolu=0 mesaj=-"},
      {"imlecler bos", R"({"tip":"veri","imlecler":[]})",
       "0: bekleyen=1 ogeler=aaaaaaaa01, seq=3 imlecler= digerleri=0 baglanti=1 dolu=0 mesaj=-"},
      {"imlecler nesne", R"({"tip":"veri","imlecler":{}})", BOS_VERI},
      {"varlik metin", R"({"tip":"varlik","varlik":"x"})", BOS_VERI},
      // A number beyond a double reads as +-1e308 and takes the number characters after it.
      {"seq double tasar", R"({"tip":"veri","seq":1e999})", BOS_VERI},
      {"tasan sayi arkasi", R"({"tip":"onay","x":[-1e999e5+.3]})", ONAYLANDI},
      // Unknown members and types.
      {"bilinmeyen alan", R"({"yeni":{"a":[1,{"b":null}]},"tip":"onay","z":true})", ONAYLANDI},
      {"bilinmeyen tip", R"({"tip":"bilinmez","ogeler":[$OGE]})", YOK_SAYILDI},
      {"tipsiz", R"({"ogeler":[$OGE]})", YOK_SAYILDI},
  };
  for (const OmDurumu& d : durumlar) EXPECT_EQ(om_etkisi(d.mesaj), d.etki) << d.ad;
}

namespace {

// `n` empty objects, each after a comma: n values to append to an array that holds one.
std::string bos_nesneler(size_t n) {
  std::string s;
  s.reserve(3 * n);
  for (size_t i = 0; i < n; ++i) s += ",{}";
  return s;
}

}  // namespace

// The members that become trees ("hata", "varlik", "imlecler", "seq") share the value budget of a
// whole reply, counted on their text before any is parsed: a member that would pass it is left
// out whole, and the rest of the message is handled as it would be without it.
TEST(OturumMesaji, ZarfUyeleriDegerButcesiniPaylasir) {
  const std::string BIR_KISI =
      "0: bekleyen=1 ogeler=aaaaaaaa01, seq=3 imlecler=eski, digerleri=1 baglanti=1 dolu=0 mesaj=-";
  const std::string KIMSE =
      "0: bekleyen=1 ogeler=aaaaaaaa01, seq=3 imlecler=eski, digerleri=0 baglanti=1 dolu=0 mesaj=-";
  const std::vector<OmDurumu> durumlar = {
      {"butce icinde", R"({"tip":"varlik","varlik":[$VARLIK)" + bos_nesneler(1000) + "]}",
       BIR_KISI},
      {"butceyi asan uye", R"({"tip":"varlik","varlik":[$VARLIK)" +
                               bos_nesneler(YANIT_DEGER_SINIRI) + "]}",
       KIMSE},
      // Each within the budget, together past it (an empty object after a comma counts two): the
      // second (in the order above) is left out.
      {"birlikte asan uyeler", R"({"tip":"veri","imlecler":[{})" + bos_nesneler(150'000) +
                                   R"(],"varlik":[$VARLIK)" + bos_nesneler(150'000) + "]}",
       BIR_KISI},
      // 60 MB: refused on its count; the refusal of the oldest batch stands.
      {"60 MB hata", R"({"tip":"hata","hata":[{})" + bos_nesneler(20'000'000) + "]}", REDDEDILDI},
  };
  for (const OmDurumu& d : durumlar) EXPECT_EQ(om_etkisi(d.mesaj), d.etki) << d.ad;
}

namespace {

// `n` zeros, each after a comma.
std::string sifirlar(size_t n) {
  std::string s;
  s.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) s += ",0";
  return s;
}

}  // namespace

// "ogeler" is counted against the same budget, after "tip", "hata" and "seq": a list past it is
// left out unread and asked for again over the room API, one item a reply at first, from the
// document's "seq" (the message's "seq" is not stored); the presence and cursor lists share what
// it leaves. Here the room the asking reaches is empty: its "seq" 0 and its empty cursor list
// are what is left.
TEST(OturumMesaji, OgeListesiDegerButcesineSayilir) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
  // [$OGE,0,...]: the array, the entry's object and its four members, and the zeros; "tip" takes
  // one value before it.
  const size_t oge_degerleri = 6 + 1;
  const std::string REDDEDILDI_12 =
      "0: bekleyen=1 ogeler=aaaaaaaa01, seq=0 imlecler= digerleri=0 baglanti=1 dolu=0 mesaj=-";
  const std::vector<OmDurumu> durumlar = {
      {"tam butce", R"({"tip":"veri","ogeler":[$OGE)" +
                        sifirlar(YANIT_DEGER_SINIRI - oge_degerleri) + "]}",
       OGE_GELDI},
      {"butceden bir fazla", R"({"tip":"veri","seq":12,"ogeler":[$OGE)" +
                                 sifirlar(YANIT_DEGER_SINIRI - oge_degerleri + 1) + "]}",
       REDDEDILDI_12},
      // "seq" comes before the list whatever their order in the text.
      {"seq sonra", R"({"tip":"veri","ogeler":[$OGE)" +
                        sifirlar(YANIT_DEGER_SINIRI - oge_degerleri) + R"(],"seq":12})",
       REDDEDILDI_12},
      // Each within the budget, together past it: the presence list is left out.
      {"liste ve varlik birlikte", R"({"tip":"veri","varlik":[$VARLIK)" + bos_nesneler(100'000) +
                                       R"(],"ogeler":[$OGE)" + sifirlar(350'000) + "]}",
       OGE_GELDI},
      {"liste ve varlik birlikte sigar", R"({"tip":"veri","varlik":[$VARLIK)" +
                                             bos_nesneler(100'000) + R"(],"ogeler":[$OGE)" +
                                             sifirlar(250'000) + "]}",
       "0: bekleyen=1 ogeler=aaaaaaaa01,bbbbbbbb01, seq=3 imlecler=eski, digerleri=1 baglanti=1 "
       "dolu=0 mesaj=-"},
      // The last list of the key counts, and only its values.
      {"iki liste", R"({"tip":"veri","ogeler":[0)" + sifirlar(YANIT_DEGER_SINIRI) +
                        R"(],"ogeler":[$OGE]})",
       OGE_GELDI},
  };
  for (const OmDurumu& d : durumlar) EXPECT_EQ(om_etkisi(d.mesaj), d.etki) << d.ad;
  const std::vector<json> istekler = sunucu.govdeler("al");
  ASSERT_EQ(istekler.size(), 2u);  // one for each list left out
  for (const json& g : istekler) {
    EXPECT_EQ(g["sonra"], 3);
    EXPECT_EQ(g["en_cok"], 1);
  }

  // A 64 MiB list of zeros: no entry is made (each would take about a hundred bytes, gigabytes in
  // all); the rest of the message is read.
  std::string metin = R"({"tip":"veri","seq":12,"ogeler":[0)";
  metin.reserve(size_t{64} << 20);
  while (metin.size() < (size_t{64} << 20) - 2) metin += ",0";
  metin += "]}";
  const std::optional<OturumMesaji> m = oturum_mesaji_oku(metin);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->tip, "veri");
  EXPECT_FALSE(m->ogeler);
  EXPECT_TRUE(m->ogeler_sigmadi);
  EXPECT_EQ(m->zarf.value("seq", 0), 12);
}

namespace {

// Same kinds and values, doubles bit for bit.
bool om_ayni(const json& x, const json& y) {
  if (x.type() != y.type()) return false;
  if (x.is_number_float()) {
    const double a = x.get<double>(), b = y.get<double>();
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  if (!x.is_structured()) return x == y;
  if (x.size() != y.size()) return false;
  for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
    if ((x.is_object() && i.key() != j.key()) || !om_ayni(*i, *j)) return false;
  }
  return true;
}

std::optional<std::string> om_metin(const json* j) {
  return j && j->is_string() ? std::optional(j->get<std::string>()) : std::nullopt;
}

// Empty when the message reads as the gate's tree of it is read: refused alike, or the same type,
// envelope members and item entries.
std::string om_agac_farki(const std::string& metin) {
  const std::optional<json> agac = json_metni_ayristir(metin);
  const std::optional<OturumMesaji> m = oturum_mesaji_oku(metin);
  const bool kabul = agac && agac->is_object();
  if (!kabul || !m) return kabul == m.has_value() ? "" : kabul ? "yalniz agac aldi" : "yalniz akis aldi";
  if (m->tip != metin_alani_oku(*agac, "tip")) return "tip";
  for (const char* ad : {"hata", "varlik", "imlecler", "seq"}) {
    const json* beklenen = json_alani(*agac, ad);
    const json* okunan = json_alani(m->zarf, ad);
    if ((beklenen == nullptr) != (okunan == nullptr) || (beklenen && !om_ayni(*beklenen, *okunan)))
      return ad;
  }
  const json* ogeler = json_alani(*agac, "ogeler");
  if ((ogeler && ogeler->is_array()) != m->ogeler.has_value()) return "ogeler var mi";
  if (!m->ogeler) return "";
  if (ogeler->size() != m->ogeler->size()) return "oge sayisi";
  for (size_t k = 0; k < m->ogeler->size(); ++k) {
    const json& e = (*ogeler)[k];
    const OdaOgesiGirisi& g = (*m->ogeler)[k];
    if (e.is_object() != g.nesne) return "oge nesne mi";
    if (!g.nesne) continue;
    if (om_metin(json_alani(e, "d")) != g.d || om_metin(json_alani(e, "i")) != g.i ||
        int64_oku(json_alani(e, "v")) != g.v) {
      return "oge " + std::to_string(k);
    }
  }
  return "";
}

}  // namespace

// Random damage to real messages, with the bytes that matter to the grammar and to this reader
// (keys it looks for, duplicates, numbers at the limits): every copy reads as the tree read it.
TEST(OturumMesaji, BozulmusMesajlarAgactakiGibiOkunur) {
  const OdaAnahtari oda = oda_anahtari_uret();
  const std::vector<std::string> kaynaklar = {
      om_yerlestir(R"({"tip":"veri","seq":12,"varlik":[$VARLIK],"imlecler":[$IMLEC],)"
                   R"("ogeler":[$OGE,{"d":"$D","i":"bbbbbbbb01","v":1,"n":-3},5]})", oda),
      R"({"tip":"hata","hata":"dolu","x":[1.5e3,-0,{"y":null}]})",
      R"({"ogeler":[{"i":"a\u0062","v":9223372036854775807,"d":"\/x"}],"tip":"veri","seq":-0})",
  };
  const std::vector<std::string> ilginc = {
      "{", "}", "[", "]", "\"", ",", ":", "\\", "0", "9", "e", ".", "-", "+", " ", "\"ogeler\":",
      "\"tip\":", "\"seq\":", "\"d\":", "\"i\":", "\"v\":", "1e999", "18446744073709551616",
      "-9223372036854775809", "\xC3\xA7", "\xED\xA0\x80", std::string(1, '\0'), "\xEF\xBB\xBF",
      "null", "[[[[[[[[", "]]]]]]]]", "\\u0000"};
  std::mt19937 ureteci(20261215);
  auto sec = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(ureteci); };
  for (const std::string& k : kaynaklar) ASSERT_EQ(om_agac_farki(k), "") << k;
  for (int deneme = 0; deneme < 6000; ++deneme) {
    std::string m = kaynaklar[sec(kaynaklar.size())];
    const int degisiklik = 1 + static_cast<int>(sec(3));
    for (int k = 0; k < degisiklik && !m.empty(); ++k) {
      const size_t i = sec(m.size());
      switch (sec(4)) {
        case 0: m.erase(i, 1 + sec(3)); break;
        case 1: m.insert(i, ilginc[sec(ilginc.size())]); break;
        case 2: m.replace(i, 1, ilginc[sec(ilginc.size())]); break;
        default: m.insert(i, m.substr(sec(m.size()), 1 + sec(40))); break;
      }
    }
    ASSERT_EQ(om_agac_farki(m), "") << m;
  }
}
