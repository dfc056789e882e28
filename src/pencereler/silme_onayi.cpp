#include "pencereler/silme_onayi.h"

#include <string>

#include <imgui.h>

#include "arayuz/pencere_yardimcisi.h"
#include "arayuz/soluk_metin.h"
#include "depo/ana_anahtar.h"
#include "pencereler/dugme.h"

namespace {

constexpr std::string_view EK_ESITLEME =
    " Google hesabınızla eşitlenen öteki cihazlarınızdan ve web'den de silinir.";
constexpr std::string_view EK_BAGLANTI =
    " Paylaşım bağlantısı da herkes için kapatılır: bağlantıyla artık kimse katılamaz.";

}  // namespace

bool odasi_var_mi(const NotKaydi& kayit) {
  return kayit.oda.has_value() && kayit.oda_anahtari.has_value();
}

std::string_view silme_eki_sec(const NotKaydi& kayit, bool anahtarlik_m_var) {
  if (!odasi_var_mi(kayit) || !kayit.oda_sahibi) return {};
  if (kayit.paylasim_modu) return EK_BAGLANTI;
  return anahtarlik_m_var ? EK_ESITLEME : std::string_view{};
}

void silme_onayi_icerigi_ciz(SilmeOnayi& onay, Depo& depo, std::optional<SilmeKarari>& karar) {
  const bool oda = odasi_var_mi(onay.kayit);
  const bool anahtarlik = oda && ana_anahtar_var_mi(depo);
  std::string cumle = "\"" + onay.kayit.baslik + "\" bu bilgisayardan silinecek.";
  cumle += silme_eki_sec(onay.kayit, anahtarlik);
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(cumle.c_str());
  ImGui::PopTextWrapPos();

  if (oda && !onay.kayit.oda_sahibi) {
    onay_kutusu("Paylaşım bağlantısını herkes için kapat", onay.baglantiyi_kapat);
    if (!onay.baglantiyi_kapat) {
      renkli_etiket_ciz(soluk_metin_olustur("Ortak odadaki kopya diğer kişilerde kalır."));
    }
  }
  ImGui::Dummy(ImVec2(0, 6));

  if (tehlikeli_dugme("Sil")) {
    karar = onay.baglantiyi_kapat ? SilmeKarari::SIL_VE_KAPAT : SilmeKarari::SIL;
  }
  ImGui::SameLine();
  if (yazi_dugmesi("Vazgeç")) karar = SilmeKarari::VAZGEC;
}

std::optional<SilmeKarari> silme_onayi_goster(ArayuzBaglami& ui, SilmeOnayi& onay, Depo& depo) {
  std::optional<SilmeKarari> karar;
  const bool kapat = modal_pencere_goster(ui, "sil", "Not silinsin mi?", 400,
                                          [&] { silme_onayi_icerigi_ciz(onay, depo, karar); });
  if (!karar && kapat) karar = SilmeKarari::VAZGEC;
  return karar;
}
