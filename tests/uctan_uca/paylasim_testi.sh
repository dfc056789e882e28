#!/usr/bin/env bash
# Sharing a note by link between two computers: program A, signed in, opens its only note, opens
# the sharing window from the header, starts sharing with the default mode "Bağlantıyla" and
# copies the link; the link is read from A's clipboard with xclip. Program B, started with that
# link on its command line, shows the join window with the link in its field and "Katıl"
# enabled; "Katıl" creates the shared note and opens it. A stroke drawn in A then shows on B's
# screen where A shows it and lands in B's note file with A's item id and points.
#   paylasim_testi.sh VELMOR PENCERE_KAPAT SAHTE_SUNUCU_CALISTIR XDG_OPEN_KLASORU
# Positions follow the list, the editor and the dialogs in a 1200 x 820 window.
set -u
velmor="$1"
pencere_kapat="$2"
sahte_sunucu="$3"
. "$(dirname "$0")/ortak.sh"
. "$(dirname "$0")/hesap_adimlari.sh"
. "$(dirname "$0")/iki_bilgisayar.sh"

araclar_gerekli Xvfb xdotool import convert dbus-run-session python3 xclip

NOT_KIMLIGI="n00000000paylasilan"

sahte_sunucu_baslat --hesap a@ornek.com --hesap b@ornek.com
export VELMOR_TEST_SUNUCU="$adres"

# The data folders of computers a and b, each signed in with its account (the server's output
# lines 2 and 3); a holds one private note with no room, b no note at all.
python3 - "$gecici" "$NOT_KIMLIGI" "$(($(date +%s) * 1000))" <<'PY' \
  || basarisiz "veri klasörleri kurulamadı"
import json, os, sys
gecici, not_kimligi, simdi = sys.argv[1:]
with open(os.path.join(gecici, "sunucu.out"), encoding="utf-8") as f:
    hesaplar = [satir.split() for satir in f.read().splitlines()[1:3]]
def yaz(yol, deger):
    with open(yol, "w", encoding="utf-8") as f:
        json.dump(deger, f, ensure_ascii=False)
g = int(simdi)
for ad, (jeton, kimlik) in zip("ab", hesaplar):
    veri = os.path.join(gecici, ad, "veri")
    os.makedirs(os.path.join(veri, "notlar"), exist_ok=True)
    yaz(os.path.join(veri, "ayarlar.json"),
        {"hesap_jeton": jeton, "hesap_kimlik": kimlik, "hesap_eposta": ad + "@ornek.com"})
    notlar = []
    if ad == "a":
        notlar = [{"i": not_kimligi, "b": "Paylaşılan çizim", "o": g, "g": g, "m": g, "h": 0,
                   "t": "YOK", "z": "DUZ"}]
        yaz(os.path.join(veri, "notlar", not_kimligi + ".json"),
            {"kirli": [], "ogeler": [], "seq": 0})
    yaz(os.path.join(veri, "notlar", "notlar.json"), notlar)
PY

# A modal over the editor dims its paper on the left of the window.
editor_modal_bekle() {
  ekran_bekle "$w" "$1" "<" 0.5 40 300 120 200 FFFDF7 4 \
    || basarisiz "düzenleyicide pencere açılmadı ($1.png)"
}

# [A shares its note by link]
baslat a
sec a
liste_bekle "$w" a_liste
tikla 120 170  # the note's card, the only one of the list
editor_bekle "$w" a_editor
tikla 1128 27  # the header's sharing button, left of the menu
editor_modal_bekle a_paylasim
dugme_bekle 370 536 a_paylasim_dugmesi
dtikla 425 536  # "Paylaşmaya başla", mode "Bağlantıyla" as the window opens
veri_bekle "kayit['$NOT_KIMLIGI'].get('p') == 'b' and len(kayit['$NOT_KIMLIGI'].get('k', '')) == 43" 60 \
  || basarisiz "paylaşım başlamadı: $(veri_degeri "kayit['$NOT_KIMLIGI']") (a_paylasim_dugmesi.png)"
oda="$(veri_degeri "kayit['$NOT_KIMLIGI']['oda']")"
oda_anahtari="$(veri_degeri "kayit['$NOT_KIMLIGI']['k']")"
dugme_bekle 370 467 a_baglanti
dtikla 398 467  # "Kopyala" of the link row

# The link on A's clipboard: the server's base address, "/#", the room id, ".", the room key.
baglanti=""
son=$((SECONDS + 60))
while [ "$SECONDS" -le "$son" ]; do
  baglanti="$(timeout 5 xclip -o -selection clipboard 2>/dev/null)"
  [[ "$baglanti" == *"/#$oda.$oda_anahtari" ]] && break
  sleep 0.25
done
[[ "$baglanti" == *"/#$oda.$oda_anahtari" ]] \
  || basarisiz "panoda bağlantı yok: '$baglanti' (oda $oda)"
xdotool key Escape  # closes the sharing window
ekran_bekle "$w" a_paylasim_kapandi ">" 0.85 100 120 1000 450 FFFDF7 4 \
  || basarisiz "paylaşım penceresi kapanmadı (a_paylasim_kapandi.png)"

# [B joins by the link on its command line]
baslat b "$baglanti"
sec b
modal_bekle "$w"
dugme_bekle 380 459 b_katil  # "Katıl" enabled at once: the field holds the link
dtikla 399 459
veri_bekle "len(notlar) == 1 and notlar[0].get('oda') == '$oda' and notlar[0].get('k') == '$oda_anahtari'" 60 \
  || basarisiz "B'de ortak not oluşmadı: $(veri_degeri notlar)"
b_not="$(veri_degeri "notlar[0]['i']")"
editor_bekle "$w" b_editor

sunucu_bekle "s['odalar']['$oda']['kanallar'] == 2" 60 \
  || basarisiz "iki program da odanın canlı kanalına katılmadı: $(sunucu_ozeti)"
cizgi_aktarilir "$gecici/a/veri/notlar/$NOT_KIMLIGI.json" "$gecici/b/veri/notlar/$b_not.json" "$oda"

for b in b a; do
  sec "$b"
  kapat_ve_bekle "$w"
done
kalem_ogeleri_ayni "$gecici/a/veri/notlar/$NOT_KIMLIGI.json" "$gecici/b/veri/notlar/$b_not.json" \
  >/dev/null || basarisiz "kapanınca öğe kayboldu"
echo "tamam: A'nın kopyaladığı bağlantıyla B nota katıldı; A'da çizilen çizgi B'de"
