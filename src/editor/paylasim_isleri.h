// The sharing window's work besides drawing: the bodies of its worker jobs, and the steps of a
// frame around the content (taking finished jobs' values, building the frame's context, carrying
// out the content's requests, closing). Jobs start through editor_servisleri().is_baslat and hand
// their values back through the state's result slots; the steps run on the UI thread.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "depo/depo.h"
#include "depo/not_kaydi.h"
#include "editor/paylasim_durumu.h"
#include "editor/paylasim_icerigi.h"
#include "sifre/oda_anahtari.h"

// [BOLUM] job bodies (detached worker threads)

// Members (when the room decodes) and the people invited before; stored into `yuva`.
void paylasim_bilgisi_al_isi(std::optional<OdaAnahtari> oda, std::shared_ptr<Depo> depo,
                             YuvaTutamagi<PaylasimBilgisi> yuva);
// Invites `eposta` (already trimmed and lower-cased) to the note's room; `yeniden`: also when the
// room's members list it (the user asked to send it again).
void davet_gonder_isi(std::shared_ptr<Depo> depo, NotKaydi kayit, std::string eposta,
                      YuvaTutamagi<DavetSonucu> yuva, bool yeniden = false);
// Removes the member `eposta` (as listed) and re-reads the members.
void uye_cikar_isi(std::shared_ptr<Depo> depo, OdaAnahtari oda, std::string eposta,
                   YuvaTutamagi<UyeIsiSonucu> yuva);
// Opens the room to anyone with the link again.
void kisit_kaldir_isi(std::shared_ptr<Depo> depo, OdaAnahtari oda, YuvaTutamagi<UyeIsiSonucu> yuva);
// Removes `eposta` from the favourites when `favori_simdi`, else adds it. Nothing comes back to the
// window (its star follows the keyring state); a failure shows in the toast.
void favori_degistir_isi(std::string eposta, std::shared_ptr<Depo> depo, bool favori_simdi);

// Starts the data job for the note on a detached thread and keeps its slot and start time.
void paylasim_bilgisi_baslat(PaylasimDurumu& d, const std::shared_ptr<Depo>& depo,
                             const NotKaydi& kayit);

// How long the window waits before it reads again what a data job failed to read, unless the
// live connection comes back first.
inline constexpr std::chrono::seconds BILGI_YENIDEN_DENEME{60};

// [BOLUM] the steps of a frame (UI thread)

// Takes the values of the data, invitation and member jobs that have finished. Result: what they
// ask the editor to store (ModDegistir), else Surer.
PaylasimSonucu paylasim_is_sonuclarini_al(PaylasimDurumu& d, const NotKaydi& kayit);

// After a read of the data job failed: starts the job again once the live connection is back
// from a break seen since that job started, or when BILGI_YENIDEN_DENEME has passed since it
// started (the editor's clock), so the members show without reopening the window. A server that
// keeps failing is asked at most that often while the connection stays as it is.
void paylasim_bilgisini_tazele(PaylasimDurumu& d, const std::shared_ptr<Depo>& depo,
                               const NotKaydi& kayit,
                               const std::optional<PaylasimOrtakBilgisi>& ortak);

// The frame's facts, with empty requests and `sonuc` Surer.
PaylasimBaglami paylasim_baglami_kur(const PaylasimDurumu& d, Depo& depo, const NotKaydi& kayit,
                                     const std::optional<PaylasimOrtakBilgisi>& ortak,
                                     Komutlar& komutlar);

// Carries out the content's requests: link mode, invitation, favourite, removal, in this order.
void paylasim_isteklerini_yurut(PaylasimDurumu& d, PaylasimBaglami& b,
                                const std::shared_ptr<Depo>& depo);

// The close gesture (only while the frame's result is still Surer), then, when the window closes
// or starts sharing, the display name stored when it is not blank.
void paylasim_kapanisi(PaylasimDurumu& d, PaylasimBaglami& b, bool kapatma_istegi, Depo& depo);
