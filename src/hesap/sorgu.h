// URL query texts as the sign-in writes and reads them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Every byte other than an ASCII letter, a digit, "-", ".", "_" and "~" as "%" and two upper-case
// hexadecimal digits.
std::string yuzde_kodla(std::string_view metin);

// The decoded value of the first "name=value" part of `sorgu` (parts split on "&") whose name is
// `anahtar` byte for byte; parts without "=" are skipped. Decoding: "+" is a space, "%" and two
// hexadecimal digits (either case) that byte, any other "%" stays; ill-formed UTF-8 becomes U+FFFD.
std::optional<std::string> sorgu_degeri_bul(std::string_view sorgu, std::string_view anahtar);
