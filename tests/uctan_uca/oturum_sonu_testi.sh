#!/usr/bin/env bash
# Every way a desktop session ends keeps the open note. A hang-up (a terminal closed at log-out)
# ends the program as SIGTERM does: the stroke drawn just before it is written and the program
# ends with status 0. A lost display (the X server killed) while the pen is down: the strokes
# before it and the one in progress are written before the program ends, and the folder can be
# opened again at once. Neither leaves a temporary file of a write behind.
#   oturum_sonu_testi.sh VELMOR PENCERE_KAPAT
# Positions follow the editor's layout in a 1200 x 820 window (the canvas spans y = 54 .. 670).
set -u
velmor="$1"
pencere_kapat="$2"
. "$(dirname "$0")/ortak.sh"

araclar_gerekli Xvfb xdotool import convert dbus-run-session python3 pgrep

# A new note in the program just started, with one stroke saved; sets `w` and `not_dosyasi`.
yeni_not_ve_cizgi() {
  yeni_not "$1"
  kalem_ciz "$w" "200 150" "260 150" "320 150"
  cizgi_bekle "$not_dosyasi" 1 20 || basarisiz "ilk çizgi kaydedilmedi"
}

# The ink of a stroke drawn through the rectangle X Y G H shows in window $1 (screenshot $2).
murekkep_bekle() {
  local w="$1" ad="$2"
  shift 2
  ekran_bekle "$w" "$ad" "<" 0.97 "$@" FFFDF7 4 || basarisiz "çizgi görünmedi ($ad.png)"
}

# The program ends within $1 seconds; sets `durum` to its exit status.
durum=""
bitisi_bekle() {
  local son=$((SECONDS + $1))
  while [ "$SECONDS" -le "$son" ] && kill -0 "$program_pid" 2>/dev/null; do sleep 0.2; done
  kill -0 "$program_pid" 2>/dev/null && return 1
  wait "$program_pid"
  durum=$?
  program_pid=""
}

yeni_kalmadi_mi() {
  local kalan
  kalan="$(find "$veri/notlar" -name '*.yeni')"
  [ -z "$kalan" ] || basarisiz "$1: geçici dosya kaldı: $kalan"
}

# [1] A hang-up right after a stroke.
xvfb_baslat
bilgisayar sighup
program_baslat "$velmor"
yeni_not_ve_cizgi sighup
kalem_ciz "$w" "200 250" "260 250" "320 250"
murekkep_bekle "$w" sighup_cizgi 190 240 140 20
velmor_pid="$(pgrep -P "$program_pid" -x velmor)" || basarisiz "program süreci bulunamadı"
kill -HUP "$velmor_pid"
bitisi_bekle 30 || basarisiz "SIGHUP ile program sona ermedi"
[ "$durum" -eq 0 ] || basarisiz "SIGHUP: çıkış durumu $durum; stderr: $(tail -n 5 "$cikti.err")"
[ "$(cizgi_sayisi "$not_dosyasi")" = 2 ] \
  || basarisiz "SIGHUP: not dosyasında $(cizgi_sayisi "$not_dosyasi") çizgi var, 2 bekleniyordu"
yeni_kalmadi_mi SIGHUP

# [2] The X server gone while a second stroke is drawn and the pen is still down on a third.
xvfb_baslat
bilgisayar ekran
program_baslat "$velmor"
yeni_not_ve_cizgi ekran
kalem_ciz "$w" "200 250" "260 250" "320 250"
xdotool mousemove --window "$w" 200 350 mousedown 1
for x in 240 280 320; do xdotool mousemove --window "$w" "$x" 350; done
murekkep_bekle "$w" ekran_cizgi 190 240 140 20
murekkep_bekle "$w" ekran_basili 190 340 140 20
kill -KILL "${xvfb_pidleri[-1]}"
bitisi_bekle 30 || basarisiz "ekran gidince program sona ermedi"
[ "$(cizgi_sayisi "$not_dosyasi")" = 3 ] \
  || basarisiz "ekran: not dosyasında $(cizgi_sayisi "$not_dosyasi") çizgi var, 3 bekleniyordu; çıkış $durum; stderr: $(tail -n 5 "$cikti.err")"
yeni_kalmadi_mi ekran

# [3] A new start on that folder after the lost display: the folder is free again.
xvfb_baslat
program_baslat "$velmor"
w="$(pencere_bul)" || basarisiz "yeniden başlatılınca pencere açılmadı; stderr: $(cat "$cikti.err")"
liste_bekle "$w" yeniden_liste
kapat_ve_bekle "$w"
[ "$(cizgi_sayisi "$not_dosyasi")" = 3 ] || basarisiz "yeniden başlatma notu değiştirdi"
echo "tamam"
