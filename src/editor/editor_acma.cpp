#include "editor/editor_acma.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "belge/belge_dosyasi.h"
#include "depo/not_listesi.h"
#include "depo/not_yolu.h"
#include "editor/arac_ayari.h"
#include "editor/editor_servisleri.h"
#include "editor/kaydetme.h"
#include "model/oge_geometri.h"

namespace {

// Small, missing or unreadable files load at once; so does an id that names no file.
bool aninda_yuklenir(const Depo& depo, const std::string& kimlik) {
  const auto yol = not_dosyasi_yolu(depo.klasor, kimlik);
  if (!yol) return true;
  std::error_code hata;
  const uintmax_t boyut = std::filesystem::file_size(*yol, hata);
  return hata || boyut <= ANINDA_YUKLEME_SINIRI;
}

YuvaTutamagi<Belge> yuklemeyi_baslat(const Depo& depo, const std::string& kimlik) {
  auto yuva = sonuc_yuvasi_olustur<Belge>();
  editor_servisleri().is_baslat([yuva, klasor = depo.klasor, kimlik] {
    Belge belge = belge_yukle(klasor, kimlik);
    // The first frame fits the view to every item's bounds; computed here, they travel cached
    // with the items and that frame does not walk every point of a big note.
    for (const auto& [oge_kimligi, oge] : belge.ogeler) (void)sinirlar_al(oge);
    sonucu_koy(yuva, std::move(belge));
  });
  return yuva;
}

}  // namespace

std::optional<EditorDurumu> editor_ac(Depo& depo, std::string_view kimlik) {
  std::optional<NotKaydi> kayit = not_kaydi_bul(depo, kimlik);
  if (!kayit) return std::nullopt;
  const AracAyari ayar = arac_ayari_coz(ayar_metni_oku(depo, "arac"));

  std::optional<EditorDurumu> e(std::in_place);
  e->belge = std::make_shared<PaylasilanBelge>();
  if (aninda_yuklenir(depo, kayit->kimlik)) {
    e->belge->belge = belge_yukle(depo.klasor, kayit->kimlik);
  } else {
    e->yukleme = yuklemeyi_baslat(depo, kayit->kimlik);
  }
  e->tuval = tuval_olustur(kayit->zemin, ayar.arac);
  e->not_kaydi = std::move(*kayit);
  e->son_degisiklik_zamani = e->yukleme_baslangici = editor_servisleri().saat();
  e->kayitli_sayac = e->gorulen_sayac = e->belge->belge.degisiklik_sayaci;
  e->kalinlik_adimi = ayar.kalinlik_adimi;
  e->kalem_rengi = ayar.kalem_rengi;
  e->fosfor_rengi = ayar.fosfor_rengi;
  e->son_sekil = ayar.son_sekil;
  return e;
}

bool yuklenen_belgeyi_al(EditorDurumu& e) {
  if (!e.yukleme) return true;
  std::optional<Belge> belge = is_sonucu_al(*e.yukleme);
  if (!belge) return false;
  e.yukleme.reset();
  // Nothing else holds the document yet: the collaboration starts once the note has loaded.
  std::lock_guard kilit(e.belge->kilit);
  const uint64_t onceki = e.belge->belge.degisiklik_sayaci;
  e.belge->belge = std::move(*belge);
  // The canvas keys its cache on the counter: the loaded note must never look like the empty
  // placeholder it replaces (an empty note file starts at the same count).
  uint64_t& sayac = e.belge->belge.degisiklik_sayaci;
  if (sayac <= onceki) sayac = onceki + 1;
  e.kayitli_sayac = e.gorulen_sayac = e.belge->belge.degisiklik_sayaci;
  e.son_degisiklik_zamani = editor_servisleri().saat();
  return true;
}

void editor_kapat(EditorDurumu& e, Depo& depo) {
  if (e.ortak_durum) {
    ortak_durdur(*e.ortak_durum);
    e.ortak_durum.reset();
  }
  // A note still loading holds nothing of the user's; its empty document must not replace the file.
  if (e.yukleme)
    e.yukleme.reset();
  else
    acik_notu_kaydet(e, depo);
  arac_ayari_kaydet(e, depo);
  std::lock_guard kilit(e.belge->kilit);
  e.belge->belge.imlecler.clear();
}
