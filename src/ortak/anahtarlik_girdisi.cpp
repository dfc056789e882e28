#include "ortak/anahtarlik_girdisi.h"

#include "depo/not_yolu.h"
#include "model/metin.h"

using nlohmann::json;

const std::string* girdi_metni(const json& e, const char* anahtar) {
  const json* j = json_alani(e, anahtar);
  return j && j->is_string() ? &j->get_ref<const std::string&>() : nullptr;
}

std::string_view girdi_metni_ya_da_bos(const json& e, const char* anahtar) {
  const std::string* m = girdi_metni(e, anahtar);
  return m ? std::string_view(*m) : std::string_view();
}

std::optional<std::string_view> girdi_metni_secimli(const json& e, const char* anahtar) {
  const std::string* m = girdi_metni(e, anahtar);
  return m ? std::optional<std::string_view>(*m) : std::nullopt;
}

std::optional<std::string> dolu_girdi_metni(const json& e, const char* anahtar) {
  const std::string* m = girdi_metni(e, anahtar);
  return m && !m->empty() ? std::optional<std::string>(*m) : std::nullopt;
}

std::optional<bool> girdi_mantigi(const json& e, const char* anahtar) {
  const json* j = json_alani(e, anahtar);
  return j && j->is_boolean() ? std::optional<bool>(j->get<bool>()) : std::nullopt;
}

int64_t girdi_zamani(const json& e) { return int64_oku(json_alani(e, "g")).value_or(0); }

bool mezar_mi(const json& e) {
  const json* s = json_alani(e, "s");
  return s && s->is_boolean() && s->get<bool>();
}

const std::string* girdi_kimligi(const json& e) {
  const std::string* i = girdi_metni(e, "i");
  return i && not_kimligi_gecerli_mi(*i) ? i : nullptr;
}

bool mezar_suresi_doldu_mu(int64_t g, int64_t simdi) {
  // Both as unsigned: for g < simdi the difference is exact below 2^64.
  return g < simdi && static_cast<uint64_t>(simdi) - static_cast<uint64_t>(g) > MEZAR_OMRU;
}
