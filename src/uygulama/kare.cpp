#include "uygulama/kare.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include <imgui.h>

#include "arayuz/dugmeler.h"
#include "arayuz/durum_mesaji.h"
#include "arayuz/pencere_yardimcisi.h"
#include "depo/ana_anahtar.h"
#include "hesap/anahtarlik_durumu.h"
#include "platform/renk_semasi.h"
#include "uygulama/acik_pencere.h"
#include "uygulama/esitleme_baglantilari.h"
#include "uygulama/hatirlatma_uyarisi.h"
#include "uygulama/komut_isle.h"
#include "uygulama/liste_ekrani.h"
#include "uygulama/servisler.h"
#include "uygulama/tek_program.h"

namespace {

MonotonAn servis_saati() { return uygulama_servisleri().saat(); }

constexpr const char* ESITLENIYOR = "Eşitleniyor…";

// The last successful sync's time (ms since 1970) and the last recorded error.
std::pair<int64_t, std::optional<std::string>> esitleme_kaydi() {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  return {d.son_esitleme, d.hata};
}

bool toast_bos() {
  std::lock_guard kilit(durum_mesaji().kilit);
  return !durum_mesaji().deger;
}

// A successful sync moves the last sync time; a failed one records its error. A sync that did
// not run at all (signed out meanwhile) does neither: its "Eşitleniyor…" is left to fade. A
// successful sync whose room pass refused received items says that instead of "Eşitlendi".
void esitleme_sonucunu_bildir(Uygulama& app, std::string alinmayan) {
  const auto [son, hata] = esitleme_kaydi();
  const bool basarili = son != *app.esitleme_bildirimi;
  app.esitleme_bildirimi.reset();
  if (basarili && (hata || !alinmayan.empty()))  // what the sync left behind, as the panel says
    durum_goster(hata ? *hata : std::move(alinmayan));
  else if (basarili)
    durum_metni_goster("Eşitlendi");
  else if (hata)
    durum_goster("Eşitlenemedi: " + *hata);
}

bool simdi_esitle_var_mi(const Komutlar& komutlar, size_t ilk) {
  for (size_t i = ilk; i < komutlar.size(); ++i)
    if (std::holds_alternative<komut::SimdiEsitle>(komutlar[i])) return true;
  return false;
}

void periyodik_esitleme(Uygulama& app, MonotonAn simdi) {
  if (app.editor) return;
  if (app.son_esitleme && gecen_sure(*app.son_esitleme, simdi) <= ESITLEME_ARALIGI) return;
  uygulama_servisleri().esitleme_baslat(app.depo, app.esitleme_yuvasi, app.son_esitleme);
  // Every attempt restarts the 60 s, whether or not a sync started.
  app.son_esitleme = simdi;
}

// The keyring check that failed at start (no network) is tried again every 60 s, in the editor
// as well: sync can then be set up once the network is back.
void anahtarlik_denetimi_tiki(Uygulama& app, MonotonAn simdi) {
  if (gecen_sure(app.son_anahtarlik_denetimi, simdi) <= ESITLEME_ARALIGI) return;
  app.son_anahtarlik_denetimi = simdi;
  uygulama_servisleri().anahtarlik_denetimi(app.depo);
}

void ekrani_ciz(Uygulama& app, ArayuzBaglami& ui, const KareGirdisi& girdi, Komutlar& komutlar,
                bool koyu) {
  if (app.editor) {
    const bool pencere_acik = app.hatirlatma_uyarisi || app.acik_pencere;
    uygulama_servisleri().editor_goster(*app.editor, ui, girdi, app.depo, koyu, pencere_acik,
                                        komutlar, app.tema);
  } else {
    liste_ekrani_ciz(app, ui, girdi, komutlar, koyu);
  }
}

}  // namespace

std::chrono::steady_clock::duration gecen_sure(MonotonAn once, MonotonAn simdi) {
  return simdi > once ? simdi - once : std::chrono::steady_clock::duration::zero();
}

void giris_sonucunu_al(Uygulama& app, Komutlar& komutlar) {
  if (!app.giris_yuvasi) return;
  auto sonuc = is_sonucu_al(*app.giris_yuvasi);
  if (!sonuc) return;
  app.giris_yuvasi.reset();
  if (!sonuc->tamam()) {
    durum_goster(sonuc->hata());
    return;
  }
  const std::optional<std::string>& eposta = **sonuc;
  if (!eposta) return;  // cancelled by the user: nothing to say
  durum_goster(*eposta + " ile oturum açıldı");
  komutlar.push_back(komut::SimdiEsitle{});
}

void esitleme_durumunu_al(Uygulama& app) {
  if (!app.esitleme_yuvasi) return;
  uint8_t deger = 2;
  std::string alinmayan;
  {
    std::lock_guard kilit(app.esitleme_yuvasi->kilit);
    deger = std::exchange(app.esitleme_yuvasi->deger, uint8_t{2});
    alinmayan = std::move(app.esitleme_yuvasi->alinmayan);
  }
  if (deger == 2) {
    if (app.esitleme_bildirimi && toast_bos()) durum_metni_goster(ESITLENIYOR);
    return;
  }
  app.esitleme_yuvasi.reset();
  // Received items refused are told whoever started the sync: "seq" has moved past them, so no
  // later sync brings them again. A failed sync that asked from the screen tells them in its error.
  if (app.esitleme_bildirimi)
    esitleme_sonucunu_bildir(app, std::move(alinmayan));
  else if (!alinmayan.empty())
    durum_goster(std::move(alinmayan));
  if (deger == 1) {
    ++app.liste_nesli;
    app.liste_anahtari.reset();
  }
}

void esitleme_bildirimini_baslat(Uygulama& app, bool simdi_istendi) {
  if (!simdi_istendi) return;
  if (!app.esitleme_yuvasi) {
    // No sync started because no key is kept here: the user asked, so the user is told why.
    if (!ana_anahtar_var_mi(*app.depo)) durum_metni_goster(ANAHTARSIZ_ESITLEME_METNI);
    return;
  }
  app.esitleme_bildirimi = esitleme_kaydi().first;
  durum_metni_goster(ESITLENIYOR);
}

void uygulama_guncelle(Uygulama& app, ArayuzBaglami& ui, const KareGirdisi& girdi) {
  // The theme chosen (or the desktop's, for SISTEM) takes effect before anything is drawn.
  tema_tercihini_uygula(masaustu_renk_semasi() == RenkSemasi::KOYU);
  gelen_baglantiyi_ac(app, ui);  // a link handed over by a second start
  Komutlar komutlar;
  const MonotonAn simdi = servis_saati();
  giris_sonucunu_al(app, komutlar);
  // The sync a sign-in asks for is told by the sign-in's own toast.
  const size_t ekran_komutlari = komutlar.size();
  esitleme_durumunu_al(app);
  periyodik_esitleme(app, simdi);
  anahtarlik_denetimi_tiki(app, simdi);
  ui.yenile_sonra(KARE_YENILEME_ARALIGI);
  // A dialog would cover the alert (both centred, the modal in front): a reminder due meanwhile
  // keeps its bell and falls due once no dialog is shown.
  if (!app.hatirlatma_uyarisi && !pencere_gosteriliyor_mu() &&
      gecen_sure(app.son_hatirlatma_denetimi, simdi) >= HATIRLATMA_ARALIGI) {
    hatirlatma_denetle(app, ui, simdi);
  }
  const bool koyu = gorunum_koyu_mu();
  ekrani_ciz(app, ui, girdi, komutlar, koyu);
  bekleyen_kurtarma_kodunu_ac(app.acik_pencere);
  if (app.acik_pencere && !pencere_goster(*app.acik_pencere, ui, app.depo, komutlar, app.tema)) {
    app.acik_pencere.reset();
  }
  hatirlatma_uyarisi_goster(app, komutlar);
  durum_mesaji_ciz(ui, durum_mesaji(), servis_saati(), &servis_saati);
  const bool simdi_esitle = simdi_esitle_var_mi(komutlar, ekran_komutlari);
  komutlari_isle(app, komutlar);
  esitleme_bildirimini_baslat(app, simdi_esitle);
}
