// The one way data files are written and read, and the keeping aside of damaged ones.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

struct stat;

// What tells one version of a data file from another without reading it. Every data file is
// written by renaming a fresh temporary over it (dosya_guvenli_yaz), so each write gives the target
// a new inode and a new modification time; a file changed in place changes its size or time.
struct DosyaKimligi {
  uint64_t aygit = 0;
  uint64_t dugum = 0;       // inode number
  int64_t boyut = 0;        // bytes
  int64_t degisme_ns = 0;   // modification time, ns since 1970

  bool operator==(const DosyaKimligi&) const = default;
};

// The identity of a file from what stat or fstat gave for it.
DosyaKimligi kimlik_bilgisi(const struct stat& bilgi);

// The identity of the file at `yol` as it is now (following links). Absent when it cannot be
// looked at; `yok` then tells whether that is because nothing is there.
std::optional<DosyaKimligi> dosya_kimligi(const std::filesystem::path& yol, bool& yok);

// Whether a later change of the file can no longer leave it with this identity, so that what was
// read from it under this identity may be remembered: its modification time lies further back
// than the file system's time steps (2 s on one that keeps whole seconds, 100 ms otherwise; the
// kernel stamps files from a clock that moves in ticks of a few ms). A file changed within one
// such step could otherwise reuse a freed inode with the same size and time.
// `an_ns` is the time (ns since 1970, the kernel's clock for files) by which the identity must
// have settled: now, or the time another file was written after it.
bool kimlik_oturdu_mu(const DosyaKimligi& kimlik, int64_t an_ns);
bool kimlik_oturdu_mu(const DosyaKimligi& kimlik);

// When the folder of a written file is flushed to disk.
enum class KlasorEsitleme : uint8_t {
  Simdi,  // before dosya_guvenli_yaz returns: the new file is on disk once it says so
  Sonra,  // by the caller, once for a batch of writes, with klasoru_esitle, before it reports the
          // batch written or writes anything that relies on it
};

// Writes `veri` to `hedef` atomically: the bytes go to the target's path with its extension
// replaced by "yeni" (notlar.json -> notlar.yeni), are flushed to disk, and that file then
// replaces the target, after which the folder is flushed too (see KlasorEsitleme). Afterwards the
// target holds the old or the new bytes, never a mix or nothing, even across a crash or power
// loss. The temporary file is made anew each time: whatever is at its name (a stray temporary, a
// FIFO, a link to a file elsewhere) is removed without being followed, so nothing is written
// through a link and no write waits on a FIFO. Writes to one target are serialised inside the
// process, so two writers never share the temporary file. New files get mode 0600. Returns the
// OS error, or an empty error_code on success; on success `yazilan`, when given, receives the
// identity of the file written.
std::error_code dosya_guvenli_yaz(const std::filesystem::path& hedef, std::string_view veri,
                                  KlasorEsitleme klasor = KlasorEsitleme::Simdi,
                                  DosyaKimligi* yazilan = nullptr);

// Writes a file's bytes into the open file descriptor it is given, as they are made; gives the
// OS error of a failed write.
using DosyaYazici = std::function<std::error_code(int fd)>;

// As above, with the bytes written by `yazici` (for content too large to hold whole).
std::error_code dosya_guvenli_yaz(const std::filesystem::path& hedef, const DosyaYazici& yazici,
                                  KlasorEsitleme klasor = KlasorEsitleme::Simdi,
                                  DosyaKimligi* yazilan = nullptr);

// Replaces a file of the user's outside the data folder (an exported picture) the same way, so a
// failed write (a full disk) leaves the old file whole: the bytes go to a new file beside it at a
// free name ("<name>.yeni", else "<name>.yeni.1", ...; nothing there is removed), which is
// flushed and renamed over the target, and removed when anything fails. A link is followed to
// the file it names; a replaced file keeps its permission bits, a new one gets 0666 less the
// umask; a file the user may not write is refused, as an in-place write would be. Something
// that is not a regular file or a folder (a device) is written in place, never replaced.
std::error_code disa_aktarim_dosyasi_yaz(const std::filesystem::path& hedef,
                                         const DosyaYazici& yazici);

// Writes all of `veri` to a file descriptor (retrying short writes); gives the OS error.
std::error_code hepsini_yaz(int fd, std::string_view veri);

// Flushes a folder's entries (the renames made in it) to disk.
std::error_code klasoru_esitle(const std::filesystem::path& klasor);

// The temporary path dosya_guvenli_yaz uses for `hedef`.
std::filesystem::path gecici_yol(const std::filesystem::path& hedef);

// Whole content of a file. Absent when the file is missing; otherwise the bytes, or the error
// when the file exists but cannot be read. Only a regular file (or a link to one) is read:
// anything else (a device, a FIFO, a folder) reads as unreadable without waiting, and so does a
// file too large for memory. With `en_cok`, no more than that many bytes are read: a larger file
// (or one that grows past it while read) gives its first `en_cok` bytes and `buyuk`, so what a
// read costs is bounded however large the file is.
struct DosyaIcerigi {
  bool var = false;                  // the file exists
  std::optional<std::string> veri;   // absent when it exists but reading failed
  bool buyuk = false;                // larger than `en_cok`: `veri` holds only its beginning
};
DosyaIcerigi dosya_oku(const std::filesystem::path& yol,
                       size_t en_cok = std::numeric_limits<size_t>::max());

// A data file's JSON value of type `tur` (object or array), read with dosya_oku and parsed
// through the shared gate json_metni_ayristir (depth limit, out-of-range numbers as +-1e308).
// Absent when the file is missing, and when it is damaged: unreadable, not JSON, nested too
// deep, or of another type. A damaged file is first kept aside (bozuk_dosyayi_ayir), since the
// next write of it replaces it. Never throws.
std::optional<nlohmann::json> json_dosyasi_oku(const std::filesystem::path& yol,
                                               nlohmann::json::value_t tur);

// Keeps a data file that exists but cannot be read (or parsed) aside under its name plus
// ".bozuk" (".bozuk.1", ".bozuk.2", ... when taken), never overwriting an earlier kept copy and
// never keeping the same bytes twice: a kept copy that is this very file (a hard link) or holds
// the same bytes counts as kept, so where the file system has no hard links (vfat, exFAT, SMB)
// the copy made instead is recognised too. The file itself stays where it is; the next write
// replaces it. Failures are ignored: this only saves what it can, and a copy that fails part way
// is removed.
void bozuk_dosyayi_ayir(const std::filesystem::path& yol);

// The call that gives a file a second name, link(2) unless replaced: bozuk_dosyayi_ayir keeps a
// file with it. Tests put one in its place that fails as a file system without hard links does.
// Gives the one it replaces.
using IkinciAdVerici = int (*)(const char* eski, const char* yeni);
IkinciAdVerici ikinci_ad_verici_yaz(IkinciAdVerici verici);

// Removes what an interrupted dosya_guvenli_yaz left in `klasor`: every entry named "*.yeni"
// that is not a folder (a link is removed, not followed). Only for a folder that no writer uses
// now, as at the start of the one program that holds the data folder.
void artik_gecici_dosyalari_sil(const std::filesystem::path& klasor);

// Creates a folder and its missing parents with mode 0700.
std::error_code klasor_olustur(const std::filesystem::path& yol);
