// One program per data folder. The program that starts first holds an advisory lock (flock) on
// the file "velmor.kilit" of the base folder for as long as it runs; the lock dies with the
// process, so a holder that was killed leaves nothing that blocks the next start. Beside the lock
// it listens on a local socket, "velmor.soket", through which a later start on the same folder
// hands over its message (a shared-note link) instead of opening a second window on the same
// files.
//
// The exchange on the socket is one message per connection: the sender writes at most
// ILETI_SINIRI bytes and shuts its side down; the holder answers one byte, '1' (taken) or '0'
// (refused), and closes. An empty message only asks whether the holder is there. A sender that
// stops waiting shuts its reading side down before it closes; a holder that answers after that
// cannot write its '1' and takes nothing. Both sides talk only to a peer of the same user
// (SO_PEERCRED).
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

inline constexpr const char* KILIT_DOSYASI = "velmor.kilit";
inline constexpr const char* SOKET_DOSYASI = "velmor.soket";
// The largest message the holder reads, bytes. A link is about a hundred.
inline constexpr size_t ILETI_SINIRI = 4096;

struct KlasorKilidiIci;

// The held lock of one base folder, with its listener once started. Destroying it stops the
// listener, removes the socket and the lock file (still under the lock, so a start that opened
// the old file finds it gone and locks a new one) and then lets the lock go.
class KlasorKilidi {
 public:
  explicit KlasorKilidi(std::unique_ptr<KlasorKilidiIci> ic);
  ~KlasorKilidi();
  KlasorKilidi(const KlasorKilidi&) = delete;
  KlasorKilidi& operator=(const KlasorKilidi&) = delete;
  KlasorKilidiIci& ic() { return *ic_; }

 private:
  std::unique_ptr<KlasorKilidiIci> ic_;
};

enum class KilitDurumu {
  ALINDI,     // this process holds the folder now
  BASKASINDA, // another running program holds it
  HATA,       // the folder or the lock file cannot be made or locked (see `hata`)
};

struct KilitSonucu {
  KilitDurumu durum = KilitDurumu::HATA;
  std::unique_ptr<KlasorKilidi> kilit;  // set for ALINDI only
  std::error_code hata;                 // set for HATA only
};

// Creates the base folder (mode 0700, with its parents) when missing, then tries once, without
// waiting, to lock its "velmor.kilit" (mode 0600). An empty `taban` is the current folder. The
// file descriptors are close-on-exec: a program started from here (a browser) must not keep the
// lock alive after this process is gone. Once the lock is taken, no other program writes in the
// folder: the temporary files that an interrupted write of an earlier run left in it and in its
// notes folder ("notlar.yeni", "{id}.yeni", "ayarlar.yeni") are removed.
KilitSonucu klasor_kilidi_al(const std::filesystem::path& taban);

// Called on the listener's thread with each non-empty message, one at a time. `denetle` says
// whether the message would be taken (the sender hears '1' or '0'); `al` takes it, only once
// the '1' has reached a sender still waiting for it. A sender that gave up meanwhile has shut
// its reading side down or closed, the answer cannot be written, and nothing is taken: what the
// sender reports is what happened. The text is the peer's bytes as they came: the receiver must
// check them like any other input.
struct IletiAlici {
  std::function<bool(const std::string& metin)> denetle;
  std::function<void(std::string metin)> al;
};

struct DinleyiciAyarlari {
  size_t en_cok_bayt = ILETI_SINIRI;
  // A sender must have written its whole message and shut its side down within this time,
  // counted from the connection's acceptance; otherwise it is dropped unanswered.
  std::chrono::milliseconds zaman_asimi{2000};
  uid_t kullanici = ::getuid();  // the only user whose connections are served
};

// Replaces a socket file left by an earlier holder, binds "velmor.soket" (mode 0600) and serves
// it on a thread of its own until the lock is destroyed. Connections are read side by side, so a
// peer that connects and sends nothing holds no other: one of another user is closed unanswered;
// a message over `en_cok_bayt` is refused without calling `alici`.
std::error_code dinleyici_baslat(KlasorKilidi& kilit, IletiAlici alici,
                                 DinleyiciAyarlari ayar = {});

enum class IletimSonucu {
  KABUL,        // the holder took the message (or, for an empty one, is there)
  RED,          // the holder refused it
  ULASILAMADI,  // no holder answered: none listens, it is closing, or it was too slow
};

// Hands `metin` to the holder of the base folder `taban`, waiting at most `zaman_asimi` for its
// answer. A listener run by another user than `kullanici` is not told anything.
IletimSonucu ileti_gonder(const std::filesystem::path& taban, std::string_view metin,
                          std::chrono::milliseconds zaman_asimi, uid_t kullanici = ::getuid());
