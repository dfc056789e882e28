// Taking a finished picture job into the note.
#include <algorithm>
#include <cmath>

#include "arayuz/durum_mesaji.h"
#include "editor/arac_ayari.h"
#include "editor/editor_karesi.h"
#include "model/kimlik.h"

namespace {

constexpr float RESIM_PAYI = 0.7f;      // share of the visible width and height at most
constexpr float RESIM_EN_KUCUK_KENAR = 8;  // world units

bool secim_donusumu_suruyor(const Tuval& t) {
  return t.durum == IsaretciDurumu::Hareket && t.hareket_araci == Arac::SEC;
}

}  // namespace

Oge resim_ogesi_olustur(const Tuval& t, const SigdirilmisResim& resim, std::string kimlik) {
  const float w = static_cast<float>(resim.genislik);
  const float h = static_cast<float>(resim.yukseklik);
  const float z = t.yakinlik;
  const float gen = kutu_genisligi(t.alan);
  const float yuk = std::max(kutu_yuksekligi(t.alan) - t.ust_bosluk - t.alt_bosluk, 1.0f);
  const Konum merkez = (Konum{gen / 2, t.ust_bosluk + yuk / 2} - t.kaydirma) / z;
  // fmin takes the number when one side is NaN.
  float olcek = std::fmin(RESIM_PAYI * gen / z / std::max(w, 1.0f),
                          RESIM_PAYI * yuk / z / std::max(h, 1.0f));
  olcek = std::fmin(olcek, 1.0f);
  const float yx = std::fmax(olcek * w, RESIM_EN_KUCUK_KENAR) / 2;
  const float yy = std::fmax(olcek * h, RESIM_EN_KUCUK_KENAR) / 2;
  Oge oge = oge_olustur(std::move(kimlik), OgeTuru::Resim, 0, 1,
                        nokta_listesi_olustur({merkez.x - yx, merkez.y - yy, 1, merkez.x + yx,
                                               merkez.y + yy, 1}),
                        {});
  oge.gorsel = gorsel_veri_olustur(resim.gorsel);
  return oge;
}

bool resim_isini_al(EditorDurumu& e, Depo& depo, TuvalCiktisi& cikti) {
  if (!e.resim_isi) return true;
  // Replacing the selection now would hand the running transform the new picture instead.
  if (secim_donusumu_suruyor(e.tuval)) return false;
  std::optional<ResimIsiSonucu> sonuc = is_sonucu_al(*e.resim_isi);
  if (!sonuc) return true;
  e.resim_isi.reset();
  if (!*sonuc) {
    if (!sonuc->hata().empty()) durum_goster(sonuc->hata());  // empty: nothing to say
    return true;
  }
  if (e.tuval.durum == IsaretciDurumu::Bosta) arac_sec(e, Arac::SEC, cikti, depo);
  std::lock_guard kilit(e.belge->kilit);
  Oge oge = resim_ogesi_olustur(e.tuval, **sonuc, kimlik_uret());
  e.tuval.secim = {oge.kimlik};
  eylem_uygula(e.belge->belge, {OgeDegisimi{std::nullopt, std::move(oge)}});
  cikti.secim_sayisi = 1;
  return true;
}
