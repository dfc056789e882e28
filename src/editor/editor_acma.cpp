#include "editor/editor_acma.h"

#include <memory>

#include "belge/belge_dosyasi.h"
#include "depo/not_listesi.h"
#include "editor/arac_ayari.h"
#include "editor/editor_servisleri.h"
#include "editor/kaydetme.h"

std::optional<EditorDurumu> editor_ac(Depo& depo, std::string_view kimlik) {
  std::optional<NotKaydi> kayit = not_kaydi_bul(depo, kimlik);
  if (!kayit) return std::nullopt;
  auto belge = std::make_shared<PaylasilanBelge>();
  belge->belge = belge_yukle(depo.klasor, kayit->kimlik);
  const AracAyari ayar = arac_ayari_coz(ayar_metni_oku(depo, "arac"));

  std::optional<EditorDurumu> e(std::in_place);
  e->tuval = tuval_olustur(kayit->zemin, ayar.arac);
  e->not_kaydi = std::move(*kayit);
  e->son_degisiklik_zamani = editor_servisleri().saat();
  e->kayitli_sayac = e->gorulen_sayac = belge->belge.degisiklik_sayaci;
  e->belge = std::move(belge);
  e->kalinlik_adimi = ayar.kalinlik_adimi;
  e->kalem_rengi = ayar.kalem_rengi;
  e->fosfor_rengi = ayar.fosfor_rengi;
  e->son_sekil = ayar.son_sekil;
  return e;
}

void editor_kapat(EditorDurumu& e, Depo& depo) {
  if (e.ortak_durum) {
    ortak_durdur(*e.ortak_durum);
    e.ortak_durum.reset();
  }
  acik_notu_kaydet(e, depo);
  arac_ayari_kaydet(e, depo);
  std::lock_guard kilit(e.belge->kilit);
  e.belge->belge.imlecler.clear();
}
