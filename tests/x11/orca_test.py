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
from keyboard_test import window_cases  # noqa: E402

# Orca's words for a stop's role and state, as its default script says them.
ROLES = {"edit": "text", "memo": "text", "check": "check box", "radio": "radio button",
         "button": "push button"}


def say(stop):
    role = ROLES[stop.kind]
    if stop.kind == "check":
        return f"{role} {'checked' if stop.checked else 'not checked'}"
    if stop.kind == "radio":
        return f"{'selected' if stop.checked else 'not selected'} {role}"
    return ("read only " if stop.read_only else "") + role


def plain(keys):
    """Keys of a case that are typed as they are, with no named key."""
    return "{" not in keys


def inside(desktop, program_path):
    failures = []

    def expect(condition, message):
        if not condition:
            failures.append(message)
        return condition

    stops = screen_reader.tab_stops("qt")
    cases = window_cases()
    env = dict(a11y.PROGRAM_ENV, XDG_RUNTIME_DIR=os.environ["XDG_RUNTIME_DIR"])
    with xsession.program(program_path, desktop.display, env):
        # The window opens with the focus on its first stop.
        first = desktop.orca.heard(lambda s: stops[0].name in " ".join(s))
        screen_reader.check_stop(stops[0], first, say, expect, "as the window opens")
        at = 0

        def go(control):
            """Tabs to `control` the short way round; returns what was heard on arriving."""
            nonlocal at
            to = [s.control for s in stops].index(control)
            step = 1 if (to - at) % len(stops) <= len(stops) // 2 else -1
            spoken = []
            while at != to:
                at = (at + step) % len(stops)
                name = stops[at].name
                spoken = desktop.press("Tab", shift=step < 0,
                                       until=lambda s, name=name: name in " ".join(s))
            return spoken

        for i in list(range(1, len(stops))) + [0]:
            stop = stops[i]
            screen_reader.check_stop(stop, go(stop.control), say, expect, "Tab")

        def enter(edit, keys):
            go(edit)  # Tab selects the whole text, which the keys replace
            if keys:
                desktop.type(keys)
            else:
                desktop.press("BackSpace")

        def calculate(until):
            go("ButtonOK")
            return desktop.press("space", until=until)

        # The price heard whole, for the orders the window shows with the kind and material it
        # opens with.
        for width, height, material, reflective, price in cases["price"]:
            if material != "0" or reflective != "no" or not plain(width + height):
                continue
            enter("EditWidth", width)
            enter("EditHeight", height)
            calculate(until=lambda s: True)
            heard = go("EditPrice")
            expect(screen_reader.heard_whole(price.replace(",", "."), heard),
                   f"{width} × {height}: the price {price!r} not heard whole in {heard}")

        # A complaint heard as its box opens; the button heard again as it closes.
        width, height, *lines = next(row for row in cases["complaint"]
                                     if plain(row[0] + row[1]))
        enter("EditWidth", width)
        enter("EditHeight", height)
        opened = calculate(until=lambda s: all(line in " ".join(s) for line in lines))
        for line in lines:
            expect(line in " ".join(opened),
                   f"the complaint {line!r} not heard as the box opened: {opened}")
        closed = desktop.press("Return")
        button = next(s for s in stops if s.control == "ButtonOK")
        screen_reader.check_stop(button, closed, say, expect, "the box closed")

    for guess in desktop.orca.guesses():
        expect(False, f"Orca guessed a label: {guess}")
    return failures


if __name__ == "__main__":
    screen_reader.desktop_main(inside, limit=150)
