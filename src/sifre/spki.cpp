#include "sifre/spki.h"

#include <cstdio>
#include <optional>
#include <string>

#include <openssl/obj_mac.h>

#include "sifre/openssl_yardim.h"

namespace {

constexpr uint8_t ETIKET_SEQUENCE = 0x30;
constexpr uint8_t ETIKET_BIT_STRING = 0x03;
constexpr uint8_t ETIKET_OID = 0x06;
constexpr const char* OID_EC_ACIK_ANAHTAR = "1.2.840.10045.2.1";
constexpr const char* OID_PRIME256V1 = "1.2.840.10045.3.1.7";

using Baytlar = std::span<const uint8_t>;

Hata<std::string> asn1_hatasi(const std::string& neden) { return Hata("ASN.1 error: " + neden); }

struct Oge {
  uint8_t etiket;
  Baytlar icerik;
};

// The length of a DER element after its tag, in the definite, shortest form DER requires.
// Advances `girdi` past the length octets.
Sonuc<size_t> uzunluk_oku(Baytlar& girdi) {
  if (girdi.empty()) return asn1_hatasi("unexpected end of data");
  const uint8_t ilk = girdi[0];
  girdi = girdi.subspan(1);
  if (ilk < 0x80) return size_t{ilk};
  if (ilk == 0x80) return asn1_hatasi("indefinite length");
  const size_t bayt_sayisi = ilk & 0x7F;
  if (bayt_sayisi > 4) return asn1_hatasi("length too large");
  if (girdi.size() < bayt_sayisi) return asn1_hatasi("unexpected end of data");
  size_t uzunluk = 0;
  for (size_t i = 0; i < bayt_sayisi; ++i) uzunluk = (uzunluk << 8) | girdi[i];
  // Shortest form: no leading zero octet, and the long form only for lengths of 128 and more.
  if (girdi[0] == 0 || uzunluk < 0x80) return asn1_hatasi("non-canonical length");
  girdi = girdi.subspan(bayt_sayisi);
  return uzunluk;
}

// Reads the element at the front of `girdi`, which must carry `beklenen` (a one-byte tag), and
// advances past it.
Sonuc<Oge> oge_oku(Baytlar& girdi, uint8_t beklenen, const char* ad) {
  if (girdi.empty()) return asn1_hatasi("unexpected end of data");
  const uint8_t etiket = girdi[0];
  if (etiket != beklenen) {
    char metin[80];
    std::snprintf(metin, sizeof metin, "expected %s, found tag 0x%02X", ad, etiket);
    return asn1_hatasi(metin);
  }
  girdi = girdi.subspan(1);
  Sonuc<size_t> uzunluk = uzunluk_oku(girdi);
  if (!uzunluk) return Hata(uzunluk.hata());
  if (*uzunluk > girdi.size()) return asn1_hatasi("unexpected end of data");
  Oge oge{etiket, girdi.first(*uzunluk)};
  girdi = girdi.subspan(*uzunluk);
  return oge;
}

// The dotted form of an OBJECT IDENTIFIER's content octets, or none when they are not minimal
// base-128 arcs that fit 64 bits.
std::optional<std::string> oid_yaz(Baytlar icerik) {
  if (icerik.empty() || (icerik.back() & 0x80)) return std::nullopt;
  std::string metin;
  uint64_t arc = 0;
  bool arc_basi = true;
  for (uint8_t b : icerik) {
    if (arc_basi && b == 0x80) return std::nullopt;  // a leading zero group is not minimal
    if (arc >> 57) return std::nullopt;
    arc = (arc << 7) | (b & 0x7F);
    arc_basi = !(b & 0x80);
    if (!arc_basi) continue;
    if (metin.empty()) {  // the first group holds the first two arcs: 40 * a + b
      const uint64_t a = arc < 80 ? arc / 40 : 2;
      metin.append(std::to_string(a)).append(1, '.').append(std::to_string(arc - 40 * a));
    } else {
      metin.append(1, '.').append(std::to_string(arc));
    }
    arc = 0;
  }
  return metin;
}

// The OID element at the front of `girdi`, as dotted text.
Sonuc<std::string> oid_oku(Baytlar& girdi) {
  Sonuc<Oge> oge = oge_oku(girdi, ETIKET_OID, "OBJECT IDENTIFIER");
  if (!oge) return Hata(oge.hata());
  std::optional<std::string> metin = oid_yaz(oge->icerik);
  if (!metin) return asn1_hatasi("malformed OBJECT IDENTIFIER");
  return *metin;
}

// AlgorithmIdentifier content: id-ecPublicKey with the named curve prime256v1, nothing more.
Sonuc<bool> algoritma_denetle(Baytlar girdi) {
  Sonuc<std::string> algoritma = oid_oku(girdi);
  if (!algoritma) return Hata(algoritma.hata());
  if (*algoritma != OID_EC_ACIK_ANAHTAR) return Hata("unknown/unsupported algorithm OID: " + *algoritma);
  if (girdi.empty()) return Hata("AlgorithmIdentifier parameters missing");
  Sonuc<std::string> egri = oid_oku(girdi);
  if (!egri) return Hata(egri.hata());
  if (!girdi.empty()) return asn1_hatasi("trailing data in AlgorithmIdentifier");
  if (*egri != OID_PRIME256V1) return Hata("unknown/unsupported algorithm OID: " + *egri);
  return true;
}

// A SEC1 point of P-256: 0x04 || X || Y or 0x02/0x03 || X, on the curve. The hybrid forms
// (0x06/0x07), which OpenSSL would also take, and the point at infinity (0x00) are refused.
bool p256_noktasi_mi(Baytlar nokta) {
  const bool bicim = (nokta.size() == 65 && nokta[0] == 0x04) ||
                     (nokta.size() == 33 && (nokta[0] == 0x02 || nokta[0] == 0x03));
  if (!bicim) return false;
  OpensslPtr<EC_GROUP> grup(EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1));
  OpensslPtr<EC_POINT> p(grup ? EC_POINT_new(grup.get()) : nullptr);
  if (!grup || !p) kitaplik_coktu("P-256 grubu");
  // oct2point refuses coordinates >= p and points off the curve.
  return EC_POINT_oct2point(grup.get(), p.get(), nokta.data(), nokta.size(), nullptr) == 1 &&
         EC_POINT_is_at_infinity(grup.get(), p.get()) == 0;
}

}  // namespace

Sonuc<std::span<const uint8_t>> p256_spki_oku(std::span<const uint8_t> der) {
  Sonuc<Oge> dis = oge_oku(der, ETIKET_SEQUENCE, "SEQUENCE");
  if (!dis) return Hata(dis.hata());
  if (!der.empty()) return asn1_hatasi("trailing data after SubjectPublicKeyInfo");
  Baytlar ic = dis->icerik;
  Sonuc<Oge> algoritma = oge_oku(ic, ETIKET_SEQUENCE, "SEQUENCE");
  if (!algoritma) return Hata(algoritma.hata());
  Sonuc<Oge> bitler = oge_oku(ic, ETIKET_BIT_STRING, "BIT STRING");
  if (!bitler) return Hata(bitler.hata());
  if (!ic.empty()) return asn1_hatasi("trailing data in SubjectPublicKeyInfo");

  if (Sonuc<bool> a = algoritma_denetle(algoritma->icerik); !a) return Hata(a.hata());
  if (bitler->icerik.empty()) return asn1_hatasi("empty BIT STRING");
  if (bitler->icerik[0] != 0) return Hata("SPKI cryptographic key data malformed");
  const Baytlar nokta = bitler->icerik.subspan(1);
  if (!p256_noktasi_mi(nokta)) return asn1_hatasi("invalid P-256 point");
  return nokta;
}
