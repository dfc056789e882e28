#include "liste/davet_karti.h"

#include <algorithm>
#include <thread>
#include <utility>

#include <imgui.h>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/durum_mesaji.h"
#include "arayuz/sonuc_yuvasi.h"
#include "hesap/anahtarlik.h"
#include "model/metin.h"
#include "ortak/gelen_davet.h"
#include "pencereler/dugme.h"

namespace {

bool favori_mi(const std::vector<std::string>& favoriler, const std::string& eposta) {
  return std::ranges::find(favoriler, eposta) != favoriler.end();
}

inline constexpr const char* BEKLEYIN = "Bekleyin…";

// Starts one job of the card; its slot stays in the list until davet_islerini_al takes the result.
template <class Is>
void kart_isi_baslat(ListeDurumu& liste, const std::shared_ptr<Depo>& depo,
                     const GelenDavet& davet, Is is, bool ret) {
  auto yuva = sonuc_yuvasi_olustur<DavetIsiSonucu>();
  liste.davet_isleri[davet.id] = DavetIsi{yuva, ret};
  std::thread(is, depo, davet, std::move(yuva)).detach();
}

}  // namespace

std::string davet_cumlesi(const GelenDavet& davet) {
  const std::string& ad = bosluk_kirp(davet.ad).empty() ? davet.eposta : davet.ad;
  return ad + " (" + davet.eposta + ") sizi \"" + davet.baslik + "\" notuna davet etti.";
}

void davet_karti_cercevesi_ciz(const GelenDavet& davet, const std::shared_ptr<Depo>& depo,
                               ListeDurumu& liste, Komutlar& komutlar,
                               const std::vector<std::string>& favoriler) {
  // Outside text: drawn as it is, never as a format string; the frame sets the wrap width.
  ImGui::TextUnformatted(davet_cumlesi(davet).c_str());
  gelen_davet_karti_ciz(davet, depo, liste, komutlar, favoriler);
}

void gelen_davet_karti_ciz(const GelenDavet& davet, const std::shared_ptr<Depo>& depo,
                           ListeDurumu& liste, Komutlar&,
                           const std::vector<std::string>& favoriler) {
  ImGui::PushID(davet.id.c_str());
  const auto is = liste.davet_isleri.find(davet.id);
  const bool calisiyor = is != liste.davet_isleri.end();
  const bool kabul_bekliyor = calisiyor && !is->second.ret;
  const bool ret_bekliyor = calisiyor && is->second.ret;
  ImGui::BeginDisabled(calisiyor);
  if (yazi_dugmesi(kabul_bekliyor ? BEKLEYIN : "Kabul et ve aç"))
    kart_isi_baslat(liste, depo, davet, &davet_kabul_isi, false);
  ImGui::SameLine();
  if (yazi_dugmesi(ret_bekliyor ? BEKLEYIN : "Reddet"))
    kart_isi_baslat(liste, depo, davet, &davet_sil_isi, true);
  ImGui::EndDisabled();
  std::string eposta = kucuk_harfe_cevir(davet.eposta);
  if (!favori_mi(favoriler, eposta)) {
    ImGui::SameLine();
    if (yazi_dugmesi("☆ Arkadaş ekle")) std::thread(arkadas_ekle_isi, depo, eposta).detach();
  }
  ImGui::PopID();
}

void davet_islerini_al(ListeDurumu& liste, Komutlar& komutlar) {
  for (auto it = liste.davet_isleri.begin(); it != liste.davet_isleri.end();) {
    std::optional<DavetIsiSonucu> s = is_sonucu_al(*it->second.yuva);
    if (!s) {
      ++it;
      continue;
    }
    const bool ret = it->second.ret;
    it = liste.davet_isleri.erase(it);
    if (s->hata) durum_goster(ret ? "Davet reddedilemedi: " + *s->hata : *s->hata);
    if (s->acilacak_not) {
      ++liste.liste_nesli;
      liste.liste_anahtari.reset();
      komutlar.push_back(komut::NotAc{std::move(*s->acilacak_not)});
    }
  }
}

void davet_kabul_isi(std::shared_ptr<Depo> depo, GelenDavet davet,
                     YuvaTutamagi<DavetIsiSonucu> yuva) {
  Sonuc<std::string> kimlik = davet_kabul_et(*depo, davet);
  if (kimlik)
    sonucu_koy(std::move(yuva), DavetIsiSonucu{std::move(*kimlik), std::nullopt});
  else
    sonucu_koy(std::move(yuva), DavetIsiSonucu{std::nullopt, kimlik.hata()});
}

void davet_sil_isi(std::shared_ptr<Depo> depo, GelenDavet davet,
                   YuvaTutamagi<DavetIsiSonucu> yuva) {
  const Sonuc<std::monostate> sonuc = davet_reddet(*depo, davet);
  DavetIsiSonucu s;
  if (!sonuc) s.hata = sonuc.hata();
  sonucu_koy(std::move(yuva), std::move(s));
}

void arkadas_ekle_isi(std::shared_ptr<Depo> depo, std::string eposta) {
  const Sonuc<std::monostate> sonuc = favori_degistir(*depo, eposta, true);
  durum_goster(sonuc ? eposta + " arkadaşlarınıza eklendi" : sonuc.hata());
  ekrani_yenile();
}
