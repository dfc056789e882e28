#!/usr/bin/env bash
# The program starts on an empty data folder under Xvfb; its window has the title "Velmor", the
# inner size 1200 x 820, the minimum size 640 x 480 and a 128 x 128 icon; it draws; and closing
# it the way a window manager does (WM_DELETE_WINDOW) ends the process with status 0, having
# written nothing but the empty notes folder.
#   pencere_testi.sh VELMOR PENCERE_KAPAT
set -u
velmor="$1"
pencere_kapat="$2"
. "$(dirname "$0")/ortak.sh"

araclar_gerekli Xvfb xwininfo xprop xdotool import convert dbus-run-session
xvfb_baslat
program_baslat "$velmor"

w="$(pencere_bul)"
[ -n "$w" ] || basarisiz "pencere açılmadı; stderr: $(cat "$gecici/program.err")"

bilgi="$(xwininfo -id "$w")"
grep -q 'Width: 1200$' <<<"$bilgi" || basarisiz "genişlik 1200 değil: $bilgi"
grep -q 'Height: 820$' <<<"$bilgi" || basarisiz "yükseklik 820 değil: $bilgi"

ozellik="$(xprop -id "$w" WM_NAME _NET_WM_NAME)"
grep -q 'WM_NAME(STRING) = "Velmor"' <<<"$ozellik" || basarisiz "başlık: $ozellik"

# SDL on X11 loses a minimum size set before mapping; the program sets it again after its first
# events, so allow it a moment.
for _ in $(seq 50); do
  ipuclari="$(xprop -id "$w" WM_NORMAL_HINTS)"
  grep -q 'program specified minimum size: 640 by 480' <<<"$ipuclari" && break
  sleep 0.1
done
grep -q 'program specified minimum size: 640 by 480' <<<"$ipuclari" \
  || basarisiz "en küçük boyut: $ipuclari"

xprop -id "$w" _NET_WM_ICON | head -n 1 | grep -q 'Icon (128 x 128)' \
  || basarisiz "simge 128 x 128 değil"

# The window's content must have been drawn by the GL renderer: an undrawn window is black. The
# first frame can take seconds on a loaded machine or under a sanitizer, so look for up to 20 s.
cizildi=""
for _ in $(seq 40); do
  sleep 0.5
  import -window "$w" "$gecici/pencere.png" 2>/dev/null || continue
  boyut="$(convert "$gecici/pencere.png" -format '%wx%h' info:)"
  [ "$boyut" = "1200x820" ] || basarisiz "ekran görüntüsü boyutu $boyut"
  en_parlak="$(convert "$gecici/pencere.png" -colorspace Gray -format '%[fx:maxima]' info:)"
  if awk -v m="$en_parlak" 'BEGIN { exit !(m > 0.02) }'; then cizildi=1; break; fi
done
[ -n "$cizildi" ] || basarisiz "pencere boş (siyah) çizildi"

kapat_ve_bekle "$w"
# Start-up creates the empty notes folder; nothing else is written.
[ "$(cd "$gecici/veri" && find . -mindepth 1)" = "./notlar" ] \
  || basarisiz "veri klasörüne yazıldı: $(cd "$gecici/veri" && find . -mindepth 1)"
echo "tamam: pencere $w, 1200x820, en az 640x480, simge 128x128, kapanış durumu 0"
