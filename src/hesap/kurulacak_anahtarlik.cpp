#include "hesap/kurulacak_anahtarlik.h"

#include <algorithm>

#include "depo/ayarlar.h"
#include "model/metin.h"
#include "model/taban64.h"

using nlohmann::json;

namespace {

// The record inside the protected blob: "a" the master key (base64), "j" the account token,
// "k" the recovery code (24 characters), "kasa" the vault as sent.
json kayit_olustur(const std::string& jeton, const YeniKasa& yeni) {
  return json{{"a", taban64_yaz(yeni.ana)}, {"j", jeton}, {"k", yeni.kod}, {"kasa", yeni.kasa}};
}

bool kayit_coz(const json& kayit, KurulacakAnahtarlik& sonuc) {
  if (!kayit.is_object()) return false;
  const json* a = json_alani(kayit, "a");
  const json* j = json_alani(kayit, "j");
  const json* k = json_alani(kayit, "k");
  const json* kasa = json_alani(kayit, "kasa");
  if (!a || !j || !k || !kasa || !a->is_string() || !j->is_string() || !k->is_string() ||
      !kasa->is_object() || !json_alani(*kasa, "ktuz") || !json_alani(*kasa, "km")) {
    return false;
  }
  auto ana = taban64_coz(a->get_ref<const std::string&>());
  if (!ana || ana->size() != sonuc.yeni.ana.size()) return false;
  std::copy(ana->begin(), ana->end(), sonuc.yeni.ana.begin());
  std::fill(ana->begin(), ana->end(), 0);
  sonuc.jeton = j->get<std::string>();
  sonuc.yeni.kod = k->get<std::string>();
  sonuc.yeni.kasa = *kasa;
  return true;
}

}  // namespace

bool kurulacak_anahtarligi_sakla(Depo& depo, const std::string& jeton, const YeniKasa& yeni) {
  std::string metin = kayit_olustur(jeton, yeni).dump();
  std::optional<Baytlar> blob;
  if (depo.veri_koruma.koru) blob = depo.veri_koruma.koru(bayt_gorunumu(metin));
  std::fill(metin.begin(), metin.end(), '\0');
  ayar_yaz(depo, KURULACAK_ANAHTARLIK_AYARI, blob ? json(taban64_yaz(*blob)) : json());
  return blob.has_value();
}

KurulacakAnahtarlik kurulacak_anahtarligi_oku(Depo& depo) {
  using Durum = KurulacakAnahtarlik::Durum;
  KurulacakAnahtarlik sonuc;
  const auto metin = ayar_metni_oku(depo, KURULACAK_ANAHTARLIK_AYARI);
  if (!metin) {
    sonuc.durum = ayar_oku(depo, KURULACAK_ANAHTARLIK_AYARI) ? Durum::Bozuk : Durum::Yok;
    return sonuc;
  }
  sonuc.durum = Durum::Bozuk;
  const auto blob = taban64_coz(bosluk_kirp(*metin));
  if (!blob || !depo.veri_koruma.coz) return sonuc;
  auto acik = depo.veri_koruma.coz(*blob);
  if (acik && acik->empty()) {
    sonuc.durum = Durum::Sonra;
    return sonuc;
  }
  if (!acik) return sonuc;
  const json kayit = json::parse(acik->begin(), acik->end(), nullptr, false);
  std::fill(acik->begin(), acik->end(), 0);
  if (kayit_coz(kayit, sonuc)) sonuc.durum = Durum::Var;
  return sonuc;
}

void kurulacak_anahtarligi_sil(Depo& depo) {
  if (ayar_oku(depo, KURULACAK_ANAHTARLIK_AYARI)) ayar_yaz(depo, KURULACAK_ANAHTARLIK_AYARI, json());
}
