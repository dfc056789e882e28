#include "belge/not_okuyucu.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "cizim/sayi.h"

namespace {

// Longer than every key this reader looks for, so a longer key (kept cut to this) never matches.
constexpr size_t ANAHTAR_SINIRI = 8;
// An id longer than an item id may be (kept cut to this) still fails the id rule.
constexpr size_t KIMLIK_SINIRI = 41;

// [BOLUM] item members: each assignment replaces an earlier member of the same key

void metin_uyesi(JsonAkisi& a, std::optional<std::string>& alan, size_t sinir) {
  alan.reset();
  if (json_siradaki_tur(a) != JsonTuru::METIN) {
    json_deger_atla(a);
    return;
  }
  alan.emplace();
  json_metin_oku(a, &*alan, sinir);
}

std::optional<JsonSayi> sayi_al(JsonAkisi& a) {
  if (json_siradaki_tur(a) == JsonTuru::SAYI) return json_sayi_oku(a);
  json_deger_atla(a);
  return std::nullopt;
}

void sayi_uyesi(JsonAkisi& a, std::optional<double>& alan) {
  const std::optional<JsonSayi> s = sayi_al(a);
  alan = s ? std::optional(json_sayi_double(*s)) : std::nullopt;
}

void tamsayi_uyesi(JsonAkisi& a, std::optional<int64_t>& alan) {
  const std::optional<JsonSayi> s = sayi_al(a);
  alan = s ? json_sayi_int64(*s) : std::nullopt;
}

// "p": the floats gather in `tampon`, reused from item to item, and reach the members exactly
// sized. Beyond the most an item may have, values are checked but not kept.
void noktalar_uyesi(JsonAkisi& a, OgeAlanlari& o, std::vector<float>& tampon) {
  o.p = {};
  o.p_gecersiz = false;
  if (json_siradaki_tur(a) != JsonTuru::DIZI) {
    json_deger_atla(a);
    return;
  }
  tampon.clear();
  size_t n = 0;
  bool sonlu = true;
  json_dizi_ac(a);
  for (bool ilk = true; json_dizi_ogesi(a, ilk); ++n) {
    const std::optional<JsonSayi> s = sayi_al(a);
    const float f = s ? floata_cevir(json_sayi_double(*s)) : 0.0f;
    sonlu = sonlu && std::isfinite(f);
    if (n < OGE_EN_COK_NOKTA_SAYISI) tampon.push_back(f);
  }
  if (!sonlu || !nokta_sayisi_gecerli(n)) {
    o.p_gecersiz = true;
    return;
  }
  o.p.assign(tampon.begin(), tampon.end());
}

void uyeyi_oku(JsonAkisi& a, char anahtar, OgeAlanlari& o, std::vector<float>& tampon) {
  switch (anahtar) {
    case 'i': return metin_uyesi(a, o.i, KIMLIK_SINIRI);
    case 't': return metin_uyesi(a, o.t, 2);
    case 'y': return metin_uyesi(a, o.y, OGE_EN_COK_YAZI * 4);
    case 'g': return metin_uyesi(a, o.g, OGE_EN_COK_GORSEL + 1);
    case 'w': return sayi_uyesi(a, o.w);
    case 'a': return sayi_uyesi(a, o.a);
    case 'r': return tamsayi_uyesi(a, o.r);
    case 'v': return tamsayi_uyesi(a, o.v);
    case 'n': return tamsayi_uyesi(a, o.n);
    case 's': return tamsayi_uyesi(a, o.s);
    case 'p': return noktalar_uyesi(a, o, tampon);
    default: json_deger_atla(a);
  }
}

// [BOLUM] the note object

// The item object that starts at the next token.
std::optional<Oge> oge_oku(JsonAkisi& a, std::vector<float>& tampon) {
  OgeAlanlari o;
  std::string anahtar;
  json_nesne_ac(a);
  for (bool ilk = true; json_nesne_uyesi(a, ilk, &anahtar, ANAHTAR_SINIRI);) {
    if (anahtar.size() == 1) {
      uyeyi_oku(a, anahtar[0], o, tampon);
    } else {
      json_deger_atla(a);
    }
  }
  if (a.hata) return std::nullopt;
  return oge_alanlarindan(std::move(o));
}

// Of two items with the same id the later wins. Files list items in id order, so an item
// usually goes to the end of the map without a search.
void oge_ekle(Belge& b, Oge&& o) {
  if (b.ogeler.empty() || b.ogeler.rbegin()->first < o.kimlik) {
    std::string kimlik = o.kimlik;
    b.ogeler.emplace_hint(b.ogeler.end(), std::move(kimlik), std::move(o));
  } else {
    b.ogeler.insert_or_assign(o.kimlik, std::move(o));
  }
}

// Calls `oku` for each element of kind `tur` of the array that starts at the next token; other
// elements, and a value that is no array, are checked and skipped.
template <typename F>
void dizide_gez(JsonAkisi& a, JsonTuru tur, F oku) {
  if (json_siradaki_tur(a) != JsonTuru::DIZI) {
    json_deger_atla(a);
    return;
  }
  json_dizi_ac(a);
  for (bool ilk = true; json_dizi_ogesi(a, ilk);) {
    if (json_siradaki_tur(a) == tur) {
      oku();
    } else {
      json_deger_atla(a);
    }
  }
}

// "ogeler": a later member of the same key replaces the items of an earlier one.
void ogeleri_oku(JsonAkisi& a, Belge& b, std::vector<float>& tampon) {
  b.ogeler.clear();
  dizide_gez(a, JsonTuru::NESNE, [&] {
    std::optional<Oge> o = oge_oku(a, tampon);
    if (o) oge_ekle(b, std::move(*o));
  });
}

// The texts of "kirli"; which of them name loaded items is known only at the end.
void kirliyi_oku(JsonAkisi& a, std::vector<std::string>& kirli) {
  kirli.clear();
  dizide_gez(a, JsonTuru::METIN, [&] { json_metin_oku(a, &kirli.emplace_back(), KIMLIK_SINIRI); });
}

// A source that gives `metin` whole, then its end.
ParcaKaynagi tek_parca(std::string_view metin) {
  return [metin, verildi = false]() mutable -> std::string_view {
    if (std::exchange(verildi, true)) return {};
    return metin;
  };
}

}  // namespace

std::optional<Belge> belge_metni_oku(ParcaKaynagi kaynak) {
  JsonAkisi a = json_akisi_ac(std::move(kaynak));
  if (json_siradaki_tur(a) != JsonTuru::NESNE) return std::nullopt;
  Belge b;
  std::vector<std::string> kirli;
  std::vector<float> tampon;
  std::string anahtar;
  json_nesne_ac(a);
  for (bool ilk = true; json_nesne_uyesi(a, ilk, &anahtar, ANAHTAR_SINIRI);) {
    if (anahtar == "ogeler") {
      ogeleri_oku(a, b, tampon);
    } else if (anahtar == "kirli") {
      kirliyi_oku(a, kirli);
    } else if (anahtar == "seq") {
      std::optional<int64_t> seq;
      tamsayi_uyesi(a, seq);
      b.seq = seq.value_or(0);
    } else {
      json_deger_atla(a);
    }
  }
  if (!json_akisi_bitti_mi(a)) return std::nullopt;
  // Only ids of loaded items: a dirty id without an item has nothing to send.
  for (std::string& k : kirli) {
    if (b.ogeler.count(k)) b.kirli.insert(std::move(k));
  }
  return b;
}

std::optional<Belge> belge_metni_oku(std::string_view metin) {
  return belge_metni_oku(tek_parca(metin));
}

std::optional<Oge> oge_metni_oku(std::string_view metin) {
  JsonAkisi a = json_akisi_ac(tek_parca(metin));
  std::vector<float> tampon;
  std::optional<Oge> o = oge_oku(a, tampon);
  if (!json_akisi_bitti_mi(a)) return std::nullopt;
  return o;
}
