# Shared part of the end-to-end scripts (sourced). Starts Xvfb on a display number it picks
# itself and stops everything started here when the script ends, on success or failure.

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
  [ ${#eksik[@]} -eq 0 ] || atla "eksik araçlar: ${eksik[*]} (Debian: xvfb x11-utils xdotool imagemagick dbus)"
}

gecici="$(mktemp -d)"
xvfb_pid=""
program_pid=""   # dbus-run-session wrapping the program

temizle() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
    # End the program itself first: dbus-run-session then stops its bus and exits.
    pkill -TERM -P "$program_pid" 2>/dev/null
    sleep 0.5
    pkill -KILL -P "$program_pid" 2>/dev/null
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$gecici"
}
trap temizle EXIT

xvfb_baslat() {
  exec {ekran_fd}>"$gecici/ekran"
  Xvfb -displayfd "$ekran_fd" -screen 0 1280x900x24 -nolisten tcp -nolisten unix \
    >"$gecici/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec {ekran_fd}>&-
  for _ in $(seq 100); do
    [ -s "$gecici/ekran" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || atla "Xvfb başlamadı: $(tail -n 3 "$gecici/xvfb.log")"
    sleep 0.1
  done
  [ -s "$gecici/ekran" ] || basarisiz "Xvfb ekran numarası vermedi"
  export DISPLAY=":$(head -n 1 "$gecici/ekran")"
}

# Starts the program inside its own D-Bus session, on an empty data folder and home.
program_baslat() {
  mkdir -p "$gecici/veri" "$gecici/ev"
  HOME="$gecici/ev" VELMOR_KLASOR="$gecici/veri" LIBGL_ALWAYS_SOFTWARE=1 TZ='<+03>-3' \
    dbus-run-session -- "$@" >"$gecici/program.out" 2>"$gecici/program.err" &
  program_pid=$!
}

# The window id of the program's window titled "Velmor".
pencere_bul() {
  timeout 20 xdotool search --sync --onlyvisible --name '^Velmor$' 2>/dev/null | head -n 1
}
