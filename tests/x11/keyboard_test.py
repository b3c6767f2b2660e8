#!/usr/bin/python3
"""The calculator worked with real X key and mouse events (XTEST) under Xvfb, with the focus
and the choices read back through AT-SPI, as a screen reader reads them.

Usage: keyboard_test.py PATH-TO-SIGNCALC

Tab and Shift+Tab round the whole window enter each radio group (the materials, the kinds of
board) on its checked button, as the window opens, after choosing with the mouse and after
choosing with the arrows; the arrows walk a group in its tab order and choose as they go, and
choosing the banner so disables the reflective check box, which Tab then passes over. The Tab
cycles are the window's shared table of cases (tests/cases/window.tsv, its tab rows), as the other
window suites read them.
"""

import os
import sys

from Xlib import X, XK, Xatom, display as xdisplay
from Xlib.ext import xtest

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
import a11y  # noqa: E402
import xsession  # noqa: E402
from a11y import KINDS, MATERIALS, states, wait_for, walk  # noqa: E402

CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "cases", "window.tsv")
# The stops by the table's names.
WIDTH, HEIGHT, PRICE = "EditWidth", "EditHeight", "EditPrice"
REFLECTIVE, CALCULATE, MEMO = "CBCO", "ButtonOK", "Memo"
MATERIAL_SET = "RGMaterial"  # the materials' radio group: one stop, its checked item


def window_cases(path=CASES, numbered=False, backend="qt"):
    """The rows of the window's table of cases for `backend` (this program's, qt), by kind: each
    row its fields after the kind and the backends, unquoted (with `numbered`, a pair of its line
    in the table and those); the table's header says what they are."""
    rows = {}
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            fields = [f[1:-1] if len(f) >= 2 and f[0] == f[-1] == '"' else f
                      for f in line.split("\t")]
            kind, backends = fields[0], fields[1]
            if backends == "all" or backend in backends.split(","):
                rows.setdefault(kind, []).append((number, fields[2:]) if numbered else fields[2:])
    return rows


def caption_beside(layout, button):
    """A radio button's caption: the label beside it, on its row of the same container."""
    _, parent, _, top, *_ = layout[button]
    labels = [row[6] for row in layout.values()
              if row[0].startswith("Label") and row[1] == parent and row[3] == top]
    if len(labels) != 1:
        raise xsession.Failure(f"{len(labels)} labels beside {button}, expected one")
    return labels[0]


class Cycles:
    """The Tab cycles of the table's tab rows: the window's, in its stops' names, where a radio set
    is the name of its container, and each set's buttons in their tab order, by their captions (a
    button's caption is the label beside it, on its row of the same container)."""

    def __init__(self, cases):
        order = {}
        for container, control in cases["tab"]:
            order.setdefault(container, []).append(control)
        self.window = order.pop("Form1")
        layout = {row[0]: row for row in cases["layout"]}
        self.sets = {container: [caption_beside(layout, b) for b in buttons]
                     for container, buttons in order.items()}
        if len(self.sets) != 1:
            raise xsession.Failure(f"{len(self.sets)} radio sets in the tab rows, expected one")
        (self.kind_set, self.kinds), = self.sets.items()

    def following(self, kind, step=1):
        """The kind the arrows go to from `kind`: the next in the set's tab order, round."""
        return self.kinds[(self.kinds.index(kind) + step) % len(self.kinds)]


class Keyboard:
    """Real key and button presses on the X server, as a keyboard and a mouse make them."""

    def __init__(self, name):
        self.display = xdisplay.Display(name)
        if not self.display.query_extension("XTEST"):
            raise xsession.Failure("the X server lacks the XTEST extension")

    def focus_window_of(self, pid):
        """Gives the input focus to the program's window, as a window manager would on a click."""
        root = self.display.screen().root
        pid_atom = self.display.intern_atom("_NET_WM_PID")
        for window in root.query_tree().children:
            if window.get_attributes().map_state != X.IsViewable:
                continue
            value = window.get_full_property(pid_atom, Xatom.CARDINAL)
            if value is not None and len(value.value) and value.value[0] == pid:
                window.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)
                self.display.sync()
                return
        raise xsession.Failure("no mapped window of the program")

    def key(self, name, shift=False):
        self.chord(["Shift_L", name] if shift else [name])

    def chord(self, names):
        """The keys named (X key names) pressed in order, then released in the reverse order."""
        codes = [self._code(name) for name in names]
        for code in codes:
            xtest.fake_input(self.display, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.display, X.KeyRelease, code)
        self.display.sync()

    def click(self, x, y):
        xtest.fake_input(self.display, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.display, X.ButtonPress, 1)
        xtest.fake_input(self.display, X.ButtonRelease, 1)
        self.display.sync()

    def _code(self, name):
        code = self.display.keysym_to_keycode(XK.string_to_keysym(name))
        if not code:
            raise xsession.Failure(f"no key for {name!r} on the X server's keyboard")
        return code


class Window:
    """The program's window as the test works it: real keys and clicks in, AT-SPI states out."""

    def __init__(self, pyatspi, process, keyboard, failures, cases):
        self.pyatspi, self.process, self.keyboard, self.failures = (pyatspi, process, keyboard,
                                                                    failures)
        self.cycles = Cycles(cases)
        layout = {row[0]: row[6] for row in cases["layout"]}
        frame = a11y.program_window(pyatspi, process)
        nodes = list(walk(frame))

        def find(role, name):
            found = [n for n in nodes if n.getRole() == role and n.name == name]
            if len(found) != 1:
                raise xsession.Failure(f"{len(found)} accessibles named {name!r}, expected one")
            return found[0]

        # Every stop of the Tab cycle, by a name for the messages.
        self.stops = {edit: find(pyatspi.ROLE_TEXT, name) for edit, name, _ in cases["caption"]}
        self.stops[REFLECTIVE] = find(pyatspi.ROLE_CHECK_BOX, layout[REFLECTIVE])
        self.stops[CALCULATE] = find(pyatspi.ROLE_PUSH_BUTTON, layout[CALCULATE])
        memos = [n for n in nodes
                 if n.getRole() == pyatspi.ROLE_TEXT and pyatspi.STATE_MULTI_LINE in states(n)]
        if len(memos) != 1:
            raise xsession.Failure(f"{len(memos)} multi-line text boxes, expected one")
        self.stops[MEMO] = memos[0]
        for name in KINDS + MATERIALS:
            self.stops[name] = find(pyatspi.ROLE_RADIO_BUTTON, name)

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition

    def wait_for(self, what, probe):
        return wait_for(what, probe, process=self.process)

    def has(self, name, state):
        return state in states(self.stops[name])

    def focused(self):
        names = [name for name in self.stops if self.has(name, self.pyatspi.STATE_FOCUSED)]
        return names[0] if len(names) == 1 else None

    def checked(self, names):
        return [name for name in names if self.has(name, self.pyatspi.STATE_CHECKED)]

    def press(self, key, expected, shift=False):
        """Presses `key`; the focus must move to `expected`."""
        before = self.focused()
        self.keyboard.key(key, shift)
        label = ("Shift+" if shift else "") + key
        after = self.wait_for(f"the focus to leave {before!r} on {label}",
                              lambda: (self.focused() or before) != before and self.focused())
        return self.expect(after == expected,
                           f"{label} from {before!r} went to {after!r}, expected {expected!r}")

    def click(self, name):
        """A mouse click in the middle of the control, or of a radio button's circle."""
        extents = self.stops[name].queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        across = extents.height if name in KINDS + MATERIALS else extents.width
        self.keyboard.click(extents.x + across // 2, extents.y + extents.height // 2)
        self.wait_for(f"a click to focus {name!r}", lambda: self.focused() == name)

    def expect_chosen(self, material, kind):
        for names, want in ((MATERIALS, material), (KINDS, kind)):
            chosen = self.checked(names)
            self.expect(chosen == [want], f"{chosen} chosen, expected [{want!r}]")

    def expect_cycle(self, material, kind, when):
        """Tab round the window from its first stop, and Shift+Tab back."""
        sets = {MATERIAL_SET: material, self.cycles.kind_set: kind}
        cycle = [sets.get(stop, stop) for stop in self.cycles.window]
        cycle.append(cycle[0])
        count = len(self.failures)
        for name in cycle[1:]:
            if not self.press("Tab", name):
                break
        else:
            for name in reversed(cycle[:-1]):
                if not self.press("Tab", name, shift=True):
                    break
        if len(self.failures) > count:
            self.failures.append(f"(that was {when})")

    def run(self):
        STATE_CHECKED, STATE_ENABLED = self.pyatspi.STATE_CHECKED, self.pyatspi.STATE_ENABLED
        self.keyboard.focus_window_of(self.process.pid)
        self.wait_for("the width field to take the focus as the window is activated",
                      lambda: self.focused() == WIDTH)

        self.expect_chosen(MATERIALS[0], KINDS[0])
        self.expect_cycle(MATERIALS[0], KINDS[0], "as the window opened")

        self.click("Металл 0,8 мм")
        self.click("Паспорт стройки")
        self.click(WIDTH)
        self.expect_chosen("Металл 0,8 мм", "Паспорт стройки")
        self.expect_cycle("Металл 0,8 мм", "Паспорт стройки", "after choosing with the mouse")

        # The kinds in their tab order (the table's): Down and Right go to the next, round.
        kinds = self.cycles
        self.press("Tab", "Паспорт стройки", shift=True)
        self.press("Down", kinds.following("Паспорт стройки"))
        self.press("Right", kinds.following("Паспорт стройки", 2))
        self.press("Tab", WIDTH)
        self.press("Tab", HEIGHT)
        self.press("Tab", "Металл 0,8 мм")
        self.press("Up", "Пластик 4мм")
        self.press("Tab", HEIGHT, shift=True)
        self.press("Tab", WIDTH, shift=True)
        kind = kinds.following("Паспорт стройки", 2)
        self.expect_chosen("Пластик 4мм", kind)
        self.expect_cycle("Пластик 4мм", kind, "after choosing with the arrows")

        # The material rule follows the arrows; a disabled check box is no Tab stop.
        self.press("Tab", HEIGHT)
        self.press("Tab", "Пластик 4мм")
        self.press("Tab", REFLECTIVE)
        self.keyboard.key("space")
        self.wait_for("Space to check the reflective box",
                      lambda: self.has(REFLECTIVE, STATE_CHECKED))
        self.press("Tab", "Пластик 4мм", shift=True)
        self.press("Down", "Металл 0,8 мм")
        self.press("Down", "Пленка (с ламинацией)")
        self.expect(self.has(REFLECTIVE, STATE_CHECKED), "film unchecked the reflective box")
        self.press("Down", "Банер (с люверсами)")
        self.expect_chosen("Банер (с люверсами)", kind)
        self.wait_for("the banner to clear and disable the reflective box",
                      lambda: not (self.has(REFLECTIVE, STATE_CHECKED)
                                   or self.has(REFLECTIVE, STATE_ENABLED)))
        self.press("Tab", PRICE)
        self.press("Tab", "Банер (с люверсами)", shift=True)
        self.press("Up", "Пленка (с ламинацией)")
        self.wait_for("film to enable the reflective box again",
                      lambda: self.has(REFLECTIVE, STATE_ENABLED))
        self.expect(not self.has(REFLECTIVE, STATE_CHECKED), "the reflective box came back checked")
        self.press("Tab", REFLECTIVE)


def inside(program_path):
    import pyatspi

    failures = []
    with xsession.x_server() as display:
        env = dict(a11y.PROGRAM_ENV, XDG_RUNTIME_DIR=os.environ["XDG_RUNTIME_DIR"])
        with xsession.program(program_path, display, env) as process:
            try:
                Window(pyatspi, process, Keyboard(display), failures, window_cases()).run()
            except xsession.Failure as error:  # the failures before it tell what led up to it
                failures.append(str(error))
    return failures


if __name__ == "__main__":
    a11y.session_main(inside, limit=3 * a11y.TIMEOUT + 60)
