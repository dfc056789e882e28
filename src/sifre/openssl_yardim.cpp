#include "sifre/openssl_yardim.h"

#include <cstdio>
#include <cstdlib>

#include <openssl/err.h>

const EVP_CIPHER* aes_gcm_algoritmasi() {
  static EVP_CIPHER* const algoritma = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
  if (!algoritma) kitaplik_coktu("AES-256-GCM");
  return algoritma;
}

const EVP_MD* sha256_algoritmasi() {
  static EVP_MD* const algoritma = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  if (!algoritma) kitaplik_coktu("SHA256");
  return algoritma;
}

void kitaplik_coktu(const char* islem) {
  std::fprintf(stderr, "şifreleme kitaplığı başarısız: %s\n", islem);
  ERR_print_errors_fp(stderr);
  std::abort();
}
