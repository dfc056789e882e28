// Inviting a person to a shared note by e-mail address: the address check the sharing window
// applies, and the invitation itself (find the person's published key, send the invitation with
// an envelope sealed for that key when there is one, register a room the server does not know
// yet, reload the members).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "depo/depo.h"
#include "depo/not_kaydi.h"
#include "model/sonuc.h"
#include "ortak/oda_uyeleri.h"

inline constexpr const char* ESITLENMEDI_METNI = "Not henüz eşitlenmedi";

// A loose form check: one "@" with a non-empty part before it, a domain with a "." that is
// neither its first nor its last character, no white space anywhere, no "." at the end.
bool eposta_denetle(std::string_view metin);

struct DavetBasarisi {
  bool bekliyor = false;             // the invitee has no published key yet; the server holds it
  std::optional<UyeBilgisi> uyeler;  // the members re-read afterwards; absent when that failed
};

struct DavetSonucu {
  std::string eposta;  // the address exactly as the job received it
  Sonuc<DavetBasarisi> sonuc;
  // Refused because the room's members list the address. The server keeps an invited address
  // among the members whether the invitation still waits, was accepted or was rejected, so this
  // does not tell that one is pending: the window offers to send it again (`yeniden`).
  bool zaten_davetli = false;
};

// "{} bu nota zaten davet edildi": the error of an invitation to an address the room's members
// hold already.
std::string zaten_davetli_metni(const std::string& eposta);

// The whole invitation, blocking (run it on a worker). `eposta` is trimmed and lower-cased before
// it is sent. The note's room fields must give room key material, else "Not henüz eşitlenmedi"
// and nothing is sent. Unless `yeniden`, an address among the room's members (compared trimmed
// and lower-cased) is not invited again: zaten_davetli_metni with `zaten_davetli` set, and only
// "uyeler" was asked. With `yeniden` (the user asked to send it again) the members are not read
// first.
DavetSonucu davet_gonder(Depo& depo, const NotKaydi& kayit, const std::string& eposta,
                         bool yeniden = false);
