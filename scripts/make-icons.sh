#!/bin/sh
# Renders the icons from their SVG sources, the only drawings of them:
#   data/icons/hicolor/scalable/apps/hoardwick.svg (the editor)
#   data/icons/hicolor/scalable/mimetypes/application-x-hoardwick-pack.svg
# into PNGs of each size of the hicolor theme beside them. The 32 px
# picture of the editor is also its built-in window icon (forms/hoardwick.qrc).
# The drawing window's buttons, forms/icons/drawing/*.svg, become PNGs of
# 24 px and 48 px (for screens of twice the density) beside them, listed
# in forms/drawing.qrc.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
theme=data/icons/hicolor
for source in "$theme"/scalable/*/*.svg; do
  context=$(basename "$(dirname "$source")")
  name=$(basename "$source" .svg)
  for size in 16 24 32 48 64 128 256; do
    mkdir -p "$theme/${size}x$size/$context"
    rsvg-convert --width "$size" --height "$size" --format png \
      --output "$theme/${size}x$size/$context/$name.png" "$source"
  done
done
for source in forms/icons/drawing/*.svg; do
  name=${source%.svg}
  rsvg-convert --width 24 --height 24 --format png --output "$name.png" "$source"
  rsvg-convert --width 48 --height 48 --format png --output "$name@2x.png" "$source"
done
