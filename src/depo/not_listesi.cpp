#include "depo/not_listesi.h"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <new>
#include <unordered_map>
#include <unordered_set>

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

void sira_kur(NotListesiAnligi& a) {
  a.sira.clear();
  a.sira.reserve(a.liste.size());
  for (size_t i = 0; i < a.liste.size(); ++i) a.sira.try_emplace(a.liste[i].kimlik, i);
}

// The index as the file holds it now. The store keeps what it last read or wrote together with
// the file's identity, so a file that has not changed since is not parsed again; every write of
// the index in this process goes through not_listesi_kaydet, which keeps that copy right. A file
// read here is remembered only when it held still while it was read and its identity has settled
// (kimlik_oturdu_mu). The caller holds the notes lock.
const NotListesiAnligi& liste_anligi(Depo& depo) {
  const fs::path yol = liste_yolu(depo.klasor);
  bool yok = false;
  const std::optional<DosyaKimligi> once = dosya_kimligi(yol, yok);
  if (once && depo.liste_anligi && depo.liste_anligi->gecerli &&
      depo.liste_anligi->kimlik == *once)
    return *depo.liste_anligi;
  NotListesiAnligi yeni;
  yeni.liste = not_listesi_dosyasi_oku(depo.klasor);
  sira_kur(yeni);
  const std::optional<DosyaKimligi> sonra = dosya_kimligi(yol, yok);
  yeni.gecerli = once && sonra && *once == *sonra && kimlik_oturdu_mu(*once);
  if (yeni.gecerli) yeni.kimlik = *once;
  depo.liste_anligi = std::move(yeni);
  return *depo.liste_anligi;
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
  return liste_anligi(depo).liste;
}

void not_listesi_kaydet(Depo& depo, const std::vector<NotKaydi>& liste) {
  json dizi = json::array();
  for (const NotKaydi& k : liste) {
    if (not_kimligi_gecerli_mi(k.kimlik)) dizi.push_back(not_kaydi_json_yaz(k));
  }
  // Text that is not valid UTF-8 is written with U+FFFD rather than failing the whole index; a
  // reader then gets other bytes than `liste` holds, so such a list is not kept as the snapshot.
  std::string metin;
  bool utf8 = true;
  try {
    metin = dizi.dump();
  } catch (const json::type_error&) {
    utf8 = false;
    metin = dizi.dump(-1, ' ', false, json::error_handler_t::replace);
  }
  DosyaKimligi kimlik;
  // Note files written before this whose folder flush was left for later reach the disk first:
  // an entry may name a room only once its file is prepared for it. When they cannot, the index
  // is not written, as with any failed write.
  if (bekleyen_klasoru_esitle(depo) ||
      dosya_guvenli_yaz(liste_yolu(depo.klasor), metin, KlasorEsitleme::Simdi, &kimlik) || !utf8) {
    depo.liste_anligi.reset();
    return;
  }
  // What a reader of the file gets: the entries read back by the index rules (a room without its
  // key is not written, an empty share mode reads as none, and so on).
  NotListesiAnligi yeni;
  yeni.liste = kayitlari_oku(dizi);
  sira_kur(yeni);
  yeni.kimlik = kimlik;
  yeni.gecerli = true;
  depo.liste_anligi = std::move(yeni);
}

std::optional<NotKaydi> not_kaydi_bul(Depo& depo, std::string_view kimlik) {
  std::lock_guard kilit(depo.not_kilidi);
  const NotListesiAnligi& a = liste_anligi(depo);
  const auto it = a.sira.find(std::string(kimlik));
  if (it == a.sira.end()) return std::nullopt;
  return a.liste[it->second];
}

void not_kaydi_guncelle(Depo& depo, const NotKaydi& kayit) {
  if (!not_kimligi_gecerli_mi(kayit.kimlik)) return;
  std::lock_guard kilit(depo.not_kilidi);
  std::vector<NotKaydi> liste = liste_anligi(depo).liste;
  std::erase_if(liste, [&](const NotKaydi& k) { return k.kimlik == kayit.kimlik; });
  liste.push_back(not_kaydi_kopyala(kayit));
  not_listesi_kaydet(depo, liste);
}

std::optional<NotKaydi> not_kaydi_degistir(Depo& depo, std::string_view kimlik,
                                           const std::function<void(NotKaydi&)>& degisim,
                                           UstVeri ust_veri) {
  std::lock_guard kilit(depo.not_kilidi);
  std::vector<NotKaydi> liste = liste_anligi(depo).liste;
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

std::vector<std::optional<NotKaydi>> not_kayitlarini_degistir(
    Depo& depo, const std::vector<KayitDegisimi>& degisimler) {
  std::vector<std::optional<NotKaydi>> sonuc(degisimler.size());
  if (degisimler.empty()) return sonuc;
  std::lock_guard kilit(depo.not_kilidi);
  const NotListesiAnligi& anlik = liste_anligi(depo);
  std::vector<NotKaydi> liste = anlik.liste;
  const std::unordered_map<std::string, size_t> sira = anlik.sira;  // of `liste` until appended to
  // Whole entries go to the end in the order given; an id stored twice keeps its later entry.
  std::unordered_map<std::string, size_t> butun;  // id -> index into `degisimler`
  for (size_t i = 0; i < degisimler.size(); ++i) {
    const KayitDegisimi& d = degisimler[i];
    if (d.kayit) {
      if (not_kimligi_gecerli_mi(d.kayit->kimlik)) butun[d.kayit->kimlik] = i;
      continue;
    }
    const auto it = sira.find(d.kimlik);
    if (it == sira.end()) continue;
    NotKaydi& k = liste[it->second];
    if (d.degisim) d.degisim(k);
    sonuc[i] = k;
  }
  if (!butun.empty()) {
    std::erase_if(liste, [&](const NotKaydi& k) { return butun.count(k.kimlik) != 0; });
    for (size_t i = 0; i < degisimler.size(); ++i) {
      const auto& kayit = degisimler[i].kayit;
      if (!kayit) continue;
      const auto it = butun.find(kayit->kimlik);
      if (it == butun.end() || it->second != i) continue;
      liste.push_back(not_kaydi_kopyala(*kayit));
      sonuc[i] = *kayit;
    }
    // An in-place change of an id that was then stored whole reports the whole entry.
    for (size_t i = 0; i < degisimler.size(); ++i) {
      if (degisimler[i].kayit || !sonuc[i]) continue;
      if (const auto it = butun.find(degisimler[i].kimlik); it != butun.end())
        sonuc[i] = degisimler[it->second].kayit;
    }
  }
  not_listesi_kaydet(depo, liste);
  return sonuc;
}

std::vector<bool> notlari_sil(Depo& depo, const std::vector<NotSilme>& silinecekler) {
  std::vector<bool> silindi(silinecekler.size(), true);
  std::unordered_set<std::string> atilacak;
  for (const NotSilme& s : silinecekler) {
    if (not_dosyasi_yolu(depo.klasor, s.kimlik)) atilacak.insert(s.kimlik);
  }
  if (atilacak.empty()) return silindi;
  {
    std::lock_guard kilit(depo.not_kilidi);
    const NotListesiAnligi& anlik = liste_anligi(depo);
    for (size_t i = 0; i < silinecekler.size(); ++i) {
      const NotSilme& s = silinecekler[i];
      const auto it = anlik.sira.find(s.kimlik);
      if (it == anlik.sira.end() || !s.kosul || s.kosul(anlik.liste[it->second])) continue;
      silindi[i] = false;
      atilacak.erase(s.kimlik);
    }
    std::vector<NotKaydi> liste = anlik.liste;
    std::erase_if(liste, [&](const NotKaydi& k) { return atilacak.count(k.kimlik) != 0; });
    not_listesi_kaydet(depo, liste);
  }
  for (const std::string& kimlik : atilacak) {
    const NotDosyasiKilidi dosya_kilidi = not_dosyasi_kilitle(depo, kimlik);
    (void)::unlink(not_dosyasi_yolu(depo.klasor, kimlik)->c_str());
  }
  return silindi;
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
  const int64_t zaman = depo.saat();
  // The entry and the file go under the note's file lock: a writer that found the entry under
  // it finishes first, and one that comes later finds no entry and writes nothing.
  const NotDosyasiKilidi dosya_kilidi = not_dosyasi_kilitle(depo, kimlik);
  {
    std::lock_guard kilit(depo.not_kilidi);
    std::vector<NotKaydi> liste = liste_anligi(depo).liste;
    const auto bu_not = [&](const NotKaydi& k) { return k.kimlik == kimlik; };
    const auto it = std::find_if(liste.begin(), liste.end(), bu_not);
    if (kosul && it != liste.end() && !kosul(*it)) return false;
    // Recorded before the entry leaves the index, under the same hold of the notes lock: the sync
    // reads both under it (notlar_ve_silinenler_yukle), so it never finds the note gone without
    // its deletion and makes it again from its keyring entry.
    if (kaydet && ayar_oku(depo, "hesap_jeton")) silinen_not_ekle(depo, kimlik, zaman);
    std::erase_if(liste, bu_not);
    not_listesi_kaydet(depo, liste);
  }
  (void)::unlink(dosya->c_str());
  return true;
}

NotlarVeSilinenler notlar_ve_silinenler_yukle(Depo& depo) {
  std::lock_guard kilit(depo.not_kilidi);
  return {liste_anligi(depo).liste, silinen_notlar_oku(depo)};
}
