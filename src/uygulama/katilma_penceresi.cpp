#include "uygulama/katilma_penceresi.h"

#include <imgui.h>

#include "arayuz/soluk_metin.h"
#include "pencereler/dugme.h"

std::optional<OdaAnahtari> katilma_icerigi_ciz(ArayuzBaglami&, std::string& baglanti) {
  metin_alani("##baglanti", baglanti, 0);
  renkli_etiket_ciz(soluk_metin_olustur(KATILMA_YOK_METNI));
  return std::nullopt;
}

void katilma_dugmeleri_ciz(const std::optional<OdaAnahtari>&, Komutlar&, bool& acik) {
  if (yazi_dugmesi("Vazgeç")) acik = false;
}
