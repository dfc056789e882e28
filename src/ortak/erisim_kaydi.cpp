#include "ortak/erisim_kaydi.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

constexpr const char* ERISIMSIZ_ODALAR = "erisimsiz_odalar";

std::string simdiki_hesap(Depo& depo) { return ayar_metni_oku(depo, "hesap_kimlik").value_or(""); }

}  // namespace

std::set<std::string> erisimi_kesik_odalar(Depo& depo) {
  std::set<std::string> odalar;
  const std::optional<json> kayit = ayar_oku(depo, ERISIMSIZ_ODALAR);
  if (!kayit || !kayit->is_object()) return odalar;
  const std::string hesap = simdiki_hesap(depo);
  for (const auto& [oda, kimin] : kayit->items()) {
    if (kimin.is_string() && kimin.get_ref<const std::string&>() == hesap) odalar.insert(oda);
  }
  return odalar;
}

bool oda_erisimi_kesik_mi(Depo& depo, std::string_view oda) {
  return erisimi_kesik_odalar(depo).contains(std::string(oda));
}

void oda_erisimi_kesildi(Depo& depo, std::string_view oda) {
  const std::string hesap = simdiki_hesap(depo);
  ayar_degistir(depo, ERISIMSIZ_ODALAR, [&](json& deger) {
    if (!deger.is_object()) deger = json::object();
    deger[std::string(oda)] = hesap;
  });
}

void oda_erisimini_unut(Depo& depo, std::string_view oda) {
  if (!ayar_oku(depo, ERISIMSIZ_ODALAR)) return;  // nothing to forget: no write
  ayar_degistir(depo, ERISIMSIZ_ODALAR, [&](json& deger) {
    if (!deger.is_object()) return;
    deger.erase(std::string(oda));
    if (deger.empty()) deger = nullptr;  // null removes the key
  });
}
