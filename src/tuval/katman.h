// The decisions and geometry of the canvas's two layers. The cached layer is a picture of the
// committed items, reused while nothing relevant changed, extended when items were only appended
// on top, shown stretched while the view moves and rendered again otherwise. The live layer
// shows what a gesture is changing and is rendered from scratch every frame. Items being erased
// or transformed are left off the cached layer so they vanish or move without a copy behind.
//
// Rendering itself is the painting layer's: it calls the functions here with a callback that
// draws one item through the view transform (world to pixel: x * yakinlik * r + kaydirma * r,
// with r the pixels-per-point ratio; pixel (0, 0) is alan's top-left corner).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "belge/belge.h"
#include "tuval/tuval.h"

// A layer is rendered only while its width in pixels stays below this.
inline constexpr uint32_t KATMAN_EN_BUYUK_GENISLIK = 1u << 29;

struct KatmanBoyutu {
  uint32_t genislik = 1;  // pixels
  uint32_t yukseklik = 1;
  bool operator==(const KatmanBoyutu&) const = default;
};

// alan's size times the pixels-per-point ratio, rounded half away from zero, at least 1,
// saturated to 32 bits (NaN counts as 0).
KatmanBoyutu katman_boyutu_hesapla(const Kutu& alan, float piksel_orani);

// Bytes of an RGBA layer of this size (computed in 64 bits) when it may be rendered: the width
// below KATMAN_EN_BUYUK_GENISLIK and both sides within `en_buyuk_doku`, the GL maximum texture
// size. None otherwise: the old cache is kept and no live layer is drawn.
std::optional<uint64_t> katman_bayt_sayisi(KatmanBoyutu boyut, uint32_t en_buyuk_doku);

// Sorted ids a gesture is changing: the items being erased and, while a move, scale or rotation
// runs, the selection.
std::vector<std::string> canli_katman_kimlikleri_al(const Tuval& t);

enum class OnbellekKarari : uint8_t {
  TAM,      // render every item again into a new picture
  ARTIMLI,  // draw only the new items on top of the picture
  AYNEN,    // keep the picture as it is (also when a full render would be too large)
};

struct OnbellekPlani {
  OnbellekKarari karar = OnbellekKarari::AYNEN;
  std::vector<std::string> yeniler;         // ARTIMLI: the items to draw, in id order
  std::vector<std::string> canli;           // left off the picture: gesture ids + live item
  std::vector<std::string> canli_katman;    // gesture ids alone (canli_katman_kimlikleri_al)
  // AYNEN with every item accounted for (not a picture kept while the view moves or because a
  // new one would be too large): the caller records the document's stamp (onbellek_damgala).
  bool dogrulandi = false;
  // Items the decision looked up or walked over: the work it cost, which follows the items
  // changed since the last frame, not the note's size, while the cache's stamp can follow them.
  size_t bakilan = 0;
};

// A picture holding an item drawn in part (`yarim`) is drawn on incrementally while that item,
// at the same version, is still the lowest new one; anything else renders it again whole.
// The decision of this frame, first matching rule: no cache -> full; view moving with the same
// theme and pixel size -> keep (shown stretched); another view, size, ratio or theme -> full;
// another set of gesture ids -> full; a drawn item gone or with a new version or tie-break ->
// full; no new items -> keep; new items all above the last drawn id -> incremental; else full.
// `simdi` is the monotonic clock in ms.
// The last three rules compare the items only when the document no longer matches the cache's
// stamp; while it matches, the new items can only be among the cache's `eksikler`, so an
// unchanged frame costs nothing per item. When it no longer matches but is the same document and
// its write log still reaches back to the stamp, only the items written since are compared.
OnbellekPlani onbellek_plani_yap(const Tuval& t, const Belge& b, float piksel_orani,
                                 uint32_t en_buyuk_doku, int64_t simdi);

using OgeCizimi = std::function<void(const Oge&)>;
// Draws an item, or part of it: false when the rest is left for a later frame (the drawing side
// keeps where it stands in the picture's `yarim`), and then the item is asked for again.
using ParcaliOgeCizimi = std::function<bool(const Oge&)>;

// The bookkeeping of a full render: calls `ciz` for every item to draw, in id order (not deleted,
// not on the live list, outer bounds meeting the visible world rectangle), and gives the new
// record. Every item's version is recorded except those on the live list, so they count as new
// once they leave it. The same as onbellek_tam_baslat and one onbellek_tam_ilerlet to the end.
TuvalOnbellegi onbellek_tam_ciz(const Tuval& t, const Belge& b, const OnbellekPlani& plan,
                                float piksel_orani, const OgeCizimi& ciz);

// A full render that may be carried out over several frames: the record for this frame's view,
// pixel size, ratio, theme and gesture ids, with no item walked yet (its pixmap is the caller's).
HazirlananOnbellek onbellek_tam_baslat(const Tuval& t, const Belge& b, const OnbellekPlani& plan,
                                       float piksel_orani);

// Whether `h` renders what a full render started in this frame would: the same pixel size, view,
// ratio, theme and gesture ids (a NaN equals a NaN here, so such a render can end), and the item
// it has drawn in part, if any, still the version in `b`.
bool hazirlanan_gecerli_mi(const HazirlananOnbellek& h, const Tuval& t, const Belge& b,
                           const OnbellekPlani& plan, float piksel_orani);

// Walks on from where `h` stands, through the items of `b` as they are now, as onbellek_tam_ciz
// does, skipping those on this frame's live list (plan.canli). After each item it asks `dur`
// (when given): true stops the walk there, to go on in a later frame. An item drawn only in part
// stops it too, before that item, which is drawn on in a later frame. Gives true when the walk has
// passed the last item: the record is then complete (son_cizilen, the live ids out of
// cizilenler) and stamped when the document is still the one the walk began on.
bool onbellek_tam_ilerlet(HazirlananOnbellek& h, const Belge& b, const OnbellekPlani& plan,
                          const ParcaliOgeCizimi& ciz, const std::function<bool()>& dur = {});

// The bookkeeping of an incremental render: draws each new item that is not deleted and records
// its version; the last one becomes son_cizilen. An item drawn only in part becomes son_cizilen
// unrecorded, and it and the new items above it are left for later frames (among `eksikler`).
void onbellek_artimli_ilerlet(TuvalOnbellegi& o, const Belge& b, const OnbellekPlani& plan,
                              const ParcaliOgeCizimi& ciz);
// The same with every item drawn whole.
void onbellek_artimli_ciz(TuvalOnbellegi& o, const Belge& b, const OnbellekPlani& plan,
                          const OgeCizimi& ciz);

// Records that the picture accounts for every item of `b` except those on `canli` (the plan's
// live list): the document's stamp, and the ids of `canli` it holds as the cache's `eksikler`.
void onbellek_damgala(TuvalOnbellegi& o, const Belge& b, const std::vector<std::string>& canli);

// The canvas itself changed the one item `kimlik` of `b` (the live item written for peers,
// committed or tombstoned), and `once` is the document's stamp taken just before. A cache whose
// stamp was that one keeps its stamp, moved on to the document as it is now, with `kimlik` among
// its `eksikler`; so the next decision needs no walk over the items. Any other cache is left as
// it is (its next decision compares the items).
void onbellek_degisimini_bildir(Tuval& t, const Belge& b, const BelgeDamgasi& once,
                                const std::string& kimlik);

// Where the cached picture is shown: moved and stretched with the world while the view differs
// from the one it was rendered with; exactly alan when it is the same.
Kutu onbellek_ekran_dikdortgeni(const Tuval& t, const TuvalOnbellegi& o);

// What the live layer draws, in order: the selection moved, scaled or rotated as the running
// transform says (version 0, bounds reset, so no cached path is reused), then the live item.
std::vector<Oge> canli_katman_ogeleri_al(const Tuval& t, const Belge& b);
