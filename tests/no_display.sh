#!/bin/sh
# Without a display the program says so in one line and fails, instead of aborting.
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>&1)
status=$?
echo "$output"
[ "$status" -eq 1 ] && [ "$(echo "$output" | wc -l)" -eq 1 ] && echo "$output" | grep -q 'no display'
