#include "ortak/ortak_durum.h"

#include <utility>

namespace {

void yenile(const OrtakDurum& ortak) {
  if (ortak.arayuz) ortak.arayuz();
}

}  // namespace

void baglanti_durumu_yaz(OrtakDurum& ortak, BaglantiDurumu yeni_durum,
                         std::optional<std::string> yeni_mesaj) {
  {
    std::lock_guard kilit(ortak.durum_kilidi);
    DurumBlogu& d = ortak.durum_blogu;
    if (yeni_durum == BaglantiDurumu::Bagli && !yeni_mesaj && d.ret_nedeni) {
      yeni_durum = BaglantiDurumu::Kopuk;
      yeni_mesaj = d.ret_nedeni;
    }
    if (d.baglanti == yeni_durum && d.mesaj == yeni_mesaj) return;
    d.baglanti = yeni_durum;
    d.mesaj = std::move(yeni_mesaj);
  }
  yenile(ortak);
}

void gelen_ret_yaz(OrtakDurum& ortak, std::string neden) {
  {
    std::lock_guard kilit(ortak.durum_kilidi);
    DurumBlogu& d = ortak.durum_blogu;
    if (d.baglanti == BaglantiDurumu::Kapali) return;  // nothing writes the status after Kapali
    if (d.ret_nedeni == neden && d.baglanti == BaglantiDurumu::Kopuk && d.mesaj == neden) return;
    d.baglanti = BaglantiDurumu::Kopuk;
    d.mesaj = neden;
    d.ret_nedeni = std::move(neden);
  }
  yenile(ortak);
}

void uzak_imlecler_temizle(OrtakDurum& ortak) {
  {
    std::lock_guard kilit(ortak.belge->kilit);
    if (ortak.belge->belge.imlecler.empty()) return;
    ortak.belge->belge.imlecler.clear();
  }
  yenile(ortak);
}

void kirli_kimlikler_geri_ekle(OrtakDurum& ortak, std::vector<std::string> kimlikler) {
  if (kimlikler.empty()) return;
  std::lock_guard kilit(ortak.belge->kilit);
  Belge& b = ortak.belge->belge;
  bool eklendi = false;
  for (std::string& k : kimlikler) eklendi |= b.kirli.insert(std::move(k)).second;
  // A save may have run since the ids left the set; the next one must record them again.
  if (eklendi) ++b.degisiklik_sayaci;
}

DurumBlogu durum_blogu_oku(OrtakDurum& ortak) {
  std::lock_guard kilit(ortak.durum_kilidi);
  return ortak.durum_blogu;
}

void ortak_durdur(OrtakDurum& ortak) { ortak.durdur.exchange(true); }
