// The notes index "notlar.json" in the notes folder: one compact JSON array of NotKaydi objects
// in the order of the list as kept. Every read-change-write runs under the store's notes lock.
// Entries whose id may not become a file name (not_yolu.h) are skipped when read and never
// written.
//
// Reading tells three cases apart. A missing file in the notes folder is an empty index. A file
// that is there but cannot be read (a read error, no access, a folder or a device in its place),
// and a notes folder that is not there (removed, or a file in its place), are no answer: it
// reads as empty, says so (okunamadi), and every change of the index is refused with
// not_listesi_okunamiyor_hatasi, so nothing writes over the entries it may still hold. A file that
// reads but does not parse as an array (cut short, damaged in places), or is larger than
// NOT_LISTESI_EN_BUYUK_BAYT, is kept aside (bozuk_dosyayi_ayir) and gives every whole entry it
// still holds (of its first NOT_LISTESI_EN_BUYUK_BAYT bytes); it is read once per change of the
// file, not by every reader; then, and only then, each note
// file of the folder that no surviving entry names and whose deletion is not recorded
// ("silinen_notlar") comes back as an entry rebuilt from the file (kurtarilan_not_kaydi), so no
// note becomes unreachable. An index that parses is taken as it is: a note file that it does not
// name (left by an interrupted deletion) stays unlisted.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "depo/ayarlar.h"
#include "depo/depo.h"
#include "depo/not_kaydi.h"

// The most of "notlar.json" that is read, bytes: about forty thousand entries. A larger index is
// no file this program wrote by itself; it is taken as damaged (kept aside, its whole entries
// read from its first bytes), so that reading it costs bounded memory and time.
inline constexpr size_t NOT_LISTESI_EN_BUYUK_BAYT = size_t{16} << 20;

// The error of every change refused because the index is there but cannot be read.
std::error_code not_listesi_okunamiyor_hatasi();

// The title of an entry rebuilt from a note file that a damaged index no longer names.
inline constexpr const char* KURTARILAN_NOT_BASLIGI = "Kurtarılan not";

// The entry rebuilt for the note file of `kimlik` whose last change was at `degisme` (ms since
// 1970): that time as its creation and update times, the title KURTARILAN_NOT_BASLIGI, paper
// `zemin`, no reminder, no room, and metadata time 0, so that whatever the account's other
// computers know of the note's title, paper and room weighs more in a sync.
NotKaydi kurtarilan_not_kaydi(std::string kimlik, int64_t degisme, Zemin zemin);

// The entries of "notlar.json" in file order, as the file holds them: a missing file or one that
// cannot be read gives an empty list; a damaged one (kept aside) its whole entries, without the
// entries rebuilt from note files. Elements that fail to read are skipped. Takes no lock: the
// caller holds the notes lock.
std::vector<NotKaydi> not_listesi_dosyasi_oku(const std::filesystem::path& klasor);

// The index as a reader of the store finds it, under the notes lock.
struct NotListesiOkumasi {
  std::vector<NotKaydi> notlar;
  bool okunamadi = false;  // the file is there but cannot be read: `notlar` says nothing
};
NotListesiOkumasi not_listesi_oku(Depo& depo);

// The entries of not_listesi_oku (none when the file cannot be read).
std::vector<NotKaydi> not_listesi_yukle(Depo& depo);

// Writes the whole list as "notlar.json" with the store's writer (dosya_guvenli_yaz). The
// caller holds the notes lock and has read the index under it. Gives the write's error; the old
// file then stays whole. Refused with not_listesi_okunamiyor_hatasi when that read found the file
// unreadable.
std::error_code not_listesi_kaydet(Depo& depo, const std::vector<NotKaydi>& liste);

// The first entry with that id, or absent.
std::optional<NotKaydi> not_kaydi_bul(Depo& depo, std::string_view kimlik);

// Stores one entry: every entry with its id is dropped and the entry appended at the end. Gives
// the error of the index write (nothing stored). An entry whose id may not become a file name is
// refused and nothing is written (no error).
std::error_code not_kaydi_guncelle(Depo& depo, const NotKaydi& kayit);

// The outcome of a change of one entry: the entry as stored, or none. `hata` tells a change
// that could not be written (the file keeps the entry as it was) from one that found no entry.
struct KayitYazimi {
  std::optional<NotKaydi> kayit;
  std::error_code hata;

  explicit operator bool() const { return kayit.has_value(); }
  NotKaydi& operator*() { return *kayit; }
  const NotKaydi& operator*() const { return *kayit; }
  NotKaydi* operator->() { return &*kayit; }
  const NotKaydi* operator->() const { return &*kayit; }
};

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
// stored; none (and nothing written) when there is no entry with that id; none with the error
// when the index could not be written.
KayitYazimi not_kaydi_degistir(Depo& depo, std::string_view kimlik,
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
// entry and for a whole entry whose id may not become a file name; every one absent when the
// index could not be written. `degisim` must not touch the store.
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
// note, false only when `kosul` kept it. When the index cannot be written nothing is removed (no
// file either) and the answers stay true: none was kept by its `kosul`, and a caller that tries
// again later finds the notes as they were.
std::vector<bool> notlari_sil(Depo& depo, const std::vector<NotSilme>& silinecekler);

// A note's room: its id and its room key text.
struct NotOdasi {
  std::string oda;
  std::string oda_anahtari;
};

// A new entry, not stored yet: fresh id, all times now, no reminder, repeat YOK, paper from the
// "zemin" setting; with a room: share mode "b", not the owner.
NotKaydi yeni_not_kaydi(Depo& depo, std::string baslik, const std::optional<NotOdasi>& oda = {});

// yeni_not_kaydi stored with not_kaydi_guncelle. No note file is made. A failed write is not
// told: a caller that must know stores yeni_not_kaydi itself.
NotKaydi not_olustur(Depo& depo, std::string baslik, const std::optional<NotOdasi>& oda = {});

// How not_sil ended. True when the note is gone (or never was in the index).
struct SilmeSonucu {
  bool tutuldu = false;  // `kosul` kept the note
  std::error_code hata;  // the index could not be written: the entry and the file stay

  explicit operator bool() const { return !tutuldu && !hata; }
};

// Removes a note: its entry (under the notes lock), then, once the index is written, its file
// "{id}.json" (a failure is ignored), both under the note's file lock (not_dosyasi_kilidi.h).
// When `kaydet` is set and "hesap_jeton" is present (signed in), the deletion is recorded with
// the current time in "silinen_notlar" under the same hold of the notes lock, before the entry
// goes (and dropped again when the index cannot be written). An id that may not become a file
// name is refused: nothing happens. With `kosul`, a present entry is removed only when `kosul`
// holds for it as stored now, under the same lock; otherwise nothing happens.
SilmeSonucu not_sil(Depo& depo, std::string_view kimlik, bool kaydet,
                    const std::function<bool(const NotKaydi&)>& kosul = {});

// The notes index and the deletion records ("silinen_notlar") as one moment holds them, read
// under one hold of the notes lock: since not_sil records a deletion under that lock before the
// entry goes, a note recorded as deleted on this computer is either still in the list or in the
// records, never in neither.
struct NotlarVeSilinenler {
  std::vector<NotKaydi> notlar;
  std::vector<SilinenNot> silinenler;
  bool okunamadi = false;  // the index is there but cannot be read: `notlar` says nothing
};
NotlarVeSilinenler notlar_ve_silinenler_yukle(Depo& depo);
