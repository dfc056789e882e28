/*
 * Loads what the sharing window shows, using two independent requests: the room's members when a
 * room key is given, then the invitation history. Each failure is stored beside its own field, so
 * one failing request does not stop the other.
 */
#include "ortak/paylasim_bilgisi.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "hesap/hesap_api.h"
#include "model/metin.h"

using nlohmann::json;

namespace {

// "gecmis": the text elements of its "kisiler" array; a reply of another shape gives none.
Sonuc<std::vector<std::string>> davet_gecmisi_al(Depo& depo) {
  std::vector<std::string> kisiler;
  auto govde = hesap_api_sonucu_al(depo, "gecmis", json::object());
  if (!govde) return Hata(govde.hata());
  // A reply that is no object, or that lacks a "kisiler" array, gives an empty list rather than an
  // error. Non-string elements are skipped: ["a",3,"b"] gives "a" and "b".
  if (!govde->is_object()) return kisiler;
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
    if (uyeler)
      bilgi.uyeler = std::move(*uyeler);
    else
      bilgi.uyeler_hatasi = uyeler.hata();
  }
  // The history is asked for even when there is no room or the member read failed.
  auto kisiler = davet_gecmisi_al(depo);
  if (kisiler)
    bilgi.kisiler = std::move(*kisiler);
  else
    bilgi.kisiler_hatasi = kisiler.hata();
  return bilgi;
}
