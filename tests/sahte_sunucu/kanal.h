// The live channel between its transport (the WebSocket code, kanal_tasima.cpp) and the rooms:
// the transport hands over every received text and reports the end of the session; the rooms
// answer and broadcast through KanalUcu. Internal to tests/sahte_sunucu.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sahte_sunucu/ariza.h"
#include "sahte_sunucu/oda_deposu.h"

struct SahteSunucuIci;

// A channel as the rooms keep it: KanalUcu plus what its join said. Touched under the store's
// lock only.
struct KanalKaydi : KanalUcu {
  std::string oda;    // empty until the join was accepted
  std::string yetki;  // of the join, checked again with every push
};

// Logs a received text under "ws:" + its "islem" and returns the fault rule it meets (rules of
// the channel never fall back to "*"). `mesaj` gets the parsed text (discarded when not JSON).
std::optional<Ariza> kanal_mesajini_kaydet(SahteSunucuIci& ic, const std::string& metin,
                                           nlohmann::json& mesaj);

// Handles a received message: "katil", "varlik" or "gonder"; anything else is ignored.
void kanal_mesaji_isle(SahteSunucuIci& ic, const std::shared_ptr<KanalKaydi>& kanal,
                       const nlohmann::json& mesaj);

// Answers a message with the refusal a rule of kind Durum names ({"tip":"hata","hata": its
// "hata", "ariza" by default) instead of handling it; the words that end a session close it.
void kanal_reddet(KanalKaydi& kanal, const Ariza& ariza);

// The session ended: the channel leaves its room and, with its last channel, the participant.
void kanal_ayrildi(SahteSunucuIci& ic, const std::shared_ptr<KanalKaydi>& kanal);

// Logs the upgrade request (target "ws") and returns the rule it meets.
std::optional<Ariza> kanal_istegini_kaydet(SahteSunucuIci& ic, const std::string& baslik);

// The rule a server message to one channel meets ("ws>" + its tip; never "*").
std::optional<Ariza> kanal_arizasi(SahteSunucuIci& ic, const std::string& hedef);

// The ping interval of new sessions.
std::chrono::milliseconds kanal_ping_araligi(SahteSunucuIci& ic);

// [BOLUM] transport (kanal_tasima.cpp)

struct KanalSunucusu;
// Listens on 127.0.0.1 (a port the OS chooses): "GET /ws" upgrades to a live channel, every
// other connection is relayed to the HTTP server at `http_portu`.
KanalSunucusu* kanal_sunucusu_baslat(SahteSunucuIci& ic, int http_portu);
int kanal_sunucusu_portu(const KanalSunucusu& s);
// Stops the thread of the sessions and relays; nothing of theirs runs after it. The rooms must
// then let go of their channels before kanal_sunucusu_sil frees the sessions.
void kanal_sunucusu_durdur(KanalSunucusu* s);
void kanal_sunucusu_sil(KanalSunucusu* s);
