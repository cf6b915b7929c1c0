#!/usr/bin/env bash
# Runs the program in a fresh Xvfb, clicks 簡易解說 for the default name 王小明,
# and saves the window as a PNG:
#   tools/screenshot.sh build/ui/norvessa build/tests/control_centres docs/screenshot.png
set -euo pipefail
program=$(realpath "$1")
layout=$("$(realpath "$2")")
out=$3

source "$(dirname "$0")/../tests/desktop.sh"
simple=$(centre_of "$layout" Button1)
run_on_desktop env -u QT_QPA_PLATFORM "$program" &
app=$!
trap 'kill -- -$app 2>/dev/null; kill $xvfb 2>/dev/null' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Norvessa$' | head -n 1)
sleep 0.5
xdotool mousemove --window "$window" "${simple%,*}" "${simple#*,}" click 1
sleep 0.5
import -window "$window" "$out"
echo "saved $out"
