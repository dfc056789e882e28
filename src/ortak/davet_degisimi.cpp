// The invitation exchange. The account's own P-256 key comes out of the cached vault; sent
// invitations whose invitee has published a key get their envelope; received ones are opened
// into the cards' list. Nothing is kept between runs: every run works through the server's lists.
#include "ortak/davet_degisimi.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "depo/not_listesi.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/hesap_api.h"
#include "hesap/istek.h"
#include "model/json_metni.h"
#include "model/metin.h"
#include "model/taban64.h"
#include "sifre/muhur.h"
#include "sifre/oda_anahtari.h"
#include "sifre/p256.h"
#include "sifre/turetme.h"
#include "sifre/zarf.h"

using nlohmann::json;

namespace {

constexpr const char* VARSAYILAN_BASLIK = "Ortak not";
constexpr size_t BASLIK_SINIRI = 200;  // Unicode scalar values

// [BOLUM] the account's own private key

// The cached vault's "ozel", opened under the keyring label key of the master key.
Sonuc<Anahtar> kendi_ozel_anahtari(const Anahtar& ana) {
  const std::optional<json> kasa = kasa_kopyala();
  if (!kasa) return Hata("kasa yok");
  const Anahtar etiket_anahtari = alt_anahtar_turet(ANAHTARLIK_ETIKETI, ana);
  const json* ozel = kasa->is_object() ? json_alani(*kasa, "ozel") : nullptr;
  if (!ozel || !ozel->is_string()) return Hata("kasa.ozel");
  Sonuc<std::vector<uint8_t>> der = veri_coz(etiket_anahtari, ozel->get_ref<const std::string&>());
  if (!der) return Hata(der.hata());
  Sonuc<Anahtar> sonuc = p256_pkcs8_oku(*der);
  std::fill(der->begin(), der->end(), uint8_t{0});
  return sonuc;
}

// [BOLUM] sent invitations

// The note whose room a pending invitation names. Only a note shared from this account may hand
// its room secret to anyone: the server alone names the room and the recipient's key, so a server
// that lists a private sync room, or a room this account only joined, gets nothing.
const NotKaydi* davet_notu_bul(const std::vector<NotKaydi>& notlar, const json& oda) {
  if (!oda.is_string()) return nullptr;
  for (const NotKaydi& n : notlar) {
    const bool paylasilan = n.paylasim_modu && !n.paylasim_modu->empty() && n.oda_sahibi;
    if (n.oda == oda.get_ref<const std::string&>() && n.oda_anahtari && paylasilan) return &n;
  }
  return nullptr;
}

// Seals the note's room for the element's "acik" and sends the envelope; the outcome of
// "davet_tamamla" is not looked at.
void bekleyen_tamamla(Depo& depo, const json& bekleyen, const std::vector<NotKaydi>& notlar) {
  if (!bekleyen.is_object()) return;
  const json* oda = json_alani(bekleyen, "oda");
  const NotKaydi* not_kaydi = oda ? davet_notu_bul(notlar, *oda) : nullptr;
  if (!not_kaydi) return;
  const json icerik = {{"b", not_kaydi->baslik},
                       {"k", *not_kaydi->oda_anahtari},
                       {"o", *not_kaydi->oda},
                       {"z", zemin_adi(not_kaydi->zemin)}};
  Sonuc<std::string> zarf = zarf_muhurle(metin_alani_oku(bekleyen, "acik"), icerik);
  if (!zarf) return;
  const json* id = json_alani(bekleyen, "id");
  (void)hesap_api_cagir(depo, "davet_tamamla", {{"id", id ? *id : json()}, {"zarf", *zarf}});
}

// [BOLUM] received invitations

// The payload of an envelope sealed for `ozel`; absent when any step fails. Both JSON texts came
// from the network (the payload from any account that knows this user's address), so both pass
// the value budget of a reply before they are parsed.
std::optional<json> zarf_ac(const json& gelen, const Anahtar& ozel) {
  const std::optional<json> zarf = sunucu_json_ayristir(metin_alani_oku(gelen, "zarf"));
  if (!zarf || !zarf->is_object()) return std::nullopt;
  const json* e = json_alani(*zarf, "e");
  const json* d = json_alani(*zarf, "d");
  if (!e || !e->is_string() || !d || !d->is_string()) return std::nullopt;
  const auto gecici = taban64_coz(bosluk_kirp(e->get_ref<const std::string&>()));
  if (!gecici) return std::nullopt;
  const Sonuc<Anahtar> anahtar = zarf_anahtari_turet(ozel, *gecici);
  if (!anahtar) return std::nullopt;
  const Sonuc<std::vector<uint8_t>> acik = veri_coz(*anahtar, d->get_ref<const std::string&>());
  if (!acik) return std::nullopt;
  return sunucu_json_ayristir(
      std::string_view(reinterpret_cast<const char*>(acik->data()), acik->size()));
}

std::optional<std::string_view> metin_uyesi(const json& nesne, const char* ad) {
  const json* alan = json_alani(nesne, ad);
  if (!alan || !alan->is_string()) return std::nullopt;
  return alan->get_ref<const std::string&>();
}

// One "gelen" element as a card, or absent when its envelope does not open for this account or
// does not carry a usable room.
std::optional<GelenDavet> gelen_davet_ac(const json& gelen, const Anahtar& ozel) {
  const std::optional<json> icerik = zarf_ac(gelen, ozel);
  if (!icerik || !icerik->is_object()) return std::nullopt;
  const auto oda = metin_uyesi(*icerik, "o");
  const auto anahtar = metin_uyesi(*icerik, "k");
  if (!oda_baglantisi_coz(oda, anahtar)) return std::nullopt;
  std::string_view baslik = metin_uyesi(*icerik, "b").value_or("");
  if (baslik.empty()) baslik = VARSAYILAN_BASLIK;
  return GelenDavet{metin_alani_oku(gelen, "id"),
                    metin_alani_oku(gelen, "eposta"),
                    metin_alani_oku(gelen, "ad"),
                    std::string(*oda),
                    std::string(*anahtar),
                    std::string(ilk_karakterler(baslik, BASLIK_SINIRI)),
                    metin_alani_oku(*icerik, "z")};
}

void davet_listesini_degistir(std::vector<GelenDavet> yeni) {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  d.davetler = std::move(yeni);
}

// Steps after the private key opened; the list is replaced once "davetler" answered.
Sonuc<std::monostate> davetleri_degis(Depo& depo, const Anahtar& ozel) {
  Sonuc<json> govde = hesap_api_sonucu_al(depo, "davetler", json::object());
  if (!govde) return Hata(govde.hata());
  const std::vector<NotKaydi> notlar = not_listesi_yukle(depo);

  const json* bekleyenler = govde->is_object() ? json_alani(*govde, "bekleyen") : nullptr;
  if (bekleyenler && bekleyenler->is_array() && !notlar.empty()) {
    for (const json& b : *bekleyenler) bekleyen_tamamla(depo, b, notlar);
  }

  std::vector<GelenDavet> davetler;
  const json* gelenler = govde->is_object() ? json_alani(*govde, "gelen") : nullptr;
  if (gelenler && gelenler->is_array()) {
    for (const json& g : *gelenler) {
      if (auto davet = gelen_davet_ac(g, ozel)) davetler.push_back(std::move(*davet));
    }
  }
  davet_listesini_degistir(std::move(davetler));
  return std::monostate{};
}

}  // namespace

Sonuc<std::monostate> davetler_isle(Depo& depo, const Anahtar& ana) {
  Sonuc<Anahtar> ozel = kendi_ozel_anahtari(ana);
  if (!ozel) return Hata(ozel.hata());
  Sonuc<std::monostate> sonuc = davetleri_degis(depo, *ozel);
  ozel->fill(0);
  return sonuc;
}
