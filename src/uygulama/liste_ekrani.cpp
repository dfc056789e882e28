#include "uygulama/liste_ekrani.h"

#include <algorithm>

#include <imgui.h>

#include "arayuz/dugmeler.h"
#include "arayuz/durum_mesaji.h"
#include "arayuz/tarih.h"
#include "depo/not_listesi.h"
#include "liste/not_listesi.h"
#include "liste/ust_cubuk.h"
#include "ortak/oda_kapatma.h"
#include "platform/yazi_tipi.h"
#include "uygulama/servisler.h"

namespace {

constexpr ImGuiWindowFlags PANEL_BAYRAKLARI =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBringToFrontOnFocus;

void listeyi_yenile(Uygulama& app) {
  ++app.liste_nesli;
  app.liste_anahtari.reset();
}

// [BOLUM] panels

void ust_panel_ciz(Uygulama& app, ArayuzBaglami& ui, Komutlar& komutlar) {
  const ImGuiViewport* ekran = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ekran->WorkPos);
  ImGui::SetNextWindowSize(ImVec2(ekran->WorkSize.x, UST_CUBUK_YUKSEKLIGI));
  if (ImGui::Begin("##ust_cubuk", nullptr, PANEL_BAYRAKLARI | ImGuiWindowFlags_NoScrollbar)) {
    ust_cubuk_ciz(ui, *app.depo, komutlar, app.tema);
    const ImVec2 p = ImGui::GetWindowPos();
    const float y = p.y + UST_CUBUK_YUKSEKLIGI - 1;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(p.x, y), ImVec2(p.x + ImGui::GetWindowWidth(), y),
                                        ImGui::GetColorU32(ImGuiCol_Separator));
  }
  ImGui::End();
}

void liste_paneli_ciz(Uygulama& app, ArayuzBaglami& ui, Komutlar& komutlar, bool koyu) {
  const ImGuiViewport* ekran = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ImVec2(ekran->WorkPos.x, ekran->WorkPos.y + UST_CUBUK_YUKSEKLIGI));
  ImGui::SetNextWindowSize(
      ImVec2(ekran->WorkSize.x, std::max(ekran->WorkSize.y - UST_CUBUK_YUKSEKLIGI, 0.0f)));
  if (ImGui::Begin("##not_listesi", nullptr, PANEL_BAYRAKLARI)) {
    uygulama_servisleri().not_listesi_ciz(app, ui, app.depo, komutlar, koyu);
  }
  ImGui::End();
}

bool yeni_not_dugmesi_ciz() {
  const ImGuiViewport* ekran = ImGui::GetMainViewport();
  const ImVec2 kose(ekran->WorkPos.x + ekran->WorkSize.x - YENI_NOT_KENAR_PAYI,
                    ekran->WorkPos.y + ekran->WorkSize.y - YENI_NOT_KENAR_PAYI);
  ImGui::SetNextWindowPos(kose, ImGuiCond_Always, ImVec2(1, 1));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  constexpr ImGuiWindowFlags bayraklar =
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_AlwaysAutoResize |
      ImGuiWindowFlags_NoFocusOnAppearing;
  bool tiklandi = false;
  if (ImGui::Begin("##yeni_not", nullptr, bayraklar)) {
    const StilRolleri r = stil_rolleri();
    ImGui::PushFont(yazi_tipi(16));
    ImGui::PushStyleColor(ImGuiCol_Button, r.secim_zemini);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, r.secim_zemini);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, r.secim_zemini);
    ImGui::PushStyleColor(ImGuiCol_Text, r.etkin_yazi);
    const char* etiket = "+  Yeni not";
    const ImVec2 yazi = ImGui::CalcTextSize(etiket);
    const ImVec2 dolgu = ImGui::GetStyle().FramePadding;
    const ImVec2 boyut(std::max(140.0f, yazi.x + 2 * dolgu.x),
                       std::max(48.0f, yazi.y + 2 * dolgu.y));
    tiklandi = ImGui::Button(etiket, boyut);
    ImGui::PopStyleColor(4);
    ImGui::PopFont();
    ipucu_goster(ImGui::IsItemHovered(), "Ctrl+N");
  }
  ImGui::End();
  ImGui::PopStyleVar();
  return tiklandi;
}

// [BOLUM] list dialogs

void adlandirma_goster(Uygulama& app, ArayuzBaglami& ui) {
  const AdlandirmaCevabi c = adlandirma_penceresi_goster(ui, *app.adlandirma);
  if (c.sonuc == PencereSonucu::ACIK) return;
  if (c.sonuc == PencereSonucu::KARAR) {
    kaydedilemedi_goster(
        not_kaydi_degistir(*app.depo, app.adlandirma->not_id, [&](NotKaydi& k) { k.baslik = c.ad; })
            .hata);
  }
  app.adlandirma.reset();
  listeyi_yenile(app);
}

void hatirlatma_ayari_goster(Uygulama& app, ArayuzBaglami& ui) {
  const HatirlatmaCevabi c =
      hatirlatma_penceresi_goster(ui, *app.hatirlatma_ayari, app.depo->saat());
  if (c.sonuc == PencereSonucu::ACIK) return;
  if (c.sonuc == PencereSonucu::KARAR) {
    const KayitYazimi y = not_kaydi_degistir(*app.depo, app.hatirlatma_ayari->not_id, [&](NotKaydi& k) {
      k.hatirlatma = c.zaman;
      k.tekrar = c.tekrar;
    });
    if (y.hata)
      kaydedilemedi_goster(y.hata);
    else if (c.zaman >= 1)
      durum_goster("Hatırlatma: " + tarih_saat_bicimle(c.zaman, false));
  }
  app.hatirlatma_ayari.reset();
  listeyi_yenile(app);
}

// The room's close, when the decision asks for it and the note's room can be read: queued
// before the note goes, so that once the note is gone (even across a power cut) a file still
// names the room to close. None when there is nothing to close.
std::optional<AyrilanOdaKapatma> silinecek_odayi_ayir(Depo& depo, const NotKaydi& k,
                                                      SilmeKarari karar) {
  if (karar != SilmeKarari::SIL_VE_KAPAT || !k.oda || !k.oda_anahtari) return std::nullopt;
  const auto oda = oda_baglantisi_coz(*k.oda, *k.oda_anahtari);
  if (!oda) return std::nullopt;
  return oda_kapatmayi_ayir(depo, *oda);
}

// Deletes the note, queuing its room's close first when asked. When the close cannot be queued
// the note stays; when the note cannot be deleted the queued close is taken back, so the room
// closes only with its note gone. Either failure is said.
void notu_sil(Uygulama& app, const NotKaydi& k, SilmeKarari karar) {
  const std::optional<AyrilanOdaKapatma> oda = silinecek_odayi_ayir(*app.depo, k, karar);
  if (oda && oda->hata) {
    kaydedilemedi_goster(oda->hata);
    return;
  }
  if (const SilmeSonucu s = not_sil(*app.depo, k.kimlik, true); s.hata) {
    if (oda) (void)ayrilan_oda_kapatmayi_geri_al(*app.depo, *oda);
    kaydedilemedi_goster(s.hata);
    return;
  }
  if (oda) ayrilan_oda_kapatmayi_baslat(app.depo, *oda);
  kucuk_resmi_birak(app.kucuk_resimler, k.kimlik);
}

void silme_onayini_isle(Uygulama& app, ArayuzBaglami& ui) {
  const std::optional<SilmeKarari> karar = silme_onayi_goster(ui, *app.silme_onayi, *app.depo);
  if (!karar) return;
  if (*karar != SilmeKarari::VAZGEC) notu_sil(app, app.silme_onayi->kayit, *karar);
  app.silme_onayi.reset();
  listeyi_yenile(app);
}

}  // namespace

void notlari_sirala(std::vector<NotKaydi>& notlar) {
  std::stable_sort(notlar.begin(), notlar.end(), [](const NotKaydi& a, const NotKaydi& b) {
    return a.guncelleme > b.guncelleme;
  });
}

void liste_onbellegini_guncelle(Uygulama& app) {
  const uint64_t anahtar = liste_anahtari_hesapla(app.liste_nesli, esitleme_sayaci_oku());
  // An index that could not be read is looked at again each frame (a failed open costs little),
  // so the notes show as soon as they can be read, without waiting for a change.
  if (app.liste_anahtari == anahtar && !app.notlar_okunamadi) return;
  app.liste_anahtari = anahtar;
  NotListesiOkumasi okuma = not_listesi_oku(*app.depo);
  app.notlar = std::move(okuma.notlar);
  app.notlar_okunamadi = okuma.okunamadi;
  notlari_sirala(app.notlar);
}

bool yeni_not_kisayolu_mu(const KareGirdisi& girdi) {
  return std::any_of(girdi.olaylar.begin(), girdi.olaylar.end(), [](const GirdiOlayi& o) {
    const auto* t = std::get_if<TusOlayi>(&o);
    return t && t->basildi && t->ctrl && t->tus == 'n';
  });
}

std::string yeni_not_basligi(int64_t simdi_ms) {
  return "Not " + tarih_saat_bicimle(simdi_ms, true);
}

void yeni_not_olustur(Uygulama& app, Komutlar& komutlar) {
  const NotKaydi yeni = yeni_not_kaydi(*app.depo, yeni_not_basligi(app.depo->saat()));
  const std::error_code hata = not_kaydi_guncelle(*app.depo, yeni);
  listeyi_yenile(app);
  if (hata)
    kaydedilemedi_goster(hata);
  else
    komutlar.push_back(komut::NotAc{yeni.kimlik});
}

void liste_pencereleri_goster(Uygulama& app, ArayuzBaglami& ui) {
  if (app.adlandirma) adlandirma_goster(app, ui);
  if (app.hatirlatma_ayari) hatirlatma_ayari_goster(app, ui);
  if (app.silme_onayi) silme_onayini_isle(app, ui);
}

void liste_ekrani_ciz(Uygulama& app, ArayuzBaglami& ui, const KareGirdisi& girdi,
                      Komutlar& komutlar, bool koyu) {
  liste_onbellegini_guncelle(app);
  ust_panel_ciz(app, ui, komutlar);
  liste_paneli_ciz(app, ui, komutlar, koyu);
  const bool dugme = yeni_not_dugmesi_ciz();
  if (dugme || yeni_not_kisayolu_mu(girdi)) yeni_not_olustur(app, komutlar);
  liste_pencereleri_goster(app, ui);
}
