#include "pencereler/ayarlar.h"

#include <climits>
#include <string>

#include <imgui.h>

#include "arayuz/durum_mesaji.h"
#include "arayuz/soluk_metin.h"
#include "depo/ayarlar.h"
#include "model/metin.h"
#include "pencereler/dugme.h"
#include "pencereler/hesap_paneli.h"

namespace {

// The name field's baseline: the display name the field was last given. While the field still
// holds it (the user has not edited the name), the field follows the stored display name, which a
// sign-in finished meanwhile may have set; "Kaydet" writes only a name that differs from it, so a
// save never puts back a name the user did not type. Kept across frames (UI thread).
std::string& ad_tabani() {
  static std::string& t = *new std::string;
  return t;
}

// The stored display name as the field would hold it (the field keeps 24 characters).
std::string kayitli_ad(Depo& depo) {
  return std::string(ilk_karakterler(gorunen_ad_bul(depo), AD_EN_COK_KARAKTER));
}

// Before the field is drawn. A drawing that does not follow one in the previous frame is a new
// opening of the window: `ad` (the name it opened with) becomes the baseline.
// The frame of the last drawing is kept in the window's ImGui storage, so a new UI context
// starts afresh too.
void ad_alanini_guncelle(std::string& ad, Depo& depo) {
  std::string& taban = ad_tabani();
  ImGuiStorage* hafiza = ImGui::GetStateStorage();
  const ImGuiID anahtar = ImGui::GetID("##ad_tabani_karesi");
  const int kare = ImGui::GetFrameCount();
  const int son = hafiza->GetInt(anahtar, INT_MIN);
  if (son != kare - 1 && son != kare) taban = ilk_karakterler(ad, AD_EN_COK_KARAKTER);
  hafiza->SetInt(anahtar, kare);
  if (ad != taban) return;  // edited: the user's text stays
  std::string simdiki = kayitli_ad(depo);
  if (simdiki != taban) ad = taban = std::move(simdiki);
}

}  // namespace

const char* tema_adi(Tema tema) {
  switch (tema) {
    case Tema::ACIK: return "ACIK";
    case Tema::KOYU: return "KOYU";
    case Tema::SISTEM: break;
  }
  return "SISTEM";
}

void tema_secimi_ciz(ArayuzBaglami& ui, Tema& tema, Depo& depo) {
  ImGui::PushID("tema");
  bool ilk = true;
  for (const auto& [etiket, deger] : TEMA_ADLARI) {
    if (!ilk) ImGui::SameLine();
    ilk = false;
    if (secim_etiketi(etiket, tema == deger)) {
      tema = deger;
      kaydedilemedi_goster(ayar_yaz(depo, "tema", tema_adi(deger)));
      tema_tercihi_ayarla(deger);
      ui.yenile();
    }
  }
  ImGui::PopID();
}

void zemin_secimi_ciz(Zemin& zemin) {
  ImGui::PushID("zemin");
  for (size_t i = 0; i < ZEMIN_ADLARI.size(); ++i) {
    if (i > 0) ImGui::SameLine();
    const auto deger = static_cast<Zemin>(i);
    const std::string etiket(ZEMIN_ADLARI[i]);
    if (secim_etiketi(etiket.c_str(), zemin == deger)) zemin = deger;
  }
  ImGui::PopID();
}

void ayarlar_dugmeleri_ciz(const std::string& ad, bool ad_degisti, Zemin zemin, Depo& depo,
                           bool& acik) {
  if (yazi_dugmesi("Kaydet")) {
    // ad_yaz trims, keeps 24 characters, and writes nothing for a blank name.
    std::error_code hata = ad_degisti ? ad_yaz(depo, ad) : std::error_code();
    if (std::error_code z = ayar_yaz(depo, "zemin", zemin_adi(zemin))) hata = z;
    // Not saved (a full disk): said, and the window stays for another try.
    kaydedilemedi_goster(hata);
    acik = static_cast<bool>(hata);
  }
  ImGui::SameLine();
  if (yazi_dugmesi("Vazgeç")) acik = false;
}

void ayarlar_icerigi_ciz(ArayuzBaglami& ui, Depo& depo, Komutlar& komutlar, bool& acik,
                         std::string& ad, Zemin& zemin, Tema& tema) {
  ImGui::Dummy(ImVec2(0, 8));
  ImGui::TextUnformatted("Adınız");
  ad_alanini_guncelle(ad, depo);
  metin_alani("##gorunen_ad", ad, AD_EN_COK_KARAKTER);
  renkli_etiket_ciz(soluk_metin_olustur("Ortak çalışmada imlecinizin yanında görünür"));
  ImGui::Dummy(ImVec2(0, 8));
  ImGui::TextUnformatted("Görünüm");  // ImGui's text colour is its strongest one
  tema_secimi_ciz(ui, tema, depo);
  ImGui::Dummy(ImVec2(0, 4));
  ImGui::TextUnformatted("Yeni notlarda kâğıt");
  zemin_secimi_ciz(zemin);
  ImGui::Dummy(ImVec2(0, 6));
  ImGui::Separator();
  hesap_paneli_ciz(ui, depo, komutlar);
  ImGui::Dummy(ImVec2(0, 8));
  ayarlar_dugmeleri_ciz(ad, ad != ad_tabani(), zemin, depo, acik);
}
