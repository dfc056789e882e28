#!/usr/bin/env bash
# One note edited end to end in the real program: Ctrl+N opens a new note, the pen (the tool a
# new note starts with) draws a stroke, the text tool's click opens the text window where the
# typed text is confirmed with Ctrl+Enter, and Ctrl+V pastes a PNG that xclip holds on the
# clipboard. Autosave (2.5 s after the last change) then writes the note file "<id>.json" with a
# pen item "k" holding points, a text item "y" holding the typed text and a picture item "r"
# with picture data "g"; closing the window keeps them.
#   editor_testi.sh VELMOR PENCERE_KAPAT
# Positions follow the editor's layout in a 1200 x 820 window: the header band is 54 points
# high and the toolbar rows cover the bottom 150 points, so the canvas free to draw on spans
# y = 54 .. 670.
set -u
velmor="$1"
pencere_kapat="$2"
. "$(dirname "$0")/ortak.sh"

araclar_gerekli Xvfb xdotool import convert dbus-run-session python3
command -v xclip >/dev/null 2>&1 || atla "eksik araç: xclip (Debian: xclip)"

# xclip runs in the foreground (-quiet) so that its id is known and it is stopped here.
xclip_pid=""
editor_temizle() {
  if [ -n "$xclip_pid" ]; then
    kill "$xclip_pid" 2>/dev/null
    wait "$xclip_pid" 2>/dev/null
  fi
  temizle
}
trap editor_temizle EXIT

yazi="Velmor yazi 42"

# A 64 x 48 PNG of one opaque colour, written without outside modules.
python3 - "$gecici/resim.png" <<'PY' || basarisiz "resim oluşturulamadı"
import struct, sys, zlib
g, y = 64, 48
def parca(tur, veri):
    return (struct.pack(">I", len(veri)) + tur + veri
            + struct.pack(">I", zlib.crc32(tur + veri) & 0xffffffff))
satirlar = b"".join(b"\x00" + b"\x2f\x9e\x44" * g for _ in range(y))
with open(sys.argv[1], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n"
            + parca(b"IHDR", struct.pack(">IIBBBBB", g, y, 8, 2, 0, 0, 0))
            + parca(b"IDAT", zlib.compress(satirlar))
            + parca(b"IEND", b""))
PY

xvfb_baslat
program_baslat "$velmor"
w="$(pencere_bul)"
[ -n "$w" ] || basarisiz "pencere açılmadı; stderr: $(cat "$gecici/program.err")"
liste_bekle "$w"

xdotool key ctrl+n
veri_bekle 'any(k["b"].startswith("Not ") for k in notlar)' \
  || basarisiz "Ctrl+N yeni not oluşturmadı"
kimlik="$(veri_degeri '[k["i"] for k in notlar if k["b"].startswith("Not ")][0]')"
not_dosyasi="$gecici/veri/notlar/$kimlik.json"
editor_bekle "$w"

# A pen stroke in the upper left of the canvas.
kalem_ciz "$w" "200 250" "240 270" "280 250" "320 230" "360 250" "400 270"

# A text box at the right, away from the stroke and from where the picture is centred.
xdotool key t
veri_bekle 'ayarlar["arac"].startswith("YAZI|")' || basarisiz "yazı aracı seçilmedi"
xdotool mousemove --window "$w" 950 200 click 1
# Keys typed before the window shows would be lost: wait for its white field in the middle.
acik=""
son=$((SECONDS + 60))
while [ "$SECONDS" -le "$son" ]; do
  ekran_goruntusu "$w" editor_yazi_penceresi
  if buyuk_mu "$(goruntu oran "$gecici/editor_yazi_penceresi.png" 400 370 400 40 FFFFFF 3)" 0.8
  then acik=1; break; fi
  sleep 0.25
done
[ -n "$acik" ] || basarisiz "yazı penceresi açılmadı (editor_yazi_penceresi.png)"
xdotool type --delay 50 "$yazi"
# Confirm with the dialog's "Tamam" button (centred dialog, fixed layout at 1200 x 820).
xdotool mousemove --window "$w" 418 466 click 1

# The text window must be closed before Ctrl+V (while a dialog is open the editor's keys are
# dead): the autosave of the stroke and the text shows it is.
yazi_kayitli() {
  python3 - "$not_dosyasi" "$yazi" <<'PY'
import json, sys
try:
    with open(sys.argv[1], encoding="utf-8") as f:
        sys.exit(0 if any(o.get("y") == sys.argv[2] for o in json.load(f)["ogeler"]) else 1)
except (OSError, ValueError, KeyError, TypeError, AttributeError):
    sys.exit(1)
PY
}
son=$((SECONDS + 60))
until yazi_kayitli; do
  [ "$SECONDS" -le "$son" ] || { ekran_goruntusu "$w" editor; basarisiz "yazı kutusu kaydedilmedi (editor.png)"; }
  sleep 0.25
done

xclip -quiet -selection clipboard -t image/png -i "$gecici/resim.png" \
  >"$gecici/xclip.log" 2>&1 &
xclip_pid=$!
son=$((SECONDS + 60))
until xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -q image/png; do
  [ "$SECONDS" -le "$son" ] && kill -0 "$xclip_pid" 2>/dev/null \
    || basarisiz "xclip panoya koyamadı: $(cat "$gecici/xclip.log")"
  sleep 0.1
done
xdotool key ctrl+v

# Python over the note file: exits 0 when it holds the three items, else prints what it holds.
ogeler_tamam() {
  python3 - "$not_dosyasi" "$yazi" <<'PY'
import json, sys
try:
    with open(sys.argv[1], encoding="utf-8") as f:
        ogeler = [o for o in json.load(f)["ogeler"] if o.get("s", 0) != 1]
except (OSError, ValueError, KeyError, TypeError) as hata:
    print(f"okunamadı: {hata}")
    sys.exit(1)
turler = {t: [o for o in ogeler if o.get("t") == t] for t in "kyr"}
kalem = any(isinstance(o.get("p"), list) and len(o["p"]) >= 6 for o in turler["k"])
yazi = any(o.get("y") == sys.argv[2] for o in turler["y"])
resim = any(isinstance(o.get("g"), str) and o["g"] for o in turler["r"])
if kalem and yazi and resim and len(ogeler) == 3:
    sys.exit(0)
print(json.dumps([{k: v for k, v in o.items() if k != "g"} for o in ogeler], ensure_ascii=False))
sys.exit(1)
PY
}

# Autosave, with the window still open.
son=$((SECONDS + 60))
until ogeler_tamam >"$gecici/ogeler.txt"; do
  if [ "$SECONDS" -gt "$son" ]; then
    ekran_goruntusu "$w" editor
    basarisiz "otomatik kayıt üç öğeyi yazmadı: $(cat "$gecici/ogeler.txt") (editor.png)"
  fi
  sleep 0.25
done
ekran_goruntusu "$w" editor

kapat_ve_bekle "$w"
ogeler_tamam >"$gecici/ogeler.txt" \
  || basarisiz "kapanıştan sonra not dosyası: $(cat "$gecici/ogeler.txt")"
echo "tamam: kalem çizgisi, yazı kutusu ve panodan resim otomatik kaydedildi ve kapanışta kaldı"
