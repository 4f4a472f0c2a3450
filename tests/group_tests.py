#!/usr/bin/env python3
"""Writes the CTest file of one test program: its tests grouped by suite.

Starting a sanitized test program and its first window costs about a
second, more than most in-process tests take after it, so the tests of a
suite that stays inside the test program run together in one process, in
chunks small enough to spread over the cores. The suites that start the
client (end-to-end runs) keep one CTest test each: they wait on the client
for many seconds, and CTest starts them first so the chunks fill the cores
while they wait. The long suites of one test each (a minute or more a case)
start before those: a long case started last would run on alone at the end.

Each test runs under the CPU-time launcher when one is given: it adds the
test's CPU time to a file that scripts/ci-budget reads.

usage: group_tests.py <program> <out.cmake> <env-file> <one-per-case suites regex> [<long suites regex> [chunk]]
                      [--launcher <launcher> <cpu-file>]
"""
import os
import re
import subprocess
import sys


def listed_tests(program):
    """(suite, [test names]) in the program's order, from --gtest_list_tests."""
    out = subprocess.run([program, "--gtest_list_tests"], capture_output=True, text=True,
                         timeout=120, check=True).stdout
    suites, current = [], None
    for line in out.splitlines():
        if not line.strip() or line.startswith("Running main()"):
            continue
        if not line.startswith(" "):
            current = (line.split("#", 1)[0].strip().rstrip("."), [])
            suites.append(current)
        elif current is not None:
            current[1].append(line.split("#", 1)[0].strip())
    return suites


def bracket(text):
    """A CMake bracket argument holding `text` as it stands."""
    eq = "="
    while "]" + eq + "]" in text:
        eq += "="
    return "[" + eq + "[" + text + "]" + eq + "]"


def main():
    args = sys.argv[1:]
    launcher = []
    if "--launcher" in args:
        at = args.index("--launcher")
        launcher = args[at + 1:at + 3]
        del args[at:at + 3]
    program, out, env_file, client_re = args[0:4]
    long_re = args[4] if len(args) > 4 else "-"
    chunk = int(args[5]) if len(args) > 5 else 16
    env = open(env_file).read().strip()
    client = re.compile(r"^([^/]+/)?(" + client_re + r")$")
    long_suite = re.compile(r"^([^/]+/)?(" + long_re + r")$")
    lines = []

    # The timeouts only catch a hang: a chunk of cases gets twice a case's.
    def add(name, pattern, cost, timeout):
        command = launcher + [name] if launcher else []
        command += [program, "--gtest_filter=" + pattern]
        lines.append("add_test(%s %s)" % (bracket(name), " ".join(bracket(c) for c in command)))
        lines.append("set_tests_properties(%s PROPERTIES ENVIRONMENT %s TIMEOUT %d COST %d)"
                     % (bracket(name), bracket(env), timeout, cost))

    for suite, tests in listed_tests(program):
        if client.match(suite):
            cost = 1000 if long_suite.match(suite) else 100
            for t in tests:
                add(suite + "." + t, suite + "." + t, cost, 300)
            continue
        parts = [tests[i:i + chunk] for i in range(0, len(tests), chunk)]
        for k, part in enumerate(parts):
            name = suite + ".*" + ("" if len(parts) == 1 else "[%d]" % (k + 1))
            pattern = suite + ".*" if len(parts) == 1 else ":".join(suite + "." + t for t in part)
            add(name, pattern, len(part), 600)
    tmp = out + ".tmp"
    with open(tmp, "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
