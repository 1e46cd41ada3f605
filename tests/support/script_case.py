"""What the scripted tests (window, terminal, packaging) share: the failure a
check raises, waiting for something to show, and how a case reports to CTest
(exit status 0 passed, 1 failed, 77 skipped: a tool is missing and CI is not
set; under CI a missing tool fails)."""

import functools
import os
import signal
import subprocess
import time


class Failed(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failed(what)


def wait_for(what, probe, timeout=10.0):
    """The first true value of probe(), polled until `timeout` seconds have passed."""
    _t0 = time.monotonic()
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            print(f"[{time.monotonic() - _t0:.2f} s] {what}")
            return value
        if time.monotonic() > deadline:
            raise Failed(f"timed out waiting for {what}")
        time.sleep(0.05)



def probe_group_ends(group, timeout=2):
    """Whether nothing of the probe's process group `group` runs within
    `timeout` seconds; where something still does, it is ended, so that a
    failed case leaves nothing behind."""
    try:
        wait_for("the probe's group to end", lambda: not group_running(group), timeout=timeout)
        return True
    except Failed:
        os.killpg(group, signal.SIGKILL)
        return False

def report(case, run, missing=()):
    """Runs the case and returns its exit status for CTest. `missing` names
    what the case needs and this machine lacks: the case is then skipped with
    that reason, except under CI, where it fails, so that CI cannot pass
    without running it."""
    if missing:
        reason = "missing: " + "; ".join(missing)
        if os.environ.get("CI"):
            print(f"FAILED {case}: {reason} (CI must run every check)")
            return 1
        print(f"skipped {case}: {reason}")
        return 77
    try:
        run()
    except Failed as e:
        print(f"FAILED {case}: {e}")
        return 1
    print(f"passed {case}")
    return 0


@functools.lru_cache(maxsize=None)
def sanitized(program):
    """Whether `program` was built with AddressSanitizer: whether it names the
    runtime's entry point, __asan_init, which every instrumented object calls
    (it is in the executable's symbols whether the runtime is linked in, as
    GCC and Debian's clang do, or loaded, as Apple's clang does from
    libclang_rt.asan_osx_dynamic.dylib). Read from the file itself, so it
    needs no tool: macOS has no ldd."""
    try:
        with open(program, "rb") as f:
            return b"__asan_init" in f.read()
    except OSError as e:
        raise Failed(f"cannot read {program}: {e}")


# The crash signals AddressSanitizer catches itself, by default.
SANITIZER_SIGNALS = {signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE}


def ended_as_signal_implies(program, number, status, err):
    """The run that signal `number` ended has status 128 + N; but a crash signal
    that a sanitizer catches must reach its handler (ours pass it on), and then
    the sanitizer's report is on standard error and the status is its own."""
    if number in SANITIZER_SIGNALS and sanitized(program):
        return status != 0 and "Sanitizer" in err
    return status == 128 + number


def group_running(group):
    """The processes of a process group that have not ended, from
    `ps -A -o pid= -o pgid= -o state=`: the same keywords in procps (Linux) and
    BSD ps (macOS), a zombie's state starting with Z in both. Raises Failed
    when ps cannot tell, so that a check cannot pass without looking."""
    try:
        ps = subprocess.run(["ps", "-A", "-o", "pid=", "-o", "pgid=", "-o", "state="], capture_output=True, text=True)
    except OSError as e:
        raise Failed(f"cannot run ps: {e}")
    rows = [line.split() for line in ps.stdout.splitlines()]
    rows = [r for r in rows if len(r) == 3 and r[0].isdigit() and r[1].isdigit()]
    if ps.returncode != 0 or not rows:
        raise Failed(f"ps -A failed (status {ps.returncode}): {ps.stderr.strip()}")
    return [int(pid) for pid, pgid, state in rows if int(pgid) == group and not state.startswith("Z")]
