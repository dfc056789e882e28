// The two Unicode questions the encryption layer asks of received text, answered through ICU.
#pragma once

#include <string_view>

// `metin` without the Unicode White_Space characters at its two ends (inner ones stay). Bytes
// that are not well-formed UTF-8 end the trimming on their side.
std::string_view bosluk_kirp(std::string_view metin);

// True when every byte belongs to a well-formed UTF-8 sequence (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool utf8_gecerli_mi(std::string_view metin);
