"""A private D-Bus session for the tests that read the calculator through AT-SPI, as a screen
reader does, and the helpers they share.

A test calls session_main(inside, limit): run as `TEST.py PATH-TO-SIGNCALC`, it starts itself
again inside a private session bus (dbus-run-session), where the accessibility bus is started on
demand, and there calls inside(PATH-TO-SIGNCALC), which returns a list of failures.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import xsession

TITLE = "Калькулятор щитов"
KINDS = ["Схема движения", "Паспорт стройки", "Информационный щит"]
MATERIALS = ["Пленка (с ламинацией)", "Банер (с люверсами)", "Пластик 2мм", "Пластик 4мм",
             "Металл 0,8 мм"]
EDITS = {"width": "Ширина (см)", "height": "Высота (см)", "price": "Цена"}
TIMEOUT = 20  # seconds for any one thing to happen
INSIDE = "--inside-session"
# What the program needs to talk to the accessibility bus of the test's own session.
PROGRAM_ENV = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1",
               "NO_AT_BRIDGE": None}


def _outside(script, program_path, limit):
    """Starts `script` again in a private session bus with a runtime directory of its own, so
    that neither the bus nor the accessibility bus is shared with a desktop or another test."""
    if not shutil.which("dbus-run-session"):
        raise xsession.Failure("dbus-run-session is missing (Debian package dbus)")
    runtime = tempfile.mkdtemp(prefix="signcalc-a11y-")
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    # The accessibility bus launcher would publish its address on a desktop's X display.
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                 "NO_AT_BRIDGE"):
        environment.pop(name, None)
    # In a process group of its own, so that it can be stopped whole, bus daemons included.
    session = subprocess.Popen(
        ["dbus-run-session", "--", sys.executable, os.path.abspath(script), INSIDE,
         program_path], env=environment, start_new_session=True)
    try:
        return session.wait(timeout=limit)
    except subprocess.TimeoutExpired:
        print(f"FAIL: the session did not end within {limit} s")
        return 1
    finally:
        for signal_number in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(session.pid, signal_number)
            except ProcessLookupError:
                break
            try:
                session.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
        shutil.rmtree(runtime, ignore_errors=True)


def session_main(inside, limit):
    """The main of a test run by `inside(program_path)` in a session bus of its own; the whole
    session may take `limit` seconds."""
    script = sys.modules["__main__"].__file__

    def run():
        if len(sys.argv) == 3 and sys.argv[1] == INSIDE:
            return inside(sys.argv[2])
        if len(sys.argv) != 2:
            raise xsession.Failure(f"usage: {os.path.basename(script)} PATH-TO-SIGNCALC")
        sys.exit(_outside(script, os.path.abspath(sys.argv[1]), limit))

    xsession.main(run)


def wait_for(what, probe, timeout=TIMEOUT, process=None):
    """Polls `probe` until it returns something true; the accessibility bus reports no
    completion for the actions a screen reader triggers, so polling is all there is."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if process is not None and process.poll() is not None:
            raise xsession.Failure(f"the program exited with {process.returncode} while waiting "
                                   f"for {what}")
        if time.monotonic() >= deadline:
            raise xsession.Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.05)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def states(node):
    return set(node.getState().getStates())


def program_window(pyatspi, process):
    """Waits for the program's application and its window on the accessibility bus; returns the
    window's accessible."""
    def ours():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == process.pid:
                frames = [c for c in app if c is not None and c.name == TITLE]
                if frames:
                    return frames[0]
        return None

    return wait_for(f"the application and its window {TITLE!r} on the bus", ours,
                    process=process)
