#include "uygulama/sonraki_pencereler.h"

#include <imgui.h>

#include "arayuz/soluk_metin.h"
#include "pencereler/dugme.h"
#include "uygulama/sonraki_parcalar.h"

namespace {

void yok_satiri_ciz(const char* metin) { renkli_etiket_ciz(soluk_metin_olustur(metin)); }

void hata_satiri_ciz(const std::optional<std::string>& hata) {
  if (!hata) return;
  ImGui::PushStyleColor(ImGuiCol_Text, SIL_KIRMIZISI);
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(hata->c_str());
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
}

void vazgec_dugmesi(bool etkin, bool& acik) {
  ImGui::BeginDisabled(!etkin);
  if (yazi_dugmesi("Vazgeç")) acik = false;
  ImGui::EndDisabled();
}

}  // namespace

void esitleme_sifresi_formu_ciz(ArayuzBaglami&, bool, std::string&, std::string&, std::string&,
                                uint8_t&, std::optional<std::string>& hata, bool&) {
  yok_satiri_ciz(ESITLEME_YOK_METNI);
  hata_satiri_ciz(hata);
}

void esitleme_sifresi_dugmeleri_ciz(bool calisiyor, bool, bool&, bool& acik) {
  vazgec_dugmesi(!calisiyor, acik);
}

void kurtarma_kodu_metni_ciz(ArayuzBaglami&, const std::string& kod) {
  ImGui::TextUnformatted(kod.c_str());
}

void kurtarma_kodu_dugmeleri_ciz(const std::string&, Depo&, bool& acik) {
  if (yazi_dugmesi("Kaydettim")) acik = false;
}

void sifre_degistirme_formu_ciz(ArayuzBaglami&, std::string&, std::string&,
                                std::optional<std::string>& hata) {
  yok_satiri_ciz(ESITLEME_YOK_METNI);
  hata_satiri_ciz(hata);
}

void sifre_degistirme_dugmeleri_ciz(bool calisiyor, bool&, bool& acik) {
  vazgec_dugmesi(!calisiyor, acik);
}

std::optional<OdaAnahtari> katilma_icerigi_ciz(ArayuzBaglami&, std::string& baglanti) {
  metin_alani("##baglanti", baglanti, 0);
  yok_satiri_ciz(KATILMA_YOK_METNI);
  return std::nullopt;
}

void katilma_dugmeleri_ciz(const std::optional<OdaAnahtari>&, Komutlar&, bool& acik) {
  vazgec_dugmesi(true, acik);
}
