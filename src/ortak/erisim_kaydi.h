// The rooms that turned this user away ("hesap" or "yetki"): a member removed from a room open
// only to invited accounts, or an account the room no longer admits. Neither the room pass nor
// the live client sends anything to such a room again until something changes: the user signs
// in with another account, accepts an invitation to the room, or the note gets another room.
//
// Kept in the setting "erisimsiz_odalar", an object of room id -> the account id ("hesap_kimlik",
// "" while signed out) that was turned away. The settings map keeps keys it does not know through
// every rewrite, so older versions of the program leave the record alone; an entry of the notes
// index would be dropped by any of them that rewrites the index.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "depo/depo.h"

// Whether the room turned away the account signed in now.
bool oda_erisimi_kesik_mi(Depo& depo, std::string_view oda);

// Records that the room turned away the account signed in now.
void oda_erisimi_kesildi(Depo& depo, std::string_view oda);

// Forgets the room's record (an invitation to it was accepted).
void oda_erisimini_unut(Depo& depo, std::string_view oda);

// The rooms that turned away the account signed in now (one settings read, for the notes list).
std::set<std::string> erisimi_kesik_odalar(Depo& depo);
