// Test doubles for the editor: a temporary store with one note, fake OS services (clock, file
// dialog, clipboard, thread starters) installed for the test's lifetime, the toast, and a few
// items.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "arayuz/durum_mesaji.h"
#include "arayuz/sahte_baglam.h"
#include "depo/gecici_depo.h"
#include "depo/not_listesi.h"
#include "editor/editor_acma.h"
#include "editor/editor_servisleri.h"

// Replaces the editor's services; the production ones come back at the end of the test.
struct SahteServisler {
  MonotonSaat simdi = MonotonSaat(std::chrono::hours(1));
  std::vector<DosyaSecimIstegi> istekler;             // file dialogs asked for, in order
  std::optional<std::filesystem::path> secilen_yol;   // the dialog's answer
  std::optional<PanoResmi> pano;                      // what the clipboard offers
  std::vector<std::function<void()>> isler;           // jobs started, not yet run
  std::vector<std::shared_ptr<OrtakDurum>> ortaklar;  // collaboration threads started

  SahteServisler() {
    EditorServisleri& s = editor_servisleri();
    s.saat = [this] { return simdi; };
    s.dosya_sec = [this](const DosyaSecimIstegi& i) {
      istekler.push_back(i);
      return secilen_yol;
    };
    s.pano_resmi_oku = [this] { return pano; };
    s.is_baslat = [this](std::function<void()> is) { isler.push_back(std::move(is)); };
    s.ortak_baslat = [this](std::shared_ptr<OrtakDurum> o) { ortaklar.push_back(std::move(o)); };
    durum_temizle();
  }
  ~SahteServisler() { editor_servisleri() = varsayilan_editor_servisleri(); }
  SahteServisler(const SahteServisler&) = delete;
  SahteServisler& operator=(const SahteServisler&) = delete;

  void ilerle(std::chrono::milliseconds sure) { simdi += sure; }
  // Runs the started jobs as their worker threads would.
  void isleri_calistir() {
    auto calisacak = std::move(isler);
    isler.clear();
    for (auto& is : calisacak) is();
  }

  static void durum_temizle() {
    std::lock_guard k(durum_mesaji().kilit);
    durum_mesaji().deger.reset();
  }
};

// The toast's text, or none.
inline std::optional<std::string> durum_metni() {
  std::lock_guard k(durum_mesaji().kilit);
  if (!durum_mesaji().deger) return std::nullopt;
  return durum_mesaji().deger->metin;
}

// A store with one note open in the editor.
struct AcikNot {
  GeciciDepo g;
  SahteServisler servis;
  NotKaydi kayit;
  std::optional<EditorDurumu> e;
  // The document opened, for belge() after editor_kapat has handed the editor's handle to its
  // closing job.
  std::shared_ptr<PaylasilanBelge> acilan_belge;

  explicit AcikNot(std::string baslik = "Deneme") {
    kayit = not_olustur(*g.depo, std::move(baslik));
    e = editor_ac(*g.depo, kayit.kimlik);
    EXPECT_TRUE(e);
    if (e) acilan_belge = e->belge;
  }
  Depo& depo() { return *g.depo; }
  const std::shared_ptr<Depo>& depo_tutamagi() { return g.depo; }
  Belge& belge() { return e && e->belge ? e->belge->belge : acilan_belge->belge; }
  std::filesystem::path not_dosyasi() const { return g.depo->klasor / (kayit.kimlik + ".json"); }
  NotKaydi diskteki_kayit() { return *not_kaydi_bul(*g.depo, kayit.kimlik); }
};

inline Oge kalem_ogesi(std::string kimlik, float x = 10, float y = 10) {
  return oge_olustur(std::move(kimlik), OgeTuru::Kalem, 0xff1e1e1e, 2.5f,
                     nokta_listesi_olustur({x, y, 1, x + 20, y + 5, 1}), "");
}

inline Oge yazi_ogesi(std::string kimlik, std::string metin, float x = 10, float y = 10) {
  return oge_olustur(std::move(kimlik), OgeTuru::Yazi, 0xff1e1e1e, 20,
                     nokta_listesi_olustur({x, y, 1}), std::move(metin));
}

// A text window as the editor opens it (Yeni without `oge`, Duzenle with it).
inline YaziPenceresi yazi_penceresi(std::string metin = {}, std::optional<Oge> oge = {},
                                    Konum konum = {}, bool odak_istendi = false) {
  YaziPenceresi p;
  p.metin = std::move(metin);
  p.oge = std::move(oge);
  p.konum = konum;
  p.odak_istendi = odak_istendi;
  return p;
}

// Adds items as one undoable action, as a drawing tool would.
inline void ogeler_ekle(EditorDurumu& e, const std::vector<Oge>& ogeler) {
  std::vector<OgeDegisimi> ciftler;
  for (const Oge& o : ogeler) ciftler.push_back(OgeDegisimi{std::nullopt, o});
  std::lock_guard k(e.belge->kilit);
  eylem_uygula(e.belge->belge, ciftler);
}
