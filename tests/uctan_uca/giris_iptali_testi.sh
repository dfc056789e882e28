#!/usr/bin/env bash
# A sign-in the user gives up on and starts again, through the window, against the fake server
# that this script starts: the first browser visit never comes back (a tab closed unfinished),
# the account panel shows the sign-in waiting with "Girişi iptal et", which ends it and frees its
# loopback port, and "Google ile oturum aç" right after signs in (the fake browser, first on PATH).
#   giris_iptali_testi.sh VELMOR PENCERE_KAPAT SAHTE_SUNUCU_CALISTIR XDG_OPEN_KLASORU
set -u
. "$(dirname "$0")/ortak.sh"
. "$(dirname "$0")/hesap_adimlari.sh"
hesap_betigi_argumanlari "$@"

araclar_gerekli Xvfb xdotool import convert dbus-run-session python3

sahte_sunucu_baslat
mkdir -p "$gecici/veri"
printf '{"google_istemci_kimligi": "velmor-test-istemci", "google_istemci_sirri": "velmor-test-sirri"}' \
  >"$gecici/veri/ayarlar.json"

# The browser: the first address is only written down (the user closes the tab), every later
# one goes to the fake browser.
tarayici="$gecici/tarayici"
mkdir -p "$tarayici"
cat >"$tarayici/xdg-open" <<SON
#!/bin/sh
if [ ! -e "$gecici/ilk_adres" ]; then
  printf '%s\n' "\$1" >"$gecici/ilk_adres"
  exit 0
fi
exec "$xdg_klasoru/xdg-open" "\$@"
SON
chmod +x "$tarayici/xdg-open"
export PATH="$tarayici:$PATH" VELMOR_TEST_SUNUCU="$adres" VELMOR_TEST_GOOGLE="$adres"

# Whether the loopback port of the first sign-in still listens.
ilk_port_acik_mi() {
  python3 - "$(cat "$gecici/ilk_adres")" <<'PY'
import socket, sys, urllib.parse
sorgu = urllib.parse.parse_qs(urllib.parse.urlparse(sys.argv[1].strip()).query)
port = urllib.parse.urlparse(sorgu["redirect_uri"][0]).port
s = socket.socket()
try:
    s.connect(("127.0.0.1", port))
except OSError:
    sys.exit(1)
sys.exit(0)
PY
}

xvfb_baslat
program_baslat "$velmor"
w="$(pencere_bul)"
[ -n "$w" ] || basarisiz "pencere açılmadı; stderr: $(cat "$gecici/program.err")"
liste_bekle "$w"

ayarlari_ac
dugme_bekle 392 515 hesap_oturumsuz
dtikla 454 515  # "Google ile oturum aç"
son=$((SECONDS + 60))
until [ -s "$gecici/ilk_adres" ] || [ "$SECONDS" -gt "$son" ]; do sleep 0.2; done
[ -s "$gecici/ilk_adres" ] || basarisiz "tarayıcı açılmadı"
ilk_port_acik_mi || basarisiz "ilk oturum açma yerel portu dinlemiyor"

# The panel shows the sign-in waiting, "Girişi iptal et" where the sign-in button was; clicking where
# the sign-in button was does not start a second sign-in meanwhile.
sleep 1
ekran_goruntusu "$w" bekliyor
kayma="$(goruntu kayma "$gecici/bekliyor.png")"
dtikla 410 515  # "Girişi iptal et"
son=$((SECONDS + 60))
while ilk_port_acik_mi && [ "$SECONDS" -le "$son" ]; do sleep 0.2; done
ilk_port_acik_mi && basarisiz "vazgeçilen oturum açma portu kapanmadı (bekliyor.png)"

# At once a new sign-in, which the fake browser completes. The pointer leaves the button first, so
# that it shows its plain fill.
xdotool mousemove --window "$w" 1100 780
dugme_bekle 392 515 hesap_yeniden
dtikla 454 515  # "Google ile oturum aç"
veri_bekle "$oturumlu" 60 || basarisiz "yeniden oturum açılmadı: $(veri_degeri ayarlar)"
sil_bekle 496 557 hesap_kurulmamis

kapat_ve_bekle "$w"
sunucu_durdur
sonuc="$(tail -n 1 "$gecici/sunucu.out")"
python3 - "$sonuc" <<'PY' || basarisiz "sunucu beklenen istekleri görmedi: $sonuc"
import json, sys
s = json.loads(sys.argv[1])
assert s["istekler"].count("giris") == 1, s["istekler"]
PY
echo "tamam: bekleyen oturum açma vazgeçildi, portu kapandı, yenisi hemen açıldı"
