# Sourced: a private desktop for the real program. Starts Xvfb (of the size
# $screen, if set), exports its DISPLAY and sets $xvfb to its pid. A desktop
# session runs every program inside a session bus: run_on_desktop does too, so
# that nothing autolaunches a bus of its own for the program (libdbus would,
# writing ~/.dbus). Start it in the background: the background shell becomes the
# bus and the program, in a process group of their own, which `kill -- -PID`
# ends whole.
exec 3< <(Xvfb -displayfd 1 -screen 0 "${screen:-1024x768}x24" -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb <&3
read -r number <&3
exec 3<&-
export DISPLAY=":$number"

run_on_desktop() { exec setsid dbus-run-session -- "$@"; }

# exits_when_closed PID WHAT: waits for the program PID, whose window was just
# closed, to exit, says with what status, and fails unless 0. Closed, it exits
# at once: one that still runs 30 s later is ended, failing the test, not the run.
exits_when_closed() {
    local _ status=0
    for _ in $(seq 300); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$1" 2>/dev/null; then
        echo "$2 still running 30 s after its close"
        kill -- -"$1"
    fi
    wait "$1" || status=$?
    echo "$2 exited with status $status"
    ((status == 0))
}

# centre_of LAYOUT NAME: "X,Y", the centre of a control of the window in window
# coordinates, from LAYOUT, what control_centres printed of the window's own layout.
centre_of() {
    local at
    at=$(awk -v name="$2" '$1 == name { print $2 "," $3 }' <<<"$1")
    [[ -n $at ]] || { echo "no control $2 in the window" >&2; return 1; }
    echo "$at"
}
