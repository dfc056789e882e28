#!/usr/bin/env bash
# A pen stroke drawn with xdotool on the canvas under Xvfb is written into the note as one pen
# item holding the drawn points, and on screen its anti-aliased edge is nowhere darker than the
# ink: the layers hold premultiplied pixels, and blending them as straight alpha would darken
# every edge pixel (red ink 224 over paper 255 would fall to about 182 in the red channel).
#   tuval_cizim_testi.sh TUVAL_PENCERESI PENCERE_KAPAT
set -u
program="$1"
pencere_kapat="$2"
. "$(dirname "$0")/ortak.sh"

araclar_gerekli Xvfb xdotool import convert jq dbus-run-session
xvfb_baslat
mkdir -p "$gecici/not"
program_baslat "$program" "$gecici/not"

w="$(pencere_bul 'Velmor tuval')"
[ -n "$w" ] || basarisiz "pencere açılmadı; stderr: $(cat "$gecici/program.err")"
ekran_bekle "$w" tuval_ilk ">" 0.8 100 100 400 300 FFFDF7 4 || basarisiz "tuval çizilmedi"

# Window points. The note is empty, so the canvas opens at zoom 1 with the world origin at
# (64, 16): world = screen - (64, 16).
xs=(200 240 280 320 360 400)
ys=(300 320 300 280 300 320)
noktalar=()
for i in 0 1 2 3 4 5; do noktalar+=("${xs[$i]} ${ys[$i]}"); done
kalem_ciz "$w" "${noktalar[@]}"
sleep 0.1
xdotool mousemove --window "$w" 700 550  # the pen preview follows the pointer: keep it away
ekran_bekle "$w" tuval ">" 0.01 185 265 230 80 E03131 || basarisiz "çizgi görünmedi (tuval.png)"

"$pencere_kapat" "$w" || basarisiz "WM_DELETE_WINDOW gönderilemedi"
for _ in $(seq 100); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
wait "$program_pid"
durum=$?
program_pid=""
[ "$durum" -eq 0 ] || basarisiz "çıkış durumu $durum; stderr: $(cat "$gecici/program.err")"

not="$gecici/not/tuval.json"
[ -s "$not" ] || basarisiz "not dosyası yazılmadı"
beklenen="[$(for i in 0 1 2 3 4 5; do printf '%s%d,%d,1' "$([ $i -gt 0 ] && echo ,)" \
  $((xs[i] - 64)) $((ys[i] - 16)); done)]"
ogeler="$(jq -c '[.ogeler[] | select((.s // 0) != 1)]' "$not")"
[ "$(jq 'length' <<<"$ogeler")" -eq 1 ] || basarisiz "tek öğe beklenirdi: $ogeler"
[ "$(jq -r '.[0].t' <<<"$ogeler")" = "k" ] || basarisiz "kalem öğesi değil: $ogeler"
[ "$(jq -c '.[0].p' <<<"$ogeler")" = "$beklenen" ] \
  || basarisiz "noktalar $(jq -c '.[0].p' <<<"$ogeler"), beklenen $beklenen"

# The stroke's box grown by its half width and a margin. Paper is #FFFDF7 and ink #E03131, so
# every pixel there, blended right, has red >= 224; the ink must show (green near 49) and its
# edge must be anti-aliased (pixels between ink and paper).
kutu="230x80+185+265"
kirmizi="$(convert "$gecici/tuval.png" -crop "$kutu" +repage -channel R -separate +channel \
  -format '%[fx:round(minima*255)]' info:)"
yesil="$(convert "$gecici/tuval.png" -crop "$kutu" +repage -channel G -separate +channel \
  -format '%[fx:round(minima*255)]' info:)"
kenar="$(convert "$gecici/tuval.png" -crop "$kutu" +repage -channel G -separate +channel \
  -fx 'u > 0.3 && u < 0.9' -format '%[fx:round(mean*w*h)]' info:)"
[ "$yesil" -le 60 ] || basarisiz "mürekkep görünmüyor (en küçük yeşil $yesil)"
[ "$kenar" -ge 20 ] || basarisiz "yumuşatılmış kenar yok ($kenar piksel)"
[ "$kirmizi" -ge 222 ] || basarisiz "kenar mürekkepten koyu: en küçük kırmızı $kirmizi < 224"
echo "tamam: kalem öğesi $beklenen; en küçük kırmızı $kirmizi, kenar pikselleri $kenar"
