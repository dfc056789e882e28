// Bounding what a path costs the rasteriser, whatever its coordinates.
//
// cairo 1.16 keeps path coordinates in 24.8 fixed point, so device coordinates beyond about
// ±8.3 million pixels wrap around, and it flattens curves and arcs by their size on the device,
// so a curve millions of pixels long costs millions of segments. Items carry any finite float
// (±3e38 passes the item reader), so every path is brought into a bounded box before cairo sees
// it, keeping exactly what can show on the target.
#pragma once

#include "cizici/donusum.h"
#include "cizici/yol.h"

// A box of device pixels.
struct CihazKutusu {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Pixels kept around the box that can show: a segment beyond them is moved onto the border of
// that larger box, this far from anything visible. Large enough that cairo draws what lies
// inside it untouched, small enough that the box stays well inside cairo's fixed-point range.
inline constexpr double YOL_GUVENLI_PAY = 1 << 18;

// How deep a curve that crosses the visible box from far away is halved before the rest is
// taken as its chord. A curve's halves shrink by half each time, so this reaches curves of
// 2^48 times the safe margin; rounding noise of double precision is never halved into pieces.
inline constexpr int YOL_EN_DERIN_BOLME = 48;

enum class YolKirpimi : uint8_t {
  BOS,    // nothing of the path can show: draw nothing
  AYNEN,  // the path lies within the safe box: hand it to cairo as it is
  KIRPILDI,  // the path was brought into the safe box: hand the device path over
};

// Maps `yol` (user space) through `d` to device pixels and decides what cairo is given, when
// only `gorunur` can show (the clip, already grown by everything a stroke or join adds around
// the path). For KIRPILDI, `cikti` receives the device path: curves wholly outside `gorunur`
// become their chords (the region between lies outside too), and every point beyond the safe
// box (gorunur grown by YOL_GUVENLI_PAY) is moved along the path onto that box's border, by the
// nearest-point map applied to each segment as a whole. Inside `gorunur` the path is unchanged,
// winding numbers are kept there (so fills are exact), and strokes of what moved stay outside.
// Work is linear in the number of segments. A non-finite coordinate gives BOS.
YolKirpimi yolu_kirp(const Yol& yol, const Donusum& d, const CihazKutusu& gorunur, Yol& cikti);
