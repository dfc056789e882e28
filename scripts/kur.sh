#!/usr/bin/env bash
# Installs the Debian 12 packages Velmor needs that this machine lacks. Safe to run again: it asks
# apt only for what dpkg does not report as installed. `kur.sh clang` also installs clang 16 with
# its sanitizer and libFuzzer runtimes for the asan tree of scripts/derle.sh, where the fuzz
# harnesses are built too (clang 14, Debian's default, cannot compile the encryption layer).
set -euo pipefail

paketler=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libimgui-dev libgl-dev
  libfreetype-dev fonts-dejavu-core
  libcairo2-dev
  libjpeg62-turbo-dev libpng-dev libwebp-dev libgif-dev libstb-dev
  libcurl4-openssl-dev libboost-dev
  nlohmann-json3-dev libssl-dev zlib1g-dev libicu-dev
  libsecret-1-dev libgtk-3-dev libx11-dev libxi-dev xdg-utils
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth xdotool imagemagick dbus dbus-x11 gnome-keyring libsecret-tools libglib2.0-bin
  x11-utils zenity python3 xclip
  locales libc-l10n
)
if [ "${1:-}" = "clang" ]; then
  paketler+=(clang-16 libclang-rt-16-dev)
fi

eksik=()
for p in "${paketler[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    eksik+=("$p")
  fi
done

yetkili() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# Another apt or dpkg that is still running (a fresh machine installing its own updates) holds the
# package lock: wait up to five minutes for it instead of failing at once.
apt_bekle=(-o DPkg::Lock::Timeout=300)
if [ ${#eksik[@]} -gt 0 ]; then
  echo "Kuruluyor: ${eksik[*]}"
  yetkili apt-get "${apt_bekle[@]}" update -qq
  yetkili env DEBIAN_FRONTEND=noninteractive apt-get "${apt_bekle[@]}" install -y -qq \
    --no-install-recommends "${eksik[@]}"
fi

# The unit tests run a second time under a Turkish locale.
if ! locale -a 2>/dev/null | grep -qi '^tr_TR\.utf-\?8$'; then
  if ! grep -q '^tr_TR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'tr_TR.UTF-8 UTF-8' | yetkili tee -a /etc/locale.gen >/dev/null
  fi
  yetkili locale-gen >/dev/null
fi
