// Content of the dialog host's window for joining a shared note by link, which comes with the
// sharing layer later. Until then it shows the link field and says plainly that joining is not
// available yet; it starts nothing.
#pragma once

#include <optional>
#include <string>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "sifre/oda_anahtari.h"

inline constexpr const char* KATILMA_YOK_METNI =
    "Ortak notlara katılma bu sürümde henüz kullanılamıyor.";

// Body of "katil": the link field bound to `baglanti`; gives the link it holds, if any.
std::optional<OdaAnahtari> katilma_icerigi_ciz(ArayuzBaglami& ui, std::string& baglanti);
// Buttons of "katil".
void katilma_dugmeleri_ciz(const std::optional<OdaAnahtari>& anahtar, Komutlar& komutlar,
                           bool& acik);
