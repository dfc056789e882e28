// The ways the desktop session can end the program besides the window's close button: a
// terminal closed at log-out (SIGHUP), and the connection to the X display lost (the server ended
// or crashed). Xlib's default for the latter ends the process from inside whatever X call saw it
// (status 1), and a hang-up ended it at once: the open note lost what was not yet written.
#pragma once

#include <functional>

// SIGHUP goes the way SIGTERM does (SDL turns it into a close request), unless the process was
// started with SIGHUP ignored. After SDL_Init, on the main thread.
void kapatma_sinyallerini_kur();

// Installs the handler for a lost display, on the main thread, once the window exists. `son_is`
// runs once, on the main thread, wherever the loss is seen (in a frame too), then the process ends
// with status 1. A loss seen first on another thread's connection waits there for the main thread
// to see it on its own, which it does at its next X call.
void ekran_kaybi_isleyicisini_kur(std::function<void()> son_is);

// Puts the handler back after a library put its own in place of it (GTK does at gtk_init: its
// handler ends the process at once). No-op before ekran_kaybi_isleyicisini_kur.
void ekran_kaybi_isleyicisini_yenile();
