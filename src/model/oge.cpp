#include "model/oge.h"

#include <cmath>
#include <limits>

#include "cizim/sayi.h"
#include "model/metin.h"
#include "model/oge_geometri.h"

using nlohmann::json;

namespace {

constexpr char TUR_KODLARI[] = {'k', 'f', 'c', 'o', 'd', 'e', 'y', 'r'};

// [BOLUM] reading helpers

bool kimlik_gecerli(const std::string& k) {
  if (k.size() < 8 || k.size() > 40) return false;
  for (char c : k) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// "p" of a JSON value into the members, as OgeAlanlari describes.
void noktalari_oku(const json* p, OgeAlanlari& a) {
  if (!p || !p->is_array()) return;
  if (!nokta_sayisi_gecerli(p->size())) {
    a.p_gecersiz = true;
    return;
  }
  a.p.reserve(p->size());
  for (const json& e : *p) {
    const float f = e.is_number() ? floata_cevir(e.get<double>()) : 0.0f;
    if (!std::isfinite(f)) {
      a.p_gecersiz = true;
      return;
    }
    a.p.push_back(f);
  }
}

std::optional<std::string> metin_alani(const json& j, const char* anahtar) {
  const json* d = json_alani(j, anahtar);
  if (!d || !d->is_string()) return std::nullopt;
  return d->get<std::string>();
}

std::optional<double> sayi_alani(const json& j, const char* anahtar) {
  const json* d = json_alani(j, anahtar);
  if (!d || !d->is_number()) return std::nullopt;
  return d->get<double>();
}

bool surum_gecerli(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

size_t en_az_nokta(OgeTuru t) {
  switch (t) {
    case OgeTuru::Kalem:
    case OgeTuru::Fosfor:
    case OgeTuru::Yazi:
      return 3;
    default:
      return 6;
  }
}

bool tur_gecerli(const std::optional<std::string>& t) {
  return t && t->size() == 1 && tur_kodundan((*t)[0]);
}

// Picture data: absent means reject. Only a Resim carries it.
std::optional<std::string> gorsel_oku(std::optional<std::string>& g, OgeTuru tur, bool silindi) {
  if (tur != OgeTuru::Resim) return std::string();
  std::string veri = g ? std::move(*g) : std::string();
  if (veri.size() > OGE_EN_COK_GORSEL) return std::nullopt;
  if (!silindi && veri.empty()) return std::nullopt;
  return veri;
}

// [BOLUM] writing helpers

// The width as written. The reader rejects "w": 0, so a positive width whose rounded value is 0
// (anything below 0.005, and the float nearest 0.005, which lies just below it) is written as
// 0.01; otherwise the item would vanish at the next load here and on every peer. The decision is
// taken on the rounded value, never on the float, so no float can slip between the two.
json kalinlik_yaz(float kalinlik) {
  json w = sayi_yuvarla(kalinlik, 100);
  if (kalinlik > 0 && w == 0) return 0.01;
  return w;
}

// The angle at four decimals, kept inside (-pi, pi]: an angle near pi would otherwise round to
// 3.1416 (above pi), read back as -3.1416 and write as -3.1416 (below -pi), its sign flipping at
// every save. Pulling it in by 0.0001 turns the same way and stays put.
json aci_yuvarla(float aci) {
  constexpr double pi = 3.14159265358979323846;
  json a = sayi_yuvarla(aci, 10000);
  if (!a.is_number()) return a;
  const double r = a.get<double>();
  if (r > pi) return 3.1415;
  if (r <= -pi) return -3.1415;
  return a;
}

}  // namespace

// [BOLUM] kinds and construction

char tur_kodu(OgeTuru t) { return TUR_KODLARI[static_cast<size_t>(t)]; }

std::optional<OgeTuru> tur_kodundan(char kod) {
  for (size_t i = 0; i < std::size(TUR_KODLARI); ++i) {
    if (TUR_KODLARI[i] == kod) return static_cast<OgeTuru>(i);
  }
  return std::nullopt;
}

// Empty lists and texts are shared by every item that has none (most items have no picture).
// Process-wide, never destroyed: detached threads may still hold items at exit.
NoktaListesi nokta_listesi_olustur(std::vector<float> noktalar) {
  static const auto* bos = new NoktaListesi(std::make_shared<const std::vector<float>>());
  if (noktalar.empty()) return *bos;
  return std::make_shared<const std::vector<float>>(std::move(noktalar));
}

GorselVeri gorsel_veri_olustur(std::string veri) {
  static const auto* bos = new GorselVeri(std::make_shared<const std::string>());
  if (veri.empty()) return *bos;
  return std::make_shared<const std::string>(std::move(veri));
}

Oge oge_olustur(std::string kimlik, OgeTuru tur, uint32_t renk, float kalinlik,
                NoktaListesi noktalar, std::string yazi) {
  Oge o;
  o.kimlik = std::move(kimlik);
  o.tur = tur;
  o.renk = renk;
  o.kalinlik = kalinlik;
  o.noktalar = noktalar ? std::move(noktalar) : nokta_listesi_olustur({});
  o.yazi = std::move(yazi);
  return o;
}

Oge oge_kopyala(const Oge& o) { return o; }

Oge oge_noktalari_degistir(const Oge& o, NoktaListesi yeni) {
  Oge k = o;
  k.noktalar = yeni ? std::move(yeni) : nokta_listesi_olustur({});
  k.sinirlar.reset();
  return k;
}

Oge oge_yazisi_degistir(const Oge& o, std::string yeni) {
  Oge k = o;
  k.yazi = std::move(yeni);
  k.sinirlar.reset();
  return k;
}

// [BOLUM] JSON writer

json sayi_yuvarla(double f, double olcek) {
  const double r = std::round(f * olcek) / olcek;  // std::round: halves away from zero
  if (!std::isfinite(r)) return nullptr;
  if (r == std::trunc(r) && std::fabs(r) < 1e15) return static_cast<int64_t>(r);  // -0 -> 0
  return r;
}

json oge_json_yaz(const Oge& o) {
  json j = json::object();
  j["i"] = o.kimlik;
  j["t"] = std::string(1, tur_kodu(o.tur));
  j["v"] = o.surum;
  j["n"] = o.kura;
  j["r"] = static_cast<int32_t>(o.renk);
  j["w"] = kalinlik_yaz(o.kalinlik);
  if (o.silindi) j["s"] = 1;
  json p = json::array();
  for (float f : *o.noktalar) p.push_back(sayi_yuvarla(f, 100));
  j["p"] = std::move(p);
  if (!o.yazi.empty()) j["y"] = o.yazi;
  // Decided on the written value: an angle that rounds to 0 (or is no number) reads as 0.
  json a = aci_yuvarla(o.aci);
  if (a.is_number() && a != 0 && tur_aci_tasir(o.tur)) j["a"] = std::move(a);
  if (!o.gorsel->empty()) j["g"] = *o.gorsel;
  return j;
}

// [BOLUM] JSON reader: every stored or received item passes here

bool nokta_sayisi_gecerli(size_t n) { return n % 3 == 0 && n <= OGE_EN_COK_NOKTA_SAYISI; }

std::optional<Oge> oge_json_oku(const json& j) {
  if (!j.is_object()) return std::nullopt;
  OgeAlanlari a;
  a.i = metin_alani(j, "i");
  a.t = metin_alani(j, "t");
  a.y = metin_alani(j, "y");
  a.g = metin_alani(j, "g");
  a.w = sayi_alani(j, "w");
  a.a = sayi_alani(j, "a");
  a.r = int64_oku(json_alani(j, "r"));
  a.v = int64_oku(json_alani(j, "v"));
  a.n = int64_oku(json_alani(j, "n"));
  a.s = int64_oku(json_alani(j, "s"));
  noktalari_oku(json_alani(j, "p"), a);
  return oge_alanlarindan(std::move(a));
}

std::optional<Oge> oge_alanlarindan(OgeAlanlari&& a) {
  if (!a.i || !kimlik_gecerli(*a.i) || !tur_gecerli(a.t) || a.p_gecersiz) return std::nullopt;
  // A version is never cut to 32 bits: one that does not fit would come back as another version
  // (2^32 + 5 as 5) and be ordered wrongly against every other.
  if (a.v && !surum_gecerli(*a.v)) return std::nullopt;
  const OgeTuru tur = *tur_kodundan((*a.t)[0]);
  const bool silindi = a.s == 1;
  if (!silindi && a.p.size() < en_az_nokta(tur)) return std::nullopt;

  const float kalinlik = a.w ? floata_cevir(*a.w) : 2.0f;
  if (!(kalinlik > 0 && kalinlik <= 500)) return std::nullopt;

  auto gorsel = gorsel_oku(a.g, tur, silindi);
  if (!gorsel) return std::nullopt;

  const float aci = a.a && tur_aci_tasir(tur) ? aci_normallestir(floata_cevir(*a.a)) : 0.0f;
  std::string yazi = a.y ? std::string(ilk_karakterler(*a.y, OGE_EN_COK_YAZI)) : "";

  // The exact size: the list lives as long as the item, and a reader's growth would double it.
  if (a.p.capacity() != a.p.size()) a.p.shrink_to_fit();
  Oge o = oge_olustur(std::move(*a.i), tur, a.r ? static_cast<uint32_t>(*a.r) : OGE_VARSAYILAN_RENK,
                      kalinlik, nokta_listesi_olustur(std::move(a.p)), std::move(yazi));
  if (!gorsel->empty()) o.gorsel = gorsel_veri_olustur(std::move(*gorsel));
  o.surum = a.v ? static_cast<int32_t>(*a.v) : 1;
  o.kura = a.n ? static_cast<int32_t>(static_cast<uint32_t>(*a.n)) : 0;
  o.silindi = silindi;
  o.aci = aci;
  return o;
}
