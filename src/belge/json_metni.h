// The JSON reading gate moved to the model layer, where the store's readers share it; this name
// stays for the code that still includes it from here.
#pragma once

#include "model/json_metni.h"
