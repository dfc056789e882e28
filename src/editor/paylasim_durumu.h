// The sharing window's state and answer as the editor holds them. The window that reads and
// changes them is in paylasim_penceresi.h.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "arayuz/sonuc_yuvasi.h"
#include "ortak/davet_gonderme.h"
#include "ortak/oda_uyeleri.h"
#include "ortak/paylasim_bilgisi.h"

// One open sharing window. Touched by the UI thread only; the jobs hand their values back through
// the slots (a null handle: no job of that kind runs).
struct PaylasimDurumu {
  std::string ad;                     // the display-name field
  std::string mod;                    // share mode: "b" link, "h" invited only, other texts carried
  std::vector<std::string> kisiler;   // addresses this account invited before
  std::string davet_alani;            // the e-mail invite field
  std::optional<UyeBilgisi> uyeler;   // the room's members, once known
  std::optional<std::string> hata;    // the error line
  YuvaTutamagi<PaylasimBilgisi> bilgi_isi;  // the data job (at opening, again after a failure)
  std::chrono::steady_clock::time_point bilgi_baslangici{};  // when the last data job started
  std::optional<std::string> uyeler_hatasi;  // why the last data job could not read the members
  bool bilgi_eksik = false;      // a read of the last data job failed: it is asked again
  bool baglanti_koptu = false;   // the live connection was seen down since that job started
  YuvaTutamagi<DavetSonucu> davet_isi;      // the invitation being sent
  // The address the last invitation was refused for as already invited: the window offers to
  // send it again while its error line stands.
  std::optional<std::string> yeniden_davet;
  YuvaTutamagi<UyeIsiSonucu> uye_isi;       // the remove-member or lift-restriction job
  bool birakma_onayi = false;               // the stop-sharing confirmation is shown
};

// One frame of the sharing window. Share modes are one-letter texts: "b" anyone with the link,
// "h" invited Google accounts only; any other text is carried unchanged.
namespace paylasim {
struct Surer {};                           // stays open
struct Kapandi {};                         // closed, also when dismissed
struct Paylas { std::string mod; };        // share the note (a new room when it has none)
struct ModDegistir { std::string mod; };   // change the share mode only
struct Birak {};                           // stop sharing
}  // namespace paylasim

using PaylasimSonucu = std::variant<paylasim::Surer, paylasim::Kapandi, paylasim::Paylas,
                                    paylasim::ModDegistir, paylasim::Birak>;
