#include "editor/resim_ekle.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <imgui.h>

#include "arayuz/durum_mesaji.h"
#include "cizici/resim_coz.h"
#include "cizici/resim_sigdir.h"
#include "editor/editor_servisleri.h"

namespace {

constexpr float MENU_EN_AZ_GENISLIK = 200;
// The codecs' memory limit for one picture; a larger file is refused before it is read, the
// way the decoder would refuse it when opening it.
constexpr long long RESIM_DOSYASI_EN_COK_BAYT = 512LL << 20;

const char* const BICIM_TANINMADI = "Resim biçimi tanınmadı";

// A failed read of the whole file, with the system's message.
Sonuc<std::string> dosyayi_oku(const std::filesystem::path& yol) {
  std::FILE* f = std::fopen(yol.c_str(), "rb");
  if (!f) return Hata(std::string("Dosya okunamadı: ") + std::strerror(errno));
  std::string veri;
  char parca[65536];
  size_t okunan = 0;
  while ((okunan = std::fread(parca, 1, sizeof parca, f)) > 0) {
    if (static_cast<long long>(veri.size() + okunan) > RESIM_DOSYASI_EN_COK_BAYT) {
      std::fclose(f);
      return Hata(BICIM_TANINMADI);
    }
    veri.append(parca, okunan);
  }
  const int hata = std::ferror(f) ? errno : 0;
  std::fclose(f);
  if (hata) return Hata(std::string("Dosya okunamadı: ") + std::strerror(hata));
  return veri;
}

// The file's bytes are let go once decoded: a large uncompressed picture is not held twice while
// it is fitted.
ResimIsiSonucu coz_ve_sigdir(std::string veri) {
  auto resim = resim_coz(veri);
  std::string().swap(veri);
  if (!resim) return Hata(resim.hata() == ResimHatasi::Acilamadi ? "Resim açılamadı"
                                                                  : BICIM_TANINMADI);
  return resim_sigdir(*resim);
}

// The limit in whole megapixels, rounded down: a picture the text allows is always taken.
std::string pano_cok_buyuk_metni() {
  const std::string mp = std::to_string(RESIM_EN_COK_BAYT / 4 / 1'000'000);
  return "Panodaki resim çok büyük (en çok " + mp + " megapiksel)";
}

// The clipboard job: the clipboard is read here, off the UI thread. No picture, or one that does
// not decode: an empty error text, or "Panoda resim yok" when the user asked through the popup.
// A picture that is there but too large to take is said to be so, whichever way it was asked for.
void pano_okuma_isi(const std::function<std::optional<PanoResmi>()>& okuyucu, bool bos_ise_bildir,
                    YuvaTutamagi<ResimIsiSonucu> yuva) {
  std::optional<PanoResmi> pano = okuyucu();
  std::optional<RgbaResim> resim;
  bool cok_buyuk = pano && pano->cok_buyuk;
  if (pano && !cok_buyuk) {
    auto cozulen = resim_coz(std::span<const uint8_t>(pano->veri));
    pano.reset();  // as with a file: not held beside the pixels while they are fitted
    if (cozulen) resim = std::move(*cozulen);
    else cok_buyuk = cozulen.hata() == ResimHatasi::CokBuyuk;
  }
  if (!resim) {
    const std::string metin =
        cok_buyuk ? pano_cok_buyuk_metni() : (bos_ise_bildir ? "Panoda resim yok" : "");
    sonucu_koy(std::move(yuva), ResimIsiSonucu(Hata(metin)));
    return;
  }
  pano_resmi_isi(std::move(resim->pikseller), resim->genislik, resim->yukseklik, std::move(yuva));
}

}  // namespace

void resim_dosyasi_isi(std::filesystem::path yol, YuvaTutamagi<ResimIsiSonucu> yuva) {
  Sonuc<std::string> veri = dosyayi_oku(yol);
  ResimIsiSonucu sonuc =
      veri ? coz_ve_sigdir(std::move(*veri)) : ResimIsiSonucu(Hata(veri.hata()));
  sonucu_koy(std::move(yuva), std::move(sonuc));
}

void pano_resmi_isi(std::vector<uint8_t> pikseller, uint32_t genislik, uint32_t yukseklik,
                    YuvaTutamagi<ResimIsiSonucu> yuva) {
  uint64_t bayt = 0;
  const bool tasti = __builtin_mul_overflow(uint64_t{genislik}, uint64_t{yukseklik}, &bayt) ||
                     __builtin_mul_overflow(bayt, uint64_t{4}, &bayt);
  if (tasti || pikseller.size() < bayt) {
    sonucu_koy(std::move(yuva), ResimIsiSonucu(Hata("Panodaki resim okunamadı")));
    return;
  }
  pikseller.resize(static_cast<size_t>(bayt));
  RgbaResim resim{genislik, yukseklik, std::move(pikseller)};
  sonucu_koy(std::move(yuva), resim_sigdir(resim));
}

void dosyadan_resim_ekle(EditorDurumu& e, const std::filesystem::path& yol) {
  if (e.resim_isi) return;
  auto yuva = sonuc_yuvasi_olustur<ResimIsiSonucu>();
  editor_servisleri().is_baslat([yol, yuva] { resim_dosyasi_isi(yol, yuva); });
  e.resim_isi = std::move(yuva);
}

bool panodan_resim_yapistir(EditorDurumu& e, bool bos_ise_bildir) {
  if (e.resim_isi) return true;
  auto yuva = sonuc_yuvasi_olustur<ResimIsiSonucu>();
  // The worker gets its own copy of the reader: the services belong to the UI thread.
  auto okuyucu = editor_servisleri().pano_resmi_oku;
  editor_servisleri().is_baslat([okuyucu, bos_ise_bildir, yuva] {
    pano_okuma_isi(okuyucu, bos_ise_bildir, yuva);
  });
  e.resim_isi = std::move(yuva);
  return true;
}

void resim_ekle_menusu_goster(ArayuzBaglami&, float en_az_genislik, EditorDurumu& e) {
  ImGui::Dummy(ImVec2(std::max(en_az_genislik, MENU_EN_AZ_GENISLIK), 0));
  if (ImGui::Button("Dosyadan resim seç…", ImVec2(-FLT_MIN, 0))) {
    ImGui::CloseCurrentPopup();
    if (!e.resim_isi) {
      DosyaSecimIstegi istek{false, "Resim", {"jpg", "jpeg", "png", "gif", "bmp", "webp"}, {}};
      if (auto yol = editor_servisleri().dosya_sec(istek)) dosyadan_resim_ekle(e, *yol);
    }
  }
  if (ImGui::Button("Panodan yapıştır (Ctrl+V)", ImVec2(-FLT_MIN, 0))) {
    ImGui::CloseCurrentPopup();
    if (!panodan_resim_yapistir(e, true)) durum_metni_goster("Panoda resim yok");
  }
}
