/*
 * Keeps the fake server's rooms inside HesapDeposu: access checks that create or refuse a room,
 * storage of sealed items where the better version wins, presence and cursor bookkeeping, and
 * paged reads of items. oda_ogelerini_yaz picks the batch winners and hands each to kaydi_yaz,
 * which gives it the next room seq, dumps its entry text once into `giris` and indexes it in
 * `sira`. sayfayi_gez walks `sira`, so the HTTP page and the live catch-up page stop by the same
 * rule. Changes that long polls must notice raise `degisim`. Broadcasts paste stored texts into
 * hand-built JSON in key order and hand it to each channel's yaz; closing a room or dropping a
 * member sends an error, then closes the channel.
 */
#include "sahte_sunucu/oda_deposu.h"

#include <algorithm>

#include "model/metin.h"
#include "sahte_sunucu/hesap_deposu.h"

using nlohmann::json;

namespace {

// [BOLUM] access

// The e-mail of the account a token belongs to; none for no token or an unknown one.
std::optional<std::string> hesap_eposta(HesapDeposu& d, const std::optional<std::string>& jeton,
                                        std::string* kimlik) {
  // `kimlik` is written only when the token leads to an existing account; otherwise it keeps
  // whatever the caller put there.
  if (!jeton) return std::nullopt;
  auto j = d.jetonlar.find(*jeton);
  if (j == d.jetonlar.end()) return std::nullopt;
  auto h = d.hesaplar.find(j->second);
  if (h == d.hesaplar.end()) return std::nullopt;
  if (kimlik) *kimlik = h->first;
  return h->second.eposta;
}

std::variant<SahteOda*, OdaRetti> oda_olustur(HesapDeposu& d, const std::string& oda,
                                             const std::string& yetki,
                                             const std::optional<std::string>& hesap) {
  // A reference, so the decrement is kept in the settings: 2 allows two more rooms, then 429; a
  // negative value never reaches 0 and is never lowered, so it sets no limit.
  int& kalan = d.oda_ayari.yeni_oda_siniri;
  if (kalan == 0) return OdaRetti{429, "sinir"};
  if (kalan > 0) --kalan;
  SahteOda o;
  o.yetki = yetki;
  // With no token or an unknown one, `sahip` stays empty and the room has no owner account.
  hesap_eposta(d, hesap, &o.sahip);
  // Only called for a missing name; std::map nodes do not move, so the returned pointer stays
  // valid while the room stays in the map.
  return &(d.odalar[oda] = std::move(o));
}

bool girebilir_mi(HesapDeposu& d, const SahteOda& o, const std::optional<std::string>& hesap) {
  if (!o.kisitli) return true;
  std::string kimlik;
  std::optional<std::string> eposta = hesap_eposta(d, hesap, &kimlik);
  if (!eposta) return false;
  // The owner is matched by account id, members by e-mail; an unknown token fails earlier, so an
  // empty `sahip` never lets anyone in.
  return kimlik == o.sahip || std::ranges::find(o.uyeler, *eposta) != o.uyeler.end();
}

bool int32_mi(const json& g, const char* ad) {
  auto v = int64_oku(json_alani(g, ad));
  // Both bounds are checked, so for example 2147483648 is refused even though it fits in 64 bits.
  return v && *v >= INT32_MIN && *v <= INT32_MAX;
}

bool oge_gecerli_mi(const json& e) {
  // `size() == 4` refuses any extra member beyond "d", "i", "n" and "v".
  return e.is_object() && e.size() == 4 && e.contains("d") && e["d"].is_string() &&
         e.contains("i") && e["i"].is_string() && int32_mi(e, "n") && int32_mi(e, "v");
}

// Whether `yeni` beats the stored version.
bool kazanir_mi(const OdaKaydi* eski, int64_t v, int64_t n) {
  // Higher v wins, and on equal v the lower n wins: against stored v=3,n=5, (3,4) wins but (3,5)
  // and (2,9) lose; with nothing stored, anything wins.
  return !eski || v > eski->v || (v == eski->v && n < eski->n);
}

size_t toplam_boyut(const SahteOda& o) {
  size_t t = 0;
  for (const auto& [k, kayit] : o.ogeler) t += kayit.d.size();
  return t;
}

bool kanali_var_mi(const SahteOda& o, const std::string& kisi) {
  return std::ranges::any_of(o.kanallar, [&](const auto& k) { return k->kisi == kisi; });
}

bool burada_mi(const SahteOda& o, const std::string& kisi, SahteSaat::time_point simdi,
               std::chrono::milliseconds omur) {
  auto v = o.varlik.find(kisi);
  if (v == o.varlik.end()) return false;
  return kanali_var_mi(o, kisi) || simdi - v->second.zaman <= omur;
}

// Stores a winning entry under the next seq, with its entry text, and moves it in the seq index.
const std::string& kaydi_yaz(SahteOda& o, const std::string& kimlik, const json& e) {
  auto it = o.ogeler.try_emplace(kimlik).first;
  OdaKaydi& k = it->second;
  // Drops the old version's seq first; otherwise `sira` would keep a stale seq pointing at the
  // same item, and pages would list it twice.
  if (k.seq > 0) o.sira.erase(k.seq);
  k = OdaKaydi{e["d"].get<std::string>(), e["v"].get<int64_t>(), e["n"].get<int64_t>(), ++o.seq,
               ""};
  // The entry text is made once, so broadcasts and catch-up pages paste it without dumping it
  // again.
  k.giris = oda_kaydi_json(kimlik, k).dump();
  o.sira[k.seq] = it;
  return k.giris;
}

// Walks the items of one page newer than `sonra` in seq order, handing each to `al`, until the
// next would pass a limit; the page's "seq" and "devam".
template <typename Al>
std::pair<int64_t, bool> sayfayi_gez(const SahteOda& o, int64_t sonra, size_t en_cok_oge,
                                     size_t en_cok_bayt, Al al) {
  size_t adet = 0, bayt = 0;
  int64_t son = 0;
  for (auto it = o.sira.upper_bound(sonra); it != o.sira.end(); ++it) {
    const auto& [kimlik, k] = *it->second;
    // The byte limit applies only after the first item, so one item always fits; a count limit of
    // 0 means none. With 10 bytes and items of 6 and 6, the first is taken, 12 > 10 stops, and the
    // page returns the first item's seq with devam true.
    bool dolu = (en_cok_oge > 0 && adet >= en_cok_oge) ||
                (adet > 0 && bayt + k.d.size() > en_cok_bayt);
    // With "devam" the rest follow from the last item handed out.
    if (dolu) return {son, true};
    son = it->first;
    bayt += k.d.size();
    ++adet;
    al(kimlik, k);
  }
  // Nothing left: the room's own seq is returned, even when no item was newer than `sonra`.
  return {o.seq, false};
}

}  // namespace

std::variant<SahteOda*, OdaRetti> oda_erisimi(HesapDeposu& d, const std::string& oda,
                                             const std::string& yetki,
                                             const std::optional<std::string>& hesap, bool olustur) {
  auto it = d.odalar.find(oda);
  if (it == d.odalar.end()) {
    if (!olustur) return OdaRetti{404, "oda"};
    return oda_olustur(d, oda, yetki, hesap);
  }
  SahteOda& o = it->second;
  // The access value is checked before closure, so a wrong value on a closed room gets 403, not
  // 410.
  if (o.yetki != yetki) return OdaRetti{403, "yetki"};
  if (o.kapali) return OdaRetti{410, "kapali"};
  if (!girebilir_mi(d, o, hesap)) return OdaRetti{403, "hesap"};
  return &o;
}

// [BOLUM] items, cursors, presence

bool oda_ogeleri_gecerli_mi(const json& ogeler) {
  return ogeler.is_array() && std::ranges::all_of(ogeler, oge_gecerli_mi);
}

bool oda_partisi_gecerli_mi(const json& ogeler, const OdaAyari& ayar) {
  // A limit of 0 turns the check off.
  if (ayar.parti_siniri == 0) return true;
  size_t toplam = 0;
  for (const json& e : ogeler) {
    // Tested before adding, so the first item always passes. With a limit of 10 and lengths 6, 6,
    // 1, the total reaches 12 after the second item and the third fails.
    if (toplam >= ayar.parti_siniri) return false;
    // Expects a list that already passed oda_ogeleri_gecerli_mi; get_ref throws on a non-string.
    toplam += e["d"].get_ref<const std::string&>().size();
  }
  return true;
}

std::optional<std::vector<std::string>> oda_ogelerini_yaz(SahteOda& o, const json& ogeler,
                                                          const OdaAyari& ayar) {
  // The size check counts the room as it would be after the batch.
  std::map<std::string, const json*> kazananlar;
  for (const json& e : ogeler) {
    const std::string& i = e["i"].get_ref<const std::string&>();
    auto eski = o.ogeler.find(i);
    auto onceki = kazananlar.find(i);
    int64_t v = e["v"].get<int64_t>(), n = e["n"].get<int64_t>();
    if (onceki != kazananlar.end()) {
      const json& p = *onceki->second;
      // A throwaway record, so kazanir_mi can weigh two batch entries against each other.
      OdaKaydi k{"", p["v"].get<int64_t>(), p["n"].get<int64_t>(), 0, ""};
      if (kazanir_mi(&k, v, n)) onceki->second = &e;
    } else if (kazanir_mi(eski == o.ogeler.end() ? nullptr : &eski->second, v, n)) {
      kazananlar[i] = &e;
    }
  }
  if (ayar.boyut_siniri > 0) {
    // Counts the room after the batch: a room of 100 bytes that replaces a 30-byte item with a
    // 50-byte one comes to 120.
    size_t boyut = toplam_boyut(o);
    for (const auto& [i, e] : kazananlar) {
      auto eski = o.ogeler.find(i);
      boyut += (*e)["d"].get_ref<const std::string&>().size();
      if (eski != o.ogeler.end()) boyut -= eski->second.d.size();
    }
    if (boyut > ayar.boyut_siniri) return std::nullopt;
  }
  std::vector<std::string> yazilan;
  // The second pass keeps list order, and only the exact winning object is written, so a repeated
  // id is stored once, at its winner's position.
  for (const json& e : ogeler) {
    auto k = kazananlar.find(e["i"].get<std::string>());
    if (k == kazananlar.end() || k->second != &e) continue;
    yazilan.push_back(kaydi_yaz(o, k->first, e));
  }
  // Raised once per batch, and not when nothing won.
  if (!yazilan.empty()) ++o.degisim;
  return yazilan;
}

void oda_imleci_yaz(SahteOda& o, const json& imlec, SahteSaat::time_point simdi) {
  o.imlecler[imlec["k"].get<std::string>()] = SahteImlec{imlec["d"].get<std::string>(), simdi};
  ++o.degisim;
}

bool oda_varligi_yaz(SahteOda& o, const std::string& kisi, const std::optional<std::string>& d,
                     SahteSaat::time_point simdi) {
  auto [it, yeni] = o.varlik.try_emplace(kisi);
  // A known participant without `d`, or with an unchanged `d`, only has its time refreshed and
  // counts as no change.
  bool degisti = yeni || (d && *d != it->second.d);
  if (d) it->second.d = *d;
  it->second.zaman = simdi;
  if (degisti) ++o.degisim;
  return degisti;
}

bool oda_varligini_sil(SahteOda& o, const std::string& kisi) {
  // The cursor is removed even when there was no presence to remove.
  o.imlecler.erase(kisi);
  if (o.varlik.erase(kisi) == 0) return false;
  ++o.degisim;
  return true;
}

json oda_varlik_listesi(const SahteOda& o, SahteSaat::time_point simdi,
                        std::chrono::milliseconds omur) {
  json liste = json::array();
  for (const auto& [k, v] : o.varlik) {
    if (burada_mi(o, k, simdi, omur)) liste.push_back(json{{"k", k}, {"d", v.d}});
  }
  return liste;
}

json oda_imlec_listesi(const SahteOda& o, SahteSaat::time_point simdi,
                       std::chrono::milliseconds omur) {
  json liste = json::array();
  for (const auto& [k, i] : o.imlecler) {
    if (!burada_mi(o, k, simdi, omur)) continue;
    // The age is truncated to whole seconds.
    auto yas = std::chrono::duration_cast<std::chrono::seconds>(simdi - i.zaman).count();
    liste.push_back(json{{"k", k}, {"d", i.d}, {"yas", yas}});
  }
  return liste;
}

json oda_kaydi_json(const std::string& kimlik, const OdaKaydi& k) {
  return json{{"d", k.d}, {"i", kimlik}, {"n", k.n}, {"v", k.v}};
}

OdaSayfasi oda_sayfasi(const SahteOda& o, int64_t sonra, size_t en_cok_oge, size_t en_cok_bayt) {
  OdaSayfasi s;
  std::tie(s.seq, s.devam) = sayfayi_gez(o, sonra, en_cok_oge, en_cok_bayt,
                                         [&](const std::string& kimlik, const OdaKaydi& k) {
                                           s.ogeler.push_back(oda_kaydi_json(kimlik, k));
                                         });
  return s;
}

// [BOLUM] live channels

OdaYetismeSayfasi oda_yetisme_sayfasi(const SahteOda& o, int64_t sonra, size_t en_cok_bayt,
                                      const std::string& varlik, const std::string& imlecler) {
  OdaYetismeSayfasi s;
  std::vector<const std::string*> girisler;
  // Reserves room for the two list dumps, 64 bytes of fixed text, and each entry plus its
  // separating comma.
  size_t boyut = imlecler.size() + varlik.size() + 64;
  auto al = [&](const std::string&, const OdaKaydi& k) {
    girisler.push_back(&k.giris);
    boyut += k.giris.size() + 1;
  };
  std::tie(s.seq, s.devam) = sayfayi_gez(o, sonra, 0, en_cok_bayt, al);
  // Members in key order, as a dump writes them; one allocation for a page of megabytes.
  std::string& m = s.metin;
  m.reserve(boyut);
  m += R"({"imlecler":)";
  m += imlecler;
  for (size_t i = 0; i < girisler.size(); ++i) {
    // "ogeler" appears only when there are items, keeping the sorted member order imlecler,
    // ogeler, seq, tip, varlik.
    m += i == 0 ? R"(,"ogeler":[)" : ",";
    m += *girisler[i];
  }
  if (!girisler.empty()) m += ']';
  m += R"(,"seq":)";
  m += std::to_string(s.seq);
  m += R"(,"tip":"veri","varlik":)";
  m += varlik;
  m += '}';
  return s;
}

void oda_veri_yayinla(SahteOda& o, const std::vector<std::string>& girisler, bool imlecler_de,
                      const KanalUcu* haric, const OdaAyari& ayar) {
  if (o.kanallar.empty()) return;  // a push of megabytes need not be written out for no one
  auto simdi = SahteSaat::now();
  // Members in key order, as a dump writes them; the entries' texts are stored written already.
  std::string metin = "{";
  if (imlecler_de) {
    metin += R"("imlecler":)" + oda_imlec_listesi(o, simdi, ayar.varlik_omru).dump() + ",";
  }
  for (size_t i = 0; i < girisler.size(); ++i) {
    metin += i == 0 ? R"("ogeler":[)" : ",";
    metin += girisler[i];
  }
  // Here the comma follows the list, because "seq" comes next, whereas the catch-up page puts its
  // commas before members.
  if (!girisler.empty()) metin += "],";
  metin += R"("seq":)" + std::to_string(o.seq) + R"(,"tip":"veri","varlik":)" +
           oda_varlik_listesi(o, simdi, ayar.varlik_omru).dump() + "}";
  for (const auto& k : o.kanallar) {
    // `haric` is the one channel that is skipped.
    if (k.get() != haric) k->yaz("veri", metin);
  }
}

void oda_varlik_yayinla(SahteOda& o, const KanalUcu* haric, const OdaAyari& ayar) {
  json mesaj{{"tip", "varlik"},
             {"varlik", oda_varlik_listesi(o, SahteSaat::now(), ayar.varlik_omru)}};
  std::string metin = mesaj.dump();
  for (const auto& k : o.kanallar) {
    if (k.get() != haric) k->yaz("varlik", metin);
  }
}

void oda_kapat(SahteOda& o) {
  o.kapali = true;
  ++o.degisim;
  std::string metin = json{{"tip", "hata"}, {"hata", "kapali"}}.dump();
  for (const auto& k : o.kanallar) {
    k->yaz("hata", metin);
    k->kapat(false);
  }
  // Closed channels are dropped from the room, so later broadcasts no longer reach them.
  o.kanallar.clear();
}

void oda_uyesini_cikar(HesapDeposu& d, SahteOda& o, const std::string& eposta) {
  std::erase(o.uyeler, eposta);
  const std::string metin = json{{"tip", "hata"}, {"hata", "hesap"}}.dump();
  // Every channel is checked again, not only those of the removed e-mail; those no longer admitted
  // are told, closed and erased.
  std::erase_if(o.kanallar, [&](const std::shared_ptr<KanalUcu>& k) {
    if (girebilir_mi(d, o, k->hesap)) return false;
    k->yaz("hata", metin);
    k->kapat(false);
    return true;
  });
  // Raised even when the e-mail was not a member.
  ++o.degisim;
}
