#!/usr/bin/env bash
# Installs what is missing, builds the program (only the program: the tests and benchmarks are
# scripts/test.sh's), and starts Velmor. The first run on a new machine installs packages and
# compiles for several minutes; later runs start at once when nothing changed. The built program
# can also be started directly as build/velmor.
set -euo pipefail
kok="$(cd "$(dirname "$0")/.." && pwd)"
klasor="$("$kok/scripts/derle.sh" velmor | tail -n 1)"
exec "$klasor/velmor" "$@"
