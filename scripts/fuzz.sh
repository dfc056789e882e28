#!/usr/bin/env bash
# Builds the fuzz harnesses of the reading gates (tests/fuzz) in the asan tree (clang 16, ASan +
# UBSan, build-asan), and runs each one for VELMOR_FUZZ_SURE seconds (20 by default) from its
# seeds, as many at once as there are cores. A crash, leak, hang or memory blow-up fails the run;
# the input that caused it is kept in build-asan/tests/fuzz/bulgular/. Extra arguments go to ctest
# (e.g. -R fuzz_png). Also the last step of scripts/test.sh.
set -euo pipefail
kok="$(cd "$(dirname "$0")/.." && pwd)"
klasor="$(VELMOR_SANITIZER=asan "$kok/scripts/derle.sh" fuzz_programlari | tail -n 1)"
cd "$klasor"
ctest --output-on-failure -j "$(nproc)" -L fuzz "$@"
