"""Drives the Norvessa window on $DISPLAY as a user would: finds it, checks its
title and icon, clicks where told (window coordinates, each click must change
what the window shows), and closes it as a window manager's close button does.

    python3 x11_window.py [--title TITLE] [--click X,Y ...]
"""

import argparse
import sys
import time

from Xlib import X, display, protocol
from Xlib.ext import xtest

ICON_SIZES = {(32, 32), (48, 48)}


def title_of(screen, window):
    """The title as a desktop shows it: _NET_WM_NAME, in UTF-8."""
    prop = window.get_full_property(screen.intern_atom("_NET_WM_NAME"), screen.intern_atom("UTF8_STRING"))
    value = prop.value if prop else b""
    # python-xlib hands an 8-bit property back as bytes, or as text read one byte a character.
    return (value if isinstance(value, bytes) else value.encode("latin-1")).decode("utf-8", "replace")


def find_window(screen, title, deadline):
    root = screen.screen().root
    while time.monotonic() < deadline:
        for window in root.query_tree().children:
            if title_of(screen, window) == title and window.get_attributes().map_state == X.IsViewable:
                return window
        time.sleep(0.2)
    sys.exit(f"no visible window titled {title!r}")


def icon_sizes(screen, window):
    prop = window.get_full_property(screen.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
    values, sizes = list(prop.value) if prop else [], set()
    while len(values) >= 2:
        width, height = values[0], values[1]
        sizes.add((width, height))
        values = values[2 + width * height:]
    return sizes


def pixels(window):
    geometry = window.get_geometry()
    return window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF).data


def click(screen, window, x, y):
    before = pixels(window)
    at = screen.screen().root.translate_coords(window, x, y)
    xtest.fake_input(screen, X.MotionNotify, x=at.x, y=at.y)
    xtest.fake_input(screen, X.ButtonPress, 1)
    xtest.fake_input(screen, X.ButtonRelease, 1)
    screen.sync()
    deadline = time.monotonic() + 5
    while pixels(window) == before:
        if time.monotonic() > deadline:
            sys.exit(f"the click at {x},{y} changed nothing")
        time.sleep(0.1)


def close(screen, window):
    """As a window manager's close button, pressed again every two seconds until
    the window goes: on a loaded machine, a program still settling into its
    first frames may miss the first press."""
    event = protocol.event.ClientMessage(
        window=window, client_type=screen.intern_atom("WM_PROTOCOLS"),
        data=(32, [screen.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    for attempt in range(5):
        window.send_event(event)
        screen.flush()
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    return
            except Exception:  # destroyed
                return
            time.sleep(0.05)
        print(f"still open after close number {attempt + 1}")
    sys.exit("the window does not close")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--title", default="Norvessa")
    parser.add_argument("--click", action="append", default=[], metavar="X,Y")
    args = parser.parse_args()
    screen = display.Display()
    window = find_window(screen, args.title, time.monotonic() + 20)
    sizes = icon_sizes(screen, window)
    if not ICON_SIZES <= sizes:
        sys.exit(f"window icon sizes {sorted(sizes)}, expected {sorted(ICON_SIZES)}")
    print(f"window {args.title!r} with icon sizes {sorted(sizes)}, class {window.get_wm_class()}")
    time.sleep(0.3)
    for point in args.click:
        x, y = (int(n) for n in point.split(","))
        click(screen, window, x, y)
        print(f"clicked {x},{y}")
    close(screen, window)


main()
