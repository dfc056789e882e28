#include "sifre/muhur.h"

#include <algorithm>
#include <cstdlib>

#include "sifre/openssl_yardim.h"
#include "model/taban64.h"
#include "model/metin.h"

namespace {

constexpr size_t EK_BOYU = MUHUR_NONCE_BOYU + MUHUR_ETIKET_BOYU;
// Texts that decode to more than this are refused before any work: GCM encrypts at most
// 2^36 - 32 bytes in one message, so no seal comes near it.
constexpr uint64_t EN_UZUN_COZULMUS = (uint64_t{1} << 36) + 44;
// EVP_*Update takes an int length; larger inputs go in slices.
constexpr size_t DILIM = size_t{1} << 30;

using Donustur = int (*)(EVP_CIPHER_CTX*, unsigned char*, int*, const unsigned char*, int);

// Runs the cipher over `girdi` into `cikti` (same length) in int-sized slices.
bool dilim_dilim(EVP_CIPHER_CTX* ctx, Donustur islem, std::span<const uint8_t> girdi, uint8_t* cikti) {
  for (size_t i = 0; i < girdi.size(); i += DILIM) {
    const int boy = static_cast<int>(std::min(DILIM, girdi.size() - i));
    int yazilan = 0;
    if (islem(ctx, cikti + i, &yazilan, girdi.data() + i, boy) != 1 || yazilan != boy) return false;
  }
  return true;
}

// One AES-256-GCM context per thread, re-keyed for every seal and open. A context made per call
// allocates OpenSSL's cipher state again each time; passing no cipher to EVP_*Init_ex2 keeps
// the state the first call made and only sets the key, the nonce and the direction, which also
// clears everything a previous message left (tag, counters, a failed check).
EVP_CIPHER_CTX* gcm_baglami() {
  thread_local const OpensslPtr<EVP_CIPHER_CTX> ctx = [] {
    OpensslPtr<EVP_CIPHER_CTX> yeni(EVP_CIPHER_CTX_new());
    if (!yeni || EVP_EncryptInit_ex2(yeni.get(), aes_gcm_algoritmasi(), nullptr, nullptr, nullptr) != 1) {
      kitaplik_coktu("AES-256-GCM bağlamı");
    }
    return yeni;
  }();
  return ctx.get();
}

}  // namespace

std::string veri_sifrele(const Anahtar& anahtar, std::span<const uint8_t> veri,
                         const RastgeleKaynak& kaynak) {
  const std::vector<uint8_t> nonce = kaynak(MUHUR_NONCE_BOYU);
  if (nonce.size() != MUHUR_NONCE_BOYU) std::abort();  // a byte source that short-changes is a bug
  std::vector<uint8_t> bayt(EK_BOYU + veri.size());
  std::copy(nonce.begin(), nonce.end(), bayt.begin());

  EVP_CIPHER_CTX* ctx = gcm_baglami();
  int son = 0;
  uint8_t* sifreli = bayt.data() + MUHUR_NONCE_BOYU;
  if (EVP_EncryptInit_ex2(ctx, nullptr, anahtar.data(), nonce.data(), nullptr) != 1 ||
      !dilim_dilim(ctx, EVP_EncryptUpdate, veri, sifreli) ||
      EVP_EncryptFinal_ex(ctx, sifreli + veri.size(), &son) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, MUHUR_ETIKET_BOYU, sifreli + veri.size()) != 1) {
    kitaplik_coktu("AES-256-GCM şifreleme");
  }
  return taban64_yaz(bayt);
}

Sonuc<std::vector<uint8_t>> veri_coz(const Anahtar& anahtar, std::string_view metin) {
  std::optional<std::vector<uint8_t>> bayt = taban64_coz(bosluk_kirp(metin));
  if (!bayt) return Hata("base64");
  if (bayt->size() < EK_BOYU + 1) return Hata("kısa");
  if (bayt->size() > EN_UZUN_COZULMUS) return Hata("çözülemedi");

  const std::span<const uint8_t> tum(*bayt);
  const auto nonce = tum.first(MUHUR_NONCE_BOYU);
  const auto sifreli = tum.subspan(MUHUR_NONCE_BOYU, tum.size() - EK_BOYU);
  std::array<uint8_t, MUHUR_ETIKET_BOYU> etiket;
  std::copy(tum.end() - MUHUR_ETIKET_BOYU, tum.end(), etiket.begin());

  std::vector<uint8_t> acik(sifreli.size());
  EVP_CIPHER_CTX* ctx = gcm_baglami();
  if (EVP_DecryptInit_ex2(ctx, nullptr, anahtar.data(), nonce.data(), nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, MUHUR_ETIKET_BOYU, etiket.data()) != 1) {
    kitaplik_coktu("AES-256-GCM çözme");
  }
  // Fails only for a ciphertext just under the bound above but over GCM's own limit.
  if (!dilim_dilim(ctx, EVP_DecryptUpdate, sifreli, acik.data())) return Hata("çözülemedi");
  // The final step compares all 16 tag bytes in constant time (CRYPTO_memcmp). GCM is a stream
  // mode, so nothing is written there; a mismatch drops the whole plaintext.
  int son = 0;
  if (EVP_DecryptFinal_ex(ctx, acik.data() + acik.size(), &son) != 1) return Hata("çözülemedi");
  return acik;
}

Sonuc<Anahtar> anahtar_boyu_denetle(std::span<const uint8_t> bayt) {
  if (bayt.size() != Anahtar{}.size()) return Hata("anahtar boyu");
  Anahtar anahtar;
  std::copy(bayt.begin(), bayt.end(), anahtar.begin());
  return anahtar;
}
