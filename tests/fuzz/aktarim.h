// The stand-in transport of the network harnesses: curl_yerine.cpp defines the libcurl functions
// hesap/istek.cpp calls, so in a program linked with it every request of the account API, the
// room API and Google's token endpoint is answered from a script instead of the network. The
// program's own request code (options, write callback, reply size cap, read timeout watch) and
// everything above it run unchanged.
#pragma once

#include <string>
#include <vector>

// One scripted answer to one request.
struct BetikYaniti {
  enum class Tur {
    Yanit,  // the status line and the whole body
    Kesik,  // the status line and the body given, then the transfer breaks
    Yok,    // no reply at all: the read timed out
    Ret,    // the connection was refused
  };
  Tur tur = Tur::Yok;
  long durum = 0;    // HTTP status for Yanit and Kesik (100 to 999, as libcurl reports them)
  std::string govde;
};

// A request as the program made it.
struct GidenIstek {
  std::string adres;
  std::string govde;
  std::vector<std::string> basliklar;
};

// Replaces the script and forgets the requests made so far. Requests beyond the script get Yok.
void aktarim_betigi_kur(std::vector<BetikYaniti> yanitlar);

// The requests made since the script was set, in order.
std::vector<GidenIstek> aktarim_istekleri();
