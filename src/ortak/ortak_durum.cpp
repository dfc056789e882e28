/*
 * Writes the collaboration's status block, dirty set and remote cursors, each under its own lock,
 * and asks for a repaint only after the lock is released and only when something changed. Status
 * writes go through durumu_koy, which keeps the order of precedence: a room that turned the user
 * away is final, and a plain Bagli shows as Kopuk while the room refuses items as full (that
 * message first) or received items were refused.
 */
#include "ortak/ortak_durum.h"

#include <utility>

namespace {

void yenile(const OrtakDurum& ortak) {
  if (ortak.arayuz) ortak.arayuz();
}

// Caller holds the status lock. True when something changed.
bool durumu_koy(DurumBlogu& d, BaglantiDurumu yeni_durum, std::optional<std::string> yeni_mesaj) {
  if (d.erisim_yok) return false;  // final, like Kapali
  if (yeni_durum == BaglantiDurumu::Bagli && !yeni_mesaj) {
    // Connected, but what the user draws does not reach the others: say why.
    if (d.dolu) {
      yeni_durum = BaglantiDurumu::Kopuk;
      yeni_mesaj = d.dolu_mesaji;
    } else if (d.ret_nedeni) {
      yeni_durum = BaglantiDurumu::Kopuk;
      yeni_mesaj = d.ret_nedeni;
    }
  }
  // Example: Bagli with no message while `dolu` is set becomes Kopuk with `dolu_mesaji`; if that
  // is already shown, nothing changes and no repaint is asked for.
  if (d.baglanti == yeni_durum && d.mesaj == yeni_mesaj) return false;
  d.baglanti = yeni_durum;
  d.mesaj = std::move(yeni_mesaj);
  return true;
}

}  // namespace

void baglanti_durumu_yaz(OrtakDurum& ortak, BaglantiDurumu yeni_durum,
                         std::optional<std::string> yeni_mesaj) {
  bool degisti = false;
  {
    std::lock_guard kilit(ortak.durum_kilidi);
    degisti = durumu_koy(ortak.durum_blogu, yeni_durum, std::move(yeni_mesaj));
  }
  if (degisti) yenile(ortak);
}

void dolu_durumu_yaz(OrtakDurum& ortak, bool dolu, std::string mesaj) {
  bool degisti = false;
  {
    std::lock_guard kilit(ortak.durum_kilidi);
    DurumBlogu& d = ortak.durum_blogu;
    // Both are computed before `dolu` is overwritten: clearing it returns to Bagli only when the
    // full message was what the status showed, not some other failure.
    const bool ayni = d.dolu == dolu && (!dolu || d.dolu_mesaji == mesaj);
    const bool eski_gosteriliyor = d.dolu && d.mesaj == d.dolu_mesaji;
    d.dolu = dolu;
    if (dolu) d.dolu_mesaji = std::move(mesaj);
    // The flag and message are kept even when the status is not touched, so a later Bagli still
    // shows them.
    if (ayni || d.baglanti == BaglantiDurumu::Kapali) return;
    if (dolu) {
      degisti = durumu_koy(d, BaglantiDurumu::Kopuk, d.dolu_mesaji);
    } else if (eski_gosteriliyor) {
      // Goes through durumu_koy so a standing `ret_nedeni` still turns this Bagli into Kopuk.
      degisti = durumu_koy(d, BaglantiDurumu::Bagli, std::nullopt);
    }
  }
  if (degisti) yenile(ortak);
}

void erisim_yok_yaz(OrtakDurum& ortak) {
  // The atomic flag is set even when the status is Kapali or already final, so senders stop
  // regardless.
  ortak.erisim_yok.store(true);
  {
    std::lock_guard kilit(ortak.durum_kilidi);
    DurumBlogu& d = ortak.durum_blogu;
    if (d.erisim_yok || d.baglanti == BaglantiDurumu::Kapali) return;
    d.erisim_yok = true;
    d.baglanti = BaglantiDurumu::Kopuk;
    d.mesaj = ERISIM_YOK_MESAJI;
  }
  yenile(ortak);
}

void gelen_ret_yaz(OrtakDurum& ortak, std::string neden) {
  {
    std::lock_guard kilit(ortak.durum_kilidi);
    DurumBlogu& d = ortak.durum_blogu;
    // Nothing writes the status after Kapali; a room that turned the user away says only that.
    if (d.baglanti == BaglantiDurumu::Kapali || d.erisim_yok) return;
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
  // Only ids not already present count, so re-adding ids already in the set leaves the counter
  // alone.
  for (std::string& k : kimlikler) eklendi |= b.kirli.insert(std::move(k)).second;
  // A save may have run since the ids left the set; the next one must record them again.
  if (eklendi) ++b.degisiklik_sayaci;
}

DurumBlogu durum_blogu_oku(OrtakDurum& ortak) {
  std::lock_guard kilit(ortak.durum_kilidi);
  return ortak.durum_blogu;
}

void ortak_durdur(OrtakDurum& ortak) { ortak.durdur.exchange(true); }
