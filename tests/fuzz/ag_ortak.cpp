/*
 * Builds one fixed set of keys on first use and expands the sealing markers of scripted reply
 * bodies into JSON strings sealed with those keys. It also turns input records into transport
 * replies, and prepares and then inspects each input's data folder. kayitlara_bol splits the
 * input, betik_yaniti_oku reads each record's status line, and muhurleri_ac runs MuhurCozucu over
 * the body; MuhurCozucu takes its keys from fuzz_anahtarlari. veri_klasoru_hazirla must come
 * before veri_klasorunu_denetle, and istekleri_denetle reads the requests recorded since the
 * transport's script was last set.
 */
#include "ag_ortak.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "depo/dosya.h"
#include "hesap/kasa.h"
#include "hesap/sunucu.h"
#include "model/json_metni.h"
#include "model/taban64.h"
#include "ortak/oda_ogeleri.h"
#include "sifre/muhur.h"
#include "sifre/p256.h"
#include "sifre/sikistirma.h"
#include "sifre/turetme.h"
#include "sifre/zarf.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Sealing with a fixed nonce keeps one input's replies the same from run to run.
std::vector<uint8_t> sifir_kaynak(size_t n) { return std::vector<uint8_t>(n, 0); }

// Each byte is ilk plus its index, wrapping through the uint8_t cast: ilk 0x41 gives 0x41, 0x42,
// 0x43 and so on. The room keys start at 0x90, 0xB0 and 0xD0 for rooms 0 to 2.
Anahtar sirali_anahtar(uint8_t ilk) {
  Anahtar a;
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint8_t>(ilk + i);
  return a;
}

FuzzAnahtarlari anahtarlari_olustur() {
  FuzzAnahtarlari a;
  a.ana = sirali_anahtar(0x41);
  a.ozel.fill(0x07);  // far below the group order: a valid scalar
  fuzz_denetle(p256_skaleri_gecerli_mi(a.ozel), "sabit özel anahtar geçersiz");
  a.acik = taban64_yaz(acik_anahtar_der_yaz(a.ozel));
  // The same subkey is derived again for the 'A' marker, so keyring payloads and the vault's
  // private key are sealed under one key.
  const Anahtar etiket = alt_anahtar_turet(ANAHTARLIK_ETIKETI, a.ana);
  // Only "ozel" and "acik" are read by the sync; the password fields are never opened here.
  a.kasa = json{{"acik", a.acik},
                {"km", ""},
                {"ktuz", ""},
                {"kyin", KDF_TUR_SAYISI},
                {"m", ""},
                {"ozel", veri_sifrele(etiket, pkcs8_yaz(a.ozel), sifir_kaynak)},
                {"tuz", ""},
                {"v", 1},
                {"yin", KDF_TUR_SAYISI}};
  for (size_t i = 0; i < FUZZ_ODA_SAYISI; ++i) {
    // Room 0's id is "fuzzoda0" followed by twelve 'x'.
    std::string id = "fuzzoda" + std::to_string(i) + std::string(12, 'x');
    a.odalar[i] = oda_anahtari_olustur(std::move(id), sirali_anahtar(static_cast<uint8_t>(0x90 + i * 32)));
  }
  return a;
}

// [BOLUM] markers

class MuhurCozucu {
 public:
  // Only a view is kept, so the text must outlive the parser, as it does inside muhurleri_ac.
  explicit MuhurCozucu(std::string_view metin) : m_(metin) {}

  // Text up to the end or, inside a marker, up to its "\x02" (consumed).
  std::string metin(bool icerde) {
    std::string s;
    // Nested markers share the cursor i_ through the recursive isaret call, so the inner markers
    // are sealed before the outer one. A marker without a closing "\x02" runs to the end of the
    // input.
    while (i_ < m_.size()) {
      char c = m_[i_++];
      // At the top level a stray "\x02" is kept as an ordinary character.
      if (c == '\x02' && icerde) return s;
      if (c == '\x01') {
        s += isaret();
      } else {
        s += c;
      }
    }
    return s;
  }

 private:
  std::string_view m_;
  size_t i_ = 0;

  // Reads at most one digit, taken modulo the room count: "5" gives room 2. With no digit nothing
  // is consumed and room 0 is used.
  size_t oda_no() {
    if (i_ < m_.size() && m_[i_] >= '0' && m_[i_] <= '9') {
      return static_cast<size_t>(m_[i_++] - '0') % FUZZ_ODA_SAYISI;
    }
    return 0;
  }

  std::string isaret() {
    // A "\x01" as the last byte expands to nothing.
    if (i_ >= m_.size()) return "";
    const char tur = m_[i_++];
    const FuzzAnahtarlari& a = fuzz_anahtarlari();
    std::string deger;
    switch (tur) {
      case 'A': {
        const std::string ic = metin(true);
        deger = veri_sifrele(alt_anahtar_turet(ANAHTARLIK_ETIKETI, a.ana),
                             veri_sikistir(bayt_gorunumu(ic)), sifir_kaynak);
        break;
      }
      case 'O': {
        const size_t d = oda_no();
        deger = oda_verisi_muhurle(a.odalar[d], metin(true), sifir_kaynak);
        break;
      }
      case 'Z': {
        const std::string ic = metin(true);
        const std::optional<json> j = json_metni_ayristir(ic);
        // Text that parses as JSON is sealed as that value, and anything else as a JSON string. If
        // sealing fails, deger stays empty and the marker becomes "".
        const Sonuc<std::string> zarf = zarf_muhurle(a.acik, j ? *j : json(ic));
        if (zarf) deger = *zarf;
        break;
      }
      // These markers ignore any text before their "\x02".
      case 'K': metin(true); deger = a.kasa.dump(); break;
      case 'P': metin(true); deger = a.acik; break;
      case 'I': { const size_t d = oda_no(); metin(true); deger = a.odalar[d].oda; break; }
      case 'R': {
        const size_t d = oda_no();
        metin(true);
        deger = oda_anahtar_metni_yaz(a.odalar[d]);
        break;
      }
      // The letter is dropped, and the inner text comes back with its own markers expanded but
      // without quoting.
      default: return metin(true);  // an unknown marker leaves its text as it is
    }
    // Invalid UTF-8 in deger is replaced rather than thrown on, and non-ASCII stays unescaped.
    return json(deger).dump(-1, ' ', false, json::error_handler_t::replace);
  }
};

bool dosya_adi_bozuk_mu(const fs::path& yol) {
  return yol.filename().string().find(".bozuk") != std::string::npos;
}

void json_dosyasi_denetle(const fs::path& yol, bool dizi,
                          std::optional<std::string_view> konan_bozuk = std::nullopt) {
  std::ifstream f(yol, std::ios::binary);
  // A file that does not exist passes.
  if (!f) return;
  const std::string icerik{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  // The exact damaged content the input planted is accepted as it is.
  if (konan_bozuk && icerik == *konan_bozuk) return;
  const std::optional<json> j = json_metni_ayristir(icerik);
  fuzz_denetle(j.has_value(), "veri dosyası bütün bir JSON değil");
  if (j) fuzz_denetle(dizi ? j->is_array() : j->is_object(), "veri dosyasının türü değişti");
}

}  // namespace

const FuzzAnahtarlari& fuzz_anahtarlari() {
  // Built once on first call and never deleted, so no destructor runs at exit.
  static const FuzzAnahtarlari& a = *new FuzzAnahtarlari(anahtarlari_olustur());
  return a;
}

// Always returns at least one record. "200\n{}\n%%\nret" gives "200\n{}" and "ret", and a trailing
// separator adds an empty last record.
std::vector<std::string_view> kayitlara_bol(std::string_view girdi) {
  std::vector<std::string_view> kayitlar;
  for (;;) {
    const size_t ayrac = girdi.find(KAYIT_AYRACI);
    kayitlar.push_back(girdi.substr(0, ayrac));
    if (ayrac == std::string_view::npos) return kayitlar;
    girdi.remove_prefix(ayrac + KAYIT_AYRACI.size());
  }
}

std::string muhurleri_ac(std::string_view govde) { return MuhurCozucu(govde).metin(false); }

BetikYaniti betik_yaniti_oku(std::string_view kayit) {
  // Without a line feed the whole record is the first line, and the body is empty.
  const size_t satir_sonu = kayit.find('\n');
  const std::string_view ilk = kayit.substr(0, satir_sonu);
  const std::string_view govde =
      satir_sonu == std::string_view::npos ? std::string_view() : kayit.substr(satir_sonu + 1);
  BetikYaniti y;
  if (ilk == "ret") {
    y.tur = BetikYaniti::Tur::Ret;
    return y;
  }
  unsigned durum = 0;
  // Exactly three digits of at least 100 are required. "200k" gives 200 and Kesik, "200x" gives
  // Yanit, while "yok", "99" or "20" leave the default Yok.
  auto [son, hata] = std::from_chars(ilk.data(), ilk.data() + std::min<size_t>(ilk.size(), 3), durum);
  if (hata != std::errc() || son != ilk.data() + 3 || durum < 100) return y;  // "yok" and the rest
  y.tur = ilk.substr(3) == "k" ? BetikYaniti::Tur::Kesik : BetikYaniti::Tur::Yanit;
  y.durum = static_cast<long>(durum);
  y.govde = muhurleri_ac(govde);
  return y;
}

// ilk skips the leading records a harness reads for other purposes.
std::vector<BetikYaniti> betik_oku(const std::vector<std::string_view>& kayitlar, size_t ilk) {
  std::vector<BetikYaniti> betik;
  for (size_t i = ilk; i < kayitlar.size(); ++i) betik.push_back(betik_yaniti_oku(kayitlar[i]));
  return betik;
}

VeriKoruma fuzz_veri_koruma() {
  // Wrapping prefixes 0xEE 0x01: {5} becomes {0xEE, 0x01, 5}. Unwrapping rejects shorter input or
  // any other prefix and returns the rest.
  return {[](std::span<const uint8_t> b) -> std::optional<Baytlar> {
            Baytlar blob{0xEE, 0x01};
            blob.insert(blob.end(), b.begin(), b.end());
            return blob;
          },
          [](std::span<const uint8_t> b) -> std::optional<Baytlar> {
            if (b.size() < 2 || b[0] != 0xEE || b[1] != 0x01) return std::nullopt;
            return Baytlar(b.begin() + 2, b.end());
          }};
}

FuzzVeriKlasoru veri_klasoru_hazirla(const json& ayarlar) {
  FuzzVeriKlasoru v;
  // Three levels down, so the walk in veri_klasorunu_denetle also covers the folders above the
  // base.
  v.taban = fuzz_bos_klasor() / "a" / "b" / "taban";
  fuzz_denetle(!not_klasoru_olustur(v.taban), "veri klasörü oluşturulamadı");
  fuzz_denetle(!dosya_guvenli_yaz(v.taban / "ayarlar.json", ayarlar_metni_yaz(ayarlar)),
               "ayarlar yazılamadı");
  v.depo = depo_ac(v.taban, fuzz_veri_koruma());
  v.depo->saat = [] { return FUZZ_SAAT; };
  return v;
}

void veri_klasorunu_denetle(const FuzzVeriKlasoru& veri,
                            std::optional<std::string_view> konan_bozuk_liste) {
  const bool bozuk_olabilir = konan_bozuk_liste.has_value();
  // Three parents up from the base is the folder fuzz_bos_klasor returned.
  const fs::path kok = veri.taban.parent_path().parent_path().parent_path();
  std::error_code ec;
  // The walk stops at the first error.
  for (auto it = fs::recursive_directory_iterator(kok, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path& yol = it->path();
    const fs::path goreli = yol.lexically_relative(veri.taban);
    // The base itself gives "." and counts as inside.
    const bool icerde = !goreli.empty() && *goreli.begin() != "..";
    // Only these two folders and the base are allowed outside the base's contents; a file placed
    // inside them is still flagged.
    const bool ust = yol == kok / "a" || yol == kok / "a" / "b" || yol == veri.taban;
    if (!icerde && !ust) {
      fuzz_denetle(false, "veri klasörünün dışına dosya yazıldı");
      std::fprintf(stderr, "  %s\n", yol.c_str());
    }
    if (!bozuk_olabilir && dosya_adi_bozuk_mu(yol)) {
      fuzz_denetle(false, "bir veri dosyası bozuk diye ayrıldı");
      std::fprintf(stderr, "  %s\n", yol.c_str());
    }
  }
  // Only the notes index may equal the planted damaged text; the settings file must always parse.
  json_dosyasi_denetle(not_klasoru_yolu(veri.taban) / "notlar.json", true, konan_bozuk_liste);
  json_dosyasi_denetle(veri.taban / "ayarlar.json", false);
}

void istekleri_denetle() {
  const std::string sunucu = sunucu_adresi();
  const std::string google = google_uclari().jeton;
  // VELMOR_FUZZ_ISTEKLER=1 prints the requests, which is how a seed's replies are lined up.
  const bool yazdir = std::getenv("VELMOR_FUZZ_ISTEKLER") != nullptr;
  for (const GidenIstek& istek : aktarim_istekleri()) {
    if (yazdir) std::fprintf(stderr, "istek %s %.300s\n", istek.adres.c_str(), istek.govde.c_str());
    // Addresses must match exactly, so a query string added to one would be flagged.
    const bool bilinen = istek.adres == sunucu + "/api/hesap" || istek.adres == sunucu + "/api" ||
                         istek.adres == google;
    fuzz_denetle(bilinen, "istek bilinmeyen bir adrese gitti");
    // Only bodies sent with exactly this header line are required to be JSON objects.
    const bool json_govde =
        std::find(istek.basliklar.begin(), istek.basliklar.end(),
                  "Content-Type: application/json; charset=utf-8") != istek.basliklar.end();
    if (json_govde) {
      const std::optional<json> j = json_metni_ayristir(istek.govde);
      fuzz_denetle(j && j->is_object(), "istek gövdesi JSON nesnesi değil");
    }
  }
}
