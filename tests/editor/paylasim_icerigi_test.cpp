// The sharing window's body drawn headless: which sections show for the note's state, what its
// buttons and fields ask for, the cuts of its fields, the clipboard copies, and the whole window
// answering Esc.
#include <gtest/gtest.h>

#include <string>

#include "arayuz/durum_mesaji.h"
#include "editor/baslik.h"
#include "editor/paylasim_icerigi.h"
#include "editor/paylasim_penceresi.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/sunucu.h"
#include "model/metin.h"
#include "ortak/davet_gonderme.h"
#include "pencereler/diyalog_surucusu.h"
#include "editor_test_ortak.h"
#include "paylasim_test_ortak.h"

namespace {

// Grows n until ilk_karakterler(s, n) returns all of s: for 24 "ç" (two bytes each, 48 bytes) it
// stops at 24; an empty string gives 0.
size_t karakter_sayisi(const std::string& s) {
  size_t n = 0;
  while (ilk_karakterler(s, n).size() < s.size()) ++n;
  return n;
}

// The body in a plain window, with the frame's facts set by the test; `b` is the context of the
// last frame drawn, holding its requests.
struct Icerik : DiyalogSurucusu {
  NotKaydi kayit;
  Komutlar komutlar;
  PaylasimDurumu d;
  // Facts for the context, set by the test before the frame that should see them.
  bool sahip = true, oturum_acik = true, anahtarlik_acik = false;
  std::vector<std::string> favoriler;
  std::optional<PaylasimBaglami> b;

  // d.mod starts from the record's mode, or "b" when it has none; one frame is drawn at once so
  // controls can be found straight away.
  explicit Icerik(NotKaydi k) : kayit(std::move(k)) {
    d.mod = kayit.paylasim_modu.value_or("b");
    ciz = [this] {
      // The body is laid out 460 wide inside the driver's window.
      icerik_ciz(460, [this] {
        baglam_kur();
        paylasim_icerigi_ciz(ui, d, *b);
      });
    };
    kare();
  }
  // A new context is built in each frame, so the requests and result read after a click are those
  // of that click's frame alone.
  void baglam_kur() {
    b.emplace(kayit, komutlar);
    b->paylasildi = not_paylasimda_mi(kayit);
    b->sahip = sahip;
    b->oturum_acik = oturum_acik;
    b->anahtarlik_acik = anahtarlik_acik;
    b->favoriler = favoriler;
    // Empty when the key text does not decode, which hides the link section and the Çıkar buttons,
    // as the "bozuk" cases show.
    b->oda_anahtari = oda_baglantisi_coz(kayit.oda, kayit.oda_anahtari);
  }
  // The field is clicked to focus it before typing.
  void alana_yaz(const std::string& alan, const std::string& yazi) {
    tikla(alan);
    yaz(yazi.c_str());
  }
};

}  // namespace

TEST(PaylasimIcerigi, UstMetin) {
  const NotKaydi paylasilan = paylasim_notu("b");
  const NotKaydi ozel = paylasim_notu(std::nullopt);
  Komutlar k;
  struct Durum {
    const NotKaydi& kayit;
    std::optional<PaylasimOrtakBilgisi> ortak;
    std::string metin;
  };
  // Every state but Bagli and Kopuk reads "Bağlanıyor…", a missing summary too; Kopuk puts its
  // detail inside the parentheses, "?" when it has none, and a "%s" in it is shown as written.
  const Durum durumlar[] = {
      {ozel, std::nullopt,
       "Bu notu arkadaşlarınızla aynı anda yazıp çizebilirsiniz. İçerik uçtan uca şifrelenir; "
       "sunucu notu okuyamaz."},
      {paylasilan, std::nullopt, "Bağlanıyor…"},
      {paylasilan, PaylasimOrtakBilgisi{BaglantiDurumu::Baglaniyor, "x"}, "Bağlanıyor…"},
      {paylasilan, PaylasimOrtakBilgisi{BaglantiDurumu::Kapali, std::nullopt}, "Bağlanıyor…"},
      {paylasilan, PaylasimOrtakBilgisi{BaglantiDurumu::Bagli, std::nullopt},
       "Bağlı. Değişiklikler anında karşıya gider."},
      {paylasilan, PaylasimOrtakBilgisi{BaglantiDurumu::Kopuk, std::nullopt},
       "Bağlantı yok (?). Değişiklikler saklanıyor, bağlanınca gönderilecek."},
      {paylasilan, PaylasimOrtakBilgisi{BaglantiDurumu::Kopuk, "%s zaman aşımı"},
       "Bağlantı yok (%s zaman aşımı). Değişiklikler saklanıyor, bağlanınca gönderilecek."},
  };
  // Only paylasildi and ortak_ozeti are set, so the header text comes from these two.
  for (const Durum& c : durumlar) {
    PaylasimBaglami b(c.kayit, k);
    b.paylasildi = not_paylasimda_mi(c.kayit);
    b.ortak_ozeti = c.ortak;
    EXPECT_EQ(paylasim_ust_metni(b), c.metin);
  }
}

// A private note opens in link mode, with no copy, stop or "Tamam" controls.
TEST(PaylasimIcerigi, PaylasilmamisNotBaglantiModunda) {
  Icerik p(paylasim_notu(std::nullopt));
  EXPECT_TRUE(p.gosterildi("İçerik uçtan uca şifrelenir"));
  EXPECT_TRUE(p.bul("Bağlantıyla")->secili);
  EXPECT_FALSE(p.var_mi("Kopyala"));
  EXPECT_FALSE(p.var_mi("Ortak çalışmayı bırak"));
  EXPECT_FALSE(p.var_mi("Tamam"));
  p.tikla("Bağlantıyla");
  EXPECT_TRUE(p.b->baglanti_istegi);  // the window decides, the content leaves `mod` alone
  p.tikla("Google hesabıyla");
  // Choosing the account mode changes d.mod while the window goes on (Surer).
  EXPECT_EQ(p.d.mod, "h");
  EXPECT_TRUE(std::holds_alternative<paylasim::Surer>(p.b->sonuc));
  p.tikla("Paylaşmaya başla");
  ASSERT_TRUE(std::holds_alternative<paylasim::Paylas>(p.b->sonuc));
  EXPECT_EQ(std::get<paylasim::Paylas>(p.b->sonuc).mod, "h");
  // "Vazgeç" closes without sharing.
  p.tikla("Vazgeç");
  EXPECT_TRUE(std::holds_alternative<paylasim::Kapandi>(p.b->sonuc));
}

TEST(PaylasimIcerigi, BaglantiBolumuVeKopyalar) {
  // The status line is emptied first, so the copy messages are known to be new.
  durum_metni_goster("");
  Icerik p(paylasim_notu("b"));
  const OdaAnahtari oda = *oda_baglantisi_coz(p.kayit.oda, p.kayit.oda_anahtari);
  // The link is the server address, "/#" and the room token.
  const std::string baglanti = std::string(SUNUCU_ADRESI) + "/#" + oda_jetonu_yaz(oda);
  EXPECT_TRUE(p.gosterildi(baglanti));
  p.tikla("Kopyala");
  EXPECT_EQ(std::string(ImGui::GetClipboardText()), baglanti);
  EXPECT_EQ(durum_metni(), "Bağlantı kopyalandı");
  p.tikla("Mesaj olarak kopyala");
  EXPECT_EQ(std::string(ImGui::GetClipboardText()),
            "Velmor'da birlikte çizelim: \"Gezi\"\n" + baglanti);
  EXPECT_EQ(durum_metni(), "Davet metni kopyalandı");
  p.tikla("Tamam");
  EXPECT_TRUE(std::holds_alternative<paylasim::Kapandi>(p.b->sonuc));

  // A room key text that does not decode: no link section.
  p.kayit.oda_anahtari = "bozuk";
  p.kare();
  EXPECT_FALSE(p.var_mi("Kopyala"));
  EXPECT_TRUE(p.var_mi("Tamam"));
}

// A non-owner cannot change mode: clicking the account mode leaves "b", and the link can still be
// copied; in "h" a notice stands where the invite field would be.
TEST(PaylasimIcerigi, SahibiOlmayanIcinModPaneliKapaliBaglantiDuruyor) {
  Icerik p(paylasim_notu("b", false));
  p.sahip = false;
  p.kare();
  p.tikla("Google hesabıyla");
  EXPECT_EQ(p.d.mod, "b");
  EXPECT_TRUE(p.var_mi("Kopyala"));
  p.d.mod = "h";
  p.kare();
  EXPECT_TRUE(p.gosterildi("Bu notu yalnız sahibi davet edebilir."));
  EXPECT_FALSE(p.var_mi("##davet_alani"));
}

TEST(PaylasimIcerigi, OturumIstegiVePaylasilmadanDavetYok) {
  // Signed out in account mode, the sign-in notice shows whether or not the note is shared, with
  // no invite field; only a private note offers "Paylaşmaya başla". The sign-in button queues one
  // OturumAc command and the window stays open.
  for (bool paylasildi : {false, true}) {
    Icerik p(paylasildi ? paylasim_notu("h") : paylasim_notu(std::nullopt));
    p.d.mod = "h";
    p.oturum_acik = false;
    p.kare();
    EXPECT_TRUE(p.gosterildi("Google hesabıyla davet için önce oturum açın.")) << paylasildi;
    EXPECT_FALSE(p.var_mi("##davet_alani"));
    EXPECT_EQ(p.var_mi("Paylaşmaya başla"), !paylasildi);
    p.tikla("Google ile oturum aç");
    ASSERT_EQ(p.komutlar.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<komut::OturumAc>(p.komutlar[0]));
    EXPECT_TRUE(std::holds_alternative<paylasim::Surer>(p.b->sonuc));
  }
  // Signed in but not yet shared: no sign-in notice, and still no invite row.
  Icerik p(paylasim_notu(std::nullopt));
  p.d.mod = "h";
  p.kare();
  EXPECT_FALSE(p.gosterildi("önce oturum açın"));
  EXPECT_FALSE(p.var_mi("##davet_alani"));
  EXPECT_FALSE(p.var_mi("Davet et"));
}

// Favourites show with "★", earlier invitees with "+", and a click on either asks to invite that
// address.
TEST(PaylasimIcerigi, FavorilerVeEskiDavetliler) {
  Icerik p(paylasim_notu("h"));
  p.anahtarlik_acik = true;
  p.favoriler = {"a@b.c"};
  p.d.kisiler = {"c@d.e", "a@b.c"};
  p.kare();
  EXPECT_TRUE(p.var_mi("★ a@b.c"));
  EXPECT_TRUE(p.var_mi("+ c@d.e"));
  EXPECT_FALSE(p.var_mi("+ a@b.c"));  // a favourite shows only under "Favoriler"
  EXPECT_FALSE(p.gosterildi("Arkadaş listesi için"));
  p.tikla("★ a@b.c");
  EXPECT_EQ(p.b->davet_istegi, "a@b.c");
  p.tikla("+ c@d.e");
  EXPECT_EQ(p.b->davet_istegi, "c@d.e");

  // A member is listed once, under "Davet edilenler": not again as a favourite or as someone
  // invited before, whatever the case of its address.
  p.d.uyeler = UyeBilgisi{{"C@D.e", "A@b.c"}, true, true};
  p.kare();
  EXPECT_FALSE(p.var_mi("+ c@d.e"));
  EXPECT_FALSE(p.var_mi("★ a@b.c"));
  EXPECT_FALSE(p.gosterildi("Daha önce davet ettikleriniz"));
  EXPECT_FALSE(p.gosterildi("Favoriler"));
  EXPECT_TRUE(p.gosterildi("Davet edilenler"));
  p.d.uyeler.reset();

  // With the keyring closed, earlier invitees are not listed, a hint to turn on note sync shows
  // instead, and there is no "☆".
  p.d.kisiler = {"a@b.c"};
  p.anahtarlik_acik = false;
  p.kare();
  EXPECT_FALSE(p.gosterildi("Daha önce davet ettikleriniz"));
  EXPECT_TRUE(p.gosterildi("Arkadaş listesi için Ayarlar'dan not eşitlemeyi açın."));
  EXPECT_FALSE(p.var_mi("☆"));
}

TEST(PaylasimIcerigi, DavetSatiri) {
  Icerik p(paylasim_notu("h"));
  p.anahtarlik_acik = true;
  p.favoriler = {"a@b.c"};
  p.d.davet_alani = " A@B.C ";
  // The filled "★" shows because the typed text matches a favourite once trimmed and lower-cased,
  // while the invite request keeps the raw text.
  p.kare();
  EXPECT_TRUE(p.var_mi("★"));
  p.tikla("Davet et");
  EXPECT_EQ(p.b->davet_istegi, " A@B.C ");  // the window trims and lower-cases

  p.d.davet_alani = "";
  p.kare();
  p.tikla("☆");
  // "☆" on an empty field sets an error line and asks for nothing.
  EXPECT_EQ(p.d.hata, "Önce e-posta adresini yazın");
  EXPECT_FALSE(p.b->favori_istegi);
  // Editing the field clears the error line.
  p.alana_yaz("##davet_alani", "X@Y.Z");
  EXPECT_FALSE(p.d.hata);
  p.tikla("☆");
  EXPECT_EQ(p.b->favori_istegi, "x@y.z");

  // Enter in an empty field asks to invite the empty text.
  p.d.davet_alani = "";
  p.kare();
  p.tikla("##davet_alani");
  p.tus(TUS_GIRIS);
  EXPECT_EQ(p.b->davet_istegi, "");

  // An unfinished invite job puts "Gönderiliyor…" in place of "Davet et".
  p.d.davet_isi = sonuc_yuvasi_olustur<DavetSonucu>();
  p.kare();
  EXPECT_TRUE(p.var_mi("Gönderiliyor…"));
  EXPECT_FALSE(p.var_mi("Davet et"));
}

// The name field keeps at most 24 characters and the invite field 254, cut between characters: 30
// "ç" keep 24 (48 bytes), 300 alternating "a"/"ğ" keep 254.
TEST(PaylasimIcerigi, AlanKesimleriKarakterBolmez) {
  Icerik p(paylasim_notu("h"));
  p.d.ad = "";
  std::string uzun;
  for (int i = 0; i < 30; ++i) uzun += "ç";
  p.alana_yaz("##ad", uzun);
  EXPECT_EQ(karakter_sayisi(p.d.ad), 24u);
  EXPECT_TRUE(utf8_gecerli_mi(p.d.ad));

  std::string adres;
  for (int i = 0; i < 300; ++i) adres += (i % 2 ? "ğ" : "a");
  p.alana_yaz("##davet_alani", adres);
  EXPECT_EQ(karakter_sayisi(p.d.davet_alani), 254u);
  EXPECT_TRUE(utf8_gecerli_mi(p.d.davet_alani));
}

TEST(PaylasimIcerigi, UyeSatirlari) {
  Icerik p(paylasim_notu("h"));
  p.anahtarlik_acik = true;
  p.favoriler = {"x@y.z"};
  p.d.uyeler = UyeBilgisi{{"X@Y.z", "%n##gizli@b.c"}, true, true};
  p.kare();
  EXPECT_TRUE(p.gosterildi("Davet edilenler"));
  EXPECT_TRUE(p.gosterildi("%n##gizli@b.c"));  // drawn as it is
  p.tikla("Çıkar");
  EXPECT_EQ(p.b->cikarma_istegi, "X@Y.z");
  p.tikla("★");
  EXPECT_EQ(p.b->favori_istegi, "x@y.z");

  // Without room key material there is nothing to remove from.
  p.kayit.oda_anahtari = "bozuk";
  p.kare();
  EXPECT_FALSE(p.var_mi("Çıkar"));
}

// Members not known yet: the section says why instead of being missing.
TEST(PaylasimIcerigi, UyelerBilinmezkenBolumNedeniniSoyler) {
  Icerik p(paylasim_notu("h"));
  // With no job and no failure the members section is left out.
  EXPECT_FALSE(p.gosterildi("Davet edilenler"));  // no job, no failure: nothing to say
  // A pending info job shows the heading with the loading text; a failure text then replaces it,
  // and known members replace the failure.
  p.d.bilgi_isi = sonuc_yuvasi_olustur<PaylasimBilgisi>();
  p.kare();
  EXPECT_TRUE(p.gosterildi("Davet edilenler"));
  EXPECT_TRUE(p.gosterildi(UYELER_YUKLENIYOR_METNI));
  p.d.bilgi_isi.reset();
  p.d.uyeler_hatasi = "Sunucu hatası (503)";
  p.kare();
  EXPECT_TRUE(p.gosterildi("Davet edilenler"));
  EXPECT_TRUE(p.gosterildi("Alınamadı (Sunucu hatası (503)). Biraz sonra yeniden denenecek."));
  p.d.uyeler = UyeBilgisi{{"a@b.c"}, true, true};
  p.kare();
  EXPECT_FALSE(p.gosterildi("Alınamadı (Sunucu hatası (503)). Biraz sonra yeniden denenecek."));
  EXPECT_TRUE(p.gosterildi("a@b.c"));
}

// An address refused as already invited: the error line offers to send it again, and only
// while that error stands.
TEST(PaylasimIcerigi, ZatenDavetliyeYenidenGonderme) {
  Icerik p(paylasim_notu("h"));
  EXPECT_FALSE(p.var_mi(YENIDEN_GONDER_DUGMESI));
  p.d.hata = zaten_davetli_metni("bora@ornek.com");
  p.d.yeniden_davet = "bora@ornek.com";
  p.kare();
  EXPECT_TRUE(p.gosterildi("bora@ornek.com bu nota zaten davet edildi"));
  EXPECT_TRUE(p.gosterildi(YENIDEN_DAVET_METNI));
  p.tikla(YENIDEN_GONDER_DUGMESI);
  EXPECT_EQ(p.b->davet_istegi, "bora@ornek.com");
  // Only the resend button sets yeniden_gonder.
  EXPECT_TRUE(p.b->yeniden_gonder);

  // "Davet et" asks with the guard as before.
  p.tikla("Davet et");
  EXPECT_FALSE(p.b->yeniden_gonder);

  // Any other error line hides the resend button.
  p.d.hata = "Sunucu hatası (500)";
  p.kare();
  EXPECT_FALSE(p.var_mi(YENIDEN_GONDER_DUGMESI));
}

// The confirmation text differs for owner and non-owner; while it shows, "Tamam" is gone, "Vazgeç"
// closes and "Evet, bırak" gives Birak.
TEST(PaylasimIcerigi, PaylasmayiBirakmaOnayi) {
  for (bool sahip : {true, false}) {
    Icerik p(paylasim_notu("b", sahip));
    p.sahip = sahip;
    p.kare();
    EXPECT_FALSE(p.var_mi("Evet, bırak"));
    p.tikla("Ortak çalışmayı bırak");
    EXPECT_TRUE(p.d.birakma_onayi);
    p.kare();
    EXPECT_EQ(p.gosterildi("Paylaşım herkes için kapatılır"), sahip);
    EXPECT_EQ(p.gosterildi("artık ortaklarla eşitlenmez"), !sahip);
    // Beside "Evet, bırak" the way out reads as one: "Vazgeç" closes without stopping.
    EXPECT_FALSE(p.var_mi("Tamam"));
    p.tikla("Vazgeç");
    EXPECT_TRUE(std::holds_alternative<paylasim::Kapandi>(p.b->sonuc));
    p.tikla("Evet, bırak");
    EXPECT_TRUE(std::holds_alternative<paylasim::Birak>(p.b->sonuc));
  }
}

// The whole window in its modal: title, Esc, and sharing asked for in the frame of an Esc.
TEST(PaylasimPenceresi, EscKapatirAmaPaylasmaIstegiKazanir) {
  GeciciDepo g;
  // The keyring state is reset so the window opens from a known state.
  anahtarlik_durumu_sifirla();
  DiyalogSurucusu s;
  const NotKaydi kayit = paylasim_notu(std::nullopt);
  PaylasimDurumu d = paylasim_penceresi_ac(g.depo, kayit);
  Komutlar komutlar;
  PaylasimSonucu sonuc;
  s.ciz = [&] { sonuc = paylasim_penceresi_goster(d, s.ui, g.depo, kayit, std::nullopt, komutlar); };
  s.kareler(3);
  ASSERT_TRUE(s.var_mi("Paylaşmaya başla"));
  EXPECT_TRUE(std::holds_alternative<paylasim::Surer>(sonuc));
  EXPECT_NE(ImGui::FindWindowByName("paylasim"), nullptr);

  const auto iz = *s.bul("Paylaşmaya başla");
  const ImVec2 orta((iz.min.x + iz.max.x) / 2, (iz.min.y + iz.max.y) / 2);
  // Pressed in one frame, released in the next with Esc down: the click ends on release, and the
  // share request wins over Esc in that frame's result.
  s.imgui.fare(orta, true);
  s.kare();
  s.imgui.fare(orta, false);
  s.imgui.esc(true);
  s.kare();
  ASSERT_TRUE(std::holds_alternative<paylasim::Paylas>(sonuc));
  EXPECT_EQ(std::get<paylasim::Paylas>(sonuc).mod, "b");

  s.kare();  // Esc let go
  EXPECT_TRUE(std::holds_alternative<paylasim::Surer>(sonuc));
  // With no click under way, Esc alone closes the window.
  s.imgui.esc(true);
  s.kare();
  EXPECT_TRUE(std::holds_alternative<paylasim::Kapandi>(sonuc));
}
