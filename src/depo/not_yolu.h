// Note ids become file names in the notes folder. Only ids of 1 to 64 ASCII letters, digits, "-"
// or "_" may do so, so no id from a damaged index or a faulty peer can name a path outside the
// folder ("../ayarlar", "a/b", "" and the like are refused). Nor may an id name one of the store's
// own files: "notlar" would make its note file the notes index itself, so the names of the store's
// data ("notlar", "ayarlar", "silinen_notlar") are refused in any mix of upper and lower case (a
// data folder may lie on a file system that ignores case). Ids made by kimlik_uret always pass.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

bool not_kimligi_gecerli_mi(std::string_view kimlik);

// "{id}.json" in the notes folder, or absent for an id that may not become a file name.
std::optional<std::filesystem::path> not_dosyasi_yolu(const std::filesystem::path& klasor,
                                                      std::string_view kimlik);
