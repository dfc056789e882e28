// The body of the sharing window: what it shows for the note's state, and the requests its
// widgets write into the frame's context. The content changes only the window's own text fields,
// `mod` (the invited-only radio), `hata` and `birakma_onayi`; everything else it asks for in
// PaylasimBaglami, and the window carries that out after drawing. Its only effects of its own are
// the clipboard copies with their toasts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "depo/not_kaydi.h"
#include "editor/paylasim_durumu.h"
#include "editor/paylasim_penceresi.h"
#include "sifre/oda_anahtari.h"

// The facts of one frame and the requests the content writes into it.
struct PaylasimBaglami {
  PaylasimBaglami(const NotKaydi& kayit, Komutlar& komut_listesi)
      : not_kaydi(kayit), komutlar(komut_listesi) {}

  bool paylasildi = false;       // the note has a room and is shared (or joined)
  bool sahip = false;            // owner: the server's word once the members are known
  bool oturum_acik = false;      // "hesap_eposta" is stored
  bool anahtarlik_acik = false;  // the keyring is open on this computer
  std::vector<std::string> favoriler;  // copy of the keyring state's favourites
  std::optional<OdaAnahtari> oda_anahtari;      // the note's room, when its fields decode
  std::optional<PaylasimOrtakBilgisi> ortak_ozeti;  // none while no collaboration runs
  const NotKaydi& not_kaydi;  // the editor's copy of the entry
  Komutlar& komutlar;

  std::optional<std::string> davet_istegi;    // an address to invite, as typed
  bool yeniden_gonder = false;  // send davet_istegi although the room's members list it
  std::optional<std::string> favori_istegi;   // an address whose favourite mark flips
  std::optional<std::string> cikarma_istegi;  // a member to remove, as listed
  bool baglanti_istegi = false;               // link mode asked for
  PaylasimSonucu sonuc = paylasim::Surer{};
};

// What the member section says while its members are not known: loading, or why the read
// failed (the window reads again by itself).
inline constexpr const char* UYELER_YUKLENIYOR_METNI = "Yükleniyor…";
std::string uyeler_alinamadi_metni(const std::string& hata);

// Under "{} bu nota zaten davet edildi": the server cannot tell whether that invitation still
// waits, so the user may send it again.
inline constexpr const char* YENIDEN_DAVET_METNI =
    "Davet reddedildiyse ya da silindiyse yeniden gönderebilirsiniz.";
inline constexpr const char* YENIDEN_GONDER_DUGMESI = "Yeniden gönder";

// Longest texts of the fields, in Unicode scalar values.
inline constexpr size_t DAVET_ALANI_EN_COK = 254;

// The whole body, top to bottom.
void paylasim_icerigi_ciz(ArayuzBaglami& ui, PaylasimDurumu& d, PaylasimBaglami& b);

// Its parts, each drawn by paylasim_icerigi_ciz where its condition holds.
void paylasim_modu_ciz(PaylasimDurumu& d, PaylasimBaglami& b);   // the two radios
void baglanti_satiri_ciz(const PaylasimBaglami& b);              // "Kopyala", "Mesaj olarak kopyala"
void davet_alani_satiri_ciz(PaylasimDurumu& d, PaylasimBaglami& b);  // field and star
// One button per address of `favoriler` (the favourites who are not members).
void favori_listesi_ciz(const std::vector<std::string>& favoriler, PaylasimBaglami& b);
void eski_davetliler_ciz(const std::vector<std::string>& kisiler, PaylasimBaglami& b);
void uye_satiri_ciz(const std::string& eposta, PaylasimBaglami& b);
void uye_dugmeleri_ciz(const std::string& eposta, PaylasimBaglami& b);  // right-aligned
void alt_dugmeler_ciz(PaylasimDurumu& d, PaylasimBaglami& b);

// The top line for the frame's facts.
std::string paylasim_ust_metni(const PaylasimBaglami& b);

// The shared-note link and the invitation message "Mesaj olarak kopyala" copies.
std::string paylasim_baglantisi(const OdaAnahtari& oda);
std::string davet_mesaji(const std::string& baslik, const OdaAnahtari& oda);
