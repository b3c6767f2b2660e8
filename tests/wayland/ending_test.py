#!/usr/bin/python3
"""How the calculator ends on a GNOME Wayland session: the user closes its window, the user logs
out, or the compositor or XWayland crashes.

Usage: ending_test.py PATH-TO-SIGNCALC

Runs itself again inside a private D-Bus session, which Mutter needs, and where the program's
accessibility bridge is on as a desktop keeps it. For each ending: starts headless Mutter (with
XWayland, where the program takes the X11 platform, or without, where it runs on Wayland), the
program as a desktop starts it, and waits (through AT-SPI) until Mutter has activated its window
and a control has the focus. Closed through Mutter's close action, the program must end with
status 0; its display gone, it must end by itself with an exit status, not a signal.
"""

import os
import signal
import sys

from Xlib import X
from Xlib.protocol import event

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
import a11y  # noqa: E402
import mutter  # noqa: E402
import weston  # noqa: E402
import xsession  # noqa: E402
from mutter_xwayland_test import managed_window  # noqa: E402

SOURCE_USER = 2  # _NET_CLOSE_WINDOW from a pager or task bar: the user's own action


def close(session, process):
    """Asks Mutter to close the program's window, as its close button or the task bar does."""
    x = session.x_connection()
    window = managed_window(x, process)
    root = x.screen().root
    root.send_event(event.ClientMessage(
        window=window, client_type=x.intern_atom("_NET_CLOSE_WINDOW"),
        data=(32, [X.CurrentTime, SOURCE_USER, 0, 0, 0])),
        event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    # Carried out before the connection ends: XWayland may drop what a closing client sent last.
    x.sync()
    x.close()


def end_mutter(session, _):
    os.kill(session.process.pid, signal.SIGTERM)


def crash_xwayland(session, _):
    os.kill(session.xwayland_pid(), signal.SIGKILL)


# (what, with XWayland, the ending, the exit status expected: None for any, but not a signal)
ENDINGS = [("the user closes the window", True, close, 0),
           ("logout: Mutter ends, with XWayland", True, end_mutter, None),
           ("XWayland crashes", True, crash_xwayland, None),
           ("logout: Mutter ends, without XWayland", False, end_mutter, None)]


def inside(program_path):
    import pyatspi

    failures = []
    for what, xwayland, end, status in ENDINGS:
        with mutter.compositor(xwayland) as session:
            with weston.program(program_path, session, env=a11y.PROGRAM_ENV) as process:
                frame = a11y.program_window(pyatspi, process)
                a11y.wait_for_focus(pyatspi, frame, process)
                end(session, process)
                xsession.expect_exit_status(process, what, failures, status)
    return failures


if __name__ == "__main__":
    a11y.session_main(inside, limit=len(ENDINGS) * (3 * a11y.TIMEOUT + mutter.TIMEOUT) + 30)
