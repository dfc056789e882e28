#include "platform/yazi_dokusu.h"

#include <cstdint>
#include <cstring>

#include <SDL_opengl.h>
#include <SDL_video.h>
#include <backends/imgui_impl_opengl3.h>

namespace {

bool doku_karistirma_var() {
  GLint ana = 0, ara = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &ana);
  glGetIntegerv(GL_MINOR_VERSION, &ara);
  if (ana > 3 || (ana == 3 && ara >= 3)) return true;
  GLint adet = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &adet);
  auto* uzanti_al = reinterpret_cast<const GLubyte* (*)(GLenum, GLuint)>(
      SDL_GL_GetProcAddress("glGetStringi"));
  if (!uzanti_al) return false;
  for (GLint i = 0; i < adet; ++i) {
    const auto* ad = reinterpret_cast<const char*>(uzanti_al(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (ad && (std::strcmp(ad, "GL_ARB_texture_swizzle") == 0 ||
               std::strcmp(ad, "GL_EXT_texture_swizzle") == 0)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool yazi_atlasini_yukle(ImFontAtlas& atlas, const TekKanalDokuYapici& yap) {
  unsigned char* alfa = nullptr;
  int genislik = 0, yukseklik = 0;
  atlas.GetTexDataAsAlpha8(&alfa, &genislik, &yukseklik);
  if (!alfa) return false;
  const ImTextureID kimlik = yap(alfa, genislik, yukseklik);
  if (!kimlik) return false;
  atlas.SetTexID(kimlik);
  atlas.ClearTexData();
  return true;
}

ImTextureID tek_kanalli_doku_olustur(const unsigned char* alfa, int genislik, int yukseklik) {
  if (!doku_karistirma_var()) return nullptr;
  while (glGetError() != GL_NO_ERROR) {
  }  // earlier errors are not this upload's
  GLint onceki = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &onceki);
  GLuint ad = 0;
  glGenTextures(1, &ad);
  if (ad == 0) return nullptr;
  glBindTexture(GL_TEXTURE_2D, ad);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint karistirma[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, karistirma);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, genislik, yukseklik, 0, GL_RED, GL_UNSIGNED_BYTE, alfa);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(onceki));
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &ad);
    return nullptr;
  }
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(ad));
}

void yazi_dokusunu_kur() {
  // The backend makes its shader and RGBA font texture on its first frame; made here instead, its
  // texture can be dropped before the atlas's pixels are freed (a later frame would otherwise bake
  // the whole atlas again to make it).
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  if (!yazi_atlasini_yukle(atlas, tek_kanalli_doku_olustur)) return;
  const ImTextureID tek = atlas.TexID;
  ImGui_ImplOpenGL3_DestroyFontsTexture();  // the RGBA texture; it also clears the atlas's id
  atlas.SetTexID(tek);
}
