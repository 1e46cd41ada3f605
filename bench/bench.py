#!/usr/bin/env python3
"""Runs the benchmarks side by side and prints their table (Markdown).

On one warm Xvfb (-noreset, GDK_GL=disable), alternately: the hand-written wx
floor and Redodiraduv in its harness, each timed from exec to painted report;
then each under /usr/bin/time -v for its peak RSS; the time from SIGTERM to
exit while the probe hangs, from the probe's shell's exit to the painted
report, and from SIGTERM to exit while the program's notice is up (the
program itself, as users run it); then the probe against a plain sh -c, and
the whole run in-process on the headless screen. Every
program finds the test fixtures' sysctl first on PATH, printing "MacPro1,1".

Usage: bench.py BUILD_DIR FIXTURES [RUNS]
"""

import os
import platform
import signal
import tempfile
import re
import statistics
import subprocess
import sys
import time


def stats(values):
    return min(values), statistics.median(values), max(values)


def painted_ms(program, env):
    env = dict(env, BENCH_EXEC_NS=str(time.monotonic_ns()))
    out = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=30)
    m = re.search(r"painted_ms=([0-9.]+)", out.stdout)
    if out.returncode != 0 or not m:
        sys.exit(f"{program} failed (status {out.returncode}): {out.stdout}{out.stderr}")
    return float(m.group(1))


def peak_rss_kib(program, env):
    out = subprocess.run(["/usr/bin/time", "-v", program], env=env, stdin=subprocess.DEVNULL,
                         capture_output=True, text=True, timeout=30)
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", out.stderr).group(1))


def sigterm_when_ready_ms(program, env, ready, what, stderr=subprocess.DEVNULL):
    """Starts `program`, waits until ready(proc) says the moment has come,
    sends SIGTERM and returns the time to the program's exit, which must be
    with status 143. `what` names the case in a failure."""
    proc = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=stderr)
    try:
        deadline = time.monotonic() + 20
        while not ready(proc):
            if time.monotonic() > deadline or proc.poll() is not None:
                sys.exit(f"{program}: {what}: the moment to send SIGTERM never came")
            time.sleep(0.002)
        asked = time.monotonic()
        proc.send_signal(signal.SIGTERM)
        try:
            status = proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            sys.exit(f"{program}: {what}: SIGTERM did not end the run")
        ended = time.monotonic()
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        if proc.stderr:
            proc.stderr.close()
    if status != 128 + signal.SIGTERM:
        sys.exit(f"{program}: {what}: SIGTERM ended the run with status {status}")
    return (ended - asked) * 1000


def fresh(path):
    if os.path.exists(path):
        os.remove(path)
    return path


def sigterm_to_exit_ms(program, env, folder):
    """A hanging probe: the time from SIGTERM to the program's exit."""
    group = fresh(os.path.join(folder, "group"))
    return sigterm_when_ready_ms(program, dict(env, FAKE_SYSCTL_MODE="hang", FAKE_SYSCTL_GROUP=group),
                                 lambda proc: os.path.exists(group), "probe hanging")


def notice_up(pid, env):
    """Whether the program's notice is on screen: a mapped dialog window of its own."""
    found = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "^Redodiraduv$"], env=env,
                           capture_output=True, text=True).stdout.split()
    for win in found:
        kind = subprocess.run(["xprop", "-id", win, "_NET_WM_WINDOW_TYPE"], env=env, capture_output=True, text=True)
        shown = subprocess.run(["xwininfo", "-id", win], env=env, capture_output=True, text=True)
        if "_NET_WM_WINDOW_TYPE_DIALOG" in kind.stdout and "IsViewable" in shown.stdout:
            return True
    return False


def sigterm_at_notice_ms(program, env):
    """The product itself, its notice up: the time from SIGTERM to its exit."""
    return sigterm_when_ready_ms(program, env, lambda proc: notice_up(proc.pid, env), "the notice up")


def sigterm_stderr_unread_ms(program, env, folder):
    """Standard error a pipe that nobody reads, and a probe that writes 1 MiB
    to its standard error: SIGTERM as the probe's shell exits, while the
    program passes the complaint on; the time to the program's exit."""
    stamp = fresh(os.path.join(folder, "stamp"))
    env = dict(env, FAKE_SYSCTL_MODE="stderr-flood", FAKE_SYSCTL_STATUS="3", FAKE_SYSCTL_STAMP=stamp)
    return sigterm_when_ready_ms(program, env, lambda proc: os.path.exists(stamp) and os.path.getsize(stamp),
                                 "standard error unread", stderr=subprocess.PIPE)  # the pipe is never read


def holder_to_painted_ms(program, env, folder):
    """A probe whose shell leaves a process holding its output: the time from
    the probe's last step before its shell exits to the painted report."""
    stamp = os.path.join(folder, "stamp")
    exec_ns = time.monotonic_ns()
    env = dict(env, FAKE_SYSCTL_MODE="holder", FAKE_SYSCTL_STAMP=stamp, BENCH_EXEC_NS=str(exec_ns))
    out = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=30)
    m = re.search(r"painted_ms=([0-9.]+)", out.stdout)
    if out.returncode != 0 or not m:
        sys.exit(f"{program} failed (status {out.returncode}): {out.stdout}{out.stderr}")
    with open(stamp) as f:
        shell_last_ns = int(f.read())
    return (exec_ns + float(m.group(1)) * 1e6 - shell_last_ns) / 1e6


def triple(line):
    name, *values = line.split()
    return name, tuple(float(v) for v in values)


def machine():
    cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), "?")
    debian = open("/etc/debian_version").read().strip() if os.path.exists("/etc/debian_version") else "?"
    wx = subprocess.run(["wx-config", "--version"], capture_output=True, text=True).stdout.strip()
    return f"{cpu}, {os.cpu_count()} cores, Linux {platform.release()}, Debian {debian}, wxWidgets {wx} (GTK 3), Xvfb"


def main():
    build, fixtures = sys.argv[1:3]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 60
    bench = os.path.join(build, "bench")
    floor, ours = os.path.join(bench, "bench_floor"), os.path.join(bench, "bench_redodiraduv")
    product = os.path.join(build, "redodiraduv")

    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                             "-noreset"], pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    with os.fdopen(r) as f:
        display = ":" + f.readline().strip()
    env = dict(os.environ, DISPLAY=display, GDK_GL="disable", NO_AT_BRIDGE="1",
               PATH=f"{os.path.abspath(fixtures)}:{os.environ['PATH']}", FAKE_SYSCTL_OUTPUT="MacPro1,1\\n")
    env.pop("WAYLAND_DISPLAY", None)
    try:
        for _ in range(3):  # warm the server, the fonts and the page cache
            painted_ms(floor, env), painted_ms(ours, env)
        times = {"floor": [], "ours": []}
        for _ in range(runs):
            times["floor"].append(painted_ms(floor, env))
            times["ours"].append(painted_ms(ours, env))
        rss = {"floor": [], "ours": []}
        for _ in range(5):
            rss["floor"].append(peak_rss_kib(floor, env))
            rss["ours"].append(peak_rss_kib(ours, env))
        with tempfile.TemporaryDirectory() as folder:
            sigterm = [sigterm_to_exit_ms(ours, env, folder) for _ in range(20)]
            holder = [holder_to_painted_ms(ours, env, folder) for _ in range(20)]
            unread = [sigterm_stderr_unread_ms(ours, env, folder) for _ in range(20)]
        notice = [sigterm_at_notice_ms(product, env) for _ in range(20)]
    finally:
        xvfb.terminate()
        xvfb.wait()

    probe = dict(triple(l) for l in subprocess.run([os.path.join(bench, "bench_probe"), str(max(runs, 50))], env=env,
                                                   capture_output=True, text=True, check=True).stdout.splitlines())
    headless = dict(triple(l) for l in subprocess.run([os.path.join(bench, "bench_headless"), str(max(runs, 50))],
                                                      env=env, capture_output=True, text=True,
                                                      check=True).stdout.splitlines())

    floor_t, ours_t = stats(times["floor"]), stats(times["ours"])
    floor_rss, ours_rss = statistics.median(rss["floor"]), statistics.median(rss["ours"])
    runner, plain, run = probe["shell_runner"], probe["plain_sh_c"], headless["headless_run"]
    stop = probe["stop_to_end"]

    def row(name, t, unit="ms"):
        return f"| {name} | {t[0]:.2f} | {t[1]:.2f} | {t[2]:.2f} | {unit} |"

    lines = [
        f"Machine: {machine()}. Runs: {runs} of each program, alternately; "
        f"{max(runs, 50)} of the probe and of the headless run.",
        "",
        "| measurement | min | median | max | unit |",
        "|---|---|---|---|---|",
        row("1. floor: hand-written wx, exec to painted report", floor_t),
        row("2. Redodiraduv in its harness, exec to painted report", ours_t),
        row("3. probe: the shell runner's Execute", runner),
        row("3. probe: plain sh -c", plain),
        row("4. whole run in-process on the headless screen, probe included", run),
        row("6. SIGTERM to exit, probe hanging (20 runs)", stats(sigterm)),
        row("7. probe's shell exits, a process holding its output, to painted report (20 runs)", stats(holder)),
        row("8. SIGTERM to exit, standard error a pipe nobody reads, 1 MiB from the probe (20 runs)", stats(unread)),
        row("9. stop request to the runner's return, a command that ignores SIGTERM (20 runs)", stop),
        row("10. SIGTERM to exit, the notice up (20 runs of the program itself)", stats(notice)),
        f"| 5. peak RSS of 1 (median of 5) | | {floor_rss / 1024:.1f} | | MiB |",
        f"| 5. peak RSS of 2 (median of 5) | | {ours_rss / 1024:.1f} | | MiB |",
        "",
        "| ratio or difference (medians) | value | target |",
        "|---|---|---|",
        f"| 2 / 1 | {ours_t[1] / floor_t[1]:.3f} | at most 1.05 |",
        f"| peak RSS 2 - 1 | {(ours_rss - floor_rss) / 1024:+.2f} MiB | at most +2 MiB |",
        f"| 3: shell runner / plain sh -c | {runner[1] / plain[1]:.3f} | at most 1.2 |",
        f"| 4: the whole headless run, probe included | {run[1]:.3f} ms | under 2 ms |",
        f"| 6: SIGTERM to exit, probe hanging | {statistics.median(sigterm):.1f} ms | at most 500 ms |",
        f"| 7: shell's exit to painted report, with a holder | {statistics.median(holder):.1f} ms | at most 200 ms |",
        f"| 8: SIGTERM to exit, standard error unread (slowest of 20) | {max(unread):.1f} ms | at most 500 ms |",
        f"| 9: stop request to return, SIGTERM ignored | {stop[1]:.1f} ms | at most 250 ms |",
        f"| 10: SIGTERM to exit, the notice up (slowest run) | {max(notice):.1f} ms | at most 500 ms |",
    ]
    print("\n".join(lines))


if __name__ == "__main__":
    main()
