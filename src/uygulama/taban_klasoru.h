// The data folder: one base folder holding "ayarlar.json" and the notes folder "notlar".
#pragma once

#include <filesystem>

// Reads one environment variable: its value, or null when it is not set.
using OrtamOkuyucu = const char* (*)(const char* ad);

// std::getenv as an OrtamOkuyucu.
const char* ortam_degiskeni_oku(const char* ad);

// The first rule that applies:
//   VELMOR_KLASOR set and valid UTF-8: that value exactly (empty: the current folder);
//   APPDATA set (any value): APPDATA/Velmor;
//   HOME set (any value): HOME/.config/Velmor;
//   otherwise "Velmor" in the current folder.
std::filesystem::path taban_klasoru_bul(OrtamOkuyucu oku);
