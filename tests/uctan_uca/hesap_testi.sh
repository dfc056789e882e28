#!/usr/bin/env bash
# The account and the keyring through the window, against the fake server that this script
# starts (the fake browser is xdg-open, first on PATH): sign in from the settings window, create
# the Velmor password, see the recovery code and confirm it with "Kaydettim", sign out, sign in
# again and open the keyring with the password. "ayarlar.json" then holds the account settings
# and the sealed master key "anahtarlik_m", and neither it nor the program's output holds the
# password, the recovery code or a bare 32-byte key.
#   hesap_testi.sh VELMOR PENCERE_KAPAT SAHTE_SUNUCU_CALISTIR XDG_OPEN_KLASORU
set -u
. "$(dirname "$0")/ortak.sh"
. "$(dirname "$0")/hesap_adimlari.sh"
hesap_betigi_argumanlari "$@"

araclar_gerekli Xvfb xdotool import convert dbus-run-session python3

sahte_sunucu_baslat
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

# 1. Sign in from the settings window.
ayarlari_ac
# The keyring check finds no keyring: the panel offers to set sync up.
google_ile_oturum_ac kurulmamis

# 2. Create the Velmor password and see the recovery code.
sifre_olustur
xdotool key Escape  # does not close the recovery-code window
# The key goes before "Kopyala" is clicked, so the window still being there after the click
# shows that Escape left it open.
dtikla 420 463  # "Kopyala"
dugme_bekle 456 463 kurtarma_duruyor
dtikla 492 463  # "Kaydettim"
modal_kapandi_bekle "Kaydettim"

# 3. Sign out.
ayarlari_ac
dugme_bekle 392 560 hesap_acik
dtikla 438 560  # "Oturumu kapat"
veri_bekle '"hesap_jeton" not in ayarlar and "anahtarlik_m" not in ayarlar' 60 \
  || basarisiz "oturum kapanmadı: $(veri_degeri ayarlar)"

# 4. Sign in again; the keyring exists: open it with the password.
google_ile_oturum_ac kilitli
sifreyle_ac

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
sonuc="$(tail -n 1 "$gecici/sunucu.out")"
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
