#!/usr/bin/env python3
"""Runs a command in a session of its own and ends with its exit status, as
util-linux's `setsid -w` does; macOS ships no setsid command.

Usage: new_session.py COMMAND [ARGUMENT...]

A process that leads its group cannot start a session: then the command runs
in a child that does, and this process waits for it. Otherwise the command
replaces this process, keeping its pid (what `$!` names in the shell)."""

import os
import sys

if os.getpgrp() == os.getpid():
    child = os.fork()
    if child == 0:
        os.setsid()
        os.execvp(sys.argv[1], sys.argv[1:])
    _, status = os.waitpid(child, 0)
    sys.exit(os.waitstatus_to_exitcode(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))
os.setsid()
os.execvp(sys.argv[1], sys.argv[1:])
