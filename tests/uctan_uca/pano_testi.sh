#!/usr/bin/env bash
# The clipboard outlives the program when a clipboard manager runs: a link typed into the join
# window and copied with Ctrl+C is still pasteable after the window has been closed. Without a
# manager the program still closes at once with status 0.
#   pano_testi.sh VELMOR PENCERE_KAPAT PANO_YONETICISI
set -u
velmor="$1"
pencere_kapat="$2"
pano_yoneticisi="$3"
. "$(dirname "$0")/ortak.sh"

araclar_gerekli Xvfb xdotool xclip import convert dbus-run-session python3
xvfb_baslat
"$pano_yoneticisi" >"$gecici/yonetici.out" 2>"$gecici/yonetici.err" &
yonetici_pid=$!
trap 'kill "$yonetici_pid" 2>/dev/null; temizle' EXIT
for _ in $(seq 50); do grep -q hazir "$gecici/yonetici.out" && break; sleep 0.1; done
grep -q hazir "$gecici/yonetici.out" || basarisiz "pano yöneticisi başlamadı"

# A link the join window recognises: "Katıl" shows enabled once the window is drawn.
baglanti="https://velmor.example/#panodenemesi12345.AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"

# Waits for the join window with "Katıl" enabled (its plain fill just inside its left edge);
# $1 names the screenshot.
katil_bekle() {
  ekran_bekle "$w" "$1" ">" 0.6 382 455 5 8 AFD0F7 12 \
    || basarisiz "katılma penceresi görünmedi ($1.png)"
}

program_baslat "$velmor" "$baglanti"
w="$(pencere_bul)" || basarisiz "pencere açılmadı; stderr: $(cat "$cikti.err")"
katil_bekle katil
# The join window is centred; its paste field, holding the link, lies across the middle.
xdotool mousemove --window "$w" 600 410 click 1
sleep 0.3
xdotool key --window "$w" ctrl+a
sleep 0.2
xdotool key --window "$w" ctrl+c
sleep 0.5
kopya="$(timeout 5 xclip -o -selection clipboard 2>/dev/null)"
[ "$kopya" = "$baglanti" ] || basarisiz "kopyalanmadı: '$kopya'"

kapat_ve_bekle "$w"
grep -q "kaydedildi" "$gecici/yonetici.out" || basarisiz "program panoyu yöneticiye bırakmadı"
kopya="$(timeout 5 xclip -o -selection clipboard 2>/dev/null)"
[ "$kopya" = "$baglanti" ] || basarisiz "kapanıştan sonra pano boş: '$kopya'"

# Without a manager nothing waits: the program closes at once.
kill "$yonetici_pid" 2>/dev/null
wait "$yonetici_pid" 2>/dev/null
program_baslat "$velmor" "$baglanti"
w="$(pencere_bul)" || basarisiz "pencere ikinci kez açılmadı"
katil_bekle katil_yoneticisiz
xdotool mousemove --window "$w" 600 410 click 1
sleep 0.3
xdotool key --window "$w" ctrl+a ctrl+c
sleep 0.5
kapat_ve_bekle "$w"
echo "tamam: bağlantı kapanıştan sonra panoda"
