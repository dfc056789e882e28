// The fixture of the collaboration tests: a live collaboration state on a temporary store with a
// fresh room, an empty shared document and a repaint counter, plus helpers that build what a peer
// or the server would send.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "belge/belge.h"
#include "depo/gecici_depo.h"
#include "hesap/istek.h"
#include "model/kimlik.h"
#include "model/taban64.h"
#include "model/oge.h"
#include "ortak/oda_ogeleri.h"
#include "ortak/ortak_durum.h"
#include "ortak/ortak_oturum.h"
#include "sifre/oda_anahtari.h"

struct TestOrtak {
  GeciciDepo gecici;
  std::shared_ptr<OrtakDurum> o = std::make_shared<OrtakDurum>();
  std::shared_ptr<std::atomic<int>> yenileme = std::make_shared<std::atomic<int>>(0);

  explicit TestOrtak(const OdaAnahtari& oda = oda_anahtari_uret(), std::string kisi = "kendim000001") {
    o->oda_anahtari = oda;
    o->kisi = std::move(kisi);
    o->ad = "Ben";
    o->belge = std::make_shared<PaylasilanBelge>();
    o->depo = gecici.depo;
    o->arayuz = [y = yenileme] { ++*y; };
  }
  Belge& belge() { return o->belge->belge; }
};

// A pen stroke of one point with the given id (ids are 8 to 40 characters of 0-9a-z).
inline Oge test_ogesi(const std::string& kimlik, float x = 1) {
  return oge_olustur(kimlik, OgeTuru::Kalem, 0xFF000000u, 2, nokta_listesi_olustur({x, 2, 0.5f}), "");
}

// A picture item of `bayt` random bytes: they barely compress, so it seals to about 1.4 times as
// many (base64 twice over).
inline Oge rastgele_resim_ogesi(const std::string& kimlik, size_t bayt) {
  Oge resim = oge_olustur(kimlik, OgeTuru::Resim, 0xFF000000u, 1,
                          nokta_listesi_olustur({0, 0, 0, 10, 10, 0}), "");
  resim.gorsel = gorsel_veri_olustur(taban64_yaz(rastgele_bayt_uret(bayt)));
  return resim;
}

// Short waits for the thread tests; restored afterwards.
struct KisaSureler {
  OrtakSureleri eski = ortak_sureleri_oku();
  explicit KisaSureler(std::chrono::milliseconds taban = std::chrono::milliseconds(20)) {
    OrtakSureleri s = eski;
    s.taban_bekleme = taban;
    s.en_uzun_bekleme = taban * 4;
    s.uzun_yoklama = std::chrono::milliseconds(300);
    s.yoklama = std::chrono::milliseconds(500);
    s.gonderim = std::chrono::milliseconds(500);
    s.soket.baglanti = std::chrono::milliseconds(500);
    s.soket.el_sikisma = std::chrono::milliseconds(500);
    ortak_sureleri_yaz(s);
  }
  ~KisaSureler() { ortak_sureleri_yaz(eski); }
};

// Polls `kosul` every 5 ms until it holds (true) or `en_cok` has passed (false).
inline bool bekle_ki(const std::function<bool()>& kosul,
                     std::chrono::milliseconds en_cok = std::chrono::seconds(10)) {
  const auto son = std::chrono::steady_clock::now() + en_cok;
  while (!kosul()) {
    if (std::chrono::steady_clock::now() > son) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// An entry {"d": sealed payload, "k": kisi} as peers send presence and cursors.
inline nlohmann::json muhurlu_giris(const OdaAnahtari& oda, const std::string& kisi,
                                    const nlohmann::json& yuk) {
  return {{"d", oda_verisi_muhurle(oda, json_metni_yaz(yuk))}, {"k", kisi}};
}
