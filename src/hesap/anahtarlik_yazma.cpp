// Read-modify-writes of the keyring record: a new password, a favourite added or removed. Another
// computer may write between our read and our write; the server then answers 409 and the change
// is made again on a fresh read.

#include "depo/ana_anahtar.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/anahtarlik_guncelleme.h"
#include "hesap/hesap_api.h"
#include "hesap/hesap_durumu.h"
#include "hesap/istek.h"
#include "hesap/kancalar.h"
#include "hesap/kasa.h"
#include "model/metin.h"

using nlohmann::json;

namespace {

// One attempt's outcome: written, to be made again on fresh data (both empty), or an error.
struct Deneme {
  std::optional<YazilanAnahtarlik> yazilan;
  std::optional<std::string> hata;
};

// What one write sent, to recognise it in the record read back.
struct YazilanKayit {
  int64_t surum;  // the version the write was made against
  std::string kasa;
  std::string veri;
};

// The record read back after a write whose outcome is unknown.
Deneme geri_oku(Depo& depo, const YazilanKayit& yazilan, YazilanAnahtarlik sonuc,
                const std::string& hata, std::string_view belirsiz_metni) {
  const std::string bilinmiyor = belirsiz_metni.empty() ? hata : std::string(belirsiz_metni);
  auto kayit = hesap_api_sonucu_al(depo, "anahtarlik_al", json::object());
  if (!kayit) return {{}, bilinmiyor};
  if (metin_alani_oku(*kayit, "kasa") == yazilan.kasa &&
      metin_alani_oku(*kayit, "veri") == yazilan.veri) {
    return {std::move(sonuc), {}};
  }
  // The version read, unchanged: not stored yet, which is no proof that it never will be.
  if (surum_oku(*kayit) == yazilan.surum) return {{}, bilinmiyor};
  return {};
}

// Reads the record, opens it with `ana`, lets `degistir` change the vault and the content, and
// writes both with the version read.
Deneme bir_kez_dene(Depo& depo, const Anahtar& ana,
                    const std::function<void(json& kasa, json& icerik)>& degistir,
                    std::string_view belirsiz_metni) {
  auto yanit = hesap_api_cagir(depo, "anahtarlik_al", json::object());
  if (!yanit) return {{}, yanit.hata()};
  auto kayit = api_sonucu_denetle(std::move(*yanit));
  if (!kayit) return {{}, kayit.hata()};
  int64_t surum = surum_oku(*kayit);
  if (surum == 0) return {{}, ANAHTARLIK_YOK_METNI};
  std::optional<json> okunan = sunucu_json_ayristir(metin_alani_oku(*kayit, "kasa"));
  if (!okunan) return {{}, "kasa"};
  json kasa = std::move(*okunan);
  auto icerik = anahtarlik_icerigi_coz(ana, metin_alani_oku(*kayit, "veri"));
  if (!icerik) return {{}, icerik.hata()};
  degistir(kasa, *icerik);

  YazilanKayit giden{surum, json_metni_yaz(kasa), anahtarlik_icerigi_sifrele(ana, *icerik)};
  json govde{{"surum", surum},
             {"kasa", giden.kasa},
             {"veri", giden.veri},
             {"odalar", anahtarlik_odalari_listele(*icerik)}};
  auto yazma = hesap_api_cagir(depo, "anahtarlik_yaz", std::move(govde));
  if (yazma && yazma->durum == 409) return {};
  YazilanAnahtarlik sonuc{std::move(kasa), std::move(*icerik)};
  if (yazma && basari_durumu_mu(yazma->durum)) return {std::move(sonuc), {}};
  const std::string hata = yazma ? api_sonucu_denetle(*yazma).hata() : yazma.hata();
  if (!yazma_sonucu_belirsiz_mi(yazma)) return {{}, hata};
  return geri_oku(depo, giden, std::move(sonuc), hata, belirsiz_metni);
}

}  // namespace

bool yazma_sonucu_belirsiz_mi(const Sonuc<ApiYaniti>& yazma) {
  return yazma ? yazma->durum >= 500 : yazma.hata() == BAGLANTI_YOK_METNI;
}

Sonuc<YazilanAnahtarlik> anahtarligi_guncelle(Depo& depo, const Anahtar& ana,
                                              const std::function<void(json&, json&)>& degistir,
                                              std::string_view belirsiz_metni) {
  for (int i = 0; i < ANAHTARLIK_YAZMA_DENEMESI; ++i) {
    Deneme d = bir_kez_dene(depo, ana, degistir, belirsiz_metni);
    if (d.hata) return Hata(*d.hata);
    if (d.yazilan) return std::move(*d.yazilan);
  }
  return Hata(YAZILAMADI_METNI);
}

Sonuc<std::monostate> anahtarlik_sifresi_degistir(Depo& depo, std::string_view yeni) {
  const SaklananAnahtar saklanan = ana_anahtar_bul(depo);
  if (saklanan.cevapsiz) return Hata(ANAHTAR_DEPOSU_CEVAPSIZ_METNI);
  const std::optional<Anahtar>& ana = saklanan.anahtar;
  if (!ana) return Hata(ESITLEME_KAPALI_METNI);
  std::optional<json> kasa = kasa_kopyala();
  if (!kasa) {
    auto okunan = anahtarlik_oku(depo);
    if (!okunan) return Hata(okunan.hata());
  }
  // Derived once: every attempt puts the same three fields into the vault it read.
  auto alanlar = sifre_alanlari_olustur(yeni, *ana);
  if (!alanlar) return Hata(alanlar.hata());
  auto yazilan = anahtarligi_guncelle(
      depo, *ana,
      [&](json& k, json&) {
        if (!k.is_object()) k = json::object();
        for (const auto& [ad, deger] : alanlar->items()) k[ad] = deger;
      },
      SIFRE_BELIRSIZ_METNI);
  if (!yazilan) return Hata(yazilan.hata());
  kasa_sakla(yazilan->kasa);
  favorileri_yukle(yazilan->icerik);
  return std::monostate{};
}

Sonuc<std::monostate> favori_degistir(Depo& depo, std::string_view eposta, bool ekle) {
  // Read and written for the account it began for: a sign-in meanwhile must not get this
  // account's keyring sealed under its token.
  const HesapIsi is(depo);
  const SaklananAnahtar saklanan = ana_anahtar_bul(depo);
  if (saklanan.cevapsiz) return Hata(ANAHTAR_DEPOSU_CEVAPSIZ_METNI);
  const std::optional<Anahtar>& ana = saklanan.anahtar;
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
  }, "");
  if (!yazilan) return Hata(yazilan.hata());
  kasa_sakla(yazilan->kasa);
  favorileri_yukle(yazilan->icerik);
  kanca_ekrani_yenile();
  return std::monostate{};
}

void sifre_degistir_isi(std::string yeni, std::shared_ptr<Depo> depo,
                        std::function<void(SifreIsiSonucu)> sonuc) {
  SifreIsiSonucu r = [&] {
    const HesapIsi is(*depo);
    return anahtarlik_sifresi_degistir(*depo, yeni);
  }();
  std::fill(yeni.begin(), yeni.end(), '\0');
  depo.reset();
  if (sonuc) sonuc(std::move(r));
}
