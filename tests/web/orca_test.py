#!/usr/bin/python3
"""What a blind user hears of the page: Orca, the screen reader, on a desktop of its own
(tests/x11/screen_reader.py), with the page in Debian's Firefox ESR or Chromium, a window of it
on that desktop, and real keys.

Usage: orca_test.py firefox|chromium SITE-FOLDER

As on the desktop (tests/x11/orca_test.py), from the same table of cases: each Tab stop heard
once by its name, its role and state and its whole value, the links heard as links; the price
heard whole after Calculate; the complaint heard as its box opens and «Рассчитать» as it closes;
no label guessed from nearby text.
"""

import functools
import http.server
import os
import subprocess
import sys
import tempfile
import threading

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "x11"))
import screen_reader  # noqa: E402
import xsession  # noqa: E402

TITLE = "Калькулятор щитов"

# A profile that opens the page alone: no first-run pages, no preloaded new tab.
FIREFOX_PREFS = {
    "browser.shell.checkDefaultBrowser": "false",
    "browser.aboutwelcome.enabled": "false",
    "browser.startup.homepage_override.mstone": '"ignore"',
    "browser.newtab.preload": "false",
    "datareporting.policy.dataSubmissionEnabled": "false",
    "toolkit.telemetry.reportingpolicy.firstRun": "false",
}


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *_):
        pass


def serve(site):
    """Serves the built site from 127.0.0.1, on a port the system picks; returns its address."""
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return f"http://127.0.0.1:{server.server_address[1]}/"


def browser_command(engine, address, profile):
    if engine == "firefox":
        with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as prefs:
            prefs.writelines(f'user_pref("{k}", {v});\n' for k, v in FIREFOX_PREFS.items())
        return ["firefox-esr", "--no-remote", "--new-instance", "--profile", profile, "--kiosk",
                address]
    if engine == "chromium":
        # An application window, without the browser's toolbar, its translation offer or the
        # bar that warns of a sandbox a test run as root goes without.
        return ["chromium", f"--user-data-dir={profile}", "--no-first-run",
                "--no-default-browser-check", "--password-store=basic", "--test-type",
                "--disable-features=Translate", "--force-renderer-accessibility",
                *(["--no-sandbox"] if os.geteuid() == 0 else []), f"--app={address}"]
    raise xsession.Failure(f"no engine {engine!r}: firefox or chromium")


def inside(desktop, engine, site):
    profile = tempfile.mkdtemp(prefix="browser-", dir=os.environ["HOME"])
    environment = dict(desktop.environment, LANG="ru_RU.UTF-8", LC_ALL="ru_RU.UTF-8")
    browser = subprocess.Popen(browser_command(engine, serve(site), profile), env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               preexec_fn=xsession.die_with_parent)
    try:
        loaded = desktop.orca.heard(lambda spoken: f"Finished loading {TITLE}" in " ".join(spoken),
                                    timeout=60)
        if f"Finished loading {TITLE}" not in " ".join(loaded):
            return [f"Orca did not hear the page load: {loaded}"]
        # What Orca says of a page as it loads goes on after "Finished loading" (how many links,
        # the page's name as it takes the focus): the keys wait until it has had its say, or what
        # it said would be taken for what it said of the first Tab.
        desktop.orca.mark()
        desktop.orca.heard(until=lambda spoken: True, quiet=1.5)
        # Nothing on the page has the focus: the first Tab enters the form on its first stop.
        name = screen_reader.tab_stops("web")[0].name
        first = desktop.press("Tab", until=lambda spoken: name in " ".join(spoken))
        return screen_reader.check_window(desktop, "web", {"edit": "entry", "memo": "entry"},
                                          separator=",", wraps=False, first=first)
    finally:
        xsession.stop(browser)


if __name__ == "__main__":
    screen_reader.desktop_main(inside, limit=240)
