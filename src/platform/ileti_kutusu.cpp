#include "platform/ileti_kutusu.h"

#include <SDL.h>
#include <gtk/gtk.h>

namespace {

// The one button, in the program's language: a stock button ("OK") would take GTK's words for
// the locale, untranslated here as the program sets no locale for GTK.
constexpr const char* TAMAM = "Tamam";

bool gtk_hazir() {
  gtk_disable_setlocale();
  return gtk_init_check(nullptr, nullptr);
}

GtkWidget* kutu_olustur(const std::string& baslik, const std::string& metin) {
  // "%s": the text is not a format (a folder name may hold a '%').
  GtkWidget* kutu = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                           GTK_BUTTONS_NONE, "%s", metin.c_str());
  gtk_dialog_add_button(GTK_DIALOG(kutu), TAMAM, GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(kutu), GTK_RESPONSE_OK);
  gtk_window_set_title(GTK_WINDOW(kutu), baslik.c_str());
  return kutu;
}

void gtk_bitir(GtkWidget* kutu) {
  gtk_widget_destroy(kutu);
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

bool gtk_ile_goster(const std::string& baslik, const std::string& metin) {
  if (!gtk_hazir()) return false;
  GtkWidget* kutu = kutu_olustur(baslik, metin);
  gtk_dialog_run(GTK_DIALOG(kutu));
  gtk_bitir(kutu);
  return true;
}

bool sdl_ile_goster(const std::string& baslik, const std::string& metin) {
  const SDL_MessageBoxButtonData dugme{
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, TAMAM};
  const SDL_MessageBoxData kutu{SDL_MESSAGEBOX_INFORMATION, nullptr, baslik.c_str(),
                                metin.c_str(), 1, &dugme, nullptr};
  int basilan = 0;
  return SDL_ShowMessageBox(&kutu, &basilan) == 0;
}

}  // namespace

bool ileti_kutusu_goster(const std::string& baslik, const std::string& metin) {
  // GTK draws with the desktop's fonts. SDL's own X11 box, the fallback, needs core X fonts,
  // which many systems no longer have; it works before or without SDL_Init.
  if (gtk_ile_goster(baslik, metin)) return true;
  return sdl_ile_goster(baslik, metin);
}

std::vector<std::string> ileti_kutusu_dugmeleri() {
  std::vector<std::string> etiketler;
  if (!gtk_hazir()) return etiketler;
  GtkWidget* kutu = kutu_olustur("", "");
  GtkWidget* tamam = gtk_dialog_get_widget_for_response(GTK_DIALOG(kutu), GTK_RESPONSE_OK);
  GtkWidget* sira = tamam ? gtk_widget_get_parent(tamam) : nullptr;
  if (sira && GTK_IS_CONTAINER(sira)) {
    GList* cocuklar = gtk_container_get_children(GTK_CONTAINER(sira));
    for (GList* c = cocuklar; c; c = c->next) {
      if (!GTK_IS_BUTTON(c->data)) continue;
      const gchar* etiket = gtk_button_get_label(GTK_BUTTON(c->data));
      etiketler.emplace_back(etiket ? etiket : "");
    }
    g_list_free(cocuklar);
  }
  gtk_bitir(kutu);
  return etiketler;
}
