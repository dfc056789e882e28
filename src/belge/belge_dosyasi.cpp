#include "belge/belge_dosyasi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// An open note file read piece by piece, as dosya_oku would read it whole.
class NotDosyasi {
 public:
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. It changes nothing
  // for a regular file, and nothing else is read.
  explicit NotDosyasi(const fs::path& yol)
      : fd_(::open(yol.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    var_ = fd_ >= 0 || (errno != ENOENT && errno != ENOTDIR);
    struct stat bilgi {};
    okunur_ = fd_ >= 0 && ::fstat(fd_, &bilgi) == 0 && S_ISREG(bilgi.st_mode);
    if (okunur_) {
      kimlik_ = {static_cast<uint64_t>(bilgi.st_dev), static_cast<uint64_t>(bilgi.st_ino),
                 static_cast<int64_t>(bilgi.st_size),
                 static_cast<int64_t>(bilgi.st_mtim.tv_sec) * 1'000'000'000 + bilgi.st_mtim.tv_nsec};
    }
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

  // The next piece; empty at the end and after a read error (which clears okunur).
  std::string_view parca() {
    if (!okunur_) return {};
    tampon_.resize(PARCA_BOYUTU);
    for (;;) {
      const ssize_t n = ::read(fd_, tampon_.data(), tampon_.size());
      if (n >= 0) return {tampon_.data(), static_cast<size_t>(n)};
      if (errno != EINTR) break;
    }
    okunur_ = false;
    return {};
  }

 private:
  int fd_;
  bool var_ = false;
  bool okunur_ = false;
  DosyaKimligi kimlik_;
  std::vector<char> tampon_;
};

// The document of an existing note file; absent when the file cannot be read or is damaged.
std::optional<Belge> dosyadan_oku(NotDosyasi& dosya) {
  if (!dosya.okunur()) return std::nullopt;
  std::optional<Belge> b = belge_metni_oku([&dosya] { return dosya.parca(); });
  if (!dosya.okunur()) return std::nullopt;  // a read failed part way: what came is not the file
  return b;
}

// belge_yukle; `okunan` receives the identity of the file when a whole file was read from it.
Belge belge_dosyadan_yukle(const fs::path& klasor, std::string_view kimlik,
                           std::optional<DosyaKimligi>* okunan) {
  const std::optional<fs::path> yol = not_dosyasi_yolu(klasor, kimlik);
  if (!yol) return {};
  NotDosyasi dosya(*yol);
  if (!dosya.var()) return {};
  try {
    if (std::optional<Belge> b = dosyadan_oku(dosya)) {
      if (okunan) *okunan = dosya.kimlik();
      return std::move(*b);
    }
  } catch (const std::bad_alloc&) {
    // too large for memory: unreadable, kept from the next save like any damaged file
  }
  bozuk_dosyayi_ayir(*yol);
  return {};
}

NotOzeti ozeti(const Belge& b) { return {!b.kirli.empty(), b.seq}; }

}  // namespace

Belge belge_yukle(const fs::path& klasor, std::string_view kimlik) {
  return belge_dosyadan_yukle(klasor, kimlik, nullptr);
}

Belge belge_yukle_ozetle(Depo& depo, std::string_view kimlik) {
  std::optional<DosyaKimligi> okunan;
  Belge b = belge_dosyadan_yukle(depo.klasor, kimlik, &okunan);
  // A file whose identity has not settled may still be replaced by one that looks the same.
  if (okunan && kimlik_oturdu_mu(*okunan)) not_ozeti_kaydet(depo, kimlik, *okunan, ozeti(b));
  return b;
}

std::string belge_json_yaz(const Belge& b) {
  // Texts from input methods may carry broken UTF-8; nlohmann's default (strict) dump would
  // throw on them. Replacing such bytes with U+FFFD keeps the file valid and loadable.
  auto dok = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };
  // Written value by value: a JSON tree of the whole note would take several times the text
  // (over 1 GB for 100,000 strokes), and glibc keeps such freed memory. Every value still comes
  // from nlohmann's dump, so the text is the one a dump of the whole object gives.
  std::string metin = R"({"kirli":[)";
  for (const std::string& k : b.kirli) {
    if (metin.back() != '[') metin += ',';
    metin += dok(k);
  }
  metin += R"(],"ogeler":[)";
  for (const auto& [kimlik, oge] : b.ogeler) {
    if (metin.back() != '[') metin += ',';
    metin += dok(oge_json_yaz(oge));
  }
  metin += R"(],"seq":)";
  metin += dok(b.seq);
  metin += '}';
  return metin;
}

std::error_code belge_dosyasi_yaz(const fs::path& klasor, std::string_view kimlik,
                                  std::string_view metin) {
  const std::optional<fs::path> yol = not_dosyasi_yolu(klasor, kimlik);
  if (!yol) return std::make_error_code(std::errc::invalid_argument);
  return dosya_guvenli_yaz(*yol, metin);
}

BelgeDegisimi belge_dosyasini_degistir(Depo& depo, std::string_view kimlik,
                                       const std::function<bool(const NotKaydi&)>& kosul,
                                       const std::function<void(Belge&)>& degisim) {
  const NotDosyasiKilidi kilit = not_dosyasi_kilitle(depo, kimlik);
  const std::optional<NotKaydi> kayit = not_kaydi_bul(depo, kimlik);
  if (!kayit || !kosul(*kayit)) return BelgeDegisimi::Atlandi;
  Belge b = belge_yukle(depo.klasor, kimlik);
  degisim(b);
  const std::optional<fs::path> yol = not_dosyasi_yolu(depo.klasor, kimlik);
  if (!yol) return BelgeDegisimi::Yazilamadi;
  DosyaKimligi yazilan;
  const bool toplu = depo.not_yazimi_toplu;
  if (dosya_guvenli_yaz(*yol, belge_json_yaz(b), toplu ? KlasorEsitleme::Sonra : KlasorEsitleme::Simdi,
                        &yazilan))
    return BelgeDegisimi::Yazilamadi;
  if (toplu) depo.not_klasoru_bekliyor = true;
  // Written here, under the note's file lock: what the file holds is known without reading it.
  not_ozeti_kaydet(depo, kimlik, yazilan, ozeti(b));
  return BelgeDegisimi::Yazildi;
}
