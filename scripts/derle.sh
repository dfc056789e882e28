#!/usr/bin/env bash
# Prepares a build folder and builds the given targets (all of them when none is named); the last
# line printed is the folder. VELMOR_SANITIZER=asan (or tsan) uses the sanitizer variant's own
# folder, build-asan (build-tsan), where the benchmarks are left out. The asan tree compiles with
# clang 16, whose libFuzzer also makes the fuzz harnesses of scripts/fuzz.sh there.
#
# The package check and the CMake configuration run only when the folder is new or scripts/kur.sh
# changed since they last ran there (a stamp in the folder holds its hash): a later start goes
# straight to the build, which re-runs CMake by itself when a CMakeLists.txt changed.
set -euo pipefail
kok="$(cd "$(dirname "$0")/.." && pwd)"
san="${VELMOR_SANITIZER:-}"
klasor="$kok/build${san:+-$san}"
damga="$klasor/.kurulum_damgasi"

secenekler=(-G Ninja -DVELMOR_SANITIZER="$san")
kur=("$kok/scripts/kur.sh")
if [ -n "$san" ]; then
  secenekler+=(-DVELMOR_BENCH=OFF)
fi
if [ "$san" = "asan" ]; then
  secenekler+=(-DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16)
  kur+=(clang)
fi
beklenen="$(sha256sum < "$kok/scripts/kur.sh" | cut -d' ' -f1) ${secenekler[*]}"

if [ ! -f "$klasor/build.ninja" ] || [ "$(cat "$damga" 2>/dev/null)" != "$beklenen" ]; then
  "${kur[@]}" >&2
  cmake -S "$kok" -B "$klasor" "${secenekler[@]}" >&2
  echo "$beklenen" > "$damga"
fi

hedefler=()
for h in "$@"; do hedefler+=(--target "$h"); done
cmake --build "$klasor" "${hedefler[@]}" >&2
echo "$klasor"
