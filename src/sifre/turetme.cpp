#include "sifre/turetme.h"

#include <openssl/core_names.h>
#include <openssl/kdf.h>

#include "sifre/openssl_yardim.h"

Anahtar alt_anahtar_turet(std::string_view etiket, std::span<const uint8_t> anahtar) {
  Anahtar ozet;
  unsigned int boy = 0;
  OpensslPtr<EVP_MD_CTX> ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex2(ctx.get(), sha256_algoritmasi(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), etiket.data(), etiket.size()) != 1 ||
      EVP_DigestUpdate(ctx.get(), anahtar.data(), anahtar.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), ozet.data(), &boy) != 1 || boy != ozet.size()) {
    kitaplik_coktu("SHA-256");
  }
  return ozet;
}

Sonuc<Anahtar> sifreden_anahtar_turet(std::string_view sifre, std::span<const uint8_t> tuz,
                                      uint32_t tur) {
  if (sifre.empty()) return Hata("boş şifre");
  // OpenSSL refuses 0 iterations; a single iteration is what 0 means here.
  uint64_t tekrar = tur == 0 ? 1 : tur;
  // pkcs5 = 1 turns off the SP 800-132 lower bounds (salt, rounds, key length) that a FIPS
  // configuration would otherwise apply; the inputs here are fixed by the stored vault.
  int pkcs5 = 1;
  char ozet_adi[] = "SHA256";
  const OSSL_PARAM parametreler[] = {
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, const_cast<char*>(sifre.data()),
                                        sifre.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<uint8_t*>(tuz.data()),
                                        tuz.size()),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_ITER, &tekrar),
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, ozet_adi, 0),
      OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5),
      OSSL_PARAM_construct_end(),
  };
  OpensslPtr<EVP_KDF> kdf(EVP_KDF_fetch(nullptr, "PBKDF2", nullptr));
  OpensslPtr<EVP_KDF_CTX> ctx(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr);
  Anahtar anahtar;
  if (!ctx || EVP_KDF_derive(ctx.get(), anahtar.data(), anahtar.size(), parametreler) != 1) {
    kitaplik_coktu("PBKDF2");
  }
  return anahtar;
}
