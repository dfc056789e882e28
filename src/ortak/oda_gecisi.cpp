#include "ortak/oda_gecisi.h"

#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "belge/belge.h"
#include "belge/belge_dosyasi.h"
#include "depo/not_listesi.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/hesap_api.h"
#include "hesap/hesap_durumu.h"
#include "hesap/korunan_deger.h"
#include "model/metin.h"
#include "ortak/eksik_ogeler.h"
#include "ortak/erisim_kaydi.h"
#include "ortak/gecis_belgesi.h"
#include "ortak/giden_parti.h"
#include "ortak/oda_api.h"
#include "ortak/oda_ogeleri.h"
#include "ortak/ortak_soket.h"
#include "sifre/oda_anahtari.h"

using nlohmann::json;

namespace {

struct GecisSuresi {
  std::chrono::milliseconds istek{30'000};
};

// The server's sequence number of a room that "seqler" did not give: never ahead of a note.
constexpr int64_t SEQ_YOK = -1;

// [BOLUM] what the pass reads

bool acik_mi(const std::optional<std::string>& acik, const std::string& kimlik) {
  return acik && *acik == kimlik;
}

// The notes with a room id and a room key, in index order, but the open one and those whose room
// turned this account away (nothing is sent to them until something changes).
std::vector<NotKaydi> notlari_sec(std::vector<NotKaydi> liste, const std::optional<std::string>& acik,
                                  const std::set<std::string>& erisimsiz) {
  std::erase_if(liste, [&](const NotKaydi& k) {
    return !k.oda || !k.oda_anahtari || acik_mi(acik, k.kimlik) || erisimsiz.contains(*k.oda);
  });
  return liste;
}

// The rooms' sequence numbers on the server: the "seq" object of the reply.
Sonuc<json> sunucu_seqleri_al(Depo& depo, const std::vector<NotKaydi>& notlar) {
  json odalar = json::array();
  for (const NotKaydi& k : notlar) odalar.push_back(*k.oda);
  auto yanit = hesap_api_cagir(depo, "seqler", json{{"odalar", std::move(odalar)}});
  if (!yanit) return Hata(yanit.hata());
  auto govde = api_sonucu_denetle(std::move(*yanit));
  if (!govde) return Hata(govde.hata());
  const json* seq = json_alani(*govde, "seq");
  return seq && seq->is_object() ? *seq : json::object();
}

int64_t sunucu_seqi(const json& seqler, const std::string& oda) {
  return int64_oku(json_alani(seqler, oda.c_str())).value_or(SEQ_YOK);
}

// [BOLUM] requests

bool basarili_mi(const ApiYaniti& y) { return basari_durumu_mu(y.durum); }

// A room request of the pass (oda_yaniti: a push a captive portal's page "accepted" stays
// dirty): the frame with the room's own values and the token, sent as is.
Sonuc<ApiYaniti> oda_istegi(const OdaAnahtari& oda, const std::string& jeton, json govde) {
  govde["oda"] = oda.oda;
  govde["yetki"] = oda.yetki;
  govde["hesap"] = jeton;
  return oda_yaniti(json_istek_gonder(oda_api_adresi(), std::move(govde), oda_gecisi_suresi()));
}

// A "gonder" of `ogeler`, its body written as text (gonder_govdesi_yaz): the same request as
// oda_istegi would make of their JSON values.
Sonuc<ApiYaniti> gonder_istegi(const OdaAnahtari& oda, const std::string& jeton,
                               std::span<const MuhurluOge> ogeler) {
  return oda_yaniti(
      json_metni_gonder(oda_api_adresi(), gonder_govdesi_yaz(oda, jeton, ogeler), oda_gecisi_suresi()));
}

// [BOLUM] what the pass brings back

// An item a room accepted, in the version that was sent.
struct GonderilenOge {
  std::string kimlik;
  int32_t surum = 0;
  int32_t kura = 0;
};

// What the network part of one note's pass did, to be applied to the note as it stands when the
// pass is done with the network (sonuclari_uygula), never to the copy the pass started from.
struct GecisSonucu {
  std::vector<GonderilenOge> gonderilen;  // items a room accepted
  Belge alinan;                 // items received, merged among themselves by the room's rule
  std::optional<int64_t> seq;   // the room's "seq" after the last page received
  bool kapali = false;          // the room was closed by its sharer
  size_t not_reddi = 0;         // received items refused at the note's size cap
  size_t butce_reddi = 0;       // received payloads refused for a reply's inflate budget
  std::string gonderim_reddi;   // why the room refused the pushed items ("" when it did not)

  bool bos() const { return gonderilen.empty() && alinan.ogeler.empty() && !seq && !kapali; }
};

// [BOLUM] push

enum class Gonderim : uint8_t {
  Tamam,       // every dirty item reached the room (or there was none)
  Reddedildi,  // the room refused a batch; the rest stays dirty, the pull still runs
  Erisimsiz,   // the room turned this account away; the rest stays dirty, nothing more is asked
  Kapali,      // the room was closed by its sharer
  Kopuk,       // a batch got no answer; the rest stays dirty
  Durdu,       // the sync lost its right to go on (signed out): the rest stays dirty, unsent
};

Gonderim gonderim_reddi(std::string_view kelime) {
  if (kelime == "kapali") return Gonderim::Kapali;
  return erisim_reddi_mi(kelime) ? Gonderim::Erisimsiz : Gonderim::Reddedildi;
}

// The dirty items of `b` in ascending id order (ids without an item left out), each sealed from
// its text as the note file holds it, with no JSON value of the item. When at least half the
// items are dirty (a note's first push), the note is written as text once, into `metin`, and each
// item's text is cut from it; the note's write after the pass then copies the items from that
// text. Otherwise the dirty items' texts are written one by one.
std::vector<MuhurluOge> kirlileri_muhurle(const Belge& b, const OdaAnahtari& oda,
                                          std::optional<BelgeMetni>& metin) {
  std::vector<MuhurluOge> girisler;
  girisler.reserve(b.kirli.size());
  if (b.kirli.size() * 2 < b.ogeler.size()) {
    for (const std::string& kimlik : b.kirli) {
      const auto oge = b.ogeler.find(kimlik);
      if (oge != b.ogeler.end())
        girisler.push_back(oda_ogesi_muhurle(oda, oge->second, oge_metni_yaz(oge->second)));
    }
    return girisler;
  }
  metin = belge_metni_yaz(b);
  size_t sira = 0;
  auto kirli = b.kirli.begin();  // both in byte order of the ids
  for (const auto& [kimlik, oge] : b.ogeler) {
    while (kirli != b.kirli.end() && *kirli < kimlik) ++kirli;
    if (kirli != b.kirli.end() && *kirli == kimlik)
      girisler.push_back(oda_ogesi_muhurle(oda, oge, metin->oge_metni(sira)));
    ++sira;
  }
  return girisler;
}

// Sends the sealed dirty items in batches of the live client's size; the items of every batch
// the room accepted go into `sonuc`. What did not reach the room is simply not in `sonuc`, so it
// stays dirty in the note's file.
Gonderim kirlileri_gonder(const std::vector<MuhurluOge>& girisler, const OdaAnahtari& oda,
                          const std::string& jeton, GecisSonucu& sonuc, Depo& depo) {
  std::vector<size_t> uzunluklar;
  uzunluklar.reserve(girisler.size());
  for (const MuhurluOge& g : girisler) uzunluklar.push_back(g.d.size());
  for (size_t bas = 0; bas < girisler.size();) {
    // A big note goes in many batches: the account may have been signed out meanwhile.
    if (!hesap_suruyor_mu(depo)) return Gonderim::Durdu;
    const size_t adet = parti_boyu(std::span(uzunluklar).subspan(bas));
    auto yanit = gonder_istegi(oda, jeton, std::span(girisler).subspan(bas, adet));
    if (!yanit) return Gonderim::Kopuk;
    if (!basarili_mi(*yanit)) {
      const std::string kelime = metin_alani_oku(yanit->govde, "hata");
      sonuc.gonderim_reddi = oda_hatasi_metni(kelime, yanit->durum);
      return gonderim_reddi(kelime);
    }
    for (size_t i = bas; i < bas + adet; ++i)
      sonuc.gonderilen.push_back({girisler[i].i, girisler[i].v, girisler[i].n});
    bas += adet;
  }
  return Gonderim::Tamam;
}

// [BOLUM] pull

// Pulls page by page from `seq` into `sonuc`. A failed request ends the pull quietly; what came
// before it stays. A further page is asked for only while the room says there is more, its "seq"
// moved on, and fewer than GECIS_SAYFA_SINIRI pages came in this pass: the rest waits for the next
// pass. Received items are refused at `sinir` as the live client refuses them, and counted.
// False when the room turned this account away.
bool yenileri_al(int64_t seq, const OdaAnahtari& oda, const std::string& jeton,
                 const GecisSinirlari& sinir, GecisSonucu& sonuc) {
  std::optional<size_t> en_cok;  // items a reply, once one was cut by its budget
  for (int sayfa = 1;; ++sayfa) {
    const int64_t sonra = seq;
    json istek{{"islem", "al"}, {"sonra", sonra}, {"istemci", ISTEMCI_ADI}};
    if (en_cok) istek["en_cok"] = *en_cok;
    auto yanit = oda_istegi(oda, jeton, std::move(istek));
    if (!yanit) return true;
    if (!basarili_mi(*yanit)) return !erisim_reddi_mi(metin_alani_oku(yanit->govde, "hata"));
    const json& govde = yanit->govde;
    const json* liste = json_alani(govde, "ogeler");
    const size_t adet = liste && liste->is_array() ? liste->size() : 0;
    // A reply that cannot be asked for again in smaller parts (a server that pages by its own
    // size) is taken item by item, each part merged before the next is opened.
    AcmaButcesi butce{.kalan = sinir.yanit, .tek_tek = !yeniden_sorulabilir(adet, en_cok)};
    const OgeTeslimi birlestir = [&](std::vector<Oge>& ogeler) {
      sonuc.not_reddi +=
          gelen_ogeler_sinirli_birlestir(sonuc.alinan, ogeler, sinir.belge).reddedilen;
      return true;
    };
    std::vector<Oge> ogeler = oda_ogeleri_coz(oda, govde, butce, birlestir);
    birlestir(ogeler);
    // What the reply could not take is asked for again in smaller parts, "seq" staying before it.
    if (auto kalan = yeniden_sorulacak(butce.ilk_kesik, adet, en_cok)) {
      en_cok = *kalan;
      if (sayfa >= GECIS_SAYFA_SINIRI) return true;
      continue;
    }
    if (en_cok) en_cok = std::min(*en_cok * 2, EKSIK_EN_COK);
    sonuc.butce_reddi += butce.reddedilen;
    if (auto yeni = int64_oku(json_alani(govde, "seq"))) {
      seq = *yeni;
      sonuc.seq = seq;
    }
    const json* devam = json_alani(govde, "devam");
    if (!devam || *devam != true || seq <= sonra || sayfa >= GECIS_SAYFA_SINIRI) return true;
  }
}

// [BOLUM] applying the results to the note as it stands

// The pass may write a note only while it is not open in the editor (its live client carries it)
// and its entry still names the room the pass worked with: a note moved to another room (shared
// or given a fresh private room meanwhile) would otherwise lose its dirty ids and get the old
// room's "seq".
bool hala_bu_odada_mi(const NotKaydi& simdi, const NotKaydi& kayit) {
  return !simdi_acik_mi(simdi.kimlik) && simdi.oda == kayit.oda &&
         simdi.oda_anahtari == kayit.oda_anahtari;
}

// The pass's own results on the document as loaded now. A dirty id is cleared only while its
// item is still the version that reached the room: an item changed meanwhile stays dirty, and so
// does everything the pass never sent. "seq" never moves back, as the file may have moved on
// meanwhile (the live client of a note opened and closed during the pass). A closed room makes
// every item dirty for the note's next room, with "seq" 0. Received items that would grow the
// note past `sinir` are refused; the items stored under their ids stay as they are.
GelenBirlesmesi belgeye_uygula(Belge& b, const GecisSonucu& s, size_t sinir) {
  if (s.kapali) {
    b.kirli.clear();
    for (const auto& [kimlik, oge] : b.ogeler) b.kirli.insert(kimlik);
    b.seq = 0;
    return {};
  }
  for (const GonderilenOge& gonderilen : s.gonderilen) {
    const auto it = b.ogeler.find(gonderilen.kimlik);
    if (it != b.ogeler.end() && it->second.surum == gonderilen.surum &&
        it->second.kura == gonderilen.kura)
      b.kirli.erase(gonderilen.kimlik);
  }
  std::vector<Oge> alinan;
  alinan.reserve(s.alinan.ogeler.size());
  for (const auto& [kimlik, oge] : s.alinan.ogeler) alinan.push_back(oge);
  GelenBirlesmesi birlesme = gelen_ogeler_sinirli_birlestir(b, alinan, sinir);
  if (s.seq && *s.seq > b.seq) b.seq = *s.seq;
  return birlesme;
}

// The room closed by its sharer: the entry loses the room (only while it still names this one).
// The metadata time rises with the room fields, so the next sync writes the note's new room into
// the keyring.
void odadan_ayir(Depo& depo, const NotKaydi& kayit) {
  not_kaydi_degistir(depo, kayit.kimlik, [&](NotKaydi& k) {
    if (k.oda != kayit.oda) return;
    k.oda.reset();
    k.oda_anahtari.reset();
    k.paylasim_modu.reset();
    k.oda_sahibi = true;
  });
}

// The content time of every note that received changes, in one write of the index at the end of
// the pass (a catch-up of many notes would otherwise rewrite the whole index once per note).
void guncellemeleri_yaz(Depo& depo, const std::vector<std::string>& kimlikler) {
  if (kimlikler.empty()) return;
  const int64_t simdi = depo.saat();
  std::vector<KayitDegisimi> degisimler;
  degisimler.reserve(kimlikler.size());
  for (const std::string& kimlik : kimlikler)
    degisimler.push_back({kimlik, [simdi](NotKaydi& k) { k.guncelleme = simdi; }, std::nullopt});
  (void)not_kayitlarini_degistir(depo, degisimler);
}

enum class Yazim : uint8_t {
  Yok,      // nothing written
  Alindi,   // received items changed the note's file
  Ayrildi,  // the room was closed: the file and the entry left it
};

// What the pass read of one note: the document (`g`) and, when its items were written as text to
// be sealed, that text.
struct OkunanNot {
  GecisBelgesi g;
  std::optional<BelgeMetni> metin;
};

// Applies the results to the note file as it is now, under the note's file lock; a closed room
// also detaches the entry. A note that was opened, deleted or moved to another room meanwhile is
// not written; the ids the pass sent stay dirty in its file and go out again. Refusals count only
// once written: a note not written keeps its "seq", and the refused items come again.
// While the file is still the one the pass read, the pass's document is what it holds and is not
// read again; when no received item changed it either, its items are copied from the text they
// were sealed from.
Yazim sonuclari_uygula(Depo& depo, const NotKaydi& kayit, size_t sinir, GecisSonucu& s,
                       OkunanNot& n) {
  if (s.bos()) return Yazim::Yok;
  GelenBirlesmesi birlesme;
  std::optional<OkunanBelge> okunan;
  if (n.g.dosya) okunan = OkunanBelge{std::move(n.g.belge), *n.g.dosya};
  const BelgeDegisimi yazim = belge_dosyasini_degistir(
      depo, kayit.kimlik, [&](const NotKaydi& simdi) { return hala_bu_odada_mi(simdi, kayit); },
      [&](Belge& b) {
        birlesme = belgeye_uygula(b, s, sinir);
        return true;
      },
      std::move(okunan),
      [&](const Belge& b, bool okunandan) {
        if (okunandan && n.metin && birlesme.degisenler.empty()) return belge_json_yaz(b, *n.metin);
        return belge_json_yaz(b);
      });
  if (yazim != BelgeDegisimi::Yazildi) {
    s.not_reddi = s.butce_reddi = 0;
    return Yazim::Yok;
  }
  s.not_reddi += birlesme.reddedilen;
  if (s.kapali) {
    odadan_ayir(depo, kayit);
    return Yazim::Ayrildi;
  }
  return birlesme.degisenler.empty() ? Yazim::Yok : Yazim::Alindi;
}

// [BOLUM] one note

struct NotSonucu {
  Yazim yazim = Yazim::Yok;
  bool baglanti_yok = false;  // a push got no answer: the pass ends
  size_t not_reddi = 0;       // as in GecisSonucu, once written
  size_t butce_reddi = 0;
  std::string gonderim_reddi;  // as in GecisSonucu; the refused items stay dirty in any case
};

NotSonucu uygulayip_bitir(Depo& depo, const NotKaydi& kayit, size_t sinir, GecisSonucu& s,
                          OkunanNot& n, bool baglanti_yok) {
  const Yazim yazim = sonuclari_uygula(depo, kayit, sinir, s, n);
  return {yazim, baglanti_yok, s.not_reddi, s.butce_reddi, std::move(s.gonderim_reddi)};
}

// The network part on a copy of the note's file; nothing is written until sonuclari_uygula.
NotSonucu notu_esitle(Depo& depo, const std::string& jeton, const NotKaydi& kayit,
                      int64_t sunucu_seq, OkunanBelgeler* okunanlar) {
  if (simdi_acik_mi(kayit.kimlik)) return {};
  std::optional<OdaAnahtari> oda = oda_baglantisi_coz(kayit.oda, kayit.oda_anahtari);
  if (!oda) return {};
  std::optional<GecisBelgesi> yuklenen = gecis_belgesi(depo, kayit.kimlik, sunucu_seq, okunanlar);
  if (!yuklenen) return {};  // nothing to push or pull
  OkunanNot n{std::move(*yuklenen), std::nullopt};
  const Belge& b = n.g.belge;
  const GecisSinirlari sinir = oda_gecisi_sinirlari();
  GecisSonucu s;
  const Gonderim gonderim =
      b.kirli.empty() ? Gonderim::Tamam
                      : kirlileri_gonder(kirlileri_muhurle(b, *oda, n.metin), *oda, jeton, s, depo);
  switch (gonderim) {
    case Gonderim::Kopuk:
      return uygulayip_bitir(depo, kayit, sinir.belge, s, n, true);
    case Gonderim::Kapali:
      s.kapali = true;
      s.gonderim_reddi.clear();  // not a refusal: the note leaves the room with its items dirty
      return uygulayip_bitir(depo, kayit, sinir.belge, s, n, false);  // a closed room is not pulled
    case Gonderim::Erisimsiz:
      (void)hesap_surerken(depo, [&] { oda_erisimi_kesildi(depo, oda->oda); });
      return uygulayip_bitir(depo, kayit, sinir.belge, s, n, false);
    case Gonderim::Durdu:  // what went is recorded; nothing more is asked of the room
      return uygulayip_bitir(depo, kayit, sinir.belge, s, n, false);
    case Gonderim::Tamam:
    case Gonderim::Reddedildi:
      break;
  }
  if (sunucu_seq > b.seq && !yenileri_al(b.seq, *oda, jeton, sinir, s))
    (void)hesap_surerken(depo, [&] { oda_erisimi_kesildi(depo, oda->oda); });
  return uygulayip_bitir(depo, kayit, sinir.belge, s, n, false);
}

// The titles of the notes with a refusal of the kind `sayi` reads, then the live client's text.
std::string ret_satiri(const std::vector<AlinmayanNot>& notlar, size_t AlinmayanNot::*sayi,
                       const char* neden) {
  std::string satir;
  for (const AlinmayanNot& n : notlar) {
    if (n.*sayi == 0) continue;
    if (!satir.empty()) satir += ", ";
    satir += "«" + n.baslik + "»";
  }
  return satir.empty() ? satir : satir + ": " + neden;
}

}  // namespace

Sonuc<bool> odalar_esitle(Depo& depo, std::vector<AlinmayanNot>* alinmayanlar,
                          std::vector<GonderilmeyenNot>* gonderilmeyenler,
                          OkunanBelgeler* okunanlar) {
  const std::optional<std::string> jeton = is_jetonu(depo);
  if (!jeton) return false;
  const std::vector<NotKaydi> notlar =
      notlari_sec(not_listesi_yukle(depo), acik_not_oku(), erisimi_kesik_odalar(depo));
  if (notlar.empty()) return false;
  Sonuc<json> seqler = sunucu_seqleri_al(depo, notlar);
  if (!seqler) return Hata(seqler.hata());
  bool degisti = false;
  std::vector<std::string> alinanlar;  // notes whose content time moves
  for (const NotKaydi& kayit : notlar) {
    // Signed out meanwhile: the account's pass ends here, and the notes keep what they hold.
    if (!hesap_suruyor_mu(depo)) {
      guncellemeleri_yaz(depo, alinanlar);
      return Hata(HESAP_DEGISTI_METNI);
    }
    NotSonucu s = notu_esitle(depo, *jeton, kayit, sunucu_seqi(*seqler, *kayit.oda), okunanlar);
    if (gonderilmeyenler && !s.gonderim_reddi.empty())
      gonderilmeyenler->push_back({kayit.baslik, std::move(s.gonderim_reddi)});
    degisti |= s.yazim != Yazim::Yok;
    if (s.yazim == Yazim::Alindi) alinanlar.push_back(kayit.kimlik);
    if (alinmayanlar && (s.not_reddi > 0 || s.butce_reddi > 0))
      alinmayanlar->push_back({kayit.baslik, s.not_reddi, s.butce_reddi});
    if (s.baglanti_yok) {
      guncellemeleri_yaz(depo, alinanlar);
      return Hata(BAGLANTI_YOK_METNI);
    }
  }
  guncellemeleri_yaz(depo, alinanlar);
  return degisti;
}

std::string alinmayanlar_metni(const std::vector<AlinmayanNot>& notlar) {
  std::string metin = ret_satiri(notlar, &AlinmayanNot::not_siniri, NOT_SINIRI_METNI);
  const std::string butce = ret_satiri(notlar, &AlinmayanNot::butce, MESAJ_SINIRI_METNI);
  if (!metin.empty() && !butce.empty()) metin += " · ";
  return metin + butce;
}

std::string gonderilmeyenler_metni(const std::vector<GonderilmeyenNot>& notlar) {
  std::vector<std::pair<std::string, std::string>> nedenler;  // reason -> titles, first seen first
  for (const GonderilmeyenNot& n : notlar) {
    auto it = std::find_if(nedenler.begin(), nedenler.end(),
                           [&](const auto& e) { return e.first == n.neden; });
    if (it == nedenler.end()) it = nedenler.emplace(nedenler.end(), n.neden, std::string());
    if (!it->second.empty()) it->second += ", ";
    it->second += "«" + n.baslik + "»";
  }
  std::string metin;
  for (const auto& [neden, basliklar] : nedenler) {
    if (!metin.empty()) metin += " · ";
    metin += basliklar + ": " + GONDERILEMEDI_METNI + " — " + neden;
  }
  return metin;
}

std::chrono::milliseconds oda_gecisi_suresi() { return korunan_deger<GecisSuresi>().oku().istek; }

void oda_gecisi_suresi_yaz(std::chrono::milliseconds sure) {
  korunan_deger<GecisSuresi>().yaz(GecisSuresi{sure});
}

GecisSinirlari oda_gecisi_sinirlari() { return korunan_deger<GecisSinirlari>().oku(); }

void oda_gecisi_sinirlari_yaz(GecisSinirlari sinirlar) {
  korunan_deger<GecisSinirlari>().yaz(sinirlar);
}
