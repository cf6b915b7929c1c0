#!/usr/bin/env bash
# The program writes nothing: run it with a fresh, empty home and XDG folders,
# explain the default name simply and in detail, close it, and find every folder
# as it was. It must exit with status 0.
#   no_files.sh PROGRAM CONTROL_CENTRES
set -euo pipefail
program=$(realpath "$1")
layout=$("$(realpath "$2")")
here=$(dirname "$(realpath "$0")")
root=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && kill $xvfb 2>/dev/null; rm -rf "$root"' EXIT
mkdir -p "$root"/{home,config,cache,data,state,runtime}
chmod 700 "$root/runtime"
listing() { find "$root" -printf '%p %s %T@ %m\n' | sort; }
before=$(listing)

source "$here/desktop.sh"
simple=$(centre_of "$layout" Button1)
detailed=$(centre_of "$layout" Button3)
# The bus is the desktop's; only the program gets the empty folders.
(cd "$root/home" &&
    run_on_desktop env -u QT_QPA_PLATFORM HOME="$root/home" XDG_CONFIG_HOME="$root/config" \
        XDG_CACHE_HOME="$root/cache" XDG_DATA_HOME="$root/data" XDG_STATE_HOME="$root/state" \
        XDG_RUNTIME_DIR="$root/runtime" "$program") &
app=$!
/usr/bin/python3 "$here/x11_window.py" --click "$simple" --click "$detailed"
status=0
wait $app || status=$?
echo "exit status $status"
((status == 0))
after=$(listing)
if [[ $before != "$after" ]]; then
    echo "files created or changed:"
    diff <(echo "$before") <(echo "$after") || true
    exit 1
fi
echo "no file created or changed"
