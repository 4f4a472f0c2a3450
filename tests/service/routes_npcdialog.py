"""NPC dialogs and quests of the fake service: what a click on the quest,
transport, shop and nurse NPCs of map 1001 answers, and the quests the
player takes, hands in and gives up there.

Off until a test turns it on, so the other tests' maps and clicks stay as
they were:
    {"op": "npcdialog-on"}                  adds NPC_DIALOG_NPCS to the NPCs of map 1001 pushed
                                            after the next enter, and answers clicks on them
    {"op": "npcdialog-on", "errand": true}  the same, and Mestra Iara also offers ERRAND_QUESTS,
                                            handed in to another NPC of the map; sent before the
                                            character's quests are first asked for
    {"op": "npcdialog-info", "npcId": N, "info": {...}}
                                            the NPC info a click on N answers with (any JSON,
                                            broken shapes included); "info": null goes back to
                                            the built one
    {"op": "npcdialog-progress", "cid": C, "qid": Q}
                                            the running quest Q of character C can be handed in
                                            (its gathering is done)
A quest that counts a deed done elsewhere ("counts": "harvest", Colheita diária)
moves on with state.quest_count(cid, what, n): a plot harvested at the farm
(routes_farm.py) fills its requirement, and then it can be handed in.
The herb quest (Ervas da clareira, "counts": "herb") is gathered in the
clearing of Prado Florido (HERB_MAP): while the dialogs are on, entering that
map (its scene or the enter) pushes the herb patch HERB_POINT ("onCreateNpcs").
Its click starts a harvest ("onHarvestStart" {nid, secs HERB_SECS, name}); the
next one, the client's at the harvest's end, gives one Erva-doce (HERB_ITEM,
into the bag with an "onSystemSay" and an "onNewDataPackage" type 1) and counts
one herb; a "harvestCancel" [null, nid] lets the next click start again.
Handed in, the quest takes its three Erva-doce back out of the bag.
    {"op": "npcdialog-log"}                 {"calls": [{"cid", "method", "args"}, ...],
                                             "quests": {cid: {qid: state}}}
    {"op": "npcdialog-reset"}               off, every quest back to its start state

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "clickNpc" [null, id]           answered by routes_shops.py, which asks this module first:
                                    for the NPCs here the reply carries "npcFuncInit" [info]
    "takeQuest" [null, qid, npcId]  a quest in state 102 becomes 103 (104 for a delivery
                                    quest): {"flag": true}; otherwise {"flag": false}. The
                                    reply carries "onSystemSay" [text] and, on success,
                                    "onQuestGuideSync" [quest data]
    "finishQuest" [null, {"s", "n", "i"}]
                                    a quest in state 104 is done (it leaves the NPC's list);
                                    an errand quest only at its finish NPC ("n");
                                    a quest that asks for items (a requirement's "itemId")
                                    needs its "n" pieces of each in the bag, and they leave
                                    it ("onSystemSay" ["Você entregou Nx NAME."]), else
                                    {"flag": false} with what is missing;
                                    a quest with a reward choice ("at" 2) needs "s" among its
                                    rewards' ids (a reward's "awardId", else "itemId", else
                                    "id", as the dialog offers them). Same reply shape; the
                                    chosen reward (without a choice, every reward) joins the
                                    bag (routes_bag.py's bag_gain), each told by an
                                    "onSystemSay" ["Você obteve Nx NAME."] and an
                                    "onNewDataPackage" (type 1, the item)
    "giveUpQuest" [null, qid]       an accepted quest that is not a novice one (type 1) goes
                                    back to 102; same reply shape
    "initQuestManager" [null]       {"ok": true}; the reply carries "onQuestGuideSync" with the
                                    quest data {"accepted", "available", "completed"}
    "npcFuncOther" [null, npcId, destination]
                                    {"ok": true}; "onSystemSay" names the destination
The quest guide of routes_guide.py follows the accepted quests, so its own
pushes agree with these.

In the demo (routes_demo.py sets state.npcdialog_town to its town's map id)
the dialogs are on from the start, and Mestra Iara, the one townsperson the
quests send the player to, stands in the town at TOWN_SPOT (in sight of the
start point, clear of the HUD): the town's NPCs list her, and her quests name
the town and that spot as where she is. There the welcome lesson (the novice
quest, running from the start) is the talk with her: her first click while it
runs makes it ready, and she takes it back.
"""

import datacopy
import json
import sessions
import worldmaps

NPC_DIALOG_NPCS = {
    "5201": {"nid": 5201, "name": "Mestra Iara", "resCode": "2060090000001", "x": 560, "y": 430,
             "posDir": 2, "npcType": 1},
    "5202": {"nid": 5202, "name": "Barqueiro Caio", "resCode": "2060100000002", "x": 760, "y": 520,
             "posDir": 4, "npcType": 3},
    "5203": {"nid": 5203, "name": "Mercadora Lia", "resCode": "2060090000001", "x": 860, "y": 420,
             "posDir": 6, "npcType": 1},
    "5204": {"nid": 5204, "name": "Enfermeira Rosa", "resCode": "2060100000002", "x": 440, "y": 640,
             "posDir": 0, "npcType": 8},
    "5205": {"nid": 5205, "name": "Sábio Ernesto", "resCode": "2060090000001", "x": 960, "y": 600,
             "posDir": 2, "npcType": 1},
}

_IARA = {"startNpc": 5201, "startNpcMap": 1001, "startNpcX": 560, "startNpcY": 430, "startNpcName": "Mestra Iara",
         "finishNpc": 5201, "finishNpcMap": 1001, "finishNpcX": 560, "finishNpcY": 430,
         "finishNpcName": "Mestra Iara"}

# The quests of Mestra Iara by qid: their records (without "state") and start states.
QUESTS = {
    8101: dict(_IARA, qid=8101, name="Ervas da clareira", type=2, color=1, start=102,
               info="Colha três ramos de erva-doce na clareira do Prado Florido.",
               posInfo="Prado Florido, no mapa-múndi.",
               completeText="As ervas chegaram a tempo! Obrigada, aprendiz.",
               requirementProgress={"a": {"kind": 1, "type": 28, "itemId": 20031, "name": "Erva-doce",
                                          "c": 0, "n": 3, "ord": 1}},
               counts="herb", rewardItems=[{"itemId": 20013, "name": "Poção de Vida", "num": 2}]),
    8102: dict(_IARA, qid=8102, name="Colheita diária", type=6, color=0, start=102, loop=1,
               info="Ajude na colheita de hoje: colha um canteiro na Minha Roça.",
               posInfo="Minha Roça, no menu de sistemas.",
               completeText="Que colheita bonita! Até amanhã.",
               requirementProgress={"a": {"kind": 1, "type": 0, "itemId": 0, "name": "Colheita na Minha Roça",
                                          "location": "Minha Roça", "c": 0, "n": 1, "ord": 1}},
               counts="harvest", rewardItems=[]),
    8103: dict(_IARA, qid=8103, name="Lenha para o inverno", type=4, color=2, start=101,
               info="Volte quando for mais experiente.", rewardItems=[]),
    8104: dict(_IARA, qid=8104, name="Recompensa do mestre", type=4, color=3, start=104, at=2,
               info="Escolha uma das recompensas.", completeText="Escolha bem, aprendiz.",
               rewardItems=[{"itemId": 20011, "name": "Espada Curta", "num": 1},
                            {"itemId": 20012, "name": "Escudo de Madeira", "num": 1}]),
    8105: dict(_IARA, qid=8105, name="Aula de boas-vindas", type=1, color=0, start=103,
               info="Converse com os mestres da vila.", rewardItems=[]),
    8106: dict(_IARA, qid=8106, name="Recado para a Mestra", type=2, color=1, start=102, delivery=True,
               info="Entregue o recado do ferreiro à Mestra Iara.",
               completeText="Um recado do Bruno? Obrigada por trazer!",
               rewardItems=[{"itemId": 20013, "name": "Poção de Vida", "num": 1}]),
}

# Taken at Mestra Iara, handed in to Mercadora Lia, 300 units east: while
# accepted it is listed by both, and only Lia takes it back.
ERRAND_QUESTS = {
    8107: dict(_IARA, qid=8107, name="Encomenda da Lia", type=2, color=1, start=102,
               finishNpc=5203, finishNpcX=860, finishNpcY=420, finishNpcName="Mercadora Lia",
               info="Leve a encomenda da Mestra Iara até a Mercadora Lia.",
               completeText="Minha encomenda! Muito obrigada.",
               rewardItems=[{"itemId": 20013, "name": "Poção de Vida", "num": 1}]),
}

# The herb patch of the clearing of Prado Florido (a map of the world map):
# straight above the map's own arrival point, in sight of it, clear of the
# map's monsters on either side (routes_demo.field_monster_spots), of its
# landmark further to a side and of its scenery, which keeps off the
# arrival's surroundings.
HERB_MAP = 17
_HERB_AT = worldmaps.arrival(HERB_MAP)
HERB_POINT = {"nid": 5211, "name": "Erva-doce", "resCode": "2060090000003", "x": _HERB_AT[0],
              "y": _HERB_AT[1] - 140, "posDir": 2, "npcType": 1}
HERB_SECS = 3
HERB_ITEM = {"itemId": 20031, "templateId": 20031, "templateType": 28, "name": "Erva-doce", "stackNum": 1,
             "itemType": 28, "desc": "Ramo perfumado colhido na clareira do Prado Florido."}

# Where Mestra Iara stands in the demo's town: an open spot of the town's
# picture right of the start point and the smith, in sight from 800 x 600 up.
TOWN_SPOT = (760, 470)
# The novice quest whose talk with Mestra Iara is all it asks.
LESSON = 8105

QUIZ_QUESTIONS = [
    {"qid": 990620 + i, "state": 102, "name": "Pergunta do sábio", "question": "Qual é a capital de Orvel?",
     "option": option}
    for i, option in enumerate(["Orvel Centro", "Floresta de Lenha", "Porto <Azul>", "Nenhuma"])
]


def _fresh(town=None):
    return {"on": town is not None, "errand": False, "calls": [], "quests": {}, "infos": {}, "town": town,
            "counted": {}, "herbs": {}}


def town_iara():
    """Mestra Iara's record as the demo's town lists her."""
    iara = datacopy.deepcopy(NPC_DIALOG_NPCS["5201"])
    iara["x"], iara["y"] = TOWN_SPOT
    iara["iconCode"] = "4060080000002"  # a woman's portrait of the demo's art (demo_art.PORTRAIT_CODES)
    return iara


def register(router, state):
    with state.lock:
        state.npcdialog = _fresh(getattr(state, "npcdialog_town", None))
        town_npcs = getattr(state, "scene_npcs", {}).get(1001) if state.npcdialog["town"] is not None else None
        if town_npcs is not None:
            town_npcs["5201"] = town_iara()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    # ---- the model (callers hold state.lock) ----

    def known():
        return {**QUESTS, **ERRAND_QUESTS} if state.npcdialog["errand"] else QUESTS

    def quests_of(cid):
        return state.npcdialog["quests"].setdefault(cid, {qid: q["start"] for qid, q in known().items()})

    def record(qid, quest_state, cid=None):
        rec = {k: datacopy.deepcopy(v) for k, v in known()[qid].items() if k not in ("start", "delivery", "counts")}
        rec["state"] = quest_state
        counted = state.npcdialog["counted"].get(cid, {}).get(qid, 0)
        if quest_state == 103 and counted and "requirementProgress" in rec:
            for req in rec["requirementProgress"].values():
                req["c"] = min(req["n"], counted)
        town = state.npcdialog["town"]
        if town is not None:
            for end in ("start", "finish"):
                if rec.get(end + "Npc") == 5201:
                    rec[end + "NpcMap"], (rec[end + "NpcX"], rec[end + "NpcY"]) = town, TOWN_SPOT
        if quest_state == 104 and "requirementProgress" in rec:
            for req in rec["requirementProgress"].values():
                req["c"] = req["n"]
        return rec

    def quest_data(cid):
        states = quests_of(cid)
        accepted = [record(q, s, cid) for q, s in states.items() if s in (103, 104)]
        available = [record(q, s) for q, s in states.items() if s in (101, 102)]
        completed = [record(q, s) for q, s in states.items() if s == 0]
        return {"accepted": accepted, "available": available, "completed": completed}

    def sync_guide(cid):
        """The guide of routes_guide.py follows the accepted quests; the push that tells the client."""
        data = quest_data(cid)
        guide = getattr(state, "guide", None)
        if guide is not None:
            others = [q for q in guide["accepted"].get(cid, []) or []
                      if not (isinstance(q, dict) and q.get("qid") in known())]
            guide["accepted"][cid] = others + datacopy.deepcopy(data["accepted"])
            data["accepted"] = datacopy.deepcopy(guide["accepted"][cid])
        return {"name": "onQuestGuideSync", "args": [data]}

    def built_info(cid, npc):
        if npc == 5201:
            quest_list = {str(q): record(q, s, cid) for q, s in quests_of(cid).items() if s != 0}
            return {"npcId": 5201, "npcName": "Mestra Iara", "shopId": 0, "npcType": 1,
                    "npcQuest": {"list": quest_list}, "funcInfo": "0"}
        if npc == 5202:
            return {"npcId": 5202, "npcName": "Barqueiro Caio", "npcType": 3, "npcQuest": {"list": {}},
                    "funcInfo": "1002, Floresta de Lenha ,10|x,Quebrado|1001,Orvel Centro,gratis,5"}
        if npc == 5203:
            info = {"npcId": 5203, "npcName": "Mercadora Lia", "shopId": 3002, "npcType": 1, "funcInfo": ""}
            errands = {str(q): record(q, s) for q, s in quests_of(cid).items()
                       if q in ERRAND_QUESTS and s in (103, 104)} if state.npcdialog["errand"] else {}
            if errands:
                info["npcQuest"] = {"list": errands}
            return info
        if npc == 5204:
            return {"npcId": 5204, "npcName": "Enfermeira Rosa", "npcType": 8,
                    "onServiceText": "Vou cuidar de você."}
        if npc == 5205:
            return {"npcId": 5205, "npcName": "Sábio Ernesto", "npcType": 1,
                    "npcQuest": {"list": {str(q["qid"]): datacopy.deepcopy(q) for q in QUIZ_QUESTIONS}}}
        return None

    def logged(sess, method, args):
        state.npcdialog["calls"].append({"cid": sess.get("char"), "method": method, "args": datacopy.deepcopy(args)})

    # ---- clicks (asked by routes_shops.py) ----

    def herb_click(sess):
        """A click on the herb patch (the lock held): the harvest's start, or
        at its end the herb and its count."""
        cid = sess.get("char")
        running = state.npcdialog["herbs"]
        state.npcdialog["calls"].append({"cid": cid, "method": "clickNpc", "args": [None, HERB_POINT["nid"]]})
        if not running.get(cid):
            running[cid] = True
            return [{"name": "onHarvestStart",
                     "args": [{"nid": HERB_POINT["nid"], "secs": HERB_SECS, "name": HERB_POINT["name"]}]}]
        running[cid] = False
        events = []
        gain = getattr(state, "bag_gain", None)
        if gain is not None:
            placed = gain(cid, datacopy.deepcopy(HERB_ITEM))
            events = [{"name": "onSystemSay", "args": ["Você colheu 1x %s." % HERB_ITEM["name"]]},
                      {"name": "onNewDataPackage", "args": [{"type": 1, "index": HERB_ITEM["templateId"],
                                                             "inst": dict(placed, count=1)}]}]
        count(cid, "herb", 1)
        return events

    def click_events(sess, npc):
        """The events of a click on `npc`, or None when this module has no answer."""
        with state.lock:
            d = state.npcdialog
            if d["on"] and npc == HERB_POINT["nid"]:
                return herb_click(sess)
            if not d["on"] or not isinstance(npc, int) or str(npc) not in NPC_DIALOG_NPCS:
                return None
            logged(sess, "clickNpc", [None, npc])
            cid = sess.get("char")
            events = []
            if d["town"] is not None and npc == 5201 and quests_of(cid).get(LESSON) == 103:
                quests_of(cid)[LESSON] = 104  # the lesson was this talk
                events.append(sync_guide(cid))
            info = d["infos"].get(npc)
            info = datacopy.deepcopy(info) if npc in d["infos"] else built_info(cid, npc)
        return events + [{"name": "npcFuncInit", "args": [info]}]

    state.npc_dialog_click = click_events

    # ---- what the player does elsewhere ----

    def count(cid, what, n=1):
        """A deed of character `cid` outside the dialogs (what: "harvest", a
        plot harvested at the farm) counts for its running quests that ask
        for it: their requirement's "c" grows, and one whose every "n" is
        reached can be handed in (104). The guide's push goes to the
        character's sessions when a count changed."""
        with state.lock:
            states = quests_of(cid)
            changed = False
            for qid, quest in known().items():
                if quest.get("counts") != what or states.get(qid) != 103:
                    continue
                counted = state.npcdialog["counted"].setdefault(cid, {})
                counted[qid] = counted.get(qid, 0) + n
                need = max(r["n"] for r in quest["requirementProgress"].values())
                if counted[qid] >= need:
                    states[qid] = 104
                    counted.pop(qid, None)
                changed = True
            if changed:
                event = sync_guide(cid)
                for sess in sessions.sessions_of(state, cid):
                    sessions.push_event(sess, event["name"], datacopy.deepcopy(event["args"]))

    state.quest_count = count

    # ---- quest calls ----

    def reply(flag, say, events=()):
        return {"ok": True, "result": {"flag": flag},
                "envelope": {"events": [{"name": "onSystemSay", "args": [say]}] + list(events)}}

    def as_qid(value):
        try:
            return int(str(value).strip())
        except ValueError:
            return None

    def take(sess, args):
        with state.lock:
            logged(sess, "takeQuest", args)
            cid = sess.get("char")
            qid = as_qid(args[1]) if isinstance(args, list) and len(args) > 1 else None
            states = quests_of(cid)
            if qid not in states:
                return reply(False, "Missão desconhecida.")
            if states[qid] == 101:
                return reply(False, "Seu nível ainda é baixo para esta missão.")
            if states[qid] != 102:
                return reply(False, "Você já aceitou esta missão.")
            states[qid] = 104 if known()[qid].get("delivery") else 103
            return reply(True, "Missão aceita: %s." % known()[qid]["name"], [sync_guide(cid)])

    def reward_id(r):
        """A reward's id as the dialog offers it for the choice."""
        for key in ("awardId", "itemId", "id"):
            v = r.get(key)
            if isinstance(v, int) and not isinstance(v, bool) and v > 0:
                return v
        return None

    def give_reward(cid, r):
        """The reward into the bag; the pushes that tell of it (the lock held)."""
        gain = getattr(state, "bag_gain", None)
        num = r.get("num") if isinstance(r.get("num"), int) and r.get("num") > 0 else 1
        tid = r.get("itemId", r.get("id"))
        if gain is None or not isinstance(tid, int):
            return []
        placed = gain(cid, {"itemId": tid, "templateId": tid, "name": r.get("name") or "", "stackNum": num})
        return [{"name": "onSystemSay", "args": ["Você obteve %dx %s." % (num, r.get("name") or "")]},
                {"name": "onNewDataPackage", "args": [{"type": 1, "index": tid, "inst": dict(placed, count=num)}]}]

    def asked_items(quest):
        """The items a quest asks the player to bring, {template id: (name,
        pieces)}: its requirements that name an item ("itemId" above 0)."""
        asked = {}
        for req in (quest.get("requirementProgress") or {}).values():
            if not isinstance(req, dict):
                continue
            tid, n = req.get("itemId"), req.get("n")
            if isinstance(tid, int) and tid > 0 and isinstance(n, int) and n > 0:
                name, had = asked.get(tid, (req.get("name") or "", 0))
                asked[tid] = (name, had + n)
        return asked

    def finish(sess, args):
        with state.lock:
            logged(sess, "finishQuest", args)
            cid = sess.get("char")
            arg = args[1] if isinstance(args, list) and len(args) > 1 and isinstance(args[1], dict) else {}
            qid = as_qid(arg.get("i"))
            states = quests_of(cid)
            if qid not in states or states[qid] != 104:
                return reply(False, "Esta missão ainda não pode ser entregue.")
            quest = known()[qid]
            if qid in ERRAND_QUESTS and arg.get("n") != quest["finishNpc"]:
                return reply(False, "Entregue esta missão a %s." % quest["finishNpcName"])
            rewards = [r for r in quest.get("rewardItems", []) if isinstance(r, dict)]
            if quest.get("at") == 2 and len(rewards) > 1:
                rewards = [r for r in rewards if reward_id(r) == arg.get("s")]
                if not rewards:
                    return reply(False, "Escolha uma recompensa.")
            asked = asked_items(quest)
            held = getattr(state, "bag_held", None)
            if held is not None:
                for tid, (name, n) in asked.items():
                    if held(cid, tid) < n:
                        return reply(False, "Para entregar esta missão, traga %dx %s." % (n, name))
            states[qid] = 0
            events = [sync_guide(cid)]
            lose = getattr(state, "bag_lose", None)
            for tid, (name, n) in asked.items():
                if lose is not None and lose(cid, tid, n) > 0:
                    events.append({"name": "onSystemSay", "args": ["Você entregou %dx %s." % (n, name)]})
            for r in rewards:
                events += give_reward(cid, r)
            return reply(True, "Missão concluída: %s." % quest["name"], events)

    def give_up(sess, args):
        with state.lock:
            logged(sess, "giveUpQuest", args)
            cid = sess.get("char")
            qid = as_qid(args[1]) if isinstance(args, list) and len(args) > 1 else None
            states = quests_of(cid)
            if qid not in states or states[qid] not in (103, 104) or known()[qid]["type"] == 1:
                return reply(False, "Não é possível desistir desta missão.")
            states[qid] = 102
            state.npcdialog["counted"].get(cid, {}).pop(qid, None)
            return reply(True, "Você desistiu de %s." % known()[qid]["name"], [sync_guide(cid)])

    def init_manager(sess, args):
        with state.lock:
            logged(sess, "initQuestManager", args)
            return {"ok": True, "result": {"ok": True}, "envelope": {"events": [sync_guide(sess.get("char"))]}}

    def func_other(sess, args):
        with state.lock:
            logged(sess, "npcFuncOther", args)
        where = args[2] if isinstance(args, list) and len(args) > 2 else None
        return {"ok": True, "result": {"ok": True},
                "envelope": {"events": [{"name": "onSystemSay", "args": ["Viagem ao destino %s." % where]}]}}

    state.rpc_methods.update({"takeQuest": take, "finishQuest": finish, "giveUpQuest": give_up,
                              "initQuestManager": init_manager, "npcFuncOther": func_other})

    # ---- the NPCs of map 1001, after the enter ----

    def token_of(req):
        header = req.headers.get("Authorization") or ""
        return header[len("Bearer "):] if header.startswith("Bearer ") else header

    def after(req, resp):
        if req.method != "POST" or resp.status != 200 or req.path != "/api/bootstrap/enter":
            return
        try:
            body = json.loads(resp.body.decode("utf-8"))
        except (ValueError, AttributeError):
            return
        if not (isinstance(body, dict) and body.get("ok")):
            return
        with state.lock:
            if not state.npcdialog["on"]:
                return
            sess = state.game["sessions"].get(token_of(req)) if hasattr(state, "game") else None
            if sess is not None:
                # The town's own list has Mestra Iara, and its guide waits for the
                # quests to be asked for, as it did before her quests were about.
                if state.npcdialog["town"] is not None:
                    return
                sess["events"].append({"name": "onCreateNpcs", "args": [datacopy.deepcopy(NPC_DIALOG_NPCS)]})
                # The guide starts out agreeing with the quests already accepted here.
                sess["events"].append(sync_guide(sess.get("char")))

    router.add_after(after)

    # ---- the herb patch of Prado Florido ----

    def herb_patch(req, resp):
        if req.method != "POST" or resp.status != 200 or \
                req.path not in ("/api/bootstrap/scene", "/api/bootstrap/enter"):
            return
        try:
            body = json.loads(resp.body.decode("utf-8"))
        except (ValueError, AttributeError):
            return
        scene = body.get("scene") if isinstance(body, dict) and body.get("ok") else None
        if not isinstance(scene, dict) or scene.get("mapId") != HERB_MAP:
            return
        sess = sessions.session_of(state, req)
        with state.lock:
            if sess is not None and state.npcdialog["on"]:
                sessions.push_event(sess, "onCreateNpcs", [{str(HERB_POINT["nid"]): datacopy.deepcopy(HERB_POINT)}])

    router.add_after(herb_patch)

    def herb_cancel(req):
        # A harvest given up (the close button, the player walking away):
        # the patch's next click starts another. The call goes on to its
        # own answer.
        if req.method != "POST" or req.path != "/api/rpc":
            return None
        body = req.json(None)
        args = body.get("args") if isinstance(body, dict) and body.get("method") == "harvestCancel" else None
        if sessions.nth_arg(args, 1) == HERB_POINT["nid"]:
            sess = sessions.session_of(state, req)
            with state.lock:
                if sess is not None:
                    state.npcdialog["herbs"].pop(sess.get("char"), None)
        return None

    router.add_filter(herb_cancel)

    # ---- control ----

    def c_on(st, cmd):
        with state.lock:
            state.npcdialog["on"] = True
            if cmd.get("errand"):
                state.npcdialog["errand"] = True
        return {"ok": True}

    def c_info(st, cmd):
        with state.lock:
            npc = cmd.get("npcId")
            if cmd.get("info") is None:
                state.npcdialog["infos"].pop(npc, None)
            else:
                state.npcdialog["infos"][npc] = datacopy.deepcopy(cmd.get("info"))
        return {"ok": True}

    def c_progress(st, cmd):
        with state.lock:
            states = quests_of(cmd.get("cid"))
            qid = cmd.get("qid")
            if states.get(qid) != 103:
                return {"ok": False}
            states[qid] = 104
        return {"ok": True}

    def c_log(st, cmd):
        with state.lock:
            quests = {str(cid): {str(q): s for q, s in qs.items()} for cid, qs in state.npcdialog["quests"].items()}
            return {"ok": True, "calls": datacopy.deepcopy(state.npcdialog["calls"]), "quests": quests}

    def c_reset(st, cmd):
        with state.lock:
            state.npcdialog = _fresh(state.npcdialog["town"])
        return {"ok": True}

    router.add_control("npcdialog-on", c_on)
    router.add_control("npcdialog-info", c_info)
    router.add_control("npcdialog-progress", c_progress)
    router.add_control("npcdialog-log", c_log)
    router.add_control("npcdialog-reset", c_reset)
