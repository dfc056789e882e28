#include "depo/not_listesi.h"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <new>

#include "depo/ayarlar.h"
#include "depo/dosya.h"
#include "depo/not_dosyasi_kilidi.h"
#include "depo/not_yolu.h"
#include "model/kimlik.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path liste_yolu(const fs::path& klasor) { return klasor / "notlar.json"; }

// The fields that make up a note's metadata version.
bool ust_veri_farkli(const NotKaydi& a, const NotKaydi& b) {
  return a.baslik != b.baslik || a.zemin != b.zemin || a.oda != b.oda ||
         a.oda_anahtari != b.oda_anahtari || a.paylasim_modu != b.paylasim_modu ||
         a.oda_sahibi != b.oda_sahibi;
}

std::vector<NotKaydi> kayitlari_oku(const json& dizi) {
  std::vector<NotKaydi> liste;
  for (const json& e : dizi) {
    auto kayit = not_kaydi_json_oku(e);
    if (kayit && not_kimligi_gecerli_mi(kayit->kimlik)) liste.push_back(std::move(*kayit));
  }
  return liste;
}

}  // namespace

std::vector<NotKaydi> not_listesi_dosyasi_oku(const fs::path& klasor) {
  const fs::path yol = liste_yolu(klasor);
  const std::optional<json> dizi = json_dosyasi_oku(yol, json::value_t::array);
  if (!dizi) return {};
  try {
    return kayitlari_oku(*dizi);
  } catch (const std::bad_alloc&) {
    bozuk_dosyayi_ayir(yol);  // too large for memory: unreadable, kept from the next write
    return {};
  }
}

std::vector<NotKaydi> not_listesi_yukle(Depo& depo) {
  std::lock_guard kilit(depo.not_kilidi);
  return not_listesi_dosyasi_oku(depo.klasor);
}

void not_listesi_kaydet(Depo& depo, const std::vector<NotKaydi>& liste) {
  json dizi = json::array();
  for (const NotKaydi& k : liste) {
    if (not_kimligi_gecerli_mi(k.kimlik)) dizi.push_back(not_kaydi_json_yaz(k));
  }
  // Text that is not valid UTF-8 is written with U+FFFD rather than failing the whole index.
  const std::string metin = dizi.dump(-1, ' ', false, json::error_handler_t::replace);
  (void)dosya_guvenli_yaz(liste_yolu(depo.klasor), metin);
}

std::optional<NotKaydi> not_kaydi_bul(Depo& depo, std::string_view kimlik) {
  for (NotKaydi& k : not_listesi_yukle(depo)) {
    if (k.kimlik == kimlik) return std::move(k);
  }
  return std::nullopt;
}

void not_kaydi_guncelle(Depo& depo, const NotKaydi& kayit) {
  if (!not_kimligi_gecerli_mi(kayit.kimlik)) return;
  std::lock_guard kilit(depo.not_kilidi);
  std::vector<NotKaydi> liste = not_listesi_dosyasi_oku(depo.klasor);
  std::erase_if(liste, [&](const NotKaydi& k) { return k.kimlik == kayit.kimlik; });
  liste.push_back(not_kaydi_kopyala(kayit));
  not_listesi_kaydet(depo, liste);
}

std::optional<NotKaydi> not_kaydi_degistir(Depo& depo, std::string_view kimlik,
                                           const std::function<void(NotKaydi&)>& degisim,
                                           UstVeri ust_veri) {
  std::lock_guard kilit(depo.not_kilidi);
  std::vector<NotKaydi> liste = not_listesi_dosyasi_oku(depo.klasor);
  auto it = std::find_if(liste.begin(), liste.end(),
                         [&](const NotKaydi& k) { return k.kimlik == kimlik; });
  if (it == liste.end()) return std::nullopt;
  NotKaydi yeni = not_kaydi_kopyala(*it);
  degisim(yeni);
  if (ust_veri == UstVeri::Yukselt && ust_veri_farkli(yeni, *it)) {
    constexpr int64_t en_buyuk = std::numeric_limits<int64_t>::max();
    const int64_t eski = it->ust_veri_zamani;
    const int64_t sonraki = eski == en_buyuk ? en_buyuk : eski + 1;
    yeni.ust_veri_zamani = std::max(depo.saat(), sonraki);
  }
  *it = yeni;
  not_listesi_kaydet(depo, liste);
  return yeni;
}

NotKaydi not_olustur(Depo& depo, std::string baslik, const std::optional<NotOdasi>& oda) {
  const int64_t t = depo.saat();
  NotKaydi k;
  k.kimlik = kimlik_uret();
  k.baslik = std::move(baslik);
  if (oda) {
    k.oda = oda->oda;
    k.oda_anahtari = oda->oda_anahtari;
    k.paylasim_modu.emplace(1, 'b');  // a literal here trips a false gcc 12 -Wrestrict
  }
  k.olusturma = k.guncelleme = k.ust_veri_zamani = t;
  k.zemin = zemin_ayari_oku(depo);
  not_kaydi_guncelle(depo, k);
  return k;
}

bool not_sil(Depo& depo, std::string_view kimlik, bool kaydet,
             const std::function<bool(const NotKaydi&)>& kosul) {
  const auto dosya = not_dosyasi_yolu(depo.klasor, kimlik);
  if (!dosya) return true;
  {
    // The entry and the file go under the note's file lock: a writer that found the entry under
    // it finishes first, and one that comes later finds no entry and writes nothing.
    const NotDosyasiKilidi dosya_kilidi = not_dosyasi_kilitle(depo, kimlik);
    {
      std::lock_guard kilit(depo.not_kilidi);
      std::vector<NotKaydi> liste = not_listesi_dosyasi_oku(depo.klasor);
      const auto bu_not = [&](const NotKaydi& k) { return k.kimlik == kimlik; };
      const auto it = std::find_if(liste.begin(), liste.end(), bu_not);
      if (kosul && it != liste.end() && !kosul(*it)) return false;
      std::erase_if(liste, bu_not);
      not_listesi_kaydet(depo, liste);
    }
    (void)::unlink(dosya->c_str());
  }
  if (kaydet && ayar_oku(depo, "hesap_jeton")) silinen_not_ekle(depo, kimlik, depo.saat());
  return true;
}
