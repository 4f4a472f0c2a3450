"""The sworn brotherhood of the fake service: Jinlan Xingze (NPC 244) on map
1001, her oath quest 99011, her shop 9311 and the oath itself.

The character's group is three players (the bot's character "Ana" leads,
with "Bento" and "Caio"); the other two agree to whatever the leader swears.

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "initBrotherhood"   [null]        -> the panel data: {"bonded", "bond" (when bonded: "name",
                                         "date", "members"), "oath" (while an invitation waits),
                                         "members", "blockers", "minMembers", "maxMembers",
                                         "pricePerMember", "isLeader", "shopId", "questDone",
                                         "minLevel"}; the blockers are "Conclua a missão O Juramento
                                         de Jinlan." until the quest is handed in, and always
                                         "Escolha o nome da irmandade." while not sworn
    "swearBrotherhood"  [null, name]  -> a text of 2 to 12 characters, the quest done and no
                                         brotherhood yet: the leader pays "pricePerMember" silver
                                         per member from the purse of account.py and the group is
                                         sworn under that name {"flag": true}; otherwise {"flag":
                                         false, "info": why} (a purse short of the fee: the refusal)
    "answerBrotherhood" [null, bool]  -> answers the waiting invitation: true swears it, false drops
                                         it: {"flag": true}; no invitation: {"flag": false, ...}
    "leaveBrotherhood"  [null]        -> leaves the brotherhood: {"flag": true}; none: {"flag": false}
    "takeQuest" [null, "99011", 244]  -> the oath quest (state 102) is accepted (103): {"flag": true}
    "finishQuest" [null, {"s": -1, "n": 244, "i": "99011"}]
                                      -> the accepted oath quest with both oath items in the bag is
                                         done (the items leave the bag): {"flag": true}; otherwise
                                         {"flag": false} and an "onSystemSay" why
    "initQuestManager" [null]         -> as routes_npcdialog.py answers it, with the oath quest in
                                         "available" (state 102) or "accepted" (state 103) until done
    "buySystemItemClient" [null, {"shopSlotId": 93111 | 93112, "buyNum": N, ...}]
                                      -> N times the slot's silver is paid from the purse (its
                                         silver paper when "bagCurrency" "silver" is "paper"), N oath
                                         items come into the bag: {"ok": true, "itemId", "buyNum"};
                                         a purse short of it: false and the refusal as "onSystemSay";
                                         other slots go on to routes_market.py
Quest calls of other quests go on to routes_npcdialog.py unchanged.

Documents:
    POST /api/bootstrap/shop {"shopId": 9311}  the two oath items (slots 93111 and 93112)

Control ops (POST /__control):
    {"op": "bond-on"}            NPC 244 joins the NPCs of map 1001 pushed after the next enter
    {"op": "bond-set", "cid"?: 101, "panel"?: any JSON, "questState"?: 102 | 103 | 0,
     "bonded"?: bool, "give"?: true}
                                 "panel" replaces the whole init result (broken shapes included;
                                 null goes back to the built one); "questState" 0 is done;
                                 "give" puts one of each oath item into the bag
    {"op": "bond-oath", "cid"?: 101, "payload"?: any JSON}
                                 an invitation waits for the character and "onBrotherhoodOath"
                                 [payload] is pushed (by default {"name": "Lótus Dourado",
                                 "leaderName": "Bento", "members": ["Bento", "Caio", "Ana"]})
    {"op": "bond-log"}           {"calls": [{"cid", "method", "args"}, ...], "shops": [ids asked],
                                  "chars": {cid: {"quest", "bonded", "bondName", "oath"}}}
    {"op": "bond-reset"}         back to the start
"""

import account
import datacopy
import json
import sys
import sessions

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
json_response = _service.json_response

QUEST_ID = 99011
NPC_ID = 244
SHOP_ID = 9311
GROUP = [{"id": 101, "name": "Ana", "level": 45, "quest": True},
         {"id": 102, "name": "Bento", "level": 50, "quest": True},
         {"id": 103, "name": "Caio", "level": 72, "quest": True}]
OATH_ITEMS = {
    99203: {"templateId": 99203, "name": "Incenso do Juramento", "iconCode": "4030200990203", "stackNum": 1},
    99204: {"templateId": 99204, "name": "Vinho da Irmandade", "iconCode": "4030200990204", "stackNum": 1},
}
# The oath items' silver and the oath's fee per member, within the demo's purse
# (account.py) so that its player can swear.
SHOP_SLOTS = [
    {"id": 93111, "itemId": 99203, "name": "Incenso do Juramento", "money": 25000, "color": 2,
     "iconCode": "4030200990203"},
    {"id": 93112, "itemId": 99204, "name": "Vinho da Irmandade", "money": 25000, "color": 2,
     "iconCode": "4030200990204"},
]
PRICE_PER_MEMBER = 50000
NPC_RECORD = {"nid": NPC_ID, "name": "Jinlan Xingze", "resCode": "2060090000001", "x": 620, "y": 470,
              "posDir": 2, "npcType": 1}
DEFAULT_OATH = {"name": "Lótus Dourado", "leaderName": "Bento", "members": ["Bento", "Caio", "Ana"]}
NAME_BLOCKER = "Escolha o nome da irmandade."
QUEST_BLOCKER = "Conclua a missão O Juramento de Jinlan."


def _fresh():
    return {"on": False, "calls": [], "shops": [], "chars": {}, "panels": {}, "nextInstance": 990000}


def register(router, state):
    with state.lock:
        state.bond = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    # ---- the model (callers hold state.lock) ----

    def char_of(cid):
        return state.bond["chars"].setdefault(cid, {"quest": 102, "bonded": False, "bondName": "", "oath": None})

    def logged(sess, method, args):
        state.bond["calls"].append({"cid": sess.get("char"), "method": method, "args": datacopy.deepcopy(args)})

    arg = sessions.nth_arg

    def flag(ok, info=None):
        result = {"flag": ok}
        if info:
            result["info"] = info
        return {"ok": True, "result": result}

    def bag_of(sess):
        getter = getattr(state, "bag_inventory", None)
        inv = getter(sess) if getter else None
        return inv if isinstance(inv, dict) else {}

    def held(inv, tid):
        return [i for name in ("items", "questItems") for i in inv.get(name, []) or []
                if isinstance(i, dict) and i.get("templateId") == tid]

    def give(cid, tid, count=1):
        exchange = getattr(state, "bag_exchange", None)
        if exchange is None:
            return
        records = []
        for _ in range(count):
            state.bond["nextInstance"] += 1
            records.append(dict(OATH_ITEMS[tid], instanceId=state.bond["nextInstance"]))
        exchange(cid, [], records, {})  # the lock is re-entrant

    def panel(cid):
        c = char_of(cid)
        if cid in state.bond["panels"]:
            return datacopy.deepcopy(state.bond["panels"][cid])
        done = c["quest"] == 0
        data = {"bonded": c["bonded"], "members": datacopy.deepcopy(GROUP), "minMembers": 2, "maxMembers": 5,
                "pricePerMember": PRICE_PER_MEMBER, "isLeader": True, "shopId": SHOP_ID, "questDone": done, "minLevel": 30,
                "blockers": []}
        if c["bonded"]:
            data["bond"] = {"name": c["bondName"], "date": "19/12/2026",
                            "members": [{"id": m["id"], "name": m["name"]} for m in GROUP]}
            data["blockers"] = []
        else:
            if not done:
                data["blockers"].append(QUEST_BLOCKER)
            data["blockers"].append(NAME_BLOCKER)
        if c["oath"] is not None:
            oath = c["oath"]
            data["oath"] = {"name": oath.get("name", "") if isinstance(oath, dict) else "",
                            "members": datacopy.deepcopy(DEFAULT_OATH["members"]), "accepted": ["Bento"]}
        return data

    # ---- brotherhood calls ----

    def init(sess, args):
        with state.lock:
            logged(sess, "initBrotherhood", args)
            return {"ok": True, "result": panel(sess.get("char"))}

    def swear(sess, args):
        with state.lock:
            logged(sess, "swearBrotherhood", args)
            c = char_of(sess.get("char"))
            name = arg(args, 1)
            if not isinstance(name, str) or not 2 <= len(name) <= 12:
                return flag(False, "O nome precisa ter de 2 a 12 letras.")
            if c["bonded"]:
                return flag(False, "Você já tem irmandade.")
            if c["quest"] != 0:
                return flag(False, QUEST_BLOCKER)
            # The leader pays the fee of the whole group in silver.
            refused = account.pay(state, sess.get("char"), "money", PRICE_PER_MEMBER * len(GROUP))
            if refused:
                return flag(False, refused)
            c["bonded"], c["bondName"] = True, name
            return flag(True)

    def answer(sess, args):
        with state.lock:
            logged(sess, "answerBrotherhood", args)
            c = char_of(sess.get("char"))
            if c["oath"] is None:
                return flag(False, "Nenhum juramento à espera.")
            yes = arg(args, 1)
            if yes is True:
                oath = c["oath"]
                c["bonded"], c["bondName"] = True, oath.get("name", "") if isinstance(oath, dict) else ""
            c["oath"] = None
            return flag(True)

    def leave(sess, args):
        with state.lock:
            logged(sess, "leaveBrotherhood", args)
            c = char_of(sess.get("char"))
            if not c["bonded"]:
                return flag(False, "Você não tem irmandade.")
            c["bonded"], c["bondName"] = False, ""
            return flag(True)

    state.rpc_methods.update({"initBrotherhood": init, "swearBrotherhood": swear, "answerBrotherhood": answer,
                              "leaveBrotherhood": leave})

    # ---- the oath quest beside the other quests, and the oath items in the shop ----

    def say_reply(ok, text):
        return {"ok": True, "result": {"flag": ok},
                "envelope": {"events": [{"name": "onSystemSay", "args": [text]}]}}

    def is_oath_quest(value):
        return str(value).strip() == str(QUEST_ID)

    def take(previous):
        def handler(sess, args):
            if not is_oath_quest(arg(args, 1)):
                return previous(sess, args) if previous else flag(False)
            with state.lock:
                logged(sess, "takeQuest", args)
                c = char_of(sess.get("char"))
                if c["quest"] != 102:
                    return say_reply(False, "Você já aceitou esta missão.")
                c["quest"] = 103
                return say_reply(True, "Missão aceita: O Juramento de Jinlan.")
        return handler

    def finish(previous):
        def handler(sess, args):
            opts = arg(args, 1)
            if not (isinstance(opts, dict) and is_oath_quest(opts.get("i"))):
                return previous(sess, args) if previous else flag(False)
            inv = bag_of(sess)
            with state.lock:
                logged(sess, "finishQuest", args)
                cid = sess.get("char")
                c = char_of(cid)
                if c["quest"] != 103:
                    return say_reply(False, "Esta missão ainda não pode ser entregue.")
                found = [held(inv, tid) for tid in OATH_ITEMS]
                if not all(found):
                    return say_reply(False, "Faltam o incenso e o vinho do juramento.")
                c["quest"] = 0
            exchange = getattr(state, "bag_exchange", None)
            if exchange is not None:
                exchange(cid, [items[0].get("instanceId") for items in found], [], {})
            return say_reply(True, "Missão concluída: O Juramento de Jinlan.")
        return handler

    def quest_manager(previous):
        def handler(sess, args):
            reply = previous(sess, args) if previous else {"ok": True, "result": {"ok": True},
                                                            "envelope": {"events": []}}
            reply = datacopy.deepcopy(reply)
            with state.lock:
                quest = char_of(sess.get("char"))["quest"]
            if quest == 0:
                return reply
            entry = {"qid": QUEST_ID, "state": quest, "name": "O Juramento de Jinlan", "startNpc": NPC_ID,
                     "finishNpc": NPC_ID}
            events = reply.setdefault("envelope", {}).setdefault("events", [])
            sync = next((e for e in events if isinstance(e, dict) and e.get("name") == "onQuestGuideSync"), None)
            if sync is None:
                sync = {"name": "onQuestGuideSync", "args": [{"accepted": [], "available": []}]}
                events.append(sync)
            data = sync["args"][0]
            data.setdefault("accepted" if quest == 103 else "available", []).append(entry)
            return reply
        return handler

    def buy(previous):
        def handler(sess, args):
            opts = arg(args, 1)
            slot = next((s for s in SHOP_SLOTS if isinstance(opts, dict) and opts.get("shopSlotId") == s["id"]), None)
            if slot is None:
                return previous(sess, args) if previous else flag(False)
            num = opts.get("buyNum")
            if not isinstance(num, int) or isinstance(num, bool) or not 1 <= num <= 99:
                return {"ok": True, "result": False,
                        "envelope": {"events": [{"name": "onSystemSay", "args": ["Pedido de compra invalido."]}]}}
            bag = opts.get("bagCurrency") if isinstance(opts.get("bagCurrency"), dict) else {}
            key = "moneyBind" if bag.get("silver") == "paper" else "money"
            with state.lock:
                logged(sess, "buySystemItemClient", args)
                refused = account.pay(state, sess.get("char"), key, slot["money"] * num)
                if refused:
                    return {"ok": True, "result": False,
                            "envelope": {"events": [{"name": "onSystemSay", "args": [refused]}]}}
                give(sess.get("char"), slot["itemId"], num)
            return {"ok": True, "result": {"ok": True, "itemId": slot["itemId"], "buyNum": num},
                    "envelope": {"events": [{"name": "onSystemSay",
                                             "args": ["Voce comprou %dx %s." % (num, slot["name"])]}]}}
        return handler

    installed = []

    def install(req):
        # Once, on the first request, when every route module has registered:
        # the oath quest and the oath items go in front of the quest and shop
        # routes, which keep every other quest and slot.
        if installed:
            return None
        installed.append(True)
        methods = state.rpc_methods
        methods.update({"takeQuest": take(methods.get("takeQuest")),
                        "finishQuest": finish(methods.get("finishQuest")),
                        "initQuestManager": quest_manager(methods.get("initQuestManager")),
                        "buySystemItemClient": buy(methods.get("buySystemItemClient"))})
        return None

    router.add_filter(install)

    def token_of(req):
        header = req.headers.get("Authorization") or ""
        return header[len("Bearer "):] if header.startswith("Bearer ") else header

    def shop_filter(req):
        if req.method != "POST" or req.path != "/api/bootstrap/shop":
            return None
        body = req.json(None)
        if not isinstance(body, dict) or body.get("shopId") != SHOP_ID:
            return None
        with state.lock:
            game = getattr(state, "game", None)
            if game is None or token_of(req) not in game["sessions"]:
                return None  # the session route answers 401
            state.bond["shops"].append(SHOP_ID)
        return json_response({"ok": True, "shop": {"shopId": SHOP_ID, "slots": datacopy.deepcopy(SHOP_SLOTS)}})

    router.add_filter(shop_filter)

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
            if not state.bond["on"]:
                return
            sess = state.game["sessions"].get(token_of(req)) if hasattr(state, "game") else None
            if sess is not None:
                sess["events"].append({"name": "onCreateNpcs", "args": [{str(NPC_ID): datacopy.deepcopy(NPC_RECORD)}]})

    router.add_after(after)

    # ---- control ----

    def sessions_of(cid):
        return sessions.sessions_of(state, cid)

    def c_on(st, cmd):
        with state.lock:
            state.bond["on"] = True
        return {"ok": True}

    def c_set(st, cmd):
        cid = cmd.get("cid", 101)
        with state.lock:
            c = char_of(cid)
            if "panel" in cmd:
                if cmd["panel"] is None:
                    state.bond["panels"].pop(cid, None)
                else:
                    state.bond["panels"][cid] = datacopy.deepcopy(cmd["panel"])
            if cmd.get("questState") in (0, 102, 103):
                c["quest"] = cmd["questState"]
            if isinstance(cmd.get("bonded"), bool):
                c["bonded"] = cmd["bonded"]
                c["bondName"] = "Lótus Dourado" if cmd["bonded"] else ""
            if cmd.get("give") is True:
                for tid in OATH_ITEMS:
                    give(cid, tid)
        return {"ok": True}

    def c_oath(st, cmd):
        cid = cmd.get("cid", 101)
        payload = datacopy.deepcopy(cmd["payload"]) if "payload" in cmd else datacopy.deepcopy(DEFAULT_OATH)
        with state.lock:
            char_of(cid)["oath"] = payload if isinstance(payload, dict) else {}
            targets = sessions_of(cid)
            for sess in targets:
                sess["events"].append({"name": "onBrotherhoodOath", "args": [payload]})
        return {"ok": True, "sessions": len(targets)}

    def c_log(st, cmd):
        with state.lock:
            return {"ok": True, "calls": datacopy.deepcopy(state.bond["calls"]), "shops": list(state.bond["shops"]),
                    "chars": {str(k): datacopy.deepcopy(v) for k, v in state.bond["chars"].items()}}

    def c_reset(st, cmd):
        with state.lock:
            state.bond = _fresh()
        return {"ok": True}

    router.add_control("bond-on", c_on)
    router.add_control("bond-set", c_set)
    router.add_control("bond-oath", c_oath)
    router.add_control("bond-log", c_log)
    router.add_control("bond-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
