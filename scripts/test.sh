#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The steps, in this order (name some of
# them to run only those, e.g. `scripts/test.sh normal`):
#   normal  every test, the end-to-end ones included, in build/
#   asan    the unit tests under AddressSanitizer + UndefinedBehaviorSanitizer, in build-asan/
#   tsan    the unit tests of the threaded layers under ThreadSanitizer, in build-tsan/
#   fuzz    a short run of each fuzz harness of the reading gates (scripts/fuzz.sh), in build-fuzz/
# Each step builds only what it runs. The first failing step ends the run, so the last lines are
# always the CTest summary of the step that decided the outcome.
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

for adim in "${adimlar[@]}"; do
  echo "== $adim" >&2
  case "$adim" in
    normal)
      klasor="$(VELMOR_SANITIZER= derle)"
      (cd "$klasor" && ctest --output-on-failure -j "$cekirdek") ;;
    asan)
      klasor="$(VELMOR_SANITIZER=asan derle birim_testleri)"
      (cd "$klasor" && ctest --output-on-failure -j "$cekirdek" -L birim) ;;
    tsan)
      klasor="$(VELMOR_SANITIZER=tsan derle eszamanli_testleri)"
      (cd "$klasor" && ctest --output-on-failure -j "$cekirdek" -L eszamanli) ;;
    fuzz)
      "$kok/scripts/fuzz.sh" ;;
    *)
      echo "bilinmeyen adım: $adim (normal, asan, tsan, fuzz)" >&2
      exit 2 ;;
  esac
done
