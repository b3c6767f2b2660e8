#!/usr/bin/python3
"""What the calculator's window tells a window manager, read from a real X server.

Usage: window_manager_test.py PATH-TO-SIGNCALC

For each screen in SCREENS: starts Xvfb and the program, waits (on X events) for its window to
map, and checks the properties a window manager goes by: title, fixed size, stays-on-top, no
minimise or maximise, WM_CLASS, and the position. Xvfb runs no window manager, so the window
stays where the program put it.
"""

import select
import sys
import time

from Xlib import X, Xatom, display as xdisplay, error as xerror
from Xlib.Xutil import PMaxSize, PMinSize

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
import xsession  # noqa: E402

CLIENT_SIZE = (318, 311)  # the window's client size at scale 1 (Tahoma 11 px)
TITLE = "Калькулятор щитов"
SCREENS = ["1280x1024x24", "1366x768x24"]  # the second one has odd free space left over

# _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
MWM_HINTS_FUNCTIONS, MWM_HINTS_DECORATIONS = 1 << 0, 1 << 1
MWM_FUNC = {"all": 1 << 0, "resize": 1 << 1, "move": 1 << 2, "minimize": 1 << 3,
            "maximize": 1 << 4, "close": 1 << 5}
MWM_DECOR = {"all": 1 << 0, "border": 1 << 1, "resizeh": 1 << 2, "title": 1 << 3, "menu": 1 << 4,
             "minimize": 1 << 5, "maximize": 1 << 6}

MAP_TIMEOUT = 20  # seconds from start to the window's MapNotify
SETTLE = 0.5  # seconds after it in which no other top-level window may map


def motif_set(value, valid, names):
    """The functions or decorations a Motif hints word allows. Without the valid flag the window
    manager's default (everything) applies; with the "all" bit, the listed ones are taken away."""
    everything = set(names) - {"all"}
    if not valid:
        return everything
    listed = {name for name, bit in names.items() if name != "all" and value & bit}
    return everything - listed if value & names["all"] else listed


class Session:
    def __init__(self, name):
        self.display = xdisplay.Display(name)
        self.root = self.display.screen().root

    def atom(self, name):
        return self.display.intern_atom(name)

    def prop(self, window, name, kind):
        reply = window.get_full_property(self.atom(name), kind)
        return None if reply is None else reply.value

    def pid_of(self, window):
        try:
            value = self.prop(window, "_NET_WM_PID", Xatom.CARDINAL)
        except xerror.BadWindow:  # gone again already
            return None
        return int(value[0]) if value is not None and len(value) else None

    def wait_for_map(self, process, timeout):
        """The first top-level window of `process` to map; then waits SETTLE s for any other."""
        mapped, deadline, settle_until = [], time.monotonic() + timeout, None
        while True:
            while self.display.pending_events():
                event = self.display.next_event()
                if event.type == X.MapNotify and event.event == self.root:
                    mapped.append(event.window)
                    if settle_until is None and self.pid_of(event.window) == process.pid:
                        settle_until = time.monotonic() + SETTLE
            now = time.monotonic()
            if settle_until is not None and now >= settle_until:
                return mapped
            if process.poll() is not None:
                raise xsession.Failure(f"the program exited with {process.returncode} "
                                       "before its window mapped")
            if now >= deadline:
                raise xsession.Failure(f"no window of the program mapped within {timeout} s")
            limit = (settle_until if settle_until is not None else deadline) - now
            select.select([self.display.fileno()], [], [], min(limit, 0.5))


def check_screen(program_path, screen):
    failures = []

    def expect(condition, message):
        if not condition:
            failures.append(f"[{screen}] {message}")

    with xsession.x_server(screen) as name:
        x = Session(name)
        # Listen before the program starts, so that its MapNotify cannot be missed.
        x.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        x.display.sync()
        with xsession.program(program_path, name) as process:
            x.wait_for_map(process, MAP_TIMEOUT)

            viewable = [w for w in x.root.query_tree().children
                        if w.get_attributes().map_state == X.IsViewable]
            ours = [w for w in viewable if x.pid_of(w) == process.pid]
            expect(len(viewable) == 1 and len(ours) == 1,
                   f"{len(viewable)} top-level windows mapped, {len(ours)} of them the "
                   "program's; expected exactly one")
            if not ours:
                return failures
            window = ours[0]

            title = x.prop(window, "_NET_WM_NAME", x.atom("UTF8_STRING"))
            title = None if title is None else bytes(title).decode("utf-8", errors="replace")
            expect(title == TITLE, f"_NET_WM_NAME is {title!r}, expected {TITLE!r}")

            geometry = window.get_geometry()
            expect((geometry.width, geometry.height) == CLIENT_SIZE,
                   f"window is {geometry.width}x{geometry.height}, expected "
                   f"{CLIENT_SIZE[0]}x{CLIENT_SIZE[1]}")

            hints = window.get_wm_normal_hints()
            if hints is None:
                expect(False, "no WM_NORMAL_HINTS")
            else:
                expect(hints.flags & PMinSize and (hints.min_width, hints.min_height) == CLIENT_SIZE,
                       f"minimum size {hints.min_width}x{hints.min_height} "
                       f"(set: {bool(hints.flags & PMinSize)}), expected the client size")
                expect(hints.flags & PMaxSize and (hints.max_width, hints.max_height) == CLIENT_SIZE,
                       f"maximum size {hints.max_width}x{hints.max_height} "
                       f"(set: {bool(hints.flags & PMaxSize)}), expected the client size")

            state = x.prop(window, "_NET_WM_STATE", Xatom.ATOM)
            names = [x.display.get_atom_name(a) for a in (state if state is not None else [])]
            expect("_NET_WM_STATE_ABOVE" in names,
                   f"_NET_WM_STATE is {names}, expected _NET_WM_STATE_ABOVE in it")

            motif = x.prop(window, "_MOTIF_WM_HINTS", x.atom("_MOTIF_WM_HINTS"))
            motif = list(motif) if motif is not None else []
            if len(motif) < 3:
                expect(False, f"_MOTIF_WM_HINTS is {motif}, expected at least 3 words")
            else:
                functions = motif_set(motif[1], motif[0] & MWM_HINTS_FUNCTIONS, MWM_FUNC)
                decorations = motif_set(motif[2], motif[0] & MWM_HINTS_DECORATIONS, MWM_DECOR)
                for kind, allowed in (("functions", functions), ("decorations", decorations)):
                    for unwanted in ("minimize", "maximize"):
                        expect(unwanted not in allowed,
                               f"Motif {kind} {sorted(allowed)} allow {unwanted}")
                expect("close" in functions, f"Motif functions {sorted(functions)} lack close")
                expect("title" in decorations,
                       f"Motif decorations {sorted(decorations)} lack the title bar")

            wm_class = window.get_wm_class()
            expect(wm_class is not None and all(wm_class),
                   f"WM_CLASS is {wm_class!r}, expected instance and class names")

            screen_w = x.display.screen().width_in_pixels
            screen_h = x.display.screen().height_in_pixels
            at = x.root.translate_coords(window, 0, 0)  # the client's origin on the root
            want = ((screen_w - CLIENT_SIZE[0]) / 2, (screen_h - CLIENT_SIZE[1]) / 2)
            expect(abs(at.x - want[0]) <= 1 and abs(at.y - want[1]) <= 1,
                   f"window at ({at.x}, {at.y}) on a {screen_w}x{screen_h} screen, expected "
                   f"centred at ({want[0]:g}, {want[1]:g}) within 1 px")
        x.display.close()
    return failures


def run():
    if len(sys.argv) != 2:
        raise xsession.Failure("usage: window_manager_test.py PATH-TO-SIGNCALC")
    failures = []
    for screen in SCREENS:
        failures += check_screen(sys.argv[1], screen)
    return failures


if __name__ == "__main__":
    xsession.main(run)
