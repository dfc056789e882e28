// The measuring font over FreeType. FreeType's face is not safe for concurrent use (loading a
// glyph writes the face's one glyph slot), so every access to it holds the font's lock.
#include <fstream>
#include <iterator>
#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include "model/yazi_olcusu.h"

struct YaziTipi {
  std::string veri;  // the whole file: FreeType reads the face from this memory while it lives
  FT_Library kutuphane = nullptr;
  FT_Face yuz = nullptr;
  mutable std::mutex kilit;
  double em = 1000;
  double yukselis = 0;
};

void YaziTipiSilici::operator()(YaziTipi* yt) const {
  if (!yt) return;
  if (yt->yuz) FT_Done_Face(yt->yuz);
  if (yt->kutuphane) FT_Done_FreeType(yt->kutuphane);
  delete yt;
}

namespace {

bool dosya_oku(const std::string& yol, std::string& veri) {
  std::ifstream f(yol, std::ios::binary);
  if (!f) return false;
  veri.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad() && !veri.empty();
}

}  // namespace

YaziTipiPtr yazi_tipi_yukle(const std::string& yol) {
  YaziTipiPtr yt(new YaziTipi);
  if (!dosya_oku(yol, yt->veri)) return nullptr;
  if (FT_Init_FreeType(&yt->kutuphane) != 0) return nullptr;
  const auto* bayt = reinterpret_cast<const FT_Byte*>(yt->veri.data());
  if (FT_New_Memory_Face(yt->kutuphane, bayt, FT_Long(yt->veri.size()), 0, &yt->yuz) != 0) {
    yt->yuz = nullptr;
    return nullptr;
  }
  // Outlines are what the renderer draws; a bitmap-only face cannot serve.
  if (!FT_IS_SCALABLE(yt->yuz)) return nullptr;
  if (yt->yuz->units_per_EM != 0) yt->em = yt->yuz->units_per_EM;
  yt->yukselis = yt->yuz->ascender;
  return yt;
}

YaziTipiPtr olcum_yazi_tipi_yukle() {
  static const char* const adaylar[] = {
      "C:\\Windows\\Fonts\\segoeui.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  };
  for (const char* yol : adaylar) {
    if (YaziTipiPtr yt = yazi_tipi_yukle(yol)) return yt;
  }
  return nullptr;
}

const YaziTipi* olcum_yazi_tipi() {
  // Initialised once (other first callers wait) and never destroyed: detached workers that draw
  // text may outlive main.
  static const YaziTipi* const yt = olcum_yazi_tipi_yukle().release();
  return yt;
}

double yazi_tipi_em_birimi(const YaziTipi& yt) { return yt.em; }

double yazi_tipi_yukselisi(const YaziTipi& yt) { return yt.yukselis; }

uint32_t glif_bul(const YaziTipi& yt, char32_t c) {
  std::lock_guard kilit(yt.kilit);
  return FT_Get_Char_Index(yt.yuz, FT_ULong(c));
}

double glif_ilerlemesi(const YaziTipi& yt, uint32_t glif) {
  std::lock_guard kilit(yt.kilit);
  FT_Fixed ilerleme = 0;
  if (FT_Get_Advance(yt.yuz, glif, FT_LOAD_NO_SCALE, &ilerleme) != 0) return 0;
  return double(ilerleme);
}

double glif_araligi(const YaziTipi& yt, uint32_t onceki, uint32_t glif) {
  if (!FT_HAS_KERNING(yt.yuz)) return 0;
  std::lock_guard kilit(yt.kilit);
  FT_Vector v{0, 0};
  if (FT_Get_Kerning(yt.yuz, onceki, glif, FT_KERNING_UNSCALED, &v) != 0) return 0;
  return double(v.x);
}

namespace {

struct AnahatToplayici {
  std::vector<AnahatEgrisi>* egriler;
  float x = 0, y = 0;  // end of the previous curve

  void ekle(EgriTuru tur, std::initializer_list<const FT_Vector*> noktalar) {
    AnahatEgrisi e;
    e.tur = tur;
    e.x[0] = x;
    e.y[0] = y;
    int i = 1;
    for (const FT_Vector* v : noktalar) {
      e.x[i] = float(v->x);  // font units: small integers, exact in a float
      e.y[i] = float(v->y);
      ++i;
    }
    x = e.x[i - 1];
    y = e.y[i - 1];
    egriler->push_back(e);
  }
};

int git(const FT_Vector* to, void* k) {
  auto* t = static_cast<AnahatToplayici*>(k);
  t->x = float(to->x);
  t->y = float(to->y);
  return 0;
}
int dogru(const FT_Vector* to, void* k) {
  static_cast<AnahatToplayici*>(k)->ekle(EgriTuru::Dogru, {to});
  return 0;
}
int ikinci(const FT_Vector* c, const FT_Vector* to, void* k) {
  static_cast<AnahatToplayici*>(k)->ekle(EgriTuru::Ikinci, {c, to});
  return 0;
}
int ucuncu(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* k) {
  static_cast<AnahatToplayici*>(k)->ekle(EgriTuru::Ucuncu, {c1, c2, to});
  return 0;
}

}  // namespace

std::vector<AnahatEgrisi> glif_anahati(const YaziTipi& yt, uint32_t glif) {
  std::vector<AnahatEgrisi> egriler;
  std::lock_guard kilit(yt.kilit);
  const FT_Int32 bayraklar = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
  if (FT_Load_Glyph(yt.yuz, glif, bayraklar) != 0) return egriler;
  FT_GlyphSlot yuva = yt.yuz->glyph;
  if (yuva->format != FT_GLYPH_FORMAT_OUTLINE) return egriler;
  // FreeType closes every contour with a segment back to its start, so contours come out closed.
  const FT_Outline_Funcs islevler{git, dogru, ikinci, ucuncu, 0, 0};
  AnahatToplayici t{&egriler};
  if (FT_Outline_Decompose(&yuva->outline, &islevler, &t) != 0) egriler.clear();
  return egriler;
}
