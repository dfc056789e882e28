#include "ortak/gecis_belgesi.h"

#include "belge/belge_dosyasi.h"
#include "depo/not_ozetleri.h"

std::optional<GecisBelgesi> gecis_belgesi(Depo& depo, const std::string& kimlik,
                                          int64_t sunucu_seq) {
  const auto isi_var = [&](bool kirli_var, int64_t seq) { return kirli_var || sunucu_seq > seq; };
  if (const std::optional<NotOzeti> ozet = not_ozeti_bul(depo, kimlik)) {
    if (!isi_var(ozet->kirli_var, ozet->seq)) return std::nullopt;
  }
  GecisBelgesi g;
  g.belge = belge_yukle_ozetle(depo, kimlik, &g.dosya);
  if (!isi_var(!g.belge.kirli.empty(), g.belge.seq)) return std::nullopt;
  return g;
}
