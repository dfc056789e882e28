#include "ortak/giden_parti.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "hesap/istek.h"
#include "ortak/oda_ogeleri.h"

using nlohmann::json;

namespace {

// The batch is full before the next item: it holds one at least and their sealed lengths have
// reached the limit.
bool parti_dolu(size_t adet, size_t toplam, size_t sinir) { return adet > 0 && toplam >= sinir; }

struct Imlec {
  float x = 0, y = 0;
  bool c = false;
};

// Whether the wait after a "dolu" still holds items back. Caller holds the document lock.
bool dolu_bekliyor(const OrtakDurum& ortak, std::chrono::steady_clock::time_point simdi) {
  const auto& sonraki = ortak.dolu_beklemesi.sonraki;
  return sonraki && simdi < *sonraki;
}

// The dirty items whose current version is not in flight already, recorded as in flight. Ids
// without an item leave the dirty set: there is nothing to send for them.
std::vector<Oge> gonderilecekleri_al(OrtakDurum& ortak, std::chrono::steady_clock::time_point simdi,
                                    size_t& sinir) {
  std::vector<Oge> ogeler;
  std::lock_guard kilit(ortak.belge->kilit);
  sinir = ortak.parti_siniri;
  if (ortak.durdur.load() || dolu_bekliyor(ortak, simdi)) return ogeler;
  Belge& b = ortak.belge->belge;
  for (auto it = b.kirli.begin(); it != b.kirli.end();) {
    auto oge = b.ogeler.find(*it);
    if (oge == b.ogeler.end()) {
      it = b.kirli.erase(it);
      continue;
    }
    const OgeIzi iz{oge->second.surum, oge->second.kura};
    auto yolda = ortak.yoldakiler.find(*it);
    if (yolda == ortak.yoldakiler.end() || yolda->second != iz) {
      ortak.yoldakiler.insert_or_assign(*it, iz);
      ogeler.push_back(oge_kopyala(oge->second));
    }
    ++it;
  }
  return ogeler;
}

// The own cursor when it is due; taking it clears `degisti` and stamps the send time.
std::optional<Imlec> imlec_al(OrtakDurum& ortak, std::chrono::steady_clock::time_point simdi) {
  std::lock_guard kilit(ortak.imlec_kilidi);
  YerelImlec& y = ortak.yerel_imlec;
  if (!y.degisti) return std::nullopt;
  // A clock reading before the last send counts as no time passed.
  if (y.son_gonderim && (simdi < *y.son_gonderim || simdi - *y.son_gonderim < IMLEC_ARALIGI))
    return std::nullopt;
  y.degisti = false;
  y.son_gonderim = simdi;
  return Imlec{y.x, y.y, y.c};
}

// A coordinate on the wire: the float as a double, null when it is not finite.
json konum_yaz(float f) { return std::isfinite(f) ? json(static_cast<double>(f)) : json(nullptr); }

json imlec_yaz(const OrtakDurum& ortak, const Imlec& imlec) {
  json bilgi = json::object();
  bilgi["a"] = ortak.ad;
  bilgi["c"] = imlec.c;
  bilgi["r"] = ortak.renk;
  bilgi["x"] = konum_yaz(imlec.x);
  bilgi["y"] = konum_yaz(imlec.y);
  json j = json::object();
  j["d"] = oda_verisi_muhurle(ortak.oda_anahtari, json_metni_yaz(bilgi));
  j["k"] = ortak.kisi;
  return j;
}

// The items that did not fit are no longer in flight; they stay dirty for a later batch.
void kayitlari_sil(OrtakDurum& ortak, const std::vector<Oge>& ogeler, size_t ilk) {
  if (ilk >= ogeler.size()) return;
  std::lock_guard kilit(ortak.belge->kilit);
  for (size_t i = ilk; i < ogeler.size(); ++i) {
    auto yolda = ortak.yoldakiler.find(ogeler[i].kimlik);
    if (yolda != ortak.yoldakiler.end() && yolda->second == OgeIzi{ogeler[i].surum, ogeler[i].kura})
      ortak.yoldakiler.erase(yolda);
  }
}

}  // namespace

size_t parti_boyu(std::span<const size_t> d_uzunluklari) {
  size_t toplam = 0;
  size_t adet = 0;
  for (size_t uzunluk : d_uzunluklari) {
    if (parti_dolu(adet, toplam, PARTI_SINIRI)) break;
    toplam += uzunluk;
    ++adet;
  }
  return adet;
}

std::optional<GidenParti> giden_parti_olustur(OrtakDurum& ortak,
                                              std::chrono::steady_clock::time_point simdi) {
  if (ortak.erisim_yok.load()) return std::nullopt;
  size_t sinir = PARTI_SINIRI;
  std::vector<Oge> ogeler = gonderilecekleri_al(ortak, simdi, sinir);
  std::optional<Imlec> imlec = imlec_al(ortak, simdi);
  if (ogeler.empty() && !imlec) return std::nullopt;

  GidenParti parti;
  parti.mesaj = json::object();
  parti.mesaj["islem"] = "gonder";
  json liste = json::array();
  size_t toplam = 0;
  size_t giren = 0;
  for (const Oge& oge : ogeler) {
    if (parti_dolu(giren, toplam, sinir)) break;
    json giris = oda_ogesi_yaz(ortak.oda_anahtari, oge);
    toplam += giris["d"].get_ref<const std::string&>().size();
    liste.push_back(std::move(giris));
    parti.iz.kimlikler.push_back(oge.kimlik);
    parti.iz.izler.push_back({oge.surum, oge.kura});
    ++giren;
  }
  kayitlari_sil(ortak, ogeler, giren);
  if (giren > 0) parti.mesaj["ogeler"] = std::move(liste);
  if (imlec) parti.mesaj["imlec"] = imlec_yaz(ortak, *imlec);
  return parti;
}

void parti_tamamlandi(OrtakDurum& ortak, const PartiIzi& iz) {
  if (iz.kimlikler.empty()) return;  // a cursor alone says nothing about the room's space
  {
    std::lock_guard kilit(ortak.belge->kilit);
    if (ortak.durdur.load()) return;
    Belge& b = ortak.belge->belge;
    for (size_t i = 0; i < iz.kimlikler.size(); ++i) {
      const std::string& kimlik = iz.kimlikler[i];
      auto yolda = ortak.yoldakiler.find(kimlik);
      if (yolda != ortak.yoldakiler.end() && yolda->second == iz.izler[i]) ortak.yoldakiler.erase(yolda);
      auto oge = b.ogeler.find(kimlik);
      if (oge != b.ogeler.end() && OgeIzi{oge->second.surum, oge->second.kura} == iz.izler[i])
        b.kirli.erase(kimlik);
    }
    ortak.dolu_beklemesi = DoluBeklemesi{};
    ortak.parti_siniri = std::min(ortak.parti_siniri + PARTI_SINIRI / 16, PARTI_SINIRI);
  }
  dolu_durumu_yaz(ortak, false);
}

void parti_ertele(OrtakDurum& ortak, const PartiIzi& iz, std::optional<std::string> durum_mesaji,
                  std::chrono::milliseconds taban, std::chrono::milliseconds tavan,
                  std::chrono::steady_clock::time_point simdi) {
  parti_geri_koy(ortak, iz);
  {
    std::lock_guard kilit(ortak.belge->kilit);
    DoluBeklemesi& d = ortak.dolu_beklemesi;
    d.sure = d.sure.count() == 0 ? taban : std::min(d.sure * 2, tavan);
    d.sonraki = simdi + d.sure;
  }
  if (durum_mesaji) dolu_durumu_yaz(ortak, true, std::move(*durum_mesaji));
}

void parti_dolu(OrtakDurum& ortak, const PartiIzi& iz, std::chrono::milliseconds taban,
                std::chrono::milliseconds tavan, std::chrono::steady_clock::time_point simdi) {
  parti_ertele(ortak, iz, ODA_DOLU_DURUMU, taban, tavan, simdi);
}

void parti_kesildi(OrtakDurum& ortak, const PartiIzi& iz) {
  parti_geri_koy(ortak, iz);
  if (iz.kimlikler.empty()) return;  // a cursor alone is small: the size was not at fault
  std::lock_guard kilit(ortak.belge->kilit);
  ortak.parti_siniri = std::max(ortak.parti_siniri / 2, EN_KUCUK_PARTI_SINIRI);
}

void parti_geri_koy(OrtakDurum& ortak, const PartiIzi& iz) {
  if (iz.kimlikler.empty()) return;
  std::lock_guard kilit(ortak.belge->kilit);
  Belge& b = ortak.belge->belge;
  bool eklendi = false;
  for (size_t i = 0; i < iz.kimlikler.size(); ++i) {
    const std::string& kimlik = iz.kimlikler[i];
    auto yolda = ortak.yoldakiler.find(kimlik);
    if (yolda != ortak.yoldakiler.end() && yolda->second == iz.izler[i]) ortak.yoldakiler.erase(yolda);
    if (!ortak.durdur.load()) eklendi |= b.kirli.insert(kimlik).second;
  }
  if (eklendi) ++b.degisiklik_sayaci;
}
