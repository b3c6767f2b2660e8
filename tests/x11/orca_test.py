#!/usr/bin/python3
"""What a blind user hears of the calculator: Orca, the screen reader, on a desktop of its own
(screen_reader.py), with real keys.

Usage: orca_test.py PATH-TO-SIGNCALC

Round the window's Tab cycle, each stop must be heard once by its name, its role and state, and
its whole value; after Calculate, the price is heard whole when its field is reached; a complaint
is heard as its box opens, and the focus back on «Рассчитать» as it closes. The stops, the prices
and the complaints are the window's table of cases (tests/cases/window.tsv). Orca must never
guess a label from the text near a control.
"""

import os
import sys

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
import a11y  # noqa: E402
import screen_reader  # noqa: E402
import xsession  # noqa: E402

def inside(desktop, program_path):
    env = dict(a11y.PROGRAM_ENV, XDG_RUNTIME_DIR=os.environ["XDG_RUNTIME_DIR"])
    with xsession.program(program_path, desktop.display, env):
        # The window opens with the focus on its first stop; the cycle comes round to it.
        name = screen_reader.tab_stops("qt")[0].name
        first = desktop.orca.heard(lambda spoken: name in " ".join(spoken))
        return screen_reader.check_window(desktop, "qt", {"edit": "text", "memo": "text"},
                                          separator=".", wraps=True, first=first)


if __name__ == "__main__":
    screen_reader.desktop_main(inside, limit=150)
