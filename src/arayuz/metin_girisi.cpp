#include "arayuz/metin_girisi.h"

#include <algorithm>
#include <cstring>

#include <imgui_internal.h>

#include "arayuz/durum_mesaji.h"

namespace {

constexpr char32_t OZEL_ILK = YerTutucuEslemesi::ILK;
constexpr char32_t OZEL_SON = YerTutucuEslemesi::SON;
constexpr std::string_view YERINE_KONAN = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view YAPISTIRILAMADI =
    "Yapıştırılamadı: metin çok fazla farklı özel karakter (emoji gibi) içerirdi";
constexpr std::string_view DUZENLENEMEZ =
    "Bu metin çok fazla farklı özel karakter (emoji gibi) içeriyor; burada değiştirilemez";
constexpr std::string_view KOPYALANAMADI =
    "Kopyalanamadı: metin çok fazla farklı özel karakter (emoji gibi) içeriyor";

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
  bool eksik;  // some characters of the text have no stand-in: the field shows U+FFFD for them
  const char* (*pano_al)(void*);
  void (*pano_koy)(void*, const char*);
  void* pano_verisi;
  std::string yapistirilan;  // the pasted text as handed to ImGui; lives through the call
  std::string kopyalanan;
  bool gecmisi_sil = false;  // the paste gave stand-ins that ImGui's undo steps still read
  bool yapistirildi = false;  // the clipboard was handed to ImGui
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

void isaretle(YerTutucuEslemesi::Kume& kume, const ImWchar* bas, const ImWchar* son) {
  for (; bas < son; ++bas)
    if (ozel_mi(*bas)) kume.set(*bas - OZEL_ILK);
}

// The private-use characters that the active field's edit state may still read: its text but for
// characters [atla_bas, atla_son), and with `gecmis` its undo and redo steps.
YerTutucuEslemesi::Kume tutulanlar(const ImGuiInputTextState& d, int atla_bas, int atla_son,
                                   bool gecmis) {
  YerTutucuEslemesi::Kume kume;
  const ImWchar* metin = d.TextW.Data;
  if (metin) {
    isaretle(kume, metin, metin + atla_bas);
    isaretle(kume, metin + atla_son, metin + d.CurLenW);
  }
  if (gecmis) {
    const ImStb::StbUndoState& g = d.Stb.undostate;
    isaretle(kume, g.undo_char, g.undo_char + g.undo_char_point);
    isaretle(kume, g.undo_char + g.redo_char_point, g.undo_char + STB_TEXTEDIT_UNDOCHARCOUNT);
  }
  return kume;
}

// What stb_textedit does when an undo step cannot be kept.
void gecmisi_sil(ImGuiInputTextState& d) {
  ImStb::StbUndoState& g = d.Stb.undostate;
  g.undo_point = 0;
  g.undo_char_point = 0;
  g.redo_point = STB_TEXTEDIT_UNDOSTATECOUNT;
  g.redo_char_point = STB_TEXTEDIT_UNDOCHARCOUNT;
}

// The swap of a paste into the active field. The stand-ins of characters that the paste removes
// for good are free for it: ImGui 1.86 keeps what a paste replaces in its undo steps only up to
// STB_TEXTEDIT_UNDOCHARCOUNT characters, and drops every undo step when there are more. When the
// undo steps hold stand-ins the paste needs, the steps go (after the call, since ImGui records the
// paste itself after asking for the clipboard). None when the text would need more than there are.
std::optional<std::string> yapistirilani_gizle(AlanCagrisi& c, std::string_view metin) {
  const ImGuiInputTextState& d = GImGui->InputTextState;
  const auto [ilk, son] = std::minmax(d.Stb.select_start, d.Stb.select_end);
  const int bas = std::clamp(ilk, 0, d.CurLenW);
  const int bit = std::clamp(son, bas, d.CurLenW);
  const bool geri_alinir = bit - bas <= STB_TEXTEDIT_UNDOCHARCOUNT;
  if (geri_alinir) {
    c.esleme->birak_disinda(tutulanlar(d, 0, 0, true));
    if (auto g = c.esleme->tamamini_gizle(metin)) return g;
  }
  c.esleme->birak_disinda(tutulanlar(d, bas, bit, false));
  auto g = c.esleme->tamamini_gizle(metin);
  c.gecmisi_sil = g && geri_alinir;
  return g;
}

const char* panodan_al(void* v) {
  auto* c = static_cast<AlanCagrisi*>(v);
  const char* ham = c->pano_al ? c->pano_al(c->pano_verisi) : nullptr;
  if (!ham) return nullptr;
  // ImGui drops a line break or a tab pasted into a single-line field, which glued the words
  // around it.
  auto gizli = yapistirilani_gizle(*c, c->tek_satir ? tek_satira_indir(ham) : std::string(ham));
  if (!gizli) {
    durum_goster(std::string(YAPISTIRILAMADI));
    return nullptr;  // ImGui pastes nothing
  }
  c->yapistirilan = std::move(*gizli);
  c->yapistirildi = true;
  return c->yapistirilan.c_str();
}

void panoya_koy(void* v, const char* metin) {
  auto* c = static_cast<AlanCagrisi*>(v);
  c->kopyalanan = c->esleme->ac(metin);
  if (c->eksik && c->kopyalanan.find(YERINE_KONAN) != std::string::npos) {
    durum_goster(std::string(KOPYALANAMADI));
    return;
  }
  if (c->pano_koy) c->pano_koy(c->pano_verisi, c->kopyalanan.c_str());
}

// ImGui 1.86 drops a tab from pasted text unless the field takes tabs, and a field that takes
// tabs takes the Tab key as a tab too. So a multi-line field takes tabs only in a frame in which
// ImGui pastes (Ctrl+V, Shift+Insert): with Ctrl or Shift held, the Tab key types no tab.
bool yapistirma_karesi() {
  const ImGuiIO& io = ImGui::GetIO();
  return (io.KeyCtrl && ImGui::IsKeyPressedMap(ImGuiKey_V)) ||
         (io.KeyShift && ImGui::IsKeyPressedMap(ImGuiKey_Insert));
}

// The swap of the field whose edit state ImGui keeps: its text while it is active, and its undo
// steps until another field is activated (activating the same field again keeps them), so the
// stand-ins in them must keep their meaning. ImGui keeps one such state; any other field makes
// its swap afresh each frame from its text.
struct EtkinAlan {
  ImGuiID kimlik = 0;
  YerTutucuEslemesi esleme;
  std::string ilk_metin;  // the text when the field was activated
};

EtkinAlan& etkin_alan() {
  static EtkinAlan a;
  return a;
}

// On Escape ImGui 1.86 brings back the text the field had when it was activated, from its own
// copy of the buffer then, whose stand-ins may have been given to other characters since. So
// the copy is made afresh from the text before such a frame; when the text would need more
// stand-ins than are free, Escape keeps the current text instead.
void ilk_metni_tazele(ImGuiInputTextState& d, EtkinAlan& a) {
  std::optional<std::string> ilk = a.esleme.tamamini_gizle(a.ilk_metin);
  if (!ilk) {
    ilk = std::string(static_cast<size_t>(d.CurLenW) * 3 + 1, '\0');
    ilk->resize(static_cast<size_t>(ImTextStrToUtf8(ilk->data(), static_cast<int>(ilk->size()),
                                                     d.TextW.Data, d.TextW.Data + d.CurLenW)));
  }
  d.InitialTextA.resize(static_cast<int>(ilk->size()) + 1);
  std::memcpy(d.InitialTextA.Data, ilk->c_str(), ilk->size() + 1);
}

}  // namespace

// [BOLUM] the swap

bool YerTutucuEslemesi::verilebilir(char32_t kod) const {
  const size_t i = kod - ILK;
  return birakilan_[i] || (!ayrilmis_[i] && !asillar_.count(kod));
}

void YerTutucuEslemesi::kaydet(char32_t kod) {
  if (!gunluk_) return;
  const size_t i = kod - ILK;
  auto it = asillar_.find(kod);
  gunluk_->push_back({kod, it != asillar_.end() ? std::optional(it->second) : std::nullopt,
                      ayrilmis_[i], birakilan_[i]});
}

// Gives `kod` the meaning `asil` (none when empty), dropping whatever it meant before.
void YerTutucuEslemesi::eslestir(char32_t kod, std::string asil) {
  if (auto it = asillar_.find(kod); it != asillar_.end()) {
    yer_tutucular_.erase(it->second);
    asillar_.erase(it);
  }
  if (asil.empty()) return;
  yer_tutucular_[asil] = kod;
  asillar_.emplace(kod, std::move(asil));
}

void YerTutucuEslemesi::geri_al() {
  for (auto d = gunluk_->rbegin(); d != gunluk_->rend(); ++d) {
    eslestir(d->kod, d->asil.value_or(std::string()));
    ayrilmis_[d->kod - ILK] = d->ayrilmis;
    birakilan_[d->kod - ILK] = d->birakilan;
  }
}

char32_t YerTutucuEslemesi::yer_tutucu_ver(std::string_view asil) {
  if (auto it = yer_tutucular_.find(asil); it != yer_tutucular_.end()) {
    const char32_t kod = it->second;  // the same character again: its stand-in is taken again
    if (birakilan_[kod - ILK]) {
      kaydet(kod);
      birakilan_[kod - ILK] = false;
    }
    return kod;
  }
  while (aranan_ <= SON && !verilebilir(aranan_)) ++aranan_;
  if (aranan_ > SON) return 0;
  const char32_t kod = aranan_++;
  kaydet(kod);
  eslestir(kod, std::string(asil));
  ayrilmis_[kod - ILK] = birakilan_[kod - ILK] = false;
  return kod;
}

// Private-use characters of the text that are not stand-ins in use are set aside first, so that
// none of them is given out as a stand-in for a character later in the same text. One that was
// a stand-in let go stops being one.
void YerTutucuEslemesi::kenara_ayir(std::string_view metin) {
  for (size_t i = 0; i < metin.size();) {
    const Karakter k = karakter_oku(metin, i);
    i += k.bayt.size();
    if (!ozel_mi(k.kod)) continue;
    const size_t b = k.kod - ILK;
    const bool yer_tutucu = asillar_.count(k.kod) > 0;
    if ((yer_tutucu && !birakilan_[b]) || (ayrilmis_[b] && !birakilan_[b])) continue;
    kaydet(k.kod);
    if (yer_tutucu) eslestir(k.kod, {});
    ayrilmis_[b] = true;
    birakilan_[b] = false;
  }
}

YerTutucuEslemesi::Gizli YerTutucuEslemesi::gizle(std::string_view metin, bool hepsi_ya_hic) {
  std::vector<Degisim> gunluk;
  if (hepsi_ya_hic) gunluk_ = &gunluk;
  const char32_t aranan = aranan_;
  kenara_ayir(metin);
  Gizli g;
  g.metin.reserve(metin.size());
  for (size_t i = 0; i < metin.size();) {
    const Karakter k = karakter_oku(metin, i);
    i += k.bayt.size();
    if (k.kod <= 0xFFFF && !(ozel_mi(k.kod) && asillar_.count(k.kod))) {
      g.metin += k.bayt;
      continue;
    }
    const char32_t yer = yer_tutucu_ver(k.bayt);
    g.tam = g.tam && yer != 0;
    if (!g.tam && hepsi_ya_hic) break;
    g.metin += yer ? utf8(yer) : std::string(YERINE_KONAN);
  }
  if (!g.tam && hepsi_ya_hic) {
    geri_al();
    aranan_ = aranan;
  }
  gunluk_ = nullptr;
  return g;
}

YerTutucuEslemesi::Gizli YerTutucuEslemesi::gizle(std::string_view metin) {
  return gizle(metin, false);
}

std::optional<std::string> YerTutucuEslemesi::tamamini_gizle(std::string_view metin) {
  Gizli g = gizle(metin, true);
  if (!g.tam) return std::nullopt;
  return std::move(g.metin);
}

void YerTutucuEslemesi::birak_disinda(const Kume& tutulan) {
  for (const auto& [kod, _] : asillar_)
    if (!tutulan[kod - ILK]) birakilan_[kod - ILK] = true;
  birakilan_ |= ayrilmis_ & ~tutulan;
  aranan_ = ILK;  // so a search passes over the 6400 at most once until the next call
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

std::string tek_satira_indir(std::string_view metin) {
  std::string sonuc;
  sonuc.reserve(metin.size());
  for (size_t i = 0; i < metin.size(); ++i) {
    if (metin[i] == '\r' && i + 1 < metin.size() && metin[i + 1] == '\n') continue;
    const bool bosluk = metin[i] == '\n' || metin[i] == '\r' || metin[i] == '\t';
    sonuc += bosluk ? ' ' : metin[i];
  }
  return sonuc;
}

// [BOLUM] the field

bool metin_girisi(const MetinGirisi& giris, std::string& metin) {
  const ImGuiID kimlik = ImGui::GetID(giris.kimlik);
  EtkinAlan& etkin = etkin_alan();
  ImGuiInputTextState& durum = GImGui->InputTextState;
  const bool surdu = etkin.kimlik == kimlik && durum.ID == kimlik;
  YerTutucuEslemesi yeni;
  YerTutucuEslemesi& esleme = surdu ? etkin.esleme : yeni;
  if (surdu) esleme.birak_disinda(tutulanlar(durum, 0, 0, true));
  if (surdu && ImGui::IsKeyPressedMap(ImGuiKey_Escape)) ilk_metni_tazele(durum, etkin);
  YerTutucuEslemesi::Gizli gizli = esleme.gizle(metin);
  std::string& tampon = gizli.metin;

  ImGuiIO& io = ImGui::GetIO();
  const bool tek_satir = (giris.bayrak & ImGuiInputTextFlags_Multiline) == 0;
  ImGuiInputTextFlags bayrak = giris.bayrak | ImGuiInputTextFlags_CallbackResize;
  // A text with characters left without a stand-in is shown, but an edit would store U+FFFD.
  if (!gizli.tam) bayrak |= ImGuiInputTextFlags_ReadOnly;
  if (!tek_satir && yapistirma_karesi()) bayrak |= ImGuiInputTextFlags_AllowTabInput;
  AlanCagrisi cagri{&tampon,
                    &giris,
                    &esleme,
                    tek_satir,
                    !gizli.tam,
                    io.GetClipboardTextFn,
                    io.SetClipboardTextFn,
                    io.ClipboardUserData,
                    {},
                    {}};
  // The clipboard goes through the swap for as long as this field is drawn: ImGui pastes and
  // copies only inside the call of the active field.
  io.GetClipboardTextFn = panodan_al;
  io.SetClipboardTextFn = panoya_koy;
  io.ClipboardUserData = &cagri;
  bool degisti = ImGui::InputTextEx(giris.kimlik, giris.ipucu, tampon.data(),
                                    static_cast<int>(tampon.size()) + 1, giris.boyut, bayrak,
                                    alan_geri_cagrisi, &cagri);
  io.GetClipboardTextFn = cagri.pano_al;
  io.SetClipboardTextFn = cagri.pano_koy;
  io.ClipboardUserData = cagri.pano_verisi;
  if (cagri.gecmisi_sil && durum.ID == kimlik) gecmisi_sil(durum);

  // A paste may give the stand-ins of the characters it replaced to the new ones in the same
  // places; ImGui then sees the same buffer and reports no change, yet the text changed.
  if (degisti || cagri.yapistirildi) {
    tampon.resize(std::strlen(tampon.c_str()));
    std::string yeni_metin = esleme.ac(tampon);
    degisti = degisti || yeni_metin != metin;
    metin = std::move(yeni_metin);
  }
  if (!surdu && durum.ID == kimlik) {
    etkin.kimlik = kimlik;
    etkin.esleme = std::move(yeni);
    etkin.ilk_metin = etkin.esleme.ac(durum.InitialTextA.Data ? durum.InitialTextA.Data : "");
    if (!gizli.tam) durum_goster(std::string(DUZENLENEMEZ));
  }
  return degisti;
}
