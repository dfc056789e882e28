#include "pencereler/anahtarlik_pencereleri.h"

#include <cfloat>
#include <string_view>

#include <imgui.h>
#include <imgui_internal.h>

#include "arayuz/dugmeler.h"
#include "arayuz/durum_mesaji.h"
#include "arayuz/metin_girisi.h"
#include "arayuz/soluk_metin.h"
#include "model/metin.h"
#include "pencereler/dugme.h"
#include "platform/yazi_tipi.h"

namespace {

// [BOLUM] pieces shared by the windows

constexpr float KOD_YAZI_BOYUTU = 18;

// A paragraph wrapped at the window's edge.
void sarili_metin_ciz(const char* metin) {
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(metin);
  ImGui::PopTextWrapPos();
}

// A recovery code in its display form, in the monospace face.
void kurtarma_kodu_ciz(const std::string& kod) {
  ImGui::PushFont(yazi_tipi(KOD_YAZI_BOYUTU, true));
  ImGui::TextUnformatted(kod.c_str());
  ImGui::PopFont();
}

// Cuts ImGui's own edit buffer as the text is typed or pasted: while the field is active ImGui
// 1.86 shows that buffer, and would put a longer text back into `metin` at the next key press.
int sifre_sinirina_kes(ImGuiInputTextCallbackData* veri) {
  const std::string_view metin(veri->Buf, static_cast<size_t>(veri->BufTextLen));
  const size_t kalan = ilk_karakterler(metin, SIFRE_EN_COK_KARAKTER).size();
  if (kalan < metin.size()) {
    veri->DeleteChars(static_cast<int>(kalan), static_cast<int>(metin.size() - kalan));
  }
  return 0;
}

void hata_satiri_ciz(const std::optional<std::string>& hata) {
  if (hata) renkli_etiket_ciz({*hata, SIL_KIRMIZISI});
}

// While a job runs: what it waits for, and why the window cannot be closed meanwhile (the job's
// result, a recovery code among them, must reach the window).
void bekleme_satiri_ciz(const char* beklenen) {
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(beklenen);
  ImGui::PopTextWrapPos();
  renkli_etiket_ciz(soluk_metin_olustur("Yanıt gelene kadar bu pencere kapatılamaz."));
}

// The first button (submit) and "Vazgeç", both disabled while a job runs, under the line that
// says what the job waits for (`beklenen`).
void onay_dugmeleri_ciz(const char* etiket, const char* beklenen, bool calisiyor, bool& gonder,
                        bool& acik) {
  if (calisiyor) bekleme_satiri_ciz(beklenen);
  ImGui::BeginDisabled(calisiyor);
  if (yazi_dugmesi(calisiyor ? "Bekleyin…" : etiket)) gonder = true;
  ImGui::SameLine();
  if (yazi_dugmesi("Vazgeç")) acik = false;
  ImGui::EndDisabled();
}

bool enter_basildi() { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false); }

// A field of the form that Enter left in this frame: `birakildi` is what the field reported.
bool enterla_birakildi(bool birakildi) { return birakildi && enter_basildi(); }

// The window helper reports any click on the dimmed backdrop as a close request, and the dialog
// host then drops the window with what was typed into it. While a field of this window holds
// text, such a click is taken out of this frame's input before the helper looks at it (the
// content is drawn first), so it does nothing at all; Escape and "Vazgeç" still close. ImGui
// 1.86 tells a click by a zero hold time as well as by MouseClicked, so both are cleared.
void disari_tiklamayi_yut(bool yazi_var) {
  if (!yazi_var || !ImGui::IsMouseClicked(ImGuiMouseButton_Left)) return;
  const ImGuiWindow* pencere = ImGui::GetCurrentWindow()->RootWindow;
  const ImVec2 sag_alt(pencere->Pos.x + pencere->Size.x, pencere->Pos.y + pencere->Size.y);
  if (ImGui::IsMouseHoveringRect(pencere->Pos, sag_alt, false)) return;
  ImGuiIO& io = ImGui::GetIO();
  io.MouseClicked[ImGuiMouseButton_Left] = false;
  io.MouseDoubleClicked[ImGuiMouseButton_Left] = false;
  io.MouseDownDuration[ImGuiMouseButton_Left] = FLT_MIN;
}

// A link-like label in the theme's link colour; true when clicked.
bool baglanti_ciz(const char* etiket) {
  ImGui::PushStyleColor(ImGuiCol_Text, baglanti_rengi());
  const bool tik = secim_etiketi(etiket, false);
  ImGui::PopStyleColor();
  return tik;
}

// The warning of the sign-out's recovery-code window and the codes it drops, or the line that a
// code kept here cannot be read now.
void cikis_kodlarini_ciz(const std::vector<std::string>& kodlar, bool okunamadi) {
  if (!kodlar.empty()) {
    sarili_metin_ciz(
        "Velmor şifrenizin kurulumu yarım kaldığı için kurtarma kodunuz yalnız bu bilgisayarda "
        "saklı. Oturumu kapatınca buradan silinir ve bir daha gösterilmez. Velmor şifrenizi "
        "unutursanız notlarınıza yalnız bu kodla ulaşabilirsiniz; güvenli bir yere yazın.");
    ImGui::Dummy(ImVec2(0, 8));
    for (const std::string& kod : kodlar) kurtarma_kodu_ciz(kod);
  }
  if (okunamadi) {
    sarili_metin_ciz(
        "Bu bilgisayarda saklanan bir kurtarma kodu, anahtar deposu şu an yanıt vermediği ya da "
        "kilitli olduğu için okunamıyor; oturumu kapatınca silinir. Notlarınız Velmor şifrenizle "
        "açılmaya devam eder.");
  }
  ImGui::Dummy(ImVec2(0, 4));
}

// "Kopyala" and "Kaydettim" under the codes, or "Yine de oturumu kapat" without one; true when the
// sign-out was confirmed.
bool cikis_onayi_ciz(const std::vector<std::string>& kodlar, bool& acik) {
  if (kodlar.empty()) return yazi_dugmesi("Yine de oturumu kapat");
  std::string hepsi;
  for (const std::string& kod : kodlar) hepsi += (hepsi.empty() ? "" : "\n") + kod;
  return kurtarma_kodu_dugmeleri_ciz(hepsi, acik);
}

// "Şifremi unuttum": switches the window to the recovery code from the next frame.
void unuttum_baglantisi_ciz(std::string& sifre, uint8_t& kip, std::optional<std::string>& hata) {
  if (!baglanti_ciz("Şifremi unuttum")) return;
  kip = KIP_KURTARMA;
  sifre.clear();
  hata.reset();
}

// "Şifremi hatırladım", the way back from the recovery code: the password mode from the next
// frame, with the new-password fields and the error line emptied (the typed code stays, for a
// change of mind).
void hatirladim_baglantisi_ciz(std::string& sifre, std::string& sifre_tekrar, uint8_t& kip,
                               std::optional<std::string>& hata) {
  if (!baglanti_ciz("Şifremi hatırladım")) return;
  kip = KIP_SIFRE;
  sifre.clear();
  sifre_tekrar.clear();
  hata.reset();
}

// The password fields of the mode; true when Enter left one of them in this frame.
bool sifre_alanlari_ciz(bool yeni_sifre, std::string& sifre, std::string& sifre_tekrar) {
  if (!yeni_sifre) return enterla_birakildi(sifre_alani_ciz(sifre, "Velmor şifresi"));
  const bool ilk = enterla_birakildi(sifre_alani_ciz(sifre, "Yeni şifre (en az 8 karakter)"));
  return enterla_birakildi(sifre_alani_ciz(sifre_tekrar, "Şifre (yeniden)")) || ilk;
}

}  // namespace

// [BOLUM] password field

bool sifre_alani_ciz(std::string& metin, const char* baslik) {
  ImGui::TextUnformatted(baslik);
  const std::string kimlik = std::string("##") + baslik;
  ImGui::SetNextItemWidth(-FLT_MIN);
  MetinGirisi giris;
  giris.kimlik = kimlik.c_str();
  giris.bayrak = ImGuiInputTextFlags_Password | ImGuiInputTextFlags_CallbackEdit;
  giris.geri_cagri = sifre_sinirina_kes;
  metin_girisi(giris, metin);
  const bool birakildi = ImGui::IsItemDeactivated();
  if (DUGME_IZLERI) {
    dugme_izi_ekle({kimlik, std::nullopt, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), true,
                    false});
  }
  metin.resize(ilk_karakterler(metin, SIFRE_EN_COK_KARAKTER).size());
  return birakildi;
}

// [BOLUM] sync password window

void esitleme_sifresi_formu_ciz(ArayuzBaglami&, bool kur, std::string& sifre,
                                std::string& sifre_tekrar, std::string& kurtarma_kodu,
                                uint8_t& kip, std::optional<std::string>& hata, bool& gonder,
                                bool calisiyor, bool& acik) {
  const bool kurtarma = !kur && kip == KIP_KURTARMA;
  // The create form gave way to the open form under the window (the account turned out to hold
  // a keyring already): the new password typed twice is not that keyring's, so the open form
  // starts empty. The open mode never fills the repeat field otherwise.
  if (!kur && !kurtarma && !sifre_tekrar.empty()) {
    sifre.clear();
    sifre_tekrar.clear();
  }
  disari_tiklamayi_yut(!sifre.empty() || !sifre_tekrar.empty() || !kurtarma_kodu.empty());
  if (kur) {
    renkli_etiket_ciz(soluk_metin_olustur(
        "Notlarınızın anahtarları bu şifreyle bilgisayarınızda şifrelenip hesabınızda saklanır; "
        "sunucu ve Google notlarınızı okuyamaz. Web'de ve yeni cihazlarda bu şifre sorulur. "
        "Bütün notlarınız şifreli olarak eşitlenir."));
    ImGui::Dummy(ImVec2(0, 6));
  }
  bool enter = false;
  if (kurtarma) {
    ImGui::TextUnformatted("Kurtarma kodu");
    metin_alani("##kurtarma_kodu", kurtarma_kodu, KURTARMA_KODU_EN_COK_KARAKTER);
    enter = enterla_birakildi(ImGui::IsItemDeactivated());
  }
  enter = sifre_alanlari_ciz(kur || kurtarma, sifre, sifre_tekrar) || enter;
  // Enter submits once every field of the mode holds something; the checks are the host's.
  const bool tamam = !sifre.empty() && ((!kur && !kurtarma) || !sifre_tekrar.empty()) &&
                     (!kurtarma || !kurtarma_kodu.empty());
  if (enter && tamam) gonder = true;
  hata_satiri_ciz(hata);
  if (!kur && !kurtarma) unuttum_baglantisi_ciz(sifre, kip, hata);
  if (kurtarma) hatirladim_baglantisi_ciz(sifre, sifre_tekrar, kip, hata);
  ImGui::Dummy(ImVec2(0, 6));
  esitleme_sifresi_dugmeleri_ciz(calisiyor, kur, gonder, acik, kurtarma);
}

void esitleme_sifresi_dugmeleri_ciz(bool calisiyor, bool kur, bool& gonder, bool& acik,
                                    bool kurtarma) {
  const char* beklenen = kur        ? "Velmor şifresi sunucuya kaydediliyor…"
                         : kurtarma ? "Kurtarma koduyla açılıyor, yeni şifre sunucuya kaydediliyor…"
                                    : "Notlarınız sunucudan alınıp açılıyor…";
  onay_dugmeleri_ciz(kur ? "Oluştur" : "Aç", beklenen, calisiyor, gonder, acik);
}

// [BOLUM] recovery-code window

bool kurtarma_kodu_metni_ciz(ArayuzBaglami&, const std::string& kod, bool& acik, bool belirsiz) {
  ImGui::PushTextWrapPos(0.0f);
  if (belirsiz) {
    ImGui::TextUnformatted(
        "Sunucudan kesin yanıt gelmedi: Velmor şifreniz kaydedilmiş olabilir. Öyleyse şifrenizi "
        "unutursanız notlarınıza yalnız bu kodla ulaşabilirsiniz; güvenli bir yere yazın. "
        "Kurulumu bitirmek için bağlantı gelince eşitlemeyi yeniden açın.");
  } else {
    ImGui::TextUnformatted(
        "Velmor şifrenizi unutursanız notlarınıza yalnız bu kodla ulaşabilirsiniz. Güvenli bir "
        "yere yazın; bir daha gösterilmez.");
  }
  ImGui::PopTextWrapPos();
  ImGui::Dummy(ImVec2(0, 8));
  kurtarma_kodu_ciz(kod);
  ImGui::Dummy(ImVec2(0, 4));
  return kurtarma_kodu_dugmeleri_ciz(kod, acik);
}

bool kurtarma_kodu_dugmeleri_ciz(const std::string& kod, bool& acik) {
  if (yazi_dugmesi("Kopyala")) {
    ImGui::SetClipboardText(kod.c_str());
    durum_metni_goster("Kopyalandı");
  }
  ImGui::SameLine();
  if (!yazi_dugmesi("Kaydettim")) return false;
  acik = false;
  return true;
}

bool cikis_kodlari_metni_ciz(ArayuzBaglami&, const std::vector<std::string>& kodlar,
                             bool okunamadi, bool okunuyor, bool& acik) {
  bool onay = false;
  if (okunuyor) {
    sarili_metin_ciz("Bu bilgisayarda saklanan kurtarma kodunuz okunuyor…");
  } else {
    cikis_kodlarini_ciz(kodlar, okunamadi);
    onay = cikis_onayi_ciz(kodlar, acik);
    ImGui::SameLine();
  }
  if (yazi_dugmesi("Vazgeç")) acik = false;
  return onay;
}

// [BOLUM] change-password window

void sifre_degistirme_formu_ciz(ArayuzBaglami&, std::string& yeni, std::string& yeni_tekrar,
                                std::optional<std::string>& hata, bool& gonder, bool calisiyor,
                                bool& acik) {
  disari_tiklamayi_yut(!yeni.empty() || !yeni_tekrar.empty());
  const bool ilk = enterla_birakildi(sifre_alani_ciz(yeni, "Yeni şifre (en az 8 karakter)"));
  const bool ikinci = enterla_birakildi(sifre_alani_ciz(yeni_tekrar, "Yeni şifre (yeniden)"));
  // As in the sync password window: Enter submits once both fields hold something.
  if ((ilk || ikinci) && !yeni.empty() && !yeni_tekrar.empty()) gonder = true;
  hata_satiri_ciz(hata);
  sifre_degistirme_dugmeleri_ciz(calisiyor, gonder, acik);
}

void sifre_degistirme_dugmeleri_ciz(bool calisiyor, bool& gonder, bool& acik) {
  onay_dugmeleri_ciz("Değiştir", "Yeni şifre sunucuya kaydediliyor…", calisiyor, gonder, acik);
}
