#!/usr/bin/python3
"""The calculator on a Wayland session with XWayland, under a real compositor (headless Weston).

Usage: xwayland_test.py PATH-TO-SIGNCALC

Started as a desktop starts it (WAYLAND_DISPLAY, XDG_SESSION_TYPE=wayland and XWayland's
DISPLAY set, no platform named), the program must take the X11 platform, where its window can
stay above the others and place itself: its window maps as an X11 client with the above state,
a fixed size, its caption and a centred position. Weston's own window manager knows no above
state and rewrites _NET_WM_STATE when it maps a window, and it places windows itself; so the
test reads what the program asked of the X server, recording its requests (the RECORD
extension) from before it starts. Where the user names a platform (QT_QPA_PLATFORM or
-platform), that one serves: the window is a Wayland surface and no X11 client.
"""

import struct
import sys
import threading
import time

from Xlib import X, Xatom, display as xdisplay
from Xlib.ext import record
from Xlib.Xutil import PMaxSize, PMinSize, PPosition, USPosition

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
import weston  # noqa: E402
import xsession  # noqa: E402

TITLE = "Калькулятор щитов"
CLIENT_SIZE = (318, 311)  # the window's client size at scale 1 (Tahoma 11 px)
MAP_WINDOW, CHANGE_PROPERTY = 8, 18  # core request opcodes
PROP_MODE_REPLACE = 0


class RequestRecorder:
    """Records every MapWindow and ChangeProperty request any client sends to the X server, in
    the order the server carries them out, as (client's resource base, opcode, request bytes)."""

    def __init__(self, name):
        self.control = xdisplay.Display(name)
        self.data = xdisplay.Display(name)
        if not self.control.has_extension("RECORD"):
            raise xsession.Failure("the X server has no RECORD extension")
        self.context = self.control.record_create_context(0, [record.AllClients], [{
            "core_requests": (MAP_WINDOW, CHANGE_PROPERTY), "core_replies": (0, 0),
            "ext_requests": (0, 0, 0, 0), "ext_replies": (0, 0, 0, 0),
            "delivered_events": (0, 0), "device_events": (0, 0), "errors": (0, 0),
            "client_started": False, "client_died": False}])
        self.control.sync()  # the context exists before the other connection enables it
        self.requests, self.started = [], threading.Event()
        self.thread = threading.Thread(target=self._run, daemon=True)

    def _run(self):
        self.data.record_enable_context(self.context, self._take)

    def _take(self, reply):
        if reply.category == record.StartOfData:
            self.started.set()
        if reply.category != record.FromClient:
            return
        order = (">" if sys.byteorder == "little" else "<") if reply.client_swapped else "="
        data = reply.data
        while len(data) >= 4:
            opcode, _, length = struct.unpack(order + "BBH", data[:4])
            size = 4 * length if length else 4 * struct.unpack(order + "I", data[4:8])[0]
            if size < 4:
                break
            self.requests.append((reply.id_base, opcode, order, data[:size]))
            data = data[size:]

    def __enter__(self):
        self.thread.start()
        if not self.started.wait(weston.TIMEOUT):
            raise xsession.Failure("the X server did not start recording")
        return self

    def __exit__(self, *_):
        self.control.record_disable_context(self.context)
        self.control.flush()
        self.thread.join(weston.TIMEOUT)
        self.control.record_free_context(self.context)
        self.control.close()

    def _state_when_mapped(self, window, base, state_atom):
        state = []
        for id_base, opcode, order, body in list(self.requests):
            if id_base != base:
                continue
            if opcode == MAP_WINDOW and struct.unpack(order + "I", body[4:8])[0] == window:
                return state
            if opcode == CHANGE_PROPERTY:
                mode = body[1]
                target, prop, _, fmt, units = struct.unpack(order + "IIIB3xI", body[4:24])
                if target == window and prop == state_atom and fmt == 32:
                    atoms = list(struct.unpack(order + f"{units}I", body[24:24 + 4 * units]))
                    state = atoms if mode == PROP_MODE_REPLACE else state + atoms
        return None

    def state_when_mapped(self, window, mask):
        """The atoms of the last _NET_WM_STATE the window's own client set before it first asked
        for the window to be mapped. The server passes recorded requests on in its own time, so
        this waits for the MapWindow to arrive."""
        state_atom = self.control.intern_atom("_NET_WM_STATE")
        deadline = time.monotonic() + weston.TIMEOUT
        while True:
            state = self._state_when_mapped(window, window & ~mask, state_atom)
            if state is not None:
                return [self.control.get_atom_name(a) for a in state]
            if time.monotonic() >= deadline:
                raise xsession.Failure(f"no MapWindow of the window {window:#x} was recorded "
                                       f"within {weston.TIMEOUT} s")
            time.sleep(0.05)


def program_windows(x, pid):
    """The program's top-level X windows (those whose _NET_WM_PID is `pid`), on the root or in
    the frame the window manager put them in."""
    pid_atom = x.intern_atom("_NET_WM_PID")
    found = []
    for frame in x.screen().root.query_tree().children:
        for window in [frame] + list(frame.query_tree().children):
            value = window.get_full_property(pid_atom, Xatom.CARDINAL)
            if value is not None and len(value.value) and int(value.value[0]) == pid:
                found.append(window)
    return found


def check_x11(program_path, session, what, env, failures):
    def expect(condition, message):
        if not condition:
            failures.append(f"[{what}] {message}")

    x = xdisplay.Display(session.x_display)
    with RequestRecorder(session.x_display) as recorder:
        with weston.program(program_path, session, env=env) as process:
            role, _, _ = session.wait_for_toplevel(TITLE, process)
            if role == "xdg_toplevel":
                failures.append(f"[{what}] the window is a Wayland surface, not an X11 client")
                return
            ours = [w for w in program_windows(x, process.pid)
                    if w.get_attributes().map_state == X.IsViewable]
            expect(len(ours) == 1, f"{len(ours)} mapped X windows of the program, expected one")
            natives = [t for t in session.toplevels() if t[1] == process.pid]
            expect(not natives, f"the program also has Wayland windows: {natives}")
            if not ours:
                return
            window = ours[0]

            title = window.get_full_property(x.intern_atom("_NET_WM_NAME"),
                                             x.intern_atom("UTF8_STRING"))
            title = None if title is None else bytes(title.value).decode("utf-8", "replace")
            expect(title == TITLE, f"_NET_WM_NAME is {title!r}, expected {TITLE!r}")

            # WM_NORMAL_HINTS: flags, x, y, width, height, minimum and maximum size, ...; the
            # position words are the ones window managers honour with USPosition or PPosition.
            hints = window.get_full_property(Xatom.WM_NORMAL_HINTS, Xatom.WM_SIZE_HINTS)
            hints = list(hints.value) if hints is not None else []
            if len(hints) < 9:
                expect(False, f"WM_NORMAL_HINTS is {hints}, expected at least 9 words")
            else:
                flags = hints[0]
                for flag, size, bound in ((PMinSize, tuple(hints[5:7]), "minimum"),
                                          (PMaxSize, tuple(hints[7:9]), "maximum")):
                    expect(flags & flag and size == CLIENT_SIZE,
                           f"{bound} size {size[0]}x{size[1]} (set: {bool(flags & flag)}), "
                           f"expected {CLIENT_SIZE[0]}x{CLIENT_SIZE[1]}")
                want = tuple((s - c) / 2 for s, c in zip(weston.SCREEN, CLIENT_SIZE))
                placed = bool(flags & (USPosition | PPosition))
                expect(placed and abs(hints[1] - want[0]) <= 1 and abs(hints[2] - want[1]) <= 1,
                       f"asks for position ({hints[1]}, {hints[2]}) (set: {placed}) on a "
                       f"{weston.SCREEN[0]}x{weston.SCREEN[1]} screen, expected centred at "
                       f"({want[0]:g}, {want[1]:g}) within 1 px")

            mask = x.display.info.resource_id_mask
            state = recorder.state_when_mapped(window.id, mask)
            expect("_NET_WM_STATE_ABOVE" in state,
                   f"_NET_WM_STATE as the program mapped its window: {state}, expected "
                   "_NET_WM_STATE_ABOVE in it")
    x.close()


def check_named_platform(program_path, session, arguments, env, failures):
    """The platform the user names is the one the program runs on, XWayland or not."""
    what = " ".join(arguments) or " ".join(f"{k}={v}" for k, v in env.items())
    x = xdisplay.Display(session.x_display)
    with weston.program(program_path, session, arguments, env) as process:
        role, _, _ = session.wait_for_toplevel(TITLE, process)
        ours = program_windows(x, process.pid)
        if role != "xdg_toplevel":
            failures.append(f"[{what}] the window is not a Wayland surface")
        if ours:
            failures.append(f"[{what}] the program made X windows {[hex(w.id) for w in ours]}")
    x.close()


def run():
    if len(sys.argv) != 2:
        raise xsession.Failure("usage: xwayland_test.py PATH-TO-SIGNCALC")
    failures = []
    # A compositor for each run, so that no window of one run is still about in the next.
    # A session that says it is Wayland's, and one that only has WAYLAND_DISPLAY (a compositor
    # started by hand): Qt by itself takes the Wayland platform in both.
    for what, env in (("XWayland", {}), ("XWayland, no XDG_SESSION_TYPE", {"XDG_SESSION_TYPE": None})):
        with weston.compositor(xwayland=True) as session:
            check_x11(sys.argv[1], session, what, env, failures)
    for arguments, env in (([], {"QT_QPA_PLATFORM": "wayland"}), (["-platform", "wayland"], {})):
        with weston.compositor(xwayland=True) as session:
            check_named_platform(sys.argv[1], session, arguments, env, failures)
    return failures


if __name__ == "__main__":
    xsession.main(run)
