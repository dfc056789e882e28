#include "editor/editor_acma.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>
#include <string>
#include <utility>

#include "arayuz/durum_mesaji.h"
#include "belge/belge_dosyasi.h"
#include "hesap/anahtarlik_durumu.h"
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

// The notes whose closing jobs still run, one entry per job. Process-wide and never destroyed:
// the jobs are detached.
struct Kapanislar {
  std::mutex kilit;
  std::condition_variable bitti;
  std::vector<std::string> notlar;
};

Kapanislar& kapanislar() {
  static Kapanislar& k = *new Kapanislar;
  return k;
}

YuvaTutamagi<BelgeOkumasi> yuklemeyi_baslat(const Depo& depo, const std::string& kimlik) {
  auto yuva = sonuc_yuvasi_olustur<BelgeOkumasi>();
  const bool kapaniyor = not_kapaniyor_mu(kimlik);
  editor_servisleri().is_baslat([yuva, klasor = depo.klasor, kimlik, kapaniyor] {
    // A note opened again while its closing still writes is read once the write has ended.
    if (kapaniyor) kapanan_notlari_bekle(kimlik);
    BelgeOkumasi belge = belge_oku(klasor, kimlik);
    // The first frame fits the view to every item's bounds; computed here, they travel cached
    // with the items and that frame does not walk every point of a big note.
    if (belge)
      for (const auto& [oge_kimligi, oge] : belge->ogeler) (void)sinirlar_al(oge);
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
  // A note whose closing still writes loads through the worker, which waits for the write.
  if (aninda_yuklenir(depo, kayit->kimlik) && !not_kapaniyor_mu(kayit->kimlik)) {
    BelgeOkumasi belge = belge_oku(depo.klasor, kayit->kimlik);
    if (belge)
      e->belge->belge = std::move(*belge);
    else
      e->okuma_hatasi = belge.hata();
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
  if (e.okuma_hatasi) return false;
  if (!e.yukleme) return true;
  std::optional<BelgeOkumasi> okuma = is_sonucu_al(*e.yukleme);
  if (!okuma) return false;
  e.yukleme.reset();
  if (!*okuma) {
    e.okuma_hatasi = okuma->hata();
    return false;
  }
  // Nothing else holds the document yet: the collaboration starts once the note has loaded.
  std::lock_guard kilit(e.belge->kilit);
  const uint64_t onceki = e.belge->belge.degisiklik_sayaci;
  e.belge->belge = std::move(**okuma);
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
  // A note still loading, or whose file cannot be read, holds nothing of the user's: its empty
  // document must not replace the file. Nor is anything written when the user chose to leave
  // without saving.
  std::optional<KayitIstegi> istek;
  if (!kaydedilecek_yok(e)) istek = kapanis_istegi(e, depo);
  e.yukleme.reset();
  arac_ayari_kaydet(e, depo);
  {
    std::lock_guard kilit(e.belge->kilit);
    e.belge->belge.imlecler.clear();
  }
  const std::string kimlik = e.not_kaydi.kimlik;
  {
    Kapanislar& k = kapanislar();
    std::lock_guard kilit(k.kilit);
    k.notlar.push_back(kimlik);
  }
  editor_servisleri().is_baslat([yazici = e.yazici, belge = std::move(e.belge),
                                 istek = std::move(istek), kimlik]() mutable {
    not_yazici_bitir(*yazici, std::move(istek));
    bool yazildi = false;
    for (const KayitSonucu& s : kayit_sonuclari_al(*yazici)) {
      if (s.hata)
        kaydedilemedi_goster(s.hata);
      else
        yazildi = true;
    }
    if (yazildi) {
      // The list reloads on this counter: it shows the note's new update time and thumbnail.
      AnahtarlikDurumu& a = anahtarlik_durumu();
      std::lock_guard kilit(a.kilit);
      ++a.esitleme_sayaci;
    }
    // The document goes here, off the frame loop: a big note takes a while to free.
    belge.reset();
    yazici.reset();
    Kapanislar& k = kapanislar();
    {
      std::lock_guard kilit(k.kilit);
      k.notlar.erase(std::find(k.notlar.begin(), k.notlar.end(), kimlik));
    }
    k.bitti.notify_all();
    ekrani_yenile();
  });
}

void kapanan_notlari_bekle(std::optional<std::string_view> kimlik) {
  Kapanislar& k = kapanislar();
  std::unique_lock kilit(k.kilit);
  k.bitti.wait(kilit, [&] {
    return kimlik ? std::find(k.notlar.begin(), k.notlar.end(), *kimlik) == k.notlar.end()
                  : k.notlar.empty();
  });
}

bool not_kapaniyor_mu(std::string_view kimlik) {
  Kapanislar& k = kapanislar();
  std::lock_guard kilit(k.kilit);
  return std::find(k.notlar.begin(), k.notlar.end(), kimlik) != k.notlar.end();
}
