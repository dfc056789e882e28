// A text message of the live session read by the note file's token reader (belge/json_akisi)
// instead of a JSON tree of the whole of it: a catch-up message holds thousands of items, and
// their entries go to the item reader, their payload text included. Like a reply over HTTP, a
// message makes at most YANIT_DEGER_SINIRI values of what it holds, counted on the text before
// any is made.
//
// It accepts exactly the texts the shared gate json_metni_ayristir accepts (the token reader's
// promise: nesting at most JSON_EN_DERIN deep, the text ending at its first NUL, numbers beyond a
// double read as +-1e308), and gives what the session used to read from the gate's value: for a
// key written twice the last one counts, as in the gate's object.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ortak/oda_ogeleri.h"

struct OturumMesaji {
  std::string tip;  // "tip" when it is a string, else empty
  // The members "hata", "varlik", "imlecler" and "seq" that the message has, as the gate reads
  // them; an object, empty when it has none of them. Together with "ogeler" they hold at most
  // YANIT_DEGER_SINIRI values: a member that would pass that is left out.
  nlohmann::json zarf = nlohmann::json::object();
  // The entries of "ogeler" when it is an array within what "tip", "hata" and "seq" left of
  // YANIT_DEGER_SINIRI (the presence and cursor lists share what it leaves).
  std::optional<std::vector<OdaOgesiGirisi>> ogeler;
  // "ogeler" was an array of more values than were left: left out, no entry made.
  bool ogeler_sigmadi = false;
};

// The message of `metin`; absent when the gate would refuse the text (memory running out
// included) or it holds no JSON object. Never throws.
std::optional<OturumMesaji> oturum_mesaji_oku(std::string_view metin);
