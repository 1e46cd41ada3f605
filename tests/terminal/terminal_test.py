#!/usr/bin/env python3
"""Drives the built program in a terminal under tmux, as a user would.

With DISPLAY unset and the fake sysctl first on PATH, the program draws its
window in the terminal. Each case starts a private tmux server, reads the
screen with capture-pane (with -e, so the colours can be checked), types keys
with send-keys, and checks the exit status and that the terminal settings
(stty -a) are the same after the program as before it.

Usage: terminal_test.py PROGRAM FIXTURES ARTEFACTS CASE
Exit status: 0 passed, 1 failed, 77 skipped (tmux is missing and CI is not set).
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from script_case import check, report, wait_for  # noqa: E402

CAPTIONS = ["System", "CPU", "Memory", "Disk", "Video", "Wireless"]
NOTICE = "This is a development release, version " + os.environ.get("PROJECT_VERSION", "")
Y, N, U = ("Yes", "green"), ("No", "red"), ("Unknown", "red")

# case -> (probe output, probe status, model label, six values as (text, colour), message after the notice, way out, status)
CASES = {
    "F10-quit": ("Macmini7,1\n", 0, "Macmini7,1", [("Latest", "green"), N, Y, N, N, Y], None, "menu", 0),
    "ctrl-q": ("MacPro1,1\n", 0, "MacPro1,1", [("10.7.5", "green"), Y, Y, Y, Y, Y], None, "ctrl-q", 0),
    "ctrl-c": ("MacBookAir7,2\n", 0, "MacBookAir7,2", [("Latest", "red"), N, N, Y, N, Y], None, "ctrl-c", 130),
    "failure": ("", 3, "Unknown", [U] * 6, "Error code: 3", "ctrl-q", 0),
    "sigterm": ("Macmini5,2\n", 0, "Macmini5,2", [U] * 6, None, "sigterm", 143),
}




SGR = re.compile(r"\x1b\[([0-9;]*)m")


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


def parse_line(line):
    """The characters of one captured line, each with its foreground colour."""
    cells, fg, pos = [], None, 0
    for m in SGR.finditer(line):
        cells += [(c, fg) for c in line[pos:m.start()]]
        pos = m.end()
        params = [int(p) if p else 0 for p in m.group(1).split(";")] if m.group(1) else [0]
        i = 0
        while i < len(params):
            p = params[i]
            if p in (0, 39):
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
    cells += [(c, fg) for c in line[pos:]]
    return cells


class Terminal:
    """A private tmux server with one 100 x 30 pane."""

    def __init__(self, artefacts, case):
        self.socket = f"redodiraduv-{os.getpid()}-{case}"
        self.dir = tempfile.mkdtemp(prefix="terminal-test-")
        self.artefacts, self.case = artefacts, case

    def start(self, program, fixtures, output, status, extra_env=None, stty=None, stderr_to_file=True):
        d = self.dir
        setup = f"stty {stty}\n" if stty else ""
        stderr = f" 2> {d}/stderr" if stderr_to_file else ""
        with open(os.path.join(d, "run.sh"), "w") as f:
            # The pane's shell has no job control, so Ctrl+C reaches it too: it
            # catches SIGINT (a handler, which the program does not inherit) and
            # goes on to record the program's status, as an interactive shell would.
            f.write(f"""trap : INT
{setup}stty -a > {d}/stty-before
sh -c 'echo $$ > {d}/pid; exec "$0"' {shlex.quote(program)}{stderr}
echo $? > {d}/status.tmp
stty -a > {d}/stty-after
mv {d}/status.tmp {d}/status
sleep 30
""")
        env = dict(os.environ, PATH=f"{fixtures}:{os.environ['PATH']}",
                   FAKE_SYSCTL_OUTPUT=output, FAKE_SYSCTL_STATUS=str(status), **(extra_env or {}))
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        # -f /dev/null: none of the user's tmux settings; the pane inherits this environment.
        subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "30",
                        "sh", os.path.join(d, "run.sh")], check=True, env=env)

    def keys(self, *keys):
        subprocess.run(["tmux", "-L", self.socket, "send-keys", *keys], check=True)

    def screen(self, escapes=False):
        args = ["tmux", "-L", self.socket, "capture-pane", "-p"] + (["-e"] if escapes else [])
        return subprocess.run(args, capture_output=True, text=True, check=True).stdout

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
            f.write(self.screen(escapes=True))

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
        shutil.rmtree(self.dir, ignore_errors=True)


def check_report(term, model, values):
    lines = term.screen(escapes=True).splitlines()
    plain = ["".join(c for c, _ in parse_line(line)) for line in lines]
    check(any(model in p for p in plain), f"the model label shows {model!r}")
    for caption, (text, colour) in zip(CAPTIONS, values):
        row = next((i for i, p in enumerate(plain) if re.search(rf"│\s+{caption}\s", p)), None)
        check(row is not None, f"a row for {caption}")
        cells = parse_line(lines[row])
        rest = "".join(c for c, _ in cells)
        at = rest.find(text, rest.find(caption) + len(caption))
        check(at >= 0, f"{caption} reads {text!r}: {plain[row]!r}")
        shown = {colour_name(fg) for c, fg in cells[at:at + len(text)]}
        check(shown == {colour}, f"{caption} {text!r} is {colour}, not {shown}")
        caption_at = rest.find(caption)
        caption_colour = {colour_name(fg) for c, fg in cells[caption_at:caption_at + len(caption)]}
        check(caption_colour == {"black"}, f"the caption {caption} is black, not {caption_colour}")


def run_case(program, fixtures, artefacts, case):
    output, status, model, values, failure, way_out, want_status = CASES[case]
    term = Terminal(artefacts, case)
    try:
        term.start(program, fixtures, output, status)
        wait_for("the notice", lambda: term.words_shown(NOTICE))
        check(term.words_shown("Redodiraduv"), "the window's title")
        term.keep("notice")
        term.keys("Enter")
        if failure:
            wait_for(f"the message {failure!r}", lambda: term.words_shown(failure))
            term.keys("Space")
            wait_for("the message to go", lambda: not term.words_shown(failure))
        wait_for("the report", lambda: not term.words_shown(NOTICE) and model in term.screen())
        check_report(term, model, values)
        term.keep("report")
        if way_out == "menu":
            term.keys("F10")
            wait_for("the File menu", lambda: "Ctrl+Q" in term.screen())
            term.keep("menu")
            term.keys("Enter")
        elif way_out == "ctrl-q":
            term.keys("C-q")
        elif way_out == "ctrl-c":
            term.keys("C-c")
        elif way_out == "sigterm":
            os.kill(term.pid(), 15)
        got = term.status()
        check(got == want_status, f"exit status {want_status}, not {got}")
        check(term.read("stty-before") == term.read("stty-after"), "the terminal settings are restored")
    finally:
        term.close()


def group_running(group):
    """The processes of a process group that have not ended (from /proc)."""
    found = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == group and fields[0] != "Z":
            found.append(int(entry))
    return found


def tostop_case(program, fixtures, artefacts, case):
    """A terminal with `stty tostop`: the probe's complaint on standard error does
    not stop it, its real exit code is shown, and the complaint reaches the
    terminal once the program has restored it."""
    complaint = "sysctl: cannot stat /proc/sys/hw/model"
    term = Terminal(artefacts, case)
    try:
        term.start(program, fixtures, complaint + "\\n", 3, {"FAKE_SYSCTL_MODE": "stderr-only"}, stty="tostop",
                   stderr_to_file=False)
        wait_for("the notice", lambda: term.words_shown(NOTICE))
        term.keys("Enter")
        wait_for("the message 'Error code: 3'", lambda: term.words_shown("Error code: 3"))
        term.keys("Enter")
        wait_for("the report", lambda: not term.words_shown("Error code: 3") and "Unknown" in term.screen())
        check(complaint not in term.screen(), "the complaint was written over the drawing")
        term.keys("C-q")
        check(term.status() == 0, "Ctrl+Q ended the run with another status")
        check(term.read("stty-before") == term.read("stty-after"), "the terminal settings are restored")
        check("tostop" in term.read("stty-after").split(), "the terminal had no tostop")
        wait_for("the complaint on the terminal", lambda: complaint in term.screen(), timeout=2)
    finally:
        term.close()


def ctrl_c_probe_case(program, fixtures, artefacts, case):
    """Ctrl+C while the probe hangs: the run ends at once with 130, nothing of the
    probe is left, and the terminal is as it was."""
    term = Terminal(artefacts, case)
    group_file = os.path.join(term.dir, "group")
    try:
        term.start(program, fixtures, "MacPro1,1\\n", 0, {"FAKE_SYSCTL_MODE": "hang", "FAKE_SYSCTL_GROUP": group_file})
        wait_for("the notice", lambda: term.words_shown(NOTICE))
        term.keys("Enter")
        wait_for("the probe to start", lambda: os.path.exists(group_file))
        term.keys("C-c")
        got = term.status(timeout=2)
        check(got == 130, f"exit status 130, not {got}")
        with open(group_file) as f:
            group = int(f.read())
        wait_for("the probe's group to end", lambda: not group_running(group), timeout=2)
        check(term.read("stty-before") == term.read("stty-after"), "the terminal settings are restored")
    finally:
        term.close()


def main():
    program, fixtures, artefacts, case = sys.argv[1:5]
    os.makedirs(artefacts, exist_ok=True)
    missing = [] if shutil.which("tmux") else ["tmux"]
    runner = {"tostop": tostop_case, "ctrl-c-probe": ctrl_c_probe_case}.get(case, run_case)
    return report(case, lambda: runner(program, fixtures, artefacts, case), missing)


if __name__ == "__main__":
    sys.exit(main())
