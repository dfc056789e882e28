#include "arayuz/metin_girisi.h"

#include <cstring>

#include <imgui_internal.h>

namespace {

constexpr char32_t OZEL_ILK = 0xE000;  // the private-use area of the basic range
constexpr char32_t OZEL_SON = 0xF8FF;
constexpr std::string_view YERINE_KONAN = "\xEF\xBF\xBD";  // U+FFFD

bool ozel_mi(char32_t c) { return c >= OZEL_ILK && c <= OZEL_SON; }

// One character of UTF-8 text: its bytes and its code point. A byte that does not start a whole
// sequence stands alone with code point 0, and is passed on as it is.
struct Karakter {
  std::string_view bayt;
  char32_t kod = 0;
};

Karakter karakter_oku(std::string_view m, size_t i) {
  const auto b = static_cast<unsigned char>(m[i]);
  size_t n = 1;
  char32_t kod = b;
  if (b >= 0xF0 && b <= 0xF4) n = 4, kod = b & 0x07;
  else if (b >= 0xE0 && b <= 0xEF) n = 3, kod = b & 0x0F;
  else if (b >= 0xC2 && b <= 0xDF) n = 2, kod = b & 0x1F;
  else if (b >= 0x80) return {m.substr(i, 1), 0};
  if (i + n > m.size()) return {m.substr(i, 1), 0};
  for (size_t k = 1; k < n; ++k) {
    const auto d = static_cast<unsigned char>(m[i + k]);
    if ((d & 0xC0) != 0x80) return {m.substr(i, 1), 0};
    kod = (kod << 6) | (d & 0x3F);
  }
  return {m.substr(i, n), kod};
}

std::string utf8(char32_t c) {  // c in the basic range, above U+07FF
  return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
          static_cast<char>(0x80 | (c & 0x3F))};
}

// [BOLUM] the field call

// What the field's callbacks and the clipboard hooks need during one call of the field.
struct AlanCagrisi {
  std::string* tampon;
  const MetinGirisi* giris;
  YerTutucuEslemesi* esleme;
  bool tek_satir;
  const char* (*pano_al)(void*);
  void (*pano_koy)(void*, const char*);
  void* pano_verisi;
  std::string yapistirilan;  // the pasted text as handed to ImGui; lives through the call
  std::string kopyalanan;
};

// Resizing keeps ImGui's buffer in `tampon` (whose length is then only the room: the text ends at
// its first NUL); every other event goes to the caller's callback.
int alan_geri_cagrisi(ImGuiInputTextCallbackData* veri) {
  auto* c = static_cast<AlanCagrisi*>(veri->UserData);
  if (veri->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    c->tampon->resize(static_cast<size_t>(veri->BufSize));
    veri->Buf = c->tampon->data();
    return 0;
  }
  if (!c->giris->geri_cagri) return 0;
  veri->UserData = c->giris->kullanici_verisi;
  const int sonuc = c->giris->geri_cagri(veri);
  veri->UserData = c;
  return sonuc;
}

const char* panodan_al(void* v) {
  auto* c = static_cast<AlanCagrisi*>(v);
  const char* ham = c->pano_al ? c->pano_al(c->pano_verisi) : nullptr;
  if (!ham) return nullptr;
  // ImGui drops a line break pasted into a single-line field, which glued the words around it.
  c->yapistirilan =
      c->esleme->gizle(c->tek_satir ? satir_sonlarini_bosluk_yap(ham) : std::string(ham));
  return c->yapistirilan.c_str();
}

void panoya_koy(void* v, const char* metin) {
  auto* c = static_cast<AlanCagrisi*>(v);
  c->kopyalanan = c->esleme->ac(metin);
  if (c->pano_koy) c->pano_koy(c->pano_verisi, c->kopyalanan.c_str());
}

// The swap of the field whose edit state ImGui keeps: its text while it is active, and its undo
// steps until another field is activated (activating the same field again keeps them), so the
// stand-ins in them must keep their meaning. ImGui keeps one such state; any other field makes
// its swap afresh each frame from its text.
struct EtkinAlan {
  ImGuiID kimlik = 0;
  YerTutucuEslemesi esleme;
};

EtkinAlan& etkin_alan() {
  static EtkinAlan a;
  return a;
}

}  // namespace

// [BOLUM] the swap

char32_t YerTutucuEslemesi::yer_tutucu_ver(std::string_view asil) {
  if (auto it = yer_tutucular_.find(asil); it != yer_tutucular_.end()) return it->second;
  for (char32_t c = OZEL_ILK; c <= OZEL_SON; ++c) {
    if (asillar_.count(c) || ayrilmis_.count(c)) continue;
    asillar_.emplace(c, std::string(asil));
    yer_tutucular_.emplace(std::string(asil), c);
    return c;
  }
  return 0;
}

std::string YerTutucuEslemesi::gizle(std::string_view metin) {
  // Private-use characters of the text that are not stand-ins are set aside first, so that none
  // of them is given out as a stand-in for a character later in the same text.
  for (size_t i = 0; i < metin.size();) {
    const Karakter k = karakter_oku(metin, i);
    if (ozel_mi(k.kod) && !asillar_.count(k.kod)) ayrilmis_.insert(k.kod);
    i += k.bayt.size();
  }
  std::string sonuc;
  sonuc.reserve(metin.size());
  for (size_t i = 0; i < metin.size();) {
    const Karakter k = karakter_oku(metin, i);
    i += k.bayt.size();
    if (k.kod <= 0xFFFF && !(ozel_mi(k.kod) && asillar_.count(k.kod))) {
      sonuc += k.bayt;
      continue;
    }
    const char32_t yer = yer_tutucu_ver(k.bayt);
    sonuc += yer ? utf8(yer) : std::string(YERINE_KONAN);
  }
  return sonuc;
}

std::string YerTutucuEslemesi::ac(std::string_view tampon) const {
  std::string sonuc;
  sonuc.reserve(tampon.size());
  for (size_t i = 0; i < tampon.size();) {
    const Karakter k = karakter_oku(tampon, i);
    i += k.bayt.size();
    auto it = ozel_mi(k.kod) ? asillar_.find(k.kod) : asillar_.end();
    sonuc += it != asillar_.end() ? std::string_view(it->second) : k.bayt;
  }
  return sonuc;
}

std::string satir_sonlarini_bosluk_yap(std::string_view metin) {
  std::string sonuc;
  sonuc.reserve(metin.size());
  for (size_t i = 0; i < metin.size(); ++i) {
    if (metin[i] == '\r' && i + 1 < metin.size() && metin[i + 1] == '\n') continue;
    sonuc += (metin[i] == '\n' || metin[i] == '\r') ? ' ' : metin[i];
  }
  return sonuc;
}

// [BOLUM] the field

bool metin_girisi(const MetinGirisi& giris, std::string& metin) {
  const ImGuiID kimlik = ImGui::GetID(giris.kimlik);
  EtkinAlan& etkin = etkin_alan();
  const ImGuiInputTextState& durum = GImGui->InputTextState;
  const bool surdu = etkin.kimlik == kimlik && durum.ID == kimlik;
  YerTutucuEslemesi yeni;
  YerTutucuEslemesi& esleme = surdu ? etkin.esleme : yeni;
  std::string tampon = esleme.gizle(metin);

  ImGuiIO& io = ImGui::GetIO();
  const bool tek_satir = (giris.bayrak & ImGuiInputTextFlags_Multiline) == 0;
  AlanCagrisi cagri{&tampon, &giris, &esleme, tek_satir, io.GetClipboardTextFn,
                    io.SetClipboardTextFn, io.ClipboardUserData, {}, {}};
  // The clipboard goes through the swap for as long as this field is drawn: ImGui pastes and
  // copies only inside the call of the active field.
  io.GetClipboardTextFn = panodan_al;
  io.SetClipboardTextFn = panoya_koy;
  io.ClipboardUserData = &cagri;
  const bool degisti = ImGui::InputTextEx(
      giris.kimlik, giris.ipucu, tampon.data(), static_cast<int>(tampon.size()) + 1, giris.boyut,
      giris.bayrak | ImGuiInputTextFlags_CallbackResize, alan_geri_cagrisi, &cagri);
  io.GetClipboardTextFn = cagri.pano_al;
  io.SetClipboardTextFn = cagri.pano_koy;
  io.ClipboardUserData = cagri.pano_verisi;

  if (degisti) {
    tampon.resize(std::strlen(tampon.c_str()));
    metin = esleme.ac(tampon);
  }
  if (!surdu && durum.ID == kimlik) {
    etkin.kimlik = kimlik;
    etkin.esleme = std::move(yeni);
  }
  return degisti;
}
