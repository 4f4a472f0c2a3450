"""The content server's sound folder in the fake service.

    GET /sound/<name>    a short WAV tone made at test time, its pitch taken
                         from the name, so every effect sounds (and weighs)
                         different; the demo's real effect when demo_sound.py
                         has one

Control ops (POST /__control):

    {"op": "sound-missing", "names": [N, ...]}   GET /sound/N answers 404
    {"op": "sound-corrupt", "names": [N, ...]}   GET /sound/N answers bytes no player reads
    {"op": "sound-log"}                          {"log": [N, ...]}: every name asked for, in order
    {"op": "sound-gate", "names": [N, ...], "open": bool}
                                                 GET /sound/N waits (at most 20 s) while closed
"""

import math
import struct
import sys
import threading
import zlib

import demo_sound

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response

RATE = 22050
SECONDS = 0.15


def tone(name):
    """16-bit mono PCM WAV of a sine at a pitch between 300 and 1500 Hz taken from the name."""
    freq = 300 + zlib.crc32(name.encode("utf-8")) % 1200
    frames = int(RATE * SECONDS)
    pcm = bytearray()
    for i in range(frames):
        fade = min(1.0, (frames - i) / (RATE * 0.02))  # no click at the end
        pcm += struct.pack("<h", int(9000 * fade * math.sin(2 * math.pi * freq * i / RATE)))
    header = (b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVEfmt " +
              struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" + struct.pack("<I", len(pcm)))
    return header + bytes(pcm)


def register(router, state):
    with state.lock:
        state.sound = {"missing": set(), "corrupt": set(), "log": [], "gates": {}}

    def serve(req):
        name = req.path[len("/sound/"):]
        with state.lock:
            state.sound["log"].append(name)
            missing = name in state.sound["missing"]
            corrupt = name in state.sound["corrupt"]
            gate = state.sound["gates"].get(name)
        if gate is not None:
            gate.wait(20)
        if missing or not name or "/" in name:
            return Response(404, b"not found")
        if corrupt:
            return Response(200, b"RIFF\x10\x00\x00\x00WAVEisto nao e som", content_type="audio/wav")
        real = demo_sound.effect(name)
        if real is not None:
            return Response(200, real, content_type="audio/ogg")
        return Response(200, tone(name), content_type="audio/wav")

    def names(cmd):
        value = cmd.get("names")
        return {n for n in value if isinstance(n, str)} if isinstance(value, list) else set()

    def c_missing(st, cmd):
        with st.lock:
            st.sound["missing"] |= names(cmd)
        return {"ok": True}

    def c_corrupt(st, cmd):
        with st.lock:
            st.sound["corrupt"] |= names(cmd)
        return {"ok": True}

    def c_gate(st, cmd):
        with st.lock:
            for name in names(cmd):
                gate = st.sound["gates"].setdefault(name, threading.Event())
                if cmd.get("open") is True:
                    gate.set()
                else:
                    gate.clear()
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"log": list(st.sound["log"])}

    router.add_prefix("GET", "/sound/", serve)
    router.add_control("sound-missing", c_missing)
    router.add_control("sound-corrupt", c_corrupt)
    router.add_control("sound-log", c_log)
    router.add_control("sound-gate", c_gate)
