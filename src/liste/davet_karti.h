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

// The invitation's sentence and its buttons, full width. Accepting raises `liste_nesli` and
// clears `liste_anahtari` of `liste`; it takes the lock of anahtarlik_durumu() itself.
// `favoriler` is the frame's copy of the favourites (lower-case addresses).
void davet_karti_cercevesi_ciz(const GelenDavet& davet, const std::shared_ptr<Depo>& depo,
                               ListeDurumu& liste, Komutlar& komutlar,
                               const std::vector<std::string>& favoriler);

// The card's row of buttons: "Kabul et ve aç" accepts on this thread and pushes NotAc;
// "Reddet" and "☆ Arkadaş ekle" (only for a sender not among `favoriler`) each start a detached
// job of their own at every click.
void gelen_davet_karti_ciz(const GelenDavet& davet, const std::shared_ptr<Depo>& depo,
                           ListeDurumu& liste, Komutlar& komutlar,
                           const std::vector<std::string>& favoriler);

// Rejection job: "davet_sil" at the server; a failure shows its text in the status toast and the
// card stays. Asks for a repaint either way.
void davet_sil_isi(std::shared_ptr<Depo> depo, GelenDavet davet);

// Adds the (lower-case) address to the favourites; the status toast tells how it went. Asks for
// a repaint either way.
void arkadas_ekle_isi(std::shared_ptr<Depo> depo, std::string eposta);
