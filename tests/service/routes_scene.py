"""Idle facings of NPCs and pets for the fake service.

    GET /npc-pet-facing/<key>.json?v=npc-hd-v42&facing=2
        {"enemyIdleDirection": 6} when both query values are exactly those;
        404 otherwise, so a client that asks with another query keeps its
        default facing.
"""


def _facing(req):
    if req.query.get("v") != "npc-hd-v42" or req.query.get("facing") != "2":
        return (404, "query")
    return {"enemyIdleDirection": 6}


def register(router, state):
    router.add_prefix("GET", "/npc-pet-facing/", _facing)
