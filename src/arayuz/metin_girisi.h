// Text fields that keep every character of their text. Dear ImGui 1.86 as Debian builds it holds
// 16-bit characters: in its edit buffer a character beyond U+FFFF (an emoji) becomes U+FFFD, and
// the byte count it keeps for the buffer no longer matches the text, so an edit stored the text
// with a replacement character and a NUL byte for each such character. Such characters never
// reach the field here: before the field each distinct one is swapped for a private-use character
// (U+E000..U+F8FF) that does not otherwise occur in the text, and after each edit the swap is
// undone. Text pasted into the field and copied out of it goes through the same swap, so pasted
// emoji survive and copied text holds none of the stand-ins. Every text field of the program is
// drawn through metin_girisi.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include <imgui.h>

// The swap of one field. Exact both ways: ac(gizle(t)) == t for every valid UTF-8 text t, also
// for one that already holds private-use characters (those that collide with a stand-in in use
// are swapped too, for a stand-in of their own). A stand-in once given keeps its meaning for as
// long as the swap lives, so ImGui's buffer (and its undo) can be read back at any later edit.
class YerTutucuEslemesi {
 public:
  // The text with each character beyond U+FFFF, and each private-use character that is already a
  // stand-in here, replaced by its stand-in. Other private-use characters are kept as they are and
  // never become stand-ins. With all 6400 stand-ins in use, a further such character becomes
  // U+FFFD (no field holds that many distinct ones).
  std::string gizle(std::string_view metin);
  // The text with every stand-in replaced by what it stands for; all else byte for byte.
  std::string ac(std::string_view tampon) const;

 private:
  char32_t yer_tutucu_ver(std::string_view asil);

  std::map<char32_t, std::string> asillar_;  // stand-in -> the UTF-8 bytes it stands for
  std::map<std::string, char32_t, std::less<>> yer_tutucular_;  // the reverse
  std::set<char32_t> ayrilmis_;  // private-use characters met as themselves
};

// One text field. `kimlik` is its ImGui label; `ipucu` the hint shown while it is empty (nullptr:
// none); `boyut` its size as ImGui takes it (0, 0: the default); `bayrak` ImGui's flags, with
// ImGuiInputTextFlags_Multiline for a multi-line field; `geri_cagri` with `kullanici_verisi` is
// called for the events `bayrak` asks for, on the field's own buffer (stand-ins in place: one
// character each, so character counts hold).
struct MetinGirisi {
  const char* kimlik = "";
  const char* ipucu = nullptr;
  ImVec2 boyut{0, 0};
  ImGuiInputTextFlags bayrak = 0;
  ImGuiInputTextCallback geri_cagri = nullptr;
  void* kullanici_verisi = nullptr;
};

// Draws the field bound to `metin` (main thread). The text comes back byte for byte except for
// what the user changed, and never holds a NUL byte after an edit. A line break pasted into a
// single-line field becomes a space. True when the field changed the text.
bool metin_girisi(const MetinGirisi& giris, std::string& metin);

// A line break (LF, CR or CR LF) in `metin` replaced by one space.
std::string satir_sonlarini_bosluk_yap(std::string_view metin);
