#!/bin/sh
# Installs the Debian packages that building, running and testing Hoardwick
# need, the fonts its language files name and Qt's own translations among
# them, the desktop tools that check its desktop entry, metainfo and file
# type, what making the Debian package, checking it with lintian and
# starting its editor on a virtual display take, rsvg-convert that renders
# the icons (scripts/make-icons.sh), clang-format, against which the test
# command checks the code's layout, and what the check of the accessibility
# tree runs on (Debian's python3 with pyatspi, the AT-SPI and D-Bus
# daemons). Does nothing when all of them are present already. Extra
# packages may be given as arguments.
set -eu

PACKAGES="g++ make cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools
libgl-dev libxkbcommon-dev libbenchmark-dev fonts-dejavu-core fonts-dejavu-extra
fonts-ipafont-gothic qt6-translations-l10n xvfb xauth desktop-file-utils
shared-mime-info dpkg-dev xdotool clang-format appstream lintian librsvg2-bin
python3 python3-pyatspi at-spi2-core dbus-daemon $*"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
