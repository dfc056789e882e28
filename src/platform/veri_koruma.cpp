#include "platform/veri_koruma.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "depo/dosya.h"
#include "model/kimlik.h"

namespace fs = std::filesystem;

namespace {

using SarmaAnahtari = std::array<uint8_t, 32>;  // as GizliServisCevabi holds them

constexpr size_t NONCE_BOYU = 12;
constexpr size_t ETIKET_BOYU = 16;
constexpr char ANAHTAR_DOSYASI[] = "sarma_anahtari";

// [BOLUM] sealing

struct EvpSil {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Evp = std::unique_ptr<EVP_CIPHER_CTX, EvpSil>;

int boy(size_t n) { return static_cast<int>(n); }  // inputs here are a few dozen bytes

std::optional<Baytlar> muhurle(const SarmaAnahtari& anahtar, uint8_t surum,
                               std::span<const uint8_t> acik) {
  const Baytlar nonce = rastgele_bayt_uret(NONCE_BOYU);
  Baytlar blob(1 + NONCE_BOYU + acik.size() + ETIKET_BOYU);
  blob[0] = surum;
  std::copy(nonce.begin(), nonce.end(), blob.begin() + 1);
  Evp c(EVP_CIPHER_CTX_new());
  int n = 0;
  if (!c ||
      EVP_EncryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, anahtar.data(), nonce.data()) != 1 ||
      EVP_EncryptUpdate(c.get(), nullptr, &n, &surum, 1) != 1 ||
      EVP_EncryptUpdate(c.get(), blob.data() + 1 + NONCE_BOYU, &n, acik.data(), boy(acik.size())) !=
          1 ||
      EVP_EncryptFinal_ex(c.get(), blob.data() + 1 + NONCE_BOYU + n, &n) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, ETIKET_BOYU,
                          blob.data() + blob.size() - ETIKET_BOYU) != 1) {
    return std::nullopt;
  }
  return blob;
}

std::optional<Baytlar> ac(const SarmaAnahtari& anahtar, std::span<const uint8_t> blob) {
  if (blob.size() < 1 + NONCE_BOYU + ETIKET_BOYU) return std::nullopt;
  const uint8_t surum = blob[0];
  const uint8_t* nonce = blob.data() + 1;
  const auto sifreli = blob.subspan(1 + NONCE_BOYU, blob.size() - 1 - NONCE_BOYU - ETIKET_BOYU);
  std::array<uint8_t, ETIKET_BOYU> etiket;
  std::copy(blob.end() - ETIKET_BOYU, blob.end(), etiket.begin());
  Baytlar acik(sifreli.size() + 16);
  Evp c(EVP_CIPHER_CTX_new());
  int n = 0;
  int son = 0;
  if (!c || EVP_DecryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, anahtar.data(), nonce) != 1 ||
      EVP_DecryptUpdate(c.get(), nullptr, &n, &surum, 1) != 1 ||
      EVP_DecryptUpdate(c.get(), acik.data(), &n, sifreli.data(), boy(sifreli.size())) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, ETIKET_BOYU, etiket.data()) != 1 ||
      EVP_DecryptFinal_ex(c.get(), acik.data() + n, &son) != 1) {
    OPENSSL_cleanse(acik.data(), acik.size());
    return std::nullopt;  // wrong key or tampered blob
  }
  acik.resize(static_cast<size_t>(n + son));
  return acik;
}

// [BOLUM] key file

// What the key file gave. `okunamadi`: no answer now, unlike a file that is missing from its
// folder or a damaged key (readable, of another size), which are verdicts on a blob: the file is
// there but cannot be read (a read error, or not a regular file), it is a link whose target is
// missing (a volume not mounted now), or its folder is missing (moved away, or not mounted).
struct DosyaAnahtari {
  std::optional<SarmaAnahtari> anahtar;
  bool okunamadi = false;
};

bool klasor_mu(const fs::path& yol) {
  struct stat b {};
  return ::stat(yol.c_str(), &b) == 0 && S_ISDIR(b.st_mode);
}

// A key file readable by others (an older copy, a restored backup) is made private again.
void anahtar_dosyasini_daralt(const fs::path& yol) {
  struct stat b {};
  if (::stat(yol.c_str(), &b) == 0 && S_ISREG(b.st_mode) && (b.st_mode & 077) != 0) {
    (void)::chmod(yol.c_str(), 0600);
  }
}

DosyaAnahtari anahtar_dosyasi_oku(const fs::path& yol) {
  DosyaIcerigi icerik = dosya_oku(yol);
  if (!icerik.var) {
    struct stat b {};
    const bool sarkan_bag = ::lstat(yol.c_str(), &b) == 0 && S_ISLNK(b.st_mode);
    return {std::nullopt, sarkan_bag || !klasor_mu(yol.parent_path())};
  }
  if (!icerik.veri) return {std::nullopt, true};
  if (icerik.veri->size() != SarmaAnahtari{}.size()) return {};
  SarmaAnahtari anahtar;
  std::copy(icerik.veri->begin(), icerik.veri->end(), anahtar.begin());
  OPENSSL_cleanse(icerik.veri->data(), icerik.veri->size());
  anahtar_dosyasini_daralt(yol);
  return {anahtar, false};
}

// Characters of the random part of a temporary key file's name (rastgele_metin_uret).
constexpr size_t GECICI_EK_BOYU = 12;

bool gecici_anahtar_adi_mi(const std::string& ad) {
  const std::string on = std::string(ANAHTAR_DOSYASI) + ".";
  if (ad.size() != on.size() + GECICI_EK_BOYU || ad.compare(0, on.size(), on) != 0) return false;
  return std::all_of(ad.begin() + static_cast<std::ptrdiff_t>(on.size()), ad.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
  });
}

// Puts a new key file in place: written to a private temporary, then linked into place, which
// fails when another thread or process got there first (nobody ever sees a partial key file, and
// a key already in use is never replaced), or, with `degistir`, renamed over a damaged one. The
// temporary is locked (flock) while it lives, so that the sweep of another process's start
// (gecici_anahtarlari_sil) leaves it alone; the lock goes with the process, the file does not.
void anahtar_dosyasi_olustur(const fs::path& klasor, const fs::path& yol, bool degistir) {
  if (klasor_olustur(klasor)) return;
  const fs::path gecici =
      klasor / (std::string(ANAHTAR_DOSYASI) + "." + rastgele_metin_uret(GECICI_EK_BOYU));
  const int fd = ::open(gecici.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return;
  (void)::flock(fd, LOCK_EX);
  Baytlar anahtar = rastgele_bayt_uret(SarmaAnahtari{}.size());
  const bool yazildi =
      ::write(fd, anahtar.data(), anahtar.size()) == static_cast<ssize_t>(anahtar.size()) &&
      ::fsync(fd) == 0;
  OPENSSL_cleanse(anahtar.data(), anahtar.size());
  const bool yerinde = yazildi && (degistir ? ::rename(gecici.c_str(), yol.c_str()) == 0
                                            : ::link(gecici.c_str(), yol.c_str()) == 0);
  if (yerinde) {
    const int klasor_fd = ::open(klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (klasor_fd >= 0) {
      ::fsync(klasor_fd);
      ::close(klasor_fd);
    }
  }
  ::unlink(gecici.c_str());
  ::close(fd);
}

// A process ended between making a temporary key file and removing it (killed, a power cut)
// leaves the key in it. Such leftovers are removed: regular files of the temporary's name that
// no living process holds locked.
void gecici_anahtarlari_sil(const fs::path& klasor) {
  std::error_code hata;
  for (fs::directory_iterator it(klasor, hata), son; !hata && it != son; it.increment(hata)) {
    const std::string ad = it->path().filename().string();
    if (!gecici_anahtar_adi_mi(ad)) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat b {};
    if (::fstat(fd, &b) == 0 && S_ISREG(b.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlink(it->path().c_str());
    }
    ::close(fd);
  }
}

// The key of the key file. With `olustur` (a key is being sealed, which happens only when the
// keyring was opened or set up with the password or the code), a missing key file is made and a
// damaged one replaced: no blob can open under a damaged key anyway.
DosyaAnahtari anahtar_dosyasindan_al(const fs::path& klasor, bool olustur) {
  if (klasor.empty()) return {};
  const fs::path yol = klasor / ANAHTAR_DOSYASI;
  DosyaAnahtari okunan = anahtar_dosyasi_oku(yol);
  if (okunan.anahtar || !olustur) return okunan;
  // The file may have appeared since the read above (another thread made it).
  const DosyaIcerigi simdiki = dosya_oku(yol);
  if (simdiki.var && !(simdiki.veri && simdiki.veri->size() != SarmaAnahtari{}.size())) {
    return anahtar_dosyasi_oku(yol);
  }
  anahtar_dosyasi_olustur(klasor, yol, simdiki.var);
  return anahtar_dosyasi_oku(yol);
}

// [BOLUM] Secret Service

const SecretSchema* sema() {
  static const SecretSchema s = {.name = "org.velmor.SarmaAnahtari",
                                 .flags = SECRET_SCHEMA_NONE,
                                 .attributes = {{"amac", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                                {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 .reserved = 0,
                                 .reserved1 = nullptr,
                                 .reserved2 = nullptr,
                                 .reserved3 = nullptr,
                                 .reserved4 = nullptr,
                                 .reserved5 = nullptr,
                                 .reserved6 = nullptr,
                                 .reserved7 = nullptr};
  return &s;
}

template <class T>
struct GSil {
  void operator()(T* p) const { g_object_unref(p); }
};
template <class T>
using GNesne = std::unique_ptr<T, GSil<T>>;

std::string hex_yaz(const SarmaAnahtari& a) {
  static constexpr char H[] = "0123456789abcdef";
  std::string m;
  for (uint8_t b : a) (m += H[b >> 4]) += H[b & 15];
  return m;
}

std::optional<SarmaAnahtari> hex_oku(const char* m) {
  auto d = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  SarmaAnahtari a;
  for (size_t i = 0; i < a.size(); ++i) {
    const int y = d(m[2 * i]);
    const int x = y < 0 ? -1 : d(m[2 * i + 1]);
    if (x < 0) return std::nullopt;
    a[i] = static_cast<uint8_t>(y << 4 | x);
  }
  if (m[2 * a.size()] != '\0') return std::nullopt;
  return a;
}

// Our items in the service, unlocked or not, with their secrets where unlocked (a list to free
// with g_list_free_full and g_object_unref). False when the search failed.
bool ogeleri_ara(SecretService* servis, const std::string& amac, GList*& ogeler) {
  GHashTable* nitelikler = secret_attributes_build(sema(), "amac", amac.c_str(), nullptr);
  GError* hata = nullptr;
  ogeler = secret_service_search_sync(
      servis, sema(), nitelikler,
      static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr,
      &hata);
  g_hash_table_unref(nitelikler);
  if (hata) {
    g_error_free(hata);
    // libsecret keeps one service object with its session for the process; after the daemon
    // was restarted that session is unknown to the new one and every secret is refused. Drop
    // the object, so the next lookup opens a new session.
    secret_service_disconnect();
    return false;
  }
  return true;
}

// Our wrapping keys among the items the service holds unlocked. Nothing here unlocks an item or
// a collection, so nothing ever prompts. `cevap` stays false when the search fails, finds one of
// our items locked (its key may be the one that opens a blob; this sets `kilitli`), or finds one
// unlocked whose secret did not come.
GizliServisCevabi anahtarlari_ara(SecretService* servis, const std::string& amac) {
  GizliServisCevabi c;
  GList* ogeler = nullptr;
  if (!ogeleri_ara(servis, amac, ogeler)) return c;
  bool kilitli = false;
  bool eksik = false;
  for (GList* l = ogeler; l; l = l->next) {
    auto* oge = static_cast<SecretItem*>(l->data);
    if (secret_item_get_locked(oge)) {
      kilitli = true;
      continue;
    }
    SecretValue* deger = secret_item_get_secret(oge);
    if (!deger) {
      // An unlocked item whose secret did not come: the search reached one daemon and the read
      // of the secrets the next, which replaced it (a session restarting its key daemon) and
      // does not know the item's path yet. No error is given; it is no answer all the same.
      eksik = true;
      continue;
    }
    if (const gchar* metin = secret_value_get_text(deger)) {
      if (auto a = hex_oku(metin)) c.anahtarlar.push_back(*a);
    }
    secret_value_unref(deger);
  }
  g_list_free_full(ogeler, g_object_unref);
  // The service object's session belongs to the daemon that went: a new one for the next lookup.
  if (eksik) secret_service_disconnect();
  c.cevap = !kilitli && !eksik;
  c.kilitli = kilitli;
  return c;
}

// The default collection, locked or not; null when the service has none.
GNesne<SecretCollection> varsayilan_koleksiyon(SecretService* servis) {
  return GNesne<SecretCollection>(secret_collection_for_alias_sync(
      servis, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, nullptr));
}

// The default collection when it exists and is unlocked (creating or unlocking one would prompt).
GNesne<SecretCollection> acik_koleksiyon(SecretService* servis) {
  GNesne<SecretCollection> k = varsayilan_koleksiyon(servis);
  if (k && secret_collection_get_locked(k.get())) k.reset();
  return k;
}

// The service's own unlock of its default collection and of our locked items: it shows the
// service's prompt and waits for the user's answer. True when the service unlocked something.
bool kilidi_ac(SecretService* servis, const std::string& amac) {
  GList* kilitliler = nullptr;
  GNesne<SecretCollection> koleksiyon = varsayilan_koleksiyon(servis);
  if (koleksiyon && secret_collection_get_locked(koleksiyon.get())) {
    kilitliler = g_list_append(kilitliler, g_object_ref(koleksiyon.get()));
  }
  GList* ogeler = nullptr;
  if (ogeleri_ara(servis, amac, ogeler)) {
    for (GList* l = ogeler; l; l = l->next) {
      if (secret_item_get_locked(static_cast<SecretItem*>(l->data))) {
        kilitliler = g_list_append(kilitliler, g_object_ref(l->data));
      }
    }
    g_list_free_full(ogeler, g_object_unref);
  }
  if (!kilitliler) return koleksiyon != nullptr;  // nothing locked (any more)
  GList* acilanlar = nullptr;
  GError* hata = nullptr;
  const gint sayi = secret_service_unlock_sync(servis, kilitliler, nullptr, &acilanlar, &hata);
  const bool tamam = !hata && sayi > 0;
  if (hata) g_error_free(hata);
  g_list_free_full(acilanlar, g_object_unref);
  g_list_free_full(kilitliler, g_object_unref);
  return tamam;
}

std::optional<SarmaAnahtari> anahtar_sakla(SecretService* servis, const std::string& amac) {
  GNesne<SecretCollection> koleksiyon = acik_koleksiyon(servis);
  if (!koleksiyon) return std::nullopt;
  Baytlar rastgele = rastgele_bayt_uret(SarmaAnahtari{}.size());
  SarmaAnahtari anahtar;
  std::copy(rastgele.begin(), rastgele.end(), anahtar.begin());
  std::string metin = hex_yaz(anahtar);
  SecretValue* deger = secret_value_new(metin.c_str(), -1, "text/plain");
  GHashTable* nitelikler = secret_attributes_build(sema(), "amac", amac.c_str(), nullptr);
  GNesne<SecretItem> oge(secret_item_create_sync(koleksiyon.get(), sema(), nitelikler, "Velmor",
                                                 deger, SECRET_ITEM_CREATE_NONE, nullptr, nullptr));
  g_hash_table_unref(nitelikler);
  secret_value_unref(deger);
  OPENSSL_cleanse(metin.data(), metin.size());
  if (!oge) return std::nullopt;
  return anahtar;
}

// The lookup through libsecret, on the lookup's own thread (libsecret's _sync calls use a main
// context of their own, so they are safe there).
GizliServisCevabi gizli_servis_isi(const GizliServisSorgusu& sorgu) {
  GNesne<SecretService> servis(
      secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, nullptr));
  if (!servis) return {};  // no session bus, or no service on it
  if (sorgu.kilidi_ac) return {kilidi_ac(servis.get(), sorgu.amac), {}, false};
  // A locked (or missing) default collection: our item may sit in it, unreadable until the user
  // unlocks it; and a new key could not be stored there without a prompt.
  GNesne<SecretCollection> koleksiyon = varsayilan_koleksiyon(servis.get());
  const bool kilitli = koleksiyon && secret_collection_get_locked(koleksiyon.get());
  const bool acik = koleksiyon && !kilitli;
  if (sorgu.yalniz_denetle) return {acik, {}, kilitli};
  GizliServisCevabi c = anahtarlari_ara(servis.get(), sorgu.amac);
  c.cevap = c.cevap && acik;
  c.kilitli = c.kilitli || kilitli;
  if (c.cevap && c.anahtarlar.empty() && sorgu.olustur) {
    if (auto a = anahtar_sakla(servis.get(), sorgu.amac)) c.anahtarlar.push_back(*a);
  }
  return c;
}

// The one lookup that may be under way in this process. Never destroyed: an abandoned lookup's
// thread may still finish after main returns.
struct Sorgulama {
  std::mutex kilit;
  std::condition_variable bitti;
  bool suruyor = false;
};
Sorgulama& sorgulama() {
  static Sorgulama& s = *new Sorgulama;
  return s;
}

// The lookup on a detached thread, one at a time. A caller waits at most the settings' time in
// all: for an earlier lookup to end, then for its own. No answer in that time counts as "ask
// again later"; the thread finishes, or not, on its own and its answer is dropped.
GizliServisCevabi gizli_servise_sor(const VeriKorumaAyarlari& a, GizliServisSorgusu sorgu) {
  const auto son = std::chrono::steady_clock::now() + a.gizli_servis_suresi;
  Sorgulama& s = sorgulama();
  {
    std::unique_lock k(s.kilit);
    if (!s.bitti.wait_until(k, son, [&] { return !s.suruyor; })) return {};
    s.suruyor = true;
  }
  auto sonuc = std::make_shared<std::promise<GizliServisCevabi>>();
  std::future<GizliServisCevabi> gelecek = sonuc->get_future();
  std::function<GizliServisCevabi(const GizliServisSorgusu&)> sorgula =
      a.gizli_servis_sorgusu ? a.gizli_servis_sorgusu : gizli_servis_isi;
  std::thread([sorgula = std::move(sorgula), sorgu = std::move(sorgu), sonuc] {
    GizliServisCevabi c = sorgula(sorgu);
    {
      std::lock_guard k(sorgulama().kilit);
      sorgulama().suruyor = false;
    }
    sorgulama().bitti.notify_all();
    sonuc->set_value(std::move(c));
  }).detach();
  if (gelecek.wait_until(son) != std::future_status::ready) return {};
  return gelecek.get();
}

// [BOLUM] the two operations

std::optional<Baytlar> koru(const VeriKorumaAyarlari& a, std::span<const uint8_t> acik) {
  if (a.gizli_servis) {
    const GizliServisCevabi c = gizli_servise_sor(a, {a.gizli_servis_amaci, true, false});
    if (!c.anahtarlar.empty()) return muhurle(c.anahtarlar.front(), VERI_KORUMA_GIZLI_SERVIS, acik);
  }
  if (auto anahtar = anahtar_dosyasindan_al(a.anahtar_klasoru, true).anahtar) {
    return muhurle(*anahtar, VERI_KORUMA_ANAHTAR_DOSYASI, acik);
  }
  return std::nullopt;
}

std::optional<Baytlar> coz(const VeriKorumaAyarlari& a, std::span<const uint8_t> blob) {
  if (blob.empty()) return std::nullopt;
  if (blob[0] == VERI_KORUMA_GIZLI_SERVIS && a.gizli_servis) {
    // Two processes may each have stored a key at once; the blob opens under one of them.
    const GizliServisCevabi c = gizli_servise_sor(a, {a.gizli_servis_amaci, false, false});
    for (const auto& anahtar : c.anahtarlar) {
      if (auto acik = ac(anahtar, blob)) return acik;
    }
    if (!c.cevap) return Baytlar{};  // no verdict now: ask again later
  } else if (blob[0] == VERI_KORUMA_ANAHTAR_DOSYASI) {
    const DosyaAnahtari dosya = anahtar_dosyasindan_al(a.anahtar_klasoru, false);
    if (dosya.anahtar) return ac(*dosya.anahtar, blob);
    // A key file that is there but cannot be read may hold the very key: ask again later.
    if (dosya.okunamadi) return Baytlar{};
  }
  return std::nullopt;
}

bool kilitli_mi(const VeriKorumaAyarlari& a) {
  return a.gizli_servis && gizli_servise_sor(a, {a.gizli_servis_amaci, false, false}).kilitli;
}

// Not bounded by the lookup's time: the prompt waits for the user as long as the user takes. It
// runs beside the one-at-a-time lookups, which meanwhile find the store locked, as it is.
bool kilidini_ac(const VeriKorumaAyarlari& a) {
  if (!a.gizli_servis) return false;
  GizliServisSorgusu sorgu{a.gizli_servis_amaci, false, false, true};
  return (a.gizli_servis_sorgusu ? a.gizli_servis_sorgusu(sorgu) : gizli_servis_isi(sorgu)).cevap;
}

fs::path ev_klasoru() {
  if (const char* ev = std::getenv("HOME"); ev && *ev) return ev;
  std::vector<char> tampon(16384);
  passwd pw{};
  passwd* sonuc = nullptr;
  if (::getpwuid_r(::geteuid(), &pw, tampon.data(), tampon.size(), &sonuc) == 0 && sonuc &&
      sonuc->pw_dir && *sonuc->pw_dir) {
    return sonuc->pw_dir;
  }
  return {};
}

}  // namespace

fs::path veri_koruma_klasoru_bul() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / "velmor";
  }
  const fs::path ev = ev_klasoru();
  if (ev.empty()) return {};
  return ev / ".local" / "share" / "velmor";
}

VeriKoruma veri_koruma_olustur(VeriKorumaAyarlari ayarlar) {
  if (!ayarlar.anahtar_klasoru.empty()) gecici_anahtarlari_sil(ayarlar.anahtar_klasoru);
  auto a = std::make_shared<const VeriKorumaAyarlari>(std::move(ayarlar));
  return {[a](std::span<const uint8_t> acik) { return koru(*a, acik); },
          [a](std::span<const uint8_t> blob) { return coz(*a, blob); },
          [a] { return kilitli_mi(*a); }, [a] { return kilidini_ac(*a); }};
}

VeriKoruma veri_koruma_olustur() {
  VeriKorumaAyarlari ayarlar;
  ayarlar.anahtar_klasoru = veri_koruma_klasoru_bul();
  return veri_koruma_olustur(std::move(ayarlar));
}

bool gizli_servis_hazir_mi(const VeriKorumaAyarlari& ayarlar) {
  return gizli_servise_sor(ayarlar, {ayarlar.gizli_servis_amaci, false, true}).cevap;
}
