#include "editor/editor_servisleri.h"

#include <thread>
#include <utility>

#include "ortak/ortak_baglanti.h"

EditorServisleri varsayilan_editor_servisleri() {
  EditorServisleri s;
  s.saat = [] { return std::chrono::steady_clock::now(); };
  s.dosya_sec = [](const DosyaSecimIstegi& istek) { return dosya_sec(istek); };
  s.pano_resmi_oku = [] { return pano_resmi_oku(); };
  // std::thread throws when no thread can be made; nothing catches it, so the process ends, as
  // it must: the editor cannot go on without its workers.
  s.is_baslat = [](std::function<void()> is) { std::thread(std::move(is)).detach(); };
  s.ortak_baslat = [](std::shared_ptr<OrtakDurum> ortak) {
    std::thread(ortak_baglanti_yurut, std::move(ortak)).detach();
  };
  return s;
}

EditorServisleri& editor_servisleri() {
  static EditorServisleri servisler = varsayilan_editor_servisleri();
  return servisler;
}
