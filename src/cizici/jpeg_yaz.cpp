// Baseline JPEG encoding through libjpeg-turbo into memory. Fatal libjpeg errors leave by
// longjmp; the frame with setjmp holds only trivially destructible objects.
#include <csetjmp>
#include <cstdlib>

#include <cstdio>
#include <jpeglib.h>

#include "cizici/kodlayicilar.h"

namespace {

struct JpegYazHatasi {
  jpeg_error_mgr yonetici;  // first member: libjpeg hands back a pointer to it
  std::jmp_buf atlama;
};

[[noreturn]] void yazma_hatasi(j_common_ptr c) {
  std::longjmp(reinterpret_cast<JpegYazHatasi*>(c->err)->atlama, 1);
}

void sessiz(j_common_ptr, int) {}

struct JpegYazIsi {
  jpeg_compress_struct c;
  JpegYazHatasi hata;
  unsigned char* cikti = nullptr;  // malloc'd by libjpeg's memory destination
  unsigned long boy = 0;
};

bool kodla(JpegYazIsi& is, const uint8_t* rgb, uint32_t genislik, uint32_t yukseklik, int kalite) {
  if (setjmp(is.hata.atlama)) return false;
  jpeg_mem_dest(&is.c, &is.cikti, &is.boy);
  is.c.image_width = genislik;
  is.c.image_height = yukseklik;
  is.c.input_components = 3;
  is.c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&is.c);
  jpeg_set_quality(&is.c, kalite, TRUE);  // TRUE: keep the tables within baseline limits
  jpeg_start_compress(&is.c, TRUE);
  const size_t satir = static_cast<size_t>(genislik) * 3;
  while (is.c.next_scanline < is.c.image_height) {
    JSAMPROW p = const_cast<uint8_t*>(rgb + satir * is.c.next_scanline);
    jpeg_write_scanlines(&is.c, &p, 1);
  }
  jpeg_finish_compress(&is.c);
  return true;
}

}  // namespace

std::optional<std::string> jpeg_kodla(std::span<const uint8_t> rgb, uint32_t genislik,
                                      uint32_t yukseklik, int kalite) {
  if (genislik == 0 || yukseklik == 0 || genislik > JPEG_MAX_DIMENSION ||
      yukseklik > JPEG_MAX_DIMENSION)
    return std::nullopt;
  if (rgb.size() / 3 / genislik < yukseklik) return std::nullopt;
  JpegYazIsi is{};
  is.c.err = jpeg_std_error(&is.hata.yonetici);
  is.hata.yonetici.error_exit = yazma_hatasi;
  is.hata.yonetici.emit_message = sessiz;
  jpeg_create_compress(&is.c);
  const int q = kalite < 1 ? 1 : (kalite > 100 ? 100 : kalite);
  const bool tamam = kodla(is, rgb.data(), genislik, yukseklik, q);
  jpeg_destroy_compress(&is.c);
  if (!tamam || !is.cikti) {
    std::free(is.cikti);
    return std::nullopt;
  }
  std::string jpeg(reinterpret_cast<const char*>(is.cikti), is.boy);
  std::free(is.cikti);
  return jpeg;
}
