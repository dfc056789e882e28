// The application's theme choice, stored in the setting "tema" by these names. The theme switch
// (editor header, notes list) changes it; the application object owns the current value.
#pragma once

#include <cstdint>

enum class Tema : uint8_t { SISTEM, ACIK, KOYU };
