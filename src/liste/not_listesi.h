// The body of the notes-list screen, drawn every frame while no note is open: the incoming
// invitations, the offer to turn on sync, the search box, then the grid of note cards or a short
// text for an empty list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "depo/depo.h"
#include "depo/not_kaydi.h"
#include "hesap/anahtarlik_durumu.h"
#include "liste/liste_durumu.h"

// The search box is shown, and the search text filters, only above this many notes.
inline constexpr size_t ARAMA_KUTUSU_ESIGI = 6;

// What the list says in place of the cards when "notlar.json" is there but cannot be read; the
// file's path comes between the two lines.
inline constexpr const char* NOTLAR_OKUNAMADI = "Notlar okunamadı:";
inline constexpr const char* NOTLAR_OKUNAMADI_ACIKLAMASI =
    "Bu dosya okunabilene dek notlarda yapılan hiçbir değişiklik kaydedilmez.";

// Draws the body into the current window. `koyu`: the visuals in force are dark. When the list
// could not be read (`notlar_okunamadi`) it says so instead of showing cards.
void not_listesi_ciz(ListeDurumu& liste, ArayuzBaglami& ui, const std::shared_ptr<Depo>& depo,
                     Komutlar& komutlar, bool koyu);

// `metin` folded for the search, so that a title and a search text that a Turkish reader takes
// for the same words compare equal: Unicode case folding (Greek final sigma, ß as ss) with the
// four Turkish I letters made one: I, ı, İ and i all fold to "i" (and a dot above written after
// an I, i or ı as U+0307 goes with it). "ilk" finds "İlk", "ırmak" finds "IRMAK" and, for text
// typed on a keyboard without ı, "irmak" finds "Irmak"; the price is that "ılık" also finds
// "ilik". Other letters keep their marks: "s" does not find "ş". Only for comparing, never stored.
std::string aramaya_katla(std::string_view metin);

// The needle of a search text: white space at its ends removed, then folded.
std::string arama_ignesi(std::string_view arama);

// The next entry at or after `konum` whose folded title contains `igne` (every entry when it is
// empty), as a copy; `konum` moves past it. None at the end of the list.
std::optional<NotKaydi> not_ara(const std::vector<NotKaydi>& notlar, size_t& konum,
                                std::string_view igne);

// The entries the list shows, in list order: every entry while the search box is hidden (a list
// of six or fewer notes is never hidden behind a filter the user cannot see), else the matches
// of the search text.
std::vector<NotKaydi> gosterilen_notlar(const std::vector<NotKaydi>& notlar,
                                        std::string_view arama);

// Columns and card width for an available width W: n = max(1, floor((W + 12) / 212)) and
// w = (W - (n - 1) * 12) / n.
struct IzgaraOlcusu {
  uint32_t sutun = 1;
  float kart_genisligi = 0;
};
IzgaraOlcusu izgara_olcusu(float genislik);

// Lays `notlar` out as rows of cards, 12 points apart, with 80 points after the last row.
void not_izgarasi_ciz(const std::vector<NotKaydi>& notlar, ListeDurumu& liste,
                      const std::shared_ptr<Depo>& depo, bool koyu, Komutlar& komutlar);

// Whether the sync offer shows: signed in ("hesap_eposta" holds a text), the keyring not set up
// or locked here, not dismissed for good ("esitleme_onerisi_kapali" is not the JSON value true)
// nor during this run.
bool esitleme_onerisi_gorunur_mu(bool eposta_var, AnahtarlikHali hal,
                                 const std::optional<nlohmann::json>& kapali, bool gizli);

// The offer's text and its two buttons.
void esitleme_onerisi_ciz(AnahtarlikHali hal, ListeDurumu& liste, Depo& depo,
                          Komutlar& komutlar);
