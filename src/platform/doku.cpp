#include "platform/doku.h"

#include <SDL_opengl.h>

namespace {

bool boyut_uygun(std::span<const uint8_t> rgba, int g, int y) {
  const int sinir = doku_en_buyuk_boyut();
  if (g <= 0 || y <= 0 || g > sinir || y > sinir) return false;
  return rgba.size() >= static_cast<size_t>(g) * static_cast<size_t>(y) * 4;
}

void pikselleri_yukle(const Doku& d, std::span<const uint8_t> rgba, bool yeni_boyut) {
  glBindTexture(GL_TEXTURE_2D, d.gl_adi);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (yeni_boyut) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, d.genislik, d.yukseklik, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, d.genislik, d.yukseklik, GL_RGBA, GL_UNSIGNED_BYTE,
                    rgba.data());
  }
}

void onceden_carpilmis_karisim(const ImDrawList*, const ImDrawCmd*) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

int doku_en_buyuk_boyut() {
  GLint deger = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &deger);
  return deger;
}

std::optional<Doku> doku_olustur(std::span<const uint8_t> rgba, int genislik, int yukseklik) {
  if (!boyut_uygun(rgba, genislik, yukseklik)) return std::nullopt;
  Doku d{0, genislik, yukseklik};
  glGenTextures(1, &d.gl_adi);
  if (d.gl_adi == 0) return std::nullopt;
  glBindTexture(GL_TEXTURE_2D, d.gl_adi);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  pikselleri_yukle(d, rgba, true);
  return d;
}

bool doku_degistir(Doku& d, std::span<const uint8_t> rgba, int genislik, int yukseklik) {
  if (d.gl_adi == 0 || !boyut_uygun(rgba, genislik, yukseklik)) return false;
  const bool yeni_boyut = genislik != d.genislik || yukseklik != d.yukseklik;
  d.genislik = genislik;
  d.yukseklik = yukseklik;
  pikselleri_yukle(d, rgba, yeni_boyut);
  return true;
}

void doku_sil(Doku& d) {
  if (d.gl_adi != 0) glDeleteTextures(1, &d.gl_adi);
  d = Doku{};
}

void doku_ciz(ImDrawList* liste, const Doku& d, ImVec2 p0, ImVec2 p1, ImVec2 uv0, ImVec2 uv1,
              ImU32 renk) {
  if (d.gl_adi == 0) return;
  liste->AddCallback(onceden_carpilmis_karisim, nullptr);
  liste->AddImage(doku_kimligi(d), p0, p1, uv0, uv1, renk);
  liste->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}
