/*
 * Builds a note's keyring entry from its summary and reads the paper back from an entry, falling
 * back to the caller's default whenever the entry gives no usable name.
 */
#include "hesap/anahtarlik_notu.h"

using nlohmann::json;

json anahtarlik_notu_json_yaz(const NotKaydi& k) {
  return json{
      {"i", k.kimlik},
      {"o", k.oda ? json(*k.oda) : json(nullptr)},
      {"k", k.oda_anahtari ? json(*k.oda_anahtari) : json(nullptr)},
      {"b", k.baslik},
      {"z", zemin_adi(k.zemin)},
      {"y", k.olusturma},
      {"g", k.ust_veri_zamani >= 2 ? k.ust_veri_zamani : int64_t{1}},
      {"sh", k.oda_sahibi},
      {"p", k.paylasim_modu.value_or("")},
  };
}

Zemin zemin_adi_coz(const json& girdi, Zemin varsayilan) {
  if (!girdi.is_object()) return varsayilan;
  auto z = girdi.find("z");
  // A missing "z", or one holding a number or null, gives the default just as an unknown name
  // does.
  if (z == girdi.end() || !z->is_string()) return varsayilan;
  return zemin_adindan(z->get_ref<const std::string&>()).value_or(varsayilan);
}
