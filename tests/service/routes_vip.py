"""The membership of the fake service: the VIP state of each character (level,
card offers, rights by level, experience and term), changed by the panel's
purchase and claim calls the way the real service changes them.

Remote calls (POST /api/rpc; each is recorded, see "vip-log"):
    "initPmData" [null]          -> the state: "vipDmLevel", "offers", "rightArray",
                                    "vipT", "data" {"activeType", "pmExp"}
    "buyPm" [null, card type]    -> card 1 to 3 not below the running card, paid with its offer's
                                    gold from the purse of account.py: the level and card
                                    become that type, the experience reaches the level's start,
                                    the term "vipT" runs the offer's days from today (or from the
                                    end of the running card) to 23:59 of its last day; the right
                                    3's value is the bonus of a won fight's experience
                                    (state.vip_exp_bonus); true, with "onSystemSay"
                                    ["[Sistema] Diamante ativado!"]. A lower card or an unknown
                                    type: false, with "onSystemSay" ["[Sistema] Cartão recusado."];
                                    a price the purse cannot pay: false, with the purse's
                                    refusal ["[Sistema] Ouro insuficiente: faltam N."]
    "doPmOperation" [null, id]   -> a member's unclaimed benefit (type 2) of the own level is
                                    claimed ("inRecharge" true): true, with "onSystemSay"
                                    ["[Sistema] Benefício recebido. Você recebeu ..."] naming what came:
                                    the daily pack (7) pays DAILY_PACK_SILVER into the purse and
                                    DAILY_PACK_ITEM into the bag, the day's gold (12) its level's
                                    value; anything else false (no text)

    "getVipShopConfig" [null, {"mall": 1}]
                                 -> the member shop: "vipShop" (six offers under "0".."5", each
                                    with "id", "itemName", "iconCode", "gold", "priceAll",
                                    "itemColor", "soldOutFlag", "description"), "allItems" (the
                                    catalogue), "shopDynamic" (the purchase log), "pmLevel" (the
                                    membership level above), "refreshGold", "reflashTime",
                                    "serverTime", "reflashToday", "reflashText", "flag" true.
                                    Without {"mall": 1} (the market's own call) the earlier
                                    answer of routes_market.py stands.
    "buyVipShopItem" [null, {"shopSlotId", "buyNum", "bagCurrency", "securityPassword"?}]
                                 -> without the password ("vip-set" "password", default the
                                    account's, account.SECURITY_PASSWORD) {"needSecurityPassword": true, "message": ""} (with
                                    a wrong one, "message" "Senha de segurança incorreta.");
                                    a non-member, a sold-out or unknown slot: false with
                                    "onSystemSay" ["[Loja] Compra não permitida."]; else the offer
                                    is sold out, logged, its item comes into the bag
                                    (routes_bag.py) and the answer is the shop state with "flag"
    "getVipShopCharConfig" [null, {"bagCurrency", "securityPassword"?}]
                                 -> the same password round; then the sold-out marks are
                                    cleared and the state comes back with "flag"

    "gemExchangeInfo" [null]     -> {"silverCost": 20000, "silverOwned": the purse's Prata}
    "pmJewelExchage" [null, instance id, template id, false]
                                 -> a stack of stones 55-59 (60-64) for another stone of the
                                    same grade: the stack leaves the bag and as many stones of
                                    the wanted kind come in (routes_bag.py), the silver is
                                    charged: {"flag": true, "finalNum", "finalNme"}; anything
                                    else {"flag": false} with "onSystemSay" ["[Troca] Troca
                                    recusada."]

    "pmStarExchage" [null, instance id, sign template id, count, false]
                                 -> broken stars 3316-3327 one for one: that many leave the stack
                                    and as many of the wanted sign come in: {"flag": true,
                                    "finalNum", "finalNme"}; anything else {"flag": false} with
                                    "onSystemSay" ["[Troca] Troca recusada."]

    "getCrystalShopData" [null] -> the crystal shop of NPC 237: "tabs" ["Consumíveis",
                                    "Especiais"], "items" (eight goods in tab 1, two in tab 2,
                                    each with "creditId", "tab", "position", "cost",
                                    "limitType" and an "item" with "name", "quality",
                                    "iconCode", "templateId"), "balance" (300 at first),
                                    "scoreLabel", "hint", "howTo", "howToLabel"
    "exchangeItem" [creditId, 1] -> one of that good for its cost: the balance falls, the item
                                    comes into the bag (routes_bag.py): {"ok": true, "balance"};
                                    an unknown good, another count or too few stones:
                                    {"ok": false, "message": "Pedras de Cristal insuficientes."}
                                    (unknown: "Item indisponível.")
    "getActivityExchangeState" [null]
                                 -> the week's activity exchange: "materials" (four orange
                                    materials, two common of 30 ativos and two rare of 40, each
                                    with "id", "name", "iconCode", "color", "have", "cost",
                                    "rare"), "available" (100 at first), "unlocked" true,
                                    "minLevel" 40
    "activityExchange" [[{"id", "qty"}, ...]]
                                 -> within what is held and the allowance: the materials
                                    leave, the allowance falls and the gold paper grows by the
                                    ativos; the new state with "ok" true and "message" "Entrega
                                    feita: N Papel de Ouro."; anything else the state with
                                    "ok" false and "message" "Entrega recusada."

    "timeCardInfo" [null]        -> the privilege cards: "tiers" (weekly "w" 3.000 gold for 7
                                    days, monthly "m" 12.000 for 30, annual "a" 98.000 for
                                    365, each with "name", "price", "days", "active", "left"),
                                    "gold" (the purse's Ouro), "anyActive", "xp" {"mult",
                                    "perm", "left"}, "paper" {"hours", "amount", "nextIn"},
                                    "mine" {"allowed", "armed", "tid", "name", "icon",
                                    "gloveTid", "gloveName", "gloveSpeed" 30, "speed",
                                    "maxHours" 12, "pend", "pendList", "last", "materials"
                                    (six, the fifth locked)}
                                    Every countdown ("left", "nextIn") is what remains, at the
                                    answer, of an end time the service keeps on its own clock: a
                                    card whose days ran out is no longer active, a boost that ran
                                    out is back to x1, and each hour that comes due while a card
                                    runs adds an hour and 50 to the waiting gold paper
    "timeCardBuy" [null, id]     -> a known card within the gold: the gold falls, the card is
                                    active and its days are added; a 20-minute x5 boost starts;
                                    the first hour of gold paper is counted at once (1 h, 50, the
                                    next in 50 minutes); the monthly and annual
                                    cards allow mining; the info with "onSystemSay"
                                    ["[Cartão] Cartão ativado!"]. A price the purse cannot pay:
                                    false with the purse's refusal ["[Cartão] Ouro insuficiente:
                                    faltam N."]; an unknown card: false with ["[Cartão] Compra
                                    recusada."]
    "timeCardClaim" [null]       -> waiting gold paper is paid: the info (hours and amount 0)
                                    with ["[Cartão] Recebeu N Papel de Ouro."]; nothing
                                    waiting: false
    "timeCardMineStart" [null, tid]
                                 -> mining allowed and a known material that is not locked:
                                    armed with it, the info with "ok" true; else the info with
                                    "ok" false
    "timeCardMineStop" [null]    -> disarmed; the info
    "timeCardMineCollect" [null] -> what was mined ("pend", "pendList", "last") is emptied; the
                                    info with ["[Cartão] Coletou N materiais."]
    "getUpdateSystemsState" [null]
                                 -> the update kit's state: "player" {"gold", "goldPaper" (the purse's),
                                    "craneCoins" 3, "points" 120, "critChance" 5}, "crane"
                                    {"slots" (four prizes), "drawCostCoins" 1}, "daily"
                                    {"monthLabel", "today" "2026-12-20", "daysInMonth" 31,
                                    "claimedDays", "claimedToday"}, "style" {"entries" (five)},
                                    "activity" (newest last)
    "runUpdateSystemAction" [null, action, payload]
                                 -> "crane.buy" {"amount", "currency" gold (100 each) or points
                                    (50 each)}, "crane.pull" {"times" 1-10} (crane coins),
                                    "goldPaper.exchange" {"gold" 10 or more, within the gold},
                                    "style.vote" {"entryId"}, "daily.claim" (once a day),
                                    "daily.critReplace", "daily.critUpgrade": {"ok", "message",
                                    "state"} and the push "onUpdateSystemsState" [state]; a
                                    refused or unknown action {"ok": false, "error", "state"}

Control ops (POST /__control):
    {"op": "vip-set", "cid"?: 101, "data": {...}}   laid over the character's state key by key
    {"op": "vip-push", "cid"?: 101, "event": name, "payload": any}
                                                    pushes the event with [payload] as it stands
    {"op": "vip-stones", "cid"?: 101, "stones": [[template id, count], ...], "stars": [...]}
                                                    puts stacks of stones and broken stars into the bag
    {"op": "tcard-set", "cid"?: 101, "data": {...}, "mine"?: {...}}
                                                    laid over the character's card state (and
                                                    its "mine") key by key; the countdowns of
                                                    "xp", "paper" and "owned" ({id: seconds}) are
                                                    seconds left from now
    {"op": "tcard-clock", "advance": seconds}       moves the cards' clock on by that many seconds;
                                                    {"ok", "serverTime"}
    {"op": "vip-log"}                               {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "vip-reset"}                             every character back to the start
"""

import datetime
import time

import account
import datacopy

import sessions

# The Prata every privilege card pays at its purchase.
CARD_SILVER = 100000
# Gold paper of each hour a privilege card runs.
PAPER_PER_HOUR = 50

# What the daily pack of a member gives at its claim.
DAILY_PACK_SILVER = 20000
DAILY_PACK_ITEM = {"templateId": 1001, "itemId": 1001, "name": "Poção de Vida Grande", "iconCode": "4030200100014",
                   "color": 1, "stackNum": 2}

LEVEL_START = [0, 15000, 45000, 105000, 205000, 355000, 555000, 805000, 1105000]


def _right(rid, kind, sort, desc, levels, values=None, **extra):
    r = {"id": rid, "type": kind, "sortIndex": sort, "desc": desc}
    for lv in range(1, 10):
        r["vip%d" % lv] = 1 if lv >= levels else 0
        if values:
            r["value%d" % lv] = values[lv - 1]
    r.update(extra)
    return r


RIGHTS = [
    _right(1, 0, 1, "Emblema de <font color='#6fa8ff'>diamante</font> exclusivo", 1),
    _right(3, 0, 2, "Experiência de batalha +{num}%", 1, [5, 8, 10, 12, 15, 18, 20, 25, 30], ownBonus=True),
    _right(7, 2, 3, "Pacote diário de diamante", 1, inRecharge=False),
    _right(8, 0, 4, "Desconto na loja de diamante {num}%", 2, [0, 5, 5, 8, 8, 10, 10, 12, 15]),
    _right(18, 1, 5, "Troca de gemas puras e perfeitas", 2, desc2="Troca de gemas"),
    _right(25, 1, 6, "Troca de estrelas do zodíaco", 3, desc2="Troca de estrelas"),
    _right(12, 2, 7, "Ouro extra do dia: {num}", 3, [0, 0, 50, 80, 100, 150, 200, 250, 300], inRecharge=False),
    _right(15, 0, 8, "Registro interno", 1),
    _right(9, 0, 9, "Sorte de forja +{num}%", 4, [0, 0, 0, 2, 3, 4, 5, 6, 8]),
    _right(30, 0, 10, "Bônus de atributos +{num}%", 5, [0, 0, 0, 0, 1, 2, 3, 4, 5]),
]

OFFERS = [{"id": 1, "gold": 688, "days": 30}, {"id": 2, "gold": "1688", "days": "90"},
          {"id": 3, "gold": 2888, "days": 180}]


def _state():
    return {"shop": _shop(), "password": account.SECURITY_PASSWORD,
            "vipDmLevel": 0, "offers": datacopy.deepcopy(OFFERS), "rightArray": datacopy.deepcopy(RIGHTS), "vipT": "-1",
            "data": {"activeType": 0, "pmExp": 0}}


SHOP_NAMES = ["Pedra Pura", "Estrela do Zodíaco", "Pergaminho de Forja", "Ovo de Mascote", "Asa Celeste",
              "Cristal Místico"]


def _shop():
    showcase = {}
    for i, name in enumerate(SHOP_NAMES):
        showcase[str(i)] = {"id": 301 + i, "itemName": name, "iconCode": "40302001803%02d" % (i + 1),
                            "gold": 800 + 700 * i, "priceAll": 1000 + 900 * i, "itemColor": 1 + i % 5,
                            "soldOutFlag": False,
                            "description": "Do <font color='#ffcc00'>Orvel Mall</font>&nbsp;para membros."}
    return {"vipShop": showcase, "allItems": [datacopy.deepcopy(showcase[str(i % 6)]) for i in range(46)],
            "shopDynamic": {"0": {"cName": "Lia", "itemName": SHOP_NAMES[0], "itemColor": 1}},
            "refreshGold": 5, "reflashTime": 0, "serverTime": 0, "reflashToday": True, "reflashText": "18:00"}


def register(router, state):
    with state.lock:
        state.vip = {"chars": {}, "calls": []}
        state.vip_clock = {"shift": 0.0}
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    arg = sessions.nth_arg

    def state_of(cid):
        d = state.vip["chars"].setdefault(cid, _state())
        d["cid"] = cid
        return d

    def purse(d):
        return account.wallet(state, d.get("cid") or account.CID)

    def say(result, text):
        return {"ok": True, "result": result, "envelope": {"events": [{"name": "onSystemSay", "args": [text]}]}}

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.vip["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                return fn(state_of(cid), args)
        state.rpc_methods[method] = handler

    def public(d):
        out = {k: datacopy.deepcopy(v) for k, v in d.items() if k not in ("shop", "password", "cid")}
        # A member reads his own bonus in the right's line: the value of his
        # level, the one the line shows before the purchase for that level.
        level = d.get("vipDmLevel", 0)
        for r in out.get("rightArray", []):
            if r.pop("ownBonus", False) and level >= 1 and ("value%d" % level) in r:
                value = r["value%d" % level]
                r["descResolved"] = r["desc"].replace("{num}%", "<font color='#9fe6a0'>%s%%</font>" % value).replace(
                    "{num}", "<font color='#9fe6a0'>%s</font>" % value) + " (seu bônus)"
        return out

    def init(d, args):
        return {"ok": True, "result": public(d)}

    def shop_state(d):
        out = datacopy.deepcopy(d["shop"])
        out["pmLevel"] = d.get("vipDmLevel", 0)
        out["flag"] = True
        return out

    market_config = state.rpc_methods.get("getVipShopConfig")

    def shop_config(sess, args):
        opts = arg(args, 1)
        if not (isinstance(opts, dict) and opts.get("mall") == 1) and market_config:
            return market_config(sess, args)
        with state.lock:
            cid = sess.get("char")
            state.vip["calls"].append({"cid": cid, "method": "getVipShopConfig", "args": datacopy.deepcopy(args)})
            return {"ok": True, "result": shop_state(state_of(cid))}

    def password_round(d, opts):
        if not isinstance(opts, dict) or opts.get("securityPassword") == d["password"] or d["password"] is None:
            return None
        message = "Senha de segurança incorreta." if "securityPassword" in opts else ""
        return {"ok": True, "result": {"needSecurityPassword": True, "message": message}}

    def shop_buy(sess, d, args):
        opts = arg(args, 1)
        asked = password_round(d, opts)
        if asked:
            return asked
        slot = opts.get("shopSlotId") if isinstance(opts, dict) else None
        offer = next((o for o in d["shop"]["vipShop"].values() if o["id"] == slot), None)
        if d.get("vipDmLevel", 0) < 1 or offer is None or offer["soldOutFlag"]:
            return say(False, "[Loja] Compra não permitida.")
        refused = account.pay(state, sess.get("char"), "gold", int(offer.get("gold", 0)))
        if refused:
            return say(False, "[Loja] " + refused)
        offer["soldOutFlag"] = True
        log = d["shop"]["shopDynamic"]
        log[str(len(log))] = {"cName": "Heroi", "itemName": offer["itemName"], "itemColor": offer["itemColor"]}
        if hasattr(state, "bag_exchange"):
            tid = 23000 + offer["id"]
            state.bag_exchange(sess.get("char"), [], [{"instanceId": 7000 + offer["id"], "templateId": tid,
                                                        "name": offer["itemName"], "stackNum": 1,
                                                        "color": offer["itemColor"],
                                                        "iconPath": "/icon/%d.png" % tid}], {})
        return {"ok": True, "result": shop_state(d)}

    def shop_refresh(sess, d, args):
        asked = password_round(d, arg(args, 1))
        if asked:
            return asked
        if d.get("vipDmLevel", 0) < 1:
            return say(False, "[Loja] Compra não permitida.")
        for o in d["shop"]["vipShop"].values():
            o["soldOutFlag"] = False
        return {"ok": True, "result": shop_state(d)}

    def with_session(method, fn):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.vip["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                return fn(sess, state_of(cid), args)
        state.rpc_methods[method] = handler

    stone_names = {55: "Pedra de Hp - Pura", 56: "Pedra de Inteligência - Pura", 57: "Pedra de Força - Pura",
                   58: "Pedra de Energia - Pura", 59: "Pedra de Agilidade - Pura", 60: "Pedra de HP - Perfeita",
                   61: "Pedra de Inteligência - Perfeita", 62: "Pedra de Força - Perfeita",
                   63: "Pedra de Energia - Perfeita", 64: "Pedra de Agilidade - Perfeita"}
    next_instance = [9100]

    def stone_record(tid, count):
        next_instance[0] += 1
        return {"instanceId": next_instance[0], "templateId": tid, "name": stone_names[tid], "stackNum": count,
                "color": 4, "iconPath": "/icon/%d.png" % tid}

    def bag_items(cid):
        invs = state.bag["inventories"] if hasattr(state, "bag") else {}
        inv = invs.get(cid) or {}
        return inv.get("items", [])

    def gem_info(sess, d, args):
        return {"ok": True, "result": {"silverCost": 20000, "silverOwned": purse(d)["money"]}}

    def gem_exchange(sess, d, args):
        iid, target = arg(args, 1), arg(args, 2)
        item = next((i for i in bag_items(sess.get("char")) if i.get("instanceId") == iid), None)
        tid = item.get("templateId") if item else None
        same_grade = tid in stone_names and target in stone_names and tid != target and (tid < 60) == (target < 60)
        count = item.get("stackNum", 1) if item else 0
        cost = 20000 * count
        if not same_grade or not hasattr(state, "bag_exchange"):
            return say({"flag": False}, "[Troca] Troca recusada.")
        refused = account.pay(state, sess.get("char"), "money", cost)
        if refused:
            return say({"flag": False}, "[Troca] " + refused)
        state.bag_exchange(sess.get("char"), [iid], [stone_record(target, count)], {})
        return {"ok": True, "result": {"flag": True, "finalNum": count, "finalNme": stone_names[target]}}

    signs = ["Aries", "Touro", "Gemini", "Câncer", "Leo", "Virgem", "Libra", "Escorpião", "Sagitário",
             "Capricórnio", "Aquário", "Pisces"]

    def star_exchange(sess, d, args):
        iid, target, count = arg(args, 1), arg(args, 2), arg(args, 3)
        item = next((i for i in bag_items(sess.get("char")) if i.get("instanceId") == iid), None)
        tid = item.get("templateId") if item else None
        ok = (isinstance(tid, int) and 3316 <= tid <= 3327 and isinstance(target, int) and 3316 <= target <= 3327
              and target != tid and isinstance(count, int) and not isinstance(count, bool)
              and 0 < count <= item.get("stackNum", 1) and hasattr(state, "bag_exchange"))
        if not ok:
            return say({"flag": False}, "[Troca] Troca recusada.")
        name = "Estrela quebrada de " + signs[target - 3316]
        if count < item.get("stackNum", 1):
            item["stackNum"] -= count
            give = []
        else:
            give = [iid]
        next_instance[0] += 1
        state.bag_exchange(sess.get("char"), give, [{"instanceId": next_instance[0], "templateId": target,
                                                     "name": name, "stackNum": count, "color": 3,
                                                     "iconPath": "/icon/%d.png" % target}], {})
        return {"ok": True, "result": {"flag": True, "finalNum": count, "finalNme": name}}

    def c_stones_or_stars(st, cmd):
        cid = cmd.get("cid", 101)
        records = [stone_record(t, n) for t, n in cmd.get("stones", []) if t in stone_names]
        for t, n in cmd.get("stars", []):
            if 3316 <= t <= 3327:
                next_instance[0] += 1
                records.append({"instanceId": next_instance[0], "templateId": t,
                                "name": "Estrela quebrada de " + signs[t - 3316], "stackNum": n, "color": 3,
                                "iconPath": "/icon/%d.png" % t})
        if hasattr(st, "bag_exchange"):
            st.bag_exchange(cid, [], records, {})
        return {"ok": True, "added": len(records)}

    router.add_control("vip-stones", c_stones_or_stars)
    with_session("pmStarExchage", star_exchange)
    with_session("gemExchangeInfo", gem_info)
    with_session("pmJewelExchage", gem_exchange)
    state.rpc_methods["getVipShopConfig"] = shop_config
    with_session("buyVipShopItem", shop_buy)
    with_session("getVipShopCharConfig", shop_refresh)

    def buy(d, args):
        card = arg(args, 1)
        active = d["data"].get("activeType", 0)
        if not isinstance(card, int) or isinstance(card, bool) or card < 1 or card > 3 or card < active:
            return say(False, "[Sistema] Cartão recusado.")
        offer = next((o for o in OFFERS if o["id"] == card), None)
        refused = account.pay(state, d.get("cid") or account.CID, "gold", int(offer["gold"]) if offer else 0)
        if refused:
            return say(False, "[Sistema] " + refused)
        level = max(card, d.get("vipDmLevel", 0))
        d["vipDmLevel"] = level
        d["data"]["activeType"] = card
        d["data"]["pmExp"] = max(d["data"].get("pmExp", 0), LEVEL_START[level - 1] + 3000)
        # The card runs its offer's days from today, or from the end of the
        # card still running: its last day ends at 23:59.
        days = int(offer["days"]) if offer else 0
        today = datetime.date.today()
        try:
            running = datetime.datetime.strptime(str(d.get("vipT")), "%Y-%m-%d %H:%M").date()
        except ValueError:
            running = None
        start = running if running is not None and running >= today else today
        d["vipT"] = (start + datetime.timedelta(days=days)).strftime("%Y-%m-%d") + " 23:59"
        return say(True, "[Sistema] Diamante ativado!")

    def claim(d, args):
        rid = arg(args, 1)
        level = d.get("vipDmLevel", 0)
        for r in d["rightArray"]:
            if r.get("id") == rid and r.get("type") == 2 and level >= 1 and r.get("vip%d" % level, 0) > 0 \
                    and not r.get("inRecharge"):
                r["inRecharge"] = True
                got = pay_benefit(d, r, level)
                # One line: the toast shows the last line of a reply.
                return say(True, "[Sistema] Benefício recebido." + (" Você recebeu " + got + "." if got else ""))
        return {"ok": True, "result": False}

    def pay_benefit(d, right, level):
        """What a claimed daily benefit gives: the daily pack's Prata and
        potions, the day's extra gold of the level. The text that names it."""
        cid = d.get("cid") or account.CID
        parts = []
        if right.get("id") == 7:
            purse(d)["money"] = purse(d).get("money", 0) + DAILY_PACK_SILVER
            parts.append("%d de Prata" % DAILY_PACK_SILVER)
            if hasattr(state, "bag_gain"):
                state.bag_gain(cid, dict(DAILY_PACK_ITEM))
                parts.append("%dx %s" % (DAILY_PACK_ITEM["stackNum"], DAILY_PACK_ITEM["name"]))
        value = right.get("value%d" % level, 0)
        if right.get("id") == 12 and isinstance(value, int) and value > 0:
            purse(d)["gold"] = purse(d).get("gold", 0) + value
            parts.append("%d de Ouro" % value)
        return " e ".join(parts)

    def exp_bonus(cid):
        """The battle experience bonus in percent of a running card: the
        right's value at the member's level (0 without a card)."""
        with state.lock:
            d = state_of(cid)
            level = d.get("vipDmLevel", 0)
            if d["data"].get("activeType", 0) < 1 or level < 1:
                return 0
            for r in d["rightArray"]:
                if r.get("id") == 3 and r.get("vip%d" % level, 0) > 0:
                    value = r.get("value%d" % level, 0)
                    return value if isinstance(value, int) else 0
        return 0

    state.vip_exp_bonus = exp_bonus

    crystal_goods = [
        # creditId, tab, position, cost, limitType, name, quality, icon code, template id
        (501, 1, 3, 30, 0, "Poção de Vida Grande", 1, "4030200100014", 1001),
        (502, 1, 1, 45, 0, "Poção de Mana Grande", 2, "4030200100015", 1002),
        (503, 1, 2, 60, 1, "Pergaminho do Retorno", 3, "4030200170014", 1003),
        (504, 1, 2, 80, 0, "Baú de Cristal", 4, "4030200160001", 1004),
        (505, 1, 5, 100, 0, "Asa de Cristal", 5, "4070200600135", 1005),
        (506, 1, 6, 120, 0, "Manto de Cristal", 3, "4030200180051", 1006),
        (507, 1, 7, 150, 1, "Pedra de Força - Pura", 2, "4030200100014", 57),
        (508, 1, 8, 200, 0, "Pedra de Força - Perfeita", 4, "4030200100015", 62),
        (511, 2, 1, 250, 0, "Montaria de Cristal", 5, "4030200170014", 1011),
        (512, 2, 2, 400, 0, "Título Sábio", 6, "4030200160001", 1012),
    ]
    next_crystal_instance = [9700]

    def crystal_shop(d, args):
        items = [{"creditId": c, "tab": t, "position": p, "cost": cost, "limitType": lim,
                  "item": {"name": n, "quality": q, "iconCode": icon, "templateId": tid}}
                 for c, t, p, cost, lim, n, q, icon, tid in crystal_goods]
        return {"ok": True, "result": {"tabs": ["Consumíveis", "Especiais"], "items": items,
                                       "balance": d.setdefault("crystals", 300), "scoreLabel": "Pedras: ",
                                       "hint": "Troque Pedras de Cristal da Sabedoria",
                                       "howTo": "Pedras de Cristal da Sabedoria vêm das missões diárias e dos chefes.",
                                       "howToLabel": "Como obter"}}

    def crystal_buy(sess, d, args):
        credit, count = arg(args, 0), arg(args, 1)
        good = next((g for g in crystal_goods if g[0] == credit), None)
        if good is None or count != 1 or isinstance(credit, bool):
            return {"ok": True, "result": {"ok": False, "message": "Item indisponível."}}
        balance = d.setdefault("crystals", 300)
        if balance < good[3]:
            return {"ok": True, "result": {"ok": False, "message": "Pedras de Cristal insuficientes."}}
        d["crystals"] = balance - good[3]
        if hasattr(state, "bag_exchange"):
            next_crystal_instance[0] += 1
            state.bag_exchange(sess.get("char"), [], [{"instanceId": next_crystal_instance[0], "templateId": good[8],
                                                        "name": good[5], "stackNum": 1, "color": good[6],
                                                        "iconPath": "/icon/%d.png" % good[8]}], {})
        return {"ok": True, "result": {"ok": True, "balance": d["crystals"]}}

    def exchange_state(d):
        ex = d.setdefault("exchange", {
            "available": 100,
            "materials": [
                {"id": 7101, "name": "Minério Laranja", "iconCode": "4030200100014", "color": 4, "have": 2,
                 "cost": 30, "rare": False},
                {"id": 7102, "name": "Couro Laranja", "iconCode": "4030200100015", "color": 4, "have": 5,
                 "cost": 30, "rare": False},
                {"id": 7201, "name": "Cristal Laranja", "iconCode": "4030200170014", "color": 4, "have": 3,
                 "cost": 40, "rare": True},
                {"id": 7202, "name": "Essência Laranja", "iconCode": "4030200160001", "color": 4, "have": 0,
                 "cost": 40, "rare": True}]})
        return {"materials": datacopy.deepcopy(ex["materials"]), "available": ex["available"], "unlocked": True,
                "minLevel": 40}

    def exchange_get(d, args):
        return {"ok": True, "result": exchange_state(d)}

    def exchange_deliver(d, args):
        exchange_state(d)
        ex = d["exchange"]
        picks = arg(args, 0)
        by_id = {m["id"]: m for m in ex["materials"]}
        total = 0
        valid = isinstance(picks, list) and len(picks) > 0
        for p in picks if valid else []:
            m = by_id.get(p.get("id")) if isinstance(p, dict) else None
            qty = p.get("qty") if isinstance(p, dict) else None
            if m is None or not isinstance(qty, int) or isinstance(qty, bool) or qty < 1 or qty > m["have"]:
                valid = False
                break
            total += m["cost"] * qty
        if not valid or total > ex["available"]:
            out = exchange_state(d)
            out.update({"ok": False, "message": "Entrega recusada."})
            return {"ok": True, "result": out}
        for p in picks:
            by_id[p["id"]]["have"] -= p["qty"]
        ex["available"] -= total
        purse(d)["goldBind"] += total
        out = exchange_state(d)
        out.update({"ok": True, "message": "Entrega feita: %d Papel de Ouro." % total})
        return {"ok": True, "result": out}

    tcard_tiers = [("w", "Cartão Semanal", 3000, 7), ("m", "Cartão Mensal", 12000, 30),
                   ("a", "Cartão Anual", 98000, 365)]
    tcard_materials = [
        {"tid": 5001, "name": "Ferro", "icon": "4030200100014", "locked": False, "rare": False},
        {"tid": 5002, "name": "Cobre", "icon": "4030200100015", "locked": False, "rare": False},
        {"tid": 5003, "name": "Prata", "icon": "4030200170014", "locked": False, "rare": False},
        {"tid": 5004, "name": "Ouro", "icon": "4030200160001", "locked": False, "rare": False},
        {"tid": 5005, "name": "Mitril", "icon": "4030200180051", "locked": True, "rare": True},
        {"tid": 5006, "name": "Cristal Azul", "icon": "4070200600135", "locked": False, "rare": True}]

    def tcard_state(d):
        return d.setdefault("tcard", {
            "owned": {},
            "xp": {"mult": 1, "perm": False, "end": 0},
            "paper": {"hours": 0, "amount": 0, "next": 0},
            "mine": {"allowed": False, "armed": False, "tid": 0, "name": "", "icon": "", "gloveTid": 7001,
                     "gloveName": "Luva de Coleta", "gloveSpeed": 30, "speed": 60, "maxHours": 12, "pend": 0,
                     "pendList": [], "last": {}, "materials": datacopy.deepcopy(tcard_materials)}})

    # The cards, the boost and the next hour of gold paper end at times of
    # the service's own clock; every answer says what remains of them then.
    def now():
        return time.monotonic() + state.vip_clock["shift"]

    def remaining(end, at):
        return int(end - at) if end > at else 0

    def tcard_settle(t, at):
        p = t["paper"]
        while p["next"] and p["next"] <= at:
            # An hour of gold paper comes due; the next one follows while a
            # card still runs then.
            p["hours"] += 1
            p["amount"] += PAPER_PER_HOUR
            due = p["next"]
            p["next"] = due + 3600 if any(end > due for end in t["owned"].values()) else 0
        t["owned"] = {i: end for i, end in t["owned"].items() if end > at}
        if t["xp"]["end"] and t["xp"]["end"] <= at:
            t["xp"] = {"mult": 1, "perm": False, "end": 0}

    def tcard_from_wire(t, data, at):
        """Countdowns laid over the state (tcard-set) in seconds left become
        end times; what a laid-over part leaves out takes its start value."""
        def end_of(left):
            return at + left if isinstance(left, (int, float)) and not isinstance(left, bool) and left > 0 else 0
        if "xp" in data:
            xp = data["xp"] if isinstance(data["xp"], dict) else {}
            t["xp"] = {"mult": xp.get("mult", 1), "perm": xp.get("perm", False), "end": end_of(xp.get("left"))}
        if "paper" in data:
            paper = data["paper"] if isinstance(data["paper"], dict) else {}
            t["paper"] = {"hours": paper.get("hours", 0), "amount": paper.get("amount", 0),
                          "next": end_of(paper.get("nextIn"))}
        if "owned" in data:
            owned = data["owned"] if isinstance(data["owned"], dict) else {}
            t["owned"] = {i: end_of(left) for i, left in owned.items() if end_of(left)}

    def tcard_info(d):
        t = tcard_state(d)
        at = now()
        tcard_settle(t, at)
        tiers = [{"id": i, "name": n, "price": p, "days": days, "active": i in t["owned"],
                  "left": remaining(t["owned"].get(i, 0), at)} for i, n, p, days in tcard_tiers]
        xp, paper = t["xp"], t["paper"]
        return {"tiers": tiers, "gold": purse(d)["gold"], "anyActive": bool(t["owned"]),
                "xp": {"mult": xp["mult"], "perm": xp["perm"], "left": remaining(xp["end"], at)},
                "paper": {"hours": paper["hours"], "amount": paper["amount"], "nextIn": remaining(paper["next"], at)},
                "mine": datacopy.deepcopy(t["mine"])}

    def card_say(result, text):
        return say(result, "[Cartão] " + text)

    def tcard_get(d, args):
        return {"ok": True, "result": tcard_info(d)}

    def tcard_buy(d, args):
        t = tcard_state(d)
        wanted = arg(args, 1)
        tier = next((x for x in tcard_tiers if x[0] == wanted), None)
        if tier is None:
            return card_say(False, "Compra recusada.")
        if purse(d)["gold"] < tier[2]:
            return card_say(False, account.refusal("gold", tier[2] - purse(d)["gold"]))
        at = now()
        tcard_settle(t, at)
        purse(d)["gold"] -= tier[2]
        # Every card pays its 100.000 Prata at the purchase.
        purse(d)["money"] += CARD_SILVER
        t["owned"][tier[0]] = max(t["owned"].get(tier[0], 0), at) + tier[3] * 86400
        t["xp"] = {"mult": 5, "perm": tier[0] == "a", "end": at + 1200}
        if t["paper"]["hours"] == 0:
            t["paper"] = {"hours": 1, "amount": PAPER_PER_HOUR, "next": at + 3000}
        if tier[0] in ("m", "a"):
            t["mine"]["allowed"] = True
        return card_say(tcard_info(d), "Cartão ativado!")

    def tcard_claim(d, args):
        t = tcard_state(d)
        tcard_settle(t, now())
        amount = t["paper"]["amount"]
        if t["paper"]["hours"] <= 0:
            return {"ok": True, "result": False}
        t["paper"].update({"hours": 0, "amount": 0})
        purse(d)["goldBind"] += amount
        return card_say(tcard_info(d), "Recebeu %d Papel de Ouro." % amount)

    def tcard_start(d, args):
        t = tcard_state(d)
        tid = arg(args, 1)
        m = next((x for x in t["mine"]["materials"] if x["tid"] == tid and not isinstance(tid, bool)), None)
        ok = bool(t["mine"]["allowed"] and m and not m["locked"])
        if ok:
            t["mine"].update({"armed": True, "tid": m["tid"], "name": m["name"], "icon": m["icon"]})
        out = tcard_info(d)
        out["ok"] = ok
        return {"ok": True, "result": out}

    def tcard_stop(d, args):
        tcard_state(d)["mine"].update({"armed": False})
        return {"ok": True, "result": tcard_info(d)}

    def tcard_collect(d, args):
        m = tcard_state(d)["mine"]
        units = m["pend"]
        m.update({"pend": 0, "pendList": [], "last": {}})
        return card_say(tcard_info(d), "Coletou %d materiais." % units)

    answer("timeCardInfo", tcard_get)
    answer("timeCardBuy", tcard_buy)
    answer("timeCardClaim", tcard_claim)
    answer("timeCardMineStart", tcard_start)
    answer("timeCardMineStop", tcard_stop)
    answer("timeCardMineCollect", tcard_collect)

    def c_tcard_set(st, cmd):
        with st.lock:
            d = state_of(cmd.get("cid", 101))
            t = tcard_state(d)
            if isinstance(cmd.get("data"), dict):
                data = datacopy.deepcopy(cmd["data"])
                if "gold" in data:
                    purse(d)["gold"] = data["gold"]
                t.update({k: v for k, v in data.items() if k not in ("xp", "paper", "owned", "gold")})
                tcard_from_wire(t, data, now())
            if isinstance(cmd.get("mine"), dict):
                t["mine"].update(datacopy.deepcopy(cmd["mine"]))
        return {"ok": True}

    # The kit's gold and gold paper are the purse's, read at every answer
    # and written back after every action.
    def ukit_state(d):
        st = ukit_fresh(d)
        st["player"]["gold"], st["player"]["goldPaper"] = purse(d)["gold"], purse(d)["goldBind"]
        return st

    def ukit_fresh(d):
        return d.setdefault("ukit", {
            "player": {"gold": 5000, "goldPaper": 0, "craneCoins": 3, "points": 120, "critChance": 5},
            "crane": {"slots": ["Urso", "Coelho", "Gato", "Dragão"], "drawCostCoins": 1},
            "daily": {"monthLabel": "Dezembro 2026", "today": "2026-12-20", "daysInMonth": 31,
                      "claimedDays": {"2026-12-%02d" % day: True for day in (1, 2, 3, 5, 8, 13)},
                      "claimedToday": 0},
            "style": {"entries": [{"id": 801 + k, "server": "Mundo %d" % (1 + k % 2), "name": n, "role": r,
                                   "votes": v} for k, (n, r, v) in enumerate(
                [("Lia", "Guerreira", 320), ("Tobias", "Mago", 288), ("Nara", "Arqueira", 251),
                 ("Duda", "Sacerdote", 190), ("Caio", "Ladino", 75)])]},
            "activity": []})

    def ukit_run(d, args):
        st = ukit_state(d)
        action, payload = arg(args, 1), arg(args, 2)
        payload = payload if isinstance(payload, dict) else {}
        pl = st["player"]

        def whole(key):
            v = payload.get(key)
            return v if isinstance(v, int) and not isinstance(v, bool) else None

        ok, text = False, "Ação desconhecida."
        if action == "crane.buy":
            n, cur = whole("amount"), payload.get("currency")
            price = {"gold": 100, "points": 50}.get(cur)
            if n and n > 0 and price and pl["gold" if cur == "gold" else "points"] >= n * price:
                pl["gold" if cur == "gold" else "points"] -= n * price
                pl["craneCoins"] += n
                ok, text = True, "Comprou %d moeda(s) da máquina." % n
            else:
                text = "Saldo insuficiente."
        elif action == "crane.pull":
            n, cost = whole("times"), st["crane"]["drawCostCoins"]
            if n and 1 <= n <= 10 and pl["craneCoins"] >= n * cost:
                pl["craneCoins"] -= n * cost
                prize = st["crane"]["slots"][pl["craneCoins"] % 4]
                ok, text = True, "Puxou %d vez(es): %s." % (n, prize)
            else:
                text = "Moedas da máquina insuficientes."
        elif action == "goldPaper.exchange":
            g = whole("gold")
            if g and 10 <= g <= pl["gold"]:
                pl["gold"] -= g
                pl["goldPaper"] += g
                ok, text = True, "Trocou %d de ouro por Papel de Ouro." % g
            else:
                text = "Ouro insuficiente."
        elif action == "style.vote":
            e = next((x for x in st["style"]["entries"] if x["id"] == whole("entryId")), None)
            if e:
                e["votes"] += 1
                ok, text = True, "Voto para %s." % e["name"]
            else:
                text = "Participante desconhecido."
        elif action == "daily.claim":
            if not st["daily"]["claimedToday"]:
                st["daily"]["claimedToday"] = 1
                st["daily"]["claimedDays"][st["daily"]["today"]] = True
                ok, text = True, "Diário do dia recebido."
            else:
                text = "Já recebido hoje."
        elif action == "daily.critReplace":
            pl["critChance"] = 7
            ok, text = True, "Chance de crítico trocada."
        elif action == "daily.critUpgrade":
            pl["critChance"] = min(pl["critChance"] + 1, 20)
            ok, text = True, "Chance de crítico melhorada."
        if ok:
            st["activity"].append({"at": "12:%02d" % (len(st["activity"]) % 60),
                                   "system": str(action).split(".")[0], "text": text})
            st["activity"] = st["activity"][-20:]
        purse(d)["gold"], purse(d)["goldBind"] = pl["gold"], pl["goldPaper"]
        result = {"ok": ok, "state": datacopy.deepcopy(st)}
        result["message" if ok else "error"] = text
        return {"ok": True, "result": result,
                "envelope": {"events": [{"name": "onUpdateSystemsState", "args": [datacopy.deepcopy(st)]}]}}

    answer("getUpdateSystemsState", lambda d, args: {"ok": True, "result": datacopy.deepcopy(ukit_state(d))})
    answer("runUpdateSystemAction", ukit_run)
    answer("getActivityExchangeState", exchange_get)
    answer("activityExchange", exchange_deliver)
    answer("getCrystalShopData", crystal_shop)
    with_session("exchangeItem", crystal_buy)
    answer("initPmData", init)
    answer("buyPm", buy)
    answer("doPmOperation", claim)

    def c_set(st, cmd):
        with st.lock:
            d = state_of(cmd.get("cid", 101))
            if isinstance(cmd.get("data"), dict):
                d.update(datacopy.deepcopy(cmd["data"]))
        return {"ok": True}

    def c_push(st, cmd):
        return sessions.push_control(st, cmd)

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.vip["calls"])}

    def c_reset(st, cmd):
        with st.lock:
            st.vip = {"chars": {}, "calls": []}
        return {"ok": True}

    router.add_control("vip-set", c_set)
    router.add_control("vip-push", c_push)

    def c_tcard_clock(st, cmd):
        seconds = cmd.get("advance", 0)
        if not isinstance(seconds, (int, float)) or isinstance(seconds, bool) or seconds < 0:
            return {"ok": False, "error": "advance"}
        with st.lock:
            st.vip_clock["shift"] += seconds
            return {"ok": True, "serverTime": now()}

    router.add_control("tcard-set", c_tcard_set)
    router.add_control("tcard-clock", c_tcard_clock)
    router.add_control("vip-log", c_log)
    router.add_control("vip-reset", c_reset)
