/*
 * Tells whether the keyring state is open, reading it under the state's mutex.
 */
#include "hesap/anahtarlik_durumu.h"

bool anahtarlik_acik_mi() { return anahtarlik_hali_oku() == AnahtarlikHali::Acik; }
