// The fixture of the account tests: a fake server on loopback that the account layer is pointed
// at, a store on a temporary folder, short request timeouts, a fresh keyring state and hooks that
// count repaints and collect toasts.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "depo/gecici_depo.h"
#include "destek/ortam_degiskeni.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/az_turlu_kasalar.h"
#include "hesap/istek.h"
#include "hesap/kancalar.h"
#include "hesap/sunucu.h"
#include "sahte_sunucu/sahte_sunucu.h"

// A data protection that wraps by prefixing two marker bytes; `bozuk` makes wrapping fail.
inline VeriKoruma sahte_veri_koruma(std::shared_ptr<std::atomic<bool>> bozuk = nullptr) {
  return {[bozuk](std::span<const uint8_t> b) -> std::optional<Baytlar> {
            if (bozuk && *bozuk) return std::nullopt;
            Baytlar blob{0xEE, 0x01};
            blob.insert(blob.end(), b.begin(), b.end());
            return blob;
          },
          [](std::span<const uint8_t> b) -> std::optional<Baytlar> {
            if (b.size() < 2 || b[0] != 0xEE || b[1] != 0x01) return std::nullopt;
            return Baytlar(b.begin() + 2, b.end());
          }};
}

// Toasts and repaints the layer asked for, and the syncs it started.
struct KancaKaydi {
  std::mutex kilit;
  std::vector<std::string> durumlar;
  int yenileme = 0;
  int esitleme = 0;
  int oda_kapatma = 0;

  std::vector<std::string> durumlari_al() {
    std::lock_guard k(kilit);
    return durumlar;
  }
};

inline std::shared_ptr<KancaKaydi> kancalari_kaydet() {
  auto kayit = std::make_shared<KancaKaydi>();
  hesap_kancalarini_kur({
      [kayit] { std::lock_guard k(kayit->kilit); ++kayit->yenileme; },
      [kayit](std::string m) { std::lock_guard k(kayit->kilit); kayit->durumlar.push_back(std::move(m)); },
      [kayit](Depo&) { std::lock_guard k(kayit->kilit); ++kayit->esitleme; },
      [kayit](std::shared_ptr<Depo>) { std::lock_guard k(kayit->kilit); ++kayit->oda_kapatma; },
  });
  return kayit;
}

class HesapTesti : public ::testing::Test {
 protected:
  AzTurluKasalar az_turlu_kasalar;
  SahteSunucu sunucu;
  OrtamDegiskeni sunucu_degiskeni{TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str()};
  OrtamDegiskeni google_degiskeni{TEST_GOOGLE_DEGISKENI, sunucu.adres().c_str()};
  GeciciDepo g{sahte_veri_koruma()};
  Depo& depo = *g.depo;
  std::shared_ptr<KancaKaydi> kancalar = kancalari_kaydet();

  HesapTesti() {
    anahtarlik_durumu_sifirla();
    istek_sureleri_yaz({std::chrono::seconds(2), std::chrono::seconds(2), std::chrono::seconds(2),
                        std::chrono::seconds(2)});
  }
  ~HesapTesti() override {
    istek_sureleri_yaz({});
    hesap_kancalarini_kur({});
    anahtarlik_durumu_sifirla();
  }

  // Signs in a fresh account at the fake server and stores its token here.
  std::string oturum_ac(const std::string& eposta = "ali@ornek.com") {
    std::string jeton = sunucu.hesap_ac(eposta, "Ali");
    ayar_yaz(depo, "hesap_jeton", jeton);
    return jeton;
  }
};

// An address on loopback where nothing listens (a fake server's port, after it stopped).
inline std::string kapali_adres() {
  SahteSunucu gecici;
  return gecici.adres();
}
