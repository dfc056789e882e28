// Pen pressure through XInput2 on a connection of our own to the X server. SDL 2.26 reads no pen
// pressure, so the platform layer finds pen devices by their "Abs Pressure" valuator and listens
// to their raw events on the root window (raw events need no window selection that could clash
// with SDL's own, and arrive even while SDL grabs the pointer during a drag).
#pragma once

#include <optional>

struct KalemDurumu;

// Opens the connection. Null when there is no X display, no XInput 2.2 or no pen device; the
// canvas then draws with pressure 1.
KalemDurumu* kalem_baslat();
void kalem_bitir(KalemDurumu* k);

// Reads every pen event the server has sent so far (one round trip). Main thread, once per frame
// that has pointer input, before kalem_basinci.
void kalem_oku(KalemDurumu& k);

// The pen's last pressure, 0..1, while its tip touches; none otherwise or when the last pointer
// input came from another device.
std::optional<float> kalem_basinci(const KalemDurumu& k);
