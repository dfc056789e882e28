# Shared part of the end-to-end scripts (sourced). Starts Xvfb displays, the program and the fake
# server, and stops everything started here when the script ends, on success or failure.

atla() {  # skip the test with a reason
  echo "ATLANDI: $*"
  exit 77
}

basarisiz() {
  echo "HATA: $*" >&2
  exit 1
}

araclar_gerekli() {
  local eksik=()
  for a in "$@"; do command -v "$a" >/dev/null 2>&1 || eksik+=("$a"); done
  [ ${#eksik[@]} -eq 0 ] \
    || atla "eksik araçlar: ${eksik[*]} (Debian: xvfb x11-utils xdotool imagemagick dbus python3)"
}

gecici="$(mktemp -d)"
xvfb_pidleri=()
program_pid=""   # dbus-run-session wrapping the program last started
programlar=()    # every program started (its dbus-run-session), stopped at the end
sunucu_pid=""    # the fake server, when the script started it

# The data folder, home and output files (.out, .err) of the next program_baslat, and the data
# folder veri_dogru_mu reads. A script that runs several programs (several computers) changes
# them between the programs.
veri="$gecici/veri"
ev="$gecici/ev"
cikti="$gecici/program"

# Makes computer $1 the one the next program_baslat and veri_dogru_mu use: its data folder, home
# and output files under $gecici/$1.
bilgisayar() {
  veri="$gecici/$1/veri"
  ev="$gecici/$1/ev"
  cikti="$gecici/$1/program"
  mkdir -p "$veri" "$ev"
}

# Ends one program started by program_baslat: the program itself first, so that
# dbus-run-session then stops its bus and exits.
program_durdur() {
  # Only a child this shell has not waited for yet: a pid already waited for may be reused.
  jobs -p | grep -qx "$1" && kill -0 "$1" 2>/dev/null || return 0
  pkill -TERM -P "$1" 2>/dev/null
  sleep 0.5
  pkill -KILL -P "$1" 2>/dev/null
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

temizle() {
  local pid
  for pid in "${programlar[@]}"; do program_durdur "$pid"; done
  sunucu_durdur
  for pid in "${xvfb_pidleri[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$gecici"
}
trap temizle EXIT

# Starts one more Xvfb (screen 1280 x 900, or $EKRAN as WxHxD) on a display number it picks
# itself and points DISPLAY at it.
xvfb_baslat() {
  local n=${#xvfb_pidleri[@]} xvfb_pid
  exec {ekran_fd}>"$gecici/ekran$n"
  # -noreset: by default the server resets whenever its last client leaves, and a client that
  # connects meanwhile is turned away. A short-lived client (an xdotool search) leaving before the
  # starting program connects made the program end with SDL's "x11,wayland not available".
  Xvfb -displayfd "$ekran_fd" -screen 0 "${EKRAN:-1280x900x24}" -nolisten tcp -nolisten unix -noreset \
    >"$gecici/xvfb$n.log" 2>&1 &
  xvfb_pid=$!
  xvfb_pidleri+=("$xvfb_pid")
  exec {ekran_fd}>&-
  for _ in $(seq 600); do
    [ -s "$gecici/ekran$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || atla "Xvfb başlamadı: $(tail -n 3 "$gecici/xvfb$n.log")"
    sleep 0.1
  done
  [ -s "$gecici/ekran$n" ] || basarisiz "Xvfb ekran numarası vermedi"
  export DISPLAY=":$(head -n 1 "$gecici/ekran$n")"
}

# Starts the program inside its own D-Bus session, on the data folder $veri and the home $ev
# (both made when missing).
program_baslat() {
  mkdir -p "$veri" "$ev"
  HOME="$ev" VELMOR_KLASOR="$veri" LIBGL_ALWAYS_SOFTWARE=1 TZ='<+03>-3' \
    dbus-run-session -- "$@" >"$cikti.out" 2>"$cikti.err" &
  program_pid=$!
  programlar+=("$program_pid")
}

# [the fake server]
# Starts sahte_sunucu_calistir ($sahte_sunucu) with the options given and sets `adres` to its
# base address; the lines it prints after the address (one per account asked for) are in
# $gecici/sunucu.out from line 2.
sahte_sunucu_baslat() {
  "$sahte_sunucu" "$@" >"$gecici/sunucu.out" 2>"$gecici/sunucu.err" &
  sunucu_pid=$!
  local satir=$((1 + $(printf '%s\n' "$@" | grep -c '^--hesap$')))
  for _ in $(seq 600); do
    [ "$(wc -l <"$gecici/sunucu.out")" -ge "$satir" ] && break
    kill -0 "$sunucu_pid" 2>/dev/null || break
    sleep 0.1
  done
  adres="$(head -n 1 "$gecici/sunucu.out")"
  [[ "$adres" == http://127.0.0.1:* ]] \
    || basarisiz "sahte sunucu adres vermedi: $adres $(cat "$gecici/sunucu.err")"
  [ "$(wc -l <"$gecici/sunucu.out")" -ge "$satir" ] || basarisiz "sahte sunucu hesapları açmadı"
}

# Stops the fake server; its last line in $gecici/sunucu.out is then its final summary.
sunucu_durdur() {
  [ -n "$sunucu_pid" ] || return 0
  kill -TERM "$sunucu_pid" 2>/dev/null
  wait "$sunucu_pid" 2>/dev/null
  sunucu_pid=""
}

# Prints the running fake server's summary line (see sahte_sunucu_calistir.cpp) as it is now.
sunucu_ozeti() {
  local once
  once="$(wc -l <"$gecici/sunucu.out")"
  kill -USR1 "$sunucu_pid" 2>/dev/null || basarisiz "sahte sunucu çalışmıyor"
  for _ in $(seq 1200); do
    if [ "$(wc -l <"$gecici/sunucu.out")" -gt "$once" ]; then
      tail -n 1 "$gecici/sunucu.out"
      return 0
    fi
    sleep 0.05
  done
  basarisiz "sahte sunucu özet vermedi"
}

# Waits up to $2 seconds for the Python expression $1 over `s`, the fake server's summary, to
# be true.
sunucu_bekle() {
  local son=$((SECONDS + $2))
  while [ "$SECONDS" -le "$son" ]; do
    python3 -c 'import json, sys
s = json.loads(sys.argv[1])
sys.exit(0 if eval(sys.argv[2]) else 1)' "$(sunucu_ozeti)" "$1" 2>/dev/null && return 0
    sleep 0.3
  done
  return 1
}

# The window id of the visible window titled $1 ("Velmor" when not given), waiting up to 60 s (a
# deadline: a program starting on a loaded machine can be that slow).
# Each look is a search of its own, so a search that ends early (xdotool ends at once when it
# cannot connect) is tried again until the time is up. On a timeout xdotool's last message goes
# to stderr.
pencere_bul() {
  local ad="${1:-Velmor}" son=$((SECONDS + 60)) pencere
  while [ "$SECONDS" -le "$son" ]; do
    pencere="$(xdotool search --onlyvisible --name "^$ad\$" 2>"$gecici/pencere_bul.err" \
      | head -n 1)"
    [ -n "$pencere" ] && { echo "$pencere"; return 0; }
    sleep 0.2
  done
  echo "pencere_bul: '$ad' yok; xdotool: $(head -c 300 "$gecici/pencere_bul.err")" >&2
  return 1
}

betikler="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The prepared data folder (see ornek_veri.py); $1: the reminder's time from now in ms.
ornek_veri_kur() {
  python3 "$betikler/ornek_veri.py" "$gecici/veri" "$(($(date +%s) * 1000))" "$1" \
    || basarisiz "örnek veri kurulamadı"
}

# A screenshot of window $1 as $gecici/$2.png, also copied to $VELMOR_UCTAN_CIKTI when set, so a
# person can look at it after the run.
ekran_goruntusu() {
  import -window "$1" "$gecici/$2.png" 2>/dev/null || basarisiz "ekran görüntüsü alınamadı: $2"
  if [ -n "${VELMOR_UCTAN_CIKTI:-}" ]; then
    cp "$gecici/$2.png" "$VELMOR_UCTAN_CIKTI/" 2>/dev/null
  fi
}

# goruntu.py with its arguments (oran/kutu RESIM X Y G Y RRGGBB [PAY]).
goruntu() { python3 "$betikler/goruntu.py" "$@"; }

# True when the number $1 is larger than $2.
buyuk_mu() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# Waits up to $EKRAN_SURESI seconds (default 60, a deadline: a loaded machine can be that slow)
# for a screen condition on window $1: screenshots
# are taken as $gecici/$2.png until the share of the pixels of rectangle X Y G Y that lie within
# PAY (default 24) of colour RRGGBB is above (">") or below ("<") the share $4.
#   ekran_bekle W AD ">" 0.8 X Y G Y RRGGBB [PAY]
ekran_bekle() {
  local w="$1" ad="$2" yon="$3" pay_orani="$4"
  shift 4
  local son=$((SECONDS + ${EKRAN_SURESI:-60})) oran
  while [ "$SECONDS" -le "$son" ]; do
    ekran_goruntusu "$w" "$ad"
    oran="$(goruntu oran "$gecici/$ad.png" "$@")"
    if [ "$yon" = ">" ]; then buyuk_mu "$oran" "$pay_orani" && return 0
    else buyuk_mu "$pay_orani" "$oran" && return 0; fi
    sleep 0.2
  done
  return 1
}

# ekran_bekle for a control of the open dialog, given where it lies while the dialog is centred
# in the window: each screenshot's rectangle is moved down by that screenshot's dialog shift
# (goruntu.py kayma), which is left in `kayma` for the clicks that follow (pencerede_tikla).
#   pencere_bekle W AD ">" 0.8 X Y G Y RRGGBB [PAY]
kayma=0
pencere_bekle() {
  local w="$1" ad="$2" yon="$3" pay_orani="$4" x="$5" y="$6"
  shift 6
  local son=$((SECONDS + ${EKRAN_SURESI:-60})) oran
  while [ "$SECONDS" -le "$son" ]; do
    ekran_goruntusu "$w" "$ad"
    kayma="$(goruntu kayma "$gecici/$ad.png")"
    oran="$(goruntu oran "$gecici/$ad.png" "$x" "$((y + kayma))" "$@")"
    if [ "$yon" = ">" ]; then buyuk_mu "$oran" "$pay_orani" && return 0
    else buyuk_mu "$pay_orani" "$oran" && return 0; fi
    sleep 0.2
  done
  return 1
}

# A click in window $1 on the dialog control laid out at $2 $3 while the dialog is centred, moved
# by the shift the last pencere_bekle measured.
pencerede_tikla() { xdotool mousemove --window "$1" "$2" "$(($3 + kayma))" click 1; }

# The notes list has drawn its first frame: its grey background fills the lower right. $2 names
# the screenshot (default liste_ilk).
liste_bekle() {
  ekran_bekle "$1" "${2:-liste_ilk}" ">" 0.9 700 450 300 200 F0F0F0 4 \
    || basarisiz "liste çizilmedi (${2:-liste_ilk}.png)"
}

# The editor shows its paper across the middle of the window (1200 x 820, default paper). $2
# names the screenshot (default editor_ilk).
editor_bekle() {
  ekran_bekle "$1" "${2:-editor_ilk}" ">" 0.85 100 120 1000 450 FFFDF7 4 \
    || basarisiz "düzenleyici açılmadı (${2:-editor_ilk}.png)"
}

# A modal dialog dims what lies behind it: the list's grey leaves the lower right corner.
modal_bekle() {
  ekran_bekle "$1" modal "<" 0.5 1000 620 150 100 F0F0F0 4 \
    || basarisiz "pencere açılmadı (modal.png)"
}

# A Python expression over `notlar` (the parsed "notlar.json"), `kayit` (its entries by id) and
# `ayarlar` ("ayarlar.json"): veri_dogru_mu exits 0 when it is true, veri_degeri prints it.
veri_dogru_mu() { veri_ifadesi "$1" dogru; }
veri_degeri() { veri_ifadesi "$1" yaz; }
veri_ifadesi() {
  python3 - "$veri" "$1" "$2" <<'PY'
import json, os, sys
def oku(yol, bos):
    try:
        with open(yol, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return bos
veri = sys.argv[1]
notlar = oku(os.path.join(veri, "notlar", "notlar.json"), [])
ayarlar = oku(os.path.join(veri, "ayarlar.json"), {})
kayit = {k.get("i"): k for k in notlar if isinstance(k, dict)}
try:
    sonuc = eval(sys.argv[2])
except (KeyError, IndexError, TypeError, OSError, ValueError):
    sys.exit(1)
if sys.argv[3] == "yaz":
    print(sonuc)
sys.exit(0 if sys.argv[3] == "yaz" or sonuc else 1)
PY
}

# Waits up to $2 seconds (default 60, a deadline for a loaded machine) for veri_dogru_mu "$1".
veri_bekle() {
  local son=$((SECONDS + ${2:-60}))
  while [ "$SECONDS" -le "$son" ]; do
    veri_dogru_mu "$1" && return 0
    sleep 0.1
  done
  return 1
}

# A pen stroke in window $1 through the points ("x y") that follow, the first pressed, the last
# released.
kalem_ciz() {
  local w="$1" x y nokta
  shift
  read -r x y <<<"$1"
  shift
  xdotool mousemove --window "$w" "$x" "$y"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.1
  for nokta in "$@"; do
    read -r x y <<<"$nokta"
    xdotool mousemove --window "$w" "$x" "$y"
    sleep 0.05
  done
  xdotool mouseup 1
}

# Closes window $1 the way a window manager does and expects status 0.
kapat_ve_bekle() {
  "$pencere_kapat" "$1" || basarisiz "WM_DELETE_WINDOW gönderilemedi"
  local son=$((SECONDS + 60))
  while [ "$SECONDS" -le "$son" ] && kill -0 "$program_pid" 2>/dev/null; do sleep 0.1; done
  kill -0 "$program_pid" 2>/dev/null && basarisiz "pencere kapatılınca program sona ermedi"
  wait "$program_pid"
  local durum=$?
  program_pid=""
  [ "$durum" -eq 0 ] || basarisiz "çıkış durumu $durum; stderr: $(tail -n 5 "$cikti.err")"
}

# The pen strokes ("k", not deleted) in the note file $1, or -1 when it cannot be read.
cizgi_sayisi() {
  python3 - "$1" <<'PY'
import json, sys
try:
    with open(sys.argv[1], encoding="utf-8") as f:
        print(sum(1 for o in json.load(f)["ogeler"] if o.get("t") == "k" and o.get("s", 0) != 1))
except (OSError, ValueError, KeyError, TypeError):
    print(-1)
PY
}

# Waits up to $3 seconds for the note file $1 to hold $2 strokes.
cizgi_bekle() {
  local son=$((SECONDS + $3))
  while [ "$SECONDS" -le "$son" ]; do
    [ "$(cizgi_sayisi "$1")" = "$2" ] && return 0
    sleep 0.2
  done
  return 1
}

# A new note in the program just started; sets `w` and `not_dosyasi`.
yeni_not() {
  w="$(pencere_bul)" || basarisiz "pencere açılmadı; stderr: $(cat "$cikti.err")"
  liste_bekle "$w" "$1_liste"
  xdotool key ctrl+n
  veri_bekle 'any(k["b"].startswith("Not ") for k in notlar)' || basarisiz "Ctrl+N not açmadı"
  local kimlik
  kimlik="$(veri_degeri '[k["i"] for k in notlar if k["b"].startswith("Not ")][0]')"
  not_dosyasi="$veri/notlar/$kimlik.json"
  editor_bekle "$w" "$1_editor"
}
