#!/usr/bin/python3
"""The calculator worked with real X key and mouse events (XTEST) under Xvfb, with the focus
and the choices read back through AT-SPI, as a screen reader reads them.

Usage: keyboard_test.py PATH-TO-SIGNCALC

Tab and Shift+Tab round the whole window enter each radio group (the materials, the kinds of
board) on its checked button, as the window opens, after choosing with the mouse and after
choosing with the arrows; the arrows walk a group in its tab order and choose as they go, and
choosing the banner so disables the reflective check box, which Tab then passes over.
"""

import os
import sys

from Xlib import X, XK, Xatom, display as xdisplay
from Xlib.ext import xtest

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
import a11y  # noqa: E402
import xsession  # noqa: E402
from a11y import EDITS, KINDS, MATERIALS, states, wait_for, walk  # noqa: E402

REFLECTIVE, CALCULATE, MEMO = "Светоотражающий", "Рассчитать", "description"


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
        codes = [self._code("Shift_L")] if shift else []
        codes.append(self._code(name))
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

    def __init__(self, pyatspi, process, keyboard, failures):
        self.pyatspi, self.process, self.keyboard, self.failures = (pyatspi, process, keyboard,
                                                                    failures)
        frame = a11y.program_window(pyatspi, process)
        nodes = list(walk(frame))

        def find(role, name):
            found = [n for n in nodes if n.getRole() == role and n.name == name]
            if len(found) != 1:
                raise xsession.Failure(f"{len(found)} accessibles named {name!r}, expected one")
            return found[0]

        # Every stop of the Tab cycle, by a name for the messages.
        self.stops = {key: find(pyatspi.ROLE_TEXT, name) for key, name in EDITS.items()}
        self.stops[REFLECTIVE] = find(pyatspi.ROLE_CHECK_BOX, REFLECTIVE)
        self.stops[CALCULATE] = find(pyatspi.ROLE_PUSH_BUTTON, CALCULATE)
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
        """Tab round the window from the width field, and Shift+Tab back."""
        cycle = ["width", "height", material, REFLECTIVE, "price", CALCULATE, MEMO, kind, "width"]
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
                      lambda: self.focused() == "width")

        self.expect_chosen(MATERIALS[0], KINDS[0])
        self.expect_cycle(MATERIALS[0], KINDS[0], "as the window opened")

        self.click("Металл 0,8 мм")
        self.click("Паспорт стройки")
        self.click("width")
        self.expect_chosen("Металл 0,8 мм", "Паспорт стройки")
        self.expect_cycle("Металл 0,8 мм", "Паспорт стройки", "after choosing with the mouse")

        # The kinds in their tab order: information board, passport, traffic scheme.
        self.press("Tab", "Паспорт стройки", shift=True)
        self.press("Down", "Схема движения")
        self.press("Right", "Информационный щит")
        self.press("Tab", "width")
        self.press("Tab", "height")
        self.press("Tab", "Металл 0,8 мм")
        self.press("Up", "Пластик 4мм")
        self.press("Tab", "height", shift=True)
        self.press("Tab", "width", shift=True)
        self.expect_chosen("Пластик 4мм", "Информационный щит")
        self.expect_cycle("Пластик 4мм", "Информационный щит", "after choosing with the arrows")

        # The material rule follows the arrows; a disabled check box is no Tab stop.
        self.press("Tab", "height")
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
        self.expect_chosen("Банер (с люверсами)", "Информационный щит")
        self.wait_for("the banner to clear and disable the reflective box",
                      lambda: not (self.has(REFLECTIVE, STATE_CHECKED)
                                   or self.has(REFLECTIVE, STATE_ENABLED)))
        self.press("Tab", "price")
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
                Window(pyatspi, process, Keyboard(display), failures).run()
            except xsession.Failure as error:  # the failures before it tell what led up to it
                failures.append(str(error))
    return failures


if __name__ == "__main__":
    a11y.session_main(inside, limit=3 * a11y.TIMEOUT + 60)
