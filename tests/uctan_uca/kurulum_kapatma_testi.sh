#!/usr/bin/env bash
# A keyring set-up whose write the fake server stores but never answers: while the sync password
# window waits ("Yanıt gelene kadar bu pencere kapatılamaz") a close request leaves the program
# and the window as they are, with the set-up kept sealed in "ayarlar.json". The program is then
# killed; the next start reads the keyring back, finishes the set-up and shows its recovery code
# in the recovery-code window, and that code opens the keyring on a second computer (another
# data folder, the same account) through "Şifremi unuttum".
#   kurulum_kapatma_testi.sh VELMOR PENCERE_KAPAT SAHTE_SUNUCU_CALISTIR XDG_OPEN_KLASORU
set -u
. "$(dirname "$0")/ortak.sh"
. "$(dirname "$0")/hesap_adimlari.sh"
hesap_betigi_argumanlari "$@"

araclar_gerekli Xvfb xdotool import convert dbus-run-session python3 xclip pgrep

sahte_sunucu_baslat --yanitsiz anahtarlik_yaz
export PATH="$xdg_klasoru:$PATH" VELMOR_TEST_SUNUCU="$adres" VELMOR_TEST_GOOGLE="$adres"

# Computer $1 with the fake Google's OAuth client in its settings, its program started.
bilgisayari_baslat() {
  bilgisayar "$1"
  [ -f "$veri/ayarlar.json" ] || printf '%s' \
    '{"google_istemci_kimligi": "velmor-test-istemci", "google_istemci_sirri": "velmor-test-sirri"}' \
    >"$veri/ayarlar.json"
  program_baslat "$velmor"
  w="$(pencere_bul)"
  [ -n "$w" ] || basarisiz "$1: pencere açılmadı; stderr: $(cat "$cikti.err")"
  liste_bekle "$w" "liste_$1"
}

xvfb_baslat
bilgisayari_baslat a

# 1. Sign in and create the Velmor password; the server stores the keyring and keeps its reply.
ayarlari_ac
google_ile_oturum_ac kurulmamis
dtikla 434 531  # "Eşitlemeyi aç"
alan_bekle 600 420 esitleme_olustur
sifre_yaz 600 420
sifre_yaz 600 464
xdotool key Return
sunucu_bekle 'any(h["anahtarlik"] for h in s["hesaplar"])' 60 \
  || basarisiz "sunucu anahtarlığı almadı"
# The window waits ("Bekleyin…" and the line that it cannot be closed meanwhile): still dimmed.
modal_bekle "$w"
ekran_goruntusu "$w" kurulum_bekliyor
veri_dogru_mu '"kurulacak_anahtarlik" in ayarlar and "anahtarlik_m" not in ayarlar' \
  || basarisiz "bekleyen kurulum saklanmadı: $(veri_degeri 'sorted(ayarlar)')"

# 2. The window manager's close request: the program and its waiting dialog stay.
"$pencere_kapat" "$w" || basarisiz "WM_DELETE_WINDOW gönderilemedi"
sleep 2
kill -0 "$program_pid" 2>/dev/null || basarisiz "kapatma isteği bekleyen kurulumu sonlandırdı"
modal_bekle "$w"
ekran_goruntusu "$w" kapatma_reddedildi

# 3. Killed while it waits, then started again on the same data folder.
velmor_pid="$(pgrep -P "$program_pid" -x "$(basename "$velmor")" | head -n 1)"
[ -n "$velmor_pid" ] || basarisiz "programın süreci bulunamadı"
kill -KILL "$velmor_pid"
wait "$program_pid" 2>/dev/null
veri_dogru_mu '"anahtarlik_m" not in ayarlar' || basarisiz "öldürülmeden önce anahtar saklanmış"
program_baslat "$velmor"
w="$(pencere_bul)"
[ -n "$w" ] || basarisiz "yeniden başlatılan pencere açılmadı; stderr: $(cat "$cikti.err")"
dugme_bekle 456 463 kurtarma_yeniden
veri_bekle '"anahtarlik_m" in ayarlar' 60 || basarisiz "kurulum bitirilmedi: $(veri_degeri 'sorted(ayarlar)')"
dtikla 420 463  # "Kopyala"
sleep 0.5
kod="$(timeout 5 xclip -o -selection clipboard 2>/dev/null)"
[[ "$kod" =~ ^[A-HJ-NP-Z2-9]{4}(-[A-HJ-NP-Z2-9]{4}){5}$ ]] || basarisiz "panoda kod yok: '$kod'"
dtikla 492 463  # "Kaydettim"
modal_kapandi_bekle "Kaydettim"
veri_bekle '"kurulacak_anahtarlik" not in ayarlar' 60 \
  || basarisiz "görülen kodun kurulumu silinmedi: $(veri_degeri 'sorted(ayarlar)')"
kapat_ve_bekle "$w"
for dosya in "$veri/ayarlar.json" "$cikti.out" "$cikti.err"; do
  if grep -qF "$SIFRE" "$dosya"; then basarisiz "şifre açıkta: $dosya"; fi
  if grep -qF "${kod//-/}" "$dosya" || grep -qF "$kod" "$dosya"; then basarisiz "kurtarma kodu açıkta: $dosya"; fi
done

# 4. Computer b opens the keyring with that code and a new password.
bilgisayari_baslat b
ayarlari_ac
google_ile_oturum_ac kilitli
dtikla 434 531  # "Velmor şifresiyle aç"
alan_bekle 600 406 esitleme_ac
dtikla 440 436  # "Şifremi unuttum": the recovery code takes the password field's place
sleep 0.5
dtikla 600 406
xdotool type --delay 40 "$kod"
xdotool key Tab
xdotool type --delay 40 "$SIFRE"
xdotool key Tab
xdotool type --delay 40 "$SIFRE"
xdotool key Return
veri_bekle '"anahtarlik_m" in ayarlar' 60 || basarisiz "kodla açılmadı: $(veri_degeri 'sorted(ayarlar)')"
modal_kapandi_bekle "kodla açıldı"
kapat_ve_bekle "$w"
sunucu_durdur

sonuc="$(tail -n 1 "$gecici/sunucu.out")"
python3 - "$sonuc" <<'PY' || basarisiz "sunucu beklenen istekleri görmedi: $sonuc"
import json, sys
s = json.loads(sys.argv[1])
istekler = s["istekler"]
assert istekler.count("anahtarlik_yaz") == 2, istekler  # the set-up, then b's new password
assert istekler.count("acik_yaz") >= 2, istekler
PY
echo "tamam: bekleyen kurulum kapatılamadı, öldürüldükten sonra bitirildi, kodu gösterildi ve başka bilgisayarda açtı"
