#!/usr/bin/env bash
# The analysis window and the finder, native on a Wayland desktop: weston runs
# in an Xvfb window, each program runs as its Wayland client (Qt's Wayland
# platform), is seen drawn at its size and closed by its close button.
#     wayland.sh NORVESSA NORVESSA_FINDER CONTROL_CENTRES
set -euo pipefail
here=$(dirname "$(realpath "$0")")
screen=1280x1024
source "$here/desktop.sh"
runtime=$(mktemp -d /tmp/norvessa-wayland.XXXXXX)
weston=
cleanup() {
    [[ -n $weston ]] && kill "$weston" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT

cat >"$runtime/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
locking=false
animation=none
startup-animation=none
INI
# The CPU renderer: weston 10 asks for it with --use-pixman, later ones with --renderer.
if weston --help 2>&1 | grep -q -- '--renderer'; then renderer=--renderer=pixman; else renderer=--use-pixman; fi
# A config folder of its own: the finder opens as on a first run, at the size the layout gives.
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=norvessa-wayland-test XDG_CONFIG_HOME=$runtime/config
weston --backend=x11-backend.so "$renderer" --width=1200 --height=960 --socket="$WAYLAND_DISPLAY" \
    --config="$runtime/weston.ini" >"$runtime/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do [[ -S $runtime/$WAYLAND_DISPLAY ]] && break; sleep 0.1; done
[[ -S $runtime/$WAYLAND_DISPLAY ]] || { cat "$runtime/weston.log"; echo "weston did not start"; exit 1; }

size_of() { awk '$1 == "window" { print $2 "," $3 }' <<<"$1"; }
window=$(size_of "$("$3")")
finder=$(size_of "$("$3" --finder)")
status=0
/usr/bin/python3 "$here/wayland_window.py" --title Norvessa --size "$window" -- dbus-run-session -- "$1" || status=1
/usr/bin/python3 "$here/wayland_window.py" --title "Norvessa 選名" --size "$finder" -- dbus-run-session -- "$2" || status=1
((status == 0)) || tail -n 20 "$runtime/weston.log"
exit "$status"
