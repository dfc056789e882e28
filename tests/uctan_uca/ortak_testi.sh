#!/usr/bin/env bash
# Live drawing together between two computers: two programs, each on a data folder and an X
# display of its own, signed in to two accounts, hold the same shared note (same room id and room
# key), whose room the fake server knows. Both join the room's live channel; a stroke drawn on
# computer A then shows on computer B's screen where A shows it, and lands in B's note file with
# A's item id and points, while the server's room holds the item.
#   ortak_testi.sh VELMOR PENCERE_KAPAT SAHTE_SUNUCU_CALISTIR XDG_OPEN_KLASORU
# Positions follow the list and the editor in a 1200 x 820 window (see editor_testi.sh).
set -u
velmor="$1"
pencere_kapat="$2"
sahte_sunucu="$3"
. "$(dirname "$0")/ortak.sh"
. "$(dirname "$0")/iki_bilgisayar.sh"

araclar_gerekli Xvfb xdotool import convert dbus-run-session python3 basenc

NOT_KIMLIGI="n00000000ortakcizim"
# A new room as the program makes one: 20 digits and lower-case letters, 32 random bytes.
oda="$(tr -dc 'a-z0-9' </dev/urandom | head -c 20)"
oda_anahtari="$(head -c 32 /dev/urandom | basenc --base64url | tr -d '=\n')"

sahte_sunucu_baslat --hesap a@ornek.com --hesap b@ornek.com \
  --oda "$oda" "$oda_anahtari" a@ornek.com
export VELMOR_TEST_SUNUCU="$adres"

# The data folders of computers a and b: each signed in with its account (the server's output
# lines 2 and 3), holding the shared note as its only note; a's account made the room.
python3 - "$gecici" "$NOT_KIMLIGI" "$oda" "$oda_anahtari" "$(($(date +%s) * 1000))" <<'PY' \
  || basarisiz "veri klasörleri kurulamadı"
import json, os, sys
gecici, not_kimligi, oda, anahtar, simdi = sys.argv[1:]
with open(os.path.join(gecici, "sunucu.out"), encoding="utf-8") as f:
    hesaplar = [satir.split() for satir in f.read().splitlines()[1:3]]
def yaz(yol, deger):
    with open(yol, "w", encoding="utf-8") as f:
        json.dump(deger, f, ensure_ascii=False)
g = int(simdi)
for ad, (jeton, kimlik), sahip in zip("ab", hesaplar, (True, False)):
    veri = os.path.join(gecici, ad, "veri")
    os.makedirs(os.path.join(veri, "notlar"), exist_ok=True)
    yaz(os.path.join(veri, "ayarlar.json"),
        {"hesap_jeton": jeton, "hesap_kimlik": kimlik, "hesap_eposta": ad + "@ornek.com"})
    yaz(os.path.join(veri, "notlar", "notlar.json"),
        [{"i": not_kimligi, "b": "Birlikte çizim", "o": g, "g": g, "m": g, "h": 0, "t": "YOK",
          "z": "CIZGILI", "oda": oda, "k": anahtar, "p": "b", "sh": sahip}])
    yaz(os.path.join(veri, "notlar", not_kimligi + ".json"), {"kirli": [], "ogeler": [], "seq": 0})
PY

# Opens the note from its card, the only one of the list.
notu_ac() {
  sec "$1"
  liste_bekle "$w" "$1_liste"
  xdotool mousemove --window "$w" 120 170 click 1
  editor_bekle "$w" "$1_editor"
}

baslat a
baslat b
notu_ac a
notu_ac b

odada="s['odalar']['$oda']"
sunucu_bekle "$odada['kanallar'] == 2" 60 \
  || basarisiz "iki program da odanın canlı kanalına katılmadı: $(sunucu_ozeti)"

a_dosya="$gecici/a/veri/notlar/$NOT_KIMLIGI.json"
b_dosya="$gecici/b/veri/notlar/$NOT_KIMLIGI.json"
cizgi_aktarilir "$a_dosya" "$b_dosya" "$oda"

for b in b a; do
  sec "$b"
  kapat_ve_bekle "$w"
done
kalem_ogeleri_ayni "$a_dosya" "$b_dosya" >/dev/null \
  || basarisiz "kapanınca öğe kayboldu: $(kalem_ogeleri_ayni "$a_dosya" "$b_dosya")"
echo "tamam: A'da çizilen çizgi B'nin ekranında aynı yerde ve not dosyasında"
