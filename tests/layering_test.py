#!/usr/bin/env python3
"""Checks that the tree keeps its layers.

- Nothing under platform/ names the program, its window, its labels or its
  menu entries, and no platform file includes the program's headers; only
  the stand-in for sysctl's hw.model names that probe.
- Each of the program's folders includes nothing of a folder above it: app/
  (the application object and its menu bar) is below report/ (the report
  window), which is below start/ (start-up and main).
- The build's targets (cmake --graphviz) depend on each other without a cycle.
- The compiler keeps the layers: an include that runs against the links,
  compiled with a source's own flags (compile_commands.json), fails to find
  its header, while the same include in the right direction compiles.
- The shipped executable holds none of the test seams (nm -C).

Usage: layering_test.py SOURCE_DIR BUILD_DIR EXECUTABLE
"""

import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from script_case import check, report  # noqa: E402

PROGRAM_NAMES = re.compile(r"Redodiraduv|Window1|MainMenuBar|\bLabel(1[0-3]?|[2-9])\b|"
                           r"\b(File|Edit)(Menu|Quit|Undo|Cut|Copy|Paste|Clear|SelectAll|Separator\d)\b", re.IGNORECASE)
PROBE_WORDS = re.compile(r"sysctl|hw\.model", re.IGNORECASE)
# The one platform unit that may name the system interface the program asks:
# it stands in for sysctl's hw.model where the system lacks that variable.
PROBE_STAND_IN = {os.path.join("platform", "hw_model_stand_in.h"), os.path.join("platform", "hw_model_stand_in.cpp")}
# Names of test support: the tests' own helpers, and the words a test seam
# built into the product would be named with. None may reach the shipped
# executable.
TEST_SEAMS = re.compile(r"testing_support::|\btesting::|\bObjectJournal\b|\bObjectEvent\b|ArrangeControlFaults|Faults|"
                        r"RunHooks|TestHooks|platform_testing|RunOptions|UseForNextRun|RunJournal")


def sources(folder):
    for root, _, files in os.walk(folder):
        for name in files:
            if name.endswith((".h", ".cpp", ".txt")):
                yield os.path.join(root, name)


def platform_knows_nothing_of_the_program(source):
    for path in sources(os.path.join(source, "platform")):
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                where = f"{os.path.relpath(path, source)}:{number}"
                check(not PROGRAM_NAMES.search(line), f"{where} names the program: {line.strip()}")
                check(os.path.relpath(path, source) in PROBE_STAND_IN or not PROBE_WORDS.search(line),
                      f"{where} names the program's probe: {line.strip()}")
                check(not re.search(r'#include "(app|report|start)/', line), f"{where} includes the program: {line.strip()}")


# The program's folders, lowest first; each may include only from those before it.
PROGRAM_LAYERS = ("app", "report", "start")


def each_folder_below_the_next(source):
    for number, folder in enumerate(PROGRAM_LAYERS):
        above = PROGRAM_LAYERS[number + 1:]
        paths = list(sources(os.path.join(source, folder)))
        check(paths, f"{folder}/ holds no source")
        for path in paths:
            with open(path, encoding="utf-8") as f:
                for line_number, line in enumerate(f, 1):
                    check(not any(f'#include "{layer}/' in line for layer in above),
                          f"{os.path.relpath(path, source)}:{line_number} includes a layer above it: {line.strip()}")


def no_cycle_among_targets(build):
    folder = tempfile.mkdtemp(prefix="graphviz-")
    try:
        out = subprocess.run(["cmake", f"--graphviz={folder}/deps.dot", "."], cwd=build,
                             capture_output=True, text=True)
        check(out.returncode == 0, f"cmake --graphviz failed: {out.stderr}")
        with open(os.path.join(folder, "deps.dot")) as f:
            dot = f.read()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    names = dict(re.findall(r'"(node\d+)" \[ label = "([^"]+)"', dot))
    edges = {}
    for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', dot):
        edges.setdefault(names[a], set()).add(names[b])
    check(len(edges) > 5, f"the graph has too few targets to be the project's: {sorted(edges)}")
    done, path = set(), []

    def visit(node):
        if node in path:
            check(False, "a cycle among targets: " + " -> ".join(path[path.index(node):] + [node]))
        if node in done:
            return
        path.append(node)
        for after in sorted(edges.get(node, ())):
            visit(after)
        path.pop()
        done.add(node)

    for node in sorted(edges):
        visit(node)
    for target, needs in (("redodiraduv_report", "redodiraduv_app"), ("redodiraduv_startup", "redodiraduv_report")):
        check(needs in edges.get(target, ()), f"{target} does not link {needs}: {edges.get(target)}")


# What a screen is given is a description, never the live objects it was
# made from: no screen finds the headers of windows, labels, menus, the run
# time or the describing itself.
LIVE_HEADERS = ("platform/window.h", "platform/label.h", "platform/menu_item.h", "platform/application.h",
                "platform/runtime.h", "platform/describe.h")
SCREEN_SOURCES = ("platform/wx/wx_screen.cpp", "platform/terminal/terminal_screen.cpp",
                  "platform/terminal/terminal_face.cpp", "platform/terminal/menu_model.cpp",
                  "platform/headless/headless_screen.cpp")

# (a source whose target and flags are used, the header it is made to include,
# whether that compiles)
INCLUDES = [(screen, header, False) for screen in SCREEN_SOURCES for header in LIVE_HEADERS] + [
    ("platform/label.cpp", "report/window1.h", False),
    ("platform/label.cpp", "app/app.h", False),
    ("platform/label.cpp", "support/object_journal.h", False),
    ("platform/label.cpp", "platform/wx/wx_screen.h", False),
    ("platform/label.cpp", "platform/terminal/terminal_screen.h", False),
    ("platform/label.cpp", "platform/run_state.h", True),
    ("platform/wx/wx_screen.cpp", "platform/terminal/terminal_screen.h", False),
    ("platform/wx/wx_screen.cpp", "platform/window_description.h", True),
    ("platform/wx/wx_screen.cpp", "platform/screen.h", True),
    ("platform/terminal/terminal_screen.cpp", "platform/window_description.h", True),
    ("platform/headless/headless_screen.cpp", "platform/window_description.h", True),
    ("app/app.cpp", "report/window1.h", False),
    ("app/app.cpp", "start/startup.h", False),
    ("app/main_menu_bar.cpp", "platform/menu_item.h", True),
    ("report/window1.cpp", "start/startup.h", False),
    ("report/window1.cpp", "app/main_menu_bar.h", True),
    ("start/main.cpp", "platform/run_state.h", False),
    ("start/main.cpp", "platform/terminal/terminal_writer.h", False),
    ("start/main.cpp", "platform/headless/headless_screen.h", False),
    ("start/main.cpp", "support/object_journal.h", False),
    ("start/main.cpp", "support/program_run.h", False),
    ("tests/runtime_options_test.cpp", "support/object_journal.h", True),
    ("tests/run_test.cpp", "support/program_run.h", True),
    ("start/main.cpp", "platform/terminal/terminal_screen.h", True),
    ("start/main.cpp", "start/startup.h", True),
    ("start/startup.cpp", "report/window1.h", True),
]


def compiler_keeps_the_layers(source, build):
    with open(os.path.join(build, "compile_commands.json")) as f:
        commands = {os.path.relpath(e["file"], source): e for e in json.load(f)}
    folder = tempfile.mkdtemp(prefix="layering-")
    try:
        for number, (from_source, header, compiles) in enumerate(INCLUDES):
            entry = commands.get(from_source)
            check(entry is not None, f"no compile command for {from_source}")
            planted = os.path.join(folder, f"planted{number}.cpp")
            with open(planted, "w") as f:
                f.write(f'#include "{header}"\n')
            args = shlex.split(entry["command"])
            keep = []
            skip = False
            for arg in args:
                if skip:
                    skip = False
                elif arg in ("-o", "-MF", "-MT", "-c"):
                    skip = arg != "-c"
                elif arg == entry["file"] or arg.endswith(from_source) or arg == "-MD":
                    pass
                else:
                    keep.append(arg)
            out = subprocess.run(keep + ["-fsyntax-only", planted], cwd=entry["directory"],
                                 capture_output=True, text=True)
            what = f'#include "{header}" in a source of the target of {from_source}'
            if compiles:
                check(out.returncode == 0, f"{what} should compile: {out.stderr[-2000:]}")
            else:
                check(out.returncode != 0 and header in out.stderr,
                      f"{what} should not find its header, but " +
                      ("compiled" if out.returncode == 0 else f"failed otherwise: {out.stderr[-2000:]}"))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(f"layers: {len(INCLUDES)} planted includes behaved as the links say")


def no_test_seam_shipped(executable):
    out = subprocess.run(["nm", "-C", executable], capture_output=True, text=True)
    check(out.returncode == 0, f"nm failed: {out.stderr}")
    seams = sorted({m.group(0) for m in map(TEST_SEAMS.search, out.stdout.splitlines()) if m})
    check(not seams, f"the shipped executable holds test seams: {seams}")


def main():
    source, build, executable = sys.argv[1:4]

    def run_all():
        platform_knows_nothing_of_the_program(source)
        each_folder_below_the_next(source)
        no_cycle_among_targets(build)
        compiler_keeps_the_layers(source, build)
        no_test_seam_shipped(executable)

    return report("layering", run_all, [t for t in ("cmake", "nm") if not shutil.which(t)])


if __name__ == "__main__":
    sys.exit(main())
