#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The steps, in this order (name some of
# them to run only those, e.g. `scripts/test.sh normal`):
#   normal  every test, the end-to-end ones included, in build/
#   asan    the unit tests under AddressSanitizer + UndefinedBehaviorSanitizer, in build-asan/
#   tsan    the unit tests of the threaded layers under ThreadSanitizer, in build-tsan/
#   fuzz    a short run of each fuzz harness of the reading gates (scripts/fuzz.sh), in build-asan/
# Each step builds only what it runs. After each step a line "== <step>: <seconds> s" gives its
# wall time, with the build's and the tests' share, so a step that grows slow is seen at once.
# The first failing step ends the run, so the last lines of a failed run are the CTest summary of
# the step that decided the outcome.
set -euo pipefail
kok="$(cd "$(dirname "$0")/.." && pwd)"
cekirdek="$(nproc)"
adimlar=("$@")
if [ ${#adimlar[@]} -eq 0 ]; then
  adimlar=(normal asan tsan fuzz)
fi

# Sanitizer reports end the test program with a failure; UBSan says where.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_init_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# GLib, GIO and D-Bus are not built with TSan, so their own synchronisation is invisible to it;
# the suppressions cover only races whose every frame is inside those libraries.
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$kok/tests/tsan.supp}"

derle() { "$kok/scripts/derle.sh" "$@" | tail -n 1; }

# Every tree compiles in unity batches (see CMakeLists.txt). A batch that fails while its files
# compile alone is nearly always two files of one target whose file-local names meet in the batch:
# the step then goes on compiling that tree file by file, slower but with the same checks, and
# says so. Rename the clashing names, or list the file in velmor_birlesik_disi of CMakeLists.txt.
derle_birlesik() {
  local san="$1"; shift
  local klasor="build${san:+-$san}"
  if ! VELMOR_SANITIZER="$san" derle "$@"; then
    echo "== ${san:-normal}: birleşik derleme olmadı; $klasor dosya dosya derleniyor" \
         "(düzeltince: cmake -B $klasor -DVELMOR_BIRLESIK=ON -DVELMOR_ONDERLEME=OFF)" >&2
    cmake -S "$kok" -B "$kok/$klasor" -DVELMOR_BIRLESIK=OFF -DVELMOR_ONDERLEME=ON >/dev/null
    VELMOR_SANITIZER="$san" derle "$@"
  fi
}

baslangic=$SECONDS
for adim in "${adimlar[@]}"; do
  echo "== $adim" >&2
  adim_basi=$SECONDS
  case "$adim" in
    normal)
      klasor="$(derle_birlesik "" tum_testler)"
      derleme=$((SECONDS - adim_basi))
      (cd "$klasor" && ctest --output-on-failure -j "$cekirdek") ;;
    asan)
      klasor="$(derle_birlesik asan birim_testleri)"
      derleme=$((SECONDS - adim_basi))
      (cd "$klasor" && ctest --output-on-failure -j "$cekirdek" -L birim) ;;
    tsan)
      klasor="$(derle_birlesik tsan eszamanli_testleri)"
      derleme=$((SECONDS - adim_basi))
      (cd "$klasor" && ctest --output-on-failure -j "$cekirdek" -L eszamanli) ;;
    fuzz)
      derle_birlesik asan fuzz_programlari >/dev/null
      derleme=$((SECONDS - adim_basi))
      "$kok/scripts/fuzz.sh" ;;
    *)
      echo "bilinmeyen adım: $adim (normal, asan, tsan, fuzz)" >&2
      exit 2 ;;
  esac
  sure=$((SECONDS - adim_basi))
  echo "== $adim: $sure s (derleme $derleme s, testler $((sure - derleme)) s)"
done
echo "== toplam: $((SECONDS - baslangic)) s"
