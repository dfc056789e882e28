#include "platform/renk_semasi.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include <gio/gio.h>

#include "platform/uyandirma.h"

namespace {

constexpr const char* PORTAL_HIZMETI = "org.freedesktop.portal.Desktop";
constexpr const char* PORTAL_YOLU = "/org/freedesktop/portal/desktop";
constexpr const char* AYAR_ARAYUZU = "org.freedesktop.portal.Settings";
constexpr const char* GORUNUM_ALANI = "org.freedesktop.appearance";
constexpr const char* RENK_ANAHTARI = "color-scheme";

// [BOLUM] D-Bus

// The uint32 inside any number of variant wrappers ("Read" wraps the value twice, "ReadOne"
// once).
std::optional<uint32_t> uint32_coz(GVariant* deger) {
  GVariant* v = g_variant_ref(deger);
  while (g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
    GVariant* ic = g_variant_get_variant(v);
    g_variant_unref(v);
    v = ic;
  }
  std::optional<uint32_t> sonuc;
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) sonuc = g_variant_get_uint32(v);
  g_variant_unref(v);
  return sonuc;
}

GDBusConnection* baglan(const std::string& adres) {
  if (adres.empty()) return nullptr;
  GError* hata = nullptr;
  GDBusConnection* c = g_dbus_connection_new_for_address_sync(
      adres.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &hata);
  if (hata) g_error_free(hata);
  return c;
}

// One call of the portal's `yontem` ("ReadOne", or the older "Read") for the colour scheme.
std::optional<uint32_t> portal_oku(GDBusConnection* c, const char* yontem, int sure_ms) {
  GError* hata = nullptr;
  GVariant* cevap = g_dbus_connection_call_sync(
      c, PORTAL_HIZMETI, PORTAL_YOLU, AYAR_ARAYUZU, yontem,
      g_variant_new("(ss)", GORUNUM_ALANI, RENK_ANAHTARI), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NONE, sure_ms, nullptr, &hata);
  if (!cevap) {
    if (hata) g_error_free(hata);
    return std::nullopt;
  }
  GVariant* deger = g_variant_get_child_value(cevap, 0);
  const auto sonuc = uint32_coz(deger);
  g_variant_unref(deger);
  g_variant_unref(cevap);
  return sonuc;
}

std::optional<RenkSemasi> portala_sor(GDBusConnection* c, std::chrono::milliseconds sure) {
  const int ms = static_cast<int>(std::clamp<long long>(sure.count(), 1, 60000));
  auto deger = portal_oku(c, "ReadOne", ms);
  if (!deger) deger = portal_oku(c, "Read", ms);
  if (!deger) return std::nullopt;
  return renk_semasi_degeri(*deger);
}

void ayar_degisti(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                  GVariant* parametreler, gpointer veri) {
  if (!g_variant_is_of_type(parametreler, G_VARIANT_TYPE("(ssv)"))) return;
  const gchar* alan = nullptr;
  const gchar* anahtar = nullptr;
  GVariant* deger = nullptr;
  g_variant_get(parametreler, "(&s&sv)", &alan, &anahtar, &deger);
  if (std::strcmp(alan, GORUNUM_ALANI) == 0 && std::strcmp(anahtar, RENK_ANAHTARI) == 0) {
    if (const auto d = uint32_coz(deger)) {
      (*static_cast<std::function<void(std::optional<RenkSemasi>)>*>(veri))(
          renk_semasi_degeri(*d));
    }
  }
  g_variant_unref(deger);
}

// Body of the watcher thread. Its own main context receives the signal callbacks; subscribing
// before asking means no change between the two is missed.
void izle(std::string adres, std::function<void(std::optional<RenkSemasi>)> bildir) {
  GMainContext* baglam = g_main_context_new();
  g_main_context_push_thread_default(baglam);
  GDBusConnection* c = baglan(adres);
  if (!c) {
    bildir(std::nullopt);
    return;
  }
  // Never freed: the subscription lives as long as the thread, which lives until the process ends.
  auto* bildirim = new std::function<void(std::optional<RenkSemasi>)>(bildir);
  g_dbus_connection_signal_subscribe(c, PORTAL_HIZMETI, AYAR_ARAYUZU, "SettingChanged",
                                     PORTAL_YOLU, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                     &ayar_degisti, bildirim, nullptr);
  // D-Bus may have to start the portal first; this thread can afford to wait for it.
  bildir(portala_sor(c, std::chrono::seconds(25)));
  GMainLoop* dongu = g_main_loop_new(baglam, FALSE);
  g_main_loop_run(dongu);
}

// [BOLUM] the process-wide watcher

struct MasaustuSemasi {
  std::atomic<RenkSemasi> masaustu{RenkSemasi::TERCIH_YOK};
  std::mutex kilit;  // guards the two flags below
  std::condition_variable ilk_cevap_geldi;
  bool izleniyor = false;
  bool ilk_cevap = false;
};

// Never destroyed: the watcher thread writes to it until the process ends.
MasaustuSemasi& masaustu_semasi() {
  static MasaustuSemasi& d = *new MasaustuSemasi;
  return d;
}

void masaustunden_haber(std::optional<RenkSemasi> sema) {
  auto& d = masaustu_semasi();
  if (sema) d.masaustu.store(*sema);
  {
    std::lock_guard k(d.kilit);
    d.ilk_cevap = true;
  }
  d.ilk_cevap_geldi.notify_all();
  if (sema) yenileme_iste();
}

}  // namespace

RenkSemasi renk_semasi_degeri(uint32_t deger) {
  if (deger == 1) return RenkSemasi::KOYU;
  if (deger == 2) return RenkSemasi::ACIK;
  return RenkSemasi::TERCIH_YOK;
}

std::string oturum_veriyolu_adresi() {
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
  const char* calisma = std::getenv("XDG_RUNTIME_DIR");
  if (!calisma || !*calisma) return {};
  const std::filesystem::path soket = std::filesystem::path(calisma) / "bus";
  std::error_code hata;
  if (!std::filesystem::is_socket(soket, hata)) return {};
  gchar* kacisli = g_dbus_address_escape_value(soket.c_str());
  std::string adres = std::string("unix:path=") + kacisli;
  g_free(kacisli);
  return adres;
}

std::optional<RenkSemasi> renk_semasi_sor(const std::string& adres,
                                          std::chrono::milliseconds sure) {
  GDBusConnection* c = baglan(adres);
  if (!c) return std::nullopt;
  const auto sonuc = portala_sor(c, sure);
  g_dbus_connection_close_sync(c, nullptr, nullptr);
  g_object_unref(c);
  return sonuc;
}

void renk_semasi_izleyicisi_baslat(std::string adres,
                                   std::function<void(RenkSemasi)> bildir) {
  auto ilet = [bildir = std::move(bildir)](std::optional<RenkSemasi> s) {
    if (s) bildir(*s);
  };
  std::thread(izle, std::move(adres), std::move(ilet)).detach();
}

void masaustu_renk_semasini_izle(std::chrono::milliseconds bekleme) {
  auto& d = masaustu_semasi();
  {
    std::lock_guard k(d.kilit);
    if (d.izleniyor) return;
    d.izleniyor = true;
  }
  std::string adres = oturum_veriyolu_adresi();
  if (adres.empty()) return;
  std::thread(izle, std::move(adres), &masaustunden_haber).detach();
  std::unique_lock k(d.kilit);
  d.ilk_cevap_geldi.wait_for(k, bekleme, [&] { return d.ilk_cevap; });
}

RenkSemasi masaustu_renk_semasi() { return masaustu_semasi().masaustu.load(); }
