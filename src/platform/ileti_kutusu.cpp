#include "platform/ileti_kutusu.h"

#include <SDL.h>
#include <gtk/gtk.h>

namespace {

bool gtk_ile_goster(const std::string& baslik, const std::string& metin) {
  gtk_disable_setlocale();
  if (!gtk_init_check(nullptr, nullptr)) return false;
  // "%s": the text is not a format (a folder name may hold a '%').
  GtkWidget* kutu = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                           GTK_BUTTONS_OK, "%s", metin.c_str());
  gtk_window_set_title(GTK_WINDOW(kutu), baslik.c_str());
  gtk_dialog_run(GTK_DIALOG(kutu));
  gtk_widget_destroy(kutu);
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  return true;
}

}  // namespace

bool ileti_kutusu_goster(const std::string& baslik, const std::string& metin) {
  // GTK draws with the desktop's fonts. SDL's own X11 box, the fallback, needs core X fonts,
  // which many systems no longer have; it works before or without SDL_Init.
  if (gtk_ile_goster(baslik, metin)) return true;
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, baslik.c_str(), metin.c_str(),
                                  nullptr) == 0;
}
