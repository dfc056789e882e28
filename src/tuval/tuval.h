// The canvas state of one open note and the values one canvas frame hands back to the editor.
//
// Coordinates: item points are world units; `alan` and every screen position are the toolkit's
// points (logical pixels); the layers alone use physical pixels (points x pixels-per-point).
//   screen = alan.min + kaydirma + world * yakinlik
//   world  = (screen - alan.min - kaydirma) / yakinlik
//
// The editor writes arac_rengi, arac_kalinligi, koyu, zemin and ortak every frame before the
// canvas runs, ust_bosluk and alt_bosluk from its panel layout, and `arac` through its tool
// selection (refused while a gesture runs). Everything else belongs to the canvas.
//
// The textures a Tuval holds are released when it is dropped: drop a canvas that has painted only
// on the main thread while the window's GL context lives.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cizici/oge_ciz.h"
#include "cizici/resim.h"
#include "depo/not_kaydi.h"
#include "model/oge.h"
#include "arayuz/arac.h"
#include "tuval/katman_dokusu.h"
#include "tuval/konum.h"
#include "tuval/onbellek.h"

enum class IsaretciDurumu : uint8_t {
  Bosta,     // no gesture
  Hareket,   // a primary-button tool gesture runs
  Kaydirma,  // panning with the secondary or middle button
};

struct Tuval {
  std::optional<TuvalOnbellegi> onbellek;  // cached layer of committed items
  std::optional<HazirlananOnbellek> hazirlanan;  // its next picture, while drawn over frames
  std::shared_ptr<KatmanDokusu> canli_doku;  // live-layer texture "tuval-canli", once made
  std::vector<float> canli_noktalar;  // live stroke or shape: (x, y, pressure) triples, world
  std::vector<std::string> secim;     // selected ids in selection order
  std::optional<std::string> canli_kimlik;  // present only while a stroke or shape is drawn
  uint32_t canli_renk = 0;                  // 0xAARRGGBB
  OgeTuru canli_tur = OgeTuru::Kalem;
  float canli_kalinlik = 0;
  std::optional<Oge> duzenlenecek_yazi;  // single selected text under the press of a move
  bool basinc_var = false;  // a force above 0 was reported since the last primary release
  float basinc = 0;         // the last such force
  std::optional<int64_t> son_gorunum_degisimi;  // monotonic ms of the last pan or zoom
  std::optional<int64_t> son_canli_yazim;  // monotonic ms of the last live write of the item
  CiziciBaglami cizici;       // renderer context of the cached layer: paths and pictures by id
  PikselHaritasi canli_haritasi;  // the live layer's pixels, cleared and redrawn every frame
  PikselBolgesi canli_kirli;  // where canli_haritasi may hold ink: what the last frame drew
  Kutu alan;                               // canvas rectangle on screen, stored every frame
  Konum basma_konumu;                      // screen position of the gesture's press
  Konum hareket_konumu;  // screen position of the gesture's last press or move step
  std::map<std::string, Oge> silinenler;   // items erased by the running eraser gesture
  Konum olcek_capasi;       // world point held fixed while scaling
  Konum tutulan_kose;       // world position of the grabbed corner when scaling started
  Konum olcek{1, 1};        // scale factors in progress; (1, 1) at rest
  Konum donme_merkezi;      // world centre of a rotation in progress
  Konum tasima_farki;       // world offset of a move in progress
  Konum tasima_baslangici;  // world point where the move started
  Konum son_kaydirma_konumu;               // screen position at the last panning step
  std::optional<Konum> son_silgi_konumu;   // world point of the last eraser sample
  std::optional<Konum> silgi_imleci;       // screen position during an eraser gesture
  std::optional<Kutu> secim_cercevesi;     // world rectangle of the marquee being dragged
  std::optional<Konum> isaretci;           // screen position of the pointer over the canvas
  uint32_t arac_rengi = OGE_VARSAYILAN_RENK;  // 0xAARRGGBB of the current tool
  float arac_kalinligi = 2.5f;  // width of the current tool (text size for YAZI), world units
  float ust_bosluk = 0;         // screen height covered at the top of the canvas
  float alt_bosluk = 0;         // screen height covered at the bottom (toolbar rows)
  float yakinlik = 1;           // screen points per world unit, kept within 0.1 ... 10
  Konum kaydirma;               // screen offset of the world origin from alan's top-left
  float donme_baslangici = 0;   // pointer angle about donme_merkezi when rotating began, radians
  float donme_acisi = 0;        // current rotation, radians
  bool koyu = false;            // dark theme
  bool ortak = false;  // the note has a room: the live item is written while it is drawn
  bool ilk_sigdirma_yapildi = false;
  bool kalem_girdisi = false;  // the gesture's press came after a force report
  bool canli_yazildi = false;  // the live item was written into the document in this gesture
  bool tasiniyor = false;
  bool olcekleniyor = false;
  bool donduruluyor = false;
  IsaretciDurumu durum = IsaretciDurumu::Bosta;
  Zemin zemin = Zemin::CIZGILI;
  Arac arac = Arac::KALEM;
  Arac hareket_araci = Arac::KALEM;  // tool that started the running gesture
};

// A new canvas for a note with paper `zemin`, opened with tool `arac`: empty rectangle alan
// (+inf, +inf, -inf, -inf), zoom 1, no cache, nothing selected or drawn.
Tuval tuval_olustur(Zemin zemin, Arac arac);

inline Konum ekrana_cevir(const Tuval& t, Konum dunya) {
  return kutu_min(t.alan) + t.kaydirma + dunya * t.yakinlik;
}
inline Konum dunyaya_cevir(const Tuval& t, Konum ekran) {
  return (ekran - kutu_min(t.alan) - t.kaydirma) / t.yakinlik;
}

enum class YaziIstegi : uint8_t {
  Yok,      // nothing asked
  Yeni,     // open the text window for a new text at yazi_konumu
  Duzenle,  // open the text window to edit yazi_ogesi
};

struct IsaretciBilgisi {
  Konum dunya;          // world units
  bool basili = false;  // a tool gesture runs
};

// Reset by the editor before every frame, written by the canvas (and the editor's own steps
// of the same frame), read by the editor afterwards.
struct TuvalCiktisi {
  std::optional<size_t> secim_sayisi;  // set whenever the selection was replaced or changed
  bool okuma_sirasiyla = false;  // komsu_oge_sec made the selection (Tab or the navigation row)
  Konum yazi_konumu;                   // world; meaningful when yazi_istegi is not Yok
  YaziIstegi yazi_istegi = YaziIstegi::Yok;
  std::optional<Oge> yazi_ogesi;  // the text item to edit, with Duzenle
  std::optional<IsaretciBilgisi> isaretci;  // the own collaboration cursor; absent: not reported
  // The picture of the committed items is being drawn over several frames and none shows yet
  // (a large note just opened): the note looks empty until it is done.
  bool katman_hazirlaniyor = false;
};
