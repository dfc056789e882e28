// The one application object: everything the shell keeps from one frame to the next. Built once
// on the main thread after the window and its UI context exist; the frame update and the command
// queue change it; closing the window closes the open note.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "arayuz/sonuc_yuvasi.h"
#include "arayuz/tema.h"
#include "depo/depo.h"
#include "depo/not_kaydi.h"
#include "editor/editor_durumu.h"
#include "liste/liste_durumu.h"
#include "hesap/google_giris.h"
#include "uygulama/acik_pencere.h"
#include "uygulama/esitleme_baglantilari.h"

using MonotonAn = std::chrono::steady_clock::time_point;

// The notes list's fields (the cached list and its key, the search, the thumbnails, the list's
// dialogs) come first, from ListeDurumu, which the notes list draws from.
struct Uygulama : ListeDurumu {
  std::optional<EditorDurumu> editor;          // none: the notes list is shown
  std::optional<NotKaydi> hatirlatma_uyarisi;  // the entry whose reminder alert is shown, as due
  std::optional<AcikPencere> acik_pencere;     // the dialog of the dialog host
  MonotonAn son_hatirlatma_denetimi;           // last reminder check
  std::optional<MonotonAn> son_esitleme;       // last periodic-sync attempt
  MonotonAn son_anahtarlik_denetimi;           // last tick of the repeated keyring check
  std::shared_ptr<Depo> depo;                  // shared with the editor, dialogs and workers
  YuvaTutamagi<GirisSonucu> giris_yuvasi;      // null: no sign-in runs
  EsitlemeYuvasi esitleme_yuvasi;              // null: no sync started from the app is watched
  // Set while a sync asked for on screen ("Şimdi eşitle") runs: the last sync time it started
  // from, so its end can be told as a success (the time moved) or a failure.
  std::optional<int64_t> esitleme_bildirimi;
  Tema tema = Tema::SISTEM;                    // theme choice shown by the theme selectors
  // While leaving the open note waits for its last save (its `cikis` is set): the commands asked
  // for after it, carried out in order once the note has closed, dropped when the user stays in
  // it; and whether the window closes then, as asked while the note was still unsaved.
  std::vector<Komut> cikis_sonrasi;
  bool pencere_kapanacak = false;
};

// "ACIK" and "KOYU" name those themes; anything else (also lower case, or no text) is SISTEM.
Tema tema_adindan(const std::optional<std::string>& ad);

// Builds the application object (main thread, once the window's UI context exists): publishes
// `ui` as ARAYUZ_BAGLAMI, finds the data folder, creates the notes folder (a failure is
// ignored), opens the store with its settings, applies the theme of "tema", gives the account
// layer its calls up to the interface (repaint, toast), starts the start-up account worker, and
// opens the join dialog when the command line carried a link.
Uygulama uygulama_olustur(ArayuzBaglami& ui, std::optional<std::string> baglanti);

// Gives the account layer its calls out of itself: the repaint request, the status toast, and the
// full sync that the keyring job runs after an unlock (esitleme_calistir). The room closer adds
// its own once it exists; until then the start-up room closing does nothing.
void hesap_kancalarini_bagla();

// The window's close request: true when it may close now. While a keyring job of the open dialog
// waits for the server (the dialog says it cannot be closed before the answer) it stays, and the
// status toast says why; a program ended all the same finds a waiting set-up at its next start.
bool uygulama_kapatilabilir_mi(Uygulama& app);

// Leaves the open note once everything in it is written (cikisa_hazirla, editor/kaydetme.h): true
// when the note was closed (editor_kapat) or none was open. False: the note stays open while its
// last save runs, or says why that save failed and asks what to do.
bool acik_notu_birak(Uygulama& app);

// The window's close request: true when no note is open or the open note has been left, its
// last save written on the calling thread (kapanista_kaydet). Otherwise the window stays and
// closes once the note is left (pencere_kapanacak): a failed save keeps the note open and saying
// why until it is written, the user leaves it without saving, or stays in it (then the window
// stays too).
bool acik_notu_kapanista_birak(Uygulama& app);

// The window's exit hook: true when the window may close. False first while a keyring job waits
// (uygulama_kapatilabilir_mi). Then leaves the open note (saving it and
// the tool settings; false while that waits, see acik_notu_kapanista_birak) and waits until every
// closing job, this one's and those of notes left earlier, has written and ended, so no save is
// lost when the process ends. Nothing else is written or stopped.
bool uygulama_kapat(Uygulama& app);

// The connection to the display is lost and the process ends next: the open note is left as the
// close button leaves it (a gesture in progress ended and kept, its last save written on the
// calling thread, the tool settings saved) and every closing job waited for. Nobody can be asked
// anything: when the save fails, what is on disk stays as it was.
void uygulama_ekran_kaybinda(Uygulama& app);
