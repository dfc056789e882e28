#!/usr/bin/env bash
# The window fits a screen smaller than its described size: on an 800 x 600 screen the whole
# window lies on the screen (its top bar reachable), and the notes list is drawn in it; on the
# usual 1280 x 900 it keeps its 1200 x 820.
#   kucuk_ekran_testi.sh VELMOR PENCERE_KAPAT
set -u
velmor="$1"
pencere_kapat="$2"
. "$(dirname "$0")/ortak.sh"

araclar_gerekli Xvfb xdotool xwininfo dbus-run-session python3

# "x y genislik yukseklik" of window $1, its inner area on the screen.
yerlesim() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {g=$NF} /^ *Height:/ {h=$NF} END {print x, y, g, h}'
}

# Waits up to 20 s for window $1 to lie within a W x H screen ($2 $3); prints where it lies.
ekrana_sigar_mi() {
  local son=$((SECONDS + 20)) x y g h
  while [ "$SECONDS" -le "$son" ]; do
    read -r x y g h <<<"$(yerlesim "$1")"
    if [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + g)) -le "$2" ] && [ $((y + h)) -le "$3" ]; then
      return 0
    fi
    sleep 0.2
  done
  echo "$x $y $g $h"
  return 1
}

EKRAN=800x600x24 xvfb_baslat
bilgisayar kucuk
program_baslat "$velmor"
w="$(pencere_bul)" || basarisiz "pencere açılmadı; stderr: $(cat "$cikti.err")"
yer="$(ekrana_sigar_mi "$w" 800 600)" || basarisiz "pencere 800 x 600 ekrana sığmadı: $yer"
read -r _ _ g h <<<"$(yerlesim "$w")"
[ "$g" -eq 800 ] && [ "$h" -eq 600 ] || basarisiz "pencere ekranı doldurmadı: $g x $h"
# The list's grey fills the lower part of the window, its top bar above it.
ekran_bekle "$w" kucuk_liste ">" 0.9 400 300 300 200 F0F0F0 4 \
  || basarisiz "liste çizilmedi (kucuk_liste.png)"
kapat_ve_bekle "$w"

xvfb_baslat
bilgisayar buyuk
program_baslat "$velmor"
w="$(pencere_bul)" || basarisiz "pencere açılmadı; stderr: $(cat "$cikti.err")"
liste_bekle "$w" buyuk_liste
read -r _ _ g h <<<"$(yerlesim "$w")"
[ "$g" -eq 1200 ] && [ "$h" -eq 820 ] || basarisiz "pencere 1200 x 820 açılmadı: $g x $h"
kapat_ve_bekle "$w"
echo "tamam"
