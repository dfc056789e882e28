#include "belge/belge_dosyasi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "belge/not_okuyucu.h"
#include "depo/dosya.h"
#include "depo/not_dosyasi_kilidi.h"
#include "depo/not_listesi.h"
#include "depo/not_ozetleri.h"
#include "depo/not_yolu.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Bytes read at a time: the reader never holds more of the text than this.
constexpr size_t PARCA_BOYUTU = 256 * 1024;

// The system's message for the last failed call (errno).
std::string errno_metni() { return std::error_code(errno, std::generic_category()).message(); }

// An open note file read piece by piece, as dosya_oku would read it whole.
class NotDosyasi {
 public:
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. It changes nothing
  // for a regular file, and nothing else is read.
  explicit NotDosyasi(const fs::path& yol)
      : fd_(::open(yol.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (fd_ < 0) {
      var_ = errno != ENOENT && errno != ENOTDIR;
      if (var_) neden_ = errno_metni();
      return;
    }
    var_ = true;
    struct stat bilgi {};
    if (::fstat(fd_, &bilgi) != 0) {
      neden_ = errno_metni();
      return;
    }
    if (!S_ISREG(bilgi.st_mode)) {
      neden_ = S_ISDIR(bilgi.st_mode) ? "dosyanın yerinde bir klasör var" : "normal bir dosya değil";
      return;
    }
    okunur_ = true;
    kimlik_ = kimlik_bilgisi(bilgi);
  }
  ~NotDosyasi() {
    if (fd_ >= 0) ::close(fd_);
  }
  NotDosyasi(const NotDosyasi&) = delete;
  NotDosyasi& operator=(const NotDosyasi&) = delete;

  bool var() const { return var_; }
  // The identity of the file opened (meaningful while okunur).
  const DosyaKimligi& kimlik() const { return kimlik_; }
  // A regular file that has not failed a read so far.
  bool okunur() const { return okunur_; }
  // Why the file cannot be read, once okunur is false for a file that exists.
  const std::string& neden() const { return neden_; }
  // Bytes read so far.
  uint64_t okunan() const { return okunan_; }

  // The next piece; empty at the end and after a read error (which clears okunur).
  std::string_view parca() {
    if (!okunur_) return {};
    tampon_.resize(PARCA_BOYUTU);
    for (;;) {
      const ssize_t n = ::read(fd_, tampon_.data(), tampon_.size());
      if (n >= 0) {
        okunan_ += static_cast<uint64_t>(n);
        return {tampon_.data(), static_cast<size_t>(n)};
      }
      if (errno != EINTR) break;
    }
    neden_ = errno_metni();
    okunur_ = false;
    return {};
  }

 private:
  int fd_;
  bool var_ = false;
  bool okunur_ = false;
  std::string neden_;
  uint64_t okunan_ = 0;
  DosyaKimligi kimlik_;
  std::vector<char> tampon_;
};

// How reading an existing note file ended.
struct DosyaOkumasi {
  std::optional<Belge> belge;  // absent: unreadable or damaged
  std::string okunamadi;       // why it cannot be read; empty for a damaged text
};

DosyaOkumasi dosyadan_oku(NotDosyasi& dosya) {
  if (!dosya.okunur()) return {std::nullopt, dosya.neden()};
  try {
    std::optional<Belge> b = belge_metni_oku([&dosya] { return dosya.parca(); });
    // A read failed part way: what came is not the file.
    if (!dosya.okunur()) return {std::nullopt, dosya.neden()};
    // An empty file is no note a program of ours wrote (every write renames a whole file into
    // place): something outside emptied it, and it is not taken for an empty note.
    if (dosya.okunan() == 0) return {std::nullopt, "dosya boş"};
    return {std::move(b), {}};
  } catch (const std::bad_alloc&) {
    return {std::nullopt, "bellek yetmedi"};  // the file may be whole: a later start may load it
  }
}

// belge_oku; `okunan` receives the identity of the file when a whole file was read from it.
BelgeOkumasi belge_dosyadan_oku(const fs::path& klasor, std::string_view kimlik,
                                std::optional<DosyaKimligi>* okunan) {
  const std::optional<fs::path> yol = not_dosyasi_yolu(klasor, kimlik);
  if (!yol) return Belge{};
  NotDosyasi dosya(*yol);
  if (!dosya.var()) return Belge{};
  DosyaOkumasi sonuc = dosyadan_oku(dosya);
  if (sonuc.belge) {
    if (okunan) *okunan = dosya.kimlik();
    return std::move(*sonuc.belge);
  }
  if (!sonuc.okunamadi.empty()) return Hata{std::move(sonuc.okunamadi)};
  // A damaged text: kept aside, since the next save of the empty document replaces the file.
  bozuk_dosyayi_ayir(*yol);
  return Belge{};
}

NotOzeti ozeti(const Belge& b) { return {!b.kirli.empty(), b.seq}; }

// The note's file is still the one with identity `dosya`: it holds what was read from it then.
bool hala_o_dosya_mi(const fs::path& klasor, std::string_view kimlik, const DosyaKimligi& dosya) {
  const std::optional<fs::path> yol = not_dosyasi_yolu(klasor, kimlik);
  if (!yol) return false;
  bool yok = false;
  return dosya_kimligi(*yol, yok) == dosya;
}

// [BOLUM] writing: the text nlohmann's dump gives, byte for byte, without a JSON value per point

// nlohmann's dump of one value. Texts from input methods may carry broken UTF-8; the default
// (strict) dump would throw on them. Replacing such bytes with U+FFFD keeps the file valid and
// loadable.
void dokumle_yaz(const json& j, std::string& metin) {
  metin += j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A string the dump copies as it is: printable ASCII without '"' and '\\' (ids, kind codes,
// base64 pictures). Anything else goes through the dump's own escaping.
void metin_yaz(const std::string& s, std::string& metin) {
  for (const char c : s) {
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
      dokumle_yaz(s, metin);
      return;
    }
  }
  metin += '"';
  metin += s;
  metin += '"';
}

// k / 100 in decimals without a trailing zero, for a whole number k with |k| below 10^11 that
// is no multiple of 100. It is the shortest text that reads back as the double k / 100, and no
// other text as short does (doubles lie far closer than 0.01 there), so it is the text the
// dump's shortest-digits algorithm gives for that double.
void yuzdelik_yaz(int64_t k, std::string& metin) {
  const uint64_t mutlak = k < 0 ? static_cast<uint64_t>(-k) : static_cast<uint64_t>(k);
  const uint64_t kesir = mutlak % 100;
  char tampon[24];
  char* son = tampon;
  if (k < 0) *son++ = '-';
  son = std::to_chars(son, tampon + sizeof tampon, mutlak / 100).ptr;
  *son++ = '.';
  *son++ = static_cast<char>('0' + kesir / 10);
  if (kesir % 10 != 0) *son++ = static_cast<char>('0' + kesir % 10);
  metin.append(tampon, static_cast<size_t>(son - tampon));
}

// A double the dump writes as yuzdelik_yaz does: k / 100 for such a k (widths are). False,
// writing nothing, for any other double.
bool kesirli_yaz(double d, std::string& metin) {
  const double k = std::round(d * 100);
  if (!(std::fabs(k) < 1e11) || k / 100 != d || std::fmod(k, 100) == 0) return false;
  yuzdelik_yaz(static_cast<int64_t>(k), metin);
  return true;
}

template <typename T>
void tamsayi_yaz(T n, std::string& metin) {
  char tampon[24];
  const char* son = std::to_chars(tampon, tampon + sizeof tampon, n).ptr;
  metin.append(tampon, static_cast<size_t>(son - tampon));
}

void deger_yaz(const json& j, std::string& metin);

// The elements of `kap` between `acilis` and `kapanis`, comma-separated; `yaz` writes the one at
// an iterator.
template <typename Kap, typename F>
void sirayla_yaz(const Kap& kap, char acilis, char kapanis, std::string& metin, F yaz) {
  metin += acilis;
  bool ilk = true;
  for (auto it = kap.begin(); it != kap.end(); ++it) {
    if (!ilk) metin += ',';
    ilk = false;
    yaz(it);
  }
  metin += kapanis;
}

void noktalari_yaz(const std::vector<float>& noktalar, std::string& metin);

// An object as the dump writes it, keys in the object's own order. With `noktalar`, its member
// "p" is written from that list instead.
void nesne_yaz(const json& j, std::string& metin, const std::vector<float>* noktalar = nullptr) {
  sirayla_yaz(j, '{', '}', metin, [&](json::const_iterator it) {
    metin_yaz(it.key(), metin);
    metin += ':';
    if (noktalar && it.key() == "p") return noktalari_yaz(*noktalar, metin);
    deger_yaz(it.value(), metin);
  });
}

// Any value as the dump writes it, compact.
void deger_yaz(const json& j, std::string& metin) {
  switch (j.type()) {
    case json::value_t::object: return nesne_yaz(j, metin);
    case json::value_t::array:
      return sirayla_yaz(j, '[', ']', metin, [&](json::const_iterator it) { deger_yaz(*it, metin); });
    case json::value_t::string: return metin_yaz(j.get_ref<const std::string&>(), metin);
    case json::value_t::number_integer: return tamsayi_yaz(j.get<int64_t>(), metin);
    case json::value_t::number_unsigned: return tamsayi_yaz(j.get<uint64_t>(), metin);
    case json::value_t::number_float:
      if (kesirli_yaz(j.get<double>(), metin)) return;
      return dokumle_yaz(j, metin);
    default: return dokumle_yaz(j, metin);
  }
}

// A point as the dump writes sayi_yuvarla(f, 100) (model/oge.h), without making that JSON value:
// with k = round(f * 100), the whole number k / 100 or the double k / 100. Other values (beyond
// 10^9, not finite) take sayi_yuvarla itself.
void nokta_yaz(float f, std::string& metin) {
  const double k = std::round(static_cast<double>(f) * 100);
  if (!(std::fabs(k) < 1e11)) return deger_yaz(sayi_yuvarla(f, 100), metin);
  const int64_t tam = static_cast<int64_t>(k);  // -0 becomes 0, as in sayi_yuvarla
  if (tam % 100 == 0) return tamsayi_yaz(tam / 100, metin);
  yuzdelik_yaz(tam, metin);
}

// "p" as oge_json_yaz gives it, written straight from the list: a JSON value for each point
// cost more than writing it.
void noktalari_yaz(const std::vector<float>& noktalar, std::string& metin) {
  sirayla_yaz(noktalar, '[', ']', metin,
              [&](std::vector<float>::const_iterator it) { nokta_yaz(*it, metin); });
}

// An item as the dump of oge_json_yaz writes it: its members come from oge_json_yaz of the item
// without its points, and "p" from the item's list.
void oge_yaz(const Oge& o, std::string& metin) {
  nesne_yaz(oge_json_yaz(oge_noktalari_degistir(o, nokta_listesi_olustur({}))), metin,
            o.noktalar.get());
}

// Room for the text, so it is not copied as it grows: about 8 bytes a point ("123.45,").
size_t metin_boyutu_tahmini(const Belge& b) {
  size_t n = 64 + 24 * b.kirli.size();
  for (const auto& [kimlik, oge] : b.ogeler) {
    n += 160 + 8 * oge.noktalar->size() + oge.yazi.size() + oge.gorsel->size();
  }
  return n;
}

void kirli_yaz(const Belge& b, std::string& metin) {
  metin += R"({"kirli":[)";
  for (const std::string& k : b.kirli) {
    if (metin.back() != '[') metin += ',';
    metin_yaz(k, metin);
  }
  metin += R"(],"ogeler":)";
}

void seq_yaz(const Belge& b, std::string& metin) {
  metin += R"(,"seq":)";
  deger_yaz(b.seq, metin);
  metin += '}';
}

// The text of `b`, the items' places in it going to `araliklar` when given.
std::string belge_metnini_yaz(const Belge& b, std::vector<MetinAraligi>* araliklar,
                              MetinAraligi* dizi) {
  // Written value by value: a JSON tree of the whole note would take several times the text
  // (over 1 GB for 100,000 strokes), and glibc keeps such freed memory.
  std::string metin;
  metin.reserve(metin_boyutu_tahmini(b));
  kirli_yaz(b, metin);
  const size_t dizi_basi = metin.size();
  metin += '[';
  if (araliklar) araliklar->reserve(b.ogeler.size());
  for (const auto& [kimlik, oge] : b.ogeler) {
    if (metin.back() != '[') metin += ',';
    const size_t bas = metin.size();
    oge_yaz(oge, metin);
    if (araliklar) araliklar->push_back({bas, metin.size() - bas});
  }
  metin += ']';
  if (dizi) *dizi = {dizi_basi, metin.size() - dizi_basi};
  seq_yaz(b, metin);
  return metin;
}

}  // namespace

BelgeOkumasi belge_oku(const fs::path& klasor, std::string_view kimlik) {
  return belge_dosyadan_oku(klasor, kimlik, nullptr);
}

Belge belge_yukle(const fs::path& klasor, std::string_view kimlik) {
  BelgeOkumasi b = belge_oku(klasor, kimlik);
  return b ? std::move(*b) : Belge{};
}

Belge belge_yukle_ozetle(Depo& depo, std::string_view kimlik,
                         std::optional<DosyaKimligi>* okunan) {
  std::optional<DosyaKimligi> dosya;
  BelgeOkumasi okuma = belge_dosyadan_oku(depo.klasor, kimlik, &dosya);
  Belge b = okuma ? std::move(*okuma) : Belge{};
  // A file whose identity has not settled may still be replaced by one that looks the same.
  if (dosya && kimlik_oturdu_mu(*dosya)) {
    not_ozeti_kaydet(depo, kimlik, *dosya, ozeti(b));
    if (okunan) *okunan = dosya;
  }
  return b;
}

std::string belge_json_yaz(const Belge& b) { return belge_metnini_yaz(b, nullptr, nullptr); }

BelgeMetni belge_metni_yaz(const Belge& b) {
  BelgeMetni m;
  m.metin = belge_metnini_yaz(b, &m.ogeler, &m.oge_dizisi);
  return m;
}

std::string belge_json_yaz(const Belge& b, const BelgeMetni& onceki) {
  std::string metin;
  metin.reserve(onceki.oge_dizisi.uzunluk + 64 + 24 * b.kirli.size());
  kirli_yaz(b, metin);
  metin.append(onceki.metin, onceki.oge_dizisi.bas, onceki.oge_dizisi.uzunluk);
  seq_yaz(b, metin);
  return metin;
}

std::string oge_metni_yaz(const Oge& o) {
  std::string metin;
  metin.reserve(160 + 8 * o.noktalar->size() + o.yazi.size() + o.gorsel->size());
  oge_yaz(o, metin);
  return metin;
}

void json_metni_ekle(const std::string& s, std::string& metin) { metin_yaz(s, metin); }

std::error_code belge_dosyasi_yaz(const fs::path& klasor, std::string_view kimlik,
                                  std::string_view metin) {
  const std::optional<fs::path> yol = not_dosyasi_yolu(klasor, kimlik);
  if (!yol) return std::make_error_code(std::errc::invalid_argument);
  return dosya_guvenli_yaz(*yol, metin);
}

BelgeDegisimi belge_dosyasini_degistir(Depo& depo, std::string_view kimlik,
                                       const std::function<bool(const NotKaydi&)>& kosul,
                                       const std::function<bool(Belge&)>& degisim) {
  return belge_dosyasini_degistir(depo, kimlik, kosul, degisim, std::nullopt,
                                  [](const Belge& b, bool) { return belge_json_yaz(b); });
}

BelgeDegisimi belge_dosyasini_degistir(Depo& depo, std::string_view kimlik,
                                       const std::function<bool(const NotKaydi&)>& kosul,
                                       const std::function<bool(Belge&)>& degisim,
                                       std::optional<OkunanBelge> okunan, const BelgeYazici& yaz,
                                       std::optional<OkunanBelge>* kalan) {
  const NotDosyasiKilidi kilit = not_dosyasi_kilitle(depo, kimlik);
  const std::optional<NotKaydi> kayit = not_kaydi_bul(depo, kimlik);
  if (!kayit || !kosul(*kayit)) return BelgeDegisimi::Atlandi;
  std::optional<DosyaKimligi> dosya;  // of what `b` holds, when known
  const bool okunandan = okunan && hala_o_dosya_mi(depo.klasor, kimlik, okunan->dosya);
  Belge b;
  if (okunandan) {
    b = std::move(okunan->belge);
    dosya = okunan->dosya;
  } else {
    BelgeOkumasi okuma = belge_dosyadan_oku(depo.klasor, kimlik, &dosya);
    if (!okuma) return BelgeDegisimi::Yazilamadi;  // a file that cannot be read is never replaced
    b = std::move(*okuma);
    if (dosya && !kimlik_oturdu_mu(*dosya)) dosya.reset();
  }
  if (!degisim(b)) {
    if (kalan && dosya) *kalan = OkunanBelge{std::move(b), *dosya};
    return BelgeDegisimi::Degismedi;
  }
  const std::optional<fs::path> yol = not_dosyasi_yolu(depo.klasor, kimlik);
  if (!yol) return BelgeDegisimi::Yazilamadi;
  DosyaKimligi yazilan;
  const bool toplu = depo.not_yazimi_toplu;
  if (dosya_guvenli_yaz(*yol, yaz(b, okunandan), toplu ? KlasorEsitleme::Sonra : KlasorEsitleme::Simdi,
                        &yazilan))
    return BelgeDegisimi::Yazilamadi;
  if (toplu) depo.not_klasoru_bekliyor = true;
  // Written here, under the note's file lock: what the file holds is known without reading it.
  not_ozeti_kaydet(depo, kimlik, yazilan, ozeti(b));
  if (kalan) *kalan = OkunanBelge{std::move(b), yazilan};
  return BelgeDegisimi::Yazildi;
}
