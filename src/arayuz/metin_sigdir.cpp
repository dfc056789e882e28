#include "arayuz/metin_sigdir.h"

#include <cfloat>

#include "model/metin.h"

namespace {

constexpr std::string_view UC_NOKTA = "…";

float genislik_olc(const ImFont& yazi, float boyut, std::string_view metin) {
  return yazi.CalcTextSizeA(boyut, FLT_MAX, 0, metin.data(), metin.data() + metin.size()).x;
}

// The first `n` characters with the spaces before the cut dropped, then "…".
std::string kisaltilmis(std::string_view metin, size_t n) {
  std::string_view bas = ilk_karakterler(metin, n);
  while (!bas.empty() && (bas.back() == ' ' || bas.back() == '\t')) bas.remove_suffix(1);
  return std::string(bas) + std::string(UC_NOKTA);
}

}  // namespace

std::string satira_sigdir(std::string_view metin, const ImFont& yazi, float boyut,
                          float genislik) {
  if (genislik_olc(yazi, boyut, metin) <= genislik) return std::string(metin);
  // The width grows with every character kept (ImGui 1.86 lays text out without kerning), so the
  // longest fitting beginning is found by halving.
  size_t sigan = 0;
  size_t sigmayan = metin.size() + 1;  // more characters than the text has
  while (sigmayan - sigan > 1) {
    const size_t orta = sigan + (sigmayan - sigan) / 2;
    if (genislik_olc(yazi, boyut, kisaltilmis(metin, orta)) <= genislik) sigan = orta;
    else sigmayan = orta;
  }
  return sigan == 0 ? std::string(UC_NOKTA) : kisaltilmis(metin, sigan);
}
