"""Move reports of the fake service: the "udcr" remote call recorded, and a
wall in map 1001's walkability mask that a straight walk from the spawn point
(500, 400) toward the lower right must go around.

    POST /api/rpc {"method": "udcr", "args": [null, move]}
        answered by the ordinary rpc route (routes_game.py; "game-rpc" scripts
        its replies, failures included); every call is recorded here, and the
        session's position follows the reported end point

    POST /api/rpc {"method": "beginFlying" | "stopFlying", "args": [null]}
        the character takes off (or lands): the pushes "onFixFlyState"
        {"cid", "flag": "true" | "false"} and "onBeginFlying" | "onStopFlying"
        {"id"} follow; {"ok": true}. While state.flight_refusal names a
        reason (the demo's characters wear no flyer), a take-off is refused:
        only "onFixFlyState" {"cid", "flag": "false", "reason"} follows

Control ops (POST /__control):
    {"op": "moves"}         {"moves": [move, ...]} every "udcr" move object in
                            arrival order ({"id", "x", "y", "dir", "route": [[x, y], ...],
                            "persist", "skipPersist", "clientOnly"})
    {"op": "moves-reset"}   forgets the recorded moves
    {"op": "move-wall"}     {"mapId": 1001, "rects": [[x0, y0, x1, y1], ...]} the blocked
                            rectangles added to the mask (end excluded)
"""

import sys

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402

# A wall below the spawn point (500, 400): 450 units wide and 40 deep.
WALL_MAP = 1001
WALL = (350, 520, 800, 560)


def register(router, state):
    with state.lock:
        state.moves = []
        blocked = getattr(state, "map_blocked", None)
        if blocked is None:
            blocked = state.map_blocked = {}
        blocked.setdefault(WALL_MAP, []).append(WALL)

    def after(req, resp):
        if req.method != "POST" or req.path != "/api/rpc" or resp.status != 200:
            return
        body = req.json(None)
        if not isinstance(body, dict) or body.get("method") != "udcr":
            return
        args = body.get("args")
        move = args[1] if isinstance(args, list) and len(args) > 1 else None
        with state.lock:
            state.moves.append(move)
            # The service's idea of the player's position follows its reports.
            token = (req.headers.get("Authorization") or "")[len("Bearer "):]
            game = getattr(state, "game", None)
            sess = game["sessions"].get(token) if isinstance(game, dict) else None
            if sess is not None and isinstance(move, dict):
                x, y = move.get("x"), move.get("y")
                if isinstance(x, (int, float)) and isinstance(y, (int, float)):
                    sess["posX"], sess["posY"] = x, y

    router.add_after(after)

    def c_moves(st, cmd):
        with state.lock:
            return {"moves": list(state.moves)}

    def c_reset(st, cmd):
        with state.lock:
            state.moves.clear()
        return {"ok": True}

    def c_wall(st, cmd):
        with state.lock:
            return {"mapId": WALL_MAP, "rects": [list(r) for r in state.map_blocked.get(WALL_MAP, [])]}

    def flight(sess, on):
        cid = sess.get("char") or 101
        refusal = getattr(state, "flight_refusal", "")
        if on and refusal:
            with state.lock:
                sess["events"].append({"name": "onFixFlyState",
                                       "args": [{"cid": cid, "flag": "false", "reason": refusal}]})
            return {"ok": True, "result": {"ok": True}}
        with state.lock:
            sess["events"].append({"name": "onFixFlyState", "args": [{"cid": cid, "flag": "true" if on else "false"}]})
            sess["events"].append({"name": "onBeginFlying" if on else "onStopFlying", "args": [{"id": cid}]})
        return {"ok": True, "result": {"ok": True}}

    with state.lock:
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}
    state.rpc_methods.update({"beginFlying": lambda sess, args: flight(sess, True),
                              "stopFlying": lambda sess, args: flight(sess, False)})

    router.add_control("moves", c_moves)
    router.add_control("moves-reset", c_reset)
    router.add_control("move-wall", c_wall)
