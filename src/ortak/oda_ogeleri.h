// What a room carries between its members: drawing items on the wire ("ogeler"), the presence
// payload, and on the receiving side the presence list "varlik", the remote cursors "imlecler"
// and the sequence number "seq". The outgoing batch is in ortak/giden_parti.h.
// Every payload is compressed and sealed under the room's payload key; the server sees item
// ids, versions and tie-breaks in clear and nothing else.
//
// None of these fails: a received payload that cannot be opened or read is skipped. Numbers
// from peers and the server are converted with checks, so no received value can overflow or
// make a float conversion undefined.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/kimlik.h"
#include "model/oge.h"
#include "ortak/ortak_durum.h"
#include "sifre/oda_anahtari.h"

// Least time between two presence payloads sent.
inline constexpr std::chrono::seconds VARLIK_ARALIGI{4};

// The most the payloads of one received message (items, cursors and presence together) may
// inflate to: the order of the largest message the channel takes, far above what the server's
// pages hold. Each payload still has its own cap, GENISLETME_SINIRI. A message whose items are
// opened one at a time (AcmaButcesi::tek_tek) holds at most this much of them at once instead.
inline constexpr size_t MESAJ_ACMA_SINIRI = size_t{64} << 20;

// The first size a presence or cursor payload may not inflate to: a few times the largest such
// payload (a cursor with a 24-character name is under 200 bytes), so a payload made to inflate
// to megabytes is dropped after its first few kilobytes.
inline constexpr size_t KISA_YUK_SINIRI = 4096;

// The most remote cursors kept (and so drawn) at once: the newest, by the time last reported.
inline constexpr size_t UZAK_IMLEC_SINIRI = 50;

// Why received items were refused, as the live status shows it.
inline constexpr const char* MESAJ_SINIRI_METNI =
    "Odadan gelen veri çok büyük, bazı değişiklikler alınmadı";
inline constexpr const char* NOT_SINIRI_METNI =
    "Not boyut sınırına ulaştı, odadan gelen bazı değişiklikler alınmadı";

// What is left of one received message's inflate budget. Each payload opened takes its inflated
// size from `kalan` (one refused at a cap takes all it inflated); once a payload is refused
// because the budget ran out, `asildi` is set and no later payload of the message is opened.
// The budget bounds what one message costs, not which items arrive: the items it could not take
// are asked for again in smaller parts (ortak/eksik_ogeler.h), or, from a server that does not
// keep to the smaller parts, opened one at a time (`tek_tek`).
struct AcmaButcesi {
  size_t kalan = MESAJ_ACMA_SINIRI;
  bool asildi = false;
  size_t reddedilen = 0;  // payloads refused for want of budget
  // The position in its "ogeler" list of the first item refused for want of budget: the items
  // before it were opened.
  std::optional<size_t> ilk_kesik = std::nullopt;
  // The items are opened one at a time, each within `kalan` on its own, and leave `kalan` as it
  // is: none is cut for the items beside it, only an item that alone passes `kalan` is refused
  // (counted in `reddedilen`, the first in `ilk_kesik`). What they inflate to is handed on in
  // parts of at most `kalan` (OgeTeslimi), so memory holds about one part at a time.
  bool tek_tek = false;
};

// Takes the items opened so far of a list opened one at a time (AcmaButcesi::tek_tek) before the
// next item would bring what they inflated to past the budget: merged, they need not stay in
// memory. The items are those of the list in order; false stops the opening.
using OgeTeslimi = std::function<bool(std::vector<Oge>&)>;

// What a received message's items came to, for a caller that can ask the room for the rest.
struct GelenSonucu {
  // The message's budget ran out before its items did, and its "seq" was not stored: the rest
  // is to be asked for again, at most this many items a reply.
  std::optional<size_t> yeniden_sor;
};

// Whether a message of `adet` entries that was asked for with at most `istenen` items (none: no
// limit) is asked for again in smaller parts when its budget runs out: when it held more than
// one entry and no more than it was asked for. Otherwise (one entry, or a server that does not
// keep to "en_cok" and would only send the same again) its items are opened one at a time
// (AcmaButcesi::tek_tek) and every one that fits the budget alone is taken.
bool yeniden_sorulabilir(size_t adet, std::optional<size_t> istenen);

// Whether a message whose items were cut at `ilk_kesik` (none: not cut) of its `adet` entries is
// to be asked for again, and with which limit: as many items as it took, at least one; none when
// it is not yeniden_sorulabilir.
std::optional<size_t> yeniden_sorulacak(std::optional<size_t> ilk_kesik, size_t adet,
                                        std::optional<size_t> istenen);

// A room payload: compact JSON text, zlib, then sealed under the room's payload key with a fresh
// nonce. The opposite of oda_verisi_coz.
std::string oda_verisi_muhurle(const OdaAnahtari& oda, std::string_view metin,
                               const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// One item on the wire: {"d": sealed item JSON, "i": id, "n": tie-break, "v": version}.
nlohmann::json oda_ogesi_yaz(const OdaAnahtari& oda, const Oge& oge);

// One item sealed for the wire from its text, with the values that travel in clear.
struct MuhurluOge {
  std::string d;  // the sealed item
  std::string i;  // id
  int32_t n = 0;  // tie-break
  int32_t v = 0;  // version
};
// `oge_metni` is the item's compact JSON text of oge_json_yaz (as the note file's text holds it,
// belge_metni_yaz), so no JSON value of the item is made; the entry is that of oda_ogesi_yaz.
MuhurluOge oda_ogesi_muhurle(const OdaAnahtari& oda, const Oge& oge, std::string_view oge_metni);

// The "gonder" request of a room's items as the HTTP room call sends it, written as text:
// {"hesap": token, "islem": "gonder", "oda", "ogeler": [entries], "yetki"}, compact with sorted
// keys, each entry as oda_ogesi_yaz's value is written.
std::string gonder_govdesi_yaz(const OdaAnahtari& oda, const std::string& jeton,
                               std::span<const MuhurluOge> ogeler);

// The own presence, sealed: {"h": account id} while "hesap_kimlik" holds a text, else {}.
std::string varlik_paketi_olustur(OrtakDurum& ortak);

// The items of a received message's "ogeler", in list order. An entry is kept only when it
// opens under the room's key, within `butce`, into an item that the item reader accepts and whose
// id and version equal the entry's "i" and "v" ("n" is not compared). Entries past the budget
// are refused and counted in butce.reddedilen. An entry whose sealed text came earlier in the
// list is passed over unopened: an item repeated costs once.
std::vector<Oge> oda_ogeleri_coz(const OdaAnahtari& oda, const nlohmann::json& mesaj,
                                 AcmaButcesi& butce);
// The same, opened one at a time when butce.tek_tek: the parts that reached the budget go to
// `teslim` on the way, the result is the last part (nothing once `teslim` said stop).
std::vector<Oge> oda_ogeleri_coz(const OdaAnahtari& oda, const nlohmann::json& mesaj,
                                 AcmaButcesi& butce, const OgeTeslimi& teslim);
// The same with a budget of its own: the message is the whole of what it opens.
std::vector<Oge> oda_ogeleri_coz(const OdaAnahtari& oda, const nlohmann::json& mesaj);

// One entry of a received "ogeler" list as the item reader looks at it, for a message read
// without a JSON tree of its items (ortak/oturum_mesaji.h).
struct OdaOgesiGirisi {
  bool nesne = false;            // the entry is an object; without it nothing below counts
  std::optional<std::string> d;  // "d" when it is a string
  std::optional<std::string> i;  // "i" when it is a string
  std::optional<int64_t> v;      // "v" when it is a signed 64-bit integer (int64_oku)
};
// oda_ogeleri_coz for such entries, by the same rules.
std::vector<Oge> oda_ogeleri_coz(const OdaAnahtari& oda, const std::vector<OdaOgesiGirisi>& girisler,
                                 AcmaButcesi& butce, const OgeTeslimi& teslim = {});

// Counts the others present in the message's "varlik" list (not the own person id, not the same
// account on another computer, only payloads that open within KISA_YUK_SINIRI) and stores the count in the status
// block, also 0 for a message without the list; then asks for a repaint. `butce`: the message's
// inflate budget, shared with gelen_veri_isle; none gives a budget of its own.
void varlik_listesi_isle(OrtakDurum& ortak, const nlohmann::json& mesaj,
                         AcmaButcesi* butce = nullptr);

// Merges the message's items, replaces the remote cursors when it has an "imlecler" list (an
// empty one clears them; of a longer one the UZAK_IMLEC_SINIRI newest are kept) and stores its
// "seq" when that is a signed 64-bit integer (a lower one too). Payloads are opened before the
// document lock is taken. `simdi`: ms since 1970, the receive time a cursor's age "yas" (seconds)
// is counted back from. When the message's inflate budget (`butce`, or one of its own) runs out
// before its items do, the items before that are merged, "seq" is not stored and the result says
// what to ask for again (yeniden_sorulacak; `istenen`: the "en_cok" the message was asked with).
// A message that is not to be asked for again (not yeniden_sorulabilir) has its items opened and
// merged one part at a time, each item within the budget on its own; only an item that alone
// passes the budget is refused, and "seq" is stored with the last part, once every item was
// merged or refused on its own. Items past the note's size cap (OrtakDurum::belge_siniri) are
// refused. A refusal is written with gelen_ret_yaz, naming why.
GelenSonucu gelen_veri_isle(OrtakDurum& ortak, const nlohmann::json& mesaj,
                            int64_t simdi = simdi_ms(), AcmaButcesi* butce = nullptr,
                            std::optional<size_t> istenen = std::nullopt);
// The same for a message whose item list was read apart: the items are those of `ogeler` (none
// when null); "ogeler" in `mesaj` is not looked at. `ogeler_sigmadi`: the message's list was left
// out for its size (ortak/oturum_mesaji.h), which counts as cut before its first item.
GelenSonucu gelen_veri_isle(OrtakDurum& ortak, const nlohmann::json& mesaj,
                            const std::vector<OdaOgesiGirisi>* ogeler, int64_t simdi,
                            AcmaButcesi* butce, bool ogeler_sigmadi = false);

// The time a remote cursor was last reported: simdi - yas * 1000, saturated at the ends of the
// signed 64-bit range instead of overflowing.
int64_t imlec_zamani_hesapla(int64_t simdi, int64_t yas);
