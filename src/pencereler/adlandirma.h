// The rename dialog: edits a note's title and answers with the new name. The owner of the state
// (the notes list or the editor) writes the title into the notes index; the dialog writes nothing.
#pragma once

#include <string>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/pencere_yardimcisi.h"
#include "depo/not_kaydi.h"

// Longest name the field keeps, in Unicode scalar values.
inline constexpr size_t AD_EN_COK_KARAKTER_NOT = 80;

// One open rename dialog.
struct AdlandirmaDurumu {
  std::string not_id;   // the note's kimlik
  std::string ad;       // the edit buffer, at most 80 characters after every frame
  std::string eski_ad;  // the title when the dialog was opened
  bool odak_istendi = false;  // the field was given the keyboard focus once
};

// One frame of the rename dialog: ACIK still open, IPTAL cancelled, KARAR a new name in `ad`.
struct AdlandirmaCevabi {
  PencereSonucu sonuc = PencereSonucu::ACIK;
  std::string ad;
};

// A rename dialog for the entry: its title as the edit buffer and as the old name.
AdlandirmaDurumu adlandirma_baslat(const NotKaydi& kayit);

// Shows the dialog "ad" for one frame. Escape or a click outside cancels unless "Kaydet" or Enter
// decided in the same frame. The caller drops the state on IPTAL and KARAR.
AdlandirmaCevabi adlandirma_penceresi_goster(ArayuzBaglami& ui, AdlandirmaDurumu& durum);

// The dialog's content: the name field, then "Kaydet" and "Vazgeç". Writes `cevap` on a decision.
void ad_girisi_ciz(AdlandirmaDurumu& durum, AdlandirmaCevabi& cevap);

// The name "Kaydet" gives: `ad` without white space at its ends, or `eski_ad` when that is empty.
std::string yeni_ad_belirle(const AdlandirmaDurumu& durum);
