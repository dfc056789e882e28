#include "uygulama/taban_klasoru.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The environment a case sees; read through a plain function pointer.
std::map<std::string, std::string>* ORTAM = nullptr;

const char* sahte_ortam(const char* ad) {
  const auto it = ORTAM->find(ad);
  return it == ORTAM->end() ? nullptr : it->second.c_str();
}

}  // namespace

TEST(TabanKlasoru, KurallarSirayla) {
  struct Durum {
    const char* ad;
    std::map<std::string, std::string> ortam;
    std::filesystem::path beklenen;
  };
  const Durum durumlar[] = {
      {"VELMOR_KLASOR olduğu gibi", {{"VELMOR_KLASOR", "/veri/x"}, {"HOME", "/ev"}}, "/veri/x"},
      {"boş VELMOR_KLASOR: çalışma klasörü", {{"VELMOR_KLASOR", ""}, {"HOME", "/ev"}}, ""},
      {"UTF-8 olmayan VELMOR_KLASOR atlanır",
       {{"VELMOR_KLASOR", "/veri/\xff"}, {"APPDATA", "/ad"}, {"HOME", "/ev"}},
       "/ad/Velmor"},
      {"APPDATA, HOME'dan önce", {{"APPDATA", "/ad"}, {"HOME", "/ev"}}, "/ad/Velmor"},
      {"boş APPDATA da sayılır", {{"APPDATA", ""}, {"HOME", "/ev"}}, "Velmor"},
      {"HOME", {{"HOME", "/ev"}}, "/ev/.config/Velmor"},
      {"hiçbiri yok", {}, "Velmor"},
  };
  for (const auto& d : durumlar) {
    auto ortam = d.ortam;
    ORTAM = &ortam;
    EXPECT_EQ(taban_klasoru_bul(&sahte_ortam), d.beklenen) << d.ad;
  }
  ORTAM = nullptr;
}
