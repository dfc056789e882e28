#include "pencereler/ayarlar.h"

#include <string>

#include <imgui.h>

#include "arayuz/soluk_metin.h"
#include "depo/ayarlar.h"
#include "pencereler/dugme.h"
#include "pencereler/hesap_paneli.h"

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
      ayar_yaz(depo, "tema", tema_adi(deger));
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

void ayarlar_dugmeleri_ciz(const std::string& ad, Zemin zemin, Depo& depo, bool& acik) {
  if (yazi_dugmesi("Kaydet")) {
    ad_yaz(depo, ad);  // trims, keeps 24 characters, and writes nothing for a blank name
    ayar_yaz(depo, "zemin", zemin_adi(zemin));
    acik = false;
  }
  ImGui::SameLine();
  if (yazi_dugmesi("Vazgeç")) acik = false;
}

void ayarlar_icerigi_ciz(ArayuzBaglami& ui, Depo& depo, Komutlar& komutlar, bool& acik,
                         std::string& ad, Zemin& zemin, Tema& tema) {
  ImGui::Dummy(ImVec2(0, 8));
  ImGui::TextUnformatted("Adınız");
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
  ayarlar_dugmeleri_ciz(ad, zemin, depo, acik);
}
