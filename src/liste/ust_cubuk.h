// The top bar of the notes list: the product name on the left and, from the right edge inwards,
// the main menu button, "Odaya katıl" and the light/dark theme switch. The main menu holds the
// sign-in entry (or the signed-in account's e-mail) and "Ayarlar". Like every widget here they
// only push commands, except the theme switch, which changes the theme itself.
#pragma once

#include "arayuz/arayuz_baglami.h"
#include "arayuz/dugmeler.h"
#include "arayuz/komut.h"
#include "depo/depo.h"

// Narrowest main menu, points.
inline constexpr float ANA_MENU_EN_AZ_GENISLIK = 220;

// The top panel's content; the caller made the panel (52 points high) as the current window.
void ust_cubuk_ciz(ArayuzBaglami& ui, Depo& depo, Komutlar& komutlar, Tema& tema);

// The row: 8 points, "Velmor" at size 20, then the right-hand group; items centred vertically.
void ust_cubuk_icerigi_ciz(ArayuzBaglami& ui, Depo& depo, Komutlar& komutlar, Tema& tema);

// The right-hand group, placed from the right edge: menu button (with its popup), "Odaya katıl",
// theme switch.
void ana_menu_ciz(ArayuzBaglami& ui, Depo& depo, Komutlar& komutlar, Tema& tema);

// The main menu's entries; a chosen one closes the menu.
void ana_menu_icerigi_ciz(Depo& depo, Komutlar& komutlar);
