#!/usr/bin/env bash
# Velmor side by side with Xournal++ on the same pen strokes (1,000, 10,000 and 100,000 strokes of
# 100 points, written by xournal_not_uret.py as a Velmor note and as a .xopp file):
#   1. The whole PNG export, load + render + encode + write, as the wall time of one process each:
#      `xournalpp --create-img out.png --export-png-width=2400 in.xopp` and Velmor's headless
#      not_disa_aktar (the editor's export functions); the median of three runs, and the ratio.
#   2. Resident memory with the largest note open, under Xvfb: Xournal++ with the .xopp file
#      open, and the real Velmor program with the note opened from its list (a click on the only
#      card); VmRSS is read once it has stayed within 1% for 5 s.
# Xournal++ is Debian's xournalpp, installed only for this comparison: it is not a dependency of
# Velmor, and without it the script skips (exit 77). Run it on an otherwise idle machine; both
# sides share whatever else runs.
#   xournal_karsilastir.sh DERLEME_KLASORU [CIZGI_SAYISI ...]
# DERLEME_KLASORU: a build folder with the program (velmor) and bench/not_disa_aktar.
set -u

[ $# -ge 1 ] || { echo "kullanım: $0 DERLEME_KLASORU [CIZGI_SAYISI ...]" >&2; exit 1; }
derleme="$(cd "$1" && pwd)" || { echo "derleme klasörü yok: $1" >&2; exit 1; }
shift
adetler=("$@")
[ ${#adetler[@]} -gt 0 ] || adetler=(1000 10000 100000)
velmor="$derleme/velmor"
aktar="$derleme/bench/not_disa_aktar"
bench="$(cd "$(dirname "$0")" && pwd)"
uret="$bench/xournal_not_uret.py"

# Xvfb, the temporary folder and the program's start on a data folder: as the end-to-end tests.
. "$bench/../tests/uctan_uca/ortak.sh"

command -v xournalpp >/dev/null 2>&1 || atla "xournalpp yok (Debian: apt-get install xournalpp)"
araclar_gerekli Xvfb xdotool python3 dbus-run-session
[ -x "$aktar" ] || basarisiz "$aktar yok (hedef: not_disa_aktar)"
[ -x "$velmor" ] || basarisiz "$velmor yok (hedef: velmor)"

xournal_pid=""
karsilastirma_temizle() {
  [ -n "$xournal_pid" ] && kill "$xournal_pid" 2>/dev/null && wait "$xournal_pid" 2>/dev/null
  temizle
}
trap karsilastirma_temizle EXIT

# Wall time and CPU time (user + system) in seconds of the run with the median wall time of three
# runs of a command, as "WALL CPU". The CPU time shows what each side costs when the machine is
# shared: threads only shorten the wall time when cores are free.
ortanca_sure() {
  local s=() t TIMEFORMAT='%R %U %S'
  for _ in 1 2 3; do
    t="$( { time "$@" >/dev/null 2>>"$gecici/hatalar"; } 2>&1 )" || return 1
    s+=("$(awk '{ printf "%.3f %.3f", $1, $2 + $3 }' <<<"$t")")
  done
  printf '%s\n' "${s[@]}" | sort -n | sed -n 2p
}

# VmRSS in MB of process $1 once it has stayed within 1% for 5 samples a second apart (at most
# $2 seconds); nothing when the process ended.
yerlesik_bellek() {
  local pid="$1" son=$((SECONDS + $2)) onceki=0 sabit=0 kb
  while [ "$SECONDS" -le "$son" ]; do
    kb="$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)"
    [ -n "$kb" ] || return 1
    if awk -v a="$kb" -v b="$onceki" 'BEGIN { exit !(a <= b * 1.01 && a >= b * 0.99) }'; then
      sabit=$((sabit + 1))
      [ "$sabit" -ge 5 ] && break
    else
      sabit=0
    fi
    onceki="$kb"
    sleep 1
  done
  awk -v k="$kb" 'BEGIN { printf "%.0f", k / 1024 }'
}

export HOME="$gecici/ev"
mkdir -p "$HOME"

echo "PNG dışa aktarma (yükleme + çizim + kodlama + yazma), 3 koşunun ortancası, saniye"
echo "(duvar saati; ayraçta o koşunun işlemci süresi, kullanıcı + sistem)"
printf '%8s %18s %18s %8s %10s\n' cizgi xournalpp velmor oran "işlemci oranı"
son_adet="${adetler[${#adetler[@]}-1]}"
for n in "${adetler[@]}"; do
  veri="$gecici/veri_$n"
  [ "$n" = "$son_adet" ] && veri="$gecici/veri"  # the folder program_baslat opens
  kimlik="$(python3 "$uret" "$n" "$veri" "$gecici/not_$n.xopp")" || basarisiz "üretilemedi: $n"
  x="$(ortanca_sure xournalpp --create-img "$gecici/x_$n.png" --export-png-width=2400 \
    "$gecici/not_$n.xopp")" || basarisiz "xournalpp dışa aktaramadı: $(tail -n 3 "$gecici/hatalar")"
  v="$(ortanca_sure "$aktar" "$veri/notlar" "$kimlik" "$gecici/v_$n.png")" \
    || basarisiz "not_disa_aktar başarısız: $(tail -n 3 "$gecici/hatalar")"
  read -r xs xc <<<"$x"
  read -r vs vc <<<"$v"
  oran="$(awk -v a="$vs" -v b="$xs" 'BEGIN { printf "%.2f", a / b }')"
  cpu_oran="$(awk -v a="$vc" -v b="$xc" 'BEGIN { printf "%.2f", a / b }')"
  printf '%8s %8s (%7s) %8s (%7s) %8s %10s\n' "$n" "$xs" "$xc" "$vs" "$vc" "$oran" "$cpu_oran"
  grep -h "öğe" "$gecici/hatalar" | tail -n 1 | sed 's/^/  velmor, son koşu: /'
done

n="$son_adet"
echo
echo "Yerleşik bellek, $n çizgilik not açıkken (Xvfb), MB"
xvfb_baslat
xournalpp "$gecici/not_$n.xopp" >"$gecici/xournalpp.out" 2>&1 &
xournal_pid=$!
sleep 2
xmb="$(yerlesik_bellek "$xournal_pid" 300)"
kill "$xournal_pid" 2>/dev/null
wait "$xournal_pid" 2>/dev/null
xournal_pid=""

program_baslat "$velmor"
w="$(pencere_bul)"
[ -n "$w" ] || basarisiz "Velmor penceresi açılmadı: $(tail -n 3 "$gecici/program.err")"
vpid="$(xdotool getwindowpid "$w" 2>/dev/null || pgrep -P "$program_pid" | head -n 1)"
[ -n "$vpid" ] || basarisiz "Velmor süreci bulunamadı"
sleep 3
xdotool mousemove --window "$w" 120 170 click 1  # the only card of the list
sleep 2
vmb="$(yerlesik_bellek "$vpid" 300)"
printf '%12s %6s MB\n%12s %6s MB\n%12s %6s\n' xournalpp "$xmb" velmor "$vmb" oran \
  "$(awk -v a="$vmb" -v b="$xmb" 'BEGIN { if (b > 0) printf "%.2f", a / b }')"
