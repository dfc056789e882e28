// The account and sync section of the settings window, drawn after the window's own rows: who is
// signed in and how the end-to-end encrypted sync stands on this computer, with the actions that
// fit. Drawn anew every frame from the settings and the keyring state; apart from closing the
// keyring it changes nothing itself: its buttons push commands that the shell carries out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "depo/depo.h"

// The account deletion window is open. Kept across frames (UI thread); it is drawn only while
// the settings window draws the panel, so one left open shows again with the settings.
inline bool HESAP_SILME_ACIK = false;

// Width of the deletion window, points.
inline constexpr float HESAP_SILME_GENISLIGI = 400;

// How far ahead a deletion date must lie for the inactivity note to stay grey: 30 days, in ms.
inline constexpr int64_t SILINME_UYARI_SURESI_MS = 2'592'000'000;

// The whole section. The current time is the store's clock.
void hesap_paneli_ciz(ArayuzBaglami& ui, Depo& depo, Komutlar& komutlar);

// The sign-in row of the signed-out view (and of a session the server ended): "Google ile oturum
// aç" (OturumAc) with the last failed attempt's line under it; while a sign-in runs, what it waits
// for and GIRISI_IPTAL_ET, which cancels it at once so that a new one can start.
void giris_satiri_ciz(Komutlar& komutlar);
inline constexpr const char* GIRISI_IPTAL_ET = "Girişi iptal et";
inline constexpr const char* GIRIS_TARAYICI_BEKLENIYOR = "Tarayıcıda oturum açmanız bekleniyor…";
inline constexpr const char* GIRIS_SURUYOR = "Oturum açılıyor…";

// "Oturumu kapat" (OturumKapat) and "Hesabı sil" (opens the deletion window).
void hesap_dugmeleri_ciz(Komutlar& komutlar);

// "Şimdi eşitle" (SimdiEsitle), "Şifreyi değiştir" (SifreDegistirmePenceresi) and "Bu
// bilgisayarda kapat" (closes the keyring here at once). While a sync runs (`esitleniyor`) the
// first is ESITLENIYOR_DUGMESI, disabled.
void esitleme_dugmeleri_ciz(Komutlar& komutlar, Depo& depo, bool esitleniyor = false);
inline constexpr const char* ESITLENIYOR_DUGMESI = "Eşitleniyor…";

// The view of a keyring locked only because the key store is locked: ANAHTAR_DEPOSU_KILITLI_METNI,
// DEPO_AC (AnahtarDeposunuAc: the store's own unlock prompt), or DEPO_ACILIYOR while that runs,
// and "Velmor şifresiyle aç" (EsitlemePenceresi).
inline constexpr const char* DEPO_AC = "Anahtar deposunu aç";
inline constexpr const char* DEPO_ACILIYOR = "Anahtar deposunun açılması bekleniyor…";

// The view of a keyring locked only because the key store has not answered for a while:
// ANAHTAR_DEPOSU_CEVAPSIZ_METNI and "Velmor şifresiyle aç" (EsitlemePenceresi). An open keyring
// whose key is kept only in memory adds ANAHTAR_SAKLANAMIYOR_METNI to its status line.

// Body of the deletion window, ending with its buttons; a button sets `kapat`.
void hesap_silme_metni_ciz(Komutlar& komutlar, bool& kapat);
// "Sil" (HesapSil) and "Vazgeç"; each sets `kapat`.
void hesap_silme_dugmeleri_ciz(Komutlar& komutlar, bool& kapat);

// The host name of a base address ("https://host[:port]/..." gives "host"; an IPv6 host keeps
// its brackets).
std::string sunucu_ana_bilgisayari(std::string_view adres);

// The status line of an open keyring: "Açık", with the last sync's short date when `son_esitleme`
// (ms since 1970) is 1 or more, and " · " and `hata` when there is one.
std::string esitleme_durum_satiri(int64_t son_esitleme, const std::optional<std::string>& hata);

// True when the inactivity note is the red warning: "esitleme_silinme" is a JSON integer of 1 or
// more and lies less than 30 days after `simdi` (ms since 1970), or before it.
bool silinme_uyarisi_mi(const std::optional<nlohmann::json>& silinme, int64_t simdi);
