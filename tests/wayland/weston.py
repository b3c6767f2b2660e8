"""A private Wayland compositor (Weston on its headless backend, optionally with XWayland) and the
calculator started on it as on a Wayland desktop session, for the tests in this folder.

Weston listens in a runtime directory of the test's own, so it meets no desktop and no other
test; with XWayland it picks a free X display itself and names it in its log. Its debug protocol
is on, so that the tests can read its scene graph: which windows are mapped, by whom, with what
title.
"""

import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
import xsession  # noqa: E402

SCREEN = (1280, 1024)
TIMEOUT = 20  # seconds for any one thing to happen
SOCKET = "signcalc-wayland"


class Compositor:
    def __init__(self, runtime, x_display):
        self.runtime = runtime
        self.x_display = x_display  # ":N", or None without XWayland

    def environment(self):
        """What a Wayland desktop session gives its programs, DISPLAY only with XWayland."""
        environment = dict(os.environ)
        for name in ("DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                     "QT_WAYLAND_DISABLE_WINDOWDECORATION"):
            environment.pop(name, None)
        environment.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=SOCKET,
                           XDG_SESSION_TYPE="wayland", LC_ALL="C.UTF-8")
        if self.x_display:
            environment["DISPLAY"] = self.x_display
        return environment

    def toplevels(self):
        """The mapped top-level windows as (role, pid, title) from Weston's scene graph; the role
        is "xdg_toplevel" for a Wayland client's window and "(null)" for an X11 client's."""
        output = subprocess.run(["weston-debug", "scene-graph"], env=self.environment(),
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                timeout=TIMEOUT, check=True).stdout.decode(errors="replace")
        return [(role, int(pid), title) for role, pid, title in re.findall(
            r"View \d+ \(role (\S+), PID (\d+), surface ID \d+, top-level window '(.*)'(?: of"
            r" [^,]*)?, 0x[0-9a-f]+\):", output)]

    def wait_for_toplevel(self, title, process):
        """Polls the scene graph (the compositor announces no new windows) until a window with
        `title` is mapped, as a Wayland window of `process` or as an X11 client's (which the
        compositor sees as XWayland's); returns its (role, pid, title)."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            found = [t for t in self.toplevels() if t[2] == title
                     and (t[0] != "xdg_toplevel" or t[1] == process.pid)]
            if found:
                return found[0]
            if process.poll() is not None:
                raise xsession.Failure(f"the program exited with {process.returncode} before "
                                       f"its window was mapped")
            if time.monotonic() >= deadline:
                raise xsession.Failure(f"no window titled {title!r} was mapped within "
                                       f"{TIMEOUT} s; mapped: {self.toplevels()}")
            time.sleep(0.1)


def _wait_for_file(path, weston):
    deadline = time.monotonic() + TIMEOUT
    while not os.path.exists(path):
        if weston.poll() is not None:
            raise xsession.Failure(f"weston exited with {weston.returncode} before it was ready")
        if time.monotonic() >= deadline:
            raise xsession.Failure(f"weston did not create {path} within {TIMEOUT} s")
        time.sleep(0.05)


@contextlib.contextmanager
def compositor(xwayland):
    """Yields a Compositor: Weston, headless, with XWayland when asked."""
    for program in ("weston", "weston-debug") + (("Xwayland",) if xwayland else ()):
        if not shutil.which(program):
            raise xsession.Failure(f"{program} is missing (run script/bootstrap test)")
    runtime = tempfile.mkdtemp(prefix="signcalc-weston-")
    os.chmod(runtime, 0o700)
    log = os.path.join(runtime, "weston.log")
    command = ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}",
               f"--width={SCREEN[0]}", f"--height={SCREEN[1]}", "--idle-time=0", "--debug",
               f"--log={log}"] + (["--xwayland"] if xwayland else [])
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"):
        environment.pop(name, None)
    weston = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, preexec_fn=xsession.die_with_parent)
    try:
        _wait_for_file(os.path.join(runtime, SOCKET), weston)
        x_display = None
        if xwayland:
            # Weston names the X display once it listens on it, before any client connects.
            deadline = time.monotonic() + TIMEOUT
            while x_display is None:
                with open(log, encoding="utf-8", errors="replace") as text:
                    found = re.search(r"xserver listening on display (:\d+)", text.read())
                x_display = found and found.group(1)
                if x_display is None:
                    if weston.poll() is not None or time.monotonic() >= deadline:
                        raise xsession.Failure("weston did not start XWayland")
                    time.sleep(0.05)
        yield Compositor(runtime, x_display)
    except BaseException:
        if os.path.exists(log):
            with open(log, encoding="utf-8", errors="replace") as text:
                print("weston's log:\n" + text.read()[-4000:])
        raise
    finally:
        xsession.stop(weston)
        shutil.rmtree(runtime, ignore_errors=True)


@contextlib.contextmanager
def program(path, session, arguments=(), env=None, stderr=None):
    """Starts the calculator in `session` as a desktop would, with `arguments` and with `env`
    added to (or, for None, removed from) the session's environment; yields the process."""
    environment = session.environment()
    for name, value in (env or {}).items():
        if value is None:
            environment.pop(name, None)
        else:
            environment[name] = value
    process = subprocess.Popen([path, *arguments], env=environment, stderr=stderr,
                               preexec_fn=xsession.die_with_parent)
    try:
        yield process
    finally:
        xsession.stop(process)
