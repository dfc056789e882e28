#!/usr/bin/env bash
# Resident memory with a big note open, Velmor beside Xournal++ on the same pen strokes (written by
# xournal_not_uret.py as a Velmor note and as a .xopp file, 100,000 strokes of 100 points unless
# CIZGI_SAYISI says otherwise), each in a window under Xvfb:
#   - Xournal++ with the .xopp file open;
#   - each Velmor program named, started on the data folder: its notes list once it has settled
#     (the thumbnail job ended), then the note opened from the list as a user would (a click on the
#     only card), once it has settled again, with the seconds that took (the 5 samples included),
#     where the memory lies (smaps: the main malloc heap, other anonymous mappings, which hold the
#     threads' malloc arenas, mapped files), the peak (VmHWM) and the window's size.
# "Settled": VmRSS within 1% for 5 samples a second apart, the process at rest (at most 300 s).
# Name two programs, such as the build before a change and the one after it, to measure both in
# one run on the same data.
# Xournal++ is Debian's xournalpp, installed only for this comparison: without it only Velmor is
# measured. Run it on an otherwise idle machine.
# Conditions, by environment variable:
#   BASINC=1     strokes written with varying pressure (a pen's strokes) instead of full pressure;
#   NOKTA=N      points per stroke (100);
#   KARALAMA=1   random-walk scribbles on one 2400 x 2400 page, a random pressure at every point,
#                instead of handwriting-like rows;
#   PENCERE=WxH  both windows resized to W x H (as on a larger screen; Velmor's before the list is
#                measured and again once the note is open);
#   SIGDIR=1     in Velmor, the whole note brought into view (Ctrl+0) once it has opened, and
#                the figures taken once it has settled again.
#   bellek_karsilastir.sh VELMOR [VELMOR ...]
set -u

[ $# -ge 1 ] || { echo "kullanım: $0 VELMOR [VELMOR ...]" >&2; exit 1; }
adet="${CIZGI_SAYISI:-100000}"
bench="$(cd "$(dirname "$0")" && pwd)"

# Xvfb, the temporary folder and the program's start on a data folder: as the end-to-end tests.
. "$bench/../tests/uctan_uca/ortak.sh"
araclar_gerekli Xvfb xdotool xwininfo python3 dbus-run-session
for v in "$@"; do [ -x "$v" ] || basarisiz "$v yok (hedef: velmor)"; done

xournal_pid=""
karsilastirma_temizle() {
  [ -n "$xournal_pid" ] && kill "$xournal_pid" 2>/dev/null && wait "$xournal_pid" 2>/dev/null
  temizle
}
trap karsilastirma_temizle EXIT

# VmRSS in MB of process $1 once it has stayed within 1% for 5 samples a second apart while the
# process was at rest (under 5 % of a core between samples: a worker still loading a note keeps
# the memory on a plateau of its own, which is not where the program settles) (at most $2
# seconds); nothing when the process ended.
yerlesik_bellek() {
  local pid="$1" son=$((SECONDS + $2)) onceki=0 sabit=0 kb cpu onceki_cpu=""
  local tik; tik="$(getconf CLK_TCK)"
  while [ "$SECONDS" -le "$son" ]; do
    kb="$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)"
    [ -n "$kb" ] || return 1
    cpu="$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null)"
    if awk -v a="$kb" -v b="$onceki" 'BEGIN { exit !(a <= b * 1.01 && a >= b * 0.99) }' \
       && [ -n "$onceki_cpu" ] && [ $(( (cpu - onceki_cpu) * 20 )) -lt "$tik" ]; then
      sabit=$((sabit + 1))
      [ "$sabit" -ge 5 ] && break
    else
      sabit=0
    fi
    onceki="$kb"
    onceki_cpu="$cpu"
    sleep 1
  done
  awk -v k="$kb" 'BEGIN { printf "%.0f", k / 1024 }'
}

# Resident MB of process $1 by kind of mapping: "heap A anon B files C".
bellek_dagilimi() {
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / { tur = ($6 == "") ? "anon" : ($6 == "[heap]") ? "heap" \
                              : ($6 ~ /^\//) ? "files" : "anon"; next }
    /^Rss:/ { mb[tur] += $2 / 1024 }
    END { printf "heap %.0f anon %.0f files %.0f", mb["heap"], mb["anon"], mb["files"] }
  ' "/proc/$1/smaps" 2>/dev/null
}

export HOME="$gecici/ev"
mkdir -p "$HOME"
uretim=(--nokta "${NOKTA:-100}")
[ "${BASINC:-0}" = 1 ] && uretim+=(--basinc)
[ "${KARALAMA:-0}" = 1 ] && uretim+=(--karalama)
python3 "$bench/xournal_not_uret.py" "$adet" "$veri" "$gecici/not.xopp" "${uretim[@]}" >/dev/null \
  || basarisiz "üretilemedi: $adet"
xvfb_baslat

# Resizes window $1 to PENCERE when it is given. A window just shown may set its own size again
# after the first request, so the request is repeated until the window has the size.
boyutlandir() {
  [ -n "${PENCERE:-}" ] || return 0
  for _ in 1 2 3 4 5; do
    timeout 5 xdotool windowsize --sync "$1" "${PENCERE%x*}" "${PENCERE#*x}" 2>/dev/null
    xwininfo -id "$1" | awk -v g="$PENCERE" '/Width:/ { w = $2 } /Height:/ { h = $2 }
      END { exit !(w "x" h == g) }' && { sleep 1; return 0; }
    sleep 1
  done
  basarisiz "pencere $PENCERE boyutuna getirilemedi"
}

echo "Yerleşik bellek, $adet çizgilik not açıkken (Xvfb), MB;" \
  "nokta ${NOKTA:-100}, basınç ${BASINC:-0}, karalama ${KARALAMA:-0}, pencere ${PENCERE:-öntanımlı}, sığdır ${SIGDIR:-0}"
if command -v xournalpp >/dev/null 2>&1; then
  xournalpp "$gecici/not.xopp" >"$gecici/xournalpp.out" 2>&1 &
  xournal_pid=$!
  sleep 2
  if [ -n "${PENCERE:-}" ]; then
    xw="$(xdotool search --sync --onlyvisible --pid "$xournal_pid" 2>/dev/null | head -n 1)"
    [ -n "$xw" ] && boyutlandir "$xw"
  fi
  printf '%-28s açık %6s MB\n' xournalpp "$(yerlesik_bellek "$xournal_pid" 300)"
  kill "$xournal_pid" 2>/dev/null
  wait "$xournal_pid" 2>/dev/null
  xournal_pid=""
else
  echo "xournalpp yok (Debian: apt-get install xournalpp): yalnız Velmor ölçülüyor"
fi

for velmor in "$@"; do
  program_baslat "$velmor"
  w="$(pencere_bul)" || basarisiz "Velmor penceresi açılmadı: $(tail -n 3 "$cikti.err")"
  vpid="$(xdotool getwindowpid "$w" 2>/dev/null || pgrep -P "$program_pid" | head -n 1)"
  [ -n "$vpid" ] || basarisiz "Velmor süreci bulunamadı"
  boyutlandir "$w"
  liste="$(yerlesik_bellek "$vpid" 300)"
  baslangic=$SECONDS
  xdotool mousemove --window "$w" 120 170 click 1  # the only card of the list
  sleep 2
  boyutlandir "$w"  # again: the window may have taken its own size back meanwhile
  acik="$(yerlesik_bellek "$vpid" 300)"
  if [ "${SIGDIR:-0}" = 1 ]; then
    xdotool mousemove --window "$w" 400 400 key --window "$w" ctrl+0
    sleep 2
    acik="$(yerlesik_bellek "$vpid" 300)"
  fi
  printf '%-28s liste %6s MB, açık %6s MB (%s s; %s; tepe %s MB; pencere %s)\n' \
    "$(basename "$(dirname "$velmor")")" \
    "$liste" "$acik" "$((SECONDS - baslangic))" "$(bellek_dagilimi "$vpid")" \
    "$(awk '/^VmHWM:/ { printf "%.0f", $2 / 1024 }' "/proc/$vpid/status")" \
    "$(xwininfo -id "$w" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')"
  program_durdur "$program_pid"
done
