#!/bin/sh
# Runs a command inside a private D-Bus session with a fresh GNOME keyring unlocked by the empty
# password, so the Secret Service path of the data protection is tested without a desktop and
# without touching the user's own keyring. Exits with the command's status.
#   tests/platform/gizli_servis_ile.sh build/tests/platform/platform_testleri --gtest_filter='GizliServis*'
# The bus starts no service on demand: the daemon this script starts, and whatever a test starts
# in its place, is the only Secret Service. (A daemon the bus started between a test's stop and
# start of one would own the name with its keyring locked, and a test meant to see a replaced
# daemon would mostly see that one.)
set -eu
gecici=$(mktemp -d)
trap 'rm -rf "$gecici"' EXIT
if [ -z "${VELMOR_GIZLI_SERVIS_OTURUMU:-}" ]; then
  # The session's own configuration without its service folders.
  sed -e 's#<standard_session_servicedirs */>##' -e 's#<includedir>session.d</includedir>##' \
    /usr/share/dbus-1/session.conf >"$gecici/oturum.conf"
  set +e
  VELMOR_GIZLI_SERVIS_OTURUMU=1 dbus-run-session --config-file="$gecici/oturum.conf" -- "$0" "$@"
  exit $?
fi
# The keyring files go under this throwaway home.
export HOME="$gecici" XDG_DATA_HOME="$gecici/veri" XDG_RUNTIME_DIR="$gecici/calisma"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# One empty line is the empty password: the login keyring is created unlocked, with no prompt.
echo | gnome-keyring-daemon --unlock --components=secrets >/dev/null
# The daemon goes on setting up after that command returns: the tests start once it owns its name
# on the bus (a guard of about a minute for a loaded machine).
n=0
until gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.freedesktop.secrets 2>/dev/null | grep -q true; do
  n=$((n + 1))
  [ "$n" -le 600 ] || break
  sleep 0.1
done
export VELMOR_TEST_GIZLI_SERVIS=1
set +e
"$@"
durum=$?
exit $durum
