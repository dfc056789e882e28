#include "editor/baslik.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "arayuz/dugmeler.h"
#include "arayuz/sahte_baglam.h"
#include "depo/gecici_depo.h"
#include "platform/yazi_tipi.h"

namespace {

using B = BaglantiDurumu;

NotKaydi kayit(bool oda, std::optional<std::string> mod = std::nullopt, bool sahip = true) {
  NotKaydi k;
  k.kimlik = "not00001";
  k.baslik = "Alışveriş";
  if (oda) {
    k.oda = "odaodaodaodaodaoda12";
    k.oda_anahtari = std::string(43, 'a');
  }
  k.paylasim_modu = std::move(mod);
  k.oda_sahibi = sahip;
  return k;
}

std::optional<OrtakOzeti> ozet(B durum, uint64_t digerleri = 0,
                               std::optional<std::string> mesaj = std::nullopt) {
  return OrtakOzeti{std::move(mesaj), digerleri, durum};
}

}  // namespace

TEST(BaslikDurumMetni, Tablo) {
  const char* eski_tz = std::getenv("TZ");
  const auto eski = eski_tz ? std::optional<std::string>(eski_tz) : std::nullopt;
  setenv("TZ", "UTC0", 1);
  tzset();
  NotKaydi hatirlatmali = kayit(false);
  hatirlatmali.hatirlatma = 1736068020000;  // 2025-01-05 09:07 UTC
  NotKaydi odali_hatirlatmali = kayit(true);
  odali_hatirlatmali.hatirlatma = 1736068020000;

  struct Durum {
    NotKaydi k;
    std::optional<OrtakOzeti> o;
    std::optional<std::string> metin;
  } durumlar[] = {
      {kayit(false), std::nullopt, std::nullopt},
      {hatirlatmali, std::nullopt, "Hatırlatma: 5 Oca 09:07"},
      // private room (own room, no share mode)
      {kayit(true), ozet(B::Bagli, 0), "Eşitlendi"},
      {kayit(true), ozet(B::Bagli, 2), "Ortak · 3 kişi"},
      {kayit(true), ozet(B::Kopuk), "Eşitleme · bağlantı yok"},
      {kayit(true), ozet(B::Kopuk, 0, "Sunucu yok"), "Eşitleme · Sunucu yok"},
      {kayit(true), ozet(B::Baglaniyor), "Eşitleniyor…"},
      {kayit(true), ozet(B::Kapali), "Eşitleniyor…"},
      {kayit(true), std::nullopt, "Eşitleniyor…"},
      {odali_hatirlatmali, std::nullopt, "Eşitleniyor…"},  // the room wins over the reminder
      // shared room: a share mode, or joined through a link
      {kayit(true, "b"), ozet(B::Baglaniyor), "Ortak · bağlanıyor…"},
      {kayit(true, "b"), std::nullopt, "Ortak · bağlanıyor…"},
      {kayit(true, "h"), ozet(B::Kopuk), "Ortak · bağlantı yok"},
      {kayit(true, "h"), ozet(B::Kopuk, 0, "%s%s%n"), "Ortak · %s%s%n"},
      {kayit(true, std::nullopt, false), ozet(B::Bagli, 0), "Ortak · bağlı"},
      {kayit(true, std::nullopt, false), ozet(B::Bagli, 1), "Ortak · 2 kişi"},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(baslik_durum_metni(d.k, d.o), d.metin);

  // Half a room (id without key) is no room.
  NotKaydi yarim = kayit(true);
  yarim.oda_anahtari.reset();
  EXPECT_EQ(baslik_durum_metni(yarim, ozet(B::Bagli)), std::nullopt);
  if (eski) setenv("TZ", eski->c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST(BaslikDurumMetni, PaylasimdaMi) {
  EXPECT_FALSE(not_paylasimda_mi(kayit(false, "b")));
  EXPECT_FALSE(not_paylasimda_mi(kayit(true)));
  EXPECT_TRUE(not_paylasimda_mi(kayit(true, "b")));
  EXPECT_TRUE(not_paylasimda_mi(kayit(true, std::nullopt, false)));
}

TEST(BaslikYuzleri, SonDakikadakiIlkDortKisi) {
  constexpr int64_t SIMDI = 1'700'000'000'000;
  Belge b;
  const int64_t zamanlar[] = {SIMDI, SIMDI - 60000, SIMDI - 59999, SIMDI - 10, INT64_MIN,
                              SIMDI - 1, SIMDI - 2, INT64_MAX};
  for (size_t i = 0; i < std::size(zamanlar); ++i)
    b.imlecler["kisi" + std::to_string(i)] = UzakImlec{"ad" + std::to_string(i), zamanlar[i]};
  std::vector<std::string> adlar;
  for (const UzakImlec& k : taze_imlecler(b, SIMDI)) adlar.push_back(k.ad);
  EXPECT_EQ(adlar, (std::vector<std::string>{"ad0", "ad2", "ad3", "ad5"}))
      << "60 000 ms old is out, 59 999 in; at most four, in the map's order";
  EXPECT_TRUE(taze_imlecler(b, INT64_MIN).size() <= 4) << "no overflow at the range's end";
  EXPECT_TRUE(taze_imlecler(Belge{}, SIMDI).empty());
}

TEST(BaslikYuzleri, BasHarfBuyukHarfeCevrilir) {
  const std::pair<const char*, const char*> durumlar[] = {
      {"", ""},           {"şule", "Ş"},   {"ali", "A"},    {"ömer", "Ö"}, {"ığdır", "I"},
      {"istanbul", "I"},  // the same letter whatever the process locale
      {"ßen", "SS"},      {"Zeynep", "Z"}, {"1a", "1"},     {"😀x", "😀"},
      {"\xff" "ab", ""},  // not UTF-8
  };
  for (auto [ad, harf] : durumlar) EXPECT_EQ(bas_harf(ad), harf) << ad;
}

namespace {

// The header in a 1200 x 54 panel with the editor frame's padding, on a temporary store.
struct Baslik {
  GeciciDepo gd;
  SayacBaglami ui;
  ImGuiSurucu surucu;
  EditorDurumu e;
  Komutlar komutlar;
  Tema tema = Tema::SISTEM;
  std::vector<DugmeIzi> izler;

  Baslik() {
    e.tuval = tuval_olustur(Zemin::CIZGILI, Arac::KALEM);
    e.belge = std::make_shared<PaylasilanBelge>();
    e.not_kaydi = kayit(false);
    DUGME_IZLERI = &izler;
    kare();
  }
  ~Baslik() { DUGME_IZLERI = nullptr; }

  void kare() {
    izler.clear();
    komutlar.clear();
    surucu.kare([&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(1200, 54));
      ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 2));
      ImGui::Begin("baslik", nullptr, ImGuiWindowFlags_NoDecoration);
      ImGui::PopStyleVar();
      baslik_paneli_goster(ui, komutlar, e, gd.depo, tema);
      ImGui::End();
    });
  }
  const DugmeIzi* bul(std::function<bool(const DugmeIzi&)> kosul) {
    for (const DugmeIzi& iz : izler)
      if (kosul(iz)) return &iz;
    return nullptr;
  }
  const DugmeIzi& ad(std::string_view a) {
    const DugmeIzi* iz = bul([&](const DugmeIzi& i) { return i.ad == a; });
    if (!iz) ADD_FAILURE() << "no widget \"" << a << "\"";
    static const DugmeIzi yok;
    return iz ? *iz : yok;
  }
  const DugmeIzi& simge(Simge s) {
    const DugmeIzi* iz = bul([&](const DugmeIzi& i) { return i.simge == s; });
    if (!iz) ADD_FAILURE() << "no icon " << static_cast<int>(s);
    static const DugmeIzi yok;
    return iz ? *iz : yok;
  }
  void tikla(const DugmeIzi& hedef) {
    const ImVec2 orta((hedef.min.x + hedef.max.x) / 2, (hedef.min.y + hedef.max.y) / 2);
    for (bool basili : {false, true, false}) {
      surucu.fare(orta, basili);
      kare();
    }
    surucu.fare(ImVec2(600, 400), false);
  }
  bool menu_acik() { return ImGui::GetCurrentContext()->OpenPopupStack.Size > 0; }
};

// Vertices of the last frame within [min, max].
std::vector<ImDrawVert> koseler(ImVec2 min, ImVec2 max) {
  std::vector<ImDrawVert> v;
  ImDrawData* veri = ImGui::GetDrawData();
  for (int i = 0; i < veri->CmdListsCount; ++i)
    for (const ImDrawVert& k : veri->CmdLists[i]->VtxBuffer)
      if (k.pos.x >= min.x && k.pos.x <= max.x && k.pos.y >= min.y && k.pos.y <= max.y)
        v.push_back(k);
  return v;
}

}  // namespace

TEST(BaslikPaneli, YerlesimSoldanVeSagdan) {
  Baslik b;
  // Content region x 8 ... 1192, y 2 ... 52: back button, then the title block at most
  // 1192 - 52 - 260 = 880 wide and 44 high, centred.
  const DugmeIzi& geri = b.simge(Simge::Geri);
  EXPECT_EQ(geri.min.x, 8);
  EXPECT_EQ(geri.min.y, 9);
  const DugmeIzi& blok = b.ad("Yeniden adlandır");
  EXPECT_EQ(blok.min.x, 52);
  EXPECT_EQ(blok.max.x - blok.min.x, 880);
  EXPECT_EQ(blok.min.y, 5);
  EXPECT_EQ(blok.max.y - blok.min.y, 44);
  // Right to left: menu at the right edge, then sharing, reminder and the theme switch.
  EXPECT_EQ(b.simge(Simge::Menu).max.x, 1192);
  EXPECT_EQ(b.simge(Simge::Paylasim).max.x, 1192 - 36 - 8);
  EXPECT_EQ(b.simge(Simge::Hatirlatma).max.x, 1192 - 2 * 44);
  EXPECT_EQ(b.ad("Açık tema").max.x, 1192 - 3 * 44) << "the default ImGui style is dark";
}

TEST(BaslikPaneli, DarPenceredeBaslikEnAz80) {
  Baslik b;
  b.surucu.kare([&] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(300, 54));
    ImGui::Begin("dar", nullptr, ImGuiWindowFlags_NoDecoration);
    b.izler.clear();
    baslik_paneli_goster(b.ui, b.komutlar, b.e, b.gd.depo, b.tema);
    ImGui::End();
  });
  const DugmeIzi& blok = b.ad("Yeniden adlandır");
  EXPECT_EQ(blok.max.x - blok.min.x, 80);
}

TEST(BaslikPaneli, TiklamalarDiyaloglariAcarVeKomutGonderir) {
  Baslik b;
  b.e.not_kaydi.baslik = "Toplantı";
  b.tikla(b.ad("Yeniden adlandır"));
  ASSERT_TRUE(b.e.adlandirma_penceresi);
  EXPECT_EQ(b.e.adlandirma_penceresi->ad, "Toplantı");
  EXPECT_EQ(b.e.adlandirma_penceresi->not_id, "not00001");

  b.tikla(b.ad("Hatırlatma"));
  EXPECT_TRUE(b.e.hatirlatma_penceresi);
  b.tikla(b.ad("Birlikte çalış / paylaşım"));
  EXPECT_TRUE(b.e.paylasim_penceresi);
  EXPECT_TRUE(b.komutlar.empty());

  b.tikla(b.ad("Notlara dön (Esc)"));
  ASSERT_EQ(b.komutlar.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<komut::ListeyeDon>(b.komutlar[0]));
}

TEST(BaslikPaneli, MenuDugmesiAcarKapatirEscKapatir) {
  Baslik b;
  b.tikla(b.simge(Simge::Menu));
  b.kare();
  EXPECT_TRUE(b.menu_acik());
  b.tikla(b.simge(Simge::Menu));
  b.kare();
  EXPECT_FALSE(b.menu_acik()) << "a second click closes it";
  b.tikla(b.simge(Simge::Menu));
  b.surucu.esc(true);
  b.kare();
  b.surucu.esc(false);
  b.kare();
  EXPECT_FALSE(b.menu_acik()) << "Escape closes it";
}

TEST(BaslikPaneli, SeciliDugmeler) {
  Baslik b;
  EXPECT_FALSE(b.ad("Birlikte çalış / paylaşım").secili);
  EXPECT_FALSE(b.ad("Hatırlatma").secili);
  b.e.not_kaydi = kayit(true, std::nullopt, false);  // joined through a link, no share mode
  b.e.not_kaydi.hatirlatma = 1;
  b.kare();
  EXPECT_TRUE(b.ad("Birlikte çalış / paylaşım").secili);
  EXPECT_TRUE(b.ad("Hatırlatma").secili);
}

// The title sits 10 points down without a status line and 2 with one; the texts are drawn as
// given, never as format strings.
TEST(BaslikPaneli, BaslikKonumuVeDuzMetin) {
  Baslik b;
  b.e.not_kaydi.baslik = "a%%b";
  auto baslik_ustu = [&] {
    const DugmeIzi& blok = b.ad("Yeniden adlandır");
    float ust = 1e9, sol = 1e9, sag = -1e9;
    for (const ImDrawVert& k : koseler(blok.min, ImVec2(blok.max.x, blok.min.y + 20))) {
      ust = std::min(ust, k.pos.y);
      sol = std::min(sol, k.pos.x);
      sag = std::max(sag, k.pos.x);
    }
    ImFont* yazi = yazi_tipi(15);
    const float genislik = yazi->CalcTextSizeA(yazi->FontSize, FLT_MAX, 0, "a%%b").x;
    EXPECT_NEAR(sag - sol, genislik, 2) << "the title's four characters, as typed";
    return ust - blok.min.y;
  };
  b.kare();
  const float yalniz = baslik_ustu();
  b.e.not_kaydi.hatirlatma = 1736068020000;
  b.kare();
  const float durumlu = baslik_ustu();
  EXPECT_NEAR(yalniz - durumlu, 8, 0.01);
}

// A title longer than its block ends in "…" inside the block, like the cards, instead of being
// clipped in the middle of a letter; so does a long status line.
TEST(BaslikPaneli, UzunBaslikUcNoktaylaKesilir) {
  Baslik b;
  std::string uzun;
  for (int i = 0; i < 20; ++i) uzun += "Haftalık toplantı notları ";
  b.e.not_kaydi.baslik = uzun;
  b.kare();
  const DugmeIzi& blok = b.ad("Yeniden adlandır");
  const ImFontGlyph* uc = yazi_tipi(15)->FindGlyph(0x2026);
  ASSERT_NE(uc, nullptr);
  float sag = -1e9;
  bool uc_nokta = false;
  const ImVec2 beyaz = ImGui::GetIO().Fonts->TexUvWhitePixel;
  for (const ImDrawVert& k : koseler(blok.min, ImVec2(1200, blok.min.y + 24))) {
    if (k.uv.x == beyaz.x && k.uv.y == beyaz.y) continue;  // glyphs only, not the icons
    sag = std::max(sag, k.pos.x);
    uc_nokta |= k.uv.x == uc->U0 && k.uv.y == uc->V0;
  }
  EXPECT_TRUE(uc_nokta);
  EXPECT_LE(sag, blok.max.x);
  EXPECT_GT(sag, blok.max.x - 40) << "the block is used up to its end";
}

TEST(BaslikPaneli, YuzlerYalnizOrtakCalisirkenEnFazlaDort) {
  Baslik b;
  b.gd.depo->saat = [] { return int64_t{1'700'000'000'000}; };
  const int32_t renkler[] = {0x00e03131, 0x001971c2, 0x002f9e44, 0x00f08c00, 0x007048e8,
                             0x00d6336c};
  for (int i = 0; i < 6; ++i)
    b.e.belge->belge.imlecler["k" + std::to_string(i)] =
        UzakImlec{"kişi" + std::to_string(i), 1'700'000'000'000 - 1000, renkler[i]};
  auto renk_var = [&](int32_t renk) {
    const ImU32 r = renk_imgui(static_cast<uint32_t>(renk) | 0xff000000u);
    for (const ImDrawVert& k : koseler(ImVec2(0, 0), ImVec2(1200, 54)))
      if (k.col == r) return true;
    return false;
  };
  b.kare();
  EXPECT_FALSE(renk_var(renkler[0])) << "no faces without a running collaboration";

  b.e.ortak_durum = std::make_shared<OrtakDurum>();
  b.kare();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(renk_var(renkler[i]), i < 4) << i << ": opaque, four";
}
