// The desktop colour scheme through the settings portal, against a fake portal on a private
// D-Bus daemon (GIO's GTestDBus): the value table, the older "Read" method, the change signal,
// and no answer without a portal.
#include "platform/renk_semasi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gio/gio.h>

using namespace std::chrono_literals;

namespace {

constexpr const char* ARAYUZ_XML = R"(<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="v" direction="out"/></method>
    <method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="v" direction="out"/></method>
    <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
  </interface>
</node>)";

// A settings portal on its own thread and main context.
struct SahtePortal {
  std::atomic<uint32_t> deger{0};
  bool read_one_var = true;  // false: an older portal that only has "Read"
  GDBusConnection* baglanti = nullptr;
  GMainContext* baglam = nullptr;
  GMainLoop* dongu = nullptr;
  std::thread is;

  static void cagri(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                    const gchar* yontem, GVariant* parametreler, GDBusMethodInvocation* cagri,
                    gpointer veri) {
    auto* p = static_cast<SahtePortal*>(veri);
    const gchar* alan = nullptr;
    const gchar* anahtar = nullptr;
    g_variant_get(parametreler, "(&s&s)", &alan, &anahtar);
    const bool bilinen = g_str_equal(alan, "org.freedesktop.appearance") &&
                         g_str_equal(anahtar, "color-scheme");
    if (!bilinen || (!p->read_one_var && g_str_equal(yontem, "ReadOne"))) {
      g_dbus_method_invocation_return_dbus_error(
          cagri, "org.freedesktop.DBus.Error.UnknownMethod", "yok");
      return;
    }
    GVariant* v = g_variant_new_uint32(p->deger.load());
    if (g_str_equal(yontem, "Read")) v = g_variant_new_variant(v);
    g_dbus_method_invocation_return_value(cagri, g_variant_new("(v)", v));
  }

  void baslat(const std::string& adres) {
    std::mutex m;
    std::condition_variable cv;
    bool hazir = false;
    is = std::thread([&, adres] {
      baglam = g_main_context_new();
      g_main_context_push_thread_default(baglam);
      baglanti = g_dbus_connection_new_for_address_sync(
          adres.c_str(),
          static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                            G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
          nullptr, nullptr, nullptr);
      GDBusNodeInfo* dugum = g_dbus_node_info_new_for_xml(ARAYUZ_XML, nullptr);
      static const GDBusInterfaceVTable tablo{&SahtePortal::cagri, nullptr, nullptr, {}};
      g_dbus_connection_register_object(baglanti, "/org/freedesktop/portal/desktop",
                                        dugum->interfaces[0], &tablo, this, nullptr, nullptr);
      GVariant* r = g_dbus_connection_call_sync(
          baglanti, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
          "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), nullptr,
          G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
      if (r) g_variant_unref(r);
      dongu = g_main_loop_new(baglam, FALSE);
      {
        // Notified under the lock: the waiter's condition variable lives on its stack.
        std::lock_guard k(m);
        hazir = true;
        cv.notify_all();
      }
      g_main_loop_run(dongu);
      g_dbus_connection_close_sync(baglanti, nullptr, nullptr);
      g_object_unref(baglanti);
      g_dbus_node_info_unref(dugum);
      g_main_loop_unref(dongu);
      g_main_context_pop_thread_default(baglam);
      g_main_context_unref(baglam);
    });
    std::unique_lock k(m);
    cv.wait(k, [&] { return hazir; });
  }

  void sinyal(const char* alan, const char* anahtar, uint32_t yeni) {
    deger = yeni;
    g_dbus_connection_emit_signal(baglanti, nullptr, "/org/freedesktop/portal/desktop",
                                  "org.freedesktop.portal.Settings", "SettingChanged",
                                  g_variant_new("(ssv)", alan, anahtar, g_variant_new_uint32(yeni)),
                                  nullptr);
    g_dbus_connection_flush_sync(baglanti, nullptr, nullptr);
  }

  ~SahtePortal() {
    if (!is.joinable()) return;
    g_main_loop_quit(dongu);
    is.join();
  }
};

class RenkSemasiPortali : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    veriyolu_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(veriyolu_);
  }
  static void TearDownTestSuite() {
    g_test_dbus_down(veriyolu_);
    g_object_unref(veriyolu_);
  }
  static std::string adres() { return g_test_dbus_get_bus_address(veriyolu_); }
  static GTestDBus* veriyolu_;
};
GTestDBus* RenkSemasiPortali::veriyolu_ = nullptr;

}  // namespace

TEST(RenkSemasi, PortalDegerleri) {
  EXPECT_EQ(renk_semasi_degeri(0), RenkSemasi::TERCIH_YOK);
  EXPECT_EQ(renk_semasi_degeri(1), RenkSemasi::KOYU);
  EXPECT_EQ(renk_semasi_degeri(2), RenkSemasi::ACIK);
  EXPECT_EQ(renk_semasi_degeri(3), RenkSemasi::TERCIH_YOK);
}

TEST(RenkSemasi, VeriyoluYoksaCevapYok) {
  EXPECT_EQ(renk_semasi_sor("", 200ms), std::nullopt);
  EXPECT_EQ(renk_semasi_sor("unix:path=/yok/boyle/bir/soket", 200ms), std::nullopt);
}

TEST_F(RenkSemasiPortali, PortalYoksaCevapYok) {
  const auto once = std::chrono::steady_clock::now();
  EXPECT_EQ(renk_semasi_sor(adres(), 120s), std::nullopt);
  // The bus answers that nobody owns the name: the answer, not the time limit, ends the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - once, 120s);
}

TEST_F(RenkSemasiPortali, ReadOneVeEskiRead) {
  {
    SahtePortal p;
    p.deger = 1;
    p.baslat(adres());
    EXPECT_EQ(renk_semasi_sor(adres(), 3000ms), RenkSemasi::KOYU);
    p.deger = 0;
    EXPECT_EQ(renk_semasi_sor(adres(), 3000ms), RenkSemasi::TERCIH_YOK);
  }
  SahtePortal eski;
  eski.read_one_var = false;
  eski.deger = 2;
  eski.baslat(adres());
  EXPECT_EQ(renk_semasi_sor(adres(), 3000ms), RenkSemasi::ACIK);
}

TEST_F(RenkSemasiPortali, IzleyiciIlkDegeriVeDegisiklikleriBildirir) {
  SahtePortal p;
  p.deger = 2;
  p.baslat(adres());
  // Shared with the watcher thread, which outlives the test.
  struct Gelenler {
    std::mutex m;
    std::condition_variable cv;
    std::vector<RenkSemasi> liste;
  };
  auto g = std::make_shared<Gelenler>();
  renk_semasi_izleyicisi_baslat(adres(), [g](RenkSemasi s) {
    {
      std::lock_guard k(g->m);
      g->liste.push_back(s);
    }
    g->cv.notify_all();
  });
  auto bekle = [&](size_t n) {
    std::unique_lock k(g->m);
    return g->cv.wait_for(k, 5s, [&] { return g->liste.size() >= n; });
  };
  ASSERT_TRUE(bekle(1));
  p.sinyal("org.freedesktop.appearance", "accent-color", 1);  // another key: ignored
  p.sinyal("org.gnome.desktop.interface", "color-scheme", 1);  // another namespace: ignored
  p.sinyal("org.freedesktop.appearance", "color-scheme", 1);
  ASSERT_TRUE(bekle(2));
  std::lock_guard k(g->m);
  EXPECT_EQ(g->liste, (std::vector{RenkSemasi::ACIK, RenkSemasi::KOYU}));
}
