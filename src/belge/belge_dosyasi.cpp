#include "belge/belge_dosyasi.h"

#include <new>
#include <optional>
#include <utility>

#include "depo/dosya.h"
#include "depo/not_yolu.h"
#include "model/metin.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

void ogeleri_oku(const json* ogeler, Belge& b) {
  if (!ogeler || !ogeler->is_array()) return;
  for (const json& e : *ogeler) {
    std::optional<Oge> o = oge_json_oku(e);
    if (o) b.ogeler.insert_or_assign(o->kimlik, std::move(*o));
  }
}

// Only ids of loaded items: a dirty id without an item has nothing to send.
void kirliyi_oku(const json* kirli, Belge& b) {
  if (!kirli || !kirli->is_array()) return;
  for (const json& e : *kirli) {
    if (e.is_string() && b.ogeler.count(e.get_ref<const std::string&>())) {
      b.kirli.insert(e.get<std::string>());
    }
  }
}

Belge belge_nesnesinden(const json& j) {
  Belge b;
  ogeleri_oku(json_alani(j, "ogeler"), b);
  b.seq = int64_oku(json_alani(j, "seq")).value_or(0);
  kirliyi_oku(json_alani(j, "kirli"), b);
  return b;
}

}  // namespace

Belge belge_yukle(const fs::path& klasor, std::string_view kimlik) {
  const std::optional<fs::path> yol = not_dosyasi_yolu(klasor, kimlik);
  if (!yol) return {};
  const std::optional<json> j = json_dosyasi_oku(*yol, json::value_t::object);
  if (!j) return {};
  try {
    return belge_nesnesinden(*j);
  } catch (const std::bad_alloc&) {
    bozuk_dosyayi_ayir(*yol);  // too large for memory: unreadable, kept from the next save
    return {};
  }
}

std::string belge_json_yaz(const Belge& b) {
  json kirli = json::array();
  for (const std::string& k : b.kirli) kirli.push_back(k);
  json ogeler = json::array();
  ogeler.get_ref<json::array_t&>().reserve(b.ogeler.size());
  for (const auto& [kimlik, oge] : b.ogeler) ogeler.push_back(oge_json_yaz(oge));

  json j = json::object();
  j["kirli"] = std::move(kirli);
  j["ogeler"] = std::move(ogeler);
  j["seq"] = b.seq;
  // Texts from input methods may carry broken UTF-8; nlohmann's default (strict) dump would
  // throw on them. Replacing such bytes with U+FFFD keeps the file valid and loadable.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::error_code belge_dosyasi_yaz(const fs::path& klasor, std::string_view kimlik,
                                  std::string_view metin) {
  const std::optional<fs::path> yol = not_dosyasi_yolu(klasor, kimlik);
  if (!yol) return std::make_error_code(std::errc::invalid_argument);
  return dosya_guvenli_yaz(*yol, metin);
}
