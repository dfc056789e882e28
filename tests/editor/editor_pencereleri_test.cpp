/*
 * Tests what the editor's dialogs apply to an open note. yazi_sonucunu_uygula turns the text
 * dialog's answer into a new text item, an edit or a deletion, each as one undoable action.
 * paylasim_sonucunu_uygula reacts to the share dialog's outcome: it gives the note a room, changes
 * the mode, keeps or drops the dialog, or leaves the room. The checks read the document, the
 * editor's note record, the record and settings on disk, and, in the last test, a fake server that
 * counts close requests.
 */
#include <gtest/gtest.h>

#include <limits>

#include "depo/ayarlar.h"
#include "destek/ortam_degiskeni.h"
#include "editor/editor_pencereleri.h"
#include "editor_test_ortak.h"
#include "hesap/sunucu.h"
#include "ortak/ortak_test_ortak.h"
#include "sahte_sunucu/sahte_sunucu.h"

namespace {

struct YaziNotu : AcikNot {
  // Fixes kalinlik_adimi so that the text size checked below is known.
  YaziNotu() { e->kalinlik_adimi = 1; }
  size_t geri_sayisi() { return belge().geri.size(); }
  std::vector<Oge> canli_ogeler() { return silinmemis_ogeler_al(belge()); }
};

// A new text keeps its leading blanks and loses its trailing ones, and it takes the tool colour.
// Its single point of three floats is the dialog position raised by 12, so (100, 200) is stored as
// (100, 188).
TEST(YaziSonucu, YeniYaziSondakiBosluklarAtilarakEklenir) {
  YaziNotu n;
  n.e->tuval.arac_rengi = 0xff1971c2;
  YaziPenceresi p = yazi_penceresi("", {}, {100, 200}, true);
  yazi_sonucunu_uygula(*n.e, p, "  kelime  ");
  ASSERT_EQ(n.canli_ogeler().size(), 1u);
  const Oge o = n.canli_ogeler()[0];
  EXPECT_EQ(o.tur, OgeTuru::Yazi);
  EXPECT_EQ(o.yazi, "  kelime");
  EXPECT_FLOAT_EQ(o.kalinlik, 20);
  EXPECT_EQ(o.renk, 0xff1971c2u);
  ASSERT_EQ(o.noktalar->size(), 3u);
  EXPECT_FLOAT_EQ((*o.noktalar)[0], 100);
  EXPECT_FLOAT_EQ((*o.noktalar)[1], 188);
  EXPECT_EQ(n.geri_sayisi(), 1u);
}

// Spaces, newlines, tabs and the no-break space all count as blank: nothing is added and the
// change counter stays at 0.
TEST(YaziSonucu, YalnizcaBoslukEklenmez) {
  YaziNotu n;
  YaziPenceresi p = yazi_penceresi("", {}, {}, true);
  yazi_sonucunu_uygula(*n.e, p, " \n\t\u00a0\n ");
  EXPECT_TRUE(n.belge().ogeler.empty());
  EXPECT_EQ(n.belge().degisiklik_sayaci, 0u);
}

// One dialog is reused throughout. A trailing blank alone is no change, a new text is one action,
// and empty text deletes the item. After that, a deleted target and a target never added are both
// ignored.
TEST(YaziSonucu, DuzenlemeDurumlari) {
  YaziNotu n;
  const Oge ilk = yazi_ogesi("0000000010000001", "merhaba");
  ogeler_ekle(*n.e, {ilk});
  YaziPenceresi p = yazi_penceresi("merhaba", ilk, {10, 10}, true);

  yazi_sonucunu_uygula(*n.e, p, "merhaba ");  // same text plus a trailing blank
  // Still only the one action that ogeler_ekle recorded.
  EXPECT_EQ(n.geri_sayisi(), 1u);

  yazi_sonucunu_uygula(*n.e, p, "selam\n");
  EXPECT_EQ(n.geri_sayisi(), 2u);
  // The trailing newline is trimmed like any other trailing blank.
  EXPECT_EQ(n.belge().ogeler.at(ilk.kimlik).yazi, "selam");

  yazi_sonucunu_uygula(*n.e, p, "");
  EXPECT_EQ(n.geri_sayisi(), 3u);
  EXPECT_TRUE(n.belge().ogeler.at(ilk.kimlik).silindi);
  EXPECT_TRUE(n.canli_ogeler().empty());

  // Editing a text deleted meanwhile does nothing: no action, no new version.
  const int32_t surum = n.belge().ogeler.at(ilk.kimlik).surum;
  yazi_sonucunu_uygula(*n.e, p, "geri gel");
  EXPECT_EQ(n.geri_sayisi(), 3u);
  EXPECT_EQ(n.belge().ogeler.at(ilk.kimlik).surum, surum);
  EXPECT_TRUE(n.belge().ogeler.at(ilk.kimlik).silindi);

  // A dialog for an item that was never added must not insert that item.
  YaziPenceresi yok = yazi_penceresi("x", yazi_ogesi("0000000010000009", "x"), {}, true);
  yazi_sonucunu_uygula(*n.e, yok, "y");
  EXPECT_EQ(n.geri_sayisi(), 3u);
  EXPECT_FALSE(n.belge().ogeler.count("0000000010000009"));
}

// The deletion caused by blank text keeps the previous item, text included, in the undo action.
TEST(YaziSonucu, BosMetinSilmesiGeriAlinabilir) {
  YaziNotu n;
  const Oge ilk = yazi_ogesi("0000000010000001", "merhaba");
  ogeler_ekle(*n.e, {ilk});
  yazi_sonucunu_uygula(*n.e, yazi_penceresi("", ilk, {}, true), "  ");
  ASSERT_EQ(n.geri_sayisi(), 2u);
  const Eylem& son = n.belge().geri.back();
  ASSERT_EQ(son.degisimler.size(), 1u);
  ASSERT_TRUE(son.degisimler[0].onceki);
  EXPECT_EQ(son.degisimler[0].onceki->yazi, "merhaba");
}

// Sets up two pen items with the second deleted, an emptied dirty set and seq at 12. Joining a
// room can then be seen to mark both items dirty and to reset seq.
struct PaylasimNotu : AcikNot {
  PaylasimNotu() {
    ogeler_ekle(*e, {kalem_ogesi("0000000010000001"), kalem_ogesi("0000000010000002")});
    std::lock_guard k(e->belge->kilit);
    Oge s = belge().ogeler.at("0000000010000002");
    s.silindi = true;
    eylem_uygula(belge(), {OgeDegisimi{std::nullopt, s}});
    belge().kirli.clear();
    belge().seq = 12;
  }
  // Passes an empty PaylasimDurumu, so only the result differs between tests.
  void uygula(PaylasimSonucu s) { paylasim_sonucunu_uygula(*e, depo_tutamagi(), PaylasimDurumu{}, s); }
  // Gives the note a freshly generated room and key text, with the owner flag and mode given.
  void odaya_bagla(bool sahip, std::optional<std::string> mod) {
    const OdaAnahtari oda = oda_anahtari_uret();
    not_kaydini_degistir(*e, depo(), [&](NotKaydi& k) {
      k.oda = oda.oda;
      k.oda_anahtari = oda_anahtar_metni_yaz(oda);
      k.oda_sahibi = sahip;
      k.paylasim_modu = mod;
    });
  }
};

// The value of kayitli_sayac that marks a forced save.
constexpr uint64_t ZORLA = std::numeric_limits<uint64_t>::max();

// A note without a room gets a 20-character room id, a 43-character key text and ownership. Every
// item, the deleted one included, becomes dirty and seq returns to 0.
TEST(PaylasimSonucu, OdasizNotPaylasilincaYeniOdaAlirVePencereYenidenAcilir) {
  PaylasimNotu n;
  n.uygula(paylasim::Paylas{"b"});
  const NotKaydi& k = n.e->not_kaydi;
  ASSERT_TRUE(k.oda);
  EXPECT_EQ(k.oda->size(), 20u);
  ASSERT_TRUE(k.oda_anahtari);
  EXPECT_EQ(k.oda_anahtari->size(), 43u);
  EXPECT_TRUE(k.oda_sahibi);
  EXPECT_EQ(k.paylasim_modu, "b");
  EXPECT_EQ(n.diskteki_kayit(), k);
  EXPECT_EQ(n.belge().kirli, (std::set<std::string>{"0000000010000001", "0000000010000002"}));
  EXPECT_EQ(n.belge().seq, 0);
  EXPECT_EQ(n.e->kayitli_sayac, ZORLA);
  EXPECT_TRUE(n.e->paylasim_penceresi);

  // Already in a room: only the mode changes.
  const std::string oda = *k.oda;
  // Resetting the counter to 0 shows that the second share leaves kayitli_sayac untouched.
  n.e->kayitli_sayac = 0;
  n.uygula(paylasim::Paylas{"h"});
  EXPECT_EQ(n.e->not_kaydi.oda, oda);
  EXPECT_EQ(n.e->not_kaydi.paylasim_modu, "h");
  EXPECT_EQ(n.e->kayitli_sayac, 0u);
}

// Surer keeps the dialog and ModDegistir reopens it. ModDegistir also writes the new mode and a
// later metadata time to disk, and Kapandi drops the dialog.
TEST(PaylasimSonucu, SurerVeModDegistirPencereyiTutarKapandiBirakir) {
  PaylasimNotu n;
  n.odaya_bagla(true, "b");
  const int64_t m = n.e->not_kaydi.ust_veri_zamani;
  n.uygula(paylasim::Surer{});
  EXPECT_TRUE(n.e->paylasim_penceresi);
  n.e->paylasim_penceresi.reset();
  n.uygula(paylasim::ModDegistir{"h"});
  EXPECT_TRUE(n.e->paylasim_penceresi);
  EXPECT_EQ(n.diskteki_kayit().paylasim_modu, "h");
  EXPECT_GT(n.diskteki_kayit().ust_veri_zamani, m);
  n.uygula(paylasim::Kapandi{});
  EXPECT_FALSE(n.e->paylasim_penceresi);
}

// Leaving as owner queues a close token in the settings, made of the room id and key joined by a
// dot. It clears every room field, the dirty set and seq, forces a save and closes the dialog.
TEST(PaylasimSonucu, SahipPaylasmayiBirakincaOdaKapatilirVeNotOdasizKalir) {
  PaylasimNotu n;
  n.odaya_bagla(true, "b");
  const std::string jeton = *n.e->not_kaydi.oda + "." + *n.e->not_kaydi.oda_anahtari;
  n.uygula(paylasim::Birak{});
  EXPECT_EQ(kapatilacak_odalar_oku(n.depo()), std::vector<std::string>{jeton});
  // No keyring is open on this computer: the note keeps no room.
  const NotKaydi& k = n.e->not_kaydi;
  EXPECT_FALSE(k.oda);
  EXPECT_FALSE(k.oda_anahtari);
  EXPECT_FALSE(k.paylasim_modu);
  EXPECT_FALSE(k.oda_sahibi);
  EXPECT_EQ(n.belge().seq, 0);
  EXPECT_TRUE(n.belge().kirli.empty());
  EXPECT_EQ(n.e->kayitli_sayac, ZORLA);
  EXPECT_FALSE(n.e->paylasim_penceresi);
}

// A member who is not the owner leaves the room without queuing a close.
TEST(PaylasimSonucu, KatilanPaylasmayiBirakincaOdaKuyrugaGirmez) {
  PaylasimNotu n;
  n.odaya_bagla(false, std::nullopt);
  n.uygula(paylasim::Birak{});
  EXPECT_TRUE(kapatilacak_odalar_oku(n.depo()).empty());
  EXPECT_FALSE(n.e->not_kaydi.oda);
}

// The owner leaving the room: its close is on disk before the index drops the room and goes
// out only once the index no longer names it; when the index cannot be written the note keeps
// its room and no close goes out.
TEST(PaylasimSonucu, SahibinOdasiDizinOdayiBirakincaKapatilir) {
  // Runs once with the list writer succeeding and once with it failing for lack of space.
  for (const bool yazilir : {true, false}) {
    SahteSunucu sunucu;
    // Points the client at this pass's fake server.
    OrtamDegiskeni adres{TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str()};
    PaylasimNotu n;
    n.odaya_bagla(true, "b");
    const OdaAnahtari oda = *oda_baglantisi_coz(n.e->not_kaydi.oda, n.e->not_kaydi.oda_anahtari);
    sunucu.oda_ac(oda.oda, oda.yetki);
    const nlohmann::json giris = nlohmann::json::array({oda_jetonu_yaz(oda)});
    // Closers hold a handle of the store until they end.
    const long tutamaklar = n.depo_tutamagi().use_count();
    bool kuyrukta = false, kapatici_vardi = false;
    // The replacement writer records, at the moment the index is written, whether the close is
    // already queued in the settings and whether a closer holds an extra store handle.
    n.depo().liste_yazici = [&](const std::filesystem::path& h, std::string_view v,
                                KlasorEsitleme k, DosyaKimligi* y) -> std::error_code {
      const auto ayarlar = nlohmann::json::parse(dosya_metni(n.g.ayar_dosyasi()));
      kuyrukta = ayarlar.value("kapatilacak_odalar", nlohmann::json()) == giris;
      kapatici_vardi = n.depo_tutamagi().use_count() > tutamaklar;
      if (!yazilir) return std::make_error_code(std::errc::no_space_on_device);
      return dosya_guvenli_yaz(h, v, k, y);
    };

    n.uygula(paylasim::Birak{});
    // Waits until every closer has released its handle, so any close request has finished before
    // it is counted.
    ASSERT_TRUE(bekle_ki([&] { return n.depo_tutamagi().use_count() == tutamaklar; }));

    EXPECT_TRUE(kuyrukta) << yazilir;
    EXPECT_FALSE(kapatici_vardi) << yazilir;
    // The close request goes out and the room leaves the record only when the index write
    // succeeded; in both passes the queue ends empty.
    EXPECT_EQ(sunucu.istek_sayisi("kapat"), yazilir ? 1u : 0u);
    EXPECT_EQ(n.diskteki_kayit().oda, yazilir ? std::nullopt : std::optional(oda.oda));
    EXPECT_TRUE(kapatilacak_odalar_oku(n.depo()).empty()) << yazilir;
  }
}

}  // namespace
