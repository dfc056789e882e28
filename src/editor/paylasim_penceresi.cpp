#include "editor/paylasim_penceresi.h"

#include <utility>

#include "arayuz/pencere_yardimcisi.h"
#include "arayuz/sonuc_yuvasi.h"
#include "depo/ayarlar.h"
#include "editor/paylasim_icerigi.h"
#include "editor/paylasim_isleri.h"

namespace {

constexpr float PAYLASIM_GENISLIGI = 460;

}  // namespace

PaylasimDurumu paylasim_penceresi_ac(const std::shared_ptr<Depo>& depo, const NotKaydi& kayit) {
  PaylasimDurumu d;
  // Signed out, the window never loads members or earlier invitees, even after a sign-in.
  if (ayar_metni_oku(*depo, "hesap_eposta")) paylasim_bilgisi_baslat(d, depo, kayit);
  d.ad = gorunen_ad_bul(*depo);
  d.mod = kayit.paylasim_modu.value_or("b");
  return d;
}

PaylasimSonucu paylasim_penceresi_goster(PaylasimDurumu& d, ArayuzBaglami& ui,
                                         const std::shared_ptr<Depo>& depo, const NotKaydi& kayit,
                                         const std::optional<PaylasimOrtakBilgisi>& ortak,
                                         Komutlar& komutlar) {
  PaylasimSonucu islerden = paylasim_is_sonuclarini_al(d, kayit);
  paylasim_bilgisini_tazele(d, depo, kayit, ortak);
  PaylasimBaglami b = paylasim_baglami_kur(d, *depo, kayit, ortak, komutlar);
  b.sonuc = std::move(islerden);  // stands unless the content or a later step replaces it
  const char* baslik = b.paylasildi ? "Paylaşım" : "Birlikte çalış";
  const bool kapatma_istegi = modal_pencere_goster(ui, "paylasim", baslik, PAYLASIM_GENISLIGI,
                                                   [&] { paylasim_icerigi_ciz(ui, d, b); });
  paylasim_isteklerini_yurut(d, b, depo);
  paylasim_kapanisi(d, b, kapatma_istegi, *depo);
  return std::move(b.sonuc);
}
