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
