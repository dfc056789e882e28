#include "editor/not_yazici.h"

#include <algorithm>
#include <limits>
#include <thread>
#include <utility>

#include "arayuz/arayuz_baglami.h"
#include "belge/belge_dosyasi.h"
#include "depo/not_dosyasi_kilidi.h"
#include "depo/not_listesi.h"

namespace {

using Saat = std::chrono::steady_clock;

// Between two holds of the document lock: time for a frame woken by the release to take it.
constexpr std::chrono::microseconds ADIM_ARASI{200};
// After this many steps the rest is copied in one hold, so that a document changing faster than
// the steps copy is still saved.
constexpr int EN_COK_ADIM = 1000;

// The entry's update time, under the notes lock (with the document lock released); its metadata
// time does not move.
std::optional<int64_t> guncelleme_zamanini_yaz(Depo& depo, const std::string& kimlik) {
  const int64_t zaman = depo.saat();
  if (!not_kaydi_degistir(depo, kimlik, [zaman](NotKaydi& k) { k.guncelleme = zaman; }))
    return std::nullopt;
  return zaman;
}

// The copy and its write, under the note's file lock: a sync that loads the file to apply its
// results does so before the copy or after the write, never in between, so neither write drops
// the other's change.
std::error_code dosyayi_yaz(const KayitIstegi& istek, BelgeAnligi& anlik, uint64_t& sayac) {
  const NotDosyasiKilidi kilit = not_dosyasi_kilitle(*istek.depo, istek.kimlik);
  sayac = kayit_anligi_al(*istek.belge, anlik);
  const std::string metin = belge_json_yaz(anlik.belge);
  return belge_dosyasi_yaz(istek.klasor, istek.kimlik, metin);
}

// Copies, builds and writes without holding the writer's lock, from `anlik` (made here when
// absent), which only the write under way touches.
KayitSonucu istegi_yaz(const KayitIstegi& istek, std::unique_ptr<BelgeAnligi>& anlik) {
  if (!anlik) anlik = std::make_unique<BelgeAnligi>();
  KayitSonucu sonuc;
  sonuc.istenen = istek.sayac;
  sonuc.hata = dosyayi_yaz(istek, *anlik, sonuc.yazilan);
  if (!sonuc.hata) sonuc.guncelleme = guncelleme_zamanini_yaz(*istek.depo, istek.kimlik);
  return sonuc;
}

// Ends the write: stores its result and gives the copy back for the next write, if kept.
void sonucu_sakla(NotYazici& y, const KayitSonucu& sonuc, std::unique_ptr<BelgeAnligi> anlik) {
  std::lock_guard kilit(y.kilit);
  y.yaziyor = false;
  y.sonuclar.push_back(sonuc);
  if (anlik) y.anlik = std::move(anlik);
  y.bitti.notify_all();
}

}  // namespace

uint64_t kayit_anligi_al(PaylasilanBelge& pb, BelgeAnligi& anlik, Saat::duration* en_uzun_tutus) {
  for (int adim = 0;; ++adim) {
    const size_t butce =
        adim < EN_COK_ADIM ? KAYIT_ANLIK_ADIMI : std::numeric_limits<size_t>::max();
    bool tamam = false;
    uint64_t sayac = 0;
    {
      std::lock_guard kilit(pb.kilit);
      const auto t0 = Saat::now();
      tamam = belge_anligi_ilerlet(pb.belge, anlik, butce);
      sayac = pb.belge.degisiklik_sayaci;
      if (en_uzun_tutus) *en_uzun_tutus = std::max(*en_uzun_tutus, Saat::now() - t0);
    }
    belge_anligi_eskilerini_birak(anlik);
    if (tamam) return sayac;
    std::this_thread::sleep_for(ADIM_ARASI);
  }
}

bool kayit_istegi_koy(NotYazici& y, KayitIstegi istek) {
  std::lock_guard kilit(y.kilit);
  y.bekleyen = std::move(istek);
  return !std::exchange(y.isci_var, true);
}

void not_yazici_yurut(const std::shared_ptr<NotYazici>& y) {
  for (;;) {
    std::optional<KayitIstegi> istek;
    std::unique_ptr<BelgeAnligi> anlik;
    {
      std::lock_guard kilit(y->kilit);
      if (!y->bekleyen) {
        y->isci_var = false;
        y->bitti.notify_all();
        return;
      }
      istek = std::exchange(y->bekleyen, std::nullopt);
      anlik = std::move(y->anlik);
      y->yaziyor = true;
    }
    const KayitSonucu sonuc = istegi_yaz(*istek, anlik);
    sonucu_sakla(*y, sonuc, std::move(anlik));
    ekrani_yenile();
  }
}

void not_yazici_bitir(NotYazici& y, std::optional<KayitIstegi> istek) {
  std::optional<KayitIstegi> yazilacak;
  // Kept no longer: freed on this thread at the end, after the last write.
  std::unique_ptr<BelgeAnligi> anlik;
  {
    std::unique_lock kilit(y.kilit);
    if (istek) y.bekleyen = std::move(istek);
    // The write under way holds an older copy: the newer one goes to the file after it.
    y.bitti.wait(kilit, [&] { return !y.yaziyor; });
    yazilacak = std::exchange(y.bekleyen, std::nullopt);
    anlik = std::move(y.anlik);
    if (!yazilacak) return;
    y.yaziyor = true;
  }
  sonucu_sakla(y, istegi_yaz(*yazilacak, anlik), nullptr);
}

std::vector<KayitSonucu> kayit_sonuclari_al(NotYazici& y) {
  std::lock_guard kilit(y.kilit);
  return std::exchange(y.sonuclar, {});
}

bool not_yazici_bos_mu(NotYazici& y) {
  std::lock_guard kilit(y.kilit);
  return !y.bekleyen && !y.yaziyor && y.sonuclar.empty();
}
