#!/usr/bin/env bash
# A member taken off a shared note open only to invited Google accounts: two programs, each on a
# data folder and an X display of its own, signed in to accounts a and b, hold the same shared
# note; a's account owns its room and has invited b's, so the room admits only those two. Both
# join the live channel and a stroke drawn on A reaches B. Then the owner takes b off the room's
# members. B's window says so at once (a toast over the canvas), B's program records that the
# room turned its account away and leaves the live channel, and a stroke B draws afterwards stays
# in B's note file as unsent: it reaches neither the room nor A, and is still there after B
# closes.
#   uye_cikarma_testi.sh VELMOR PENCERE_KAPAT SAHTE_SUNUCU_CALISTIR XDG_OPEN_KLASORU
# Positions follow the list and the editor in a 1200 x 820 window (see editor_testi.sh).
set -u
velmor="$1"
pencere_kapat="$2"
sahte_sunucu="$3"
. "$(dirname "$0")/ortak.sh"
. "$(dirname "$0")/iki_bilgisayar.sh"

araclar_gerekli Xvfb xdotool import convert dbus-run-session python3 basenc

NOT_KIMLIGI="n00000000uyecikarma"
oda="$(tr -dc 'a-z0-9' </dev/urandom | head -c 20)"
oda_anahtari="$(head -c 32 /dev/urandom | basenc --base64url | tr -d '=\n')"

sahte_sunucu_baslat --hesap a@ornek.com --hesap b@ornek.com \
  --oda "$oda" "$oda_anahtari" a@ornek.com
export VELMOR_TEST_SUNUCU="$adres"

# The owner's account request $1 about the room, with the JSON fields $2, as the sharing window
# sends it (the access value is SHA-256 of "velmor/yetki" and the room key). Prints the reply.
sahip_istegi() {
  python3 - "$adres" "$gecici" "$oda" "$oda_anahtari" "$1" "$2" <<'PY'
import base64, hashlib, json, os, sys, urllib.request
adres, gecici, oda, anahtar, islem, alanlar = sys.argv[1:]
with open(os.path.join(gecici, "sunucu.out"), encoding="utf-8") as f:
    jeton = f.read().splitlines()[1].split()[0]
ham = base64.urlsafe_b64decode(anahtar + "=" * (-len(anahtar) % 4))
govde = {"islem": islem, "jeton": jeton, "oda": oda,
         "yetki": hashlib.sha256(b"velmor/yetki" + ham).hexdigest()}
govde.update(json.loads(alanlar))
istek = urllib.request.Request(adres + "/api/hesap", data=json.dumps(govde).encode(),
                               headers={"Content-Type": "application/json; charset=utf-8"})
with urllib.request.urlopen(istek, timeout=10) as yanit:
    print(yanit.status, yanit.read().decode())
PY
}

# The data folders: each signed in with its account (the server's output lines 2 and 3), holding
# the shared note in mode "h" (invited only) as its only note; a's account made the room.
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
        [{"i": not_kimligi, "b": "Davetlilerle çizim", "o": g, "g": g, "m": g, "h": 0,
          "t": "YOK", "z": "CIZGILI", "oda": oda, "k": anahtar, "p": "h", "sh": sahip}])
    yaz(os.path.join(veri, "notlar", not_kimligi + ".json"), {"kirli": [], "ogeler": [], "seq": 0})
PY

# The owner invites b by e-mail (no key published yet: the invitation waits, but b is a member
# and the room now admits only a and b).
yanit="$(sahip_istegi davet '{"eposta": "b@ornek.com"}')" \
  || basarisiz "davet gönderilemedi: $yanit"
[[ "$yanit" == 200* ]] || basarisiz "davet reddedildi: $yanit"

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
ilk_oge="$(kalem_ogeleri_ayni "$a_dosya" "$b_dosya")"

# [The owner takes b off the room]
yanit="$(sahip_istegi uye_cikar '{"eposta": "b@ornek.com"}')" \
  || basarisiz "üye çıkarılamadı: $yanit"
[[ "$yanit" == 200* ]] || basarisiz "üye çıkarma reddedildi: $yanit"

# B's window says so: its toast darkens the paper above the lower edge, where nothing else is.
sec b
EKRAN_SURESI=20 ekran_bekle "$w" b_erisim_yok "<" 0.8 450 600 300 60 FFFDF7 4 \
  || basarisiz "B'de erişimin bittiği söylenmedi (b_erisim_yok.png)"
bilgisayar b
veri_bekle "ayarlar.get('erisimsiz_odalar', {}).get('$oda') == '$(sed -n 3p "$gecici/sunucu.out" | cut -d' ' -f2)'" 60 \
  || basarisiz "B odanın erişimi kestiğini kaydetmedi: $(veri_degeri ayarlar)"
sunucu_bekle "$odada['kanallar'] == 1" 60 \
  || basarisiz "B odanın canlı kanalından çıkmadı: $(sunucu_ozeti)"

# [B draws on: the stroke stays in B's note file, unsent]
sec b
kalem_ciz "$w" "200 450" "260 480" "320 450" "380 420"
sleep 0.1
xdotool mousemove --window "$w" 900 550
yeni_dolu_mu="import json; d = json.load(open('$b_dosya')); y = [o['i'] for o in d['ogeler'] if o.get('t') == 'k' and o['i'] != '$ilk_oge']; print(len(y) == 1 and y[0] in d['kirli'] and y[0])"
son=$((SECONDS + 60))
yeni_oge="False"
while [ "$SECONDS" -le "$son" ]; do
  yeni_oge="$(python3 -c "$yeni_dolu_mu" 2>/dev/null)"
  [ -n "$yeni_oge" ] && [ "$yeni_oge" != "False" ] && break
  sleep 0.25
done
[ -n "$yeni_oge" ] && [ "$yeni_oge" != "False" ] \
  || basarisiz "B'nin yeni çizgisi not dosyasında gönderilmemiş olarak yok: $(cat "$b_dosya")"
sleep 2
sunucu_bekle "list($odada['ogeler']) == ['$ilk_oge']" 60 \
  || basarisiz "B'nin çizgisi odaya gitti: $(sunucu_ozeti)"

for b in b a; do
  sec "$b"
  kapat_ve_bekle "$w"
done
python3 -c "$yeni_dolu_mu" | grep -qx "$yeni_oge" \
  || basarisiz "B kapanınca yeni çizgi not dosyasında değil: $(cat "$b_dosya")"
grep -q "$yeni_oge" "$a_dosya" && basarisiz "B'nin çizgisi A'ya ulaştı"
echo "tamam: üyelikten çıkarılan B'ye erişimin bittiği söylendi; sonraki çizgisi kendi not dosyasında"
