#!/bin/sh
# Runs a command inside a private D-Bus session with a fresh GNOME keyring unlocked by the empty
# password, so the Secret Service path of the data protection is tested without a desktop and
# without touching the user's own keyring. Exits with the command's status.
#   tests/platform/gizli_servis_ile.sh build/tests/platform/platform_testleri --gtest_filter='GizliServis*'
set -eu
if [ -z "${VELMOR_GIZLI_SERVIS_OTURUMU:-}" ]; then
  VELMOR_GIZLI_SERVIS_OTURUMU=1 exec dbus-run-session -- "$0" "$@"
fi
gecici=$(mktemp -d)
trap 'rm -rf "$gecici"' EXIT
# The keyring files go under this throwaway home.
export HOME="$gecici" XDG_DATA_HOME="$gecici/veri" XDG_RUNTIME_DIR="$gecici/calisma"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A daemon the bus starts on demand (after a test ended the first) gets the same throwaway home,
# not the bus's own environment.
dbus-update-activation-environment HOME XDG_DATA_HOME XDG_RUNTIME_DIR
# One empty line is the empty password: the login keyring is created unlocked, with no prompt.
echo | gnome-keyring-daemon --unlock --components=secrets >/dev/null
export VELMOR_TEST_GIZLI_SERVIS=1
set +e
"$@"
durum=$?
exit $durum
