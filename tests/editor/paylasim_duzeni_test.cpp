// The sharing window as a user meets it: it stays where it was shown while its content grows,
// a destructive button never appears where the pointer has just clicked, the destructive labels
// read in both themes, and no frame waits for the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <imgui.h>
#include <imgui_internal.h>

#include "arayuz/dugmeler.h"
#include "arayuz/soluk_metin.h"
#include "depo/ayarlar.h"
#include "destek/ortam_degiskeni.h"
#include "editor/paylasim_icerigi.h"
#include "editor/paylasim_penceresi.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/sunucu.h"
#include "pencereler/diyalog_surucusu.h"
#include "sahte_sunucu/sahte_sunucu.h"
#include "editor_test_ortak.h"
#include "paylasim_test_ortak.h"

namespace {

// The whole window in its modal, for a signed-in owner.
struct TamPencere : DiyalogSurucusu {
  GeciciDepo g;
  NotKaydi kayit;
  PaylasimDurumu d;
  Komutlar komutlar;
  PaylasimSonucu sonuc;

  explicit TamPencere(NotKaydi k) : kayit(std::move(k)) {
    anahtarlik_durumu_sifirla();
    ayar_yaz(*g.depo, "hesap_eposta", "ben@ornek.com");
    ciz = [this] {
      sonuc = paylasim_penceresi_goster(d, ui, g.depo, kayit, std::nullopt, komutlar);
    };
  }
  ~TamPencere() { anahtarlik_durumu_sifirla(); }
  void ac() { d = paylasim_penceresi_ac(g.depo, kayit); }
  ImGuiWindow* pencere() const { return ImGui::FindWindowByName("paylasim"); }
  ImRect dikdortgen(const std::string& ad) const {
    const auto iz = bul(ad);
    EXPECT_TRUE(iz) << ad;
    return iz ? ImRect(iz->min, iz->max) : ImRect();
  }
};

ImVec4 ustune(ImVec4 on, ImVec4 arka) {
  return ImVec4(on.x * on.w + arka.x * (1 - on.w), on.y * on.w + arka.y * (1 - on.w),
                on.z * on.w + arka.z * (1 - on.w), 1);
}

}  // namespace

// The member list arrives and an error line appears after the window is shown: the window's
// top-left does not move, and "Tamam" moves straight down by the new lines, never up.
TEST(PaylasimDuzeni, IcerikBuyuyuncePencereYerindeKalir) {
  SahteServisler servis;  // the data job is caught, its result put in by hand
  TamPencere p(paylasim_notu("h"));
  p.ac();
  p.kareler(8);
  ImGuiWindow* w = p.pencere();
  ASSERT_NE(w, nullptr);
  const ImVec2 ilk = w->Pos;
  const float ilk_yukseklik = w->Size.y;
  const ImRect tamam = p.dikdortgen("Tamam");

  ASSERT_TRUE(p.d.bilgi_isi);
  p.d.bilgi_isi->deger =
      PaylasimBilgisi{UyeBilgisi{{"a@b.c", "d@e.f", "g@h.i"}, true, true}, {"x@y.z"}, {}, {}};
  p.d.hata = "Geçerli bir e-posta adresi yazın";
  p.kareler(4);
  EXPECT_GT(w->Size.y, ilk_yukseklik + 40);
  EXPECT_EQ(w->Pos.x, ilk.x);
  EXPECT_EQ(w->Pos.y, ilk.y);
  const ImRect sonra = p.dikdortgen("Tamam");
  EXPECT_EQ(sonra.Min.x, tamam.Min.x);
  EXPECT_GE(sonra.Min.y, tamam.Min.y);
}

// "Paylaşmaya başla" clicked: the window now shows the shared note, and the stop-sharing button
// is not under the pointer that clicked; nor is "Evet, bırak" where "Ortak çalışmayı bırak" was.
TEST(PaylasimDuzeni, TehlikeliDugmeTiklananinYerineGelmez) {
  for (const char* mod : {"b", "h"}) {
    SahteServisler servis;
    TamPencere p(paylasim_notu(std::nullopt));
    p.ac();
    p.d.mod = mod;
    p.kareler(8);
    const ImRect basla = p.dikdortgen("Paylaşmaya başla");
    p.kayit = paylasim_notu(mod);  // as the editor stores the shared note
    p.kareler(8);
    const ImRect birak = p.dikdortgen("Ortak çalışmayı bırak");
    EXPECT_FALSE(birak.Overlaps(basla)) << mod;
    p.tikla("Ortak çalışmayı bırak");
    p.kareler(4);
    const ImRect evet = p.dikdortgen("Evet, bırak");
    EXPECT_FALSE(evet.Overlaps(birak)) << mod;
  }
}

// Every destructive label against its button, at rest and hovered, in both themes, computed from
// the colours the buttons were drawn with over the dialog's background: at least 4.5:1. The weak
// explanation lines reach 4.5:1 too.
TEST(PaylasimDuzeni, TehlikeliEtiketlerHerIkiTemadaOkunur) {
  for (bool koyu : {false, true}) {
    SahteServisler servis;
    TamPencere p(paylasim_notu("h"));
    p.ac();
    p.d.uyeler = UyeBilgisi{{"a@b.c"}, true, true};
    gorunum_renklerini_kur(koyu);
    std::vector<DugmeRenkIzi> renkler;
    DUGME_RENK_IZLERI = &renkler;
    p.kareler(8);
    p.tikla("Ortak çalışmayı bırak");
    p.kareler(2);
    DUGME_RENK_IZLERI = nullptr;
    const ImVec4 arka = ImGui::GetStyle().Colors[ImGuiCol_PopupBg];
    for (const char* ad : {"Çıkar", "Evet, bırak", "Ortak çalışmayı bırak"}) {
      const auto iz = std::find_if(renkler.begin(), renkler.end(),
                                   [&](const DugmeRenkIzi& r) { return r.ad == ad; });
      ASSERT_NE(iz, renkler.end()) << ad;
      const ImVec4 yazi = ustune(iz->yazi, arka);
      EXPECT_GE(karsitlik_orani(yazi, ustune(iz->zemin, arka)), 4.5) << ad << koyu;
      EXPECT_GE(karsitlik_orani(yazi, ustune(iz->uzerinde, arka)), 4.5) << ad << koyu;
    }

    const ImVec4 soluk = soluk_metin_olustur("").renk;
    EXPECT_GE(karsitlik_orani(soluk, arka), 4.5) << koyu;
    EXPECT_GE(karsitlik_orani(soluk, ImGui::GetStyle().Colors[ImGuiCol_WindowBg]), 4.5) << koyu;
  }
}

// A server that holds its replies: opening the window, inviting and removing a member each go to
// the server from a job. Every frame returns at once while the replies wait; "Gönderiliyor…"
// shows while the invitation is out, and the results arrive in later frames.
TEST(PaylasimDuzeni, SunucuBeklerkenKareBeklemez) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
  TamPencere p(paylasim_notu("h"));
  const std::string jeton = sunucu.hesap_ac("ben@ornek.com", "Ben");
  ayar_yaz(*p.g.depo, "hesap_jeton", jeton);
  const OdaAnahtari oda = *oda_baglantisi_coz(p.kayit.oda, p.kayit.oda_anahtari);
  sunucu.oda_ac(oda.oda, oda.yetki, jeton);
  sunucu.ariza_ekle("*", Ariza::kapida(), 6);

  // Frames until `kosul`: each request a job sends is held at the server's gate while a frame
  // runs, then let through. A frame that waited for the server would hold until the gate's guard
  // gave the reply, and would find the gate empty.
  using Saat = std::chrono::steady_clock;
  int kapida_kare = 0;
  const auto kareler_ta_ki = [&](const std::function<bool()>& kosul) {
    const auto son = Saat::now() + std::chrono::seconds(30);
    while (!kosul() && Saat::now() < son) {
      p.kare();
      if (!sunucu.kapidakileri_bekle(1, std::chrono::milliseconds(1))) continue;
      p.kare();
      kapida_kare += sunucu.kapidakileri_bekle(1, std::chrono::milliseconds(0));
      sunucu.kapiyi_ac();
    }
    return kosul();
  };
  p.ac();
  EXPECT_TRUE(kareler_ta_ki([&] { return !p.d.bilgi_isi; }));
  p.d.davet_alani = "a@b.c";
  p.kare();
  p.tikla("Davet et");
  p.kare();
  EXPECT_TRUE(p.var_mi("Gönderiliyor…"));
  EXPECT_TRUE(kareler_ta_ki([&] { return !p.d.davet_isi; }));
  ASSERT_TRUE(p.d.uyeler);
  EXPECT_EQ(p.d.uyeler->uyeler, std::vector<std::string>{"a@b.c"});
  p.kareler(2);
  p.tikla("Çıkar");
  EXPECT_TRUE(kareler_ta_ki([&] { return !p.d.uye_isi; }));
  EXPECT_TRUE(p.d.uyeler->uyeler.empty());
  EXPECT_GE(kapida_kare, 3) << "a frame ran while each job's request was held";
}
