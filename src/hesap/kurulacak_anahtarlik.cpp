#include "hesap/kurulacak_anahtarlik.h"

#include <algorithm>
#include <vector>

#include "hesap/hesap_durumu.h"
#include "model/metin.h"
#include "model/taban64.h"

using nlohmann::json;

namespace {

// [BOLUM] the protected record

// The record inside an entry's protected blob: "a" the master key (base64), "j" the session's
// token, "h" and "e" the account id and e-mail when known, "k" the recovery code (24
// characters), "kasa" the vault as sent.
json kayit_olustur(const HesapKimligi& hesap, const YeniKasa& yeni) {
  json kayit{{"a", taban64_yaz(yeni.ana)}, {"j", hesap.jeton}, {"k", yeni.kod}, {"kasa", yeni.kasa}};
  if (hesap.kimlik) kayit["h"] = *hesap.kimlik;
  if (hesap.eposta) kayit["e"] = *hesap.eposta;
  return kayit;
}

// The entry's protected blob (base64) for `hesap` and `yeni`; none when the protection fails.
std::optional<std::string> blob_olustur(Depo& depo, const HesapKimligi& hesap, const YeniKasa& yeni) {
  std::string metin = kayit_olustur(hesap, yeni).dump();
  std::optional<Baytlar> blob;
  if (depo.veri_koruma.koru) blob = depo.veri_koruma.koru(bayt_gorunumu(metin));
  std::fill(metin.begin(), metin.end(), '\0');
  if (!blob) return std::nullopt;
  return taban64_yaz(*blob);
}

std::optional<std::string> metin_oku(const json& nesne, const char* ad) {
  const json* alan = json_alani(nesne, ad);
  if (!alan || !alan->is_string()) return std::nullopt;
  return alan->get<std::string>();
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
  sonuc.hesap = {j->get<std::string>(), metin_oku(kayit, "h"), metin_oku(kayit, "e")};
  sonuc.yeni.kod = k->get<std::string>();
  sonuc.yeni.kasa = *kasa;
  return true;
}

// [BOLUM] entries of the setting
//
// The setting is a list of {"b": protected blob (base64), "h": account id, "e": e-mail}; the
// labels in the clear only let a thread that cannot wait for the key store find an account's
// entries (the blob's own record decides). The older form, one blob as a text, reads as one entry
// without labels.

json girdiler(const json& deger) {
  if (deger.is_string()) return json::array({json{{"b", deger}}});
  return deger.is_array() ? deger : json::array();
}

std::string blob_metni(const json& girdi) {
  return girdi.is_object() ? metin_oku(girdi, "b").value_or("") : "";
}

// An entry in the list form, labelled with its account as far as `hesap` knows it.
json etiketli_girdi(const std::string& blob, const HesapKimligi& hesap) {
  json girdi{{"b", blob}};
  if (hesap.kimlik) girdi["h"] = *hesap.kimlik;
  if (hesap.eposta) girdi["e"] = *hesap.eposta;
  return girdi;
}

bool etiketli_mi(const json& girdi) {
  return girdi.is_object() && (json_alani(girdi, "h") || json_alani(girdi, "e"));
}

// The account an entry's labels name (no token: labels never hold one).
HesapKimligi etiket_hesabi(const json& girdi) {
  if (!girdi.is_object()) return {};
  return {"", metin_oku(girdi, "h"), metin_oku(girdi, "e")};
}

// "s" of an entry that names no account and whose session has ended: ms since 1970 when this
// computer first found it so. In the clear: a time, nothing of the set-up.
std::optional<int64_t> sahipsiz_zamani(const json& girdi) {
  const json* s = girdi.is_object() ? json_alani(girdi, "s") : nullptr;
  if (!s || !s->is_number_integer()) return std::nullopt;
  return s->get<int64_t>();
}

// Whether the entry may be `hesap`'s as far as its labels tell: they name its account, or it names
// no account and has not been found ownerless (it may be of `hesap`'s session).
bool etiketi_uyuyor_mu(const json& girdi, const HesapKimligi& hesap) {
  const HesapKimligi etiket = etiket_hesabi(girdi);
  if (!etiket.kimlik && !etiket.eposta) return !sahipsiz_zamani(girdi);
  return ayni_hesap_mi(etiket, {"", hesap.kimlik, hesap.eposta});
}

// Whether `hesap` names its account by more than a session's token.
bool hesap_belli_mi(const HesapKimligi& hesap) {
  return (hesap.kimlik && !hesap.kimlik->empty()) ||
         (hesap.eposta && !bosluk_kirp(*hesap.eposta).empty());
}

// Drops the entries whose blob is in `silinecek` and puts each entry whose blob is a key of
// `yerine` in its place as given there (the rest keep their place).
void girdileri_yenile(json& deger, const std::vector<std::string>& silinecek,
                      const std::vector<std::pair<std::string, json>>& yerine) {
  json kalan = json::array();
  for (json& g : girdiler(deger)) {
    const std::string b = blob_metni(g);
    if (std::find(silinecek.begin(), silinecek.end(), b) != silinecek.end()) continue;
    const auto yeni = std::find_if(yerine.begin(), yerine.end(),
                                   [&](const auto& y) { return y.first == b; });
    kalan.push_back(yeni != yerine.end() ? yeni->second : std::move(g));
  }
  deger = kalan.empty() ? json() : std::move(kalan);
}

void girdileri_cikar(json& deger, const std::vector<std::string>& silinecek) {
  girdileri_yenile(deger, silinecek, {});
}

enum class Acilis { Acildi, Sonra, Bozuk };

Acilis girdi_ac(Depo& depo, const std::string& b, KurulacakAnahtarlik& sonuc) {
  const auto blob = taban64_coz(bosluk_kirp(b));
  if (!blob) return Acilis::Bozuk;
  if (!depo.veri_koruma.coz) return Acilis::Sonra;
  auto acik = depo.veri_koruma.coz(*blob);
  if (acik && acik->empty()) return Acilis::Sonra;
  if (!acik) return Acilis::Bozuk;
  const json kayit = json::parse(acik->begin(), acik->end(), nullptr, false);
  std::fill(acik->begin(), acik->end(), 0);
  return kayit_coz(kayit, sonuc) ? Acilis::Acildi : Acilis::Bozuk;
}

// The entries kept now, opened: those of `hesap` and those that never open go to `ayni` and
// `bozuk`; the first of `hesap` is the result.
struct Tarama {
  KurulacakAnahtarlik bulunan;
  std::vector<std::string> ayni;
  std::vector<std::string> bozuk;
  bool sonra = false;
};

Tarama girdileri_tara(Depo& depo, const HesapKimligi& hesap) {
  Tarama t;
  for (const json& g : girdiler(ayar_oku(depo, KURULACAK_ANAHTARLIK_AYARI).value_or(json()))) {
    const std::string b = blob_metni(g);
    KurulacakAnahtarlik k;
    switch (girdi_ac(depo, b, k)) {
      case Acilis::Bozuk: t.bozuk.push_back(b); break;
      case Acilis::Sonra: t.sonra = true; break;
      case Acilis::Acildi:
        if (!ayni_hesap_mi(k.hesap, hesap)) break;
        t.ayni.push_back(b);
        if (t.bulunan.durum == KurulacakAnahtarlik::Durum::Var) break;
        k.durum = KurulacakAnahtarlik::Durum::Var;
        k.blob = b;
        t.bulunan = std::move(k);
        break;
    }
  }
  return t;
}

bool eposta_ayni_mi(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  return a && b && !bosluk_kirp(*a).empty() &&
         kucuk_harfe_cevir(bosluk_kirp(*a)) == kucuk_harfe_cevir(bosluk_kirp(*b));
}

}  // namespace

std::optional<HesapKimligi> kayitli_oturum(Depo& depo) {
  std::lock_guard kilit(depo.ayar_kilidi);
  std::optional<std::string> jeton = metin_oku(depo.ayarlar, "hesap_jeton");
  if (!jeton) return std::nullopt;
  return HesapKimligi{*jeton, metin_oku(depo.ayarlar, "hesap_kimlik"),
                      metin_oku(depo.ayarlar, "hesap_eposta")};
}

std::optional<HesapKimligi> hesap_kimligi_oku(Depo& depo) {
  std::optional<std::string> jeton = is_jetonu(depo);
  if (!jeton) return std::nullopt;
  // One hold of the settings lock: the id and e-mail of the session whose token is read with them.
  std::lock_guard kilit(depo.ayar_kilidi);
  if (metin_oku(depo.ayarlar, "hesap_jeton") != jeton) return std::nullopt;
  return HesapKimligi{*jeton, metin_oku(depo.ayarlar, "hesap_kimlik"),
                      metin_oku(depo.ayarlar, "hesap_eposta")};
}

bool ayni_hesap_mi(const HesapKimligi& a, const HesapKimligi& b) {
  if (!a.jeton.empty() && a.jeton == b.jeton) return true;
  if (a.kimlik && b.kimlik && !a.kimlik->empty() && !b.kimlik->empty()) return *a.kimlik == *b.kimlik;
  return eposta_ayni_mi(a.eposta, b.eposta);
}

KurulumSaklama kurulacak_anahtarligi_sakla(Depo& depo, const HesapKimligi& hesap,
                                           const YeniKasa& yeni) {
  const std::optional<std::string> b = blob_olustur(depo, hesap, yeni);
  if (!b) return {};
  const Tarama t = girdileri_tara(depo, hesap);
  std::vector<std::string> silinecek = t.ayni;
  silinecek.insert(silinecek.end(), t.bozuk.begin(), t.bozuk.end());
  const json girdi = etiketli_girdi(*b, hesap);
  std::error_code hata = ayar_kesin_degistir(depo, KURULACAK_ANAHTARLIK_AYARI, [&](json& deger) {
    girdileri_cikar(deger, silinecek);
    if (deger.is_null()) deger = json::array();
    deger.push_back(girdi);
  });
  if (hata) return {"", hata};
  return {*b, {}};
}

KurulacakAnahtarlik kurulacak_anahtarligi_oku(Depo& depo, const HesapKimligi& hesap) {
  Tarama t = girdileri_tara(depo, hesap);
  if (!t.bozuk.empty()) {
    (void)ayar_degistir(depo, KURULACAK_ANAHTARLIK_AYARI,
                        [&](json& deger) { girdileri_cikar(deger, t.bozuk); });
  }
  if (t.bulunan.durum == KurulacakAnahtarlik::Durum::Yok && t.sonra) {
    t.bulunan.durum = KurulacakAnahtarlik::Durum::Sonra;
  }
  return std::move(t.bulunan);
}

void kurulacak_anahtarligi_sil(Depo& depo, const std::string& blob) {
  if (blob.empty() || !ayar_oku(depo, KURULACAK_ANAHTARLIK_AYARI)) return;
  (void)ayar_degistir(depo, KURULACAK_ANAHTARLIK_AYARI,
                      [&](json& deger) { girdileri_cikar(deger, {blob}); });
}

void kurulacak_anahtarligi_hesaptan_sil(Depo& depo) {
  const std::optional<json> deger = ayar_oku(depo, KURULACAK_ANAHTARLIK_AYARI);
  if (!deger) return;
  const HesapKimligi simdiki{"", ayar_metni_oku(depo, "hesap_kimlik"),
                             ayar_metni_oku(depo, "hesap_eposta")};
  std::vector<std::string> silinecek;
  for (const json& g : girdiler(*deger)) {
    if (etiketi_uyuyor_mu(g, simdiki)) silinecek.push_back(blob_metni(g));
  }
  (void)ayar_degistir(depo, KURULACAK_ANAHTARLIK_AYARI,
                      [&](json& d) { girdileri_cikar(d, silinecek); });
}

std::vector<std::string> cikista_bakilacak_girdiler(Depo& depo, const HesapKimligi& hesap) {
  std::vector<std::string> bloblar;
  for (const json& g : girdiler(ayar_oku(depo, KURULACAK_ANAHTARLIK_AYARI).value_or(json()))) {
    if (etiketi_uyuyor_mu(g, hesap)) bloblar.push_back(blob_metni(g));
  }
  return bloblar;
}

CikistaGirdiler cikista_girdileri_ac(Depo& depo, const HesapKimligi& hesap) {
  CikistaGirdiler c;
  for (const json& g : girdiler(ayar_oku(depo, KURULACAK_ANAHTARLIK_AYARI).value_or(json()))) {
    if (!etiketi_uyuyor_mu(g, hesap)) continue;
    const std::string b = blob_metni(g);
    c.bakilan.push_back(b);
    KurulacakAnahtarlik k;
    switch (girdi_ac(depo, b, k)) {
      case Acilis::Bozuk: c.birakilacak.push_back(b); break;
      case Acilis::Sonra:
        if (!etiketli_mi(g)) break;  // anyone's, as far as can be told now
        c.birakilacak.push_back(b);
        c.okunamadi = true;
        break;
      case Acilis::Acildi:
        if (!ayni_hesap_mi(k.hesap, hesap)) break;
        c.birakilacak.push_back(b);
        c.kodlar.push_back(std::move(k.yeni.kod));
        break;
    }
    k.yeni.ana.fill(0);
  }
  return c;
}

std::error_code kurulacak_anahtarliklari_sil(Depo& depo, const std::vector<std::string>& bloblar) {
  if (bloblar.empty() || !ayar_oku(depo, KURULACAK_ANAHTARLIK_AYARI)) return {};
  return ayar_degistir(depo, KURULACAK_ANAHTARLIK_AYARI,
                       [&](json& d) { girdileri_cikar(d, bloblar); });
}

void kurulacak_anahtarliklari_bagla(Depo& depo) {
  const std::optional<json> deger = ayar_oku(depo, KURULACAK_ANAHTARLIK_AYARI);
  if (!deger) return;
  const std::optional<HesapKimligi> simdiki = kayitli_oturum(depo);
  const int64_t simdi = depo.saat();
  std::vector<std::string> silinecek;
  std::vector<std::pair<std::string, json>> yerine;
  for (const json& g : girdiler(*deger)) {
    if (etiketli_mi(g)) continue;
    const std::string b = blob_metni(g);
    KurulacakAnahtarlik k;
    const Acilis acilis = girdi_ac(depo, b, k);
    if (acilis == Acilis::Sonra) continue;
    if (acilis == Acilis::Bozuk) {
      silinecek.push_back(b);
    } else if (hesap_belli_mi(k.hesap)) {
      yerine.emplace_back(b, etiketli_girdi(b, k.hesap));  // only its labels were missing
    } else if (simdiki && k.hesap.jeton == simdiki->jeton) {
      // Its session is the one stored: the account id and e-mail stored with it are its own.
      if (!hesap_belli_mi(*simdiki)) continue;
      if (auto yeni = blob_olustur(depo, *simdiki, k.yeni)) {
        yerine.emplace_back(b, etiketli_girdi(*yeni, *simdiki));
      }
    } else if (const auto ilk = sahipsiz_zamani(g); !ilk) {
      json isaretli = g;
      isaretli["s"] = simdi;
      yerine.emplace_back(b, std::move(isaretli));
    } else if (simdi - *ilk >= SAHIPSIZ_KURULUM_OMRU_MS) {
      silinecek.push_back(b);
    }
  }
  if (silinecek.empty() && yerine.empty()) return;
  (void)ayar_degistir(depo, KURULACAK_ANAHTARLIK_AYARI,
                      [&](json& d) { girdileri_yenile(d, silinecek, yerine); });
}

std::vector<KurulacakAnahtarlik> sahipsiz_kurulumlari_oku(Depo& depo, const HesapKimligi& hesap) {
  std::vector<KurulacakAnahtarlik> sonuc;
  for (const json& g : girdiler(ayar_oku(depo, KURULACAK_ANAHTARLIK_AYARI).value_or(json()))) {
    if (etiketli_mi(g)) continue;
    KurulacakAnahtarlik k;
    k.blob = blob_metni(g);
    if (girdi_ac(depo, k.blob, k) != Acilis::Acildi || hesap_belli_mi(k.hesap) ||
        k.hesap.jeton == hesap.jeton) {
      continue;
    }
    k.durum = KurulacakAnahtarlik::Durum::Var;
    sonuc.push_back(std::move(k));
  }
  return sonuc;
}

bool kurulacak_anahtarligi_sahiplen(Depo& depo, const KurulacakAnahtarlik& sahipsiz,
                                    const HesapKimligi& hesap) {
  const std::optional<std::string> yeni = blob_olustur(depo, hesap, sahipsiz.yeni);
  if (!yeni) return false;
  // An entry dropped meanwhile is not brought back.
  return hesap_surerken(depo, [&] {
    (void)ayar_degistir(depo, KURULACAK_ANAHTARLIK_AYARI, [&](json& d) {
      girdileri_yenile(d, {}, {{sahipsiz.blob, etiketli_girdi(*yeni, hesap)}});
    });
  });
}
