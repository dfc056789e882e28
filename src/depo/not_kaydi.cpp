#include "depo/not_kaydi.h"

#include "model/metin.h"

using nlohmann::json;

namespace {

constexpr const char* ZEMIN_ADLARI[] = {"DUZ", "CIZGILI", "KARELI", "NOKTALI"};
constexpr const char* TEKRAR_ADLARI[] = {"YOK", "GUNLUK", "HAFTALIK"};

std::optional<std::string> dolu_metin(const json* j) {
  if (!j || !j->is_string() || j->get_ref<const std::string&>().empty()) return std::nullopt;
  return j->get<std::string>();
}

std::optional<std::string_view> metin(const json* j) {
  if (!j || !j->is_string()) return std::nullopt;
  return std::string_view(j->get_ref<const std::string&>());
}

}  // namespace

const char* zemin_adi(Zemin z) { return ZEMIN_ADLARI[static_cast<size_t>(z)]; }

std::optional<Zemin> zemin_adindan(std::string_view ad) {
  for (size_t i = 0; i < std::size(ZEMIN_ADLARI); ++i) {
    if (ad == ZEMIN_ADLARI[i]) return static_cast<Zemin>(i);
  }
  return std::nullopt;
}

const char* tekrar_adi(Tekrar t) { return TEKRAR_ADLARI[static_cast<size_t>(t)]; }

std::optional<Tekrar> tekrar_adindan(std::string_view ad) {
  for (size_t i = 0; i < std::size(TEKRAR_ADLARI); ++i) {
    if (ad == TEKRAR_ADLARI[i]) return static_cast<Tekrar>(i);
  }
  return std::nullopt;
}

NotKaydi not_kaydi_kopyala(const NotKaydi& kayit) { return kayit; }

json not_kaydi_json_yaz(const NotKaydi& k) {
  json j = {{"b", k.baslik},
            {"g", k.guncelleme},
            {"h", k.hatirlatma},
            {"i", k.kimlik},
            {"m", k.ust_veri_zamani},
            {"o", k.olusturma},
            {"t", tekrar_adi(k.tekrar)},
            {"z", zemin_adi(k.zemin)}};
  if (k.oda && k.oda_anahtari) {
    j["oda"] = *k.oda;
    j["k"] = *k.oda_anahtari;
    j["p"] = k.paylasim_modu.value_or("");
    j["sh"] = k.oda_sahibi;
  }
  return j;
}

std::optional<NotKaydi> not_kaydi_json_oku(const json& j) {
  if (!j.is_object()) return std::nullopt;
  const json* i = json_alani(j, "i");
  if (!i || !i->is_string()) return std::nullopt;
  NotKaydi k;
  k.kimlik = i->get<std::string>();
  k.baslik = metin(json_alani(j, "b")).value_or("");
  k.oda = dolu_metin(json_alani(j, "oda"));
  k.oda_anahtari = dolu_metin(json_alani(j, "k"));
  const json* p = json_alani(j, "p");
  k.paylasim_modu = p ? dolu_metin(p) : k.oda ? std::optional<std::string>("b") : std::nullopt;
  k.olusturma = int64_oku(json_alani(j, "o")).value_or(0);
  k.guncelleme = int64_oku(json_alani(j, "g")).value_or(0);
  k.hatirlatma = int64_oku(json_alani(j, "h")).value_or(0);
  k.ust_veri_zamani = int64_oku(json_alani(j, "m")).value_or(k.guncelleme);
  const json* sh = json_alani(j, "sh");
  k.oda_sahibi = sh && sh->is_boolean() && sh->get<bool>();
  k.tekrar = tekrar_adindan(metin(json_alani(j, "t")).value_or("")).value_or(Tekrar::YOK);
  k.zemin = zemin_adindan(metin(json_alani(j, "z")).value_or("")).value_or(Zemin::CIZGILI);
  return k;
}
