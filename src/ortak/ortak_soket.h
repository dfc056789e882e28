// One attempt at a live session with the room over a WebSocket: connect, join, run the session,
// and afterwards put back whatever was sent and not acknowledged, so that nothing is lost.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "ortak/ortak_durum.h"

inline constexpr const char* ISTEMCI_ADI = "windows";  // what the room's peers expect in "istemci"

// The status text when TLS or the WebSocket upgrade failed; the library's own description of the
// failure goes to stderr only.
inline constexpr const char* SOKET_HATASI_METNI = "Bağlantı hatası";

struct OturumSonucu {
  enum class Tur : uint8_t {
    Kuruldu,     // a session ran and ended; any failure text is already in the status block
    Kapali,      // the room was closed by its sharer
    Durduruldu,  // the stop flag ended the session
    Hata,        // no session came about; `metin` is the user text
    Erisimsiz,   // the room turned this user away; `metin` is the refusal's text
  };
  Tur tur = Tur::Kuruldu;
  std::string metin;
  // Kuruldu: the session ended because the link stopped moving (DonguSonucu::takildi); the
  // attempt counts as failed however long it ran.
  bool takildi = false;
};

// The join message: {"islem":"katil", "oda", "yetki", "kisi", "sonra": the document's `seq`,
// "istemci", "varlik": own sealed presence, "hesap": the account token while signed in}.
nlohmann::json katilma_mesaji_olustur(OrtakDurum& ortak);

// One attempt, on the collaboration thread. The status goes to Baglaniyor first. No address or
// no TCP connection: Hata "İnternet bağlantısı yok"; TLS or upgrade failed: Hata
// SOKET_HATASI_METNI, the layer's description on stderr. After a session the unacknowledged batches go back,
// oldest first, and the remote cursors are cleared, whatever ended it; a failure text of the
// session becomes the status Kopuk and the result Kuruldu.
OturumSonucu ortak_soket_baglan(OrtakDurum& ortak);
