// The fake service server as a process of its own, for the end-to-end scripts: prints its base
// address ("http://127.0.0.1:PORT") on one line, serves until SIGTERM or SIGINT, and then prints
// one JSON line that says what the server saw: the accounts' e-mails, whether each has a keyring,
// and the targets of the requests in order.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "sahte_sunucu/sahte_sunucu.h"

int main() {
  sigset_t sinyaller;
  sigemptyset(&sinyaller);
  sigaddset(&sinyaller, SIGTERM);
  sigaddset(&sinyaller, SIGINT);
  // Blocked before the server's threads start, so they inherit the mask and sigwait gets it.
  pthread_sigmask(SIG_BLOCK, &sinyaller, nullptr);
  SahteSunucu sunucu;
  std::cout << sunucu.adres() << std::endl;
  int sinyal = 0;
  sigwait(&sinyaller, &sinyal);
  nlohmann::json hedefler = nlohmann::json::array();
  for (const IstekKaydi& k : sunucu.kayitlar()) hedefler.push_back(k.hedef);
  nlohmann::json hesaplar = nlohmann::json::array();
  {
    HesapDeposu& depo = sunucu.depo();
    std::lock_guard kilit(depo.kilit);
    for (const auto& [kimlik, h] : depo.hesaplar) {
      hesaplar.push_back({{"eposta", h.eposta}, {"anahtarlik", h.anahtarlik.has_value()}});
    }
  }
  std::cout << nlohmann::json{{"hesaplar", hesaplar}, {"istekler", hedefler}}.dump() << std::endl;
  return 0;
}
