#!/usr/bin/env python3
"""Loopback fake of the game, content and update services, for tests only.

    python3 fake_service.py --port 0 --certs DIR [--cert-mode good|expired|wronghost|untrusted]
                            [--script FILE] [--client-order] [--verbose]

Serves HTTPS on 127.0.0.1, prints "PORT <n>" and "CA <path>" on stdout (one
line each, flushed), then serves until killed or until its parent process ends.
--client-order makes the TLS layer follow the client's order of key-exchange
groups and cipher suites instead of its own (its own picks x25519 first).

    python3 fake_service.py --fork-server FD     (or: python3 fork_server.py FD)

The start-up server of a test process (tests/support/FakeService.h, which
starts it through fork_server.py, so that this module is read compiled): imports
everything once, then forks a fresh service for every request read from the
unix socket FD (SOCK_SEQPACKET). A request is one message of NUL-terminated
fields, the working directory, the number of arguments, the arguments (those
of the first form) and the environment's "NAME=value" entries, with two
descriptors: the stream socket that becomes the service's stdout and its
stderr. The server also makes the TLS context of each certificate once, for
every service of that certificate (ServerContexts). The service first sends "PID <n>" there with a pidfd of itself, then
its banner. The server ends once the test process closes FD, and so does any
service still running then.

Route modules: every routes_*.py beside this file is imported and its
`register(router, state)` is called. A module may also define `prepare()`:
work that is the same for every service (pictures, tables), which the
start-up server runs once, before its first fork, so that every service it
forks has it done already; register() must not count on it having run.
The start-up server also registers every module once, before its first
fork, into the state and router that each service it forks then starts
with: register() sets up what is the same at every service's start (it
reads no clock, file or argument of the service), and a module whose
register() reads environment variables names them in a tuple
REGISTER_ENVIRONMENT; a service whose environment sets any of them, or
whose start-up server's did, registers every module itself, as a service
started on its own does.
The modules copy their plain data with datacopy.deepcopy (copy.deepcopy's
result at a fourth of its cost).
The router API:

    router.add(method, path, handler)          exact path (query ignored)
    router.add_prefix(method, prefix, handler) longest prefix wins after exact paths
    router.add_filter(fn)      fn(req) -> Response or None, runs before routing
                               (for example a signature check)
    router.add_after(fn)       fn(req, resp), runs on every reply before it is sent
                               (for example a server-clock header)
    router.add_after(fn, last=True)  the same, after every other one (a reply
                               rewritten over what the other modules put in it)
    router.add_control(op, fn) fn(state, command_dict) -> JSON-able result, reachable
                               through POST /__control {"op": op, ...}
    method "*" matches every method.

A handler takes a Request (method, path, query dict of first values, target,
headers with case-insensitive get(), body bytes, json(), state) and returns a
Response (see below) or a (status, body) tuple, or a dict/list sent as JSON.

Per-test scripting, POST /__control with a JSON object (or --script FILE with
the same object, or a list of them):
    {"op": "script", "rules": [RULE, ...]}   rules are tried before any route
    {"op": "reset"}                          clears rules, counters and values
    {"op": "rules-left"}                     {"left": n}: rules that would still answer
    {"op": "errors"}                         {"errors": ["REQUEST: Type: text", ...]}: every
                                              exception the service met (a request's, a thread's)
    {"op": "set", "key": K, "value": V}      state.values[K] = V (route modules read them)
    {"op": "stats"}                          {"connections", "closed" (connections the
                                              service ended itself), "handshakes" {"full": n,
                                              "resumed": n} (TLS sessions set up anew or taken
                                              up again), "requests": ["GET /x", ...],
                                              "targets": ["GET /x?query", ...], "carriedBy"
                                              [n, ...] (for each request, the number of the
                                              connection it came on, 1 for the first), "values"}
RULE: {"method"?, "path" | "prefix", "times"? (uses before it expires), and the
reply: "status", "body" (text), "json" (any value), "bodySize" (that many bytes of
the built-in routes' pattern, for bodies too large to script), "headers" {name: value},
"delayMs", "chunked" (bool), "chunkSize" (bytes a chunk, default 1024), "gzip" (bool),
"action": "close" (no reply) or "cut" (announce the whole body, send "cutAfter"
bytes, close), or "raw" (text written as it stands instead of a formatted reply,
then the connection closes), or "unframed": true (the reply goes without a length
or chunks, framed by the connection's end: its body, or the first "cutAfter" bytes
of it when given, then the end "end" names: "alert" (the TLS close alert, as a
server that means to end there does; the default), "fin" (a bare TCP close) or
"reset" (a TCP reset once the bytes sent were taken))}.

Values read by the service itself: "replyTypes" (or QZ_SERVICE_TYPES in its
environment) "bool01", "int-text" or "text-int" changes the types of every
JSON reply (retyped() below).

Built-in transport routes (all methods):
    /__test/echo               JSON {"method", "path", "target", "headers" {lower name: value}, "body"}
    /__test/bytes?size=N       N bytes of a fixed pattern (Content-Length)
    /__test/chunked?size=N&chunk=M   the same pattern, chunked transfer encoding
    /__test/gzip?size=N        the same pattern, gzip content encoding
    /__test/slow?ms=N          waits N ms, then replies "slow"
    /__test/cut                announces 1000 bytes, sends 100, closes
    /__test/drop               closes the connection without a reply
    /__test/reply-then-close   replies "ok" as if keeping the connection, then closes it
    /__test/connections        the number of TCP connections accepted so far, as text

Profiling: with QZ_SERVICE_PROFILE=DIR in a service's environment, every
thread of it runs under cProfile timed by the thread's own CPU clock, and on
SIGTERM the service writes DIR/<pid>.prof (pstats, all threads merged) and
DIR/<pid>.cpu (the process's user and system CPU seconds) before it ends. A
service ended with SIGKILL (FakeService::kill) writes nothing.
"""

import gc
import os
import sys

# The start-up server keeps everything it imports for as long as it lives
# and freezes it before its first fork: collecting while importing would
# only walk objects that are all still alive. Its services collect as usual.
if __name__ == "__main__" and sys.argv[1:2] == ["--fork-server"]:
    gc.disable()

# The service's TLS follows openssl.cnf beside this file, not the machine's
# configuration: a system-wide one may prefer other key-exchange groups (one
# that put P-384 first made every handshake a slow generic-curve key
# generation on both sides, and a retried hello for clients that send an
# x25519 share). OpenSSL reads its configuration once, at its first use
# (http.client below imports ssl); the variable is put back at once, so that
# the openssl commands of certs.py and the services' own environments are
# left as they were.
_OPENSSL_CONF = os.environ.get("OPENSSL_CONF")
os.environ["OPENSSL_CONF"] = os.path.join(os.path.dirname(os.path.abspath(__file__)), "openssl.cnf")
import ssl  # noqa: E402

ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
if _OPENSSL_CONF is None:
    del os.environ["OPENSSL_CONF"]
else:
    os.environ["OPENSSL_CONF"] = _OPENSSL_CONF

import argparse  # noqa: E402
import email.parser  # noqa: E402
import fcntl  # noqa: E402
import glob  # noqa: E402
import gzip as gzip_module  # noqa: E402
import http.client  # noqa: E402
import importlib.util  # noqa: E402
import json  # noqa: E402
import re  # noqa: E402
import select  # noqa: E402
import signal  # noqa: E402
import socket  # noqa: E402
import socketserver  # noqa: E402
import struct  # noqa: E402
import termios  # noqa: E402
import threading  # noqa: E402
import time  # noqa: E402
import urllib.parse  # noqa: E402
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer  # noqa: E402

# Keep the source tree free of __pycache__ folders. Under the tests the
# compiled modules go to the build tree instead: compiling the route modules
# anew would be most of every start.
if os.environ.get("QZ_BUILD_DIR"):
    sys.pycache_prefix = os.path.join(os.environ["QZ_BUILD_DIR"], "fake-service-pycache")
    sys.dont_write_bytecode = False  # even where the environment asks otherwise
else:
    sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import certs  # noqa: E402

# Route modules may "import fake_service" for Response and json_response;
# when this file runs as the program they must get this very module, or
# their Response objects would be of a different class.
if __name__ == "__main__":
    sys.modules.setdefault("fake_service", sys.modules[__name__])


class _Profiles:
    """The cProfile switch (QZ_SERVICE_PROFILE, see the top of this file)."""

    def __init__(self):
        self.dir = None
        self.lock = threading.Lock()
        self.profiles = []

    def start(self, directory):
        self.dir = directory
        os.makedirs(directory, exist_ok=True)
        signal.signal(signal.SIGTERM, lambda *_: self.dump_and_exit())
        return self.enable()

    def enable(self):
        import cProfile
        import functools
        # This thread's own CPU clock, named so that the calls still open
        # when another thread writes the stats are closed on this thread's
        # time, not on the writer's.
        clock = time.pthread_getcpuclockid(threading.get_ident())
        p = cProfile.Profile(functools.partial(time.clock_gettime, clock))
        with self.lock:
            self.profiles.append(p)
        p.enable()
        return p

    def run(self, fn, *args):
        """fn(*args) in a thread of its own profile (when the switch is on)."""
        if not self.dir:
            return fn(*args)
        p = self.enable()
        try:
            return fn(*args)
        finally:
            p.disable()

    def dump_and_exit(self):
        import pstats
        with self.lock:
            stats = pstats.Stats(*self.profiles)
        stem = os.path.join(self.dir, str(os.getpid()))
        stats.dump_stats(stem + ".prof")
        t = os.times()
        with open(stem + ".cpu", "w") as f:
            f.write("%.3f %.3f\n" % (t.user, t.system))
        os._exit(0)


PROFILES = _Profiles()


# Every exception the service met while answering (its type, text and the
# request it came with), for a test that fails on any: op "errors".
ERRORS = []
_ERRORS_LOCK = threading.Lock()


def note_error(where=""):
    """Records the exception being handled, under `where` (a request)."""
    kind, value, _ = sys.exc_info()
    if kind is None:
        return
    with _ERRORS_LOCK:
        ERRORS.append("%s%s: %s" % (where + ": " if where else "", kind.__name__, value))


def print_exc(where=""):
    """traceback.print_exc(), its module imported only when an error comes:
    a start-up server that meets none is spared the import. The exception
    is recorded too (ERRORS)."""
    import traceback
    note_error(where)
    traceback.print_exc()


def _thread_excepthook(args):
    with _ERRORS_LOCK:
        ERRORS.append("thread %s: %s: %s" % (getattr(args.thread, "name", "?"), args.exc_type.__name__, args.exc_value))
    sys.__excepthook__(args.exc_type, args.exc_value, args.exc_traceback)


threading.excepthook = _thread_excepthook


# The replies' types changed, one kind a service (value "replyTypes", or
# QZ_SERVICE_TYPES in its environment), as a service that writes its data
# otherwise may send it: "bool01" every boolean as 0 or 1, "int-text" every
# integer as its decimal text, "text-int" every text that is a decimal
# integer (written as one would write the number) as that number,
# "decimal-text" every number with a fraction as its text, "swap-empty"
# every empty object as an empty list and every empty list as an empty
# object. Members' names stay; only JSON replies change, never a control
# command's answer.
#
# The kinds of DATA_KINDS change the data of the windows only (a remote
# call's "result" and the "args" of every event a reply carries), so that the
# sign-in, the polling and the calls' own "ok" stay as they were: "null"
# every member of an object null (lists and objects kept, so that the
# members inside them are null too), "huge" every number 1e308, "minus-one"
# every number -1.
REPLY_TYPE_KINDS = ("bool01", "int-text", "text-int", "decimal-text", "swap-empty", "null", "huge", "minus-one")
DATA_KINDS = ("null", "huge", "minus-one")
_DECIMAL = re.compile(r"-?(0|[1-9][0-9]*)\Z")


def retyped(value, kind, member=False):
    if isinstance(value, dict):
        if kind == "swap-empty" and not value:
            return []
        return {k: retyped(v, kind, True) for k, v in value.items()}
    if isinstance(value, list):
        if kind == "swap-empty" and not value:
            return {}
        return [retyped(v, kind) for v in value]
    if kind == "null" and member:
        return None
    if isinstance(value, bool):
        return int(value) if kind == "bool01" else value
    if isinstance(value, (int, float)):
        if kind == "huge":
            return 1e308
        if kind == "minus-one":
            return -1
    if isinstance(value, int):
        return str(value) if kind == "int-text" else value
    if isinstance(value, float):
        return repr(value) if kind == "decimal-text" and value != int(value) else value
    if isinstance(value, str) and kind == "text-int" and _DECIMAL.match(value):
        return int(value)
    return value


def _retyped_events(events, kind):
    """A list of events, or an envelope {"events": [...]}, with every event's args changed."""
    if isinstance(events, dict):
        return dict(events, events=_retyped_events(events["events"], kind)) if "events" in events else events
    if not isinstance(events, list):
        return events
    return [dict(e, args=retyped(e["args"], kind)) if isinstance(e, dict) and "args" in e else e for e in events]


def retyped_data(value, kind):
    """A reply with only the windows' data changed by `kind` (one of DATA_KINDS)."""
    if not isinstance(value, dict):
        return value
    out = dict(value)
    if "result" in out:
        out["result"] = retyped(out["result"], kind)
    for key in ("events", "envelope", "deferred"):
        if key in out:
            out[key] = _retyped_events(out[key], kind)
    return out


def retype_reply(resp, kind):
    """The JSON body of `resp` with its types changed by `kind`, in place."""
    if kind not in REPLY_TYPE_KINDS or not resp.body:
        return
    if not any(k.lower() == "content-type" and v.startswith("application/json") for k, v in resp.headers):
        return
    try:
        value = json.loads(resp.body.decode("utf-8"))
    except ValueError:
        return
    value = retyped_data(value, kind) if kind in DATA_KINDS else retyped(value, kind)
    resp.body = json.dumps(value).encode("utf-8")


def pattern_bytes(size):
    """Deterministic body used by the built-in routes: 'a'..'z' repeated."""
    alphabet = b"abcdefghijklmnopqrstuvwxyz"
    reps = size // len(alphabet) + 1
    return (alphabet * reps)[:size]


def _parse_headers(fp, _class=http.client.HTTPMessage):
    """http.client.parse_headers, without the e-mail parser for plain
    "Name: value" lines (every header a client of the tests sends): that
    parser was about a fifth of what a request cost the service. Anything else
    (folded lines, a line without a colon) still goes through it."""
    lines = http.client._read_headers(fp)
    pairs = []
    for line in lines[:-1]:
        name, colon, value = line.partition(b":")
        if (not colon or not _PLAIN_NAME.fullmatch(name) or name.startswith(b"From ")
                or not line.endswith(b"\r\n") or b"\r" in line[:-2]):
            pairs = None
            break
        pairs.append((name.decode("iso-8859-1"), value[:-2].lstrip(b" \t").decode("iso-8859-1")))
    if pairs is None or lines[-1:] != [b"\r\n"]:
        return email.parser.Parser(_class=_class).parsestr(b"".join(lines).decode("iso-8859-1"))
    message = _class()
    for name, value in pairs:
        message.set_raw(name, value)
    message.set_payload("")
    # What items() would give (a Latin-1 text has no surrogates for the
    # message's policy to wrap), for the request's own Headers.
    message.qz_pairs = pairs
    return message


_PLAIN_NAME = re.compile(rb"[\x21-\x39\x3b-\x7e]+")


http.client.parse_headers = _parse_headers


class Headers:
    def __init__(self, pairs):
        self.pairs = list(pairs)

    def get(self, name, default=None):
        low = name.lower()
        for k, v in self.pairs:
            if k.lower() == low:
                return v
        return default

    def as_dict(self):
        return {k.lower(): v for k, v in self.pairs}


class Request:
    def __init__(self, method, target, headers, body, state):
        self.method = method
        self.target = target
        parsed = urllib.parse.urlsplit(target)
        self.path = parsed.path
        self.query = {k: v[0] for k, v in urllib.parse.parse_qs(parsed.query, keep_blank_values=True).items()}
        self.headers = headers
        self.body = body
        self.state = state

    def json(self, default=None):
        try:
            return json.loads(self.body.decode("utf-8"))
        except Exception:
            return default


class Response:
    def __init__(self, status=200, body=b"", headers=None, content_type=None, chunked=False,
                 chunk_size=1024, gzip=False, delay_ms=0, action=None, cut_after=0):
        self.status = status
        self.body = body.encode("utf-8") if isinstance(body, str) else bytes(body)
        self.headers = list((headers or {}).items()) if isinstance(headers, dict) else list(headers or [])
        if content_type:
            self.headers.append(("Content-Type", content_type))
        self.chunked = chunked
        self.chunk_size = max(1, chunk_size)
        self.gzip = gzip
        self.delay_ms = delay_ms
        self.action = action          # None, "close" or "cut"
        self.cut_after = cut_after
        self.close_after = False      # close the connection once the reply is sent
        self.raw = None               # bytes sent instead of a formatted reply
        self.unframed = False         # framed by the connection's end: no length, no chunks
        self.end = "alert"            # how an unframed reply ends: "alert", "fin" or "reset"


class JsonText:
    """A control command's answer written as JSON where it is made, under
    the lock that guards what it shows: a record a test reads again and
    again while it waits is then neither copied whole first, to be written
    after the lock, nor written twice. The reply holds the same text."""
    __slots__ = ("text",)

    def __init__(self, value):
        self.text = json.dumps(value)


def _control_text(value):
    return value.text if isinstance(value, JsonText) else json.dumps(value)


def json_response(value, status=200, headers=None):
    return Response(status, json.dumps(value).encode("utf-8"), headers, content_type="application/json")


def _as_response(value):
    if isinstance(value, Response):
        return value
    if isinstance(value, tuple):
        status, body = value[0], value[1]
        return Response(status, body if isinstance(body, (bytes, str)) else json.dumps(body))
    if value is None:
        return Response(204)
    return json_response(value)


class Router:
    def __init__(self):
        self.exact = {}
        self.prefixes = []
        self._index = None
        self.filters = []
        self.afters = []
        self.lasts = []  # the tail of afters added with last=True
        self.controls = {}

    def add(self, method, path, handler):
        self.exact[(method.upper(), path)] = handler

    def add_prefix(self, method, prefix, handler):
        self.prefixes.append((method.upper(), prefix, handler))
        self._index = None

    def _prefix_index(self):
        """(the prefixes' lengths longest first, {prefix: [(method, handler),
        ...] in the order added}); made once after the last addition, not at
        every one (the modules add some three hundred)."""
        index = self._index
        if index is None:
            by_prefix = {}
            for m, prefix, h in self.prefixes:
                by_prefix.setdefault(prefix, []).append((m, h))
            index = self._index = (sorted({len(p) for p in by_prefix}, reverse=True), by_prefix)
        return index

    def add_filter(self, fn):
        self.filters.append(fn)

    def add_after(self, fn, last=False):
        if last:
            self.lasts.append(fn)
            self.afters.append(fn)
        else:
            # Ahead of those that run last.
            self.afters.insert(len(self.afters) - len(self.lasts), fn)

    def add_control(self, op, fn):
        self.controls[op] = fn

    def find(self, method, path):
        for m in (method, "*"):
            h = self.exact.get((m, path))
            if h:
                return h
        # The longest prefix first, those of one length in the order added:
        # of one length only the path's own beginning can match, so each
        # length is one look-up instead of a comparison with every prefix
        # (a request on a prefix route tried a hundred of them).
        lengths, by_prefix = self._prefix_index()
        size = len(path)
        for length in lengths:
            if length > size:
                continue
            for m, h in by_prefix.get(path[:length], ()):
                if m == method or m == "*":
                    return h
        return None


class State:
    """Shared by every request thread; hold `lock` while touching fields."""

    def __init__(self, args):
        self.lock = threading.RLock()
        self.args = args
        self.certs_dir = args.certs if args is not None else None
        self.connections = 0
        self.closed = 0
        self.handshakes = {"full": 0, "resumed": 0}
        self.handshaken = 0
        self.requests = []
        self.targets = []
        self.carried_by = []
        self.rules = []
        self.values = {}

    def get(self, key, default=None):
        with self.lock:
            return self.values.get(key, default)

    def take_rule(self, method, path):
        with self.lock:
            for rule in self.rules:
                if rule.get("method", method).upper() != method:
                    continue
                if "path" in rule and rule["path"] != path:
                    continue
                if "prefix" in rule and not path.startswith(rule["prefix"]):
                    continue
                if "path" not in rule and "prefix" not in rule:
                    continue
                if "times" in rule:
                    if rule["times"] <= 0:
                        continue
                    rule["times"] -= 1
                return dict(rule)
        return None


def rule_response(rule):
    if "json" in rule:
        body = json.dumps(rule["json"]).encode("utf-8")
        headers = dict(rule.get("headers", {}))
        headers.setdefault("Content-Type", "application/json")
    elif "bodySize" in rule:
        body = pattern_bytes(max(0, int(rule["bodySize"])))
        headers = dict(rule.get("headers", {}))
    else:
        body = rule.get("body", "").encode("utf-8")
        headers = dict(rule.get("headers", {}))
    resp = Response(rule.get("status", 200), body, headers, chunked=rule.get("chunked", False),
                    chunk_size=int(rule.get("chunkSize", 1024)), gzip=rule.get("gzip", False), delay_ms=rule.get("delayMs", 0),
                    action=rule.get("action"), cut_after=rule.get("cutAfter", 0))
    if "raw" in rule:
        resp.raw = rule["raw"].encode("utf-8")
    if rule.get("unframed"):
        resp.unframed = True
        resp.end = rule.get("end", "alert")
        if "cutAfter" not in rule:
            resp.cut_after = None  # the whole body
    return resp


def run_control(state, router, command):
    op = command.get("op")
    with state.lock:
        if op == "script":
            state.rules.extend(command.get("rules", []))
            return {"ok": True, "rules": len(state.rules)}
        if op == "reset":
            state.rules.clear()
            state.requests.clear()
            state.targets.clear()
            state.carried_by.clear()
            state.values.clear()
            return {"ok": True}
        if op == "set":
            state.values[command.get("key")] = command.get("value")
            return {"ok": True}
        if op == "errors":
            with _ERRORS_LOCK:
                return {"errors": list(ERRORS)}
        if op == "rules-left":
            return {"left": sum(1 for r in state.rules if r.get("times", 1) > 0)}
        if op == "stats":
            return {"connections": state.connections, "closed": state.closed,
                    "handshakes": dict(state.handshakes),
                    "requests": list(state.requests),
                    "targets": list(state.targets),
                    "carriedBy": list(state.carried_by),
                    "values": state.values}
    fn = router.controls.get(op)
    if fn:
        return fn(state, command)
    return {"ok": False, "error": "unknown op %r" % (op,)}


def register_builtin(router, state):
    def echo(req):
        return json_response({"method": req.method, "path": req.path, "target": req.target,
                              "headers": req.headers.as_dict(),
                              "body": req.body.decode("utf-8", "replace")})

    def size_of(req, default):
        try:
            return max(0, int(req.query.get("size", default)))
        except ValueError:
            return default

    def raw(req):
        return Response(200, pattern_bytes(size_of(req, 1000)), content_type="application/octet-stream")

    def chunked(req):
        try:
            chunk = int(req.query.get("chunk", "100"))
        except ValueError:
            chunk = 100
        return Response(200, pattern_bytes(size_of(req, 1000)), chunked=True, chunk_size=chunk,
                        content_type="application/octet-stream")

    def gz(req):
        return Response(200, pattern_bytes(size_of(req, 1000)), gzip=True, content_type="text/plain")

    def slow(req):
        try:
            ms = int(req.query.get("ms", "1000"))
        except ValueError:
            ms = 1000
        return Response(200, b"slow", delay_ms=ms, content_type="text/plain")

    def cut(req):
        return Response(200, pattern_bytes(1000), action="cut", cut_after=100)

    def drop(req):
        return Response(200, action="close")

    def reply_then_close(req):
        r = Response(200, b"ok", content_type="text/plain")
        r.close_after = True
        return r

    def connections(req):
        with state.lock:
            return Response(200, str(state.connections), content_type="text/plain")

    router.add("*", "/__test/echo", echo)
    router.add("*", "/__test/bytes", raw)
    router.add("*", "/__test/chunked", chunked)
    router.add("*", "/__test/gzip", gz)
    router.add("*", "/__test/slow", slow)
    router.add("*", "/__test/cut", cut)
    router.add("*", "/__test/drop", drop)
    router.add("*", "/__test/reply-then-close", reply_then_close)
    router.add("*", "/__test/connections", connections)


# Replies up to this size go out with their head in one write; larger ones
# follow the head in a write of their own rather than be copied once more.
ONE_WRITE_LIMIT = 1 << 20


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "QuorvaneFake/1"
    timeout = 30

    def log_message(self, fmt, *args):
        if self.server.state.args.verbose:
            sys.stderr.write("fake_service: " + (fmt % args) + "\n")

    def _handle(self):
        state = self.server.state
        router = self.server.router
        pairs = getattr(self.headers, "qz_pairs", None)
        headers = Headers(self.headers.items() if pairs is None else pairs)
        length = headers.get("Content-Length")
        try:
            body = self.rfile.read(int(length)) if length else b""
        except (ValueError, OSError):
            self.close_connection = True
            return
        req = Request(self.command, self.path, headers, body, state)
        with state.lock:
            state.requests.append(self.command + " " + req.path)
            state.targets.append(self.command + " " + req.target)
            state.carried_by.append(getattr(self.connection, "qz_number", 0))
        try:
            resp = self._route(req, state, router)
            for fn in router.afters:
                fn(req, resp)
            if req.path != "/__control":
                retype_reply(resp, state.get("replyTypes") or os.environ.get("QZ_SERVICE_TYPES"))
        except Exception:
            print_exc(self.command + " " + req.path)
            resp = Response(500, b"internal error in fake service", content_type="text/plain")
        self._send(resp)

    def _route(self, req, state, router):
        if req.path == "/__control" and req.method == "POST":
            command = req.json({})
            # The text json_response would write: a list as its items'
            # texts, each as the command left it.
            if isinstance(command, list):
                text = "[" + ", ".join(_control_text(run_control(state, router, c)) for c in command) + "]"
            else:
                text = _control_text(run_control(state, router, command))
            return Response(200, text.encode("utf-8"), content_type="application/json")
        rule = state.take_rule(req.method, req.path)
        if rule is not None:
            return rule_response(rule)
        for fn in router.filters:
            resp = fn(req)
            if resp is not None:
                return _as_response(resp)
        handler = router.find(req.method, req.path)
        if handler is None:
            return Response(404, b"not found", content_type="text/plain")
        return _as_response(handler(req))

    def _send(self, resp):
        if resp.delay_ms:
            time.sleep(resp.delay_ms / 1000.0)
        if resp.action == "close":
            self._abort()
            return
        if resp.raw is not None:
            try:
                self.wfile.write(resp.raw)
            except OSError:
                pass
            self._abort()
            return
        body = resp.body
        headers = list(resp.headers)
        if resp.gzip:
            body = gzip_module.compress(body)
            headers.append(("Content-Encoding", "gzip"))
        self.send_response(resp.status)
        for k, v in headers:
            self.send_header(k, v)
        if resp.unframed:
            self._send_unframed(resp, body)
            return
        if resp.chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(len(body)))
        # Head and body in one write where the reply is small and plain: one
        # TLS record and one send instead of two, the same bytes on the stream.
        one_write = not resp.chunked and resp.action is None and len(body) <= ONE_WRITE_LIMIT
        if one_write:
            self._headers_buffer.append(b"\r\n")
            head = b"".join(self._headers_buffer)
            self._headers_buffer = []
        else:
            self.end_headers()
        try:
            if resp.action == "cut":
                self.wfile.write(body[:resp.cut_after])
                self.wfile.flush()
                self._abort()
                return
            if resp.chunked:
                for i in range(0, len(body), resp.chunk_size):
                    piece = body[i:i + resp.chunk_size]
                    self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
                self.wfile.write(b"0\r\n\r\n")
            else:
                self.wfile.write(head + body if one_write else body)
            self.wfile.flush()
        except OSError:
            self.close_connection = True
            return
        if resp.close_after:
            self._abort()

    def _send_unframed(self, resp, body):
        """The head (status and headers already queued) and the body with
        nothing but the connection's end to frame it, then that end."""
        self.send_header("Connection", "close")
        self.end_headers()
        try:
            self.wfile.write(body if resp.cut_after is None else body[:resp.cut_after])
            self.wfile.flush()
        except OSError:
            self.close_connection = True
            return
        if resp.end == "fin":
            self._abort()
        elif resp.end == "reset":
            self._reset()
        else:
            self._end_with_alert()

    def _end_with_alert(self):
        """Sends the TLS close alert, then ends the connection. unwrap() sends
        the alert at once and then waits, a bounded time, for the client's
        own (a plain close of the socket sends none)."""
        self.close_connection = True
        try:
            self.connection.settimeout(5)
            self.connection.unwrap()
        except (OSError, ValueError):
            pass
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        with self.server.state.lock:
            self.server.state.closed += 1

    def _reset(self):
        """Ends the connection with a TCP reset, without a TLS close alert,
        once the client has taken every byte sent (a reset throws away what
        is still queued), or after a few seconds."""
        self.close_connection = True
        sock = self.connection
        try:
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                queued = struct.unpack("i", fcntl.ioctl(sock.fileno(), termios.TIOCOUTQ, struct.pack("i", 0)))[0]
                if queued == 0:
                    break
                time.sleep(0.002)
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            # The socket's descriptor closes with its last user, the reader
            # made for the request among them.
            self.rfile.close()
            sock.close()
        except OSError:
            pass
        with self.server.state.lock:
            self.server.state.closed += 1

    def _abort(self):
        """Ends the connection at once, without a TLS close alert."""
        self.close_connection = True
        try:
            self.wfile.flush()
        except OSError:
            pass
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        with self.server.state.lock:
            self.server.state.closed += 1

    do_GET = _handle
    do_POST = _handle
    do_PUT = _handle
    do_DELETE = _handle
    do_HEAD = _handle


class _Workers:
    """Threads that each serve one connection at a time: a connection goes
    to a thread that has finished its last one where such a thread waits,
    else to a new thread, so that every connection is served at once, as
    with a thread of its own, without starting a thread for each (a fair
    part of what a short connection cost the service)."""

    def __init__(self):
        self.lock = threading.Lock()
        self.idle = []  # [wake lock, job] of each thread waiting for a connection

    def run(self, fn, *args):
        with self.lock:
            slot = self.idle.pop() if self.idle else None
        if slot is None:
            threading.Thread(target=PROFILES.run, args=(self._serve, fn, args), daemon=True).start()
            return
        slot[1] = (fn, args)
        slot[0].release()

    def _serve(self, fn, args):
        wake = threading.Lock()
        wake.acquire()
        slot = [wake, None]
        while True:
            fn(*args)
            fn = args = None  # nothing of a finished connection stays referenced
            with self.lock:
                self.idle.append(slot)
            wake.acquire()  # until run() hands this thread a connection
            (fn, args), slot[1] = slot[1], None


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    # Room for every connection a test opens while the routes still load
    # (a full queue would make the system retry a connection a second later).
    request_queue_size = 128

    def __init__(self, address, context, state, router):
        self.context = context
        self.state = state
        self.router = router
        self.workers = _Workers()
        super().__init__(address, Handler)

    def process_request(self, request, client_address):
        self.workers.run(self.process_request_thread, request, client_address)

    def server_bind(self):
        # HTTPServer's, without its look-up of a host name for the address
        # (socket.getfqdn): a resolver call, and the import of the idna codec
        # it makes, at every service's start, for a name no reply carries.
        socketserver.TCPServer.server_bind(self)
        host, port = self.server_address[:2]
        self.server_name = host
        self.server_port = port

    def get_request(self):
        sock, addr = self.socket.accept()
        # Headers and body go out as two writes; with Nagle's algorithm the
        # second waits for the client's delayed acknowledgement of the first,
        # which adds some 40 ms to every reply.
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        with self.state.lock:
            self.state.connections += 1
        return sock, addr

    def finish_request(self, request, client_address):
        # The handshake runs on the connection's own thread so that a client
        # refusing the certificate never stalls the accept loop.
        request.settimeout(30)
        try:
            tls = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as e:
            if self.state.args.verbose:
                sys.stderr.write("fake_service: handshake failed: %s\n" % e)
            return
        with self.state.lock:
            self.state.handshakes["resumed" if tls.session_reused else "full"] += 1
            self.state.handshaken += 1
            tls.qz_number = self.state.handshaken
        try:
            self.RequestHandlerClass(tls, client_address, self)
        finally:
            try:
                tls.close()
            except OSError:
                pass

    def handle_error(self, request, client_address):
        if self.state.args.verbose:
            print_exc()


def import_route_modules():
    """Every routes_*.py beside this file, imported once."""
    modules = []
    for path in sorted(glob.glob(os.path.join(HERE, "routes_*.py"))):
        name = os.path.splitext(os.path.basename(path))[0]
        try:
            spec = importlib.util.spec_from_file_location(name, path)
            module = importlib.util.module_from_spec(spec)
            spec.loader.exec_module(module)
            modules.append((name, module))
        except Exception:
            sys.stderr.write("fake_service: module %s not loaded\n" % name)
            print_exc()
    return modules


def register_modules(modules, router, state):
    for name, module in modules:
        try:
            module.register(router, state)
        except Exception:
            sys.stderr.write("fake_service: module %s not loaded\n" % name)
            print_exc()


def _register_environment(modules):
    """The environment variables the modules' register() read."""
    names = set()
    for _, module in modules:
        names.update(getattr(module, "REGISTER_ENVIRONMENT", ()))
    return tuple(sorted(names))


class Registered:
    """The state and router of a service with every route registered, made
    by the start-up server before its first fork (see the top of this
    file): registering the sixty-odd modules was a third of what a short
    service cost, at every start. Each service is forked with its own copy;
    the server never touches this one again."""

    def __init__(self, modules):
        self.environment = _register_environment(modules)
        self.state = self.router = None
        if self._set_in(os.environ):
            return
        state = State(None)
        router = Router()
        register_builtin(router, state)
        for _, module in modules:
            try:
                module.register(router, state)
            except Exception:
                # Every service registers itself then, and each says why.
                return
        router._prefix_index()
        self.state, self.router = state, router

    def _set_in(self, environ):
        return any(environ.get(name) for name in self.environment)

    def usable(self):
        """In a service with its own environment: whether it may start with these."""
        return self.state is not None and not self._set_in(os.environ)


def _make_parser():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--certs", required=True)
    parser.add_argument("--cert-mode", choices=certs.MODES, default="good")
    parser.add_argument("--script")
    parser.add_argument("--client-order", action="store_true")
    parser.add_argument("--verbose", action="store_true")
    return parser


_PARSER = []  # made once: the start-up server's services share it


def parse_args(argv):
    if not _PARSER:
        _PARSER.append(_make_parser())
    return _PARSER[0].parse_args(argv)


def _cert_files(certs_dir, mode):
    """The certificate and key a service of `mode` serves, as absolute paths."""
    return (os.path.abspath(os.path.join(certs_dir, mode + ".crt")),
            os.path.abspath(os.path.join(certs_dir, mode + ".key")))


def _files_stamp(files):
    """What the files are (device, inode, size, modification time), or None."""
    try:
        return tuple((st.st_dev, st.st_ino, st.st_size, st.st_mtime_ns) for st in map(os.stat, files))
    except OSError:
        return None


def _new_context(files):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(*files)
    return context


class _TicketKeys:
    """The session-ticket keys of a server context, which Python's ssl module
    does not reach: read and set through OpenSSL's SSL_CTX_ctrl on the
    context's SSL_CTX (the first field after the object's head in CPython)."""

    GET, SET, SIZE = 58, 59, 80  # SSL_CTRL_{GET,SET}_TLSEXT_TICKET_KEYS; name, HMAC and AES keys

    def __init__(self):
        import ctypes
        import _ssl
        self.ctypes = ctypes
        lib = ctypes.CDLL(_ssl.__file__)  # the libssl the module itself uses
        self.ctrl = lib.SSL_CTX_ctrl
        self.ctrl.restype = ctypes.c_long
        self.ctrl.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        self.options = lib.SSL_CTX_get_options
        self.options.restype = ctypes.c_uint64
        self.options.argtypes = [ctypes.c_void_p]

    def _pointer(self, context):
        return self.ctypes.c_void_p.from_address(id(context) + object.__basicsize__).value

    def reachable(self, context):
        """Whether the keys of `context` can be read here (the pointer is its
        SSL_CTX: the library reports the options Python sees)."""
        pointer = self._pointer(context)
        if not pointer or self.options(pointer) != context.options:
            return False
        keys = self.ctypes.create_string_buffer(self.SIZE)
        return self.ctrl(pointer, self.GET, self.SIZE, keys) == 1

    def renew(self, context):
        """Gives `context` keys of its own, random as a new context's are;
        false unless the library then reports exactly those."""
        fresh = os.urandom(self.SIZE)
        pointer = self._pointer(context)
        keys = self.ctypes.create_string_buffer(self.SIZE)
        return (self.ctrl(pointer, self.SET, self.SIZE, fresh) == 1
                and self.ctrl(pointer, self.GET, self.SIZE, keys) == 1 and keys.raw == fresh)


class ServerContexts:
    """TLS contexts the start-up server makes for its services.

    Making a context and loading its certificate chain cost a service some
    6 ms of CPU and 400 page faults. The start-up server makes the context of
    a certificate once, before it forks the first service that serves it,
    and every later service of that certificate is forked with it made. It
    makes them only from a whole, current set (the first service makes a
    missing one, with its own environment, as before). A context is keyed on
    what its files are (device, inode, size, modification time): a set made
    again is loaded again, here and in a service that finds its files changed
    since. The one thing a made context holds that services must not share,
    its session-ticket keys (a service would take up the sessions of the one
    before it on its port), every service draws anew; where they cannot be
    reached, services make their own contexts.
    """

    def __init__(self):
        self.made = {}  # files -> (stamp, context)
        self.keys = None
        self.usable = sys.implementation.name == "cpython"

    @staticmethod
    def _cert_args(argv):
        """--certs and --cert-mode as the parser would read them, or None
        where the arguments are not spelled out in full."""
        found = {"--certs": None, "--cert-mode": "good"}
        i = 0
        while i < len(argv):
            name, eq, value = argv[i].partition("=")
            if name.startswith("--cert"):
                if name not in found:
                    return None
                if not eq:
                    i += 1
                    if i == len(argv):
                        return None
                    value = argv[i]
                found[name] = value
            i += 1
        return (found["--certs"], found["--cert-mode"]) if found["--certs"] else None

    def for_request(self, cwd, argv):
        """(files, stamp, context) for the service these arguments start, or None."""
        if not self.usable:
            return None
        chosen = self._cert_args(argv)
        if chosen is None or chosen[1] not in certs.MODES:
            return None
        directory = os.path.join(cwd, chosen[0])
        if not certs.ready(directory):
            return None
        files = _cert_files(directory, chosen[1])
        stamp = _files_stamp(files)
        if stamp is None:
            return None
        made = self.made.get(files)
        if made is not None and made[0] == stamp:
            return files, stamp, made[1]
        try:
            if self.keys is None:
                self.keys = _TicketKeys()
            context = _new_context(files)
            if not self.keys.reachable(context):
                self.usable = False
                return None
        except (OSError, ssl.SSLError):
            return None
        except (AttributeError, ImportError):  # no ctypes, or a libssl without the calls
            self.usable = False
            return None
        self.made[files] = (stamp, context)
        return files, stamp, context

    def take(self, prepared, files):
        """In a service: the made context, with keys of its own, when it
        is of these very files; else None."""
        if prepared is None:
            return None
        made_files, stamp, context = prepared
        if made_files != files or _files_stamp(files) != stamp or not self.keys.renew(context):
            return None
        return context


CONTEXTS = ServerContexts()


def serve(args, modules=None, prepared=None, registered=None):
    """Runs one service; `modules` are the route modules when already
    imported, `prepared` what ServerContexts.for_request gave for it,
    `registered` the start-up server's Registered when usable here."""
    if os.environ.get("QZ_SERVICE_PROFILE"):
        PROFILES.start(os.environ["QZ_SERVICE_PROFILE"])
    certs.make_certs(args.certs)
    files = _cert_files(args.certs, args.cert_mode)
    context = CONTEXTS.take(prepared, files) or _new_context(files)
    if args.client_order:
        context.options &= ~ssl.OP_CIPHER_SERVER_PREFERENCE

    if registered is not None:
        state, router = registered.state, registered.router
        with state.lock:
            state.args, state.certs_dir = args, args.certs
    else:
        state = State(args)
        router = Router()
        register_builtin(router, state)

    # A test that crashes never stops its service: leave when the parent goes.
    # (A service of the start-up server has that server as its parent, which
    # ends with the test process.)
    parent = os.getppid()

    def watch_parent():
        # Blocks on a descriptor of the parent that turns readable when it
        # ends: a service idle between a test's steps wakes for nothing.
        try:
            pidfd = os.pidfd_open(parent)
        except OSError:
            pidfd = -1
        if pidfd >= 0 and os.getppid() == parent:
            select.select([pidfd], [], [])
        else:
            while os.getppid() == parent:
                time.sleep(0.5)
        os._exit(0)

    threading.Thread(target=PROFILES.run, args=(watch_parent,), daemon=True).start()

    # The port listens from here on and the banner goes out at once; the
    # route modules load afterwards, while the test sets itself up.
    # Connections made meanwhile wait in the listen queue and are answered
    # once every route and scripted rule is in place.
    server = Server(("127.0.0.1", args.port), context, state, router)
    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.write("CA %s\n" % os.path.join(os.path.abspath(args.certs), "ca.crt"))
    sys.stdout.flush()
    if registered is None:
        register_modules(modules if modules is not None else import_route_modules(), router, state)
    if args.script:
        with open(args.script) as f:
            script = json.load(f)
        for command in script if isinstance(script, list) else [script]:
            run_control(state, router, command)
    try:
        # Nothing asks the loop to stop (a service ends by its signal), so
        # it need not wake to look: it sleeps until a connection comes.
        server.serve_forever(poll_interval=3600)
    except KeyboardInterrupt:
        pass


def _request_start(request):
    """The working directory and the arguments a start request names."""
    fields = request.split(b"\0")[:-1]
    count = int(fields[1])
    return os.fsdecode(fields[0]), [os.fsdecode(a) for a in fields[2:2 + count]]


def _forked_service(request, fds, modules, prepared, registered):
    """The child side of a start-up server's fork: becomes the asked-for service."""
    signal.signal(signal.SIGCHLD, signal.SIG_DFL)
    fields = request.split(b"\0")[:-1]
    count = int(fields[1])
    _, argv = _request_start(request)
    os.environ.clear()
    for entry in fields[2 + count:]:
        name, _, value = entry.partition(b"=")
        if name:
            os.environb[name] = value
    os.chdir(fields[0])
    out, err = fds
    os.dup2(err, 2)
    os.close(err)
    channel = socket.socket(fileno=out)
    pidfd = os.pidfd_open(os.getpid())
    socket.send_fds(channel, [b"PID %d\n" % os.getpid()], [pidfd])
    os.close(pidfd)
    os.dup2(channel.fileno(), 1)
    channel.close()
    serve(parse_args(argv), modules, prepared, registered if registered.usable() else None)


def prepare_modules(modules):
    """Runs each module's prepare() (see the top of this file)."""
    for name, module in modules:
        prepare = getattr(module, "prepare", None)
        if prepare is None:
            continue
        try:
            prepare()
        except Exception:
            sys.stderr.write("fake_service: module %s not prepared\n" % name)
            print_exc()


def fork_server(fd):
    requests = socket.socket(fileno=fd)
    modules = import_route_modules()
    prepare_modules(modules)
    parse_args(["--certs", "."])  # the parser, made once for every service
    registered = Registered(modules)
    # What is imported now is never freed: keeping it out of the collector's
    # passes spares every service the copying of the pages it would touch.
    gc.freeze()
    gc.enable()
    children = set()

    def reap(block=False):
        # Waited-for services add their CPU time to this server's, and so to
        # the test's own accounts.
        for pid in list(children):
            try:
                done, _ = os.waitpid(pid, 0 if block else os.WNOHANG)
            except ChildProcessError:
                done = pid
            if done:
                children.discard(pid)

    while True:
        try:
            request, fds, _, _ = socket.recv_fds(requests, 1 << 20, 2)
        except OSError:
            request, fds = b"", []
        if not request:
            break
        reap()
        if len(fds) == 2:
            try:
                prepared = CONTEXTS.for_request(*_request_start(request))
            except Exception:
                prepared = None
            try:
                pid = os.fork()
            except OSError:
                print_exc()
                pid = -1
            if pid == 0:
                code = 0
                try:
                    requests.close()
                    _forked_service(request, fds, modules, prepared, registered)
                except SystemExit as e:
                    code = e.code if isinstance(e.code, int) else 1
                except BaseException:
                    print_exc()
                    code = 1
                finally:
                    for stream in (sys.stdout, sys.stderr):
                        try:
                            stream.flush()
                        except Exception:
                            pass
                    os._exit(code)
            if pid > 0:
                children.add(pid)
        for f in fds:
            os.close(f)
    # The test process is gone or done: services it left behind end now.
    for pid in children:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    reap(block=True)
    # Nothing is left to do: the interpreter's teardown, which frees every
    # module and object it imported one by one, would only add to the
    # test's CPU time.
    for stream in (sys.stdout, sys.stderr):
        try:
            stream.flush()
        except Exception:
            pass
    os._exit(0)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--fork-server":
        fork_server(int(sys.argv[2]))
        return
    serve(parse_args(sys.argv[1:]))


if __name__ == "__main__":
    main()
