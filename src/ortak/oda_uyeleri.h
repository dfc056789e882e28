// The members of a shared room as the server keeps them: reading them, removing one, and lifting
// the restriction to invited accounts. Every request proves the room secret with the room's access
// value and goes through the account API; all of them block, so they run on worker threads.
#pragma once

#include <string>
#include <vector>

#include "depo/depo.h"
#include "model/sonuc.h"
#include "sifre/oda_anahtari.h"

struct UyeBilgisi {
  std::vector<std::string> uyeler;  // invited members' e-mails, in the server's order
  bool kisitli = false;             // only invited accounts may join
  bool sahip_mi = true;             // the signed-in account owns the room

  bool operator==(const UyeBilgisi&) const = default;
};

// What a member job hands back to the sharing window: the new member information or an error text.
using UyeIsiSonucu = Sonuc<UyeBilgisi>;

// "uyeler": the room's member information. A reply field that is missing or of another type takes
// its default; list elements that are not texts are skipped. A 2xx reply that is not a whole JSON
// object is "İnternet bağlantısı yok", as if no reply had come.
Sonuc<UyeBilgisi> uyeler_al(Depo& depo, const OdaAnahtari& oda);

// "kisit_kaldir": on success an empty, unrestricted list owned by the caller (nothing is re-read).
UyeIsiSonucu kisit_kaldir(Depo& depo, const OdaAnahtari& oda);

// "uye_cikar" with the address exactly as given; on success whatever uyeler_al now returns.
UyeIsiSonucu uye_cikar(Depo& depo, const OdaAnahtari& oda, const std::string& eposta);
