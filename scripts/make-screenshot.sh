#!/bin/sh
# Remakes docs/screenshot.png: the editor with a small sample pack open, on
# a virtual X display with a window manager, so that the window has its
# frame and caption. Builds first when needed.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh openbox imagemagick
scripts/build.sh build -DHOARDWICK_BUILD_BENCH=OFF

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The editor keeps its settings in here, in English.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config"
mkdir -p "$HOME"

hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }

# Four treasures: each a gem of its own colour on black, with its mask.
build/bin/hoardwick-pack new --entries 4 "$work/blank.pac"
build/bin/hoardwick-pack extract "$work/blank.pac" "$work/pack"
set -- "Ruby:#d01020:polygon 16,3 28,13 16,29 4,13" \
       "Emerald:#10a040:polygon 9,4 23,4 29,16 23,28 9,28 3,16" \
       "Sapphire:#1840d0:circle 16,16 16,3" \
       "Topaz:#e0a010:polygon 16,2 30,16 16,30 2,16"
slot=0
for gem in "$@"; do
  name=${gem%%:*} rest=${gem#*:}
  colour=${rest%%:*} shape=${rest#*:}
  n=$(printf '%03d' $slot)
  convert -size 32x32 xc:black -fill "$colour" -stroke white -draw "$shape" \
    -type Palette -depth 8 "BMP3:$work/pack/picture-$n.bmp"
  convert -size 32x32 xc:white -fill black -stroke black -draw "$shape" \
    -monochrome "BMP3:$work/pack/mask-$n.bmp"
  sed -i "s/^entry\.$slot\.name = .*/entry.$slot.name = $(hex "$name")/" "$work/pack/manifest.txt"
  slot=$((slot + 1))
done
sed -i -e "s/^detail = .*/detail = $(hex 'Four gems of the eastern hoard')/" \
       -e "s/^comment = .*/comment = $(hex 'Sample pack')/" \
       -e "s/^copyright = .*/copyright = $(hex '(c) 2026 Hoardwick developers')/" \
       -e "s/^code = .*/code = $(hex GEMS)/" "$work/pack/manifest.txt"
build/bin/hoardwick-pack build "$work/pack" "$work/tzl01.pac"

cat >"$work/shoot.sh" <<'SCRIPT'
openbox >/dev/null 2>&1 &
QT_QPA_PLATFORM=xcb build/bin/hoardwick "$1" >/dev/null 2>&1 &
editor=$!
window=$(timeout 60 xdotool search --sync --name '^tzl01\.pac - Hoardwick$' | head -n 1)
# Let the window manager frame it and the editor paint it.
sleep 2
import -frame -window "$window" "$2"
kill "$editor"
SCRIPT
xvfb-run -a -s '-screen 0 800x600x24' sh "$work/shoot.sh" "$work/tzl01.pac" docs/screenshot.png
echo "docs/screenshot.png remade"
