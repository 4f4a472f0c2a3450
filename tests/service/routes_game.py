"""Game-service routes of the fake service (docs/protocol.md, "Game service").

A small, deterministic game: two worlds, one character per account, two maps of
its own (1001, where a character enters, and 1002) and the plain maps of the world
map's nodes (worldmaps.py).
Every session call needs "Authorization: Bearer <token>" of a live session;
otherwise it answers 401 {"ok": false, "code": "session"}.

A character enters map 1001 unless state.start_map names another id, with
its hotbar as it left it (START_HOTBAR the first time, or state.start_hotbar); the ids
of state.town_aliases {id: town id} (set by routes_demo.py) are the town's
scene under their own id, so that a node of the world map can be the town.

Accounts: "ana" / "segredo1" (plays character 101 "Heroi"), "bia" / "senha2",
"banido" / "x" (banned for good), "suspenso" / "x" (banned until a date).

Control ops (POST /__control):
    {"op": "game-reset"}                    back to the start state
    {"op": "game-expire"}                   ends every session (the next call gets 401)
    {"op": "game-push", "events": [{"name", "args"}, ...]}
                                            delivered by the next poll, and again by
                                            every later poll whose cursor is older;
                                            "perPoll": N hands out at most N a poll;
                                            "names": [...] with "argLists": [[...], ...]
                                            queues, after "events", one event for each
                                            name and argument list in turn (name by
                                            name): a large argument list is sent once
    {"op": "game-pending"}                  {"pending": n} events not yet known to have
                                            reached the client (queued or unacknowledged),
                                            "queued": m of them the newest session's next
                                            poll is still to take
    {"op": "game-map", "mapId": N, "posX"?, "posY"?}
                                            moves the player (polls report it)
    {"op": "game-rpc", "method": M, "reply": {...}}
                                            the reply of every later call of M; keys:
                                            "ok", "result", "error", "envelope", "deferred",
                                            "status" (HTTP), "delayMs", "action": "close"
                                            (drop the connection), "raw" (body text),
                                            "times" (uses before it expires)
    {"op": "game-rpc-hold", "method": M, "hold": bool}
                                            while held, every call of M is answered as
                                            usual (its effects take place at once) but
                                            its reply waits until the hold is let go (at
                                            most 20 s); the request worker's later
                                            requests (polls too) queue behind it
    {"op": "game-offline", "value": bool}   "offline" of the state report
    {"op": "game-log"}                      {"log": [{"path", "auth", "body"}, ...]}
    {"op": "game-tokens"}                   {"tokens": {token: username}} (issued device tokens)
    {"op": "game-level", "user"?: "ana", "level": N}
                                            the character's level in the lobby and at entry
"""

import routes_art  # noqa: E402  (generated frames; a sibling module)
import account
import json
import secrets
import sys
import threading

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response
json_response = _service.json_response
from routes_npcs import SCENE_OBJECTS  # noqa: E402  (the placed objects of each scene)
import sessions
import worldmaps

class QueuedEvent(dict):
    """An event of "game-push" with its JSON text, written once when it is
    queued: a large argument list queued under many names is then written
    once, not again for every name at every poll that carries it. The text
    is kept as the bytes a reply carries (ASCII, as json.dumps writes it)."""
    __slots__ = ("text",)

    def __init__(self, name, args, args_text):
        super().__init__(name=name, args=args)
        self.text = ('{"name": %s, "args": %s}' % (json.dumps(name), args_text)).encode("ascii")


def event_text(event):
    return event.text if isinstance(event, QueuedEvent) else json.dumps(event).encode("ascii")


USERS = {
    "ana": {"password": "segredo1", "character": {"cid": account.CID, "name": account.NAME,
                                                  "className": account.CLASS_NAMES[account.CLASS_ID],
                                                  "level": account.LEVEL, "classId": account.CLASS_ID, "gender": 0}},
    "bia": {"password": "senha2", "character": {"cid": 202, "name": "Maga", "className": "Maga",
                                                "level": 3, "classId": 2, "gender": 1}},
    "banido": {"password": "x", "ban": {"account": "banido", "characterName": "Vilao",
                                        "reason": "trapaca", "message": "", "banUntil": None}},
    "suspenso": {"password": "x", "ban": {"account": "suspenso", "characterName": "",
                                          "reason": "", "message": "Suspenso por 3 dias.",
                                          "banUntil": "20/12/2026 10:00"}},
}

# The hotbar of a character at its first entry, unless state.start_hotbar
# names another; later entries give the slots as it left them.
START_HOTBAR = [{"i": 1, "t": "skill", "id": 7}]

WORLDS = [
    {"id": 1, "name": "Orvel", "displayName": "Mundo 1", "clients": 12, "max": 50},
    {"id": 2, "name": "Karsa", "displayName": "Mundo 2", "clients": 48, "max": 50},
]

SCENES = {
    1001: {"mapId": 1001, "name": "Orvel Centro", "width": 2000, "height": 1500, "mapLocked": False,
           "sceneObjects": SCENE_OBJECTS[1001], "background": {"url": "/mapas/1001.jpg"},
           "collision": {"url": "/mapas/1001.bin", "width": 2000, "height": 1500}},
    1002: {"mapId": 1002, "name": "Floresta", "width": 2400, "height": 1600, "mapLocked": False,
           "sceneObjects": SCENE_OBJECTS[1002], "background": {"url": "/mapas/1002.jpg"},
           "collision": {"url": "/mapas/1002.bin", "width": 2400, "height": 1600}},
}
# Every node of the world map is a map too: a plain field of its own name.
SCENES.update({map_id: worldmaps.scene(map_id) for map_id in worldmaps.MAPS})

# Body motion sets by class id: the generated frames of routes_art.py, one
# per state and facing, so that players are drawn in colours a pixel test
# can read back.
_GEOMETRY = {"frameWidth": 200, "frameHeight": 200, "midX": 100, "footY": 150, "realFootY": 160}
CATALOG = {"classes": {str(class_id): {word: {"geometry": _GEOMETRY, "motions": routes_art.body_motions(str(class_id))}
                                       for word in ("male", "female")}
                       for class_id in (1, 2, 3, 4)}}


def fresh_game():
    return {
        "sessions": {},        # token -> {"user", "line", "char", "mapId", "posX", "posY", "events", "cursor"}
        "device_tokens": {},   # token -> user
        "rpc": {},             # method -> reply dict
        "offline": False,
        "log": [],
        "levels": {},          # user -> level laid over the character's own
        "holds": {},           # method -> threading.Event its replies wait on
    }


def register(router, state):
    with state.lock:
        state.game = fresh_game()

    def log(req, body):
        auth = (req.headers.get("Authorization") or "").startswith("Bearer ")
        with state.lock:
            state.game["log"].append({"path": req.path, "auth": auth, "body": body})

    def body_of(req):
        body = req.json(None)
        log(req, body)
        return body if isinstance(body, dict) else None

    def session_of(req):
        return sessions.session_of(state, req)

    def expired():
        return json_response({"ok": False, "code": "session", "error": "Sessão expirada."}, status=401)

    def bad_request():
        return json_response({"ok": False, "error": "pedido invalido"}, status=400)

    def session_route(fn):
        def handler(req):
            body = body_of(req)
            if body is None:
                return bad_request()
            sess = session_of(req)
            if sess is None:
                return expired()
            return fn(req, body, sess)
        return handler

    def characters_of(user):
        ch = USERS.get(user, {}).get("character")
        if not ch:
            return []
        ch = dict(ch)
        with state.lock:
            level = state.game["levels"].get(user)
        if ch["cid"] == account.CID:
            # The sheet's level, which a level-up raises, is the card's.
            level = account.level(state, ch["cid"])
        if level is not None:
            ch["level"] = level
        return [ch]

    # ---- login and lobby ----

    def login(req):
        body = body_of(req)
        if body is None or not isinstance(body.get("username"), str):
            return bad_request()
        user = body["username"].lower()
        account = USERS.get(user)
        device_token = body.get("deviceToken")
        if isinstance(device_token, str) and device_token:
            with state.lock:
                owner = state.game["device_tokens"].get(device_token)
            if owner != user:
                return json_response({"ok": False, "code": "device-token-rejected",
                                      "message": "Login salvo expirou."})
        elif account is None or body.get("password") != account["password"]:
            return json_response({"ok": False, "code": "credentials",
                                  "message": "Usuário ou senha inválidos."})
        if "ban" in account:
            ban = account["ban"]
            return json_response({"ok": False, "code": "banned", "message": "Conta banida.", "ban": ban})
        token = "s-" + secrets.token_hex(12)
        reply = {"ok": True, "token": token, "worlds": WORLDS}
        with state.lock:
            state.game["sessions"][token] = {"user": user, "line": 0, "char": None, "mapId": None,
                                             "posX": 0, "posY": 0, "events": [], "cursor": 0}
            if body.get("rememberDevice") is True and not device_token:
                issued = "dt-" + secrets.token_hex(16)
                state.game["device_tokens"][issued] = user
                reply["deviceToken"] = issued
        return json_response(reply)

    def worlds(req, body, sess):
        return {"ok": True, "worlds": WORLDS}

    def lines(req, body, sess):
        return {"ok": True, "lines": WORLDS}

    def attach(req, body, sess):
        line = body.get("lineId")
        if not any(w["id"] == line for w in WORLDS):
            return {"ok": False, "error": "Mundo inexistente."}
        with state.lock:
            sess["line"] = line
        return {"ok": True, "lineId": line, "characters": characters_of(sess["user"])}

    def create_character(req, body, sess):
        name = body.get("name")
        if not isinstance(name, str) or len(name) < 3:
            return {"ok": False, "error": "Nome inválido."}
        chars = characters_of(sess["user"]) + [{"cid": 900, "name": name, "className": "Novato", "level": 1,
                                                "classId": body.get("classId", 0),
                                                "gender": body.get("gender", 0)}]
        return {"ok": True, "characters": chars}

    def scene_of(map_id):
        """The scene of `map_id`: a town's under an alias of it, else its own (None when unknown)."""
        town = getattr(state, "town_aliases", {}).get(map_id)
        if town in SCENES:
            return dict(SCENES[town], mapId=map_id)
        return SCENES.get(map_id)

    def hotbar_of(cid):
        """The character's hotbar as it left it (routes_combatui.py keeps
        the slots), the starting one at its first entry."""
        start = getattr(state, "start_hotbar", START_HOTBAR)
        if hasattr(state, "hotbar_of"):
            return state.hotbar_of(cid, start)
        return [dict(slot) for slot in start]

    def enter(req, body, sess):
        cid = body.get("characterId")
        start = getattr(state, "start_map", 1001)
        chars = characters_of(sess["user"])
        char = next((c for c in chars if c["cid"] == cid), None)
        if char is None:
            return {"ok": False, "error": "Personagem não encontrado."}
        with state.lock:
            sess.update({"char": cid, "mapId": start, "posX": 500, "posY": 400})
            cursor = sess["cursor"]
        return {"ok": True, "characterId": cid, "cursor": cursor,
                "character": {"name": char["name"], "level": char["level"], "className": char["className"],
                              "classId": char.get("classId", 0), "gender": char.get("gender", 0)},
                "chosen": {"cData": dict({"name": char["name"], "classId": char.get("classId", 0),
                                          "gender": char.get("gender", 0)},
                                         **(state.sheet_enter_look(cid) if hasattr(state, "sheet_enter_look") else {})),
                           "cProp": state.sheet_enter_props(cid) if hasattr(state, "sheet_enter_props") else {},
                           "starsData": state.stars_of(cid) if hasattr(state, "stars_of") else {},
                           "interfaceData": {"hotbarSlots": hotbar_of(cid),
                                             "autoBattleConfig": state.auto_battle_config_of(cid)
                                             if hasattr(state, "auto_battle_config_of") else {}}},
                "state": {"posX": 500, "posY": 400, "posDir": 2},
                "scene": scene_of(start),
                "envelope": {"events": [{"name": "onWelcome", "args": [{"text": "Bem-vindo"}]}]}}

    def catalog(req, body, sess):
        return dict(CATALOG, ok=True)

    def scene(req, body, sess):
        map_id = body.get("mapId")
        found = scene_of(map_id) if isinstance(map_id, int) else None
        if found is None:
            return {"ok": False, "error": "Mapa inexistente."}
        with state.lock:
            pos = {"posX": sess["posX"], "posY": sess["posY"]}
        return {"ok": True, "scene": found, "state": pos}

    def change_line(req, body, sess):
        line = body.get("lineId")
        if not any(w["id"] == line for w in WORLDS):
            return {"ok": False, "lineId": sess["line"], "sameChar": True}
        with state.lock:
            sess["line"] = line
        return {"ok": True, "lineId": line, "sameChar": True}

    def logout(req):
        body_of(req)
        header = req.headers.get("Authorization") or ""
        with state.lock:
            state.game["sessions"].pop(header[len("Bearer "):], None)
        return {"ok": True}

    def forget(req):
        body = body_of(req) or {}
        with state.lock:
            state.game["device_tokens"].pop(body.get("deviceToken"), None)
        return {"ok": True}

    # ---- in the world ----

    def poll(req, body, sess):
        # Events stay with the session until a poll's cursor says they
        # arrived: a reply the client never read (a timeout under load) is
        # delivered again, with what came since, to the next poll that still
        # carries the older cursor.
        with state.lock:
            unread = sess.setdefault("unread", [])
            first = sess["cursor"] - len(unread)
            seen = body.get("cursor") if isinstance(body, dict) else None
            if not isinstance(seen, int) or isinstance(seen, bool):
                seen = sess["cursor"]
            del unread[:min(max(seen - first, 0), len(unread))]
            limit = sess.get("perPoll")
            fresh = sess["events"][:limit] if limit else sess["events"]
            sess["events"] = sess["events"][len(fresh):]
            unread.extend(fresh)
            sess["cursor"] += len(fresh)
            cursor, events = sess["cursor"], list(unread)
            report = {"mapId": sess["mapId"], "posX": sess["posX"], "posY": sess["posY"],
                      "offline": state.game["offline"]}
        # The same text as the reply's dump, with each event's own text,
        # joined once into the reply's bytes: a reply of megabytes of pushes
        # is copied once, not again for each piece put around it.
        parts = [('{"ok": true, "cursor": %s, "envelope": {"events": [' % json.dumps(cursor)).encode("ascii")]
        for i, event in enumerate(events):
            if i:
                parts.append(b", ")
            parts.append(event_text(event))
        end = sum(len(part) for part in parts)
        parts.append((']}, "state": %s}' % json.dumps(report)).encode("ascii"))
        resp = Response(200, b"".join(parts), content_type="application/json")
        # Where the event list ends, for a hook that adds an event to this
        # very reply.
        resp.events_end = (resp.body, end, bool(events))
        return resp

    def presence(req, body, sess):
        with state.lock:
            map_id = sess["mapId"]
        if hasattr(state, "presence_players"):  # routes_presence.py keeps the walking players
            return {"ok": True, "players": state.presence_players(map_id)}
        return {"ok": True, "players": [{"id": 555, "name": "Outro", "posX": 520, "posY": 410,
                                         "posMapId": map_id}]}

    def rpc(req, body, sess):
        reply = answer_rpc(req, body, sess)
        with state.lock:
            hold = state.game["holds"].get(body.get("method"))
        if hold is not None:
            hold.wait(20)  # hang guard: a test that never lets go
        return reply

    def answer_rpc(req, body, sess):
        method = body.get("method")
        args = body.get("args")
        if not isinstance(method, str):
            return bad_request()
        with state.lock:
            scripted = state.game["rpc"].get(method)
            if scripted is not None and "times" in scripted:
                scripted["times"] -= 1
                if scripted["times"] <= 0:
                    state.game["rpc"].pop(method, None)
        if scripted is None:
            # Methods another route module answers (state.rpc_methods: name -> fn(sess, args)).
            answer = getattr(state, "rpc_methods", {}).get(method)
            if answer is not None:
                return answer(sess, args)
            # Other route modules answer their own methods (state.rpc_handlers).
            handler = getattr(state, "rpc_handlers", {}).get(method)
            if handler is not None:
                return handler(args, sess)
            return {"ok": True, "result": {"_result": [{"method": method, "args": args}]}}
        delay = scripted.get("delayMs", 0)
        if scripted.get("action") == "close":
            return Response(200, action="close", delay_ms=delay)
        if "raw" in scripted:
            return Response(scripted.get("status", 200), scripted["raw"], delay_ms=delay,
                            content_type="application/json")
        reply = {k: v for k, v in scripted.items() if k in ("ok", "result", "error", "envelope", "deferred")}
        return Response(scripted.get("status", 200), json.dumps(reply), delay_ms=delay,
                        content_type="application/json")

    # ---- bootstrap documents ----

    def inventory(req, body, sess):
        extra = state.stars_items() if hasattr(state, "stars_items") else []
        if hasattr(state, "bag_inventory"):  # the bag routes keep each character's bag
            doc = state.bag_inventory(sess)
            doc["items"] = doc.get("items", []) + extra
            return {"ok": True, "rev": "r7", "inventory": doc}
        return {"ok": True, "rev": "r7", "inventory": {"items": [{"id": 1, "itemId": 20001, "count": 3}] + extra,
                                                        "questItems": [], "petItems": [],
                                                        "slotCapacity": 60, "openSlotCapacity": 40,
                                                        "tempBag": []}}

    def equipment(req, body, sess):
        return {"ok": True, "equipment": {"weapon": {"itemId": 30001}}}

    def battle_state(req, body, sess):
        reply = getattr(state, "battle_state_reply", None)  # the battles of routes_battle.py
        answer = reply(sess, body) if reply is not None else None
        if answer is not None:
            return answer
        return {"ok": True, "envelope": {"events": [{"name": "onBattleState", "args": [{"round": 1}]}]}}

    def shop(req, body, sess):
        return {"ok": True, "shop": {"shopId": body.get("shopId", 0), "items": []}}

    def help_doc(req, body, sess):
        document = getattr(state, "help_document", None)  # the help document of routes_events.py
        if document is not None:
            return document(sess)
        return {"ok": True, "help": {"topics": []}}

    def inspect(req, body, sess):
        return {"ok": True, "targetId": body.get("targetId"), "equipment": {}}

    def world_map(req, body, sess):
        return {"ok": True, "worldMap": {"destinations": [{"mapId": 1001, "name": "Orvel Centro", "level": 1},
                                                          {"mapId": 1002, "name": "Floresta", "level": 10}],
                                         "mapsById": {}}}

    router.add("POST", "/api/bootstrap/login", login)
    router.add("POST", "/api/bootstrap/logout", logout)
    router.add("POST", "/api/bootstrap/device-token/forget", forget)
    for path, fn in (("/api/bootstrap/worlds", worlds), ("/api/bootstrap/lines", lines),
                     ("/api/bootstrap/attach", attach),
                     ("/api/bootstrap/characters/create", create_character),
                     ("/api/bootstrap/enter", enter), ("/api/bootstrap/catalog", catalog),
                     ("/api/bootstrap/scene", scene), ("/api/bootstrap/change-line", change_line),
                     ("/api/poll", poll), ("/api/presence", presence), ("/api/rpc", rpc),
                     ("/api/bootstrap/inventory", inventory), ("/api/bootstrap/equipment", equipment),
                     ("/api/bootstrap/battle-state", battle_state), ("/api/bootstrap/shop", shop),
                     ("/api/bootstrap/help", help_doc), ("/api/bootstrap/inspect-equipment", inspect),
                     ("/api/world-map/manifest", world_map)):
        router.add("POST", path, session_route(fn))

    # ---- control ----

    def c_reset(st, cmd):
        with st.lock:
            for hold in st.game["holds"].values():
                hold.set()
            st.game = fresh_game()
        return {"ok": True}

    def c_expire(st, cmd):
        with st.lock:
            st.game["sessions"].clear()
        return {"ok": True}

    def c_push(st, cmd):
        limit = cmd.get("perPoll")
        limit = limit if isinstance(limit, int) and not isinstance(limit, bool) and limit > 0 else None
        events = list(cmd.get("events", []))
        arg_lists = cmd.get("argLists", [])
        arg_texts = [json.dumps(args) for args in arg_lists]
        events.extend(QueuedEvent(name, args, text) for name in cmd.get("names", [])
                      for args, text in zip(arg_lists, arg_texts))
        with st.lock:
            for sess in st.game["sessions"].values():
                sess["events"].extend(events)
                sess["perPoll"] = limit
        return {"ok": True}

    def c_pending(st, cmd):
        with st.lock:
            n = sum(len(sess["events"]) + len(sess.get("unread", [])) for sess in st.game["sessions"].values())
            # A sign-in opens a session and leaves the older ones behind: the
            # newest is the one a client still polls.
            newest = list(st.game["sessions"].values())[-1:]
            queued = sum(len(sess["events"]) for sess in newest)
        return {"ok": True, "pending": n, "queued": queued}

    def c_map(st, cmd):
        with st.lock:
            for sess in st.game["sessions"].values():
                sess["mapId"] = cmd.get("mapId")
                sess["posX"] = cmd.get("posX", sess["posX"])
                sess["posY"] = cmd.get("posY", sess["posY"])
        return {"ok": True}

    def c_rpc(st, cmd):
        with st.lock:
            reply = dict(cmd.get("reply", {}))
            st.game["rpc"][cmd.get("method")] = reply
        return {"ok": True}

    def c_hold(st, cmd):
        with st.lock:
            method = cmd.get("method")
            hold = st.game["holds"].pop(method, None)
            if hold is not None:
                hold.set()
            if cmd.get("hold", True):
                st.game["holds"][method] = threading.Event()
        return {"ok": True}

    def c_offline(st, cmd):
        with st.lock:
            st.game["offline"] = bool(cmd.get("value"))
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"log": list(st.game["log"])}

    def c_level(st, cmd):
        with st.lock:
            user = cmd.get("user", "ana")
            st.game["levels"][user] = cmd.get("level")
            ch = USERS.get(user, {}).get("character") or {}
            if ch.get("cid") == account.CID and isinstance(cmd.get("level"), int):
                account.set_level(st, account.CID, cmd.get("level"))
        return {"ok": True}

    def c_tokens(st, cmd):
        with st.lock:
            return {"tokens": dict(st.game["device_tokens"])}

    router.add_control("game-reset", c_reset)
    router.add_control("game-expire", c_expire)
    router.add_control("game-push", c_push)
    router.add_control("game-pending", c_pending)
    router.add_control("game-map", c_map)
    router.add_control("game-rpc", c_rpc)
    router.add_control("game-rpc-hold", c_hold)
    router.add_control("game-offline", c_offline)
    router.add_control("game-log", c_log)
    router.add_control("game-tokens", c_tokens)
    router.add_control("game-level", c_level)
