// The rooms that turned this user away ("hesap" or "yetki"): a member removed from a room open
// only to invited accounts, an account whose session the server ended, or an account the room no
// longer admits. Such a refusal may not last (the user signs in again, the owner lifts the
// restriction or invites her again), so the record is no verdict: the room is asked again when the
// note is opened (the live client) and at every full sync before its room pass, and the record
// goes as soon as the room accepts. Between those questions neither the room pass nor the live
// client sends anything to the room; the note's items stay dirty in its file. An accepted
// invitation to the room, another account or another room for the note end it as well.
//
// Kept in the setting "erisimsiz_odalar", an object of room id -> the account id ("hesap_kimlik",
// "" while signed out) that was turned away. The settings map keeps keys it does not know through
// every rewrite, so older versions of the program leave the record alone; an entry of the notes
// index would be dropped by any of them that rewrites the index.
#pragma once

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "depo/depo.h"
#include "sifre/oda_anahtari.h"

// Whether the room turned away the account signed in now.
bool oda_erisimi_kesik_mi(Depo& depo, std::string_view oda);

// Records that the room turned away the account signed in now.
void oda_erisimi_kesildi(Depo& depo, std::string_view oda);

// Forgets the room's record (the room accepted the account, or an invitation to it was accepted).
void oda_erisimini_unut(Depo& depo, std::string_view oda);

// The rooms that turned away the account signed in now (one settings read, for the notes list).
std::set<std::string> erisimi_kesik_odalar(Depo& depo);

// What a room said when asked again.
enum class ErisimYaniti : uint8_t {
  Kabul,     // it admits the account (or was closed by its sharer, which its users learn anyway)
  Ret,       // "hesap" or "yetki" again: the record stays
  Hatali,    // another refusal or a server error: the record stays, the room is asked again later
  Cevapsiz,  // no answer at all: the record stays and the room is asked again later
};

// Asks the room once whether it admits the account signed in now: an "al" that asks for nothing
// newer than the largest sequence number, so the reply carries no items, with the token of the
// calling thread's job (is_jetonu). On Kabul the room's record is forgotten, unless the job's
// account has ended meanwhile.
ErisimYaniti oda_erisimini_sor(Depo& depo, const OdaAnahtari& oda,
                               std::chrono::milliseconds zaman_asimi);

// Asks again every room that turned away the account signed in now and is the room of a note in
// the index, one request per room, in index order. A room that answers with an error does not
// keep the others from being asked; after one that gave no answer at all (no connection, a
// timeout) the rest wait for the next time, and so they do once the job's account has ended.
void kesik_odalari_yeniden_sor(Depo& depo, std::chrono::milliseconds zaman_asimi);
