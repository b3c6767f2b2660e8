"""The calculator's window worked in each way a person or their tools have, on the real program:
real keys and mouse through XTEST, and AT-SPI's actions, texts and focus, as a screen reader
works it; what the window shows is read back through AT-SPI alone, never through the program.
Shared by the table of ways (ways_test.py) and the random walk (random_test.py).
"""

import time

import a11y
import xsession
from a11y import states, text_of, walk
from keyboard_test import caption_beside

# The keys of a row, named in braces, by their X names; a character stands for its own key.
KEY_NAMES = {"Space": "space", "Backspace": "BackSpace", "Delete": "Delete", "Home": "Home",
             "End": "End", "Up": "Up", "Down": "Down", "Left": "Left", "Right": "Right",
             "Tab": "Tab", "Ctrl": "Control_L", "Shift": "Shift_L"}
# The characters typed that X names otherwise, with the keys that type them (US layout).
CHARACTERS = {"$": ["Shift_L", "dollar"], " ": ["space"], "-": ["minus"], "+": ["Shift_L", "plus"]}
SETTLE = 5  # seconds for what a change shows to show


def chords(keys):
    """A row's keys as chords: each a list of X key names pressed together ({Ctrl+Z}: Ctrl, z)."""
    out, i = [], 0
    while i < len(keys):
        close = keys.find("}", i)
        if keys[i] == "{" and close > i:
            out.append([KEY_NAMES.get(part, part.lower()) for part in keys[i + 1:close].split("+")])
            i = close + 1
        else:
            out.append(CHARACTERS.get(keys[i], [keys[i]]))
            i += 1
    return out


def settle(probe, want, timeout=SETTLE):
    """Polls `probe` until it gives `want`; returns what it gave last."""
    deadline = time.monotonic() + timeout
    while True:
        got = probe()
        if got == want or time.monotonic() >= deadline:
            return got
        time.sleep(0.03)


class Window:
    """The program's window on the bus, its controls by the table's names."""

    def __init__(self, pyatspi, process, keyboard, cases, separator="."):
        self.pyatspi, self.process, self.keyboard, self.separator = (pyatspi, process, keyboard,
                                                                     separator)
        frame = a11y.program_window(pyatspi, process)
        nodes = list(walk(frame))
        layout = {row[0]: row for row in cases["layout"]}

        def one(role, name):
            found = [n for n in nodes if n.getRole() == role and n.name == name]
            if len(found) != 1:
                raise xsession.Failure(f"{len(found)} accessibles named {name!r}, expected one")
            return found[0]

        self.nodes = {edit: one(pyatspi.ROLE_TEXT, caption)
                      for edit, caption, _ in cases["caption"]}
        self.nodes["CBCO"] = one(pyatspi.ROLE_CHECK_BOX, layout["CBCO"][6])
        self.nodes["ButtonOK"] = one(pyatspi.ROLE_PUSH_BUTTON, layout["ButtonOK"][6])
        self.kinds = sorted(name for name in layout if name.startswith("RadioButton"))
        for name in self.kinds:
            self.nodes[name] = one(pyatspi.ROLE_RADIO_BUTTON, caption_beside(layout, name))
        self.items = [one(pyatspi.ROLE_RADIO_BUTTON, caption) for _, caption in cases["item"]]
        memos = a11y.description_boxes(pyatspi, nodes)
        if len(memos) != 1:
            raise xsession.Failure(f"{len(memos)} multi-line text boxes, expected one")
        self.memo = memos[0]

    def has(self, node, state):
        return state in states(node)

    def chosen(self):
        """The index of the checked material, as text; the indices joined by blanks if several."""
        return " ".join(str(i) for i, item in enumerate(self.items)
                        if self.has(item, self.pyatspi.STATE_CHECKED))

    def shows(self, control):
        """What `control` shows, as the table writes it."""
        if control == "RGMaterial":
            return self.chosen()
        if control in self.kinds:
            return " ".join(k for k in self.kinds
                            if self.has(self.nodes[k], self.pyatspi.STATE_CHECKED))
        if control == "CBCO":
            return "yes" if self.has(self.nodes[control], self.pyatspi.STATE_CHECKED) else "no"
        if control == "ButtonOK":
            return ""
        return text_of(self.nodes[control])

    def state(self):
        """The order the controls show: width, height, material, reflective, kind, and whether the
        reflective box is enabled."""
        checked = [k for k in self.kinds if self.has(self.nodes[k], self.pyatspi.STATE_CHECKED)]
        return (text_of(self.nodes["EditWidth"]), text_of(self.nodes["EditHeight"]),
                self.chosen(), self.shows("CBCO"), " ".join(checked),
                self.has(self.nodes["CBCO"], self.pyatspi.STATE_ENABLED))

    def result(self):
        """The price and the description's first line that the window shows."""
        description = text_of(self.memo).replace("\r", "\n").split("\n")[0]
        return text_of(self.nodes["EditPrice"]), description

    def node(self, control, value=""):
        return self.items[int(value)] if control == "RGMaterial" and value else self.nodes[control]

    def click(self, node):
        """A press of the left button in the middle of the control (of a radio button's circle)."""
        extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        radio = node.getRole() == self.pyatspi.ROLE_RADIO_BUTTON
        across = extents.height if radio else extents.width
        self.keyboard.click(extents.x + across // 2, extents.y + extents.height // 2)

    def focus(self, node):
        """Moves the focus to `node` as a screen reader does, and waits for it to take it."""
        node.queryComponent().grabFocus()
        a11y.wait_for(f"{node.name!r} to take the focus",
                      lambda: self.has(node, self.pyatspi.STATE_FOCUSED), process=self.process)

    def act(self, node, name):
        action = node.queryAction()
        names = [action.getName(i).lower() for i in range(action.nActions)]
        if name not in names:
            raise xsession.Failure(f"{node.name!r} offers the actions {names}, not {name!r}")
        if not action.doAction(names.index(name)):
            raise xsession.Failure(f"{node.name!r}: the action {name!r} failed")

    def change(self, way, control, value):
        """Changes `control` in the way the table names."""
        if way == "mouse":
            self.click(self.node(control, value))
        elif way == "keys":
            # A material's keys go to the chosen item.
            self.focus(self.node(control, self.chosen().split()[0] if control == "RGMaterial"
                                 else ""))
            for chord in chords(value):
                self.keyboard.chord(chord)
        elif way in ("at-toggle", "at-press"):
            self.act(self.node(control, value), way[3:])
        elif way == "at-settext":
            self.node(control).queryEditableText().setTextContents(value)
        elif way == "at-insert":
            offset, text = value.split(" ", 1)
            self.node(control).queryEditableText().insertText(int(offset), text, len(text))
        elif way == "at-delete":
            start, end = (int(v) for v in value.split())
            self.node(control).queryEditableText().deleteText(start, end)
        else:
            raise xsession.Failure(f"no way {way!r} on this backend")

    def calculate(self):
        self.click(self.nodes["ButtonOK"])
