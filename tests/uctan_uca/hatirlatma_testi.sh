#!/usr/bin/env bash
# A one-time reminder that falls due while the program runs: within the 10 s of the reminder
# check its alert is shown, "h" becomes 0 in "notlar.json" (its metadata time "m" stays), and the
# window, which does not have the keyboard focus, asks for the user's attention (SDL sets the X
# urgency hint on a window without the keyboard focus).
#   hatirlatma_testi.sh VELMOR PENCERE_KAPAT
set -u
velmor="$1"
pencere_kapat="$2"
. "$(dirname "$0")/ortak.sh"

araclar_gerekli Xvfb xdotool xprop xwininfo import convert dbus-run-session python3
xvfb_baslat
# Due 15 s from now: normally after the start-up check and before a later one. On a machine so
# busy that the window takes longer to appear, the start-up check finds it due instead, and only
# the "not early" check is left out.
vade=$(($(date +%s) + 15))
ornek_veri_kur 15000
m_once="$(veri_degeri 'kayit["n0000000hatirlat1"]["m"]')" \
  || basarisiz "örnek veride hatırlatmalı not yok"
program_baslat "$velmor"
w="$(pencere_bul)"
[ -n "$w" ] || basarisiz "pencere açılmadı; stderr: $(cat "$gecici/program.err")"
# The keyboard focus goes to the root window before the reminder falls due.
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
# Early only when the read that saw it gone ended before the due time (on a loaded machine the
# read itself can outlast the margin).
if [ "$(date +%s)" -lt $((vade - 1)) ]; then
  gitti="$(veri_degeri 'kayit["n0000000hatirlat1"]["h"] == 0')"
  [ "$gitti" = True ] && [ "$(date +%s)" -lt "$vade" ] && basarisiz "hatırlatma erken geldi"
fi

veri_bekle 'kayit["n0000000hatirlat1"]["h"] == 0 and kayit["n0000000hatirlat1"]["t"] == "YOK"' 60 \
  || basarisiz "vadesi gelen hatırlatma kaldırılmadı"
veri_dogru_mu "kayit['n0000000hatirlat1']['m'] == $m_once" \
  || basarisiz "hatırlatma üst veri zamanını değiştirdi"
# The alert and its attention request come with the next frame, which a loaded machine can delay
# by many seconds after the index was written.
acil=""
for _ in $(seq 300); do
  xprop -id "$w" WM_HINTS | grep -q 'urgency hint' && { acil=1; break; }
  sleep 0.1
done
[ -n "$acil" ] || basarisiz "pencere dikkat istemedi: $(xprop -id "$w" WM_HINTS)"

# The alert sits in the middle of the window with its two buttons.
ekran_bekle "$w" hatirlatma ">" 0.03 480 340 240 140 AACCF4 6 \
  || basarisiz "hatırlatma uyarısı görünmüyor (hatirlatma.png)"

kapat_ve_bekle "$w"
echo "tamam: çalışırken vadesi gelen hatırlatmanın uyarısı, h = 0, dikkat isteği"
