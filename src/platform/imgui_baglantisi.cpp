#include "platform/imgui_baglantisi.h"

#include <array>

#include <SDL.h>
#include <imgui.h>

#include "platform/girdi.h"

namespace {

void tuslari_esle(ImGuiIO& io) {
  const std::array<std::pair<ImGuiKey_, int32_t>, 22> esleme{{
      {ImGuiKey_Tab, TUS_SEKME},          {ImGuiKey_LeftArrow, TUS_SOL},
      {ImGuiKey_RightArrow, TUS_SAG},     {ImGuiKey_UpArrow, TUS_YUKARI},
      {ImGuiKey_DownArrow, TUS_ASAGI},    {ImGuiKey_PageUp, TUS_SAYFA_YUKARI},
      {ImGuiKey_PageDown, TUS_SAYFA_ASAGI}, {ImGuiKey_Home, TUS_BASA},
      {ImGuiKey_End, TUS_SONA},           {ImGuiKey_Insert, TUS_ARA_EKLE},
      {ImGuiKey_Delete, TUS_SIL},         {ImGuiKey_Backspace, TUS_GERI_SIL},
      {ImGuiKey_Space, ' '},              {ImGuiKey_Enter, TUS_GIRIS},
      {ImGuiKey_Escape, TUS_ESC},         {ImGuiKey_KeyPadEnter, SDLK_KP_ENTER},
      {ImGuiKey_A, 'a'}, {ImGuiKey_C, 'c'}, {ImGuiKey_V, 'v'},
      {ImGuiKey_X, 'x'}, {ImGuiKey_Y, 'y'}, {ImGuiKey_Z, 'z'},
  }};
  for (const auto& [imgui_tusu, tus] : esleme) io.KeyMap[imgui_tusu] = imgui_tus_indeksi(tus);
}

// ImGui keeps the returned pointer until the next call; SDL's copy must be freed by us.
const char* pano_metni_al(void*) {
  static char* son = nullptr;
  if (son) SDL_free(son);
  son = SDL_GetClipboardText();
  return son;
}

void pano_metni_koy_imgui(void*, const char* metin) { SDL_SetClipboardText(metin); }

}  // namespace

void imgui_baglantisi_kur() {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  auto& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the program keeps no UI memory between runs
  io.LogFilename = nullptr;
  io.BackendPlatformName = "velmor_sdl2";
  io.BackendFlags |= ImGuiBackendFlags_HasMouseCursors;
  // The loop draws no frame while nothing changes, so a blinking text cursor would freeze in
  // whichever phase the last frame caught, often the hidden one after an idle pause.
  io.ConfigInputTextCursorBlink = false;
  io.GetClipboardTextFn = pano_metni_al;
  io.SetClipboardTextFn = pano_metni_koy_imgui;
  tuslari_esle(io);
}

void imlec_sekli_uygula() {
  static std::array<SDL_Cursor*, ImGuiMouseCursor_COUNT>& imlecler =
      *new std::array<SDL_Cursor*, ImGuiMouseCursor_COUNT>{};
  static ImGuiMouseCursor son = ImGuiMouseCursor_Arrow;
  const ImGuiMouseCursor istenen = ImGui::GetMouseCursor();
  if (istenen == son) return;
  son = istenen;
  if (istenen == ImGuiMouseCursor_None) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  static constexpr std::array<SDL_SystemCursor, ImGuiMouseCursor_COUNT> sistem{
      SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_SIZEALL,
      SDL_SYSTEM_CURSOR_SIZENS,   SDL_SYSTEM_CURSOR_SIZEWE,   SDL_SYSTEM_CURSOR_SIZENESW,
      SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_HAND,     SDL_SYSTEM_CURSOR_NO};
  auto& imlec = imlecler[static_cast<size_t>(istenen)];
  if (!imlec) imlec = SDL_CreateSystemCursor(sistem[static_cast<size_t>(istenen)]);
  SDL_SetCursor(imlec);
  SDL_ShowCursor(SDL_ENABLE);
}
