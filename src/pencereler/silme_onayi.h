// The delete confirmation of the notes list: says what deleting a note reaches beyond this
// computer and, for a shared note the user joined, offers to close its share link for everyone.
// It answers with a decision; the frame update carries it out.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "arayuz/arayuz_baglami.h"
#include "depo/depo.h"
#include "depo/not_kaydi.h"

// The pending confirmation.
struct SilmeOnayi {
  NotKaydi kayit;                  // a copy of the entry to delete
  bool baglantiyi_kapat = false;   // preset to the entry's oda_sahibi; changed only by the checkbox
};

// One frame's decision; undecided is an empty std::optional.
enum class SilmeKarari : uint8_t {
  SIL = 0,           // delete this computer's copy
  SIL_VE_KAPAT = 1,  // delete and close the share link for everyone
  VAZGEC = 2,        // cancel
};

// The note has a room: both its room id and its room key are stored.
bool odasi_var_mi(const NotKaydi& kayit);

// The sentence's suffix for the note: A (also deleted from the user's other devices and the web),
// B (the share link is closed for everyone) or empty. `anahtarlik_m_var`: sync is set up on this
// computer.
std::string_view silme_eki_sec(const NotKaydi& kayit, bool anahtarlik_m_var);

// The dialog's content: the sentence, for a joined note the checkbox, then "Sil" and "Vazgeç".
// Reads "anahtarlik_m" only for a note with a room.
void silme_onayi_icerigi_ciz(SilmeOnayi& onay, Depo& depo, std::optional<SilmeKarari>& karar);

// Shows the dialog "sil" for one frame: the decision of a button, VAZGEC for Escape or a click
// outside while undecided, else none.
std::optional<SilmeKarari> silme_onayi_goster(ArayuzBaglami& ui, SilmeOnayi& onay, Depo& depo);
