#include "liste/kucuk_resim.h"

#include <malloc.h>

#include <thread>

#include "belge/belge.h"
#include "belge/belge_dosyasi.h"
#include "cizici/not_resmi.h"

namespace {

bool is_suruyor(const KucukResimIsi& is) {
  std::lock_guard kilit(is.yuva->kilit);
  return !is.yuva->deger.has_value();
}

// The job's result becomes the note's picture, replacing (and releasing) an older one.
std::optional<Doku> sonucu_yerlestir(KucukResimler& k, const std::string& kimlik,
                                     const KucukResimIsi& is, const KucukResimSonucu& sonuc) {
  std::optional<Doku> doku;
  if (sonuc.rgba) doku = k.ortam.doku_yap(*sonuc.rgba);
  auto eski = k.resimler.find(kimlik);
  if (eski != k.resimler.end() && eski->second.doku) k.ortam.doku_birak(*eski->second.doku);
  k.resimler[kimlik] = KucukResim{is.guncelleme, is.koyu, doku};
  return doku;
}

}  // namespace

KucukResimOrtami varsayilan_kucuk_resim_ortami() {
  KucukResimOrtami o;
  o.is_baslat = [](NotKaydi kayit, std::shared_ptr<Depo> depo, bool koyu,
                   YuvaTutamagi<KucukResimSonucu> yuva) {
    std::thread(kucuk_resim_isi, std::move(kayit), std::move(depo), koyu, std::move(yuva))
        .detach();
  };
  o.doku_yap = [](std::span<const uint8_t> rgba) {
    return doku_olustur(rgba, KUCUK_RESIM_GENISLIGI, KUCUK_RESIM_YUKSEKLIGI);
  };
  o.doku_birak = [](Doku& d) { doku_sil(d); };
  return o;
}

size_t calisan_is_sayisi(const KucukResimler& k) {
  size_t n = 0;
  for (const auto& [kimlik, is] : k.isler) n += is_suruyor(is) ? 1 : 0;
  return n;
}

std::optional<Doku> kucuk_resim_sec(KucukResimler& k, const NotKaydi& kayit,
                                    const std::shared_ptr<Depo>& depo, bool koyu) {
  auto eslesir = [&](int64_t guncelleme, bool tema) {
    return guncelleme == kayit.guncelleme && tema == koyu;
  };
  const auto r = k.resimler.find(kayit.kimlik);
  if (r != k.resimler.end() && eslesir(r->second.guncelleme, r->second.koyu)) return r->second.doku;
  const std::optional<Doku> eski = r != k.resimler.end() ? r->second.doku : std::nullopt;

  const auto j = k.isler.find(kayit.kimlik);
  if (j != k.isler.end() && eslesir(j->second.guncelleme, j->second.koyu)) {
    std::optional<KucukResimSonucu> sonuc = is_sonucu_al(*j->second.yuva);
    if (!sonuc) return eski;
    const KucukResimIsi is = std::move(j->second);
    k.isler.erase(j);
    return sonucu_yerlestir(k, kayit.kimlik, is, *sonuc);
  }
  // The note's own stale job is replaced whatever the count; a new one waits for a free place.
  if (j == k.isler.end() && calisan_is_sayisi(k) >= KUCUK_RESIM_IS_SINIRI) return eski;
  auto yuva = sonuc_yuvasi_olustur<KucukResimSonucu>();
  k.isler[kayit.kimlik] = KucukResimIsi{kayit.guncelleme, koyu, yuva};
  k.ortam.is_baslat(kayit, depo, koyu, std::move(yuva));
  return eski;
}

void kucuk_resmi_birak(KucukResimler& k, std::string_view kimlik) {
  const std::string anahtar(kimlik);
  if (auto r = k.resimler.find(anahtar); r != k.resimler.end()) {
    if (r->second.doku) k.ortam.doku_birak(*r->second.doku);
    k.resimler.erase(r);
  }
  k.isler.erase(anahtar);
}

std::vector<uint8_t> rgba_baytlari(const PikselHaritasi& harita) {
  std::vector<uint8_t> baytlar;
  baytlar.reserve(harita.pikseller.size() * 4);
  for (const uint32_t p : harita.pikseller) {
    baytlar.push_back(static_cast<uint8_t>(p >> 16));
    baytlar.push_back(static_cast<uint8_t>(p >> 8));
    baytlar.push_back(static_cast<uint8_t>(p));
    baytlar.push_back(static_cast<uint8_t>(p >> 24));
  }
  return baytlar;
}

std::optional<std::vector<uint8_t>> kucuk_resim_ciz(const std::filesystem::path& klasor,
                                                    const NotKaydi& kayit, bool koyu) {
  const Belge belge = belge_yukle(klasor, kayit.kimlik);
  const std::vector<Oge> ogeler = silinmemis_ogeler_al(belge);
  const auto harita =
      ogeler_resme_ciz(ogeler, kayit.zemin, KUCUK_RESIM_GENISLIGI,
                       SabitBoyut{KUCUK_RESIM_GENISLIGI, KUCUK_RESIM_YUKSEKLIGI}, koyu);
  if (!harita) return std::nullopt;
  return rgba_baytlari(*harita);
}

void kucuk_resim_isi(NotKaydi kayit, std::shared_ptr<Depo> depo, bool koyu,
                     YuvaTutamagi<KucukResimSonucu> yuva) {
  KucukResimSonucu sonuc{kucuk_resim_ciz(depo->klasor, kayit, koyu)};
  sonucu_koy(std::move(yuva), std::move(sonuc));
  // The note's document (some 150 MB for 100,000 strokes) was freed in pieces of a few KB, which
  // glibc keeps in this thread's arena rather than giving them back; without this the list
  // would hold the memory of the largest note it ever drew.
  malloc_trim(0);
}
