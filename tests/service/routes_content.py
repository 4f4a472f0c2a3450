"""Content-server and interface-manifest routes of the fake service.

Everything served here is made at test time: tiny PNGs written with zlib, and
bytes the test uploads. Control ops (POST /__control):

    {"op": "content-put", "path": P, "base64": B | "text": T,
     "delayMs"?: N, "gate"?: NAME}          serve these bytes at GET P
    {"op": "content-png", "path": P, "width": W, "height": H,
     "rgba": [r, g, b, a] | "pixels": [[r, g, b, a], ...], "gate"?, "delayMs"?}
    {"op": "content-drop", "path": P}       GET P answers 404 again
    {"op": "content-gate", "name": NAME, "open": bool}
                                            requests of gated files wait (at most 20 s)
                                            until the gate opens
    {"op": "content-log"}                   {"log": ["GET /a", "BATCH /b /c", ...]} in arrival order
    {"op": "content-reset"}                 clears the log, gates, files and interface set
    {"op": "ui-publish", "version": V, "files": {path: base64}, "corrupt"?: [path, ...],
     "raw"?: text}                          interface manifest with content-addressed objects;
                                            "corrupt" objects are served with a wrong byte,
                                            "raw" replaces the manifest text

Values (op "set"): "assetSecret" (launcher secret; when set the batch path and
"/protegido/" need a valid signature), "clockSkew" (seconds added to the
server clock), "batchMode" ("refuse" answers 404, "truncate" cuts the reply
inside its last entry).
"""

import base64
import hashlib
import hmac
import json
import struct
import threading
import time
import zlib

import sys

# The service runs as a script, so its classes live in __main__; importing
# fake_service again would make a second, unrelated Response class.
_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response


def _orb_pixel(x, y):
    """A soft blue disc with a pale core, 32 x 32."""
    d = ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5
    if d >= 16:
        return (0, 0, 0, 0)
    if d < 9:
        return (170, 215, 255, 230)
    return (70, 150, 255, int(190 * (16 - d) / 7))


def make_png(width, height, pixels):
    """RGBA8 PNG; `pixels` is a list of (r, g, b, a), row-major."""
    # Rows are joined whole, not a pixel at a time: the atlas tests serve
    # pictures of one colour some 4000 pixels square, and a pixel at a time
    # the service took seconds of processor time over each of them.
    if pixels and pixels.count(pixels[0]) == len(pixels) == width * height:
        rows = [b"\x00" + bytes(pixels[0]) * width] * height
    else:
        rows = [b"\x00" + b"".join(map(bytes, pixels[y * width:(y + 1) * width])) for y in range(height)]

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"".join(rows)))
            + chunk(b"IEND", b""))


_FIXED_IMAGES = []


def _fixed_images():
    """(path, PNG) of the pictures every service holds from its start."""
    if not _FIXED_IMAGES:
        _FIXED_IMAGES.extend([
            # A few fixed images for manual runs and smoke tests.
            ("/img/vermelho.png", make_png(4, 4, [(255, 0, 0, 255)] * 16)),
            ("/img/meio.png", make_png(2, 2, [(200, 100, 50, 128)] * 4)),
            ("/img/degrade.png", make_png(8, 1, [(255, 255, 255, a * 36) for a in range(8)])),
            # The login backdrop's blue orb: the one start-screen picture the
            # client fetches from the service (and keeps in its interface cache).
            ("/img/l3-orb-b.png", make_png(32, 32, [_orb_pixel(x, y) for y in range(32) for x in range(32)])),
        ])
    return _FIXED_IMAGES


def prepare():
    _fixed_images()


def encode_batch(entries):
    out = bytearray(b"QZB1") + struct.pack("<I", len(entries))
    for status, path, data in entries:
        p = path.encode("utf-8")
        out += struct.pack("<II", status, len(p)) + p + struct.pack("<I", len(data)) + data
    return bytes(out)


def register(router, state):
    with state.lock:
        state.content_files = {}      # path -> {"data", "delayMs", "gate"}
        state.content_gates = {}      # name -> threading.Event
        state.content_log = []
        state.ui_objects = {}         # sha256 -> bytes
        state.ui_manifest = None      # bytes of the manifest, or None (404)

    def server_now():
        try:
            skew = int(state.get("clockSkew", 0) or 0)
        except (TypeError, ValueError):
            skew = 0
        return int(time.time()) + skew

    def clock_headers():
        return {"X-Qz-Server-Time": str(server_now())}

    def signature_ok(req):
        secret = state.get("assetSecret")
        if not secret:
            return True
        key = hmac.new(secret.encode("utf-8"), b"qz-asset-lock-v1", hashlib.sha256).digest()
        sent_time = req.headers.get("X-Qz-Time")
        sent_sign = req.headers.get("X-Qz-Sign")
        if not sent_time or not sent_sign:
            return False
        try:
            t = int(sent_time)
        except ValueError:
            return False
        if abs(t - server_now()) > 60:
            return False
        text = "%s\n%s\n%s" % (req.method, req.target, sent_time)
        want = hmac.new(key, text.encode("utf-8"), hashlib.sha256).hexdigest()
        return hmac.compare_digest(want, sent_sign)

    def gate(name):
        with state.lock:
            ev = state.content_gates.get(name)
            if ev is None:
                ev = state.content_gates[name] = threading.Event()
        return ev

    def log(line):
        with state.lock:
            state.content_log.append(line)

    def serve_file(req):
        with state.lock:
            entry = state.content_files.get(req.path)
        log("GET " + req.target)
        if entry is None:
            return Response(404, b"not found", clock_headers())
        if req.path.startswith("/protegido/") and not signature_ok(req):
            return Response(401, b"bad signature", clock_headers())
        if entry.get("gate"):
            gate(entry["gate"]).wait(20)
        return Response(200, entry["data"], clock_headers(), content_type="application/octet-stream",
                        delay_ms=entry.get("delayMs", 0))

    def put(path, data, command):
        with state.lock:
            state.content_files[path] = {"data": data, "delayMs": int(command.get("delayMs", 0)),
                                         "gate": command.get("gate")}
        router.add("GET", path, serve_file)
        return {"ok": True, "size": len(data)}

    def content_put(st, command):
        if "base64" in command:
            data = base64.b64decode(command["base64"])
        else:
            data = command.get("text", "").encode("utf-8")
        return put(command["path"], data, command)

    def content_png(st, command):
        w, h = int(command["width"]), int(command["height"])
        if "pixels" in command:
            pixels = [tuple(p) for p in command["pixels"]]
        else:
            pixels = [tuple(command.get("rgba", [255, 0, 0, 255]))] * (w * h)
        return put(command["path"], make_png(w, h, pixels), command)

    def content_drop(st, command):
        with state.lock:
            state.content_files.pop(command["path"], None)
        return {"ok": True}

    def content_gate(st, command):
        ev = gate(command["name"])
        if command.get("open", True):
            ev.set()
        else:
            ev.clear()
        return {"ok": True}

    def content_log(st, command):
        with state.lock:
            return {"log": list(state.content_log)}

    def content_reset(st, command):
        with state.lock:
            for ev in state.content_gates.values():
                ev.set()
            state.content_gates = {}
            state.content_files = {}
            state.content_log = []
            state.ui_objects = {}
            state.ui_manifest = None
        return {"ok": True}

    def batch(req):
        paths = (req.json({}) or {}).get("paths")
        log("BATCH " + " ".join(paths if isinstance(paths, list) else []))
        if not signature_ok(req):
            return Response(401, b"bad signature", clock_headers())
        mode = state.get("batchMode")
        if mode == "refuse":
            return Response(404, b"not found", clock_headers())
        if not isinstance(paths, list):
            return Response(400, b"paths missing", clock_headers())
        entries = []
        for target in paths:
            path = str(target).split("?", 1)[0]
            with state.lock:
                entry = state.content_files.get(path)
            if entry is None:
                entries.append((404, str(target), b""))
            else:
                if entry.get("gate"):
                    gate(entry["gate"]).wait(20)
                entries.append((200, str(target), entry["data"]))
        body = encode_batch(entries)
        if mode == "truncate" and entries:
            body = body[:len(body) - max(1, len(entries[-1][2]) // 2) - 1]
        return Response(200, body, clock_headers(), content_type="application/octet-stream")

    def ui_publish(st, command):
        files = []
        objects = {}
        corrupt = set(command.get("corrupt", []))
        for path, b64 in sorted(command.get("files", {}).items()):
            data = base64.b64decode(b64)
            digest = hashlib.sha256(data).hexdigest()
            served = data
            if path in corrupt:
                served = bytes([data[0] ^ 0xFF]) + data[1:] if data else b"x"
            objects[digest] = served
            files.append({"path": path, "sha256": digest, "size": len(data)})
        manifest = {"version": str(command.get("version", "1")), "files": files}
        raw = command.get("raw")
        with state.lock:
            state.ui_objects = objects
            state.ui_manifest = raw.encode("utf-8") if raw is not None else json.dumps(manifest).encode("utf-8")
        return {"ok": True, "manifest": manifest}

    def ui_manifest(req):
        log("GET " + req.path)
        with state.lock:
            body = state.ui_manifest
        if body is None:
            return Response(404, b"no manifest")
        return Response(200, body, content_type="application/json")

    def ui_object(req):
        log("GET " + req.path)
        digest = req.path[len("/ui/objects/"):]
        with state.lock:
            data = state.ui_objects.get(digest)
        if data is None:
            return Response(404, b"no object")
        return Response(200, data, content_type="application/octet-stream")

    router.add_control("content-put", content_put)
    router.add_control("content-png", content_png)
    router.add_control("content-drop", content_drop)
    router.add_control("content-gate", content_gate)
    router.add_control("content-log", content_log)
    router.add_control("content-reset", content_reset)
    router.add_control("ui-publish", ui_publish)
    router.add("POST", "/api/assets/batch", batch)
    router.add("GET", "/ui/manifest.json", ui_manifest)
    router.add_prefix("GET", "/ui/objects/", ui_object)

    for path, data in _fixed_images():
        put(path, data, {})
