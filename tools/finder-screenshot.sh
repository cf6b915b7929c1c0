#!/usr/bin/env bash
# Runs the finder in a fresh Xvfb, searches as the README tells (陳, the
# generation character 志 alone, 名字用字 for the second position, 人格 木), marks five
# names and saves the window as a PNG; then notes two of them in the shortlist
# and saves that as a second PNG:
#   tools/finder-screenshot.sh build/finder/norvessa-finder build/tests/control_centres docs/finder.png docs/shortlist.png
set -euo pipefail
program=$(realpath "$1")
layout=$("$(realpath "$2")" --finder)
out=$3
shortlist_out=$4

screen=1280x800  # the whole window, with its columns of sounds
source "$(dirname "$0")/../tests/desktop.sh"
data=$(mktemp -d)  # a shortlist and settings of its own, not the user's: a first run
run_on_desktop env -u QT_QPA_PLATFORM XDG_DATA_HOME="$data" XDG_CONFIG_HOME="$data/config" "$program" &
app=$!
trap 'kill -- -$app 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT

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
click firstNameCharacters  # 志 alone at its position
click person && xdotool key --window "$window" Down Return  # 不限 → 木
sleep 1
key() { xdotool key --window "$window" "$@"; sleep 0.2; }
click results && key ctrl+Home
for step in space Down space "Down Down" space "Down Down Down" space Down space; do key $step; done
sleep 0.5
import -window "$window" "$out"
echo "saved $out"

key ctrl+Page_Down ctrl+Home F2
xdotool type --window "$window" --delay 100 奶奶喜歡 && key Return
key Down Down Down F2
xdotool type --window "$window" --delay 100 好寫，外公也說好 && key Return
xdotool mousemove --window "$window" 5 5  # no tooltip over the list
sleep 0.5
import -window "$window" "$shortlist_out"
echo "saved $shortlist_out"
