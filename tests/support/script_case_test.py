#!/usr/bin/env python3
"""Checks what the scripted tests read from a built program: whether it was
built with AddressSanitizer (script_case.sanitized), for the executables of
this build, whose build says whether they are, and for this Python, which is
not. No tool is run, so the same check holds on macOS, which has no ldd.

Usage: script_case_test.py SANITIZE(ON|OFF) PROGRAM...
Exit status: 0 passed, 1 failed."""

import sys

from script_case import Failed, check, report, sanitized


def main():
    built_sanitized = sys.argv[1].upper() in ("ON", "TRUE", "1", "YES")
    cases = [(program, built_sanitized) for program in sys.argv[2:]] + [(sys.executable, False)]

    def run():
        for program, want in cases:
            got = sanitized(program)
            print(f"{program}: {'sanitized' if got else 'not sanitized'}")
            check(got == want, f"{program} read as {'' if got else 'not '}built with AddressSanitizer")
        try:
            sanitized("/nonexistent/program")
        except Failed:
            return
        raise Failed("a program that cannot be read was read as one built without AddressSanitizer")

    return report("sanitizer-detected", run)


if __name__ == "__main__":
    sys.exit(main())
