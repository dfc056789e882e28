#include "ortak/davet_degisimi.h"

// The invitation exchange comes with sharing by e-mail; until then a sync has no invitations to
// complete or to show, and it asks the server for none.
Sonuc<std::monostate> davetler_isle(Depo&, const Anahtar&) { return std::monostate{}; }
