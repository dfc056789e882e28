/*
 * Makes one live-session attempt: it opens a WebSocket to the server and wraps it as send, read
 * and close callbacks for the session loop. It then sends a join built from the document's `seq`
 * and own presence. Afterwards it puts back the batches that were never acknowledged and clears
 * the remote cursors. Both connection failures and the loop's ending are mapped onto OturumSonucu
 * here.
 */
#include "ortak/ortak_soket.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <utility>

#include "depo/depo.h"
#include "hesap/hesap_api.h"
#include "hesap/sunucu.h"
#include "ortak/giden_parti.h"
#include "ortak/oda_ogeleri.h"
#include "ortak/ortak_oturum.h"
#include "ortak/websocket.h"

using nlohmann::json;

namespace {

OturumSonucu baglanti_hatasi(const SoketBaglantiHatasi& h) {
  // Without a handshake failure, the address or the TCP connection failed: the user gets the
  // no-connection text, and nothing is logged.
  if (!h.el_sikisma) return {OturumSonucu::Tur::Hata, BAGLANTI_YOK_METNI};
  // The layer's description is the library's English: it goes to the log, the user gets the
  // fact in Turkish.
  std::fprintf(stderr, "velmor: canlı bağlantı kurulamadı: %s\n", h.aciklama.c_str());
  return {OturumSonucu::Tur::Hata, SOKET_HATASI_METNI};
}

OturumSonucu sonucu_cevir(OrtakDurum& ortak, DonguSonucu d) {
  switch (d.tur) {
    case DonguSonucu::Tur::Bitti: return {OturumSonucu::Tur::Kuruldu, {}};
    case DonguSonucu::Tur::Kapali: return {OturumSonucu::Tur::Kapali, {}};
    case DonguSonucu::Tur::Durduruldu: return {OturumSonucu::Tur::Durduruldu, {}};
    case DonguSonucu::Tur::Erisimsiz: return {OturumSonucu::Tur::Erisimsiz, std::move(d.metin)};
    case DonguSonucu::Tur::Metin: break;
  }
  // Only the Metin case reaches here: its failure text becomes the Kopuk status, while the result
  // stays Kuruldu and carries `takildi` through.
  baglanti_durumu_yaz(ortak, BaglantiDurumu::Kopuk, std::move(d.metin));
  return {OturumSonucu::Tur::Kuruldu, {}, d.takildi};
}

}  // namespace

json katilma_mesaji_olustur(OrtakDurum& ortak) {
  int64_t seq = 0;
  {
    // `seq` is read under the document's lock so that "sonra" names one consistent moment of the
    // document; the other members need no lock.
    std::lock_guard kilit(ortak.belge->kilit);
    seq = ortak.belge->belge.seq;
  }
  json j = {{"islem", "katil"},
            {"oda", ortak.oda_anahtari.oda},
            {"yetki", ortak.oda_anahtari.yetki},
            {"kisi", ortak.kisi},
            {"sonra", seq},
            {"istemci", ISTEMCI_ADI},
            {"varlik", varlik_paketi_olustur(ortak)}};
  // "hesap" is added only while a stored account token exists.
  if (auto jeton = ayar_metni_oku(*ortak.depo, "hesap_jeton")) j["hesap"] = std::move(*jeton);
  return j;
}

OturumSonucu ortak_soket_baglan(OrtakDurum& ortak) {
  baglanti_durumu_yaz(ortak, BaglantiDurumu::Baglaniyor, std::nullopt);
  const OrtakSureleri sureler = ortak_sureleri_oku();
  auto soket = websocket_baglan(sunucu_adresi(), sureler.soket);
  if (!soket) return baglanti_hatasi(soket.hata());

  // The callbacks hold `ws` by reference, and `soket` lives until this function returns, so they
  // stay valid for the whole of ortak_oturum_surdur.
  WebSoket& ws = **soket;
  OturumBaglantisi baglanti{
      [&ws](std::string_view metin) { return websocket_gonder(ws, metin); },
      [&ws](std::chrono::milliseconds en_cok) { return websocket_oku(ws, en_cok); },
      [&ws] { websocket_kapat(ws); },
  };
  // The join carries presence, so the session counts it as the last one sent.
  std::chrono::steady_clock::time_point son_varlik = std::chrono::steady_clock::now();
  const json katilma = katilma_mesaji_olustur(ortak);
  // This collects the batches the session sent whose acknowledgement never came.
  std::deque<PartiIzi> bekleyen;
  DonguSonucu d = ortak_oturum_surdur(baglanti, katilma, ortak, son_varlik, bekleyen, sureler);

  // Batches go back in the deque's order, which the header gives as oldest first, whatever ended
  // the session.
  for (const PartiIzi& iz : bekleyen) parti_geri_koy(ortak, iz);
  // Remote cursors mean nothing without a live session.
  uzak_imlecler_temizle(ortak);
  return sonucu_cevir(ortak, std::move(d));
}
