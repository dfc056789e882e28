#include "liste/anahtarlik_durumu.h"

AnahtarlikDurumu& anahtarlik_durumu() {
  static AnahtarlikDurumu& durum = *new AnahtarlikDurumu;
  return durum;
}
