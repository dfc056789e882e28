#include "pencereler/hesap_paneli.h"

// Without the account layer there is no account to show and no action to offer: the settings
// window ends with its own rows. The account layer replaces this body.
void hesap_paneli_ciz(Depo&, Komutlar&) {}
