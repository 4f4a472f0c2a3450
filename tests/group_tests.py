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

A process of its own costs the sanitized program a fifth of a CPU second
or less before its first case (its start, GoogleTest's registration, the
leak check at exit), and its first case with a window, a game or a
service up to half a second more than the later ones (the fake service's
start-up interpreter, the drivers and the style sheets are loaded once a
process): more than the whole of most small suites. With --sources, the
suites of the program's own folder share CTest tests, named after the
gtest filter of the suites they hold ("A.*:B.*"), in chunks bounded by an
estimate of their cost that needs no earlier run, from what the program
lists and the sources say: a case of a suite whose files include no header
of the tests (no window, game or service) counts a quarter, a case of a
fixture one, and a case of a suite named for the pictures it compares
(...PixelTest, ...Drawn, ...Shots, ...Preview) six: drawing and reading
back whole windows, they took about eight times a fixture case. A chunk
holds at most `chunk` fixture cases' worth, filled first fit in the
program's order. A suite larger than that keeps tests of its own, in as
few even parts as hold at most `part` cases each (16) and, unless the
suite is named in the alone regex, in no more parts than its estimate
fills chunks. A suite named in the alone regex never shares. Nor does a
suite named in the small-parts regex, whose cases take seconds each: it
runs in even parts of at most the number of cases given with it, each
part started with the client runs, ahead of the chunks.

The bound (32 fixture cases, from tests/CMakeLists.txt) was chosen from
the suite's figures: it makes 185 in-process tests where a bound of 24
made 233, and that one 222 where a bound of 16 with no sharing for suites
over 8 cases made 384. Each step took less CPU for them all (about 9 %
from 16 to 24; from 24 to 48 the chunks of three programs took 7 % less,
38 processes becoming 21), and the bound keeps the longest chunk under
half a minute on two cores (at 48 it took 13 CPU-s, about 35 s there).

A test that runs the client takes fewer of CTest's slots (PROCESSORS)
than an in-process one, since it waits on the client most of its time; the
one-case-a-test suites named with --busy-singles stay in the test program
and take an in-process test's slots.

The tests of the suites named with --by-hand run only when asked for: they
belong to CTest's configuration "ByHand" (ctest -C ByHand), which a plain
ctest leaves out, and carry the label "by-hand".

With --long-frames, each test of a suite that runs the client (its regex
given first) has a copy "<test>@long-frames" whose environment sets the
end-to-end clock rate and frame cap given after the handful, whatever the
program's own: a frame then covers several game seconds, as on a machine
so busy that the client draws a few frames a second. The copies belong to
CTest's configuration "LongFrames" (ctest -C LongFrames -L long-frames),
except those of the handful, full test names separated by "|", which every
run has. All carry the label "long-frames".

Each test runs under the CPU-time launcher when one is given: it adds the
test's CPU time to a file that scripts/ci-budget reads.

usage: group_tests.py <program> <out.cmake> <env-file> <one-per-case suites regex> [<long suites regex> [chunk [part]]]
                      [--launcher <launcher> <cpu-file>] [--sources <folder> <alone suites regex>]
                      [--small-parts <suites regex> <cases>] [--busy-singles <suites regex>]
                      [--by-hand <suites regex>]
                      [--long-frames <client suites regex> <handful names> <clock rate> <frame cap>]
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


# What a case counts towards a chunk's bound, in quarters of a fixture case.
PLAIN_CASE, FIXTURE_CASE, PICTURE_CASE = 1, 4, 24
# CTest's slots a test takes (its PROCESSORS; scripts/test gives CTest
# BUSY_SLOTS for each test a core's share may run at once). A test that
# runs the client waits on the client's game clock and the service most of
# its time: on two cores five such runs at once kept them a quarter idle
# (about 0.3 of a core each), while five in-process tests kept them busy.
# So a client run takes three slots where an in-process test takes four:
# the cores hold five in-process tests as before, six client runs, or a
# mix. Seven client runs at once (two slots against three) starved the
# clients: their runs took up to a third longer and two pictures were
# taken before what they check was drawn.
BUSY_SLOTS, CLIENT_SLOTS = 4, 3

PICTURE_SUITE = re.compile(r"(Pixels?|Drawn|Shots?|Preview|Picture)(Test)?$")

TEST_DEFINITION = re.compile(r"^\s*(?:TYPED_)?TEST(?:_F|_P)?\(\s*([A-Za-z0-9_]+)\s*,", re.M)
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def suites_in(folder):
    """(all, fixture_free): names of the suites defined in files of
    `folder`, and of those defined only in files that include no header of
    the tests (their own folder's, support/ or tests/)."""
    plain, fixture = set(), set()
    for path in glob.glob(os.path.join(folder, "**", "*.cpp"), recursive=True):
        with open(path, errors="replace") as f:
            text = f.read()
        here = os.path.dirname(path)
        uses_fixture = any(h.startswith(("support/", "tests/")) or os.path.exists(os.path.join(here, h))
                           for h in QUOTED_INCLUDE.findall(text))
        (fixture if uses_fixture else plain).update(TEST_DEFINITION.findall(text))
    return plain | fixture, plain - fixture


def source_name(suite):
    """The suite's name in its TEST line: without the instantiation's
    prefix ("Table/X") or the typed test's index ("X/0")."""
    parts = suite.split("/")
    if len(parts) > 1 and parts[-1].isdigit():
        parts.pop()
    return parts[-1]


def in_process_timeout(cases):
    return max(600, 60 * cases)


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
    busy_singles_re = "-"
    if "--busy-singles" in args:
        at = args.index("--busy-singles")
        busy_singles_re = args[at + 1]
        del args[at:at + 2]
    by_hand_re = "-"
    if "--by-hand" in args:
        at = args.index("--by-hand")
        by_hand_re = args[at + 1]
        del args[at:at + 2]
    long_frames = None
    if "--long-frames" in args:
        at = args.index("--long-frames")
        long_frames = args[at + 1:at + 5]
        del args[at:at + 5]
    small_re, small_part = "-", 1
    if "--small-parts" in args:
        at = args.index("--small-parts")
        small_re, small_part = args[at + 1], int(args[at + 2])
        del args[at:at + 3]
    program, out, env_file, client_re = args[0:4]
    long_re = args[4] if len(args) > 4 else "-"
    chunk = int(args[5]) if len(args) > 5 else 16
    part = int(args[6]) if len(args) > 6 else 16
    env = open(env_file).read().strip()
    client = re.compile(r"^([^/]+/)?(" + client_re + r")$")
    long_suite = re.compile(r"^([^/]+/)?(" + long_re + r")$")
    alone = re.compile(r"^([^/]+/)?(" + alone_re + r")$")
    small = re.compile(r"^([^/]+/)?(" + small_re + r")$")
    busy_single = re.compile(r"^([^/]+/)?(" + busy_singles_re + r")$")
    by_hand = re.compile(r"^([^/]+/)?(" + by_hand_re + r")$")
    shareable, fixture_free = suites_in(sources) if sources else (set(), set())

    def units(suite, cases):
        """The suite's estimated cost in quarters of a fixture case."""
        name = source_name(suite)
        if name in fixture_free:
            return cases * PLAIN_CASE
        return cases * (PICTURE_CASE if PICTURE_SUITE.search(name) else FIXTURE_CASE)

    lines = []

    # The timeouts only catch a hang: five minutes a client run, and a
    # minute a case of an in-process test, ten at least.
    def add(name, pattern, cost, timeout, slots=BUSY_SLOTS, test_env=env):
        command = launcher + [name] if launcher else []
        command += [program, "--gtest_filter=" + pattern]
        lines.append("add_test(%s %s)" % (bracket(name), " ".join(bracket(c) for c in command)))
        lines.append("set_tests_properties(%s PROPERTIES ENVIRONMENT %s TIMEOUT %d COST %d PROCESSORS %d)"
                     % (bracket(name), bracket(test_env), timeout, cost, slots))

    client_runs = re.compile(r"^([^/]+/)?(" + long_frames[0] + r")$") if long_frames else None
    handful = set(long_frames[1].split("|")) if long_frames else set()
    long_env = None
    if long_frames:
        pace = {"QZ_E2E_CLOCK_RATE": long_frames[2], "QZ_E2E_FPS_CAP": long_frames[3]}
        kept = [v for v in env.split(";") if v.split("=", 1)[0] not in pace]
        long_env = ";".join(kept + [k + "=" + v for k, v in pace.items()])

    # The copy at long frames of a test that runs the client.
    def add_long_frames(suite, test, cost, slots):
        name = suite + "." + test
        if not client_runs or not client_runs.match(suite):
            return
        copy = name + "@long-frames"
        inside = name not in handful
        if inside:
            lines.append('if(CTEST_CONFIGURATION_TYPE MATCHES "^[Ll][Oo][Nn][Gg][Ff][Rr][Aa][Mm][Ee][Ss]$")')
        add(copy, name, cost, 300, slots, long_env)
        lines.append("set_tests_properties(%s PROPERTIES LABELS long-frames)" % bracket(copy))
        if inside:
            lines.append("endif()")

    bound = chunk * FIXTURE_CASE
    # Chunks of shared suites, each [(suite, cases, units)], filled first
    # fit in the program's order: a suite goes into the first chunk that
    # still has room for it, so a large suite that closes no chunk leaves
    # the room before it to the small ones after.
    chunks = []

    def add_chunk(members):
        pattern = ":".join(suite + ".*" for suite, _, _ in members)
        add(pattern, pattern, max(1, sum(u for _, _, u in members) // FIXTURE_CASE),
            in_process_timeout(sum(n for _, n, _ in members)))

    listed = listed_tests(program)
    for suite, tests in listed:
        cost = units(suite, len(tests))
        if (not client.match(suite) and not alone.match(suite) and not small.match(suite) and cost <= bound
                and source_name(suite) in shareable):
            for members in chunks:
                if sum(u for _, _, u in members) + cost <= bound:
                    members.append((suite, len(tests), cost))
                    break
            else:
                chunks.append([(suite, len(tests), cost)])
            continue
        if by_hand.match(suite):
            # CTest adds a test under a condition on the configuration it
            # was asked for, as CMake writes a test of given configurations.
            for t in tests:
                lines.append('if(CTEST_CONFIGURATION_TYPE MATCHES "^[Bb][Yy][Hh][Aa][Nn][Dd]$")')
                add(suite + "." + t, suite + "." + t, 100, 300, CLIENT_SLOTS)
                lines.append("  set_tests_properties(%s PROPERTIES LABELS by-hand)" % bracket(suite + "." + t))
                lines.append("endif()")
            continue
        if client.match(suite):
            for t in tests:
                cost, slots = 1000 if long_suite.match(suite) else 100, BUSY_SLOTS if busy_single.match(suite) else CLIENT_SLOTS
                add(suite + "." + t, suite + "." + t, cost, 300, slots)
                add_long_frames(suite, t, cost, slots)
            continue
        # Parts of at most `part` cases, as even as the cases allow; a
        # suite whose cases are estimated cheap takes no more parts than its
        # estimate needs chunks.
        count = -(-len(tests) // (small_part if small.match(suite) else part))
        if not alone.match(suite) and not small.match(suite):
            count = min(count, max(1, -(-cost // bound)))
        parts = [tests[len(tests) * k // count:len(tests) * (k + 1) // count] for k in range(count)]
        for k, part_tests in enumerate(parts):
            name = suite + ".*" + ("" if len(parts) == 1 else "[%d]" % (k + 1))
            pattern = suite + ".*" if len(parts) == 1 else ":".join(suite + "." + t for t in part_tests)
            add(name, pattern, 100 if small.match(suite) else max(1, units(suite, len(part_tests)) // FIXTURE_CASE),
                in_process_timeout(len(part_tests)))
    for members in chunks:
        add_chunk(members)
    # A name of the handful that is no run of the client here (renamed, or
    # no longer starting the client) would leave the long frames untried.
    missing = handful - {suite + "." + t for suite, tests in listed for t in tests
                         if client_runs and client_runs.match(suite)} - {"-"}
    if missing:
        sys.stderr.write("group_tests.py: not a run of the client in %s: %s\n" % (program, ", ".join(sorted(missing))))
        return 1
    tmp = out + ".tmp"
    with open(tmp, "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
