#!/usr/bin/env bash
# Types into a real window (norvessa, or norvessa-finder) through a real input
# method, as a user in Taiwan or China does, and reads back what the window
# shows through the accessibility bus, as a screen reader would: the name in
# its boxes and each character's strokes, or the finder's boxes.
#     input_method.sh ENGINE PROGRAM CONTROL_CENTRES EXPECTED STEP...
# ENGINE: fcitx5:pinyin, fcitx5:chewing or ibus:chewing. EXPECTED: what the
# window then shows, "陳大文 11 3 4" (accessible_window.py). STEP: an X key
# name, sent as a key press, or click:CONTROL, a click on that control.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
if [[ ${1:-} != --inside ]]; then
    screen=1280x1024  # the finder whole, as control_centres lays it out
    source "$here/desktop.sh"
    home=$(mktemp -d /tmp/norvessa-ime.XXXXXX)
    # The input method may still be writing its files there as it exits.
    trap 'kill "$xvfb" 2>/dev/null; for _ in $(seq 20); do rm -rf "$home" 2>/dev/null && break; sleep 0.2; done' EXIT
    # A desktop session of its own: its bus, its home, its input method.
    env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
        XDG_DATA_HOME="$home/.local/share" DISPLAY="$DISPLAY" LANG=C.UTF-8 \
        dbus-run-session -- "$0" --inside "$@"
    exit
fi
shift
engine=$1 program_file=$2 control_centres=$3 expected=$4
shift 4
framework=${engine%%:*} method=${engine#*:}
window_kind=()
[[ $(basename "$program_file") == norvessa-finder ]] && window_kind=(--finder)

openbox >/dev/null 2>&1 &
# The accessibility bus, which Qt joins when it starts.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
case $framework in
    fcitx5)
        mkdir -p "$XDG_CONFIG_HOME/fcitx5"
        printf '[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=%s\n\n[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n[Groups/0/Items/1]\nName=%s\nLayout=\n\n[GroupOrder]\n0=Default\n' \
            "$method" "$method" >"$XDG_CONFIG_HOME/fcitx5/profile"
        fcitx5 -d >/dev/null 2>&1
        for _ in $(seq 100); do fcitx5-remote >/dev/null 2>&1 && break; sleep 0.1; done
        module=fcitx
        ;;
    ibus)
        ibus-daemon --daemonize --replace --panel=disable --emoji-extension=disable >/dev/null 2>&1
        for _ in $(seq 100); do
            ibus engine "$method" >/dev/null 2>&1 && [[ $(ibus engine 2>/dev/null) == "$method" ]] && break
            sleep 0.1
        done
        [[ $(ibus engine) == "$method" ]] || { echo "ibus cannot select $method"; exit 1; }
        module=ibus
        ;;
    *) echo "no input method framework $framework"; exit 2 ;;
esac

QT_IM_MODULE=$module QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program_file" >/dev/null 2>&1 &
program=$!
trap 'kill "$program" 2>/dev/null; { [[ $framework == fcitx5 ]] && fcitx5-remote -e; [[ $framework == ibus ]] && ibus exit; } >/dev/null 2>&1; true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program" | head -n 1)
# openbox, started above, may not manage the screen yet: activate the window
# once it does, or, where it never does, give the window the focus itself.
activated=
for _ in $(seq 100); do
    xdotool windowactivate --sync "$window" 2>/dev/null && { activated=1; break; }
    sleep 0.1
done
[[ -n $activated ]] || xdotool windowfocus --sync "$window"
sleep 1
if [[ $framework == fcitx5 ]]; then
    fcitx5-remote -o
    sleep 0.3
    [[ $(fcitx5-remote -n) == "$method" ]] || { echo "fcitx5 did not switch to $method"; exit 1; }
fi
layout=$("$control_centres" "${window_kind[@]}")
for step in "$@"; do
    if [[ $step == click:* ]]; then
        at=$(awk -v name="${step#click:}" '$1 == name { print $2, $3 }' <<<"$layout")
        read -r x y <<<"$at"
        xdotool mousemove --window "$window" "$x" "$y" click 1
        sleep 0.5
    else
        xdotool key "$step"
        sleep 0.15
    fi
done
sleep 0.5
shown=$(/usr/bin/python3 "$here/accessible_window.py" "${window_kind[@]}" "$program")
echo "typed through $engine: $* → the window shows $shown"
[[ $shown == "$expected" ]]
