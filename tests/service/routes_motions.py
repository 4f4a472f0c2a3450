"""Direction sets of mounts and pets for the fake service: which directions
each motion (walk, run, idle) has images for, per resource code.

    GET /npc-pet-motions/<code>.json?v=npc-hd-v35
        {"walk": [...], "run": [...], "idle": [...]} for a known code; 404 for an
        unknown code or another version query.

Control ops (POST /__control):
    {"op": "motion-set", "code": C, "walk"?: [...], "run"?: [...], "idle"?: [...]}
        sets (or, with "remove": true, removes) the set of a code
    {"op": "motion-log"}    {"log": ["<code>", ...]} codes asked for, in arrival order
"""

# Built-in sets: a mount that walks only to the right, down and up (the left
# comes from mirroring), a mount that only runs, a pet with every idle
# direction and a set with empty lists (the client treats it as a failure).
SETS = {
    "2060100500001": {"walk": [0, 2, 4], "run": [], "idle": [0, 2, 4]},
    "2060100500002": {"walk": [], "run": [0, 1, 2, 3, 4], "idle": [0]},
    "2060100600001": {"walk": [0, 1, 2, 3, 4], "run": [], "idle": [0, 1, 2, 3, 4, 5, 6, 7]},
    "2060100600009": {"walk": [], "run": [], "idle": []},
}

_SUFFIX = ".json"


def _sets(state):
    sets = state.get("motion-sets")
    return sets if isinstance(sets, dict) else SETS


def _directions(req):
    name = req.path[len("/npc-pet-motions/"):]
    if not name.endswith(_SUFFIX):
        return (404, "name")
    code = name[: -len(_SUFFIX)]
    with req.state.lock:
        req.state.values.setdefault("motion-log", []).append(code)
    if req.query.get("v") != "npc-hd-v35":
        return (404, "version")
    entry = _sets(req.state).get(code)
    if entry is None:
        return (404, "unknown")
    return {"walk": list(entry.get("walk", [])), "run": list(entry.get("run", [])),
            "idle": list(entry.get("idle", []))}


def _set_control(state, command):
    with state.lock:
        sets = dict(_sets(state))
    code = str(command.get("code", ""))
    if command.get("remove"):
        sets.pop(code, None)
    else:
        sets[code] = {k: command.get(k, []) for k in ("walk", "run", "idle")}
    with state.lock:
        state.values["motion-sets"] = sets
    return {"ok": True}


def _log_control(state, command):
    with state.lock:
        return {"log": list(state.values.get("motion-log", []))}


def register(router, state):
    router.add_prefix("GET", "/npc-pet-motions/", _directions)
    router.add_control("motion-set", _set_control)
    router.add_control("motion-log", _log_control)
