#!/usr/bin/env bash
# Velmor side by side with Xournal++ on the same pen strokes (1,000, 10,000 and 100,000 strokes of
# 100 points, written by xournal_not_uret.py as a Velmor note and as a .xopp file):
#   1. The whole PNG export, load + render + encode + write, as the wall time of one process each:
#      `xournalpp --create-img out.png --export-png-width=2400 in.xopp` and Velmor's headless
#      not_disa_aktar (the editor's export functions); the median of three runs, and the ratio.
#   2. Resident memory with the largest note open, under Xvfb (bellek_karsilastir.sh).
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

trap temizle EXIT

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

echo
CIZGI_SAYISI="$son_adet" "$bench/bellek_karsilastir.sh" "$velmor"
