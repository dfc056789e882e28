// Dear ImGui 1.86 set up for our own SDL input handling (girdi_toplayici.cpp) in place of the
// stock SDL2 backend, whose per-frame button and key state loses a press and release that arrive
// in one batch. Platform-internal.
#pragma once

// Creates the ImGui context: nothing saved between runs, keys mapped by layout character
// (imgui_tus_indeksi), clipboard text through SDL.
void imgui_baglantisi_kur();

// Shows the mouse cursor shape ImGui asks for after the frame.
void imlec_sekli_uygula();
