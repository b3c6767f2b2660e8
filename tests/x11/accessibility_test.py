#!/usr/bin/python3
"""The calculator driven through AT-SPI, the way a screen reader sees and works it.

Usage: accessibility_test.py PATH-TO-SIGNCALC

Runs itself again inside a private D-Bus session (dbus-run-session), where the accessibility
bus is started on demand, with Xvfb for the display. It checks each control's role and name,
then enters a size through EditableText, picks the banner through its radio button's action,
presses «Рассчитать» through its action, and reads the price and the description back.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
import xsession  # noqa: E402

TITLE = "Калькулятор щитов"
KINDS = ["Схема движения", "Паспорт стройки", "Информационный щит"]
MATERIALS = ["Пленка (с ламинацией)", "Банер (с люверсами)", "Пластик 2мм", "Пластик 4мм",
             "Металл 0,8 мм"]
EDITS = {"width": "Ширина (см)", "height": "Высота (см)", "price": "Цена"}
TIMEOUT = 20  # seconds for any one thing to happen
INSIDE = "--inside-session"


def outside(program_path):
    """Starts this script again in a private session bus with a runtime directory of its own, so
    that neither the bus nor the accessibility bus is shared with a desktop or another test."""
    if not shutil.which("dbus-run-session"):
        raise xsession.Failure("dbus-run-session is missing (Debian package dbus)")
    runtime = tempfile.mkdtemp(prefix="signcalc-a11y-")
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    # The accessibility bus launcher would publish its address on a desktop's X display.
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                 "NO_AT_BRIDGE"):
        environment.pop(name, None)
    limit = 3 * TIMEOUT + 30
    # In a process group of its own, so that it can be stopped whole, bus daemons included.
    session = subprocess.Popen(
        ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), INSIDE,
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


def inside(program_path):
    import pyatspi
    from gi.repository import Atspi

    failures = []

    def expect(condition, message):
        if not condition:
            failures.append(message)
        return condition

    def walk(node):
        yield node
        for child in node:
            if child is not None:
                yield from walk(child)

    def text_of(node):
        text = node.queryText()
        return text.getText(0, text.characterCount)

    def states(node):
        return set(node.getState().getStates())

    def act(node, allowed):
        """Performs the first action of `node` whose name is one of `allowed`."""
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        for i, name in enumerate(names):
            if name.lower() in allowed:
                return expect(action.doAction(i), f"{node.name!r}: action {name!r} failed")
        return expect(False, f"{node.name!r} offers {names}, none of {sorted(allowed)}")

    with xsession.x_server() as display:
        env = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1",
               "NO_AT_BRIDGE": None, "XDG_RUNTIME_DIR": os.environ["XDG_RUNTIME_DIR"]}
        with xsession.program(program_path, display, env) as process:

            def our_application():
                for app in pyatspi.Registry.getDesktop(0):
                    if app is not None and app.get_process_id() == process.pid:
                        frames = [c for c in app if c is not None and c.name == TITLE]
                        if frames:
                            return app, frames[0]
                return None

            _, frame = wait_for(f"the application and its window {TITLE!r} on the bus",
                                  our_application, process=process)
            expect(frame.getRole() == pyatspi.ROLE_FRAME,
                   f"the window's role is {frame.getRoleName()!r}, expected 'frame'")

            nodes = list(walk(frame))

            def find(role, name):
                found = [n for n in nodes if n.getRole() == role and n.name == name]
                expect(len(found) == 1, f"{len(found)} accessibles of role "
                       f"{Atspi.role_get_name(role)!r} named {name!r}, expected one")
                return found[0] if found else None

            # Every control, by role and accessible name; a label-less control's name comes
            # from the label that names it.
            controls = {key: find(pyatspi.ROLE_TEXT, name) for key, name in EDITS.items()}
            controls["calculate"] = find(pyatspi.ROLE_PUSH_BUTTON, "Рассчитать")
            controls["reflective"] = find(pyatspi.ROLE_CHECK_BOX, "Светоотражающий")
            kinds = [find(pyatspi.ROLE_RADIO_BUTTON, name) for name in KINDS]
            materials = [find(pyatspi.ROLE_RADIO_BUTTON, name) for name in MATERIALS]
            for name in list(EDITS.values()) + KINDS + ["Металлические каркасы"]:
                find(pyatspi.ROLE_LABEL, name)
            memos = [n for n in nodes
                     if n.getRole() == pyatspi.ROLE_TEXT and pyatspi.STATE_MULTI_LINE in states(n)]
            expect(len(memos) == 1, f"{len(memos)} multi-line text boxes, expected one")
            panels = [n for n in nodes if n.getRole() == pyatspi.ROLE_PANEL]
            expect(len(panels) == 2, f"{len(panels)} panels, expected two (the kinds and the "
                   "materials)")
            for group, what in ((kinds, "kind"), (materials, "material")):
                parents = {(n.parent.getRole(), n.parent.getIndexInParent())
                           for n in group if n is not None}
                expect(len(parents) == 1 and next(iter(parents))[0] == pyatspi.ROLE_PANEL,
                       f"the {what} radio buttons are not together in one panel")
            # What a screen reader says about each field: read-only or not, and which label it
            # is labelled by.
            fields = [(controls[key], key, key == "price", name) for key, name in EDITS.items()]
            fields += [(node, name, False, name) for node, name in zip(kinds, KINDS)]
            fields += [(memo, "description", True, None) for memo in memos]
            for node, what, read_only, label in fields:
                if node is None:
                    continue
                expect((pyatspi.STATE_READ_ONLY in states(node)) == read_only,
                       f"{what!r} is {'not ' if read_only else ''}read-only")
                if label is None:
                    continue
                labels = [r.getTarget(i) for r in node.getRelationSet()
                          if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                          for i in range(r.getNTargets())]
                expect([(t.getRole(), t.name) for t in labels] == [(pyatspi.ROLE_LABEL, label)],
                       f"{what!r} is labelled by {[t.name for t in labels]}, expected [{label!r}]")
            if None in controls.values() or None in materials or len(memos) != 1:
                return failures

            # An order entered and calculated through the accessibility interfaces alone.
            for key, value in (("width", "55"), ("height", "50")):
                edit = controls[key]
                expect(edit.queryEditableText().setTextContents(value),
                       f"setting the {key} failed")
                wait_for(f"the {key} to read {value!r}", lambda: text_of(edit) == value)

            banner = materials[MATERIALS.index("Банер (с люверсами)")]
            act(banner, {"toggle", "press", "click"})
            wait_for("the banner to be chosen",
                     lambda: pyatspi.STATE_CHECKED in states(banner))
            # A banner has no reflective face: the program disables the check box.
            wait_for("the reflective check box to be disabled",
                     lambda: pyatspi.STATE_ENABLED not in states(controls["reflective"]))

            act(controls["calculate"], {"press", "click"})
            price = wait_for("a price", lambda: text_of(controls["price"]))
            expect(price == "1577.5", f"price {price!r}, expected '1577.5'")
            description = wait_for("a description", lambda: text_of(memos[0]))
            start = "Схема движения (55х50 см, банерная ткань с люверсами)"
            expect(description.startswith(start),
                   f"description {description!r}, expected it to start {start!r}")
    return failures


def run():
    if len(sys.argv) == 3 and sys.argv[1] == INSIDE:
        return inside(sys.argv[2])
    if len(sys.argv) != 2:
        raise xsession.Failure("usage: accessibility_test.py PATH-TO-SIGNCALC")
    code = outside(os.path.abspath(sys.argv[1]))
    sys.exit(code)


if __name__ == "__main__":
    xsession.main(run)
