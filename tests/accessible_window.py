"""Reads the Norvessa window as a screen reader does, through the desktop's
accessibility bus (AT-SPI): prints the name in its three boxes and the stroke
count beside each, one line ("陳大文 11 3 4"); or, with --finder, each of the
finder's name and stroke boxes that holds text, by its name
("姓氏=陳 名字第一字筆畫=10").

    python3 accessible_window.py [--finder] PID
"""

import sys
import time

import pyatspi

BOXES = ("姓氏", "名字第一字", "名字第二字")
STROKES = ("姓氏筆畫", "名字第一字筆畫", "名字第二字筆畫")
FINDER_BOXES = ("姓氏", "名字第一字", "名字第一字筆畫", "名字第二字", "名字第二字筆畫")


def nodes(node):
    yield node
    for child in node:
        if child is not None:
            yield from nodes(child)


def window_of(pid):
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.get_process_id() == pid:
                return application
        time.sleep(0.2)
    sys.exit(f"no program {pid} on the accessibility bus")


def finder(application):
    boxes = {node.name: node.queryText().getText(0, -1) for node in nodes(application)
             if node.getRole() == pyatspi.ROLE_TEXT and node.name in FINDER_BOXES}
    if len(boxes) != len(FINDER_BOXES):
        sys.exit(f"the finder shows the boxes {boxes}")
    print(*(f"{name}={boxes[name]}" for name in FINDER_BOXES if boxes[name]))


def main():
    if sys.argv[1] == "--finder":
        finder(window_of(int(sys.argv[2])))
        return
    application = window_of(int(sys.argv[1]))
    boxes, strokes = {}, {}
    for node in nodes(application):
        role = node.getRole()
        if role == pyatspi.ROLE_TEXT and node.name in BOXES:
            boxes[node.name] = node.queryText().getText(0, -1)
        elif role == pyatspi.ROLE_LABEL and node.description in STROKES:
            strokes[node.description] = node.name
    if len(boxes) != 3 or len(strokes) != 3:
        sys.exit(f"the window shows the boxes {boxes} and the counts {strokes}")
    print("".join(boxes[name] for name in BOXES), *(strokes[name] for name in STROKES))


main()
