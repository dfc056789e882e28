#!/usr/bin/env bash
# One program per data folder. With the program running, a second start of it on the same data
# folder with a shared-note link hands the link over and ends with status 0: there is still one
# window, and it shows the join window with the link in its field ("Katıl" enabled). A start
# without a link ends with status 1 after saying in a message box (and on stderr) that Velmor
# already runs. With the first program stopped (SIGSTOP), a start with a link says after its wait
# that the link did not reach it, and when the first runs again the link does not open there.
# After the first program is killed with SIGKILL, a start goes ahead, and a normal close leaves
# no lock or socket file behind. On a folder that cannot be locked, a start says so in a message
# box before its window opens, and then runs; on one where nothing can be written, the start also
# says that notes cannot be saved there, and a new note then opens nothing.
#   tek_program_testi.sh VELMOR PENCERE_KAPAT
# Positions follow the join window in a 1200 x 820 window.
set -u
velmor="$1"
pencere_kapat="$2"
. "$(dirname "$0")/ortak.sh"
. "$(dirname "$0")/hesap_adimlari.sh"

araclar_gerekli Xvfb xdotool import convert dbus-run-session python3 pgrep

BAGLANTI="https://velmor.example/#AbCdEfGhIjKlMnOpQrSt.AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8"

# The program's own process under dbus-run-session $1.
velmor_sureci() {
  local cocuk
  for cocuk in $(pgrep -P "$1"); do
    [ "$(readlink -f "/proc/$cocuk/exe")" = "$(readlink -f "$velmor")" ] && echo "$cocuk"
  done
}

# The number of visible windows titled "Velmor".
pencere_sayisi() { xdotool search --onlyvisible --name '^Velmor$' 2>/dev/null | wc -l; }

# A further start on the same data folder, in the background; its pid in `ek_pid`, its output in
# $gecici/$1.out and .err.
ek_baslat() {
  local ad="$1"
  shift
  HOME="$ev" VELMOR_KLASOR="$veri" LIBGL_ALWAYS_SOFTWARE=1 TZ='<+03>-3' \
    "$velmor" "$@" >"$gecici/$ad.out" 2>"$gecici/$ad.err" &
  ek_pid=$!
}

# Waits up to 60 s for the process $1 to end; its status in `ek_durum`.
ek_bekle() {
  local son=$((SECONDS + 60))
  while kill -0 "$1" 2>/dev/null; do
    [ "$SECONDS" -le "$son" ] || { kill -KILL "$1"; basarisiz "ikinci başlatma bitmedi ($2)"; }
    sleep 0.1
  done
  wait "$1"
  ek_durum=$?
}

xvfb_baslat
program_baslat "$velmor"
w="$(pencere_bul)" || basarisiz "pencere açılmadı; stderr: $(cat "$cikti.err")"
liste_bekle "$w"
ilk_pid="$program_pid"

# The first visible window of process $1 within $2 seconds, printed; fails when none came. GTK
# gives a message box only _NET_WM_NAME (a title outside Latin-1), which `xdotool search --name`
# does not read: the box is found as the visible window of its process. With $3, the first named
# $3 (the main window once the box is closed).
kutu_bekle() {
  local son=$((SECONDS + $2)) k ad=()
  [ -n "${3:-}" ] && ad=(--name "^$3\$")
  while [ "$SECONDS" -le "$son" ]; do
    k="$(xdotool search --onlyvisible --pid "$1" "${ad[@]}" 2>/dev/null | head -n 1)"
    [ -n "$k" ] && { echo "$k"; return 0; }
    sleep 0.2
  done
  return 1
}

# [A second start with a link]
ek_baslat baglantili "$BAGLANTI"
ek_bekle "$ek_pid" baglantili
[ "$ek_durum" -eq 0 ] \
  || basarisiz "bağlantılı ikinci başlatmanın durumu $ek_durum; stderr: $(cat "$gecici/baglantili.err")"
[ "$(pencere_sayisi)" -eq 1 ] || basarisiz "pencere sayısı $(pencere_sayisi), beklenen 1"
modal_bekle "$w"
dugme_bekle 380 459 katilma  # "Katıl" enabled: the field holds the link
xdotool key Escape
modal_kapandi_bekle "katılma penceresi"

# [A second start without a link]
ek_baslat baglantisiz
kutu="$(kutu_bekle "$ek_pid" 20)" || true
[ -n "$kutu" ] || basarisiz "ileti kutusu görünmedi; stderr: $(cat "$gecici/baglantisiz.err")"
[ "$(xdotool getwindowname "$kutu")" = "Velmor zaten açık" ] \
  || basarisiz "ileti kutusunun başlığı: $(xdotool getwindowname "$kutu")"
ekran_goruntusu "$kutu" zaten_acik
[ "$(pencere_sayisi)" -eq 1 ] || basarisiz "pencere sayısı $(pencere_sayisi), beklenen 1"
"$pencere_kapat" "$kutu" || basarisiz "ileti kutusu kapatılamadı"
ek_bekle "$ek_pid" baglantisiz
[ "$ek_durum" -ne 0 ] || basarisiz "bağlantısız ikinci başlatma 0 ile bitti"
grep -q "Velmor bu veri klasörüyle zaten çalışıyor" "$gecici/baglantisiz.err" \
  || basarisiz "stderr'de ileti yok: $(cat "$gecici/baglantisiz.err")"

# [The first is stopped; a start with a link is told the link did not reach it, and the link does
# not open when the first answers again]
velmor_pid="$(velmor_sureci "$ilk_pid")"
[ -n "$velmor_pid" ] || basarisiz "ilk programın süreci bulunamadı"
kill -STOP "$velmor_pid"
ek_baslat durdurulmus "$BAGLANTI"
kutu="$(kutu_bekle "$ek_pid" 40)" || true
kill -CONT "$velmor_pid"
[ -n "$kutu" ] || basarisiz "durdurulmuş programa başlatmada ileti kutusu görünmedi"
ekran_goruntusu "$kutu" iletilemedi
"$pencere_kapat" "$kutu" || basarisiz "ileti kutusu kapatılamadı"
ek_bekle "$ek_pid" durdurulmus
[ "$ek_durum" -ne 0 ] || basarisiz "iletilemeyen bağlantıyla başlatma 0 ile bitti"
grep -q "Bağlantı ona iletilemedi" "$gecici/durdurulmus.err" \
  || basarisiz "stderr'de iletilemedi yok: $(cat "$gecici/durdurulmus.err")"
sleep 3
ekran_goruntusu "$w" uyanmis
oran="$(goruntu oran "$gecici/uyanmis.png" 1000 620 150 100 F0F0F0 4)"
buyuk_mu "$oran" 0.9 || basarisiz "uyanan program iletilemedi denen bağlantıyı açtı (uyanmis.png)"

# [The first is killed; a start goes ahead]
kill -KILL "$velmor_pid"
program_durdur "$ilk_pid"
for _ in $(seq 50); do
  [ "$(pencere_sayisi)" -eq 0 ] && break
  sleep 0.1
done
[ -e "$veri/velmor.kilit" ] || basarisiz "öldürülen program kilit dosyası bırakmadı (deneme geçersiz)"
program_baslat "$velmor"
w="$(pencere_bul)" || basarisiz "öldürmeden sonra pencere açılmadı; stderr: $(cat "$cikti.err")"
liste_bekle "$w" liste_sonra
kapat_ve_bekle "$w"
[ "$(cd "$veri" && find . -mindepth 1)" = "./notlar" ] \
  || basarisiz "kapanıştan sonra veri klasöründe kalan: $(cd "$veri" && find . -mindepth 1)"

# [A folder that cannot be locked (a folder stands where the lock file goes): the start says so in
# a box before its window opens, then runs]
kilitsiz="$gecici/kilitsiz"
mkdir -p "$kilitsiz/$(basename "$veri")/velmor.kilit"
HOME="$ev" VELMOR_KLASOR="$kilitsiz/$(basename "$veri")" LIBGL_ALWAYS_SOFTWARE=1 \
  "$velmor" >"$gecici/kilitsiz.out" 2>"$gecici/kilitsiz.err" &
ek_pid=$!
kutu="$(kutu_bekle "$ek_pid" 20)" || true
[ -n "$kutu" ] || basarisiz "kilitlenemeyen klasörde pencere görünmedi; stderr: $(cat "$gecici/kilitsiz.err")"
xdotool getwindowname "$kutu" | grep -q "kilitlenemedi" \
  || basarisiz "kilitlenemeyen klasörde ilk pencere ileti kutusu değil: $(xdotool getwindowname "$kutu")"
ekran_goruntusu "$kutu" kilitsiz
"$pencere_kapat" "$kutu" || basarisiz "ileti kutusu kapatılamadı"
ana="$(kutu_bekle "$ek_pid" 30 Velmor)" || true
[ -n "$ana" ] || basarisiz "kutudan sonra pencere açılmadı; stderr: $(cat "$gecici/kilitsiz.err")"
"$pencere_kapat" "$ana" || basarisiz "pencere kapatılamadı"
ek_bekle "$ek_pid" kilitsiz
[ "$ek_durum" -eq 0 ] || basarisiz "kilitsiz çalışma $ek_durum ile bitti"
# [A data folder where nothing can be written (under /proc): the start says that notes cannot be
# saved there, and why; the window opens, and Ctrl+N leaves it on the list]
HOME="$ev" VELMOR_KLASOR=/proc/self/velmor LIBGL_ALWAYS_SOFTWARE=1 \
  "$velmor" >"$gecici/yazilamaz.out" 2>"$gecici/yazilamaz.err" &
ek_pid=$!
kutu="$(kutu_bekle "$ek_pid" 20)" || true
[ -n "$kutu" ] || basarisiz "yazılamayan klasörde pencere görünmedi; stderr: $(cat "$gecici/yazilamaz.err")"
xdotool getwindowname "$kutu" | grep -q "kilitlenemedi" \
  || basarisiz "yazılamayan klasörde ilk pencere ileti kutusu değil: $(xdotool getwindowname "$kutu")"
grep -q "notlar bu klasöre kaydedilemiyor" "$gecici/yazilamaz.err" \
  || basarisiz "yazılamayan klasör söylenmedi; stderr: $(cat "$gecici/yazilamaz.err")"
ekran_goruntusu "$kutu" yazilamaz
"$pencere_kapat" "$kutu" || basarisiz "ileti kutusu kapatılamadı"
ana="$(kutu_bekle "$ek_pid" 30 Velmor)" || true
[ -n "$ana" ] || basarisiz "yazılamayan klasörde pencere açılmadı; stderr: $(cat "$gecici/yazilamaz.err")"
liste_bekle "$ana" yazilamaz_liste
xdotool windowactivate --sync "$ana" 2>/dev/null || xdotool windowfocus "$ana"
xdotool key --window "$ana" ctrl+n
sleep 2
liste_bekle "$ana" yazilamaz_ctrl_n
"$pencere_kapat" "$ana" || basarisiz "pencere kapatılamadı"
ek_bekle "$ek_pid" yazilamaz
[ "$ek_durum" -eq 0 ] || basarisiz "yazılamayan klasörde çalışma $ek_durum ile bitti"
echo "tamam: bağlantı çalışan programa geçti, bağlantısız başlatma uyarıp 1 ile bitti, durdurulan programa iletilemeyen bağlantı sonradan açılmadı, öldürmeden sonra başlatma sürdü, kilitlenemeyen klasör söylendi, yazılamayan klasör başlangıçta söylendi"
