# Two computers drawing together (sourced after ortak.sh): each computer has its own data folder,
# X display, program and window, and a stroke drawn on computer a must show on computer b where
# a shows it and land in both note files with the same item id and points.

# `baslat NAME [ARGUMENT]...` starts computer NAME: its display and its program with the
# arguments given. `sec NAME` makes it current: its display, program ($program_pid) and
# window ($w).
declare -A ekranlar pidler pencereler
baslat() {
  local ad="$1"
  shift
  bilgisayar "$ad"
  xvfb_baslat
  ekranlar[$ad]="$DISPLAY"
  program_baslat "$velmor" "$@"
  pidler[$ad]="$program_pid"
  local pencere
  pencere="$(pencere_bul)"
  [ -n "$pencere" ] || basarisiz "$ad: pencere açılmadı; stderr: $(cat "$cikti.err")"
  pencereler[$ad]="$pencere"
}
sec() {
  bilgisayar "$1"
  export DISPLAY="${ekranlar[$1]}"
  program_pid="${pidler[$1]}"
  w="${pencereler[$1]}"
}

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

# The note file $1 holds one pen item and the note file $2 the same item (id and points): exits
# 0 and prints the item's id, else prints what the files hold.
kalem_ogeleri_ayni() {
  python3 - "$1" "$2" <<'PY'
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

# Both programs show the same empty note of room $3 in their editors: a stroke drawn on a must
# show on b where a shows it, then a's note file $1 and b's note file $2 must hold the same pen
# item, and the server's room the item alone.
cizgi_aktarilir() {
  local a_dosya="$1" b_dosya="$2" odada="s['odalar']['$3']"
  # The stroke is checked in this part of the canvas, which leaves out its right end: the other
  # side's cursor of A shows where A's pointer was last, and A's own pen preview follows it.
  local bolge="150 200 220 100" murekkep="1E1E1E 40" a_kutu b_kutu="" son oge_kimligi
  sec b
  ekran_goruntusu "$w" b_oncesi
  buyuk_mu 0.001 "$(goruntu oran "$gecici/b_oncesi.png" $bolge $murekkep)" \
    || basarisiz "B'nin tuvalinde çizimden önce mürekkep var (b_oncesi.png)"

  sec a
  kalem_ciz "$w" "200 250" "240 270" "280 250" "320 230" "360 250" "400 270"
  sleep 0.1
  xdotool mousemove --window "$w" 900 550
  ekran_bekle "$w" a_cizgi ">" 0.01 $bolge $murekkep || basarisiz "A'da çizgi görünmedi (a_cizgi.png)"
  a_kutu="$(goruntu kutu "$gecici/a_cizgi.png" $bolge $murekkep)"

  # B shows the ink where A does (the same default view of an empty note in both).
  sec b
  son=$((SECONDS + 60))
  while [ "$SECONDS" -le "$son" ]; do
    ekran_goruntusu "$w" b_cizgi
    b_kutu="$(goruntu kutu "$gecici/b_cizgi.png" $bolge $murekkep)"
    ayni_kutu "$a_kutu" "$b_kutu" && break
    sleep 0.25
  done
  ayni_kutu "$a_kutu" "$b_kutu" \
    || basarisiz "B'de çizgi A'daki yerinde görünmedi: A $a_kutu, B '$b_kutu' (b_cizgi.png)"

  # A autosaves its stroke; B saves the stroke it received while it is open.
  son=$((SECONDS + 60))
  until oge_kimligi="$(kalem_ogeleri_ayni "$a_dosya" "$b_dosya")"; do
    [ "$SECONDS" -le "$son" ] || basarisiz "not dosyalarında aynı kalem öğesi yok: $oge_kimligi"
    sleep 0.25
  done
  sunucu_bekle "list($odada['ogeler']) == ['$oge_kimligi']" 60 \
    || basarisiz "sunucunun odası öğeyi tutmuyor: $(sunucu_ozeti)"
}
