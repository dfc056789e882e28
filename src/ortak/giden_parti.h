// The outgoing batch of the live collaboration ("gonder" with items and the own cursor) and what
// happens to its items when the room answers.
//
// Items in flight are never lost. Building a batch does not empty the dirty set: the ids it sends
// stay in the document's `kirli` (so every save of the note file records them as unsent) and
// their sent version is recorded in OrtakDurum::yoldakiler, which keeps the next batch from
// sending the same version again. When the room acknowledges the batch, its ids leave `kirli`
// unless the item changed meanwhile; when the batch is lost, only the records go and the items
// are sent again.
//
// A collaboration whose stop flag is set no longer touches the document: once the editor has
// given the note another room, `kirli` belongs to that room's collaboration.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ortak/ortak_durum.h"

// Least time between two own cursors sent.
inline constexpr std::chrono::milliseconds IMLEC_ARALIGI{140};

// The items of one batch as they went: ids in the order of "ogeler" and their versions.
struct PartiIzi {
  std::vector<std::string> kimlikler;
  std::vector<OgeIzi> izler;  // same length and order as kimlikler
};

// One outgoing batch. `kimlikler` (in `iz`) is empty when only a cursor goes.
struct GidenParti {
  PartiIzi iz;
  nlohmann::json mesaj;  // {"islem":"gonder", "ogeler"?: [...], "imlec"?: {"d","k"}}
};

// How many of the leading sealed lengths go into one batch: the batch closes before an item
// once it holds at least one and their sum has reached PARTI_SINIRI, so the first item always
// goes in and a batch can pass the limit by the size of its last item.
size_t parti_boyu(std::span<const size_t> d_uzunluklari);

// The next batch: the dirty items not already in flight in their current version (document
// lock; none while the wait after a "dolu" runs), the own cursor when it is due (cursor lock:
// changed, and never sent or sent at least IMLEC_ARALIGI before `simdi`), sealed; the batch
// closes at OrtakDurum::parti_siniri, and the items that do not fit wait for a later batch. None when there is neither an item nor a due cursor, when
// the stop flag is set, or once the room turned the user away. The locks are taken one after the
// other, never together.
std::optional<GidenParti> giden_parti_olustur(
    OrtakDurum& ortak,
    std::chrono::steady_clock::time_point simdi = std::chrono::steady_clock::now());

// The room took the batch ("onay", a 2xx push). Each id leaves `kirli` when the document still
// holds the version that went. A batch with items also ends a "dolu" wait and its status. Nothing
// happens once the stop flag is set.
void parti_tamamlandi(OrtakDurum& ortak, const PartiIzi& iz);

// The room refused the batch for now. Its items stay dirty, in the note file too, and go out
// again later: no item is offered before a wait of `taban`, doubled with each refusal in a row up
// to `tavan`, counted from `simdi`. With a `durum_mesaji` the status says it until the room takes
// items again; without one the status is left as it is.
void parti_ertele(OrtakDurum& ortak, const PartiIzi& iz, std::optional<std::string> durum_mesaji,
                  std::chrono::milliseconds taban, std::chrono::milliseconds tavan,
                  std::chrono::steady_clock::time_point simdi = std::chrono::steady_clock::now());

// The room refused the batch as full ("dolu"): parti_ertele, with a status that says that changes
// are not being sent until the room takes items again.
void parti_dolu(OrtakDurum& ortak, const PartiIzi& iz, std::chrono::milliseconds taban,
                std::chrono::milliseconds tavan,
                std::chrono::steady_clock::time_point simdi = std::chrono::steady_clock::now());

// The batch's message was cut on its way (the link stopped moving, the connection failed while
// it went): parti_geri_koy, and later batches close at half the size they did
// (OrtakDurum::parti_siniri; parti_tamamlandi raises it again step by step).
void parti_kesildi(OrtakDurum& ortak, const PartiIzi& iz);

// The batch is lost (a send failed, the connection ended): its records go, so the items,
// still dirty, go out again with a later batch. Ids that left `kirli` meanwhile come back, and
// the change counter goes up when that happens, so the next save records them.
void parti_geri_koy(OrtakDurum& ortak, const PartiIzi& iz);
