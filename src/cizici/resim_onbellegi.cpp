#include "cizici/resim_onbellegi.h"

#include <algorithm>
#include <string_view>

#include "cizici/kodlayicilar.h"
#include "cizici/resim_sigdir.h"
#include "model/taban64.h"

namespace {

using Girdiler = std::unordered_multimap<size_t, ResimOnbellegi::Girdi>;

// Bookkeeping per entry besides its pixels and text: bounds the number of small entries too.
constexpr size_t GIRDI_PAYI = 256;

size_t girdi_bedeli(const ResimOnbellegi::Girdi& g) {
  return GIRDI_PAYI + g.metin->size() +
         (g.resim ? g.resim->pikseller.size() * sizeof(uint32_t) : 0);
}

Girdiler::iterator girdi_bul(Girdiler& girdiler, size_t anahtar, const std::string& metin) {
  auto [bas, son] = girdiler.equal_range(anahtar);
  for (auto it = bas; it != son; ++it)
    if (*it->second.metin == metin) return it;
  return girdiler.end();
}

// Drops finished entries other than `tutulan`, least recently asked for first, until the rest fit.
void butceye_indir(ResimOnbellegi& o, const ResimOnbellegi::Girdi* tutulan) {
  while (o.bayt > o.butce) {
    auto eski = o.girdiler.end();
    for (auto it = o.girdiler.begin(); it != o.girdiler.end(); ++it)
      if (!it->second.cozuluyor && &it->second != tutulan &&
          (eski == o.girdiler.end() || it->second.son_kullanim < eski->second.son_kullanim))
        eski = it;
    if (eski == o.girdiler.end()) return;
    o.bayt -= girdi_bedeli(eski->second);
    o.girdiler.erase(eski);
  }
}

// The decoding of this thread's entry ended: with a picture (or null) it becomes a finished
// entry; given up, it is removed for another thread to decode.
OrtakResim girdiyi_bitir(ResimOnbellegi& o, size_t anahtar, const GorselVeri& metin,
                         std::optional<OrtakResim> sonuc) {
  auto it = girdi_bul(o.girdiler, anahtar, *metin);
  o.kosul.notify_all();
  if (!sonuc) {
    o.girdiler.erase(it);
    return nullptr;
  }
  ResimOnbellegi::Girdi& g = it->second;
  g.resim = std::move(*sonuc);
  g.cozuluyor = false;
  g.son_kullanim = ++o.saat;
  o.bayt += girdi_bedeli(g);
  butceye_indir(o, &g);
  return g.resim;
}

}  // namespace

OrtakResim onbellekten_coz(ResimOnbellegi& o, const GorselVeri& metin,
                           const VazgecmeIsareti* vazgecildi) {
  if (!metin) return nullptr;
  const size_t anahtar = std::hash<std::string_view>{}(*metin);
  std::unique_lock kilit(o.kilit);
  for (auto it = girdi_bul(o.girdiler, anahtar, *metin); it != o.girdiler.end();
       it = girdi_bul(o.girdiler, anahtar, *metin)) {
    if (!it->second.cozuluyor) {
      it->second.son_kullanim = ++o.saat;
      return it->second.resim;
    }
    ++o.bekleyen;
    o.kosul.wait(kilit);  // another thread decodes it; its entry may be gone when we wake
    --o.bekleyen;
  }
  o.girdiler.emplace(anahtar, ResimOnbellegi::Girdi{metin, nullptr, true, 0});
  kilit.unlock();
  std::optional<OrtakResim> sonuc;
  try {
    sonuc = o.coz(*metin, vazgecildi);
  } catch (...) {  // out of memory: nothing is known about the picture
  }
  kilit.lock();
  return girdiyi_bitir(o, anahtar, metin, std::move(sonuc));
}

ResimOnbellegi& ortak_resim_onbellegi() {
  static ResimOnbellegi* o = [] {
    auto* yeni = new ResimOnbellegi;
    yeni->coz = resim_metni_coz;
    return yeni;
  }();
  return *o;
}

// A picture item is drawn from at most what the program itself makes of a picture: one from a
// file or the clipboard is fitted to SIGDIRMA_ILK_KENAR on its longer side before it becomes an
// item. A larger one (a hand edit, a peer's item) is reduced to that once decoded, so a renderer
// context keeps at most 10 MB of pixels for it.
std::optional<OrtakResim> resim_metni_coz(const std::string& metin,
                                          const VazgecmeIsareti* vazgecildi) {
  auto baytlar = taban64_coz(metin);
  if (!baytlar) return OrtakResim{};
  auto resim = resim_coz(*baytlar, RESIM_EN_COK_BAYT, vazgecildi);
  if (!resim && resim.hata() == ResimHatasi::Vazgecildi) return std::nullopt;
  if (!resim) return OrtakResim{};
  std::optional<PikselHaritasi> harita;
  if (std::max(resim->genislik, resim->yukseklik) <= SIGDIRMA_ILK_KENAR) {
    harita = rgba_resmini_carp(*resim);
  } else {
    if (vazgecildi && vazgecildi->load()) return std::nullopt;  // before the resampling
    const ResimBoyutu boy =
        sigdirma_boyutu_hesapla(resim->genislik, resim->yukseklik, SIGDIRMA_ILK_KENAR);
    if (auto kucuk = resim_yeniden_ornekle(*resim, boy.genislik, boy.yukseklik))
      harita = rgba_resmini_carp(*kucuk);
  }
  if (!harita) return OrtakResim{};
  return std::make_shared<const PikselHaritasi>(std::move(*harita));
}

OrtakResim gorsel_coz(const GorselVeri& gorsel, const VazgecmeIsareti* vazgecildi) {
  return onbellekten_coz(ortak_resim_onbellegi(), gorsel, vazgecildi);
}

OrtakResim resim_ogesi_coz(const std::string& metin) {
  return gorsel_coz(gorsel_veri_olustur(metin));
}
