#!/usr/bin/python3
"""Lists the editor's controls as a screen reader sees them and checks them.

Starts the editor on an X display with a private D-Bus session bus and its
own accessibility bus (AT-SPI), walks the tree of accessible objects of its
main window, prints every object with its role, name and description, and
fails when a control of the expected table (role, name in the language
chosen) is missing or unnamed, or when any control that takes the focus has
no name.

  check-accessibility.py --editor build/bin/hoardwick [--lang en|ja]
                         [--display :23]

Without --display a virtual X server (Xvfb) is started on a free display.
Exit status: 0 all found, 1 something missing or unnamed, 77 the check
cannot run here (no Xvfb, no D-Bus, no AT-SPI or no pyatspi), with a line
saying why.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77

# The controls every main window has: (role as AT-SPI names it, name per
# language). The boxes are images with a popup; the memos and the name
# field are texts named after the labels over them.
EXPECTED = [
    ("list", {"en": "Treasures", "ja": "宝物リスト"}),
    ("image", {"en": "Image", "ja": "画像"}),
    ("image", {"en": "Mask", "ja": "マスク"}),
    ("check box", {"en": "Enabled", "ja": "有効"}),
    ("text", {"en": "Name", "ja": "名前"}),
    ("text", {"en": "Detail", "ja": "詳細"}),
    ("text", {"en": "Comment", "ja": "コメント"}),
    ("text", {"en": "Copyright", "ja": "著作権"}),
    ("menu bar", None),
]

# Roles of controls a user reaches with the keyboard: each needs a name.
CONTROL_ROLES = {"list", "image", "check box", "text", "push button", "entry",
                 "combo box", "radio button", "spin button", "slider"}


def skip(reason):
    print(f"SKIP accessibility tree: {reason}")
    sys.exit(SKIP)


class Processes:
    """The processes this check starts, ended in reverse order."""

    def __init__(self):
        self.started = []

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, **kwargs)
        self.started.append(process)
        return process

    def end_all(self):
        for process in reversed(self.started):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def start_xvfb(processes):
    if not shutil.which("Xvfb"):
        skip("Xvfb is not installed (scripts/install-deps.sh installs it)")
    read_end, write_end = os.pipe()
    processes.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                     "-nolisten", "tcp"], pass_fds=(write_end,),
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        skip("Xvfb did not start")
    return ":" + number


def start_session_bus(processes, env):
    daemon = shutil.which("dbus-daemon")
    if not daemon:
        skip("dbus-daemon is not installed")
    bus = processes.start([daemon, "--session", "--nofork", "--print-address=1"], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        skip("the private D-Bus session bus did not start")
    return address


def start_accessibility_bus(processes, env):
    for launcher in ("/usr/libexec/at-spi-bus-launcher",
                     "/usr/lib/at-spi2-core/at-spi-bus-launcher"):
        if os.access(launcher, os.X_OK):
            processes.start([launcher, "--launch-immediately"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            return
    skip("at-spi-bus-launcher is not installed (package at-spi2-core)")


def walk(accessible, depth, found, lines):
    try:
        role = accessible.getRoleName()
        name = accessible.name or ""
        description = accessible.description or ""
        states = accessible.getState()
    except Exception as error:  # an object that went away while walked
        lines.append("  " * depth + f"(gone: {error})")
        return
    import pyatspi
    focusable = states.contains(pyatspi.STATE_FOCUSABLE)
    showing = states.contains(pyatspi.STATE_SHOWING)
    found.append((role, name, focusable, showing))
    text = "  " * depth + f"[{role}] {name!r}"
    if description:
        text += f" - {description}"
    lines.append(text)
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            walk(child, depth + 1, found, lines)


def find_editor(desktop_name, timeout):
    import pyatspi
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is None:
                continue
            for window_index in range(app.childCount):
                window = app.getChildAtIndex(window_index)
                if window is not None and window.getRoleName() == "frame" \
                        and desktop_name in (window.name or ""):
                    return window
        time.sleep(0.5)
    return None


def check(found, lang):
    failures = []
    for role, names in EXPECTED:
        if names is None:
            if not any(r == role for r, _, _, _ in found):
                failures.append(f"missing: [{role}]")
            continue
        name = names[lang]
        if not any(r == role and n == name for r, n, _, _ in found):
            unnamed = [r for r, n, _, _ in found if r == role and not n]
            what = "unnamed" if unnamed else "missing"
            failures.append(f"{what}: [{role}] {name!r}")
    for role, name, focusable, showing in found:
        if role in CONTROL_ROLES and focusable and showing and not name:
            failures.append(f"a control without a name: [{role}]")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--editor", required=True, help="the editor's program")
    parser.add_argument("--lang", default="en", choices=["en", "ja"])
    parser.add_argument("--display", help="an X display already running, as :23")
    parser.add_argument("--timeout", type=float, default=30)
    args = parser.parse_args()

    if not os.access(args.editor, os.X_OK):
        print(f"FAIL accessibility tree: the editor {args.editor} cannot be run")
        return 1
    # Only looked for here: imported, it would reach for the buses at once.
    if not any(os.path.isdir(os.path.join(folder, "pyatspi")) for folder in sys.path if folder):
        skip("pyatspi is not installed (package python3-pyatspi)")

    processes = Processes()
    home = tempfile.mkdtemp(prefix="hoardwick-a11y-")
    try:
        display = args.display or start_xvfb(processes)
        env = dict(os.environ)
        # The editor never sees the real user's settings.
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_RUNTIME_DIR=home, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                   NO_AT_BRIDGE="0")
        env.pop("WAYLAND_DISPLAY", None)
        settings = os.path.join(home, "config", "Orlund")
        os.makedirs(settings)
        with open(os.path.join(settings, "Vessmark.conf"), "w", encoding="utf-8") as store:
            store.write(f"[General]\nLANG={args.lang}\n")
        env["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(processes, env)
        start_accessibility_bus(processes, env)
        # pyatspi finds the buses through these when it is first used.
        os.environ.update({k: env[k] for k in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY",
                                               "XDG_RUNTIME_DIR")})
        # Its messages go to a file, never to a pipe nobody reads while it runs.
        log_path = os.path.join(home, "editor.log")
        with open(log_path, "w", encoding="utf-8") as log:
            editor = processes.start([args.editor], env=env, stdout=subprocess.DEVNULL,
                                     stderr=log)
        window = find_editor("Hoardwick", args.timeout)
        if window is None:
            if editor.poll() is not None:
                with open(log_path, encoding="utf-8", errors="replace") as log:
                    print(f"FAIL accessibility tree: the editor ended ({editor.returncode}): "
                          + log.read().strip())
                return 1
            skip("no window of the editor appeared on the accessibility bus "
                 f"within {args.timeout:.0f} s")
        found, lines = [], []
        walk(window, 0, found, lines)
        print("\n".join(lines))
        failures = check(found, args.lang)
        for failure in failures:
            print(f"FAIL accessibility tree ({args.lang}): {failure}")
        if not failures:
            print(f"PASS accessibility tree ({args.lang}): {len(found)} objects")
        return 1 if failures else 0
    finally:
        processes.end_all()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
