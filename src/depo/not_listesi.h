// The notes index "notlar.json" in the notes folder: one compact JSON array of NotKaydi objects
// in the order of the list as kept. Every read-change-write runs under the store's notes lock.
// Entries whose id may not become a file name (not_yolu.h) are skipped when read and never
// written.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "depo/ayarlar.h"
#include "depo/depo.h"
#include "depo/not_kaydi.h"

// The entries of "notlar.json" in file order. Takes no lock: the caller holds the notes lock.
// A missing file gives an empty list; a file that exists but cannot be read, is not JSON or not
// an array is kept aside (bozuk_dosyayi_ayir) and also gives an empty list. Elements that fail
// to read are skipped.
std::vector<NotKaydi> not_listesi_dosyasi_oku(const std::filesystem::path& klasor);

// not_listesi_dosyasi_oku under the notes lock.
std::vector<NotKaydi> not_listesi_yukle(Depo& depo);

// Writes the whole list as "notlar.json" with dosya_guvenli_yaz. The caller holds the notes
// lock. A failed write is ignored: the old file stays whole.
void not_listesi_kaydet(Depo& depo, const std::vector<NotKaydi>& liste);

// The first entry with that id, or absent.
std::optional<NotKaydi> not_kaydi_bul(Depo& depo, std::string_view kimlik);

// Stores one entry: every entry with its id is dropped and the entry appended at the end. An
// entry whose id may not become a file name is refused and nothing is written.
void not_kaydi_guncelle(Depo& depo, const NotKaydi& kayit);

// What a change of the title, paper, room id, room key, share mode or owner flag does to the
// metadata time.
enum class UstVeri : uint8_t {
  Yukselt,  // an edit made here: ust_veri_zamani becomes max(now, old + 1)
  Koru,     // taken over from elsewhere (the sync): left as the change set it
};

// Changes the first entry with that id in place (the order stays) and writes the list, even when
// nothing differs. With Yukselt, when a metadata field differs afterwards, ust_veri_zamani becomes
// max(now, old + 1), so it grows even when the clock is behind it; otherwise (and always with
// Koru) it is left as `degisim` set it (other fields alone never move it). Gives the entry as
// stored, or absent (and writes nothing) when there is no entry with that id.
std::optional<NotKaydi> not_kaydi_degistir(Depo& depo, std::string_view kimlik,
                                           const std::function<void(NotKaydi&)>& degisim,
                                           UstVeri ust_veri = UstVeri::Yukselt);

// One change of a batch (not_kayitlarini_degistir): either a change in place of the first entry
// with the id, as not_kaydi_degistir with UstVeri::Koru makes it, or, with `kayit`, the entry
// stored whole, as not_kaydi_guncelle stores it (every entry with its id dropped, this one put at
// the end).
struct KayitDegisimi {
  std::string kimlik;
  std::function<void(NotKaydi&)> degisim;
  std::optional<NotKaydi> kayit;
};

// Makes the changes in their order in one read-change-write of the index under one hold of the
// notes lock: the index is written once (not at all for an empty batch), however many entries
// change. Gives, per change, the entry as stored, or absent for a change in place that found no
// entry and for a whole entry whose id may not become a file name. `degisim` must not touch the
// store.
std::vector<std::optional<NotKaydi>> not_kayitlarini_degistir(
    Depo& depo, const std::vector<KayitDegisimi>& degisimler);

// One note of a batch removal (notlari_sil).
struct NotSilme {
  std::string kimlik;
  std::function<bool(const NotKaydi&)> kosul;  // as not_sil's; empty: always
};

// Removes several notes as not_sil(kimlik, false, kosul) does, without recording the deletions:
// their entries in one read-change-write of the index (each only while its `kosul` holds for it
// as stored then), then each removed note's file, under that note's file lock. A writer that
// checks the index under a note's file lock therefore writes nothing for it afterwards. Gives, per
// note, false only when `kosul` kept it.
std::vector<bool> notlari_sil(Depo& depo, const std::vector<NotSilme>& silinecekler);

// A note's room: its id and its room key text.
struct NotOdasi {
  std::string oda;
  std::string oda_anahtari;
};

// A new entry (fresh id, all times now, no reminder, repeat YOK, paper from the "zemin" setting;
// with a room: share mode "b", not the owner), already stored with not_kaydi_guncelle. No note
// file is made.
NotKaydi not_olustur(Depo& depo, std::string baslik, const std::optional<NotOdasi>& oda = {});

// Removes a note: its entry (under the notes lock), then its file "{id}.json" (a failure is
// ignored), both under the note's file lock (not_dosyasi_kilidi.h). When `kaydet` is set and
// "hesap_jeton" is present (signed in), the deletion is recorded with the current time in
// "silinen_notlar" under the same hold of the notes lock, before the entry goes. An id that may
// not become a file name is refused: nothing happens. With `kosul`, a present entry is removed
// only when `kosul` holds for it as stored now, under the same lock; otherwise nothing happens.
// Gives false only then: when `kosul` kept the note.
bool not_sil(Depo& depo, std::string_view kimlik, bool kaydet,
             const std::function<bool(const NotKaydi&)>& kosul = {});

// The notes index and the deletion records ("silinen_notlar") as one moment holds them, read
// under one hold of the notes lock: since not_sil records a deletion under that lock before the
// entry goes, a note recorded as deleted on this computer is either still in the list or in the
// records, never in neither.
struct NotlarVeSilinenler {
  std::vector<NotKaydi> notlar;
  std::vector<SilinenNot> silinenler;
};
NotlarVeSilinenler notlar_ve_silinenler_yukle(Depo& depo);
