"""Other players of the map for the fake game service.

The presence list the client polls (POST /api/presence, reply
{"ok": true, "players": [record, ...]}) comes from here. A record is what a
player record of the game service holds: "id", "name", "classId", "gender",
"posX", "posY", "posDir", "posMapId" and any other key given to the control
ops (appearance codes, titles, "showPetObj", ...), passed through as they
stand.

Players walk: a route given with "presence-walk" is followed at "speed" units
a second from the moment of the op, so each later poll reports the player
further along it, facing its way (0 down, 2 right, 4 up, 6 left).

Control ops (POST /__control):
    {"op": "presence-set", "players": [record, ...]}
                                  the whole list (records without "posMapId"
                                  stand on whatever map the polling session is on)
    {"op": "presence-add", "player": record}    adds or replaces one player
    {"op": "presence-remove", "id": N}          the player leaves the map
    {"op": "presence-walk", "id": N, "route": [[x, y], ...], "speed"?: 120}
                                  walks from where the player stands now
    {"op": "presence-list"}       {"players": [...]} as a poll would see them now
    {"op": "presence-reset"}      back to the one default player
"""

import datacopy
import math
import time

DEFAULT_PLAYERS = [{"id": 555, "name": "Outro", "posX": 520, "posY": 410}]


def _facing(dx, dy):
    """The facing 0..7 of a step: 0 down the screen, 2 right, 4 up, 6 left."""
    if dx == 0 and dy == 0:
        return None
    angle = math.degrees(math.atan2(dx, dy))  # 0 = down, 90 = right
    return int(round(angle / 45.0)) % 8


def _position(walker, now):
    """Where a walking player is at `now`, and its facing."""
    x, y = walker["fromX"], walker["fromY"]
    budget = max(0.0, now - walker["since"]) * walker["speed"]
    facing = None
    for tx, ty in walker["route"]:
        dx, dy = tx - x, ty - y
        length = math.hypot(dx, dy)
        if length == 0:
            continue
        facing = _facing(dx, dy)
        if budget < length:
            return x + dx * budget / length, y + dy * budget / length, facing, True
        budget -= length
        x, y = tx, ty
    return x, y, facing, False


def register(router, state):
    with state.lock:
        state.presence = {"players": datacopy.deepcopy(DEFAULT_PLAYERS), "walks": {}}

    def settle(now):
        """Folds finished walks into the records; caller holds the lock."""
        for pid, walker in list(state.presence["walks"].items()):
            x, y, facing, moving = _position(walker, now)
            rec = next((p for p in state.presence["players"] if p.get("id") == pid), None)
            if rec is None:
                del state.presence["walks"][pid]
                continue
            rec["posX"], rec["posY"] = round(x, 1), round(y, 1)
            if facing is not None:
                rec["posDir"] = facing
            if not moving:
                del state.presence["walks"][pid]

    def snapshot(map_id):
        now = time.monotonic()
        with state.lock:
            settle(now)
            players = datacopy.deepcopy(state.presence["players"])
        if map_id is not None:
            for rec in players:
                rec.setdefault("posMapId", map_id)
        return players

    # routes_game's presence route asks this for the list.
    state.presence_players = snapshot

    def c_set(st, cmd):
        players = cmd.get("players")
        if not isinstance(players, list):
            return {"ok": False, "error": "players must be a list"}
        with st.lock:
            st.presence = {"players": datacopy.deepcopy(players), "walks": {}}
        return {"ok": True}

    def c_add(st, cmd):
        rec = cmd.get("player")
        if not isinstance(rec, dict):
            return {"ok": False, "error": "player must be an object"}
        with st.lock:
            st.presence["players"] = [p for p in st.presence["players"] if p.get("id") != rec.get("id")]
            st.presence["players"].append(datacopy.deepcopy(rec))
            st.presence["walks"].pop(rec.get("id"), None)
        return {"ok": True}

    def c_remove(st, cmd):
        with st.lock:
            st.presence["players"] = [p for p in st.presence["players"] if p.get("id") != cmd.get("id")]
            st.presence["walks"].pop(cmd.get("id"), None)
        return {"ok": True}

    def c_walk(st, cmd):
        route = cmd.get("route")
        if not isinstance(route, list) or not all(isinstance(p, list) and len(p) == 2 for p in route):
            return {"ok": False, "error": "route must be a list of [x, y]"}
        now = time.monotonic()
        with st.lock:
            settle(now)
            rec = next((p for p in st.presence["players"] if p.get("id") == cmd.get("id")), None)
            if rec is None:
                return {"ok": False, "error": "no such player"}
            st.presence["walks"][rec["id"]] = {
                "fromX": float(rec.get("posX", 0)), "fromY": float(rec.get("posY", 0)),
                "route": [(float(x), float(y)) for x, y in route],
                "speed": float(cmd.get("speed", 120)), "since": now}
        return {"ok": True}

    def c_list(st, cmd):
        return {"players": snapshot(None)}

    def c_reset(st, cmd):
        with st.lock:
            st.presence = {"players": datacopy.deepcopy(DEFAULT_PLAYERS), "walks": {}}
        return {"ok": True}

    router.add_control("presence-set", c_set)
    router.add_control("presence-add", c_add)
    router.add_control("presence-remove", c_remove)
    router.add_control("presence-walk", c_walk)
    router.add_control("presence-list", c_list)
    router.add_control("presence-reset", c_reset)
