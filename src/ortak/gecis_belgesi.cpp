/*
 * Decides, for each note, whether the room pass needs its document, and keeps documents one sync
 * has already read for a later step of it. `gecis_belgesi` first takes a kept document (via
 * `kalani_al`) while its file's identity is unchanged and records its summary; otherwise a stored
 * summary showing no dirty items and no newer room seq skips the note unread; otherwise the file
 * is read.
 */
#include "ortak/gecis_belgesi.h"

#include <utility>

#include "belge/belge_dosyasi.h"
#include "depo/not_ozetleri.h"
#include "depo/not_yolu.h"

namespace {

// What `okunanlar` kept of the note, when the note's file is still the one it was kept from.
std::optional<OkunanBelge> kalani_al(Depo& depo, const std::string& kimlik,
                                     OkunanBelgeler* okunanlar) {
  if (!okunanlar) return std::nullopt;
  // The entry is taken out here, so a mismatch below still drops it.
  std::optional<OkunanBelge> kalan = okunanlar->al(kimlik);
  if (!kalan) return std::nullopt;
  const std::optional<std::filesystem::path> yol = not_dosyasi_yolu(depo.klasor, kimlik);
  bool yok = false;
  if (!yol || dosya_kimligi(*yol, yok) != kalan->dosya) return std::nullopt;
  return kalan;
}

}  // namespace

void OkunanBelgeler::koy(const std::string& kimlik, OkunanBelge b) {
  (void)al(kimlik);
  const size_t boyut = belge_boyutu(b.belge);
  // Subtracting from the limit cannot overflow, since `toplam_` never passes it.
  if (boyut > OKUNANLAR_SINIRI - toplam_) return;
  toplam_ += boyut;
  kayitlar_.insert_or_assign(kimlik, Kayit{std::move(b), boyut});
}

std::optional<OkunanBelge> OkunanBelgeler::al(const std::string& kimlik) {
  const auto it = kayitlar_.find(kimlik);
  if (it == kayitlar_.end()) return std::nullopt;
  toplam_ -= it->second.boyut;
  OkunanBelge b = std::move(it->second.belge);
  kayitlar_.erase(it);
  return b;
}

std::optional<GecisBelgesi> gecis_belgesi(Depo& depo, const std::string& kimlik,
                                          int64_t sunucu_seq, OkunanBelgeler* okunanlar) {
  const auto isi_var = [&](bool kirli_var, int64_t seq) { return kirli_var || sunucu_seq > seq; };
  GecisBelgesi g;
  if (std::optional<OkunanBelge> kalan = kalani_al(depo, kimlik, okunanlar)) {
    g.belge = std::move(kalan->belge);
    g.dosya = kalan->dosya;
    not_ozeti_kaydet(depo, kimlik, *g.dosya, {!g.belge.kirli.empty(), g.belge.seq});
  } else {
    if (const std::optional<NotOzeti> ozet = not_ozeti_bul(depo, kimlik)) {
      if (!isi_var(ozet->kirli_var, ozet->seq)) return std::nullopt;
    }
    g.belge = belge_yukle_ozetle(depo, kimlik, &g.dosya);
  }
  // Checked again on the document actually obtained.
  if (!isi_var(!g.belge.kirli.empty(), g.belge.seq)) return std::nullopt;
  return g;
}
