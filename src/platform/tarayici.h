// Opening an address in the user's browser.
#pragma once

#include <string>

// Starts `xdg-open adres` with posix_spawnp and an argument vector (never through a shell, so
// nothing in the address is interpreted). Does not wait for the browser; the child is reaped on a
// detached thread. False when the program could not be started.
bool tarayicida_ac(const std::string& adres);
