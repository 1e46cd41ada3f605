#!/usr/bin/env python3
"""The macOS dependency script's set-up, run on any system against a cache
folder where everything it builds is already there (so nothing is fetched or
built), with stand-ins for the Command Line Tools' xcode-select and xcrun and
for sysctl: env.sh, which the other scripts source, names all that the cache
folder holds for the deployment target, whichever command ran last (the run
command's set-up after the test command's must keep tmux and GoogleTest),
and the deployment target is read from its one-line file.

Usage: macos_deps_test.py SOURCE CASE
       macos_deps_test.py --list
Exit status: 0 passed, 1 failed."""

import os
import shutil
import subprocess
import sys
import tempfile
from typing import NamedTuple, Optional

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from script_case import Failed, check, report  # noqa: E402


class Case(NamedTuple):
    """What the cache folder holds before (the test tools or not), the
    script's commands in order, the deployment target file's line, and what
    env.sh must then name (None: the script must refuse)."""
    test_tools_built: bool
    commands: list
    target_line: str
    names_test_tools: Optional[bool]


CASES = {
    "build-alone": Case(False, ["build"], "10.13", names_test_tools=False),
    "test": Case(True, ["test"], "10.13", names_test_tools=True),
    "build-after-test": Case(True, ["test", "build"], "10.13", names_test_tools=True),
    "test-after-build": Case(True, ["build", "test"], "10.13", names_test_tools=True),
    "other-target": Case(True, ["test", "build"], "10.15", names_test_tools=True),
    "target-not-a-version": Case(True, ["build"], "set(10.13)", names_test_tools=None),
}

STAND_INS = {
    "xcode-select": "#!/bin/sh\necho /Library/Developer/CommandLineTools\n",
    "xcrun": "#!/bin/sh\ncase $1 in --find) echo /usr/bin/clang ;; *) echo /sdk ;; esac\n",
    "sysctl": "#!/bin/sh\necho 2\n",
}


def pins(source):
    values = {}
    with open(os.path.join(source, "scripts", "macos-deps.pins")) as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                name, value = line.strip().split("=", 1)
                values[name] = value
    return values


def executable(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o755)


def run_case(source, name):
    case = CASES[name]
    pin = pins(source)
    with tempfile.TemporaryDirectory(prefix="macos-deps-") as top:
        tree, deps, bin_dir = (os.path.join(top, d) for d in ("tree", "deps", "bin"))
        for part in ("scripts/install-deps-macos.sh", "scripts/macos-deps.pins"):
            os.makedirs(os.path.dirname(os.path.join(tree, part)), exist_ok=True)
            shutil.copy(os.path.join(source, part), os.path.join(tree, part))
        os.makedirs(os.path.join(tree, "cmake"))
        with open(os.path.join(tree, "cmake", "macos-deployment-target.txt"), "w") as f:
            f.write(case.target_line + "\n")
        target = case.target_line
        for tool, text in STAND_INS.items():
            executable(os.path.join(bin_dir, tool), text)
        # What earlier runs built into the cache folder.
        executable(os.path.join(deps, f"cmake-{pin['cmake_version']}", "bin", "cmake"), "#!/bin/sh\n")
        wx = os.path.join(deps, f"wxWidgets-{pin['wx_version']}-macos{target}")
        executable(os.path.join(wx, "bin", "wx-config"), f"#!/bin/sh\necho {pin['wx_version']}\n")
        gtest = os.path.join(deps, f"googletest-{pin['gtest_version']}-macos{target}")
        tmux = os.path.join(deps, f"tmux-{pin['tmux_version']}", "bin")
        if case.test_tools_built:
            os.makedirs(os.path.join(gtest, "lib"))
            open(os.path.join(gtest, "lib", "libgtest.a"), "w").close()
            executable(os.path.join(tmux, "tmux"), "#!/bin/sh\n")
        env = dict(os.environ, REDODIRADUV_DEPS=deps, PATH=f"{bin_dir}:{os.environ['PATH']}")
        env.pop("REDODIRADUV_WX", None)
        for command in case.commands:
            done = subprocess.run(["bash", os.path.join(tree, "scripts", "install-deps-macos.sh"), command],
                                  capture_output=True, text=True, env=env)
            print(f"install-deps-macos.sh {command}: status {done.returncode}\n{done.stdout}{done.stderr}")
            if case.names_test_tools is None:
                check(done.returncode != 0, "the script ran with a deployment target that is not a version")
                check("macos-deployment-target.txt" in done.stderr, "the script does not say what is wrong")
                return
            check(done.returncode == 0, f"install-deps-macos.sh {command} failed")
        shown = subprocess.run(["bash", "-c", f'. {deps}/env.sh && printf "%s\\n" "$PATH" "$WX_CONFIG" '
                                              '"${CMAKE_PREFIX_PATH:-}"'],
                               capture_output=True, text=True, env=env).stdout.splitlines()
        check(len(shown) == 3, f"env.sh cannot be sourced: {shown}")
        path, wx_config, prefix = shown
        check(wx_config == os.path.join(wx, "bin", "wx-config"), f"WX_CONFIG is {wx_config}, not the one for {target}")
        check(os.path.join(deps, f"cmake-{pin['cmake_version']}", "bin") in path.split(":"), f"no CMake on PATH: {path}")
        check((tmux in path.split(":")) == case.names_test_tools, f"tmux on PATH: {path}")
        check((gtest in prefix.split(":")) == case.names_test_tools, f"GoogleTest in CMAKE_PREFIX_PATH: {prefix!r}")


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(CASES))
        return 0
    source, case = sys.argv[1:3]
    return report(case, lambda: run_case(source, case))


if __name__ == "__main__":
    sys.exit(main())
