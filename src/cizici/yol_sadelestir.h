// Paths thinned to what the rasteriser can tell apart.
#pragma once

#include "cizici/yol.h"

// The path with its tiny pieces dropped: a segment whose points (end and controls) all lie within
// `tolerans` of the last point kept is left out, and the next segment kept starts from that
// point instead. A sub-path always keeps its first point and ends exactly where it ended (a line
// to its last point when that was dropped), so every point of the result lies within `tolerans`
// of the path. Work is linear in the number of segments. A tolerance that is not above 0 keeps
// every segment.
Yol yol_sadelestir(const Yol& y, double tolerans);
