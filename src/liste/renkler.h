// Colours of the notes list by their role in the current visuals (light or dark).
#pragma once

#include <cstdint>

#include <imgui.h>

inline constexpr uint32_t ACIK_KAGIT = 0xFFFFFDF7;  // paper colours, 0xAARRGGBB
inline constexpr uint32_t KOYU_KAGIT = 0xFF1E1F22;
inline constexpr uint32_t ORTAK_YESILI = 0xFF2F9E44;

struct ListeRenkleri {
  ImU32 en_koyu_zemin = 0;   // the card background, as behind text-entry fields
  ImU32 soluk_zemin = 0;     // fill of the invitation and sync-offer frames
  ImU32 cerceve = 0;         // border stroke of non-interactive widgets, 1 point
  ImU32 uzerinde_cerceve = 0;  // border stroke of hovered widgets, 1 point
  ImU32 guclu_yazi = 0;      // titles
  ImU32 soluk_yazi = 0;      // dates and explanations
  ImU32 secim_cizgisi = 0;   // the reminder line of a card
};

// The colours for the visuals in force (ImGui's current style).
ListeRenkleri liste_renkleri();
