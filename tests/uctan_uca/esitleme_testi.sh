#!/usr/bin/env bash
# The full sync between two computers, one after the other against the fake server (the fake
# browser is xdg-open, first on PATH). Computer A signs in, creates the Velmor password, makes a
# note, draws in it, goes back to the list and presses "Şimdi eşitle": the keyring then lists
# the note's new room, which holds the stroke. Computer B (a data folder of its own) signs in to
# the same account and opens the keyring with the password: its list shows the note's card with
# the stroke in its thumbnail, and its note file holds A's item.
#   esitleme_testi.sh VELMOR PENCERE_KAPAT SAHTE_SUNUCU_CALISTIR XDG_OPEN_KLASORU
# Positions follow the list, the editor and the settings window in a 1200 x 820 window.
set -u
. "$(dirname "$0")/ortak.sh"
. "$(dirname "$0")/hesap_adimlari.sh"
hesap_betigi_argumanlari "$@"

araclar_gerekli Xvfb xdotool import convert dbus-run-session python3

sahte_sunucu_baslat
export PATH="$xdg_klasoru:$PATH" VELMOR_TEST_SUNUCU="$adres" VELMOR_TEST_GOOGLE="$adres"
xvfb_baslat

# Starts the program of computer $1 on a data folder that holds only the fake Google's OAuth
# client, as the settings would hold the registered one, and waits for its list.
bilgisayari_baslat() {
  bilgisayar "$1"
  printf '{"google_istemci_kimligi": "velmor-test-istemci", "google_istemci_sirri": "velmor-test-sirri"}' \
    >"$veri/ayarlar.json"
  program_baslat "$velmor"
  w="$(pencere_bul)"
  [ -n "$w" ] || basarisiz "$1: pencere açılmadı; stderr: $(cat "$cikti.err")"
  liste_bekle "$w" "$1_liste"
}

# [computer A]
bilgisayari_baslat a
ayarlari_ac
google_ile_oturum_ac kurulmamis
sifre_olustur
dtikla 492 463  # "Kaydettim"
modal_kapandi_bekle "Kaydettim"

xdotool key ctrl+n
veri_bekle 'len(notlar) == 1' || basarisiz "Ctrl+N yeni not oluşturmadı"
kimlik="$(veri_degeri 'notlar[0]["i"]')"
editor_bekle "$w" a_editor
# Strokes across the canvas, so that the card's small picture shows them.
kalem_ciz "$w" "150 150" "400 300" "650 150" "900 300" "1050 200"
kalem_ciz "$w" "150 450" "400 600" "650 450" "900 600" "1050 500"
# Autosave writes both strokes before the list is shown again.
veri_bekle "len([o for o in json.load(open(os.path.join(veri, 'notlar', '$kimlik.json')))['ogeler'] if o.get('t') == 'k']) == 2" 60 \
  || basarisiz "A'nın çizgileri kaydedilmedi"
xdotool key Escape
liste_bekle "$w" a_liste_donus

# Going back to the list may start a sync by itself; "Şimdi eşitle" starts one more.
ayarlari_ac
dugme_bekle 392 535 a_esitle
alimlar="$(python3 -c 'import json, sys; print(json.loads(sys.argv[1])["istekler"].count("anahtarlik_al"))' "$(sunucu_ozeti)")"
dtikla 430 535  # "Şimdi eşitle"
sunucu_bekle "s['istekler'].count('anahtarlik_al') > $alimlar" 60 \
  || basarisiz "\"Şimdi eşitle\" eşitleme başlatmadı: $(sunucu_ozeti)"

# The sync gave the note a room of the keyring's, and pushed both strokes into it.
veri_bekle 'notlar[0].get("oda")' 60 || basarisiz "not odaya bağlanmadı: $(veri_degeri notlar)"
oda="$(veri_degeri 'notlar[0]["oda"]')"
sunucu_bekle "'$oda' in s['hesaplar'][0]['anahtarlik_odalari'] and len(s['odalar']['$oda']['ogeler']) == 2" 60 \
  || basarisiz "anahtarlık ya da oda A'nın notunu tutmuyor: $(sunucu_ozeti)"
a_ogeleri="$(veri_degeri "sorted(o['i'] for o in json.load(open(os.path.join(veri, 'notlar', '$kimlik.json')))['ogeler'])")"
kapat_ve_bekle "$w"

# [computer B]
bilgisayari_baslat b
ayarlari_ac
google_ile_oturum_ac kilitli
sifreyle_ac

veri_bekle "[k['i'] for k in notlar] == ['$kimlik'] and notlar[0].get('oda') == '$oda'" 60 \
  || basarisiz "B'nin not listesi: $(veri_degeri notlar)"
b_ogeleri() {
  veri_degeri "sorted(o['i'] for o in json.load(open(os.path.join(veri, 'notlar', '$kimlik.json')))['ogeler'])"
}
veri_bekle "sorted(o['i'] for o in json.load(open(os.path.join(veri, 'notlar', '$kimlik.json')))['ogeler']) == $a_ogeleri" 60 \
  || basarisiz "B'nin not dosyası A'nın öğelerini tutmuyor: $(b_ogeleri); A: $a_ogeleri"
# The card's small picture, in the first slot, shows the ink.
ekran_bekle "$w" b_kart ">" 0.002 12 90 220 160 1E1E1E 40 \
  || basarisiz "B'de notun kartında çizgiler görünmedi (b_kart.png)"
kapat_ve_bekle "$w"
echo "tamam: A'da çizilen not eşitlemeyle B'nin listesinde, küçük resmiyle"
