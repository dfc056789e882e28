// The command queue: carries out the commands widgets pushed during a frame, after the frame
// has been drawn, one after the other in push order. The one place where the order of steps of
// every screen change and account action is fixed.
#pragma once

#include "arayuz/komut.h"
#include "hesap/google_giris.h"
#include "uygulama/uygulama.h"

// Carries out one command completely (main thread). While leaving the open note waits for its
// last save, every command but ListeyeDon is kept in `cikis_sonrasi` and carried out once the
// note has closed. ListeyeDon leaves the note only once everything in it is written (its editor
// asks again then); meanwhile the note stays open.
void komut_isle(Uygulama& app, Komut komut);

// Every command of the frame, in push order; each ends before the next starts. First drops what
// waited for a note the user chose to stay in.
void komutlari_isle(Uygulama& app, Komutlar& komutlar);

// The browser the sign-in opens: xdg-open through the platform layer. Tests put a stand-in here
// and restore the default afterwards (main thread; each sign-in takes a copy when it starts).
TarayiciAcici& giris_tarayicisi();
