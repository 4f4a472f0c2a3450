"""The player trade in the fake game service, with a second player who trades.

The partner is the map's default other player (id 555, "Outro", beside the
bot's character). He answers the client's trade calls as a player would:

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "trade"        [null, player id]  -> the partner accepts: "onTradeAccept" [555, "Outro"]
                                         is pushed (or, with "answer": "refuse",
                                         "onTradeFail" ["Outro recusou a troca."]);
                                         another player id: "onTradeFail" ["Jogador não encontrado."]
    "tradeAccept"  [null, player id]  -> the trade opens: "onTradeAccept" [555, "Outro"]
    "tradeClear"   [null]             -> the open trade ends; nothing is pushed to the one who left
    "tradeLock"    [null, offer]      -> the offer is checked against the bag (items present and not
                                         bound, amounts whole and not above the purse): {"flag": true}
                                         or {"flag": false, "info": why}; on success the partner locks
                                         his offer too ("onTargetLock" [partner offer]) unless
                                         "partnerLocks" is false
    "tradeConfirm" [null, password]   -> both offers locked and the password right (the account's unless
                                         set): {"flag": true}, then the partner confirms
                                         ("onTargetConfirm"), the exchange is made in the bag's
                                         inventory and "onTradeSuccess" comes with the two
                                         "onSystemSay" reports ("Troca: voce ENVIOU para Outro: ...",
                                         "Troca: voce RECEBEU de Outro: ..."); a wrong password:
                                         {"flag": false, "info": "Senha de segurança incorreta."}
Pushes come with the next poll, as a real partner's would.

Control ops (POST /__control):
    {"op": "trade-set", "answer"?: "accept" | "refuse", "partnerOffer"?: {...},
     "password"?: text, "partnerLocks"?: bool, "partnerConfirms"?: bool}
    {"op": "trade-request", "cid"?: 101}   the partner asks that character to trade
                                           ("onRequestTrade" [555, "Outro"])
    {"op": "trade-stop", "cid"?: 101, "text"?: ...}  the partner leaves ("onStopTrade" [text])
    {"op": "trade-log"}     {"calls": [{"cid", "method", "args"}, ...], "trades": {cid: {...}},
                             "done": [finished exchanges]}
    {"op": "trade-reset"}   back to the start
"""

import account
import datacopy
import sys

import sessions

PARTNER_ID = 555
PARTNER_NAME = "Outro"
COIN_KEYS = ("gold", "money", "bonus", "regi")
COIN_NAMES = {"gold": "Ouro", "money": "Prata", "bonus": "Bônus", "regi": "Regi"}

# What the partner puts on the table.
PARTNER_OFFER = {
    "itemList": {
        "0": {"instanceId": 7701, "templateId": 21007, "name": "Cristal Raro", "stackNum": 2, "color": 4,
              "iconPath": "/img/bag-icons/21007.png"},
        "1": {"instanceId": 7702, "templateId": 21006, "name": "Pergaminho Antigo", "stackNum": 1, "color": 2,
              "iconPath": "/img/bag-icons/21006.png"},
    },
    "petList": [{"id": 8801, "name": "Raposa Dourada", "level": 12, "color": 5}],
    "gold": 0, "money": 300, "bonus": 0, "regi": 0,
}


def _fresh():
    return {"calls": [], "trades": {}, "done": [], "answer": "accept", "password": account.SECURITY_PASSWORD,
            "partnerOffer": datacopy.deepcopy(PARTNER_OFFER), "partnerLocks": True, "partnerConfirms": True}


def _whole(value):
    return isinstance(value, int) and not isinstance(value, bool)


def _token(item):
    label = str(item.get("name") or "Item").replace("]", "").replace(":", "")
    return "[item:%d:%d:%s]" % (item.get("instanceId", 0), item.get("color", 0), label)


def _list_text(items, coins):
    parts = [_token(i) for i in items]
    parts += ["%d %s" % (coins[k], COIN_NAMES[k]) for k in COIN_KEYS if coins.get(k, 0) > 0]
    return ", ".join(parts) if parts else "nada"


def register(router, state):
    with state.lock:
        state.trade = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    push = sessions.push_event

    def sessions_of(cid):
        return sessions.sessions_of(state, cid)

    def record(sess, method, args):
        state.trade["calls"].append({"cid": sess.get("char"), "method": method, "args": datacopy.deepcopy(args)})

    arg = sessions.nth_arg

    def flag(ok, info=None):
        result = {"flag": ok}
        if info:
            result["info"] = info
        return {"ok": True, "result": result}

    def inventory(sess):
        getter = getattr(state, "bag_inventory", None)
        return getter(sess) if getter else {"items": [], "currencies": {}}

    def open_trade(sess):
        state.trade["trades"][sess.get("char")] = {"with": PARTNER_ID, "offer": None, "locked": False,
                                                   "partnerLocked": False, "confirmed": False}
        push(sess, "onTradeAccept", [PARTNER_ID, PARTNER_NAME])

    def trade(sess, args):
        with state.lock:
            record(sess, "trade", args)
            if arg(args, 1) != PARTNER_ID:
                push(sess, "onTradeFail", ["Jogador não encontrado."])
            elif state.trade["answer"] == "refuse":
                push(sess, "onTradeFail", [PARTNER_NAME + " recusou a troca."])
            else:
                open_trade(sess)
        return flag(True)

    def trade_accept(sess, args):
        with state.lock:
            record(sess, "tradeAccept", args)
            if arg(args, 1) == PARTNER_ID:
                open_trade(sess)
        return flag(True)

    def trade_clear(sess, args):
        with state.lock:
            record(sess, "tradeClear", args)
            state.trade["trades"].pop(sess.get("char"), None)
        return {"ok": True, "result": {"ok": True}}

    def check_offer(sess, offer):
        """Why the offer cannot be locked, or None."""
        if not isinstance(offer, dict):
            return "Oferta inválida."
        inv = inventory(sess)
        items = {i.get("instanceId"): i for i in inv.get("items", []) if isinstance(i, dict)}
        listed = offer.get("itemList", {})
        if not isinstance(listed, dict):
            return "Oferta inválida."
        for entry in listed.values():
            item = items.get(entry.get("instanceId")) if isinstance(entry, dict) else None
            if item is None:
                return "Item não encontrado na bolsa."
            if item.get("binded"):
                return "Item fixado não pode ser trocado."
        purse = inv.get("currencies", {})
        for key in COIN_KEYS:
            amount = offer.get(key, 0)
            if not _whole(amount) or amount < 0:
                return "Valor inválido."
            if amount > purse.get(key, 0):
                if key in account.CURRENCY_NAMES:
                    return account.refusal(key, amount - purse.get(key, 0))
                return "Moedas insuficientes."
        return None

    def trade_lock(sess, args):
        with state.lock:
            record(sess, "tradeLock", args)
            t = state.trade["trades"].get(sess.get("char"))
            if t is None:
                return flag(False, "Nenhuma troca aberta.")
            why = check_offer(sess, arg(args, 1))
            if why:
                return flag(False, why)
            t["offer"] = datacopy.deepcopy(arg(args, 1))
            t["locked"] = True
            if state.trade["partnerLocks"] and not t["partnerLocked"]:
                t["partnerLocked"] = True
                push(sess, "onTargetLock", [datacopy.deepcopy(state.trade["partnerOffer"])])
        return flag(True)

    def trade_confirm(sess, args):
        with state.lock:
            record(sess, "tradeConfirm", args)
            cid = sess.get("char")
            t = state.trade["trades"].get(cid)
            if t is None or not t["locked"] or not t["partnerLocked"]:
                return flag(False, "Os dois precisam travar a oferta.")
            if arg(args, 1) != state.trade["password"]:
                return flag(False, "Senha de segurança incorreta.")
            t["confirmed"] = True
            if not state.trade["partnerConfirms"]:
                return flag(True)
            push(sess, "onTargetConfirm", [])
            mine, theirs = t["offer"], state.trade["partnerOffer"]
            inv = inventory(sess)
            by_id = {i.get("instanceId"): i for i in inv.get("items", []) if isinstance(i, dict)}
            given = [by_id[e["instanceId"]] for e in mine.get("itemList", {}).values()
                     if isinstance(e, dict) and e.get("instanceId") in by_id]
            gained = [i for i in (theirs.get("itemList") or {}).values() if isinstance(i, dict)]
            coins_out = {k: mine.get(k, 0) for k in COIN_KEYS}
            coins_in = {k: theirs.get(k, 0) for k in COIN_KEYS}
            exchange = getattr(state, "bag_exchange", None)
            if exchange:
                exchange(cid, [i["instanceId"] for i in given], gained,
                         {k: coins_in[k] - coins_out[k] for k in COIN_KEYS})
            state.trade["done"].append({"cid": cid, "gave": [i["instanceId"] for i in given],
                                        "got": [i.get("instanceId") for i in gained],
                                        "coinsOut": coins_out, "coinsIn": coins_in})
            del state.trade["trades"][cid]
            push(sess, "onTradeSuccess", [])
            push(sess, "onSystemSay", ["Troca: voce ENVIOU para %s: %s" % (PARTNER_NAME, _list_text(given, coins_out))])
            push(sess, "onSystemSay", ["Troca: voce RECEBEU de %s: %s" % (PARTNER_NAME, _list_text(gained, coins_in))])
        return flag(True)

    state.rpc_methods.update({"trade": trade, "tradeAccept": trade_accept, "tradeClear": trade_clear,
                              "tradeLock": trade_lock, "tradeConfirm": trade_confirm})

    def c_set(st, cmd):
        with st.lock:
            for key in ("answer", "password", "partnerLocks", "partnerConfirms"):
                if key in cmd:
                    st.trade[key] = cmd[key]
            if isinstance(cmd.get("partnerOffer"), dict):
                st.trade["partnerOffer"] = datacopy.deepcopy(cmd["partnerOffer"])
        return {"ok": True}

    def c_request(st, cmd):
        with st.lock:
            targets = sessions_of(cmd.get("cid", 101))
            for sess in targets:
                push(sess, "onRequestTrade", [PARTNER_ID, PARTNER_NAME])
        return {"ok": True, "sessions": len(targets)}

    def c_stop(st, cmd):
        with st.lock:
            cid = cmd.get("cid", 101)
            st.trade["trades"].pop(cid, None)
            targets = sessions_of(cid)
            for sess in targets:
                push(sess, "onStopTrade", [cmd.get("text", PARTNER_NAME + " cancelou a troca.")])
        return {"ok": True, "sessions": len(targets)}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.trade["calls"]),
                    "trades": {str(k): datacopy.deepcopy(v) for k, v in st.trade["trades"].items()},
                    "done": datacopy.deepcopy(st.trade["done"])}

    def c_reset(st, cmd):
        with st.lock:
            st.trade = _fresh()
        return {"ok": True}

    router.add_control("trade-set", c_set)
    router.add_control("trade-request", c_request)
    router.add_control("trade-stop", c_stop)
    router.add_control("trade-log", c_log)
    router.add_control("trade-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
