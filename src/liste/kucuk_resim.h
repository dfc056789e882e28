// Thumbnails of the note cards: a picture of each note rendered on a detached worker at 400 x 300
// and kept as a GUI texture per note, so a note is rendered again only after it was saved again
// or the theme changed.
//
// Per note id there is at most one ready picture (KucukResim) and one job (KucukResimIsi). A job
// counts as running until it has stored its result. Only running jobs count toward the limit of
// KUCUK_RESIM_IS_SINIRI; a job that went stale (the note was saved or the theme changed while it
// ran) is replaced by the note's new job whatever the count, and a deleted note's entries are
// dropped, so stale jobs never keep new thumbnails from starting.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arayuz/sonuc_yuvasi.h"
#include "cizici/resim.h"
#include "depo/depo.h"
#include "depo/not_kaydi.h"
#include "platform/doku.h"

inline constexpr uint32_t KUCUK_RESIM_GENISLIGI = 400;  // pixels
inline constexpr uint32_t KUCUK_RESIM_YUKSEKLIGI = 300;
inline constexpr size_t KUCUK_RESIM_IS_SINIRI = 4;      // running jobs at once

// What a job hands back: 400 x 300 premultiplied 8-bit RGBA, rows from the top, the form
// platform/doku.h uploads and draws; absent when the note has nothing to draw.
struct KucukResimSonucu {
  std::optional<std::vector<uint8_t>> rgba;
};

// A ready thumbnail.
struct KucukResim {
  int64_t guncelleme = 0;    // the note's `guncelleme` the picture was made for
  bool koyu = false;         // the theme it was made for
  std::optional<Doku> doku;  // absent: the note had nothing to draw
};

// A thumbnail job.
struct KucukResimIsi {
  int64_t guncelleme = 0;  // the stamp and theme the job renders for
  bool koyu = false;
  YuvaTutamagi<KucukResimSonucu> yuva;  // holds the result once the job is done
};

// How jobs start and textures come and go; production values by default, tests put fakes in.
struct KucukResimOrtami {
  // Starts the job for (entry, theme) that stores its result in the slot, on a detached thread.
  std::function<void(NotKaydi, std::shared_ptr<Depo>, bool koyu, YuvaTutamagi<KucukResimSonucu>)>
      is_baslat;
  std::function<std::optional<Doku>(std::span<const uint8_t> rgba)> doku_yap;
  std::function<void(Doku&)> doku_birak;
};
KucukResimOrtami varsayilan_kucuk_resim_ortami();

struct KucukResimler {
  std::map<std::string, KucukResim> resimler;  // by note id
  std::map<std::string, KucukResimIsi> isler;  // by note id
  KucukResimOrtami ortam = varsayilan_kucuk_resim_ortami();
};

// The texture a visible card of `kayit` draws this frame in the theme `koyu`: a matching picture;
// else the result of a matching job, taken now and turned into a texture; else the picture of an
// older stamp or the other theme while the new one is made, starting the job for it when none
// runs (main thread).
std::optional<Doku> kucuk_resim_sec(KucukResimler& k, const NotKaydi& kayit,
                                    const std::shared_ptr<Depo>& depo, bool koyu);

// Jobs that have not stored their result yet.
size_t calisan_is_sayisi(const KucukResimler& k);

// Forgets a deleted note's picture (releasing its texture) and its job.
void kucuk_resmi_birak(KucukResimler& k, std::string_view kimlik);

// The body of one job's thread: loads the note file, renders the items that are not deleted on
// the note's paper at 400 x 300 in the theme, stores the result in the slot and asks for a
// repaint, then gives the freed memory of the job back to the system. Reads the note file without
// the notes lock.
void kucuk_resim_isi(NotKaydi kayit, std::shared_ptr<Depo> depo, bool koyu,
                     YuvaTutamagi<KucukResimSonucu> yuva);

// The picture of a note's items as a job makes it; absent when nothing is drawn.
std::optional<std::vector<uint8_t>> kucuk_resim_ciz(const std::filesystem::path& klasor,
                                                    const NotKaydi& kayit, bool koyu);

// A pixmap's words (premultiplied 0xAARRGGBB) as premultiplied RGBA bytes.
std::vector<uint8_t> rgba_baytlari(const PikselHaritasi& harita);
