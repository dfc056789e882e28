// Numbers and strings whose tokens are cut between the pieces of the text: the token reader takes
// runs of a piece at once and keeps what it needs of a piece before the next one comes, so every
// cut must still give the gate's value, bit for bit, and the gate's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "belge/json_akisi.h"
#include "model/json_metni.h"

using nlohmann::json;

namespace {

// The text in pieces of the given sizes (the last repeated), each written into the same buffer
// over digits: a reader that looks back into an earlier piece, or past the end of one, sees
// other digits of a number.
JsonAkisi tek_tamponla_ac(const std::string& metin, std::vector<size_t> boylar) {
  struct Durum {
    std::string metin;
    std::vector<size_t> boylar;
    size_t konum = 0, sira = 0;
    std::string tampon = std::string(64, '5');
  };
  auto d = std::make_shared<Durum>(Durum{metin, std::move(boylar)});
  return json_akisi_ac([d]() -> std::string_view {
    const size_t boy = d->boylar[std::min(d->sira++, d->boylar.size() - 1)];
    const std::string_view parca = std::string_view(d->metin).substr(d->konum, boy);
    d->konum += parca.size();
    d->tampon.assign(std::max(d->tampon.size(), parca.size()), '5');
    d->tampon.replace(0, parca.size(), parca);
    return std::string_view(d->tampon).substr(0, parca.size());
  });
}

// A tree of the value the reader gives, as the gate would build it; absent on a fault.
std::optional<json> agac_kur(JsonAkisi& a) {
  switch (json_siradaki_tur(a)) {
    case JsonTuru::NESNE: {
      json j = json::object();
      if (!json_nesne_ac(a)) return std::nullopt;
      std::string anahtar;
      for (bool ilk = true; json_nesne_uyesi(a, ilk, &anahtar);) {
        std::optional<json> e = agac_kur(a);
        if (!e) return std::nullopt;
        j[anahtar] = std::move(*e);
      }
      return a.hata ? std::nullopt : std::optional(j);
    }
    case JsonTuru::DIZI: {
      json j = json::array();
      if (!json_dizi_ac(a)) return std::nullopt;
      for (bool ilk = true; json_dizi_ogesi(a, ilk);) {
        std::optional<json> e = agac_kur(a);
        if (!e) return std::nullopt;
        j.push_back(std::move(*e));
      }
      return a.hata ? std::nullopt : std::optional(j);
    }
    case JsonTuru::METIN: {
      std::string s;
      if (!json_metin_oku(a, &s)) return std::nullopt;
      return json(s);
    }
    case JsonTuru::SAYI: {
      const std::optional<JsonSayi> s = json_sayi_oku(a);
      if (!s) return std::nullopt;
      if (s->tur == JsonSayi::ISARETSIZ) return json(s->isaretsiz);
      if (s->tur == JsonSayi::ISARETLI) return json(s->isaretli);
      return json(s->kesirli);
    }
    case JsonTuru::SABIT: {
      const char c = *a.p;
      if (!json_deger_atla(a)) return std::nullopt;
      return c == 't' ? json(true) : c == 'f' ? json(false) : json(nullptr);
    }
    case JsonTuru::YOK: break;
  }
  return std::nullopt;
}

// Same kinds and values, doubles bit for bit (so -0.0 is not 0.0).
bool ayni_agac(const json& x, const json& y) {
  if (x.type() != y.type()) return false;
  if (x.is_number_float()) {
    const double a = x.get<double>(), b = y.get<double>();
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  if (!x.is_structured()) return x == y;
  if (x.size() != y.size()) return false;
  if (x.is_array()) {
    for (size_t i = 0; i < x.size(); ++i) {
      if (!ayni_agac(x[i], y[i])) return false;
    }
    return true;
  }
  for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
    if (i.key() != j.key() || !ayni_agac(*i, *j)) return false;
  }
  return true;
}

// Empty when the text read in pieces of `boylar` gives the gate's value or both refuse it.
std::string parca_farki(const std::string& metin, const std::vector<size_t>& boylar) {
  const std::optional<json> beklenen = json_metni_ayristir(metin);
  JsonAkisi a = tek_tamponla_ac(metin, boylar);
  std::optional<json> okunan = agac_kur(a);
  if (okunan && !json_akisi_bitti_mi(a)) okunan.reset();
  if (!beklenen || !okunan) {
    return beklenen.has_value() == okunan.has_value() ? "" : beklenen ? "akis reddetti" : "akis aldi";
  }
  return ayni_agac(*beklenen, *okunan) ? "" : "deger: " + okunan->dump();
}

// Every cut of the text into two pieces, and pieces of 1, 2 and 3 bytes.
void her_kesimde_karsilastir(const std::string& metin) {
  for (size_t boy : {1, 2, 3}) EXPECT_EQ(parca_farki(metin, {boy}), "") << metin << " / " << boy;
  for (size_t k = 1; k < metin.size(); ++k) {
    EXPECT_EQ(parca_farki(metin, {k, metin.size()}), "") << metin << " / cut at " << k;
  }
}

}  // namespace

TEST(JsonAkisiParcali, SayilarHerKesimdeKapidakiGibi) {
  for (const char* m :
       {"0", "-0", "-0.0", "7", "-7", "10.5", "9007199254740993", "9223372036854775807",
        "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
        "18446744073709551615", "18446744073709551616", "123456789012345678901234567890", "0.1",
        "2.5e-3", "1.5E+3", "4.9e-324", "1e-400", "-1e-400", "1.7976931348623157e308",
        "1.7976931348623159e308", "1e400", "-1e400", "01", "1.", ".5", "1e", "1e+", "-", "+1",
        "1.e5", "00", "-01", "1.0e-0", "100000000000000000000000e-22"}) {
    // Alone, in an array with what may follow a number, and beyond a double with the gate's run.
    her_kesimde_karsilastir(m);
    her_kesimde_karsilastir(std::string("[") + m + "," + m + "]");
    her_kesimde_karsilastir(std::string("{\"a\":") + m + "}");
    her_kesimde_karsilastir(std::string("[") + m + "e5-3,1]");
  }
  std::mt19937_64 ureteci(2026);
  auto sec = [&](int n) { return static_cast<int>(ureteci() % static_cast<uint64_t>(n)); };
  for (int i = 0; i < 3000; ++i) {
    std::string m = sec(2) ? "-" : "";
    const int rakam = 1 + sec(24);
    m += static_cast<char>('1' + sec(9));
    for (int k = 1; k < rakam; ++k) m += static_cast<char>('0' + sec(10));
    if (sec(2)) m.insert(m.size() - static_cast<size_t>(sec(rakam)), ".");
    if (m.back() == '.') m += '5';
    if (sec(3) == 0) m += "e" + std::to_string(sec(700) - 350);
    const std::string metin = "[" + m + "]";
    const size_t boy = 1 + static_cast<size_t>(sec(static_cast<int>(metin.size())));
    ASSERT_EQ(parca_farki(metin, {boy}), "") << metin << " / " << boy;
  }
}

TEST(JsonAkisiParcali, MetinlerHerKesimdeKapidakiGibi) {
  for (const char* m :
       {R"("")", R"("abc def")", R"("a\"b\\c\/d\n\t\u0041")", R"("\u00e7\ud834\udd1e")",
        "\"\xC3\xA7\xF0\x9D\x84\x9E ok\"", R"("\ud834x")", "\"a\x01\"", "\"\xC3\x28\"",
        "\"\xED\xA0\x80\"", R"("yarim)", R"("\q")", R"("\u12")"}) {
    her_kesimde_karsilastir(m);
    her_kesimde_karsilastir(std::string("{") + m + ":[" + m + "," + m + "]}");
  }
}

// A string kept up to `sinir` bytes keeps exactly the first bytes of its value, whether they come
// in runs, as escapes or as UTF-8 sequences.
TEST(JsonAkisiParcali, MetinSinirdaKesilir) {
  const std::string metin = "\"ab\\u00e7cd\xC3\xA7\\n" + std::string(40, 'x') + "\\\"\"";
  const std::string deger = json_metni_ayristir(metin)->get<std::string>();
  for (size_t sinir = 0; sinir <= deger.size() + 1; ++sinir) {
    for (size_t boy : {1, 3, 100}) {
      JsonAkisi a = tek_tamponla_ac(metin, {boy});
      std::string okunan;
      ASSERT_TRUE(json_metin_oku(a, &okunan, sinir));
      EXPECT_EQ(okunan, deger.substr(0, sinir)) << sinir << " / " << boy;
      EXPECT_TRUE(json_akisi_bitti_mi(a));
    }
  }
}
