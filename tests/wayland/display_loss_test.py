#!/usr/bin/python3
"""The calculator on a GNOME Wayland session when the session's display goes away: the user
logs out, or the compositor or XWayland crashes.

Usage: display_loss_test.py PATH-TO-SIGNCALC

Runs itself again inside a private D-Bus session, which Mutter needs, and where the program's
accessibility bridge is on as a desktop keeps it. For each ending: starts headless Mutter (with
XWayland, where the program takes the X11 platform, or without, where it runs on Wayland), the
program as a desktop starts it, waits (through AT-SPI) until Mutter has activated its window and
a control has the focus, ends the compositor or XWayland, and expects the program to end by
itself with an exit status, not a signal.
"""

import os
import signal
import sys

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
import a11y  # noqa: E402
import mutter  # noqa: E402
import weston  # noqa: E402
import xsession  # noqa: E402

# (what, with XWayland, the process to end: "mutter" or "xwayland", the signal)
ENDINGS = [("logout: Mutter ends, with XWayland", True, "mutter", signal.SIGTERM),
           ("XWayland crashes", True, "xwayland", signal.SIGKILL),
           ("logout: Mutter ends, without XWayland", False, "mutter", signal.SIGTERM)]


def inside(program_path):
    import pyatspi

    failures = []
    for what, xwayland, victim, signal_number in ENDINGS:
        with mutter.compositor(xwayland) as session:
            with weston.program(program_path, session, env=a11y.PROGRAM_ENV) as process:
                frame = a11y.program_window(pyatspi, process)
                a11y.wait_for_focus(pyatspi, frame, process)
                pid = session.process.pid if victim == "mutter" else session.xwayland_pid()
                os.kill(pid, signal_number)
                xsession.expect_exit_status(process, what, failures)
    return failures


if __name__ == "__main__":
    a11y.session_main(inside, limit=len(ENDINGS) * (3 * a11y.TIMEOUT + mutter.TIMEOUT) + 30)
