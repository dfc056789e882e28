/*
 * Builds and opens the account's keyring vault: a random master key, a recovery code, and an
 * elliptic-curve key pair, with the master key sealed once under a key derived from the password
 * and once under one derived from the code. The keyring content is stored as compact JSON,
 * compressed and then sealed under a subkey of the master key; anahtarlik_icerigi_coz reverses
 * these steps. The round count used for new vaults comes from a shared setting
 * (yeni_kasa_turu_oku), and kasayi_ac checks a vault's stored count against KDF_TUR_SINIRI before
 * deriving anything.
 */
#include "hesap/kasa.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "hesap/istek.h"
#include "hesap/korunan_deger.h"
#include "model/metin.h"
#include "model/taban64.h"
#include "sifre/muhur.h"
#include "sifre/p256.h"
#include "sifre/sikistirma.h"
#include "sifre/turetme.h"

using nlohmann::json;

namespace {

// The fixed DER around the scalar and the public point; see pkcs8_yaz.
constexpr uint8_t PKCS8_BASI[] = {
    0x30, 0x81, 0x87, 0x02, 0x01, 0x00, 0x30, 0x13, 0x06, 0x07, 0x2a, 0x86, 0x48, 0xce,
    0x3d, 0x02, 0x01, 0x06, 0x08, 0x2a, 0x86, 0x48, 0xce, 0x3d, 0x03, 0x01, 0x07, 0x04,
    0x6d, 0x30, 0x6b, 0x02, 0x01, 0x01, 0x04, 0x20};
constexpr uint8_t PKCS8_NOKTA_BASI[] = {0xa1, 0x44, 0x03, 0x42, 0x00};
// The four parts pkcs8_yaz joins add up to 36 + 32 + 5 + 65 = 138 bytes.
constexpr size_t PKCS8_BOYU = 138;
constexpr size_t NOKTA_BOYU = 65;  // 0x04 || X || Y

std::string baytlari_metne(std::span<const uint8_t> b) { return taban64_yaz(b); }

// Precondition: `b` holds at least bas + 32 bytes, since copy_n does no bounds check.
Anahtar ilk_32(const std::vector<uint8_t>& b, size_t bas) {
  Anahtar a;
  std::copy_n(b.begin() + static_cast<ptrdiff_t>(bas), a.size(), a.begin());
  return a;
}

struct YeniKasaTuru {
  uint32_t tur = 0;  // 0: KDF_TUR_SAYISI
};

}  // namespace

// A stored 0 stands for the default, so writing 0 through yeni_kasa_turu_yaz brings back
// KDF_TUR_SAYISI.
uint32_t yeni_kasa_turu_oku() {
  uint32_t tur = korunan_deger<YeniKasaTuru>().oku().tur;
  return tur == 0 ? KDF_TUR_SAYISI : tur;
}

void yeni_kasa_turu_yaz(uint32_t tur) { korunan_deger<YeniKasaTuru>().yaz({tur}); }

std::string kurtarma_kodu_uret(const RastgeleKaynak& kaynak) {
  std::string kod;
  // Each random byte gives one character: only its low five bits pick one of 32 alphabet entries,
  // e.g. byte 167 & 31 = 7 selects KURTARMA_ALFABESI[7].
  for (uint8_t b : kaynak(KURTARMA_KODU_BOYU)) kod += KURTARMA_ALFABESI[b & 31];
  return kod;
}

std::string kurtarma_kodu_grupla(std::string_view kod) {
  std::string s;
  // Groups of four joined by dashes, with a shorter last group: "ABCDEFGHIJ" becomes
  // "ABCD-EFGH-IJ".
  for (size_t i = 0; i < kod.size(); i += 4) {
    if (i) s += '-';
    s += kod.substr(i, 4);
  }
  return s;
}

// Uppercases with ICU's root locale, then keeps only ASCII letters and digits, so a typed
// "abcd-efgh " comes back as "ABCDEFGH" and matches the ungrouped code.
std::string kurtarma_kodu_temizle(std::string_view yazilan) {
  std::string buyuk;
  icu::UnicodeString::fromUTF8(icu::StringPiece(yazilan.data(), static_cast<int32_t>(yazilan.size())))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(buyuk);
  std::string kod;
  for (char c : buyuk) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) kod += c;
  }
  return kod;
}

std::vector<uint8_t> pkcs8_yaz(const Anahtar& ozel) {
  std::vector<uint8_t> spki = acik_anahtar_der_yaz(ozel);
  std::vector<uint8_t> der(std::begin(PKCS8_BASI), std::end(PKCS8_BASI));
  der.insert(der.end(), ozel.begin(), ozel.end());
  der.insert(der.end(), std::begin(PKCS8_NOKTA_BASI), std::end(PKCS8_NOKTA_BASI));
  // Takes the point from the last 65 bytes of the public key's DER, so this relies on
  // acik_anahtar_der_yaz ending with the uncompressed point.
  der.insert(der.end(), spki.end() - NOKTA_BOYU, spki.end());
  return der;
}

std::string anahtarlik_icerigi_sifrele(const Anahtar& ana, const json& icerik) {
  std::string metin = icerik.dump(-1, ' ', false, json::error_handler_t::replace);
  return veri_sifrele(alt_anahtar_turet(ANAHTARLIK_ETIKETI, ana), veri_sikistir(bayt_gorunumu(metin)));
}

// A content that opens but is not a JSON object fails with "json"; a missing "n" or "f" list is
// filled in as an empty array, so callers can iterate both.
Sonuc<json> anahtarlik_icerigi_coz(const Anahtar& ana, std::string_view metin) {
  auto acik = veri_coz(alt_anahtar_turet(ANAHTARLIK_ETIKETI, ana), metin);
  if (!acik) return Hata(acik.hata());
  auto genis = veri_genislet(*acik);
  if (!genis) return Hata(genis.hata());
  json icerik = sunucu_json_ayristir(std::string_view(reinterpret_cast<const char*>(genis->data()),
                                                     genis->size()))
                    .value_or(json());
  if (!icerik.is_object()) return Hata("json");
  if (!icerik.contains("n")) icerik["n"] = json::array();
  if (!icerik.contains("f")) icerik["f"] = json::array();
  return icerik;
}

Sonuc<json> sifre_alanlari_olustur(std::string_view sifre, const Anahtar& ana,
                                   const RastgeleKaynak& kaynak) {
  // A fresh 16-byte salt on each call, so setting the same password twice gives different "tuz"
  // and "m".
  std::vector<uint8_t> tuz = kaynak(16);
  const uint32_t tur = yeni_kasa_turu_oku();
  auto anahtar = sifreden_anahtar_turet(sifre, tuz, tur);
  if (!anahtar) return Hata(anahtar.hata());
  return json{{"m", veri_sifrele(*anahtar, ana, kaynak)},
              {"tuz", baytlari_metne(tuz)},
              {"yin", tur}};
}

Sonuc<YeniKasa> kasa_olustur(std::string_view sifre, const RastgeleKaynak& kaynak) {
  YeniKasa yeni;
  // The order of draws from `kaynak` is fixed: master key, code salt, code, private key, then the
  // password salt. A deterministic source therefore yields the same vault.
  yeni.ana = ilk_32(kaynak(32), 0);
  std::vector<uint8_t> ktuz = kaynak(16);
  yeni.kod = kurtarma_kodu_uret(kaynak);
  Anahtar ozel = ozel_anahtar_uret(kaynak);

  auto sifre_alanlari = sifre_alanlari_olustur(sifre, yeni.ana, kaynak);
  if (!sifre_alanlari) return Hata(sifre_alanlari.hata());
  const uint32_t kod_turu = yeni_kasa_turu_oku();
  auto kod_anahtari = sifreden_anahtar_turet(yeni.kod, ktuz, kod_turu);
  if (!kod_anahtari) return Hata(kod_anahtari.hata());

  Anahtar etiket_anahtari = alt_anahtar_turet(ANAHTARLIK_ETIKETI, yeni.ana);
  yeni.kasa = *sifre_alanlari;
  yeni.kasa["acik"] = baytlari_metne(acik_anahtar_der_yaz(ozel));
  yeni.kasa["km"] = veri_sifrele(*kod_anahtari, yeni.ana, kaynak);
  yeni.kasa["ktuz"] = baytlari_metne(ktuz);
  yeni.kasa["kyin"] = kod_turu;
  yeni.kasa["ozel"] = veri_sifrele(etiket_anahtari, pkcs8_yaz(ozel), kaynak);
  yeni.kasa["v"] = 1;
  // Wipes the local copy of the private scalar once it has been sealed into "ozel".
  ozel.fill(0);
  return yeni;
}

std::optional<uint32_t> kasa_turu_oku(const json& kasa, const char* alan) {
  const json* deger = kasa.is_object() ? json_alani(kasa, alan) : nullptr;
  // A missing, non-numeric or negative field counts as the default KDF_TUR_SAYISI, and so does a
  // non-object vault.
  uint64_t tur = KDF_TUR_SAYISI;
  if (deger && deger->is_number_unsigned()) {
    tur = deger->get<uint64_t>();
  } else if (deger && deger->is_number_integer() && deger->get<int64_t>() >= 0) {
    tur = static_cast<uint64_t>(deger->get<int64_t>());
  }
  if (tur > KDF_TUR_SINIRI) return std::nullopt;
  return static_cast<uint32_t>(tur);
}

Sonuc<Anahtar> kasayi_ac(const json& kasa, std::string_view sir, const char* tuz_alani,
                         const char* tur_alani, const char* muhur_alani) {
  // Every failure except an oversized round count gives the same "açılmadı", so a wrong secret and
  // a damaged salt or seal look alike to the caller.
  const Hata<std::string> acilmadi{"açılmadı"};
  // The round count is checked before any derivation runs.
  auto tur = kasa_turu_oku(kasa, tur_alani);
  if (!tur) return Hata(KASA_TURU_FAZLA_METNI);
  if (!kasa.is_object()) return acilmadi;
  const json* tuz_metni = json_alani(kasa, tuz_alani);
  const json* muhur = json_alani(kasa, muhur_alani);
  if (!tuz_metni || !tuz_metni->is_string() || !muhur || !muhur->is_string()) return acilmadi;
  // Whitespace around the salt text is trimmed before base64 decoding.
  auto tuz = taban64_coz(bosluk_kirp(tuz_metni->get_ref<const std::string&>()));
  if (!tuz) return acilmadi;
  auto anahtar = sifreden_anahtar_turet(sir, *tuz, *tur);
  if (!anahtar) return acilmadi;
  auto ana = veri_coz(*anahtar, muhur->get_ref<const std::string&>());
  if (!ana) return acilmadi;
  return anahtar_boyu_denetle(*ana);
}

// Lists the "o" of each object entry in "n" that is not marked "s": true and whose "o" is a
// non-empty string. Other entries are skipped, and a missing "n" gives an empty array.
json anahtarlik_odalari_listele(const json& icerik) {
  json odalar = json::array();
  const json* n = icerik.is_object() ? json_alani(icerik, "n") : nullptr;
  if (!n || !n->is_array()) return odalar;
  for (const json& e : *n) {
    if (!e.is_object()) continue;
    if (const json* s = json_alani(e, "s"); s && *s == true) continue;
    const json* o = json_alani(e, "o");
    if (o && o->is_string() && !o->get_ref<const std::string&>().empty()) odalar.push_back(*o);
  }
  return odalar;
}
