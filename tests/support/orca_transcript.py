"""A speech server for Orca that writes down what Orca says instead of
sounding it: each text Orca hands to its speech server goes on a line of the
file that $ORCA_TRANSCRIPT names, as Orca gave it, its line breaks made spaces.
orca-speech.py has Orca load it by its module name (Orca's setting
speechServerFactory), found on PYTHONPATH.

Once Orca's main loop runs, and so Orca hears the desktop's events, the file
$ORCA_TRANSCRIPT.ready is made: what orca-speech.py waits for before it starts
the program.
"""

import os

from gi.repository import GLib
from orca import speechserver

TRANSCRIPT = os.environ["ORCA_TRANSCRIPT"]


def _main_loop_runs():
    with open(TRANSCRIPT + ".ready", "w", encoding="utf-8"):
        pass
    return False


def _let_python_run():
    # Orca waits for events in C, where Python's handler of SIGTERM (Orca's
    # clean shutdown) runs only when some Python callback does.
    return True


class SpeechServer(speechserver.SpeechServer):
    _the_server = None

    @staticmethod
    def getFactoryName():
        return "transcript"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._the_server is None:
            SpeechServer._the_server = SpeechServer()
        return SpeechServer._the_server

    @staticmethod
    def shutdownActiveServers():
        pass

    def __init__(self):
        super().__init__()
        # Line-buffered, so that a line is whole in the file as soon as it is said.
        self._file = open(TRANSCRIPT, "a", buffering=1, encoding="utf-8", errors="replace")
        GLib.idle_add(_main_loop_runs)
        GLib.timeout_add(200, _let_python_run)

    def _write(self, text):
        text = " ".join(str(text or "").splitlines()).strip()
        if text:
            self._file.write(text + "\n")

    def getInfo(self):
        return ["Transcript", "transcript"]

    def getVoiceFamilies(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        self._write(text)

    def speakCharacter(self, character, acss=None):
        self._write(character)

    def speakKeyEvent(self, event, acss=None):
        self._write(event.getKeyName())

    def sayAll(self, utteranceIterator, progressCallback):
        for context, _ in utteranceIterator:
            self._write(context.utterance)
            progressCallback(context, speechserver.SayAllContext.COMPLETED)

    def shutdown(self):
        self._file.close()
