// The system's file open and save dialogs: GTK 3's GtkFileChooserNative, kept alive by pumping
// GTK's events once per frame so that the program's own window keeps drawing, or zenity when GTK
// cannot start. One dialog at a time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct DosyaSecimIstegi {
  bool kaydet = false;                 // false: open an existing file
  std::string tur_adi;                 // the one file type's name, e.g. "PNG resmi"
  std::vector<std::string> uzantilar;  // without the dot, e.g. {"png"}
  std::string onerilen_ad;             // proposed file name (save only)
};

// Shows the dialog without waiting. False when another dialog is open or neither GTK nor zenity
// can show one.
bool dosya_secici_ac(const DosyaSecimIstegi& istek);

enum class SecimDurumu { SURUYOR, IPTAL, SECILDI };

struct DosyaSecimSonucu {
  SecimDurumu durum = SecimDurumu::SURUYOR;
  std::filesystem::path yol;  // SECILDI only
};

// Main thread, once per frame while a dialog is open: runs GTK's pending events and reports the
// outcome. IPTAL or SECILDI is reported once; the next dialog may then be opened. With no dialog
// open, IPTAL.
DosyaSecimSonucu dosya_secici_pompala();

// Shows the dialog and waits for its answer (the caller's window does not draw meanwhile). None
// when cancelled or when no dialog could be shown.
std::optional<std::filesystem::path> dosya_sec(const DosyaSecimIstegi& istek);
