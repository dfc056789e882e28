/*
 * Tests adding pictures to a note, from a file or from the clipboard, which happens in two stages.
 * First a job body decodes and fits the bytes into a result slot; later the editor takes that slot
 * and turns it into a canvas item. The job bodies are run directly on this thread through
 * is_sonucu. The editor-level tests instead let the fake services start the job, run it on demand
 * and then take the result through ResimliNot. Sizes and positions are checked through the item's
 * points against a fixed canvas area, and failures through the status text or the result's error.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "cizici/ornek_resimler.h"
#include "editor/editor_karesi.h"
#include "editor/resim_ekle.h"
#include "editor_test_ortak.h"

namespace {

// Builds a w x h RGBA image with every pixel at red 200 and alpha 255; the byte count is formed in
// size_t so w * h * 4 is not computed in 32-bit unsigned arithmetic.
RgbaResim duz_resim(uint32_t w, uint32_t h) {
  RgbaResim r{w, h, std::vector<uint8_t>(size_t{w} * h * 4, 0)};
  for (size_t i = 0; i < r.pikseller.size(); i += 4) {
    r.pikseller[i] = 200;
    r.pikseller[i + 3] = 255;
  }
  return r;
}

std::vector<uint8_t> baytlar(const std::string& s) { return {s.begin(), s.end()}; }

// The outcome of a job body run on this thread.
template <class F>
ResimIsiSonucu is_sonucu(F calistir) {
  // Runs the job body synchronously, then reads what it stored; a body that stored nothing fails
  // the expectation and yields an "işsiz" error so the test can carry on.
  auto yuva = sonuc_yuvasi_olustur<ResimIsiSonucu>();
  calistir(yuva);
  auto deger = is_sonucu_al(*yuva);
  EXPECT_TRUE(deger);
  return deger ? std::move(*deger) : ResimIsiSonucu(Hata("işsiz"));
}

// Owns a fresh temporary folder that is removed with its contents when the object goes out of
// scope; yaz writes a file there and returns its path, and oku decodes a path through the file job
// body.
struct Dosyalar {
  std::filesystem::path klasor = gecici_klasor_olustur();
  ~Dosyalar() { std::filesystem::remove_all(klasor); }
  std::filesystem::path yaz(const std::string& ad, const std::string& veri) {
    dosyaya_yaz(klasor / ad, veri);
    return klasor / ad;
  }
  ResimIsiSonucu oku(const std::filesystem::path& yol) {
    return is_sonucu([&](auto yuva) { resim_dosyasi_isi(yol, yuva); });
  }
};

TEST(ResimDosyasiIsi, BicimIcerikten) {
  Dosyalar d;
  // The PNG is saved under a .jpg name, so the format must come from the content; at 40 x 30 it is
  // under the fitting limit and keeps its size.
  ResimIsiSonucu png = d.oku(d.yaz("resim.jpg", png_yap(duz_resim(40, 30))));
  ASSERT_TRUE(png) << png.hata();
  EXPECT_EQ(png->genislik, 40u);
  EXPECT_EQ(png->yukseklik, 30u);
  EXPECT_FALSE(png->gorsel.empty());
  // A side wider than any screen is fitted like any large picture.
  ResimIsiSonucu panorama = d.oku(d.yaz("panorama.png", png_yap(duz_resim(12000, 300))));
  ASSERT_TRUE(panorama) << panorama.hata();
  // 12000 x 300 scaled so its long side is 1600 gives 300 * 1600 / 12000 = 40.
  EXPECT_EQ(panorama->genislik, 1600u);
  EXPECT_EQ(panorama->yukseklik, 40u);

  // A TIFF byte-order header padded with zeros: a known image format that this reader still
  // reports as unrecognized.
  const std::string tiff = std::string("II*\0", 4) + std::string(60, '\0');
  const std::pair<std::string, std::string> hatalar[] = {
      {d.yaz("metin.png", "bu bir resim değil"), "Resim biçimi tanınmadı"},
      {d.yaz("tiff.png", tiff), "Resim biçimi tanınmadı"},
      // 140 million pixels: over the codecs' 512 MiB
      {d.yaz("dev.png", sifir_png_yap(200000, 700)), "Resim biçimi tanınmadı"},
  };
  for (const auto& [yol, metin] : hatalar) {
    ResimIsiSonucu s = d.oku(yol);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.hata(), metin) << yol;
  }
  const std::string tam = png_yap(duz_resim(64, 64));
  // Half of a valid PNG is recognized as PNG but fails to decode, which gives a different message
  // from an unknown format.
  ResimIsiSonucu kesik = d.oku(d.yaz("kesik.png", tam.substr(0, tam.size() / 2)));
  ASSERT_FALSE(kesik);
  EXPECT_EQ(kesik.hata(), "Resim açılamadı");

  ResimIsiSonucu yok = d.oku(d.klasor / "yok.png");
  ASSERT_FALSE(yok);
  // The error text carries the system's own message for a missing file.
  EXPECT_EQ(yok.hata(), std::string("Dosya okunamadı: ") + std::strerror(ENOENT));
}

TEST(PanoResmiIsi, BoyutlaUyusmayanPikseller) {
  auto pano = [](std::vector<uint8_t> p, uint32_t w, uint32_t h) {
    return is_sonucu([&](auto yuva) { pano_resmi_isi(std::move(p), w, h, yuva); });
  };
  // Sides of 0xffffffff with no bytes, and 15 bytes where 2 x 2 RGBA needs 16, are both refused as
  // unreadable.
  for (auto s : {pano({}, 0xffffffff, 0xffffffff), pano(std::vector<uint8_t>(15), 2, 2)}) {
    ASSERT_FALSE(s);
    EXPECT_EQ(s.hata(), "Panodaki resim okunamadı");
  }
  // Bytes beyond w * h * 4 (here 16 + 7) are accepted and the picture keeps its 2 x 2 size.
  ResimIsiSonucu fazla = pano(std::vector<uint8_t>(2 * 2 * 4 + 7, 255), 2, 2);
  ASSERT_TRUE(fazla);
  EXPECT_EQ(fazla->genislik, 2u);
  // A zero side is reported as an empty picture, not an unreadable one.
  ResimIsiSonucu bos = pano({}, 0, 5);
  ASSERT_FALSE(bos);
  EXPECT_EQ(bos.hata(), "Resim boş");
}

struct ResimliNot : AcikNot {
  TuvalCiktisi cikti;
  ResimliNot() {
    // A canvas 1000 wide and 800 high, with 150 covered at the bottom, leaves 1000 x 650 visible;
    // its centre (500, 325) is where new pictures land.
    e->tuval.alan = Kutu{0, 54, 1000, 854};
    e->tuval.alt_bosluk = 150;
  }
  bool al() {
    // The output is cleared before each take so that selection counts come only from this call.
    cikti = TuvalCiktisi{};
    return resim_isini_al(*e, depo(), cikti);
  }
  std::vector<Oge> resimler() {
    std::vector<Oge> r;
    for (const Oge& o : silinmemis_ogeler_al(belge()))
      if (o.tur == OgeTuru::Resim) r.push_back(o);
    return r;
  }
};

// Checks the corners held at indices 0-1 and 3-4 of the item's six values; indices 2 and 5 are not
// checked.
void boyut_bekle(const Oge& o, float x0, float y0, float x1, float y1) {
  ASSERT_EQ(o.noktalar->size(), 6u);
  const auto& p = *o.noktalar;
  EXPECT_NEAR(p[0], x0, 0.01);
  EXPECT_NEAR(p[1], y0, 0.01);
  EXPECT_NEAR(p[3], x1, 0.01);
  EXPECT_NEAR(p[4], y1, 0.01);
}

TEST(ResimEkleme, PanodakiPngSecilmisResimOgesiOlur) {
  ResimliNot n;
  n.servis.pano = PanoResmi{PanoBicimi::PNG, baytlar(png_yap(duz_resim(40, 30)))};
  EXPECT_TRUE(panodan_resim_yapistir(*n.e));
  ASSERT_TRUE(n.e->resim_isi);
  n.al();  // the worker has not stored yet: nothing happens
  EXPECT_TRUE(n.e->resim_isi);
  n.servis.isleri_calistir();
  n.al();
  EXPECT_FALSE(n.e->resim_isi);
  const std::vector<Oge> r = n.resimler();
  ASSERT_EQ(r.size(), 1u);
  // Centre of the uncovered 1000 x 650 area, 40 x 30 at one world unit per pixel.
  boyut_bekle(r[0], 480, 310, 520, 340);
  EXPECT_EQ(r[0].renk, 0u);
  EXPECT_FLOAT_EQ(r[0].kalinlik, 1);
  EXPECT_FALSE(r[0].gorsel->empty());
  EXPECT_EQ(n.e->tuval.arac, Arac::SEC);
  EXPECT_EQ(n.e->tuval.secim, std::vector<std::string>{r[0].kimlik});
  EXPECT_EQ(n.cikti.secim_sayisi, 1u);
  // Adding the picture is recorded as one undoable step.
  EXPECT_EQ(n.belge().geri.size(), 1u);
}

TEST(ResimEkleme, PanodakiBmpOkunur) {
  ResimliNot n;
  DibTarifi t;
  t.genislik = 2;
  t.yukseklik = 2;
  t.pikseller = std::string(16, '\x40');
  n.servis.pano = PanoResmi{PanoBicimi::BMP, baytlar(bmp_yap(t))};
  panodan_resim_yapistir(*n.e);
  n.servis.isleri_calistir();
  n.al();
  ASSERT_EQ(n.resimler().size(), 1u);
  boyut_bekle(n.resimler()[0], 496, 321, 504, 329);  // 2 x 2 pixels: at least 8 x 8 units
}

TEST(ResimEkleme, PanodaResimYoksaCtrlVSessizMenuBildirir) {
  ResimliNot n;
  for (std::optional<PanoResmi> pano :
       {std::optional<PanoResmi>(), std::optional<PanoResmi>(PanoResmi{PanoBicimi::PNG, {1, 2}})}) {
    n.servis.pano = pano;
    SahteServisler::durum_temizle();
    panodan_resim_yapistir(*n.e);  // Ctrl+V
    n.servis.isleri_calistir();
    n.al();
    EXPECT_FALSE(n.e->resim_isi);
    EXPECT_FALSE(durum_metni());
    panodan_resim_yapistir(*n.e, true);  // the popup's button
    n.servis.isleri_calistir();
    n.al();
    EXPECT_EQ(durum_metni(), "Panoda resim yok");
  }
  EXPECT_TRUE(n.resimler().empty());
  EXPECT_EQ(n.belge().degisiklik_sayaci, 0u);
}

// A picture that is on the clipboard but too large says so, from the menu and from Ctrl+V: one
// whose header claims more pixels than the codecs take, and one whose transfer the reader gave
// up on. A picture with a long side but fewer pixels is taken.
TEST(ResimEkleme, PanodakiCokBuyukResimBildirilir) {
  ResimliNot n;
  const std::string metin = "Panodaki resim çok büyük (en çok 134 megapiksel)";
  // 20000 x 20000 is 400 million pixels, over the stated limit; the BMP entry has no bytes, and
  // its flag marks a transfer the reader gave up on.
  for (const PanoResmi& pano : {PanoResmi{PanoBicimi::PNG, baytlar(sifir_png_yap(20000, 20000))},
                                PanoResmi{PanoBicimi::BMP, {}, true}}) {
    n.servis.pano = pano;
    for (bool menuden : {false, true}) {
      SahteServisler::durum_temizle();
      panodan_resim_yapistir(*n.e, menuden);
      n.servis.isleri_calistir();
      n.al();
      EXPECT_EQ(durum_metni(), metin) << menuden;
      EXPECT_FALSE(n.e->resim_isi);
    }
  }
  EXPECT_TRUE(n.resimler().empty());
  // 9000 x 300 is 2.7 million pixels, so a long side alone does not trigger the size message.
  n.servis.pano = PanoResmi{PanoBicimi::PNG, baytlar(sifir_png_yap(9000, 300))};
  SahteServisler::durum_temizle();
  panodan_resim_yapistir(*n.e, true);
  n.servis.isleri_calistir();
  n.al();
  EXPECT_FALSE(durum_metni());
  EXPECT_EQ(n.resimler().size(), 1u);
}

TEST(ResimEkleme, DosyaHatasiBildirilirOgeEklenmez) {
  ResimliNot n;
  Dosyalar d;
  dosyadan_resim_ekle(*n.e, d.yaz("x.png", "metin"));
  dosyadan_resim_ekle(*n.e, d.yaz("y.png", "metin"));  // one job at a time
  EXPECT_EQ(n.servis.isler.size(), 1u);
  n.servis.isleri_calistir();
  n.al();
  EXPECT_EQ(durum_metni(), "Resim biçimi tanınmadı");
  EXPECT_TRUE(n.resimler().empty());
  EXPECT_FALSE(n.e->resim_isi);
}

TEST(ResimEkleme, CizimSurerkenAracKalirSecimDonusumundeBeklenir) {
  ResimliNot n;
  Dosyalar d;
  const std::filesystem::path yol = d.yaz("r.gif", png_yap(duz_resim(10, 10)));
  // With a pen stroke in progress the picture is added at once, but the drawing tool is kept while
  // the new picture is still selected.
  n.e->tuval.durum = IsaretciDurumu::Hareket;
  n.e->tuval.hareket_araci = Arac::KALEM;
  dosyadan_resim_ekle(*n.e, yol);
  n.servis.isleri_calistir();
  n.al();
  ASSERT_EQ(n.resimler().size(), 1u);
  EXPECT_EQ(n.e->tuval.arac, Arac::KALEM);
  EXPECT_EQ(n.e->tuval.secim.size(), 1u);

  // A move of the selection is under way: the picture waits for its end.
  n.e->tuval.hareket_araci = Arac::SEC;
  n.e->tuval.secim = {"0000000010000001"};
  dosyadan_resim_ekle(*n.e, yol);
  n.servis.isleri_calistir();
  // The finished job stays in place, and resim_isini_al reports false until the pointer is idle
  // again.
  EXPECT_FALSE(n.al());
  EXPECT_TRUE(n.e->resim_isi);
  EXPECT_EQ(n.e->tuval.secim, std::vector<std::string>{"0000000010000001"});
  n.e->tuval.durum = IsaretciDurumu::Bosta;
  EXPECT_TRUE(n.al());
  EXPECT_EQ(n.resimler().size(), 2u);
}

TEST(ResimOgesi, GorunenAlanaSigar) {
  Tuval t = tuval_olustur(Zemin::CIZGILI, Arac::SEC);
  t.alan = Kutu{0, 54, 1000, 854};
  t.alt_bosluk = 150;
  // A 4000 x 3000 picture is fitted to 1600 x 1200 by its worker first.
  boyut_bekle(resim_ogesi_olustur(t, SigdirilmisResim{"x", 1600, 1200}, "0000000010000001"),
              500 - 303.333f, 325 - 227.5f, 500 + 303.333f, 325 + 227.5f);
  // A 1 x 1 picture is enlarged to the 8 x 8 minimum around the same centre, spanning 496..504 and
  // 321..329.
  boyut_bekle(resim_ogesi_olustur(t, SigdirilmisResim{"x", 1, 1}, "0000000010000001"), 496, 321,
              504, 329);
  // Zoom 2 with offset (100, 50) halves the on-screen limit of 227.5 into 113.75 world units.
  t.yakinlik = 2;
  t.kaydirma = Konum{100, 50};
  // Centre ((500 - 100) / 2, (325 - 50) / 2); 0.7 of 650 / 2 limits 1000 x 1000 to 227.5.
  boyut_bekle(resim_ogesi_olustur(t, SigdirilmisResim{"x", 1000, 1000}, "0000000010000001"),
              200 - 113.75f, 137.5f - 113.75f, 200 + 113.75f, 137.5f + 113.75f);
  t.alan = Kutu{0, 0, 0, 0};  // no area yet: never NaN or enlarged
  const Oge o = resim_ogesi_olustur(t, SigdirilmisResim{"x", 10, 10}, "0000000010000001");
  for (float v : *o.noktalar) EXPECT_FALSE(std::isnan(v));
}

}  // namespace
