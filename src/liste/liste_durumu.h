// What the notes list keeps from one frame to the next. The application object is one (it
// derives from this record), so the list's fields are the application's fields of these names.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "arayuz/sonuc_yuvasi.h"
#include "depo/not_kaydi.h"
#include "liste/kucuk_resim.h"
#include "pencereler/adlandirma.h"
#include "pencereler/hatirlatma.h"
#include "pencereler/silme_onayi.h"

// How an invitation card's job ended: the note to open after an acceptance, or the error text of
// a rejection that failed (a rejection that worked leaves both empty: its card is gone).
struct DavetIsiSonucu {
  std::optional<std::string> acilacak_not;
  std::optional<std::string> hata;
};

// A running job of an invitation card: its result slot and whether it rejects (else accepts),
// so the waiting word goes on the button that started it.
struct DavetIsi {
  YuvaTutamagi<DavetIsiSonucu> yuva;
  bool ret = false;
};

struct ListeDurumu {
  std::optional<uint64_t> liste_anahtari;  // key of the cached notes list; none forces a reload
  uint64_t liste_nesli = 0;  // raised by every change the app makes to the notes index
  std::vector<NotKaydi> notlar;  // cached notes index, newest `guncelleme` first (stable)
  bool notlar_okunamadi = false;  // "notlar.json" is there but could not be read: `notlar` is empty
  std::string arama;             // the search text; lives for the run, never saved
  bool esitleme_onerisi_gizli = false;  // the sync offer was put away during this run
  KucukResimler kucuk_resimler;         // thumbnails and thumbnail jobs by note id
  std::optional<AdlandirmaDurumu> adlandirma;        // rename dialog opened by a card
  std::optional<HatirlatmaDurumu> hatirlatma_ayari;  // reminder dialog opened by a card
  std::optional<SilmeOnayi> silme_onayi;             // delete confirmation opened by a card
  // The running accept or reject job of each invitation card, by invitation id: the button that
  // started it reads "Bekleyin…" until the list takes the result.
  std::map<std::string, DavetIsi> davet_isleri;
  // Set while a sync the user asked for ("Şimdi eşitle") runs: the time of the last successful
  // sync (ms since 1970) when it started. The frame says that it runs and how it ended.
  std::optional<int64_t> esitleme_bildirimi;
};
