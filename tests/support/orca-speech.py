#!/usr/bin/python3
"""Runs a program under the Orca screen reader on a desktop of its own, acts
on it from the keyboard as a blind user does, and prints what Orca says, one
utterance a line: first a line "» start" and what Orca said as the window
came up, then for each step a line "» STEP" and what Orca said during it.

    orca-speech.py [-s STEP]... [--] PROGRAM [ARGUMENT...]

STEP is one of
    key:KEYS      a key pressed, by its X name, modifiers before it joined
                  by "+": key:Tab, key:shift+Tab, key:ctrl+Page_Down
    type:TEXT     each character of TEXT typed as a key of its own
    press:NAME    Tab until the focus is on the control named NAME, then space
    tab-round     Tab until the focus is back on the control it started at

The desktop: Xvfb, a session bus with the accessibility bus on it, openbox,
and Orca in English, speaking through orca_transcript.py (beside this file)
into a file rather than to a sound card; the program in a home and runtime
folder of their own, with Qt's accessibility on. Where it may (as root), all
of it runs in a PID name space of its own, which ends with it, and in which
Orca does not meet a user's own Orca. Exits 77 where Orca or the desktop's
programs are missing, 1 where the desktop, Orca or the program fails.
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.realpath(__file__))
NEEDED = ("Xvfb", "dbus-daemon", "openbox", "orca")
# Orca is done with a key when it has said nothing more for this long.
QUIET = 1.0
MODIFIERS = {"shift": "Shift_L", "ctrl": "Control_L", "control": "Control_L", "alt": "Alt_L", "super": "Super_L"}


class Failure(Exception):
    pass


def missing_programs():
    missing = [program for program in NEEDED if shutil.which(program) is None]
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        missing.append("at-spi-bus-launcher")
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi  # noqa: F401
        import Xlib  # noqa: F401
    except (ImportError, ValueError):
        missing.append("python3-pyatspi or python3-xlib")
    return missing


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise Failure(f"{what} within {seconds} s")
        time.sleep(0.05)


class Desktop:
    """The processes of one run, in the order started, and their logs."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        home = os.path.join(folder, "home")
        runtime = os.path.join(folder, "runtime")
        for path in (home, runtime):
            os.makedirs(path, mode=0o700)
        self.environment = {
            name: value for name, value in os.environ.items()
            if name not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
                            "SESSION_MANAGER", "GTK_MODULES", "NO_AT_BRIDGE", "QT_QPA_PLATFORMTHEME",
                            "SPEECHD_ADDRESS", "XAUTHORITY")}
        self.environment.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                                XDG_DATA_HOME=os.path.join(home, ".local/share"),
                                XDG_CACHE_HOME=os.path.join(home, ".cache"),
                                GSETTINGS_BACKEND="memory", QT_QPA_PLATFORM="xcb")

    def start(self, name, command, environment=None, **options):
        log = open(os.path.join(self.folder, name + ".log"), "wb")
        process = subprocess.Popen(command, env=environment or self.environment, stdin=subprocess.DEVNULL,
                                   stdout=options.pop("stdout", log), stderr=log, **options)
        self.processes.append(process)
        return process

    def log_tail(self, name, lines=15):
        try:
            with open(os.path.join(self.folder, name + ".log"), encoding="utf-8", errors="replace") as log:
                return "".join(log.readlines()[-lines:])
        except OSError:
            return ""

    def stop(self, process, seconds=5):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(seconds)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def stop_all(self):
        for process in reversed(self.processes):
            self.stop(process)


def start_x(desktop):
    reader, writer = os.pipe()
    desktop.start("xvfb", ["Xvfb", "-displayfd", str(writer), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                  pass_fds=(writer,))
    os.close(writer)
    with os.fdopen(reader) as numbers:
        number = numbers.readline().strip()
    if not number:
        raise Failure("Xvfb did not start:\n" + desktop.log_tail("xvfb"))
    desktop.environment["DISPLAY"] = ":" + number


def start_buses(desktop):
    bus = desktop.start("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                                 "--address=unix:path=" + os.path.join(desktop.environment["XDG_RUNTIME_DIR"], "bus")],
                        stdout=subprocess.PIPE)
    address = bus.stdout.readline().decode().strip()
    if not address:
        raise Failure("the session bus did not start:\n" + desktop.log_tail("dbus"))
    desktop.environment["DBUS_SESSION_BUS_ADDRESS"] = address
    # The accessibility bus, started by the session bus on its first call, as on a desktop.
    os.environ.update(DBUS_SESSION_BUS_ADDRESS=address, DISPLAY=desktop.environment["DISPLAY"])
    from gi.repository import Gio, GLib
    session = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    try:
        session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                          GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 20000)
    except GLib.Error as error:
        raise Failure(f"no accessibility bus: {error.message}") from error


def start_orca(desktop, transcript):
    preferences = os.path.join(desktop.folder, "orca")
    os.makedirs(preferences)
    settings = {"profile": ["Default", "default"], "enableSpeech": True,
                "speechServerFactory": "orca_transcript", "enableBraille": False, "enableBrailleMonitor": False,
                "enableSound": False, "enableKeyEcho": False, "enableEchoByCharacter": False,
                "enableEchoByWord": False}
    with open(os.path.join(preferences, "user-settings.conf"), "w", encoding="utf-8") as file:
        json.dump({"general": {"startingProfile": ["Default", "default"], "activeProfile": ["Default", "default"]},
                   "profiles": {"default": settings}, "pronunciations": {}, "keybindings": {}}, file)
    environment = dict(desktop.environment, ORCA_TRANSCRIPT=transcript, LANG="C.UTF-8",
                       PYTHONPATH=os.pathsep.join(filter(None, [HERE, os.environ.get("PYTHONPATH")])))
    for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
        environment.pop(name, None)
    orca = desktop.start("orca", ["/usr/bin/python3", shutil.which("orca"), "-u", preferences], environment)
    wait_for(lambda: os.path.exists(transcript + ".ready") or orca.poll() is not None, 60, "Orca did not start")
    if orca.poll() is not None:
        raise Failure("Orca ended as it started:\n" + desktop.log_tail("orca"))
    return orca


class Keyboard:
    """Keys pressed through the X server's test extension, as a keyboard would."""

    def __init__(self, display_name):
        from Xlib import X, XK, display
        from Xlib.ext import xtest
        self.X, self.XK, self.xtest = X, XK, xtest
        self.display = display.Display(display_name)
        first = self.display.display.info.min_keycode
        mapping = self.display.get_keyboard_mapping(first, self.display.display.info.max_keycode - first + 1)
        self.width = len(mapping[0])
        self.spare = [first + index for index, keysyms in enumerate(mapping) if not any(keysyms)]
        self.bound = {}

    def keysym(self, name):
        keysym = self.XK.string_to_keysym(name)
        if keysym == 0 and len(name) == 1:
            keysym = ord(name) if ord(name) < 0x100 else 0x1000000 | ord(name)
        if keysym == 0:
            raise Failure(f"no key {name}")
        return keysym

    def keycode(self, keysym):
        """The key that gives keysym unshifted; one of the keys with nothing on
        it is given it where none does (as for a Chinese character)."""
        if keysym in self.bound:
            return self.bound[keysym]
        for code, index in self.display.keysym_to_keycodes(keysym):
            if index == 0:
                return code
        if not self.spare:
            raise Failure("no key left to type with")
        code = self.spare.pop()
        self.display.change_keyboard_mapping(code, [(keysym,) * self.width])
        self.display.sync()
        self.bound[keysym] = code
        return code

    def learn(self, keysyms):
        """Binds keys to keysyms before they are pressed: the program and Orca
        each read the new keyboard mapping in their own time."""
        if any(keysym not in self.bound and not any(index == 0 for _, index in self.display.keysym_to_keycodes(keysym))
               for keysym in keysyms):
            for keysym in keysyms:
                self.keycode(keysym)
            time.sleep(0.5)

    def _send(self, down, codes):
        for code in codes:
            self.xtest.fake_input(self.display, self.X.KeyPress if down else self.X.KeyRelease, code)
            self.display.sync()
            time.sleep(0.04)

    def press(self, keys):
        *modifiers, key = keys.split("+")
        codes = [self.keycode(self.keysym(MODIFIERS.get(name.lower(), name))) for name in modifiers]
        keysym = self.keysym(key)
        self.learn([keysym])
        codes.append(self.keycode(keysym))
        self._send(True, codes)
        self._send(False, reversed(codes))

    def type(self, text):
        keysyms = [self.keysym(character) for character in text]
        self.learn(keysyms)
        for keysym in keysyms:
            self._send(True, [self.keycode(keysym)])
            self._send(False, [self.keycode(keysym)])
            time.sleep(0.1)


class Focus:
    """Where the keyboard focus is, as the accessibility bus tells it: role,
    name and place in the program's tree, read afresh each time."""

    def __init__(self, pid):
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        self.Atspi = Atspi
        self.pid = pid

    def application(self):
        desktop = self.Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(index)
            if application is not None and application.get_process_id() == self.pid:
                application.set_cache_mask(self.Atspi.Cache.NONE)
                return application
        raise Failure("the program is not on the accessibility bus")

    def now(self):
        def focused(node, place):
            states = node.get_state_set()
            if states.contains(self.Atspi.StateType.FOCUSED):
                return node.get_role_name(), node.get_name(), place
            # A table's or a list's focused item is the table's focus too.
            if not states.contains(self.Atspi.StateType.SHOWING) and place or node.get_role() in (
                    self.Atspi.Role.TABLE, self.Atspi.Role.TREE_TABLE, self.Atspi.Role.LIST):
                return None
            for index in range(node.get_child_count()):
                child = node.get_child_at_index(index)
                found = child is not None and focused(child, place + (index,))
                if found:
                    return found
            return None
        return focused(self.application(), ())


class Transcript:
    def __init__(self, path):
        self.path = path

    def size(self):
        return os.path.getsize(self.path)

    def settle(self, before):
        """Waits for Orca to speak after an action (3 s at most), then to fall quiet."""
        start = time.monotonic()
        while self.size() == before and time.monotonic() - start < 3:
            time.sleep(0.05)
        size, changed = self.size(), time.monotonic()
        while time.monotonic() - changed < QUIET:
            time.sleep(0.05)
            if self.size() != size:
                size, changed = self.size(), time.monotonic()
            if time.monotonic() - start > 30:
                print("orca-speech: Orca was still speaking 30 s after a step", file=sys.stderr)
                break

    def lines(self, start, end):
        with open(self.path, "rb") as file:
            file.seek(start)
            return file.read(end - start).decode("utf-8", "replace").splitlines()


def act(step, keyboard, focus, transcript):
    def key(keys):
        before = transcript.size()
        keyboard.press(keys)
        transcript.settle(before)

    kind, _, what = step.partition(":")
    if kind == "key":
        key(what)
    elif kind == "type":
        before = transcript.size()
        keyboard.type(what)
        transcript.settle(before)
    elif kind == "press":
        for _ in range(40):
            if (focus.now() or (None, None))[1] == what:
                key("space")
                return
            key("Tab")
        raise Failure(f"no control named {what} came into focus in 40 Tabs")
    elif kind == "tab-round":
        first = focus.now()
        for _ in range(60):
            key("Tab")
            if focus.now() == first:
                return
        raise Failure(f"Tab did not come back to {first} in 60 Tabs")


def run(arguments, folder):
    desktop = Desktop(folder)
    transcript = Transcript(os.path.join(folder, "transcript"))
    open(transcript.path, "w").close()
    try:
        start_x(desktop)
        start_buses(desktop)
        desktop.start("openbox", ["openbox", "--sm-disable"])
        orca = start_orca(desktop, transcript.path)
        keyboard = Keyboard(desktop.environment["DISPLAY"])
        marks = [("start", transcript.size())]
        program = desktop.start("program", arguments.program,
                                dict(desktop.environment, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1"))
        wait_for(lambda: transcript.size() > marks[0][1] or program.poll() is not None, 30,
                 "Orca said nothing of the program's window")
        if program.poll() is not None:
            raise Failure(f"the program ended with status {program.returncode}:\n" + desktop.log_tail("program"))
        transcript.settle(marks[0][1])
        focus = Focus(program.pid)
        for step in arguments.step:
            marks.append((step, transcript.size()))
            act(step, keyboard, focus, transcript)
        end = transcript.size()
        # Orca first, while the program and the buses it talks to are there.
        desktop.stop(orca)
        marks.append(("end", end))
        for (step, start), (_, stop) in zip(marks, marks[1:]):
            print("» " + step)
            for line in transcript.lines(start, stop):
                print(line)
        return 0
    except Failure as failure:
        print(f"orca-speech: {failure}", file=sys.stderr)
        for name in ("orca", "program"):
            tail = desktop.log_tail(name)
            if tail:
                print(f"orca-speech: the end of {name}'s output:\n{tail}", file=sys.stderr)
        return 1
    finally:
        desktop.stop_all()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-s", "--step", action="append", default=[],
                        help="key:KEYS, type:TEXT, press:NAME or tab-round")
    parser.add_argument("program", nargs=argparse.REMAINDER)
    arguments = parser.parse_args()
    if arguments.program[:1] == ["--"]:
        arguments.program = arguments.program[1:]
    if not arguments.program:
        parser.error("no program given")
    for step in arguments.step:
        kind, colon, what = step.partition(":")
        if not (step == "tab-round" or (kind in ("key", "type", "press") and colon and what)):
            parser.error(f"no step {step}")

    missing = missing_programs()
    if missing:
        print(f"skipped: no {', '.join(missing)}", file=sys.stderr)
        return 77
    # A PID name space of its own, where unshare may make one: as root.
    if not os.environ.get("ORCA_SPEECH_IN_NAMESPACE") and shutil.which("unshare") and subprocess.run(
            ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child", "true"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
        os.execvpe("unshare", ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child",
                               sys.executable, os.path.realpath(__file__), *sys.argv[1:]],
                   dict(os.environ, ORCA_SPEECH_IN_NAMESPACE="1"))
    # Ended by a signal, it still ends what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    folder = tempfile.mkdtemp(prefix="norvessa-orca.")
    try:
        return run(arguments, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
