#include "editor/not_yazici.h"

#include <utility>

#include "arayuz/arayuz_baglami.h"
#include "belge/belge_dosyasi.h"
#include "depo/not_dosyasi_kilidi.h"
#include "depo/not_listesi.h"

namespace {

// The document as it stands, as far as its file holds it, under the document lock.
Belge kayit_anligi(PaylasilanBelge& pb, uint64_t& sayac) {
  Belge anlik;
  std::lock_guard kilit(pb.kilit);
  anlik.ogeler = pb.belge.ogeler;
  anlik.kirli = pb.belge.kirli;
  anlik.seq = pb.belge.seq;
  sayac = pb.belge.degisiklik_sayaci;
  return anlik;
}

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
std::error_code dosyayi_yaz(const KayitIstegi& istek, uint64_t& sayac) {
  const NotDosyasiKilidi kilit = not_dosyasi_kilitle(*istek.depo, istek.kimlik);
  const std::string metin = belge_json_yaz(kayit_anligi(*istek.belge, sayac));
  return belge_dosyasi_yaz(istek.klasor, istek.kimlik, metin);
}

// Copies, builds and writes without holding the writer's lock; the copy ends here too, so its
// items are freed on the thread that wrote them.
KayitSonucu istegi_yaz(const KayitIstegi& istek) {
  KayitSonucu sonuc;
  sonuc.istenen = istek.sayac;
  sonuc.hata = dosyayi_yaz(istek, sonuc.yazilan);
  if (!sonuc.hata) sonuc.guncelleme = guncelleme_zamanini_yaz(*istek.depo, istek.kimlik);
  return sonuc;
}

void sonucu_sakla(NotYazici& y, const KayitSonucu& sonuc) {
  std::lock_guard kilit(y.kilit);
  y.yaziyor = false;
  y.sonuclar.push_back(sonuc);
  y.bitti.notify_all();
}

}  // namespace

bool kayit_istegi_koy(NotYazici& y, KayitIstegi istek) {
  std::lock_guard kilit(y.kilit);
  y.bekleyen = std::move(istek);
  return !std::exchange(y.isci_var, true);
}

void not_yazici_yurut(const std::shared_ptr<NotYazici>& y) {
  for (;;) {
    std::optional<KayitIstegi> istek;
    {
      std::lock_guard kilit(y->kilit);
      if (!y->bekleyen) {
        y->isci_var = false;
        y->bitti.notify_all();
        return;
      }
      istek = std::exchange(y->bekleyen, std::nullopt);
      y->yaziyor = true;
    }
    sonucu_sakla(*y, istegi_yaz(*istek));
    ekrani_yenile();
  }
}

void not_yazici_bitir(NotYazici& y, std::optional<KayitIstegi> istek) {
  std::optional<KayitIstegi> yazilacak;
  {
    std::unique_lock kilit(y.kilit);
    if (istek) y.bekleyen = std::move(istek);
    // The write under way holds an older copy: the newer one goes to the file after it.
    y.bitti.wait(kilit, [&] { return !y.yaziyor; });
    yazilacak = std::exchange(y.bekleyen, std::nullopt);
    if (!yazilacak) return;
    y.yaziyor = true;
  }
  sonucu_sakla(y, istegi_yaz(*yazilacak));
}

std::vector<KayitSonucu> kayit_sonuclari_al(NotYazici& y) {
  std::lock_guard kilit(y.kilit);
  return std::exchange(y.sonuclar, {});
}

bool not_yazici_bos_mu(NotYazici& y) {
  std::lock_guard kilit(y.kilit);
  return !y.bekleyen && !y.yaziyor && y.sonuclar.empty();
}
