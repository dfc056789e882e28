#include "uygulama/servisler.h"

#include <thread>

#include "editor/editor_karesi.h"
#include "hesap/anahtarlik.h"
#include "liste/not_listesi.h"

UygulamaServisleri varsayilan_uygulama_servisleri() {
  UygulamaServisleri s;
  s.saat = [] { return std::chrono::steady_clock::now(); };
  s.is_baslat = [](std::function<void()> is) { std::thread(std::move(is)).detach(); };
  s.esitleme_baslat = &esitleme_baslat;
  s.anahtarlik_denetimi = [](std::shared_ptr<Depo> depo) {
    anahtarlik_denetimini_yinele(std::move(depo));
  };
  s.editor_goster = &editor_goster;
  s.not_listesi_ciz = &not_listesi_ciz;
  return s;
}

UygulamaServisleri& uygulama_servisleri() {
  static UygulamaServisleri& s = *new UygulamaServisleri(varsayilan_uygulama_servisleri());
  return s;
}
