// One lock per note file. Whoever writes a note's file takes it around what it writes: the
// editor's writer around its copy of the open document and the write, the sync around loading the
// file as it is now, applying its own results and writing it back, and not_sil around removing
// the entry and the file. So no writer puts back a file it read before another writer's change,
// and no file is written again after its note was deleted by a writer that checks the index under
// this lock. Reading a note file needs no lock: files are replaced whole (dosya_guvenli_yaz).
//
// Lock order: the single-sync lock before this one; this one before the document lock of the open
// note, the account-state lock and the notes lock. Never hold two note file locks at once, and
// never take one while holding any of those.
#pragma once

#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "depo/depo.h"

// Holds the lock of one note's file until it goes out of scope.
class NotDosyasiKilidi {
 public:
  explicit NotDosyasiKilidi(std::shared_ptr<std::mutex> kilit)
      : kilit_(std::move(kilit)), tutus_(*kilit_) {}

 private:
  std::shared_ptr<std::mutex> kilit_;  // kept alive for as long as it is held
  std::unique_lock<std::mutex> tutus_;
};

// Waits for the lock of the note `kimlik` and holds it. Any text is a valid key.
[[nodiscard]] NotDosyasiKilidi not_dosyasi_kilitle(Depo& depo, std::string_view kimlik);
