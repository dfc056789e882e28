#include "ortak/not_birlestirme.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <utility>

#include "belge/belge_dosyasi.h"
#include "depo/ayarlar.h"
#include "depo/not_listesi.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/anahtarlik_notu.h"
#include "model/metin.h"
#include "ortak/anahtarlik_girdisi.h"
#include "sifre/oda_anahtari.h"

using nlohmann::json;

namespace {

json* girdi_bul(json& girdiler, const std::string& kimlik) {
  for (json& e : girdiler) {
    const std::string* i = girdi_metni(e, "i");
    if (i && *i == kimlik) return &e;
  }
  return nullptr;
}

// [BOLUM] The note side.

// The later of the content save and the metadata change: what a tombstone must be older than
// for the note to survive it.
int64_t not_zamani(const NotKaydi& k) { return std::max(k.guncelleme, k.ust_veri_zamani); }

// Title, paper, room, key, share mode and owner flag of the entry against the note.
bool alanlar_esit_mi(const json& e, const NotKaydi& k) {
  const auto sahip = girdi_mantigi(e, "sh");
  return girdi_metni_ya_da_bos(e, "o") == k.oda.value_or("") &&
         girdi_metni_ya_da_bos(e, "k") == k.oda_anahtari.value_or("") &&
         girdi_metni_ya_da_bos(e, "b") == k.baslik &&
         girdi_metni_ya_da_bos(e, "z") == zemin_adi(k.zemin) &&
         girdi_metni_ya_da_bos(e, "p") == k.paylasim_modu.value_or("") &&
         sahip.value_or(true) == k.oda_sahibi;
}

// Whether the user has the note open in the editor now: its live collaboration carries it, and
// the editor's next save would replace whatever the merge wrote into its file.
bool simdi_acik_mi(const std::string& kimlik) {
  const std::optional<std::string> acik = acik_not_oku();
  return acik && *acik == kimlik;
}

// The note's file prepared for a room that has none of its items: every item (deleted ones too)
// is marked to be sent and the room's sequence starts again at 0. Done on the file as it is now,
// under the note's file lock, while the note is in the index, not open, and `kosul` holds for its
// entry as stored; a missing file becomes an empty document. The caller gives the note the room
// only after this was written: a note that names a room its file is not prepared for would never
// send its items there.
BelgeDegisimi belgeyi_yeni_odaya_hazirla(Depo& depo, const std::string& kimlik,
                                         const std::function<bool(const NotKaydi&)>& kosul) {
  return belge_dosyasini_degistir(
      depo, kimlik, [&](const NotKaydi& k) { return !simdi_acik_mi(kimlik) && kosul(k); },
      [](Belge& b) {
        for (const auto& [oge_kimligi, oge] : b.ogeler) b.kirli.insert(oge_kimligi);
        b.seq = 0;
      });
}

// The entry's room, when it is another than the note's and one the note can move to.
bool baska_odaya_tasinir_mi(const json& e, const NotKaydi& k) {
  const auto oda = girdi_metni_secimli(e, "o");
  const auto anahtar = girdi_metni_secimli(e, "k");
  if (oda.value_or("") == k.oda.value_or("") &&
      anahtar.value_or("") == k.oda_anahtari.value_or(""))
    return false;
  return oda_baglantisi_coz(oda, anahtar).has_value();  // a room we cannot use: keep ours
}

struct Birlestirme {
  Depo& depo;
  json& girdiler;
  const BirlestirmeGirdisi& girdi;
  BirlestirmeSonucu sonuc;
  std::optional<Zemin> varsayilan_zemin;  // read once, when the first new note needs it
  std::unordered_set<std::string> yeni_mezarlar;  // ids of the entries marked deleted in phase 2
};

// [BOLUM] Phase 1: one step per local note.

// A room of its own for a note that has none, so its items can travel: the file is prepared
// first, and only a prepared note gets the room in its entry. Gives the note as stored, or absent
// when the note is to wait for a later sync: deleted, opened or given a room meanwhile, or its file
// could not be written (the entry is then left as it was).
std::optional<NotKaydi> ozel_oda_ver(Birlestirme& b, const NotKaydi& not_kaydi) {
  const auto odasiz = [](const NotKaydi& k) { return !k.oda || !k.oda_anahtari; };
  if (belgeyi_yeni_odaya_hazirla(b.depo, not_kaydi.kimlik, odasiz) != BelgeDegisimi::Yazildi)
    return std::nullopt;
  b.sonuc.yerel_degisti = true;
  const OdaAnahtari oda = oda_anahtari_uret();
  return not_kaydi_degistir(b.depo, not_kaydi.kimlik, [&](NotKaydi& k) {
    if (!odasiz(k)) return;
    k.oda = oda.oda;
    k.oda_anahtari = oda_anahtar_metni_yaz(oda);
    k.oda_sahibi = true;
    k.paylasim_modu.reset();
    k.ust_veri_zamani = std::max<int64_t>(k.ust_veri_zamani, 1);
  }, UstVeri::Koru);
}

// The entry's fields taken over by the note, its room included when it is another usable one
// (the caller has prepared the note's file for it).
void girdiyi_nota_uygula(const json& e, NotKaydi& k) {
  if (const std::string* baslik = girdi_metni(e, "b")) k.baslik = *baslik;
  k.zemin = zemin_adi_coz(e, k.zemin);
  k.paylasim_modu = dolu_girdi_metni(e, "p");
  if (auto sahip = girdi_mantigi(e, "sh")) k.oda_sahibi = *sahip;
  k.ust_veri_zamani = girdi_zamani(e);
  if (!baska_odaya_tasinir_mi(e, k)) return;
  k.oda = std::string(*girdi_metni(e, "o"));
  k.oda_anahtari = std::string(*girdi_metni(e, "k"));
}

// The note's fields written over the entry's; keys the note does not write (such as "s") stay.
void notu_girdiye_yaz(const NotKaydi& k, json& e) {
  const json yeni = anahtarlik_notu_json_yaz(k);
  for (const auto& [anahtar, deger] : yeni.items()) e[anahtar] = deger;
}

// Both sides differ: the later metadata time wins, ties going to the entry. The decision is made
// again on the note as it stands under the notes lock, so a change the user made after the index
// was loaded (which moved the note's metadata time) is weighed rather than overwritten. An entry
// that brings another room waits for a later sync, note and entry as they were, unless the note's
// file could first be prepared for that room.
void farki_coz(Birlestirme& b, json& e, const NotKaydi& not_kaydi) {
  const int64_t g = girdi_zamani(e);
  if (g < not_kaydi.ust_veri_zamani) {
    notu_girdiye_yaz(not_kaydi, e);
    b.sonuc.girdi_degisti = true;
    return;
  }
  const auto girdi_kazanir = [&](const NotKaydi& k) { return g >= k.ust_veri_zamani; };
  bool oda_hazir = false;
  if (baska_odaya_tasinir_mi(e, not_kaydi)) {
    const BelgeDegisimi hazirlik = belgeyi_yeni_odaya_hazirla(
        b.depo, not_kaydi.kimlik,
        [&](const NotKaydi& k) { return girdi_kazanir(k) && baska_odaya_tasinir_mi(e, k); });
    if (hazirlik == BelgeDegisimi::Yazilamadi) return;
    oda_hazir = hazirlik == BelgeDegisimi::Yazildi;
    b.sonuc.yerel_degisti |= oda_hazir;
  }
  enum class Karar : uint8_t { Girdi, Not, Bekle } karar = Karar::Bekle;
  bool degisti = false;
  auto yazilan = not_kaydi_degistir(b.depo, not_kaydi.kimlik, [&](NotKaydi& k) {
    if (!girdi_kazanir(k)) {
      karar = Karar::Not;
      return;
    }
    if (!oda_hazir && baska_odaya_tasinir_mi(e, k)) return;  // its file is not ready for it
    const NotKaydi once = k;
    girdiyi_nota_uygula(e, k);
    karar = Karar::Girdi;
    degisti = !(k == once);
  }, UstVeri::Koru);
  if (!yazilan) return;  // deleted meanwhile
  if (karar == Karar::Not && !alanlar_esit_mi(e, *yazilan)) {
    notu_girdiye_yaz(*yazilan, e);
    b.sonuc.girdi_degisti = true;
  }
  // An entry whose differences the note cannot take (an owner flag that is not a boolean, a room
  // that is not usable) leaves the note as it was: nothing changed here, so nothing is reported.
  if (karar == Karar::Girdi) b.sonuc.yerel_degisti |= degisti;
}

void acik_notu_birlestir(Birlestirme& b, const json* e, const NotKaydi& k) {
  // The open note is its live collaboration's alone; it only gets an entry once it has a room.
  if (e || !k.oda || !k.oda_anahtari) return;
  b.girdiler.push_back(anahtarlik_notu_json_yaz(k));
  b.sonuc.girdi_degisti = true;
}

void yerel_notu_birlestir(Birlestirme& b, const NotKaydi& yuklenen) {
  json* e = girdi_bul(b.girdiler, yuklenen.kimlik);
  if (b.girdi.acik_not && *b.girdi.acik_not == yuklenen.kimlik)
    return acik_notu_birlestir(b, e, yuklenen);
  if (e && mezar_mi(*e)) {
    const int64_t mezar = girdi_zamani(*e);
    const auto mezardan_eski = [&](const NotKaydi& k) { return mezar >= not_zamani(k); };
    // Decided again on the entry as stored now: a note saved after the index was loaded lives on.
    // Deleted elsewhere, so not recorded as a deletion made here.
    if (mezardan_eski(yuklenen) && not_sil(b.depo, yuklenen.kimlik, false, mezardan_eski)) {
      b.sonuc.yerel_degisti = true;
      return;
    }
    (*e)["s"] = false;  // saved here after the deletion elsewhere: the note lives on
    (*e)["g"] = 0;
    b.sonuc.girdi_degisti = true;
  }
  NotKaydi k = yuklenen;
  if (!k.oda || !k.oda_anahtari) {
    auto odali = ozel_oda_ver(b, k);
    if (!odali) return;
    k = std::move(*odali);
  }
  if (!e) {
    b.girdiler.push_back(anahtarlik_notu_json_yaz(k));
    b.sonuc.girdi_degisti = true;
    return;
  }
  if (!alanlar_esit_mi(*e, k)) farki_coz(b, *e, k);
}

// [BOLUM] Phase 2: one step per entry without a local note.

NotKaydi girdiden_not_olustur(Birlestirme& b, const json& e, const std::string& kimlik,
                              const OdaAnahtari& oda) {
  const int64_t simdi = b.girdi.simdi;
  if (!b.varsayilan_zemin) b.varsayilan_zemin = zemin_ayari_oku(b.depo);
  const auto g = int64_oku(json_alani(e, "g"));
  NotKaydi k;
  k.kimlik = kimlik;
  k.baslik = dolu_girdi_metni(e, "b").value_or("Adsız not");
  k.oda = oda.oda;
  k.oda_anahtari = oda_anahtar_metni_yaz(oda);
  k.paylasim_modu = dolu_girdi_metni(e, "p");
  k.olusturma = int64_oku(json_alani(e, "y")).value_or(simdi);
  k.guncelleme = g.value_or(simdi);
  k.ust_veri_zamani = g.value_or(0);
  k.zemin = zemin_adi_coz(e, *b.varsayilan_zemin);
  k.oda_sahibi = girdi_mantigi(e, "sh").value_or(false);
  return k;
}

// Deleted here: the entry becomes a tombstone that the other computers follow, stamped with the
// time of the deletion (never later than now), not with the time of this sync. A deletion made
// offline reaches the others days later; a copy saved elsewhere after it must still outweigh it.
void mezar_yap(Birlestirme& b, json& e, int64_t silinme) {
  e["s"] = true;
  e["g"] = std::min(silinme, b.girdi.simdi);
  b.sonuc.girdi_degisti = true;
  b.yeni_mezarlar.insert(*girdi_kimligi(e));
}

void yeni_girdileri_isle(Birlestirme& b) {
  std::unordered_set<std::string> yerel;
  for (const NotKaydi& k : b.girdi.notlar) yerel.insert(k.kimlik);
  for (json& e : b.girdiler) {
    const std::string* kimlik = girdi_kimligi(e);
    if (!kimlik || yerel.count(*kimlik) || mezar_mi(e)) continue;
    if (auto silinme = b.girdi.silinenler.find(*kimlik); silinme != b.girdi.silinenler.end()) {
      mezar_yap(b, e, silinme->second);
      continue;
    }
    const auto oda = oda_baglantisi_coz(girdi_metni_ya_da_bos(e, "o"), girdi_metni_ya_da_bos(e, "k"));
    if (!oda) continue;
    // The note's items arrive through the room pass, which starts from "seq" 0 without a file.
    not_kaydi_guncelle(b.depo, girdiden_not_olustur(b, e, *kimlik, *oda));
    // A later entry with the same id is a duplicate: the first one made the note.
    yerel.insert(*kimlik);
    b.sonuc.yerel_degisti = true;
  }
}

// [BOLUM] Phase 3: tombstones past their lifetime leave the list; the order of the rest stays.
// A tombstone marked in this pass stays, however old its deletion, so the other computers see it
// at least once.

void eski_mezarlari_at(Birlestirme& b) {
  auto& dizi = b.girdiler.get_ref<json::array_t&>();
  const size_t once = dizi.size();
  std::erase_if(dizi, [&](const json& e) {
    if (!mezar_mi(e) || !mezar_suresi_doldu_mu(girdi_zamani(e), b.girdi.simdi)) return false;
    const std::string* kimlik = girdi_kimligi(e);
    return !kimlik || !b.yeni_mezarlar.count(*kimlik);
  });
  b.sonuc.mezar_dustu = dizi.size() != once;
}

}  // namespace

BirlestirmeSonucu notlari_birlestir(Depo& depo, json& girdiler, const BirlestirmeGirdisi& girdi) {
  if (!girdiler.is_array()) girdiler = json::array();
  Birlestirme b{depo, girdiler, girdi, {}, std::nullopt, {}};
  for (const NotKaydi& k : girdi.notlar) yerel_notu_birlestir(b, k);
  yeni_girdileri_isle(b);
  eski_mezarlari_at(b);
  return b.sonuc;
}
