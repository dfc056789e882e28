#include "tuval/tuval_goster.h"

#include <algorithm>
#include <chrono>

#include <imgui.h>
#include <imgui_internal.h>

#include "arayuz/arayuz_baglami.h"
#include "tuval/gl_dokusu.h"
#include "tuval/girdi_cevirisi.h"
#include "tuval/tuval_boyasi.h"
#include "tuval/tuval_karesi.h"
#include "tuval/ust_katman.h"
#include "tuval/zemin_deseni.h"

namespace {

KatmanAraclari* degistirilen_araclar = nullptr;

KatmanAraclari& katman_araclari() {
  if (degistirilen_araclar) return *degistirilen_araclar;
  static KatmanAraclari& gl =
      *new KatmanAraclari{gl_doku_aktarimi(), oge_kirpilmis_ciz, ONBELLEK_KARE_BUTCESI_US};
  return gl;
}

// Milliseconds since 1970 on the system clock, 0 before 1970: the time base of remote cursors.
int64_t duvar_saati_ms() {
  using namespace std::chrono;
  const int64_t ms =
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return std::max<int64_t>(ms, 0);
}

// The interactive area: alan clipped to the window, with ImGui's id, item and button behaviour.
// It takes no layout space (no ItemSize): the editor places the canvas by rectangle and lays its
// panels over it, and a reserved size could bring up the window's scrollbars. True when the area
// is hovered and nothing covers it. Allowing overlap lets a later widget over the canvas (a
// toolbar in the same window) take the pointer: ImGui then reports the canvas as not hovered.
bool etkilesim_alani_kaydet(const Kutu& alan, ImRect& kirpilmis) {
  ImGuiWindow* pencere = ImGui::GetCurrentWindow();
  kirpilmis = ImRect(alan.x0, alan.y0, alan.x1, alan.y1);
  kirpilmis.ClipWithFull(pencere->ClipRect);
  if (!(kirpilmis.GetWidth() > 0 && kirpilmis.GetHeight() > 0)) return false;  // NaN too
  const ImGuiID kimlik = pencere->GetID("##tuval");
  if (!ImGui::ItemAdd(kirpilmis, kimlik)) return false;
  bool uzerinde = false, basili = false;
  ImGui::ButtonBehavior(kirpilmis, kimlik, &uzerinde, &basili,
                        static_cast<ImGuiButtonFlags>(ImGuiButtonFlags_MouseButtonMask_) |
                            ImGuiButtonFlags_AllowItemOverlap);
  ImGui::SetItemAllowOverlap();
  return uzerinde;
}

// Gives whether the cached layer's full render goes on in the next frames.
bool tuvali_boya(Tuval& t, const Belge& b, const ImRect& kirpilmis, float oran, int64_t simdi) {
  ImDrawList* l = ImGui::GetWindowDrawList();
  l->PushClipRect(kirpilmis.Min, kirpilmis.Max, true);
  zemin_boya(l, zemin_deseni_hesapla(t), t.alan);
  KatmanAraclari& araclar = katman_araclari();
  onbellek_katmanini_ciz(t, b, oran, simdi, araclar);
  if (t.onbellek && t.onbellek->doku) {
    katman_dokusu_boya(l, *t.onbellek->doku, onbellek_ekran_dikdortgeni(t, *t.onbellek));
  }
  if (canli_katmani_ciz(t, b, oran, araclar)) katman_dokusu_boya(l, *t.canli_doku, t.alan);
  const Kutu kirpma = {kirpilmis.Min.x, kirpilmis.Min.y, kirpilmis.Max.x, kirpilmis.Max.y};
  ust_katmanlari_boya(l, ust_katmanlari_hesapla(t, b, duvar_saati_ms()), kirpma);
  l->PopClipRect();
  return onbellek_suruyor_mu(t);
}

}  // namespace

void tuval_goster(Tuval& t, const KareGirdisi& girdi, Belge& b, Kutu alan, TuvalCiktisi& cikti,
                  bool girdi_acik) {
  ImRect kirpilmis;
  const bool uzerinde = etkilesim_alani_kaydet(alan, kirpilmis);
  TuvalGirdisi g = tuval_girdisi_cevir(girdi, alan, uzerinde, girdi_acik);
  const ImGuiIO& io = ImGui::GetIO();  // the platform layer keeps it in step with the events
  g.basili = BasiliDugmeler{io.MouseDown[0], io.MouseDown[1], io.MouseDown[2]};
  const int64_t simdi = tuval_saati_ms();
  const TuvalKaresi kare = tuval_karesi_isle(t, b, g, simdi, cikti);
  // Nothing of a canvas without visible area would show; its layers wait for a real size.
  bool hazirlaniyor = false;
  if (kirpilmis.GetWidth() > 0 && kirpilmis.GetHeight() > 0) {
    hazirlaniyor = tuvali_boya(t, b, kirpilmis, g.piksel_orani, simdi);
  }
  cikti.katman_hazirlaniyor = hazirlaniyor && !(t.onbellek && t.onbellek->doku);
  ArayuzBaglami* a = ARAYUZ_BAGLAMI.load(std::memory_order_acquire);
  if (!a) return;
  if (hazirlaniyor) {
    a->yenile();  // the render goes on at once, not at the next input
  } else if (kare.yeniden_cizim_ms) {
    a->yenile_sonra(std::chrono::milliseconds(*kare.yeniden_cizim_ms));
  }
}

void tuval_katman_araclarini_ayarla(KatmanAraclari* a) { degistirilen_araclar = a; }
