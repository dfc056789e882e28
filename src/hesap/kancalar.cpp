#include "hesap/kancalar.h"

#include <mutex>

namespace {

std::mutex& kanca_kilidi() {
  static std::mutex& k = *new std::mutex;
  return k;
}
HesapKancalari& kancalar() {
  static HesapKancalari& k = *new HesapKancalari;
  return k;
}

// A copy of one hook taken under the lock, so the call itself runs without it.
template <class F>
F kanca_al(F HesapKancalari::*alan) {
  std::lock_guard kilit(kanca_kilidi());
  return kancalar().*alan;
}

}  // namespace

void hesap_kancalarini_kur(HesapKancalari yeni) {
  std::lock_guard kilit(kanca_kilidi());
  kancalar() = std::move(yeni);
}

void kanca_ekrani_yenile() {
  if (auto f = kanca_al(&HesapKancalari::ekrani_yenile)) f();
}

void kanca_durum_goster(std::string metin) {
  if (auto f = kanca_al(&HesapKancalari::durum_goster)) f(std::move(metin));
}

void kanca_esitleme_calistir(Depo& depo) {
  if (auto f = kanca_al(&HesapKancalari::esitleme_calistir)) f(depo);
}

void kanca_oda_kapat_isi(std::shared_ptr<Depo> depo) {
  if (auto f = kanca_al(&HesapKancalari::oda_kapat_isi)) f(std::move(depo));
}
