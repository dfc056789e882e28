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

#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <imgui.h>

// The swap of one field. Exact both ways: ac(gizle(t).metin) == t for every valid UTF-8 text t
// whose swap is whole, also for one that already holds private-use characters (those that
// collide with a stand-in in use are swapped too, for a stand-in of their own). A stand-in keeps
// its meaning until birak_disinda lets it go, so ImGui's buffer (and its undo) can be read back
// at any later edit; a stand-in let go is given again to the next character that needs one.
// A swap takes time linear in the text: the search for a free stand-in only moves forward
// between two birak_disinda calls.
class YerTutucuEslemesi {
 public:
  static constexpr char32_t ILK = 0xE000;  // the private-use area of the basic range
  static constexpr char32_t SON = 0xF8FF;
  static constexpr size_t SAYI = SON - ILK + 1;  // 6400
  using Kume = std::bitset<SAYI>;  // a set of private-use characters, bit c - ILK for c

  struct Gizli {
    std::string metin;
    // Every character got its stand-in. When not, the characters left without one read as
    // U+FFFD in `metin`, which is then for display only: read back, it would lose them.
    bool tam = true;
  };
  // The text with each character beyond U+FFFF, and each private-use character that is already a
  // stand-in here, replaced by its stand-in. Other private-use characters are kept as they are and
  // are not given as stand-ins while they are.
  Gizli gizle(std::string_view metin);
  // The same, all or nothing: when the text needs more stand-ins than are free, none is given,
  // none is let go, and the answer is empty.
  std::optional<std::string> tamamini_gizle(std::string_view metin);
  // The text with every stand-in replaced by what it stands for; all else byte for byte.
  std::string ac(std::string_view tampon) const;
  // Lets go of every stand-in, and every private-use character kept as itself, that `tutulan`
  // does not hold: the field reads them nowhere any more. Their meaning lasts until the stand-in
  // is given again.
  void birak_disinda(const Kume& tutulan);

 private:
  struct Degisim {  // a character's state before gizle changed it
    char32_t kod;
    std::optional<std::string> asil;
    bool ayrilmis, birakilan;
  };
  char32_t yer_tutucu_ver(std::string_view asil);
  Gizli gizle(std::string_view metin, bool hepsi_ya_hic);
  void kenara_ayir(std::string_view metin);
  bool verilebilir(char32_t kod) const;
  void eslestir(char32_t kod, std::string asil);
  void kaydet(char32_t kod);
  void geri_al();

  std::unordered_map<char32_t, std::string> asillar_;  // stand-in -> the UTF-8 bytes it stands for
  struct Ozet {  // lets the reverse map be searched with a string_view
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, char32_t, Ozet, std::equal_to<>> yer_tutucular_;  // the reverse
  Kume ayrilmis_;  // private-use characters met as themselves: never given while held
  Kume birakilan_;  // let go by birak_disinda and not taken again since
  char32_t aranan_ = ILK;  // every character below it is taken: the search for a free one starts here
  std::vector<Degisim>* gunluk_ = nullptr;  // what gizle changed, while it may be taken back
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
// what the user changed, and never holds a NUL byte after an edit. A tab pasted into a multi-line
// field stays a tab (the Tab key still types none); a line break or a tab pasted into a
// single-line field becomes a space. A paste that would leave the text needing more stand-ins
// than there are is refused, and a text that already needs more is shown but not changed nor
// copied; each says why in the status toast. True when the field changed the text.
bool metin_girisi(const MetinGirisi& giris, std::string& metin);

// A line break (LF, CR or CR LF) or a tab in `metin` replaced by one space.
std::string tek_satira_indir(std::string_view metin);
