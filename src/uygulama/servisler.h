// What the shell reaches through one replaceable seam: the monotonic clock, the starting of
// detached worker threads, the sync starter, the repeated keyring check, and the editor screen and the notes list (which
// draw GL textures, so headless tests of the frame put stand-ins there). Production values by
// default; tests put fakes in and restore the defaults afterwards. Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "arayuz/tema.h"
#include "depo/depo.h"
#include "editor/editor_durumu.h"
#include "liste/liste_durumu.h"
#include "platform/girdi.h"
#include "uygulama/esitleme_baglantilari.h"

using MonotonAn = std::chrono::steady_clock::time_point;

struct UygulamaServisleri {
  std::function<MonotonAn()> saat;
  // Runs `is` on a new detached thread. A thread that cannot start ends the process.
  std::function<void(std::function<void()> is)> is_baslat;
  std::function<void(const std::shared_ptr<Depo>&, EsitlemeYuvasi&, std::optional<MonotonAn>&)>
      esitleme_baslat;
  // The 60 s tick's keyring check (starts its own detached worker when one is due).
  std::function<void(std::shared_ptr<Depo>)> anahtarlik_denetimi;
  std::function<void(EditorDurumu&, ArayuzBaglami&, const KareGirdisi&,
                     const std::shared_ptr<Depo>&, bool koyu, bool uygulama_penceresi_acik,
                     Komutlar&, Tema&)>
      editor_goster;
  // The body of the notes list (its thumbnails are GL textures too).
  std::function<void(ListeDurumu&, ArayuzBaglami&, const std::shared_ptr<Depo>&, Komutlar&,
                     bool koyu)>
      not_listesi_ciz;
};

UygulamaServisleri varsayilan_uygulama_servisleri();

// The services in use (the production ones until a test replaces them).
UygulamaServisleri& uygulama_servisleri();
