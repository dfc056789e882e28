#include "sifre/p256.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include <openssl/core_names.h>
#include <openssl/obj_mac.h>
#include <openssl/x509.h>

#include "sifre/openssl_yardim.h"

namespace {

// Order n of the P-256 group, big-endian (SEC 2, section 2.4.2).
constexpr Anahtar P256_N = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xBC, 0xE6, 0xFA, 0xAD, 0xA7, 0x17,
                            0x9E, 0x84, 0xF3, 0xB9, 0xCA, 0xC2, 0xFC, 0x63, 0x25, 0x51};

// SEQUENCE { SEQUENCE { OID id-ecPublicKey, OID prime256v1 }, BIT STRING (0 unused bits, then
// the 65-byte point) }: every byte before the point is fixed for this key type.
constexpr std::array<uint8_t, 26> SPKI_ONEKI = {
    0x30, 0x59, 0x30, 0x13, 0x06, 0x07, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x02, 0x01,
    0x06, 0x08, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x03, 0x01, 0x07, 0x03, 0x42, 0x00};

constexpr size_t NOKTA_BOYU = 65;  // 0x04 || X || Y
static_assert(SPKI_ONEKI.size() + NOKTA_BOYU == P256_SPKI_BOYU);

using Nokta = std::array<uint8_t, NOKTA_BOYU>;

Nokta acik_nokta_hesapla(const Anahtar& ozel) {
  OpensslPtr<EC_GROUP> grup(EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1));
  OpensslPtr<BIGNUM> skaler(BN_bin2bn(ozel.data(), ozel.size(), nullptr));
  OpensslPtr<EC_POINT> nokta(grup ? EC_POINT_new(grup.get()) : nullptr);
  Nokta bayt;
  if (!grup || !skaler || !nokta ||
      EC_POINT_mul(grup.get(), nokta.get(), skaler.get(), nullptr, nullptr, nullptr) != 1 ||
      EC_POINT_point2oct(grup.get(), nokta.get(), POINT_CONVERSION_UNCOMPRESSED, bayt.data(),
                         bayt.size(), nullptr) != bayt.size()) {
    kitaplik_coktu("P-256 açık anahtar");
  }
  return bayt;
}

// An EVP key pair from a valid scalar and its public point.
OpensslPtr<EVP_PKEY> ozel_anahtar_kur(const Anahtar& ozel) {
  Nokta nokta = acik_nokta_hesapla(ozel);
  OpensslPtr<BIGNUM> skaler(BN_bin2bn(ozel.data(), ozel.size(), nullptr));
  OpensslPtr<OSSL_PARAM_BLD> kurucu(OSSL_PARAM_BLD_new());
  if (!skaler || !kurucu ||
      OSSL_PARAM_BLD_push_utf8_string(kurucu.get(), OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) != 1 ||
      OSSL_PARAM_BLD_push_BN(kurucu.get(), OSSL_PKEY_PARAM_PRIV_KEY, skaler.get()) != 1 ||
      OSSL_PARAM_BLD_push_octet_string(kurucu.get(), OSSL_PKEY_PARAM_PUB_KEY, nokta.data(),
                                       nokta.size()) != 1) {
    kitaplik_coktu("P-256 parametreleri");
  }
  OpensslPtr<OSSL_PARAM> parametreler(OSSL_PARAM_BLD_to_param(kurucu.get()));
  OpensslPtr<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
  EVP_PKEY* anahtar = nullptr;
  if (!parametreler || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &anahtar, EVP_PKEY_KEYPAIR, parametreler.get()) != 1) {
    kitaplik_coktu("P-256 özel anahtar");
  }
  return OpensslPtr<EVP_PKEY>(anahtar);
}

// The curve of an EC key must be named prime256v1.
bool p256_mi(EVP_PKEY* anahtar) {
  char ad[64] = {};
  size_t boy = 0;
  if (EVP_PKEY_is_a(anahtar, "EC") != 1) return false;
  const int r =
      EVP_PKEY_get_utf8_string_param(anahtar, OSSL_PKEY_PARAM_GROUP_NAME, ad, sizeof ad, &boy);
  return r == 1 && std::string_view(ad, boy) == "prime256v1";
}

// The private scalar as 32 big-endian bytes; absent when it does not fit.
std::optional<Anahtar> skaler_oku(EVP_PKEY* anahtar) {
  BIGNUM* bn = nullptr;
  if (EVP_PKEY_get_bn_param(anahtar, OSSL_PKEY_PARAM_PRIV_KEY, &bn) != 1) return std::nullopt;
  OpensslPtr<BIGNUM> skaler(bn);
  Anahtar bayt{};
  const int boy = static_cast<int>(bayt.size());
  if (BN_bn2binpad(skaler.get(), bayt.data(), boy) != boy) return std::nullopt;
  return bayt;
}

}  // namespace

// OpenSSL computes the public point when the key does not carry one, so the pair check then
// passes by itself.
Sonuc<Anahtar> p256_pkcs8_oku(std::span<const uint8_t> der) {
  const unsigned char* p = der.data();
  OpensslPtr<PKCS8_PRIV_KEY_INFO> bilgi(
      d2i_PKCS8_PRIV_KEY_INFO(nullptr, &p, static_cast<long>(der.size())));
  if (!bilgi || p != der.data() + der.size()) return Hata("pkcs8: DER okunamadı");
  OpensslPtr<EVP_PKEY> anahtar(EVP_PKCS82PKEY(bilgi.get()));
  if (!anahtar) return Hata("pkcs8: anahtar okunamadı");
  if (!p256_mi(anahtar.get())) return Hata("pkcs8: P-256 anahtarı değil");
  std::optional<Anahtar> skaler = skaler_oku(anahtar.get());
  if (!skaler || !p256_skaleri_gecerli_mi(*skaler)) return Hata("pkcs8: skaler aralık dışında");
  OpensslPtr<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, anahtar.get(), nullptr));
  if (!ctx || EVP_PKEY_pairwise_check(ctx.get()) != 1) {
    skaler->fill(0);
    return Hata("pkcs8: açık nokta skalere uymuyor");
  }
  return *skaler;
}

bool p256_skaleri_gecerli_mi(const Anahtar& skaler) {
  const bool sifir = std::all_of(skaler.begin(), skaler.end(), [](uint8_t b) { return b == 0; });
  return !sifir && std::lexicographical_compare(skaler.begin(), skaler.end(), P256_N.begin(), P256_N.end());
}

Anahtar ozel_anahtar_uret(const RastgeleKaynak& kaynak) {
  for (;;) {
    const std::vector<uint8_t> bayt = kaynak(Anahtar{}.size());
    Anahtar skaler{};
    std::copy_n(bayt.begin(), std::min(bayt.size(), skaler.size()), skaler.begin());
    if (bayt.size() == skaler.size() && p256_skaleri_gecerli_mi(skaler)) return skaler;
  }
}

std::vector<uint8_t> acik_anahtar_der_yaz(const Anahtar& ozel) {
  const Nokta nokta = acik_nokta_hesapla(ozel);
  std::vector<uint8_t> der(P256_SPKI_BOYU);
  std::copy(nokta.begin(), nokta.end(), std::copy(SPKI_ONEKI.begin(), SPKI_ONEKI.end(), der.begin()));
  return der;
}

Sonuc<Anahtar> p256_ortak_x(const Anahtar& ozel, std::span<const uint8_t> spki_der) {
  const unsigned char* p = spki_der.data();
  OpensslPtr<EVP_PKEY> karsi(d2i_PUBKEY(nullptr, &p, static_cast<long>(spki_der.size())));
  if (!karsi || p != spki_der.data() + spki_der.size()) {
    return Hata("SPKI cryptographic key data malformed");
  }
  OpensslPtr<EVP_PKEY> kendi = ozel_anahtar_kur(ozel);
  OpensslPtr<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, kendi.get(), nullptr));
  Anahtar x;
  size_t boy = x.size();
  // validate_peer = 1: OpenSSL checks the other key against the group once more.
  if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1 ||
      EVP_PKEY_derive_set_peer_ex(ctx.get(), karsi.get(), 1) != 1 ||
      EVP_PKEY_derive(ctx.get(), x.data(), &boy) != 1 || boy != x.size()) {
    return Hata("SPKI cryptographic key data malformed");
  }
  return x;
}
