// The user's sign-out as the shell carries it out. With nothing kept here for the account it
// signs out at once; with a keyring set-up kept for it (its reply was lost, so its recovery code
// has never been seen and has no other copy), the recovery-code window first reads that code on
// a worker and shows it, and the sign-out goes on only once the user confirms ("Kaydettim"), or
// not at all ("Vazgeç"). Once signed out, the server is told on a worker and the toast says so.
#pragma once

#include <memory>

#include "arayuz/arayuz_baglami.h"
#include "depo/depo.h"
#include "hesap/hesap_durumu.h"
#include "uygulama/acik_pencere.h"

// The sign-out after `gorulen` was shown (oturumu_kapat). When it signed out: the notice to the
// server (cikis_bildir_isi with the token read before) on a worker, and "Oturum kapatıldı" in the
// toast, or "Kaydedilemedi: …" when the set-ups' removal could not be written.
CikisSonucu oturumu_kapatip_bildir(const std::shared_ptr<Depo>& depo,
                                   const CikisKurulumlari& gorulen);

// "Oturumu kapat": signs out at once, or gives the window that reads and shows what is kept for
// the account first.
std::optional<pencere::Cikis> oturum_kapatmayi_baslat(const std::shared_ptr<Depo>& depo);

// One frame of that window: takes the reading's result, shows the codes, and on the user's
// confirmation signs out. True while it stays open: also when something new is kept for the
// account meanwhile, which is then read and shown again. Nothing to show (the entries looked at
// were another account's, or no longer open): it signs out at once. Escape and a click outside do
// not close it.
bool cikis_penceresi_goster(pencere::Cikis& p, ArayuzBaglami& ui,
                            const std::shared_ptr<Depo>& depo);
