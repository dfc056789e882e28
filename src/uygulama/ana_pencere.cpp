#include "uygulama/ana_pencere.h"

#include "platform/pano.h"
#include "uygulama/kare.h"
#include "uygulama/uygulama.h"

namespace {

struct Kurulum {
  std::optional<std::string> baglanti;  // moved into the object by `kur`
  Uygulama* app = nullptr;
};

}  // namespace

PencereTanimi ana_pencere_tanimi(DuzResim simge) {
  return PencereTanimi{"Velmor", "Velmor", 1200, 820, 640, 480, std::move(simge)};
}

Uygulama& uygulama_kur(ArayuzBaglami& ui, std::optional<std::string> baglanti) {
  return *new Uygulama(uygulama_olustur(ui, std::move(baglanti)));
}

PencereKancalari uygulama_kancalari(std::optional<std::string> baglanti) {
  auto* k = new Kurulum{std::move(baglanti), nullptr};
  PencereKancalari h;
  h.kur = [k] { k->app = &uygulama_kur(platform_arayuz_baglami(), std::move(k->baglanti)); };
  h.guncelle = [k](const KareGirdisi& girdi) {
    uygulama_guncelle(*k->app, platform_arayuz_baglami(), girdi);
  };
  // The window still exists here: a copied link or recovery code is handed to the desktop's
  // clipboard manager, when one runs, before it goes.
  h.kapat = [k] {
    if (!uygulama_kapat(*k->app)) return false;
    panoyu_yoneticiye_birak();
    return true;
  };
  h.ekran_kaybi = [k] {
    if (k->app) uygulama_ekran_kaybinda(*k->app);
  };
  return h;
}
