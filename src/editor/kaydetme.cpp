#include "editor/kaydetme.h"

#include <algorithm>
#include <string>

#include "arayuz/durum_mesaji.h"
#include "belge/belge_dosyasi.h"
#include "depo/not_listesi.h"
#include "editor/editor_servisleri.h"

namespace {

uint64_t sayaci_oku(const EditorDurumu& e) {
  std::lock_guard kilit(e.belge->kilit);
  return e.belge->belge.degisiklik_sayaci;
}

// The entry's update time, under the notes lock; the editor's copy follows when it was found.
void guncelleme_zamanini_yaz(EditorDurumu& e, Depo& depo) {
  const int64_t zaman = depo.saat();
  auto yazilan = not_kaydi_degistir(depo, e.not_kaydi.kimlik,
                                    [zaman](NotKaydi& k) { k.guncelleme = zaman; });
  if (yazilan) e.not_kaydi.guncelleme = zaman;
}

}  // namespace

bool acik_notu_kaydet(EditorDurumu& e, Depo& depo) {
  std::error_code hata;
  {
    std::lock_guard kilit(e.belge->kilit);
    const uint64_t sayac = e.belge->belge.degisiklik_sayaci;
    if (sayac == e.kayitli_sayac) return true;
    hata = belge_dosyasi_yaz(depo.klasor, e.not_kaydi.kimlik, belge_json_yaz(e.belge->belge));
    if (!hata) e.kayitli_sayac = sayac;
  }
  if (hata) {
    // Still unsaved: the quiet time starts again, so the retry does not run every frame.
    e.son_degisiklik_zamani = editor_servisleri().saat();
    durum_goster("Kaydedilemedi: " + hata.message());
    return false;
  }
  guncelleme_zamanini_yaz(e, depo);
  return true;
}

void degisiklik_denetle(EditorDurumu& e, Depo& depo, ArayuzBaglami& ui,
                        std::chrono::steady_clock::time_point simdi) {
  const uint64_t sayac = sayaci_oku(e);
  if (sayac != e.gorulen_sayac) {
    e.gorulen_sayac = sayac;
    e.son_degisiklik_zamani = simdi;
  }
  if (sayac == e.kayitli_sayac) return;
  const auto gecen = simdi - e.son_degisiklik_zamani;
  if (gecen >= KAYIT_BEKLEMESI && e.tuval.durum == IsaretciDurumu::Bosta) {
    if (!acik_notu_kaydet(e, depo)) ui.yenile_sonra(KAYIT_BEKLEMESI + KAYIT_PAYI);
    return;
  }
  const auto kalan = std::max<std::chrono::steady_clock::duration>(
      KAYIT_BEKLEMESI - gecen, std::chrono::steady_clock::duration::zero());
  ui.yenile_sonra(std::chrono::ceil<std::chrono::milliseconds>(kalan) + KAYIT_PAYI);
}
