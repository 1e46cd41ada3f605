#!/usr/bin/env python3
"""Runs the built program on a Mac that runs Linux, faked: the firmware's DMI
files (/sys/class/dmi/id/sys_vendor and product_name) are what a tmpfs over
/sys/class holds in a private mount namespace (unshare -m), and the probe is
the fake sysctl failing as Linux's does, answering, or not on PATH at all.

Every case of the table runs in the face given: "headless" (the whole program
on the recording screen, its record and standard error read), "window" (the
real window under Xvfb, through window_test.py's checks) or "terminal" (the
terminal screen under tmux, through terminal_test.py's checks).

Mount namespaces need root. Where they are refused, the run is skipped with
the reason, and under CI it fails.

Usage: firmware_test.py FACE PROGRAM FIXTURES ARTEFACTS
       firmware_test.py --list    (the faces, one a line; none but on Linux)
Exit status: 0 passed, 1 failed, 77 skipped.
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
from typing import NamedTuple

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "window"))
sys.path.insert(0, os.path.join(HERE, "..", "terminal"))
from script_case import Failed, check, report  # noqa: E402

COMPLAINT = "sysctl: cannot stat /proc/sys/hw/model: No such file or directory"
APPLE, OLD_APPLE = "Apple Inc.\n", "Apple Computer, Inc.\n"
FIFO = object()  # product_name is a FIFO with no writer


class Probe(NamedTuple):
    status: int = 0
    output: str = ""   # what the fake sysctl prints, as printf %b escapes
    on_path: bool = True


def fails(status):
    """sysctl as on Linux: the complaint on standard error, a non-zero status."""
    return Probe(status=status, output=COMPLAINT + "\\n")


ANSWERS = Probe(status=0, output="MacBookAir7,2\\n")
NO_SYSCTL = Probe(status=127, on_path=False)


class Value(NamedTuple):
    """A value label as shown: its text, and whether it is green (else red)."""
    text: str
    green: bool


class Case(NamedTuple):
    name: str
    vendor: str
    product: object   # product_name's text, or FIFO
    probe: Probe
    model: str        # the model label
    values: list      # the six value labels
    messages: list    # the message boxes after the notice


Y, N, U = Value("Yes", green=True), Value("No", green=False), Value("Unknown", green=False)
MACMINI6_2 = [Value("Latest", green=True), N, Y, Y, N, Y]
MACBOOKAIR7_2 = [Value("Latest", green=False), N, N, Y, N, Y]
CASES = [
    Case("apple-listed", vendor=APPLE, product="Macmini6,2\n", probe=fails(1),
         model="Macmini6,2", values=MACMINI6_2, messages=[]),
    Case("apple-computer-old", vendor=OLD_APPLE, product="MacBook2,1\n", probe=fails(255),
         model="MacBook2,1", values=[Value("10.7.5", green=False), N, Y, Y, N, Y], messages=[]),
    # A Core Duo MacBook, which runs only 32-bit Linux.
    Case("apple-computer-core-duo", vendor=OLD_APPLE, product="MacBook1,1\n", probe=fails(1),
         model="MacBook1,1", values=[Value("10.6.8", green=False), N, Y, Y, N, Y], messages=[]),
    Case("apple-no-sysctl", vendor=APPLE, product="MacPro1,1\n", probe=NO_SYSCTL,
         model="MacPro1,1", values=[Value("10.7.5", green=True)] + [Y] * 5, messages=[]),
    Case("apple-unlisted", vendor=APPLE, product="Macmini5,2\n", probe=fails(1),
         model="Macmini5,2", values=[U] * 6, messages=[]),
    Case("sysctl-answers", vendor=APPLE, product="MacPro1,1\n", probe=ANSWERS,
         model="MacBookAir7,2", values=MACBOOKAIR7_2, messages=[]),
    Case("apple-empty-name", vendor=APPLE, product="\n", probe=fails(1),
         model="Unknown", values=[U] * 6, messages=["Error code: 1"]),
    Case("other-vendor", vendor="LENOVO\n", product="MacPro1,1\n", probe=fails(1),
         model="Unknown", values=[U] * 6, messages=["Error code: 1"]),
    Case("name-with-blanks", vendor=APPLE, product="MacBookAir7,2  \n\n", probe=fails(1),
         model="MacBookAir7,2", values=MACBOOKAIR7_2, messages=[]),
    # Not a file the firmware would give: counts as absent, and never blocks.
    Case("name-not-a-file", vendor=APPLE, product=FIFO, probe=fails(1),
         model="Unknown", values=[U] * 6, messages=["Error code: 1"]),
    Case("name-too-long", vendor=APPLE, product="MacPro1,1" + " " * 300 + "\n", probe=fails(1),
         model="Unknown", values=[U] * 6, messages=["Error code: 1"]),
]


def namespace_refused():
    """Why a private mount namespace with a tmpfs over /sys/class cannot be
    had here, or None."""
    if not shutil.which("unshare"):
        return "unshare (util-linux)"
    if os.geteuid() != 0:
        return "root, for a private mount namespace (unshare -m) with a tmpfs over /sys/class"
    r = subprocess.run(["unshare", "-m", "--propagation", "private", "sh", "-c",
                        "mount -t tmpfs firmware /sys/class"], capture_output=True, text=True)
    if r.returncode != 0:
        return f"a private mount namespace: unshare -m with a tmpfs over /sys/class is refused here ({r.stderr.strip()})"
    return None


class FakedFirmware:
    """A launcher that runs the program in a mount namespace of its own, whose
    /sys/class holds only dmi/id with the case's two files. Each step execs
    the next, so the launcher's process is the program's."""

    def __init__(self, case, program):
        self.dir = tempfile.mkdtemp(prefix="firmware-test-")
        ids = os.path.join(self.dir, "id")
        os.mkdir(ids)
        with open(os.path.join(ids, "sys_vendor"), "w") as f:
            f.write(case.vendor)
        if case.product is FIFO:
            os.mkfifo(os.path.join(ids, "product_name"))
        else:
            with open(os.path.join(ids, "product_name"), "w") as f:
                f.write(case.product)
        # With no sysctl on PATH: none of PATH's folders that hold one.
        path = "" if case.probe.on_path else ":".join(
            d for d in os.environ["PATH"].split(":") if d and not os.path.exists(os.path.join(d, "sysctl")))
        inside = ('mount -t tmpfs firmware /sys/class && mkdir /sys/class/dmi && cp -a "$1" /sys/class/dmi/id '
                  '|| exit 70\n[ -n "$2" ] && PATH=$2 && export PATH\nexec "$3"')
        self.launcher = os.path.join(self.dir, "launch")
        with open(self.launcher, "w") as f:
            f.write("#!/bin/sh\nexec unshare -m --propagation private /bin/sh -c "
                    f"{shlex.quote(inside)} launch {shlex.quote(ids)} {shlex.quote(path)} {shlex.quote(program)}\n")
        os.chmod(self.launcher, 0o755)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.dir, ignore_errors=True)


def probe_env(case):
    """The fake sysctl's settings; the complaint goes to standard error."""
    return {"FAKE_SYSCTL_OUTPUT": case.probe.output, "FAKE_SYSCTL_STATUS": str(case.probe.status),
            "FAKE_SYSCTL_MODE": "stderr-only" if case.probe.status else ""}


def final_labels(record):
    """Each label's last text and colour, from the headless screen's record."""
    labels = {}
    for line in record:
        if m := re.fullmatch(r'label (Label\d+) "(.*)" (#[0-9A-F]{6}) at .*', line):
            labels[m[1]] = [m[2], m[3]]
        elif m := re.fullmatch(r'text (Label\d+) "(.*)"', line):
            labels[m[1]][0] = m[2]
        elif m := re.fullmatch(r"color (Label\d+) (#[0-9A-F]{6})", line):
            labels[m[1]][1] = m[2]
    return labels


def headless(case, program, fixtures, artefacts):
    """The whole run on the recording screen: messages, labels and colours as
    recorded; the probe's complaint reaches standard error only where the
    error code is shown."""
    with FakedFirmware(case, program) as firmware:
        env = dict(os.environ, PATH=fixtures + ":" + os.environ["PATH"], **probe_env(case))
        try:
            r = subprocess.run([firmware.launcher], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                               text=True, timeout=10)
        except subprocess.TimeoutExpired:
            raise Failed("the run did not end within 10 s")
    check(r.returncode == 0, f"the run ended with status {r.returncode}: {r.stderr!r}")
    record = r.stdout.splitlines()
    messages = [m[1] for m in map(lambda l: re.fullmatch(r'message "(.*)" over .*', l), record) if m]
    check(messages[1:] == case.messages, f"messages after the notice: {messages[1:]}, expected {case.messages}")
    labels = final_labels(record)
    check(labels.get("Label13") == [case.model, "#000000"], f"the model label is {labels.get('Label13')}")
    for i, (text, green) in enumerate(case.values):
        want = [text, "#008000" if green else "#FF0000"]
        check(labels.get(f"Label{i + 7}") == want, f"Label{i + 7} is {labels.get(f'Label{i + 7}')}, expected {want}")
    complained = COMPLAINT in r.stderr or "not found" in r.stderr
    check(complained == bool(case.messages),
          f"standard error {'lacks' if case.messages else 'holds'} the probe's complaint: {r.stderr!r}")


class WithEnv:
    """Variables set in our environment, which the harnesses hand on to the program."""

    def __init__(self, values):
        self.values, self.old = values, {}

    def __enter__(self):
        for k, v in self.values.items():
            self.old[k] = os.environ.get(k)
            os.environ[k] = v

    def __exit__(self, *exc):
        for k, v in self.old.items():
            if v is None:
                os.environ.pop(k, None)
            else:
                os.environ[k] = v


def window(case, program, fixtures, artefacts):
    """The real window: notice, the case's messages, the labels as a screen
    reader reads them, each value's colour in a screenshot, Ctrl+Q."""
    import window_test
    name = "firmware-" + case.name
    window_test.CASES[name] = window_test.Report(
        output=case.probe.output, status=case.probe.status, model=case.model,
        values=[window_test.Value(text, green) for text, green in case.values], messages=case.messages)
    with FakedFirmware(case, program) as firmware, WithEnv({"FAKE_SYSCTL_MODE": probe_env(case)["FAKE_SYSCTL_MODE"]}):
        window_test.report_case(firmware.launcher, fixtures, artefacts, name)


def terminal(case, program, fixtures, artefacts):
    """The terminal screen: notice, the case's message, the report's texts and
    colours in the pane, Ctrl+Q, the terminal settings restored."""
    import terminal_test
    name = "firmware-" + case.name
    colours = [terminal_test.Value(text, "green" if green else "red") for text, green in case.values]
    check(len(case.messages) <= 1, "the terminal harness answers one message after the notice")
    terminal_test.CASES[name] = terminal_test.Run(
        output=case.probe.output, status=case.probe.status, model=case.model, values=colours,
        message=case.messages[0] if case.messages else None, way_out="ctrl-q", exit_status=0)
    with FakedFirmware(case, program) as firmware, WithEnv({"FAKE_SYSCTL_MODE": probe_env(case)["FAKE_SYSCTL_MODE"]}):
        terminal_test.run_case(firmware.launcher, fixtures, artefacts, name)


FACES = {"headless": headless, "window": window, "terminal": terminal}


def run_table(face, program, fixtures, artefacts):
    failed = []
    for case in CASES:
        try:
            FACES[face](case, program, fixtures, artefacts)
            print(f"  {case.name}: passed")
        except Failed as e:
            print(f"  {case.name}: FAILED: {e}")
            failed.append(case.name)
    check(not failed, f"{len(failed)} of {len(CASES)} cases failed: {', '.join(failed)}")


def face_tools(face):
    if face == "window":
        import window_test
        missing = [t for t in window_test.TOOLS if not shutil.which(t)]
        try:
            import pyatspi  # noqa: F401
        except ImportError:
            missing.append("python3-pyatspi")
        return missing
    if face == "terminal":
        return [] if shutil.which("tmux") else ["tmux"]
    return []


def main():
    if sys.argv[1:] == ["--list"]:
        # Elsewhere sysctl has the model itself: there is no firmware to fake.
        print("\n".join(FACES if sys.platform.startswith("linux") else []))
        return 0
    face, program, fixtures, artefacts = sys.argv[1:5]
    os.makedirs(artefacts, exist_ok=True)
    missing = face_tools(face)
    refused = namespace_refused()
    if refused:
        missing.append(refused)
    if face == "window" and not missing and not os.environ.get("WINDOW_TEST_BUS"):
        # A display of our own, then this script again inside a session bus.
        import window_test
        with window_test.Display():
            env = dict(os.environ, WINDOW_TEST_BUS="1")
            return subprocess.run(["dbus-run-session", "--", sys.executable, *sys.argv], env=env).returncode
    return report(f"firmware.{face}", lambda: run_table(face, program, fixtures, artefacts), missing)


if __name__ == "__main__":
    sys.exit(main())
