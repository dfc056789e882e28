// A message box for a process that has no window of its own (yet), such as a start that ends
// before opening one.
#pragma once

#include <string>

// Shows `metin` under the title `baslik` in a window of its own and waits until the user closes
// it. False when no box could be shown (no display, for one); the caller has then told the user
// nothing.
bool ileti_kutusu_goster(const std::string& baslik, const std::string& metin);
