// Read-modify-writes of the keyring record: a new password, a favourite added or removed. Another
// computer may write between our read and our write; the server then answers 409 and the change
// is made again on a fresh read.

#include "depo/ana_anahtar.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/hesap_api.h"
#include "model/json_metni.h"
#include "hesap/kancalar.h"
#include "hesap/kasa.h"
#include "model/metin.h"

using nlohmann::json;

namespace {

struct Yazilan {
  json kasa;
  json icerik;
};

// One attempt's outcome: written, refused with 409 (try again), or an error to return.
struct Deneme {
  std::optional<Yazilan> yazilan;
  std::optional<std::string> hata;
};

// Reads the record, opens it with `ana`, lets `degistir` change the vault and the content, and
// writes both with the version read.
Deneme bir_kez_dene(Depo& depo, const Anahtar& ana,
                    const std::function<void(json& kasa, json& icerik)>& degistir) {
  auto yanit = hesap_api_cagir(depo, "anahtarlik_al", json::object());
  if (!yanit) return {{}, yanit.hata()};
  auto kayit = api_sonucu_denetle(std::move(*yanit));
  if (!kayit) return {{}, kayit.hata()};
  int64_t surum = surum_oku(*kayit);
  if (surum == 0) return {{}, ANAHTARLIK_YOK_METNI};
  std::optional<json> okunan = json_metni_ayristir(metin_alani_oku(*kayit, "kasa"));
  if (!okunan) return {{}, "kasa"};
  json kasa = std::move(*okunan);
  auto icerik = anahtarlik_icerigi_coz(ana, metin_alani_oku(*kayit, "veri"));
  if (!icerik) return {{}, icerik.hata()};
  degistir(kasa, *icerik);

  json govde{{"surum", surum},
             {"kasa", kasa.dump(-1, ' ', false, json::error_handler_t::replace)},
             {"veri", anahtarlik_icerigi_sifrele(ana, *icerik)},
             {"odalar", anahtarlik_odalari_listele(*icerik)}};
  auto yazma = hesap_api_cagir(depo, "anahtarlik_yaz", std::move(govde));
  if (!yazma) return {{}, yazma.hata()};
  if (yazma->durum == 409) return {};
  auto denetim = api_sonucu_denetle(std::move(*yazma));
  if (!denetim) return {{}, denetim.hata()};
  return {Yazilan{std::move(kasa), std::move(*icerik)}, {}};
}

Sonuc<Yazilan> anahtarligi_guncelle(Depo& depo, const Anahtar& ana,
                                    const std::function<void(json&, json&)>& degistir) {
  for (int i = 0; i < ANAHTARLIK_YAZMA_DENEMESI; ++i) {
    Deneme d = bir_kez_dene(depo, ana, degistir);
    if (d.hata) return Hata(*d.hata);
    if (d.yazilan) return std::move(*d.yazilan);
  }
  return Hata(YAZILAMADI_METNI);
}

}  // namespace

Sonuc<std::monostate> anahtarlik_sifresi_degistir(Depo& depo, std::string_view yeni) {
  auto ana = ana_anahtar_oku(depo);
  if (!ana) return Hata(ESITLEME_KAPALI_METNI);
  std::optional<json> kasa = kasa_kopyala();
  if (!kasa) {
    auto okunan = anahtarlik_oku(depo);
    if (!okunan) return Hata(okunan.hata());
  }
  // Derived once: every attempt puts the same three fields into the vault it read.
  auto alanlar = sifre_alanlari_olustur(yeni, *ana);
  if (!alanlar) return Hata(alanlar.hata());
  auto yazilan = anahtarligi_guncelle(depo, *ana, [&](json& k, json&) {
    if (!k.is_object()) k = json::object();
    for (const auto& [ad, deger] : alanlar->items()) k[ad] = deger;
  });
  if (!yazilan) return Hata(yazilan.hata());
  kasa_sakla(yazilan->kasa);
  favorileri_yukle(yazilan->icerik);
  return std::monostate{};
}

Sonuc<std::monostate> favori_degistir(Depo& depo, std::string_view eposta, bool ekle) {
  auto ana = ana_anahtar_oku(depo);
  if (!ana) return Hata(FAVORI_ESITLEME_METNI);
  std::string adres = kucuk_harfe_cevir(bosluk_kirp(eposta));
  auto yazilan = anahtarligi_guncelle(depo, *ana, [&](json&, json& icerik) {
    json eski = icerik.contains("f") && icerik["f"].is_array() ? icerik["f"] : json::array();
    json f = json::array();
    for (json& e : eski) {
      // Entries of other shapes have no address, which counts as "".
      if (kucuk_harfe_cevir(e.is_object() ? metin_alani_oku(e, "e") : "") != adres) f.push_back(std::move(e));
    }
    f.push_back(json{{"e", adres}, {"g", depo.saat()}, {"s", !ekle}});
    icerik["f"] = std::move(f);
  });
  if (!yazilan) return Hata(yazilan.hata());
  kasa_sakla(yazilan->kasa);
  favorileri_yukle(yazilan->icerik);
  kanca_ekrani_yenile();
  return std::monostate{};
}

void sifre_degistir_isi(std::string yeni, std::shared_ptr<Depo> depo,
                        std::function<void(SifreIsiSonucu)> sonuc) {
  SifreIsiSonucu r = anahtarlik_sifresi_degistir(*depo, yeni);
  std::fill(yeni.begin(), yeni.end(), '\0');
  depo.reset();
  if (sonuc) sonuc(std::move(r));
}
