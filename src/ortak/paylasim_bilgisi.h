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
  std::optional<std::string> uyeler_hatasi;   // why the members could not be read
  std::optional<std::string> kisiler_hatasi;  // why "gecmis" could not be read
};

// Two requests, one after the other, nothing retried here: a failure leaves `uyeler` absent or
// `kisiler` empty, with its text beside it.
PaylasimBilgisi paylasim_bilgisi_al(Depo& depo, const std::optional<OdaAnahtari>& oda);
