#include "ortak/not_birlestirme.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>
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

bool odasiz_mi(const NotKaydi& k) { return !k.oda || !k.oda_anahtari; }

// The note's file prepared for a room that has none of its items: every item (deleted ones too)
// is marked to be sent and the room's sequence starts again at 0; a file that already is so (a
// note never synced) is not written again (Degismedi). Done on the file as it is now,
// under the note's file lock, while the note is in the index, not open, and `kosul` holds for its
// entry as stored; a missing file becomes an empty document. (Within a sync the folder flush is
// one for all the files, made before the index is written.) The caller gives the note the
// room only after this was written: a note that names a room its file is not prepared for would
// never send its items there.
// What the file then holds is kept in `okunanlar` (when given) for the room pass, which pushes
// every item of it.
BelgeDegisimi belgeyi_yeni_odaya_hazirla(Depo& depo, const std::string& kimlik,
                                         const std::function<bool(const NotKaydi&)>& kosul,
                                         OkunanBelgeler* okunanlar) {
  std::optional<OkunanBelge> kalan;
  const BelgeDegisimi d = belge_dosyasini_degistir(
      depo, kimlik, [&](const NotKaydi& k) { return !simdi_acik_mi(kimlik) && kosul(k); },
      [](Belge& b) {
        bool degisti = b.seq != 0;
        for (const auto& [oge_kimligi, oge] : b.ogeler)
          degisti |= b.kirli.insert(oge_kimligi).second;
        b.seq = 0;
        return degisti;
      },
      std::nullopt, [](const Belge& b, bool) { return belge_json_yaz(b); },
      okunanlar ? &kalan : nullptr);
  if (kalan) okunanlar->koy(kimlik, std::move(*kalan));
  return d;
}

// The note's file is ready for its new room, written now or already so.
bool hazir_mi(BelgeDegisimi d) {
  return d == BelgeDegisimi::Yazildi || d == BelgeDegisimi::Degismedi;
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

// No entry position.
constexpr size_t GIRDI_YOK = static_cast<size_t>(-1);

// What the merge decided, under the notes lock, for a note whose entry in the index it changes.
enum class Karar : uint8_t {
  Bekle,  // nothing to take over from the entry (or it cannot be taken now)
  Girdi,  // the entry won and the note took its fields
  Not,    // the note won: its fields go into the entry
};

// One local note whose index entry the merge changes. All of them change in one write of the
// index after phase 1 (not_kayitlarini_degistir), each decided again on the entry as it stands
// then, so a change the user made after the index was loaded is weighed rather than overwritten.
struct NotIslemi {
  std::string kimlik;
  size_t girdi = GIRDI_YOK;     // position of the note's entry in the list
  size_t yer_tutucu = GIRDI_YOK;  // position kept for the entry a new room gives the note
  bool ozel_oda = false;        // the note has no room: it gets a private one
  bool dosya_hazir = false;     // its file was prepared for a new room
  OdaAnahtari oda;              // the private room, when `ozel_oda`
  // Filled under the notes lock:
  Karar karar = Karar::Bekle;
  bool degisti = false;         // the entry's fields changed the note
};

struct Birlestirme {
  Depo& depo;
  json& girdiler;
  const BirlestirmeGirdisi& girdi;
  BirlestirmeSonucu sonuc;
  std::optional<Zemin> varsayilan_zemin;  // read once, when the first new note needs it
  std::unordered_set<std::string> yeni_mezarlar;  // ids of the entries marked deleted in phase 2
  std::unordered_map<std::string, size_t> girdi_sirasi;  // id -> position of its first entry
  std::vector<NotIslemi> islemler;                       // phase 1's index changes, index order
  std::vector<KayitDegisimi> yeni_notlar;                // phase 2's new notes, entry order
  std::vector<NotSilme> silinecekler;     // notes whose entries are tombstones newer than them
  std::vector<size_t> silinecek_girdiler;  // the position of each one's entry
};

// Position of the first entry with the id, or GIRDI_YOK.
size_t girdi_bul(const Birlestirme& b, const std::string& kimlik) {
  const auto it = b.girdi_sirasi.find(kimlik);
  return it == b.girdi_sirasi.end() ? GIRDI_YOK : it->second;
}

size_t girdi_ekle(Birlestirme& b, json e) {
  const size_t yer = b.girdiler.size();
  if (const std::string* i = girdi_metni(e, "i")) b.girdi_sirasi.try_emplace(*i, yer);
  b.girdiler.push_back(std::move(e));
  return yer;
}

// [BOLUM] Phase 1: one step per local note.

// The decision of one note's index change on its entry `k` as stored now; runs under the notes
// lock. A note without a room gets its private room first (unless it was given one meanwhile);
// then, when its entry differs, the later metadata time wins, ties going to the entry. The note
// moves to the entry's room only when its file was prepared for a new room and it is still the
// room this merge prepared it for.
void islemi_uygula(Birlestirme& b, NotIslemi& is, NotKaydi& k) {
  bool oda_hazir = is.dosya_hazir;
  if (is.ozel_oda) {
    if (odasiz_mi(k)) {
      k.oda = is.oda.oda;
      k.oda_anahtari = oda_anahtar_metni_yaz(is.oda);
      k.oda_sahibi = true;
      k.paylasim_modu.reset();
      k.ust_veri_zamani = std::max<int64_t>(k.ust_veri_zamani, 1);
    } else {
      oda_hazir = false;  // given a room meanwhile, by a writer that prepared its file itself
    }
  }
  if (is.girdi == GIRDI_YOK) return;
  const json& e = b.girdiler[is.girdi];
  if (alanlar_esit_mi(e, k)) return;
  if (girdi_zamani(e) < k.ust_veri_zamani) {
    is.karar = Karar::Not;
    return;
  }
  if (!oda_hazir && baska_odaya_tasinir_mi(e, k)) return;  // its file is not ready for it
  const NotKaydi once = k;
  girdiyi_nota_uygula(e, k);
  is.karar = Karar::Girdi;
  is.degisti = !(k == once);
}

// After the index was written: the entries follow what the notes now are. `yazilan` is the note
// as stored, or absent when it was deleted meanwhile.
void islemi_bitir(Birlestirme& b, const NotIslemi& is, const std::optional<NotKaydi>& yazilan) {
  if (!yazilan) return;
  if (is.yer_tutucu != GIRDI_YOK) {
    if (odasiz_mi(*yazilan)) return;
    b.girdiler[is.yer_tutucu] = anahtarlik_notu_json_yaz(*yazilan);
    b.sonuc.girdi_degisti = true;
    return;
  }
  if (is.girdi == GIRDI_YOK) return;
  json& e = b.girdiler[is.girdi];
  if (is.karar == Karar::Not && !alanlar_esit_mi(e, *yazilan)) {
    notu_girdiye_yaz(*yazilan, e);
    b.sonuc.girdi_degisti = true;
  }
  // An entry whose differences the note cannot take (an owner flag that is not a boolean, a room
  // that is not usable) leaves the note as it was: nothing changed here, so nothing is reported.
  if (is.karar == Karar::Girdi) b.sonuc.yerel_degisti |= is.degisti;
}

void acik_notu_birlestir(Birlestirme& b, const json* e, const NotKaydi& k) {
  // The open note is its live collaboration's alone; it only gets an entry once it has a room.
  if (e || !k.oda || !k.oda_anahtari) return;
  girdi_ekle(b, anahtarlik_notu_json_yaz(k));
  b.sonuc.girdi_degisti = true;
}

// Saved here after the deletion elsewhere: the note lives on, and so does its entry.
void diril(Birlestirme& b, json& e) {
  e["s"] = false;
  e["g"] = 0;
  b.sonuc.girdi_degisti = true;
}

// The notes deleted elsewhere go in one write of the index, each decided again on its entry as
// stored now (a note saved after the index was loaded lives on), and are not recorded as
// deletions made here. A note saved meanwhile revives its entry; the rest of its merge waits for
// the next sync.
void notlari_silinenleri_sil(Birlestirme& b) {
  const std::vector<bool> silindi = notlari_sil(b.depo, b.silinecekler);
  for (size_t i = 0; i < silindi.size(); ++i) {
    if (silindi[i]) {
      b.sonuc.yerel_degisti = true;
    } else {
      diril(b, b.girdiler[b.silinecek_girdiler[i]]);
    }
  }
}

void yerel_notu_birlestir(Birlestirme& b, const NotKaydi& yuklenen) {
  const size_t yer = girdi_bul(b, yuklenen.kimlik);
  json* e = yer == GIRDI_YOK ? nullptr : &b.girdiler[yer];
  if (b.girdi.acik_not && *b.girdi.acik_not == yuklenen.kimlik)
    return acik_notu_birlestir(b, e, yuklenen);
  if (e && mezar_mi(*e)) {
    const int64_t mezar = girdi_zamani(*e);
    if (mezar >= not_zamani(yuklenen)) {
      // Deleted elsewhere, with the other deletions of this merge (notlari_silinenleri_sil).
      b.silinecekler.push_back(
          {yuklenen.kimlik, [mezar](const NotKaydi& k) { return mezar >= not_zamani(k); }});
      b.silinecek_girdiler.push_back(yer);
      return;
    }
    diril(b, *e);
  }
  NotIslemi is;
  is.kimlik = yuklenen.kimlik;
  is.girdi = yer;
  if (odasiz_mi(yuklenen)) {
    // A room of its own, so its items can travel: the file is prepared first, and only a
    // prepared note gets the room in its entry. Deleted, opened or given a room meanwhile, or a
    // file that could not be written: the note waits for a later sync, its entry as it was.
    if (!hazir_mi(belgeyi_yeni_odaya_hazirla(b.depo, yuklenen.kimlik, odasiz_mi,
                                             b.girdi.okunanlar)))
      return;
    b.sonuc.yerel_degisti = true;
    is.ozel_oda = true;
    is.dosya_hazir = true;
    is.oda = oda_anahtari_uret();
    // The entry made for the note's new room keeps its place among the entries appended here.
    if (!e) is.yer_tutucu = girdi_ekle(b, json());
    b.islemler.push_back(std::move(is));
    return;
  }
  if (!e) {
    girdi_ekle(b, anahtarlik_notu_json_yaz(yuklenen));
    b.sonuc.girdi_degisti = true;
    return;
  }
  if (alanlar_esit_mi(*e, yuklenen)) return;
  const int64_t g = girdi_zamani(*e);
  if (g < yuklenen.ust_veri_zamani) {
    notu_girdiye_yaz(yuklenen, *e);
    b.sonuc.girdi_degisti = true;
    return;
  }
  // The entry wins, as far as the note loaded says. An entry that brings another room waits for
  // a later sync, note and entry as they were, unless the note's file could first be prepared.
  if (baska_odaya_tasinir_mi(*e, yuklenen)) {
    const json& girdi = *e;
    const BelgeDegisimi hazirlik = belgeyi_yeni_odaya_hazirla(
        b.depo, yuklenen.kimlik, [&](const NotKaydi& k) {
          return g >= k.ust_veri_zamani && baska_odaya_tasinir_mi(girdi, k);
        },
        b.girdi.okunanlar);
    if (hazirlik == BelgeDegisimi::Yazilamadi) return;
    is.dosya_hazir = hazir_mi(hazirlik);
    b.sonuc.yerel_degisti |= is.dosya_hazir;
  }
  b.islemler.push_back(std::move(is));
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
    b.yeni_notlar.push_back({*kimlik, {}, girdiden_not_olustur(b, e, *kimlik, *oda)});
    // A later entry with the same id is a duplicate: the first one made the note.
    yerel.insert(*kimlik);
  }
}

// [BOLUM] The one write of the index for phases 1 and 2.

void dizini_yaz(Birlestirme& b) {
  std::vector<KayitDegisimi> degisimler;
  degisimler.reserve(b.islemler.size() + b.yeni_notlar.size());
  for (NotIslemi& is : b.islemler) {
    degisimler.push_back({is.kimlik, [&b, &is](NotKaydi& k) { islemi_uygula(b, is, k); }, {}});
  }
  degisimler.insert(degisimler.end(), b.yeni_notlar.begin(), b.yeni_notlar.end());
  const std::vector<std::optional<NotKaydi>> yazilan = not_kayitlarini_degistir(b.depo, degisimler);
  for (size_t i = 0; i < b.islemler.size(); ++i) islemi_bitir(b, b.islemler[i], yazilan[i]);
  for (size_t i = b.islemler.size(); i < yazilan.size(); ++i)
    b.sonuc.yerel_degisti |= yazilan[i].has_value();
  // Entries kept for notes that got no room after all.
  auto& dizi = b.girdiler.get_ref<json::array_t&>();
  std::erase_if(dizi, [](const json& e) { return e.is_null(); });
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
  Birlestirme b{depo, girdiler, girdi, {}, std::nullopt, {}, {}, {}, {}, {}, {}};
  for (size_t i = 0; i < girdiler.size(); ++i) {
    if (const std::string* kimlik = girdi_metni(girdiler[i], "i")) b.girdi_sirasi.try_emplace(*kimlik, i);
  }
  for (const NotKaydi& k : girdi.notlar) {
    b.sonuc.durdu = girdi.suruyor && !girdi.suruyor();
    if (b.sonuc.durdu) return b.sonuc;
    yerel_notu_birlestir(b, k);
  }
  auto yaz = [&b] {
    notlari_silinenleri_sil(b);
    // Phase 2 looks only at entries without a local note, which phase 1 leaves alone, so both
    // phases' index changes go out in one write.
    yeni_girdileri_isle(b);
    dizini_yaz(b);
  };
  if (girdi.yazarken) {
    b.sonuc.durdu = !girdi.yazarken(yaz);
  } else {
    yaz();
  }
  if (b.sonuc.durdu) return b.sonuc;
  eski_mezarlari_at(b);
  return b.sonuc;
}
