// JPEG through libjpeg-turbo. libjpeg reports fatal errors through a callback that must not
// return, so it leaves by longjmp; the frame that calls setjmp holds only trivially destructible
// objects (everything with a destructor lives in the caller), which keeps the jump defined.
#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "cizici/cozucu_ic.h"

namespace {

struct JpegHatasi {
  jpeg_error_mgr yonetici;  // first member: libjpeg hands back a pointer to it
  std::jmp_buf atlama;
  bool kesik = false;  // the data ended before the picture did
  ResimHatasi neden = ResimHatasi::Acilamadi;  // what a jump out of the decoding means
};

// libjpeg calls the progress monitor before every row of coefficients it reads and every row it
// outputs, so a scan is seen (its band, bits and components set, its data not yet decoded) before
// the work it asks. Successive approximation codes a coefficient first with Ah = 0 and then once
// per bit it refines, Ah being the Al of the coding before (libjpeg itself refuses Al other than
// Ah - 1 or above 13): at most 14 codings of each coefficient, whatever the script. Codings in
// that order are therefore bounded by the format and cost nothing here; what is counted against
// the bound is every other coding (a scan repeated, a bit refined twice, a refinement of a
// coefficient never coded) and the walk over its component's blocks that every scan makes.
struct JpegIlerlemesi {
  jpeg_progress_mgr yonetici;  // first member: libjpeg hands back a pointer to it
  const VazgecmeIsareti* vazgecildi = nullptr;
  int son_tarama = 0;  // input_scan_number when the monitor last counted
  uint64_t is = 0;     // work counted so far, in coefficients
  uint64_t sinir = 0;  // work allowed; 0 until the first scan is seen
  // Per component (by component_index) and coefficient (in zigzag order, as Ss and Se count):
  // 0 before its first coding, else 1 + the Al of its last coding in order.
  uint8_t kodlanan_bit[MAX_COMPONENTS][DCTSIZE2] = {};
};

uint64_t is_siniri(const jpeg_decompress_struct& d) {
  uint64_t bloklar = 0;
  for (int k = 0; k < d.num_components; ++k)
    bloklar += uint64_t{d.comp_info[k].width_in_blocks} * d.comp_info[k].height_in_blocks;
  return bloklar * DCTSIZE2 * JPEG_EN_COK_GECIS + JPEG_KATSAYI_PAYI;
}

// The coefficients of the band the scan codes that are out of order for one component; the
// others move its state on. A sequential scan codes all 64 at full precision, whatever its
// header says.
int sira_disi_kodlamalar(const jpeg_decompress_struct& d, uint8_t (&bit)[DCTSIZE2]) {
  const bool asamali = d.progressive_mode;
  const int ss = asamali ? std::clamp(d.Ss, 0, DCTSIZE2 - 1) : 0;
  const int se = asamali ? std::clamp(d.Se, ss, DCTSIZE2 - 1) : DCTSIZE2 - 1;
  const int ah = asamali ? d.Ah : 0, al = asamali ? d.Al : 0;
  int sira_disi = 0;
  for (int i = ss; i <= se; ++i) {
    if (bit[i] == 0 ? ah == 0 : ah > 0 && ah == bit[i] - 1)
      bit[i] = static_cast<uint8_t>(al + 1);
    else
      ++sira_disi;
  }
  return sira_disi;
}

void taramayi_say(JpegIlerlemesi& i, const jpeg_decompress_struct& d) {
  for (int k = 0; k < d.comps_in_scan; ++k) {
    const jpeg_component_info& b = *d.cur_comp_info[k];
    if (b.component_index < 0 || b.component_index >= MAX_COMPONENTS) continue;
    const int sira_disi = sira_disi_kodlamalar(d, i.kodlanan_bit[b.component_index]);
    i.is += uint64_t{b.width_in_blocks} * b.height_in_blocks *
            (JPEG_BLOK_ZIYARETI + static_cast<uint64_t>(sira_disi));
  }
}

[[noreturn]] void hata_ile_cik(j_common_ptr c) {
  std::longjmp(reinterpret_cast<JpegHatasi*>(c->err)->atlama, 1);
}

// libjpeg only warns about a truncated body and fills the rest with grey; we refuse such data.
void mesaj_yaz(j_common_ptr c, int seviye) {
  if (seviye == -1 && c->err->msg_code == JWRN_JPEG_EOF)
    reinterpret_cast<JpegHatasi*>(c->err)->kesik = true;
}

[[noreturn]] void isten_cik(j_common_ptr c, ResimHatasi neden) {
  reinterpret_cast<JpegHatasi*>(c->err)->neden = neden;
  hata_ile_cik(c);
}

void ilerlemeyi_denetle(j_common_ptr c) {
  auto* i = reinterpret_cast<JpegIlerlemesi*>(c->progress);
  if (vazgecildi_mi(i->vazgecildi)) isten_cik(c, ResimHatasi::Vazgecildi);
  const auto* d = reinterpret_cast<j_decompress_ptr>(c);
  if (d->input_scan_number == i->son_tarama) return;
  i->son_tarama = d->input_scan_number;
  if (i->sinir == 0) i->sinir = is_siniri(*d);
  taramayi_say(*i, *d);
  if (d->input_scan_number > JPEG_EN_COK_TARAMA || i->is > i->sinir)
    isten_cik(c, ResimHatasi::Acilamadi);
}

// Adobe's CMYK JPEGs store inverted inks; others store plain ones.
void cmyk_satirini_cevir(uint8_t* p, uint32_t genislik, bool ters) {
  for (uint32_t i = 0; i < genislik; ++i, p += 4) {
    uint32_t c = p[0], m = p[1], y = p[2], k = p[3];
    if (!ters) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    p[0] = static_cast<uint8_t>(c * k / 255);
    p[1] = static_cast<uint8_t>(m * k / 255);
    p[2] = static_cast<uint8_t>(y * k / 255);
    p[3] = 255;
  }
}

// Huffman-coded data, baseline or progressive, spends at least one bit on every 8 x 8 block of
// the full-resolution component (the code of its DC value, in the first DC scan), so the file
// needs a byte per 8 blocks; we ask half of that. Arithmetic coding has no such floor (a flat
// picture costs next to nothing per block), so those files are not held to it.
bool jpeg_verisi_yeterli(const jpeg_decompress_struct& c, size_t bayt) {
  if (c.arith_code) return true;
  const uint64_t bloklar = (uint64_t{c.image_width} + 7) / 8 * ((uint64_t{c.image_height} + 7) / 8);
  return bloklar <= uint64_t{bayt} * 16;
}

struct JpegIsi {
  jpeg_decompress_struct c;
  JpegHatasi hata;
  JpegIlerlemesi ilerleme;
  ResimHatasi sonuc = ResimHatasi::BaslikOkunamadi;
};

// Reads the header and checks the size; false with is.sonuc set on failure.
bool basligi_oku(JpegIsi& is, std::span<const uint8_t> veri, uint64_t en_cok_bayt) {
  if (setjmp(is.hata.atlama)) return false;
  jpeg_mem_src(&is.c, veri.data(), static_cast<unsigned long>(veri.size()));
  if (jpeg_read_header(&is.c, TRUE) != JPEG_HEADER_OK) return false;
  if (auto h = boyut_denetle(is.c.image_width, is.c.image_height, en_cok_bayt)) {
    is.sonuc = *h;
    return false;
  }
  // More blocks than the data can code: damaged, refused before the pixel buffer is had.
  if (!jpeg_verisi_yeterli(is.c, veri.size())) {
    is.sonuc = ResimHatasi::Acilamadi;
    return false;
  }
  const bool cmyk = is.c.jpeg_color_space == JCS_CMYK || is.c.jpeg_color_space == JCS_YCCK;
  is.c.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  return true;
}

// Starts the decompression. A progressive file is read whole here, every scan of it, so a file
// over the bound of its work is refused before the pixel buffer is had.
bool cozmeye_basla(JpegIsi& is) {
  is.sonuc = ResimHatasi::Acilamadi;
  if (setjmp(is.hata.atlama)) {
    is.sonuc = is.hata.neden;
    return false;
  }
  jpeg_start_decompress(&is.c);
  return is.c.output_components == 4;
}

bool pikselleri_oku(JpegIsi& is, uint8_t* cikti) {
  if (setjmp(is.hata.atlama)) {
    is.sonuc = is.hata.neden;
    return false;
  }
  const size_t satir = static_cast<size_t>(is.c.output_width) * 4;
  while (is.c.output_scanline < is.c.output_height) {
    JSAMPROW p = cikti + satir * is.c.output_scanline;
    if (jpeg_read_scanlines(&is.c, &p, 1) != 1) return false;
    if (is.c.out_color_space == JCS_CMYK)
      cmyk_satirini_cevir(p, is.c.output_width, is.c.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&is.c);
  return !is.hata.kesik;
}

}  // namespace

CozumSonucu jpeg_coz(std::span<const uint8_t> veri, uint64_t en_cok_bayt,
                     const VazgecmeIsareti* vazgecildi) {
  JpegIsi is{};
  is.c.err = jpeg_std_error(&is.hata.yonetici);
  is.hata.yonetici.error_exit = hata_ile_cik;
  is.hata.yonetici.emit_message = mesaj_yaz;
  jpeg_create_decompress(&is.c);
  is.ilerleme.yonetici.progress_monitor = ilerlemeyi_denetle;
  is.ilerleme.vazgecildi = vazgecildi;
  is.c.progress = &is.ilerleme.yonetici;
  // The codecs' usual ceiling for one picture; progressive files keep every coefficient.
  is.c.mem->max_memory_to_use = static_cast<long>(RESIM_EN_COK_BAYT);
  RgbaResim sonuc;
  bool tamam = basligi_oku(is, veri, en_cok_bayt) && cozmeye_basla(is);
  if (tamam) {
    sonuc.genislik = is.c.image_width;
    sonuc.yukseklik = is.c.image_height;
    try {
      sonuc.pikseller.resize(static_cast<size_t>(sonuc.genislik) * sonuc.yukseklik * 4);
    } catch (...) {
      jpeg_destroy_decompress(&is.c);
      throw;
    }
    tamam = pikselleri_oku(is, sonuc.pikseller.data());
  }
  jpeg_destroy_decompress(&is.c);
  if (!tamam) return Hata{is.sonuc};
  return sonuc;
}
