// Harnesses of the JSON gates: one item, the note file, the notes index and the settings.
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../belge/agac_okuyucu.h"
#include "belge/belge_dosyasi.h"
#include "belge/not_okuyucu.h"
#include "depo/ayarlar.h"
#include "depo/depo.h"
#include "depo/not_kaydi.h"
#include "depo/not_listesi.h"
#include "hasatlar.h"
#include "model/json_metni.h"
#include "model/oge.h"
#include "model/sinirlar.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

void dosyaya_yaz(const fs::path& yol, std::string_view icerik) {
  std::ofstream f(yol, std::ios::binary | std::ios::trunc);
  f.write(icerik.data(), static_cast<std::streamsize>(icerik.size()));
  fuzz_denetle(static_cast<bool>(f), "geçici dosya yazılamadı");
}

std::vector<NotKaydi> listeyi_yazip_oku(const fs::path& klasor, const std::vector<NotKaydi>& liste) {
  json dizi = json::array();
  for (const NotKaydi& k : liste) dizi.push_back(not_kaydi_json_yaz(k));
  dosyaya_yaz(klasor / "notlar.json", dizi.dump());
  return not_listesi_dosyasi_oku(klasor);
}

}  // namespace

// The token reading of one item text (a room's item payload) reads it as the tree reading does.
// An accepted item is written and read back as the note file and the wire do: the written form
// must pass the same gate (or the item vanishes at the next load and on every peer), and writing
// that again must give the same text.
void fuzz_oge(FuzzGirdisi veri) {
  const std::optional<json> j = json_metni_ayristir(fuzz_metni(veri));
  const std::optional<Oge> oge = j ? oge_json_oku(*j) : std::nullopt;
  const std::optional<Oge> akistan = oge_metni_oku(fuzz_metni(veri));
  fuzz_denetle(oge.has_value() == akistan.has_value() && (!oge || oge_farki(*oge, *akistan).empty()),
               "öğe okuyucusu ağaçtan okumadan farklı okudu");
  if (!oge) return;
  (void)sinirlar_hesapla(*oge);
  const json yazilan = oge_json_yaz(*oge);
  const std::optional<json> tekrar_ayristirilan = json_metni_ayristir(yazilan.dump());
  fuzz_denetle(tekrar_ayristirilan.has_value(), "yazılan öğe JSON olarak okunmuyor");
  const std::optional<Oge> geri = oge_json_oku(*tekrar_ayristirilan);
  fuzz_denetle(geri.has_value(), "yazılan öğe okuyucudan geçmiyor");
  if (geri) fuzz_denetle(oge_json_yaz(*geri) == yazilan, "öğe ikinci yazışta değişti");
}

// The note file reads as the tree reading it replaced reads it (in pieces of 3 bytes, so tokens
// are cut everywhere), and whatever loads is saved and loaded again with every item.
void fuzz_not_dosyasi(FuzzGirdisi veri) {
  const std::string_view metin = fuzz_metni(veri);
  size_t konum = 0;
  const std::optional<Belge> akistan = belge_metni_oku([&] {
    const std::string_view parca = metin.substr(konum, 3);
    konum += parca.size();
    return parca;
  });
  fuzz_denetle(belge_farki(agactan_oku(metin), akistan).empty(),
               "not okuyucusu ağaçtan okumadan farklı okudu");

  const fs::path klasor = fuzz_bos_klasor();
  dosyaya_yaz(klasor / "not1.json", fuzz_metni(veri));
  const Belge belge = belge_yukle(klasor, "not1");
  const std::string yazilan = belge_json_yaz(belge);
  fuzz_denetle(!belge_dosyasi_yaz(klasor, "not2", yazilan), "not dosyası yazılamadı");
  const Belge geri = belge_yukle(klasor, "not2");
  fuzz_denetle(geri.ogeler.size() == belge.ogeler.size(), "kaydedilen not öğe kaybetti");
  fuzz_denetle(geri.kirli == belge.kirli && geri.seq == belge.seq, "kaydedilen not değişti");
}

// The index as written is a fixed point: the first write may drop what the format does not keep
// (a room id without its key), but what it wrote reads back and writes again unchanged.
void fuzz_not_listesi(FuzzGirdisi veri) {
  const fs::path klasor = fuzz_bos_klasor();
  dosyaya_yaz(klasor / "notlar.json", fuzz_metni(veri));
  const std::vector<NotKaydi> liste = not_listesi_dosyasi_oku(klasor);
  const std::vector<NotKaydi> bir = listeyi_yazip_oku(klasor, liste);
  fuzz_denetle(bir.size() == liste.size(), "not listesi yazılınca kayıt kaybetti");
  fuzz_denetle(listeyi_yazip_oku(klasor, bir) == bir, "not listesi yazılıp okununca değişti");
}

// The settings are read, copied and printed the way the program does at every start and every
// frame, and what is written reads back as the same map.
void fuzz_ayarlar(FuzzGirdisi veri) {
  const fs::path taban = fuzz_bos_klasor();
  dosyaya_yaz(taban / "ayarlar.json", fuzz_metni(veri));
  const json ayarlar = ayarlar_dosyasi_oku(taban);
  fuzz_denetle(ayarlar.is_object(), "ayarlar nesne değil");
  const std::shared_ptr<Depo> depo = depo_olustur(not_klasoru_yolu(taban), ayarlar);
  for (const auto& [anahtar, deger] : ayarlar.items()) (void)ayar_oku(*depo, anahtar);
  (void)zemin_ayari_oku(*depo);
  (void)silinen_notlar_oku(*depo);
  (void)kapatilacak_odalar_oku(*depo);
  (void)ayar_metni_oku(*depo, "hesap_jeton");
  const std::string yazilan = ayarlar_metni_yaz(ayarlar);
  dosyaya_yaz(taban / "ayarlar.json", yazilan);
  fuzz_denetle(ayarlar_dosyasi_oku(taban) == ayarlar, "ayarlar yazılıp okununca değişti");
}
