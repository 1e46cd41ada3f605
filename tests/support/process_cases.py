"""The cases about the process as a whole, which the window driver
(tests/window/) and the terminal driver (tests/terminal/) both run, each on
its own face: what the report's captions are, which signals end the process,
and the table of process cases with the moments of a run's life at which a
signal is placed.

A face is an object with these operations (each driver has one):
  name                  "window" or "terminal"
  start(output, extra_env) -> run   the program, the fake sysctl printing `output`
  pid(run)              the program's process id
  notice(run)           waits for the notice
  dismiss(run)          dismisses the message box shown
  report(run, model)    waits for the report showing `model`
  open_menu(run)        opens the File menu and waits until it shows
  quit(run)             types Ctrl+Q
  ended(run) -> (status, exited, err)   waits for the end: the status a shell
                        reports, whether the program exited by itself (None
                        where the face cannot tell), its standard error
  left_changed(run) -> list   what the run left changed on the terminal
  close(run)            ends whatever the run started
"""

import os
import signal
import tempfile
from typing import Callable, NamedTuple, Optional

from script_case import Failed, ended_as_signal_implies, probe_group_ends, sanitized, wait_for

CAPTIONS = ["System", "CPU", "Memory", "Disk", "Video", "Wireless"]
NOTICE = "This is a development release, version "

# Signals whose default action ends the process: requests, after which the run
# ends in order (or, where no run can, the process ends itself at once), and
# crashes, which take the action they replaced (here the default). Each ends
# the run with 128 + N and ends the probe's group.
# (SIGPOLL and the realtime signals are Linux's; macOS has none by those names.)
REQUEST_SIGNALS = [name for name in ["HUP", "INT", "QUIT", "TERM", "USR1", "USR2", "ALRM", "VTALRM", "PROF", "PIPE",
                                     "XCPU", "XFSZ", "POLL", "RTMIN", "RTMAX"] if hasattr(signal, "SIG" + name)]
# (SIGEMT is macOS's, where its default action ends the process with a core.)
CRASH_SIGNALS = [name for name in ["SEGV", "BUS", "FPE", "ILL", "ABRT", "TRAP", "SYS", "EMT"]
                 if hasattr(signal, "SIG" + name)]

# The signals placed at each moment: a request that ncurses would catch
# (SIGTERM), one whose default action ends the process and that no library
# catches (SIGHUP), one that a library sets ignored for itself (SIGPIPE: GTK,
# as it starts), and a crash (SIGSEGV).
MOMENT_SIGNALS = ["TERM", "HUP", "PIPE", "SEGV"]


class Moment(NamedTuple):
    """A moment of a run's life, and how it is reached on each face: the
    library call whose return marks it (the preloaded raise_at_call library
    raises the signal there), or None where the face's driver reaches it and
    the signal is sent from outside. `to` says how far the driver takes the
    run first: "" (nowhere: the signal comes by itself), "notice", "probe"
    (the probe hangs), "report", "menu", "quit" (Ctrl+Q at the report)."""
    window_call: Optional[str]
    terminal_call: Optional[str]
    to: str


MOMENTS = {
    "before-screen": Moment(window_call="getenv:DISPLAY", terminal_call="getenv:DISPLAY", to=""),
    "screen-opening": Moment(window_call="gtk_init_check", terminal_call="newterm", to=""),
    # The terminal set up, the run not yet started: the cursor just hidden.
    "screen-opened": Moment(window_call=None, terminal_call="curs_set", to=""),
    "notice": Moment(window_call=None, terminal_call=None, to="notice"),
    "probe": Moment(window_call=None, terminal_call=None, to="probe"),
    "report": Moment(window_call=None, terminal_call=None, to="report"),
    "menu": Moment(window_call=None, terminal_call=None, to="menu"),
    # The event loop has ended: the window's toolkit loop returned, the terminal being restored.
    "finalisation": Moment(window_call="gtk_main", terminal_call="endwin", to="quit"),
    "exit": Moment(window_call="exit", terminal_call="exit", to="quit"),
}


def moment_applies(face_name, moment):
    """Whether `moment` has a way to reach it on the face: a call, or the driver."""
    m = MOMENTS[moment]
    call = m.window_call if face_name == "window" else m.terminal_call
    return call is not None or m.to not in ("",)


def preload_for(program):
    """LD_PRELOAD for the raise_at_call library, after the sanitizer's runtime
    where the program has one (AddressSanitizer must come first); None where
    the library is not built (not Linux)."""
    library = os.environ.get("RAISE_AT_CALL_LIBRARY", "")
    if not library:
        return None
    if sanitized(program):
        import subprocess
        libraries = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
        asan = [line.split("=>")[1].split()[0] for line in libraries.splitlines() if "libasan" in line and "=>" in line]
        return ":".join(asan + [library])
    return library


def moment_case(face, program, case):
    """A signal at one moment of a run's life, for each of MOMENT_SIGNALS: a
    request ends the run with 128 + N, the program ending itself (no library's
    handler, nor the default action, in place of its own); a crash takes its
    default action (or a sanitizer's report); the probe's group is gone; the
    terminal is as it was (its modes, the main screen, the cursor shown)."""
    moment = case[len("moment-"):]
    m = MOMENTS[moment]
    call = m.window_call if face.name == "window" else m.terminal_call
    failures = []
    for name in MOMENT_SIGNALS:
        number = getattr(signal, "SIG" + name)
        extra = {}
        if call:
            preload = preload_for(program)
            if preload is None:
                raise Failed("no raise_at_call library (RAISE_AT_CALL_LIBRARY) to place the signal with")
            extra.update(LD_PRELOAD=preload, RAISE_AT_CALL=call, RAISE_SIGNAL=str(number))
        folder = tempfile.mkdtemp(prefix="moment-")
        group_file = os.path.join(folder, "group")
        output = "MacPro1,1\\n"
        if m.to == "probe":
            extra.update(FAKE_SYSCTL_MODE="hang", FAKE_SYSCTL_GROUP=group_file)
        run = face.start(output, extra)
        what = f"SIG{name} {'after ' + call if call else 'sent'} ({moment})"
        try:
            if m.to in ("notice", "probe", "report", "menu", "quit"):
                face.notice(run)
            if m.to in ("probe", "report", "menu", "quit"):
                face.dismiss(run)
            if m.to == "probe":
                wait_for("the probe to start", lambda: os.path.exists(group_file))
            if m.to in ("report", "menu", "quit"):
                face.report(run, "MacPro1,1")
            if m.to == "menu":
                face.open_menu(run)
            if m.to == "quit":
                face.quit(run)
            elif not call:
                os.kill(face.pid(run), number)
            status, exited, err = face.ended(run)
            print(f"{face.name}: {what}: status {status}" + ("" if exited is None else
                                                           " (exited)" if exited else " (killed)"))
            if name in CRASH_SIGNALS:
                if not ended_as_signal_implies(program, number, status, err):
                    failures.append(f"{what}: status {status}, not {128 + number} (nor a sanitizer's report)")
            elif status != 128 + number or exited is False:
                failures.append(f"{what}: status {status}" + (" by the signal's default action" if exited is False
                                                               else "") + f", not the run's own {128 + number}")
            failures += [f"{what}: {change}" for change in face.left_changed(run)]
            if m.to == "probe":
                group = int(open(group_file).read())
                if not probe_group_ends(group):
                    failures.append(f"{what}: the probe's group runs on")
        except Failed as e:
            failures.append(f"{what}: {e}")
        finally:
            face.close(run)
    if failures:
        raise Failed("; ".join(failures))


class ProcessCase(NamedTuple):
    """A case about the process as a whole, and what it runs on a face:
    `run(face, program, fixtures, artefacts, case)`."""
    run: Callable


def face_runs(method):
    """The face's own way of running a case that asserts what is right on it."""
    return lambda face, program, fixtures, artefacts, case: getattr(face, method)(program, fixtures, artefacts, case)


# Every process case by name: CTest makes a test of each on each face.
PROCESS_CASES = {
    "signals": ProcessCase(face_runs("signals_case")),
    "closed-descriptors": ProcessCase(face_runs("closed_descriptors_case")),
    "stderr-unread": ProcessCase(face_runs("stderr_unread_case")),
    "tostop": ProcessCase(face_runs("tostop_case")),
    **{f"moment-{name}": ProcessCase(lambda face, program, fixtures, artefacts, case: moment_case(face, program, case))
       for name in MOMENTS},
}


def process_cases_for(face_name):
    """The names of the process cases that apply on the face."""
    return [name for name in PROCESS_CASES
            if not name.startswith("moment-") or moment_applies(face_name, name[len("moment-"):])]
