#include "uygulama/hatirlatma_uyarisi.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "arayuz/pencere_yardimcisi.h"
#include "arayuz/tarih.h"
#include "depo/not_listesi.h"
#include "pencereler/hatirlatma.h"
#include "pencereler/yerel_zaman.h"
#include "platform/yazi_tipi.h"

int64_t sonraki_hatirlatma(const NotKaydi& kayit, int64_t t) {
  if (kayit.tekrar == Tekrar::YOK) return 0;
  const int64_t p = kayit.tekrar == Tekrar::GUNLUK ? GUNLUK_PERIYOT_MS : HAFTALIK_PERIYOT_MS;
  return sonraki_tekrar(kayit.hatirlatma, p, t);
}

void hatirlatma_denetle(Uygulama& app, ArayuzBaglami& ui,
                        std::chrono::steady_clock::time_point simdi) {
  app.son_hatirlatma_denetimi = simdi;
  Depo& depo = *app.depo;
  const int64_t an = depo.saat();
  std::optional<NotKaydi> vadeli;
  NotListesiOkumasi okuma = not_listesi_oku(depo);
  // The index became unreadable (its folder removed, say) while the list showed it: the list is
  // reloaded, so it says so rather than show notes that cannot be reached.
  if (okuma.okunamadi && !app.notlar_okunamadi) app.liste_anahtari.reset();
  for (auto& k : okuma.notlar) {
    if (k.hatirlatma >= 1 && k.hatirlatma <= an) {
      vadeli = std::move(k);
      break;
    }
  }
  if (!vadeli) return;
  const int64_t yeni = sonraki_hatirlatma(*vadeli, depo.saat());
  not_kaydi_degistir(depo, vadeli->kimlik, [&](NotKaydi& k) {
    k.hatirlatma = yeni;
    if (yeni == 0) k.tekrar = Tekrar::YOK;
  });
  if (app.editor) {
    if (auto kendi = not_kaydi_bul(depo, app.editor->not_kaydi.kimlik)) {
      app.editor->not_kaydi = std::move(*kendi);
    }
  }
  ++app.liste_nesli;
  app.liste_anahtari.reset();
  ui.dikkat_iste();
  app.hatirlatma_uyarisi = std::move(vadeli);
  // ImGui hides a new auto-sized window in its first frame; the next frame shows it.
  ui.yenile();
}

void notu_ac_komutlari(const NotKaydi& kayit, const EditorDurumu* editor, Komutlar& komutlar) {
  if (editor && editor->not_kaydi.kimlik == kayit.kimlik) return;
  if (editor) komutlar.push_back(komut::ListeyeDon{});
  komutlar.emplace_back(std::in_place_type<komut::NotAc>, kayit.kimlik);
}

void hatirlatma_uyarisi_dugmeleri_ciz(const NotKaydi& kayit, const EditorDurumu* editor,
                                      Komutlar& komutlar, bool& acik) {
  if (ImGui::Button("Notu aç")) {
    notu_ac_komutlari(kayit, editor, komutlar);
    acik = false;
  }
  ImGui::SameLine();
  if (ImGui::Button("Kapat")) acik = false;
}

void hatirlatma_uyarisi_ciz(const NotKaydi& kayit, const EditorDurumu* editor, Komutlar& komutlar,
                            bool& acik) {
  ImGui::PushFont(yazi_tipi(PENCERE_BASLIK_BOYUTU));
  ImGui::TextUnformatted(kayit.baslik.c_str());
  ImGui::PopFont();
  ImGui::TextUnformatted(tarih_saat_bicimle(kayit.hatirlatma, false).c_str());
  hatirlatma_uyarisi_dugmeleri_ciz(kayit, editor, komutlar, acik);
}

void hatirlatma_uyarisi_goster(Uygulama& app, Komutlar& komutlar) {
  if (!app.hatirlatma_uyarisi) return;
  bool acik = true;
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  constexpr ImGuiWindowFlags bayraklar = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                         ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_AlwaysAutoResize |
                                         ImGuiWindowFlags_NoSavedSettings;
  if (ImGui::Begin("Hatırlatma", nullptr, bayraklar)) {
    // Kept in front of the list and the editor panels; a dialog's modal stays above it.
    if (!ImGui::GetTopMostPopupModal()) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    hatirlatma_uyarisi_ciz(*app.hatirlatma_uyarisi, app.editor ? &*app.editor : nullptr, komutlar,
                           acik);
  }
  ImGui::End();
  if (!acik) app.hatirlatma_uyarisi.reset();
}
