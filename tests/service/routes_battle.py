"""Battles of the fake service: one small scripted fight per character.

The fight: the character (position 10) and its pet "Lobinho" (15) against
"Lobo Cinzento" (0, 60 HP) and "Xama Slime" (1, 50 HP). Each accepted round
plays, in order: the player's command, the pet's command, then the
opponents. The shaman buffs itself in the first round, revives the wolf once
after it falls, and the wolf bites the pet down in the second round, after
which the reserve pet "Raposa" is swapped in. The battle ends (result 1)
when both opponents are down; the character never falls.

Play-list steps, as the client's round player reads them:
    {"bid": kind, "sid": position, "tid": other position, "sSObj": {values}}
    with the kinds 1 (approach), 3 (strike), 7 (cast), 5 (hit, "uHp" the HP
    left and "status" the damage), 4 (death), 6 (revive, "rHp"), 0 (buff,
    "buffId"), 10080 (return), 10110 (a pet switching in, "petSwitch" and the
    "psIn..." values), and the round's end entry {"end": 1, "result": 1}.

Remote calls (POST /api/rpc):
    "battleUpdateCmd" [null, [commands]]  checked: an array of 1 or 2 objects
        with a known integer "action", the current "turn", and a living
        opponent as "tid" for attacks, skills and captures. Accepted: the round
        is played and its events pushed; {"ok": true}. Refused: logged with
        the reason and nothing played; {"ok": true, "result": {"ok": false,
        "error": reason}} (the client sees a call that was taken but not acted on).
        An automatic command (the settings object, "autoBattle" true and no
        "action") as the last element has the service pick the actions: for
        the player and the pet alone, for the pet beside a held player
        command. A defence (-20) plays no strike and halves what its fighter
        takes; a flight (-30) ends the fight in that round with result 3.
    "battlePlayEnd" [null]  counted; pushes "onSetCharState" state 1 once the
        battle is over; after a won fight (result 1) also its reward: WIN_EXP
        experience (routes_sheet.py's sheet_gain_exp: "onUPP", and at a new level
        "onPlayerLevelUp", "onServerXpAnnounce" and a line), the LOOT item into the
        bag of routes_bag.py with an "onNewDataPackage" (type 1), and the chat lines
        ["Você ganhou N de experiência."] and ["Você obteve 1x NAME."]. A fight
        started by a click on a map's monster (its record in the battle's "foe")
        ends, when won, with that monster respawned away from the player:
        "onNpcOff" [nid] and "onNpcOn" [its record at a new x, y] (respawn_spot),
        a town monster staying there for later entries (state.battle_spots).

Document: "/api/bootstrap/battle-state" (through routes_game.py) answers the
current battle as events: "onSetCharState" 5, "onBattleStart" with every
fighter as it stands and "onCmdReady" for the current turn; after the end
only "onSetCharState" 1; without a battle the plain answer of routes_game.py.

Control ops (POST /__control):
    {"op": "battle-start", "spectator"?: false, "petHp"?: 120}
        starts the fight for every character in the map (pushes the state,
        the start and the first command prompt); {"started": how many}
    {"op": "battle-drop"}    the next accepted command is played, but its
        events are lost and its connection is closed without an answer
    {"op": "battle-log"}     {"commands": [{"turn", "list", "accepted", "reason"}],
                              "playEnd": n, "resync": [request bodies], "battle": state or null}
    {"op": "battle-reset"}   forgets every battle
    {"op": "battle-monsters"} puts MONSTERS on map 1001 for the characters that enter
        after it: an "onCreateNpcs" push follows the enter, and a click on one of them
        ("clickNpc" [null, id], answered through routes_shops.py) starts the fight for
        that character, its pushes in the reply's envelope; a click while the fight
        runs starts nothing

The demo (routes_demo.py) turns the monsters on and may rename the two opponents
and give them, the pet and the reserve pet their figures and their icons, and the
player his icon: state.battle_looks {position (0, 1, 10, 15) or "reserve":
{"name", "resCode", "iconCode"}}; a reserve pet with a figure or an icon switches
in with it ("psInRes", "psInIcon"); it may stand the two monsters
elsewhere on the map: state.battle_spots {"5301" | "5302": (x, y)}.
"""

import datacopy
import json
import sys

_service = sys.modules.get("__main__")
if not hasattr(_service, "JsonText"):
    import fake_service as _service  # noqa: E402

PLAYER_POS, PET_POS = 10, 15
KNOWN_ACTIONS = {-10, -20, -30, -50, -60, -70, -80, -100}
TARGETED = {-10, -50, -70}
ATTACK, SKILL_DAMAGE, PET_ATTACK = 35, 60, 15
SKILL_SP = 20
FLED = 3  # the "result" of a fight the player ran from
# What a won fight pays: experience and one item into the bag.
WIN_EXP = 1500
LOOT = {"templateId": 20007, "itemId": 20007, "name": "Fragmento Antigo", "iconCode": "4030010000107", "color": 0,
        "stackNum": 1, "count": 1}
BUFF = {"buffId": 7, "iconCode": "7", "name": "Pele de Pedra", "rounds": 2}
LOOK_KEYS = ("name", "resCode", "iconCode")  # what a look of state.battle_looks may give a fighter
# A respawned monster stands at least this far from the player: farther than
# the client's reach for a click that opens an NPC without walking (250).
RESPAWN_CLEAR = 320
RESPAWN_RADII = (400, 520, 640, 760)
RESPAWN_DIRECTIONS = 12

# Creatures standing on map 1001, away from the start point and the NPCs, as
# the fight's two opponents; their resource codes name NPC figures (the map
# draws those of "2050..." and "2060..." codes).
MONSTERS = {
    "5301": {"nid": 5301, "name": "Lobo Cinzento", "resCode": "2050010000001", "x": 700, "y": 560, "posDir": 6,
             "npcType": 1},
    "5302": {"nid": 5302, "name": "Xama Slime", "resCode": "2050010000002", "x": 840, "y": 570, "posDir": 6,
             "npcType": 1},
}


def _fighters(name, cid, pet_hp, looks=None):
    fighters = {
        0: {"id": 9001, "type": 1, "name": "Lobo Cinzento", "hpMax": 60, "hp": 60, "level": 8,
            "resCode": "2001", "catchable": 1},
        1: {"id": 9002, "type": 1, "name": "Xama Slime", "hpMax": 50, "hp": 50, "level": 9,
            "resCode": "2002", "catchable": 0},
        PLAYER_POS: {"id": cid, "cid": cid, "type": 2, "name": name, "classId": 1, "gender": 0,
                     "hpMax": 500, "hp": 500, "mpMax": 120, "mp": 120, "spMax": 150, "sp": 80,
                     "frontLine": 0, "level": 12},
        PET_POS: {"id": 7001, "type": 39, "name": "Lobinho", "hpMax": 120, "hp": pet_hp,
                  "mpMax": 100, "mp": 60, "level": 10, "quality": 3,
                  "petSkillMeta": [{"skillId": 3001, "name": "Mordida", "type": 1, "targetType": 0,
                                    "useMp": 10}]},
    }
    for pos, look in (looks or {}).items():
        if pos in (0, 1, PLAYER_POS, PET_POS) and isinstance(look, dict):
            keys = ("iconCode",) if pos == PLAYER_POS else LOOK_KEYS
            fighters[pos].update({k: v for k, v in look.items() if k in keys})
    return fighters


RESERVE_PET = {"id": 7002, "type": 39, "name": "Raposa", "hpMax": 90, "hp": 90, "mpMax": 80, "mp": 80,
               "level": 7, "quality": 2, "petSkillList": [3002]}


def _automatic(c):
    """An automatic command: the settings object the client sends in place of
    a chosen action, the service choosing the turn's actions from it."""
    return isinstance(c, dict) and c.get("autoBattle") is True and "action" not in c


def _alive(f):
    return f is not None and f["hp"] > 0 and not f.get("isDead")


def respawn_spot(hero, size, walkable, preferred=()):
    """Where a beaten monster respawns on a map of `size` (width, height)
    for the player standing at `hero`: the first of `preferred`, then of
    the points on rings around him, that lies on the map, is walkable
    (walkable(x, y)) and at least RESPAWN_CLEAR from him; None when none is."""
    import math
    hx, hy = hero
    width, height = size
    ring = [(int(hx + r * math.cos(2 * math.pi * k / RESPAWN_DIRECTIONS)),
             int(hy + r * math.sin(2 * math.pi * k / RESPAWN_DIRECTIONS)))
            for r in RESPAWN_RADII for k in range(RESPAWN_DIRECTIONS)]
    for x, y in list(preferred) + ring:
        if not (100 <= x <= width - 100 and 100 <= y <= height - 100):
            continue
        if math.hypot(x - hx, y - hy) >= RESPAWN_CLEAR and walkable(x, y):
            return x, y
    return None


def register(router, state):
    with state.lock:
        state.battles = {}      # cid -> battle
        state.battle_log = {"commands": [], "playEnd": 0, "resync": [], "drop": 0}
        state.battle_monsters = False
        if not hasattr(state, "battle_looks"):
            state.battle_looks = {}
        if not hasattr(state, "battle_spots"):
            state.battle_spots = {}
        if not hasattr(state, "battle_respawns"):
            state.battle_respawns = {}  # "5301" | "5302" -> [(x, y)] tried first on respawning
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def new_battle(sess, pet_hp, spectator):
        cid = sess.get("char") or 101
        return {"id": "bf-%d-%d" % (cid, len(state.battle_log["commands"]) + 1), "cid": cid,
                "fighters": _fighters("Heroi", cid, pet_hp, state.battle_looks), "turn": 1, "over": False,
                "revived": False, "buffed": False, "swapped": False, "spectator": spectator}

    def start_events(b):
        flist = {str(pos): datacopy.deepcopy(f) for pos, f in sorted(b["fighters"].items()) if f is not None}
        body = {"battleFieldId": b["id"], "cList": flist, "spectator": 1 if b["spectator"] else 0,
                "spectatorCount": 0}
        return [{"name": "onBattleStart", "args": [body]}]

    def prompt(b):
        pet = b["fighters"].get(PET_POS)
        mask = -1 if _alive(pet) else 1
        return {"name": "onCmdReady", "args": [b["turn"], mask, []]}

    def state_event(b, value):
        return {"name": "onSetCharState", "args": [{"cid": b["cid"], "state": value}]}

    # ---- checking and playing a round ----

    def check(b, args):
        if b is None or b["over"]:
            return "sem batalha"
        if not (isinstance(args, list) and len(args) == 2 and args[0] is None and isinstance(args[1], list)):
            return "argumentos invalidos"
        cmds = args[1]
        if not 1 <= len(cmds) <= 2:
            return "quantidade de comandos"
        for i, c in enumerate(cmds):
            if c is None and len(cmds) == 2:
                continue  # a held player command may be null
            if _automatic(c) and i == len(cmds) - 1:
                if c.get("turn") != b["turn"]:
                    return "turno errado"
                continue
            if not isinstance(c, dict) or not isinstance(c.get("action"), int) or c["action"] not in KNOWN_ACTIONS:
                return "comando invalido"
            if c.get("turn") != b["turn"]:
                return "turno errado"
            if c["action"] in TARGETED:
                tid = c.get("tid")
                if not isinstance(tid, int) or not 0 <= tid <= 9 or not _alive(b["fighters"].get(tid)):
                    return "alvo invalido"
        return None

    def hit(b, actor, tid, damage, action, skill=None):
        """The steps of one strike: approach, strike (or cast), the hit, a fall, the return."""
        target = b["fighters"].get(tid)
        if not _alive(target):
            alive = [p for p in range(10) if _alive(b["fighters"].get(p))]
            if not alive:
                return None
            tid = alive[0]
            target = b["fighters"][tid]
        target["hp"] = max(0, target["hp"] - damage)
        values = {"skillId": skill} if skill else {}
        steps = [[{"bid": 1, "sid": actor, "tid": tid, "sSObj": dict(values)}],
                 [{"bid": 7 if skill else 3, "sid": actor, "tid": tid, "sSObj": dict(values)}],
                 [{"bid": 5, "sid": tid, "tid": actor,
                   "sSObj": dict(values, uHp=target["hp"], status={"text": "-%d" % damage})}]]
        if target["hp"] <= 0:
            steps.append([{"bid": 4, "sid": tid, "tid": actor, "sSObj": {}}])
        steps.append([{"bid": 10080, "sid": actor, "tid": -1, "sSObj": {}}])
        return steps

    def reserve_pet():
        pet = datacopy.deepcopy(RESERVE_PET)
        look = state.battle_looks.get("reserve")
        if isinstance(look, dict):
            pet.update({k: v for k, v in look.items() if k in LOOK_KEYS})
        return pet

    def pet_in(pet):
        values = {"petSwitch": 1, "psPhase": "in", "psInName": pet["name"], "psHpMax": pet["hpMax"],
                  "psHp": pet["hp"], "psInQuality": pet["quality"]}
        if pet.get("resCode"):
            values["psInRes"] = pet["resCode"]
        if pet.get("iconCode"):
            values["psInIcon"] = pet["iconCode"]
        return [{"bid": 10110, "sid": PET_POS, "tid": PET_POS, "sSObj": values}]

    def chosen(b, actor, auto):
        """The command the service picks for `actor` from an automatic one:
        a defence when the settings ask for it, the set skill while the
        player's SP pays for it, else an attack on the first standing opponent."""
        f = b["fighters"]
        target = next((p for p in range(10) if _alive(f.get(p))), 0)
        if actor == PLAYER_POS:
            defend, skill = auto.get("autoDefence") is True, auto.get("playerSkillId")
            if isinstance(skill, int) and skill > 0 and f[PLAYER_POS]["sp"] < SKILL_SP:
                skill = 0
        else:
            defend, skill = auto.get("petAutoDefence") is True, auto.get("petSkillId")
        if defend:
            return {"action": -20, "tid": 0}
        if isinstance(skill, int) and skill > 0:
            return {"action": -50, "tid": target, "id": skill}
        return {"action": -10, "tid": target}

    def play_round(b, cmds):
        f = b["fighters"]
        groups = []
        extra_events = []
        if _automatic(cmds[-1]):
            # The player's own choice held, or the service's for both.
            auto = cmds[-1]
            player = cmds[0] if len(cmds) == 2 else chosen(b, PLAYER_POS, auto)
            cmds = [player, chosen(b, PET_POS, auto)] if _alive(f.get(PET_POS)) else [player]
        actors = [PLAYER_POS] if len(cmds) == 1 else [PLAYER_POS, PET_POS]
        if any(isinstance(c, dict) and c.get("action") == -30 for c in cmds):
            # The player runs (or, the player down, the pet for both): the
            # fight ends at once, no one else acts.
            b["over"] = True
            b["turn"] += 1
            return [{"name": "onBattlePlayList", "args": [[[{"end": 1, "result": FLED}]]]}]
        defending = set()
        for actor, c in zip(actors, cmds):
            if not isinstance(c, dict) or not _alive(f.get(actor)):
                continue
            action = c["action"]
            if action == -20:
                defending.add(actor)
                continue
            if action == -10:
                groups += hit(b, actor, c.get("tid", 0), ATTACK if actor == PLAYER_POS else PET_ATTACK, -10) or []
            elif action == -50:
                steps = hit(b, actor, c.get("tid", 0), SKILL_DAMAGE, -50, c.get("id"))
                if steps and actor == PLAYER_POS:
                    f[PLAYER_POS]["sp"] = max(0, f[PLAYER_POS]["sp"] - SKILL_SP)
                    steps[1][0]["sSObj"]["uSp"] = f[PLAYER_POS]["sp"]
                groups += steps or []
            elif action == -100:
                f[PET_POS] = reserve_pet()
                groups.append(pet_in(f[PET_POS]))
            else:
                groups.append([{"bid": 6, "sid": actor, "tid": -1, "sSObj": {}}])
        # The opponents' turn.
        enemy = []
        wolf, shaman = f.get(0), f.get(1)
        if _alive(shaman) and not b["buffed"]:
            b["buffed"] = True
            shaman["buffs"] = [BUFF]
            enemy.append([{"bid": 0, "sid": 1, "tid": -1, "sSObj": {"buffId": BUFF["buffId"], "skillId": 8001}}])
            extra_events.append({"name": "onBattleBuffSync", "args": [{"cList": {"1": {"buffs": [BUFF]}}}]})
        elif _alive(shaman) and not _alive(wolf) and not b["revived"]:
            b["revived"] = True
            wolf["hp"] = 30
            enemy.append([{"bid": 6, "sid": 0, "tid": 1, "sSObj": {"rHp": 30, "skillId": 8002}}])
        if _alive(wolf):
            pet = f.get(PET_POS)
            if b["turn"] == 2 and _alive(pet) and PET_POS not in defending:
                enemy += hit(b, 0, PET_POS, pet["hp"], -10) or []
            else:
                me = f[PLAYER_POS]
                damage = me["hp"] - max(1, me["hp"] - (10 if PLAYER_POS in defending else 20))
                enemy += hit(b, 0, PLAYER_POS, damage, -10) or []
        groups += enemy
        pet = f.get(PET_POS)
        if not _alive(pet) and not b["swapped"]:
            b["swapped"] = True
            f[PET_POS] = reserve_pet()
            groups.append(pet_in(f[PET_POS]))
        if not any(_alive(f.get(p)) for p in range(10)):
            b["over"] = b["won"] = True
            groups.append([{"end": 1, "result": 1}])
        b["turn"] += 1
        events = extra_events + [{"name": "onBattlePlayList", "args": [groups]}]
        if not b["over"]:
            events.append(prompt(b))
        return events

    # ---- remote calls ----

    def update_cmd(sess, args):
        cid = sess.get("char") or 101
        with state.lock:
            b = state.battles.get(cid)
            reason = check(b, args)
            entry = {"turn": b["turn"] if b else None, "list": datacopy.deepcopy(args[1] if isinstance(args, list)
                                                                             and len(args) == 2 else args),
                     "accepted": reason is None, "reason": reason}
            state.battle_log["commands"].append(entry)
            if reason is not None:
                return {"ok": True, "result": {"ok": False, "error": reason}}
            events = play_round(b, args[1])
            if state.battle_log["drop"] > 0:
                state.battle_log["drop"] -= 1
                return _service_close()
            sess["events"].extend(events)
        return {"ok": True, "result": {"ok": True}}

    def play_end(sess, args):
        cid = sess.get("char") or 101
        with state.lock:
            state.battle_log["playEnd"] += 1
            b = state.battles.get(cid)
            if b is not None and b["over"]:
                state.battles.pop(cid, None)
                sess["events"].append(state_event(b, 1))
                if b.get("won") and not b.get("spectator"):
                    sess["events"].extend(reward(cid))
                    sess["events"].extend(respawn(sess, b.get("foe")))
        return {"ok": True, "result": {"ok": True}}

    def respawn(sess, foe):
        """The pushes that take the beaten monster `foe` (its map record) off
        the map and put it back away from the player (the lock held)."""
        if not isinstance(foe, dict) or not isinstance(sess.get("posX"), (int, float)):
            return []
        map_id = getattr(state, "town_aliases", {}).get(sess.get("mapId"), sess.get("mapId"))
        size_of, walkable = getattr(state, "map_size", None), getattr(state, "walkable", None)
        size = size_of(map_id) if size_of else None
        if size is None:
            return []
        key = str(foe.get("nid"))
        spot = respawn_spot((sess["posX"], sess["posY"]), size,
                            (lambda x, y: walkable(map_id, x, y)) if walkable else (lambda x, y: True),
                            state.battle_respawns.get(key, ()))
        if spot is None:
            return []
        if key in MONSTERS:
            state.battle_spots[key] = spot
        record = dict(datacopy.deepcopy(foe), x=spot[0], y=spot[1])
        return [{"name": "onNpcOff", "args": [foe.get("nid")]}, {"name": "onNpcOn", "args": [record]}]

    loot_instances = [9500]

    def reward(cid):
        """The pushes of a won fight's reward (the lock held)."""
        # A running membership card adds its battle experience bonus.
        bonus = state.vip_exp_bonus(cid) if hasattr(state, "vip_exp_bonus") else 0
        exp = WIN_EXP * (100 + bonus) // 100
        events = [{"name": "onSystemSay", "args": ["Você ganhou %d de experiência." % exp]}]
        if hasattr(state, "sheet_gain_exp"):
            events += state.sheet_gain_exp(cid, exp)
        if hasattr(state, "bag_exchange"):
            loot_instances[0] += 1
            item = dict(LOOT, instanceId=loot_instances[0], id=loot_instances[0])
            state.bag_exchange(cid, [], [item], {})
            events += [{"name": "onNewDataPackage", "args": [{"type": 1, "index": LOOT["itemId"],
                                                              "inst": datacopy.deepcopy(item)}]},
                       {"name": "onSystemSay", "args": ["Você obteve 1x %s." % LOOT["name"]]}]
        return events

    def _service_close():
        import sys
        service = sys.modules.get("__main__")
        if not hasattr(service, "Response"):
            import fake_service as service  # noqa: E402
        return service.Response(200, action="close")

    state.rpc_methods.update({"battleUpdateCmd": update_cmd, "battlePlayEnd": play_end})

    def battle_state_reply(sess, body):
        cid = sess.get("char") or 101
        with state.lock:
            state.battle_log["resync"].append(datacopy.deepcopy(body))
            b = state.battles.get(cid)
            if b is None:
                return None  # the plain answer of routes_game.py: no battle event at all
            if b["over"]:
                events = [state_event(b, 1)]
            else:
                events = [state_event(b, 5)] + start_events(b) + [prompt(b)]
        return {"ok": True, "envelope": {"events": events}}

    state.battle_state_reply = battle_state_reply

    # ---- the monsters of map 1001 ----

    def monsters():
        """MONSTERS as the map shows them: opponent 0's look on the first, 1's on the second."""
        out = datacopy.deepcopy(MONSTERS)
        for pos, key in ((0, "5301"), (1, "5302")):
            look = state.battle_looks.get(pos)
            if isinstance(look, dict):
                out[key].update({k: v for k, v in look.items() if k in ("name", "resCode")})
        for key, (x, y) in state.battle_spots.items():
            if key in out:
                out[key].update({"x": x, "y": y})
        return out

    def monster_click(sess, npc):
        """The pushes of a click on NPC `npc`, or None when it is not a monster."""
        with state.lock:
            if not state.battle_monsters or not isinstance(npc, int) or str(npc) not in MONSTERS:
                return None
            if sess.get("char") is None:
                return []
            running = state.battles.get(sess["char"])
            if running is not None and not running["over"]:
                return []
            b = new_battle(sess, 120, False)
            b["foe"] = monsters()[str(npc)]
            state.battles[b["cid"]] = b
            return [state_event(b, 5)] + start_events(b) + [prompt(b)]

    state.monster_click = monster_click

    def fight_for(sess, foe=None):
        """The pushes that start a fight for the session's character, as a
        monster click does; none while its fight runs. Other modules whose
        calls start a battle (a boss challenge, a map's monster, its record
        `foe`) answer with them."""
        with state.lock:
            if sess.get("char") is None:
                return []
            running = state.battles.get(sess["char"])
            if running is not None and not running["over"]:
                return []
            b = new_battle(sess, 120, False)
            if isinstance(foe, dict):
                b["foe"] = datacopy.deepcopy(foe)
            state.battles[b["cid"]] = b
            return [state_event(b, 5)] + start_events(b) + [prompt(b)]

    state.battle_fight_for = fight_for

    def token_of(req):
        header = req.headers.get("Authorization") or ""
        return header[len("Bearer "):] if header.startswith("Bearer ") else header

    def place_monsters(req, resp):
        # On entering, and on coming back to the map (its scene asked for).
        if req.method != "POST" or resp.status != 200 or req.path not in ("/api/bootstrap/enter",
                                                                           "/api/bootstrap/scene"):
            return
        try:
            body = json.loads(resp.body.decode("utf-8"))
        except (ValueError, AttributeError):
            return
        scene = body.get("scene") if isinstance(body, dict) and body.get("ok") else None
        map_id = scene.get("mapId") if isinstance(scene, dict) else None
        if not isinstance(map_id, int) or getattr(state, "town_aliases", {}).get(map_id, map_id) != 1001:
            # (the town under another id, routes_game.py, too)
            return
        with state.lock:
            if not state.battle_monsters:
                return
            sess = state.game["sessions"].get(token_of(req)) if hasattr(state, "game") else None
            if sess is not None:
                sess["events"].append({"name": "onCreateNpcs", "args": [monsters()]})

    router.add_after(place_monsters)

    # ---- control ----

    def c_start(st, cmd):
        started = 0
        with st.lock:
            for sess in st.game["sessions"].values():
                if sess.get("char") is None:
                    continue
                b = new_battle(sess, cmd.get("petHp", 120), bool(cmd.get("spectator")))
                st.battles[b["cid"]] = b
                sess["events"].extend([state_event(b, 5)] + start_events(b) + ([] if b["spectator"] else [prompt(b)]))
                started += 1
        return {"ok": True, "started": started}

    def c_drop(st, cmd):
        with st.lock:
            st.battle_log["drop"] += 1
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            running = next(iter(st.battles.values()), None)
            return _service.JsonText({
                "commands": st.battle_log["commands"], "playEnd": st.battle_log["playEnd"],
                "resync": st.battle_log["resync"],
                "battle": {k: v for k, v in running.items() if k != "fighters"}
                | {"fighters": {str(p): f for p, f in running["fighters"].items()}} if running else None})

    def c_reset(st, cmd):
        with st.lock:
            st.battles = {}
            st.battle_log = {"commands": [], "playEnd": 0, "resync": [], "drop": 0}
        return {"ok": True}

    router.add_control("battle-start", c_start)
    router.add_control("battle-drop", c_drop)
    router.add_control("battle-log", c_log)
    def c_monsters(st, cmd):
        with st.lock:
            st.battle_monsters = True
        return {"ok": True}

    router.add_control("battle-reset", c_reset)
    router.add_control("battle-monsters", c_monsters)
