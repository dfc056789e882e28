#!/usr/bin/env bash
# Installs what is missing, builds, and starts Velmor.
set -euo pipefail
kok="$(cd "$(dirname "$0")/.." && pwd)"
klasor="$("$kok/scripts/derle.sh" | tail -n 1)"
if [ ! -x "$klasor/velmor" ]; then
  echo "Velmor henüz başlatılamıyor: pencere daha yazılmadı." >&2
  exit 1
fi
exec "$klasor/velmor" "$@"
