"""A private X server (Xvfb) and the calculator started on it, for the tests in this folder.

Xvfb picks a free display itself (-displayfd), so these tests never collide with a desktop or
with each other. Both processes die with the test: they are stopped on the way out, and the
kernel sends them SIGTERM should the test itself be killed (by CTest's timeout, say).
"""

import contextlib
import ctypes
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

PR_SET_PDEATHSIG = 1


def die_with_parent():
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class Failure(Exception):
    pass


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


@contextlib.contextmanager
def x_server(screen="1280x1024x24", timeout=15):
    """Yields the display name (":N") of a fresh Xvfb with one screen of the given geometry."""
    with x_server_process(screen, timeout) as (name, _):
        yield name


@contextlib.contextmanager
def x_server_process(screen="1280x1024x24", timeout=15):
    """As x_server, but yields the display name and the Xvfb process, for a test to end it."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
         "-noreset"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
        preexec_fn=die_with_parent)
    os.close(write_end)
    try:
        number = b""
        deadline = time.monotonic() + timeout
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                raise Failure(f"Xvfb gave no display number within {timeout} s")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure("Xvfb exited before it was ready: "
                              + server.stderr.read().decode(errors="replace")[-2000:])
            number += chunk
        yield ":" + number.decode().strip(), server
    finally:
        os.close(read_end)
        stop(server)


@contextlib.contextmanager
def program(path, display, env=None):
    """Starts the calculator on `display`, with `env` added to (or, for None, removed from) the
    test's environment; yields the process. Unless `env` names one, the program gets a runtime
    directory of its own."""
    environment = dict(os.environ)
    runtime = tempfile.TemporaryDirectory(prefix="signcalc-xdg-")
    environment["XDG_RUNTIME_DIR"] = runtime.name
    for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"):
        environment.pop(name, None)
    environment.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    for name, value in (env or {}).items():
        if value is None:
            environment.pop(name, None)
        else:
            environment[name] = value
    process = subprocess.Popen([path], env=environment, preexec_fn=die_with_parent)
    try:
        yield process
    finally:
        stop(process)
        runtime.cleanup()


def expect_exit_status(process, what, failures, status=None, timeout=20):
    """The program must end by itself within `timeout` seconds with an exit status (`status`,
    unless that is None): a signal (a crash) is a failure, and so is a program that lives on."""
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        failures.append(f"[{what}] the program was still running {timeout} s later")
        return
    if process.returncode < 0:
        failures.append(f"[{what}] the program was ended by "
                        f"{signal.Signals(-process.returncode).name}, expected an exit status")
    elif status is not None and process.returncode != status:
        failures.append(f"[{what}] the program ended with status {process.returncode}, "
                        f"expected {status}")


def main(run):
    """Runs `run()`, which returns a list of failures; prints them and sets the exit code."""
    # CTest and the shell stop a test with SIGTERM or SIGINT: unwind so that both processes stop.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(3))
    try:
        failures = run()
    except Failure as error:
        failures = [str(error)]
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("OK")
    sys.exit(1 if failures else 0)
