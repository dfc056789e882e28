#!/usr/bin/env bash
# Installs what is missing, then configures and builds. VELMOR_SANITIZER=asan (or tsan) builds
# the sanitizer variant in its own folder.
set -euo pipefail
kok="$(cd "$(dirname "$0")/.." && pwd)"
"$kok/scripts/kur.sh" >&2

san="${VELMOR_SANITIZER:-}"
klasor="$kok/build${san:+-$san}"
cmake -S "$kok" -B "$klasor" -G Ninja -DVELMOR_SANITIZER="$san" >&2
cmake --build "$klasor" >&2
echo "$klasor"
