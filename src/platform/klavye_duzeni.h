// What the active keyboard layout types on a key with Shift held. SDL 2.26 reports a key by its
// unshifted character only, so on the Turkish Q layout Ctrl+Shift+4 arrives as '4' although the
// chord the user means is Ctrl++. Platform-internal.
#pragma once

#include <cstdint>

struct _XDisplay;

// The character (a Unicode code point) that Shift plus the key whose unshifted character is
// `karakter` types on the active layout and group; `karakter` itself when there is no X display,
// no such key, or the shifted level types no character.
// Uses a connection of its own to $DISPLAY, opened on first use (main thread only).
int32_t kaydirmali_karakter(int32_t karakter);

// The same on a given connection; for tests with an X server of their own.
int32_t kaydirmali_karakter(_XDisplay* baglanti, int32_t karakter);
