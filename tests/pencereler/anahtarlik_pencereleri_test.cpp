// The keyring windows' contents: masked and cut fields, the modes of the sync password form,
// Enter in the last field, the link to the recovery code, the buttons while a job runs, and the
// recovery code's copy.
#include "pencereler/anahtarlik_pencereleri.h"

#include <gtest/gtest.h>

#include "arayuz/durum_mesaji.h"
#include "diyalog_surucusu.h"
#include "model/metin.h"

namespace {

// The sync password form with its flags, as the dialog host hands them over.
struct EsitlemeFormu : DiyalogSurucusu {
  bool kur = false;
  bool calisiyor = false;
  std::string sifre, sifre_tekrar, kurtarma_kodu;
  uint8_t kip = KIP_SIFRE;
  std::optional<std::string> hata;
  bool gonder = false;
  bool acik = true;
  explicit EsitlemeFormu(bool kur_ = false) : kur(kur_) {
    ciz = [this] {
      gonder = false;
      icerik_ciz(420, [this] {
        esitleme_sifresi_formu_ciz(ui, kur, sifre, sifre_tekrar, kurtarma_kodu, kip, hata, gonder,
                                   calisiyor, acik);
      });
    };
    kare();
  }
  // Focuses the field `ad`, types `yazi`, and leaves the focus there.
  void alana_yaz(const std::string& ad, const std::string& yazi) {
    tikla(ad);
    yaz(yazi.c_str());
  }
};

std::string tekrarla(const std::string& parca, int kez) {
  std::string s;
  for (int i = 0; i < kez; ++i) s += parca;
  return s;
}

size_t karakter_sayisi(const std::string& s) {
  size_t n = 0;
  while (ilk_karakterler(s, n).size() < s.size()) ++n;
  return n;
}

std::optional<std::string> durum_metni() {
  std::lock_guard k(durum_mesaji().kilit);
  if (!durum_mesaji().deger) return std::nullopt;
  return durum_mesaji().deger->metin;
}

}  // namespace

// One ImGui context at a time: each form lives in its own scope.
TEST(EsitlemeFormu, KiplerinAlanlariVeDugmeleri) {
  {
    EsitlemeFormu acma;
    EXPECT_TRUE(acma.var_mi("##Velmor şifresi"));
    EXPECT_FALSE(acma.var_mi("##Şifre (yeniden)"));
    EXPECT_FALSE(acma.var_mi("##kurtarma_kodu"));
    EXPECT_TRUE(acma.var_mi("Şifremi unuttum"));
    EXPECT_TRUE(acma.var_mi("Aç"));
    EXPECT_FALSE(acma.gosterildi("sunucu ve Google notlarınızı okuyamaz"));
  }
  EsitlemeFormu kurma(true);
  EXPECT_TRUE(kurma.var_mi("##Yeni şifre (en az 8 karakter)"));
  EXPECT_TRUE(kurma.var_mi("##Şifre (yeniden)"));
  EXPECT_FALSE(kurma.var_mi("Şifremi unuttum"));
  EXPECT_TRUE(kurma.var_mi("Oluştur"));
  EXPECT_TRUE(kurma.gosterildi("sunucu ve Google notlarınızı okuyamaz"));

  // Create wins over recovery: no recovery-code field in create mode.
  kurma.kip = KIP_KURTARMA;
  kurma.kare();
  EXPECT_FALSE(kurma.var_mi("##kurtarma_kodu"));
  EXPECT_TRUE(kurma.var_mi("Oluştur"));
}

TEST(EsitlemeFormu, SifreAlaniMaskeliVeIkiYuzKaraktereKesilir) {
  EsitlemeFormu f;
  f.alana_yaz("##Velmor şifresi", "gizli-parola-42");
  EXPECT_EQ(f.sifre, "gizli-parola-42");
  EXPECT_FALSE(f.gosterildi("gizli-parola-42")) << f.metin;
  EXPECT_TRUE(f.gosterildi("Velmor şifresi"));

  // A pasted 250 characters (two bytes each) keep their first 200, also in ImGui's own buffer:
  // a further key press must not bring the cut part back.
  f.yaz(tekrarla("ş", 250 - 15).c_str());
  EXPECT_EQ(karakter_sayisi(f.sifre), SIFRE_EN_COK_KARAKTER);
  f.yaz("x");
  EXPECT_EQ(karakter_sayisi(f.sifre), SIFRE_EN_COK_KARAKTER);
  EXPECT_TRUE(f.sifre.starts_with("gizli-parola-42ş"));
}

TEST(EsitlemeFormu, UnuttumKurtarmaKipineGecerVeKodKirkKaraktereKesilir) {
  EsitlemeFormu f;
  f.alana_yaz("##Velmor şifresi", "yanlis-sifre");
  f.hata = "Velmor şifresi yanlış";
  f.kare();
  f.tikla("Şifremi unuttum");
  EXPECT_EQ(f.kip, KIP_KURTARMA);
  EXPECT_TRUE(f.sifre.empty());
  EXPECT_FALSE(f.hata);
  f.kareler(2);
  EXPECT_TRUE(f.var_mi("##kurtarma_kodu"));
  EXPECT_TRUE(f.var_mi("##Yeni şifre (en az 8 karakter)"));
  EXPECT_FALSE(f.var_mi("Şifremi unuttum")) << "no way back but closing the window";

  f.alana_yaz("##kurtarma_kodu", tekrarla("abcd-", 12));  // 60 characters
  EXPECT_EQ(f.kurtarma_kodu, tekrarla("abcd-", 8));
  // The code field is not masked.
  EXPECT_TRUE(f.gosterildi("abcd-abcd")) << f.metin;
}

TEST(EsitlemeFormu, EnterYalnizSonAlandanGonderir) {
  EsitlemeFormu f(true);
  f.alana_yaz("##Yeni şifre (en az 8 karakter)", "abcdefgh");
  f.tus(TUS_GIRIS);
  EXPECT_FALSE(f.gonder) << "Enter in the first of two fields";
  f.alana_yaz("##Şifre (yeniden)", "abcdefgh");
  f.tus(TUS_GIRIS);
  EXPECT_TRUE(f.gonder);
  EXPECT_EQ(f.sifre_tekrar, "abcdefgh");
  f.kare();
  EXPECT_FALSE(f.gonder) << "one submit per press";
}

TEST(EsitlemeFormu, AcmaKipindeEnterTekAlandanGonderir) {
  EsitlemeFormu f;
  f.alana_yaz("##Velmor şifresi", "x");
  f.tus(TUS_GIRIS);
  EXPECT_TRUE(f.gonder);
}

TEST(EsitlemeFormu, HataSatiriVeCalisirkenDugmeler) {
  EsitlemeFormu f;
  f.hata = "İnternet bağlantısı yok";
  f.calisiyor = true;
  f.kare();
  EXPECT_TRUE(f.gosterildi("İnternet bağlantısı yok"));
  EXPECT_TRUE(f.var_mi("Bekleyin…"));
  EXPECT_FALSE(f.var_mi("Aç"));
  // What the job waits for, and why "Vazgeç" is disabled.
  EXPECT_TRUE(f.gosterildi("Notlarınız sunucudan alınıp açılıyor…")) << f.metin;
  EXPECT_TRUE(f.gosterildi("Yanıt gelene kadar bu pencere kapatılamaz.")) << f.metin;
  EXPECT_FALSE(f.bul("Vazgeç")->etkin);
  f.tikla("Bekleyin…");
  f.tikla("Vazgeç");
  EXPECT_FALSE(f.gonder);
  EXPECT_TRUE(f.acik) << "disabled while the job runs";

  f.calisiyor = false;
  f.kare();
  EXPECT_FALSE(f.gosterildi("kapatılamaz"));
  EXPECT_TRUE(f.bul("Vazgeç")->etkin);
  f.tikla("Aç");
  // tikla draws a press frame and a release frame; the click lands in the second, the last drawn.
  EXPECT_TRUE(f.gonder);
  f.tikla("Vazgeç");
  EXPECT_FALSE(f.acik);
}

// The account turned out to hold another set-up's keyring: the host's create mode ends, and the
// window becomes the open form with the 409 text, without the new password typed for creating.
TEST(EsitlemeFormu, KurmaAcmayaDonunceYeniSifreSilinir) {
  EsitlemeFormu f(true);
  f.alana_yaz("##Yeni şifre (en az 8 karakter)", "yeni-şifre-1");
  f.alana_yaz("##Şifre (yeniden)", "yeni-şifre-1");
  f.hata = "Bu hesapta Velmor şifresi zaten kurulmuş; şifrenizle açın";
  f.kur = false;
  f.kareler(2);
  EXPECT_TRUE(f.var_mi("##Velmor şifresi"));
  EXPECT_TRUE(f.var_mi("Aç"));
  EXPECT_TRUE(f.gosterildi("şifrenizle açın"));
  EXPECT_TRUE(f.sifre.empty());
  EXPECT_TRUE(f.sifre_tekrar.empty());
}

TEST(EsitlemeFormu, KurarkenVeKurtarirkenBeklenenSoylenir) {
  {
    EsitlemeFormu kurma(true);
    kurma.calisiyor = true;
    kurma.kare();
    EXPECT_TRUE(kurma.gosterildi("Velmor şifresi sunucuya kaydediliyor…")) << kurma.metin;
  }
  EsitlemeFormu kurtarma;
  kurtarma.kip = KIP_KURTARMA;
  kurtarma.calisiyor = true;
  kurtarma.kare();
  EXPECT_TRUE(kurtarma.gosterildi("Kurtarma koduyla açılıyor, yeni şifre sunucuya kaydediliyor…"))
      << kurtarma.metin;
}

// A code whose set-up may not have completed is shown with that word, never as "shown once".
TEST(KurtarmaKodu, BelirsizKurulumdaUyariDegisir) {
  DiyalogSurucusu d;
  bool acik = true;
  d.ciz = [&] {
    d.icerik_ciz(420, [&] { (void)kurtarma_kodu_metni_ciz(d.ui, "ABCD-EFGH", acik, true); });
  };
  d.kare();
  EXPECT_TRUE(d.gosterildi("ABCD-EFGH"));
  EXPECT_TRUE(d.gosterildi("Velmor şifreniz kaydedilmiş olabilir")) << d.metin;
  EXPECT_FALSE(d.gosterildi("bir daha gösterilmez"));
}

TEST(KurtarmaKodu, KopyalaPanoyaKoyarKaydettimKapatir) {
  DiyalogSurucusu d;
  const std::string kod = "ABCD-EFGH-JKLM-NPQR-STUV-WXYZ";
  bool acik = true;
  bool kaydedildi = false;
  d.ciz = [&] {
    d.icerik_ciz(420, [&] { kaydedildi = kurtarma_kodu_metni_ciz(d.ui, kod, acik) || kaydedildi; });
  };
  d.kare();
  EXPECT_TRUE(d.gosterildi(kod));
  EXPECT_TRUE(d.gosterildi("bir daha gösterilmez"));
  d.tikla("Kopyala");
  EXPECT_STREQ(ImGui::GetClipboardText(), kod.c_str());
  EXPECT_EQ(durum_metni(), "Kopyalandı");
  EXPECT_TRUE(acik);
  EXPECT_FALSE(kaydedildi);
  d.tikla("Kaydettim");
  EXPECT_FALSE(acik);
  EXPECT_TRUE(kaydedildi);
}

TEST(SifreDegistirme, AlanlarEnterVeCalisirkenDugmeler) {
  DiyalogSurucusu d;
  std::string yeni, tekrar;
  std::optional<std::string> hata = "Şifreler aynı değil";
  bool gonder = false, acik = true, calisiyor = false;
  d.ciz = [&] {
    d.icerik_ciz(380, [&] {
      sifre_degistirme_formu_ciz(d.ui, yeni, tekrar, hata, gonder, calisiyor, acik);
    });
  };
  d.kare();
  EXPECT_TRUE(d.gosterildi("Şifreler aynı değil"));
  d.tikla("##Yeni şifre (yeniden)");
  d.yaz("abcdefgh");
  d.tus(TUS_GIRIS);
  EXPECT_EQ(tekrar, "abcdefgh");
  EXPECT_FALSE(gonder) << "Enter does not submit in this window";
  EXPECT_FALSE(d.gosterildi("abcdefgh"));

  calisiyor = true;
  d.kare();
  EXPECT_TRUE(d.var_mi("Bekleyin…"));
  EXPECT_TRUE(d.gosterildi("Yeni şifre sunucuya kaydediliyor…")) << d.metin;
  EXPECT_FALSE(d.bul("Vazgeç")->etkin);
  d.tikla("Vazgeç");
  EXPECT_TRUE(acik);
  calisiyor = false;
  d.kare();
  d.tikla("Değiştir");
  EXPECT_TRUE(gonder);
}
