"""The page as a screen reader on Linux reads it: through AT-SPI, from the browser on the test's
own session bus (WebKitGTK's MiniBrowser). Run by page.test.mjs:

  atspi.py TITLE list           the objects of the page titled TITLE that take the focus, in the
                                order of reading, as JSON: [[role, name], ...]
  atspi.py TITLE links          the page's links, as a screen reader lists them: [name, ...]
  atspi.py TITLE activate NAME  performs the default action of the link named NAME, as a screen
                                reader does when the user activates it
  atspi.py TITLE serve          answers requests, one JSON line each on its input, with one JSON
                                line each ({"ok": ...} or {"error": ...}): an object is named by
                                its role and name, [ROLE, NAME], as "list" gives them
    {"do": [ROLE, NAME], "action": A}      performs its action named A ("click", "toggle", ...)
    {"actions": [ROLE, NAME]}              the names of its actions, its default first
    {"focus": [ROLE, NAME]}                gives it the focus, as a screen reader moves it
    {"settext": [ROLE, NAME], "text": T}   sets its whole text (EditableText)
    {"insert": [ROLE, NAME], "at": I, "text": T}, {"delete": [ROLE, NAME], "from": I, "to": J}
    {"read": [[ROLE, NAME], ...]}          each one's text (its first line for several), whether
                                           it is checked, enabled, focused: [[text, checked,
                                           enabled, focused], ...]
"""

import json
import sys
import time

import pyatspi

TIMEOUT = 20  # seconds for the page to show in the tree
SETTLE = 5  # seconds for an object of the page to show in the tree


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


def serve(title):
    """The "serve" command: the document and its objects are looked up again for each request,
    as the page may have been loaded again and its objects replaced."""
    document(title)

    def find(role, name):
        # The browser hands its tree on to AT-SPI on its own time: once a complaint box has
        # closed, the form it made inert comes back a moment after the page's own elements do.
        # A screen reader waits for that event; the helper waits for the object, within a bound.
        end = time.monotonic() + SETTLE
        while True:
            found = [o for o in in_order(document(title))
                     if o.getRoleName() == role and o.name == name]
            if len(found) == 1:
                return found[0]
            if time.monotonic() > end:
                raise LookupError(f"{len(found)} objects {role!r} named {name!r}, expected one")
            time.sleep(0.05)

    def text(o):
        try:
            t = o.queryText()
        except NotImplementedError:
            return None
        return t.getText(0, t.characterCount).split("\n")[0]

    def answer(request):
        if "do" in request:
            action = find(*request["do"]).queryAction()
            names = [action.getName(i).lower() for i in range(action.nActions)]
            if request["action"] not in names:
                raise LookupError(f"{request['do']} offers the actions {names}")
            return action.doAction(names.index(request["action"]))
        if "actions" in request:
            action = find(*request["actions"]).queryAction()
            return [action.getName(i).lower() for i in range(action.nActions)]
        if "focus" in request:
            return find(*request["focus"]).queryComponent().grabFocus()
        if "settext" in request:
            return find(*request["settext"]).queryEditableText().setTextContents(request["text"])
        if "insert" in request:
            return find(*request["insert"]).queryEditableText().insertText(
                request["at"], request["text"], len(request["text"]))
        if "delete" in request:
            return find(*request["delete"]).queryEditableText().deleteText(request["from"],
                                                                           request["to"])
        if "read" in request:
            out = []
            for role, name in request["read"]:
                o = find(role, name)
                st = o.getState()
                out.append([text(o), st.contains(pyatspi.STATE_CHECKED),
                            st.contains(pyatspi.STATE_ENABLED), st.contains(pyatspi.STATE_FOCUSED)])
            return out
        raise LookupError(f"no request {request}")

    print(json.dumps({"ok": True}), flush=True)  # the document is on the bus
    for line in sys.stdin:
        try:
            reply = {"ok": answer(json.loads(line))}
        except Exception as e:  # the test says what failed; the helper serves on
            reply = {"error": f"{type(e).__name__}: {e}"}
        print(json.dumps(reply, ensure_ascii=False), flush=True)


def main():
    title, command = sys.argv[1], sys.argv[2]
    if command == "serve":
        return serve(title)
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
