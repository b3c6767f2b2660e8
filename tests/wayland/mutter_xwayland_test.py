#!/usr/bin/python3
"""The calculator on a GNOME Wayland session with XWayland, under GNOME's compositor (headless
Mutter): what the window manager made of its window.

Usage: mutter_xwayland_test.py PATH-TO-SIGNCALC

Runs itself again inside a private D-Bus session, which Mutter needs. Started as a desktop
starts it (no platform named), the program takes the X11 platform through XWayland, and Mutter's
window manager grants what it asks for. Read from the X server once Mutter manages the window:
its state (_NET_WM_STATE) holds the above state, the actions Mutter offers for it
(_NET_WM_ALLOWED_ACTIONS) include neither resizing, maximising nor minimising, it has its fixed
size and its caption, Mutter has activated it, and it stands where the program centred it.
Where the user names the Wayland platform, that one serves: the program makes no X window.
"""

import os
import sys

from Xlib import Xatom

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
import a11y  # noqa: E402
import mutter  # noqa: E402
import weston  # noqa: E402
import xsession  # noqa: E402
from xwayland_test import CLIENT_SIZE, TITLE, program_windows  # noqa: E402

UNWANTED_ACTIONS = ["_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                    "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_FULLSCREEN",
                    "_NET_WM_ACTION_MINIMIZE"]
WANTED_ACTIONS = ["_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"]
NORMAL_STATE = 1  # WM_STATE of a window the window manager shows


def atoms(x, window, name):
    value = window.get_full_property(x.intern_atom(name), Xatom.ATOM)
    return None if value is None else [x.get_atom_name(a) for a in value.value]


def text(x, window, name):
    value = window.get_full_property(x.intern_atom(name), x.intern_atom("UTF8_STRING"))
    return None if value is None else bytes(value.value).decode("utf-8", "replace")


def managed_window(x, process):
    """Waits for Mutter to manage the program's window: listed among the clients
    (_NET_CLIENT_LIST), framed (_NET_FRAME_EXTENTS), offered actions and shown (WM_STATE normal,
    once Mutter has placed it); returns it."""
    root = x.screen().root
    clients_atom, pid_atom = x.intern_atom("_NET_CLIENT_LIST"), x.intern_atom("_NET_WM_PID")
    wm_state = x.intern_atom("WM_STATE")

    def shown():
        clients = root.get_full_property(clients_atom, Xatom.WINDOW)
        for id in clients.value if clients is not None else []:
            window = x.create_resource_object("window", id)
            pid = window.get_full_property(pid_atom, Xatom.CARDINAL)
            state = window.get_full_property(wm_state, wm_state)
            if (pid is not None and list(pid.value) == [process.pid]
                    and state is not None and state.value[0] == NORMAL_STATE
                    and window.get_full_property(x.intern_atom("_NET_FRAME_EXTENTS"),
                                                 Xatom.CARDINAL) is not None
                    and atoms(x, window, "_NET_WM_ALLOWED_ACTIONS") is not None):
                return window
        return None

    window = mutter.poll("Mutter showed its window", shown, process, "the program")
    if window is None:
        raise xsession.Failure(f"Mutter showed no window of the program within "
                               f"{mutter.TIMEOUT} s")
    return window


def active_window(x):
    active = x.screen().root.get_full_property(x.intern_atom("_NET_ACTIVE_WINDOW"),
                                               Xatom.WINDOW)
    return list(active.value) if active is not None else []


def check_managed(program_path, what, env, failures):
    def expect(condition, message):
        if not condition:
            failures.append(f"[{what}] {message}")

    with mutter.compositor(xwayland=True) as session:
        x = session.x_connection()
        with weston.program(program_path, session, env=env) as process:
            window = managed_window(x, process)
            root = x.screen().root
            # Mutter activates a new window last, once it has placed and shown it.
            active = mutter.poll("Mutter activated its window",
                                 lambda: active_window(x) == [window.id], process, "the program")
            expect(active, f"the active window is {[hex(w) for w in active_window(x)]} "
                   f"{mutter.TIMEOUT} s on, expected {window.id:#x}")

            state = atoms(x, window, "_NET_WM_STATE") or []
            expect("_NET_WM_STATE_ABOVE" in state,
                   f"_NET_WM_STATE is {state}, expected Mutter to keep _NET_WM_STATE_ABOVE")
            actions = atoms(x, window, "_NET_WM_ALLOWED_ACTIONS")
            for action in UNWANTED_ACTIONS:
                expect(action not in actions, f"Mutter offers {action}: {actions}")
            for action in WANTED_ACTIONS:
                expect(action in actions, f"Mutter does not offer {action}: {actions}")

            geometry = window.get_geometry()
            expect((geometry.width, geometry.height) == CLIENT_SIZE,
                   f"the window is {geometry.width}x{geometry.height}, expected "
                   f"{CLIENT_SIZE[0]}x{CLIENT_SIZE[1]}")

            # The caption the window manager shows: its own visible name where it has changed
            # the window's title, else the title.
            caption = text(x, window, "_NET_WM_VISIBLE_NAME") or text(x, window, "_NET_WM_NAME")
            expect(caption == TITLE, f"the caption is {caption!r}, expected {TITLE!r}")

            # The program centres its client size; Mutter puts the frame's corner at the
            # position asked (the hints' north-west gravity), its title bar above the client.
            # Mutter's own placement would put a first window near the screen's top left corner.
            left, _, top, _ = list(window.get_full_property(
                x.intern_atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL).value)
            at = root.translate_coords(window, 0, 0)
            frame = (at.x - left, at.y - top)
            want = tuple((s - c) / 2 for s, c in zip(mutter.SCREEN, CLIENT_SIZE))
            expect(abs(frame[0] - want[0]) <= 1 and abs(frame[1] - want[1]) <= 1,
                   f"the frame's corner is at {frame} on a {mutter.SCREEN[0]}x{mutter.SCREEN[1]} "
                   f"screen, expected at the centred ({want[0]:g}, {want[1]:g}) within 1 px")
        x.close()


def check_named_platform(program_path, arguments, env, failures):
    """The platform the user names is the one the program runs on, XWayland or not."""
    import pyatspi

    what = " ".join(arguments) or " ".join(f"{k}={v}" for k, v in env.items())
    with mutter.compositor(xwayland=True) as session:
        x = session.x_connection()
        with weston.program(program_path, session, arguments,
                            dict(a11y.PROGRAM_ENV, **env)) as process:
            a11y.program_window(pyatspi, process)
            ours = program_windows(x, process.pid)
            if ours:
                failures.append(f"[{what}] the program made X windows "
                                f"{[hex(w.id) for w in ours]}")
        x.close()


def inside(program_path):
    failures = []
    # A session that says it is Wayland's, and one that only has WAYLAND_DISPLAY.
    runs = [(check_managed, what, env) for what, env in (
        ("XWayland", {}), ("XWayland, no XDG_SESSION_TYPE", {"XDG_SESSION_TYPE": None}))]
    runs += [(check_named_platform, arguments, env) for arguments, env in (
        ([], {"QT_QPA_PLATFORM": "wayland"}), (["-platform", "wayland"], {}))]
    for check, what, env in runs:
        try:
            check(program_path, what, env, failures)
        except xsession.Failure as error:  # the other runs still tell what they found
            failures.append(str(error))
    return failures


if __name__ == "__main__":
    a11y.session_main(inside, limit=4 * (a11y.TIMEOUT + 2 * mutter.TIMEOUT) + 30)
