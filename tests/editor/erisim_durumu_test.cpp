// What the editor says when the room of the open note turns the user away or is full: a toast
// once per collaboration, the header's status, the note keeping its room, and the sharing
// window's top line.
#include <gtest/gtest.h>

#include "editor/ortak_izleme.h"
#include "editor/paylasim_icerigi.h"
#include "ortak/oda_api.h"
#include "editor_test_ortak.h"

namespace {

struct OrtakNot : AcikNot {
  SayacBaglami& ui = yayinlanmis_sahte_baglam();
  OrtakNot() {
    const OdaAnahtari oda = oda_anahtari_uret();
    kayit = *not_kaydi_degistir(depo(), kayit.kimlik, [&](NotKaydi& k) {
      k.oda = oda.oda;
      k.oda_anahtari = oda_anahtar_metni_yaz(oda);
      k.oda_sahibi = false;
      k.paylasim_modu = "h";
    });
    e->not_kaydi = kayit;
  }
  void kare() { ortak_adimlarini_isle(*e, g.depo, ui); }
};

}  // namespace

TEST(ErisimDurumu, ErisimBitinceBirKezSoylenirNotOdasiylaKalir) {
  OrtakNot n;
  n.kare();
  ASSERT_EQ(n.servis.ortaklar.size(), 1u);
  std::shared_ptr<OrtakDurum> o = n.servis.ortaklar[0];
  erisim_yok_yaz(*o);
  baglanti_durumu_yaz(*o, BaglantiDurumu::Bagli, std::nullopt);  // changes nothing any more
  SahteServisler::durum_temizle();
  n.kare();
  EXPECT_EQ(durum_metni(),
            "Bu ortak nota artık erişiminiz yok; not bu bilgisayarda kaldı. Değişiklikleriniz "
            "gönderilmiyor.");
  ASSERT_TRUE(n.e->ortak_ozeti);
  EXPECT_EQ(n.e->ortak_ozeti->baglanti_durumu, BaglantiDurumu::Kopuk);
  EXPECT_EQ(n.e->ortak_ozeti->mesaj, ERISIM_YOK_MESAJI);

  SahteServisler::durum_temizle();
  n.kare();
  EXPECT_FALSE(durum_metni());
  EXPECT_EQ(n.servis.ortaklar.size(), 1u);  // not started again
  EXPECT_FALSE(o->durdur);
  EXPECT_EQ(n.e->not_kaydi.oda, n.kayit.oda);  // the note keeps its room: an invitation may let her in
  EXPECT_EQ(n.diskteki_kayit().oda, n.kayit.oda);
}

TEST(ErisimDurumu, PaylasimUstMetniNedeniSoyler) {
  OrtakNot n;
  Komutlar k;
  struct Durum {
    PaylasimOrtakBilgisi ortak;
    const char* metin;
  };
  const Durum durumlar[] = {
      {{BaglantiDurumu::Kopuk, ERISIM_YOK_MESAJI},
       "Bu ortak nota artık erişiminiz yok. Not bu bilgisayarda kaldı; yaptığınız değişiklikler "
       "yalnız burada saklanıyor."},
      {{BaglantiDurumu::Kopuk, ODA_DOLU_DURUMU},
       "Ortak not dolu: değişiklikler gönderilmiyor. Hepsi bu bilgisayarda saklanıyor; notta yer "
       "açılınca gönderilecek."},
      {{BaglantiDurumu::Kopuk, ODA_SINIR_METNI},
       "Sunucu şimdilik yeni değişiklik almıyor (Çok fazla yeni oda, sonra deneyin). Hepsi bu "
       "bilgisayarda saklanıyor; biraz sonra yeniden gönderilecek."},
      {{BaglantiDurumu::Kopuk, "Oda dolu (boyut sınırı)"},
       "Bağlantı yok (Oda dolu (boyut sınırı)). Değişiklikler saklanıyor, bağlanınca gönderilecek."},
  };
  for (const Durum& d : durumlar) {
    PaylasimBaglami b(n.kayit, k);
    b.paylasildi = true;
    b.ortak_ozeti = d.ortak;
    EXPECT_EQ(paylasim_ust_metni(b), d.metin) << *d.ortak.mesaj;
  }
}
