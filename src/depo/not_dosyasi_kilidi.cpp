#include "depo/not_dosyasi_kilidi.h"

#include <string>

namespace {

// The mutex of one id, made when nobody holds one; entries whose mutex is gone are dropped then,
// so the map only grows with the notes locked at the same time.
std::shared_ptr<std::mutex> kilit_bul(Depo& depo, std::string_view kimlik) {
  std::lock_guard kilit(depo.dosya_kilitleri_kilidi);
  auto& harita = depo.dosya_kilitleri;
  if (auto it = harita.find(kimlik); it != harita.end()) {
    if (auto var = it->second.lock()) return var;
  }
  std::erase_if(harita, [](const auto& giris) { return giris.second.expired(); });
  auto yeni = std::make_shared<std::mutex>();
  harita.insert_or_assign(std::string(kimlik), yeni);
  return yeni;
}

}  // namespace

NotDosyasiKilidi not_dosyasi_kilitle(Depo& depo, std::string_view kimlik) {
  return NotDosyasiKilidi(kilit_bul(depo, kimlik));
}
