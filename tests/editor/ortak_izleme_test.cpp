/*
 * Tests for the editor's per-frame sharing step, ortak_adimlarini_isle, and the settings it reads.
 * While the note record names a room whose key text decodes, the step keeps one participant state
 * (OrtakDurum) running and copies its connection state and count of others into the editor's
 * ortak_ozeti. Closing the editor, dropping or changing the room, or a room reported closed stops
 * that state and clears remote cursors. The OdaliNot fixture gives an open note an owned room in
 * mode "b", each kare call runs one step, and tests inspect servis.ortaklar, which keeps stopped
 * states alongside new ones.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "depo/ayarlar.h"
#include "editor/ortak_izleme.h"
#include "editor_test_ortak.h"

namespace {

// An open note whose stored record gets a fresh room: its id, its key written as text, ownership
// and mode "b".
struct OdaliNot : AcikNot {
  SayacBaglami& ui = yayinlanmis_sahte_baglam();
  OdaAnahtari oda = oda_anahtari_uret();
  OdaliNot() {
    kayit = *not_kaydi_degistir(depo(), kayit.kimlik, [this](NotKaydi& k) {
      k.oda = oda.oda;
      k.oda_anahtari = oda_anahtar_metni_yaz(oda);
      k.oda_sahibi = true;
      k.paylasim_modu = "b";
    });
    // The step reads the editor's own copy of the record, so the changed record is set there too.
    e->not_kaydi = kayit;
  }
  // One frame's sharing step, with the test's counting context as the UI.
  void kare() { ortak_adimlarini_isle(*e, g.depo, ui); }
};

TEST(OrtakIzleme, GecerliOdaTekIsParcacigiBaslatirKapatmaDurdurur) {
  OdaliNot n;
  n.kare();
  // A second frame for the same room must not start another participant state.
  n.kare();
  ASSERT_EQ(n.servis.ortaklar.size(), 1u);
  std::shared_ptr<OrtakDurum> o = n.servis.ortaklar[0];
  EXPECT_EQ(o->oda_anahtari.oda, n.oda.oda);
  EXPECT_EQ(o->belge, n.e->belge);
  EXPECT_EQ(o->kisi.size(), 12u);
  ASSERT_TRUE(n.e->ortak_ozeti);
  // The summary reads Baglaniyor until the participant's state says otherwise.
  EXPECT_EQ(n.e->ortak_ozeti->baglanti_durumu, BaglantiDurumu::Baglaniyor);

  // State written straight into the participant block; the next step copies it into ortak_ozeti.
  baglanti_durumu_yaz(*o, BaglantiDurumu::Bagli, std::nullopt);
  o->durum_blogu.digerleri = 2;
  n.kare();
  EXPECT_EQ(n.e->ortak_ozeti->baglanti_durumu, BaglantiDurumu::Bagli);
  EXPECT_EQ(n.e->ortak_ozeti->diger_kisi_sayisi, 2u);

  // A remote cursor is placed so that closing can be seen to clear cursors.
  n.belge().imlecler["x"] = UzakImlec{};
  editor_kapat(*n.e, n.depo());
  EXPECT_TRUE(o->durdur);
  EXPECT_FALSE(n.e->ortak_durum);
  EXPECT_TRUE(n.belge().imlecler.empty());
  n.servis.isleri_calistir();  // the closing job

  auto yeniden = editor_ac(n.depo(), n.kayit.kimlik);
  ortak_adimlarini_isle(*yeniden, n.g.depo, n.ui);
  ASSERT_EQ(n.servis.ortaklar.size(), 2u);
  EXPECT_NE(n.servis.ortaklar[1], o);
  EXPECT_EQ(n.servis.ortaklar[1]->kisi, o->kisi);  // "kisi" made once, then reused
}

TEST(OrtakIzleme, BozukOdaAnahtariOdasizSayilir) {
  // Neither key text is accepted, so no participant state starts and no summary is made.
  for (std::string anahtar : {std::string(42, 'A'), std::string(42, 'A') + "+"}) {
    OdaliNot n;
    n.e->not_kaydi.oda_anahtari = anahtar;
    n.kare();
    EXPECT_TRUE(n.servis.ortaklar.empty());
    EXPECT_FALSE(n.e->ortak_ozeti);
  }
}

TEST(OrtakIzleme, OdaKalkincaDurdururOdaDegisinceYenisiniBaslatir) {
  OdaliNot n;
  n.kare();
  std::shared_ptr<OrtakDurum> ilk = n.servis.ortaklar.at(0);
  const OdaAnahtari yeni = oda_anahtari_uret();
  // Changing only the editor's room id and key text is enough: the next step stops the old state
  // and starts one for the new room.
  n.e->not_kaydi.oda = yeni.oda;
  n.e->not_kaydi.oda_anahtari = oda_anahtar_metni_yaz(yeni);
  n.kare();
  ASSERT_EQ(n.servis.ortaklar.size(), 2u);
  EXPECT_TRUE(ilk->durdur);
  EXPECT_EQ(n.e->ortak_durum->oda_anahtari.oda, yeni.oda);

  n.belge().imlecler["x"] = UzakImlec{};
  // Dropping the room id alone ends sharing: state stopped, state and summary gone, remote cursors
  // cleared.
  n.e->not_kaydi.oda.reset();
  n.kare();
  EXPECT_TRUE(n.servis.ortaklar[1]->durdur);
  EXPECT_FALSE(n.e->ortak_durum);
  EXPECT_FALSE(n.e->ortak_ozeti);
  EXPECT_TRUE(n.belge().imlecler.empty());
}

TEST(OrtakIzleme, ImlecRengiAyardanGelirGecersizseYenisiSecilir) {
  GeciciDepo g;
  // A stored int32 is read as its unsigned bit pattern and left unchanged: 16711680 gives
  // 0x00ff0000, and -14803426 gives 2^32 - 14803426 = 0xff1e1e1e.
  ayar_yaz(*g.depo, "renk", 16711680);
  EXPECT_EQ(imlec_rengi_al(*g.depo), 0x00ff0000u);
  EXPECT_EQ(ayar_oku(*g.depo, "renk"), nlohmann::json(16711680));
  ayar_yaz(*g.depo, "renk", -14803426);
  EXPECT_EQ(imlec_rengi_al(*g.depo), 0xff1e1e1eu);
  // A float, a string and a number beyond int32 are not taken as a colour: one from IMLEC_RENKLERI
  // is picked and stored in its int32 form, so later calls return it.
  for (nlohmann::json deger : {nlohmann::json(3.5), nlohmann::json("x"),
                               nlohmann::json(18446744073709551615ull)}) {
    ayar_yaz(*g.depo, "renk", deger);
    const uint32_t renk = imlec_rengi_al(*g.depo);
    EXPECT_NE(std::find(IMLEC_RENKLERI.begin(), IMLEC_RENKLERI.end(), renk),
              IMLEC_RENKLERI.end());
    EXPECT_EQ(ayar_oku(*g.depo, "renk"), nlohmann::json(static_cast<int32_t>(renk)));
    EXPECT_EQ(imlec_rengi_al(*g.depo), renk);  // stored: the same colour next time
  }
}

TEST(OrtakIzleme, KisiMetinDegilseYenidenUretilir) {
  GeciciDepo g;
  // A non-text "kisi" setting is replaced by a new 12-character id, stored as text and returned
  // again on the next call.
  ayar_yaz(*g.depo, "kisi", 7);
  const std::string kisi = kisi_kimligi_al(*g.depo);
  EXPECT_EQ(kisi.size(), 12u);
  EXPECT_EQ(ayar_metni_oku(*g.depo, "kisi"), kisi);
  EXPECT_EQ(kisi_kimligi_al(*g.depo), kisi);
}

// Shared body of the closed-room tests; with kayit_silinsin the stored note list is emptied first,
// and the disk check below is skipped.
void kapali_odayi_dene(bool kayit_silinsin) {
  OdaliNot n;
  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000001"), kalem_ogesi("0000000010000002")});
  {
    std::lock_guard k(n.e->belge->kilit);
    // The second item is deleted through an action, then kirli is cleared and seq set to 40, so
    // the test can see the close mark both items dirty again, reset seq to 0, and leave the change
    // counter where it was.
    Oge silinmis = n.belge().ogeler.at("0000000010000002");
    silinmis.silindi = true;
    eylem_uygula(n.belge(), {OgeDegisimi{std::nullopt, silinmis}});
    n.belge().kirli.clear();
    n.belge().seq = 40;
    n.belge().imlecler["x"] = UzakImlec{};
  }
  if (kayit_silinsin) {
    std::lock_guard k(n.depo().not_kilidi);
    not_listesi_kaydet(n.depo(), {});
  }
  const uint64_t sayac = n.belge().degisiklik_sayaci;
  const int64_t m_once = n.kayit.ust_veri_zamani;
  n.kare();
  std::shared_ptr<OrtakDurum> o = n.servis.ortaklar.at(0);
  // The room reports closed with ODA_KAPATILDI_MESAJI; the next step ends sharing for good: room,
  // key and mode cleared but ownership kept, and the closing message shown.
  baglanti_durumu_yaz(*o, BaglantiDurumu::Kapali, ODA_KAPATILDI_MESAJI);
  n.kare();
  EXPECT_TRUE(o->durdur);
  EXPECT_FALSE(n.e->ortak_durum);
  EXPECT_FALSE(n.e->ortak_ozeti);
  EXPECT_FALSE(n.e->not_kaydi.oda);
  EXPECT_FALSE(n.e->not_kaydi.oda_anahtari);
  EXPECT_FALSE(n.e->not_kaydi.paylasim_modu);
  EXPECT_TRUE(n.e->not_kaydi.oda_sahibi);
  EXPECT_EQ(n.belge().kirli, (std::set<std::string>{"0000000010000001", "0000000010000002"}));
  EXPECT_EQ(n.belge().seq, 0);
  EXPECT_TRUE(n.belge().imlecler.empty());
  EXPECT_EQ(n.belge().degisiklik_sayaci, sayac);
  EXPECT_EQ(durum_metni(),
            "Bu ortak not, paylaşan kişi tarafından kapatıldı. Not bu bilgisayarda kaldı.");
  if (!kayit_silinsin) {
    const NotKaydi disk = n.diskteki_kayit();
    EXPECT_FALSE(disk.oda);
    // The cleared record is saved with a later metadata time.
    EXPECT_GT(disk.ust_veri_zamani, m_once);
  }
  n.kare();
  n.kare();
  EXPECT_EQ(n.servis.ortaklar.size(), 1u);  // no thread for the closed room
}

TEST(OrtakIzleme, KapatilanOdaNotuOdasizBirakir) { kapali_odayi_dene(false); }

TEST(OrtakIzleme, KapatilanOdaKaydiYokkenDeYenidenBaglanmaz) { kapali_odayi_dene(true); }

TEST(OrtakIzleme, KendiImleciYalnizcaBildirildigiKarelerdeYazilir) {
  OdaliNot n;
  n.kare();
  TuvalCiktisi c;
  // With no pointer in the canvas output nothing is marked changed; a pointer at (12.5, -3) with
  // its flag set is copied and degisti raised.
  kendi_imlecini_yaz(*n.e, c);
  EXPECT_FALSE(n.e->ortak_durum->yerel_imlec.degisti);
  c.isaretci = IsaretciBilgisi{{12.5f, -3}, true};
  kendi_imlecini_yaz(*n.e, c);
  const YerelImlec& i = n.e->ortak_durum->yerel_imlec;
  EXPECT_TRUE(i.degisti);
  EXPECT_FLOAT_EQ(i.x, 12.5f);
  EXPECT_FLOAT_EQ(i.y, -3);
  EXPECT_TRUE(i.c);
}

}  // namespace
