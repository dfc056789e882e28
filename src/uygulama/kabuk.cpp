#include "uygulama/kabuk.h"

#include <chrono>
#include <memory>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/durum_mesaji.h"

PencereTanimi ana_pencere_tanimi(DuzResim simge) {
  return PencereTanimi{"Velmor", "Velmor", 1200, 820, 640, 480, std::move(simge)};
}

PencereKancalari kabuk_kancalari(std::optional<std::string> baglanti) {
  auto link = std::make_shared<std::optional<std::string>>(std::move(baglanti));
  PencereKancalari k;
  k.kur = [] { arayuz_baglamini_yayinla(&platform_arayuz_baglami()); };
  k.guncelle = [link](const KareGirdisi&) {
    ArayuzBaglami& ui = *ARAYUZ_BAGLAMI.load(std::memory_order_acquire);
    durum_mesaji_ciz(ui, durum_mesaji(), std::chrono::steady_clock::now());
  };
  k.kapat = [] {};
  return k;
}
