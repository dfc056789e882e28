// Content of the dialog host's window for joining a shared note by link: the user pastes a link
// (or a whole message holding one), the room in it is recognised as the text changes, and
// "Katıl" hands the room to the shell, which opens or creates its note. Nothing is sent from here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "sifre/oda_anahtari.h"

inline constexpr const char* TANINMADI_METNI = "Bağlantı tanınmadı.";

// What the join window makes of the pasted text: the first room token in it, and whether to say
// that nothing was recognised (only for a text that is not white space alone).
struct KatilmaCozumu {
  std::optional<OdaAnahtari> anahtar;
  bool taninmadi = false;
};
KatilmaCozumu katilma_metni_coz(std::string_view baglanti);

// Body of "katil": the label, the three-row paste field bound to `baglanti` and, for a text with
// no room in it, the red error line. Gives the room found in this frame, if any.
std::optional<OdaAnahtari> katilma_icerigi_ciz(ArayuzBaglami& ui, std::string& baglanti);
// Buttons of "katil": "Katıl" (enabled only with a room) pushes OdayaKatil and clears `acik`;
// "Vazgeç" clears `acik`.
void katilma_dugmeleri_ciz(const std::optional<OdaAnahtari>& anahtar, Komutlar& komutlar,
                           bool& acik);
