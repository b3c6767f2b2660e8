#!/usr/bin/python3
"""The calculator driven through AT-SPI, the way a screen reader sees and works it.

Usage: accessibility_test.py PATH-TO-SIGNCALC

Runs itself again inside a private D-Bus session (dbus-run-session), where the accessibility
bus is started on demand, with Xvfb for the display. It checks each control's role and name,
then enters a size through EditableText, picks the banner through its radio button's action,
presses «Рассчитать» through its action, and reads the price and the description back.
"""

import os
import sys

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
import a11y  # noqa: E402
import xsession  # noqa: E402
from a11y import EDITS, KINDS, MATERIALS, states, walk  # noqa: E402


def inside(program_path):
    import pyatspi

    failures = []

    def expect(condition, message):
        if not condition:
            failures.append(message)
        return condition

    with xsession.x_server() as display:
        env = dict(a11y.PROGRAM_ENV, XDG_RUNTIME_DIR=os.environ["XDG_RUNTIME_DIR"])
        with xsession.program(program_path, display, env) as process:
            frame = a11y.program_window(pyatspi, process)
            expect(frame.getRole() == pyatspi.ROLE_FRAME,
                   f"the window's role is {frame.getRoleName()!r}, expected 'frame'")

            nodes = list(walk(frame))

            def find(role, name):
                return a11y.find_one(nodes, role, name, expect)

            # Every control, by role and accessible name; a label-less control's name comes
            # from the label that names it.
            controls = {key: find(pyatspi.ROLE_TEXT, name) for key, name in EDITS.items()}
            controls["calculate"] = find(pyatspi.ROLE_PUSH_BUTTON, "Рассчитать")
            controls["reflective"] = find(pyatspi.ROLE_CHECK_BOX, "Светоотражающий")
            kinds = [find(pyatspi.ROLE_RADIO_BUTTON, name) for name in KINDS]
            materials = [find(pyatspi.ROLE_RADIO_BUTTON, name) for name in MATERIALS]
            for name in list(EDITS.values()) + KINDS + ["Металлические каркасы"]:
                find(pyatspi.ROLE_LABEL, name)
            memos = a11y.description_boxes(pyatspi, nodes)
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
            # is labelled by. A kind's radio button is named by its label but not labelled by
            # it: Orca reads a radio button's label as its group's caption.
            fields = [(controls[key], key, key == "price", [name]) for key, name in EDITS.items()]
            fields += [(node, name, False, []) for node, name in zip(kinds, KINDS)]
            fields += [(memo, "description", True, []) for memo in memos]
            for node, what, read_only, label in fields:
                if node is None:
                    continue
                expect((pyatspi.STATE_READ_ONLY in states(node)) == read_only,
                       f"{what!r} is {'not ' if read_only else ''}read-only")
                labels = [r.getTarget(i) for r in node.getRelationSet()
                          if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                          for i in range(r.getNTargets())]
                expect([(t.getRole(), t.name) for t in labels]
                       == [(pyatspi.ROLE_LABEL, name) for name in label],
                       f"{what!r} is labelled by {[t.name for t in labels]}, expected {label}")
            if None in controls.values() or None in materials or len(memos) != 1:
                return failures

            # An order entered and calculated through the accessibility interfaces alone.
            a11y.price_banner_board(pyatspi, frame, expect)
    return failures


if __name__ == "__main__":
    a11y.session_main(inside, limit=3 * a11y.TIMEOUT + 30)
