#include "editor/kaydetme.h"

#include <algorithm>
#include <limits>
#include <string>

#include "arayuz/durum_mesaji.h"
#include "editor/editor_servisleri.h"
#include "tuval/tuval_girdisi.h"
#include "tuval/tuval_karesi.h"

namespace {

// Differs from every counter a document reaches: unsaved, to be saved at the next allowed moment.
constexpr uint64_t KAYDEDILMEDI = std::numeric_limits<uint64_t>::max();

uint64_t sayaci_oku(const EditorDurumu& e) {
  std::lock_guard kilit(e.belge->kilit);
  return e.belge->belge.degisiklik_sayaci;
}

// The ask for the state the counter `sayac` names; the note is counted as saved from here on.
KayitIstegi istek_olustur(EditorDurumu& e, Depo& depo, uint64_t sayac) {
  e.kayitli_sayac = sayac;
  return KayitIstegi{e.belge, &depo, depo.klasor, e.not_kaydi.kimlik, sayac};
}

void basarisiz_kayit(EditorDurumu& e, const KayitSonucu& s) {
  // Still unsaved, unless a newer save was asked for since: the quiet time starts again, so the
  // retry does not run every frame.
  if (e.kayitli_sayac == s.istenen) e.kayitli_sayac = KAYDEDILMEDI;
  e.son_degisiklik_zamani = editor_servisleri().saat();
  e.kayit_bildirilecek = false;
  // While leaving waits, the editor's question says it (editor_pencereleri.h), not the toast.
  if (e.cikis)
    e.cikis->hata = s.hata.message();
  else
    kaydedilemedi_goster(s.hata);
}

// Everything is written: the counter is the one saved, and the writer has nothing left.
bool kaydedildi_mi(EditorDurumu& e) {
  return not_yazici_bos_mu(*e.yazici) && sayaci_oku(e) == e.kayitli_sayac;
}

// A gesture the canvas will see no release of, as when it loses its input: panning stops, a tool
// gesture keeps what it drew so far as one undoable action.
void hareketi_bitir(EditorDurumu& e) {
  if (e.tuval.durum == IsaretciDurumu::Bosta) return;
  std::lock_guard kilit(e.belge->kilit);
  TuvalCiktisi cikti;
  kesilen_hareketi_bitir(e.tuval, e.belge->belge, tuval_saati_ms(), cikti);
  if (cikti.secim_sayisi) e.secim_sayisi = *cikti.secim_sayisi;
}

}  // namespace

void kaydi_baslat(EditorDurumu& e, Depo& depo) {
  const uint64_t sayac = sayaci_oku(e);
  if (sayac == e.kayitli_sayac) return;
  if (kayit_istegi_koy(*e.yazici, istek_olustur(e, depo, sayac)))
    editor_servisleri().is_baslat([yazici = e.yazici] { not_yazici_yurut(yazici); });
}

bool kayit_sonuclarini_isle(EditorDurumu& e) {
  bool basarili = true;
  for (const KayitSonucu& s : kayit_sonuclari_al(*e.yazici)) {
    if (s.hata) {
      basarisiz_kayit(e, s);
      basarili = false;
      continue;
    }
    if (s.guncelleme) e.not_kaydi.guncelleme = *s.guncelleme;
    // The copy may be newer than the ask: the changes made in between are saved too.
    if (e.kayitli_sayac == s.istenen) e.kayitli_sayac = s.yazilan;
  }
  if (e.kayit_bildirilecek && not_yazici_bos_mu(*e.yazici)) {
    e.kayit_bildirilecek = false;
    durum_goster("Kaydedildi");
  }
  return basarili;
}

bool acik_notu_kaydet(EditorDurumu& e, Depo& depo) {
  // A failed earlier write makes the note unsaved again, so it is tried once more here.
  kayit_sonuclarini_isle(e);
  std::optional<KayitIstegi> istek;
  const uint64_t sayac = sayaci_oku(e);
  if (sayac != e.kayitli_sayac) istek = istek_olustur(e, depo, sayac);
  not_yazici_bitir(*e.yazici, std::move(istek));
  return kayit_sonuclarini_isle(e);
}

std::optional<KayitIstegi> kapanis_istegi(EditorDurumu& e, Depo& depo) {
  kayit_sonuclarini_isle(e);
  const uint64_t sayac = sayaci_oku(e);
  if (sayac == e.kayitli_sayac) return std::nullopt;
  return istek_olustur(e, depo, sayac);
}

void kaydet_ve_bildir(EditorDurumu& e, Depo& depo) {
  e.kayit_bildirilecek = true;
  kaydi_baslat(e, depo);
  kayit_sonuclarini_isle(e);
}

bool kaydedilecek_yok(const EditorDurumu& e) {
  return e.yukleme || e.okuma_hatasi || (e.cikis && e.cikis->kaydetmeden);
}

namespace {

// The first steps of leaving: the gesture ends, the dialogs close (as closing the note always
// did), and `cikis` is set anew, so an earlier failure is tried again.
void cikisi_baslat(EditorDurumu& e) {
  hareketi_bitir(e);
  e.yazi_penceresi.reset();
  e.adlandirma_penceresi.reset();
  e.hatirlatma_penceresi.reset();
  e.paylasim_penceresi.reset();
  e.cikis.emplace();
}

}  // namespace

bool cikisa_hazirla(EditorDurumu& e, Depo& depo) {
  if (kaydedilecek_yok(e)) return true;
  cikisi_baslat(e);
  kayit_sonuclarini_isle(e);
  e.cikis->hata.reset();
  kaydi_baslat(e, depo);
  return kaydedildi_mi(e);
}

bool kapanista_kaydet(EditorDurumu& e, Depo& depo) {
  if (kaydedilecek_yok(e)) return true;
  cikisi_baslat(e);
  return acik_notu_kaydet(e, depo) && kaydedildi_mi(e);
}

void cikisi_izle(EditorDurumu& e, Depo& depo, Komutlar& komutlar) {
  if (!e.cikis) return;
  if (e.cikis->kaydetmeden || kaydedildi_mi(e)) {
    e.cikis->hata.reset();
    komutlar.emplace_back(std::in_place_type<komut::ListeyeDon>);
    return;
  }
  // Items received meanwhile are saved too; after a failure the quiet time paces the retries.
  if (!e.cikis->hata && not_yazici_bos_mu(*e.yazici)) kaydi_baslat(e, depo);
}

void degisiklik_denetle(EditorDurumu& e, Depo& depo, ArayuzBaglami& ui,
                        std::chrono::steady_clock::time_point simdi) {
  kayit_sonuclarini_isle(e);
  const uint64_t sayac = sayaci_oku(e);
  if (sayac != e.gorulen_sayac) {
    e.gorulen_sayac = sayac;
    e.son_degisiklik_zamani = simdi;
  }
  if (sayac == e.kayitli_sayac) return;
  const auto gecen = simdi - e.son_degisiklik_zamani;
  if (gecen >= KAYIT_BEKLEMESI && e.tuval.durum == IsaretciDurumu::Bosta) {
    kaydi_baslat(e, depo);
    return;
  }
  const auto kalan = std::max<std::chrono::steady_clock::duration>(
      KAYIT_BEKLEMESI - gecen, std::chrono::steady_clock::duration::zero());
  ui.yenile_sonra(std::chrono::ceil<std::chrono::milliseconds>(kalan) + KAYIT_PAYI);
}
