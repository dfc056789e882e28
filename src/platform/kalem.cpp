#include "platform/kalem.h"

#include <cstring>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace {

struct KalemAygiti {
  int kimlik = 0;
  int basinc_ekseni = 0;   // valuator number of "Abs Pressure"
  double en_az = 0;
  double en_cok = 1;
};

}  // namespace

struct KalemDurumu {
  Display* baglanti = nullptr;
  int xi_kodu = 0;                    // XInput2's major opcode
  std::vector<KalemAygiti> kalemler;
  int son_aygit = 0;                  // device of the last raw pointer event
  bool uc_temasta = false;            // the last pen's tip (button 1) is down
  double basinc = 0;                  // 0..1
};

namespace {

// The "Abs Pressure" valuator of a slave pointer, if it has one.
std::optional<KalemAygiti> kalem_mi(Display* d, const XIDeviceInfo& aygit, Atom basinc_adi) {
  if (aygit.use != XISlavePointer) return std::nullopt;
  for (int i = 0; i < aygit.num_classes; ++i) {
    const XIAnyClassInfo* s = aygit.classes[i];
    if (s->type != XIValuatorClass) continue;
    const auto* v = reinterpret_cast<const XIValuatorClassInfo*>(s);
    if (v->label == basinc_adi && v->max > v->min) {
      return KalemAygiti{aygit.deviceid, v->number, v->min, v->max};
    }
  }
  (void)d;
  return std::nullopt;
}

std::vector<KalemAygiti> kalemleri_bul(Display* d) {
  std::vector<KalemAygiti> bulunan;
  const Atom basinc_adi = XInternAtom(d, "Abs Pressure", True);
  if (basinc_adi == None) return bulunan;
  int sayi = 0;
  XIDeviceInfo* aygitlar = XIQueryDevice(d, XIAllDevices, &sayi);
  for (int i = 0; i < sayi; ++i) {
    if (auto k = kalem_mi(d, aygitlar[i], basinc_adi)) bulunan.push_back(*k);
  }
  XIFreeDeviceInfo(aygitlar);
  return bulunan;
}

void ham_olaylari_sec(Display* d) {
  unsigned char maske[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(maske, XI_RawMotion);
  XISetMask(maske, XI_RawButtonPress);
  XISetMask(maske, XI_RawButtonRelease);
  XIEventMask secim{XIAllDevices, static_cast<int>(sizeof maske), maske};
  XISelectEvents(d, DefaultRootWindow(d), &secim, 1);
  XFlush(d);
}

// The value of valuator `eksen` in a raw event, when the event carries it.
std::optional<double> eksen_degeri(const XIRawEvent& o, int eksen) {
  if (!XIMaskIsSet(o.valuators.mask, eksen)) return std::nullopt;
  int sira = 0;
  for (int i = 0; i < eksen; ++i) sira += XIMaskIsSet(o.valuators.mask, i) ? 1 : 0;
  return o.valuators.values[sira];
}

void ham_olay_isle(KalemDurumu& k, const XIRawEvent& o) {
  k.son_aygit = o.sourceid;
  const KalemAygiti* kalem = nullptr;
  for (const auto& a : k.kalemler) {
    if (a.kimlik == o.sourceid) kalem = &a;
  }
  if (!kalem) return;
  if (o.evtype == XI_RawButtonPress && o.detail == 1) k.uc_temasta = true;
  if (o.evtype == XI_RawButtonRelease && o.detail == 1) k.uc_temasta = false;
  if (auto deger = eksen_degeri(o, kalem->basinc_ekseni)) {
    const double p = (*deger - kalem->en_az) / (kalem->en_cok - kalem->en_az);
    k.basinc = p < 0 ? 0 : (p > 1 ? 1 : p);
  }
}

}  // namespace

KalemDurumu* kalem_baslat() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return nullptr;
  int olay = 0, hata = 0, kod = 0;
  int ana = 2, alt = 2;
  if (!XQueryExtension(d, "XInputExtension", &kod, &olay, &hata) ||
      XIQueryVersion(d, &ana, &alt) != Success) {
    XCloseDisplay(d);
    return nullptr;
  }
  auto kalemler = kalemleri_bul(d);
  if (kalemler.empty()) {
    XCloseDisplay(d);
    return nullptr;
  }
  auto* k = new KalemDurumu{d, kod, std::move(kalemler)};
  ham_olaylari_sec(d);
  return k;
}

void kalem_bitir(KalemDurumu* k) {
  if (!k) return;
  XCloseDisplay(k->baglanti);
  delete k;
}

void kalem_oku(KalemDurumu& k) {
  XSync(k.baglanti, False);  // everything the server sent before now is in our queue
  while (XPending(k.baglanti) > 0) {
    XEvent olay;
    XNextEvent(k.baglanti, &olay);
    XGenericEventCookie* c = &olay.xcookie;
    if (c->type != GenericEvent || c->extension != k.xi_kodu) continue;
    if (!XGetEventData(k.baglanti, c)) continue;
    if (c->evtype == XI_RawMotion || c->evtype == XI_RawButtonPress ||
        c->evtype == XI_RawButtonRelease) {
      ham_olay_isle(k, *static_cast<const XIRawEvent*>(c->data));
    }
    XFreeEventData(k.baglanti, c);
  }
}

std::optional<float> kalem_basinci(const KalemDurumu& k) {
  if (!k.uc_temasta) return std::nullopt;
  for (const auto& a : k.kalemler) {
    if (a.kimlik == k.son_aygit) return static_cast<float>(k.basinc);
  }
  return std::nullopt;
}
