// One account operation of the fake server: whether it needs a signed-in token, the fields it
// accepts, and its handler. Internal to tests/sahte_sunucu.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "sahte_sunucu/sunucu_ici.h"

struct Islem {
  bool jetonlu;                   // needs "jeton" of a signed-in account
  std::set<std::string> alanlar;  // every field it accepts besides "islem" (and "jeton")
  std::function<Cevap(HesapDeposu&, const nlohmann::json&, const std::string& hesap)> isle;
};

inline Cevap hata(int durum, const char* kelime) {
  return Cevap(durum, nlohmann::json{{"hata", kelime}});
}

// Adds the invitation, member, history and sequence operations.
void davet_islemlerini_ekle(std::map<std::string, Islem>& tablo);
