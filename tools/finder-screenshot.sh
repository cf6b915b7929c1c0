#!/usr/bin/env bash
# Runs the finder in a fresh Xvfb, searches as the README tells (陳, the
# generation character 志, 常用字 for the second position, 人格 木) and saves
# the window as a PNG:
#   tools/finder-screenshot.sh build/finder/norvessa-finder build/tests/control_centres docs/finder.png
set -euo pipefail
program=$(realpath "$1")
layout=$("$(realpath "$2")" --finder)
out=$3

screen=1280x800  # the whole window, with its columns of sounds
source "$(dirname "$0")/../tests/desktop.sh"
run_on_desktop env -u QT_QPA_PLATFORM "$program" &
app=$!
trap 'kill -- -$app 2>/dev/null; kill $xvfb 2>/dev/null' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --class norvessa-finder | head -n 1)
sleep 0.5
click() {
    local at
    at=$(centre_of "$layout" "$1")
    xdotool mousemove --window "$window" "${at%,*}" "${at#*,}" click 1
    sleep 0.3
}
click surname && xdotool type --window "$window" --delay 100 陳
click first && xdotool type --window "$window" --delay 100 志
click secondCommon
click person && xdotool key --window "$window" Down Return  # 不限 → 木
sleep 1
import -window "$window" "$out"
echo "saved $out"
