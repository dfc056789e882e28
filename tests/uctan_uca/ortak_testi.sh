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

# Each computer has its own display, program and window; `sec` makes one of them current.
declare -A ekranlar pidler pencereler
baslat() {
  bilgisayar "$1"
  xvfb_baslat
  ekranlar[$1]="$DISPLAY"
  program_baslat "$velmor"
  pidler[$1]="$program_pid"
  local pencere
  pencere="$(pencere_bul)"
  [ -n "$pencere" ] || basarisiz "$1: pencere açılmadı; stderr: $(cat "$cikti.err")"
  pencereler[$1]="$pencere"
}
sec() {
  bilgisayar "$1"
  export DISPLAY="${ekranlar[$1]}"
  program_pid="${pidler[$1]}"
  w="${pencereler[$1]}"
}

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
sunucu_bekle "$odada['kanallar'] == 2" 40 \
  || basarisiz "iki program da odanın canlı kanalına katılmadı: $(sunucu_ozeti)"

# The stroke is checked in this part of the canvas, which leaves out its right end: the other
# side's cursor of A shows where A's pointer was last, and A's own pen preview follows it.
bolge="150 200 220 100"
murekkep="1E1E1E 40"
buyuk_mu 0.001 "$(goruntu oran "$gecici/b_editor.png" $bolge $murekkep)" \
  || basarisiz "B'nin tuvalinde çizimden önce mürekkep var (b_editor.png)"

sec a
kalem_ciz "$w" "200 250" "240 270" "280 250" "320 230" "360 250" "400 270"
sleep 0.1
xdotool mousemove --window "$w" 900 550
ekran_bekle "$w" a_cizgi ">" 0.01 $bolge $murekkep || basarisiz "A'da çizgi görünmedi (a_cizgi.png)"
a_kutu="$(goruntu kutu "$gecici/a_cizgi.png" $bolge $murekkep)"

# True when the boxes "x y g y" $1 and $2 differ by at most 2 pixels in every number.
ayni_kutu() {
  local a b i
  read -ra a <<<"$1"
  read -ra b <<<"$2"
  [ ${#a[@]} -eq 4 ] && [ ${#b[@]} -eq 4 ] || return 1
  for i in 0 1 2 3; do
    [ $((a[i] - b[i])) -le 2 ] && [ $((b[i] - a[i])) -le 2 ] || return 1
  done
}

# B shows the ink where A does (the same default view of an empty note in both).
sec b
b_kutu=""
son=$((SECONDS + 30))
while [ "$SECONDS" -le "$son" ]; do
  ekran_goruntusu "$w" b_cizgi
  b_kutu="$(goruntu kutu "$gecici/b_cizgi.png" $bolge $murekkep)"
  ayni_kutu "$a_kutu" "$b_kutu" && break
  sleep 0.25
done
ayni_kutu "$a_kutu" "$b_kutu" \
  || basarisiz "B'de çizgi A'daki yerinde görünmedi: A $a_kutu, B '$b_kutu' (b_cizgi.png)"

# A's note file holds one pen item and B's the same item (id and points): exits 0 and prints the
# item's id, else prints what the files hold.
kalem_ogeleri_ayni() {
  python3 - "$gecici/a/veri/notlar/$NOT_KIMLIGI.json" "$gecici/b/veri/notlar/$NOT_KIMLIGI.json" <<'PY'
import json, sys
def kalemler(yol):
    try:
        with open(yol, encoding="utf-8") as f:
            ogeler = json.load(f)["ogeler"]
    except (OSError, ValueError, KeyError, TypeError):
        return None
    return [(o.get("i"), o.get("p")) for o in ogeler
            if isinstance(o, dict) and o.get("t") == "k" and o.get("s", 0) != 1]
a, b = kalemler(sys.argv[1]), kalemler(sys.argv[2])
if a is not None and len(a) == 1 and a == b:
    print(a[0][0])
    sys.exit(0)
print(f"A: {a}; B: {b}")
sys.exit(1)
PY
}

# A autosaves its stroke; B saves the stroke it received while it is open.
son=$((SECONDS + 30))
until oge_kimligi="$(kalem_ogeleri_ayni)"; do
  [ "$SECONDS" -le "$son" ] || basarisiz "not dosyalarında aynı kalem öğesi yok: $oge_kimligi"
  sleep 0.25
done
sunucu_bekle "list($odada['ogeler']) == ['$oge_kimligi']" 10 \
  || basarisiz "sunucunun odası öğeyi tutmuyor: $(sunucu_ozeti)"

for b in b a; do
  sec "$b"
  kapat_ve_bekle "$w"
done
kalem_ogeleri_ayni >/dev/null || basarisiz "kapanınca öğe kayboldu: $(kalem_ogeleri_ayni)"
echo "tamam: A'da çizilen çizgi B'nin ekranında aynı yerde ve not dosyasında"
