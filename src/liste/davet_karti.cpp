#include "liste/davet_karti.h"

#include <algorithm>
#include <thread>
#include <utility>

#include <imgui.h>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/durum_mesaji.h"
#include "hesap/anahtarlik.h"
#include "model/metin.h"
#include "ortak/gelen_davet.h"
#include "pencereler/dugme.h"

namespace {

bool favori_mi(const std::vector<std::string>& favoriler, const std::string& eposta) {
  return std::ranges::find(favoriler, eposta) != favoriler.end();
}

// Accepts on the UI thread (the "davet_sil" request included) and opens the note after the
// frame; the notes list reloads on the next frame.
void kabul_et(const GelenDavet& davet, Depo& depo, ListeDurumu& liste, Komutlar& komutlar) {
  std::string kimlik = davet_kabul_et(depo, davet);
  ++liste.liste_nesli;
  liste.liste_anahtari.reset();
  komutlar.push_back(komut::NotAc{std::move(kimlik)});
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
                           ListeDurumu& liste, Komutlar& komutlar,
                           const std::vector<std::string>& favoriler) {
  ImGui::PushID(davet.id.c_str());
  if (yazi_dugmesi("Kabul et ve aç")) kabul_et(davet, *depo, liste, komutlar);
  ImGui::SameLine();
  if (yazi_dugmesi("Reddet")) std::thread(davet_sil_isi, depo, davet).detach();
  std::string eposta = kucuk_harfe_cevir(davet.eposta);
  if (!favori_mi(favoriler, eposta)) {
    ImGui::SameLine();
    if (yazi_dugmesi("☆ Arkadaş ekle")) std::thread(arkadas_ekle_isi, depo, eposta).detach();
  }
  ImGui::PopID();
}

void davet_sil_isi(std::shared_ptr<Depo> depo, GelenDavet davet) {
  const Sonuc<std::monostate> sonuc = davet_reddet(*depo, davet);
  if (!sonuc) durum_goster(sonuc.hata());
  ekrani_yenile();
}

void arkadas_ekle_isi(std::shared_ptr<Depo> depo, std::string eposta) {
  const Sonuc<std::monostate> sonuc = favori_degistir(*depo, eposta, true);
  durum_goster(sonuc ? eposta + " arkadaşlarınıza eklendi" : sonuc.hata());
  ekrani_yenile();
}
