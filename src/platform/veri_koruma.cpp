#include "platform/veri_koruma.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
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

using SarmaAnahtari = std::array<uint8_t, 32>;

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

std::optional<SarmaAnahtari> anahtar_dosyasi_oku(const fs::path& yol) {
  DosyaIcerigi icerik = dosya_oku(yol);
  if (!icerik.veri || icerik.veri->size() != SarmaAnahtari{}.size()) return std::nullopt;
  SarmaAnahtari anahtar;
  std::copy(icerik.veri->begin(), icerik.veri->end(), anahtar.begin());
  OPENSSL_cleanse(icerik.veri->data(), icerik.veri->size());
  return anahtar;
}

// Makes the key file unless it exists. The key is written to a private temporary and linked into
// place, which fails when another thread or process got there first: nobody ever sees a partial
// key file, and a key already in use is never replaced.
void anahtar_dosyasi_olustur(const fs::path& klasor, const fs::path& yol) {
  if (klasor_olustur(klasor)) return;
  const fs::path gecici = klasor / (std::string(ANAHTAR_DOSYASI) + "." + rastgele_metin_uret(12));
  const int fd = ::open(gecici.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return;
  Baytlar anahtar = rastgele_bayt_uret(SarmaAnahtari{}.size());
  const bool yazildi =
      ::write(fd, anahtar.data(), anahtar.size()) == static_cast<ssize_t>(anahtar.size()) &&
      ::fsync(fd) == 0;
  OPENSSL_cleanse(anahtar.data(), anahtar.size());
  ::close(fd);
  if (yazildi && ::link(gecici.c_str(), yol.c_str()) == 0) {
    const int klasor_fd = ::open(klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (klasor_fd >= 0) {
      ::fsync(klasor_fd);
      ::close(klasor_fd);
    }
  }
  ::unlink(gecici.c_str());
}

std::optional<SarmaAnahtari> anahtar_dosyasindan_al(const fs::path& klasor, bool olustur) {
  if (klasor.empty()) return std::nullopt;
  const fs::path yol = klasor / ANAHTAR_DOSYASI;
  if (auto anahtar = anahtar_dosyasi_oku(yol)) return anahtar;
  if (!olustur) return std::nullopt;
  // The file may have appeared since the read above (another thread made it); a damaged one
  // is left alone and reads as absent.
  if (dosya_oku(yol).var) return anahtar_dosyasi_oku(yol);
  anahtar_dosyasi_olustur(klasor, yol);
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

struct GizliServisIsi {
  std::string amac;
  bool olustur = false;         // create and store a wrapping key when none is found
  bool yalniz_denetle = false;  // only check that the default collection is unlocked
};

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

// Our wrapping keys among the items the service holds unlocked. Nothing here unlocks an item or
// a collection, so nothing ever prompts.
std::vector<SarmaAnahtari> anahtarlari_ara(SecretService* servis, const std::string& amac) {
  std::vector<SarmaAnahtari> anahtarlar;
  GHashTable* nitelikler = secret_attributes_build(sema(), "amac", amac.c_str(), nullptr);
  GList* ogeler = secret_service_search_sync(
      servis, sema(), nitelikler,
      static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr,
      nullptr);
  g_hash_table_unref(nitelikler);
  for (GList* l = ogeler; l; l = l->next) {
    auto* oge = static_cast<SecretItem*>(l->data);
    if (secret_item_get_locked(oge)) continue;
    SecretValue* deger = secret_item_get_secret(oge);
    if (!deger) continue;
    if (const gchar* metin = secret_value_get_text(deger)) {
      if (auto a = hex_oku(metin)) anahtarlar.push_back(*a);
    }
    secret_value_unref(deger);
  }
  g_list_free_full(ogeler, g_object_unref);
  return anahtarlar;
}

// The default collection when it exists and is unlocked (creating or unlocking one would prompt).
GNesne<SecretCollection> acik_koleksiyon(SecretService* servis) {
  GNesne<SecretCollection> k(secret_collection_for_alias_sync(
      servis, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, nullptr));
  if (k && secret_collection_get_locked(k.get())) k.reset();
  return k;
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

// Runs on its own thread. libsecret's _sync calls use a main context of their own, so they are
// safe here; the process-wide lock keeps two of our threads from creating two keys at once.
std::vector<SarmaAnahtari> gizli_servis_isi(const GizliServisIsi& is) {
  static auto* kilit = new std::mutex;  // never destroyed: abandoned threads may still hold it
  std::lock_guard tut(*kilit);
  GNesne<SecretService> servis(
      secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, nullptr));
  if (!servis) return {};
  if (is.yalniz_denetle) {
    if (!acik_koleksiyon(servis.get())) return {};
    return {SarmaAnahtari{}};
  }
  std::vector<SarmaAnahtari> anahtarlar = anahtarlari_ara(servis.get(), is.amac);
  if (anahtarlar.empty() && is.olustur) {
    if (auto a = anahtar_sakla(servis.get(), is.amac)) anahtarlar.push_back(*a);
  }
  return anahtarlar;
}

// gizli_servis_isi on a detached thread; an answer later than `sure` counts as no answer (the
// thread finishes, or not, on its own; its result is dropped).
std::vector<SarmaAnahtari> gizli_servise_sor(GizliServisIsi is, std::chrono::milliseconds sure) {
  std::packaged_task<std::vector<SarmaAnahtari>()> gorev(
      [is = std::move(is)] { return gizli_servis_isi(is); });
  auto sonuc = gorev.get_future();
  std::thread(std::move(gorev)).detach();
  if (sonuc.wait_for(sure) != std::future_status::ready) return {};
  return sonuc.get();
}

// [BOLUM] the two operations

std::optional<Baytlar> koru(const VeriKorumaAyarlari& a, std::span<const uint8_t> acik) {
  if (a.gizli_servis) {
    auto anahtarlar = gizli_servise_sor({a.gizli_servis_amaci, true, false}, a.gizli_servis_suresi);
    if (!anahtarlar.empty()) return muhurle(anahtarlar.front(), VERI_KORUMA_GIZLI_SERVIS, acik);
  }
  if (auto anahtar = anahtar_dosyasindan_al(a.anahtar_klasoru, true)) {
    return muhurle(*anahtar, VERI_KORUMA_ANAHTAR_DOSYASI, acik);
  }
  return std::nullopt;
}

std::optional<Baytlar> coz(const VeriKorumaAyarlari& a, std::span<const uint8_t> blob) {
  if (blob.empty()) return std::nullopt;
  if (blob[0] == VERI_KORUMA_GIZLI_SERVIS && a.gizli_servis) {
    // Two processes may each have stored a key at once; the blob opens under one of them.
    for (const auto& anahtar :
         gizli_servise_sor({a.gizli_servis_amaci, false, false}, a.gizli_servis_suresi)) {
      if (auto acik = ac(anahtar, blob)) return acik;
    }
  } else if (blob[0] == VERI_KORUMA_ANAHTAR_DOSYASI) {
    if (auto anahtar = anahtar_dosyasindan_al(a.anahtar_klasoru, false)) return ac(*anahtar, blob);
  }
  return std::nullopt;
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
  auto a = std::make_shared<const VeriKorumaAyarlari>(std::move(ayarlar));
  return {[a](std::span<const uint8_t> acik) { return koru(*a, acik); },
          [a](std::span<const uint8_t> blob) { return coz(*a, blob); }};
}

VeriKoruma veri_koruma_olustur() {
  return veri_koruma_olustur(VeriKorumaAyarlari{.anahtar_klasoru = veri_koruma_klasoru_bul()});
}

bool gizli_servis_hazir_mi(const VeriKorumaAyarlari& ayarlar) {
  return !gizli_servise_sor({ayarlar.gizli_servis_amaci, false, true}, ayarlar.gizli_servis_suresi)
              .empty();
}
