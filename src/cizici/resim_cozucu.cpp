#include "cizici/resim_cozucu.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace {

size_t piksel_bayti(const ResimIsi& is) {
  return is.resim ? is.resim->pikseller.size() * sizeof(uint32_t) : 0;
}

// The next picture to decode, or none when the worker is to end (it then no longer runs).
std::optional<ResimIsi> sonraki_is(ResimCozucuOrtagi& o) {
  std::lock_guard kilit(o.kilit);
  if (o.kapandi || o.sira.empty() || o.biten_bayti >= o.butce) {
    o.calisiyor = false;
    return std::nullopt;
  }
  ResimIsi is = std::move(o.sira.front());
  o.sira.pop_front();
  return is;
}

void isci_calistir(const std::shared_ptr<ResimCozucuOrtagi>& o) {
  while (std::optional<ResimIsi> is = sonraki_is(*o)) {
    is->resim = o->coz(is->gorsel, o->vazgecildi);
    {
      std::lock_guard kilit(o->kilit);
      if (o->kapandi) continue;  // its pixels go with `is`
      o->biten_bayti += piksel_bayti(*is);
      o->bitenler.push_back(std::move(*is));
    }
    if (o->haber) o->haber();
  }
}

// Under the lock: starts the worker unless one runs. False when the thread could not be started.
bool isciyi_baslat(const std::shared_ptr<ResimCozucuOrtagi>& o) {
  if (o->calisiyor) return true;
  try {
    std::thread([o] { isci_calistir(o); }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  o->calisiyor = true;
  return true;
}

}  // namespace

ResimCozucu::~ResimCozucu() {
  if (!ortak) return;
  std::deque<ResimIsi> sira;
  std::vector<ResimIsi> bitenler;
  ortak->vazgecildi = true;
  {
    std::lock_guard kilit(ortak->kilit);
    ortak->kapandi = true;
    sira.swap(ortak->sira);  // freed outside the lock
    bitenler.swap(ortak->bitenler);
    ortak->biten_bayti = 0;
  }
}

std::shared_ptr<ResimCozucu> resim_cozucusu_olustur(std::function<void()> haber, GorselCozumu coz,
                                                   size_t butce) {
  auto c = std::make_shared<ResimCozucu>();
  c->ortak = std::make_shared<ResimCozucuOrtagi>();
  if (!coz)
    coz = [](const GorselVeri& g, const VazgecmeIsareti& v) { return gorsel_coz(g, &v); };
  c->ortak->coz = std::move(coz);
  c->ortak->haber = std::move(haber);
  c->ortak->butce = butce;
  return c;
}

std::shared_ptr<ResimCozucu> resim_cozucusu_olustur(
    std::function<void()> haber, std::function<OrtakResim(const std::string& metin)> coz,
    size_t butce) {
  return resim_cozucusu_olustur(
      std::move(haber),
      [coz = std::move(coz)](const GorselVeri& g, const VazgecmeIsareti&) { return coz(*g); },
      butce);
}

bool resim_cozumu_iste(ResimCozucu& c, const std::string& kimlik, const GorselVeri& gorsel) {
  ResimCozucuOrtagi& o = *c.ortak;
  std::lock_guard kilit(o.kilit);
  std::erase_if(o.sira, [&](const ResimIsi& is) { return is.kimlik == kimlik; });
  o.sira.push_back({kimlik, gorsel, nullptr});
  if (o.biten_bayti >= o.butce || isciyi_baslat(c.ortak)) return true;
  o.sira.pop_back();
  return false;
}

std::vector<ResimIsi> biten_resimleri_al(ResimCozucu& c) {
  ResimCozucuOrtagi& o = *c.ortak;
  std::vector<ResimIsi> bitenler;
  std::lock_guard kilit(o.kilit);
  bitenler.swap(o.bitenler);
  o.biten_bayti = 0;
  // A thread that cannot be started now is tried again at the next call.
  if (!o.sira.empty()) isciyi_baslat(c.ortak);
  return bitenler;
}
