// Standard base64 (RFC 4648 alphabet "A-Za-z0-9+/") with "=" padding, as picture items carry
// their JPEG data.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string taban64_yaz(std::string_view baytlar);

// Strict reading: the length is a multiple of 4, only alphabet characters, "=" only as one or two
// final characters, and the unused low bits of the last character are zero. No white space.
// Anything else gives nothing.
std::optional<std::string> taban64_oku(std::string_view metin);
