// The editor's calls into parts of the program that are built later: the sharing window and the
// keyring state. Each is one function whose body does the safe minimum until its owner replaces
// it:
//   - the sharing window opens with an empty state and answers "closed" in its first frame;
//   - the keyring is never open (no keyring can be unlocked without the account layer).
#pragma once

#include <optional>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "depo/depo.h"
#include "depo/not_kaydi.h"
#include "editor/editor_durumu.h"
#include "editor/paylasim_durumu.h"

// A fresh sharing-window state for the note; always gives one.
PaylasimDurumu paylasim_penceresi_ac(Depo& depo, const NotKaydi& kayit);

// The collaboration summary the sharing window sees: none while no collaboration runs.
struct PaylasimOrtakBilgisi {
  BaglantiDurumu baglanti = BaglantiDurumu::Baglaniyor;
  std::optional<std::string> mesaj;
};

// One frame of the sharing window (modal id "paylasim").
PaylasimSonucu paylasim_penceresi_goster(PaylasimDurumu& durum, ArayuzBaglami& ui, Depo& depo,
                                         const NotKaydi& kayit,
                                         const std::optional<PaylasimOrtakBilgisi>& ortak,
                                         Komutlar& komutlar);

