// Reading the keyring record, the keyring check, and opening the keyring with a master key.
#include <algorithm>
#include <atomic>
#include <thread>

#include "depo/ana_anahtar.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/hesap_api.h"
#include "hesap/hesap_durumu.h"
#include "hesap/istek.h"
#include "hesap/kancalar.h"
#include "hesap/kasa.h"
#include "model/metin.h"

using nlohmann::json;

namespace {

std::optional<json> kasa_metni_coz(const json& kayit) {
  return sunucu_json_ayristir(metin_alani_oku(kayit, "kasa"));
}

// A failed check leaves the state; its text is kept only while nothing was decided yet (after a
// 401 the state is already OturumYok, so that text goes).
void denetim_hatasi(const std::string& metin) {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  if (d.hal == AnahtarlikHali::Bilinmiyor) d.hata = metin;
}

Sonuc<json> anahtarlik_kaydi_al(Depo& depo) {
  auto yanit = hesap_api_cagir(depo, "anahtarlik_al", json::object());
  if (!yanit) return Hata(yanit.hata());
  return api_sonucu_denetle(std::move(*yanit));
}

}  // namespace

Sonuc<json> anahtarlik_oku(Depo& depo) {
  auto kayit = anahtarlik_kaydi_al(depo);
  if (!kayit) return Hata(kayit.hata());
  if (surum_oku(*kayit) == 0) return Hata(ANAHTARLIK_YOK_METNI);
  auto kasa = kasa_metni_coz(*kayit);
  if (!kasa) return Hata("kasa");
  kasa_sakla(*kasa);
  return std::move(*kasa);
}

void anahtarlik_denetle(Depo& depo) {
  if (!ayar_metni_oku(depo, "hesap_jeton")) return anahtarlik_durumu_yaz(AnahtarlikHali::OturumYok);
  // At start, at sign-in and at each repeated check: a set-up this account left waiting.
  kurulacak_anahtarligi_surdur(depo);
  auto kayit = anahtarlik_kaydi_al(depo);
  if (!kayit) return denetim_hatasi(kayit.hata());
  if (surum_oku(*kayit) == 0) {
    ana_anahtar_sil(depo);
    return anahtarlik_durumu_yaz(AnahtarlikHali::Kurulmamis);
  }
  auto kasa = kasa_metni_coz(*kayit);
  if (!kasa) return denetim_hatasi("kasa");
  kasa_sakla(std::move(*kasa));
  const SaklananAnahtar saklanan = ana_anahtar_bul(depo);
  // The key store cannot be asked now (absent, locked, stopped): no verdict on the key, which is
  // kept for the next check. A store that answered locked may stay so for the whole session, so
  // the keyring counts as locked here, with a way to open it; so does one that has not answered
  // for a while. An open keyring stays open.
  if (saklanan.kilitli && anahtarlik_hali_oku() != AnahtarlikHali::Acik) {
    return anahtar_deposu_kilitli_yaz();
  }
  if (saklanan.cevapsiz) return anahtar_deposu_cevapsiz_yaz();
  if (saklanan.anahtar) {
    auto icerik = anahtarlik_icerigi_coz(*saklanan.anahtar, metin_alani_oku(*kayit, "veri"));
    if (icerik) {
      favorileri_yukle(*icerik);
      return anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
    }
  }
  ana_anahtar_sil(depo);
  anahtarlik_durumu_yaz(AnahtarlikHali::Kilitli);
}

bool anahtarlik_denetimi_gerekli_mi(Depo& depo) {
  const bool karar_yok = anahtarlik_hali_oku() == AnahtarlikHali::Bilinmiyor ||
                         anahtar_deposu_kilitli_mi() || anahtar_deposu_cevapsiz_mi() ||
                         kurulacak_anahtarlik_yeniden_denenecek_mi();
  return karar_yok && ayar_metni_oku(depo, "hesap_jeton").has_value();
}

bool anahtarlik_denetimini_yinele(std::shared_ptr<Depo> depo) {
  static std::atomic<bool>& suruyor = *new std::atomic<bool>(false);
  if (!anahtarlik_denetimi_gerekli_mi(*depo) || suruyor.exchange(true)) return false;
  std::thread([depo = std::move(depo)] {
    const HesapIsi is(*depo);
    anahtarlik_denetle(*depo);
    suruyor = false;
    kanca_ekrani_yenile();
  }).detach();
  return true;
}

Sonuc<std::monostate> anahtarlik_ac(Depo& depo, const Anahtar& ana) {
  auto kayit = anahtarlik_kaydi_al(depo);
  if (!kayit) return Hata(kayit.hata());
  auto icerik = anahtarlik_icerigi_coz(ana, metin_alani_oku(*kayit, "veri"));
  if (!icerik) return Hata(icerik.hata());
  if (auto kasa = kasa_metni_coz(*kayit)) {
    const json* acik = kasa->is_object() ? json_alani(*kasa, "acik") : nullptr;
    auto yayin = hesap_api_cagir(depo, "acik_yaz", json{{"acik", acik ? *acik : json()}});
    if (!yayin && yayin.hata() == HESAP_DEGISTI_METNI) return Hata(HESAP_DEGISTI_METNI);
  }
  // Wrapped first: the key store may keep us waiting, and sign-out waits for the guarded writes.
  // Once the account the job began for has ended, its key is neither kept nor shown as open.
  const std::optional<Baytlar> blob = ana_anahtar_sar(depo, ana);
  std::error_code yazma;
  const bool surdu = hesap_surerken(depo, [&] {
    favorileri_yukle(*icerik);
    (void)ana_anahtar_sarilmisi_yaz(depo, ana, blob, &yazma);
    anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
  });
  if (!surdu) return Hata(HESAP_DEGISTI_METNI);
  // Kept for this run all the same (the account panel says so); the next start asks again.
  if (yazma) kanca_durum_goster("Kaydedilemedi: " + yazma.message());
  return std::monostate{};
}

void favorileri_yukle(const json& icerik) {
  std::vector<std::string> liste;
  const json* f = icerik.is_object() ? json_alani(icerik, "f") : nullptr;
  if (f && f->is_array()) {
    for (const json& e : *f) {
      if (!e.is_object()) continue;
      if (const json* s = json_alani(e, "s"); s && *s == true) continue;
      std::string eposta = metin_alani_oku(e, "e");
      if (!eposta.empty()) liste.push_back(std::move(eposta));
    }
  }
  std::stable_sort(liste.begin(), liste.end());
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  d.favoriler = std::move(liste);
}
