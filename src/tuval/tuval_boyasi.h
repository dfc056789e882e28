// The canvas's painting with Dear ImGui 1.86's painter, in screen points: the paper, the layer
// textures and the overlays, each from the plain geometry the logic computed.
#pragma once

#include <cstdint>

#include <imgui.h>

#include "tuval/katman_dokusu.h"
#include "tuval/ust_katman.h"
#include "tuval/zemin_deseni.h"

// A straight-alpha 0xAARRGGBB colour as ImGui's (also straight alpha) packed colour.
ImU32 imgui_rengi(uint32_t argb);

// The paper colour over alan, then the pattern lines (1 point) and dots.
void zemin_boya(ImDrawList* l, const ZeminDeseni& z, const Kutu& alan);

// A layer texture drawn into the screen rectangle `ekran` with texture coordinates 0 ... 1,
// untinted and with premultiplied blending.
void katman_dokusu_boya(ImDrawList* l, const KatmanDokusu& d, const Kutu& ekran);

// The overlays in their order. `kirpma` is the rectangle painting is clipped to; dashes outside
// it are not generated.
void ust_katmanlari_boya(ImDrawList* l, const UstKatmanlar& u, const Kutu& kirpma);
