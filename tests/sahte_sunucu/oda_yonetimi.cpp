// What tests do to rooms and live channels directly, beside the requests: registering, reading,
// seeding, restricting and closing rooms, changing the limits, and cutting channels.
#include "sahte_sunucu/sunucu_ici.h"

namespace {

// For the test-side calls an unknown room is a test mistake, so it throws instead of answering as
// the request handlers do; callers hold d.kilit.
SahteOda& oda_bul(HesapDeposu& d, const std::string& oda) {
  auto it = d.odalar.find(oda);
  if (it == d.odalar.end()) throw std::invalid_argument("sahte sunucu: bilinmeyen oda " + oda);
  return it->second;
}

}  // namespace

void SahteSunucu::oda_ac(const std::string& oda, const std::string& yetki,
                         const std::string& sahip_jetonu) {
  std::string sahip;
  // An empty token leaves the room ownerless, and so does a token the store does not know, through
  // value_or("").
  if (!sahip_jetonu.empty()) sahip = jeton_sahibi(ic_->depo, sahip_jetonu).value_or("");
  oda_kaydet(ic_->depo, oda, yetki, sahip);
}

std::optional<OdaGorunumu> SahteSunucu::oda(const std::string& oda) const {
  HesapDeposu& d = ic_->depo;
  std::lock_guard kilit(d.kilit);
  auto it = d.odalar.find(oda);
  if (it == d.odalar.end()) return std::nullopt;
  const SahteOda& o = it->second;
  // The two empty braces are imlecler and burada, filled below.
  OdaGorunumu g{o.yetki, o.sahip, o.uyeler, o.kisitli, o.kapali, o.seq, o.ogeler, {}, {},
                o.kanallar.size()};
  // Only each cursor's d value is copied, keyed by person id.
  for (const auto& [k, i] : o.imlecler) g.imlecler[k] = i.d;
  // Present means listed at the fake clock, which saati_ilerlet may have moved, with the same
  // lifetime the "al" reply uses.
  for (const auto& v : oda_varlik_listesi(o, SahteSaat::now(), d.oda_ayari.varlik_omru)) {
    g.burada.push_back(v["k"].get<std::string>());
  }
  return g;
}

void SahteSunucu::oda_ogesi_koy(const std::string& oda, const nlohmann::json& ogeler) {
  if (!oda_ogeleri_gecerli_mi(ogeler)) throw std::invalid_argument("sahte sunucu: öğe biçimi");
  HesapDeposu& d = ic_->depo;
  std::lock_guard kilit(d.kilit);
  SahteOda& o = oda_bul(d, oda);
  // A push answers 413 when oda_ogelerini_yaz gives none; here a copy of the settings with
  // boyut_siniri set to 0 goes to the write, while the broadcast below keeps the real settings.
  OdaAyari sinirsiz = d.oda_ayari;
  sinirsiz.boyut_siniri = 0;
  auto yazilan = oda_ogelerini_yaz(o, ogeler, sinirsiz);
  if (!yazilan->empty()) oda_veri_yayinla(o, *yazilan, false, nullptr, d.oda_ayari);
  d.oda_degisti.notify_all();
}

void SahteSunucu::oda_uye_ekle(const std::string& oda, const std::string& eposta) {
  std::lock_guard kilit(ic_->depo.kilit);
  oda_bul(ic_->depo, oda).uyeler.push_back(eposta);
}

void SahteSunucu::oda_uye_cikar(const std::string& oda, const std::string& eposta) {
  HesapDeposu& d = ic_->depo;
  {
    std::lock_guard kilit(d.kilit);
    oda_uyesini_cikar(d, oda_bul(d, oda), eposta);
  }
  // The notice goes out after the lock is released, so held long polls wake and check the room
  // again.
  d.oda_degisti.notify_all();
}

void SahteSunucu::oda_kisitla(const std::string& oda, bool kisitli) {
  std::lock_guard kilit(ic_->depo.kilit);
  oda_bul(ic_->depo, oda).kisitli = kisitli;
}

void SahteSunucu::oda_kapat(const std::string& oda) {
  HesapDeposu& d = ic_->depo;
  {
    std::lock_guard kilit(d.kilit);
    SahteOda& o = oda_bul(d, oda);
    // Closing twice is harmless, since only an open room is closed; the :: names the free
    // function, not this member.
    if (!o.kapali) ::oda_kapat(o);
  }
  d.oda_degisti.notify_all();
}

OdaAyari SahteSunucu::oda_ayari() const {
  std::lock_guard kilit(ic_->depo.kilit);
  return ic_->depo.oda_ayari;
}

void SahteSunucu::oda_ayari_yaz(OdaAyari ayar) {
  std::lock_guard kilit(ic_->depo.kilit);
  ic_->depo.oda_ayari = ayar;
}

void SahteSunucu::kanallari_kes(bool sert) {
  std::lock_guard kilit(ic_->depo.kilit);
  for (auto& [ad, o] : ic_->depo.odalar) {
    for (const auto& k : o.kanallar) k->kapat(sert);
  }
}

void SahteSunucu::kanala_yaz(const std::string& oda, std::string metin) {
  std::lock_guard kilit(ic_->depo.kilit);
  // Each channel gets the text unchanged under the kind "ham".
  for (const auto& k : oda_bul(ic_->depo, oda).kanallar) k->yaz("ham", metin);
}
