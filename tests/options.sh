#!/bin/sh
# A wrong option or name says so in one line and exits with 2, before any
# window opens: there is no display to open one on here.
program=$1
failed=0
for arguments in "--strokes=bogus" "--strokes" "--colour=red" "陳大" "陳大文 王小明"; do
    # shellcheck disable=SC2086  # each case is split into its arguments
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" $arguments 2>&1)
    status=$?
    echo "norvessa $arguments -> $status: $output"
    if [ "$status" -ne 2 ] || [ "$(echo "$output" | wc -l)" -ne 1 ] || ! echo "$output" | grep -q '^norvessa: '; then
        failed=1
    fi
done
# What the user typed is quoted with its control characters escaped.
output=$(env -u DISPLAY "$program" "$(printf 'a\033[2Jb')" 2>&1)
[ "$output" = "norvessa: 'a\x1B[2Jb' is not a three-character name" ] || { echo "unescaped: $output"; failed=1; }
env -u DISPLAY "$program" --help | grep -q -- '--strokes <standard>' || { echo "--help names no --strokes"; failed=1; }
exit $failed
