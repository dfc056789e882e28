# The account steps through the settings window (sourced after ortak.sh): the waits for its
# buttons and fields, signing in with the fake Google (deneme@ornek.com, xdg-open first on PATH),
# creating the Velmor password and opening the keyring with it. They act on the window $w; the
# password is $SIFRE. Positions follow the settings window as laid out centred in a 1200 x 820
# window; the waits measure how far the dialog lies from there (it keeps its top-left once shown
# and grows downward), and dtikla clicks with that shift.

SIFRE='Uzun-sifre 2025!'

# The arguments of every account script, VELMOR PENCERE_KAPAT SAHTE_SUNUCU_CALISTIR
# XDG_OPEN_KLASORU, into $velmor, $pencere_kapat, $sahte_sunucu and $xdg_klasoru; the fake
# xdg-open must be in that folder.
hesap_betigi_argumanlari() {
  velmor="$1"
  pencere_kapat="$2"
  sahte_sunucu="$3"
  xdg_klasoru="$4"
  [ -x "$xdg_klasoru/xdg-open" ] || basarisiz "sahte xdg-open yok: $xdg_klasoru"
}

tikla() { xdotool mousemove --window "$w" "$1" "$2" click 1; }
dtikla() { pencerede_tikla "$w" "$1" "$2"; }

# Waits for the button whose left edge is at $1 $2 (its plain fill just inside it) to be drawn;
# $3 names the screenshot.
dugme_bekle() {
  pencere_bekle "$w" "$3" ">" 0.6 "$(($1 + 2))" "$(($2 - 4))" 5 8 AFD0F7 12 \
    || basarisiz "düğme görünmedi ($3.png)"
}

# Waits for the red "Hesabı sil" with its left edge at $1 $2; $3 names the screenshot. While the
# keyring check runs the panel is shorter and the button sits higher, so this tells the checked
# view from the one before it.
sil_bekle() {
  pencere_bekle "$w" "$3" ">" 0.6 "$(($1 + 2))" "$(($2 - 4))" 5 8 C92A2A 12 \
    || basarisiz "panel denetlenmiş görünümü göstermedi ($3.png)"
}

# Waits for the white text field around $1 $2 of a dialog; $3 names the screenshot.
alan_bekle() {
  pencere_bekle "$w" "$3" ">" 0.9 "$(($1 - 40))" "$(($2 - 3))" 80 6 FFFFFF 4 \
    || basarisiz "alan görünmedi ($3.png)"
}

# The main menu, then "Ayarlar".
ayarlari_ac() {
  tikla 1172 26
  ekran_bekle "$w" menu ">" 0.6 982 90 5 8 AFD0F7 12 || basarisiz "menü açılmadı (menu.png)"
  tikla 1008 94
  modal_bekle "$w"
}

# Waits until the dimmed backdrop is gone: no dialog is open.
modal_kapandi_bekle() {
  ekran_bekle "$w" modal_yok ">" 0.9 1000 620 150 100 F0F0F0 4 \
    || basarisiz "pencere kapanmadı ($1, modal_yok.png)"
}

# A field of the dialog at $1 $2: focus it, then type the password.
sifre_yaz() {
  dtikla "$1" "$2"
  xdotool type --delay 40 "$SIFRE"
}

oturumlu='ayarlar.get("hesap_eposta") == "deneme@ornek.com" and len(ayarlar.get("hesap_jeton", "")) == 64'

# The settings window is open and signed out: sign in with "Google ile oturum aç" and wait for
# the account settings and for the panel's checked view; $1 is "kurulmamis" (no keyring on the
# server: the panel offers "Eşitlemeyi aç") or "kilitli" (a keyring exists).
google_ile_oturum_ac() {
  dugme_bekle 392 515 hesap_oturumsuz
  dtikla 454 515  # "Google ile oturum aç"
  veri_bekle "$oturumlu" 60 \
    || basarisiz "oturum açılmadı: $(veri_degeri ayarlar); $(cat "$cikti.err")"
  sil_bekle 496 557 "hesap_$1"
}

# In the checked, signed-in panel without a keyring: "Eşitlemeyi aç", the password twice, and
# wait until the recovery code shows.
sifre_olustur() {
  dtikla 434 531  # "Eşitlemeyi aç"
  alan_bekle 600 420 esitleme_olustur
  sifre_yaz 600 420
  sifre_yaz 600 464
  xdotool key Return
  veri_bekle '"anahtarlik_m" in ayarlar' 60 || basarisiz "anahtarlık kurulmadı: $(veri_degeri ayarlar)"
  dugme_bekle 456 463 kurtarma_kodu
}

# In the checked, signed-in panel with a locked keyring: "Velmor şifresiyle aç", the password,
# and wait until the window closes (after the sync that follows the unlock).
sifreyle_ac() {
  dtikla 434 531  # "Velmor şifresiyle aç"
  alan_bekle 600 406 esitleme_ac
  sifre_yaz 600 406
  xdotool key Return
  veri_bekle '"anahtarlik_m" in ayarlar' 60 || basarisiz "anahtarlık açılmadı: $(veri_degeri ayarlar)"
  modal_kapandi_bekle "açıldı"
}
