// The notes-list screen of the frame update: the cached list, the top bar and the list panel,
// the new-note button with Ctrl+N, and the outcomes of the list's rename, reminder and delete
// dialogs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "depo/not_kaydi.h"
#include "platform/girdi.h"
#include "uygulama/uygulama.h"

inline constexpr float UST_CUBUK_YUKSEKLIGI = 52;  // points
inline constexpr float YENI_NOT_KENAR_PAYI = 24;   // from the bottom-right corner, points

// The cache key: liste_nesli x 2^32 + esitleme_sayaci, wrapping.
constexpr uint64_t liste_anahtari_hesapla(uint64_t liste_nesli, uint64_t esitleme_sayaci) {
  return (liste_nesli << 32) + esitleme_sayaci;
}

// Newest `guncelleme` first; entries with equal times keep their file order.
void notlari_sirala(std::vector<NotKaydi>& notlar);

// Reloads "notlar.json" into `notlar`, sorted, and whether it could be read into
// `notlar_okunamadi`, when the key changed since the last load, and every frame while it could
// not be read.
void liste_onbellegini_guncelle(Uygulama& app);

// Ctrl held with a press (or repeat) of the key that types "n" among the frame's events.
bool yeni_not_kisayolu_mu(const KareGirdisi& girdi);

// The new note's title: "Not " and the short date of `simdi_ms`.
std::string yeni_not_basligi(int64_t simdi_ms);

// Makes a new note as of the store's clock and pushes NotAc for it; when the index cannot be
// written, says "Kaydedilemedi: {}" with the reason instead.
void yeni_not_olustur(Uygulama& app, Komutlar& komutlar);

// The list's dialogs for this frame and what their answers change. A change that could not be
// written says "Kaydedilemedi: {}" with the reason; the list is reloaded either way, so it shows
// what the file holds.
void liste_pencereleri_goster(Uygulama& app, ArayuzBaglami& ui);

// The whole list screen for one frame (the cache, top bar, list, new-note button, dialogs).
void liste_ekrani_ciz(Uygulama& app, ArayuzBaglami& ui, const KareGirdisi& girdi,
                      Komutlar& komutlar, bool koyu);
