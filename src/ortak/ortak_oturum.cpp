#include "ortak/ortak_oturum.h"

#include <mutex>
#include <optional>

#include "hesap/hesap_api.h"
#include "hesap/istek.h"
#include "model/json_metni.h"
#include "model/metin.h"
#include "ortak/eksik_ogeler.h"
#include "ortak/oda_api.h"
#include "ortak/oda_ogeleri.h"
#include "ortak/oturum_mesaji.h"

using nlohmann::json;
using Saat = std::chrono::steady_clock;

namespace {

std::mutex& sure_kilidi() {
  static std::mutex& k = *new std::mutex;  // never destroyed: detached threads outlive main
  return k;
}
OrtakSureleri& sureler_ref() {
  static OrtakSureleri& s = *new OrtakSureleri;
  return s;
}

using Son = std::optional<DonguSonucu>;

DonguSonucu metin_sonucu(std::string metin) { return {DonguSonucu::Tur::Metin, std::move(metin)}; }
DonguSonucu takilma_sonucu(std::string metin) {
  return {DonguSonucu::Tur::Metin, std::move(metin), true};
}

// The session's connection as the passes use it: time spent in a send moves the last moment the
// server was heard from on by as much, so a large message that takes long to leave is not taken
// for the server's silence. A dead server still shows: a send then stops moving and fails.
OturumBaglantisi sessizligi_gonderimde_durdur(OturumBaglantisi& baglanti, Saat::time_point& son_alim) {
  OturumBaglantisi b = baglanti;
  b.gonder = [&baglanti, &son_alim](std::string_view metin) {
    const Saat::time_point once = Saat::now();
    const bool gitti = baglanti.gonder(metin);
    son_alim += Saat::now() - once;
    return gitti;
  };
  return b;
}

// Removes the oldest unanswered batch; none when nothing waits.
std::optional<PartiIzi> en_eskiyi_al(std::deque<PartiIzi>& bekleyen) {
  if (bekleyen.empty()) return std::nullopt;
  PartiIzi iz = std::move(bekleyen.front());
  bekleyen.pop_front();
  return iz;
}

Son hata_isle(OrtakDurum& ortak, std::string_view kelime, std::deque<PartiIzi>& bekleyen,
              const OrtakSureleri& sureler) {
  if (kelime == "dolu") {
    // The items stay dirty: space may come back (a peer deletes, the limit is raised).
    parti_dolu(ortak, en_eskiyi_al(bekleyen).value_or(PartiIzi{}), sureler.taban_bekleme,
               sureler.en_uzun_dolu);
  } else if (erisim_reddi_mi(kelime)) {
    return DonguSonucu{DonguSonucu::Tur::Erisimsiz, oda_hatasi_metni(kelime, 0)};
  } else if (kelime == "kapali") {
    return DonguSonucu{DonguSonucu::Tur::Kapali, {}};
  } else {
    // "sinir" and any word this client does not know refuse the oldest batch for now: its items
    // stay dirty and wait, as after "dolu", so a room that refuses every push is not asked again
    // pass after pass. Only "sinir" has a text to show.
    std::optional<std::string> mesaj;
    if (kelime == "sinir") mesaj = ODA_SINIR_METNI;
    parti_ertele(ortak, en_eskiyi_al(bekleyen).value_or(PartiIzi{}), std::move(mesaj),
                 sureler.taban_bekleme, sureler.en_uzun_dolu);
  }
  return std::nullopt;
}

// What a failed request of the room API ends the session with.
DonguSonucu oda_hatasi_sonucu(const OdaHatasi& hata) {
  if (hata.kapali) return {DonguSonucu::Tur::Kapali, {}};
  if (erisim_reddi_mi(hata.kelime)) return {DonguSonucu::Tur::Erisimsiz, hata.metin};
  return metin_sonucu(hata.metin);
}

// A "veri" message: the items it could not take within its budget are asked for over the room
// API before any later frame is read, so no later "seq" goes past them. When that fails, or
// stops at its page limit short of the message's "seq", the session ends: the next join, after
// the thread's wait, asks from the document's "seq", which stayed before them.
Son veri_isle(OrtakDurum& ortak, const OturumMesaji& mesaj, AcmaButcesi& butce,
              const OrtakSureleri& sureler) {
  const std::vector<OdaOgesiGirisi>* ogeler = mesaj.ogeler ? &*mesaj.ogeler : nullptr;
  const GelenSonucu gelen =
      gelen_veri_isle(ortak, mesaj.zarf, ogeler, simdi_ms(), &butce, mesaj.ogeler_sigmadi);
  if (!gelen.yeniden_sor) return std::nullopt;
  const std::optional<int64_t> hedef = int64_oku(json_alani(mesaj.zarf, "seq"));
  const EksikAlimi alim = eksik_ogeleri_al(ortak, *gelen.yeniden_sor, hedef, sureler.yoklama,
                                           sureler.mesaj_acma);
  if (alim.hata) return oda_hatasi_sonucu(*alim.hata);
  // Later frames would carry a "seq" past what is still missing.
  if (alim.yarim) return DonguSonucu{DonguSonucu::Tur::Bitti, {}};
  return std::nullopt;
}

// A text frame from the server; anything malformed or unknown is ignored.
Son mesaj_isle(OrtakDurum& ortak, std::string_view metin, std::deque<PartiIzi>& bekleyen,
               const OrtakSureleri& sureler) {
  const std::optional<OturumMesaji> mesaj = oturum_mesaji_oku(metin);
  if (!mesaj) return std::nullopt;
  const std::string& tip = mesaj->tip;
  if (tip == "varlik" || tip == "veri") {
    AcmaButcesi butce{.kalan = sureler.mesaj_acma};  // one for the whole message
    varlik_listesi_isle(ortak, mesaj->zarf, &butce);
    if (tip == "veri") {
      if (Son s = veri_isle(ortak, *mesaj, butce, sureler)) return s;
    }
    baglanti_durumu_yaz(ortak, BaglantiDurumu::Bagli, std::nullopt);
  } else if (tip == "onay") {
    if (auto iz = en_eskiyi_al(bekleyen)) parti_tamamlandi(ortak, *iz);
  } else if (tip == "hata") {
    return hata_isle(ortak, metin_alani_oku(mesaj->zarf, "hata"), bekleyen, sureler);
  }
  return std::nullopt;
}

Son varlik_gonder(OturumBaglantisi& baglanti, OrtakDurum& ortak, Saat::time_point& son_varlik,
                  const OrtakSureleri& sureler) {
  if (Saat::now() - son_varlik < sureler.varlik) return std::nullopt;
  const json mesaj = {{"islem", "varlik"}, {"varlik", varlik_paketi_olustur(ortak)}};
  if (!baglanti.gonder(json_metni_yaz(mesaj))) return takilma_sonucu(BAGLANTI_YOK_METNI);
  son_varlik = Saat::now();
  return std::nullopt;
}

Son parti_gonder(OturumBaglantisi& baglanti, OrtakDurum& ortak, std::deque<PartiIzi>& bekleyen) {
  std::optional<GidenParti> parti = giden_parti_olustur(ortak);
  if (!parti) return std::nullopt;
  if (!baglanti.gonder(json_metni_yaz(parti->mesaj))) {
    parti_kesildi(ortak, parti->iz);
    return takilma_sonucu(BAGLANTI_YOK_METNI);
  }
  bekleyen.push_back(std::move(parti->iz));
  return std::nullopt;
}

// Reads one frame; `son_alim` moves with every byte that came, malformed frames and frames still
// arriving included.
Son cerceve_oku(OturumBaglantisi& baglanti, OrtakDurum& ortak, std::deque<PartiIzi>& bekleyen,
                Saat::time_point& son_alim, const OrtakSureleri& sureler) {
  SoketOkumasi okunan = baglanti.oku(sureler.okuma);
  if (okunan.ilerledi) son_alim = Saat::now();
  switch (okunan.tur) {
    case OkumaTuru::Yok: return std::nullopt;
    case OkumaTuru::Kapandi: return DonguSonucu{DonguSonucu::Tur::Bitti, {}};
    case OkumaTuru::Hata: return metin_sonucu(BAGLANTI_YOK_METNI);
    case OkumaTuru::Diger: son_alim = Saat::now(); return std::nullopt;
    case OkumaTuru::Metin: {
      Son s = mesaj_isle(ortak, okunan.metin, bekleyen, sureler);
      // Counted from the end of its handling: asking for what a message could not take may
      // outlast the silence limit, while the frames the server sent meanwhile wait to be read.
      son_alim = Saat::now();
      return s;
    }
  }
  return std::nullopt;
}

}  // namespace

OrtakSureleri ortak_sureleri_oku() {
  std::lock_guard kilit(sure_kilidi());
  return sureler_ref();
}

void ortak_sureleri_yaz(const OrtakSureleri& sureler) {
  std::lock_guard kilit(sure_kilidi());
  sureler_ref() = sureler;
}

DonguSonucu ortak_oturum_surdur(OturumBaglantisi& baglanti, const json& katilma, OrtakDurum& ortak,
                                Saat::time_point& son_varlik, std::deque<PartiIzi>& bekleyen,
                                const OrtakSureleri& sureler) {
  if (!baglanti.gonder(json_metni_yaz(katilma))) return takilma_sonucu(BAGLANTI_YOK_METNI);
  Saat::time_point son_alim = Saat::now();
  OturumBaglantisi b = sessizligi_gonderimde_durdur(baglanti, son_alim);
  for (;;) {
    if (ortak.durdur.load()) {
      b.kapat();
      return {DonguSonucu::Tur::Durduruldu, {}};
    }
    if (Son s = varlik_gonder(b, ortak, son_varlik, sureler)) return *s;
    if (Son s = parti_gonder(b, ortak, bekleyen)) return *s;
    if (Son s = cerceve_oku(b, ortak, bekleyen, son_alim, sureler)) return *s;
    // Exactly the limit still passes.
    if (Saat::now() - son_alim > sureler.sessizlik) return takilma_sonucu(ZAMAN_ASIMI_METNI);
  }
}
