// Test bed of the application shell: an application object on a temporary store, a headless
// ImGui context, a UI context that counts repaint and attention requests, a monotonic clock and
// a wall clock the test moves by hand, and stand-ins for what the shell must not do in a test
// (start threads, draw the GL editor and thumbnails, start a sync). Every stand-in call is
// written to `iz` so that the order of a frame can be checked.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "arayuz/dugmeler.h"
#include "arayuz/durum_mesaji.h"
#include "arayuz/sahte_baglam.h"
#include "depo/gecici_depo.h"
#include "depo/not_listesi.h"
#include "hesap/anahtarlik_durumu.h"
#include "uygulama/kare.h"
#include "uygulama/servisler.h"
#include "uygulama/uygulama.h"
#include "destek/saat_dilimi.h"

using namespace std::chrono_literals;

// 2025-03-05 10:00:00 UTC.
inline constexpr int64_t TEST_ANI_MS = 1741168800000;

// A frame's input holding one press of Ctrl+N.
inline KareGirdisi ctrl_n() {
  KareGirdisi g;
  TusOlayi t;
  t.tus = 'n';
  t.basildi = true;
  t.ctrl = true;
  g.olaylar.push_back(t);
  return g;
}

// A UI context that writes every request into a trace.
struct IzliBaglam final : ArayuzBaglami {
  std::vector<std::string>* iz = nullptr;
  int dikkat = 0;
  void yenile() override { iz->push_back("yenile"); }
  void yenile_sonra(std::chrono::milliseconds sure) override {
    iz->push_back("yenile_sonra " + std::to_string(sure.count()));
  }
  void dikkat_iste() override {
    ++dikkat;
    iz->push_back("dikkat");
  }
};

struct UygulamaTesti : testing::Test {
  GeciciDepo gd;
  IzliBaglam ui;
  ImGuiSurucu imgui;
  // The toast stamps its texts with the real clock, so the test clock starts there.
  MonotonAn saat = std::chrono::steady_clock::now();
  int64_t duvar = TEST_ANI_MS;
  std::vector<std::string> iz;                 // stand-in calls and UI requests, in order
  std::vector<std::function<void()>> isler;    // worker bodies started, not run
  int esitleme_cagrisi = 0;
  int anahtarlik_denetimi = 0;  // ticks of the repeated keyring check
  Uygulama app;

  void SetUp() override {
    auto& s = uygulama_servisleri();
    s.saat = [this] { return saat; };
    s.is_baslat = [this](std::function<void()> is) {
      iz.push_back("iş");
      isler.push_back(std::move(is));
    };
    s.esitleme_baslat = [this](const std::shared_ptr<Depo>& d, EsitlemeYuvasi& y,
                               std::optional<MonotonAn>& son) {
      iz.push_back("eşitleme");
      ++esitleme_cagrisi;
      esitleme_baslat(d, y, son);
    };
    s.anahtarlik_denetimi = [this](std::shared_ptr<Depo>) { ++anahtarlik_denetimi; };
    s.editor_goster = [this](EditorDurumu&, ArayuzBaglami&, const KareGirdisi&,
                             const std::shared_ptr<Depo>&, bool, bool pencere_acik, Komutlar&,
                             Tema&) {
      iz.push_back(pencere_acik ? "editör (kapalı)" : "editör");
    };
    s.not_listesi_ciz = [this](ListeDurumu&, ArayuzBaglami&, const std::shared_ptr<Depo>&,
                               Komutlar&, bool) { iz.push_back("liste"); };
    gd.depo->saat = [this] { return duvar; };
    app.depo = gd.depo;
    app.son_esitleme = saat;
    app.son_hatirlatma_denetimi = saat - 60s;
    app.son_anahtarlik_denetimi = saat;
    anahtarlik_durumu_sifirla();
    hesap_kancalarini_bagla();
    {
      std::lock_guard k(durum_mesaji().kilit);
      durum_mesaji().deger.reset();
    }
    ui.iz = &iz;
  }
  void TearDown() override {
    uygulama_servisleri() = varsayilan_uygulama_servisleri();
    anahtarlik_durumu_sifirla();
  }

  // One frame of the application with the given input.
  void kare(const KareGirdisi& girdi = {}) {
    imgui.kare([&] { uygulama_guncelle(app, ui, girdi); });
  }

  std::vector<DugmeIzi> izler;  // the buttons the last frame of kare_izle drew
  void kare_izle() {
    izler.clear();
    DUGME_IZLERI = &izler;
    kare();
    DUGME_IZLERI = nullptr;
  }
  // The button labelled `ad` after a few frames: a new modal is hidden in its first frame and
  // takes its place and height in the next ones.
  std::optional<DugmeIzi> dugme_bul(const std::string& ad) {
    for (int i = 0; i < 4; ++i) kare_izle();
    const auto d = std::find_if(izler.begin(), izler.end(), [&](const DugmeIzi& i) { return i.ad == ad; });
    if (d == izler.end()) return std::nullopt;
    return *d;
  }
  // Presses and releases the mouse on that button, a frame each.
  void tikla(const std::string& ad) {
    const std::optional<DugmeIzi> d = dugme_bul(ad);
    ASSERT_TRUE(d) << ad;
    const ImVec2 orta((d->min.x + d->max.x) / 2, (d->min.y + d->max.y) / 2);
    imgui.fare(orta, true);
    kare_izle();
    imgui.fare(orta, false);
    kare_izle();
  }

  // An entry stored in "notlar.json" as the store writes it.
  NotKaydi not_ekle(std::string baslik, int64_t guncelleme = TEST_ANI_MS,
                    int64_t hatirlatma = 0, Tekrar tekrar = Tekrar::YOK) {
    NotKaydi k = not_olustur(*gd.depo, std::move(baslik));
    not_kaydi_degistir(*gd.depo, k.kimlik, [&](NotKaydi& d) {
      d.guncelleme = guncelleme;
      d.hatirlatma = hatirlatma;
      d.tekrar = tekrar;
    });
    return *not_kaydi_bul(*gd.depo, k.kimlik);
  }

  std::optional<std::string> durum_metni() {
    std::lock_guard k(durum_mesaji().kilit);
    if (!durum_mesaji().deger) return std::nullopt;
    return durum_mesaji().deger->metin;
  }
};

