"""The page as a screen reader on Linux reads it: through AT-SPI, from the browser on the test's
own session bus (WebKitGTK's MiniBrowser). Run by page.test.mjs:

  atspi.py TITLE list           the objects of the page titled TITLE that take the focus, in the
                                order of reading, as JSON: [[role, name], ...]
  atspi.py TITLE links          the page's links, as a screen reader lists them: [name, ...]
  atspi.py TITLE activate NAME  performs the default action of the link named NAME, as a screen
                                reader does when the user activates it
"""

import json
import sys
import time

import pyatspi

TIMEOUT = 20  # seconds for the page to show in the tree


def document(title):
    """The web document titled `title`, once the browser has put it in the tree."""
    end = time.monotonic() + TIMEOUT
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in (desktop.getChildAtIndex(i) for i in range(desktop.childCount)):
            if app is None:
                continue
            found = pyatspi.findDescendant(
                app, lambda n: n.getRole() == pyatspi.ROLE_DOCUMENT_WEB and n.name == title)
            if found is not None:
                return found
        if time.monotonic() > end:
            raise SystemExit(f"no document titled {title!r} on the accessibility bus")
        time.sleep(0.2)


def in_order(root):
    """Every object under `root`, depth first, as read."""
    for i in range(root.childCount):
        child = root.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from in_order(child)


def main():
    title, command = sys.argv[1], sys.argv[2]
    doc = document(title)
    objects = list(in_order(doc))
    if command == "list":
        stops = [[o.getRoleName(), o.name] for o in objects
                 if o.getState().contains(pyatspi.STATE_FOCUSABLE)]
        print(json.dumps(stops, ensure_ascii=False))
    elif command == "links":
        print(json.dumps([o.name for o in objects if o.getRole() == pyatspi.ROLE_LINK],
                         ensure_ascii=False))
    elif command == "activate":
        link = next((o for o in objects
                     if o.getRole() == pyatspi.ROLE_LINK and o.name == sys.argv[3]), None)
        if link is None:
            raise SystemExit(f"no link {sys.argv[3]!r}")
        action = link.queryAction()
        if action.nActions < 1 or not action.doAction(0):
            raise SystemExit(f"the link {sys.argv[3]!r} has no action that could be done")
    else:
        raise SystemExit(f"no command {command}")


if __name__ == "__main__":
    main()
