"""The casino slot machine of the fake service: the room's balance, stakes and
symbol table, and spins whose outcome the test chooses.

Remote calls (the first argument is null; replies wrapped the way the game
service wraps them: {"_result": [payload]}):
    casinoSlotInfo [null]                          the gold room
    casinoSlotInfo [null, {"currency": "silver"}]  the silver room
        {"gold": balance, "bets": [...], "symbols": [...], "bigWins": [...],
         "currency": "gold" | "silver"}
    casinoSlotSpin [null, {"bet": n, "currency"?: "silver"}]
        The next outcome queued by "casino-next" (else "lose"), played for
        that stake: the stake leaves the balance, the payout (stake x mult)
        comes back. Outcomes:
            "lose"      payout 0, no lines
            "line"      one paying line (the middle row), mult 2
            "lines"     three paying lines, mult 6
            "big"       tier "big", two lines, mult 12
            "mega"      tier "mega", one line, mult 30
            "feature"   the bonus feature: three frames collecting "s3",
                        mult 10, tier "big"
            "refuse"    {"ok": false, "message": "Aposta recusada pelo cassino."}
            "malformed" ok, but a grid of 8 entries of mixed kinds, "lines"
                        not an array and a payout that is text
            "garbage"   a result that is not an object at all
        A stake below 1 or above the balance is refused like "refuse" with
        the message "Saldo insuficiente.".

Control ops (POST /__control):
    {"op": "casino-next", "kinds": ["line", ...]}   queued outcomes, in order
    {"op": "casino-log"}     {"calls": [{"method", "args", "kind"?}], "balance": {...}}
    {"op": "casino-reset"}   fresh balances, empty queue and log

The room's balance is the player's own purse (account.py): the gold room
stakes the bag's Ouro, the silver room its Prata.
"""

import account
import datacopy
import sys

GOLD_BETS = [100, 500, 1000, 5000]
SILVER_BETS = [5000, 10000, 50000]

SYMBOLS = [
    {"key": "s1", "name": "Coelho", "iconUrl": "web/casino-pet1.png", "pay3": 2},
    {"key": "s2", "name": "Raposa", "iconUrl": "web/casino-pet2.png", "pay3": 3},
    {"key": "s3", "name": "Dragão", "iconUrl": "web/casino-pet3.png", "pay3": 5},
    {"key": "s4", "name": "Fênix", "iconUrl": "web/casino-pet4.png", "pay3": 8},
    {"key": "s5", "name": "Lobo", "iconUrl": "web/casino-pet5.png", "pay3": 10},
    {"key": "s6", "name": "Urso", "iconUrl": "web/casino-pet6.png", "pay3": 15},
    {"key": "s7", "name": "Tigre", "iconUrl": "web/casino-pet7.png", "pay3": 25},
    {"key": "W", "name": "Curinga", "wild": 1, "pay3": 50},
]

BIG_WINS = [{"name": "Ana", "payout": 15000, "mult": 15}, {"name": "Bruno", "payout": 2.5, "mult": 3}]

# Outcome -> (grid, lines, mult, tier, feature)
OUTCOMES = {
    "lose": (["s1", "s2", "s3", "s4", "s5", "s6", "s7", "s1", "s2"], [], 0, "", None),
    "line": (["s1", "s2", "s3", "s4", "s4", "s4", "s7", "s1", "s2"], [{"cells": [3, 4, 5], "symbol": "s4"}], 2, "small",
             None),
    "lines": (["s5", "s5", "s5", "s5", "W", "s5", "s6", "s7", "s1"],
              [{"cells": [0, 1, 2]}, {"cells": [3, 4, 5]}, {"cells": [0, 4, 8]}], 6, "small", None),
    "big": (["s7", "s7", "s7", "s7", "W", "s7", "s1", "s2", "s3"], [{"cells": [0, 1, 2]}, {"cells": [3, 4, 5]}], 12,
            "big", None),
    "mega": (["s1", "s2", "s3", "W", "W", "W", "s4", "s5", "s6"], [{"cells": [3, 4, 5]}], 30, "mega", None),
    "feature": (["s3", "s3", "s3", "s3", "W", "s3", "s3", "s6", "s3"], [{"cells": [0, 1, 2]}], 10, "big",
                {"symbol": "s3", "mult": 10, "frames": [
                    ["s3", "s1", "s2", "s4", "s5", "s6", "s7", "s1", "s2"],
                    ["s3", "s3", "s2", "s4", "W", "s6", "s7", "s1", "s2"],
                    ["s3", "s3", "s3", "s3", "W", "s3", "s3", "s6", "s3"]]}),
}


# The purse's key of each room's currency.
_PURSE_KEY = {"gold": "gold", "silver": "money"}


def _fresh():
    return {"next": [], "calls": [], "cid": account.CID}


def _wrap(payload):
    return {"ok": True, "result": {"_result": [payload]}}


def register(router, state):
    with state.lock:
        state.casino = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def options_of(args):
        return args[1] if isinstance(args, list) and len(args) > 1 and isinstance(args[1], dict) else {}

    def currency_of(args):
        return "silver" if options_of(args).get("currency") == "silver" else "gold"

    def purse(sess):
        cid = (sess.get("char") if sess else None) or account.CID
        state.casino["cid"] = cid
        return account.wallet(state, cid)

    def info(sess, args):
        currency = currency_of(args)
        with state.lock:
            state.casino["calls"].append({"method": "casinoSlotInfo", "args": datacopy.deepcopy(args)})
            balance = purse(sess)[_PURSE_KEY[currency]]
        return _wrap({"gold": balance, "bets": SILVER_BETS if currency == "silver" else GOLD_BETS,
                      "symbols": datacopy.deepcopy(SYMBOLS), "bigWins": datacopy.deepcopy(BIG_WINS), "currency": currency})

    def spin(sess, args):
        currency = currency_of(args)
        bet = options_of(args).get("bet")
        with state.lock:
            kind = state.casino["next"].pop(0) if state.casino["next"] else "lose"
            state.casino["calls"].append({"method": "casinoSlotSpin", "args": datacopy.deepcopy(args), "kind": kind})
            wallet = purse(sess)
            balance = wallet[_PURSE_KEY[currency]]
            if kind == "garbage":
                return {"ok": True, "result": "sem resultado"}
            if kind == "refuse":
                return _wrap({"ok": False, "message": "Aposta recusada pelo cassino."})
            if not isinstance(bet, int) or isinstance(bet, bool) or bet < 1 or bet > balance:
                return _wrap({"ok": False, "message": "Saldo insuficiente."})
            balance -= bet
            if kind == "malformed":
                wallet[_PURSE_KEY[currency]] = balance
                return _wrap({"ok": True, "gold": balance, "grid": ["s1", 2, None, {"x": 1}, "s5", 6.9, "s7", "s1"],
                              "payout": "muito", "mult": "x", "lines": "nenhuma", "tier": 7})
            grid, lines, mult, tier, feature = OUTCOMES.get(kind, OUTCOMES["lose"])
            payout = bet * mult
            balance += payout
            wallet[_PURSE_KEY[currency]] = balance
        reply = {"ok": True, "gold": balance, "grid": list(grid), "payout": payout, "mult": mult, "tier": tier,
                 "lines": datacopy.deepcopy(lines)}
        if feature is not None:
            reply["feature"] = datacopy.deepcopy(feature)
        return _wrap(reply)

    state.rpc_methods.update({"casinoSlotInfo": info, "casinoSlotSpin": spin})

    def c_next(st, cmd):
        kinds = cmd.get("kinds", [])
        with st.lock:
            st.casino["next"].extend(k for k in kinds if isinstance(k, str))
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            wallet = account.wallet(st, st.casino["cid"])
            return {"calls": datacopy.deepcopy(st.casino["calls"]),
                    "balance": {room: wallet[key] for room, key in _PURSE_KEY.items()}}

    def c_reset(st, cmd):
        with st.lock:
            wallet = account.wallet(st, st.casino["cid"])
            for key in _PURSE_KEY.values():
                wallet[key] = account.START_WALLET[key]
            st.casino = _fresh()
        return {"ok": True}

    router.add_control("casino-next", c_next)
    router.add_control("casino-log", c_log)
    router.add_control("casino-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
