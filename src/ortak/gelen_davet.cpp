#include "ortak/gelen_davet.h"

#include <algorithm>
#include <vector>

#include "depo/ayarlar.h"
#include "depo/not_listesi.h"
#include "hesap/hesap_api.h"
#include "model/kimlik.h"
#include "ortak/erisim_kaydi.h"

using nlohmann::json;

namespace {

// Every card of the invitation goes (a server may list one invitation twice); an accepted one
// also tells the notes list that the index changed.
void davetleri_cikar(const std::string& id, bool kabul) {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  std::erase_if(d.davetler, [&](const GelenDavet& g) { return g.id == id; });
  if (kabul) ++d.esitleme_sayaci;
}

// The ids of the other invitations listed to the same room as `davet`.
std::vector<std::string> ayni_odanin_davetleri(const GelenDavet& davet) {
  std::vector<std::string> idler;
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  for (const GelenDavet& g : d.davetler) {
    if (g.oda == davet.oda && g.id != davet.id && std::ranges::find(idler, g.id) == idler.end())
      idler.push_back(g.id);
  }
  return idler;
}

std::optional<std::string> odanin_notu(Depo& depo, const std::string& oda) {
  for (const NotKaydi& n : not_listesi_yukle(depo)) {
    if (n.oda == oda) return n.kimlik;
  }
  return std::nullopt;
}

// The invitation's room as a note of the index: the room belongs to the inviter, and only people
// invited by e-mail may join it. An unknown paper name takes the paper of the settings.
Sonuc<std::string> davet_notu_olustur(Depo& depo, const GelenDavet& davet) {
  const int64_t simdi = depo.saat();
  NotKaydi k;
  k.kimlik = kimlik_uret();
  k.baslik = davet.baslik;
  k.oda = davet.oda;
  k.oda_anahtari = davet.anahtar;
  k.paylasim_modu.emplace(1, 'h');  // a literal here trips a false gcc 12 -Wrestrict
  k.olusturma = k.guncelleme = k.ust_veri_zamani = simdi;
  k.oda_sahibi = false;
  const std::optional<Zemin> zemin = zemin_adindan(davet.zemin);
  k.zemin = zemin ? *zemin : zemin_ayari_oku(depo);
  if (const std::error_code hata = not_kaydi_guncelle(depo, k))
    return Hata("Kaydedilemedi: " + hata.message());
  return k.kimlik;
}

}  // namespace

Sonuc<std::string> davet_kabul_et(Depo& depo, const GelenDavet& davet) {
  std::optional<std::string> kimlik = odanin_notu(depo, davet.oda);
  if (!kimlik) {
    // Unwritten, the room's key would be lost with the invitation deleted below: it stays.
    Sonuc<std::string> yeni = davet_notu_olustur(depo, davet);
    if (!yeni) return Hata(yeni.hata());
    kimlik = std::move(*yeni);
  }
  // Invited (again): a room that turned this account away before is asked once more.
  oda_erisimini_unut(depo, davet.oda);
  // A failed deletion only means the server lists the invitation again; accepting it then finds
  // the note made now. Other invitations to the room (sent twice, or from two computers) are
  // fulfilled by this one: they go too, at the server and from the list, so no card of a room
  // joined now stays behind.
  (void)hesap_api_cagir(depo, "davet_sil", {{"id", davet.id}});
  for (const std::string& id : ayni_odanin_davetleri(davet)) {
    (void)hesap_api_cagir(depo, "davet_sil", {{"id", id}});
    davetleri_cikar(id, false);
  }
  davetleri_cikar(davet.id, true);
  return *kimlik;
}

Sonuc<std::monostate> davet_reddet(Depo& depo, const GelenDavet& davet) {
  Sonuc<json> govde = hesap_api_sonucu_al(depo, "davet_sil", {{"id", davet.id}});
  if (!govde) return Hata(govde.hata());
  davetleri_cikar(davet.id, false);
  return std::monostate{};
}
