#include "platform/dosya_secici.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <utility>

#include <gtk/gtk.h>

#include "platform/ekran_kaybi.h"

extern char** environ;

namespace {

// The one open dialog. Process-wide and never destroyed.
struct SeciciDurumu {
  bool gtk_denendi = false;
  bool gtk_hazir = false;
  GtkFileChooserNative* gtk_penceresi = nullptr;
  pid_t zenity = 0;              // running zenity, 0: none
  int zenity_cikisi = -1;        // read end of its stdout
  std::string zenity_yazdi;      // what it printed so far
  DosyaSecimSonucu sonuc;        // SURUYOR while a dialog is open
  bool acik = false;
};

SeciciDurumu& secici() {
  static SeciciDurumu& s = *new SeciciDurumu;
  return s;
}

bool gtk_baslat(SeciciDurumu& s) {
  if (!s.gtk_denendi) {
    s.gtk_denendi = true;
    // GTK would otherwise call setlocale(LC_ALL, "") and change how the C library formats and
    // parses numbers for the whole process (a decimal comma under tr_TR). Its texts still follow
    // the language that yerel_ayari_kur took from the environment at start.
    gtk_disable_setlocale();
    s.gtk_hazir = gtk_init_check(nullptr, nullptr);
    ekran_kaybi_isleyicisini_yenile();  // GTK's own would end the program without saving
  }
  return s.gtk_hazir;
}

// ASCII only: toupper of the process's character set would keep "i" under a Turkish locale.
std::string buyuk_harfli(std::string s) {
  for (char& c : s) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return s;
}

// [BOLUM] GTK

// Runs inside GTK's handling of the click or key that answered the dialog: it only records the
// answer. Destroying the dialog here would unrealize its widgets while GTK still delivers that
// event (and the release after it) to them, which GTK reports on stderr as a failed
// WIDGET_REALIZED_FOR_EVENT assertion; gtk_kapat does it once the event is handled.
void gtk_yaniti(GtkNativeDialog* pencere, gint yanit, gpointer) {
  auto& s = secici();
  s.sonuc.durum = SecimDurumu::IPTAL;
  if (yanit == GTK_RESPONSE_ACCEPT) {
    if (gchar* ad = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(pencere))) {
      s.sonuc = {SecimDurumu::SECILDI, std::filesystem::path(ad)};
      g_free(ad);
    }
  }
}

void gtk_olaylarini_isle() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// After the answer: destroys the dialog outside any event handler, then lets GTK handle what that
// queued (unmap, focus and pointer crossing, the rest of the click). GTK runs only while a dialog
// is open, so anything left queued now would reach the dead dialog's widgets at the next one.
void gtk_kapat(SeciciDurumu& s) {
  if (!s.gtk_penceresi) return;
  gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(s.gtk_penceresi));
  g_object_unref(s.gtk_penceresi);
  s.gtk_penceresi = nullptr;
  gtk_olaylarini_isle();
}

bool gtk_ile_ac(SeciciDurumu& s, const DosyaSecimIstegi& istek) {
  const auto eylem = istek.kaydet ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkFileChooserNative* p = gtk_file_chooser_native_new(nullptr, nullptr, eylem, nullptr, nullptr);
  GtkFileFilter* suzgec = gtk_file_filter_new();
  gtk_file_filter_set_name(suzgec, istek.tur_adi.c_str());
  for (const auto& u : istek.uzantilar) {
    gtk_file_filter_add_pattern(suzgec, ("*." + u).c_str());
    gtk_file_filter_add_pattern(suzgec, ("*." + buyuk_harfli(u)).c_str());
  }
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(p), suzgec);
  if (istek.kaydet) {
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(p), TRUE);
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(p), istek.onerilen_ad.c_str());
  }
  g_signal_connect(p, "response", G_CALLBACK(gtk_yaniti), nullptr);
  s.gtk_penceresi = p;
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(p));
  return true;
}

// [BOLUM] zenity

std::vector<std::string> zenity_argumanlari(const DosyaSecimIstegi& istek) {
  std::vector<std::string> a{"zenity", "--file-selection"};
  if (istek.kaydet) {
    a.emplace_back("--save");
    a.emplace_back("--confirm-overwrite");
    if (!istek.onerilen_ad.empty()) a.emplace_back("--filename=" + istek.onerilen_ad);
  }
  std::string suzgec = "--file-filter=" + istek.tur_adi + " |";
  for (const auto& u : istek.uzantilar) suzgec += " *." + u + " *." + buyuk_harfli(u);
  a.push_back(suzgec);
  return a;
}

bool zenity_ile_ac(SeciciDurumu& s, const DosyaSecimIstegi& istek) {
  int boru[2];
  if (pipe2(boru, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t eylemler;
  posix_spawn_file_actions_init(&eylemler);
  posix_spawn_file_actions_adddup2(&eylemler, boru[1], STDOUT_FILENO);
  auto argumanlar = zenity_argumanlari(istek);
  std::vector<char*> argv;
  for (auto& a : argumanlar) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int hata = posix_spawnp(&s.zenity, "zenity", &eylemler, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&eylemler);
  close(boru[1]);
  if (hata != 0) {
    close(boru[0]);
    s.zenity = 0;
    return false;
  }
  fcntl(boru[0], F_SETFL, O_NONBLOCK);
  s.zenity_cikisi = boru[0];
  s.zenity_yazdi.clear();
  return true;
}

void zenity_pompala(SeciciDurumu& s) {
  char tampon[4096];
  ssize_t n = 0;
  while ((n = read(s.zenity_cikisi, tampon, sizeof tampon)) > 0) s.zenity_yazdi.append(tampon, n);
  int durum = 0;
  if (waitpid(s.zenity, &durum, WNOHANG) != s.zenity) return;
  while ((n = read(s.zenity_cikisi, tampon, sizeof tampon)) > 0) s.zenity_yazdi.append(tampon, n);
  close(s.zenity_cikisi);
  s.zenity = 0;
  s.zenity_cikisi = -1;
  std::string yol = s.zenity_yazdi;
  while (!yol.empty() && (yol.back() == '\n' || yol.back() == '\r')) yol.pop_back();
  const bool secildi = WIFEXITED(durum) && WEXITSTATUS(durum) == 0 && !yol.empty();
  s.sonuc = secildi ? DosyaSecimSonucu{SecimDurumu::SECILDI, yol}
                    : DosyaSecimSonucu{SecimDurumu::IPTAL, {}};
}

}  // namespace

bool dosya_secici_ac(const DosyaSecimIstegi& istek) {
  auto& s = secici();
  if (s.acik) return false;
  s.sonuc = {};
  const bool acildi = gtk_baslat(s) ? gtk_ile_ac(s, istek) : zenity_ile_ac(s, istek);
  s.acik = acildi;
  return acildi;
}

DosyaSecimSonucu dosya_secici_pompala() {
  auto& s = secici();
  if (!s.acik) return {SecimDurumu::IPTAL, {}};
  if (s.gtk_hazir) {
    gtk_olaylarini_isle();
  } else if (s.zenity) {
    zenity_pompala(s);
  }
  if (s.sonuc.durum == SecimDurumu::SURUYOR) return s.sonuc;
  gtk_kapat(s);
  s.acik = false;
  return std::exchange(s.sonuc, {});
}

std::optional<std::filesystem::path> dosya_sec(const DosyaSecimIstegi& istek) {
  if (!dosya_secici_ac(istek)) return std::nullopt;
  for (;;) {
    auto sonuc = dosya_secici_pompala();
    if (sonuc.durum == SecimDurumu::SECILDI) return sonuc.yol;
    if (sonuc.durum == SecimDurumu::IPTAL) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
}
