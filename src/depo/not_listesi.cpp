#include "depo/not_listesi.h"

#include <sys/stat.h>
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
#include "model/json_metni.h"
#include "model/kimlik.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path liste_yolu(const fs::path& klasor) { return klasor / "notlar.json"; }

class OkunamayanListeTuru final : public std::error_category {
 public:
  const char* name() const noexcept override { return "not_listesi"; }
  std::string message(int) const override { return "notlar.json okunamıyor"; }
};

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

// The end of the flat object (no nested object or array) that starts at `bas`: the position of its
// closing brace, or npos when the text ends first or something nests.
size_t duz_nesne_sonu(std::string_view metin, size_t bas) {
  bool dizgide = false;
  for (size_t i = bas + 1; i < metin.size(); ++i) {
    const char c = metin[i];
    if (dizgide) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        dizgide = false;
    } else if (c == '"') {
      dizgide = true;
    } else if (c == '}') {
      return i;
    } else if (c == '{' || c == '[') {
      return std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

// The whole entries of an index text that does not parse as one array (cut short, or damaged in
// places), in file order: every object that parses on its own and reads as an entry. Entries are
// flat objects, so after a damaged stretch the search goes on at the next "{".
std::vector<NotKaydi> butun_kayitlari_kurtar(std::string_view metin) {
  std::vector<NotKaydi> liste;
  size_t bas = metin.find('{');
  while (bas != std::string_view::npos) {
    const size_t son = duz_nesne_sonu(metin, bas);
    std::optional<NotKaydi> kayit;
    if (son != std::string_view::npos) {
      if (const auto deger = json_metni_ayristir(metin.substr(bas, son - bas + 1)))
        kayit = not_kaydi_json_oku(*deger);
    }
    if (kayit && not_kimligi_gecerli_mi(kayit->kimlik)) {
      liste.push_back(std::move(*kayit));
      bas = metin.find('{', son + 1);
    } else {
      bas = metin.find('{', bas + 1);
    }
  }
  return liste;
}

enum class DosyaHali : uint8_t {
  Saglam,     // missing, or parsed as an array
  Bozuk,      // read, but not an array of entries: `liste` holds its whole entries
  Okunamadi,  // there, but not readable; or the notes folder is not there
};

struct DosyaOkumasi {
  std::vector<NotKaydi> liste;
  DosyaHali hal = DosyaHali::Saglam;
};

bool klasor_mu(const fs::path& yol) {
  struct stat bilgi {};
  return ::stat(yol.c_str(), &bilgi) == 0 && S_ISDIR(bilgi.st_mode);
}

DosyaOkumasi liste_dosyasini_oku(const fs::path& klasor) {
  const fs::path yol = liste_yolu(klasor);
  const DosyaIcerigi icerik = dosya_oku(yol, NOT_LISTESI_EN_BUYUK_BAYT);
  // No index in the notes folder is an empty one; no notes folder (removed, or a file in its
  // place) says nothing of the notes.
  if (!icerik.var) return klasor_mu(klasor) ? DosyaOkumasi{} : DosyaOkumasi{{}, DosyaHali::Okunamadi};
  if (!icerik.veri) return {{}, DosyaHali::Okunamadi};
  try {
    if (!icerik.buyuk) {
      const std::optional<json> dizi = json_metni_ayristir(*icerik.veri);
      if (dizi && dizi->is_array()) return {kayitlari_oku(*dizi), DosyaHali::Saglam};
    }
    bozuk_dosyayi_ayir(yol);  // kept, though the next write will carry its whole entries
    return {butun_kayitlari_kurtar(*icerik.veri), DosyaHali::Bozuk};
  } catch (const std::bad_alloc&) {
    return {{}, DosyaHali::Okunamadi};  // too large for memory: no answer either
  }
}

// ms since 1970 of a file's last change, or absent when it is no regular file.
std::optional<int64_t> duzenli_dosya_zamani(const fs::path& yol) {
  struct stat bilgi {};
  if (::stat(yol.c_str(), &bilgi) != 0 || !S_ISREG(bilgi.st_mode)) return std::nullopt;
  return std::max<int64_t>(0, static_cast<int64_t>(bilgi.st_mtim.tv_sec) * 1000 +
                                  bilgi.st_mtim.tv_nsec / 1'000'000);
}

// Appends an entry rebuilt from every note file of the folder that no entry of `liste` names and
// whose deletion is not recorded, in id order (the order they were made in).
void adsiz_dosyalari_ekle(Depo& depo, std::vector<NotKaydi>& liste) {
  std::unordered_set<std::string> bilinen;
  for (const NotKaydi& k : liste) bilinen.insert(k.kimlik);
  for (SilinenNot& s : silinen_notlar_oku(depo)) bilinen.insert(std::move(s.kimlik));
  std::vector<std::pair<std::string, int64_t>> bulunan;
  std::error_code ec;
  for (fs::directory_iterator it(depo.klasor, ec), son; !ec && it != son; it.increment(ec)) {
    const fs::path& yol = it->path();
    if (yol.extension() != ".json") continue;
    std::string kimlik = yol.stem().string();
    if (!not_kimligi_gecerli_mi(kimlik) || bilinen.count(kimlik)) continue;
    if (const auto zaman = duzenli_dosya_zamani(yol)) bulunan.emplace_back(std::move(kimlik), *zaman);
  }
  if (bulunan.empty()) return;
  std::sort(bulunan.begin(), bulunan.end());
  const Zemin zemin = zemin_ayari_oku(depo);
  for (auto& [kimlik, zaman] : bulunan) liste.push_back(kurtarilan_not_kaydi(kimlik, zaman, zemin));
}

void sira_kur(NotListesiAnligi& a) {
  a.sira.clear();
  a.sira.reserve(a.liste.size());
  for (size_t i = 0; i < a.liste.size(); ++i) a.sira.try_emplace(a.liste[i].kimlik, i);
}

// A damaged index's entries as a reader finds them: the whole entries read from the file, then
// those rebuilt from the note files as the folder holds them now. The folder is looked through
// again only when an entry was added, removed or renamed in it since (every write of a note
// file renames one into place).
void bozuk_listeyi_tamamla(Depo& depo, NotListesiAnligi& a) {
  bool yok = false;
  const std::optional<DosyaKimligi> klasor = dosya_kimligi(depo.klasor, yok);
  if (klasor && a.klasor == klasor) return;
  a.liste.erase(a.liste.begin() + static_cast<std::ptrdiff_t>(a.dosyadaki), a.liste.end());
  adsiz_dosyalari_ekle(depo, a.liste);
  sira_kur(a);
  const std::optional<DosyaKimligi> sonra = dosya_kimligi(depo.klasor, yok);
  const bool oturdu = klasor && sonra && *klasor == *sonra && kimlik_oturdu_mu(*klasor);
  a.klasor = oturdu ? klasor : std::nullopt;
}

// The index as the file holds it now. The store keeps what it last read or wrote together with
// the file's identity, so a file that has not changed since is not parsed again, damaged or not;
// every write of the index in this process goes through not_listesi_kaydet, which keeps that copy
// right. A file read here is remembered only when it held still while it was read and its
// identity has settled (kimlik_oturdu_mu). The caller holds the notes lock.
const NotListesiAnligi& liste_anligi(Depo& depo) {
  const fs::path yol = liste_yolu(depo.klasor);
  bool yok = false;
  const std::optional<DosyaKimligi> once = dosya_kimligi(yol, yok);
  std::optional<NotListesiAnligi>& onceki = depo.liste_anligi;
  if (once && onceki && (onceki->gecerli || onceki->bozuk) && onceki->kimlik == *once) {
    // What a damaged index gives also depends on the folder's files, which change without it.
    if (onceki->bozuk) bozuk_listeyi_tamamla(depo, *onceki);
    return *onceki;
  }
  NotListesiAnligi yeni;
  DosyaOkumasi okuma = liste_dosyasini_oku(depo.klasor);
  yeni.liste = std::move(okuma.liste);
  yeni.okunamadi = okuma.hal == DosyaHali::Okunamadi;
  const std::optional<DosyaKimligi> sonra = dosya_kimligi(yol, yok);
  const bool oturdu = once && sonra && *once == *sonra && kimlik_oturdu_mu(*once);
  yeni.gecerli = okuma.hal == DosyaHali::Saglam && oturdu;
  yeni.bozuk = okuma.hal == DosyaHali::Bozuk && oturdu;
  if (yeni.gecerli || yeni.bozuk) yeni.kimlik = *once;
  yeni.dosyadaki = yeni.liste.size();
  if (okuma.hal == DosyaHali::Bozuk) {
    bozuk_listeyi_tamamla(depo, yeni);
  } else {
    sira_kur(yeni);
  }
  depo.liste_anligi = std::move(yeni);
  return *depo.liste_anligi;
}

}  // namespace

std::error_code not_listesi_okunamiyor_hatasi() {
  static const OkunamayanListeTuru& tur = *new OkunamayanListeTuru;
  return {1, tur};
}

NotKaydi kurtarilan_not_kaydi(std::string kimlik, int64_t degisme, Zemin zemin) {
  NotKaydi k;
  k.kimlik = std::move(kimlik);
  k.baslik = KURTARILAN_NOT_BASLIGI;
  k.olusturma = k.guncelleme = degisme;
  k.zemin = zemin;
  return k;
}

std::vector<NotKaydi> not_listesi_dosyasi_oku(const fs::path& klasor) {
  return liste_dosyasini_oku(klasor).liste;
}

NotListesiOkumasi not_listesi_oku(Depo& depo) {
  std::lock_guard kilit(depo.not_kilidi);
  const NotListesiAnligi& a = liste_anligi(depo);
  return {a.liste, a.okunamadi};
}

std::vector<NotKaydi> not_listesi_yukle(Depo& depo) { return not_listesi_oku(depo).notlar; }

std::error_code not_listesi_kaydet(Depo& depo, const std::vector<NotKaydi>& liste) {
  if (depo.liste_anligi && depo.liste_anligi->okunamadi) return not_listesi_okunamiyor_hatasi();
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
  std::error_code hata = bekleyen_klasoru_esitle(depo);
  if (!hata) hata = depo.liste_yazici(liste_yolu(depo.klasor), metin, KlasorEsitleme::Simdi, &kimlik);
  if (hata || !utf8) {
    depo.liste_anligi.reset();
    return hata;
  }
  // What a reader of the file gets: the entries read back by the index rules (a room without its
  // key is not written, an empty share mode reads as none, and so on).
  NotListesiAnligi yeni;
  yeni.liste = kayitlari_oku(dizi);
  sira_kur(yeni);
  yeni.kimlik = kimlik;
  yeni.gecerli = true;
  depo.liste_anligi = std::move(yeni);
  return {};
}

std::optional<NotKaydi> not_kaydi_bul(Depo& depo, std::string_view kimlik) {
  std::lock_guard kilit(depo.not_kilidi);
  const NotListesiAnligi& a = liste_anligi(depo);
  const auto it = a.sira.find(std::string(kimlik));
  if (it == a.sira.end()) return std::nullopt;
  return a.liste[it->second];
}

std::error_code not_kaydi_guncelle(Depo& depo, const NotKaydi& kayit) {
  if (!not_kimligi_gecerli_mi(kayit.kimlik)) return {};
  std::lock_guard kilit(depo.not_kilidi);
  std::vector<NotKaydi> liste = liste_anligi(depo).liste;
  std::erase_if(liste, [&](const NotKaydi& k) { return k.kimlik == kayit.kimlik; });
  liste.push_back(not_kaydi_kopyala(kayit));
  return not_listesi_kaydet(depo, liste);
}

KayitYazimi not_kaydi_degistir(Depo& depo, std::string_view kimlik,
                               const std::function<void(NotKaydi&)>& degisim, UstVeri ust_veri) {
  std::lock_guard kilit(depo.not_kilidi);
  const NotListesiAnligi& anlik = liste_anligi(depo);
  if (anlik.okunamadi) return {std::nullopt, not_listesi_okunamiyor_hatasi()};
  std::vector<NotKaydi> liste = anlik.liste;
  auto it = std::find_if(liste.begin(), liste.end(),
                         [&](const NotKaydi& k) { return k.kimlik == kimlik; });
  if (it == liste.end()) return {};
  NotKaydi yeni = not_kaydi_kopyala(*it);
  degisim(yeni);
  if (ust_veri == UstVeri::Yukselt && ust_veri_farkli(yeni, *it)) {
    constexpr int64_t en_buyuk = std::numeric_limits<int64_t>::max();
    const int64_t eski = it->ust_veri_zamani;
    const int64_t sonraki = eski == en_buyuk ? en_buyuk : eski + 1;
    yeni.ust_veri_zamani = std::max(depo.saat(), sonraki);
  }
  *it = yeni;
  if (std::error_code hata = not_listesi_kaydet(depo, liste)) return {std::nullopt, hata};
  return {std::move(yeni), {}};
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
  if (not_listesi_kaydet(depo, liste)) return std::vector<std::optional<NotKaydi>>(sonuc.size());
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
    if (not_listesi_kaydet(depo, liste)) return silindi;  // every note stays, file and all
  }
  for (const std::string& kimlik : atilacak) {
    const NotDosyasiKilidi dosya_kilidi = not_dosyasi_kilitle(depo, kimlik);
    (void)::unlink(not_dosyasi_yolu(depo.klasor, kimlik)->c_str());
  }
  return silindi;
}

NotKaydi yeni_not_kaydi(Depo& depo, std::string baslik, const std::optional<NotOdasi>& oda) {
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
  return k;
}

NotKaydi not_olustur(Depo& depo, std::string baslik, const std::optional<NotOdasi>& oda) {
  NotKaydi k = yeni_not_kaydi(depo, std::move(baslik), oda);
  (void)not_kaydi_guncelle(depo, k);
  return k;
}

SilmeSonucu not_sil(Depo& depo, std::string_view kimlik, bool kaydet,
                    const std::function<bool(const NotKaydi&)>& kosul) {
  const auto dosya = not_dosyasi_yolu(depo.klasor, kimlik);
  if (!dosya) return {};
  const int64_t zaman = depo.saat();
  // The entry and the file go under the note's file lock: a writer that found the entry under
  // it finishes first, and one that comes later finds no entry and writes nothing.
  const NotDosyasiKilidi dosya_kilidi = not_dosyasi_kilitle(depo, kimlik);
  {
    std::lock_guard kilit(depo.not_kilidi);
    const NotListesiAnligi& anlik = liste_anligi(depo);
    if (anlik.okunamadi) return {false, not_listesi_okunamiyor_hatasi()};
    std::vector<NotKaydi> liste = anlik.liste;
    const auto bu_not = [&](const NotKaydi& k) { return k.kimlik == kimlik; };
    const auto it = std::find_if(liste.begin(), liste.end(), bu_not);
    if (kosul && it != liste.end() && !kosul(*it)) return {true, {}};
    // Recorded before the entry leaves the index, under the same hold of the notes lock: the sync
    // reads both under it (notlar_ve_silinenler_yukle), so it never finds the note gone without
    // its deletion and makes it again from its keyring entry.
    const bool kayitli = kaydet && ayar_oku(depo, "hesap_jeton");
    if (kayitli) silinen_not_ekle(depo, kimlik, zaman);
    std::erase_if(liste, bu_not);
    if (std::error_code hata = not_listesi_kaydet(depo, liste)) {
      // The note stays here: a recorded deletion would have the sync remove it everywhere.
      if (kayitli) silinen_notlardan_cikar(depo, {std::string(kimlik)});
      return {false, hata};
    }
  }
  (void)::unlink(dosya->c_str());
  return {};
}

NotlarVeSilinenler notlar_ve_silinenler_yukle(Depo& depo) {
  std::lock_guard kilit(depo.not_kilidi);
  const NotListesiAnligi& anlik = liste_anligi(depo);
  return {anlik.liste, silinen_notlar_oku(depo), anlik.okunamadi};
}
