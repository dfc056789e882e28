// What the notes list keeps from one frame to the next. The application object is one (it
// derives from this record), so the list's fields are the application's fields of these names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "depo/not_kaydi.h"
#include "liste/kucuk_resim.h"
#include "pencereler/adlandirma.h"
#include "pencereler/hatirlatma.h"
#include "pencereler/silme_onayi.h"

struct ListeDurumu {
  std::optional<uint64_t> liste_anahtari;  // key of the cached notes list; none forces a reload
  uint64_t liste_nesli = 0;  // raised by every change the app makes to the notes index
  std::vector<NotKaydi> notlar;  // cached notes index, newest `guncelleme` first (stable)
  std::string arama;             // the search text; lives for the run, never saved
  bool esitleme_onerisi_gizli = false;  // the sync offer was put away during this run
  KucukResimler kucuk_resimler;         // thumbnails and thumbnail jobs by note id
  std::optional<AdlandirmaDurumu> adlandirma;        // rename dialog opened by a card
  std::optional<HatirlatmaDurumu> hatirlatma_ayari;  // reminder dialog opened by a card
  std::optional<SilmeOnayi> silme_onayi;             // delete confirmation opened by a card
};
