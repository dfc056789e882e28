// The drawing tools. The canvas keeps the current one; the editor chooses it and stores it by
// these names in its tool settings.
#pragma once

#include <cstdint>
#include <optional>

#include "model/oge.h"

// Values 4 to 7 are the shape tools.
enum class Arac : uint8_t { SEC, KALEM, FOSFOR, SILGI, CIZGI, OK, DIKDORTGEN, ELIPS, YAZI };

constexpr bool sekil_araci_mi(Arac a) { return a >= Arac::CIZGI && a <= Arac::ELIPS; }

// The kind of item a drawing tool makes; none for SEC, SILGI and YAZI.
constexpr std::optional<OgeTuru> arac_ogetur(Arac a) {
  switch (a) {
    case Arac::KALEM: return OgeTuru::Kalem;
    case Arac::FOSFOR: return OgeTuru::Fosfor;
    case Arac::CIZGI: return OgeTuru::Cizgi;
    case Arac::OK: return OgeTuru::Ok;
    case Arac::DIKDORTGEN: return OgeTuru::Dikdortgen;
    case Arac::ELIPS: return OgeTuru::Elips;
    default: return std::nullopt;
  }
}
