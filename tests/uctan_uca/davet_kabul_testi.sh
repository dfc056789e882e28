#!/usr/bin/env bash
# Accepting an invitation while the server holds its reply. The user signs in, creates the
# Velmor password and syncs; the fake server then lists an invitation from another account,
# sealed for this account's published key, and answers every "davet_sil" only after a few
# seconds. A click on "Kabul et ve aç" must leave the window answering meanwhile (the pointer
# moved over "Reddet" shows its hover fill within a second), and the note opens once the reply
# has come.
#   davet_kabul_testi.sh VELMOR PENCERE_KAPAT SAHTE_SUNUCU_CALISTIR XDG_OPEN_KLASORU
# Positions follow the list and the settings window in a 1200 x 820 window.
set -u
. "$(dirname "$0")/ortak.sh"
. "$(dirname "$0")/hesap_adimlari.sh"
hesap_betigi_argumanlari "$@"

araclar_gerekli Xvfb xdotool import convert dbus-run-session python3

ODA="davetodasi0123456789"
ODA_ANAHTARI="AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8"
BEKLEME_MS=6000
sahte_sunucu_baslat --hesap davetci@ornek.com --oda "$ODA" "$ODA_ANAHTARI" davetci@ornek.com \
  --geciktir davet_sil "$BEKLEME_MS" \
  --davet davetci@ornek.com deneme@ornek.com "$ODA" "$ODA_ANAHTARI" "Davetli çizim"
export PATH="$xdg_klasoru:$PATH" VELMOR_TEST_SUNUCU="$adres" VELMOR_TEST_GOOGLE="$adres"
xvfb_baslat

# The fake Google's OAuth client, as the settings would hold the registered one.
mkdir -p "$veri"
printf '{"google_istemci_kimligi": "velmor-test-istemci", "google_istemci_sirri": "velmor-test-sirri"}' \
  >"$veri/ayarlar.json"
program_baslat "$velmor"
w="$(pencere_bul)"
[ -n "$w" ] || basarisiz "pencere açılmadı; stderr: $(cat "$cikti.err")"
liste_bekle "$w"

# Sign in and create the Velmor password: the key this account publishes is what the
# invitation is sealed for.
ayarlari_ac
google_ile_oturum_ac kurulmamis
sifre_olustur
dtikla 492 463  # "Kaydettim"
modal_kapandi_bekle "Kaydettim"
son=$((SECONDS + 60))
until grep -q '^davet ' "$gecici/sunucu.out" || [ "$SECONDS" -gt "$son" ]; do sleep 0.2; done
grep -q '^davet ' "$gecici/sunucu.out" || basarisiz "davet bırakılamadı: $(cat "$gecici/sunucu.err")"

# A sync now fetches the invitation: its card shows at the top of the list.
ayarlari_ac
dugme_bekle 392 535 esitle
dtikla 430 535  # "Şimdi eşitle"
xdotool key Escape
modal_kapandi_bekle "ayarlar"
ekran_bekle "$w" kart ">" 0.6 22 102 5 8 AFD0F7 12 || basarisiz "davet kartı görünmedi (kart.png)"

# "Kabul et ve aç", then the pointer onto "Odaya katıl" in the header: while the server still
# holds the reply, that button shows its hover fill within a second and the list is still shown.
tikla 66 106  # "Kabul et ve aç"
tiklama=$SECONDS
sleep 0.3
xdotool mousemove --window "$w" 1108 25
sleep 1
ekran_goruntusu "$w" beklerken
[ $((SECONDS - tiklama)) -lt $((BEKLEME_MS / 1000)) ] \
  || basarisiz "ekran görüntüsü yanıttan önce alınamadı (makine çok yüklü)"
buyuk_mu 0.3 "$(goruntu oran "$gecici/beklerken.png" 1075 20 60 10 AFD0F7 12)" \
  || basarisiz "yanıt beklenirken fare üzerine gelme görünmedi (beklerken.png)"
buyuk_mu "$(goruntu oran "$gecici/beklerken.png" 700 450 300 200 F0F0F0 4)" 0.9 \
  || basarisiz "not yanıttan önce açıldı ya da liste çizilmedi (beklerken.png)"

# The reply comes: the note of the invitation's room opens.
editor_bekle "$w" acildi
veri_dogru_mu "len(notlar) == 1 and notlar[0].get('oda') == '$ODA' and notlar[0].get('b') == 'Davetli çizim'" \
  || basarisiz "davetin notu oluşmadı: $(veri_degeri notlar)"
kapat_ve_bekle "$w"
sunucu_bekle "'davet_sil' in s['istekler']" 60 || basarisiz "davet_sil gönderilmedi: $(sunucu_ozeti)"
echo "tamam: yanıt beklenirken pencere yanıt verdi, yanıt gelince davetin notu açıldı"
