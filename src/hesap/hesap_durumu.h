// The account on this computer over its life: the start-up status check, the local sign-out and
// its notice to the server, and the deletion of the account.
#pragma once

#include <memory>
#include <string>

#include "depo/depo.h"

inline constexpr const char* OTURUM_KAPATILDI_METNI = "Oturum kapatıldı";
inline constexpr const char* HESAP_SILINDI_METNI = "Hesap silindi";

// The local sign-out: removes "hesap_jeton", "hesap_eposta" and "hesap_kimlik", then closes the
// keyring here (the state becomes OturumYok). No request; notes and "ad" stay.
void oturumu_kapat(Depo& depo);

// The start-up account check: "durum" with the stored token. A 401 signs out here; a reply
// refreshes or removes "hesap_kimlik"; anything else changes nothing. A reply is acted on only
// while "hesap_jeton" still holds the token it answers: a late reply must not sign out a newer
// session or bring back the id of one that ended.
void hesap_durumu_yenile(Depo& depo);

// The start-up worker: the account check, a keyring set-up left waiting by an earlier run, the
// keyring check, the room closer (sync hook), then a repaint.
void hesap_yenile_isi(std::shared_ptr<Depo> depo);

// Tells the server that the session of `jeton` ends ("cikis"); the outcome is ignored.
void cikis_bildir_isi(std::string jeton);

// Deletes the account at the server with the stored token. Success, or a 401 (the token is
// already gone there): signs out here and shows "Hesap silindi". Another failure: its text from
// giris_hatasi_cevir as the toast, and the account stays. No token: only "Hesap silindi". Ends
// with a repaint.
void hesap_sil_isi(std::shared_ptr<Depo> depo);

// Asks this computer's key store to unlock through its own prompt (on the user's request), then
// checks the keyring again, which opens it with the stored key once the store is unlocked. One at
// a time: a request while one runs does nothing. Ends with a repaint.
void anahtar_deposunu_ac_isi(std::shared_ptr<Depo> depo);

// True while anahtar_deposunu_ac_isi waits for the store's prompt or the check after it.
bool anahtar_deposu_aciliyor();
