#include "hesap/kancalar.h"

#include "hesap/korunan_deger.h"

namespace {

// A copy of one hook taken under the lock, so the call itself runs without it.
template <class F>
F kanca_al(F HesapKancalari::*alan) {
  return korunan_deger<HesapKancalari>().oku().*alan;
}

}  // namespace

void hesap_kancalarini_kur(HesapKancalari yeni) {
  korunan_deger<HesapKancalari>().yaz(std::move(yeni));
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
