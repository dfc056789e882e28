#!/usr/bin/env bash
# Installs what is missing, builds, and starts Velmor.
set -euo pipefail
kok="$(cd "$(dirname "$0")/.." && pwd)"
klasor="$("$kok/scripts/derle.sh" | tail -n 1)"
exec "$klasor/velmor" "$@"
