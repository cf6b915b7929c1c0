"""Runs a Norvessa window as a Wayland client of the weston on $WAYLAND_DISPLAY,
whose output is a window of the X display $DISPLAY, and checks it as a user of
a Wayland desktop would see it: the window's own record of what it told the
compositor (WAYLAND_DEBUG: its title and size), the compositor's output (the
window drawn there, at that size), and a click on the window's close button,
after which the program exits with status 0.

    python3 wayland_window.py --title TITLE --size WIDTH,HEIGHT -- PROGRAM [ARGUMENTS...]
"""

import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, display
from Xlib.ext import xtest

# What Qt's own window decoration adds around the window's contents on Wayland
# (its frame: the title bar above, a thin edge on the other sides), and where
# its close button stands, from the frame's top right corner.
CLOSE_FROM_TOP_RIGHT = (15, 15)


def wait_for(what, test, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = test()
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"no {what} after {seconds} s")


# libwayland writes an object as interface@id, from 1.22 on as interface#id.
def announced(log_path):
    """The title and frame size the client last set, once it has drawn a frame
    after the compositor's first configure; else None."""
    with open(log_path, encoding="utf-8", errors="replace") as log:
        text = log.read()
    titles = re.findall(r'xdg_toplevel[@#]\d+\.set_title\("(.*)"\)', text)
    frames = re.findall(r"xdg_surface[@#]\d+\.set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)", text)
    configured = re.search(r"xdg_surface[@#]\d+\.configure\(", text)
    drawn = configured and re.search(r"wl_surface[@#]\d+\.attach\(wl_buffer", text[configured.end():])
    if not (titles and frames and drawn):
        return None
    return titles[-1], (int(frames[-1][0]), int(frames[-1][1]))


def compositor_output(screen):
    """weston's output window on the X display."""
    for window in screen.screen().root.query_tree().children:
        name = window.get_full_property(screen.intern_atom("_NET_WM_NAME"), X.AnyPropertyType)
        if name and b"Weston Compositor" in bytes(name.value) and window.get_attributes().map_state == X.IsViewable:
            return window
    return None


def drawn_frame(window):
    """The box of what is drawn on weston's black background (the pointer, a
    few pixels, is not counted): (left, top, width, height), or None."""
    geometry = window.get_geometry()
    width, height = geometry.width, geometry.height
    data = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
    stride = len(data) // height

    def lit(channels):  # how many pixels are not black, from each colour channel's bytes
        return max(len(bytes_) - bytes_.count(0) for bytes_ in channels)

    rows = [y for y in range(height)
            if lit(data[y * stride + c:y * stride + width * 4:4] for c in range(3)) > 30]
    columns = [x for x in range(width) if lit(data[4 * x + c::stride] for c in range(3)) > 30]
    if not rows or not columns:
        return None
    return columns[0], rows[0], columns[-1] - columns[0] + 1, rows[-1] - rows[0] + 1


def click(screen, window, x, y):
    # Into weston's window from outside it: weston takes the pointer as its
    # seat's only when X says it entered, and the pointer may have started inside.
    root = screen.screen()
    xtest.fake_input(screen, X.MotionNotify, x=root.width_in_pixels - 1, y=root.height_in_pixels - 1)
    screen.sync()
    time.sleep(0.1)
    at = root.root.translate_coords(window, x, y)
    xtest.fake_input(screen, X.MotionNotify, x=at.x, y=at.y)
    screen.sync()
    time.sleep(0.2)
    xtest.fake_input(screen, X.ButtonPress, 1)
    xtest.fake_input(screen, X.ButtonRelease, 1)
    screen.sync()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--title", required=True)
    parser.add_argument("--size", required=True, metavar="WIDTH,HEIGHT")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    width, height = (int(n) for n in args.size.split(","))

    screen = display.Display()
    output = wait_for("weston output window", lambda: compositor_output(screen))
    log = tempfile.NamedTemporaryFile(prefix="wayland-client.", suffix=".log", delete=False)
    environment = dict(os.environ, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
    environment.pop("DISPLAY")  # a native Wayland client, no way back to X11
    program = subprocess.Popen(args.command, env=environment, stderr=log, start_new_session=True)
    try:
        title, frame = wait_for("frame drawn by the client", lambda: announced(log.name))
        print(f"the client set the title {title!r} and its frame to {frame[0]}x{frame[1]}")
        if title != args.title:
            sys.exit(f"title {title!r}, expected {args.title!r}")
        # The frame holds the window's own size and the decoration around it.
        if frame[0] < width or frame[1] < height or frame[0] - width > 20 or frame[1] - height > 60:
            sys.exit(f"a frame of {frame[0]}x{frame[1]} for a window of {width}x{height}")

        drawn = wait_for("window drawn at its size on the compositor's output",
                         lambda: (box := drawn_frame(output)) and abs(box[2] - frame[0]) <= 2
                         and abs(box[3] - frame[1]) <= 2 and box)
        print(f"weston shows it at {drawn[0]},{drawn[1]}, {drawn[2]}x{drawn[3]}")

        left, top, frame_width, _ = drawn
        for attempt in range(5):
            click(screen, output, left + frame_width - CLOSE_FROM_TOP_RIGHT[0], top + CLOSE_FROM_TOP_RIGHT[1])
            try:
                status = program.wait(timeout=2)
                break
            except subprocess.TimeoutExpired:
                print(f"still open after close number {attempt + 1}")
        else:
            sys.exit("the window does not close")
        print(f"closed: exit status {status}")
        if status != 0:
            sys.exit(1)
    except SystemExit:
        if program.poll() is None:
            os.killpg(program.pid, signal.SIGKILL)
        with open(log.name, encoding="utf-8", errors="replace") as text:
            print("".join(text.readlines()[-40:]), file=sys.stderr)
        raise
    finally:
        os.unlink(log.name)


main()
