#!/usr/bin/env python3
"""Looks for inputs whose cost grows faster than their size.

Writes each input class at two sizes (n and 4n bytes), runs a fuzz target on
the files (libFuzzer runs the files given as arguments once each and prints
"Executed <file> in <ms> ms") and prints the time ratio per class: about 4 is
linear, 16 quadratic. Usage:

    fuzz/slow_inputs.py build-fuzz/fuzz/qz_fuzz_rml_parse rml [bytes]
    fuzz/slow_inputs.py build-fuzz/fuzz/qz_fuzz_rcss_parse rcss [bytes]
"""
import os
import re
import subprocess
import sys
import tempfile


def fill(unit, size, head="", tail=""):
    return head + unit * max(1, (size - len(head) - len(tail)) // len(unit)) + tail


RML = {
    "plain": lambda n: fill('<div class="row"><span class="lk">Item</span> text</div>\n', n),
    "attributes": lambda n: "<div" + "".join(f' a{i}="v"' for i in range(n // 8)) + ">x</div>",
    "duplicate attributes": lambda n: fill(' a="v"', n, "<div", ">x</div>"),
    "stray <": lambda n: fill("<", n, "<p>", "</p>"),
    "stray < between words": lambda n: fill("a < ", n),
    "text between ignored tags": lambda n: fill("a</br>", n),
    "stray close tags": lambda n: "<div>" * 150 + fill("x</p>", n) + "</div>" * 150,
    "deep nesting": lambda n: fill("<div>", n, "", "x"),
    "deep nesting closed": lambda n: "<div>" * (n // 11) + "x" + "</div>" * (n // 11),
    "'&' without ';'": lambda n: fill("&", n),
    "entities": lambda n: fill("&lt;&#65;&#x42;&nbsp;", n),
    "many classes": lambda n: '<div class="' + " ".join(f"c{i}" for i in range(n // 6)) + '">x</div>',
    "long attribute value": lambda n: fill("v", n, '<div title="', '">x</div>'),
    "images": lambda n: fill('<img src="a.png"/>', n),
    "siblings": lambda n: fill("<p/>", n),
    "body tags": lambda n: "<rml><body>" + "<div/>" * (n // 12) + fill('<body a="1">', n // 2),
    "comments": lambda n: fill("<!-- c -->", n),
    "unclosed comment": lambda n: fill("<!--", n),
    "style blocks in body": lambda n: fill("<style>p{}</style>", n),
    "first/last-child rule": lambda n: "<rml><head><style>p:first-child:last-child{color:red}</style></head><body>"
    + fill("<p/>", n) + "</body></rml>",
    # Every flex level lays its items out several times (basis, main size,
    # stretch; shrink-to-fit twice): the cost multiplies with the depth, so
    # the class is kept shallow enough to finish.
    "nested flex": lambda n: "<rml><head><style>div{display:flex;padding:1px}</style></head><body>"
    + "<div>" * min(9, 4 + n // 8192) + "x</body></rml>",
    "deep selector": lambda n: "<rml><head><style>x div div div div div p{color:red}</style></head><body>"
    + "<div>" * 180 + fill("<p>t</p>", n) + "</body></rml>",
}

RCSS = {
    "plain rules": lambda n: fill(".a{color:red;}\n", n),
    "rules without ';'": lambda n: fill("a{}", n),
    "selector list": lambda n: fill("a,", n, "", "b{color:red}"),
    "long selector": lambda n: fill("div ", n, "", "p{color:red}"),
    "child chain": lambda n: fill("div>", n, "", "p{color:red}"),
    "compound": lambda n: fill(".c", n, "div", "{color:red}"),
    "ids": lambda n: fill("#a", n, "", "{color:red}"),
    "attribute selectors": lambda n: fill("[a=b]", n, "", "{color:red}"),
    "declarations": lambda n: fill("color:red;", n, "p{", "}"),
    "open braces": lambda n: fill("{", n, "p"),
    "close braces": lambda n: fill("}", n),
    "comments": lambda n: fill("/**/", n),
    "unclosed comment": lambda n: fill("/*", n),
    "at-rules": lambda n: fill("@x;", n),
    "nested parentheses": lambda n: "p{decorator:" + "(" * (n // 2) + ")" * (n // 2) + "}",
    "long value list": lambda n: fill("shadow(0 1dp #000),", n, "p{font-effect:", "}"),
    "spritesheet": lambda n: fill("s: 0 0 1 1;", n, "@spritesheet s{src:a.png;", "}"),
}


def run(target, files):
    out = subprocess.run([target, "-runs=1", *files], capture_output=True, text=True, timeout=1200).stderr
    times = {}
    for line in out.splitlines():
        m = re.match(r"Executed (.*) in (\d+) ms", line)
        if m:
            times[m.group(1)] = int(m.group(2))
    return times


def main():
    target, kind = sys.argv[1], sys.argv[2]
    size = int(sys.argv[3]) if len(sys.argv) > 3 else 16384
    classes = RML if kind == "rml" else RCSS
    with tempfile.TemporaryDirectory() as d:
        files = {}
        for i, (name, make) in enumerate(classes.items()):
            for n in (size, 4 * size):
                path = os.path.join(d, f"{i}_{n}")
                with open(path, "w") as f:
                    f.write(make(n))
                files[(name, n)] = path
        times = run(target, list(files.values()))
        for name in classes:
            small, big = times.get(files[(name, size)], -1), times.get(files[(name, 4 * size)], -1)
            ratio = big / small if small > 0 else float("nan")
            flag = "  <-- superlinear" if small > 0 and ratio > 8 and big > 50 else ""
            print(f"{name:28s} {small:6d} ms {big:7d} ms  x{ratio:5.1f}{flag}")


if __name__ == "__main__":
    main()
