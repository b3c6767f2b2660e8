#!/usr/bin/python3
"""The calculator on a GNOME Wayland session without an X server, under GNOME's compositor
(headless Mutter without XWayland), and priced through AT-SPI as a screen reader would.

Usage: mutter_native_test.py PATH-TO-SIGNCALC

Runs itself again inside a private D-Bus session, which Mutter needs. Started as a desktop
starts it, with no DISPLAY and with a DISPLAY no X server answers on, the program must run on
Wayland itself: it asks for its caption and a fixed size (equal minimum and maximum), Mutter
sizes the window to exactly that and activates it (a control takes the keyboard focus), and a
board entered and calculated through the accessibility interfaces gets its price and
description. Mutter tells a Wayland client nothing of where it placed its window.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
import a11y  # noqa: E402
import mutter  # noqa: E402
import xsession  # noqa: E402
from native_test import CLIENT_SIZE, check_requests, native_program, refused_display  # noqa: E402


def configured_sizes(log):
    """The sizes Mutter gave the window (xdg_toplevel.configure events, from the program's
    WAYLAND_DEBUG output), leaving out the 0 × 0 that leaves the size to the client."""
    with open(log, encoding="utf-8", errors="replace") as text:
        sizes = re.findall(r"^\[ *[\d.]+\] xdg_toplevel@\d+\.configure\((\d+), (\d+),", text.read(),
                           re.M)
    return [(int(w), int(h)) for w, h in sizes if (w, h) != ("0", "0")]


def check(program_path, what, session_env, failures):
    import pyatspi

    def expect(condition, message):
        if not condition:
            failures.append(f"[{what}] {message}")
        return condition

    with native_program(mutter, program_path, session_env) as (_, log, process):
        frame = a11y.program_window(pyatspi, process)
        a11y.wait_for_focus(pyatspi, frame, process)

        check_requests(log, expect)
        configured = configured_sizes(log)
        expect(configured and set(configured) == {CLIENT_SIZE},
               f"Mutter sized the window {configured}, expected only {CLIENT_SIZE}")

        a11y.price_banner_board(pyatspi, frame, expect)


def inside(program_path):
    failures = []
    with refused_display() as refused:
        for what, env in (("no DISPLAY", {}),
                          (f"DISPLAY={refused}, answered by no X server", {"DISPLAY": refused})):
            try:
                check(program_path, what, env, failures)
            except xsession.Failure as error:  # the other run still tells what it found
                failures.append(f"[{what}] {error}")
    return failures


if __name__ == "__main__":
    a11y.session_main(inside, limit=2 * (4 * a11y.TIMEOUT + mutter.TIMEOUT) + 30)
