#!/usr/bin/python3
"""The complaint box above the calculator's window, which stays on top, under a real window
manager.

Usage: message_box_test.py PATH-TO-SIGNCALC

Starts Xvfb, GNOME's window manager (Mutter, as an X11 window manager, in a session bus of the
test's own) and the program; empties the width field and presses «Рассчитать» through AT-SPI, as
a screen reader does. Once the box has mapped, the window manager's stacking order
(_NET_CLIENT_LIST_STACKING, bottom to top) must have it above the calculator's window, which asks
to be kept above the others: as it opens, after a real click (XTEST) on the calculator's window
and after a pager asks for that window to be activated.
"""

import os
import shutil
import subprocess
import sys
import time

from Xlib import X, Xatom, display as xdisplay, error as xerror, protocol
from Xlib.ext import xtest

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
import a11y  # noqa: E402
import xsession  # noqa: E402
from a11y import TITLE, wait_for  # noqa: E402

SCREEN = "1280x1024x24"
BOX_TITLE = "signcalc"  # the application's title: the program's file name
SETTLE = 0.3  # seconds for the program to act on what the window manager told it
# A corner of the window's client area that the box, centred on the screen, leaves free.
CORNER = (6, 304)


class Session:
    def __init__(self, name):
        self.display = xdisplay.Display(name)
        self.root = self.display.screen().root
        if not self.display.query_extension("XTEST"):
            raise xsession.Failure("the X server lacks the XTEST extension")

    def atom(self, name):
        return self.display.intern_atom(name)

    def prop(self, window, name, kind):
        try:
            reply = window.get_full_property(self.atom(name), kind)
        except xerror.BadWindow:  # gone again already
            return None
        return None if reply is None else reply.value

    def stacking(self):
        """The managed windows, bottom to top, as the window manager stacks them."""
        ids = self.prop(self.root, "_NET_CLIENT_LIST_STACKING", Xatom.WINDOW)
        return [] if ids is None else list(ids)

    def title(self, window_id):
        title = self.prop(self.display.create_resource_object("window", window_id),
                          "_NET_WM_NAME", self.atom("UTF8_STRING"))
        return None if title is None else bytes(title).decode("utf-8", errors="replace")

    def titled(self, title):
        """The one managed window with this title, or None."""
        found = [w for w in self.stacking() if self.title(w) == title]
        return found[0] if len(found) == 1 else None

    def client_origin(self, window_id):
        window = self.display.create_resource_object("window", window_id)
        at = window.translate_coords(self.root, 0, 0)
        return -at.x, -at.y

    def click(self, x, y):
        xtest.fake_input(self.display, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.display, X.ButtonPress, 1)
        xtest.fake_input(self.display, X.ButtonRelease, 1)
        self.display.sync()

    def settle(self):
        """Waits until the window manager has handled every event so far, and what the program
        asked in turn: it answers a frame extents request from a window of the test's own in
        order with the rest."""
        for _ in range(2):
            probe = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
            event = protocol.event.ClientMessage(
                window=probe, client_type=self.atom("_NET_REQUEST_FRAME_EXTENTS"),
                data=(32, [0, 0, 0, 0, 0]))
            self.root.send_event(event, event_mask=X.SubstructureRedirectMask
                                 | X.SubstructureNotifyMask)
            self.display.sync()
            wait_for("the window manager's answer",
                     lambda: self.prop(probe, "_NET_FRAME_EXTENTS", Xatom.CARDINAL) is not None)
            probe.destroy()
            time.sleep(SETTLE)  # time for the program to act on what it was told

    def activate(self, window_id):
        """Asks the window manager to activate a window, as a pager or a task bar does."""
        event = protocol.event.ClientMessage(
            window=self.display.create_resource_object("window", window_id),
            client_type=self.atom("_NET_ACTIVE_WINDOW"), data=(32, [2, X.CurrentTime, 0, 0, 0]))
        self.root.send_event(event, event_mask=X.SubstructureRedirectMask
                             | X.SubstructureNotifyMask)
        self.display.sync()


def start_window_manager(name):
    if not shutil.which("mutter"):
        raise xsession.Failure("mutter is missing (Debian package mutter)")
    manager = subprocess.Popen(["mutter", "--x11", "--replace", "--sm-disable"],
                               env=dict(os.environ, DISPLAY=name), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, preexec_fn=xsession.die_with_parent)
    x = Session(name)
    wait_for("the window manager",
             lambda: x.prop(x.root, "_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW) is not None,
             process=manager)
    return manager


def inside(program_path):
    import pyatspi

    failures = []

    def expect(condition, message):
        if not condition:
            failures.append(message)
        return condition

    with xsession.x_server(SCREEN) as name:
        manager = start_window_manager(name)
        try:
            x = Session(name)
            env = dict(a11y.PROGRAM_ENV, XDG_RUNTIME_DIR=os.environ["XDG_RUNTIME_DIR"])
            with xsession.program(program_path, name, env) as process:
                frame = a11y.program_window(pyatspi, process)
                window = wait_for("the calculator's window", lambda: x.titled(TITLE),
                                  process=process)
                state = x.prop(x.display.create_resource_object("window", window),
                               "_NET_WM_STATE", Xatom.ATOM) or []
                expect(x.atom("_NET_WM_STATE_ABOVE") in state,
                       "the calculator's window is not kept above the others")

                # A complaint: the width emptied, then «Рассчитать», as a screen reader works them.
                nodes = list(a11y.walk(frame))
                width = a11y.find_one(nodes, pyatspi.ROLE_TEXT, a11y.EDITS["width"], expect)
                calculate = a11y.find_one(nodes, pyatspi.ROLE_PUSH_BUTTON, "Рассчитать", expect)
                if width is None or calculate is None:
                    return failures
                expect(width.queryEditableText().setTextContents(""), "emptying the width failed")
                wait_for("the width to be empty", lambda: a11y.text_of(width) == "",
                         process=process)
                a11y.act(calculate, {"press", "click"}, expect)
                box = wait_for("the complaint box", lambda: x.titled(BOX_TITLE), process=process)

                def box_above(when):
                    stack = x.stacking()
                    expect(window in stack and box in stack and
                           stack.index(box) > stack.index(window),
                           f"{when}: the box is below the calculator's window")

                x.settle()
                box_above("as the box opened")
                left, top = x.client_origin(window)
                x.click(left + CORNER[0], top + CORNER[1])
                x.settle()
                box_above("after a click on the calculator's window")
                x.activate(window)
                x.settle()
                box_above("after the calculator's window was activated")
                expect(x.titled(BOX_TITLE) == box, "the box did not stay open")
            x.display.close()
        finally:
            xsession.stop(manager)
    return failures


if __name__ == "__main__":
    a11y.session_main(inside, limit=100)
