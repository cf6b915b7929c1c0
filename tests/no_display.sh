#!/usr/bin/env bash
# Without a display it can reach, neither X11's nor Wayland's, each program
# says so in one line and fails, instead of aborting.
#     no_display.sh PROGRAM...
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
failed=0
for program in "$@"; do
    name=$(basename "$program")
    for display in "" "WAYLAND_DISPLAY=norvessa-nowhere" "DISPLAY=:97" "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=norvessa-nowhere"; do
        # shellcheck disable=SC2086  # the display's variables, split on purpose
        output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" $display "$program" 2>&1)
        status=$?
        echo "${display:-no display variable}: $output (status $status)"
        if ((status != 1)) || [[ $(wc -l <<<"$output") -ne 1 || $output != "$name: "*display* ]]; then failed=1; fi
    done
done
exit "$failed"
