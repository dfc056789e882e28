#include "depo/dosya.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

#include "model/json_metni.h"

namespace fs = std::filesystem;

namespace {

std::error_code son_hata() { return {errno, std::system_category()}; }

// One mutex per target path for the whole process, so that two writers of one file (autosave and
// a sync, say) never share the temporary. Never destroyed: detached workers may write at exit.
std::mutex& hedef_kilidi(const fs::path& hedef) {
  static auto* kayit_kilidi = new std::mutex;
  static auto* kilitler = new std::map<std::string, std::unique_ptr<std::mutex>>;
  std::error_code ec;
  fs::path mutlak = fs::absolute(hedef, ec);
  const std::string anahtar = (ec ? hedef : mutlak).lexically_normal().string();
  std::lock_guard kilit(*kayit_kilidi);
  auto& m = (*kilitler)[anahtar];
  if (!m) m = std::make_unique<std::mutex>();
  return *m;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports the error close gives (a late write error can surface here).
  std::error_code kapat() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? std::error_code{} : son_hata();
  }

 private:
  int fd_;
};

}  // namespace

std::error_code hepsini_yaz(int fd, std::string_view veri) {
  while (!veri.empty()) {
    const ssize_t n = ::write(fd, veri.data(), veri.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return son_hata();
    }
    veri.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

DosyaKimligi kimlik_bilgisi(const struct stat& s) {
  return {static_cast<uint64_t>(s.st_dev), static_cast<uint64_t>(s.st_ino),
          static_cast<int64_t>(s.st_size),
          static_cast<int64_t>(s.st_mtim.tv_sec) * 1'000'000'000 + s.st_mtim.tv_nsec};
}

namespace {

// A file made anew: never through a link, never a FIFO or device, never an open that waits.
constexpr int YENI_DOSYA_BAYRAKLARI =
    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Makes the temporary file `gecici` anew and opens it for writing. Whatever is at that name (the
// stray temporary of an interrupted write, a FIFO, a link to a file elsewhere) is removed first
// without being followed, and the file is then created exclusively: never through a link, never
// a FIFO or device, never an open that waits. A folder at the name is not removed and fails the
// write. Gives the descriptor, or -1 with errno set.
int gecici_dosya_olustur(const fs::path& gecici, mode_t kip) {
  for (int deneme = 0; deneme < 3; ++deneme) {
    if (::unlink(gecici.c_str()) != 0 && errno != ENOENT) return -1;
    const int fd = ::open(gecici.c_str(), YENI_DOSYA_BAYRAKLARI, kip);
    if (fd >= 0 || errno != EEXIST) return fd;  // EEXIST: something took the name meanwhile
  }
  return -1;
}

// Fills the open temporary file, flushes it to disk and closes it. `kimlik` receives the written
// file's identity, which the rename keeps (same inode, size and modification time).
std::error_code gecici_dosyayi_doldur(Fd& fd, const DosyaYazici& yazici, DosyaKimligi* kimlik) {
  if (auto e = yazici(fd.get())) return e;
  if (::fsync(fd.get()) != 0) return son_hata();
  if (kimlik) {
    struct stat bilgi {};
    if (::fstat(fd.get(), &bilgi) != 0) return son_hata();
    *kimlik = kimlik_bilgisi(bilgi);
  }
  return fd.kapat();
}

std::error_code gecici_dosyayi_yaz(const fs::path& gecici, const DosyaYazici& yazici,
                                   DosyaKimligi* kimlik) {
  Fd fd(gecici_dosya_olustur(gecici, 0600));
  if (fd.get() < 0) return son_hata();
  if (::fchmod(fd.get(), 0600) != 0) return son_hata();
  return gecici_dosyayi_doldur(fd, yazici, kimlik);
}

bool ayni_dosya(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::atomic<IkinciAdVerici>& ikinci_ad_verici() {
  static std::atomic<IkinciAdVerici> verici{&::link};
  return verici;
}

// Reads up to `n` bytes (less only at the end of the file); -1 on an error.
ssize_t tam_oku(int fd, char* tampon, size_t n) {
  size_t okunan = 0;
  while (okunan < n) {
    const ssize_t r = ::read(fd, tampon + okunan, n - okunan);
    if (r == 0) break;
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    okunan += static_cast<size_t>(r);
  }
  return static_cast<ssize_t>(okunan);
}

// Whether the two regular files hold the same bytes, compared piece by piece. False when either
// cannot be read.
bool ayni_icerik(const fs::path& a, const fs::path& b) {
  Fd fa(::open(a.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  Fd fb(::open(b.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
  struct stat sa {}, sb {};
  if (fa.get() < 0 || fb.get() < 0 || ::fstat(fa.get(), &sa) != 0 ||
      ::fstat(fb.get(), &sb) != 0 || !S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) ||
      sa.st_size != sb.st_size)
    return false;
  constexpr size_t PARCA = 65536;
  auto ta = std::make_unique<char[]>(PARCA);
  auto tb = std::make_unique<char[]>(PARCA);
  for (;;) {
    const ssize_t na = tam_oku(fa.get(), ta.get(), PARCA);
    const ssize_t nb = tam_oku(fb.get(), tb.get(), PARCA);
    if (na < 0 || na != nb) return false;
    if (na == 0) return true;
    if (std::memcmp(ta.get(), tb.get(), static_cast<size_t>(na)) != 0) return false;
  }
}

// Whether the kept copy `aday` (looked at with lstat as `mevcut`) keeps the file `asil`: it is
// the very file, or a regular file of the same size with the same bytes.
bool zaten_sakli(const fs::path& yol, const struct stat& asil, const fs::path& aday,
                 const struct stat& mevcut) {
  if (ayni_dosya(asil, mevcut)) return true;
  return S_ISREG(asil.st_mode) && S_ISREG(mevcut.st_mode) && asil.st_size == mevcut.st_size &&
         ayni_icerik(yol, aday);
}

// Fallback where hard links are not supported: a copy created exclusively, written piece by
// piece (the file may be far larger than memory allows), flushed, and removed again when any
// step fails, so no partial copy takes a name.
void kopyasini_sakla(const fs::path& yol, const fs::path& aday) {
  Fd kaynak(::open(yol.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat bilgi {};
  if (kaynak.get() < 0 || ::fstat(kaynak.get(), &bilgi) != 0 || !S_ISREG(bilgi.st_mode)) return;
  Fd hedef(::open(aday.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (hedef.get() < 0) return;
  constexpr size_t PARCA = 65536;
  auto tampon = std::make_unique<char[]>(PARCA);
  bool tamam = true;
  for (;;) {
    const ssize_t n = tam_oku(kaynak.get(), tampon.get(), PARCA);
    if (n <= 0) {
      tamam = n == 0;
      break;
    }
    if (hepsini_yaz(hedef.get(), std::string_view(tampon.get(), static_cast<size_t>(n)))) {
      tamam = false;
      break;
    }
  }
  if (tamam) tamam = ::fsync(hedef.get()) == 0;
  if (hedef.kapat()) tamam = false;
  if (!tamam) ::unlink(aday.c_str());
}

}  // namespace

fs::path gecici_yol(const fs::path& hedef) {
  fs::path gecici = hedef;
  gecici.replace_extension("yeni");
  return gecici;
}

std::optional<DosyaKimligi> dosya_kimligi(const fs::path& yol, bool& yok) {
  struct stat bilgi {};
  if (::stat(yol.c_str(), &bilgi) != 0) {
    yok = errno == ENOENT || errno == ENOTDIR;
    return std::nullopt;
  }
  yok = false;
  return kimlik_bilgisi(bilgi);
}

std::error_code dosya_guvenli_yaz(const fs::path& hedef, std::string_view veri,
                                  KlasorEsitleme klasor, DosyaKimligi* yazilan) {
  return dosya_guvenli_yaz(
      hedef, [veri](int fd) { return hepsini_yaz(fd, veri); }, klasor, yazilan);
}

std::error_code dosya_guvenli_yaz(const fs::path& hedef, const DosyaYazici& yazici,
                                  KlasorEsitleme klasor, DosyaKimligi* yazilan) {
  std::lock_guard kilit(hedef_kilidi(hedef));
  const fs::path gecici = gecici_yol(hedef);
  DosyaKimligi kimlik;
  if (auto e = gecici_dosyayi_yaz(gecici, yazici, yazilan ? &kimlik : nullptr)) return e;
  if (::rename(gecici.c_str(), hedef.c_str()) != 0) return son_hata();
  // After a rename the new directory entry is only durable once the folder itself is flushed.
  // A failed flush is not the write's failure: the file is in place, and the next flush of the
  // folder carries it.
  if (klasor == KlasorEsitleme::Simdi) (void)klasoru_esitle(hedef.parent_path());
  if (yazilan) *yazilan = kimlik;
  return {};
}

namespace {

// A new file beside a file of the user's, at the first free name of "<name>.yeni",
// "<name>.yeni.1", ...: nothing there is removed or written through. Its mode is what a new file
// gets (0666 less the umask). Gives the descriptor, or -1 with errno set.
int yan_dosya_olustur(const fs::path& hedef, fs::path& gecici) {
  for (int i = 0; i < 100; ++i) {
    gecici = hedef;
    gecici += i == 0 ? std::string(".yeni") : ".yeni." + std::to_string(i);
    const int fd = ::open(gecici.c_str(), YENI_DOSYA_BAYRAKLARI, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Writes straight into something that is not a regular file (a device): it is not replaced.
std::error_code yerinde_yaz(const fs::path& hedef, const DosyaYazici& yazici) {
  Fd fd(::open(hedef.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return son_hata();
  if (auto e = yazici(fd.get())) return e;
  return fd.kapat();
}

}  // namespace

std::error_code disa_aktarim_dosyasi_yaz(const fs::path& hedef, const DosyaYazici& yazici) {
  std::error_code ec;
  fs::path yol = hedef;
  if (fs::is_symlink(hedef, ec)) {  // the file the link names is replaced, not the link
    fs::path gercek = fs::canonical(hedef, ec);
    if (!ec) yol = std::move(gercek);
  }
  struct stat eski {};
  const bool var = ::stat(yol.c_str(), &eski) == 0;
  if (var && !S_ISREG(eski.st_mode) && !S_ISDIR(eski.st_mode)) return yerinde_yaz(yol, yazici);
  // A file the user may not write stays as it is, as it did when it was written in place.
  if (var && S_ISREG(eski.st_mode) && ::access(yol.c_str(), W_OK) != 0) return son_hata();
  fs::path gecici;
  Fd fd(yan_dosya_olustur(yol, gecici));
  if (fd.get() < 0) return son_hata();
  std::error_code e;
  if (var && S_ISREG(eski.st_mode) && ::fchmod(fd.get(), eski.st_mode & 0777) != 0) e = son_hata();
  if (!e) e = gecici_dosyayi_doldur(fd, yazici, nullptr);
  if (!e && ::rename(gecici.c_str(), yol.c_str()) != 0) e = son_hata();
  if (e) {
    ::unlink(gecici.c_str());  // no half-written file is left in the user's folder
    return e;
  }
  (void)klasoru_esitle(yol.parent_path());
  return {};
}

bool kimlik_oturdu_mu(const DosyaKimligi& kimlik, int64_t an_ns) {
  constexpr int64_t SANIYE = 1'000'000'000;
  const int64_t adim = kimlik.degisme_ns % SANIYE == 0 ? 2 * SANIYE : SANIYE / 10;
  return kimlik.degisme_ns < an_ns - adim;
}

bool kimlik_oturdu_mu(const DosyaKimligi& kimlik) {
  struct timespec simdi {};
  ::clock_gettime(CLOCK_REALTIME, &simdi);
  return kimlik_oturdu_mu(kimlik, static_cast<int64_t>(simdi.tv_sec) * 1'000'000'000 + simdi.tv_nsec);
}

std::error_code klasoru_esitle(const fs::path& klasor) {
  Fd fd(::open(klasor.empty() ? "." : klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return son_hata();
  return ::fsync(fd.get()) == 0 ? std::error_code{} : son_hata();
}

DosyaIcerigi dosya_oku(const fs::path& yol, size_t en_cok) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. It changes nothing
  // for a regular file, and nothing else is read.
  Fd fd(::open(yol.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return {errno != ENOENT && errno != ENOTDIR, std::nullopt};
  struct stat bilgi {};
  if (::fstat(fd.get(), &bilgi) != 0 || !S_ISREG(bilgi.st_mode)) return {true, std::nullopt};
  try {
    std::string veri;
    veri.reserve(std::min(static_cast<size_t>(bilgi.st_size), en_cok));
    char tampon[65536];
    for (;;) {
      const size_t kalan = en_cok - veri.size();
      // One byte past the bound tells a file of exactly `en_cok` bytes from a larger one.
      const size_t istek = kalan < sizeof tampon ? kalan + 1 : sizeof tampon;
      const ssize_t n = ::read(fd.get(), tampon, istek);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        return {true, std::nullopt};
      }
      if (static_cast<size_t>(n) > kalan) {
        veri.append(tampon, kalan);
        return {true, std::move(veri), true};
      }
      veri.append(tampon, static_cast<size_t>(n));
    }
    return {true, std::move(veri)};
  } catch (const std::bad_alloc&) {
    return {true, std::nullopt};  // a file larger than memory allows is unreadable, not a crash
  } catch (const std::length_error&) {
    return {true, std::nullopt};
  }
}

std::optional<nlohmann::json> json_dosyasi_oku(const fs::path& yol, nlohmann::json::value_t tur) {
  const DosyaIcerigi icerik = dosya_oku(yol);
  if (!icerik.var) return std::nullopt;
  std::optional<nlohmann::json> deger;
  if (icerik.veri) deger = json_metni_ayristir(*icerik.veri);
  if (!deger || deger->type() != tur) {
    bozuk_dosyayi_ayir(yol);
    return std::nullopt;
  }
  return deger;
}

void bozuk_dosyayi_ayir(const fs::path& yol) {
  // lstat, as link() below links a symbolic link itself, not what it points to.
  struct stat asil {};
  if (::lstat(yol.c_str(), &asil) != 0) return;
  const IkinciAdVerici ikinci_ad = ikinci_ad_verici().load();
  for (int i = 0; i < 100; ++i) {
    fs::path aday = yol;
    aday += i == 0 ? std::string(".bozuk") : ".bozuk." + std::to_string(i);
    struct stat mevcut {};
    if (::lstat(aday.c_str(), &mevcut) == 0) {
      if (zaten_sakli(yol, asil, aday, mevcut)) return;
      continue;
    }
    // A hard link keeps the damaged bytes without reading them and fails rather than overwrite.
    if (ikinci_ad(yol.c_str(), aday.c_str()) == 0) return;
    if (errno == EEXIST) continue;
    kopyasini_sakla(yol, aday);
    return;
  }
}

IkinciAdVerici ikinci_ad_verici_yaz(IkinciAdVerici verici) {
  return ikinci_ad_verici().exchange(verici);
}

void artik_gecici_dosyalari_sil(const fs::path& klasor) {
  Fd fd(::open(klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return;
  const int kopya = ::dup(fd.get());  // closedir closes the descriptor it was given
  DIR* d = kopya < 0 ? nullptr : ::fdopendir(kopya);
  if (!d) {
    if (kopya >= 0) ::close(kopya);
    return;
  }
  std::vector<std::string> adlar;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view ad = e->d_name;
    if (ad.size() > 5 && ad.substr(ad.size() - 5) == ".yeni") adlar.emplace_back(ad);
  }
  ::closedir(d);
  // unlinkat without AT_REMOVEDIR removes no folder, and a link itself rather than its target.
  for (const std::string& ad : adlar) (void)::unlinkat(fd.get(), ad.c_str(), 0);
}

std::error_code klasor_olustur(const fs::path& yol) {
  std::error_code ec;
  if (yol.empty() || fs::is_directory(yol, ec)) return {};
  if (yol.has_parent_path() && yol.parent_path() != yol) {
    if (auto e = klasor_olustur(yol.parent_path())) return e;
  }
  if (::mkdir(yol.c_str(), 0700) != 0 && errno != EEXIST) return son_hata();
  return {};
}
