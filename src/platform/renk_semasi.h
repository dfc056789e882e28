// Light or dark: the desktop's colour-scheme preference.
//
// The desktop publishes its preference through the XDG settings portal (D-Bus service
// org.freedesktop.portal.Desktop, interface org.freedesktop.portal.Settings, namespace
// "org.freedesktop.appearance", key "color-scheme": 0 no preference, 1 dark, 2 light) and
// announces changes with the signal SettingChanged. A watcher thread of its own asks it and
// listens, so the UI thread never waits on D-Bus beyond the short start-up wait.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

enum class RenkSemasi : uint8_t { TERCIH_YOK, KOYU, ACIK };

// The portal's value: 1 dark, 2 light, anything else no preference.
RenkSemasi renk_semasi_degeri(uint32_t deger);

// The D-Bus address of the session bus: DBUS_SESSION_BUS_ADDRESS, else the socket
// $XDG_RUNTIME_DIR/bus when it exists; empty when there is none. (GIO's own lookup would fall
// back to starting a bus of its own through dbus-launch, which a program must not do.)
std::string oturum_veriyolu_adresi();

// Asks the portal on the bus at `adres` once, waiting at most `sure`; none when the bus, the
// portal or the key does not answer.
std::optional<RenkSemasi> renk_semasi_sor(const std::string& adres,
                                          std::chrono::milliseconds sure);

// Starts a detached thread that connects to the bus at `adres`, subscribes to SettingChanged,
// asks the portal once, and then calls `bildir` from that thread with the first answer and with
// every later change of the colour scheme. Without a bus or portal it calls nothing. The thread
// lives until the process ends.
void renk_semasi_izleyicisi_baslat(std::string adres, std::function<void(RenkSemasi)> bildir);

// [BOLUM] the process-wide watcher

// Starts the process-wide watcher on the session bus (once; later calls do nothing) and waits
// at most `bekleme` for the portal's first answer. An answer arriving later, and every change,
// is kept and followed by a repaint request.
void masaustu_renk_semasini_izle(std::chrono::milliseconds bekleme);

// The desktop's preference as last known; TERCIH_YOK before any answer.
RenkSemasi masaustu_renk_semasi();
