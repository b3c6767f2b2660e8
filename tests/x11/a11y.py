"""A private D-Bus session for the tests that read the calculator through AT-SPI, as a screen
reader does, and the helpers they share.

Run as `a11y.py [--home] -- COMMAND...`, it runs COMMAND in such a session (for tests of other
languages, the browsers'); --home gives the session a home folder of its own as well.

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


def run_in_private_session(command, limit=None, home=False):
    """Runs `command` (an argument list) in a private session bus with a runtime directory of its
    own (and, where `home` says so, a home of its own too), so that neither the bus nor the
    accessibility bus is shared with a desktop or another test: the accessibility bus launcher
    puts its socket in the runtime directory, or in ~/.cache/at-spi when there is none, where
    every test of the user would share one bus and a test that ends would take it from the
    others. Returns the command's exit status."""
    if not shutil.which("dbus-run-session"):
        raise xsession.Failure("dbus-run-session is missing (Debian package dbus)")
    runtime = tempfile.mkdtemp(prefix="signcalc-a11y-")
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    if home:
        os.mkdir(os.path.join(runtime, "home"), 0o700)
        environment.update(HOME=os.path.join(runtime, "home"))
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"):
            environment.pop(name, None)
    # The accessibility bus launcher would publish its address on a desktop's X display.
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                 "NO_AT_BRIDGE"):
        environment.pop(name, None)
    # In a process group of its own, so that it can be stopped whole, bus daemons included.
    session = subprocess.Popen(["dbus-run-session", "--", *command], env=environment,
                               start_new_session=True)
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


def _outside(script, program_path, limit):
    """Starts `script` again in a private session (run_in_private_session)."""
    return run_in_private_session(
        [sys.executable, os.path.abspath(script), INSIDE, program_path], limit)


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


def wait_for_focus(pyatspi, frame, process):
    """Waits for a control of the window to have the keyboard focus; returns its accessible."""
    return wait_for("a control of the window to take the focus",
                    lambda: next((n for n in walk(frame) if pyatspi.STATE_FOCUSED in states(n)),
                                 None), process=process)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def act(node, allowed, expect):
    """Performs the first action of `node` whose name is one of `allowed`."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for i, name in enumerate(names):
        if name.lower() in allowed:
            return expect(action.doAction(i), f"{node.name!r}: action {name!r} failed")
    return expect(False, f"{node.name!r} offers {names}, none of {sorted(allowed)}")


def find_one(nodes, role, name, expect):
    """The one accessible of `role` named `name` among `nodes`, or None (and a failure)."""
    from gi.repository import Atspi

    found = [n for n in nodes if n.getRole() == role and n.name == name]
    expect(len(found) == 1, f"{len(found)} accessibles of role {Atspi.role_get_name(role)!r} "
           f"named {name!r}, expected one")
    return found[0] if found else None


def description_boxes(pyatspi, nodes):
    return [n for n in nodes
            if n.getRole() == pyatspi.ROLE_TEXT and pyatspi.STATE_MULTI_LINE in states(n)]


def price_banner_board(pyatspi, frame, expect):
    """A 55 × 50 cm banner board entered and calculated through the accessibility interfaces
    alone: the sizes through EditableText, the banner and «Рассчитать» through their actions;
    checks the price and the description read back."""
    nodes = list(walk(frame))
    controls = {key: find_one(nodes, pyatspi.ROLE_TEXT, name, expect)
                for key, name in EDITS.items()}
    calculate = find_one(nodes, pyatspi.ROLE_PUSH_BUTTON, "Рассчитать", expect)
    reflective = find_one(nodes, pyatspi.ROLE_CHECK_BOX, "Светоотражающий", expect)
    banner = find_one(nodes, pyatspi.ROLE_RADIO_BUTTON, "Банер (с люверсами)", expect)
    memos = description_boxes(pyatspi, nodes)
    if None in (*controls.values(), calculate, reflective, banner) or len(memos) != 1:
        return expect(False, "not every control of an order is on the bus")

    for key, value in (("width", "55"), ("height", "50")):
        edit = controls[key]
        expect(edit.queryEditableText().setTextContents(value), f"setting the {key} failed")
        wait_for(f"the {key} to read {value!r}", lambda: text_of(edit) == value)

    act(banner, {"toggle", "press", "click"}, expect)
    wait_for("the banner to be chosen", lambda: pyatspi.STATE_CHECKED in states(banner))
    # A banner has no reflective face: the program disables the check box.
    wait_for("the reflective check box to be disabled",
             lambda: pyatspi.STATE_ENABLED not in states(reflective))

    act(calculate, {"press", "click"}, expect)
    price = wait_for("a price", lambda: text_of(controls["price"]))
    expect(price == "1577.5", f"price {price!r}, expected '1577.5'")
    description = wait_for("a description", lambda: text_of(memos[0]))
    start = "Схема движения (55х50 см, банерная ткань с люверсами)"
    return expect(description.startswith(start),
                  f"description {description!r}, expected it to start {start!r}")


if __name__ == "__main__":
    # CTest stops a test with SIGTERM: unwind, so that the session's processes stop with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(3))
    arguments = sys.argv[1:]
    private_home = arguments[:1] == ["--home"]
    arguments = arguments[1:] if private_home else arguments
    if arguments[:1] != ["--"] or len(arguments) < 2:
        sys.exit("usage: a11y.py [--home] -- COMMAND...")
    sys.exit(run_in_private_session(arguments[1:], home=private_home))
