#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The last line is CTest's summary.
# VELMOR_SANITIZER=asan runs the same suite under AddressSanitizer + UBSan.
set -euo pipefail
kok="$(cd "$(dirname "$0")/.." && pwd)"
klasor="$("$kok/scripts/derle.sh" | tail -n 1)"
cd "$klasor"
ctest --output-on-failure -j "$(nproc)"
