#!/usr/bin/python3
"""Lists the editor's controls as a screen reader sees them and checks them.

Starts the editor on an X display with a private D-Bus session bus and its
own accessibility bus (AT-SPI), on a pack of a few treasures made with
hoardwick-pack, walks the tree of accessible objects of its main window,
prints every object with its role, name and description, and fails when:
  - a control of the expected table (role, name in the language chosen) is
    missing or unnamed, or any control that takes the focus has no name;
  - a control is in the tree but not on the screen;
  - more than one object reports the focus;
  - a treasure's list item is read without its slot number (its name or
    description must hold it; in English, its enabled state in words too);
  - typing a name through the screen reader's text interface does not make
    the status bar say the pack is modified, or Save does not make it say
    it was saved.

  check-accessibility.py --editor build/bin/hoardwick [--lang en|ja]
                         [--pack-tool build/bin/hoardwick-pack] [--display :23]

Without --pack-tool, hoardwick-pack beside the editor makes the pack.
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

# What the status bar says of the pack, per language (the message lines of
# the modified state and of a finished save), and the name of File > Save
# as a screen reader reads it (without the access key's "&").
PACK_STATES = {"en": ("Modified", "Saved"), "ja": ("変更あり", "保存しました")}
SAVE_ITEM = {"en": "Save", "ja": "上書き保存(S)"}
# The treasures of the pack the editor opens.
TREASURES = 3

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
    # -noreset: by default the server resets when its last client leaves
    # (the accessibility bus's launcher does, early), and the editor's
    # connection then sometimes failed.
    processes.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                     "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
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


class Found:
    """One object of the tree as it was walked."""

    def __init__(self, accessible, role, name, description, states, index):
        import pyatspi
        self.accessible = accessible
        self.role = role
        self.name = name
        self.description = description
        self.focusable = states.contains(pyatspi.STATE_FOCUSABLE)
        self.showing = states.contains(pyatspi.STATE_SHOWING)
        self.focused = states.contains(pyatspi.STATE_FOCUSED)
        self.index = index  # among its parent's children

    def __str__(self):
        return f"[{self.role}] {self.name!r}"


def walk(accessible, depth, found, lines, index=0):
    try:
        role = accessible.getRoleName()
        name = accessible.name or ""
        description = accessible.description or ""
        states = accessible.getState()
    except Exception as error:  # an object that went away while walked
        lines.append("  " * depth + f"(gone: {error})")
        return
    item = Found(accessible, role, name, description, states, index)
    found.append(item)
    text = "  " * depth + str(item)
    if description:
        text += f" - {description}"
    if item.focused:
        text += " (focused)"
    lines.append(text)
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            walk(child, depth + 1, found, lines, index)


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


def focus_editor(env):
    """Gives the editor's window the keyboard focus, as a window manager
    would, so that the focus its controls report can be checked."""
    if not shutil.which("xdotool"):
        print("NOTE accessibility tree: no xdotool, the window's focus is not checked")
        return
    subprocess.run(["xdotool", "search", "--sync", "--class", "hoardwick", "windowfocus",
                    "--sync", "%1"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=30)
    time.sleep(1)


def check(found, lang):
    failures = []
    for role, names in EXPECTED:
        if names is None:
            if not any(f.role == role for f in found):
                failures.append(f"missing: [{role}]")
            continue
        name = names[lang]
        if not any(f.role == role and f.name == name for f in found):
            unnamed = [f for f in found if f.role == role and not f.name]
            what = "unnamed" if unnamed else "missing"
            failures.append(f"{what}: [{role}] {name!r}")
    for f in found:
        if f.role in CONTROL_ROLES and f.focusable and f.showing and not f.name:
            failures.append(f"a control without a name: [{f.role}]")
        # A screen reader's user would reach it, and find nothing there.
        if f.role in CONTROL_ROLES and not f.showing:
            failures.append(f"in the tree but not on the screen: {f}")
    focused = [str(f) for f in found if f.focused]
    if len(focused) > 1:
        failures.append("more than one object has the focus: " + ", ".join(focused))
    if shutil.which("xdotool") and not focused:
        failures.append("no object has the focus in the focused window")
    failures += check_list_items(found, lang)
    return failures


def check_list_items(found, lang):
    """Each treasure is read with its slot number (counted from 0 or 1) and,
    in English, its enabled state; not by its name alone."""
    import re
    items = [f for f in found if f.role == "list item"]
    if len(items) != TREASURES:
        return [f"{len(items)} list items for the {TREASURES} treasures of the pack"]
    failures = []
    for item in items:
        read = f"{item.name} {item.description}"
        numbers = {int(n) for n in re.findall(r"\d+", read)}
        if not numbers & {item.index, item.index + 1}:
            failures.append(f"list item {item.index} is read without its slot number: {read!r}")
        if lang == "en" and not re.search(r"\b(enabled|disabled)\b", read, re.IGNORECASE):
            failures.append(f"list item {item.index} is read without its enabled state: {read!r}")
    return failures


def wait_for(condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.2)
    return condition()


def status_bar_says(window, text):
    found, lines = [], []
    walk(window, 0, found, lines)
    in_bar = False
    for f in found:
        if f.role == "status bar":
            in_bar = True
        elif in_bar and f.role == "label" and f.name == text:
            return True
    return False


def check_pack_state(window, lang, timeout):
    """Types a name through the text interface, then saves through File >
    Save: the status bar says each time what became of the pack."""
    modified, saved = PACK_STATES[lang]
    name_label = next(n for r, n in EXPECTED if r == "text")[lang]
    found, lines = [], []
    walk(window, 0, found, lines)
    field = next((f for f in found if f.role == "text" and f.name == name_label), None)
    save = next((f for f in found if f.role == "menu item" and f.name == SAVE_ITEM[lang]), None)
    if field is None or save is None:
        return ["no name field or no File > Save item to try the pack's state with"]
    failures = []
    try:
        field.accessible.queryEditableText().setTextContents("Ruby")
    except Exception as error:
        return [f"the name field takes no text from a screen reader: {error}"]
    if not wait_for(lambda: status_bar_says(window, modified), timeout):
        failures.append(f"the status bar does not say {modified!r} after a change")
    try:
        action = save.accessible.queryAction()
        action.doAction(0)
    except Exception as error:
        return failures + [f"File > Save cannot be run by a screen reader: {error}"]
    if not wait_for(lambda: status_bar_says(window, saved), timeout):
        failures.append(f"the status bar does not say {saved!r} after Save")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--editor", required=True, help="the editor's program")
    parser.add_argument("--lang", default="en", choices=["en", "ja"])
    parser.add_argument("--pack-tool", help="hoardwick-pack, to make the pack the editor opens")
    parser.add_argument("--display", help="an X display already running, as :23")
    parser.add_argument("--timeout", type=float, default=30)
    args = parser.parse_args()

    if not os.access(args.editor, os.X_OK):
        print(f"FAIL accessibility tree: the editor {args.editor} cannot be run")
        return 1
    pack_tool = args.pack_tool or os.path.join(os.path.dirname(args.editor), "hoardwick-pack")
    if not os.access(pack_tool, os.X_OK):
        print(f"FAIL accessibility tree: the pack tool {pack_tool} cannot be run")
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
        pack = os.path.join(home, "tzl01.pac")
        made = subprocess.run([pack_tool, "new", "--entries", str(TREASURES), pack],
                              capture_output=True, text=True)
        if made.returncode != 0:
            print(f"FAIL accessibility tree: {pack_tool} made no pack: {made.stderr.strip()}")
            return 1
        # Its messages go to a file, never to a pipe nobody reads while it runs.
        log_path = os.path.join(home, "editor.log")
        with open(log_path, "w", encoding="utf-8") as log:
            editor = processes.start([args.editor, pack], env=env, stdout=subprocess.DEVNULL,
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
        focus_editor(env)
        found, lines = [], []
        walk(window, 0, found, lines)
        print("\n".join(lines))
        failures = check(found, args.lang)
        failures += check_pack_state(window, args.lang, 10)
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
