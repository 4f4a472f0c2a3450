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

A process of its own costs the sanitized program about half a CPU second
before and after its first case, more than the whole of a small suite that
needs no fixture of the tests (a window, a signed-in game, a fake service):
with --sources, such small suites of the program's own folder share CTest
tests too, a chunk at most, named after the gtest filter of the suites they
hold ("A.*:B.*"). A suite named in the alone regex stays on its own.

Each test runs under the CPU-time launcher when one is given: it adds the
test's CPU time to a file that scripts/ci-budget reads.

usage: group_tests.py <program> <out.cmake> <env-file> <one-per-case suites regex> [<long suites regex> [chunk]]
                      [--launcher <launcher> <cpu-file>] [--sources <folder> <alone suites regex>]
"""
import glob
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


SMALL_SUITE = 8  # cases at most of a suite that shares a test with others

TEST_DEFINITION = re.compile(r"^\s*(?:TYPED_)?TEST(?:_F|_P)?\(\s*([A-Za-z0-9_]+)\s*,", re.M)
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def fixture_free_suites(folder):
    """Names of the suites defined only in files of `folder` that include no
    header of the tests (their own folder's, support/ or tests/)."""
    plain, fixture = set(), set()
    for path in glob.glob(os.path.join(folder, "**", "*.cpp"), recursive=True):
        with open(path, errors="replace") as f:
            text = f.read()
        here = os.path.dirname(path)
        uses_fixture = any(h.startswith(("support/", "tests/")) or os.path.exists(os.path.join(here, h))
                           for h in QUOTED_INCLUDE.findall(text))
        (fixture if uses_fixture else plain).update(TEST_DEFINITION.findall(text))
    return plain - fixture


def source_name(suite):
    """The suite's name in its TEST line: without the instantiation's
    prefix ("Table/X") or the typed test's index ("X/0")."""
    parts = suite.split("/")
    if len(parts) > 1 and parts[-1].isdigit():
        parts.pop()
    return parts[-1]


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
    sources, alone_re = None, "-"
    if "--sources" in args:
        at = args.index("--sources")
        sources, alone_re = args[at + 1:at + 3]
        del args[at:at + 3]
    program, out, env_file, client_re = args[0:4]
    long_re = args[4] if len(args) > 4 else "-"
    chunk = int(args[5]) if len(args) > 5 else 16
    env = open(env_file).read().strip()
    client = re.compile(r"^([^/]+/)?(" + client_re + r")$")
    long_suite = re.compile(r"^([^/]+/)?(" + long_re + r")$")
    alone = re.compile(r"^([^/]+/)?(" + alone_re + r")$")
    shareable = fixture_free_suites(sources) if sources else set()
    lines = []

    # The timeouts only catch a hang: a chunk of cases gets twice a case's.
    def add(name, pattern, cost, timeout):
        command = launcher + [name] if launcher else []
        command += [program, "--gtest_filter=" + pattern]
        lines.append("add_test(%s %s)" % (bracket(name), " ".join(bracket(c) for c in command)))
        lines.append("set_tests_properties(%s PROPERTIES ENVIRONMENT %s TIMEOUT %d COST %d)"
                     % (bracket(name), bracket(env), timeout, cost))

    shared = []  # [(suite, cases)] of the small suites waiting for a test

    def add_shared():
        pattern = ":".join(suite + ".*" for suite, _ in shared)
        add(pattern, pattern, sum(n for _, n in shared), 600)
        shared.clear()

    for suite, tests in listed_tests(program):
        if (not client.match(suite) and not alone.match(suite) and len(tests) <= SMALL_SUITE
                and source_name(suite) in shareable):
            if shared and sum(n for _, n in shared) + len(tests) > chunk:
                add_shared()
            shared.append((suite, len(tests)))
            continue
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
    if shared:
        add_shared()
    tmp = out + ".tmp"
    with open(tmp, "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
