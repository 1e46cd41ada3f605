#!/usr/bin/env python3
"""Nothing in the code built on macOS uses what macOS 10.13, the deployment
target, lacks: each rule below names a use, the source that says why it
fails there, and the one file allowed to make it. Comments and string
literals are left out of the search. The code built on macOS is all of
app/, report/, start/, platform/ and tests/ (fuzz/ and bench/ are built on Linux only).

Usage: macos_sdk_test.py SOURCE
Exit status: 0 passed, 1 failed."""

import os
import re
import sys
from typing import NamedTuple

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from script_case import check, report  # noqa: E402


class Rule(NamedTuple):
    name: str
    pattern: str
    why: str
    allowed: tuple = ()  # files (from the source root) that may


RULES = [
    Rule("std::filesystem", r"#\s*include\s*<(experimental/)?filesystem>|\bstd::(experimental::)?filesystem\b",
         "Apple's libc++ marks <filesystem> unavailable below macOS 10.15 "
         "(libc++ __availability, _LIBCPP_AVAILABILITY_FILESYSTEM_LIBRARY)"),
    Rule("the C++20 synchronization library", r"#\s*include\s*<(barrier|latch|semaphore|stop_token)>|\bstd::jthread\b"
         r"|\bstd::atomic_(wait|notify_one|notify_all)\b",
         "Apple's libc++ marks it unavailable below macOS 11 (libc++ __availability, _LIBCPP_AVAILABILITY_SYNC)"),
    Rule("polymorphic allocators", r"#\s*include\s*<memory_resource>|\bstd::pmr\b",
         "Apple's libc++ marks std::pmr with availability (libc++, _LIBCPP_AVAILABILITY_PMR)"),
    Rule("environ", r"\benviron\b",
         "Apple's <unistd.h> does not declare it; <crt_externs.h> gives _NSGetEnviron() (Apple's Libc)",
         allowed=("platform/process_environment.cpp",)),
]

FOLDERS = ("app", "report", "start", "platform", "tests")
CODE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def without_comments_and_strings(text):
    """The code with comments and literals blanked (their lines kept, for line numbers)."""
    return CODE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def uses(source):
    """Every use each rule forbids, as 'rule: file:line'."""
    found = []
    for folder in FOLDERS:
        for root, _, files in os.walk(os.path.join(source, folder)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h", ".mm", ".cc")):
                    continue
                path = os.path.join(root, name)
                relative = os.path.relpath(path, source)
                with open(path, errors="replace") as f:
                    code = f.read()
                # An #include's <header> is no comment or literal: keep those lines as they are.
                blanked = "\n".join(line if line.lstrip().startswith("#") else blank
                                    for line, blank in zip(code.split("\n"),
                                                           without_comments_and_strings(code).split("\n")))
                for rule in RULES:
                    if relative in rule.allowed:
                        continue
                    for m in re.finditer(rule.pattern, blanked):
                        line = blanked.count("\n", 0, m.start()) + 1
                        found.append(f"{rule.name}: {relative}:{line} ({rule.why})")
    return found


def main():
    source = sys.argv[1]

    def run():
        found = uses(source)
        check(not found, "uses what macOS 10.13 lacks:\n  " + "\n  ".join(found))
        print(f"none of {len(RULES)} rules broken in {', '.join(FOLDERS)}")

    return report("macos-sdk", run)


if __name__ == "__main__":
    sys.exit(main())
