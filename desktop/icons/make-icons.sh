#!/bin/sh
# Renders each icon's two bitmap sizes from its SVG, each with at most 256 colours.
# Needs: apt-get install librsvg2-bin pngquant
set -eu
cd "$(dirname "$0")"
for icon in norvessa norvessa-finder; do
    for size in 32 48; do
        rsvg-convert --width "$size" --height "$size" "$icon.svg" |
            pngquant --force --strip --output "$icon-$size.png" 256 -
    done
done
