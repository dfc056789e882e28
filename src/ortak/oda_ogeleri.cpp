#include "ortak/oda_ogeleri.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "belge/belge_dosyasi.h"
#include "belge/not_okuyucu.h"
#include "cizim/sayi.h"
#include "depo/ayarlar.h"
#include "depo/depo.h"
#include "hesap/istek.h"
#include "model/bayt.h"
#include "model/json_metni.h"
#include "model/metin.h"
#include "sifre/muhur.h"
#include "sifre/sikistirma.h"

using nlohmann::json;

namespace {

void yenile(const OrtakDurum& ortak) {
  if (ortak.arayuz) ortak.arayuz();
}

// The text of a sealed payload opened within the budget and inflated to less than `tavan`
// bytes; absent when it does not open.
std::optional<std::string> yuk_metni_ac(const OdaAnahtari& oda, const std::string* d,
                                        AcmaButcesi& butce, size_t tavan = GENISLETME_SINIRI) {
  if (!d) return std::nullopt;
  if (butce.asildi || butce.kalan == 0) {
    butce.asildi = true;
    ++butce.reddedilen;
    return std::nullopt;
  }
  // Output must stay below the cap: with kalan + 1 the whole rest of the budget may come out.
  const bool butce_dar = butce.kalan < tavan - 1;
  const size_t sinir = butce_dar ? butce.kalan + 1 : tavan;
  Sonuc<std::string> metin = oda_verisi_coz(oda, *d, sinir);
  if (!metin) {
    if (metin.hata() == "çok büyük") {
      butce.kalan -= sinir - 1;  // inflated that much before it was refused
      if (butce_dar) {
        butce.asildi = true;
        ++butce.reddedilen;
      }
    }
    return std::nullopt;
  }
  butce.kalan -= metin->size();
  return std::move(*metin);
}

// The text of a JSON value that is a string; null for anything else.
const std::string* metin_degeri(const json* j) {
  return j && j->is_string() ? &j->get_ref<const std::string&>() : nullptr;
}

// A presence or cursor payload opened within the budget and KISA_YUK_SINIRI, and parsed; absent
// when any step fails.
std::optional<json> yuk_ac(const OdaAnahtari& oda, const json* d, AcmaButcesi& butce) {
  std::optional<std::string> metin = yuk_metni_ac(oda, metin_degeri(d), butce, KISA_YUK_SINIRI);
  if (!metin) return std::nullopt;
  return sunucu_json_ayristir(*metin);  // a peer's text: the value budget of a reply
}

// The item text is read token by token straight into the item: a catch-up brings thousands of
// items, and a JSON tree of each cost more than twice the opening and inflating of it.
// An entry's "d", "i" and "v" are given as the entry holds them (null or absent when missing or
// of another type).
std::optional<Oge> oda_ogesi_oku(const OdaAnahtari& oda, const std::string* d, const std::string* i,
                                 std::optional<int64_t> v, AcmaButcesi& butce) {
  const std::optional<std::string> metin = yuk_metni_ac(oda, d, butce);
  if (!metin) return std::nullopt;
  std::optional<Oge> oge = oge_metni_oku(*metin);
  if (!oge) return std::nullopt;
  if (!i || *i != oge->kimlik) return std::nullopt;
  if (v != std::optional<int64_t>(oge->surum)) return std::nullopt;
  return oge;
}

std::optional<Oge> oda_ogesi_oku(const OdaAnahtari& oda, const json& giris, AcmaButcesi& butce) {
  if (!giris.is_object()) return std::nullopt;
  return oda_ogesi_oku(oda, metin_degeri(json_alani(giris, "d")),
                       metin_degeri(json_alani(giris, "i")), int64_oku(json_alani(giris, "v")),
                       butce);
}

std::optional<Oge> oda_ogesi_oku(const OdaAnahtari& oda, const OdaOgesiGirisi& giris,
                                 AcmaButcesi& butce) {
  if (!giris.nesne) return std::nullopt;
  return oda_ogesi_oku(oda, giris.d ? &*giris.d : nullptr, giris.i ? &*giris.i : nullptr, giris.v,
                       butce);
}

const std::string* muhurlu_metin(const json& giris) {
  return giris.is_object() ? metin_degeri(json_alani(giris, "d")) : nullptr;
}
const std::string* muhurlu_metin(const OdaOgesiGirisi& giris) {
  return giris.nesne && giris.d ? &*giris.d : nullptr;
}

// One entry opened within a budget of `tavan` bytes of its own (AcmaButcesi::tek_tek); `grup`
// grows by what it inflated to. An entry that alone passes `tavan` is counted in `butce`.
template <typename Giris>
std::optional<Oge> tek_basina_ac(const OdaAnahtari& oda, const Giris& giris, size_t tavan,
                                 AcmaButcesi& butce, size_t& grup) {
  AcmaButcesi kendi{.kalan = tavan};
  std::optional<Oge> oge = oda_ogesi_oku(oda, giris, kendi);
  butce.reddedilen += kendi.reddedilen;
  if (oge) grup += tavan - kendi.kalan;
  return oge;
}

// The entries of a list opened in order. A sealed text that came earlier in the list is not
// opened again: a server repeating one item thousands of times would otherwise spend the
// message's budget on it and starve the items behind it. The first entry refused for want of
// budget is noted in the budget. Opened one at a time (butce.tek_tek), the items go to `teslim`
// in parts that each inflated to at most the budget; the last part is the result.
template <typename Liste>
std::vector<Oge> girisleri_ac(const OdaAnahtari& oda, const Liste& liste, AcmaButcesi& butce,
                              const OgeTeslimi& teslim) {
  std::vector<Oge> ogeler;
  std::unordered_set<std::string_view> gorulen;
  const size_t tavan = butce.kalan;
  size_t grup = 0;  // what the items in `ogeler` inflated to, when opened one at a time
  size_t sira = 0;
  for (const auto& giris : liste) {
    const std::string* d = muhurlu_metin(giris);
    const size_t once = butce.reddedilen;
    if (!d || gorulen.insert(*d).second) {
      const size_t grup_once = grup;
      std::optional<Oge> oge = butce.tek_tek ? tek_basina_ac(oda, giris, tavan, butce, grup)
                                             : oda_ogesi_oku(oda, giris, butce);
      // The part so far goes on before this item would take it past the budget.
      if (oge && grup > tavan && teslim) {
        if (!teslim(ogeler)) return {};
        ogeler.clear();
        grup -= grup_once;
      }
      if (oge) ogeler.push_back(std::move(*oge));
    }
    if (butce.reddedilen > once && !butce.ilk_kesik) butce.ilk_kesik = sira;
    ++sira;
  }
  return ogeler;
}

// A received coordinate: any JSON number as a 32-bit float; anything else, and a number that is
// no finite float (1e300 included), reads as 0 so that no canvas sees an infinite cursor.
float konum_oku(const json* j) {
  if (!j || !j->is_number()) return 0;
  const float f = floata_cevir(j->get<double>());
  return std::isfinite(f) ? f : 0.0f;
}

std::string metin_oku(const json* j) {
  return j && j->is_string() ? j->get<std::string>() : std::string();
}

// A key of the sender's own payload: the payload itself may be any JSON value.
const json* yuk_alani(const json& yuk, const char* anahtar) {
  return yuk.is_object() ? json_alani(yuk, anahtar) : nullptr;
}

std::optional<std::pair<std::string, UzakImlec>> uzak_imlec_oku(const OrtakDurum& ortak,
                                                                  const json& giris,
                                                                  int64_t simdi,
                                                                  AcmaButcesi& butce) {
  if (!giris.is_object()) return std::nullopt;
  std::string kisi = metin_oku(json_alani(giris, "k"));
  if (kisi == ortak.kisi) return std::nullopt;
  std::optional<json> yuk = yuk_ac(ortak.oda_anahtari, json_alani(giris, "d"), butce);
  if (!yuk) return std::nullopt;
  UzakImlec imlec;
  imlec.ad = std::string(ilk_karakterler(metin_oku(yuk_alani(*yuk, "a")), AD_EN_COK_KARAKTER));
  // C++20 makes the cut to 32 bits modular, so opaque (negative) colours stay negative.
  imlec.renk = static_cast<int32_t>(int64_oku(yuk_alani(*yuk, "r")).value_or(0));
  imlec.x = konum_oku(yuk_alani(*yuk, "x"));
  imlec.y = konum_oku(yuk_alani(*yuk, "y"));
  const json* c = yuk_alani(*yuk, "c");
  imlec.c = c && c->is_boolean() && c->get<bool>();
  imlec.zaman = imlec_zamani_hesapla(simdi, int64_oku(json_alani(giris, "yas")).value_or(0));
  return std::pair{std::move(kisi), std::move(imlec)};
}

// Keeps the `sinir` cursors reported last (of equal times, the first person ids), so that however
// many people a list names, only that many are kept and drawn.
void en_yenileri_tut(std::map<std::string, UzakImlec>& imlecler, size_t sinir) {
  if (imlecler.size() <= sinir) return;
  std::vector<std::map<std::string, UzakImlec>::iterator> sira;
  sira.reserve(imlecler.size());
  for (auto it = imlecler.begin(); it != imlecler.end(); ++it) sira.push_back(it);
  std::nth_element(sira.begin(), sira.begin() + static_cast<ptrdiff_t>(sinir), sira.end(),
                   [](const auto& a, const auto& b) {
                     const int64_t za = a->second.zaman, zb = b->second.zaman;
                     return za != zb ? za > zb : a->first < b->first;
                   });
  for (auto it = sira.begin() + static_cast<ptrdiff_t>(sinir); it != sira.end(); ++it)
    imlecler.erase(*it);
}

std::optional<std::map<std::string, UzakImlec>> uzak_imlecleri_oku(const OrtakDurum& ortak,
                                                                    const json& mesaj,
                                                                    int64_t simdi,
                                                                    AcmaButcesi& butce) {
  const json* liste = mesaj.is_object() ? json_alani(mesaj, "imlecler") : nullptr;
  if (!liste || !liste->is_array()) return std::nullopt;
  std::map<std::string, UzakImlec> imlecler;
  for (const json& giris : *liste) {
    auto okunan = uzak_imlec_oku(ortak, giris, simdi, butce);
    if (okunan) imlecler.insert_or_assign(std::move(okunan->first), std::move(okunan->second));
  }
  en_yenileri_tut(imlecler, UZAK_IMLEC_SINIRI);
  return imlecler;
}

}  // namespace

std::string oda_verisi_muhurle(const OdaAnahtari& oda, std::string_view metin,
                               const RastgeleKaynak& kaynak) {
  return veri_sifrele(oda.sifre_anahtari, veri_sikistir(bayt_gorunumu(metin)), kaynak);
}

json oda_ogesi_yaz(const OdaAnahtari& oda, const Oge& oge) {
  json j = json::object();
  j["d"] = oda_verisi_muhurle(oda, json_metni_yaz(oge_json_yaz(oge)));
  j["i"] = oge.kimlik;
  j["n"] = oge.kura;
  j["v"] = oge.surum;
  return j;
}

MuhurluOge oda_ogesi_muhurle(const OdaAnahtari& oda, const Oge& oge, std::string_view oge_metni) {
  return {oda_verisi_muhurle(oda, oge_metni), oge.kimlik, oge.kura, oge.surum};
}

std::string gonder_govdesi_yaz(const OdaAnahtari& oda, const std::string& jeton,
                               std::span<const MuhurluOge> ogeler) {
  size_t boyut = 128 + jeton.size() + oda.oda.size() + oda.yetki.size();
  for (const MuhurluOge& o : ogeler) boyut += 64 + o.d.size() + o.i.size();
  std::string metin;
  metin.reserve(boyut);
  metin += R"({"hesap":)";
  json_metni_ekle(jeton, metin);
  metin += R"(,"islem":"gonder","oda":)";
  json_metni_ekle(oda.oda, metin);
  metin += R"(,"ogeler":[)";
  for (const MuhurluOge& o : ogeler) {
    if (metin.back() != '[') metin += ',';
    metin += R"({"d":)";
    json_metni_ekle(o.d, metin);
    metin += R"(,"i":)";
    json_metni_ekle(o.i, metin);
    metin += R"(,"n":)";
    metin += std::to_string(o.n);
    metin += R"(,"v":)";
    metin += std::to_string(o.v);
    metin += '}';
  }
  metin += R"(],"yetki":)";
  json_metni_ekle(oda.yetki, metin);
  metin += '}';
  return metin;
}

std::string varlik_paketi_olustur(OrtakDurum& ortak) {
  json varlik = json::object();
  if (auto hesap = ayar_metni_oku(*ortak.depo, "hesap_kimlik")) varlik["h"] = std::move(*hesap);
  return oda_verisi_muhurle(ortak.oda_anahtari, json_metni_yaz(varlik));
}

std::vector<Oge> oda_ogeleri_coz(const OdaAnahtari& oda, const json& mesaj, AcmaButcesi& butce,
                                 const OgeTeslimi& teslim) {
  const json* liste = mesaj.is_object() ? json_alani(mesaj, "ogeler") : nullptr;
  if (!liste || !liste->is_array()) return {};
  return girisleri_ac(oda, *liste, butce, teslim);
}

std::vector<Oge> oda_ogeleri_coz(const OdaAnahtari& oda, const json& mesaj, AcmaButcesi& butce) {
  return oda_ogeleri_coz(oda, mesaj, butce, OgeTeslimi());
}

std::vector<Oge> oda_ogeleri_coz(const OdaAnahtari& oda, const json& mesaj) {
  AcmaButcesi butce;
  return oda_ogeleri_coz(oda, mesaj, butce);
}

std::vector<Oge> oda_ogeleri_coz(const OdaAnahtari& oda, const std::vector<OdaOgesiGirisi>& girisler,
                                 AcmaButcesi& butce, const OgeTeslimi& teslim) {
  return girisleri_ac(oda, girisler, butce, teslim);
}

bool yeniden_sorulabilir(size_t adet, std::optional<size_t> istenen) {
  return adet > 1 && (!istenen || adet <= *istenen);
}

std::optional<size_t> yeniden_sorulacak(std::optional<size_t> ilk_kesik, size_t adet,
                                        std::optional<size_t> istenen) {
  if (!ilk_kesik || !yeniden_sorulabilir(adet, istenen)) return std::nullopt;
  return std::max<size_t>(*ilk_kesik, 1);
}

void varlik_listesi_isle(OrtakDurum& ortak, const json& mesaj, AcmaButcesi* butce) {
  AcmaButcesi kendi;
  AcmaButcesi& b = butce ? *butce : kendi;
  const std::optional<std::string> hesap = ayar_metni_oku(*ortak.depo, "hesap_kimlik");
  uint64_t sayi = 0;
  const json* liste = mesaj.is_object() ? json_alani(mesaj, "varlik") : nullptr;
  if (liste && liste->is_array()) {
    for (const json& giris : *liste) {
      if (!giris.is_object()) continue;
      const json* k = json_alani(giris, "k");
      if (k && k->is_string() && k->get_ref<const std::string&>() == ortak.kisi) continue;
      std::optional<json> yuk = yuk_ac(ortak.oda_anahtari, json_alani(giris, "d"), b);
      if (!yuk) continue;
      // The same account on another computer is not another person.
      const json* h = yuk_alani(*yuk, "h");
      if (hesap && h && h->is_string() && h->get_ref<const std::string&>() == *hesap) continue;
      ++sayi;
    }
  }
  bool degisti = false;
  {
    std::lock_guard kilit(ortak.durum_kilidi);
    degisti = ortak.durum_blogu.digerleri != sayi;
    ortak.durum_blogu.digerleri = sayi;
  }
  // Presence comes every few seconds while nobody draws: the header changes only with the count.
  if (degisti) yenile(ortak);
}

namespace {

// gelen_veri_isle with the message's items opened by `coz` (from the budget it is given, handing
// the parts of a list opened one at a time to the teslim it is given); `adet`: the entries of the
// message's item list.
template <typename Coz>
GelenSonucu gelen_veri_uygula(OrtakDurum& ortak, const json& mesaj, const Coz& coz, size_t adet,
                              int64_t simdi, AcmaButcesi* butce, std::optional<size_t> istenen) {
  AcmaButcesi kendi;
  AcmaButcesi& acma = butce ? *butce : kendi;
  acma.ilk_kesik.reset();
  // A message that cannot be asked for again in smaller parts is taken item by item.
  acma.tek_tek = !yeniden_sorulabilir(adet, istenen);
  size_t not_reddi = 0;
  bool durdu = false;
  // Under the document lock, so the items merged so far are the note's. Once stopped, the note
  // may already belong to another room: its items, cursors and sequence number are that room's.
  auto birlestir = [&](Belge& b, std::vector<Oge>& ogeler) {
    if (!ogeler.empty())
      not_reddi += gelen_ogeler_sinirli_birlestir(b, ogeler, ortak.belge_siniri).reddedilen;
  };
  const OgeTeslimi teslim = [&](std::vector<Oge>& ogeler) {
    std::lock_guard kilit(ortak.belge->kilit);
    if (ortak.durdur.load()) {
      durdu = true;
      return false;
    }
    birlestir(ortak.belge->belge, ogeler);
    return true;
  };
  std::vector<Oge> ogeler = coz(acma, teslim);
  if (durdu) return {};
  GelenSonucu sonuc{yeniden_sorulacak(acma.ilk_kesik, adet, istenen)};
  // Refused for good only when it is not asked for again.
  const bool mesaj_asildi = acma.ilk_kesik && !sonuc.yeniden_sor;
  std::optional<std::map<std::string, UzakImlec>> imlecler =
      uzak_imlecleri_oku(ortak, mesaj, simdi, acma);
  std::optional<int64_t> seq =
      mesaj.is_object() ? int64_oku(json_alani(mesaj, "seq")) : std::nullopt;
  // The sequence number stays before what is to be asked for again, so that it comes.
  if (sonuc.yeniden_sor) seq.reset();
  {
    std::lock_guard kilit(ortak.belge->kilit);
    if (ortak.durdur.load()) return {};
    Belge& b = ortak.belge->belge;
    birlestir(b, ogeler);
    if (imlecler) b.imlecler = std::move(*imlecler);
    if (seq) b.seq = *seq;
  }
  // Items refused are not asked for again (the sequence number went past them): the status says
  // so for as long as the collaboration runs.
  if (not_reddi > 0) {
    gelen_ret_yaz(ortak, NOT_SINIRI_METNI);
  } else if (mesaj_asildi) {
    gelen_ret_yaz(ortak, MESAJ_SINIRI_METNI);
  }
  yenile(ortak);
  return sonuc;
}

size_t liste_boyu(const json& mesaj) {
  const json* liste = mesaj.is_object() ? json_alani(mesaj, "ogeler") : nullptr;
  return liste && liste->is_array() ? liste->size() : 0;
}

}  // namespace

GelenSonucu gelen_veri_isle(OrtakDurum& ortak, const json& mesaj, int64_t simdi,
                            AcmaButcesi* butce, std::optional<size_t> istenen) {
  return gelen_veri_uygula(
      ortak, mesaj,
      [&](AcmaButcesi& b, const OgeTeslimi& teslim) {
        return oda_ogeleri_coz(ortak.oda_anahtari, mesaj, b, teslim);
      },
      liste_boyu(mesaj), simdi, butce, istenen);
}

GelenSonucu gelen_veri_isle(OrtakDurum& ortak, const json& mesaj,
                            const std::vector<OdaOgesiGirisi>* ogeler, int64_t simdi,
                            AcmaButcesi* butce, bool ogeler_sigmadi) {
  // A list left out unread is cut before its first entry, whatever it held.
  const size_t adet = ogeler_sigmadi ? SIZE_MAX : ogeler ? ogeler->size() : 0;
  return gelen_veri_uygula(
      ortak, mesaj,
      [&](AcmaButcesi& b, const OgeTeslimi& teslim) {
        if (ogeler_sigmadi) {
          ++b.reddedilen;  // the whole list, refused unread
          b.ilk_kesik = 0;
        }
        return ogeler ? oda_ogeleri_coz(ortak.oda_anahtari, *ogeler, b, teslim)
                      : std::vector<Oge>();
      },
      adet, simdi, butce, std::nullopt);
}

int64_t imlec_zamani_hesapla(int64_t simdi, int64_t yas) {
  constexpr int64_t en_cok = std::numeric_limits<int64_t>::max();
  constexpr int64_t en_az = std::numeric_limits<int64_t>::min();
  int64_t yas_ms = 0;
  if (__builtin_mul_overflow(yas, int64_t{1000}, &yas_ms)) yas_ms = yas > 0 ? en_cok : en_az;
  int64_t zaman = 0;
  if (__builtin_sub_overflow(simdi, yas_ms, &zaman)) zaman = yas_ms > 0 ? en_az : en_cok;
  return zaman;
}
