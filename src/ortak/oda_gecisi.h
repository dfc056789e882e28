// The room pass of the full sync, over HTTP: for every note with a room except the one open in
// the editor, push the items changed here (the note file's dirty set) to the room and pull what
// others added since the note's "seq"; a note whose room was closed by its sharer is detached and
// becomes a private note again. Works on the note files, never on the open document.
//
// The network part works on a copy of the note's file, and can take minutes; meanwhile the user
// may open the note, draw and close it, or delete it. So the pass never writes that copy back:
// once a note's requests are done, it takes the file as it is now under the note's file lock
// (which the editor's writer takes too) and applies only its own results to it. (The file is read
// again only when it no longer has the identity it was read with, depo/not_ozetleri.h: while it
// has, nothing wrote it, and the pass's copy is what it holds.) Its results are: the received
// items by the room's merge rule, the dirty ids whose items reached the room unchanged since, and
// the room's new "seq". It writes nothing for a note that is open in the editor now, has left the
// index, or has moved to another room: the ids it sent then stay dirty and go out again.
//
// A room that turns this account away ("hesap", "yetki": a member removed from a room open only to
// invited accounts) is recorded (erisim_kaydi.h) and left out of later passes until it admits the
// account again; the items sent before stay dirty in the file. A room that refuses items as full keeps
// them dirty as well, and the next pass offers them again.
//
// Received items are refused at the gate as the live client refuses them: a reply's payloads past
// its inflate budget are not opened but asked for again in smaller parts ("en_cok"); a reply that
// holds more items than asked for (a server that pages by its own size) is opened item by item,
// each within the budget on its own; and items that would grow the note past its size cap are
// not merged. What is refused for good leaves
// nothing stored touched, "seq" moves past it (it will not come again), and the pass tells which
// notes lost what (AlinmayanNot).
//
// Index entries change field by field, each by a fresh read-change-write under the notes lock, so
// a rename or a reminder set while the pass runs is kept.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "belge/belge.h"
#include "depo/depo.h"
#include "model/sonuc.h"
#include "ortak/gecis_belgesi.h"
#include "ortak/oda_ogeleri.h"

// A note whose received items the pass refused, with the counts of each refusal.
struct AlinmayanNot {
  std::string baslik;     // the note's title as the pass found it
  size_t not_siniri = 0;  // items that would have grown the note past its size cap
  size_t butce = 0;       // payloads not opened because a reply's inflate budget ran out
};

// A note whose changes its room refused in this pass ("dolu", "sinir", "hesap", "yetki", a word
// the client does not know, a server error): they stay dirty in its file and go out again later.
struct GonderilmeyenNot {
  std::string baslik;  // the note's title as the pass found it
  std::string neden;   // the refusal's text (oda_hatasi_metni)
};

inline constexpr const char* GONDERILEMEDI_METNI = "değişiklikler gönderilemedi";

// True when a note received items that changed it or was detached from a closed room; the error
// text of "seqler", or "İnternet bağlantısı yok" when a push got no answer (a 2xx that is not a
// JSON object included). Without an account token nothing is sent and the result is false. Uses
// the token of the calling thread's job (is_jetonu); once that account has been signed out the
// pass touches no further note and ends with HESAP_DEGISTI_METNI. Runs on the sync worker with the
// single-sync lock held; holds no lock across a request. Takes the account-state lock and the
// notes lock one at a time, never together, either alone or under one note's file lock.
// `alinmayanlar` receives the notes that lost received items, `gonderilmeyenler` those whose
// pushed items a room refused, each in index order, also when the pass then fails.
// `okunanlar`: notes the sync has read or written already (gecis_belgesi.h), taken in place of
// reading their files while those are unchanged.
Sonuc<bool> odalar_esitle(Depo& depo, std::vector<AlinmayanNot>* alinmayanlar = nullptr,
                          std::vector<GonderilmeyenNot>* gonderilmeyenler = nullptr,
                          OkunanBelgeler* okunanlar = nullptr);

// What the user is told of the pushes refused: for each reason, in the order first met, the
// notes' titles, GONDERILEMEDI_METNI and the reason, "«Başlık», «Öteki»: değişiklikler
// gönderilemedi — Oda dolu (boyut sınırı)", joined by " · "; an empty text when none was refused.
std::string gonderilmeyenler_metni(const std::vector<GonderilmeyenNot>& notlar);

// What the user is told of the refusals: for each reason the notes' titles and the live client's
// text for it, "«Başlık», «Öteki»: {NOT_SINIRI_METNI}" then the same with MESAJ_SINIRI_METNI,
// joined by " · "; an empty text when nothing was refused.
std::string alinmayanlar_metni(const std::vector<AlinmayanNot>& notlar);

// Pages of "al" one note pulls in one pass at most. A room further ahead is caught up by the
// passes that follow, each starting from the "seq" of the last page the one before stored; a
// server that keeps answering "devam" (each page a step further, empty or not) costs a bounded
// number of requests per note and pass.
inline constexpr int GECIS_SAYFA_SINIRI = 100;

// The read timeout of the pass's "gonder" and "al" requests: 30 s, which tests shorten.
std::chrono::milliseconds oda_gecisi_suresi();
void oda_gecisi_suresi_yaz(std::chrono::milliseconds sure);

// The caps the pass refuses received items at: the note's size cap and each reply's inflate
// budget, which tests lower.
struct GecisSinirlari {
  size_t belge = BELGE_BOYUT_SINIRI;
  size_t yanit = MESAJ_ACMA_SINIRI;
};
GecisSinirlari oda_gecisi_sinirlari();
void oda_gecisi_sinirlari_yaz(GecisSinirlari sinirlar);
