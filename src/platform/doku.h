// GPU textures from premultiplied RGBA pixels, for pictures the program renders itself (canvas
// layers, thumbnails). Main thread only, while the window's GL context lives.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include <imgui.h>

struct Doku {
  unsigned gl_adi = 0;  // 0: no texture
  int genislik = 0;     // pixels
  int yukseklik = 0;
};

// The largest width or height the GL driver accepts (GL_MAX_TEXTURE_SIZE).
int doku_en_buyuk_boyut();

// A texture holding `rgba` (genislik * yukseklik * 4 bytes, premultiplied, rows from the top).
// None when a side is 0 or larger than doku_en_buyuk_boyut, or the bytes are too few.
std::optional<Doku> doku_olustur(std::span<const uint8_t> rgba, int genislik, int yukseklik);

// Replaces the texture's pixels in place (same GL name); a new size reallocates its storage.
// False, leaving the texture as it was, for the sizes doku_olustur refuses.
bool doku_degistir(Doku& d, std::span<const uint8_t> rgba, int genislik, int yukseklik);

void doku_sil(Doku& d);

// ImGui's texture id for the texture.
inline ImTextureID doku_kimligi(const Doku& d) {
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(d.gl_adi));
}

// Draws the texture into `liste` with premultiplied blending. ImGui 1.86's OpenGL3 backend
// blends straight alpha (source * alpha), which would multiply premultiplied pixels by alpha a
// second time and darken every anti-aliased edge; the draw is wrapped in callbacks that switch
// the blend function and then reset the backend's state. `renk` tints like ImGui's AddImage and
// must itself be premultiplied.
void doku_ciz(ImDrawList* liste, const Doku& d, ImVec2 p0, ImVec2 p1, ImVec2 uv0 = ImVec2(0, 0),
              ImVec2 uv1 = ImVec2(1, 1), ImU32 renk = IM_COL32_WHITE);
