#!/usr/bin/python3
"""A random walk over the ways of changing the window, on the real program under Xvfb: the mouse
and the keys through XTEST, AT-SPI's actions and texts. After each change the window's own rules
must hold on what the controls show (a size field holds a number or nothing, at most 4
characters; a banner's reflective box unchecked and disabled, any other material's enabled), and
after each Calculate the price and the description (or the complaint box) must be what the pricing
core gives for the order the controls show, all read through AT-SPI, not through the program.

Usage: random_test.py PATH-TO-SIGNCALC, with SIGNCALC_ORACLE naming the pricing core's program
(DesktopOracle). SIGNCALC_RANDOM_SEED and SIGNCALC_RANDOM_STEPS set the walk (a fixed seed and a
few seconds' worth of steps by default); a failure prints the seed and the step.
"""

import json
import os
import random
import subprocess
import sys

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
import a11y  # noqa: E402
import ways  # noqa: E402
import xsession  # noqa: E402
from a11y import states  # noqa: E402
from keyboard_test import Keyboard, window_cases  # noqa: E402

SEED = int(os.environ.get("SIGNCALC_RANDOM_SEED", "24"))
STEPS = int(os.environ.get("SIGNCALC_RANDOM_STEPS", "120"))
EDITS = ("EditWidth", "EditHeight")
TYPED = "0123456789$xa- "  # what a size field is typed or set with: numbers and what the guard refuses
BANNER = "1"


class Oracle:
    """The pricing core's Calculate for an order (tests/web/oracle/DesktopOracle.cpp)."""

    def __init__(self, path):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)

    def ask(self, width, height, material, reflective, kind, separator="."):
        def units(text):
            return ".".join(f"{ord(c):x}" for c in text) if text else "-"

        self.process.stdin.write(f"{units(width)} {units(height)} {material} {int(reflective)} "
                                 f"{kind} {ord(separator):x}\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def close(self):
        self.process.stdin.close()
        self.process.wait()


class Walk:
    def __init__(self, pyatspi, process, display, oracle, rng):
        self.pyatspi, self.process, self.oracle, self.rng = pyatspi, process, oracle, rng
        self.keyboard = Keyboard(display)
        self.window = ways.Window(pyatspi, process, self.keyboard, window_cases())
        self.app = self.window.memo
        while self.app.getRole() != pyatspi.ROLE_APPLICATION:
            self.app = self.app.parent
        self.keyboard.focus_window_of(process.pid)
        a11y.wait_for("the width field to take the focus as the window is activated",
                      lambda: self.focused(self.window.nodes["EditWidth"]), process=process)

    # ---- Waiting for the program to have handled real input ----

    def focused(self, node):
        return self.pyatspi.STATE_FOCUSED in states(node)

    def away(self):
        """The focus away from the description box, on the width (which that leaves as it is)."""
        if self.focused(self.window.memo):
            self.window.focus(self.window.nodes["EditWidth"])

    def handled(self):
        """Clicks the description box, which no step touches, and waits for it to take the focus:
        the program takes X input in order, so everything sent before has been handled then. A
        complaint box that opens on the way takes the click instead; returns it then."""
        self.window.click(self.window.memo)
        return a11y.wait_for("the program to handle the input", lambda: (
            self.box() or (self.focused(self.window.memo) and "handled")), process=self.process)

    def box(self):
        """The complaint box, when one is open."""
        from gi.repository import GLib

        for child in self.app:
            try:
                if child is not None and child.name != a11y.TITLE and child.getRole() in (
                        self.pyatspi.ROLE_DIALOG, self.pyatspi.ROLE_ALERT, self.pyatspi.ROLE_FRAME):
                    return child
            except GLib.Error:  # a box closing as it is asked
                pass
        return None

    # ---- The steps ----

    def text(self):
        """A size's text: mostly one that prices, else anything the guard must judge."""
        if self.rng.random() < 0.85:
            return str(self.rng.randint(50, 600))
        return "".join(self.rng.choice(TYPED) for _ in range(self.rng.randint(0, 5)))

    def step(self):
        """One random change, or Calculate; returns what was done, and whether it calculated."""
        w, rng = self.window, self.rng
        kind = rng.choice(["edit", "edit", "box", "kind", "material", "material", "calculate"])
        if kind == "edit":
            edit = rng.choice(EDITS)
            shown = ways.text_of(w.nodes[edit])
            way = rng.choice(["keys", "keys", "at-settext", "at-settext", "at-settext",
                              "at-insert", "at-delete"])
            if way == "keys":
                keys = rng.choice(["{Home}{Shift+End}" + self.text(), "{End}", "{Home}", ""])
                keys += "".join(
                    rng.choice(list(TYPED) + ["{Backspace}", "{Delete}", "{Left}", "{Ctrl+Z}"])
                    for _ in range(rng.choice([0, 0, 0, 1, 2])))
                return self.xtest(way, edit, keys)
            if way == "at-settext":
                value = self.text()
            elif way == "at-insert":
                value = f"{rng.randint(0, len(shown))} {rng.choice(TYPED)}"
            else:
                start = rng.randint(0, len(shown))
                value = f"{start} {min(start + 1, len(shown))}"
            w.change(way, edit, value)
            return f"{way} on {edit} ({value!r})", False
        if kind == "box":
            # A disabled box takes neither the focus nor an action.
            enabled = self.pyatspi.STATE_ENABLED in states(w.nodes["CBCO"])
            way = rng.choice(["mouse"] + (["at-toggle", "keys"] if enabled else []))
            return self.any_way(way, "CBCO", "{Space}")
        if kind == "kind":
            way = rng.choice(["mouse", "at-toggle", "keys"])
            return self.any_way(way, rng.choice(w.kinds), rng.choice(["{Up}", "{Down}", "{Right}"]))
        if kind == "material":
            way = rng.choice(["mouse", "at-toggle", "keys"])
            item = str(rng.randrange(len(w.items)))
            return self.any_way(way, "RGMaterial", rng.choice(["{Up}", "{Down}", "{Left}"])
                                if way == "keys" else item)
        if rng.random() < 0.5:
            return self.xtest("mouse", "ButtonOK", "")[0], True
        return self.xtest("keys", "ButtonOK", "{Space}")[0], True

    def any_way(self, way, control, value):
        if way == "at-toggle":
            node = self.window.node(control, value if control == "RGMaterial" else "")
            self.window.act(node, "toggle")
            return f"{way} on {node.name!r}", False
        return self.xtest(way, control, value)

    def xtest(self, way, control, value):
        if way == "mouse":
            self.away()
        self.window.change(way, control, value)
        return f"{way} on {control}" + (f" ({value!r})" if value else ""), False

    # ---- The checks ----

    def order(self):
        w = self.window
        width, height, material, reflective, kind, enabled = w.state()
        return width, height, material, reflective == "yes", kind, enabled

    def rules(self):
        """The window's rules on what its controls show; a list of breaches."""
        width, height, material, reflective, kind, enabled = self.order()
        breaches = []
        answer = self.oracle.ask(width, height, 0, False, 0)
        for name, text, value in zip(EDITS, (width, height), answer["dimensions"]):
            if text and not value or len(text) > 4:
                breaches.append(f"{name} shows {text!r}, which the guard lets through")
        if len(material.split()) != 1 or len(kind.split()) != 1:
            breaches.append(f"material {material!r} and kind {kind!r} chosen, expected one each")
        elif (material == BANNER) == enabled or (material == BANNER and reflective):
            breaches.append(f"material {material} with the reflective box "
                            f"{'enabled' if enabled else 'disabled'} and "
                            f"{'checked' if reflective else 'unchecked'}")
        return breaches

    def outcome(self, box):
        """What Calculate showed against what the pricing core gives; a list of breaches."""
        width, height, material, reflective, kind, _ = self.order()
        if len(material.split()) != 1 or len(kind.split()) != 1:
            return []  # told by the rules
        want = self.oracle.ask(width, height, int(material), reflective,
                               self.window.kinds.index(kind))
        order = f"for {width!r} × {height!r}, material {material}, reflective {reflective}, {kind}"
        if want["complaints"]:
            if not box:
                return [f"no complaint box {order}, expected {want['complaints']!r}"]
            shown = " ".join(n.name for n in a11y.walk(box)
                             if n.getRole() == self.pyatspi.ROLE_LABEL and n.name)
            self.close(box)
            lines = [line for line in want["complaints"].split("\r") if line]
            if any(line not in shown for line in lines):
                return [f"the complaint box says {shown!r} {order}, expected {lines}"]
            got, expected = self.window.result(), ("", "")
        else:
            if box:
                self.close(box)
                return [f"a complaint box {order}, expected a price"]
            got = self.window.result()
            expected = (want["price"], want["description"].split("\r")[0])
        return [] if got == expected else [f"Calculate shows {got} {order}, expected {expected}"]

    def close(self, box):
        ok = [n for n in a11y.walk(box) if n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON]
        self.window.act(ok[0], "press")
        a11y.wait_for("the complaint box to close", lambda: self.box() is None,
                      process=self.process)
        # With no window manager, the X focus went with the box: given back as a manager would.
        self.keyboard.focus_window_of(self.process.pid)

    def run(self, steps):
        self.done, self.calculated, self.complaints = [], 0, 0
        for number in range(1, steps + 1):
            done, calculated = self.step()
            self.done.append(f"{number}: {done}")
            box = self.handled() if calculated or done.startswith(("mouse", "keys")) else None
            breaches = self.outcome(box if box != "handled" else None) if calculated else []
            breaches += self.rules()
            if breaches:
                return [f"seed {SEED}, step {number} ({done}): {b}" for b in breaches]
            self.calculated += calculated
            self.complaints += box not in (None, "handled")
        print(f"seed {SEED}: {steps} steps, {self.calculated} of them Calculate, "
              f"{self.complaints} answered by the complaint box")
        return []


def inside(program_path):
    import pyatspi

    oracle = Oracle(os.environ["SIGNCALC_ORACLE"])
    try:
        with xsession.x_server() as display:
            env = dict(a11y.PROGRAM_ENV, XDG_RUNTIME_DIR=os.environ["XDG_RUNTIME_DIR"])
            with xsession.program(program_path, display, env) as process:
                walk = Walk(pyatspi, process, display, oracle, random.Random(SEED))
                try:
                    return walk.run(STEPS)
                except xsession.Failure as error:
                    return [f"seed {SEED}, after the steps {walk.done[-6:]}: {error}"]
    finally:
        oracle.close()


if __name__ == "__main__":
    a11y.session_main(inside, limit=170)
