// The sharing window of the editor (modal id "paylasim"): opening it with fresh state, and one
// frame of it. The window never writes the note entry: every change travels in its answer, which
// the editor applies.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "depo/depo.h"
#include "depo/not_kaydi.h"
#include "editor/editor_durumu.h"
#include "editor/paylasim_durumu.h"

// A fresh state for the note; when signed in it starts the data job (members, people invited
// before) on a detached thread.
PaylasimDurumu paylasim_penceresi_ac(const std::shared_ptr<Depo>& depo, const NotKaydi& kayit);

// The collaboration summary the sharing window sees: none while no collaboration runs.
struct PaylasimOrtakBilgisi {
  BaglantiDurumu baglanti = BaglantiDurumu::Baglaniyor;
  std::optional<std::string> mesaj;
};

// One frame: takes finished jobs' results, shows the window, carries out what its content asked.
PaylasimSonucu paylasim_penceresi_goster(PaylasimDurumu& durum, ArayuzBaglami& ui,
                                         const std::shared_ptr<Depo>& depo, const NotKaydi& kayit,
                                         const std::optional<PaylasimOrtakBilgisi>& ortak,
                                         Komutlar& komutlar);
