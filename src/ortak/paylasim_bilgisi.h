// What the sharing window loads when it opens: the room's members and the people this account
// invited before.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "depo/depo.h"
#include "ortak/oda_uyeleri.h"
#include "sifre/oda_anahtari.h"

struct PaylasimBilgisi {
  std::optional<UyeBilgisi> uyeler;  // absent without room key material or when the read failed
  std::vector<std::string> kisiler;  // "gecmis": the text elements, in the server's order
  bool yanitsiz = false;             // a read got no answer at all (no connection, a timeout)
};

// Two requests, one after the other, nothing retried and nothing reported: failures leave
// `uyeler` absent or `kisiler` empty, and a read that got no answer sets `yanitsiz`.
PaylasimBilgisi paylasim_bilgisi_al(Depo& depo, const std::optional<OdaAnahtari>& oda);
