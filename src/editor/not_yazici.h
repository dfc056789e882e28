// Writing the open note's file off the frame loop. The frame only asks for a save; one worker at
// a time takes the note's file lock (depo/not_dosyasi_kilidi.h), copies the document under its
// lock (the items, the dirty set and `seq`: one instant, and cheap, as item copies share their
// point arrays), lets the document lock go, builds and writes the note file, lets the file lock
// go, and then moves the note's update time in "notlar.json" under the notes lock.
// Asks made while a write runs collapse into one, whose copy is taken when that write ends: the
// newest state wins, and no older state is ever written after a newer one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "belge/belge.h"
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
};

// Hands an ask to the writer, replacing one not yet taken. True: no worker runs, and the caller
// must start one now (not_yazici_yurut on a new thread).
[[nodiscard]] bool kayit_istegi_koy(NotYazici& y, KayitIstegi istek);

// The worker: writes asks until none is left, then ends. Asks for a repaint after each write, so
// the frame takes the result without further input.
void not_yazici_yurut(const std::shared_ptr<NotYazici>& y);

// Finishes every save on the calling thread: hands in `istek` when given, waits for a write under
// way, then writes the ask still waiting itself. Afterwards every ask has its result stored.
void not_yazici_bitir(NotYazici& y, std::optional<KayitIstegi> istek);

// Moves the stored results out, oldest first.
std::vector<KayitSonucu> kayit_sonuclari_al(NotYazici& y);

// No ask is waiting or being written, and every result has been taken.
bool not_yazici_bos_mu(NotYazici& y);
