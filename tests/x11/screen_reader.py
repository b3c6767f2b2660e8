"""Orca, the screen reader of GNOME and Debian, on a desktop of the test's own, for the tests that
check what a blind user hears: the desktop program's (tests/x11) and the page's in Firefox and
Chromium (tests/web).

A test calls desktop_main(inside, limit): run as `TEST.py ARGUMENTS...`, it starts itself again
in a private session (a11y.run_in_private_session, with a home folder of its own), where
inside(desktop, ARGUMENTS...) is called with a Desktop: an Xvfb of its own, Mutter as its window
manager (without one a window never becomes active, and Orca ignores a window that is not),
speech-dispatcher on a socket of its own with the espeak-ng voice and libao's null driver (no sound
device), and Orca, whose debug log is written a line at a time and read by the test: each
`SPEECH OUTPUT:` line is a string spoken. Keys are real X key events (XTEST).
"""

import contextlib
import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
import a11y  # noqa: E402
import xsession  # noqa: E402
from keyboard_test import Cycles, Keyboard, window_cases  # noqa: E402
from message_box_test import start_window_manager  # noqa: E402

TIMEOUT = 15  # seconds for Orca to say something
QUIET = 0.3  # seconds without speech after which Orca has said what it had to
INSIDE = "--inside-desktop"
ORCA = "--orca"
SAID = " - SPEECH OUTPUT: '"
STAMP = re.compile(r"\d\d:\d\d:\d\d\.\d+ - ")
# A spoken string, then the voice's settings (a dictionary's text) on the same line.
SPEECH = re.compile(r"\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?\{[^\n]*\}(?:\n|$)",
                    re.DOTALL)

# speech-dispatcher's settings: the espeak-ng voice, through libao (whose null driver the home's
# ~/.libao names), and a socket of the test's own.
SPEECHD_CONF = """\
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LanguageDefaultModule "en" "espeak-ng"
"""


class Orca:
    """The running screen reader and what it has said."""

    def __init__(self, process, log):
        self.process, self.log = process, log
        self._read = 0
        self._entries, self._offset, self._partial = [], 0, b""

    def entries(self):
        """The log's entries: each starts with a time of day; the lines after it that do not
        are its own (a text spoken over several lines, say). Read on from where the last call
        stopped, as the log grows long."""
        with open(self.log, "rb") as log:
            log.seek(self._offset)
            data = log.read()
        self._offset += len(data)
        lines = (self._partial + data).split(b"\n")
        self._partial = lines.pop()  # a line not yet ended
        for line in (line.decode("utf-8", errors="replace") for line in lines):
            if STAMP.match(line) or not self._entries:
                self._entries.append(line)
            elif SAID in self._entries[-1][:40]:
                # Only speech keeps its further lines: others (a dump of a whole tree) are long.
                self._entries[-1] += "\n" + line.strip()
        return self._entries

    def mark(self):
        """From now on, `heard` reports only what is said after this call."""
        self._read = len(self.entries())

    def spoken(self, entries):
        return [m.group(1) for m in map(SPEECH.match, (e for e in entries if SAID in e[:40]))
                if m]

    def heard(self, until=bool, timeout=TIMEOUT, quiet=QUIET):
        """The strings spoken since the last mark, once `until(strings)` holds and Orca has then
        been silent for `quiet` s, or when the time is up."""
        deadline = time.monotonic() + timeout
        count, changed = -1, time.monotonic()
        while True:
            if self.process.poll() is not None:
                raise xsession.Failure(f"Orca exited with {self.process.returncode}: "
                                       + "\n".join(self.entries()[-30:]))
            spoken = self.spoken(self.entries()[self._read:])
            now = time.monotonic()
            if len(spoken) != count:
                count, changed = len(spoken), now
            if (until(spoken) and now - changed >= quiet) or now >= deadline:
                return spoken
            time.sleep(0.05)

    def guesses(self):
        """The log's entries where Orca guessed a label from the text near a control."""
        return [entry for entry in self.entries() if "INFER label" in entry]


class Desktop:
    def __init__(self, display, keyboard, orca, environment):
        self.display, self.keys, self.orca = display, keyboard, orca
        self.environment = environment  # for the programs the test starts on the desktop

    def press(self, key, shift=False, until=bool):
        """Presses `key` (an X key name) and returns what Orca says after it: by default, once
        it has said something."""
        self.orca.mark()
        start = time.monotonic()
        self.keys.key(key, shift)
        spoken = self.orca.heard(until)
        print(f"# {'Shift+' if shift else ''}{key} ({time.monotonic() - start:.1f} s): {spoken}",
              flush=True)  # for a failure's story
        return spoken

    def type(self, text):
        """Types `text` with a key a character; returns what Orca said once it fell silent."""
        self.orca.mark()
        for character in text:
            self.keys.key(character)
        spoken = self.orca.heard(until=lambda spoken: True)
        print(f"# {text!r} typed: {spoken}", flush=True)
        return spoken


class Stop:
    """A stop of the window's Tab cycle as a screen reader must present it."""

    def __init__(self, control, kind, name, value="", read_only=False, checked=None):
        self.control, self.kind, self.name, self.value = control, kind, name, value
        self.read_only, self.checked = read_only, checked

    def __repr__(self):
        return self.control


def tab_stops(backend):
    """The window's Tab cycle for `backend`, from the window's table of cases (tests/cases): each
    stop's control, kind, name, value and state as the window opens. A radio set's stop is its
    checked button; the radio group's, its chosen item."""
    cases = window_cases(backend=backend)
    start = {(control, what): value for control, what, value in cases["start"]}
    layout = {row[0]: row for row in cases["layout"]}
    captions = {edit: caption for edit, caption, _ in cases["caption"]}
    names = {control: name for control, name in cases["name"]}
    links = {row[0] for row in cases["link"]}
    cycles = Cycles(cases)
    stops = []
    for control in (c for container, c in cases["tab"] if container == "Form1"):
        read_only = start.get((control, "readonly")) == "yes"
        value = start.get((control, "text"), "")
        if control in captions:
            stops.append(Stop(control, "edit", captions[control], value, read_only))
        elif control in names:
            stops.append(Stop(control, "memo", names[control], value, read_only))
        elif (control, "checked") in start:
            stops.append(Stop(control, "check", layout[control][6],
                              checked=start[(control, "checked")] == "yes"))
        elif (control, "itemindex") in start:
            items = {int(index): caption for index, caption in cases["item"]}
            stops.append(Stop(control, "radio", items[int(start[(control, "itemindex")])],
                              checked=True))
        elif control in cycles.sets:
            buttons = [b for container, b in cases["tab"] if container == control]
            chosen = [b for b in buttons if start.get((b, "checked")) == "yes"]
            if len(chosen) != 1:
                raise xsession.Failure(f"{len(chosen)} checked buttons in {control}, expected one")
            stops.append(Stop(control, "radio", cycles.sets[control][buttons.index(chosen[0])],
                              checked=True))
        elif control in links:
            stops.append(Stop(control, "link", layout[control][6]))
        else:
            stops.append(Stop(control, "button", layout[control][6]))
    return stops


def words(text):
    """The words and numbers of what was said, a number's point or comma kept."""
    return re.findall(r"\w(?:[\w.,]*\w)?", text)


# Orca's words for a stop's role; a script may say some otherwise (an edit is an entry on a page).
ROLES = {"check": "check box", "radio": "radio button", "button": "push button", "link": "link"}


def said_as(stop, roles):
    """The words of a stop's role and state, as Orca says them, in its script's `roles`."""
    role = {**ROLES, **roles}[stop.kind]
    if stop.kind == "check":
        return f"{role} {'checked' if stop.checked else 'not checked'}"
    if stop.kind == "radio":
        return f"{'selected' if stop.checked else 'not selected'} {role}"
    return ("read only " if stop.read_only else "") + role


def check_stop(stop, spoken, roles, expect, where):
    """What Orca said on reaching `stop` must name it once, say its role and state in the words
    `said_as` gives, and its whole value."""
    text = " ".join(spoken)
    expect(text.count(stop.name) == 1,
           f"{where}: {stop!r}: the name {stop.name!r} said {text.count(stop.name)} times in "
           f"{spoken}, expected once")
    expect(said_as(stop, roles) in text,
           f"{where}: {stop!r}: {said_as(stop, roles)!r} not said in {spoken}")
    if stop.value:
        expect(heard_whole(stop.value, spoken),
               f"{where}: {stop!r}: the value {stop.value!r} not said whole in {spoken}")


def heard_whole(value, spoken):
    """Whether `value` was said, and never a part of it cut at its end (Orca has said a field's
    text a character short)."""
    said = words(" ".join(spoken))
    return value in said and not any(w != value and value.startswith(w) for w in said)


def plain(keys):
    """Keys of a case that are typed as they are, with no named key."""
    return "{" not in keys


def check_window(desktop, backend, roles, separator, wraps, first):
    """Checks what Orca says of the window of `backend` (a column of the window's table) as the
    keyboard works it; returns the failures. `first`: what was heard as the first stop took the
    focus. `wraps`: Tab goes round from the last stop to the first (on a page it leaves for the
    browser's own controls)."""
    failures = []

    def expect(condition, message):
        if not condition:
            failures.append(message)
        return condition

    stops = tab_stops(backend)
    cases = window_cases(backend=backend)
    controls = [s.control for s in stops]
    at = 0

    def go(control):
        """Tabs to `control`, the short way round where Tab wraps; returns what was heard."""
        nonlocal at
        to = controls.index(control)
        forward = (to - at) % len(stops) <= len(stops) // 2 if wraps else to > at
        spoken = []
        while at != to:
            at = (at + (1 if forward else -1)) % len(stops)
            name = stops[at].name
            spoken = desktop.press("Tab", shift=not forward,
                                   until=lambda s, name=name: name in " ".join(s))
            if name not in " ".join(spoken):  # lost: every later step would wait its time out
                raise xsession.Failure(f"Tab to {stops[at]!r}: Orca said {spoken}, not {name!r}")
        return spoken

    # Round the cycle and back to the first stop.
    check_stop(stops[0], first, roles, expect, "the first stop")
    for i in list(range(1, len(stops))) + [0]:
        check_stop(stops[i], go(controls[i]), roles, expect, "Tab")

    def enter(edit, keys):
        go(edit)  # Tab selects the whole text, which the keys replace
        if keys:
            desktop.type(keys)
        else:
            desktop.press("BackSpace", until=lambda s: True)

    def calculate(until):
        go("ButtonOK")
        return desktop.press("space", until=until)

    # The price heard whole, for the orders the window shows with the kind and material it opens
    # with.
    for width, height, material, reflective, price in cases["price"]:
        if material != "0" or reflective != "no" or not plain(width + height):
            continue
        enter("EditWidth", width)
        enter("EditHeight", height)
        calculate(until=lambda s: True)
        heard = go("EditPrice")
        expect(heard_whole(price.replace(",", separator), heard),
               f"{width} × {height}: the price {price!r} not heard whole in {heard}")

    # A complaint heard as its box opens; the button heard again as it closes.
    width, height, *lines = next(row for row in cases["complaint"] if plain(row[0] + row[1]))
    enter("EditWidth", width)
    enter("EditHeight", height)
    opened = calculate(until=lambda s: all(line in " ".join(s) for line in lines))
    for line in lines:
        expect(line in " ".join(opened),
               f"the complaint {line!r} not heard as the box opened: {opened}")
    button = stops[controls.index("ButtonOK")]
    closed = desktop.press("Return", until=lambda s: button.name in " ".join(s))
    check_stop(button, closed, roles, expect, "the box closed")

    for guess in desktop.orca.guesses():
        expect(False, f"Orca guessed a label: {guess}")
    return failures


def _wait_for_line(orca, what, pattern):
    a11y.wait_for(what, lambda: any(pattern in line for line in orca.entries()),
                  timeout=30, process=orca.process)


@contextlib.contextmanager
def desktop():
    """Yields a Desktop with Orca running on it. Must run inside the private session."""
    for program in ("mutter", "speech-dispatcher", "orca"):
        if not shutil.which(program):
            raise xsession.Failure(f"{program} is missing (run script/bootstrap test)")
    home, runtime = os.environ["HOME"], os.environ["XDG_RUNTIME_DIR"]
    with open(os.path.join(home, ".libao"), "w", encoding="utf-8") as libao:
        libao.write("default_driver=null\n")
    speechd = os.path.join(home, "speechd")
    os.makedirs(os.path.join(speechd, "modules"))
    with open(os.path.join(speechd, "speechd.conf"), "w", encoding="utf-8") as conf:
        conf.write(SPEECHD_CONF)
    open(os.path.join(speechd, "modules", "espeak-ng.conf"), "w", encoding="utf-8").close()
    socket = os.path.join(runtime, "speechd.sock")
    environment = dict(os.environ, GSETTINGS_BACKEND="memory", LANG="C.UTF-8", LC_ALL="C.UTF-8",
                       SPEECHD_ADDRESS=f"unix_socket:{socket}")
    with xsession.x_server() as display:
        environment["DISPLAY"] = display
        os.environ["DISPLAY"] = display  # Mutter's, from this process
        manager = start_window_manager(display)
        speech = orca = None
        try:
            speech = subprocess.Popen(
                ["speech-dispatcher", "--run-single", "--timeout", "0",
                 "--communication-method", "unix_socket", "--socket-path", socket,
                 "--config-dir", speechd, "--log-dir", speechd], env=environment,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                preexec_fn=xsession.die_with_parent)
            a11y.wait_for("speech-dispatcher's socket", lambda: os.path.exists(socket),
                          process=speech)
            log = os.path.join(home, "orca.log")
            prefs = os.path.join(home, "orca")
            os.mkdir(prefs)
            process = subprocess.Popen(
                [sys.executable, os.path.abspath(__file__), ORCA, log, prefs], env=environment,
                stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT,
                preexec_fn=xsession.die_with_parent)
            orca = Orca(process, log)
            a11y.wait_for("Orca's log", lambda: os.path.exists(log), process=process)
            _wait_for_line(orca, "Orca to start", "ORCA: Starting ATSPI registry.")
            orca.mark()
            yield Desktop(display, Keyboard(display), orca, environment)
        except BaseException:
            if orca is not None:
                print("Orca's log, its end:\n" + "\n".join(orca.entries()[-60:]))
            raise
        finally:
            for process in (orca and orca.process, speech, manager):
                if process is not None:
                    xsession.stop(process)


def run_orca(log, prefs):
    """Orca as /usr/bin/orca starts it, but with its debug log written a line at a time, and
    without its refusal to start while any other Orca of the user runs (another test's, on
    another desktop)."""
    from orca import debug

    debug.debugLevel = debug.LEVEL_INFO
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log, "w", buffering=1, encoding="utf-8")
    from orca import orca

    manager = orca.getSettingsManager()
    # Not reading a page through as it loads: that reading moves the caret, and in a browser the
    # focus with it, from field to field while the test's keys move it too.
    manager.activate(prefs, {"enableTutorialMessages": False, "enableKeyEcho": False,
                             "sayAllOnLoad": False})
    sys.path.insert(0, manager.getPrefsDir())
    sys.exit(orca.main())


def desktop_main(inside, limit):
    """The main of a test run as `inside(desktop, *arguments)` on a desktop of its own; the whole
    session may take `limit` seconds."""
    script = os.path.abspath(sys.modules["__main__"].__file__)

    def run():
        if sys.argv[1:2] == [INSIDE]:
            with desktop() as session:
                return inside(session, *sys.argv[2:])
        sys.exit(a11y.run_in_private_session(
            [sys.executable, script, INSIDE, *sys.argv[1:]], limit,
            home=True))

    xsession.main(run)


if __name__ == "__main__" and sys.argv[1:2] == [ORCA]:
    run_orca(*sys.argv[2:4])
