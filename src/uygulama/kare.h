// The frame update: the only place that decides what the window shows. One call per frame on
// the main thread, between ImGui::NewFrame and ImGui::Render.
#pragma once

#include <chrono>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "platform/girdi.h"
#include "uygulama/uygulama.h"

inline constexpr std::chrono::seconds ESITLEME_ARALIGI{60};
inline constexpr std::chrono::seconds KARE_YENILEME_ARALIGI{10};

// One frame, in this order: the sign-in result, the sync status, the periodic sync (only while
// the list is shown, after more than 60 s), the repeated keyring check (after more than 60 s; it
// runs only while a token is stored and the keyring state is unknown, or locked only because the
// key store is), a repaint in 10 s, the reminder check (every 10 s, while neither the alert nor a
// dialog is shown), the editor or the notes list with its dialogs, the dialog host, the reminder
// alert, the status toast, and last the frame's commands in push order.
void uygulama_guncelle(Uygulama& app, ArayuzBaglami& ui, const KareGirdisi& girdi);

// Steps 1 and 2: takes a finished sign-in (a toast; an e-mail also pushes SimdiEsitle) and the
// sync status cell (2 keeps it; 0 and 1 drop it, 1 also reloads the list; a text of refused
// received items is shown as a toast, after any sync).
void giris_sonucunu_al(Uygulama& app, Komutlar& komutlar);
void esitleme_durumunu_al(Uygulama& app);

// After the frame's commands: when they held a SimdiEsitle from the screen and a sync now runs,
// the toast says "Eşitleniyor…" (again whenever it has gone while the sync runs) and the sync's
// end is told: "Eşitlendi", the refused received items in its place, or "Eşitlenemedi: {error}"
// (the error the sync recorded). When none started because no key is kept here, the toast says
// so (ANAHTARSIZ_ESITLEME_METNI).
void esitleme_bildirimini_baslat(Uygulama& app, bool simdi_istendi);

// Time from `once` to `simdi`; a reading earlier than `once` counts as none.
std::chrono::steady_clock::duration gecen_sure(std::chrono::steady_clock::time_point once,
                                               std::chrono::steady_clock::time_point simdi);
