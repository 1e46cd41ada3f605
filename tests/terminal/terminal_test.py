#!/usr/bin/env python3
"""Drives the built program in a terminal under tmux, as a user would.

With DISPLAY unset and SSH_CONNECTION set, as in an SSH session, and the fake
sysctl first on PATH, the program draws its window in the terminal. Each case starts a private tmux server, reads the
screen with capture-pane (with -e, so the colours can be checked), types keys
with send-keys, and checks the exit status and that the terminal settings
(stty -a) are the same after the program as before it.

Whatever way a case ends, whatever it started (the program, its probe, the
pane's shell, even where they outlived the terminal) is ended with it.

With NCURSES_NO_UTF8_ACS=0 in the environment (CTest's terminal-acs.* run),
ncurses draws lines through the terminal's alternate character set, as
Apple's ncurses 5.7 always does; the cases read the screen the same either way.

Usage: terminal_test.py PROGRAM FIXTURES ARTEFACTS CASE
       terminal_test.py --list    (the names of the cases, one a line)
Exit status: 0 passed, 1 failed, 77 skipped (tmux is missing and CI is not set).
"""

import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unicodedata
from typing import NamedTuple, Optional
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from script_case import Failed, check, ended_as_signal_implies, probe_group_ends, report, wait_for  # noqa: E402
from process_cases import CAPTIONS, CRASH_SIGNALS, PROCESS_CASES, REQUEST_SIGNALS, process_cases_for  # noqa: E402

NEW_SESSION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "new_session.py")
SSH_CONNECTION = "192.0.2.1 50022 192.0.2.2 22"  # client address and port, server address and port
NOTICE = "This is a development release, version " + os.environ.get("PROJECT_VERSION", "")


class Value(NamedTuple):
    """A value label as shown: its text and its colour ("green" or "red")."""
    text: str
    colour: str


class Run(NamedTuple):
    """A run to the report and out of it: what the fake sysctl prints (as
    printf %b escapes) and its status, the model label, the six value labels,
    the message box after the notice (if any), the way out ("menu": File >
    Quit; "ctrl-q", "ctrl-c", "sigterm") and the exit status it gives."""
    output: str
    status: int
    model: str
    values: list
    message: Optional[str]
    way_out: str
    exit_status: int
    setsid: bool = False  # in a session of its own: the terminal is not its controlling one


Y, N, U = Value("Yes", "green"), Value("No", "red"), Value("Unknown", "red")
MACBOOKAIR7_2 = [Value("Latest", "red"), N, N, Y, N, Y]
CASES = {
    "F10-quit": Run(output="Macmini7,1\n", status=0, model="Macmini7,1",
                    values=[Value("Latest", "green"), N, Y, N, N, Y], message=None, way_out="menu", exit_status=0),
    "ctrl-q": Run(output="MacPro1,1\n", status=0, model="MacPro1,1",
                  values=[Value("10.7.5", "green"), Y, Y, Y, Y, Y], message=None, way_out="ctrl-q", exit_status=0),
    "ctrl-c": Run(output="MacBookAir7,2\n", status=0, model="MacBookAir7,2", values=MACBOOKAIR7_2,
                  message=None, way_out="ctrl-c", exit_status=130),
    "failure": Run(output="", status=3, model="Unknown", values=[U] * 6,
                   message="Error code: 3", way_out="ctrl-q", exit_status=0),
    "sigterm": Run(output="Macmini5,2\n", status=0, model="Macmini5,2", values=[U] * 6,
                   message=None, way_out="sigterm", exit_status=143),
    # On a terminal that is not its controlling one, Ctrl+C raises no signal: it is read as a key.
    "ctrl-c-setsid": Run(output="MacBookAir7,2\n", status=0, model="MacBookAir7,2", values=MACBOOKAIR7_2,
                         message=None, way_out="ctrl-c", exit_status=130, setsid=True),
}


class MenuTitle(NamedTuple):
    text: str
    column: int       # in the window, its border being column 0
    access_key: str


class MenuEntry(NamedTuple):
    text: str
    access_key: str
    shortcut: Optional[str]   # the shortcut shown, if any


# The window as drawn: its size in cells, borders included, centred in the
# terminal; within it, the menu titles' columns on row 1, the model label
# centred on row 4, and each caption and value on its row, two rows apart.
WINDOW = (32, 20)
MENU_TITLES = [MenuTitle("File", column=2, access_key="F"), MenuTitle("Edit", column=9, access_key="E")]
MODEL_ROW, FIRST_ROW, CAPTION_COLUMN, VALUE_COLUMN = 4, 6, 4, 20
# The Edit menu as the terminal shows it: each entry with its access key and
# the shortcut shown (none for Copy: Ctrl+C ends the run in a terminal).
EDIT_MENU = [MenuEntry("Undo", access_key="U", shortcut="Ctrl+Z"), MenuEntry("Cut", access_key="t", shortcut="Ctrl+X"),
             MenuEntry("Copy", access_key="C", shortcut=None), MenuEntry("Paste", access_key="P", shortcut="Ctrl+V"),
             MenuEntry("Delete", access_key="D", shortcut=None),
             MenuEntry("Select All", access_key="A", shortcut="Ctrl+A")]


SGR = re.compile(r"\x1b\[([0-9;]*)m")

# What a capture holds: an escape sequence (CSI, or OSC ended by BEL or ST),
# shift-out and shift-in, or one character.
CAPTURED = re.compile(r"\x1b\[[0-?]*[ -/]*[@-~]|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)|\x1b.|[\x0e\x0f]|.|\n", re.S)
SHIFT_OUT, SHIFT_IN = "\x0e", "\x0f"
# The VT100 line-drawing set, as curses' ACS_ names it: in the alternate
# character set each of these ASCII letters draws the box character beside it.
ACS = {"j": "\u2518", "k": "\u2510", "l": "\u250c", "m": "\u2514", "n": "\u253c", "q": "\u2500",
       "t": "\u251c", "u": "\u2524", "v": "\u2534", "w": "\u252c", "x": "\u2502",
       "`": "\u25c6", "a": "\u2592", "f": "\u00b0", "g": "\u00b1", "~": "\u00b7", "0": "\u2588",
       "y": "\u2264", "z": "\u2265", "{": "\u03c0", "|": "\u2260", "}": "\u00a3",
       ",": "\u2190", "+": "\u2192", ".": "\u2193", "-": "\u2191"}


def as_seen(captured, escapes=False):
    """A capture-pane -e capture as a user sees it. Curses draws lines either
    as UTF-8 box characters or, where the terminal description or the
    ncurses has no UTF-8 line drawing (Apple's ncurses 5.7 reads no U8
    capability: in its ncurses/tinfo/lib_setup.c only NCURSES_NO_UTF8_ACS
    and TERM decide; NCURSES_NO_UTF8_ACS=0 on Linux), as ASCII letters in the
    alternate character set: tmux keeps those cells as the letters, and a
    capture with -e brackets them with shift-out and shift-in. Only letters so
    bracketed are mapped, so a real "x" or "q" stays a letter. tmux writes
    each change of set where it happens, also across a line's end: a row that
    begins inside a box's edge has no shift-out of its own. Every escape
    sequence but SGR is dropped, and SGR too unless `escapes`."""
    out, alternate = [], False
    for m in CAPTURED.finditer(captured):
        token = m.group(0)
        if token == SHIFT_OUT:
            alternate = True
        elif token == SHIFT_IN:
            alternate = False
        elif token.startswith("\x1b"):
            if escapes and SGR.fullmatch(token):
                out.append(token)
        else:
            out.append(ACS.get(token, token) if alternate else token)
    return "".join(out)


def colour_name(fg):
    """'green', 'red', 'black' or None for an SGR foreground as parsed below."""
    if fg is None:
        return None
    kind, value = fg
    if kind == "basic":
        return {0: "black", 1: "red", 2: "green"}.get(value % 8 if value < 8 else value - 8)
    if kind == "256":
        return {16: "black", 0: "black", 196: "red", 9: "red", 1: "red",
                28: "green", 22: "green", 34: "green", 2: "green"}.get(value)
    r, g, b = value
    if (r, g, b) == (0, 0, 0):
        return "black"
    if r > 200 and g < 60 and b < 60:
        return "red"
    if r < 60 and 100 < g < 160 and b < 60:
        return "green"
    return None


class Look(NamedTuple):
    """A captured character and how it is drawn."""
    c: str
    fg: Optional[tuple]
    bold: bool
    under: bool
    dim: bool
    reverse: bool


def parse_line(line, with_attributes=False):
    """The characters of one captured line, each with its foreground colour
    (and, where asked, as a Look: with whether it is bold, underlined, dim
    and reversed)."""
    cells, pos = [], 0
    fg, bold, under, dim, reverse = None, False, False, False, False

    def cell(c):
        return Look(c, fg, bold, under, dim, reverse) if with_attributes else (c, fg)

    for m in SGR.finditer(line):
        cells += [cell(c) for c in line[pos:m.start()]]
        pos = m.end()
        params = [int(p) if p else 0 for p in m.group(1).split(";")] if m.group(1) else [0]
        i = 0
        while i < len(params):
            p = params[i]
            if p == 0:
                fg, bold, under, dim, reverse = None, False, False, False, False
            elif p == 1:
                bold = True
            elif p == 2:
                dim = True
            elif p == 22:  # neither bold nor dim
                bold = dim = False
            elif p in (4, 24):
                under = p == 4
            elif p in (7, 27):
                reverse = p == 7
            elif p == 39:
                fg = None
            elif 30 <= p <= 37:
                fg = ("basic", p - 30)
            elif 90 <= p <= 97:
                fg = ("basic", p - 90 + 8)
            elif p in (38, 48) and i + 1 < len(params):
                # 38;5;N or 38;2;R;G;B (48: the same for the background, skipped)
                width = 1 if params[i + 1] == 5 else 3
                value = params[i + 2:i + 2 + width]
                if p == 38:
                    fg = ("256", value[0]) if width == 1 else ("rgb", tuple(value))
                i += 1 + width
            i += 1
    cells += [cell(c) for c in line[pos:]]
    return cells


class Terminal:
    """A private tmux server with one 100 x 30 pane."""

    def __init__(self, artefacts, case):
        self.socket = f"redodiraduv-{os.getpid()}-{case}"
        self.dir = tempfile.mkdtemp(prefix="terminal-test-")
        self.artefacts, self.case = artefacts, case

    def start(self, program, fixtures, output, status, extra_env=None, stty=None, stderr_to_file=True,
              term=None, size=(100, 30), setsid=False, before_exec="", redirect=""):
        """`before_exec`: shell commands run just before the program (a trap);
        `redirect`: redirections of the program's own descriptors (2>&-)."""
        d = self.dir
        setup = f"stty {stty}\n" if stty else ""
        stderr = f" 2> {d}/stderr" if stderr_to_file else ""
        term_env = f"TERM={term} " if term else ""
        with open(os.path.join(d, "run.sh"), "w") as f:
            # The pane's shell has no job control, so Ctrl+C reaches it too: it
            # catches SIGINT (a handler, which the program does not inherit) and
            # goes on to record the program's status, as an interactive shell would.
            # The program and its exit status; in a session of its own where the
            # terminal is to go away without a hang-up reaching it.
            with open(os.path.join(d, "launch.sh"), "w") as launch:
                launch.write(f"""trap : INT
{term_env}sh -c '{before_exec}
echo $$ > {d}/pid; exec "$0" {redirect}' {shlex.quote(program)}{stderr}
echo $? > {d}/status.tmp
""")
            new_session = f"{shlex.quote(sys.executable)} {shlex.quote(NEW_SESSION)} " if setsid else ""
            launch = f"{new_session}sh {d}/launch.sh"
            f.write(f"""trap : INT
ulimit -c 0
{setup}stty -a > {d}/stty-before
stty -g > {d}/stty-g-before
{launch}
stty -a > {d}/stty-after
stty -g > {d}/stty-g-after
[ -e {d}/status.tmp ] && mv {d}/status.tmp {d}/status
sleep 30
""")
        env = dict(os.environ, PATH=f"{fixtures}:{os.environ['PATH']}",
                   FAKE_SYSCTL_OUTPUT=output, FAKE_SYSCTL_STATUS=str(status), **(extra_env or {}))
        # The terminal face, chosen as in a user's SSH session without a
        # forwarded display: no DISPLAY (Linux) and SSH_CONNECTION set (macOS,
        # where the window needs no DISPLAY).
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env["SSH_CONNECTION"] = SSH_CONNECTION
        # -f /dev/null: none of the user's tmux settings; the pane inherits this environment.
        subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", "new-session", "-d", "-x", str(size[0]),
                        "-y", str(size[1]), "sh", os.path.join(d, "run.sh")], check=True, env=env)
        self.pane = int(self.display("#{pane_pid}"))

    def display(self, what):
        """A tmux format of the pane (#{cursor_flag}, #{alternate_on}, ...)."""
        return subprocess.run(["tmux", "-L", self.socket, "display", "-p", what], capture_output=True, text=True,
                              check=True).stdout.strip()

    def state(self):
        """The program's process state as ps gives it ("T..." while stopped), or "" once it has ended."""
        done = subprocess.run(["ps", "-o", "stat=", "-p", str(self.pid())], capture_output=True, text=True)
        return done.stdout.strip()

    def resize(self, columns, rows):
        subprocess.run(["tmux", "-L", self.socket, "resize-window", "-x", str(columns), "-y", str(rows)], check=True)

    def kill_server(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)

    def keys(self, *keys):
        subprocess.run(["tmux", "-L", self.socket, "send-keys", *keys], check=True)

    def captured(self):
        """The pane as tmux keeps it, with its escape sequences (capture-pane -e)."""
        return subprocess.run(["tmux", "-L", self.socket, "capture-pane", "-p", "-e"], capture_output=True,
                              text=True, check=True).stdout

    def screen(self, escapes=False):
        """The pane as a user sees it, lines drawn through the alternate
        character set shown as the box characters they are (as_seen); with
        `escapes`, its SGR sequences kept, so colours can be checked."""
        return as_seen(self.captured(), escapes)

    def words_shown(self, text):
        """The words of `text`, in order, on the screen (a wrapped box shares its rows)."""
        flat = " ".join(self.screen().split())
        return re.search(r"\W+".join(re.escape(w) for w in text.split()), flat) is not None

    def read(self, name):
        with open(os.path.join(self.dir, name)) as f:
            return f.read()

    def pid(self):
        return int(wait_for("the program's pid", lambda: os.path.exists(os.path.join(self.dir, "pid"))
                            and self.read("pid").strip()))

    def status(self, timeout=10.0):
        path = os.path.join(self.dir, "status")
        wait_for("the program to end", lambda: os.path.exists(path), timeout)
        return int(self.read("status"))

    def keep(self, name):
        with open(os.path.join(self.artefacts, f"terminal-{self.case}-{name}.txt"), "w") as f:
            f.write(self.captured())

    def started(self):
        """Every process this case started that is still there: the pane's shell,
        the program (which may have outlived the terminal) and what descends from
        them, with their process groups (the probe's is its own)."""
        table = {}
        done = subprocess.run(["ps", "-A", "-o", "pid=", "-o", "ppid=", "-o", "pgid="], capture_output=True, text=True)
        for line in done.stdout.splitlines():
            fields = line.split()
            if len(fields) == 3:
                table[int(fields[0])] = (int(fields[1]), int(fields[2]))
        roots = {getattr(self, "pane", None)}
        if os.path.exists(os.path.join(self.dir, "pid")) and self.read("pid").strip():
            roots.add(int(self.read("pid")))
        found = {pid for pid in roots if pid in table}
        grew = True
        while grew:
            more = {pid for pid, (parent, _) in table.items() if parent in found} - found
            grew = bool(more)
            found |= more
        groups = {table[pid][1] for pid in found} - {os.getpgrp(), 0, 1}
        return found, groups

    def close(self):
        found, groups = self.started()
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
        for group in groups:
            try:
                os.killpg(group, signal.SIGKILL)
            except OSError:
                pass
        for pid in found:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        shutil.rmtree(self.dir, ignore_errors=True)


def same_settings(term):
    """The terminal's settings after the program are those before it (its size
    aside), read by the plain sh that started it, in words and as `stty -g`."""
    size = re.compile(r"rows \d+; columns \d+;")
    return (size.sub("", term.read("stty-before")) == size.sub("", term.read("stty-after"))
            and term.read("stty-g-before") == term.read("stty-g-after"))


def settled(what, check_now, timeout=5.0):
    """Waits until check_now() passes: a screen is read again until every row
    has its final text, and only the last reading's failure counts."""
    def passes():
        try:
            check_now()
            return True
        except Failed:
            return False
    if not wait_for_quietly(passes, timeout):
        check_now()
    print(f"settled: {what}")


def wait_for_quietly(probe, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if probe():
            return True
        time.sleep(0.1)
    return probe()


def cells(line):
    """A captured line as one entry per terminal column (a wide character's second column is "")."""
    out = []
    for c in line:
        out.append(c)
        if columns(c) == 2:
            out.append("")
    return out


def check_window(term, model_shown, values, size=(100, 30)):
    """The window exactly where and as large as it is drawn: centred, WINDOW
    cells with its borders, its menu titles, the model label centred on its
    row, and each caption and value in its exact cell."""
    width, height = WINDOW
    if os.environ.get("NCURSES_NO_UTF8_ACS") == "0":
        check(SHIFT_OUT in term.captured(), "lines drawn through the alternate character set, as the run asks")
    lines = [cells(line) + [" "] * size[0] for line in term.screen().splitlines() + [""] * size[1]]
    top, left = (size[1] - height) // 2, (size[0] - width) // 2

    def at(row, column, text):
        return "".join(lines[top + row][left + column:left + column + columns(text)])

    check(at(0, 0, "┌") == "┌" and at(0, width - 1, "┐") == "┐",
          f"the window's top corners at row {top}, column {left}")
    check(at(height - 1, 0, "└") == "└" and at(height - 1, width - 1, "┘") == "┘",
          f"the window's bottom corners {height} rows down")
    check(top + height >= size[1] or "".join(lines[top + height][left:left + width]).strip() == "",
          "nothing drawn below the window")
    for row in range(1, height - 1):
        edges = at(row, 0, "│") + at(row, width - 1, "│")
        check(edges in ("││", "├┤"), f"the window's side borders on its row {row}: {edges!r}")
    title = " Redodiraduv "
    check(at(0, (width - len(title)) // 2, title) == title, "the title centred in the top border")
    for title in MENU_TITLES:
        text, column = title.text, title.column
        check(at(1, column, text) == text, f"the menu title {text} in column {column}")
    model_column = 1 + max(0, (width - 2 - columns(model_shown)) // 2)
    check(at(MODEL_ROW, model_column, model_shown) == model_shown,
          f"the model label {model_shown!r} centred on row {MODEL_ROW}: {''.join(lines[top + MODEL_ROW])!r}")
    for i, (caption, (text, _)) in enumerate(zip(CAPTIONS, values)):
        row = FIRST_ROW + 2 * i
        check(at(row, CAPTION_COLUMN, caption) == caption, f"{caption} at row {row}, column {CAPTION_COLUMN}")
        check(at(row, VALUE_COLUMN, text) == text, f"{caption}'s value {text!r} at row {row}, column {VALUE_COLUMN}")


def check_report(term, model, values, depth="colour"):
    """The model label and the six rows, each value in its colour: by colour
    codes, or with depth "none" by attributes (green bold, red underlined,
    black plain)."""
    lines = term.screen(escapes=True).splitlines()
    plain = ["".join(c for c, *_ in parse_line(line)) for line in lines]
    check(any(model in p for p in plain), f"the model label shows {model!r}")
    for caption, (text, colour) in zip(CAPTIONS, values):
        row = next((i for i, p in enumerate(plain) if re.search(rf"│\s+{caption}\s", p)), None)
        check(row is not None, f"a row for {caption}")
        cells = parse_line(lines[row], with_attributes=True)
        rest = "".join(c for c, *_ in cells)
        at = rest.find(text, rest.find(caption) + len(caption))
        check(at >= 0, f"{caption} reads {text!r}: {plain[row]!r}")
        caption_at = rest.find(caption)
        if depth == "none":
            look = lambda span: {("green" if x.bold and not x.under else "red" if x.under and not x.bold
                                  else "black" if not (x.bold or x.under) else "?")
                                 + ("" if x.fg is None else "+colour") for x in span}
        else:
            look = lambda span: {colour_name(x.fg) for x in span}
        shown = look(cells[at:at + len(text)])
        check(shown == {colour}, f"{caption} {text!r} is {colour}, not {shown}")
        caption_colour = look(cells[caption_at:caption_at + len(caption)])
        check(caption_colour == {"black"}, f"the caption {caption} is black, not {caption_colour}")


def underlined(term, row):
    """The underlined characters of a row of the window, as (column in the window, character)."""
    width, height = WINDOW
    top, left = (30 - height) // 2, (100 - width) // 2
    line = term.screen(escapes=True)
    found = []
    for column, x in enumerate(parse_line(line.splitlines()[top + row], with_attributes=True)):
        if x.under:
            found.append((column - left, x.c))
    return found


def check_menu_bar(term):
    """Each menu title's access key underlined on its own letter, and nothing else."""
    want = [(t.column + t.text.index(t.access_key), t.access_key) for t in MENU_TITLES]
    got = underlined(term, 1)
    check(got == want, f"underlined on the menu bar: {got}, not {want}")


def check_edit_menu(term):
    """Each entry of the Edit menu: its access key underlined on its letter, and
    a shortcut shown only where the terminal delivers it."""
    screen = term.screen()
    for text, key, shortcut in EDIT_MENU:
        row = next((i for i, line in enumerate(screen.splitlines()) if re.search(rf"│ {text}\s", line)), None)
        check(row is not None, f"the entry {text} in the Edit menu")
        line = screen.splitlines()[row]
        shown = re.findall(r"Ctrl\+\S", line)
        check(shown == ([shortcut] if shortcut else []), f"{text} shows the shortcuts {shown}, not {shortcut}")
        got = [c for _, c in underlined(term, row - (30 - WINDOW[1]) // 2)]
        check(got == [key], f"{text}: underlined {got}, not {key!r}")
    check("Ctrl+C" not in screen, "Ctrl+C is shown in a menu, where it ends the run")


def run_case(program, fixtures, artefacts, case):
    row = CASES[case]
    model, values, failure, way_out, want_status = row.model, row.values, row.message, row.way_out, row.exit_status
    term = Terminal(artefacts, case)
    try:
        term.start(program, fixtures, row.output, row.status, setsid=row.setsid)
        wait_for("the notice", lambda: term.words_shown(NOTICE))
        check(term.words_shown("Redodiraduv"), "the window's title")
        term.keep("notice")
        term.keys("Enter")
        if failure:
            wait_for(f"the message {failure!r}", lambda: term.words_shown(failure))
            term.keys("Space")
            wait_for("the message to go", lambda: not term.words_shown(failure))
        wait_for("the report", lambda: not term.words_shown(NOTICE) and model in term.screen())
        settled("the report", lambda: (check_report(term, model, values), check_window(term, model, values)))
        term.keep("report")
        if way_out == "menu":
            term.keys("F10")
            wait_for("the File menu", lambda: "Ctrl+Q" in term.screen())
            settled("access keys underlined on their letters", lambda: check_menu_bar(term))
            term.keys("Right")
            wait_for("the Edit menu", lambda: "Select All" in term.screen())
            settled("the Edit menu", lambda: check_edit_menu(term))
            term.keep("menu")
            term.keys("Left")
            wait_for("the File menu again", lambda: "Select All" not in term.screen() and "Ctrl+Q" in term.screen())
            term.keys("Enter")
        elif way_out == "ctrl-q":
            # Ctrl+Z and Ctrl+\\ are keys for the program: they neither suspend it nor quit.
            term.keys("C-z")
            term.keys("C-\\")
            time.sleep(0.5)
            check(not term.state().startswith("T"), f"Ctrl+Z stopped the program (state {term.state()!r})")
            check(term.state() != "", "Ctrl+Z or Ctrl+\\ ended the program")
            term.keys("C-q")
        elif way_out == "ctrl-c":
            term.keys("C-c")
        elif way_out == "sigterm":
            os.kill(term.pid(), 15)
        got = term.status()
        check(got == want_status, f"exit status {want_status}, not {got}")
        check(same_settings(term), "the terminal settings are restored")
    finally:
        term.close()



def tostop_case(program, fixtures, artefacts, case):
    """A terminal with `stty tostop`: the probe's complaint on standard error does
    not stop it, its real exit code is shown, and the complaint reaches the
    terminal once the program has restored it."""
    complaint = "sysctl: cannot stat /proc/sys/hw/model"
    term = Terminal(artefacts, case)
    try:
        term.start(program, fixtures, complaint + "\\n", 3, {"FAKE_SYSCTL_MODE": "stderr-only"}, stty="tostop",
                   stderr_to_file=False)
        through_error_code_to_report(term, 3)
        check(complaint not in term.screen(), "the complaint was written over the drawing")
        term.keys("C-q")
        check(term.status() == 0, "Ctrl+Q ended the run with another status")
        check(same_settings(term), "the terminal settings are restored")
        check("tostop" in term.read("stty-after").split(), "the terminal had no tostop")
        wait_for("the complaint on the terminal", lambda: complaint in term.screen(), timeout=2)
    finally:
        term.close()


def ctrl_c_probe_case(program, fixtures, artefacts, case):
    """Ctrl+C while the probe hangs: the run ends at once with 130, nothing of the
    probe is left, and the terminal is as it was; also where the terminal is not
    the program's controlling one, and so raises no SIGINT."""
    term = Terminal(artefacts, case)
    group_file = os.path.join(term.dir, "group")
    try:
        term.start(program, fixtures, "MacPro1,1\\n", 0, {"FAKE_SYSCTL_MODE": "hang", "FAKE_SYSCTL_GROUP": group_file},
                   setsid=case.endswith("-setsid"))
        wait_for("the notice", lambda: term.words_shown(NOTICE))
        term.keys("Enter")
        wait_for("the probe to start", lambda: os.path.exists(group_file))
        term.keys("C-c")
        got = term.status(timeout=2)
        check(got == 130, f"exit status 130, not {got}")
        with open(group_file) as f:
            group = int(f.read())
        check(probe_group_ends(group), "the probe's group ends")
        check(same_settings(term), "the terminal settings are restored")
    finally:
        term.close()


def to_report(term, model):
    wait_for("the notice", lambda: term.words_shown(NOTICE))
    term.keys("Enter")
    wait_for("the report", lambda: not term.words_shown(NOTICE) and model in term.screen())


def through_error_code_to_report(term, code):
    """Past the notice and the message with the probe's exit code, to the report."""
    says = f"Error code: {code}"
    wait_for("the notice", lambda: term.words_shown(NOTICE))
    term.keys("Enter")
    wait_for(f"the message '{says}'", lambda: term.words_shown(says))
    term.keys("Enter")
    wait_for("the report", lambda: not term.words_shown(says) and "Unknown" in term.screen())


def quit_with_ctrl_q(term):
    term.keys("C-q")
    check(term.status() == 0, "Ctrl+Q did not end the run with status 0")
    check(same_settings(term), "the terminal settings are restored")


MACMINI4_1 = [Value("Latest", "green"), N, Y, Y, N, Y]


class Depth(NamedTuple):
    """A terminal type and the kind of colour codes the report is drawn with
    there ("256", "basic"), or None for none: bold and underline instead."""
    term: str
    colours: Optional[str]


DEPTHS = {"colours-256": Depth(term="xterm-256color", colours="256"),
          "colours-8": Depth(term="screen", colours="basic"),
          "colours-none": Depth(term="vt100", colours=None)}


def colours_case(program, fixtures, artefacts, case):
    """The report in a terminal of 256 colours, of 8, and of none."""
    term_type, kind = DEPTHS[case].term, DEPTHS[case].colours
    model, values = "Macmini4,1", MACMINI4_1
    term = Terminal(artefacts, case)
    try:
        term.start(program, fixtures, model + "\\n", 0, term=term_type)
        to_report(term, model)

        def colours_right():
            check_report(term, model, values, depth="none" if kind is None else "colour")
            kinds = {fg[0] for line in term.screen(escapes=True).splitlines() for c, fg in parse_line(line) if fg}
            check(kinds == ({kind} if kind else set()), f"{term_type}: colour codes of kinds {kinds}")
        settled("every row in its final colours", colours_right)
        term.keep("report")
        quit_with_ctrl_q(term)
    finally:
        term.close()


def gone_case(program, fixtures, artefacts, case):
    """The terminal goes away without a hang-up reaching the program: it ends as
    for a hang-up instead of spinning on end of input."""
    term = Terminal(artefacts, case)
    try:
        term.start(program, fixtures, "MacPro1,1\\n", 0, setsid=True)
        to_report(term, "MacPro1,1")
        term.kill_server()
        path = os.path.join(term.dir, "status.tmp")
        wait_for("the program to end", lambda: os.path.exists(path) and term.read("status.tmp").strip(), timeout=5)
        got = int(term.read("status.tmp"))
        check(got == 129, f"exit status 129, not {got}")
    finally:
        term.close()


def typeahead_case(program, fixtures, artefacts, case):
    """A key typed while the probe runs does not dismiss the error box unseen."""
    term = Terminal(artefacts, case)
    try:
        term.start(program, fixtures, "", 3, {"FAKE_SYSCTL_MODE": "slow"})
        wait_for("the notice", lambda: term.words_shown(NOTICE))
        term.keys("Enter")
        wait_for("the notice to go", lambda: not term.words_shown(NOTICE))
        term.keys("Enter")  # typed ahead, while the probe still runs
        wait_for("the message 'Error code: 3'", lambda: term.words_shown("Error code: 3"))
        time.sleep(0.5)
        check(term.words_shown("Error code: 3"), "the error box went away by itself")
        term.keys("Escape")  # as Return and Space do
        wait_for("Escape to dismiss the message", lambda: not term.words_shown("Error code: 3"))
        quit_with_ctrl_q(term)
    finally:
        term.close()


class Killed(NamedTuple):
    signal: signal.Signals
    exit_status: int


KILLED = {"kill-INT": Killed(signal.SIGINT, exit_status=130), "kill-QUIT": Killed(signal.SIGQUIT, exit_status=131),
          "kill-ABRT": Killed(signal.SIGABRT, exit_status=134), "kill-SEGV": Killed(signal.SIGSEGV, exit_status=139)}


def killed_case(program, fixtures, artefacts, case):
    """A signal from outside: INT and QUIT end the run (130, 131); ABRT and SEGV
    take their default action. Each way, the terminal is restored and what the
    probe wrote to standard error, held while the drawing was up, is written out."""
    sig, want = KILLED[case].signal, KILLED[case].exit_status
    complaint = "sysctl: cannot stat /proc/sys/hw/model"
    term = Terminal(artefacts, case)
    try:
        tmpdir = os.path.join(term.dir, "tmp")
        os.mkdir(tmpdir)
        term.start(program, fixtures, complaint + "\\n", 0, {"FAKE_SYSCTL_MODE": "stderr-only", "TMPDIR": tmpdir})
        wait_for("the notice", lambda: term.words_shown(NOTICE))
        term.keys("Enter")
        # The probe has run once the model label no longer reads "Unknown".
        wait_for("the report", lambda: not term.words_shown(NOTICE) and term.screen().count("Unknown") == 6)
        check(complaint not in term.screen(), "the complaint was written over the drawing")
        os.kill(term.pid(), sig)
        got = term.status()
        check(ended_as_signal_implies(program, want - 128, got, term.read("stderr")),
              f"{sig.name}: exit status {got}, not {want} (nor a sanitizer's report): "
              f"{term.read('stderr')[-300:]!r}")
        check(same_settings(term), "the terminal settings are restored")
        check(complaint in term.read("stderr"), f"standard error lost the complaint: {term.read('stderr')!r}")
        check(term.display("#{cursor_flag}") == "1", "the cursor is left hidden")
        check(term.display("#{alternate_on}") == "0", "the alternate screen is left on")
        check(os.listdir(tmpdir) == [], f"the file that held standard error is left: {os.listdir(tmpdir)}")
    finally:
        term.close()


def dumb_case(program, fixtures, artefacts, case):
    """A terminal that cannot place its cursor is refused, as an unknown one is."""
    term = Terminal(artefacts, case)
    try:
        term.start(program, fixtures, "MacPro1,1\\n", 0, term="dumb")
        got = term.status()
        check(got == 1, f"exit status 1, not {got}")
        check("cannot place its cursor" in term.read("stderr"), f"standard error says {term.read('stderr')!r}")
        check(same_settings(term), "the terminal settings are restored")
    finally:
        term.close()


def small_case(program, fixtures, artefacts, case):
    """A terminal too small for the notice: it says a message is waiting, a key
    does not dismiss the unseen message, and the message shows whole once the
    terminal is large enough."""
    term = Terminal(artefacts, case)
    try:
        term.start(program, fixtures, "MacPro1,1\\n", 0, size=(20, 6))
        wait_for("the too-small notice", lambda: term.words_shown("A message is waiting"))
        check("Redodiraduv" not in term.screen(), "a cut message box is drawn")
        term.keep("too-small")
        term.keys("Enter")
        time.sleep(0.3)
        term.resize(100, 30)
        wait_for("the whole notice", lambda: term.words_shown(NOTICE))
        to_report(term, "MacPro1,1")
        quit_with_ctrl_q(term)
    finally:
        term.close()


def columns(text):
    return sum(2 if unicodedata.east_asian_width(c) in "FW" else 1 for c in text)


def wide_case(program, fixtures, artefacts, case):
    """Double-width characters in the model label: shown whole where the window
    has room, and nothing drawn past the window's border."""
    wide = "\uff2d\uff41\uff43\uff30\uff52\uff4f\uff15\uff0c\uff11\uff38\uff39\uff3a\uff37"
    term = Terminal(artefacts, case)
    try:
        # The fake prints its output with printf %b: the bytes as octal escapes.
        term.start(program, fixtures, "".join(f"\\0{b:03o}" for b in (wide + "\n").encode()), 0)
        to_report(term, wide)
        lines = term.screen().splitlines()
        borders = {columns(line[:line.rfind("│")]) for line in lines if line.count("│") >= 2}
        check(len(borders) == 1, f"the right border is not in one column: {sorted(borders)}")
        term.keep("wide")
        quit_with_ctrl_q(term)
    finally:
        term.close()


def access_key_case(program, fixtures, artefacts, case):
    """In an open menu, an entry's access key chooses it: File, then q, quits."""
    term = Terminal(artefacts, case)
    try:
        term.start(program, fixtures, "MacPro1,1\\n", 0)
        to_report(term, "MacPro1,1")
        term.keys("F10")
        wait_for("the File menu", lambda: "Ctrl+Q" in term.screen())
        term.keys("q")
        check(term.status() == 0, "q in the open File menu did not quit")
    finally:
        term.close()


# Disabled menu entries (all of Edit's) look unlike an enabled one (File's
# Quit), selected or not: on a terminal that dims them, and on one that has no
# dim (vt100), where they are underlined as curses' own menus draw entries
# that cannot be chosen.
DISABLED_LOOKS = {"disabled-dim": "xterm-256color", "disabled-no-dim": "vt100"}


def entry_look(term, text, key):
    """How the letters of the open menu's entry `text` are drawn, its access
    key aside: a set of (bold, underlined, dim, reversed), or None if it is
    not shown."""
    for line in term.screen(escapes=True).splitlines():
        cells = parse_line(line, with_attributes=True)
        at = "".join(x.c for x in cells).find(f"│ {text} ")
        if at >= 0:
            span = cells[at + 2:at + 2 + len(text)]
            return {(x.bold, x.under, x.dim, x.reverse) for i, x in enumerate(span) if i != text.index(key)}
    return None


def disabled_look_case(program, fixtures, artefacts, case):
    term = Terminal(artefacts, case)
    try:
        term.start(program, fixtures, "MacPro1,1\\n", 0, term=DISABLED_LOOKS[case])
        to_report(term, "MacPro1,1")
        term.keys("M-f")  # F10 as tmux sends it is not vt100's
        wait_for("the File menu", lambda: entry_look(term, "Quit", "Q") is not None)
        enabled = {}

        def quit_selected():
            enabled["selected"] = entry_look(term, "Quit", "Q")
            check(enabled["selected"] == {(False, False, False, True)},
                  f"the enabled, selected Quit is drawn {enabled['selected']}, not reversed alone")
        settled("Quit, enabled and selected", quit_selected)
        term.keys("Right")
        wait_for("the Edit menu", lambda: entry_look(term, "Undo", "U") is not None)
        term.keys("Down")

        def edit_disabled():
            selected = entry_look(term, "Cut", "t")
            check(selected is not None and len(selected) == 1 and selected != enabled["selected"]
                  and all(reverse for *_, reverse in selected),
                  f"the disabled, selected Cut is drawn {selected}, as the enabled, selected Quit is")
            plain = {(False, False, False, False)}
            for entry in EDIT_MENU:
                if entry.text != "Cut":
                    look = entry_look(term, entry.text, entry.access_key)
                    check(look is not None and len(look) == 1 and look != plain,
                          f"the disabled {entry.text} is drawn {look}, as an enabled entry is")
        settled("the Edit menu's disabled entries", edit_disabled)
        term.keep("disabled")
        term.keys("Escape")
        quit_with_ctrl_q(term)
    finally:
        term.close()


# TMPDIR as a path in the case's own folder: a folder that is not there, and
# a regular file by the folder's name, in which nobody can make a file, root
# included (write permissions do not stop root; macOS has no /proc).
TMPDIRS = {"tmpdir-missing": "missing/folder", "tmpdir-unwritable": "file"}


def tmpdir_case(program, fixtures, artefacts, case):
    """TMPDIR names a folder that is missing or cannot be written: standard
    error is held in the system's temporary folder instead, kept off the
    drawing, and written out whole afterwards; nothing is said to be lost.
    The complaint is longer than a pipe holds (the run passes on its first
    64 KiB), so only a file holds all that is passed on."""
    head = "sysctl: cannot stat /proc/sys/hw/model "
    complaint = head + "x" * 70000
    term = Terminal(artefacts, case)
    try:
        tmpdir = os.path.join(term.dir, TMPDIRS[case])
        if TMPDIRS[case] == "file":
            with open(tmpdir, "w"):
                pass
        term.start(program, fixtures, complaint + "\\n", 0, {"FAKE_SYSCTL_MODE": "stderr-only", "TMPDIR": tmpdir})
        wait_for("the notice", lambda: term.words_shown(NOTICE))
        term.keys("Enter")
        wait_for("the report", lambda: not term.words_shown(NOTICE) and term.screen().count("Unknown") == 6)
        check(head not in term.screen(), "the complaint was written over the drawing")
        quit_with_ctrl_q(term)
        error = term.read("stderr")
        check(error.startswith(head + "x" * 60000), f"standard error lost the complaint: {error[:100]!r}")
        check("lost" not in error, f"standard error says something was lost: {error[-200:]!r}")
        if TMPDIRS[case] == "file":
            check(os.path.isfile(tmpdir) and os.path.getsize(tmpdir) == 0, "the file named as TMPDIR was written")
    finally:
        term.close()


# Exported sizes that must not fix the drawn one, and the terminal sizes tried
# after, each short one from a window drawn whole: exactly the window's, one
# column short, one row short.
class Exported(NamedTuple):
    """The COLUMNS and LINES exported."""
    columns: str
    lines: str


class Step(NamedTuple):
    """A terminal size in cells, and whether the window fits it."""
    size: tuple
    fits: bool


EXPORTED = {"size-exported-small": Exported(columns="40", lines="10"),
            "size-exported-large": Exported(columns="300", lines="100")}
STEPS = [Step(WINDOW, fits=True), Step((WINDOW[0] - 1, WINDOW[1]), fits=False), Step(WINDOW, fits=True),
         Step((WINDOW[0], WINDOW[1] - 1), fits=False), Step((100, 30), fits=True)]


def size_case(program, fixtures, artefacts, case):
    """The drawn size is the terminal's own and follows it, whatever COLUMNS and
    LINES say: in a terminal exactly the window's size the window shows whole,
    one column or one row less shows the too-small notice with the size needed.
    With no locale set at all, the text is still UTF-8: a line end in the
    model shows as "↵" and a label too long for its room ends in "…"."""
    columns_set, lines_set = EXPORTED[case].columns, EXPORTED[case].lines
    model = "MacBookPro11,1"
    shown = model + "\u21b5and a tail too\u2026"  # what the label has room for
    term = Terminal(artefacts, case)
    try:
        term.start(program, fixtures, model + "\\nand a tail too long for the label\\n", 0,
                   {"COLUMNS": columns_set, "LINES": lines_set, "LANG": "", "LC_ALL": "", "LC_CTYPE": ""})
        to_report(term, model)
        settled("the window at 100 x 30", lambda: check_window(term, shown, [U] * 6))
        for (width, height), fits in STEPS:
            term.resize(width, height)
            if fits:
                settled(f"the window at {width} x {height}",
                        lambda: check_window(term, shown, [U] * 6, size=(width, height)))
            else:
                need = f"make it at least {WINDOW[0]} x {WINDOW[1]}"
                wait_for(f"the notice at {width} x {height}", lambda: term.words_shown(need))
                check("Redodiraduv" not in term.screen(), f"a cut window is drawn at {width} x {height}")
        quit_with_ctrl_q(term)
    finally:
        term.close()


def signals_case(program, fixtures, artefacts, case):
    """Every signal whose default action ends the process, sent at the notice and
    while the probe hangs: the run ends with 128 + N, nothing of the probe is
    left, and the terminal's settings (stty -g, read by a plain sh in the same
    terminal) are as before. Then signals the program was started with ignored
    stay ignored. (Each run has a tmux server of its own: starting one takes
    milliseconds, and no run can see another's screen.)"""
    failures = []
    for name in REQUEST_SIGNALS + CRASH_SIGNALS:
        number = getattr(signal, "SIG" + name)
        for moment in ("notice", "probe"):
            term = Terminal(artefacts, f"{case}-{name}-{moment}")
            group_file = os.path.join(term.dir, "group")
            try:
                term.start(program, fixtures, "MacPro1,1\\n", 0,
                           {"FAKE_SYSCTL_MODE": "hang", "FAKE_SYSCTL_GROUP": group_file})
                wait_for("the notice", lambda: term.words_shown(NOTICE))
                if moment == "probe":
                    term.keys("Enter")
                    wait_for("the probe to start", lambda: os.path.exists(group_file))
                os.kill(term.pid(), number)
                got = term.status(timeout=5)
                print(f"SIG{name} at the {moment}: status {got}")
                if not ended_as_signal_implies(program, number, got, term.read("stderr")):
                    failures.append(f"SIG{name} at the {moment}: status {got}, not {128 + number} "
                                        "(nor a sanitizer's report)")
                if not same_settings(term):
                    failures.append(f"SIG{name} at the {moment}: the terminal's settings are not restored")
                if moment == "probe":
                    with open(group_file) as f:
                        group = int(f.read())
                    if not probe_group_ends(group):
                        failures.append(f"SIG{name} at the probe: the probe's group runs on")
            except Failed as e:
                failures.append(f"SIG{name} at the {moment}: {e}")
            finally:
                term.close()
    ignored = ["HUP", "USR1", "PIPE", "ALRM"]
    term = Terminal(artefacts, case + "-ignored")
    try:
        term.start(program, fixtures, "MacPro1,1\\n", 0, before_exec='trap "" ' + " ".join(ignored))
        to_report(term, "MacPro1,1")
        for name in ignored:
            os.kill(term.pid(), getattr(signal, "SIG" + name))
        time.sleep(0.5)
        if os.path.exists(os.path.join(term.dir, "status")) or "MacPro1,1" not in term.screen():
            failures.append(f"SIG{'/'.join(ignored)}, ignored at start, ended the run")
        else:
            quit_with_ctrl_q(term)
    finally:
        term.close()
    check(not failures, "; ".join(failures))


class Closed(NamedTuple):
    """The redirections that close the descriptors, and the exit status then."""
    redirect: str
    exit_status: int


CLOSED = {"stderr": Closed("2>&-", exit_status=0), "stdout": Closed(">&-", exit_status=1),
          "stdin": Closed("<&-", exit_status=1), "all three": Closed("<&- >&- 2>&-", exit_status=1)}


def closed_descriptors_case(program, fixtures, artefacts, case):
    """Started with standard input, output or error closed, with a probe that
    complains on standard error. Without standard error the window is drawn
    and works as ever (the complaint goes nowhere); without standard input or
    output there is no terminal to draw on, and the run says so where it can
    and ends with 1. Each way, the terminal is as it was."""
    complaint = "sysctl: cannot stat /proc/sys/hw/model"
    failures = []
    for what, (redirect, want) in CLOSED.items():
        term = Terminal(artefacts, f"{case}-{what.replace(' ', '-')}")
        try:
            term.start(program, fixtures, complaint + "\\n", 3, {"FAKE_SYSCTL_MODE": "stderr-only"},
                       redirect=redirect)
            if want == 0:
                through_error_code_to_report(term, 3)
                check(complaint not in term.screen(), "the complaint was written over the drawing")
                term.keys("C-q")
            got = term.status()
            said = term.read("stderr")
            print(f"{what} closed: status {got}; standard error: {said.strip()!r}")
            if got != want:
                failures.append(f"{what} closed: status {got}, not {want}")
            if want and "2>&-" not in redirect and "not a terminal" not in said:
                failures.append(f"{what} closed: standard error does not say why: {said!r}")
            if not same_settings(term):
                failures.append(f"{what} closed: the terminal's settings are not restored")
        except Failed as e:
            failures.append(f"{what} closed: {e}")
        finally:
            term.close()
    check(not failures, "; ".join(failures))


def stderr_unread_case(program, fixtures, artefacts, case):
    """Standard error a pipe that nobody reads, and a probe that writes 1 MiB
    to its standard error: the run goes on, and once the terminal is restored,
    writing out what was held does not hold up the end of the run."""
    term = Terminal(artefacts, case)
    try:
        fifo = os.path.join(term.dir, "fifo")
        os.mkfifo(fifo)
        term.start(program, fixtures, "", 3, {"FAKE_SYSCTL_MODE": "stderr-flood"}, stderr_to_file=False,
                   before_exec=f"sleep 60 < {fifo} &", redirect=f"2> {fifo}")
        through_error_code_to_report(term, 3)
        term.keys("C-q")
        check(term.status(timeout=5) == 0, "Ctrl+Q did not end the run with status 0")
        check(same_settings(term), "the terminal settings are restored")
    finally:
        term.close()


# What the program alone is started with (set by the shell just before it
# becomes the program): the preloaded library and what it reads, which the
# pane's own shell and tools must not load.
PROGRAM_ONLY = ("LD_PRELOAD", "RAISE_AT_CALL", "RAISE_SIGNAL")


class TerminalFace:
    """The terminal as a face for the process cases (process_cases.py)."""
    name = "terminal"
    signals_case = staticmethod(signals_case)
    closed_descriptors_case = staticmethod(closed_descriptors_case)
    stderr_unread_case = staticmethod(stderr_unread_case)
    tostop_case = staticmethod(tostop_case)

    def __init__(self, program, fixtures, artefacts, case):
        self.program, self.fixtures, self.artefacts, self.case = program, fixtures, artefacts, case
        self.runs = 0

    def start(self, output, extra_env):
        self.runs += 1
        term = Terminal(self.artefacts, f"{self.case}-{self.runs}")
        exports = " ".join(f"{k}={v}" for k, v in extra_env.items() if k in PROGRAM_ONLY)  # no quotes: inside sh -c '...'
        term.start(self.program, self.fixtures, output, 0,
                   {k: v for k, v in extra_env.items() if k not in PROGRAM_ONLY},
                   before_exec=f"export {exports}" if exports else "")
        return term

    def pid(self, term):
        return term.pid()

    def notice(self, term):
        wait_for("the notice", lambda: term.words_shown(NOTICE))

    def dismiss(self, term):
        term.keys("Enter")

    def report(self, term, model):
        wait_for("the report", lambda: not term.words_shown(NOTICE) and model in term.screen())

    def open_menu(self, term):
        term.keys("F10")
        wait_for("the File menu", lambda: "Ctrl+Q" in term.screen())

    def quit(self, term):
        term.keys("C-q")

    def ended(self, term):
        return term.status(timeout=5), None, term.read("stderr")

    def left_changed(self, term):
        changed = [] if same_settings(term) else ["the terminal's modes are changed (stty -g)"]
        if term.display("#{alternate_on}") != "0":
            changed.append("the alternate screen is left on")
        if term.display("#{cursor_flag}") != "1":
            changed.append("the cursor is left hidden")
        return changed

    def close(self, term):
        term.close()


# Every case by name, with the function that runs it: CTest makes one test of
# each. The process cases are those of process_cases.py, run in the terminal.
CASE_RUNNERS = {**{name: run_case for name in CASES},
                "ctrl-c-probe": ctrl_c_probe_case, "ctrl-c-probe-setsid": ctrl_c_probe_case,
                **{name: colours_case for name in DEPTHS}, "gone": gone_case, "typeahead": typeahead_case,
                **{name: killed_case for name in KILLED}, "dumb": dumb_case, "small": small_case, "wide": wide_case,
                "access-key": access_key_case, **{name: tmpdir_case for name in TMPDIRS},
                **{name: disabled_look_case for name in DISABLED_LOOKS},
                **{name: size_case for name in EXPORTED},
                **{name: (lambda program, fixtures, artefacts, case: PROCESS_CASES[case].run(
                    TerminalFace(program, fixtures, artefacts, case), program, fixtures, artefacts, case))
                   for name in process_cases_for("terminal")}}


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(CASE_RUNNERS))
        return 0
    # Ended from outside (CTest's timeout): the case's own clean-up still runs.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    program, fixtures, artefacts, case = sys.argv[1:5]
    if case not in CASE_RUNNERS:
        print(f"no case {case!r}; the cases are: {', '.join(CASE_RUNNERS)}")
        return 1
    os.makedirs(artefacts, exist_ok=True)
    missing = [] if shutil.which("tmux") else ["tmux"]
    runner = CASE_RUNNERS[case]
    return report(case, lambda: runner(program, fixtures, artefacts, case), missing)


if __name__ == "__main__":
    sys.exit(main())
