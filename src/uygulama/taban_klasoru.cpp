#include "uygulama/taban_klasoru.h"

#include <cstdlib>

#include "model/metin.h"

namespace fs = std::filesystem;

const char* ortam_degiskeni_oku(const char* ad) { return std::getenv(ad); }

fs::path taban_klasoru_bul(OrtamOkuyucu oku) {
  if (const char* v = oku("VELMOR_KLASOR"); v && utf8_gecerli_mi(v)) return fs::path(v);
  if (const char* v = oku("APPDATA")) return fs::path(v) / "Velmor";
  if (const char* v = oku("HOME")) return fs::path(v) / ".config" / "Velmor";
  return fs::path("Velmor");
}
