"""Chat lines with links of every kind, linked pets and monster cards of the fake service.

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "getLinkedPet"    args [null, PET_ID]      -> {"data": {"id", "petName", "level", "colorCode",
                                                  "iconCode"}, "property": {...}}
    "getMonsterCard"  args [null, CREATURE_ID] -> {"creatureId", "name", "level"}

Control ops (POST /__control):
    {"op": "link-say", "kind": K, "channel": N, "name": S, "id": N}
                       pushes "onSay" to every session: a chat line from S (default "Bardo",
                       id 0) on channel N (default 1, the world) whose text holds one link of
                       kind K: "item", "pet", "skill", "ach", "replay" or "player"
                       (LINK_LINES); {"text": T} pushes T instead
    {"op": "link-log"}  {"calls": [[method, args], ...]} of the two remote calls above
"""

import datacopy

LINK_LINES = {
    "item": "Olha o [item:7:3:Anel de Safira#4030200180538] que caiu!",
    "pet": "Meu novo [pet:9:2:Lobo Cinzento] chegou",
    "skill": "Aprendi [skill:31:5:Corte Duplo] hoje",
    "ach": "Consegui [ach:12:4:Caçador de Lobos]!",
    "replay": "Vejam a [replay:55:9:Final do torneio]",
    "player": "Falem com @player:77[Heroi] na praça",
}


def register(router, state):
    with state.lock:
        state.links = {"calls": []}
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def second_arg(args):
        return args[1] if isinstance(args, list) and len(args) == 2 else None

    def linked_pet(sess, args):
        pet_id = second_arg(args)
        with state.lock:
            state.links["calls"].append(["getLinkedPet", datacopy.deepcopy(args)])
        if not isinstance(pet_id, int):
            return {"ok": True, "result": {"ok": False, "error": "argumentos invalidos"}}
        pet = {"id": pet_id, "petName": "Lobo Cinzento", "level": 42, "colorCode": 2, "iconCode": "5010100000009"}
        return {"ok": True, "result": {"data": pet, "property": {"atk": 120, "def": 80}}}

    def monster_card(sess, args):
        creature = second_arg(args)
        with state.lock:
            state.links["calls"].append(["getMonsterCard", datacopy.deepcopy(args)])
        if not isinstance(creature, int):
            return {"ok": True, "result": {"ok": False, "error": "argumentos invalidos"}}
        return {"ok": True, "result": {"creatureId": creature, "name": "Javali Feroz", "level": 12}}

    state.rpc_methods.update({"getLinkedPet": linked_pet, "getMonsterCard": monster_card})

    def c_say(st, cmd):
        text = cmd.get("text")
        if text is None:
            text = LINK_LINES.get(cmd.get("kind", "item"))
        if text is None:
            return {"ok": False, "error": "tipo de link desconhecido"}
        event = {"name": "onSay", "args": [{"msg": text, "name": cmd.get("name", "Bardo"),
                                            "channelId": cmd.get("channel", 1), "id": cmd.get("id", 0),
                                            "pmLevel": 0}]}
        with st.lock:
            game = getattr(st, "game", None)
            sessions = list(game["sessions"].values()) if game else []
            for sess in sessions:
                sess["events"].append(datacopy.deepcopy(event))
        return {"ok": True, "sessions": len(sessions), "text": text}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.links["calls"])}

    router.add_control("link-say", c_say)
    router.add_control("link-log", c_log)
