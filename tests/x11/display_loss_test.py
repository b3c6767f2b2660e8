#!/usr/bin/python3
"""The calculator when its X server goes away, as when a session ends or the server crashes.

Usage: display_loss_test.py PATH-TO-SIGNCALC

Runs itself again inside a private D-Bus session, where the program's accessibility bridge is
on as a screen reader or a desktop keeps it. For each way the server ends: starts Xvfb and the
program, gives its window the input focus and waits (through AT-SPI) until a control has it,
ends the server, and expects the program to end by itself with an exit status, not a signal.
"""

import os
import signal
import sys

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
import a11y  # noqa: E402
import xsession  # noqa: E402
from keyboard_test import Keyboard  # noqa: E402

ENDINGS = [("the server shut down (SIGTERM)", signal.SIGTERM),
           ("the server crashed (SIGKILL)", signal.SIGKILL)]


def inside(program_path):
    import pyatspi

    failures = []
    for what, signal_number in ENDINGS:
        with xsession.x_server_process() as (display, server):
            env = dict(a11y.PROGRAM_ENV, XDG_RUNTIME_DIR=os.environ["XDG_RUNTIME_DIR"])
            with xsession.program(program_path, display, env) as process:
                frame = a11y.program_window(pyatspi, process)
                keyboard = Keyboard(display)
                keyboard.focus_window_of(process.pid)
                a11y.wait_for_focus(pyatspi, frame, process)
                keyboard.display.close()
                server.send_signal(signal_number)
                server.wait()
                xsession.expect_exit_status(process, what, failures)
    return failures


if __name__ == "__main__":
    a11y.session_main(inside, limit=len(ENDINGS) * (3 * a11y.TIMEOUT) + 30)
