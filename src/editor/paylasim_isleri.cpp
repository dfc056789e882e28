// The sharing window's jobs and the frame steps around its body. Index of this file:
// [BOLUM] job bodies
// [BOLUM] finished jobs
// [BOLUM] the frame's context
// [BOLUM] requests
// [BOLUM] closing
#include "editor/paylasim_isleri.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>

#include "arayuz/durum_mesaji.h"
#include "arayuz/sonuc_yuvasi.h"
#include "depo/ayarlar.h"
#include "editor/baslik.h"
#include "editor/editor_servisleri.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "model/metin.h"

namespace {

bool iceriyor(const std::vector<std::string>& liste, const std::string& metin) {
  return std::find(liste.begin(), liste.end(), metin) != liste.end();
}

void is_baslat(std::function<void()> is) { editor_servisleri().is_baslat(std::move(is)); }

}  // namespace

// [BOLUM] job bodies

void paylasim_bilgisi_al_isi(std::optional<OdaAnahtari> oda, std::shared_ptr<Depo> depo,
                             YuvaTutamagi<PaylasimBilgisi> yuva) {
  sonucu_koy(std::move(yuva), paylasim_bilgisi_al(*depo, oda));
}

void paylasim_bilgisi_baslat(PaylasimDurumu& d, const std::shared_ptr<Depo>& depo,
                             const NotKaydi& kayit) {
  auto oda = oda_baglantisi_coz(kayit.oda, kayit.oda_anahtari);
  auto yuva = sonuc_yuvasi_olustur<PaylasimBilgisi>();
  d.bilgi_isi = yuva;
  d.bilgi_baslangici = editor_servisleri().saat();
  d.baglanti_koptu = false;
  is_baslat([oda = std::move(oda), depo, yuva] { paylasim_bilgisi_al_isi(oda, depo, yuva); });
}

void davet_gonder_isi(std::shared_ptr<Depo> depo, NotKaydi kayit, std::string eposta,
                      YuvaTutamagi<DavetSonucu> yuva, bool yeniden) {
  sonucu_koy(std::move(yuva), davet_gonder(*depo, kayit, eposta, yeniden));
}

void uye_cikar_isi(std::shared_ptr<Depo> depo, OdaAnahtari oda, std::string eposta,
                   YuvaTutamagi<UyeIsiSonucu> yuva) {
  sonucu_koy(std::move(yuva), uye_cikar(*depo, oda, eposta));
}

void kisit_kaldir_isi(std::shared_ptr<Depo> depo, OdaAnahtari oda,
                      YuvaTutamagi<UyeIsiSonucu> yuva) {
  sonucu_koy(std::move(yuva), kisit_kaldir(*depo, oda));
}

void favori_degistir_isi(std::string eposta, std::shared_ptr<Depo> depo, bool favori_simdi) {
  const auto sonuc = favori_degistir(*depo, eposta, !favori_simdi);
  if (!sonuc) durum_goster(sonuc.hata());
  ekrani_yenile();
}

// [BOLUM] finished jobs

namespace {

void bilgi_sonucunu_al(PaylasimDurumu& d) {
  if (!d.bilgi_isi) return;
  std::optional<PaylasimBilgisi> bilgi = is_sonucu_al(*d.bilgi_isi);
  if (!bilgi) return;
  d.bilgi_isi.reset();
  d.uyeler_hatasi = bilgi->uyeler_hatasi;
  d.bilgi_eksik = bilgi->uyeler_hatasi || bilgi->kisiler_hatasi;
  if (bilgi->uyeler && bilgi->uyeler->kisitli) d.mod = "h";
  // A read again that failed keeps what an earlier one brought.
  if (!bilgi->uyeler_hatasi) d.uyeler = std::move(bilgi->uyeler);
  if (!bilgi->kisiler_hatasi) d.kisiler = std::move(bilgi->kisiler);
}

void davet_basarisini_isle(PaylasimDurumu& d, const NotKaydi& kayit, const DavetSonucu& s,
                           PaylasimSonucu& sonuc) {
  // The first invitation restricts the room at the server: the note's stored mode follows.
  if (kayit.paylasim_modu != "h") sonuc = paylasim::ModDegistir{"h"};
  d.davet_alani.clear();
  durum_goster(s.eposta + (s.sonuc->bekliyor ? " davet edildi; Velmor'da oturum açınca görecek"
                                             : " davet edildi"));
  if (s.sonuc->uyeler) d.uyeler = s.sonuc->uyeler;
  if (iceriyor(d.kisiler, s.eposta)) return;
  d.kisiler.push_back(s.eposta);
  std::stable_sort(d.kisiler.begin(), d.kisiler.end());
}

void davet_sonucunu_al(PaylasimDurumu& d, const NotKaydi& kayit, PaylasimSonucu& sonuc) {
  if (!d.davet_isi) return;
  std::optional<DavetSonucu> s = is_sonucu_al(*d.davet_isi);
  if (!s) return;
  d.davet_isi.reset();
  if (s->sonuc) return davet_basarisini_isle(d, kayit, *s, sonuc);
  d.hata = s->sonuc.hata();
  if (s->zaten_davetli) d.yeniden_davet = s->eposta;
}

void uye_sonucunu_al(PaylasimDurumu& d, const NotKaydi& kayit, PaylasimSonucu& sonuc) {
  if (!d.uye_isi) return;
  std::optional<UyeIsiSonucu> s = is_sonucu_al(*d.uye_isi);
  if (!s) return;
  d.uye_isi.reset();
  if (!*s) {
    d.hata = s->hata();
    return;
  }
  const UyeBilgisi& u = **s;
  // Nobody invited is left and the room is open again: the note is back to link mode.
  if (!u.kisitli && u.uyeler.empty() && d.mod == "h" && kayit.paylasim_modu == "h") {
    d.mod = "b";
    sonuc = paylasim::ModDegistir{"b"};
  }
  d.uyeler = u;
}

}  // namespace

PaylasimSonucu paylasim_is_sonuclarini_al(PaylasimDurumu& d, const NotKaydi& kayit) {
  PaylasimSonucu sonuc = paylasim::Surer{};
  bilgi_sonucunu_al(d);
  davet_sonucunu_al(d, kayit, sonuc);
  uye_sonucunu_al(d, kayit, sonuc);
  return sonuc;
}

void paylasim_bilgisini_tazele(PaylasimDurumu& d, const std::shared_ptr<Depo>& depo,
                               const NotKaydi& kayit,
                               const std::optional<PaylasimOrtakBilgisi>& ortak) {
  const bool bagli = ortak && ortak->baglanti == BaglantiDurumu::Bagli;
  if (ortak && !bagli) d.baglanti_koptu = true;
  if (!d.bilgi_eksik || d.bilgi_isi) return;
  const bool geri_geldi = bagli && d.baglanti_koptu;
  const bool vakti_geldi =
      editor_servisleri().saat() - d.bilgi_baslangici >= BILGI_YENIDEN_DENEME;
  if (!geri_geldi && !vakti_geldi) return;
  d.bilgi_eksik = false;
  paylasim_bilgisi_baslat(d, depo, kayit);
}

// [BOLUM] the frame's context

PaylasimBaglami paylasim_baglami_kur(const PaylasimDurumu& d, Depo& depo, const NotKaydi& kayit,
                                     const std::optional<PaylasimOrtakBilgisi>& ortak,
                                     Komutlar& komutlar) {
  PaylasimBaglami b(kayit, komutlar);
  b.oda_anahtari = oda_baglantisi_coz(kayit.oda, kayit.oda_anahtari);
  b.oturum_acik = ayar_metni_oku(depo, "hesap_eposta").has_value();
  b.sahip = d.uyeler ? d.uyeler->sahip_mi : kayit.oda_sahibi;
  b.paylasildi = not_paylasimda_mi(kayit);
  {
    AnahtarlikDurumu& a = anahtarlik_durumu();
    std::lock_guard kilit(a.kilit);
    b.favoriler = a.favoriler;
    b.anahtarlik_acik = a.hal == AnahtarlikHali::Acik;
  }
  b.ortak_ozeti = ortak;
  return b;
}

// [BOLUM] requests

namespace {

void baglanti_istegini_yurut(PaylasimDurumu& d, PaylasimBaglami& b,
                             const std::shared_ptr<Depo>& depo) {
  if (!b.baglanti_istegi || d.mod == "b") return;
  // A room restricted to invitees is opened at the server first.
  if (d.mod == "h" && d.uyeler && d.uyeler->kisitli && b.paylasildi) {
    if (!b.oda_anahtari) return;
    auto yuva = sonuc_yuvasi_olustur<UyeIsiSonucu>();
    d.uye_isi = yuva;  // a member job still running is forgotten
    is_baslat([depo, oda = *b.oda_anahtari, yuva] { kisit_kaldir_isi(depo, oda, yuva); });
  }
  d.mod = "b";
  if (b.paylasildi) b.sonuc = paylasim::ModDegistir{"b"};
}

void davet_istegini_yurut(PaylasimDurumu& d, PaylasimBaglami& b,
                          const std::shared_ptr<Depo>& depo) {
  if (!b.davet_istegi) return;
  std::string e = kucuk_harfe_cevir(bosluk_kirp(*b.davet_istegi));
  if (!eposta_denetle(e)) {
    d.hata = "Geçerli bir e-posta adresi yazın";
    return;
  }
  const std::optional<std::string> kendi = ayar_metni_oku(*depo, "hesap_eposta");
  if (kendi && e == kucuk_harfe_cevir(*kendi)) {
    d.hata = "Kendinizi davet edemezsiniz";
    return;
  }
  if (d.davet_isi) return;  // one invitation at a time; the request is dropped
  d.hata.reset();
  d.yeniden_davet.reset();
  auto yuva = sonuc_yuvasi_olustur<DavetSonucu>();
  d.davet_isi = yuva;
  is_baslat([depo, kayit = not_kaydi_kopyala(b.not_kaydi), e = std::move(e), yuva,
             yeniden = b.yeniden_gonder] { davet_gonder_isi(depo, kayit, e, yuva, yeniden); });
}

void favori_istegini_yurut(PaylasimDurumu& d, const PaylasimBaglami& b,
                           const std::shared_ptr<Depo>& depo) {
  if (!b.favori_istegi) return;
  if (!anahtarlik_acik_mi()) {
    d.hata = "Arkadaş eklemek için Ayarlar'dan not eşitlemeyi açın";
    return;
  }
  bool favori = false;
  {
    AnahtarlikDurumu& a = anahtarlik_durumu();
    std::lock_guard kilit(a.kilit);
    favori = iceriyor(a.favoriler, *b.favori_istegi);
  }
  is_baslat([e = *b.favori_istegi, depo, favori] { favori_degistir_isi(e, depo, favori); });
}

void cikarma_istegini_yurut(PaylasimDurumu& d, const PaylasimBaglami& b,
                            const std::shared_ptr<Depo>& depo) {
  if (!b.cikarma_istegi || !b.oda_anahtari) return;
  auto yuva = sonuc_yuvasi_olustur<UyeIsiSonucu>();
  d.uye_isi = yuva;  // the result of a removal still running is lost
  is_baslat([depo, oda = *b.oda_anahtari, e = *b.cikarma_istegi, yuva] {
    uye_cikar_isi(depo, oda, e, yuva);
  });
}

}  // namespace

void paylasim_isteklerini_yurut(PaylasimDurumu& d, PaylasimBaglami& b,
                                const std::shared_ptr<Depo>& depo) {
  baglanti_istegini_yurut(d, b, depo);
  davet_istegini_yurut(d, b, depo);
  favori_istegini_yurut(d, b, depo);
  cikarma_istegini_yurut(d, b, depo);
}

// [BOLUM] closing

void paylasim_kapanisi(PaylasimDurumu& d, PaylasimBaglami& b, bool kapatma_istegi, Depo& depo) {
  if (kapatma_istegi && std::holds_alternative<paylasim::Surer>(b.sonuc))
    b.sonuc = paylasim::Kapandi{};
  const bool bitti = std::holds_alternative<paylasim::Kapandi>(b.sonuc) ||
                     std::holds_alternative<paylasim::Paylas>(b.sonuc);
  // ad_yaz trims, keeps 24 characters and stores nothing for a blank name.
  if (bitti) ad_yaz(depo, d.ad);
}
