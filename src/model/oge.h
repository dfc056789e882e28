// One drawing item of a note and its JSON form with one-letter keys, which is the form of an item
// in the note file and on the wire. oge_json_oku states the rules of an item from a JSON value;
// the note file's and the room's token reader (belge/not_okuyucu.h) applies the same rules.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

enum class OgeTuru : uint8_t { Kalem, Fosfor, Cizgi, Ok, Dikdortgen, Elips, Yazi, Resim };

// Kinds from Dikdortgen on turn by their angle; the others are turned by moving their points.
constexpr bool tur_aci_tasir(OgeTuru t) { return t >= OgeTuru::Dikdortgen; }

// The one-letter code of a kind ("k", "f", "c", "o", "d", "e", "y", "r").
char tur_kodu(OgeTuru t);
std::optional<OgeTuru> tur_kodundan(char kod);

// A box of canvas units: (min x, min y, max x, max y).
struct Kutu {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Bounds of an item, computed once on first use and never stored.
struct Sinirlar {
  Kutu dis_kutu;    // axis-aligned box of the item as drawn, rotation included
  Kutu yerel_kutu;  // the item's own box before rotation
};

// Immutable once made and shared by every copy of an item; never null.
using NoktaListesi = std::shared_ptr<const std::vector<float>>;
using GorselVeri = std::shared_ptr<const std::string>;

NoktaListesi nokta_listesi_olustur(std::vector<float> noktalar);
GorselVeri gorsel_veri_olustur(std::string veri);

struct Oge {
  std::string kimlik;  // 8 to 40 characters of 0-9a-z
  std::string yazi;    // text of a Yazi item, lines separated by "\n"; empty for other kinds
  NoktaListesi noktalar = nokta_listesi_olustur({});  // flat (x, y, pressure) triples, canvas units
  GorselVeri gorsel = gorsel_veri_olustur({});        // padded base64 JPEG of a Resim item
  uint32_t renk = 0;       // 0xAARRGGBB
  float kalinlik = 0;      // stroke width in canvas units; font size of a Yazi item
  int32_t surum = 1;       // version; new local versions come from oge_uygula
  int32_t kura = 0;        // random tie-break: the lower wins between equal versions
  float aci = 0;           // radians in (-pi, pi], kinds Dikdortgen and above only
  mutable std::optional<Sinirlar> sinirlar;  // filled on first use; reset by every change
  bool silindi = false;    // tombstone
  OgeTuru tur = OgeTuru::Kalem;
};

// The constructor: version 1, tie-break 0, angle 0, not deleted, no picture data, no bounds.
Oge oge_olustur(std::string kimlik, OgeTuru tur, uint32_t renk, float kalinlik,
                NoktaListesi noktalar, std::string yazi);

// A copy: points and picture data shared, computed bounds kept (plain copy semantics).
Oge oge_kopyala(const Oge& o);

// Copies with new points / new text; bounds reset, everything else (picture data too) kept.
Oge oge_noktalari_degistir(const Oge& o, NoktaListesi yeni);
Oge oge_yazisi_degistir(const Oge& o, std::string yeni);

// Rounds f to the step 1/olcek (100 for points and widths, 10000 for angles) as a JSON number:
// a whole result below 1e15 in magnitude is an integer, -0 is 0, a non-finite one is null.
nlohmann::json sayi_yuvarla(double f, double olcek);

nlohmann::json oge_json_yaz(const Oge& o);
// The item a JSON value holds, or none when it is no valid item. A version "v" is taken only as a
// signed 32-bit integer: one outside that range rejects the item (it is never cut to 32 bits);
// a missing "v", or one that is no integer, reads as 1.
std::optional<Oge> oge_json_oku(const nlohmann::json& j);

// The members of one item object as a reader found them, before the item rules are applied. A
// member that is missing or of another JSON type than the one named is absent; of two members
// with the same key the later counts. oge_json_oku fills this from a JSON value; a streaming
// reader fills it token by token, and both get their item from oge_alanlarindan.
struct OgeAlanlari {
  std::optional<std::string> i, t, y, g;  // texts; a reader may stop keeping "y" after
                                          // OGE_EN_COK_YAZI * 4 bytes and "g" after
                                          // OGE_EN_COK_GORSEL + 1, which changes no result
  std::optional<double> w, a;             // any JSON number, as a double
  std::optional<int64_t> r, v, n, s;      // JSON integers within the signed 64-bit range
  std::vector<float> p;  // "p" when it is an array: each number as floata_cevir of its double,
                         // any other element 0; empty when "p" is missing or no array
  bool p_gecersiz = false;  // "p" is an array of a length nokta_sayisi_gecerli refuses, or holds
                            // a value that is infinite as a 32-bit float
};

// The item the members give under the item rules; absent when they make no valid item.
std::optional<Oge> oge_alanlarindan(OgeAlanlari&& a);

// True when an array of `n` values is an acceptable "p".
bool nokta_sayisi_gecerli(size_t n);

// Limits of the item reader.
inline constexpr size_t OGE_EN_COK_NOKTA_SAYISI = 60000;   // floats in "p"
inline constexpr size_t OGE_EN_COK_YAZI = 5000;            // Unicode scalar values in "y"
inline constexpr size_t OGE_EN_COK_GORSEL = 280000;        // bytes in "g"
inline constexpr uint32_t OGE_VARSAYILAN_RENK = 0xFF1E1E1E;
