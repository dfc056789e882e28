// The reminder dialog: sets, changes or removes the reminder of one note as a local date and
// time, optionally repeated every day or every week. The owner writes the answer into the note's
// entry of the notes index and shows the toast; the dialog writes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/pencere_yardimcisi.h"
#include "depo/not_kaydi.h"
#include "pencereler/yerel_zaman.h"

inline constexpr int64_t GUNLUK_PERIYOT_MS = 86'400'000;
inline constexpr int64_t HAFTALIK_PERIYOT_MS = 604'800'000;

// One open reminder dialog: a local date and time (seconds always 0) and the repeat.
struct HatirlatmaDurumu {
  std::string not_id;
  std::optional<std::string> hata;  // the error line
  int32_t yil = 0;
  int32_t ay = 1;      // 1 ... 12
  int32_t gun = 1;     // 1 ... 31
  int32_t saat = 0;    // 0 ... 23
  int32_t dakika = 0;  // 0 ... 59
  bool var_mi = false;  // the note had a reminder when the dialog was opened
  Tekrar tekrar = Tekrar::YOK;
};

// One frame of the reminder dialog: KARAR carries the time (ms since 1970; 0 with YOK removes the
// reminder) and the repeat.
struct HatirlatmaCevabi {
  PencereSonucu sonuc = PencereSonucu::ACIK;
  int64_t zaman = 0;
  Tekrar tekrar = Tekrar::YOK;
};

// A dialog for the entry: its reminder's local date and time, or the next full hour from now
// (now + 1 h with the minutes set to 0) when it has none.
HatirlatmaDurumu hatirlatma_baslat(const NotKaydi& kayit);
HatirlatmaDurumu hatirlatma_baslat(const NotKaydi& kayit, int64_t simdi);

// Shows the dialog "hatirlatma" for one frame; `simdi` is the wall clock in ms since 1970.
// Escape or a click outside cancels unless a button decided in the same frame.
HatirlatmaCevabi hatirlatma_penceresi_goster(ArayuzBaglami& ui, HatirlatmaDurumu& durum);
HatirlatmaCevabi hatirlatma_penceresi_goster(ArayuzBaglami& ui, HatirlatmaDurumu& durum,
                                             int64_t simdi);

// The instant of the chosen fields; none when they make no valid local time.
std::optional<int64_t> hatirlatma_zamani_hesapla(const HatirlatmaDurumu& durum);

// The dialog's content for one frame; writes `cevap` on a decision.
void hatirlatma_icerigi_ciz(HatirlatmaDurumu& durum, HatirlatmaCevabi& cevap, int64_t simdi);

// "Kur": the answer for the current fields at `simdi`, or none with `hata` set.
std::optional<HatirlatmaCevabi> hatirlatma_kur(HatirlatmaDurumu& durum, int64_t simdi);

// The value as an integer (fractions cut off) with at least two digits: "09", "23".
std::string iki_basamakli_bicimle(double deger);

// A quick pick of the dialog.
struct HizliSecim {
  std::string_view etiket;
  YerelZaman yerel;  // the fields a click sets
  int64_t an = 0;    // its instant
};

// "1 saat sonra", "Bu akşam 20:00", "Yarın 09:00" as seen at `simdi`; a pick whose local time
// the zone skips is left out.
std::vector<HizliSecim> hizli_secimler(int64_t simdi);
