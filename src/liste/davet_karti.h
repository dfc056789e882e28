// The content of one incoming invitation card, drawn inside the frame the notes list makes for
// it: who invited the user to which note, and the three actions (accept and open, reject, add
// the sender to the favourites).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arayuz/komut.h"
#include "depo/depo.h"
#include "hesap/anahtarlik_durumu.h"
#include "liste/liste_durumu.h"

// "{name} ({e-mail}) sizi "{title}" notuna davet etti.": the name is `ad` as received unless it
// is empty or white space only, then the e-mail stands in its place.
std::string davet_cumlesi(const GelenDavet& davet);

// The invitation's sentence and its buttons, full width.
// `favoriler` is the frame's copy of the favourites (lower-case addresses).
void davet_karti_cercevesi_ciz(const GelenDavet& davet, const std::shared_ptr<Depo>& depo,
                               ListeDurumu& liste, Komutlar& komutlar,
                               const std::vector<std::string>& favoriler);

// The card's row of buttons. "Kabul et ve aç" and "Reddet" start a detached job whose result slot
// goes into `liste.davet_isleri`; while it runs, both are disabled and the one pressed reads
// "Bekleyin…". "☆ Arkadaş ekle" (only for a sender not among `favoriler`) starts a detached job of
// its own at every click. Nothing here waits for the network.
void gelen_davet_karti_ciz(const GelenDavet& davet, const std::shared_ptr<Depo>& depo,
                           ListeDurumu& liste, Komutlar& komutlar,
                           const std::vector<std::string>& favoriler);

// Each frame of the list, before the cards: takes the finished card jobs. An acceptance raises
// `liste_nesli`, clears `liste_anahtari` and pushes NotAc for its note; a failed rejection shows
// "Davet reddedilemedi: {error}" in the status toast, a failed acceptance its error (the card
// stays either way).
void davet_islerini_al(ListeDurumu& liste, Komutlar& komutlar);

// Acceptance job: davet_kabul_et (the "davet_sil" request included), the note's id into `yuva`,
// or its error.
void davet_kabul_isi(std::shared_ptr<Depo> depo, GelenDavet davet,
                     YuvaTutamagi<DavetIsiSonucu> yuva);

// Rejection job: "davet_sil" at the server; a failure's text goes into `yuva` and the card stays.
void davet_sil_isi(std::shared_ptr<Depo> depo, GelenDavet davet,
                   YuvaTutamagi<DavetIsiSonucu> yuva);

// Adds the (lower-case) address to the favourites; the status toast tells how it went. Asks for
// a repaint either way.
void arkadas_ekle_isi(std::shared_ptr<Depo> depo, std::string eposta);
