#!/usr/bin/env bash
# Ctrl chords typed quickly while every core is busy reach the editor as chords: with the pen
# chosen, 300 chords of Ctrl+H, Ctrl+E, Ctrl+L, Ctrl+R, Ctrl+O, Ctrl+T and Ctrl+V (as xdotool
# types them: Ctrl pressed, the letter pressed, Ctrl released, the letter released) leave the
# pen chosen. A chord that lost its Ctrl would pick the highlighter, eraser, a shape, the text
# tool or the select tool, which the editor writes to "arac" in "ayarlar.json" at once. The
# first width ("1") is chosen before the chords and the second ("2") typed after them: its
# arrival in "arac" marks that every key before it was handled.
#   kisayol_testi.sh VELMOR PENCERE_KAPAT
set -u
velmor="$1"
pencere_kapat="$2"
. "$(dirname "$0")/ortak.sh"

araclar_gerekli Xvfb xdotool dbus-run-session python3

# Busy loops on every core, stopped with the rest.
yuk_pidleri=()
yuku_durdur() {
  [ ${#yuk_pidleri[@]} -gt 0 ] || return 0
  kill "${yuk_pidleri[@]}" 2>/dev/null
  wait "${yuk_pidleri[@]}" 2>/dev/null
  yuk_pidleri=()
}
kisayol_temizle() {
  yuku_durdur
  temizle
}
trap kisayol_temizle EXIT

xvfb_baslat
program_baslat "$velmor"
w="$(pencere_bul)"
[ -n "$w" ] || basarisiz "pencere açılmadı; stderr: $(cat "$gecici/program.err")"

xdotool key ctrl+n
veri_bekle 'any(k["b"].startswith("Not ") for k in notlar)' \
  || basarisiz "Ctrl+N yeni not oluşturmadı"
# Pen and first width, typed again until the editor (opening after Ctrl+N) has taken them.
secildi=""
son=$((SECONDS + 60))
while [ "$SECONDS" -le "$son" ]; do
  xdotool key p 1
  if veri_bekle 'ayarlar["arac"].startswith("KALEM|") and ayarlar["arac"].endswith("|0")' 1
  then secildi=1; break; fi
done
if [ -z "$secildi" ]; then
  ekran_goruntusu "$w" kisayol
  basarisiz "kalem seçilmedi: $(veri_degeri 'ayarlar.get("arac")') (kisayol.png)"
fi

for _ in $(seq "$(nproc)"); do
  ( while :; do :; done ) &
  yuk_pidleri+=($!)
done

akorlar=()
for _ in $(seq 43); do
  akorlar+=(ctrl+h ctrl+e ctrl+l ctrl+r ctrl+o ctrl+t ctrl+v)
done
akorlar=("${akorlar[@]:0:300}")
xdotool key --delay 1 "${akorlar[@]}" 2
veri_bekle 'ayarlar["arac"].endswith("|1")' 60 \
  || basarisiz "son tuş (2) işlenmedi: $(veri_degeri 'ayarlar.get("arac")')"
arac="$(veri_degeri 'ayarlar["arac"]')"
[ "$arac" = "${arac#KALEM|}" ] && basarisiz "bir Ctrl akoru düz harf olarak işlendi: arac=$arac"
echo "tamam: yük altında 300 Ctrl akorundan hiçbiri araç değiştirmedi ($arac)"

yuku_durdur
kapat_ve_bekle "$w"
