// The live session over one WebSocket connection: the join, then passes that each send presence
// when due, the next outgoing batch and read one frame, applying what the server sends to the
// shared document and status, until the connection ends, the room refuses or closes, the server
// falls silent, or the stop flag is set.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ortak/giden_parti.h"
#include "ortak/oda_ogeleri.h"
#include "ortak/ortak_durum.h"
#include "ortak/websocket.h"

inline constexpr const char* ZAMAN_ASIMI_METNI = "Bağlantı zaman aşımı";

// The waits of the live collaboration, and its budget for a received message. The production values are the defaults; tests shorten
// them. Read and written under a lock of their own, from any thread.
struct OrtakSureleri {
  SoketSureleri soket;                          // connect, handshake and write waits
  std::chrono::milliseconds okuma{60};          // one read wait; paces the session's passes
  // No byte from the server for longer than this ends a session; the time spent handing a
  // message to the link is not counted, as the server cannot answer it before it has it whole.
  std::chrono::milliseconds sessizlik{15'000};
  std::chrono::milliseconds varlik{4'000};      // least time between two presence messages
  std::chrono::milliseconds iyi_oturum{10'000};  // an attempt that lasted longer was a good one
  std::chrono::milliseconds taban_bekleme{1'000};     // reconnect wait unit; first back-off
  std::chrono::milliseconds en_uzun_bekleme{15'000};  // back-offs double up to this
  std::chrono::milliseconds uzun_yoklama{180'000};    // one long-polling phase
  std::chrono::milliseconds yoklama{20'000};          // timeout of one poll ("al")
  std::chrono::milliseconds gonderim{15'000};         // timeout of one push ("gonder")
  // After a refusal ("dolu", "sinir") the wait before items are offered again starts at
  // `taban_bekleme` and doubles up to this.
  std::chrono::milliseconds en_uzun_dolu{60'000};
  // The inflate budget of one received message (AcmaButcesi).
  size_t mesaj_acma = MESAJ_ACMA_SINIRI;
};
OrtakSureleri ortak_sureleri_oku();
void ortak_sureleri_yaz(const OrtakSureleri& sureler);

// What the session needs of its connection; ortak_soket_baglan hands it a WebSocket, tests a
// script.
struct OturumBaglantisi {
  std::function<bool(std::string_view)> gonder;                   // one text frame, or false
  std::function<SoketOkumasi(std::chrono::milliseconds)> oku;     // waits at most the given time
  std::function<void()> kapat;                                    // a close frame, errors ignored
};

struct DonguSonucu {
  enum class Tur : uint8_t {
    Bitti,       // the server closed the connection, or the asking for what a message could
                 // not take stopped at its page limit (the next join asks from the note's "seq")
    Kapali,      // the room was closed by its sharer
    Durduruldu,  // the stop flag was set (a close frame went out)
    Metin,       // the connection failed or the room refused; `metin` is the user text
    Erisimsiz,   // the room turned this user away ("hesap", "yetki"); `metin` is the user text
  };
  Tur tur = Tur::Bitti;
  std::string metin;
  // Metin: the link stopped moving (a message could not leave, or the server fell silent), so
  // however long the session ran, it is not one to reconnect at once after.
  bool takildi = false;
};

// Runs the session. `son_varlik` is when presence last went out (the join carries one) and is
// updated here. `bekleyen` holds the batches sent and not yet answered, oldest first; "onay" and
// every refusal that does not end the session ("dolu", "sinir", a word not known here) apply to
// the oldest, and no refusal drops an item: the batch's items stay dirty, with a growing wait
// before items are offered again. What is left in it when this returns is the caller's to put
// back. Only the locks of the operations it calls are taken, one at a time.
DonguSonucu ortak_oturum_surdur(OturumBaglantisi& baglanti, const nlohmann::json& katilma,
                                OrtakDurum& ortak, std::chrono::steady_clock::time_point& son_varlik,
                                std::deque<PartiIzi>& bekleyen, const OrtakSureleri& sureler);
