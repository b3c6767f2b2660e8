"""GNOME's compositor (Mutter, headless, with or without XWayland) and the calculator started on
it as on a GNOME Wayland session, for the tests in this folder.

Mutter needs a session bus: the tests that use it run inside one of their own (a11y's
session_main). It listens in a runtime directory of the test's own; with XWayland it picks a
free X display itself, names it in its log and leaves the X authority its clients need in the
runtime directory. Unlike Weston's, its X window manager carries out what an X client asks for
(the above state, a fixed size, a position), so the tests read what it did from the X server.
"""

import contextlib
import glob
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from Xlib import Xatom, display as xdisplay, error as xerror

import weston
import xsession

SCREEN = weston.SCREEN
TIMEOUT = weston.TIMEOUT


class Compositor(weston.Compositor):
    def __init__(self, runtime, x_display, xauthority, process, log):
        super().__init__(runtime, x_display)
        self.xauthority = xauthority  # the file XWayland's clients authenticate with, or None
        self.process = process
        self.log = log

    def environment(self):
        environment = super().environment()
        environment.pop("XAUTHORITY", None)
        if self.xauthority:
            environment["XAUTHORITY"] = self.xauthority
        return environment

    def x_connection(self):
        """A connection to XWayland, authenticated as the session's clients are."""
        os.environ["XAUTHORITY"] = self.xauthority  # python-xlib reads it from here only
        return xdisplay.Display(self.x_display)

    def xwayland_pid(self):
        """XWayland's process, the child Mutter started for the session."""
        found = []
        for entry in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{entry}/stat", encoding="utf-8", errors="replace") as stat:
                    fields = stat.read()
            except (FileNotFoundError, ProcessLookupError):  # ended meanwhile
                continue
            # pid (command) state ppid ...: the command may hold blanks and brackets itself.
            command = fields[fields.index("(") + 1:fields.rindex(")")]
            parent = int(fields[fields.rindex(")") + 2:].split()[1])
            if parent == self.process.pid and command == "Xwayland":
                found.append(int(entry))
        if len(found) != 1:
            raise xsession.Failure(f"{len(found)} XWayland processes of Mutter, expected one")
        return found[0]


def _log_text(log):
    with open(log, encoding="utf-8", errors="replace") as text:
        return text.read()


def poll(what, probe, process, name):
    """Polls `probe` for up to TIMEOUT s until it returns something true, and returns that, or
    None when the time is up; `process` (called `name`) must not exit meanwhile."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        value = probe()
        if value:
            return value
        if process.poll() is not None:
            raise xsession.Failure(f"{name} exited with {process.returncode} before {what}")
        if time.monotonic() >= deadline:
            return None
        time.sleep(0.05)


def _wait(what, done, mutter):
    value = poll(what, done, mutter, "mutter")
    if not value:
        raise xsession.Failure(f"mutter did not get {what} within {TIMEOUT} s")
    return value


def _window_manager_ready(session):
    """Whether Mutter manages XWayland's windows yet: a window manager names itself on the root
    (_NET_SUPPORTING_WM_CHECK) once it has taken the screen."""
    try:
        x = session.x_connection()
    except (xerror.DisplayError, ConnectionError):
        return False
    try:
        check = x.screen().root.get_full_property(x.intern_atom("_NET_SUPPORTING_WM_CHECK"),
                                                  Xatom.WINDOW)
        return check is not None and len(check.value) > 0
    finally:
        x.close()


@contextlib.contextmanager
def compositor(xwayland):
    """Yields a Compositor: Mutter, headless on one 1280 × 1024 monitor, with XWayland when
    asked. Must run inside a session bus."""
    for program in ("mutter",) + (("Xwayland",) if xwayland else ()):
        if not shutil.which(program):
            raise xsession.Failure(f"{program} is missing (run script/bootstrap test)")
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        raise xsession.Failure("mutter needs a session bus")
    runtime = tempfile.mkdtemp(prefix="signcalc-mutter-")
    os.chmod(runtime, 0o700)
    log = os.path.join(runtime, "mutter.log")
    command = ["mutter", "--wayland", "--headless", "--virtual-monitor",
               f"{SCREEN[0]}x{SCREEN[1]}", f"--wayland-display={weston.SOCKET}"]
    if not xwayland:
        command.append("--no-x11")
    # The schemas' default settings and no monitor configuration of the user's: where a window
    # goes, and at which scale, is up to Mutter alone.
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtime, GSETTINGS_BACKEND="memory",
                       XDG_CONFIG_HOME=os.path.join(runtime, "config"))
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XAUTHORITY"):
        environment.pop(name, None)
    with open(log, "wb") as output:
        # In a process group of its own, which it shares with XWayland: both are stopped at the end.
        mutter = subprocess.Popen(command, env=environment, stdout=output,
                                  stderr=subprocess.STDOUT, start_new_session=True,
                                  preexec_fn=xsession.die_with_parent)
    try:
        socket = os.path.join(runtime, weston.SOCKET)
        _wait("its Wayland socket", lambda: os.path.exists(socket), mutter)
        session = Compositor(runtime, None, None, mutter, log)
        if xwayland:
            found = _wait("XWayland's display", lambda: re.search(
                r"Using public X11 display (:\d+)", _log_text(log)), mutter)
            session.x_display = found.group(1)
            session.xauthority = _wait("XWayland's X authority", lambda: glob.glob(
                os.path.join(runtime, ".mutter-Xwaylandauth.*")), mutter)[0]
            _wait("its X window manager started", lambda: _window_manager_ready(session), mutter)
        yield session
    except BaseException:
        print("mutter's log:\n" + _log_text(log)[-4000:])
        raise
    finally:
        try:
            os.killpg(mutter.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        xsession.stop(mutter)
        with contextlib.suppress(ProcessLookupError):
            os.killpg(mutter.pid, signal.SIGKILL)
        shutil.rmtree(runtime, ignore_errors=True)
