#include "uygulama/uygulama.h"

#include <imgui.h>

#include "arayuz/dugmeler.h"
#include "arayuz/durum_mesaji.h"
#include "depo/ayarlar.h"
#include "editor/editor_acma.h"
#include "editor/kaydetme.h"
#include "hesap/hesap_durumu.h"
#include "hesap/kancalar.h"
#include "ortak/esitleme_calistirma.h"
#include "ortak/oda_kapatma.h"
#include "platform/renk_semasi.h"
#include "platform/veri_koruma.h"
#include "uygulama/servisler.h"
#include "uygulama/taban_klasoru.h"

namespace {

// How long start-up waits for the desktop's colour scheme before drawing in the fallback
// (light); a later answer switches the theme at the next frame.
constexpr std::chrono::milliseconds RENK_SEMASI_BEKLEMESI{250};

// Closes the open note, whose last save is written (editor_kapat: the tool settings, the closing
// job).
void acik_notu_kapat(Uygulama& app) {
  EditorDurumu editor = std::move(*app.editor);
  app.editor.reset();
  editor_kapat(editor, *app.depo);
}

}  // namespace

Tema tema_adindan(const std::optional<std::string>& ad) {
  if (ad == "ACIK") return Tema::ACIK;
  if (ad == "KOYU") return Tema::KOYU;
  return Tema::SISTEM;
}

void hesap_kancalarini_bagla() {
  hesap_kancalarini_kur({&ekrani_yenile, &durum_goster,
                         [](Depo& depo) { (void)esitleme_calistir(depo); }, &oda_kapat_isi});
}

Uygulama uygulama_olustur(ArayuzBaglami& ui, std::optional<std::string> baglanti) {
  arayuz_baglamini_yayinla(&ui);
  // The fonts were baked by the platform layer before the first frame. Spacing goes into the
  // style once; the theme changes only its colours, so both themes keep it.
  ImGui::GetStyle().ItemSpacing = ImVec2(8, 6);
  ImGui::GetStyle().FramePadding = ImVec2(8, 4);
  const std::filesystem::path taban = taban_klasoru_bul(&ortam_degiskeni_oku);
  (void)not_klasoru_olustur(taban);
  std::shared_ptr<Depo> depo = depo_ac(taban, veri_koruma_olustur());
  const Tema tema = tema_adindan(ayar_metni_oku(*depo, "tema"));
  tema_tercihi_ayarla(tema);
  masaustu_renk_semasini_izle(RENK_SEMASI_BEKLEMESI);
  tema_tercihini_uygula(masaustu_renk_semasi() == RenkSemasi::KOYU);
  hesap_kancalarini_bagla();
  uygulama_servisleri().is_baslat([depo] { hesap_yenile_isi(depo); });

  Uygulama app;
  if (baglanti) app.acik_pencere = pencere::OrtakNotaKatil{std::move(*baglanti)};
  app.son_esitleme = uygulama_servisleri().saat();
  app.son_anahtarlik_denetimi = uygulama_servisleri().saat();
  app.son_hatirlatma_denetimi = uygulama_servisleri().saat() - std::chrono::seconds(60);
  app.depo = std::move(depo);
  app.tema = tema;
  return app;
}

bool uygulama_kapatilabilir_mi(Uygulama& app) {
  if (!app.acik_pencere || !anahtarlik_isi_bekliyor_mu(*app.acik_pencere)) return true;
  durum_metni_goster("Sunucunun yanıtı bekleniyor; Velmor yanıt gelince kapatılabilir.");
  return false;
}

bool acik_notu_birak(Uygulama& app) {
  if (!app.editor) return true;
  if (!cikisa_hazirla(*app.editor, *app.depo)) return false;
  acik_notu_kapat(app);
  return true;
}

// Closing the window may wait for the note's last save, as its exit waits for the closing jobs.
bool acik_notu_kapanista_birak(Uygulama& app) {
  if (!app.editor) return true;
  if (!kapanista_kaydet(*app.editor, *app.depo)) {
    app.pencere_kapanacak = true;
    return false;
  }
  acik_notu_kapat(app);
  return true;
}

bool uygulama_kapat(Uygulama& app) {
  if (!uygulama_kapatilabilir_mi(app)) return false;
  if (!acik_notu_kapanista_birak(app)) return false;
  kapanan_notlari_bekle();
  return true;
}

void uygulama_ekran_kaybinda(Uygulama& app) {
  (void)acik_notu_kapanista_birak(app);
  kapanan_notlari_bekle();
}
