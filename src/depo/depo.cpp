#include "depo/depo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "depo/dosya.h"
#include "model/json_metni.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Caller holds the settings lock.
std::error_code ayarlari_kaydet(Depo& depo) {
  return dosya_guvenli_yaz(ayar_dosyasi_yolu(depo), ayarlar_metni_yaz(depo.ayarlar));
}

// Every value in the map stays within the reading gate's depth limit, so each copy (ayar_oku) and
// each write of the file (nlohmann's copy and dump recurse) is bounded. A deeper value comes
// from no writer of this program; it is dropped and the key keeps its old value.
void ayari_koy(Depo& depo, std::string_view anahtar, json deger) {
  if (json_cok_derin_mi(deger, JSON_EN_DERIN - 1)) return;
  if (deger.is_null()) {
    if (auto it = depo.ayarlar.find(anahtar); it != depo.ayarlar.end()) depo.ayarlar.erase(it);
  } else {
    depo.ayarlar[std::string(anahtar)] = std::move(deger);
  }
}

}  // namespace

std::shared_ptr<Depo> depo_olustur(fs::path klasor, json ayarlar, VeriKoruma koruma) {
  auto depo = std::make_shared<Depo>();
  depo->klasor = std::move(klasor);
  if (ayarlar.is_object() && !json_cok_derin_mi(ayarlar)) depo->ayarlar = std::move(ayarlar);
  depo->veri_koruma = std::move(koruma);
  return depo;
}

std::error_code bekleyen_klasoru_esitle(Depo& depo) {
  if (!depo.not_klasoru_bekliyor.exchange(false)) return {};
  std::error_code e = klasoru_esitle(depo.klasor);
  if (e) depo.not_klasoru_bekliyor = true;
  return e;
}

fs::path not_klasoru_yolu(const fs::path& taban) { return taban / "notlar"; }

std::error_code not_klasoru_olustur(const fs::path& taban) {
  return klasor_olustur(not_klasoru_yolu(taban));
}

std::error_code klasor_yazma_hatasi(const fs::path& klasor) {
  const fs::path yol = klasor.empty() ? fs::path(".") : klasor;
  int fd = ::open(yol.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  // A file system without unnamed files answers EOPNOTSUPP (or EISDIR on older kernels).
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
    std::string sablon = (yol / ".velmor-yazma-XXXXXX").string();
    fd = ::mkostemp(sablon.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(sablon.c_str());
  }
  if (fd < 0) return {errno, std::system_category()};
  ::close(fd);
  return {};
}

json ayarlar_dosyasi_oku(const fs::path& taban) {
  std::optional<json> ayarlar = json_dosyasi_oku(taban / "ayarlar.json", json::value_t::object);
  return ayarlar ? std::move(*ayarlar) : json::object();
}

std::shared_ptr<Depo> depo_ac(const fs::path& taban, VeriKoruma koruma) {
  return depo_olustur(not_klasoru_yolu(taban), ayarlar_dosyasi_oku(taban), std::move(koruma));
}

fs::path ayar_dosyasi_yolu(const Depo& depo) {
  fs::path klasor = depo.klasor;
  if (!klasor.has_filename()) klasor = klasor.parent_path();  // "taban/notlar/"
  return klasor.parent_path() / "ayarlar.json";
}

std::string ayarlar_metni_yaz(const json& ayarlar) {
  // Text that is not valid UTF-8 would make dump throw and stop every later save; it is written
  // with U+FFFD in place of the bad bytes instead.
  return ayarlar.dump(2, ' ', false, json::error_handler_t::replace);
}

std::optional<json> ayar_oku(Depo& depo, std::string_view anahtar) {
  std::lock_guard kilit(depo.ayar_kilidi);
  auto it = depo.ayarlar.find(anahtar);
  if (it == depo.ayarlar.end()) return std::nullopt;
  return *it;
}

std::optional<std::string> ayar_metni_oku(Depo& depo, std::string_view anahtar) {
  std::lock_guard kilit(depo.ayar_kilidi);
  auto it = depo.ayarlar.find(anahtar);
  if (it == depo.ayarlar.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void ayar_yaz(Depo& depo, std::string_view anahtar, json deger) {
  std::lock_guard kilit(depo.ayar_kilidi);
  ayari_koy(depo, anahtar, std::move(deger));
  (void)ayarlari_kaydet(depo);
}

std::error_code ayar_degistir(Depo& depo, std::string_view anahtar,
                              const std::function<void(json&)>& degistir) {
  std::lock_guard kilit(depo.ayar_kilidi);
  auto it = depo.ayarlar.find(anahtar);
  // A copy, so that a throwing `degistir` leaves the map as it was.
  json deger = it == depo.ayarlar.end() ? json() : *it;
  degistir(deger);
  ayari_koy(depo, anahtar, std::move(deger));
  return ayarlari_kaydet(depo);
}
