"""The signed-in session a request names, shared by the route modules.

A request carries its session as "Authorization: Bearer <token>"; the game
routes keep the sessions in state.game["sessions"]. None when the header is
missing or names no session, or before the game routes are registered.
"""


import datacopy
import json


def session_of(state, req):
    header = req.headers.get("Authorization") or ""
    if not header.startswith("Bearer "):
        return None
    with state.lock:
        game = getattr(state, "game", None)
        return game["sessions"].get(header[len("Bearer "):]) if game else None


def sessions_of(state, cid):
    """Every signed-in session of character `cid` (a push reaches them all)."""
    game = getattr(state, "game", None)
    return [s for s in game["sessions"].values() if s.get("char") == cid] if game else []


def push_event(sess, name, args):
    """Queues a server push for the session's next poll."""
    sess["events"].append({"name": name, "args": args})


def push_control(state, cmd):
    """The control command "push" of a route module: queues the push named
    cmd["event"], with a copy of cmd["payload"] as its one argument, for every
    session of character cmd["cid"] (101 when absent)."""
    with state.lock:
        targets = sessions_of(state, cmd.get("cid", 101))
        for sess in targets:
            push_event(sess, cmd.get("event", ""), [datacopy.deepcopy(cmd.get("payload"))])
    return {"ok": True, "sessions": len(targets)}


def nth_arg(args, n):
    """The n-th argument of a remote call's argument array, or None."""
    return args[n] if isinstance(args, list) and len(args) > n else None


def create_npcs_after_enter(router, state, is_on, npcs):
    """After each successful map entry, while `is_on()` holds (called with
    state.lock held), queues "onCreateNpcs" with a copy of `npcs` for the
    session that entered."""
    def after(req, resp):
        if req.method != "POST" or resp.status != 200 or req.path != "/api/bootstrap/enter":
            return
        try:
            body = json.loads(resp.body.decode("utf-8"))
        except (ValueError, AttributeError):
            return
        if not (isinstance(body, dict) and body.get("ok")):
            return
        header = req.headers.get("Authorization") or ""
        token = header[len("Bearer "):] if header.startswith("Bearer ") else header
        with state.lock:
            if not is_on():
                return
            sess = state.game["sessions"].get(token) if hasattr(state, "game") else None
            if sess is not None:
                push_event(sess, "onCreateNpcs", [datacopy.deepcopy(npcs)])

    router.add_after(after)
