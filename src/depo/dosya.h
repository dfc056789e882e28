// The one way data files are written and read, and the keeping aside of damaged ones.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

// Writes `veri` to `hedef` atomically: the bytes go to the target's path with its extension
// replaced by "yeni" (notlar.json -> notlar.yeni), are flushed to disk, and that file then
// replaces the target, after which the folder is flushed too. Afterwards the target holds the old
// or the new bytes, never a mix or nothing, even across a crash or power loss. Writes to one
// target are serialised inside the process, so two writers never share the temporary file. New
// files get mode 0600. Returns the OS error, or an empty error_code on success.
std::error_code dosya_guvenli_yaz(const std::filesystem::path& hedef, std::string_view veri);

// The temporary path dosya_guvenli_yaz uses for `hedef`.
std::filesystem::path gecici_yol(const std::filesystem::path& hedef);

// Whole content of a file. Absent when the file is missing; otherwise the bytes, or the error
// when the file exists but cannot be read. Only a regular file (or a link to one) is read:
// anything else (a device, a FIFO, a folder) reads as unreadable without waiting, and so does a
// file too large for memory.
struct DosyaIcerigi {
  bool var = false;                  // the file exists
  std::optional<std::string> veri;   // absent when it exists but reading failed
};
DosyaIcerigi dosya_oku(const std::filesystem::path& yol);

// A data file's JSON value of type `tur` (object or array), read with dosya_oku and parsed
// through the shared gate json_metni_ayristir (depth limit, out-of-range numbers as +-1e308).
// Absent when the file is missing, and when it is damaged: unreadable, not JSON, nested too
// deep, or of another type. A damaged file is first kept aside (bozuk_dosyayi_ayir), since the
// next write of it replaces it. Never throws.
std::optional<nlohmann::json> json_dosyasi_oku(const std::filesystem::path& yol,
                                               nlohmann::json::value_t tur);

// Keeps a data file that exists but cannot be read (or parsed) aside under its name plus
// ".bozuk" (".bozuk.1", ".bozuk.2", ... when taken), never overwriting an earlier kept copy and
// never keeping the same file twice. The file itself stays where it is; the next write replaces
// it. Failures are ignored: this only saves what it can.
void bozuk_dosyayi_ayir(const std::filesystem::path& yol);

// Creates a folder and its missing parents with mode 0700.
std::error_code klasor_olustur(const std::filesystem::path& yol);
