// The full sync's keyring pass and what follows it. Each attempt reads the keyring record afresh,
// merges its note entries with the notes index, and writes the record back with the version it
// read; the server refuses a write whose version is stale with 409 (another computer wrote in
// between), and the attempt is then made again from the start.
#include "ortak/tam_esitleme.h"

#include <functional>
#include <optional>
#include <unordered_map>

#include "depo/ana_anahtar.h"
#include "depo/ayarlar.h"
#include "depo/not_listesi.h"
#include "depo/not_ozetleri.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/hesap_api.h"
#include "hesap/hesap_durumu.h"
#include "hesap/istek.h"
#include "hesap/kasa.h"
#include "hesap/korunan_deger.h"
#include "model/json_metni.h"
#include "model/metin.h"
#include "ortak/davet_degisimi.h"
#include "ortak/erisim_kaydi.h"
#include "ortak/not_birlestirme.h"
#include "ortak/oda_gecisi.h"

using nlohmann::json;

namespace {

// What a test set with birlestirme_adimi_kancasi_yaz: run at each note of the merge.
struct BirlestirmeKancasi {
  std::function<void()> adim;
};

// Attempts of one pass, each a read, a merge and at most one write.
constexpr int ESITLEME_DENEMESI = 4;
constexpr const char* GUNCELLENEMEDI_METNI = "Anahtarlık şu an güncellenemedi";

// How one attempt ended: the pass's result (`bitis`), or its keyring pass is done (`bitis` empty,
// `yeniden` false), or the write was refused with 409 and the next attempt reads everything again.
struct Deneme {
  std::optional<Sonuc<bool>> bitis;
  bool yeniden = false;
  std::vector<std::string> okunan_silinenler;  // "silinen_notlar" ids the merge looked at
};

Deneme biter(Sonuc<bool> sonuc) { return {std::move(sonuc), false, {}}; }

// What the merge of this attempt reads, each taken once; `ids` receives the deletion records'
// ids (when an id is recorded twice, the later time wins in the lookup). Nothing when the notes
// index is there but cannot be read: a merge against no notes would take every entry of the
// keyring for a note of another computer.
std::optional<BirlestirmeGirdisi> birlestirme_girdisi(Depo& depo, std::vector<std::string>& ids,
                                                     OkunanBelgeler& okunanlar) {
  NotlarVeSilinenler yerel = notlar_ve_silinenler_yukle(depo);  // one moment of both
  if (yerel.okunamadi) return std::nullopt;
  BirlestirmeGirdisi g;
  g.okunanlar = &okunanlar;
  g.simdi = depo.saat();
  g.acik_not = acik_not_oku();
  g.notlar = std::move(yerel.notlar);
  for (SilinenNot& s : yerel.silinenler) {
    ids.push_back(s.kimlik);
    g.silinenler[std::move(s.kimlik)] = s.zaman;
  }
  return g;
}

// The account has no keyring: sync is not set up any more, here or anywhere.
void anahtarlik_yok(Depo& depo) {
  ana_anahtar_sil(depo);
  ayar_yaz(depo, "esitleme_silinme", 0);
  anahtarlik_durumu_yaz(AnahtarlikHali::Kurulmamis);
}

// The stored master key does not open the content (the keyring was set up again elsewhere).
void anahtar_tutmuyor(Depo& depo) {
  ana_anahtar_sil(depo);
  anahtarlik_durumu_yaz(AnahtarlikHali::Kilitli);
}

// "anahtarlik_yaz" with the version read: nothing when accepted, `yeniden` on 409, else the
// error that ends the pass.
Deneme kaydi_yaz(Depo& depo, int64_t surum, const json& kasa, const Anahtar& ana,
                 const json& icerik) {
  json govde{{"surum", surum},
             {"kasa", json_metni_yaz(kasa)},
             {"veri", anahtarlik_icerigi_sifrele(ana, icerik)},
             {"odalar", anahtarlik_odalari_listele(icerik)}};
  auto yanit = hesap_api_cagir(depo, "anahtarlik_yaz", std::move(govde));
  if (!yanit) return biter(Hata(yanit.hata()));
  if (yanit->durum == 409) return {std::nullopt, true, {}};
  auto denetim = api_sonucu_denetle(std::move(*yanit));
  if (!denetim) return biter(Hata(denetim.hata()));
  return {};
}

// The record opened: the state, the deletion date and the favourites it brings.
void kayit_acildi(Depo& depo, const json& kayit, const json& icerik) {
  anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
  // Rewritten only when it changed: the settings file is not written by a sync with nothing new.
  const json silinme = int64_oku(json_alani(kayit, "silinme")).value_or(0);
  if (ayar_oku(depo, "esitleme_silinme") != silinme) ayar_yaz(depo, "esitleme_silinme", silinme);
  favorileri_yukle(icerik);
}

// What the record read says of the keyring here, written while the sync's account is still the
// one signed in: `bitis` when the attempt ends with it, the content opened otherwise.
struct KayitOkumasi {
  std::optional<Sonuc<bool>> bitis;
  json kasa;
  json icerik;
};

KayitOkumasi kaydi_isle(Depo& depo, const Anahtar& ana, const json& kayit, bool yerel) {
  KayitOkumasi k;
  if (surum_oku(kayit) == 0) {
    anahtarlik_yok(depo);
    k.bitis = yerel;
    return k;
  }
  std::optional<json> kasa = sunucu_json_ayristir(metin_alani_oku(kayit, "kasa"));
  if (!kasa) {
    k.bitis = Hata("kasa");
    return k;
  }
  kasa_sakla(*kasa);
  auto icerik = anahtarlik_icerigi_coz(ana, metin_alani_oku(kayit, "veri"));
  if (!icerik) {
    anahtar_tutmuyor(depo);
    k.bitis = yerel;
    return k;
  }
  kayit_acildi(depo, kayit, *icerik);
  k.kasa = std::move(*kasa);
  k.icerik = std::move(*icerik);
  return k;
}

// The merge of one attempt, checked by the sync's right to go on at each note and writing the
// index under it; `b.durdu` when that right ended. Nothing when the notes index is there but
// cannot be read.
std::optional<BirlestirmeSonucu> birlestir(Depo& depo, json& icerik, Deneme& d,
                                           OkunanBelgeler& okunanlar) {
  auto girdi = birlestirme_girdisi(depo, d.okunan_silinenler, okunanlar);
  if (!girdi) return std::nullopt;
  girdi->suruyor = [&depo] {
    if (const auto kanca = korunan_deger<BirlestirmeKancasi>().oku().adim) kanca();
    return hesap_suruyor_mu(depo);
  };
  girdi->yazarken = [&depo](const std::function<void()>& yaz) { return hesap_surerken(depo, yaz); };
  json& girdiler = icerik["n"];
  if (!girdiler.is_array()) girdiler = json::array();
  return notlari_birlestir(depo, girdiler, *girdi);
}

// One attempt: read, open, merge, write when the entries changed. `yerel` collects whether
// notes on this computer changed, across attempts. What the record says is written only while
// the sync still has its right (hesap_surerken); the merge, which may take long on a big
// notebook, runs outside that hold and stops at its next note once the right has ended, so a
// sign-out or a close of the keyring never waits for it.
Deneme bir_deneme(Depo& depo, const Anahtar& ana, bool& yerel, OkunanBelgeler& okunanlar) {
  auto yanit = hesap_api_cagir(depo, "anahtarlik_al", json::object());
  if (!yanit) return biter(Hata(yanit.hata()));
  auto kayit = api_sonucu_denetle(std::move(*yanit));
  if (!kayit) return biter(Hata(kayit.hata()));
  const int64_t surum = surum_oku(*kayit);
  KayitOkumasi k;
  if (!hesap_surerken(depo, [&] { k = kaydi_isle(depo, ana, *kayit, yerel); }))
    return biter(Hata(HESAP_DEGISTI_METNI));
  if (k.bitis) return biter(std::move(*k.bitis));
  Deneme d;
  const std::optional<BirlestirmeSonucu> b = birlestir(depo, k.icerik, d, okunanlar);
  if (!b) return biter(Hata(not_listesi_okunamiyor_hatasi().message()));
  yerel = yerel || b->yerel_degisti;
  if (b->durdu) return biter(Hata(HESAP_DEGISTI_METNI));
  if (!b->girdi_degisti && !b->mezar_dustu) return d;
  Deneme yazma = kaydi_yaz(depo, surum, k.kasa, ana, k.icerik);
  yazma.okunan_silinenler = std::move(d.okunan_silinenler);
  return yazma;
}

// For the length of a sync, the note files it writes share one flush of the notes folder per
// batch (Depo::not_yazimi_toplu); whatever is still due is flushed when the sync ends, so every
// file it wrote is on disk before it reports.
struct TopluNotYazimi {
  Depo& depo;
  explicit TopluNotYazimi(Depo& d) : depo(d) { depo.not_yazimi_toplu = true; }
  ~TopluNotYazimi() {
    depo.not_yazimi_toplu = false;
    (void)bekleyen_klasoru_esitle(depo);
  }
  TopluNotYazimi(const TopluNotYazimi&) = delete;
  TopluNotYazimi& operator=(const TopluNotYazimi&) = delete;
};

}  // namespace

Sonuc<bool> notlar_esitle(Depo& depo, std::vector<AlinmayanNot>* alinmayanlar,
                          std::vector<GonderilmeyenNot>* gonderilmeyenler) {
  // A key store that cannot answer now is no verdict on the stored key: it stays, and the next
  // sync asks again.
  const SaklananAnahtar saklanan = ana_anahtar_bul(depo);
  if (saklanan.cevapsiz) return Hata(ANAHTAR_DEPOSU_CEVAPSIZ_METNI);
  const std::optional<AnaAnahtar>& ana = saklanan.anahtar;
  if (!ana) {
    if (!hesap_surerken(depo, [&] { anahtarlik_kilitle(depo); })) return Hata(HESAP_DEGISTI_METNI);
    return false;
  }
  const TopluNotYazimi toplu(depo);
  // The notes the merge prepares for a new room, as it leaves them, for the room pass to push
  // without reading them again.
  OkunanBelgeler okunanlar;
  bool yerel = false;
  Deneme d;
  for (int i = 0;; ++i) {
    d = bir_deneme(depo, *ana, yerel, okunanlar);
    if (d.bitis) return std::move(*d.bitis);
    if (!d.yeniden) break;
    if (i + 1 == ESITLEME_DENEMESI) return Hata(GUNCELLENEMEDI_METNI);
  }
  // Only the records this pass has seen go: a note deleted meanwhile keeps its record, and the
  // next pass marks its entry.
  if (!hesap_surerken(depo, [&] { silinen_notlardan_cikar(depo, d.okunan_silinenler); }))
    return Hata(HESAP_DEGISTI_METNI);
  // A room that turned this account away may admit it now; the room pass then takes it again.
  kesik_odalari_yeniden_sor(depo, oda_gecisi_suresi());
  auto odalar = odalar_esitle(depo, alinmayanlar, gonderilmeyenler, &okunanlar);
  // What the room pass learnt of the note files, for the next start of the program.
  not_ozetlerini_sakla(depo);
  if (!odalar) return Hata(odalar.hata());
  if (!hesap_suruyor_mu(depo)) return Hata(HESAP_DEGISTI_METNI);
  (void)davetler_isle(depo, *ana);
  return yerel || *odalar;
}

void birlestirme_adimi_kancasi_yaz(std::function<void()> kanca) {
  korunan_deger<BirlestirmeKancasi>().yaz({std::move(kanca)});
}
