#!/usr/bin/env bash
# Runs the program in a fresh Xvfb, clicks 簡易解說 for the default name 王小明,
# and saves the window as a PNG:  tools/screenshot.sh build/ui/norvessa docs/screenshot.png
set -euo pipefail
program=$(realpath "$1")
out=$2

source "$(dirname "$0")/../tests/xvfb.sh"
env -u QT_QPA_PLATFORM "$program" &
app=$!
trap 'kill $app $xvfb 2>/dev/null' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Norvessa$' | head -n 1)
sleep 0.5
# The centre of Button1 (簡易解說) in the button bar.
xdotool mousemove --window "$window" 197 456 click 1
sleep 0.5
import -window "$window" "$out"
echo "saved $out"
