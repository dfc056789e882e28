#!/usr/bin/env bash
# Without any display the window cannot open: the program must end with status 1 and say why on
# stderr only.
#   ekransiz_testi.sh VELMOR
set -u
velmor="$1"
gecici="$(mktemp -d)"
trap 'rm -rf "$gecici"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY HOME="$gecici" VELMOR_KLASOR="$gecici/veri" \
  timeout 30 "$velmor" >"$gecici/cikti" 2>"$gecici/hata"
durum=$?
if [ "$durum" -ne 1 ]; then
  echo "HATA: çıkış durumu $durum, beklenen 1" >&2
  exit 1
fi
if [ ! -s "$gecici/hata" ]; then
  echo "HATA: stderr boş" >&2
  exit 1
fi
if [ -s "$gecici/cikti" ]; then
  echo "HATA: stdout boş değil: $(cat "$gecici/cikti")" >&2
  exit 1
fi
echo "tamam: durum 1, stderr: $(head -c 200 "$gecici/hata")"
