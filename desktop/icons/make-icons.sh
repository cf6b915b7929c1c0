#!/bin/sh
# Renders the icon's two bitmap sizes from norvessa.svg, each with at most 256 colours.
# Needs: apt-get install librsvg2-bin pngquant
set -eu
cd "$(dirname "$0")"
for size in 32 48; do
    rsvg-convert --width "$size" --height "$size" norvessa.svg |
        pngquant --force --strip --output "norvessa-$size.png" 256 -
done
