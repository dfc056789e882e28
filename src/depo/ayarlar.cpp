#include "depo/ayarlar.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

#include "model/metin.h"

using nlohmann::json;

namespace {

// [BOLUM] display name

std::optional<std::string> ortam_degiskeni(const char* ad) {
  const char* deger = std::getenv(ad);
  if (!deger || !utf8_gecerli_mi(deger)) return std::nullopt;
  return std::string(deger);
}

std::optional<std::string> makine_adi() {
  char ad[HOST_NAME_MAX + 1] = {};
  if (::gethostname(ad, sizeof ad - 1) != 0 || ad[0] == '\0') return std::nullopt;
  if (!utf8_gecerli_mi(ad)) return std::nullopt;
  return std::string(ad);
}

// [BOLUM] lists kept in settings

std::vector<SilinenNot> silinen_notlar_json_oku(const json& j) {
  std::vector<SilinenNot> liste;
  if (!j.is_object()) return liste;
  for (const auto& [kimlik, zaman] : j.items()) {
    liste.push_back({kimlik, int64_oku(zaman).value_or(0)});
  }
  return liste;
}

json silinen_notlar_json_yaz(const std::vector<SilinenNot>& liste) {
  json j = json::object();
  for (const auto& s : liste) j[s.kimlik] = s.zaman;
  return j;
}

std::vector<std::string> metinleri_al(const json& j) {
  std::vector<std::string> liste;
  if (!j.is_array()) return liste;
  for (const auto& e : j) {
    if (e.is_string()) liste.push_back(e.get<std::string>());
  }
  return liste;
}

}  // namespace

bool ad_oku(Depo& depo) { return ayar_oku(depo, "ad").has_value(); }

std::error_code ad_yaz(Depo& depo, std::string_view metin) {
  const std::string_view ad =
      ilk_karakterler(bosluk_kirp(metin), AD_EN_COK_KARAKTER);
  if (ad.empty()) return {};
  return ayar_yaz(depo, "ad", std::string(ad));
}

std::string gorunen_ad_bul(Depo& depo) {
  if (auto ad = ayar_metni_oku(depo, "ad")) return *ad;
  std::optional<std::string> yedek = ortam_degiskeni("COMPUTERNAME");
  if (!yedek) yedek = ortam_degiskeni("HOSTNAME");
  if (!yedek) yedek = makine_adi();
  if (!yedek) return "Windows";
  return std::string(ilk_karakterler(*yedek, AD_EN_COK_KARAKTER));
}

void hesap_jeton_yaz(Depo& depo, std::string_view jeton) {
  ayar_yaz(depo, "hesap_jeton", std::string(jeton));
}

void hesap_eposta_yaz(Depo& depo, const std::optional<std::string>& eposta) {
  ayar_yaz(depo, "hesap_eposta", eposta ? json(*eposta) : json());
}

void hesap_kimlik_yaz(Depo& depo, const std::optional<std::string>& kimlik) {
  ayar_yaz(depo, "hesap_kimlik", kimlik && !kimlik->empty() ? json(*kimlik) : json());
}

Zemin zemin_ayari_oku(Depo& depo) {
  const auto ad = ayar_metni_oku(depo, "zemin");
  return ad ? zemin_adindan(*ad).value_or(Zemin::CIZGILI) : Zemin::CIZGILI;
}

std::vector<SilinenNot> silinen_notlar_oku(Depo& depo) {
  const auto deger = ayar_oku(depo, "silinen_notlar");
  return deger ? silinen_notlar_json_oku(*deger) : std::vector<SilinenNot>{};
}

void silinen_not_ekle(Depo& depo, std::string_view kimlik, int64_t zaman) {
  ayar_degistir(depo, "silinen_notlar", [&](json& deger) {
    std::vector<SilinenNot> liste = silinen_notlar_json_oku(deger);
    // The stored form is an object, so an id has one time: the newest deletion's.
    std::erase_if(liste, [&](const SilinenNot& s) { return s.kimlik == kimlik; });
    liste.push_back({std::string(kimlik), zaman});
    std::stable_sort(liste.begin(), liste.end(),
                     [](const SilinenNot& a, const SilinenNot& b) { return a.zaman > b.zaman; });
    if (liste.size() > SILINEN_NOT_SINIRI) liste.resize(SILINEN_NOT_SINIRI);
    deger = silinen_notlar_json_yaz(liste);
  });
}

void silinen_notlardan_cikar(Depo& depo, const std::vector<std::string>& kimlikler) {
  const std::set<std::string, std::less<>> atilacak(kimlikler.begin(), kimlikler.end());
  const auto cikar = [&](json& deger) {
    std::vector<SilinenNot> liste = silinen_notlar_json_oku(deger);
    std::erase_if(liste, [&](const SilinenNot& s) { return atilacak.contains(s.kimlik); });
    deger = silinen_notlar_json_yaz(liste);
  };
  // A value that would stay as it is costs no write of the settings file (every sync comes here).
  // Only a change is made under one hold of the settings lock, so that no record added meanwhile
  // is dropped.
  if (std::optional<json> simdi = ayar_oku(depo, "silinen_notlar")) {
    json sonra = *simdi;
    cikar(sonra);
    if (sonra == *simdi) return;
  }
  ayar_degistir(depo, "silinen_notlar", cikar);
}

std::vector<std::string> kapatilacak_odalar_oku(Depo& depo) {
  const auto deger = ayar_oku(depo, "kapatilacak_odalar");
  return deger ? metinleri_al(*deger) : std::vector<std::string>{};
}

void kapatilacak_odalar_yaz(Depo& depo, const std::vector<std::string>& odalar) {
  ayar_yaz(depo, "kapatilacak_odalar", json(odalar));
}

std::error_code kapatilacak_odaya_ekle(Depo& depo, std::string_view giris, bool* eklendi) {
  return ayar_degistir(depo, "kapatilacak_odalar", [&](json& deger) {
    std::vector<std::string> liste = metinleri_al(deger);
    const bool yeni = std::find(liste.begin(), liste.end(), giris) == liste.end();
    if (yeni) liste.emplace_back(giris);
    if (eklendi) *eklendi = yeni;
    deger = json(liste);
  });
}

std::error_code kapatilacak_odalardan_cikar(Depo& depo, std::string_view giris) {
  return ayar_degistir(depo, "kapatilacak_odalar", [&](json& deger) {
    std::vector<std::string> liste = metinleri_al(deger);
    std::erase(liste, giris);
    deger = json(liste);
  });
}
