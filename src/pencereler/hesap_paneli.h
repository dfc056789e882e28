// The account and sync section of the settings window. It belongs to the account layer, which
// comes later; until then the program runs without an account and the section draws nothing.
#pragma once

#include "arayuz/komut.h"
#include "depo/depo.h"

// Draws the section below the settings window's own rows; its buttons push the account commands.
void hesap_paneli_ciz(Depo& depo, Komutlar& komutlar);
