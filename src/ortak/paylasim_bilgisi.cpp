#include "ortak/paylasim_bilgisi.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "hesap/hesap_api.h"
#include "model/metin.h"

using nlohmann::json;

namespace {

// "gecmis": the text elements of its "kisiler" array; any failure or another shape gives none.
std::vector<std::string> davet_gecmisi_al(Depo& depo, bool& yanitsiz) {
  std::vector<std::string> kisiler;
  auto govde = hesap_api_sonucu_al(depo, "gecmis", json::object());
  if (!govde && govde.hata() == BAGLANTI_YOK_METNI) yanitsiz = true;
  if (!govde || !govde->is_object()) return kisiler;
  const json* liste = json_alani(*govde, "kisiler");
  if (!liste || !liste->is_array()) return kisiler;
  for (const json& e : *liste) {
    if (e.is_string()) kisiler.push_back(e.get<std::string>());
  }
  return kisiler;
}

}  // namespace

PaylasimBilgisi paylasim_bilgisi_al(Depo& depo, const std::optional<OdaAnahtari>& oda) {
  PaylasimBilgisi bilgi;
  if (oda) {
    auto uyeler = uyeler_al(depo, *oda);
    if (uyeler) bilgi.uyeler = std::move(*uyeler);
    if (!uyeler && uyeler.hata() == BAGLANTI_YOK_METNI) bilgi.yanitsiz = true;
  }
  bilgi.kisiler = davet_gecmisi_al(depo, bilgi.yanitsiz);
  return bilgi;
}
