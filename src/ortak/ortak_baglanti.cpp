#include "ortak/ortak_baglanti.h"

#include <algorithm>
#include <future>
#include <thread>
#include <utility>

#include "model/metin.h"
#include "ortak/eksik_ogeler.h"
#include "ortak/erisim_kaydi.h"
#include "ortak/giden_parti.h"
#include "ortak/oda_api.h"
#include "ortak/oda_ogeleri.h"
#include "ortak/ortak_oturum.h"
#include "ortak/ortak_soket.h"

using nlohmann::json;
using Saat = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

constexpr milliseconds BEKLEME_DILIMI{50};
constexpr milliseconds YENI_VERI_DURAKLAMASI{30};
constexpr milliseconds GONDERIM_SONRASI{90};
constexpr milliseconds GONDERILECEK_YOK{50};
// Least time from the start of one poll to the start of the next. A page of a real catch-up
// takes longer than this to come and be merged; it bounds a server or proxy that answers at
// once, again and again.
constexpr milliseconds YOKLAMA_TABANI{30};

// Sleeps `sure` in slices of at most 50 ms, looking at the stop flag before each; false when it
// is set, or when the room has turned the user away (the threads then end, nothing to wait for).
bool bekle(const OrtakDurum& ortak, milliseconds sure) {
  const Saat::time_point son = Saat::now() + sure;
  for (;;) {
    if (ortak.durdur.load() || ortak.erisim_yok.load()) return false;
    const Saat::time_point simdi = Saat::now();
    if (simdi >= son) return true;
    std::this_thread::sleep_for(std::min<Saat::duration>(son - simdi, BEKLEME_DILIMI));
  }
}

milliseconds ikile(milliseconds geri_cekilme, const OrtakSureleri& s) {
  return std::min(geri_cekilme * 2, s.en_uzun_bekleme);
}

void kapali_yaz(OrtakDurum& ortak) {
  baglanti_durumu_yaz(ortak, BaglantiDurumu::Kapali, ODA_KAPATILDI_MESAJI);
}

// The state of one long-polling phase.
struct Yoklama {
  Saat::time_point son;
  milliseconds geri_cekilme;
  uint32_t bos_seri = 0;
  std::optional<Saat::time_point> son_varlik;
  bool kapali = false;
  std::optional<Saat::time_point> son_baslangic;  // when the last poll started
};

// The outcome of a poll that got no reply; false when the phase is over.
bool yoklama_hatasi(OrtakDurum& ortak, Yoklama& y, const OdaHatasi& hata, const OrtakSureleri& s) {
  if (hata.kapali) {
    y.kapali = true;
    return false;
  }
  if (erisim_reddi_mi(hata.kelime)) {
    odanin_reddini_isle(ortak);  // at once: the sender stops pushing on it
    return false;
  }
  baglanti_durumu_yaz(ortak, BaglantiDurumu::Kopuk, hata.metin);
  const bool devam = bekle(ortak, y.geri_cekilme);
  y.geri_cekilme = ikile(y.geri_cekilme, s);
  return devam;
}

json yoklama_govdesi(OrtakDurum& ortak, Yoklama& y, const OrtakSureleri& s) {
  int64_t seq = 0;
  {
    std::lock_guard kilit(ortak.belge->kilit);
    seq = ortak.belge->belge.seq;
  }
  json govde = {{"islem", "al"}, {"sonra", seq}, {"kisi", ortak.kisi}, {"istemci", ISTEMCI_ADI},
                {"bekle", true}};
  const Saat::time_point simdi = Saat::now();
  if (!y.son_varlik || simdi - *y.son_varlik >= s.varlik) {
    govde["varlik"] = varlik_paketi_olustur(ortak);
    y.son_varlik = simdi;
  }
  return govde;
}

// One poll and its pause; false when the phase is over (closed room or stop flag).
bool yokla(OrtakDurum& ortak, Yoklama& y, const OrtakSureleri& s) {
  if (y.son_baslangic) {
    const Saat::duration gecen = Saat::now() - *y.son_baslangic;
    if (gecen < YOKLAMA_TABANI &&
        !bekle(ortak, std::chrono::ceil<milliseconds>(YOKLAMA_TABANI - gecen)))
      return false;
  }
  json govde = yoklama_govdesi(ortak, y, s);
  const int64_t sonra = govde["sonra"].get<int64_t>();
  const Saat::time_point basla = Saat::now();
  y.son_baslangic = basla;
  auto yanit = oda_api_cagir(ortak, std::move(govde), s.yoklama);
  if (!yanit) return yoklama_hatasi(ortak, y, yanit.hata(), s);
  const milliseconds sure = std::chrono::duration_cast<milliseconds>(Saat::now() - basla);
  AcmaButcesi butce{.kalan = s.mesaj_acma};  // one for the whole reply
  varlik_listesi_isle(ortak, *yanit, &butce);
  baglanti_durumu_yaz(ortak, BaglantiDurumu::Bagli, std::nullopt);
  const GelenSonucu gelen = gelen_veri_isle(ortak, *yanit, simdi_ms(), &butce);
  const std::optional<int64_t> seq = yanit->is_object() ? int64_oku(json_alani(*yanit, "seq")) : std::nullopt;
  // What the reply could not take within its budget is asked for in smaller parts now, up to
  // the reply's "seq"; the next poll goes on from the document's "seq", no sooner than the
  // least time between polls after the last request of the asking (a round cut at its page
  // limit is thus followed at the polls' pace, not at once).
  if (gelen.yeniden_sor) {
    const EksikAlimi alim = eksik_ogeleri_al(ortak, *gelen.yeniden_sor, seq, s.yoklama, s.mesaj_acma);
    y.son_baslangic = Saat::now();
    if (alim.hata) return yoklama_hatasi(ortak, y, *alim.hata, s);
  }
  const bool yeni = seq && *seq != sonra;
  // "devam" is followed only while the room's sequence number moves forward: a server that keeps
  // saying there is more without handing any of it out is then paced like any idle reply.
  const json* devam = yanit->is_object() ? json_alani(*yanit, "devam") : nullptr;
  const bool devam_var = devam && devam->is_boolean() && devam->get<bool>() && seq && *seq > sonra;
  const milliseconds ara = yoklama_duraklamasi(devam_var, yeni, sure, y.bos_seri);
  y.geri_cekilme = s.taban_bekleme;
  return bekle(ortak, ara);
}

// One long-polling phase with its sender thread; true when the WebSocket is to be tried again.
bool uzun_yoklama_evresi(const std::shared_ptr<OrtakDurum>& ortak, const OrtakSureleri& s) {
  Yoklama y{Saat::now() + s.uzun_yoklama, s.taban_bekleme, 0, std::nullopt, false, std::nullopt};
  std::future<GondericiSonu> gonderici =
      std::async(std::launch::async, ortak_gonderici_yurut, ortak, y.son);
  if (!ortak->durdur.load()) {
    while (Saat::now() < y.son && yokla(*ortak, y, s)) {
    }
  }
  // The sender does not learn that the poll found the room closed: it ends at its next push,
  // which the server refuses, or at the deadline. A refusal of access it sees in the flag.
  const bool gonderici_kapali = gonderici.get() == GondericiSonu::Kapali;
  if (y.kapali || gonderici_kapali) {
    kapali_yaz(*ortak);
    return false;
  }
  return !ortak->durdur.load() && !ortak->erisim_yok.load();
}

}  // namespace

std::optional<milliseconds> yeniden_baglanma_beklemesi(unsigned deneme, milliseconds taban) {
  if (deneme > 2) return std::nullopt;
  return taban * (1 << deneme);
}

milliseconds yoklama_duraklamasi(bool devam, bool yeni, milliseconds sure, uint32_t& bos_seri) {
  if (devam) return milliseconds(0);
  if (yeni) {
    bos_seri = 0;
    return YENI_VERI_DURAKLAMASI;
  }
  if (bos_seri < UINT32_MAX) ++bos_seri;
  if (sure >= std::chrono::seconds(1)) return milliseconds(0);  // the server held the poll
  if (bos_seri < 8) return milliseconds(500);
  if (bos_seri < 40) return milliseconds(1000);
  return milliseconds(2000);
}

GondericiSonu ortak_gonderici_yurut(std::shared_ptr<OrtakDurum> ortak, Saat::time_point son) {
  const OrtakSureleri s = ortak_sureleri_oku();
  milliseconds geri_cekilme = s.taban_bekleme;
  if (ortak->durdur.load()) return GondericiSonu::Bitti;
  while (Saat::now() < son) {
    if (ortak->erisim_yok.load()) return GondericiSonu::Erisimsiz;
    std::optional<GidenParti> parti = giden_parti_olustur(*ortak);
    if (!parti) {
      bekle(*ortak, GONDERILECEK_YOK);
    } else if (auto yanit = oda_api_cagir(*ortak, std::move(parti->mesaj), s.gonderim)) {
      parti_tamamlandi(*ortak, parti->iz);
      bekle(*ortak, GONDERIM_SONRASI);
      geri_cekilme = s.taban_bekleme;
    } else if (yanit.hata().kapali) {
      // Kept dirty rather than dropped: the note leaves the room and its items stay its own.
      parti_geri_koy(*ortak, parti->iz);
      return GondericiSonu::Kapali;
    } else if (erisim_reddi_mi(yanit.hata().kelime)) {
      parti_geri_koy(*ortak, parti->iz);
      odanin_reddini_isle(*ortak);
      return GondericiSonu::Erisimsiz;
    } else {
      if (yanit.hata().kelime == "dolu") {
        parti_dolu(*ortak, parti->iz, s.taban_bekleme, s.en_uzun_dolu);
      } else {
        // No word from the room: the push did not get through, and a smaller one may.
        if (yanit.hata().kelime.empty()) parti_kesildi(*ortak, parti->iz);
        else parti_geri_koy(*ortak, parti->iz);
        baglanti_durumu_yaz(*ortak, BaglantiDurumu::Kopuk, yanit.hata().metin);
      }
      bekle(*ortak, geri_cekilme);
      geri_cekilme = ikile(geri_cekilme, s);
    }
    if (ortak->durdur.load()) return GondericiSonu::Bitti;
  }
  return GondericiSonu::Bitti;
}

void odanin_reddini_isle(OrtakDurum& ortak) {
  oda_erisimi_kesildi(*ortak.depo, ortak.oda_anahtari.oda);
  erisim_yok_yaz(ortak);
}

void ortak_baglanti_yurut(std::shared_ptr<OrtakDurum> ortak) {
  // Turned away before: asked once again (the user may have signed in again, the owner lifted
  // the restriction). Refused still: nothing more is asked, only the status.
  if (oda_erisimi_kesik_mi(*ortak->depo, ortak->oda_anahtari.oda) &&
      oda_erisimini_sor(*ortak->depo, ortak->oda_anahtari, ortak_sureleri_oku().gonderim) ==
          ErisimYaniti::Ret) {
    erisim_yok_yaz(*ortak);
    return;
  }
  unsigned deneme = 0;
  while (!ortak->durdur.load()) {
    const OrtakSureleri s = ortak_sureleri_oku();
    const Saat::time_point once = Saat::now();
    const OturumSonucu sonuc = ortak_soket_baglan(*ortak);
    bool iyi = false;
    switch (sonuc.tur) {
      // A session cut by a link that stopped moving is met with the back-off, not at once with
      // the same upload again.
      case OturumSonucu::Tur::Kuruldu:
        iyi = Saat::now() - once > s.iyi_oturum && !sonuc.takildi;
        break;
      case OturumSonucu::Tur::Hata:
        baglanti_durumu_yaz(*ortak, BaglantiDurumu::Kopuk, sonuc.metin);
        break;
      case OturumSonucu::Tur::Kapali: kapali_yaz(*ortak); return;
      case OturumSonucu::Tur::Erisimsiz: odanin_reddini_isle(*ortak); return;
      case OturumSonucu::Tur::Durduruldu: return;
    }
    if (ortak->durdur.load()) return;
    deneme = iyi ? 0 : deneme + 1;
    if (auto bekleme = yeniden_baglanma_beklemesi(deneme, s.taban_bekleme)) {
      if (!bekle(*ortak, *bekleme)) return;
      continue;
    }
    if (!uzun_yoklama_evresi(ortak, s)) return;
    deneme = 0;
  }
}
