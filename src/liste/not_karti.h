// One note of the notes-list grid as a card: the note's thumbnail on its paper, the title, the
// time of the last change, and a line for a reminder or for sharing. A click opens the note; the
// context menu opens, renames, sets the reminder or deletes.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <imgui.h>

#include "arayuz/komut.h"
#include "depo/depo.h"
#include "depo/not_kaydi.h"
#include "liste/liste_durumu.h"

// Card layout in points for a card `genislik` wide.
struct KartOlcusu {
  float resim_yuksekligi = 0;  // 0.75 x width
  float yukseklik = 0;         // thumbnail + 62 with a second line, else + 46
};
KartOlcusu kart_olcusu(const NotKaydi& kayit, float genislik);

// Shared ("Ortak"): a room (id and key) and either a share mode or a room this user did not make.
// The private room the sync gives an unshared note of this user does not count.
bool ortak_mi(const NotKaydi& kayit);

// What the card's second line says about sharing: nothing, "Ortak", or, for a shared note whose
// room turned this account away (its room is in `erisimsiz_odalar`), "Ortak · erişim yok": the note
// stays on this computer and nothing of it reaches the others.
enum class PaylasimEtiketi : uint8_t { Yok, Ortak, ErisimYok };
PaylasimEtiketi paylasim_etiketi(const NotKaydi& kayit, const std::set<std::string>& erisimsiz_odalar);
inline constexpr const char* ERISIM_YOK_ETIKETI = "Ortak · erişim yok";

// The title as the card draws it: laid out at size 15 wrapping at `genislik` - 24; when that takes
// two rows or more, the first floor((genislik - 24) / 8) characters and "…" on one line.
struct KartBasligi {
  std::string metin;
  bool sar = true;  // wrap at the width (false: one line)
};
KartBasligi kart_basligi_hazirla(std::string_view baslik, float genislik, ImFont* yazi_tipi);

// Draws the card of `kayit` into the current row. A card outside the visible part of the scroll
// area only takes its space: nothing is drawn, looked up or started, and no click is handled.
// `erisimsiz_odalar`: the rooms that turned this account away (erisimi_kesik_odalar).
void not_karti_ciz(ListeDurumu& liste, const std::shared_ptr<Depo>& depo, const NotKaydi& kayit,
                   const std::set<std::string>& erisimsiz_odalar, float genislik, bool koyu,
                   Komutlar& komutlar);

// The card's context menu: "Aç", "Yeniden adlandır", "Hatırlatma kur" or "Hatırlatmayı
// değiştir", and "Sil"; a chosen entry does its work and closes the menu.
void not_karti_menusu_ciz(const NotKaydi& kayit, Komutlar& komutlar, ListeDurumu& liste);
