#!/usr/bin/env python3
"""Drives the built program in a real window under Xvfb, as a user would.

Each case starts its own Xvfb, then its own session bus with that display
(so the accessibility bus belongs to it), runs the program with the fake
sysctl first on PATH, reads message boxes and labels through the
accessibility tree (AT-SPI), answers the boxes with xdotool, checks a
screenshot's pixels inside each label's box, and ends the program the way the
case says. The Wayland cases run the program on a Weston of their own. Each
program starts in a session of its own, and whatever a case started is ended
with the case, passed or failed. Screenshots and the Wayland protocol logs
are kept in the artefacts folder.

Usage: window_test.py PROGRAM FIXTURES ARTEFACTS CASE
       window_test.py --list    (the names of the cases, one a line)
Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing and CI is not set).
"""

import ctypes
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from typing import NamedTuple
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from script_case import Failed, check, ended_as_signal_implies, probe_group_ends, report, wait_for  # noqa: E402
from process_cases import CAPTIONS, CRASH_SIGNALS, PROCESS_CASES, REQUEST_SIGNALS, process_cases_for  # noqa: E402

TOOLS = ["Xvfb", "xdotool", "xprop", "xwininfo", "/usr/bin/import", "/usr/bin/convert", "dbus-run-session", "tmux"]
CLIENT_W, CLIENT_H = 213, 252
GREEN, RED = (0x00, 0x80, 0x00), (0xFF, 0x00, 0x00)


class Box(NamedTuple):
    """A label's box in client coordinates."""
    left: int
    top: int
    width: int
    height: int


BOXES = {f"Label{i + 1}": Box(left=20, top=52 + 32 * i, width=100, height=20) for i in range(6)}
BOXES.update({f"Label{i + 7}": Box(left=132, top=52 + 32 * i, width=61, height=20) for i in range(6)})
BOXES["Label13"] = Box(left=57, top=20, width=100, height=20)


def reading_order(model, values):
    """The labels as a screen reader meets them: the model, then each caption and its value."""
    return [model] + [text for pair in zip(CAPTIONS, values) for text in pair]


class Value(NamedTuple):
    """A value label as shown: its text, and whether it is green (else red)."""
    text: str
    green: bool


class Report(NamedTuple):
    """A run to the report: what the fake sysctl prints (as printf %b
    escapes) and its status, the model label, the six value labels, and the
    message boxes after the notice."""
    output: str
    status: int
    model: str
    values: list
    messages: list


Y, N, U = Value("Yes", green=True), Value("No", green=False), Value("Unknown", green=False)
CASES = {
    "MacPro1,1": Report(output="MacPro1,1\n", status=0, model="MacPro1,1",
                        values=[Value("10.7.5", green=True), Y, Y, Y, Y, Y], messages=[]),
    "MacBookAir7,2": Report(output="MacBookAir7,2\n", status=0, model="MacBookAir7,2",
                            values=[Value("Latest", green=False), N, N, Y, N, Y], messages=[]),
    "MacBook8,1": Report(output="MacBook8,1\n", status=0, model="MacBook8,1",
                         values=[Value("Latest", green=False), N, N, N, N, N], messages=[]),
    "unknown": Report(output="Macmini5,2\n", status=0, model="Macmini5,2", values=[U] * 6, messages=[]),
    "failure": Report(output="", status=1, model="Unknown", values=[U] * 6, messages=["Error code: 1"]),
    # Bytes that are not UTF-8 show as U+FFFD instead of blanking the label.
    "invalid-utf8": Report(output="Mac\\0377\n", status=0, model="Mac\ufffd", values=[U] * 6, messages=[]),
}


def run(*args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


class Display:
    """A private Xvfb, reset never, so start-up costs stay those of a warm server."""

    def __enter__(self):
        r, w = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(w,), stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.name = ":" + f.readline().strip()
        os.environ["DISPLAY"] = self.name
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait()


def windows_of(pid):
    r = run("xdotool", "search", "--pid", str(pid), "--name", "^Redodiraduv$")
    found = {"NORMAL": [], "DIALOG": []}
    for w in r.stdout.split():
        kind = run("xprop", "-id", w, "_NET_WM_WINDOW_TYPE").stdout
        viewable = "IsViewable" in run("xwininfo", "-id", w).stdout
        for k in found:
            if f"_NET_WM_WINDOW_TYPE_{k}" in kind and viewable:
                found[k].append(w)
    return found


def geometry(win):
    info = run("xwininfo", "-id", win).stdout
    value = lambda key: int(info.split(key)[1].split()[0])
    return value("Width:"), value("Height:")


def press(win, key):
    run("xdotool", "windowfocus", "--sync", win)
    run("xdotool", "key", "--clearmodifiers", key)


def close_window(win):
    """Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW)."""
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    dpy = x.XOpenDisplay(None)
    check(dpy, "cannot open the display for the close request")

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

    ev = ClientMessage()
    ev.type = 33  # ClientMessage
    ev.window = int(win)
    ev.message_type = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    ev.format = 32
    ev.data[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    ev.data[1] = 0  # CurrentTime
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XSendEvent(ctypes.c_void_p(dpy), ctypes.c_ulong(int(win)), 0, 0, ctypes.byref(ev))
    x.XFlush(ctypes.c_void_p(dpy))
    x.XCloseDisplay(ctypes.c_void_p(dpy))


class Accessibility:
    """The program's accessibility tree: what a screen reader would read."""

    def __init__(self, pid):
        import pyatspi  # Debian's python3-pyatspi
        self.pyatspi = pyatspi
        self.pid = pid

    def app(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            try:
                if a is not None and a.get_process_id() == self.pid:
                    return a
            except Exception:
                continue
        return None

    def nodes(self, node):
        yield node
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield from self.nodes(child)

    def alert_texts(self):
        app = self.app()
        if app is None:
            return []
        texts = []
        for n in self.nodes(app):
            if n.getRoleName() == "alert":
                texts.append(" ".join(l.name for l in self.nodes(n) if l.getRoleName() == "label" and l.name))
        return texts

    def frame(self):
        app = self.app()
        if app is None:
            return None
        for n in self.nodes(app):
            if n.getRoleName() == "frame":
                return n
        return None

    def labels(self):
        frame = self.frame()
        return [n.name for n in self.nodes(frame) if n.getRoleName() == "label"] if frame else []

    def label_nodes(self):
        frame = self.frame()
        return [n for n in self.nodes(frame) if n.getRoleName() == "label"] if frame else []

    def related(self, node, kind):
        """The names of the nodes `node` is "labelled-by" or is the "label-for"."""
        wanted = {"labelled-by": self.pyatspi.RELATION_LABELLED_BY, "label-for": self.pyatspi.RELATION_LABEL_FOR}[kind]
        return [r.getTarget(i).name for r in node.getRelationSet() if r.getRelationType() == wanted
                for i in range(r.getNTargets())]

    def focused(self):
        app = self.app()
        return [n for n in self.nodes(app) if n.getState().contains(self.pyatspi.STATE_FOCUSED)] if app else []

    def press(self, role, name):
        """Does the first action (a button's "click", a menu item's) of the
        node with that role and name, as a pointer would; whether there was one."""
        app = self.app()
        for n in self.nodes(app) if app else []:
            if n.getRoleName() == role and n.name == name:
                n.queryAction().doAction(0)
                return True
        return False

    def menu_items(self):
        frame = self.frame()
        items = {}
        for n in self.nodes(frame) if frame else []:
            if n.getRoleName() == "menu item":
                items[n.name] = n.getState().contains(self.pyatspi.STATE_SENSITIVE)
        return items


def pixels(png):
    data = subprocess.run(["/usr/bin/convert", png, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    parts = data.split(maxsplit=4)
    check(parts[0] == b"P6", "screenshot is not a PPM")
    w, h = int(parts[1]), int(parts[2])
    raw = parts[4]
    return w, h, lambda x, y: tuple(raw[(y * w + x) * 3:(y * w + x) * 3 + 3])


def strongest(px, box, top):
    """The most saturated pixel in a label's box, or the darkest where none is coloured."""
    left, y0, width, height = box
    best, best_sat, darkest = None, -1, None
    for y in range(top + y0, top + y0 + height):
        for x in range(left, left + width):
            p = px(x, y)
            sat = max(p) - min(p)
            if sat > best_sat:
                best, best_sat = p, sat
            if darkest is None or sum(p) < sum(darkest):
                darkest = p
    return best if best_sat > 60 else darkest


def kind(p):
    r, g, b = p
    if g > r + 60 and g > b + 60:
        return "green"
    if r > g + 100 and r > b + 100:
        return "red"
    if max(p) < 100:
        return "dark"
    return f"other{p}"


def darkest(px, box, top):
    left, y0, width, height = box
    return min((px(x, y) for y in range(top + y0, top + y0 + height) for x in range(left, left + width)), key=sum)


def check_screenshot(frame, path, expected):
    run("/usr/bin/import", "-window", frame, path)
    w, h, px = pixels(path)
    top = h - CLIENT_H  # the client area is the bottom of the frame, below the menu bar
    check(w == CLIENT_W and 0 <= top <= 60, f"screenshot {w}x{h} is not a 213x252 client area with a menu bar")
    for name, want in expected.items():
        got = kind(strongest(px, BOXES[name], top))
        check(got == want, f"{name}: strongest pixel is {got}, expected {want}")
        if want == "dark":  # black is black, not the toolkit's default text colour
            check(darkest(px, BOXES[name], top) == (0, 0, 0), f"{name}: darkest pixel {darkest(px, BOXES[name], top)}")
    # Between the captions and the values, below the model label, there is only background.
    background = px(126, top + 45)
    for y in range(top + 44, top + CLIENT_H):
        for x in range(124, 130):
            check(px(x, y) == background, f"pixel {x},{y - top} in the empty column is not background")


# Every program a case started, each in a session of its own, so that the
# case can end it and whatever it started, however the case ended.
STARTED = []


def start(program, fixtures, output, status, **extra_env):
    env = dict(os.environ, PATH=fixtures + ":" + os.environ["PATH"], GDK_GL="disable",
               FAKE_SYSCTL_OUTPUT=output, FAKE_SYSCTL_STATUS=str(status), **extra_env)
    proc = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, start_new_session=True)
    STARTED.append(proc)
    return proc


def finish(proc, timeout=5):
    try:
        out, err = proc.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        raise Failed(f"the program did not end within {timeout} s")
    return proc.returncode, err


def quit_with_ctrl_q(proc, frame):
    press(frame, "ctrl+q")
    code, err = finish(proc)
    check(code == 0, f"Ctrl+Q ended with status {code}: {err}")


def answer_message(proc, a11y, expected_text):
    dialog = wait_for("a message box", lambda: windows_of(proc.pid)["DIALOG"])[0]
    texts = wait_for(f"the text '{expected_text}'", lambda: a11y.alert_texts())
    check(texts == [expected_text], f"message box reads {texts}, expected {expected_text!r}")
    press(dialog, "Return")
    wait_for("the message box to go", lambda: dialog not in windows_of(proc.pid)["DIALOG"])


def report_case(program, fixtures, artefacts, case):
    row = CASES[case]
    model, values = row.model, row.values
    proc = start(program, fixtures, row.output, row.status)
    try:
        a11y = Accessibility(proc.pid)
        frame = wait_for("the report window", lambda: windows_of(proc.pid)["NORMAL"])[0]
        w, h = geometry(frame)
        check(w == CLIENT_W and h > CLIENT_H, f"window is {w}x{h}")
        hints = run("xprop", "-id", frame, "WM_NORMAL_HINTS").stdout
        check(f"minimum size: {w} by {h}" in hints and f"maximum size: {w} by {h}" in hints,
              f"the window can be resized: {hints}")
        answer_message(proc, a11y, "This is a development release, version " + os.environ["PROJECT_VERSION"])
        for text in row.messages:
            answer_message(proc, a11y, text)
        labels = wait_for("the report", lambda: (lambda l: l if len(l) == 13 and l[0] == model else None)(a11y.labels()))
        check(labels == reading_order(model, [v.text for v in values]), f"labels read {labels}")
        items = a11y.menu_items()
        check(items.get("Quit") is True, f"Quit is not enabled: {items}")
        check(not any(items.get(e) for e in ["Undo", "Cut", "Copy", "Paste", "Delete", "Select All"]),
              f"an Edit entry is enabled: {items}")

        expected = {f"Label{i + 1}": "dark" for i in range(6)}
        expected.update({f"Label{i + 7}": "green" if v.green else "red" for i, v in enumerate(values)})
        expected["Label13"] = "dark"
        shot = os.path.join(artefacts, f"report-{case.replace(',', '_')}.png")
        time.sleep(0.2)  # let the last label change reach the screen
        check_screenshot(frame, shot, expected)

        quit_with_ctrl_q(proc, frame)
    finally:
        if proc.poll() is None:
            proc.kill()


def close_case(program, fixtures, artefacts, case):
    proc = start(program, fixtures, "MacPro1,1\n", 0)
    try:
        a11y = Accessibility(proc.pid)
        frame = wait_for("the report window", lambda: windows_of(proc.pid)["NORMAL"])[0]
        answer_message(proc, a11y, "This is a development release, version " + os.environ["PROJECT_VERSION"])
        close_window(frame)
        code, err = finish(proc)
        check(code == 0, f"closing the window ended with status {code}: {err}")
    finally:
        if proc.poll() is None:
            proc.kill()


DARK_THEMES = {"dark-theme": "Adwaita:dark", "high-contrast-inverse": "HighContrastInverse"}


def dark_theme_case(program, fixtures, artefacts, case):
    """A dark GTK theme asked for the session, by any name: the window stays
    light, so the black captions read."""
    proc = start(program, fixtures, "MacPro1,1\n", 0, GTK_THEME=DARK_THEMES[case])
    try:
        a11y = Accessibility(proc.pid)
        frame = wait_for("the report window", lambda: windows_of(proc.pid)["NORMAL"])[0]
        answer_message(proc, a11y, "This is a development release, version " + os.environ["PROJECT_VERSION"])
        wait_for("the report", lambda: (lambda l: len(l) == 13 and l[0] == "MacPro1,1")(a11y.labels()))
        time.sleep(0.2)
        shot = os.path.join(artefacts, f"report-{case}.png")
        run("/usr/bin/import", "-window", frame, shot)
        w, h, px = pixels(shot)
        top = h - CLIENT_H
        for name in [f"Label{i + 1}" for i in range(6)] + ["Label13"]:
            left, y0, width, height = BOXES[name]
            corner = px(left + width - 2, top + y0 + 1)  # right of the short caption text: background
            check(min(corner) >= 200, f"{name}: the background behind it is {corner}, not light")
            check(kind(strongest(px, BOXES[name], top)) == "dark", f"{name}: no dark text pixels")
        quit_with_ctrl_q(proc, frame)
    finally:
        if proc.poll() is None:
            proc.kill()


def no_display_case(program, fixtures, artefacts, case):
    """A session with no display to reach, as over SSH without a forwarded one:
    no DISPLAY (what Linux goes by) and SSH_CONNECTION set (what macOS goes by,
    where a window needs no DISPLAY); with no terminal either, the run fails."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["SSH_CONNECTION"] = "192.0.2.1 50022 192.0.2.2 22"
    started = time.monotonic()
    proc = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=10)
    check(proc.returncode != 0, "the program succeeded without a display")
    check("cannot open a window" in proc.stderr, f"standard error says: {proc.stderr!r}")
    check(proc.stdout == "", f"standard output says: {proc.stdout!r}")
    print(f"no display: status {proc.returncode} after {time.monotonic() - started:.3f} s: {proc.stderr.strip()}")



def read_group(path):
    with open(path) as f:
        return int(f.read())


def ink(px, x_end, y_from, y_to, colour):
    """The leftmost and rightmost columns, from 0 to x_end, holding a pixel of
    `colour` ("dark" or "red") between rows y_from and y_to."""
    columns = [x for x in range(x_end) if any(kind(px(x, y)) == colour for y in range(y_from, y_to))]
    return (columns[0], columns[-1]) if columns else None


def start_and_answer(program, fixtures, output, status, messages, **env):
    proc = start(program, fixtures, output, status, **env)
    a11y = Accessibility(proc.pid)
    frame = wait_for("the report window", lambda: windows_of(proc.pid)["NORMAL"])[0]
    for text in ["This is a development release, version " + os.environ["PROJECT_VERSION"]] + messages:
        answer_message(proc, a11y, text)
    return proc, a11y, frame


def screenshot(frame, artefacts, name):
    time.sleep(0.2)  # let the last label change reach the screen
    path = os.path.join(artefacts, f"report-{name}.png")
    run("/usr/bin/import", "-window", frame, path)
    return pixels(path)


def model_ink(program, fixtures, artefacts, output, name):
    """The model label's text as the user reads it (accessibility) and the
    columns its ink spans."""
    proc, a11y, frame = start_and_answer(program, fixtures, output, 0, [])
    try:
        labels = wait_for("the report", lambda: (lambda l: l if len(l) == 13 and l[0] != "Unknown" else None)(a11y.labels()))
        w, h, px = screenshot(frame, artefacts, name)
        top = h - CLIENT_H
        left, y0, width, height = BOXES["Label13"]
        quit_with_ctrl_q(proc, frame)
        return labels[0], ink(px, w, top + y0, top + y0 + height, "dark")
    finally:
        if proc.poll() is None:
            proc.kill()


def long_identifier_case(program, fixtures, artefacts, case):
    """An identifier wider than the model label's 100-px box is drawn whole."""
    text, (first, last) = model_ink(program, fixtures, artefacts, "MacBookPro11,1\n", case)
    check(text == "MacBookPro11,1", f"the model label reads {text!r}")
    left, _, width, _ = BOXES["Label13"]
    print(f"MacBookPro11,1: ink from x {first} to {last}; the box is {left} to {left + width - 1}")
    check(first < left or last > left + width - 1, "the ink stays inside the 100-px box: the text is cut")
    check(last - first + 1 >= 100, f"the ink is {last - first + 1} px wide")


def two_lines_case(program, fixtures, artefacts, case):
    """A line end inside the model label's text shows as a mark followed by the
    next line; the accessible text keeps the line end."""
    one_text, (one_first, one_last) = model_ink(program, fixtures, artefacts, "MacPro5,1\n", case + "-one")
    two_text, (two_first, two_last) = model_ink(program, fixtures, artefacts, "MacPro5,1\nx\n", case)
    check(one_text == "MacPro5,1" and two_text == "MacPro5,1\nx", f"the model label reads {one_text!r}, {two_text!r}")
    print(f"ink widths: one line {one_last - one_first + 1} px, two lines {two_last - two_first + 1} px")
    check(two_last - two_first > one_last - one_first + 8, "the second line does not show")


def text_scale_case(program, fixtures, artefacts, case):
    """With the desktop's text 1.4 times larger, the window grows with it and
    every text is whole: "Unknown" in a value label is as wide as in the model label."""
    proc, a11y, frame = start_and_answer(program, fixtures, "", 1, ["Error code: 1"], GDK_DPI_SCALE="1.4")
    try:
        w, h = geometry(frame)
        check(290 <= w <= 310, f"the window is {w} wide at text scale 1.4")
        labels = wait_for("the report", lambda: (lambda l: l if len(l) == 13 else None)(a11y.labels()))
        check(labels == reading_order("Unknown", ["Unknown"] * 6), f"labels read {labels}")
        w, h, px = screenshot(frame, artefacts, case)
        scale = w / CLIENT_W
        top = h - round(CLIENT_H * scale)
        row = lambda name: (top + round(BOXES[name].top * scale), top + round((BOXES[name].top + 20) * scale))
        first, last = ink(px, w, *row("Label13"), "dark")
        model_width = last - first + 1
        for name in [f"Label{i}" for i in range(7, 13)]:
            span = ink(px, w, *row(name), "red")
            check(span is not None, f"{name} shows nothing")
            check(abs((span[1] - span[0] + 1) - model_width) <= 2,
                  f"{name}: 'Unknown' is {span[1] - span[0] + 1} px wide, {model_width} in the model label")
        for i, caption in enumerate(CAPTIONS):
            y_from, y_to = row(f"Label{i + 1}")
            check(ink(px, w, y_from, y_to, "dark"), f"the caption {caption} shows nothing")
        print(f"text scale 1.4: window {w} px wide, 'Unknown' {model_width} px in every label")
        quit_with_ctrl_q(proc, frame)
    finally:
        if proc.poll() is None:
            proc.kill()


def sigterm_case(program, fixtures, artefacts, case):
    """SIGTERM at the notice, or while the probe hangs: the run ends at once with
    status 143 and nothing of the probe is left."""
    folder = tempfile.mkdtemp(prefix="window-test-")
    group_file = os.path.join(folder, "group")
    proc = start(program, fixtures, "MacPro1,1\n", 0, FAKE_SYSCTL_MODE="hang", FAKE_SYSCTL_GROUP=group_file)
    try:
        a11y = Accessibility(proc.pid)
        wait_for("the report window", lambda: windows_of(proc.pid)["NORMAL"])
        notice = "This is a development release, version " + os.environ["PROJECT_VERSION"]
        if case == "sigterm-notice":
            wait_for("the notice", lambda: a11y.alert_texts() == [notice])
        else:
            dialog = wait_for("the notice", lambda: a11y.alert_texts() == [notice] and windows_of(proc.pid)["DIALOG"])[0]
            press(dialog, "Return")
            wait_for("the probe to start", lambda: os.path.exists(group_file))
            # While the probe runs, the notice is gone from the screen.
            wait_for("the notice to go", lambda: dialog not in windows_of(proc.pid)["DIALOG"], timeout=0.5)
        asked = time.monotonic()
        proc.send_signal(signal.SIGTERM)
        code, err = finish(proc)
        print(f"{case}: status {code} {time.monotonic() - asked:.3f} s after SIGTERM")
        check(code == 128 + signal.SIGTERM, f"SIGTERM ended the run with status {code}: {err}")
        if case == "sigterm-notice":
            check(not os.path.exists(group_file), "the probe ran after SIGTERM at the notice")
        else:
            group = read_group(group_file)
            check(probe_group_ends(group), "the probe's group ends")
    finally:
        if proc.poll() is None:
            proc.kill()
        shutil.rmtree(folder, ignore_errors=True)


class InTerminal:
    """The program started from a shell in a tmux pane whose terminal has
    `stty tostop`: the probe runs as a background job of that terminal."""

    def __init__(self, program, fixtures, env):
        self.dir = tempfile.mkdtemp(prefix="window-tostop-")
        self.socket = f"window-test-{os.getpid()}"
        d = self.dir
        with open(os.path.join(d, "run.sh"), "w") as f:
            f.write(f"""trap : INT
stty tostop
sh -c 'echo $$ > {d}/pid; exec "$0"' {shlex.quote(program)}
echo $? > {d}/status.tmp
mv {d}/status.tmp {d}/status
sleep 30
""")
        env = dict(os.environ, PATH=fixtures + ":" + os.environ["PATH"], GDK_GL="disable", **env)
        subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "30",
                        "sh", os.path.join(d, "run.sh")], check=True, env=env)
        self.pid = int(wait_for("the program's pid", lambda: os.path.exists(os.path.join(d, "pid"))
                                and open(os.path.join(d, "pid")).read().strip()))

    def screen(self):
        return run("tmux", "-L", self.socket, "capture-pane", "-p").stdout

    def status(self):
        path = os.path.join(self.dir, "status")
        wait_for("the program to end", lambda: os.path.exists(path))
        return int(open(path).read())

    def close(self):
        run("tmux", "-L", self.socket, "kill-server")
        shutil.rmtree(self.dir, ignore_errors=True)


def tostop_case(program, fixtures, artefacts, case):
    """What the probe writes to standard error never stops it, and reaches the terminal."""
    complaint = "sysctl: cannot stat /proc/sys/hw/model"
    term = InTerminal(program, fixtures, {"FAKE_SYSCTL_OUTPUT": complaint + "\\n", "FAKE_SYSCTL_STATUS": "3",
                                          "FAKE_SYSCTL_MODE": "stderr-only"})
    try:
        a11y = Accessibility(term.pid)
        frame = wait_for("the report window", lambda: windows_of(term.pid)["NORMAL"])[0]
        answer_message(term, a11y, "This is a development release, version " + os.environ["PROJECT_VERSION"])
        answer_message(term, a11y, "Error code: 3")
        press(frame, "ctrl+q")
        check(term.status() == 0, "Ctrl+Q ended the run with another status")
        check(complaint in term.screen(), f"the probe's complaint is not on the terminal: {term.screen()!r}")
    finally:
        term.close()


IDENTIFIER = "org.redodiraduv.Redodiraduv"  # the desktop entry's id
NOTICE = "This is a development release, version "

# An icon theme of the case's own, holding the program's icon as a plain
# magenta square, so that the window shows which icon it took.
THEME_INDEX = """[Icon Theme]
Name=Hicolor
Directories=scalable/apps

[scalable/apps]
Size=64
MinSize=8
MaxSize=512
Type=Scalable
"""
THEME_ICON = '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" fill="#ff00ff"/></svg>'


def net_wm_icon(win):
    """The largest icon of the window's _NET_WM_ICON as (width, height,
    pixel(x, y) -> (r, g, b, alpha)), or None where the window has none."""
    out = run("xprop", "-notype", "-len", "4000000", "-id", win, "32c", "_NET_WM_ICON").stdout
    if "=" not in out:
        return None
    values = [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()]
    icons, i = [], 0
    while i + 2 <= len(values):
        w, h = values[i], values[i + 1]
        icons.append((w, h, values[i + 2:i + 2 + w * h]))
        i += 2 + w * h
    w, h, data = max(icons, key=lambda icon: icon[0])
    argb = lambda x, y: data[y * w + x]
    return w, h, lambda x, y: ((argb(x, y) >> 16) & 255, (argb(x, y) >> 8) & 255, argb(x, y) & 255, argb(x, y) >> 24)


def identity_case(program, fixtures, artefacts, case):
    """The desktop knows the window as the program's: its class is the desktop
    entry's id, and it carries the program's icon, the icon theme's where the
    theme has it (here a magenta square), else the built-in one (a laptop with
    a green arrow, transparent around it)."""
    data = tempfile.mkdtemp(prefix="window-icons-")
    try:
        hicolor = os.path.join(data, "icons", "hicolor")
        os.makedirs(os.path.join(hicolor, "scalable", "apps"))
        with open(os.path.join(hicolor, "index.theme"), "w") as f:
            f.write(THEME_INDEX)
        # The types of files, which the icon loader goes by.
        os.symlink("/usr/share/mime", os.path.join(data, "mime"))
        if case == "icon-theme":
            with open(os.path.join(hicolor, "scalable", "apps", "redodiraduv.svg"), "w") as f:
                f.write(THEME_ICON)
        # Only this case's folder: an icon installed on the machine must not count.
        proc, a11y, frame = start_and_answer(program, fixtures, "MacPro1,1\n", 0, [],
                                             XDG_DATA_DIRS=data, XDG_DATA_HOME=data)
        try:
            wm_class = run("xprop", "-id", frame, "WM_CLASS").stdout.strip()
            check(wm_class == f'WM_CLASS(STRING) = "{IDENTIFIER}", "{IDENTIFIER}"', f"the window's class: {wm_class}")
            icon = net_wm_icon(frame)
            check(icon is not None, "the window carries no icon (_NET_WM_ICON)")
            w, h, px = icon
            pixels_of = [px(x, y) for y in range(h) for x in range(w)]
            magenta = sum(1 for p in pixels_of if p == (255, 0, 255, 255))
            green = sum(1 for p in pixels_of if p[3] == 255 and p[1] > p[0] + 60 and p[1] > p[2] + 60)
            print(f"{case}: icon {w}x{h}, {magenta} magenta and {green} green pixels, corner {px(0, 0)}")
            if case == "icon-theme":
                check(magenta == w * h, "the window's icon is not the icon theme's")
            else:
                check(magenta == 0 and green > w * h // 50, "the window's icon is not the built-in one")
                check(px(0, 0)[3] == 0, f"the built-in icon's corner is {px(0, 0)}, not transparent")
            quit_with_ctrl_q(proc, frame)
        finally:
            end_started(proc)
    finally:
        shutil.rmtree(data, ignore_errors=True)


def screen_reader_case(program, fixtures, artefacts, case):
    """What a screen reader meets: the model first, then each caption followed
    by its value; each value is labelled by its caption, and the caption is
    the label for it; whatever holds the focus has a name."""
    row = CASES["MacBookAir7,2"]
    model = row.model
    proc, a11y, frame = start_and_answer(program, fixtures, row.output, row.status, row.messages)
    try:
        texts = [v.text for v in row.values]
        labels = wait_for("the report", lambda: (lambda l: l if len(l) == 13 and l[0] == model else None)(a11y.labels()))
        check(labels == reading_order(model, texts), f"a screen reader reads {labels}")
        nodes = a11y.label_nodes()
        check(a11y.related(nodes[0], "labelled-by") == [], "the model label is labelled by another label")
        for i, caption in enumerate(CAPTIONS):
            cap, value = nodes[1 + 2 * i], nodes[2 + 2 * i]
            by, label_for = a11y.related(value, "labelled-by"), a11y.related(cap, "label-for")
            check(by == [caption], f"the value {texts[i]!r} in row {caption} is labelled by {by}")
            check(label_for == [texts[i]], f"the caption {caption} is the label for {label_for}")
            check(a11y.related(cap, "labelled-by") == [], f"the caption {caption} is labelled by another label")
        focused = wait_for("the focus", lambda: a11y.focused())
        described = [(n.getRoleName(), n.name) for n in focused]
        print(f"focus: {described}")
        check(all(name for _, name in described), f"the focus is on something without a name: {described}")
        quit_with_ctrl_q(proc, frame)
    finally:
        end_started(proc)


class Tooltip(NamedTuple):
    """What the fake sysctl prints, the model label's tooltip as a screen reader
    reads it, and whether the label is drawn wider than its box to show it whole."""
    output: str
    tooltip: str
    widened: bool


TOOLTIP_CASES = {
    # Wider than its box (about 160 px in a 100-px box), narrower than the
    # window (213 px): widened until it fits, and no tooltip repeats it.
    "tooltip-widened": Tooltip(output="MacBookPro11,1 15-inch\n", tooltip="", widened=True),
    # Wider than the whole window: shortened, and the tooltip holds it whole.
    "tooltip-shortened": Tooltip(output="MacBookPro11,1 with a name far too long for any window\n",
                                 tooltip="MacBookPro11,1 with a name far too long for any window", widened=False),
}


def tooltip_case(program, fixtures, artefacts, case):
    """A label shows a tooltip only where its text is shortened, and then the
    whole text (GTK gives a tooltip to screen readers as the description). A
    label that is widened until its text fits carries none: the case first
    makes sure the label really is drawn wider than its box, its ink past the
    box's edges, so that it tests what it says whatever the font."""
    row = TOOLTIP_CASES[case]
    proc, a11y, frame = start_and_answer(program, fixtures, row.output, 0, [])
    try:
        model = row.output.rstrip("\n")
        wait_for("the report", lambda: (lambda l: len(l) == 13 and l[0] == model)(a11y.labels()))
        node = a11y.label_nodes()[0]
        if row.widened:
            w, h, px = screenshot(frame, artefacts, case)
            scale = w / CLIENT_W
            left, top, width, height = BOXES["Label13"]
            box = (round(left * scale), round((left + width) * scale) - 1)
            shown = node.queryComponent().getExtents(a11y.pyatspi.WINDOW_COORDS).width
            y_from = h - round(CLIENT_H * scale) + round(top * scale)
            first, last = ink(px, w, y_from, y_from + round(height * scale), "dark")
            print(f"{case}: the label is {shown} px wide, its box {box[0]} to {box[1]}, its ink {first} to {last}")
            check(shown > box[1] - box[0] + 1, f"the label is {shown} px wide: not widened past its box {box}")
            check(first < box[0] and last > box[1], f"the ink ({first} to {last}) does not reach past the box {box}")
            check(shown < w, f"the label is {shown} px wide, as wide as the window: shortened, not widened")
        time.sleep(0.2)  # the tooltip is set with the text
        got = node.description
        check(got == row.tooltip, f"the model label's tooltip reads {got!r}, expected {row.tooltip!r}")
        quit_with_ctrl_q(proc, frame)
    finally:
        end_started(proc)


# Two themes of the case's own: "Foo-dark" draws a dark background, its light
# variant "Foo" a pale blue one that GTK's own Adwaita does not draw.
FOO_LIGHT = (0xD0, 0xE8, 0xFF)
THEMES = {"Foo": "window, .background { background-color: #D0E8FF; color: #000000; }\n",
          "Foo-dark": "window, .background { background-color: #202020; color: #FFFFFF; }\n"}


def own_light_variant_case(program, fixtures, artefacts, case):
    """A dark theme named "Foo-dark" falls back to its own light variant "Foo",
    not to GTK's default theme."""
    data = tempfile.mkdtemp(prefix="window-themes-")
    try:
        for name, css in THEMES.items():
            os.makedirs(os.path.join(data, "themes", name, "gtk-3.0"))
            with open(os.path.join(data, "themes", name, "gtk-3.0", "gtk.css"), "w") as f:
                f.write(css)
        proc, a11y, frame = start_and_answer(program, fixtures, "MacPro1,1\n", 0, [],
                                             GTK_THEME="Foo-dark", XDG_DATA_HOME=data)
        try:
            wait_for("the report", lambda: (lambda l: len(l) == 13 and l[0] == "MacPro1,1")(a11y.labels()))
            w, h, px = screenshot(frame, artefacts, case)
            background = px(126, h - CLIENT_H + 45)  # between the captions and the values
            check(background == FOO_LIGHT, f"the background is {background}, not Foo's {FOO_LIGHT}")
            quit_with_ctrl_q(proc, frame)
        finally:
            end_started(proc)
    finally:
        shutil.rmtree(data, ignore_errors=True)


def settled(probe):
    """probe(), or None while the tree it reads changes under it (a box that
    goes away while it is read)."""
    try:
        return probe()
    except Exception as e:  # GLib.GError from AT-SPI: an object that no longer exists
        print(f"(the accessibility tree changed while read: {e})")
        return None


class Weston:
    """A Weston compositor of the case's own, in a private runtime folder. Its
    X11 backend runs in the case's Xvfb as one X window: its seat has a
    keyboard and a pointer, and what is typed into that window reaches the
    Wayland client in focus. Its headless backend needs no X server, and its
    seat has no keyboard (as a kiosk's or a touch-only machine's)."""

    def __init__(self, backend, artefacts):
        self.backend = backend
        self.artefacts = artefacts
        self.log = os.path.join(artefacts, f"weston-{backend}.log")

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix="window-weston-")
        os.chmod(self.runtime, 0o700)
        self.socket = "wayland-test"
        args = ["weston", f"--backend={self.backend}-backend.so", f"--socket={self.socket}", "--idle-time=0"]
        if self.backend == "x11":
            args += ["--width=800", "--height=600"]
        with open(self.log, "w") as log:
            self.proc = subprocess.Popen(args, env=dict(os.environ, XDG_RUNTIME_DIR=self.runtime),
                                         stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        try:
            wait_for("Weston's socket", lambda: os.path.exists(os.path.join(self.runtime, self.socket)))
            if self.backend == "x11":
                # Weston names its window in _NET_WM_NAME only, which xdotool's search does not read.
                self.window = wait_for("Weston's window", lambda: [
                    line.split()[0] for line in run("xwininfo", "-root", "-children").stdout.splitlines()
                    if '"Weston Compositor' in line])[0]
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def start(self, program, fixtures, output, status, log, **extra):
        """The program as a Wayland client, with no X display, its protocol
        traffic (WAYLAND_DEBUG) written to `log`."""
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        env.update(PATH=fixtures + ":" + os.environ["PATH"], GDK_GL="disable", FAKE_SYSCTL_OUTPUT=output,
                   FAKE_SYSCTL_STATUS=str(status), XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket,
                   GDK_BACKEND="wayland", WAYLAND_DEBUG="client", **extra)
        with open(log, "w") as err:
            proc = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=err, start_new_session=True)
        STARTED.append(proc)
        return proc

    def type_until(self, key, done, what):
        """Types `key` until done() holds. Weston hands the keyboard to a new
        surface a moment after it is shown, and now and then to none of the
        program's windows (seen about once in ten runs: the notice and the
        report window both inactive); after a miss, Super+Tab, Weston's
        window switcher, hands it to the next window, as a user would."""
        for attempt in range(10):
            run("xdotool", "windowfocus", "--sync", self.window)
            if attempt:
                run("xdotool", "key", "--clearmodifiers", "super+Tab")
            run("xdotool", "key", "--clearmodifiers", key)
            try:
                return wait_for(f"{what} (after {key} typed {attempt + 1} times)", done, timeout=0.5)
            except Failed:
                continue
        shot = os.path.join(self.artefacts, f"weston-{self.backend}-{key}.png")
        run("/usr/bin/import", "-window", "root", shot)
        raise Failed(f"{key} typed 10 times: still not {what} (the screen: {shot})")


def wayland_case(program, fixtures, artefacts, case):
    """The window on a Wayland compositor, natively: the app id is the desktop
    entry's id; the notice shows and is dismissed (typed Return where the seat
    has a keyboard; its button pressed through the accessibility tree, as a
    pointer would, where it has none, which once crashed the program); the
    report fills; Ctrl+Q (or File > Quit without a keyboard) ends with 0, and
    SIGTERM while the probe hangs with 143 and nothing of the probe left."""
    backend = "headless" if case == "wayland-no-keyboard" else "x11"
    folder = tempfile.mkdtemp(prefix="window-wayland-")
    group_file = os.path.join(folder, "group")
    log = os.path.join(artefacts, f"{case}.wayland-debug.log")
    extra = {"FAKE_SYSCTL_MODE": "hang", "FAKE_SYSCTL_GROUP": group_file} if case == "wayland-sigterm-probe" else {}
    try:
        with Weston(backend, artefacts) as weston:
            proc = weston.start(program, fixtures, "MacBookAir7,2\n", 0, log, **extra)
            try:
                a11y = Accessibility(proc.pid)
                notice = NOTICE + os.environ["PROJECT_VERSION"]
                # The box draws its own title bar on Wayland: its title is among its texts.
                shows_notice = lambda: any(t.endswith(notice) for t in a11y.alert_texts())
                wait_for("the notice", lambda: shows_notice() or proc.poll() is not None)
                check(proc.poll() is None, f"the program ended with status {proc.returncode} at the notice")
                with open(log, errors="replace") as f:
                    app_ids = [line.split("set_app_id(", 1)[1].split(")", 1)[0] for line in f if "set_app_id(" in line]
                print(f"{case}: app ids sent: {app_ids}")
                check(app_ids and all(a == f'"{IDENTIFIER}"' for a in app_ids), f"the app ids sent: {app_ids}")
                gone = lambda: settled(lambda: a11y.alert_texts() == [])
                if case == "wayland-sigterm-probe":
                    # Once the notice is dismissed the probe runs, and the program answers
                    # no accessibility request while it waits for it: the probe's start says it.
                    gone = lambda: os.path.exists(group_file) and open(group_file).read().strip()
                if backend == "x11":
                    weston.type_until("Return", gone, "the notice gone")
                else:
                    check(a11y.press("push button", "OK"), "the notice has no OK button")
                    wait_for("the notice to go", gone)
                if case == "wayland-sigterm-probe":
                    group = read_group(group_file)
                    proc.send_signal(signal.SIGTERM)
                    code, _ = finish(proc)
                    check(code == 128 + signal.SIGTERM, f"SIGTERM ended the run with status {code}")
                    check(probe_group_ends(group), "the probe's group ends")
                    return
                model, values = CASES["MacBookAir7,2"].model, CASES["MacBookAir7,2"].values
                # The window draws its own title bar on Wayland: the report's labels are the last 13.
                labels = wait_for("the report", lambda: (lambda l: l if len(l) == 13 and l[0] == model else None)(
                    a11y.labels()[-13:]))
                check(labels == reading_order(model, [v.text for v in values]), f"labels read {labels}")
                if backend == "x11":
                    time.sleep(1.0)  # for the picture only: Weston fades the closed notice out first
                    run("/usr/bin/import", "-window", "root", os.path.join(artefacts, f"report-{case}.png"))
                    weston.type_until("ctrl+q", lambda: proc.poll() is not None, "the program ended")
                else:
                    check(a11y.press("menu item", "Quit"), "there is no Quit menu item")
                code, _ = finish(proc)
                check(code == 0, f"quitting ended the run with status {code}")
            finally:
                end_started(proc)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


# The display going away, as (server, moment): the X server (Xvfb) or the
# Wayland compositor (Weston) killed at that moment of the run.
DISPLAY_GONE = {"display-gone-notice": ("x11", "notice"), "display-gone-report": ("x11", "report"),
                "display-gone-menu": ("x11", "menu"), "display-gone-probe": ("x11", "probe"),
                "wayland-gone-notice": ("wayland", "notice"), "wayland-gone-probe": ("wayland", "probe")}
DISPLAY_WENT_AWAY = "Redodiraduv: the display went away"


def display_gone_case(program, fixtures, artefacts, case):
    """The display server killed at the notice, at the report, with a menu
    open, or while the probe hangs: the run ends at once with the hang-up's
    status (129), one line on standard error says why, and nothing of the
    probe is left."""
    server, moment = DISPLAY_GONE[case]
    folder = tempfile.mkdtemp(prefix="window-gone-")
    group_file = os.path.join(folder, "group")
    err_path = os.path.join(artefacts, f"{case}.stderr")
    env = {"FAKE_SYSCTL_MODE": "hang", "FAKE_SYSCTL_GROUP": group_file} if moment == "probe" else {}
    notice = NOTICE + os.environ["PROJECT_VERSION"]
    proc = None
    try:
        if server == "x11":
            outer = os.environ["DISPLAY"]
            display = Display().__enter__()  # a server of the case's own, to kill
            try:
                proc = start(program, fixtures, "MacPro1,1\n", 0, **env)
                a11y = Accessibility(proc.pid)
                if moment != "notice":
                    dialog = wait_for("the notice", lambda: a11y.alert_texts() == [notice]
                                      and windows_of(proc.pid)["DIALOG"])[0]
                    press(dialog, "Return")
                if moment == "notice":
                    wait_for("the notice", lambda: a11y.alert_texts() == [notice])
                elif moment == "probe":
                    wait_for("the probe to start", lambda: os.path.exists(group_file) and open(group_file).read())
                else:
                    frame = wait_for("the report", lambda: len(a11y.labels()) == 13 and windows_of(proc.pid)["NORMAL"])[0]
                if moment == "menu":
                    shown = lambda: [w for w in run("xdotool", "search", "--onlyvisible", "--pid", str(proc.pid),
                                                    "").stdout.split()]
                    before = len(shown())
                    press(frame, "F10")
                    wait_for("the menu to open", lambda: len(shown()) > before)
                display.server.kill()
                code, err = finish(proc)
            finally:
                display.server.kill()
                display.server.wait()
                os.environ["DISPLAY"] = outer
        else:
            log = os.path.join(artefacts, f"{case}.wayland-debug.log")
            with Weston("x11", artefacts) as weston:
                proc = weston.start(program, fixtures, "MacPro1,1\n", 0, log, **env)
                a11y = Accessibility(proc.pid)
                shows_notice = lambda: any(t.endswith(notice) for t in a11y.alert_texts())
                wait_for("the notice", lambda: shows_notice() or proc.poll() is not None)
                if moment == "probe":
                    weston.type_until("Return", lambda: os.path.exists(group_file) and open(group_file).read(),
                                      "the probe started")
                weston.proc.kill()
                code, _ = finish(proc)
            with open(log, errors="replace") as f:
                err = "".join(line for line in f if not line.startswith("["))  # the protocol's own lines aside
        with open(err_path, "w") as f:
            f.write(err)
        print(f"{case}: status {code}; standard error: {err!r}")
        check(code == 128 + signal.SIGHUP, f"the display going away ended the run with status {code}")
        said = [line for line in err.splitlines() if line.strip()]
        check(said == [DISPLAY_WENT_AWAY], f"standard error says {said}, not just {DISPLAY_WENT_AWAY!r}")
        if moment == "probe":
            group = read_group(group_file)
            check(probe_group_ends(group), "the probe's group ends")
    finally:
        if proc is not None and proc.poll() is None:
            proc.kill()
        shutil.rmtree(folder, ignore_errors=True)


def end_started(proc):
    """Ends the program and whatever it started that is still there (its
    probe runs in a process group of its own, but in the program's session,
    whose id is the program's pid), and reaps the program."""
    if proc.poll() is None:
        proc.kill()
    proc.wait()
    for pid in session_processes(proc.pid):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def ending_what_it_started(case_run):
    """The case, followed, passed or failed, by the end of every program it
    started and of what they started (a hanging probe among them). CTest's
    SIGTERM on a timeout ends the case the same way."""
    def ended(signum, frame):
        raise Failed(f"ended by signal {signum}")

    def wrapped():
        signal.signal(signal.SIGTERM, ended)
        try:
            case_run()
        finally:
            for proc in STARTED:
                end_started(proc)
    return wrapped


def session_processes(session):
    """The processes of a session that have not ended (from /proc)."""
    found = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[3]) == session and fields[0] != "Z":
            found.append(int(entry))
    return found


def no_core_files():
    import resource
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def shell_status(code):
    """The status a shell reports: 128 + N for a process that signal N ended."""
    return 128 - code if code < 0 else code


def start_via_shell(program, fixtures, setup, **extra_env):
    """The program started by `sh -c` after `setup` (a redirection, a trap), as a launcher would."""
    env = dict(os.environ, PATH=fixtures + ":" + os.environ["PATH"], GDK_GL="disable", **extra_env)
    return subprocess.Popen(["sh", "-c", f'{setup}\nexec "$0"', program], env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, preexec_fn=no_core_files)


def signals_case(program, fixtures, artefacts, case):
    """Every signal whose default action ends the process, sent at the notice and
    while the probe hangs: the run ends with 128 + N and nothing of the probe is
    left. A signal the program was started with ignored stays ignored."""
    folder = tempfile.mkdtemp(prefix="window-signals-")
    failures = []
    try:
        for name in REQUEST_SIGNALS + CRASH_SIGNALS:
            number = getattr(signal, "SIG" + name)
            for moment in ("notice", "probe"):
                group_file = os.path.join(folder, f"group-{name}-{moment}")
                proc = start_via_shell(program, fixtures, ":", FAKE_SYSCTL_OUTPUT="MacPro1,1\\n",
                                       FAKE_SYSCTL_MODE="hang", FAKE_SYSCTL_GROUP=group_file)
                try:
                    dialog = wait_for("the notice", lambda: windows_of(proc.pid)["DIALOG"])[0]
                    if moment == "probe":
                        press(dialog, "Return")
                        wait_for("the probe to start", lambda: os.path.exists(group_file))
                    proc.send_signal(number)
                    try:
                        code, err = finish(proc)
                    except Failed as e:
                        raise Failed(f"SIG{name} at the {moment}: {e}")
                    status = shell_status(code)
                    print(f"SIG{name} at the {moment}: status {status}")
                    if not ended_as_signal_implies(program, number, status, err):
                        failures.append(f"SIG{name} at the {moment}: status {status}, not {128 + number} "
                                        f"(nor a sanitizer's report): {err[-300:]}")
                    if moment == "probe":
                        group = read_group(group_file)
                        if not probe_group_ends(group):
                            failures.append(f"SIG{name} at the probe: the probe's group runs on")
                finally:
                    if proc.poll() is None:
                        proc.kill()
                        proc.wait()
        # Ignored when the program started (as nohup leaves SIGHUP): stays ignored.
        ignored = ["HUP", "USR1", "PIPE"]
        proc = start_via_shell(program, fixtures, "trap '' " + " ".join(ignored), FAKE_SYSCTL_OUTPUT="MacPro1,1\\n")
        try:
            wait_for("the notice", lambda: windows_of(proc.pid)["DIALOG"])
            for name in ignored:
                proc.send_signal(getattr(signal, "SIG" + name))
            time.sleep(0.5)
            if proc.poll() is not None:
                failures.append(f"SIG{'/'.join(ignored)}, ignored at start, ended the run: status {proc.returncode}")
            proc.send_signal(signal.SIGTERM)
            code, err = finish(proc)
            check(code == 143, f"SIGTERM after the ignored signals: status {code}: {err}")
        finally:
            if proc.poll() is None:
                proc.kill()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    check(not failures, "; ".join(failures))


CLOSED = {"stderr": "exec 2>&-", "stdout": "exec >&-", "stdin": "exec <&-", "all three": "exec <&- >&- 2>&-"}


def through_error_code_to_report(proc, code):
    """Past the notice and the message with the probe's exit code, to the
    report with every row "Unknown"; through the accessibility tree."""
    a11y = Accessibility(proc.pid)
    wait_for("the report window", lambda: windows_of(proc.pid)["NORMAL"])
    answer_message(proc, a11y, "This is a development release, version " + os.environ["PROJECT_VERSION"])
    answer_message(proc, a11y, f"Error code: {code}")
    wait_for("the report", lambda: (lambda l: len(l) == 13 and l[12] == "Unknown")(a11y.labels()))


def closed_descriptors_case(program, fixtures, artefacts, case):
    """Started with standard input, output or error closed, with a probe that
    complains on standard error: the window works as ever, the probe's exit
    code is shown, and SIGTERM ends the run."""
    complaint = "sysctl: cannot stat /proc/sys/hw/model"
    for what, setup in CLOSED.items():
        proc = start_via_shell(program, fixtures, setup, FAKE_SYSCTL_OUTPUT=complaint + "\\n",
                               FAKE_SYSCTL_STATUS="3", FAKE_SYSCTL_MODE="stderr-only")
        try:
            through_error_code_to_report(proc, 3)
            proc.send_signal(signal.SIGTERM)
            code, err = finish(proc)
            print(f"{what} closed: status {code} after SIGTERM")
            check(code == 143, f"{what} closed: SIGTERM ended the run with status {code}: {err}")
        finally:
            if proc.poll() is None:
                proc.kill()


def stderr_unread_case(program, fixtures, artefacts, case):
    """Standard error a pipe that nobody reads, and a probe that writes 1 MiB to
    its standard error: the run is not held up, its exit code is shown, and
    SIGTERM ends the run (bench/ measures how soon)."""
    proc = start(program, fixtures, "", 3, FAKE_SYSCTL_MODE="stderr-flood")
    try:
        through_error_code_to_report(proc, 3)
        asked = time.monotonic()
        proc.send_signal(signal.SIGTERM)
        try:
            code = proc.wait(timeout=5)  # standard error is never read
        except subprocess.TimeoutExpired:
            raise Failed("SIGTERM did not end the run within 5 s")
        print(f"status {code} {time.monotonic() - asked:.3f} s after SIGTERM")
        check(code == 143, f"SIGTERM ended the run with status {code}")
        # What the pipe took is the probe's own; the rest was dropped (the note
        # too: the pipe had no room left for it).
        said = proc.stderr.read()
        check(said and set(said) == {"e"}, f"standard error holds more than the probe's own: {said[-200:]!r}")
    finally:
        if proc.poll() is None:
            proc.kill()


class WindowFace:
    """The window as a face for the process cases (process_cases.py)."""
    name = "window"
    signals_case = staticmethod(signals_case)
    closed_descriptors_case = staticmethod(closed_descriptors_case)
    stderr_unread_case = staticmethod(stderr_unread_case)
    tostop_case = staticmethod(tostop_case)

    def __init__(self, program, fixtures):
        self.program, self.fixtures = program, fixtures

    def start(self, output, extra_env):
        return start(self.program, self.fixtures, output, 0, **extra_env)

    def pid(self, proc):
        return proc.pid

    def notice(self, proc):
        wait_for("the notice", lambda: windows_of(proc.pid)["DIALOG"])

    def dismiss(self, proc):
        dialog = windows_of(proc.pid)["DIALOG"][0]
        press(dialog, "Return")
        wait_for("the message box to go", lambda: dialog not in windows_of(proc.pid)["DIALOG"])

    def report(self, proc, model):
        a11y = Accessibility(proc.pid)
        wait_for("the report", lambda: (lambda l: len(l) == 13 and l[0] == model)(a11y.labels()))

    def open_menu(self, proc):
        frame = windows_of(proc.pid)["NORMAL"][0]
        press(frame, "F10")  # GTK's key for the menu bar: the File menu opens
        wait_for("the File menu", lambda: menus_shown(proc.pid))

    def quit(self, proc):
        press(windows_of(proc.pid)["NORMAL"][0], "ctrl+q")

    def ended(self, proc):
        code, err = finish(proc)
        return shell_status(code), code >= 0, err

    def left_changed(self, proc):
        try:
            wait_for("nothing of the run left", lambda: not session_processes(proc.pid), timeout=2)
        except Failed:
            return [f"processes of the run left: {session_processes(proc.pid)}"]
        return []

    def close(self, proc):
        end_started(proc)


def menus_shown(pid):
    """The program's menus that are shown (X11 windows of a menu's type; GTK 3
    gives a menu opened from the menu bar the popup menu's)."""
    r = run("xdotool", "search", "--onlyvisible", "--pid", str(pid), "")
    kinds = ("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_POPUP_MENU")
    return [w for w in r.stdout.split()
            if any(k in run("xprop", "-id", w, "_NET_WM_WINDOW_TYPE").stdout for k in kinds)]


# Every case by name, with the function that runs it: CTest makes one test of
# each. The process cases are those of process_cases.py, run on the window.
RUNNERS = {**{name: report_case for name in CASES},
           "close": close_case, "dark-theme": dark_theme_case, "no-display": no_display_case,
           "sigterm-notice": sigterm_case, "sigterm-probe": sigterm_case,
           "high-contrast-inverse": dark_theme_case, "long-identifier": long_identifier_case,
           "two-lines": two_lines_case, "text-scale": text_scale_case,
           "icon-theme": identity_case, "icon-built-in": identity_case, "screen-reader": screen_reader_case,
           **{name: tooltip_case for name in TOOLTIP_CASES}, "own-light-variant": own_light_variant_case,
           "wayland-keyboard": wayland_case, "wayland-no-keyboard": wayland_case,
           "wayland-sigterm-probe": wayland_case,
           **{name: display_gone_case for name in DISPLAY_GONE},
           **{name: (lambda program, fixtures, artefacts, case: PROCESS_CASES[case].run(
               WindowFace(program, fixtures), program, fixtures, artefacts, case))
              for name in process_cases_for("window")}}


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(RUNNERS))
        return 0
    program, fixtures, artefacts, case = sys.argv[1:5]
    if case not in RUNNERS:
        print(f"no case {case!r}; the cases are: {', '.join(RUNNERS)}")
        return 1
    os.makedirs(artefacts, exist_ok=True)
    missing = [t for t in TOOLS if not shutil.which(t)]
    if case.startswith("wayland") and not shutil.which("weston"):
        missing.append("weston")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        missing.append("python3-pyatspi")
    runner = RUNNERS[case]
    if case == "no-display":
        pass  # it needs no display and none of the tools, on any system
    elif sys.platform == "darwin":
        # Not a tool to install: these cases read an X11 window through
        # AT-SPI, and the Cocoa window is neither.
        print(f"skipped {case}: the window cases drive an X11 window under Xvfb; this is macOS")
        return 77
    elif missing:
        return report(case, None, missing)
    elif not os.environ.get("WINDOW_TEST_BUS"):
        # Outside: a display of our own, then this script again inside a session bus.
        with Display():
            env = dict(os.environ, WINDOW_TEST_BUS="1")
            return subprocess.run(["dbus-run-session", "--", sys.executable, *sys.argv], env=env).returncode
    return report(case, ending_what_it_started(lambda: runner(program, fixtures, artefacts, case)))


if __name__ == "__main__":
    sys.exit(main())
