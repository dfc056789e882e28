#include "ortak/oda_gecisi.h"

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
#include "hesap/korunan_deger.h"
#include "model/metin.h"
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

// Whether the user has the note open in the editor now.
bool simdi_acik_mi(const std::string& kimlik) { return acik_mi(acik_not_oku(), kimlik); }

// The notes with a room id and a room key, in index order, but the open one.
std::vector<NotKaydi> notlari_sec(std::vector<NotKaydi> liste, const std::optional<std::string>& acik) {
  std::erase_if(liste, [&](const NotKaydi& k) {
    return !k.oda || !k.oda_anahtari || acik_mi(acik, k.kimlik);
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

bool basarili_mi(const ApiYaniti& y) { return y.durum >= 200 && y.durum <= 299; }

// A room request of the pass: the frame with the room's own values and the token, sent as is.
Sonuc<ApiYaniti> oda_istegi(const OdaAnahtari& oda, const std::string& jeton, json govde) {
  govde["oda"] = oda.oda;
  govde["yetki"] = oda.yetki;
  govde["hesap"] = jeton;
  return json_istek_gonder(oda_api_adresi(), std::move(govde), oda_gecisi_suresi());
}

// [BOLUM] push

enum class Gonderim : uint8_t {
  Tamam,       // every dirty item reached the room (or there was none)
  Reddedildi,  // the room refused a batch; the rest is dirty again, the pull still runs
  Kapali,      // the room was closed by its sharer
  Kopuk,       // a batch got no answer; the rest is dirty again
};

// Drains the dirty set and sends it in batches of the live client's size. Whatever did not reach
// the room goes back into the dirty set.
Gonderim kirlileri_gonder(Belge& b, const OdaAnahtari& oda, const std::string& jeton) {
  const std::vector<Oge> ogeler = kirli_ogeler_bosalt(b);
  std::vector<json> girisler;
  std::vector<size_t> uzunluklar;
  girisler.reserve(ogeler.size());
  uzunluklar.reserve(ogeler.size());
  for (const Oge& oge : ogeler) {
    girisler.push_back(oda_ogesi_yaz(oda, oge));
    uzunluklar.push_back(girisler.back()["d"].get_ref<const std::string&>().size());
  }
  for (size_t bas = 0; bas < ogeler.size();) {
    const size_t adet = parti_boyu(std::span(uzunluklar).subspan(bas));
    json liste = json::array();
    for (size_t i = bas; i < bas + adet; ++i) liste.push_back(girisler[i]);
    auto yanit = oda_istegi(oda, jeton, json{{"islem", "gonder"}, {"ogeler", std::move(liste)}});
    if (yanit && basarili_mi(*yanit)) {
      bas += adet;
      continue;
    }
    for (size_t i = bas; i < ogeler.size(); ++i) b.kirli.insert(ogeler[i].kimlik);
    if (!yanit) return Gonderim::Kopuk;
    return metin_alani_oku(yanit->govde, "hata") == "kapali" ? Gonderim::Kapali
                                                             : Gonderim::Reddedildi;
  }
  return Gonderim::Tamam;
}

// [BOLUM] pull

// Pulls page by page from the document's `seq` and merges. True when an item changed. A failed
// request ends the pull quietly; what was merged stays. A further page is asked for only while
// the room says there is more and its "seq" moved on, so a server that keeps answering "devam"
// without progress cannot hold the pass forever.
bool yenileri_al(Belge& b, const OdaAnahtari& oda, const std::string& jeton) {
  bool degisti = false;
  for (;;) {
    const int64_t sonra = b.seq;
    auto yanit = oda_istegi(oda, jeton,
                            json{{"islem", "al"}, {"sonra", sonra}, {"istemci", ISTEMCI_ADI}});
    if (!yanit || !basarili_mi(*yanit)) return degisti;
    const json& govde = yanit->govde;
    if (!gelen_ogeler_birlestir(b, oda_ogeleri_coz(oda, govde)).empty()) degisti = true;
    if (auto seq = int64_oku(json_alani(govde, "seq"))) b.seq = *seq;
    const json* devam = json_alani(govde, "devam");
    if (!devam || *devam != true || b.seq <= sonra) return degisti;
  }
}

// [BOLUM] saving

// Writes the note file unless the user opened the note meanwhile. True when it was written.
bool notu_yaz(Depo& depo, const std::string& kimlik, const Belge& b) {
  if (simdi_acik_mi(kimlik)) return false;
  return !belge_dosyasi_yaz(depo.klasor, kimlik, belge_json_yaz(b));
}

// The room closed by its sharer: every item goes back into the dirty set for the note's next
// room, and the entry loses the room (only while it still names this one). The metadata time
// rises with the room fields, so the next sync writes the note's new room into the keyring.
bool odadan_ayir(Depo& depo, const NotKaydi& kayit, Belge& b) {
  b.kirli.clear();
  for (const auto& [kimlik, oge] : b.ogeler) b.kirli.insert(kimlik);
  b.seq = 0;
  if (!notu_yaz(depo, kayit.kimlik, b)) return false;
  not_kaydi_degistir(depo, kayit.kimlik, [&](NotKaydi& k) {
    if (k.oda != kayit.oda) return;
    k.oda.reset();
    k.oda_anahtari.reset();
    k.paylasim_modu.reset();
    k.oda_sahibi = true;
  });
  return true;
}

void guncellemeyi_yaz(Depo& depo, const std::string& kimlik) {
  const int64_t simdi = depo.saat();
  not_kaydi_degistir(depo, kimlik, [&](NotKaydi& k) { k.guncelleme = simdi; });
}

// [BOLUM] one note

struct NotSonucu {
  bool degisti = false;      // received changes, or detached
  bool baglanti_yok = false;  // a push got no answer: the pass ends
};

NotSonucu notu_esitle(Depo& depo, const std::string& jeton, const NotKaydi& kayit,
                      int64_t sunucu_seq) {
  if (simdi_acik_mi(kayit.kimlik)) return {};
  std::optional<OdaAnahtari> oda = oda_baglantisi_coz(kayit.oda, kayit.oda_anahtari);
  if (!oda) return {};
  Belge b = belge_yukle(depo.klasor, kayit.kimlik);
  bool calisti = false;
  if (!b.kirli.empty()) {
    calisti = true;
    switch (kirlileri_gonder(b, *oda, jeton)) {
      case Gonderim::Kopuk:
        notu_yaz(depo, kayit.kimlik, b);
        return {false, true};
      case Gonderim::Kapali:
        return {odadan_ayir(depo, kayit, b), false};
      case Gonderim::Tamam:
      case Gonderim::Reddedildi:
        break;
    }
  }
  bool alindi = false;
  if (sunucu_seq > b.seq) {
    calisti = true;
    alindi = yenileri_al(b, *oda, jeton);
  }
  if (!calisti || !notu_yaz(depo, kayit.kimlik, b)) return {};
  if (!alindi) return {};
  guncellemeyi_yaz(depo, kayit.kimlik);
  return {true, false};
}

}  // namespace

Sonuc<bool> odalar_esitle(Depo& depo) {
  const std::optional<std::string> jeton = ayar_metni_oku(depo, "hesap_jeton");
  if (!jeton) return false;
  const std::vector<NotKaydi> notlar = notlari_sec(not_listesi_yukle(depo), acik_not_oku());
  if (notlar.empty()) return false;
  Sonuc<json> seqler = sunucu_seqleri_al(depo, notlar);
  if (!seqler) return Hata(seqler.hata());
  bool degisti = false;
  for (const NotKaydi& kayit : notlar) {
    NotSonucu s = notu_esitle(depo, *jeton, kayit, sunucu_seqi(*seqler, *kayit.oda));
    degisti |= s.degisti;
    if (s.baglanti_yok) return Hata(BAGLANTI_YOK_METNI);
  }
  return degisti;
}

std::chrono::milliseconds oda_gecisi_suresi() { return korunan_deger<GecisSuresi>().oku().istek; }

void oda_gecisi_suresi_yaz(std::chrono::milliseconds sure) {
  korunan_deger<GecisSuresi>().yaz(GecisSuresi{sure});
}
