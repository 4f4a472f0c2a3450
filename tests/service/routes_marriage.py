"""The marriage of the fake game service: the matchmaker's panel document and
the wedding journey of the signed-in character with the partner 556 "Lúcia".

Every marriage call is recorded (see "marriage-log") and answered; the
service keeps one couple per character and moves it the way the real one
does, so a reload after a call shows the new state.

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "initMarriage"          [null]          -> the panel document (below)
    "startWeddingJourney"   [null]          -> the journey starts at stage 1 ({"flag": true});
                                               refused ({"flag": false, "info": ...}) while a start
                                               blocker is set or the player is not the leader
    "answerWeddingInvite"   [null, bool]    -> the invitation goes away; true starts the journey
    "buyWedding"            [null, key]     -> at stage 2 with a known tier key: the tier's price is paid
                                               (its "currencyName" "ouro": gold, else silver), the tier
                                               is kept and the journey moves to stage 3; else
                                               {"flag": false}
    "deliverCake"           [null]          -> "cakeMe" becomes true
    "forgeRing"             [null]          -> the "ringPrice" silver paid, "ringMe" becomes true
    "rehearseWedding"       [null]          -> "rehearsalMe" becomes true
    "writeVows"             [null, text]    -> 8 to 120 characters: "vowMe" is the text; otherwise
                                               {"flag": false, "info": ...}
    "abandonWeddingJourney" [null]          -> no journey any more (stage 0)
    "divorceMarriage"       [null]          -> the "divorcePrice" silver paid, no marriage any more
Each answer is {"ok": true, "result": {"flag": ...}}; the client reloads the document after it.
The prices are paid from the purse of account.py; a purse short of one: {"flag": false, "info": the
game's refusal}.

Documents:
    POST /api/bootstrap/shop {"shopId": 9310}
        the matchmaker's gift shop: {"ok": true, "shop": {"shopId": 9310, "slots": [...]}} with the
        five marriage items for silver (a signed-in session only; the ask is recorded), which
        the market's purchase call sells (routes_market.py)

The document: "married", "inJourney", "stage", "stages" (ten, with "state" done/current/locked),
"tiers" (four), "isLeader", "teamSize", "partner", "meName", "bag", "progress", "hint",
"startBlockers", "invite" (while one waits), "marriage" and "tierName" (once married),
"shopId", "divorcePrice". A "marriage-set" "doc" is laid over it key by key.

Control ops (POST /__control):
    {"op": "marriage-set", "cid"?: 101, "stage"?: n, "married"?: bool, "inJourney"?: bool,
     "tier"?: key, "leader"?: bool, "blockers"?: [texts], "doc"?: {...}}
    {"op": "marriage-invite", "cid"?: 101, "fromName"?: "Lúcia", "payload"?: any}
                                  an invitation waits and "onWeddingInvite" [{"fromName": ...}] is
                                  pushed ("payload" pushes that value instead, as it stands)
    {"op": "marriage-done", "cid"?: 101}   the couple is married: "onMarriageDone" [] is pushed
    {"op": "marriage-panel", "cid"?: 101, "payload"?: any}
                                  "onMarriagePanel" [document] (or [payload]) is pushed
    {"op": "marriage-log"}        {"calls": [{"cid", "method", "args"}, ...], "couples": {cid: {...}},
                                   "shops": [gift shop asks]}
    {"op": "marriage-reset"}      back to the start
"""

import account
import datacopy
import sys
import routes_market
import sessions

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
json_response = _service.json_response

PARTNER_ID = 556
PARTNER_NAME = "Lúcia"

STAGES = [
    ("Laços de Afeto", "Cheguem a 5.000 de proximidade, em grupo e usando os presentes."),
    ("O Grande Dia", "O líder escolhe e compra o casamento."),
    ("Doces do Casamento", "Cada um minera 50 Doces de Casamento no Orvel Center."),
    ("O Cupido Sombrio", "Derrotem juntos o Cupido Sombrio na Cidadela."),
    ("Caçada a Dois", "Derrotem 60 monstros lutando juntos."),
    ("O Bolo dos Noivos", "Cada um entrega 3 Chocolates do Amor e 5 Rosas Vermelhas."),
    ("As Alianças", "Cada um forja a sua aliança (Anel do Compromisso + 300.000 de prata, proximidade 8.000)."),
    ("Ensaio no Altar", "Ensaiem juntos no Orvel Center."),
    ("Os Votos", "Cada um escreve os seus votos."),
    ("A Cerimônia", "Atravessem o portal na Cidade da Saudade e casem com o Sacerdote do Amor."),
]

GIFT_SHOP = 9310
# The ring's and the divorce's silver, within the demo's purse (account.py).
RING_PRICE = 30000
DIVORCE_PRICE = 50000
GIFT_SLOTS = [
    {"id": 93101, "itemId": 99205, "name": "Rosa Vermelha", "money": 2000, "color": 2},
    {"id": 93102, "itemId": 99206, "name": "Chocolate do Amor", "money": 5000, "color": 2},
    {"id": 93103, "itemId": 99202, "name": "Buquê de Rosas Eternas", "money": 12000, "color": 3},
    {"id": 93104, "itemId": 99207, "name": "Carta de Amor", "money": 25000, "color": 3},
    {"id": 93105, "itemId": 99201, "name": "Anel do Compromisso", "money": 100000, "color": 4},
]

TIERS = [
    {"key": "simples", "name": "Casamento Simples", "price": 1000000, "currencyName": "prata",
     "title": "Casal Apaixonado"},
    {"key": "romantico", "name": "Casamento Romântico", "price": 5000000, "currencyName": "prata",
     "title": "Casal Romântico"},
    {"key": "real", "name": "Casamento Real", "price": 500, "currencyName": "ouro", "title": "Casal Real"},
    {"key": "luxuoso", "name": "Casamento Luxuoso", "price": 2000, "currencyName": "ouro",
     "title": "Casal Luxuoso"},
]


def _couple():
    return {"married": False, "inJourney": False, "stage": 0, "invite": None, "tier": "", "leader": True,
            "blockers": [], "cakeMe": False, "ringMe": False, "rehearsalMe": False, "vowMe": "",
            "doc": {}}


def _fresh():
    return {"calls": [], "couples": {}, "shops": []}


def _document(c):
    stage = c["stage"]
    stages = [{"n": i + 1, "name": name, "goal": goal,
               "state": "done" if i + 1 < stage else "current" if i + 1 == stage else "locked"}
              for i, (name, goal) in enumerate(STAGES)]
    doc = {
        "married": c["married"], "inJourney": c["inJourney"], "stage": stage, "stages": stages,
        "tiers": datacopy.deepcopy(TIERS), "isLeader": c["leader"], "teamSize": 2,
        "partner": {"id": PARTNER_ID, "name": PARTNER_NAME, "level": 64, "online": True, "sameTeam": True},
        "meName": account.NAME,
        "bag": {"99201": 1, "99202": 0, "99205": 6, "99206": 3, "99207": 1},
        "progress": {"prox": 4100, "proxGoal": 5000, "proxRings": 8000, "candyMe": 20, "candyPartner": 31,
                     "candyGoal": 50, "hunt": 12, "huntGoal": 60, "cakeMe": c["cakeMe"], "cakePartner": True,
                     "ringMe": c["ringMe"], "ringPartner": False, "rehearsalMe": c["rehearsalMe"],
                     "rehearsalPartner": False, "vowMe": c["vowMe"], "vowPartner": "", "ringPrice": RING_PRICE,
                     "boss": {"map": 9, "x": 2057, "y": 1309}, "portal": {"map": 30, "x": 1250, "y": 1420}},
        "hint": "",
        "startBlockers": list(c["blockers"]),
        "shopId": 9310,
        "divorcePrice": DIVORCE_PRICE,
    }
    if c["invite"] is not None:
        doc["invite"] = {"fromName": c["invite"], "fromId": PARTNER_ID}
    if c["married"]:
        tier = next((t for t in TIERS if t["key"] == c["tier"]), TIERS[0])
        doc["marriage"] = {"spouseName": PARTNER_NAME, "tier": tier["key"], "date": "2026-12-19"}
        doc["tierName"] = tier["name"]
    doc.update(datacopy.deepcopy(c["doc"]))
    return doc


def register(router, state):
    with state.lock:
        state.marriage = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}
    routes_market.sell_slots(state, GIFT_SLOTS)

    push = sessions.push_event

    def sessions_of(cid):
        return sessions.sessions_of(state, cid)

    def couple(cid):
        return state.marriage["couples"].setdefault(cid, _couple())

    arg = sessions.nth_arg

    def flag(ok, info=None):
        result = {"flag": ok}
        if info:
            result["info"] = info
        return {"ok": True, "result": result}

    def start_journey(c):
        c.update({"inJourney": True, "stage": 1, "invite": None})

    # The character of the call being answered (the callers hold the lock).
    caller = {"cid": None}

    def pay(key, amount):
        """The price from the caller's purse (account.py): None when paid, else the refusal."""
        return account.pay(state, caller["cid"], key, int(amount))

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.marriage["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                caller["cid"] = cid
                return fn(couple(cid), args)
        state.rpc_methods[method] = handler

    def init(c, args):
        return {"ok": True, "result": _document(c)}

    def start(c, args):
        if c["married"] or c["inJourney"]:
            return flag(False, "A jornada já começou.")
        if c["blockers"] or not c["leader"]:
            return flag(False, "Só o líder de um grupo de dois inicia a jornada.")
        start_journey(c)
        return flag(True)

    def answer_invite(c, args):
        if c["invite"] is None:
            return flag(False, "Nenhum convite.")
        if arg(args, 1) is True:
            start_journey(c)
        else:
            c["invite"] = None
        return flag(True)

    def buy(c, args):
        key = arg(args, 1)
        tier = next((t for t in TIERS if t["key"] == key), None)
        if not c["inJourney"] or c["stage"] != 2 or tier is None:
            return flag(False, "Não é possível comprar agora.")
        refused = pay("gold" if tier["currencyName"] == "ouro" else "money", tier["price"])
        if refused:
            return flag(False, refused)
        c.update({"tier": key, "stage": 3})
        return flag(True)

    def setter(key):
        def fn(c, args):
            if not c["inJourney"]:
                return flag(False, "Nenhuma jornada.")
            c[key] = True
            return flag(True)
        return fn

    def vows(c, args):
        text = arg(args, 1)
        if not isinstance(text, str) or not 8 <= len(text) <= 120:
            return flag(False, "Os votos têm de 8 a 120 letras.")
        c["vowMe"] = text
        return flag(True)

    def abandon(c, args):
        c.update({"inJourney": False, "stage": 0, "cakeMe": False, "ringMe": False, "rehearsalMe": False,
                  "vowMe": ""})
        return flag(True)

    def ring(c, args):
        if not c["inJourney"]:
            return flag(False, "Nenhuma jornada.")
        refused = pay("money", RING_PRICE)
        if refused:
            return flag(False, refused)
        c["ringMe"] = True
        return flag(True)

    def divorce(c, args):
        if not c["married"]:
            return flag(False, "Vocês não são casados.")
        refused = pay("money", DIVORCE_PRICE)
        if refused:
            return flag(False, refused)
        c.update({"married": False, "tier": ""})
        return flag(True)

    answer("initMarriage", init)
    answer("startWeddingJourney", start)
    answer("answerWeddingInvite", answer_invite)
    answer("buyWedding", buy)
    answer("deliverCake", setter("cakeMe"))
    answer("forgeRing", ring)
    answer("rehearseWedding", setter("rehearsalMe"))
    answer("writeVows", vows)
    answer("abandonWeddingJourney", abandon)
    answer("divorceMarriage", divorce)

    def gift_shop(req):
        if req.method != "POST" or req.path != "/api/bootstrap/shop":
            return None
        body = req.json(None)
        if not isinstance(body, dict) or body.get("shopId") != GIFT_SHOP:
            return None
        header = req.headers.get("Authorization") or ""
        with state.lock:
            game = getattr(state, "game", None)
            if not header.startswith("Bearer ") or game is None or header[len("Bearer "):] not in game["sessions"]:
                return None  # the session route answers 401
            state.marriage["shops"].append(GIFT_SHOP)
        return json_response({"ok": True, "shop": {"shopId": GIFT_SHOP, "slots": datacopy.deepcopy(GIFT_SLOTS)}})

    router.add_filter(gift_shop)

    def c_set(st, cmd):
        with st.lock:
            c = couple(cmd.get("cid", 101))
            for key in ("stage", "married", "inJourney", "tier", "doc"):
                if key in cmd:
                    c[key] = datacopy.deepcopy(cmd[key])
            if "leader" in cmd:
                c["leader"] = bool(cmd["leader"])
            if "blockers" in cmd:
                c["blockers"] = list(cmd["blockers"])
        return {"ok": True}

    def c_invite(st, cmd):
        with st.lock:
            cid = cmd.get("cid", 101)
            name = cmd.get("fromName", PARTNER_NAME)
            couple(cid)["invite"] = name
            payload = cmd["payload"] if "payload" in cmd else {"fromName": name}
            targets = sessions_of(cid)
            for sess in targets:
                push(sess, "onWeddingInvite", [payload])
        return {"ok": True, "sessions": len(targets)}

    def c_done(st, cmd):
        with st.lock:
            cid = cmd.get("cid", 101)
            c = couple(cid)
            c.update({"married": True, "inJourney": False, "stage": 10, "tier": c["tier"] or "simples"})
            targets = sessions_of(cid)
            for sess in targets:
                push(sess, "onMarriageDone", [])
        return {"ok": True, "sessions": len(targets)}

    def c_panel(st, cmd):
        with st.lock:
            cid = cmd.get("cid", 101)
            payload = cmd["payload"] if "payload" in cmd else _document(couple(cid))
            targets = sessions_of(cid)
            for sess in targets:
                push(sess, "onMarriagePanel", [payload])
        return {"ok": True, "sessions": len(targets)}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.marriage["calls"]),
                    "couples": {str(k): datacopy.deepcopy(v) for k, v in st.marriage["couples"].items()},
                    "shops": list(st.marriage["shops"])}

    def c_reset(st, cmd):
        with st.lock:
            st.marriage = _fresh()
        return {"ok": True}

    router.add_control("marriage-set", c_set)
    router.add_control("marriage-invite", c_invite)
    router.add_control("marriage-done", c_done)
    router.add_control("marriage-panel", c_panel)
    router.add_control("marriage-log", c_log)
    router.add_control("marriage-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
