#include "editor/editor_karesi.h"

#include <algorithm>
#include <chrono>

#include <imgui.h>
#include <imgui_internal.h>

#include "arayuz/durum_mesaji.h"
#include "arayuz/soluk_metin.h"
#include "editor/editor_acma.h"
#include "editor/arac_ayari.h"
#include "editor/arac_cubugu.h"
#include "editor/baslik.h"
#include "editor/editor_pencereleri.h"
#include "editor/editor_servisleri.h"
#include "editor/kaydetme.h"
#include "editor/kisayollar.h"
#include "editor/ortak_izleme.h"
#include "tuval/tuval_goster.h"
#include "tuval/ust_katman.h"

namespace {

// How long a remote cursor shows, ms after it was last reported: on the canvas (its arrow and
// name) and in the header (its face, see taze_imlecler).
constexpr int64_t IMLEC_OMURLERI_MS[] = {IMLEC_OMRU_MS, 60'000};
constexpr ImGuiWindowFlags SABIT_PANEL =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse |
    ImGuiWindowFlags_NoFocusOnAppearing;

ImU32 imgui_rengi(uint32_t argb) {
  return IM_COL32((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, argb >> 24);
}

void tuval_ayarlarini_yaz(EditorDurumu& e, bool koyu) {
  e.tuval.arac_rengi = tuval_arac_rengi(e);
  e.tuval.arac_kalinligi = tuval_arac_kalinligi(e);
  e.tuval.koyu = koyu;
  e.tuval.zemin = e.not_kaydi.zemin;
  e.tuval.ortak = e.not_kaydi.oda.has_value() && e.not_kaydi.oda_anahtari.has_value();
}

// A text field has the keyboard: ImGui's io.WantTextInput lags one frame behind, so the field
// being active right now counts too.
bool klavye_odakta() {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  return ImGui::GetIO().WantTextInput || (g.ActiveId != 0 && g.ActiveId == g.InputTextState.ID);
}

// The header band's panel around `icerik`, with the separator line below it.
template <class Icerik>
void baslik_bandini_goster(Icerik&& icerik) {
  const ImVec2 ekran = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(ekran.x, BASLIK_YUKSEKLIGI));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 2));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::Begin("##editor_basligi", nullptr, SABIT_PANEL | ImGuiWindowFlags_NoScrollbar);
  ImGui::PopStyleVar(3);
  icerik();
  const float alt = BASLIK_YUKSEKLIGI - 0.5f;
  ImGui::GetWindowDrawList()->AddLine(ImVec2(0, alt), ImVec2(ekran.x, alt),
                                      ImGui::GetColorU32(ImGuiCol_Separator));
  ImGui::End();
}

// Begins the canvas panel (ended by the caller) and fills it with the paper colour; gives its
// rectangle.
Kutu tuval_panelini_ac(bool koyu) {
  const ImVec2 ekran = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(0, BASLIK_YUKSEKLIGI));
  ImGui::SetNextWindowSize(ImVec2(ekran.x, std::max(ekran.y - BASLIK_YUKSEKLIGI, 0.0f)));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::Begin("##editor_tuvali", nullptr,
               SABIT_PANEL | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar);
  ImGui::PopStyleVar(2);
  const ImVec2 ust = ImGui::GetWindowPos();
  const ImVec2 boyut = ImGui::GetWindowSize();
  ImGui::GetWindowDrawList()->AddRectFilled(
      ust, ImVec2(ust.x + boyut.x, ust.y + boyut.y),
      imgui_rengi(koyu ? KOYU_KAGIT_RENGI : ACIK_KAGIT_RENGI));
  return Kutu{ust.x, ust.y, ust.x + boyut.x, ust.y + boyut.y};
}

// YUKLENIYOR_YAZISI in the middle of the canvas once the note has taken YUKLEME_YAZISI_GECIKMESI
// since it began to open; before that, a frame is asked for at that moment.
void yukleniyor_yazisini_goster(const EditorDurumu& e, ArayuzBaglami& ui, const Kutu& alan) {
  const auto gecen = editor_servisleri().saat() - e.yukleme_baslangici;
  if (gecen < YUKLEME_YAZISI_GECIKMESI) {
    ui.yenile_sonra(std::chrono::ceil<std::chrono::milliseconds>(YUKLEME_YAZISI_GECIKMESI - gecen));
    return;
  }
  const ImVec2 olcu = ImGui::CalcTextSize(YUKLENIYOR_YAZISI);
  ImGui::SetCursorScreenPos(
      ImVec2((alan.x0 + alan.x1 - olcu.x) / 2, (alan.y0 + alan.y1 - olcu.y) / 2));
  const RenkliMetin yazi = soluk_metin_olustur(YUKLENIYOR_YAZISI);
  ImGui::TextColored(yazi.renk, "%s", yazi.metin.c_str());
}

// The canvas panel; gives its draw list, under every toolbar row. While the first picture of a
// loaded note is still being drawn over frames, the paper says that the note is opening.
ImDrawList* tuval_panelini_goster(EditorDurumu& e, ArayuzBaglami& ui, const KareGirdisi& girdi,
                                  bool koyu, bool girdi_acik, TuvalCiktisi& cikti) {
  const Kutu alan = tuval_panelini_ac(koyu);
  ImDrawList* cizim = ImGui::GetWindowDrawList();
  e.tuval.ust_bosluk = 0;
  e.tuval.alt_bosluk = ARAC_CUBUGU_BOSLUGU;
  {
    std::lock_guard kilit(e.belge->kilit);
    tuval_goster(e.tuval, girdi, e.belge->belge, alan, cikti, girdi_acik);
  }
  if (cikti.katman_hazirlaniyor) yukleniyor_yazisini_goster(e, ui, alan);
  ImGui::End();
  return cizim;
}

// OKUNAMIYOR_YAZISI with the reason, wrapped, in the middle of the canvas.
void okuma_hatasini_goster(const std::string& neden, const Kutu& alan) {
  const std::string yazi = std::string(OKUNAMIYOR_YAZISI) + neden;
  const float genislik = std::min(alan.x1 - alan.x0 - 40, 520.0f);
  const ImVec2 olcu = ImGui::CalcTextSize(yazi.c_str(), nullptr, false, genislik);
  ImGui::SetCursorScreenPos(
      ImVec2((alan.x0 + alan.x1 - olcu.x) / 2, (alan.y0 + alan.y1 - olcu.y) / 2));
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + genislik);
  ImGui::TextUnformatted(yazi.c_str());
  ImGui::PopTextWrapPos();
}

// The screen while the note loads: the header's back button and title over the empty paper, and
// after a moment YUKLENIYOR_YAZISI in the middle; for a note whose file cannot be read, why, in
// its place. Escape goes back to the list, as the back button does; every other input finds
// nothing to act on.
void yukleme_ekranini_goster(EditorDurumu& e, ArayuzBaglami& ui, const KareGirdisi& girdi,
                             bool koyu, bool girdi_acik, Komutlar& komutlar) {
  baslik_bandini_goster([&] {
    const ImVec2 sol_ust = ImGui::GetCursorScreenPos();
    const ImVec2 bos = ImGui::GetContentRegionAvail();
    yukleme_basligi_goster(komutlar, e, {sol_ust, ImVec2(sol_ust.x + bos.x, sol_ust.y + bos.y)});
  });
  const Kutu alan = tuval_panelini_ac(koyu);
  if (e.okuma_hatasi)
    okuma_hatasini_goster(*e.okuma_hatasi, alan);
  else
    yukleniyor_yazisini_goster(e, ui, alan);
  ImGui::End();
  if (!girdi_acik) return;
  for (const GirdiOlayi& olay : girdi.olaylar) {
    const auto* t = std::get_if<TusOlayi>(&olay);
    if (t && t->tus == TUS_ESC && t->basildi && !t->tekrar && !t->ctrl) {
      komutlar.emplace_back(std::in_place_type<komut::ListeyeDon>);
      return;
    }
  }
}

// A soft shadow under a row, drawn into the canvas's draw list (ImGui 1.86 windows have no
// shadow, and a window's own draw list already holds its background when its content starts).
void golge_ciz(ImDrawList* cizim, ImVec2 ust, ImVec2 alt, float yaricap) {
  cizim->PushClipRectFullScreen();
  for (int i = 6; i >= 1; --i) {
    const float b = static_cast<float>(i);
    cizim->AddRectFilled(ImVec2(ust.x - b, ust.y - b + 3), ImVec2(alt.x + b, alt.y + b + 3),
                         IM_COL32(0, 0, 0, 7), yaricap + b);
  }
  cizim->PopClipRect();
}

void satir_icerigi(AracSatiri satir, ArayuzBaglami& ui, EditorDurumu& e, TuvalCiktisi& cikti,
                   Depo& depo, bool koyu) {
  switch (satir) {
    case AracSatiri::Arac: arac_satiri_goster(ui, e, cikti, depo); break;
    case AracSatiri::Sekil: sekil_satiri_goster(e, cikti, depo); break;
    case AracSatiri::Secim: secim_satiri_goster(e, cikti, koyu); break;
    case AracSatiri::SecimBicim: secim_bicim_satiri_goster(e); break;
    case AracSatiri::Renk: renk_satiri_goster(e, depo, koyu); break;
    case AracSatiri::Gezinme: gezinme_satiri_goster(e, cikti); break;
  }
}

const char* satir_kimligi(AracSatiri satir) {
  constexpr const char* ADLAR[] = {"##satir_arac",  "##satir_sekil", "##satir_secim",
                                   "##satir_bicim", "##satir_renk",  "##satir_gezinme"};
  return ADLAR[static_cast<size_t>(satir)];
}

void arac_satirlarini_goster(ArayuzBaglami& ui, EditorDurumu& e, TuvalCiktisi& cikti,
                             Depo& depo, bool koyu, ImDrawList* tuval_cizimi) {
  const ImVec2 ekran = ImGui::GetIO().DisplaySize;
  constexpr float YARICAP = 18;
  for (const SatirYeri& yer : arac_satirlari_yerlesimi(e.tuval.arac, e.secim_sayisi)) {
    ImGui::SetNextWindowPos(ImVec2(ekran.x / 2, ekran.y + yer.y), ImGuiCond_Always,
                            ImVec2(0.5f, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, YARICAP);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 4));
    ImGui::Begin(satir_kimligi(yer.satir), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::PopStyleVar(2);
    const ImVec2 ust = ImGui::GetWindowPos();
    const ImVec2 boyut = ImGui::GetWindowSize();
    durum_mesaji_engeli_ekle(durum_mesaji(), ust.y);  // the toast keeps above the rows
    // ImGui 1.86 hides a new auto-sized window in its first frame while it measures itself, at
    // a place and size that mean nothing yet; its shadow waits for the frame that shows it.
    if (!ImGui::GetCurrentWindow()->Hidden) {
      golge_ciz(tuval_cizimi, ust, ImVec2(ust.x + boyut.x, ust.y + boyut.y), YARICAP);
    }
    satir_icerigi(yer.satir, ui, e, cikti, depo, koyu);
    ImGui::End();
  }
}

// The reading-order position stays only while the selection is the one it names: any other
// change of the selection this frame drops it. Reading-order steps (Tab, the navigation row) run
// after the canvas in the frame and mark the out-values, so their position always stands, also
// when it equals the one shown before.
void tuval_sonuclarini_al(EditorDurumu& e, const TuvalCiktisi& cikti) {
  if (cikti.secim_sayisi) {
    e.secim_sayisi = *cikti.secim_sayisi;
    if (!cikti.okuma_sirasiyla) e.sekme_konumu.reset();
  }
  kendi_imlecini_yaz(e, cikti);
  if (cikti.yazi_istegi == YaziIstegi::Yok) return;
  const bool yeni = cikti.yazi_istegi == YaziIstegi::Yeni;
  YaziPenceresi p;
  if (!yeni && cikti.yazi_ogesi) {
    p.metin = cikti.yazi_ogesi->yazi;
    p.oge = cikti.yazi_ogesi;
  }
  p.konum = cikti.yazi_konumu;
  e.yazi_penceresi = std::move(p);
}

}  // namespace

std::vector<SatirYeri> arac_satirlari_yerlesimi(Arac arac, size_t secim_sayisi) {
  std::vector<SatirYeri> satirlar{{AracSatiri::Arac, -10}};
  auto y = [&] { return -10 - 50 * static_cast<float>(satirlar.size()); };
  if (sekil_araci_mi(arac)) satirlar.push_back({AracSatiri::Sekil, -60});
  if (secim_sayisi != 0) {
    satirlar.push_back({AracSatiri::Secim, y()});
    satirlar.push_back({AracSatiri::SecimBicim, y()});
  } else if (arac != Arac::SEC && arac != Arac::SILGI) {
    satirlar.push_back({AracSatiri::Renk, y()});
  }
  if (arac == Arac::SEC) satirlar.push_back({AracSatiri::Gezinme, y()});
  return satirlar;
}

namespace {

// A live room at rest draws nothing: what it shows changes only when a message arrives (which
// asks for a frame itself) or when a remote cursor grows too old to show. The wait until the
// next such moment, if any cursor is still shown somewhere.
std::optional<std::chrono::milliseconds> imlec_solma_bekleyisi(const Belge& b, int64_t simdi) {
  std::optional<int64_t> en_yakin;
  for (const auto& [kisi, imlec] : b.imlecler) {
    for (const int64_t omur : IMLEC_OMURLERI_MS) {
      // zaman comes from peers: a time ahead of ours is looked at again after one life.
      const int64_t kalan = imlec.zaman > simdi ? omur : imlec.zaman - simdi + omur;
      if (kalan >= 0) en_yakin = std::min(en_yakin.value_or(kalan + 1), kalan + 1);
    }
  }
  if (!en_yakin) return std::nullopt;
  return std::chrono::milliseconds(*en_yakin);
}

}  // namespace

void editor_goster(EditorDurumu& e, ArayuzBaglami& ui, const KareGirdisi& girdi,
                   const std::shared_ptr<Depo>& depo_tutamagi, bool koyu,
                   bool uygulama_penceresi_acik, Komutlar& komutlar, Tema& tema) {
  if (!yuklenen_belgeyi_al(e)) {
    yukleme_ekranini_goster(e, ui, girdi, koyu, !uygulama_penceresi_acik, komutlar);
    return;
  }
  Depo& depo = *depo_tutamagi;
  ortak_adimlarini_isle(e, depo_tutamagi, ui);
  TuvalCiktisi cikti;
  const bool resim_bekliyor = !resim_isini_al(e, depo, cikti);
  tuval_ayarlarini_yaz(e, koyu);
  const Arac onceki_arac = e.tuval.arac;
  const size_t onceki_secim = e.secim_sayisi;
  // Leaving waits for the note's last save: nothing more is drawn into it meanwhile.
  const bool girdi_acik = !uygulama_penceresi_acik && !e.yazi_penceresi &&
                          !e.adlandirma_penceresi && !e.hatirlatma_penceresi &&
                          !e.paylasim_penceresi && !e.cikis;
  const bool acilir_acikti =
      ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);

  baslik_bandini_goster([&] { baslik_paneli_goster(ui, komutlar, e, depo_tutamagi, tema); });
  ImDrawList* tuval_cizimi = tuval_panelini_goster(e, ui, girdi, koyu, girdi_acik, cikti);
  arac_satirlarini_goster(ui, e, cikti, depo, koyu, tuval_cizimi);
  if (girdi_acik && !klavye_odakta())
    kisayollari_isle(e, girdi, cikti, depo, komutlar, acilir_acikti);
  tuval_sonuclarini_al(e, cikti);
  editor_pencerelerini_goster(e, ui, depo_tutamagi, komutlar);
  degisiklik_denetle(e, depo, ui, editor_servisleri().saat());
  cikisi_izle(e, depo, komutlar);
  if (e.ortak_durum) {
    std::optional<std::chrono::milliseconds> bekleyis;
    {
      std::lock_guard kilit(e.belge->kilit);
      bekleyis = imlec_solma_bekleyisi(e.belge->belge, depo.saat());
    }
    if (bekleyis) ui.yenile_sonra(*bekleyis);
  }
  if (e.tuval.arac != onceki_arac || e.secim_sayisi != onceki_secim || resim_bekliyor)
    ui.yenile();
}
