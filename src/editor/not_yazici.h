// Writing the open note's file off the frame loop. The frame only asks for a save; one worker at
// a time takes the note's file lock (depo/not_dosyasi_kilidi.h), brings the writer's own copy of
// the document (the items, the dirty set and `seq`) up to the document's state, builds and writes
// the note file from that copy, lets the file lock go, and then moves the note's update time in
// "notlar.json" under the notes lock.
// The copy is kept from one save to the next, and the document notes what changed in between
// (belge/belge_anligi.h): a save holds the document lock only to copy those items, in steps of
// at most KAYIT_ANLIK_ADIMI items, so a frame never waits on a save for long, whatever the note's
// size. The first save of a document copies every item, in such steps.
// Asks made while a write runs collapse into one, whose copy is taken when that write ends: the
// newest state wins, and no older state is ever written after a newer one.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "belge/belge.h"
#include "belge/belge_anligi.h"
#include "depo/depo.h"

struct KayitIstegi {
  std::shared_ptr<PaylasilanBelge> belge;  // the open document
  // The store, for the index; it outlives every save, as closing the note waits for the writer.
  Depo* depo = nullptr;
  std::filesystem::path klasor;            // the notes folder at the time of the ask
  std::string kimlik;                      // the note's id, which names its file
  uint64_t sayac = 0;                      // the change counter the frame saw when it asked
};

struct KayitSonucu {
  uint64_t istenen = 0;  // the ask's counter
  uint64_t yazilan = 0;  // the counter of the copy that was written; never below `istenen`
  std::error_code hata;  // the write's error; empty when the file was written
  // The update time written into the note's entry after the file; none when the write failed or
  // the index has no entry for the note.
  std::optional<int64_t> guncelleme;
};

// Shared by the editor and its writer thread; the fields are read and changed under `kilit`,
// which is never held together with the document lock.
struct NotYazici {
  std::mutex kilit;
  std::condition_variable bitti;       // signalled when a write ends and when the worker ends
  std::optional<KayitIstegi> bekleyen;  // the newest ask not yet taken
  bool isci_var = false;                // a worker was started and has not ended
  bool yaziyor = false;                 // an ask has been taken and its result is not stored yet
  std::vector<KayitSonucu> sonuclar;    // results the frame has not taken, oldest first
  // The copy of the document the last write was built from, kept for the next one; the write
  // under way holds it meanwhile. Absent before the first save and after not_yazici_bitir.
  std::unique_ptr<BelgeAnligi> anlik;
};

// Items and ids copied in one hold of the document lock: about 1 ms at most.
inline constexpr size_t KAYIT_ANLIK_ADIMI = 2048;

// Brings `anlik` up to the document as it stands, taking the document lock in steps of at most
// KAYIT_ANLIK_ADIMI items and ids, with a pause in between so a waiting frame gets the lock. Gives
// the change counter of the state copied. `en_uzun_tutus`, when given, gets the longest time the
// lock was held.
uint64_t kayit_anligi_al(PaylasilanBelge& pb, BelgeAnligi& anlik,
                         std::chrono::steady_clock::duration* en_uzun_tutus = nullptr);

// Hands an ask to the writer, replacing one not yet taken. True: no worker runs, and the caller
// must start one now (not_yazici_yurut on a new thread).
[[nodiscard]] bool kayit_istegi_koy(NotYazici& y, KayitIstegi istek);

// The worker: writes asks until none is left, then ends. Asks for a repaint after each write, so
// the frame takes the result without further input.
void not_yazici_yurut(const std::shared_ptr<NotYazici>& y);

// Finishes every save on the calling thread: hands in `istek` when given, waits for a write under
// way, then writes the ask still waiting itself. Afterwards every ask has its result stored, and
// the writer's copy of the document has been freed on the calling thread (a later save copies the
// whole document again).
void not_yazici_bitir(NotYazici& y, std::optional<KayitIstegi> istek);

// Moves the stored results out, oldest first.
std::vector<KayitSonucu> kayit_sonuclari_al(NotYazici& y);

// No ask is waiting or being written, and every result has been taken.
bool not_yazici_bos_mu(NotYazici& y);
