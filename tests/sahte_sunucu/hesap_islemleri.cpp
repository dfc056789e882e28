// The account API, POST /api/hesap: one handler per "islem". The fake is strict about the request
// shape (types, and no field an operation does not take), so a client that sends something else
// gets 400 {"hata": "istek"} instead of a quiet success.
#include "model/metin.h"
#include "sahte_sunucu/hesap_islemi.h"

using nlohmann::json;

namespace {

// [BOLUM] keyring record

Cevap anahtarlik_al(HesapDeposu& d, const json&, const std::string& hesap) {
  std::lock_guard kilit(d.kilit);
  const SahteHesap& h = d.hesaplar.at(hesap);
  json c{{"surum", 0}, {"silinme", d.silinme}};
  if (h.anahtarlik) {
    c["surum"] = h.anahtarlik->surum;
    c["kasa"] = h.anahtarlik->kasa;
    c["veri"] = h.anahtarlik->veri;
  }
  return Cevap(200, c);
}

bool odalar_gecerli_mi(const json& o) {
  if (!o.is_array()) return false;
  for (const json& e : o) {
    if (!e.is_string()) return false;
  }
  return true;
}

// The version check: a write must name the version it read (0 when creating); a stale one, or 0
// while a keyring exists, is refused with 409 and changes nothing.
Cevap anahtarlik_yaz(HesapDeposu& d, const json& g, const std::string& hesap) {
  auto surum = int64_oku(json_alani(g, "surum"));
  if (!surum || !metin_mi(g, "kasa") || !metin_mi(g, "veri") || !g.contains("odalar") ||
      !odalar_gecerli_mi(g["odalar"])) {
    return hata(400, "istek");
  }
  std::lock_guard kilit(d.kilit);
  SahteHesap& h = d.hesaplar.at(hesap);
  int64_t simdiki = h.anahtarlik ? h.anahtarlik->surum : 0;
  if (*surum != simdiki) return hata(409, "surum");
  h.anahtarlik = SahteAnahtarlik{simdiki + 1, g["kasa"], g["veri"], g["odalar"]};
  return Cevap(200, json{{"surum", simdiki + 1}});
}

Cevap acik_yaz(HesapDeposu& d, const json& g, const std::string& hesap) {
  if (!g.contains("acik") || !(g["acik"].is_string() || g["acik"].is_null())) {
    return hata(400, "istek");
  }
  std::lock_guard kilit(d.kilit);
  SahteHesap& h = d.hesaplar.at(hesap);
  if (g["acik"].is_string()) {
    h.acik = g["acik"].get<std::string>();
  } else {
    h.acik.reset();
  }
  return Cevap(200, json::object());
}

// [BOLUM] sign-in and the session

Cevap giris(HesapDeposu& d, const json& g, const std::string&) {
  if (!metin_mi(g, "id_token") || g.value("istemci", json()) != "windows") {
    return hata(400, "istek");
  }
  std::optional<GoogleKimligi> kisi;
  {
    std::lock_guard kilit(d.kilit);
    auto it = d.id_jetonlari.find(g["id_token"].get<std::string>());
    if (it != d.id_jetonlari.end()) kisi = it->second;
  }
  if (!kisi) return hata(401, "google");
  std::string jeton = oturum_ac(d, *kisi);
  std::string hesap = *jeton_sahibi(d, jeton);
  return Cevap(200, json{{"jeton", jeton}, {"eposta", kisi->eposta}, {"kimlik", hesap}, {"ad", kisi->ad}});
}

// The token-less operations that carry the token themselves answer 401 for an unknown one.
std::optional<std::string> jetonu_coz(HesapDeposu& d, const json& g) {
  if (!metin_mi(g, "jeton")) return std::nullopt;
  return jeton_sahibi(d, g["jeton"].get<std::string>());
}

Cevap durum(HesapDeposu& d, const json& g, const std::string&) {
  auto hesap = jetonu_coz(d, g);
  if (!hesap) return hata(401, "jeton");
  return Cevap(200, json{{"kimlik", *hesap}});
}

Cevap cikis(HesapDeposu& d, const json& g, const std::string&) {
  if (!jetonu_coz(d, g)) return hata(401, "jeton");
  std::lock_guard kilit(d.kilit);
  d.jetonlar.erase(g["jeton"].get<std::string>());
  return Cevap(200, json::object());
}

// Deletes the account with its keyring and every token it had.
Cevap sil(HesapDeposu& d, const json& g, const std::string&) {
  auto hesap = jetonu_coz(d, g);
  if (!hesap) return hata(401, "jeton");
  std::lock_guard kilit(d.kilit);
  d.hesaplar.erase(*hesap);
  std::erase_if(d.jetonlar, [&](const auto& j) { return j.second == *hesap; });
  return Cevap(200, json::object());
}

const std::map<std::string, Islem>& islemler() {
  static const std::map<std::string, Islem> tablo = [] {
    std::map<std::string, Islem> t = {
      {"anahtarlik_al", {true, {}, anahtarlik_al}},
      {"anahtarlik_yaz", {true, {"surum", "kasa", "veri", "odalar"}, anahtarlik_yaz}},
      {"acik_yaz", {true, {"acik"}, acik_yaz}},
      {"giris", {false, {"id_token", "istemci"}, giris}},
      {"durum", {false, {"jeton"}, durum}},
      {"cikis", {false, {"jeton"}, cikis}},
      {"sil", {false, {"jeton"}, sil}},
    };
    davet_islemlerini_ekle(t);
    return t;
  }();
  return tablo;
}

bool alanlar_uygun_mu(const json& g, const Islem& islem) {
  for (const auto& [ad, deger] : g.items()) {
    if (ad == "islem" || (ad == "jeton" && islem.jetonlu)) continue;
    if (!islem.alanlar.contains(ad)) return false;
  }
  return true;
}

Cevap hesap_istegi(HesapDeposu& d, const httplib::Request& istek, const json& g) {
  if (auto red = islem_govdesi_reddi(istek, g)) return *red;
  auto it = islemler().find(g["islem"].get<std::string>());
  if (it == islemler().end()) return hata(400, "islem");
  const Islem& islem = it->second;
  if (!alanlar_uygun_mu(g, islem)) return hata(400, "istek");
  std::string hesap;
  if (islem.jetonlu) {
    auto sahip = jetonu_coz(d, g);
    if (!sahip || !hesap_bul(d, *sahip)) return hata(401, "jeton");
    hesap = *sahip;
  }
  return islem.isle(d, g, hesap);
}

}  // namespace

void hesap_yollarini_kur(SahteSunucuIci& ic) {
  ic.sunucu.Post("/api/hesap", [&ic](const httplib::Request& istek, httplib::Response& yanit) {
    const json govde = govde_ayristir(istek);
    istegi_karsila(ic, islem_hedefi(istek, govde), istek, govde, yanit,
                   [&] { return hesap_istegi(ic.depo, istek, govde); });
  });
}
