#!/usr/bin/python3
"""Every way of changing a control reaches the program: the window's table of ways
(tests/cases/window.tsv, its way rows, as the other window suites read them) run on the real
program under Xvfb, with real keys and mouse through XTEST and AT-SPI's actions and texts, and
after each row what the control shows and what Calculate then shows read back through AT-SPI.

Usage: ways_test.py PATH-TO-SIGNCALC
"""

import os
import sys

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
import a11y  # noqa: E402
import ways  # noqa: E402
import xsession  # noqa: E402
from keyboard_test import Keyboard, window_cases  # noqa: E402


def walks(cases):
    """The way rows by walk, in the table's order: each a list of (where, fields)."""
    out = {}
    for line, fields in cases["way"]:
        fields = fields + [""] * (7 - len(fields))
        out.setdefault(fields[0], []).append((f"window.tsv:{line}", fields[1:]))
    return out


def run_walk(pyatspi, program_path, display, cases, rows, failures):
    env = dict(a11y.PROGRAM_ENV, XDG_RUNTIME_DIR=os.environ["XDG_RUNTIME_DIR"])
    with xsession.program(program_path, display, env) as process:
        keyboard = Keyboard(display)
        window = ways.Window(pyatspi, process, keyboard, cases)
        keyboard.focus_window_of(process.pid)
        for where, (way, control, value, shows, price, description) in rows:
            said = f"{where}: {way} on {control}" + (f" ({value!r})" if value else "")
            expected = (price.replace(",", window.separator), description)
            if price and window.result() == expected:
                failures.append(f"{said}: the window already shows {expected}, so the row "
                                "cannot tell whether Calculate ran")
                continue
            window.change(way, control, value)
            got = ways.settle(lambda: window.shows(control), shows)
            if got != shows:
                failures.append(f"{said}: the control shows {got!r}, expected {shows!r}")
            if not price:
                continue
            if control != "ButtonOK":
                window.calculate()
            got = ways.settle(window.result, expected)
            if got != expected:
                failures.append(f"{said}: Calculate shows {got}, expected {expected} for the "
                                f"controls showing {window.state()}")


def inside(program_path):
    import pyatspi

    failures = []
    cases = window_cases(numbered=True)
    plain = {kind: [fields for _, fields in rows] for kind, rows in cases.items()}
    with xsession.x_server() as display:
        for name, rows in walks(cases).items():
            try:
                run_walk(pyatspi, program_path, display, plain, rows, failures)
            except xsession.Failure as error:  # the failures before it tell what led up to it
                failures.append(f"walk {name!r}: {error}")
    return failures


if __name__ == "__main__":
    a11y.session_main(inside, limit=240)
