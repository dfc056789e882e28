// The process-wide keyring and account state as far as the notes list reads it: the keyring
// state, the incoming invitations and the favourite people. The account layer owns and fills
// this record (with more fields of its own); until it exists nothing writes it, so the state
// stays unknown and both lists stay empty.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The keyring as seen from this computer.
enum class AnahtarlikHali : uint8_t {
  Bilinmiyor = 0,  // the start-up check has not ended
  OturumYok = 1,   // no account token
  Kurulmamis = 2,  // signed in, no keyring on the server
  Kilitli = 3,     // a keyring exists but is not open on this computer
  Acik = 4,        // open on this computer
};

// One incoming invitation to a shared note.
struct GelenDavet {
  std::string id;       // the invitation's id on the server
  std::string eposta;   // the sender's e-mail
  std::string ad;       // the sender's display name
  std::string oda;      // room id
  std::string anahtar;  // room key text
  std::string baslik;   // the note's title
  std::string zemin;    // the paper's name
};

struct AnahtarlikDurumu {
  std::mutex kilit;  // held only to copy or set fields, never while drawing or calling out
  AnahtarlikHali hal = AnahtarlikHali::Bilinmiyor;
  std::vector<GelenDavet> davetler;
  std::vector<std::string> favoriler;  // e-mail addresses, lower case
};

// The one record, created on first use and never destroyed (detached workers may outlive main).
AnahtarlikDurumu& anahtarlik_durumu();
