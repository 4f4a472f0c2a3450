"""The signed-in session a request names, shared by the route modules.

A request carries its session as "Authorization: Bearer <token>"; the game
routes keep the sessions in state.game["sessions"]. None when the header is
missing or names no session, or before the game routes are registered.
"""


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


def nth_arg(args, n):
    """The n-th argument of a remote call's argument array, or None."""
    return args[n] if isinstance(args, list) and len(args) > n else None
