// A note's entry in the keyring content's "n": what another computer of the account needs to
// create the note and reach its room. The drawing itself never travels here; it travels as the
// room's items. Entries are edited key by key by the full sync, so keys unknown here survive.
#pragma once

#include <nlohmann/json.hpp>

#include "depo/not_kaydi.h"

// The entry written from a note's summary: exactly "i", "o", "k", "b", "z", "y", "g", "sh", "p".
// A note without a room gives "o" and "k" null, without a share mode an empty "p"; "g" is the
// metadata time when it is 2 or more, else 1 (a written entry always counts as a version).
nlohmann::json anahtarlik_notu_json_yaz(const NotKaydi& kayit);

// The paper of an entry: its "z" when it is exactly one of the paper names, else `varsayilan`.
Zemin zemin_adi_coz(const nlohmann::json& girdi, Zemin varsayilan);
