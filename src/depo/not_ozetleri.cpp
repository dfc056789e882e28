#include "depo/not_ozetleri.h"

#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "depo/not_listesi.h"
#include "depo/not_yolu.h"
#include "model/json_metni.h"
#include "model/metin.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The summaries' file: {"s": 1, "o": {id: [device, inode, size, mtime ns, dirty 0/1, seq]}}.
constexpr int64_t OZET_SURUMU = 1;
// The most of the summaries' file that is read, bytes (some hundred thousand notes): a larger
// file is no file this program wrote, and only costs reads of the notes.
constexpr size_t OZET_EN_BUYUK_BAYT = size_t{16} << 20;

std::optional<uint64_t> isaretsiz_oku(const json& j) {
  if (j.is_number_unsigned()) return j.get<uint64_t>();
  if (j.is_number_integer() && j.get<int64_t>() >= 0) return static_cast<uint64_t>(j.get<int64_t>());
  return std::nullopt;
}

std::optional<NotOzetKaydi> ozet_kaydi_oku(const json& j) {
  if (!j.is_array() || j.size() != 6) return std::nullopt;
  const auto aygit = isaretsiz_oku(j[0]);
  const auto dugum = isaretsiz_oku(j[1]);
  const auto boyut = int64_oku(&j[2]);
  const auto zaman = int64_oku(&j[3]);
  const auto kirli = int64_oku(&j[4]);
  const auto seq = int64_oku(&j[5]);
  if (!aygit || !dugum || !boyut || !zaman || !kirli || !seq) return std::nullopt;
  return NotOzetKaydi{{*aygit, *dugum, *boyut, *zaman}, *kirli != 0, *seq};
}

// Reads the file once per store. A summary younger than the file itself might describe a file
// that was replaced within one time step of the file system after the summary was taken: it is
// left out, and that note is read once. The caller holds the summaries' lock.
void dosyadan_yukle(Depo& depo) {
  NotOzetDefteri& d = depo.not_ozetleri;
  if (d.okundu) return;
  d.okundu = true;
  const fs::path yol = not_ozetleri_yolu(depo.klasor);
  bool yok = false;
  const std::optional<DosyaKimligi> dosya = dosya_kimligi(yol, yok);
  if (!dosya) return;
  const DosyaIcerigi icerik = dosya_oku(yol, OZET_EN_BUYUK_BAYT);
  if (!icerik.veri || icerik.buyuk) return;
  const std::optional<json> j = json_metni_ayristir(*icerik.veri);
  if (!j || !j->is_object() || int64_oku(json_alani(*j, "s")) != OZET_SURUMU) return;
  const json* ozetler = json_alani(*j, "o");
  if (!ozetler || !ozetler->is_object()) return;
  for (const auto& [kimlik, deger] : ozetler->items()) {
    std::optional<NotOzetKaydi> k = ozet_kaydi_oku(deger);
    if (k && kimlik_oturdu_mu(k->dosya, dosya->degisme_ns)) d.kayitlar.emplace(kimlik, *k);
  }
}

}  // namespace

fs::path not_ozetleri_yolu(const fs::path& klasor) { return klasor / "notlar.ozet.json"; }

std::optional<NotOzeti> not_ozeti_bul(Depo& depo, std::string_view kimlik) {
  const std::optional<fs::path> yol = not_dosyasi_yolu(depo.klasor, kimlik);
  if (!yol) return NotOzeti{};  // never a file: loads as an empty document
  bool yok = false;
  const std::optional<DosyaKimligi> simdi = dosya_kimligi(*yol, yok);
  if (!simdi) return yok ? std::optional<NotOzeti>(NotOzeti{}) : std::nullopt;
  NotOzetDefteri& d = depo.not_ozetleri;
  std::lock_guard kilit(d.kilit);
  dosyadan_yukle(depo);
  const auto it = d.kayitlar.find(std::string(kimlik));
  if (it == d.kayitlar.end() || !(it->second.dosya == *simdi)) return std::nullopt;
  return NotOzeti{it->second.kirli_var, it->second.seq};
}

void not_ozeti_kaydet(Depo& depo, std::string_view kimlik, const DosyaKimligi& dosya,
                      NotOzeti ozet) {
  NotOzetDefteri& d = depo.not_ozetleri;
  std::lock_guard kilit(d.kilit);
  dosyadan_yukle(depo);
  const NotOzetKaydi yeni{dosya, ozet.kirli_var, ozet.seq};
  auto [it, eklendi] = d.kayitlar.try_emplace(std::string(kimlik), yeni);
  if (!eklendi) {
    if (it->second == yeni) return;
    it->second = yeni;
  }
  d.degisti = true;
}

void not_ozetlerini_sakla(Depo& depo) {
  NotListesiOkumasi okuma = not_listesi_oku(depo);
  if (okuma.okunamadi) return;  // the index says nothing of which notes there are
  std::unordered_set<std::string> notlar;
  for (NotKaydi& k : okuma.notlar) notlar.insert(std::move(k.kimlik));
  NotOzetDefteri& d = depo.not_ozetleri;
  std::lock_guard kilit(d.kilit);
  const size_t once = d.kayitlar.size();
  std::erase_if(d.kayitlar, [&](const auto& k) { return notlar.count(k.first) == 0; });
  if (!d.degisti && d.kayitlar.size() == once) return;
  json ozetler = json::object();
  for (const auto& [kimlik, k] : d.kayitlar) {
    ozetler[kimlik] = json::array({k.dosya.aygit, k.dosya.dugum, k.dosya.boyut,
                                   k.dosya.degisme_ns, k.kirli_var ? 1 : 0, k.seq});
  }
  const json j{{"s", OZET_SURUMU}, {"o", std::move(ozetler)}};
  if (!dosya_guvenli_yaz(not_ozetleri_yolu(depo.klasor), j.dump())) d.degisti = false;
}
