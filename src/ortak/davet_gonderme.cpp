#include "ortak/davet_gonderme.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <nlohmann/json.hpp>

#include "hesap/hesap_api.h"
#include "hesap/istek.h"
#include "model/metin.h"
#include "ortak/oda_api.h"
#include "sifre/oda_anahtari.h"
#include "sifre/zarf.h"

using nlohmann::json;

namespace {

// The read timeout of the room registration.
constexpr std::chrono::seconds KAYIT_ZAMAN_ASIMI{30};

// True when some character of `metin` has the Unicode White_Space property: a character is
// white space exactly when trimming it alone leaves nothing.
bool bosluk_var_mi(std::string_view metin) {
  while (!metin.empty()) {
    std::string_view karakter = ilk_karakterler(metin, 1);
    if (bosluk_kirp(karakter).empty()) return true;
    metin.remove_prefix(karakter.size());
  }
  return false;
}

// [BOLUM] the invitation's steps

// "kisi_bul": the person's published key when it is a non-empty text, "" when there is none.
Sonuc<std::string> acik_anahtar_bul(Depo& depo, const std::string& eposta) {
  auto govde = hesap_api_sonucu_al(depo, "kisi_bul", json{{"eposta", eposta}});
  if (!govde) return Hata(govde.hata());
  return metin_alani_oku(*govde, "acik");
}

// What the envelope carries: the room id and key text, the note's title and paper.
json zarf_icerigi(const OdaAnahtari& oda, const NotKaydi& kayit) {
  return json{{"b", kayit.baslik},
              {"k", oda_anahtar_metni_yaz(oda)},
              {"o", oda.oda},
              {"z", zemin_adi(kayit.zemin)}};
}

// An empty push to the room: the server learns the room and its access value, with this account
// as its owner. The outcome is not looked at; the second "davet" tells.
void oda_kaydettir(Depo& depo, const OdaAnahtari& oda) {
  json hesap = nullptr;
  if (auto jeton = ayar_metni_oku(depo, "hesap_jeton")) hesap = std::move(*jeton);
  json govde{{"hesap", std::move(hesap)}, {"islem", "gonder"}, {"oda", oda.oda}, {"yetki", oda.yetki}};
  (void)json_istek_gonder(oda_api_adresi(), std::move(govde), KAYIT_ZAMAN_ASIMI);
}

// A 404 names a room the server does not know, unless its body carries a refusal the reply
// check has its own text for (a 404 {"hata":"yetki"} is a wrong access value, not a new room).
bool oda_bilinmiyor_mu(const ApiYaniti& yanit) {
  if (yanit.durum != 404) return false;
  auto denetim = api_sonucu_denetle(yanit);
  return !denetim && denetim.hata() == sunucu_hatasi_metni(404);
}

// "davet", and after an unknown-room 404 the registration and "davet" once more.
Sonuc<json> davet_istegi(Depo& depo, const OdaAnahtari& oda, const json& govde) {
  auto yanit = hesap_api_cagir(depo, "davet", govde);
  if (!yanit) return Hata(yanit.hata());
  if (oda_bilinmiyor_mu(*yanit)) {
    oda_kaydettir(depo, oda);
    yanit = hesap_api_cagir(depo, "davet", govde);
    if (!yanit) return Hata(yanit.hata());
  }
  return api_sonucu_denetle(std::move(*yanit));
}

// True when the room's members, as the server lists them now, hold `adres` (trimmed and
// lower-cased like it). A list that cannot be read decides nothing: the invitation goes ahead.
bool zaten_davetli_mi(Depo& depo, const OdaAnahtari& oda, const std::string& adres) {
  const Sonuc<UyeBilgisi> uyeler = uyeler_al(depo, oda);
  if (!uyeler) return false;
  return std::ranges::any_of(uyeler->uyeler, [&](const std::string& u) {
    return kucuk_harfe_cevir(bosluk_kirp(u)) == adres;
  });
}

// The invitation once the address may be invited: the person's key, "davet", the members.
Sonuc<DavetBasarisi> davet_et(Depo& depo, const NotKaydi& kayit, const OdaAnahtari& oda,
                              const std::string& adres) {
  auto acik = acik_anahtar_bul(depo, adres);
  if (!acik) return Hata(acik.hata());
  json govde{{"eposta", adres}, {"oda", oda.oda}, {"yetki", oda.yetki}};
  if (!acik->empty()) {
    auto zarf = zarf_muhurle(*acik, zarf_icerigi(oda, kayit));
    if (!zarf) return Hata(zarf.hata());
    govde["zarf"] = std::move(*zarf);
  }
  auto yanit = davet_istegi(depo, oda, govde);
  if (!yanit) return Hata(yanit.hata());
  DavetBasarisi basari;
  const json* bekliyor = yanit->is_object() ? json_alani(*yanit, "bekliyor") : nullptr;
  basari.bekliyor = bekliyor && *bekliyor == true;
  if (auto uyeler = uyeler_al(depo, oda)) basari.uyeler = std::move(*uyeler);
  return basari;
}

}  // namespace

std::string zaten_davetli_metni(const std::string& eposta) {
  return eposta + " bu nota zaten davet edildi";
}

bool eposta_denetle(std::string_view metin) {
  const size_t et = metin.find('@');
  if (et == std::string_view::npos || et == 0) return false;
  if (bosluk_var_mi(metin)) return false;
  const std::string_view alan = metin.substr(et + 1);
  if (alan.find('@') != std::string_view::npos) return false;
  const size_t nokta = alan.find('.');
  if (nokta == std::string_view::npos || nokta == 0 || nokta + 1 == alan.size()) return false;
  return !metin.ends_with('.');
}

DavetSonucu davet_gonder(Depo& depo, const NotKaydi& kayit, const std::string& eposta,
                         bool yeniden) {
  auto oda = oda_baglantisi_coz(kayit.oda, kayit.oda_anahtari);
  if (!oda) return DavetSonucu{eposta, Hata(ESITLENMEDI_METNI)};
  const std::string adres = kucuk_harfe_cevir(bosluk_kirp(eposta));
  // A second invitation would reach the invitee as a second card of the same note, unless the
  // first one is gone (rejected): only the user can tell, and asks with `yeniden`.
  if (!yeniden && zaten_davetli_mi(depo, *oda, adres))
    return DavetSonucu{eposta, Hata(zaten_davetli_metni(adres)), true};
  return DavetSonucu{eposta, davet_et(depo, kayit, *oda, adres)};
}
