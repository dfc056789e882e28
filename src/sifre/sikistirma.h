// zlib streams (RFC 1950) for what is sealed after compression: keyring content and room
// payloads. Data from the server or from peers is inflated only up to a fixed cap.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/sonuc.h"

// The first output size that is refused: at most GENISLETME_SINIRI - 1 bytes come out.
inline constexpr size_t GENISLETME_SINIRI = 8'000'000;

// One complete zlib stream at deflate level 6; an empty input gives a valid (empty) stream.
std::vector<uint8_t> veri_sikistir(std::span<const uint8_t> veri);

// Inflates one zlib stream, checking header and Adler-32; bytes after the stream's end are
// ignored. Errors: "çok büyük" when the output reaches `sinir` bytes (whether or not the stream
// would give more; a `sinir` above GENISLETME_SINIRI counts as GENISLETME_SINIRI, so callers can
// only lower the cap, e.g. to what is left of a budget), "açılamadı" for anything that does not
// decode to its end. The output buffer grows as data arrives, so small payloads stay small and a
// zip bomb stops at the cap.
Sonuc<std::vector<uint8_t>> veri_genislet(std::span<const uint8_t> veri,
                                          size_t sinir = GENISLETME_SINIRI);
