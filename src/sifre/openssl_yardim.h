// Owning handles for the OpenSSL objects this folder uses, and the algorithms fetched once.
// Internal to src/sifre: nothing outside this folder includes OpenSSL headers through it.
#pragma once

#include <memory>

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/param_build.h>
#include <openssl/x509.h>

struct OpensslSilici {
  void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
  void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
  void operator()(EVP_KDF_CTX* p) const { EVP_KDF_CTX_free(p); }
  void operator()(EVP_KDF* p) const { EVP_KDF_free(p); }
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
  void operator()(BIGNUM* p) const { BN_clear_free(p); }
  void operator()(BN_CTX* p) const { BN_CTX_free(p); }
  void operator()(EC_GROUP* p) const { EC_GROUP_free(p); }
  void operator()(EC_POINT* p) const { EC_POINT_free(p); }
  void operator()(OSSL_PARAM_BLD* p) const { OSSL_PARAM_BLD_free(p); }
  void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
  void operator()(PKCS8_PRIV_KEY_INFO* p) const { PKCS8_PRIV_KEY_INFO_free(p); }
};

template <class T>
using OpensslPtr = std::unique_ptr<T, OpensslSilici>;

// AES-256-GCM and SHA-256 from the default provider, fetched on first use and kept for the life
// of the process (OpenSSL 3's EVP_aes_256_gcm() and EVP_sha256() fetch again on every init).
// Fetched algorithm objects are immutable and may be shared by any number of threads.
const EVP_CIPHER* aes_gcm_algoritmasi();
const EVP_MD* sha256_algoritmasi();

// Ends the process when OpenSSL or zlib fails where no failure is possible short of running out of
// memory or a broken installation; the operations that call it have no error result.
[[noreturn]] void kitaplik_coktu(const char* islem);
