/*
 * Implements the account store's functions: ids and tokens are random hex strings, sign-in finds
 * or creates the account by e-mail and maps a fresh token to it, and each function that touches
 * the store's maps takes its mutex first.
 */
#include "sahte_sunucu/hesap_deposu.h"

#include "model/kimlik.h"

std::string rastgele_onaltilik(size_t n) {
  static constexpr char RAKAM[] = "0123456789abcdef";
  std::string s;
  // Each byte gives two digits, high nibble first: 0x3c gives "3c".
  for (uint8_t b : rastgele_bayt_uret(n)) {
    s += RAKAM[b >> 4];
    s += RAKAM[b & 15];
  }
  return s;
}

std::string id_jetonu_ver(HesapDeposu& d, GoogleKimligi kimlik) {
  std::string jeton = "sahte-id." + rastgele_onaltilik(16);
  std::lock_guard kilit(d.kilit);
  d.id_jetonlari[jeton] = std::move(kimlik);
  return jeton;
}

std::string oturum_ac(HesapDeposu& d, const GoogleKimligi& kimlik) {
  std::lock_guard kilit(d.kilit);
  std::string hesap_kimligi;
  // A linear scan by e-mail; if several accounts share one, the last in id order is used.
  for (auto& [k, h] : d.hesaplar) {
    if (h.eposta == kimlik.eposta) hesap_kimligi = k;
  }
  if (hesap_kimligi.empty()) {
    hesap_kimligi = "h" + rastgele_onaltilik(6);
    d.hesaplar[hesap_kimligi] = SahteHesap{hesap_kimligi, kimlik.eposta, kimlik.ad, {}, {}};
  }
  // Every sign-in adds a token; earlier tokens of the account stay valid.
  std::string jeton = rastgele_onaltilik(32);
  d.jetonlar[jeton] = hesap_kimligi;
  return jeton;
}

std::optional<std::string> jeton_sahibi(HesapDeposu& d, const std::string& jeton) {
  std::lock_guard kilit(d.kilit);
  auto it = d.jetonlar.find(jeton);
  if (it == d.jetonlar.end()) return std::nullopt;
  return it->second;
}

std::optional<SahteHesap> hesap_bul(HesapDeposu& d, const std::string& kimlik) {
  std::lock_guard kilit(d.kilit);
  auto it = d.hesaplar.find(kimlik);
  if (it == d.hesaplar.end()) return std::nullopt;
  return it->second;
}

void anahtarlik_koy(HesapDeposu& d, const std::string& kimlik, std::optional<SahteAnahtarlik> a) {
  std::lock_guard kilit(d.kilit);
  // at() throws for an unknown account id.
  d.hesaplar.at(kimlik).anahtarlik = std::move(a);
}

void oda_kaydet(HesapDeposu& d, const std::string& oda, const std::string& yetki,
                const std::string& sahip) {
  std::lock_guard kilit(d.kilit);
  // Fields besides yetki and sahip keep SahteOda's defaults.
  SahteOda o;
  o.yetki = yetki;
  o.sahip = sahip;
  d.odalar[oda] = std::move(o);
}
