// A live note at rest: presence keeps arriving every few seconds and nobody draws. The window
// must draw only when something it shows changes, so the repaint requests of such a period are
// counted here (not timed).
#include <gtest/gtest.h>

#include <chrono>

#include "depo/not_listesi.h"
#include "editor/editor_karesi.h"
#include "editor/ortak_izleme.h"
#include "editor_test_ortak.h"
#include "imgui_surucu.h"
#include "ortak/oda_ogeleri.h"
#include "sifre/oda_anahtari.h"
#include "tuval/doku_kaydi.h"
#include "tuval/tuval_goster.h"

namespace {

using nlohmann::json;
using std::chrono::milliseconds;

struct DinlenenOda : testing::Test, AcikNot {
  SayacBaglami& ui = yayinlanmis_sahte_baglam();
  EditorImGui imgui;
  DokuKaydi doku;
  KatmanAraclari araclar{doku};
  Komutlar komutlar;
  Tema tema = Tema::SISTEM;
  int64_t duvar = 1'700'000'000'000;  // the store's clock, ms since 1970
  std::shared_ptr<OrtakDurum> ortak;

  DinlenenOda() {
    tuval_katman_araclarini_ayarla(&araclar);
    g.depo->saat = [this] { return duvar; };
    const OdaAnahtari oda = oda_anahtari_uret();
    kayit = *not_kaydi_degistir(*g.depo, kayit.kimlik, [&](NotKaydi& k) {
      k.oda = oda.oda;
      k.oda_anahtari = oda_anahtar_metni_yaz(oda);
      k.oda_sahibi = true;
      k.paylasim_modu = "b";
    });
    e->not_kaydi = kayit;
    imgui.ciz = [this] {
      editor_goster(*e, ui, KareGirdisi{}, g.depo, false, false, komutlar, tema);
    };
    ogeler_ekle(*e, {kalem_ogesi("0000000010000001", 100, 100)});
    for (int i = 0; i < 3; ++i) imgui.kare();
    ortak = servis.ortaklar.at(0);
    baglanti_durumu_yaz(*ortak, BaglantiDurumu::Bagli, std::nullopt);
    servis.ilerle(std::chrono::seconds(3));  // the items added above are saved
    imgui.kare();
    servis.isleri_calistir();
    imgui.kare();
  }
  ~DinlenenOda() override { tuval_katman_araclarini_ayarla(nullptr); }

  // One other participant present, as the room says every few seconds.
  json varlik() {
    return {{"varlik", json::array({json{{"k", "ayse00000001"},
                                         {"d", varlik_paketi_olustur(*ortak)}}})}};
  }
  size_t istekler() {
    std::lock_guard k(ui.kilit);
    return size_t(ui.yenileme.load()) + ui.gecikmeler.size();
  }
};

TEST_F(DinlenenOda, AyniVarlikMesajlariVeBosKarelerYenilemeIstemez) {
  varlik_listesi_isle(*ortak, varlik());
  imgui.kare();  // the header shows "1 kişi" now
  ui.sifirla();
  // A minute at rest: presence every 4 s, each followed by a frame as if it had asked for one.
  for (int i = 0; i < 15; ++i) {
    duvar += 4000;
    servis.ilerle(milliseconds(4000));
    varlik_listesi_isle(*ortak, varlik());
    imgui.kare();
  }
  EXPECT_EQ(istekler(), 0u);
  EXPECT_EQ(durum_blogu_oku(*ortak).digerleri, 1u);

  // Someone leaves: that shows in the header, so one frame is asked for.
  varlik_listesi_isle(*ortak, json{{"varlik", json::array()}});
  EXPECT_EQ(ui.yenileme.load(), 1);
}

TEST_F(DinlenenOda, UzakImlecSoldugundaBirKareIstenirSonraHicbiri) {
  {
    std::lock_guard k(e->belge->kilit);
    belge().imlecler["ayse00000001"] = UzakImlec{"Ayşe", duvar - 1000, -16777216, 50, 50, false};
    belge().imlecler["gelecek0001"] = UzakImlec{"Ali", INT64_MAX, -16777216, 60, 60, false};
  }
  ui.sifirla();
  imgui.kare();
  // The canvas hides a cursor after 15 s, the header its face after 60 s: the nearest of those
  // moments, just past it. A time from the future is looked at again after one life.
  ASSERT_FALSE(ui.gecikmeler.empty());
  EXPECT_EQ(ui.gecikmeler.back(), milliseconds(14'001));

  {
    std::lock_guard k(e->belge->kilit);
    belge().imlecler.erase("gelecek0001");
  }
  duvar += 14'001;
  ui.sifirla();
  imgui.kare();
  ASSERT_FALSE(ui.gecikmeler.empty());
  EXPECT_EQ(ui.gecikmeler.back(), milliseconds(45'000));

  duvar += 45'000;
  ui.sifirla();
  imgui.kare();
  imgui.kare();
  EXPECT_EQ(istekler(), 0u);  // no cursor shown anywhere any more: nothing to wait for
}

}  // namespace
