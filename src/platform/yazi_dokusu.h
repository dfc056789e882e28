#pragma once
// The font atlas on the graphics side. ImGui's OpenGL backend uploads the atlas as RGBA (four
// bytes a pixel, the colour always white) and the atlas keeps both its one-byte and its RGBA
// pixels for the whole run: for whole fonts at every size that is about 60 MB of memory that
// says nothing the one-byte alpha does not. Here the atlas goes up as one byte a pixel, read as
// white with that alpha, and the atlas's own pixels are freed once the texture holds them.

#include <functional>

#include <imgui.h>

// Makes a texture of `genislik` x `yukseklik` one-byte alpha values; 0 when it cannot.
using TekKanalDokuYapici =
    std::function<ImTextureID(const unsigned char* alfa, int genislik, int yukseklik)>;

// Hands the atlas's alpha pixels to `yap`; when it made a texture, the atlas draws with it and
// its own pixels are freed. False (the atlas untouched) when no texture was made.
bool yazi_atlasini_yukle(ImFontAtlas& atlas, const TekKanalDokuYapici& yap);

// The OpenGL texture for yazi_atlasini_yukle: one red channel read as (1, 1, 1, red) through the
// texture swizzle. 0 where the context has no swizzle (OpenGL before 3.3 without the extension).
ImTextureID tek_kanalli_doku_olustur(const unsigned char* alfa, int genislik, int yukseklik);

// After ImGui_ImplOpenGL3_Init: the backend's objects are made now, and its RGBA font texture is
// replaced by the one-byte texture where the context allows it (else it stays as it is).
void yazi_dokusunu_kur();
