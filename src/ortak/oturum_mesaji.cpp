#include "ortak/oturum_mesaji.h"

#include <array>
#include <new>
#include <utility>

#include "belge/json_akisi.h"
#include "hesap/istek.h"
#include "model/json_metni.h"
#include "model/metin.h"

using nlohmann::json;

namespace {

// Members of the message read once the whole text has passed, in the order in which they take
// their share of the value budget: the small words that steer the message first, then the items,
// then the presence and cursor lists. "ogeler" goes to the entry reader, the others to the gate.
constexpr std::array<const char*, 6> UYELER = {"tip", "hata", "seq", "ogeler", "varlik", "imlecler"};
constexpr size_t OGELER = 3;

// Long enough for every key looked at; a longer key is kept cut and matches none.
constexpr size_t ANAHTAR_SINIRI = 16;

// The value at the reader's place into `hedef` when it is a string, else skipped and `hedef`
// emptied (a later member of the same key replaces an earlier one whatever its type).
bool metin_uyesi(JsonAkisi& a, std::optional<std::string>& hedef) {
  if (json_siradaki_tur(a) != JsonTuru::METIN) {
    hedef.reset();
    return json_deger_atla(a);
  }
  hedef.emplace();
  return json_metin_oku(a, &*hedef);
}

bool surum_uyesi(JsonAkisi& a, std::optional<int64_t>& hedef) {
  hedef.reset();
  if (json_siradaki_tur(a) != JsonTuru::SAYI) return json_deger_atla(a);
  const std::optional<JsonSayi> sayi = json_sayi_oku(a);
  if (sayi) hedef = json_sayi_int64(*sayi);
  return sayi.has_value();
}

// One entry of "ogeler"; an entry that is no object is read past and gives no item.
bool oge_girisi_oku(JsonAkisi& a, OdaOgesiGirisi& giris) {
  if (json_siradaki_tur(a) != JsonTuru::NESNE) return json_deger_atla(a);
  giris.nesne = true;
  if (!json_nesne_ac(a)) return false;
  bool ilk = true;
  std::string anahtar;
  while (json_nesne_uyesi(a, ilk, &anahtar, ANAHTAR_SINIRI)) {
    if (anahtar == "d") {
      metin_uyesi(a, giris.d);
    } else if (anahtar == "i") {
      metin_uyesi(a, giris.i);
    } else if (anahtar == "v") {
      surum_uyesi(a, giris.v);
    } else {
      json_deger_atla(a);
    }
  }
  return !a.hata;
}

// The entries of an "ogeler" array whose text (checked already) is `liste`.
bool oge_girisleri_oku(std::string_view liste, std::vector<OdaOgesiGirisi>& ogeler) {
  bool verildi = false;
  JsonAkisi a = json_akisi_ac([&]() -> std::string_view {
    return std::exchange(verildi, true) ? std::string_view() : liste;
  });
  if (!json_dizi_ac(a)) return false;
  bool ilk = true;
  while (json_dizi_ogesi(a, ilk)) {
    if (!oge_girisi_oku(a, ogeler.emplace_back())) return false;
  }
  return !a.hata;
}

// "ogeler" of the text `liste` (checked already) when it is an array whose values fit in `kalan`,
// which they are then taken from. A list that does not fit is left out unread: its entries would
// take some hundred bytes each, whatever they hold. False only on a fault of the reader.
bool oge_listesi_oku(std::string_view liste, size_t& kalan, OturumMesaji& mesaj) {
  if (!liste.starts_with('[')) return true;  // no array: as if there were no list
  const size_t sayi = json_deger_sayisi(liste, kalan);
  if (sayi > kalan) {
    mesaj.ogeler_sigmadi = true;
    return true;
  }
  kalan -= sayi;
  return oge_girisleri_oku(liste, mesaj.ogeler.emplace());
}

// The member of the given key's place in UYELER; UYELER.size() for any other key.
size_t uye_sirasi(const std::string& anahtar) {
  size_t i = 0;
  while (i < UYELER.size() && anahtar != UYELER[i]) ++i;
  return i;
}

std::optional<OturumMesaji> oku(std::string_view metin) {
  bool verildi = false;
  JsonAkisi a = json_akisi_ac([&]() -> std::string_view {
    return std::exchange(verildi, true) ? std::string_view() : metin;
  });
  if (json_siradaki_tur(a) != JsonTuru::NESNE || !json_nesne_ac(a)) return std::nullopt;
  // Where the last value of each member lies in `metin`; read once the text has passed.
  std::array<std::optional<std::string_view>, UYELER.size()> metinler;
  bool ilk = true;
  std::string anahtar;
  while (json_nesne_uyesi(a, ilk, &anahtar, ANAHTAR_SINIRI)) {
    const size_t sira = uye_sirasi(anahtar);
    if (json_siradaki_tur(a) == JsonTuru::YOK) break;
    const char* bas = a.p;  // the reader stands on the value's first byte
    if (!json_deger_atla(a)) break;
    if (sira < UYELER.size()) metinler[sira] = std::string_view(bas, a.p - bas);
  }
  if (!json_akisi_bitti_mi(a)) return std::nullopt;
  // The members become trees or entries, so they share the value budget of a whole reply,
  // counted on their text first: a member that would pass it is left out whole, as if the message
  // had none.
  OturumMesaji mesaj;
  size_t kalan = YANIT_DEGER_SINIRI;
  for (size_t i = 0; i < UYELER.size(); ++i) {
    if (!metinler[i]) continue;
    if (i == OGELER) {
      if (!oge_listesi_oku(*metinler[i], kalan, mesaj)) return std::nullopt;
      continue;
    }
    const size_t sayi = json_deger_sayisi(*metinler[i], kalan);
    if (sayi > kalan) continue;
    kalan -= sayi;
    std::optional<json> deger = json_metni_ayristir(*metinler[i]);
    if (!deger) return std::nullopt;  // memory ran out
    mesaj.zarf[UYELER[i]] = std::move(*deger);
  }
  if (const json* tip = json_alani(mesaj.zarf, "tip"); tip && tip->is_string()) {
    mesaj.tip = tip->get<std::string>();
  }
  return mesaj;
}

}  // namespace

std::optional<OturumMesaji> oturum_mesaji_oku(std::string_view metin) {
  try {
    return oku(metin);
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // as the gate: a message too large for memory reads as unreadable
  }
}
