#!/usr/bin/env bash
# The notes list on a prepared data folder (ornek_veri.py): the cards show thumbnails, the
# damaged note file is kept aside and the entry with a bad id is not shown; the search narrows
# the list; renaming and deleting through a card's menu change "notlar.json"; Ctrl+N makes a new
# note and opens it in the editor; closing then writes the tool settings.
#   liste_testi.sh VELMOR PENCERE_KAPAT
# Positions follow the list's layout in a 1200 x 820 window: cards 227 points wide in five
# columns starting at (8, 85), rows 12 points apart.
set -u
velmor="$1"
pencere_kapat="$2"
. "$(dirname "$0")/ortak.sh"

araclar_gerekli Xvfb xdotool import convert dbus-run-session python3
xvfb_baslat
ornek_veri_kur 86400000   # the reminder is due tomorrow: the card shows it, no alert
bozuk_once="$(cat "$gecici/veri/notlar/n00000000000bozuk.json")"
program_baslat "$velmor"
w="$(pencere_bul)"
[ -n "$w" ] || basarisiz "pencere açılmadı; stderr: $(cat "$gecici/program.err")"

# Card slots, thumbnail areas: x y w h.
kart1="12 90 220 160"
kart2="252 90 220 160"
kart3="490 90 220 160"
satir2_kart3="500 345 200 140"
satir2_kart4="740 345 200 140"

# Thumbnails are made on workers; wait for the first card's picture item (green) to show.
resimli=""
son=$((SECONDS + 60))
while [ "$SECONDS" -le "$son" ]; do
  ekran_goruntusu "$w" liste
  if buyuk_mu "$(goruntu oran "$gecici/liste.png" $kart1 2F9E44)" 0.01; then resimli=1; break; fi
  sleep 0.25
done
[ -n "$resimli" ] || basarisiz "ilk kartın küçük resmi çizilmedi (liste.png)"
buyuk_mu "$(goruntu oran "$gecici/liste.png" $kart1 1971C2)" 0.003 \
  || basarisiz "ilk kartta mavi kalem çizgisi yok"
buyuk_mu "$(goruntu oran "$gecici/liste.png" $kart2 1E1E1E 40)" 0.01 \
  || basarisiz "ikinci kartta yazı yok"
# The damaged note shows its plain paper; its file is kept aside, byte for byte, and stays.
buyuk_mu "$(goruntu oran "$gecici/liste.png" $kart3 FFFDF7 4)" 0.8 \
  || basarisiz "bozuk notun kartı boş kâğıt değil"
[ "$(cat "$gecici/veri/notlar/n00000000000bozuk.json.bozuk" 2>/dev/null)" = "$bozuk_once" ] \
  || basarisiz "bozuk not dosyası bir kenara alınmadı"
[ "$(cat "$gecici/veri/notlar/n00000000000bozuk.json")" = "$bozuk_once" ] \
  || basarisiz "bozuk not dosyası değişti"
# Eight cards: the second row ends with its third card (the entry with a bad id is skipped).
buyuk_mu "$(goruntu oran "$gecici/liste.png" $satir2_kart3 FFFDF7 4)" 0.8 \
  || basarisiz "sekizinci kart yok"
buyuk_mu 0.05 "$(goruntu oran "$gecici/liste.png" $satir2_kart4 FFFDF7 4)" \
  || basarisiz "geçersiz kimlikli kayıt listede gösterildi"

# Search: "ortak" leaves only "Ortak plan" (its green rectangle) in the first slot.
xdotool mousemove --window "$w" 600 70 click 1
xdotool type --delay 50 ortak
ekran_bekle "$w" arama "<" 0.05 $kart2 FFFDF7 4 || basarisiz "arama listeyi daraltmadı"
buyuk_mu "$(goruntu oran "$gecici/arama.png" $kart1 2F9E44)" 0.02 \
  || basarisiz "arama 'Ortak plan' notunu ilk sıraya getirmedi"
xdotool key ctrl+a BackSpace
ekran_bekle "$w" arama_bos ">" 0.01 $kart2 1E1E1E 40 \
  || basarisiz "arama temizlenince liste geri gelmedi"

# Rename the first card ("Çizimler") through its menu: the second entry, 26 points apart.
xdotool mousemove --window "$w" 120 170 click 3
sleep 0.5
xdotool mousemove --window "$w" 160 214 click 1
sleep 0.7
xdotool key ctrl+a
xdotool type --delay 50 "Yeni ad"
xdotool key Return
veri_bekle 'kayit["n00000000000cizim"]["b"] == "Yeni ad"' \
  || basarisiz "yeniden adlandırma notlar.json'a yazılmadı"
# The program rewrote the index without the entry whose id may not become a file name.
veri_dogru_mu '"../ayarlar" not in kayit and len(kayit) == 8' \
  || basarisiz "notlar.json beklenmedik: $(cat "$gecici/veri/notlar/notlar.json")"

# Delete "Karalama" (second row, second card): the red "Sil" of its menu, then of the dialog.
xdotool mousemove --window "$w" 360 415 click 3
sleep 0.5
ekran_goruntusu "$w" menu
read -r x y g h <<<"$(goruntu kutu "$gecici/menu.png" 360 415 260 160 E03131 40)"
[ -n "${h:-}" ] || basarisiz "kart menüsünde 'Sil' bulunamadı (menu.png)"
xdotool mousemove --window "$w" $((x + g / 2)) $((y + h / 2)) click 1
sleep 0.7
ekran_goruntusu "$w" silme
read -r x y g h <<<"$(goruntu kutu "$gecici/silme.png" 380 250 440 320 E03131 40)"
[ -n "${h:-}" ] || basarisiz "silme onayında 'Sil' bulunamadı (silme.png)"
xdotool mousemove --window "$w" $((x + g / 2)) $((y + h / 2)) click 1
veri_bekle '"n00000000000duz01" not in kayit and len(kayit) == 7' \
  || basarisiz "silinen not notlar.json'da kaldı"
[ ! -e "$gecici/veri/notlar/n00000000000duz01.json" ] || basarisiz "silinen notun dosyası kaldı"
veri_dogru_mu '"silinen_notlar" not in ayarlar' \
  || basarisiz "oturum yokken silme kaydı tutuldu"

# Ctrl+N: a new entry "Not …" and the editor with its paper across the window.
xdotool key ctrl+n
veri_bekle 'any(k["b"].startswith("Not ") for k in notlar)' \
  || basarisiz "Ctrl+N yeni not oluşturmadı"
editor_bekle "$w"

kapat_ve_bekle "$w"
veri_dogru_mu 'ayarlar.get("arac", "").startswith("KALEM|")' \
  || basarisiz "kapanışta araç ayarları yazılmadı"
echo "tamam: küçük resimler, arama, yeniden adlandırma, silme, yeni not, kapanış"
