#!/usr/bin/env bash
# The account and the keyring through the window, against the fake server that this script
# starts (the fake browser is xdg-open, first on PATH): sign in from the settings window, create
# the Velmor password, see the recovery code and confirm it with "Kaydettim", sign out, sign in
# again and open the keyring with the password. "ayarlar.json" then holds the account settings
# and the sealed master key "anahtarlik_m", and neither it nor the program's output holds the
# password, the recovery code or a bare 32-byte key.
#   hesap_testi.sh VELMOR PENCERE_KAPAT SAHTE_SUNUCU_CALISTIR XDG_OPEN_KLASORU
set -u
velmor="$1"
pencere_kapat="$2"
sahte_sunucu="$3"
xdg_klasoru="$4"
. "$(dirname "$0")/ortak.sh"

araclar_gerekli Xvfb xdotool import convert dbus-run-session python3
[ -x "$xdg_klasoru/xdg-open" ] || basarisiz "sahte xdg-open yok: $xdg_klasoru"

SIFRE='Uzun-sifre 2025!'

sunucu_pid=""
sunucu_durdur() {
  [ -n "$sunucu_pid" ] || return 0
  kill -TERM "$sunucu_pid" 2>/dev/null
  wait "$sunucu_pid" 2>/dev/null
  sunucu_pid=""
}
trap 'sunucu_durdur; temizle' EXIT

"$sahte_sunucu" >"$gecici/sunucu.out" 2>"$gecici/sunucu.err" &
sunucu_pid=$!
for _ in $(seq 100); do
  [ -s "$gecici/sunucu.out" ] && break
  sleep 0.1
done
adres="$(head -n 1 "$gecici/sunucu.out")"
[[ "$adres" == http://127.0.0.1:* ]] || basarisiz "sahte sunucu adres vermedi: $adres"

# The fake Google's OAuth client, as the settings would hold the registered one.
mkdir -p "$gecici/veri"
printf '{"google_istemci_kimligi": "velmor-test-istemci", "google_istemci_sirri": "velmor-test-sirri"}' \
  >"$gecici/veri/ayarlar.json"
export PATH="$xdg_klasoru:$PATH" VELMOR_TEST_SUNUCU="$adres" VELMOR_TEST_GOOGLE="$adres"

xvfb_baslat
program_baslat "$velmor"
w="$(pencere_bul)"
[ -n "$w" ] || basarisiz "pencere açılmadı; stderr: $(cat "$gecici/program.err")"
liste_bekle "$w"

tikla() { xdotool mousemove --window "$w" "$1" "$2" click 1; }

# Waits for the button whose left edge is at $1 $2 (its plain fill just inside it) to be drawn;
# $3 names the screenshot.
dugme_bekle() {
  ekran_bekle "$w" "$3" ">" 0.6 "$(($1 + 2))" "$(($2 - 4))" 5 8 AFD0F7 12 \
    || basarisiz "düğme görünmedi ($3.png)"
}

# Waits for the red "Hesabı sil" with its left edge at $1 $2; $3 names the screenshot. While the
# keyring check runs the panel is shorter and the button sits higher, so this tells the checked
# view from the one before it.
sil_bekle() {
  ekran_bekle "$w" "$3" ">" 0.6 "$(($1 + 2))" "$(($2 - 4))" 5 8 C92A2A 12 \
    || basarisiz "panel denetlenmiş görünümü göstermedi ($3.png)"
}

# Waits for the white text field around $1 $2 of a dialog; $3 names the screenshot.
alan_bekle() {
  ekran_bekle "$w" "$3" ">" 0.9 "$(($1 - 40))" "$(($2 - 3))" 80 6 FFFFFF 4 \
    || basarisiz "alan görünmedi ($3.png)"
}

# The main menu, then "Ayarlar".
ayarlari_ac() {
  tikla 1172 26
  dugme_bekle 980 94 menu
  tikla 1008 94
  modal_bekle "$w"
}

# Waits until the dimmed backdrop is gone: no dialog is open.
modal_kapandi_bekle() {
  ekran_bekle "$w" modal_yok ">" 0.9 1000 620 150 100 F0F0F0 4 \
    || basarisiz "pencere kapanmadı ($1, modal_yok.png)"
}

# A field at $1 $2: focus it, then type the password.
sifre_yaz() {
  tikla "$1" "$2"
  xdotool type --delay 40 "$SIFRE"
}

oturumlu='ayarlar.get("hesap_eposta") == "deneme@ornek.com" and len(ayarlar.get("hesap_jeton", "")) == 64'

# 1. Sign in from the settings window.
ayarlari_ac
dugme_bekle 392 515 hesap_oturumsuz
tikla 454 515  # "Google ile oturum aç"
veri_bekle "$oturumlu" 30 || basarisiz "oturum açılmadı: $(veri_degeri ayarlar); $(cat "$gecici/program.err")"
# The keyring check finds no keyring: the panel offers to set sync up.
sil_bekle 496 557 hesap_kurulmamis

# 2. Create the Velmor password and see the recovery code.
tikla 434 531  # "Eşitlemeyi aç"
alan_bekle 600 420 esitleme_olustur
sifre_yaz 600 420
sifre_yaz 600 464
xdotool key Return
veri_bekle '"anahtarlik_m" in ayarlar' 60 || basarisiz "anahtarlık kurulmadı: $(veri_degeri ayarlar)"
dugme_bekle 456 463 kurtarma_kodu
xdotool key Escape  # does not close the recovery-code window
# The key goes before "Kopyala" is clicked, so the window still being there after the click
# shows that Escape left it open.
tikla 420 463  # "Kopyala"
dugme_bekle 456 463 kurtarma_duruyor
tikla 492 463  # "Kaydettim"
modal_kapandi_bekle "Kaydettim"

# 3. Sign out.
ayarlari_ac
dugme_bekle 392 560 hesap_acik
tikla 438 560  # "Oturumu kapat"
veri_bekle '"hesap_jeton" not in ayarlar and "anahtarlik_m" not in ayarlar' 10 \
  || basarisiz "oturum kapanmadı: $(veri_degeri ayarlar)"

# 4. Sign in again; the keyring exists: open it with the password.
dugme_bekle 392 515 hesap_cikildi
tikla 454 515  # "Google ile oturum aç"
veri_bekle "$oturumlu" 30 || basarisiz "ikinci oturum açılmadı"
sil_bekle 496 557 hesap_kilitli
tikla 434 531  # "Velmor şifresiyle aç"
alan_bekle 600 406 esitleme_ac
sifre_yaz 600 406
xdotool key Return
veri_bekle '"anahtarlik_m" in ayarlar' 60 || basarisiz "anahtarlık açılmadı: $(veri_degeri ayarlar)"
modal_kapandi_bekle "açıldı"

kapat_ve_bekle "$w"
sunucu_durdur

# The settings as the account layer leaves them.
veri_dogru_mu "$oturumlu and isinstance(ayarlar.get(\"hesap_kimlik\"), str)" \
  || basarisiz "hesap ayarları: $(veri_degeri ayarlar)"
veri_dogru_mu 'isinstance(ayarlar["anahtarlik_m"], str) and len(ayarlar["anahtarlik_m"]) > 44' \
  || basarisiz "anahtarlik_m mühürlü değil: $(veri_degeri 'ayarlar.get("anahtarlik_m")')"

# Nothing secret in the clear: not the password, not anything shaped like the recovery code
# (six groups of four), not a bare 32-byte key in base64.
for dosya in "$gecici/veri/ayarlar.json" "$gecici/program.out" "$gecici/program.err"; do
  if grep -qF "$SIFRE" "$dosya"; then basarisiz "şifre açıkta: $dosya"; fi
  if grep -qE '[A-Z0-9]{4}(-[A-Z0-9]{4}){5}' "$dosya"; then basarisiz "kurtarma kodu açıkta: $dosya"; fi
  if grep -qE '"[A-Za-z0-9+/_-]{43}=?"' "$dosya"; then basarisiz "çıplak anahtar açıkta: $dosya"; fi
done

# The server saw a keyring written once and read back, and the account has it.
sonuc="$(sed -n 2p "$gecici/sunucu.out")"
python3 - "$sonuc" <<'PY' || basarisiz "sunucu beklenen istekleri görmedi: $sonuc"
import json, sys
s = json.loads(sys.argv[1])
istekler = s["istekler"]
assert istekler.count("anahtarlik_yaz") == 1, istekler
assert istekler.count("giris") == 2, istekler
assert "anahtarlik_al" in istekler and "cikis" in istekler, istekler
assert any(h["eposta"] == "deneme@ornek.com" and h["anahtarlik"] for h in s["hesaplar"]), s
PY
echo "tamam: oturum, şifre oluşturma, kurtarma kodu, çıkış, yeniden oturum ve şifreyle açma"
