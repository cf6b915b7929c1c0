"""Finds the Norvessa window on $DISPLAY, checks its title and icon, and closes it
as a window manager's close button does (WM_DELETE_WINDOW)."""

import sys
import time

from Xlib import X, display, protocol

TITLE = "Norvessa"
ICON_SIZES = {(32, 32), (48, 48)}


def find_window(root, deadline):
    while time.monotonic() < deadline:
        for window in root.query_tree().children:
            if window.get_wm_name() == TITLE and window.get_attributes().map_state == X.IsViewable:
                return window
        time.sleep(0.2)
    sys.exit(f"no visible window titled {TITLE!r}")


def icon_sizes(screen, window):
    prop = window.get_full_property(screen.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
    values, sizes = list(prop.value) if prop else [], set()
    while len(values) >= 2:
        width, height = values[0], values[1]
        sizes.add((width, height))
        values = values[2 + width * height:]
    return sizes


def main():
    screen = display.Display()
    window = find_window(screen.screen().root, time.monotonic() + 20)
    sizes = icon_sizes(screen, window)
    if not ICON_SIZES <= sizes:
        sys.exit(f"window icon sizes {sorted(sizes)}, expected {sorted(ICON_SIZES)}")
    print(f"window {TITLE!r} with icon sizes {sorted(sizes)}, class {window.get_wm_class()}")
    protocols = screen.intern_atom("WM_PROTOCOLS")
    close = protocol.event.ClientMessage(
        window=window, client_type=protocols,
        data=(32, [screen.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    window.send_event(close)
    screen.flush()


main()
