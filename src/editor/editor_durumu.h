// Everything the editor keeps about the one open note, the drawing tools' palettes and width
// tables, and the tool settings kept in the setting "arac".
//
// Who calls whom inside the editor frame (editor_goster, one per frame on the UI thread):
// the header and the toolbar rows are separate widgets that work on this record. Their
// signatures, as the frame calls them:
//   header panel content (baslik.h):
//     void baslik_paneli_goster(ArayuzBaglami& ui, Komutlar& komutlar, EditorDurumu& e,
//                               Depo& depo, Tema& tema);
//   toolbar rows (arac_cubugu.h), each filling one row of the floating area the frame opened:
//     void arac_satiri_goster(ArayuzBaglami& ui, EditorDurumu& e, TuvalCiktisi& cikti, Depo& depo);
//     void sekil_satiri_goster(EditorDurumu& e, TuvalCiktisi& cikti, Depo& depo);
//     void secim_satiri_goster(EditorDurumu& e, TuvalCiktisi& cikti, bool koyu);
//     void secim_bicim_satiri_goster(EditorDurumu& e);
//     void renk_satiri_goster(EditorDurumu& e, Depo& depo, bool koyu);
//     void gezinme_satiri_goster(EditorDurumu& e, TuvalCiktisi& cikti);
//       (the row reads `belge`, `tuval` and `sekme_konumu` of `e`)
// and what those widgets call back into:
//   arac_ayari.h:   arac_sec(e, arac, cikti, depo), arac_ayari_kaydet(e, depo)
//   resim_ekle.h:   resim_ekle_menusu_goster(ui, en_az_genislik, e), panodan_resim_yapistir(e)
//   editor_menusu.h: editor_menusu_goster(ui, en_az_genislik, e, depo, komutlar)
//   pencereler/adlandirma.h: adlandirma_baslat(kayit)
//   pencereler/hatirlatma.h: hatirlatma_baslat(kayit)
//   paylasim_penceresi.h: paylasim_penceresi_ac(depo, kayit)
// A widget that changes the document takes `e.belge->kilit` around that one step only.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "arayuz/sonuc_yuvasi.h"
#include "belge/belge.h"
#include "belge/belge_dosyasi.h"
#include "cizici/resim_sigdir.h"
#include "depo/not_kaydi.h"
#include "editor/not_yazici.h"
#include "editor/paylasim_durumu.h"
#include "arayuz/tema.h"
#include "model/oge.h"
#include "model/sonuc.h"
#include "ortak/ortak_durum.h"
#include "pencereler/adlandirma.h"
#include "pencereler/hatirlatma.h"
#include "arayuz/arac.h"
#include "tuval/konum.h"
#include "tuval/okuma_sirasi.h"
#include "tuval/tuval.h"

// Palettes, 0xAARRGGBB.
inline constexpr std::array<uint32_t, 6> KALEM_RENKLERI{0xff1e1e1e, 0xff1971c2, 0xffe03131,
                                                        0xff2f9e44, 0xfff08c00, 0xff7048e8};
inline constexpr std::array<uint32_t, 5> FOSFOR_RENKLERI{0xffffd43b, 0xff69db7c, 0xfff783ac,
                                                         0xff74c0fc, 0xffffa94d};
// Own collaboration cursor colours; one is picked at random once and kept in "renk".
inline constexpr std::array<uint32_t, 7> IMLEC_RENKLERI{
    0xffe03131, 0xff1971c2, 0xff2f9e44, 0xfff08c00, 0xff7048e8, 0xffd6336c, 0xff0c8d9c};

// Width tables by width step 0 ... 3, world units (a step above 3 reads entry 3).
inline constexpr std::array<float, 4> CIZGI_KALINLIKLARI{1.5f, 2.5f, 4, 7};  // all but FOSFOR, YAZI
inline constexpr std::array<float, 4> FOSFOR_KALINLIKLARI{10, 16, 24, 36};
inline constexpr std::array<float, 4> YAZI_BOYLARI{14, 20, 28, 40};         // text size of YAZI

inline constexpr uint32_t VARSAYILAN_KALEM_RENGI = 0xff1e1e1e;
inline constexpr uint32_t VARSAYILAN_FOSFOR_RENGI = 0xffffd43b;

// The tool settings as the setting "arac" holds them: "{tool}|{pen}|{highlighter}|{step}", the
// colours as signed 32-bit decimals. Defaults: "KALEM|-14803426|-11205|1".
struct AracAyari {
  Arac arac = Arac::KALEM;
  uint32_t kalem_rengi = VARSAYILAN_KALEM_RENGI;    // every tool but FOSFOR
  uint32_t fosfor_rengi = VARSAYILAN_FOSFOR_RENGI;  // FOSFOR
  uint32_t kalinlik_adimi = 1;                      // 0 ... 3
  Arac son_sekil = Arac::DIKDORTGEN;  // the shape button's tool: `arac` when a shape tool
};

// The per-frame copy of the live collaboration's status block, for the header.
struct OrtakOzeti {
  std::optional<std::string> mesaj;
  uint64_t diger_kisi_sayisi = 0;  // other participants present
  BaglantiDurumu baglanti_durumu = BaglantiDurumu::Baglaniyor;
};

// The text window: adding a text (no `oge`) or editing a text item.
struct YaziPenceresi {
  std::string metin;          // the text being edited
  std::optional<Oge> oge;     // the item as the window was opened with; absent for a new text
  Konum konum;                // world point of the request; a new text is placed there
  bool odak_istendi = false;  // the text field has already asked for the keyboard focus
  bool odak_alindi = false;   // the text field has had the keyboard focus since the window opened
  std::string erken_yazilan;  // UTF-8 typed before the field first had the focus, kept for it
};

// Outcome of a picture job: the fitted picture, or the error text shown as a toast.
using ResimIsiSonucu = Sonuc<SigdirilmisResim>;

// Leaving the note (back to the list, or the window being closed) as asked: the note stays open
// until everything in it is written (kaydetme.h).
struct CikisIstegi {
  // The last save failed with this message: the editor says so and asks what to do.
  std::optional<std::string> hata;
  bool kaydetmeden = false;  // the user chose to leave without saving what is unsaved
};

struct EditorDurumu {
  // Position and count of the last Tab navigation; cleared when the selection changes otherwise.
  std::optional<SiraKonumu> sekme_konumu;
  Tuval tuval;
  std::optional<OrtakOzeti> ortak_ozeti;  // absent while no collaboration runs
  // The editor's copy of the note's entry in "notlar.json"; replaced by the entry as written
  // whenever the editor rewrites it.
  NotKaydi not_kaydi;
  std::optional<YaziPenceresi> yazi_penceresi;              // absent: closed
  std::optional<AdlandirmaDurumu> adlandirma_penceresi;     // absent: closed
  std::optional<HatirlatmaDurumu> hatirlatma_penceresi;     // absent: closed
  std::optional<PaylasimDurumu> paylasim_penceresi;         // absent: closed
  // When the frame last saw the document's change counter move (monotonic).
  std::chrono::steady_clock::time_point son_degisiklik_zamani;
  // The open document under its mutex; the collaboration thread holds a second handle.
  std::shared_ptr<PaylasilanBelge> belge;
  uint32_t kalinlik_adimi = 1;  // width step of all tools, 0 ... 3
  size_t secim_sayisi = 0;      // selected items as last reported; nonzero shows selection rows
  std::shared_ptr<OrtakDurum> ortak_durum;  // null: no collaboration runs
  // The document's degisiklik_sayaci at the last save; any other value means unsaved. The
  // largest value forces a save at the next allowed moment.
  uint64_t kayitli_sayac = 0;
  uint64_t gorulen_sayac = 0;  // the counter as the frame last saw it
  YuvaTutamagi<ResimIsiSonucu> resim_isi;  // null: no picture job runs
  // The PNG export's job (editor_menusu.h), which fills the slot when it has shown its toast;
  // null: no export runs.
  YuvaTutamagi<bool> disa_aktarim;
  uint32_t kalem_rengi = VARSAYILAN_KALEM_RENGI;    // 0xAARRGGBB, every tool but FOSFOR
  uint32_t fosfor_rengi = VARSAYILAN_FOSFOR_RENGI;  // 0xAARRGGBB
  Arac son_sekil = Arac::DIKDORTGEN;  // last shape tool chosen; the shape button shows it
  // The note's document while a worker still reads its file (see editor_acma.h); null once the
  // frame has moved it into `belge`. While it is set the frame shows only the loading screen.
  YuvaTutamagi<BelgeOkumasi> yukleme;
  // The note's file is there but cannot be read: why. The frame then shows only the back button,
  // the title and this, and nothing is ever saved, so the file is never written over.
  std::optional<std::string> okuma_hatasi;
  std::optional<CikisIstegi> cikis;  // present while leaving the note waits for its last save
  std::chrono::steady_clock::time_point yukleme_baslangici;  // when that worker started
  // The note file's writer (kaydetme.h); shared with its worker thread while a save runs.
  std::shared_ptr<NotYazici> yazici = std::make_shared<NotYazici>();
  bool kayit_bildirilecek = false;  // Ctrl+S waits to say how the saves under way end
};

// A width table's entry at `adim`, a step above 3 reading entry 3.
inline float kalinlik_tablosu(const std::array<float, 4>& tablo, uint32_t adim) {
  return tablo[adim > 3 ? 3 : adim];
}
