#!/usr/bin/env bash
# The screen settles without further input. A note opened from its card, with the pointer left
# where it clicked, shows its toolbar rows at the bottom and no stray shadow at the top left; the
# text window opened by a click shows its field, dims the note behind it fully, and takes every
# character typed from the moment it shows ("xyz" stays "xyz"); then the idle window draws
# nothing: its main thread sleeps through 2 s without a context switch worth mentioning.
#   yerlesme_testi.sh VELMOR PENCERE_KAPAT
# Positions follow the editor's layout in a 1200 x 820 window: the tool row spans about
# x = 395 .. 805 and y = 770 .. 808 at the bottom centre, the header band is 54 points high.
set -u
velmor="$1"
pencere_kapat="$2"
. "$(dirname "$0")/ortak.sh"

araclar_gerekli Xvfb xdotool import convert dbus-run-session python3 pgrep
xvfb_baslat
ornek_veri_kur 86400000   # the reminder is due tomorrow: no alert
program_baslat "$velmor"
w="$(pencere_bul)"
[ -n "$w" ] || basarisiz "pencere açılmadı; stderr: $(cat "$gecici/program.err")"
liste_bekle "$w"
# Thumbnails are made on workers, and each one that arrives wakes the loop: let them all arrive
# (the first card's picture item, green, shows the first), so that nothing but the test's own
# input could make the frames below.
ekran_bekle "$w" kucuk_resimler ">" 0.01 12 90 220 160 2F9E44 \
  || basarisiz "ilk kartın küçük resmi çizilmedi (kucuk_resimler.png)"
sleep 2

# Every ImageMagick screenshot wakes the program (its window sees events), so polling with
# screenshots would draw the very frames under test. The one screenshot that judges each step is
# therefore taken after a quiet wait far longer than settling takes (a few frames).
SESSIZ_BEKLEME=3

# The first card opens the note; the pointer stays where it clicked from here on.
xdotool mousemove --window "$w" 300 150 click 1
sleep "$SESSIZ_BEKLEME"
ekran_goruntusu "$w" satirlar
buyuk_mu "$(goruntu oran "$gecici/satirlar.png" 100 120 1000 450 FFFDF7 4)" 0.85 \
  || basarisiz "düzenleyici açılmadı (satirlar.png)"
buyuk_mu "$(goruntu oran "$gecici/satirlar.png" 395 770 410 36 F0F0F0 4)" 0.4 \
  || basarisiz "araç satırı girdi gelmeden çizilmedi (satirlar.png)"
# A row's shadow drawn before the row had its place would sit at ImGui's default window
# position (60, 60): a grey disc over the paper at the top left.
buyuk_mu 0.02 "$(goruntu oran "$gecici/satirlar.png" 36 56 50 34 D8D6D1 12)" \
  || basarisiz "sol üstte gölge lekesi var (satirlar.png)"

not_kimligi="$(veri_degeri '[k["i"] for k in notlar if k["b"] == "Alışveriş listesi"][0]')" \
  || basarisiz "örnek not bulunamadı"
not_dosyasi="$gecici/veri/notlar/$not_kimligi.json"

# The text tool, then a click on empty paper: the window must show by itself, its field white,
# and the backdrop must reach its full dimming (paper #fffdf7 under 100/255 black: #9b9a96).
xdotool key t
xdotool mousemove --window "$w" 950 300 click 1
sleep "$SESSIZ_BEKLEME"
ekran_goruntusu "$w" yazi
buyuk_mu "$(goruntu oran "$gecici/yazi.png" 400 370 400 40 FFFFFF 3)" 0.8 \
  || basarisiz "yazı penceresi girdi gelmeden çizilmedi (yazi.png)"
buyuk_mu "$(goruntu oran "$gecici/yazi.png" 100 450 200 200 9B9A96 6)" 0.5 \
  || basarisiz "arka plan karartması yarıda kaldı (yazi.png)"
xdotool type --delay 40 "xyz"
xdotool key ctrl+Return

yazi_kayitli() {
  python3 - "$not_dosyasi" <<'PY'
import json, sys
try:
    with open(sys.argv[1], encoding="utf-8") as f:
        ogeler = json.load(f)["ogeler"]
except (OSError, ValueError, KeyError, TypeError):
    sys.exit(1)
yazilar = [o.get("y") for o in ogeler if o.get("t") == "y" and o.get("s", 0) != 1]
print(yazilar)
sys.exit(0 if "xyz" in yazilar else 1)
PY
}
son=$((SECONDS + 60))
until yazi_kayitli >"$gecici/yazilar.txt"; do
  if [ "$SECONDS" -gt "$son" ]; then
    ekran_goruntusu "$w" yazi_son
    basarisiz "\"xyz\" kaydedilmedi; yazılar: $(cat "$gecici/yazilar.txt") (yazi_son.png)"
  fi
  sleep 0.25
done

# Idle: nothing changes on screen, so the main thread sleeps (a repaint every 10 s at most).
velmor_pid=""
for cocuk in $(pgrep -P "$program_pid"); do
  [ "$(readlink -f "/proc/$cocuk/exe")" = "$(readlink -f "$velmor")" ] && velmor_pid="$cocuk"
done
[ -n "$velmor_pid" ] || basarisiz "programın süreci bulunamadı"
# Autosave, the last frames and, on a busy machine, a late thumbnail or file write can still wake
# the thread for a while: an idle program has a quiet 2 s window within 60 s, a busy one never.
gecis() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$velmor_pid/task/$velmor_pid/status"; }
sessiz=""
son=$((SECONDS + 60))
while [ "$SECONDS" -le "$son" ]; do
  once="$(gecis)"
  sleep 2
  sonra="$(gecis)"
  if [ $((sonra - once)) -le 5 ]; then sessiz=1; break; fi
done
[ -n "$sessiz" ] || basarisiz "boştaki pencere 30 sn boyunca her 2 sn'de 5 kezden çok uyandı (son: $((sonra - once)))"

kapat_ve_bekle "$w"
echo "tamam: satırlar ve yazı penceresi girdisiz yerleşti, xyz tam, boşta $((sonra - once)) uyanma"
