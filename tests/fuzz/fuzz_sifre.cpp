// Harnesses of the encryption gates: base64, sealed data and room payloads, inflate, shared-note
// links and room keys, and the public keys of invitation envelopes.
#include <string>
#include <vector>

#include "hasatlar.h"
#include "model/taban64.h"
#include "sifre/muhur.h"
#include "sifre/oda_anahtari.h"
#include "sifre/p256.h"
#include "sifre/sikistirma.h"
#include "sifre/spki.h"
#include "sifre/zarf.h"

namespace {

const OdaAnahtari& sabit_oda() {
  static const OdaAnahtari oda = [] {
    std::array<uint8_t, 32> sir{};
    for (size_t i = 0; i < sir.size(); ++i) sir[i] = static_cast<uint8_t>(i * 7 + 1);
    return oda_anahtari_olustur("fuzzodasi0123456", sir);
  }();
  return oda;
}

// Fixed nonces keep a run repeatable; nothing here is secret.
std::vector<uint8_t> sifir_baytlar(size_t n) { return std::vector<uint8_t>(n, 0); }

bool genisletme_hatasi_mi(const std::string& h) { return h == "çok büyük" || h == "açılamadı"; }

}  // namespace

// Strict decoding gives one text per byte string: a decoded text is exactly what the encoder
// writes for those bytes.
void fuzz_taban64(FuzzGirdisi veri) {
  const std::string_view yazi = fuzz_metni(veri);
  if (auto b = taban64_coz(yazi)) fuzz_denetle(taban64_yaz(*b) == yazi, "taban64 tek değil");
  if (auto b = taban64url_coz(yazi)) {
    fuzz_denetle(taban64url_yaz(*b) == yazi, "taban64url tek değil");
  }
  const auto geri = taban64_coz(taban64_yaz(veri));
  fuzz_denetle(geri && std::equal(geri->begin(), geri->end(), veri.begin(), veri.end()),
               "taban64 gidiş-dönüş bozuk");
}

// The first byte picks the path. Even: the input is a sealed text from outside (the fuzzer cannot
// forge a tag, so this covers the text, base64 and length checks). Odd: the rest is sealed here
// under the room's key first, so the payload opener's inflate and UTF-8 steps see any bytes.
void fuzz_muhur(FuzzGirdisi veri) {
  if (veri.empty()) return;
  const FuzzGirdisi govde = veri.subspan(1);
  const OdaAnahtari& oda = sabit_oda();
  if (veri[0] % 2 == 0) {
    (void)veri_coz(oda.sifre_anahtari, fuzz_metni(govde));
    (void)oda_verisi_coz(oda, fuzz_metni(govde));
    return;
  }
  const std::string muhurlu = veri_sifrele(oda.sifre_anahtari, govde, sifir_baytlar);
  const auto acik = veri_coz(oda.sifre_anahtari, muhurlu);
  if (govde.empty()) {
    fuzz_denetle(!acik, "mühürlenmiş boş veri açıldı");  // by the sealed text's rule
    return;
  }
  fuzz_denetle(acik && std::equal(acik->begin(), acik->end(), govde.begin(), govde.end()),
               "mühürlenen veri aynı açılmadı");
  const Sonuc<std::string> yuk = oda_verisi_coz(oda, muhurlu);
  const Sonuc<std::vector<uint8_t>> genis = veri_genislet(govde);
  if (yuk) {
    fuzz_denetle(genis && std::string(genis->begin(), genis->end()) == *yuk,
                 "oda verisi genişletmeyle uyuşmuyor");
  } else {
    fuzz_denetle(genisletme_hatasi_mi(yuk.hata()) || yuk.hata() == "utf8",
                 "oda verisinin hatası beklenmeyen");
  }
}

void fuzz_genislet(FuzzGirdisi veri) {
  const Sonuc<std::vector<uint8_t>> acik = veri_genislet(veri);
  if (!acik) {
    fuzz_denetle(genisletme_hatasi_mi(acik.hata()), "genişletmenin hatası beklenmeyen");
    return;
  }
  fuzz_denetle(acik->size() < GENISLETME_SINIRI, "sınıra varan çıktı kabul edildi");
  const auto geri = veri_genislet(veri_sikistir(*acik));
  fuzz_denetle(geri && *geri == *acik, "sıkıştırma gidiş-dönüş bozuk");
}

// A link found is written back as a link and found again the same; the two stored fields (before
// and after the first line break) that open as a room key write back to the key text they were.
void fuzz_baglanti(FuzzGirdisi veri) {
  const std::string_view yazi = fuzz_metni(veri);
  if (const auto oda = oda_baglantisi_bul(yazi)) {
    const auto geri = oda_baglantisi_bul(oda_baglantisi_yaz(*oda, "https://ornek.invalid"));
    fuzz_denetle(geri && geri->oda == oda->oda && geri->anahtar == oda->anahtar &&
                     geri->yetki == oda->yetki,
                 "bulunan bağlantı yazılıp yeniden bulunamadı");
  }
  const size_t satir = yazi.find('\n');
  if (satir == std::string_view::npos) return;
  const std::string_view anahtar_metni = yazi.substr(satir + 1);
  if (const auto oda = oda_baglantisi_coz(yazi.substr(0, satir), anahtar_metni)) {
    const std::string yazilan = oda_anahtar_metni_yaz(*oda);
    fuzz_denetle(anahtar_metni.substr(0, yazilan.size()) == yazilan,
                 "oda anahtarı metni başka yazıldı");
  }
}

// The DER walk, then OpenSSL on what the walk accepted, then the envelope's own entry with the key
// as its base64 text.
void fuzz_acik_anahtar(FuzzGirdisi veri) {
  static const Anahtar ozel = [] {
    Anahtar a{};
    a[31] = 7;
    return a;
  }();
  if (const auto nokta = p256_spki_oku(veri)) {
    fuzz_denetle(nokta->size() == 33 || nokta->size() == 65, "noktanın boyu yanlış");
    (void)p256_ortak_x(ozel, veri);
  }
  (void)zarf_anahtari_turet(ozel, veri);
  (void)zarf_muhurle(taban64_yaz(veri), nlohmann::json{{"a", 1}});
}
