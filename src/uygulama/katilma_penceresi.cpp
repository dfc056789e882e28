#include "uygulama/katilma_penceresi.h"

#include <cfloat>

#include <imgui.h>
#include <imgui_internal.h>

#include "arayuz/dugmeler.h"
#include "arayuz/metin_girisi.h"
#include "hesap/sunucu.h"
#include "model/metin.h"
#include "pencereler/dugme.h"

namespace {

struct AlanVerisi {
  float genislik;  // room for one line of text, points
};

// ImGui 1.86's multi-line field does not wrap: a pasted message was one long line scrolled to its
// end, its start clipped on the left. Every line wider than the field is broken at its last space
// that fits, turned into a line break (the same length, so the cursor stays). A word longer than a
// line (the link itself) stays whole, or it would no longer be recognised.
void satirlari_sar(ImGuiInputTextCallbackData* veri, float genislik) {
  char* const metin = veri->Buf;
  const int uzunluk = veri->BufTextLen;
  int satir_basi = 0;
  int son_bosluk = -1;
  for (int i = 0; i < uzunluk; ++i) {
    if (metin[i] == '\n') {
      satir_basi = i + 1;
      son_bosluk = -1;
      continue;
    }
    const float g = ImGui::CalcTextSize(metin + satir_basi, metin + i + 1).x;
    if (g > genislik && son_bosluk >= 0) {
      metin[son_bosluk] = '\n';
      veri->BufDirty = true;
      satir_basi = son_bosluk + 1;
      son_bosluk = -1;
    }
    if (metin[i] == ' ') son_bosluk = i;
  }
}

// Wraps long lines after each edit.
int alan_geri_cagrisi(ImGuiInputTextCallbackData* veri) {
  satirlari_sar(veri, static_cast<AlanVerisi*>(veri->UserData)->genislik);
  return 0;
}

// A multi-line field three text rows high across the available width, with a hint while it is
// empty. ImGui 1.86 gives hints to single-line fields only, so it goes through InputTextEx.
void baglanti_alani(std::string& baglanti) {
  static const std::string ipucu = std::string(SUNUCU_ADRESI) + "/#…";
  const ImGuiStyle& stil = ImGui::GetStyle();
  const ImVec2 boyut(-FLT_MIN, ImGui::GetTextLineHeight() * 3 + stil.FramePadding.y * 2);
  // The text area inside the frame, less room for the vertical scroll bar.
  AlanVerisi alan{ImGui::GetContentRegionAvail().x - 2 * stil.FramePadding.x -
                  stil.ScrollbarSize};
  MetinGirisi giris;
  giris.kimlik = "##baglanti";
  giris.ipucu = ipucu.c_str();
  giris.boyut = boyut;
  giris.bayrak =
      ImGuiInputTextFlags{ImGuiInputTextFlags_Multiline} | ImGuiInputTextFlags_CallbackEdit;
  giris.geri_cagri = alan_geri_cagrisi;
  giris.kullanici_verisi = &alan;
  metin_girisi(giris, baglanti);
  if (DUGME_IZLERI) {
    dugme_izi_ekle({"##baglanti", std::nullopt, ImGui::GetItemRectMin(), ImGui::GetItemRectMax()});
  }
}

}  // namespace

KatilmaCozumu katilma_metni_coz(std::string_view baglanti) {
  KatilmaCozumu c;
  c.anahtar = oda_baglantisi_bul(baglanti);
  c.taninmadi = !c.anahtar && !bosluk_kirp(baglanti).empty();
  return c;
}

std::optional<OdaAnahtari> katilma_icerigi_ciz(ArayuzBaglami&, std::string& baglanti) {
  ImGui::TextUnformatted("Arkadaşınızın gönderdiği bağlantıyı yapıştırın (Ctrl+V).");
  baglanti_alani(baglanti);
  KatilmaCozumu c = katilma_metni_coz(baglanti);
  if (c.taninmadi) {
    ImGui::PushStyleColor(ImGuiCol_Text, SIL_KIRMIZISI);
    ImGui::TextUnformatted(TANINMADI_METNI);
    ImGui::PopStyleColor();
  }
  return std::move(c.anahtar);
}

void katilma_dugmeleri_ciz(const std::optional<OdaAnahtari>& anahtar, Komutlar& komutlar,
                           bool& acik) {
  ImGui::BeginDisabled(!anahtar);
  if (yazi_dugmesi("Katıl") && anahtar) {
    komutlar.push_back(komut::OdayaKatil{*anahtar});
    acik = false;
  }
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (yazi_dugmesi("Vazgeç")) acik = false;
}
