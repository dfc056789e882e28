#!/usr/bin/env bash
# A note whose save fails is never left behind: in the real program, with the notes folder
# replaced by a file, three strokes drawn after a good save, then Escape and the window's close
# button: the note stays open and says why ("Kaydetmeden çık" on screen), and the program keeps
# running. With the folder back the save is retried, the note leaves and the window closes on
# its own (status 0), all four strokes in the note file. The same with a full tmpfs (when this
# machine lets the test mount one): one stroke, the window closed 0.5 s later, space freed: the
# stroke is written. Last, the window closed while the pen is still down: the stroke ends where
# it is and is written before the program ends.
#   kaydedilemeyen_not_testi.sh VELMOR PENCERE_KAPAT
# Positions follow the editor's layout in a 1200 x 820 window (the canvas spans y = 54 .. 670).
set -u
velmor="$1"
pencere_kapat="$2"
. "$(dirname "$0")/ortak.sh"

araclar_gerekli Xvfb xdotool import convert dbus-run-session python3

tmpfs=""
# The programs end before the tmpfs can be unmounted, and it is unmounted before the temporary
# folder goes.
kaydedilemeyen_temizle() {
  local pid
  for pid in "${programlar[@]}"; do program_durdur "$pid"; done
  [ -n "$tmpfs" ] && umount "$tmpfs" 2>/dev/null
  temizle
}
trap kaydedilemeyen_temizle EXIT

# The program ends by itself within $1 seconds with status 0.
kendiliginden_biter() {
  local son=$((SECONDS + $1))
  while [ "$SECONDS" -le "$son" ] && kill -0 "$program_pid" 2>/dev/null; do sleep 0.2; done
  kill -0 "$program_pid" 2>/dev/null && return 1
  wait "$program_pid"
  local durum=$?
  program_pid=""
  [ "$durum" -eq 0 ] || basarisiz "çıkış durumu $durum; stderr: $(tail -n 5 "$cikti.err")"
}

# The program is still running $1 seconds after a close request.
acik_kalir() {
  sleep "$1"
  kill -0 "$program_pid" 2>/dev/null
}

# The question of the failed save shows: its red "Kaydetmeden çık" button in the middle.
soru_bekle() {
  ekran_bekle "$1" "$2" ">" 0.002 300 250 600 400 C92A2A 24 \
    || basarisiz "kaydedilemedi sorusu görünmedi ($2.png)"
}

xvfb_baslat

# [1] The notes folder replaced by a file.
bilgisayar klasor
program_baslat "$velmor"
yeni_not klasor
kalem_ciz "$w" "200 150" "260 170" "320 150"
cizgi_bekle "$not_dosyasi" 1 15 || basarisiz "ilk çizgi kaydedilmedi"
mv "$veri/notlar" "$veri/notlar.asil"
echo "dosya" >"$veri/notlar"
kalem_ciz "$w" "200 250" "260 270" "320 250"
kalem_ciz "$w" "200 350" "260 370" "320 350"
kalem_ciz "$w" "200 450" "260 470" "320 450"
xdotool key Escape
soru_bekle "$w" klasor_soru
"$pencere_kapat" "$w" || basarisiz "WM_DELETE_WINDOW gönderilemedi"
acik_kalir 2 || basarisiz "kaydedilemeyen notla pencere kapandı: $(tail -n 5 "$cikti.err")"
soru_bekle "$w" klasor_kapatinca
rm "$veri/notlar"
mv "$veri/notlar.asil" "$veri/notlar"
kendiliginden_biter 30 || basarisiz "klasör geri gelince not kaydedilip pencere kapanmadı"
[ "$(cizgi_sayisi "$not_dosyasi")" = 4 ] \
  || basarisiz "not dosyasında $(cizgi_sayisi "$not_dosyasi") çizgi var, 4 bekleniyordu"

# [2] A full tmpfs, when one can be mounted here.
tmpfs="$gecici/tmpfs"
mkdir -p "$tmpfs"
if mount -t tmpfs -o size=1m tmpfs "$tmpfs" 2>/dev/null; then
  veri="$tmpfs/veri"
  ev="$gecici/tmpfs_ev"
  cikti="$gecici/tmpfs_program"
  mkdir -p "$veri" "$ev"
  program_baslat "$velmor"
  yeni_not tmpfs
  dd if=/dev/zero of="$tmpfs/dolgu" bs=16k 2>/dev/null
  kalem_ciz "$w" "300 300" "360 320" "420 300"
  sleep 0.5
  "$pencere_kapat" "$w" || basarisiz "WM_DELETE_WINDOW gönderilemedi"
  acik_kalir 2 || basarisiz "dolu diskte pencere kapandı: $(tail -n 5 "$cikti.err")"
  soru_bekle "$w" tmpfs_soru
  rm "$tmpfs/dolgu"
  kendiliginden_biter 30 || basarisiz "yer açılınca not kaydedilip pencere kapanmadı"
  [ "$(cizgi_sayisi "$not_dosyasi")" = 1 ] \
    || basarisiz "dolu diskten sonra not dosyasında $(cizgi_sayisi "$not_dosyasi") çizgi var"
  umount "$tmpfs"
  tmpfs=""
else
  echo "not: tmpfs bağlanamadı, dolu disk adımı atlandı"
fi

# [3] The window closed with the pen still down.
bilgisayar basili
program_baslat "$velmor"
yeni_not basili
xdotool mousemove --window "$w" 500 300
sleep 0.2
xdotool mousedown 1
for x in 540 580 620 660; do
  xdotool mousemove --window "$w" "$x" 330
  sleep 0.1
done
"$pencere_kapat" "$w" || basarisiz "WM_DELETE_WINDOW gönderilemedi"
kendiliginden_biter 20 || basarisiz "kalem basılıyken pencere kapanmadı"
xdotool mouseup 1
[ "$(cizgi_sayisi "$not_dosyasi")" = 1 ] \
  || basarisiz "kalem basılıyken kapanışta not dosyasında $(cizgi_sayisi "$not_dosyasi") çizgi var"

echo "tamam: kaydedilemeyen not açık kaldı ve sonra kaydedildi; basılı kalemin çizgisi kaydedildi"
