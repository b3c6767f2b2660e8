#!/usr/bin/python3
"""The calculator on a Wayland session without an X server, under a real compositor (headless
Weston without XWayland), and priced through AT-SPI as a screen reader would.

Usage: native_test.py PATH-TO-SIGNCALC

Runs itself again inside a private D-Bus session, as the accessibility tests do. Started as a
desktop starts it, with no DISPLAY and with a DISPLAY no X server answers on, the program must
run on Wayland itself: its window is mapped as a Wayland surface with its caption, asks for a
fixed size (equal minimum and maximum), and a board entered and calculated through the
accessibility interfaces gets its price and description.
"""

import contextlib
import re
import socket
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
import weston  # noqa: E402
import xsession  # noqa: E402
import a11y  # noqa: E402

CLIENT_SIZE = (318, 311)  # the window's client size at scale 1 (Tahoma 11 px)


@contextlib.contextmanager
def refused_display():
    """An X display name on which every connection is refused: a local TCP port that is bound
    but never listened on (X display N is port 6000 + N), held for as long as it is in use."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as port:
        port.bind(("127.0.0.1", 0))
        number = port.getsockname()[1] - 6000
        if number < 0:
            raise xsession.Failure(f"the port picked, {number + 6000}, is no X display's")
        yield f"127.0.0.1:{number}"


def requests(log, name):
    """The arguments of each `name` request the program sent, from its WAYLAND_DEBUG output."""
    with open(log, encoding="utf-8", errors="replace") as text:
        return re.findall(r"-> xdg_toplevel@\d+\." + name + r"\((.*)\)$", text.read(), re.M)


def check_requests(log, expect):
    """The window asked for its caption and a fixed size: the last title, minimum and maximum
    size the program set."""
    titles = requests(log, "set_title")
    expect(titles[-1:] == [f'"{a11y.TITLE}"'],
           f"the titles set are {titles}, expected the last to be {a11y.TITLE!r}")
    size = "%d, %d" % CLIENT_SIZE
    for bound in ("min", "max"):
        sizes = requests(log, f"set_{bound}_size")
        expect(sizes[-1:] == [size],
               f"the {bound}imum sizes set are {sizes}, expected the last to be {size}")


@contextlib.contextmanager
def native_program(harness, program_path, session_env):
    """The program started on the compositor of `harness` (the weston or mutter module) without
    XWayland, its accessibility bridge on and its Wayland traffic logged; yields the compositor,
    the log's path and the process."""
    with harness.compositor(xwayland=False) as session, \
            tempfile.NamedTemporaryFile(prefix="signcalc-wayland-", suffix=".log") as log:
        env = dict(a11y.PROGRAM_ENV, WAYLAND_DEBUG="client", **session_env)
        with weston.program(program_path, session, env=env, stderr=log) as process:
            yield session, log.name, process


def check(program_path, what, session_env, failures):

    def expect(condition, message):
        if not condition:
            failures.append(f"[{what}] {message}")
        return condition

    with native_program(weston, program_path, session_env) as (session, log, process):
        role, _, _ = session.wait_for_toplevel(a11y.TITLE, process)
        expect(role == "xdg_toplevel", f"the window's role is {role}, expected xdg_toplevel")

        check_requests(log, expect)

        import pyatspi

        frame = a11y.program_window(pyatspi, process)
        a11y.price_banner_board(pyatspi, frame, expect)
    return failures


def inside(program_path):
    failures = []
    with refused_display() as refused:
        for what, env in (("no DISPLAY", {}),
                          (f"DISPLAY={refused}, answered by no X server", {"DISPLAY": refused})):
            check(program_path, what, env, failures)
    return failures


if __name__ == "__main__":
    a11y.session_main(inside, limit=2 * (3 * a11y.TIMEOUT + weston.TIMEOUT) + 30)
