"""The market of the fake service: its catalogue, the wallet of each character,
purchases with their gold checks, refusals and the security password.

Documents (POST, session needed):
    /api/bootstrap/shop       {"shopId": N} -> {"ok": true, "shop": {"shopId": N, "slots": [...]}}
                              shop 0 is the market (SLOTS); other ids answer the shops of
                              state.market["shops"] (empty slots when unknown)
    /api/bootstrap/inventory  the game routes' inventory, with "currencies" (the character's
                              wallet); an item bought here is in it as routes_bag.py placed it
                              (state.bag_gain), bound ("binded" 1) when paper paid for it

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "getLimitShopConfig"  [null]  -> the limited-time offers (LIMIT_OFFERS), or false with an
                                     "onSystemSay" when "market-set" turned them off
    "getVipShopConfig"    [null]  -> {}
    "buySystemItemClient" [null, {"shopSlotId", "buyNum", "bagCurrency": {"gold", "silver"},
                                  "securityPassword"?}]
                                  (a slot of the market, of an NPC shop of routes_shops.py or
                                  routes_marriage.py: a shop sells what its document shows, or one
                                  of WINDOW_SLOTS, which other windows offer)
    "buyLimitTimeItem"    [null, {"shopSlotId", "buyNum", "bagCurrency"}]
        The price is the slot's (gold, goldBind, money or point; "gold" and "silver" of
        bagCurrency choose coins or paper), times buyNum, charged from the wallet:
        - not enough: "onSystemSay" ["Ouro insuficiente: faltam N."] (or the currency's
          name) and the result false;
        - a coin payment of a shop slot that sends a "securityPassword" other than the
          account's (account.SECURITY_PASSWORD, or the TEXT of "market-set" "password"), or
          sends none while that password round is on: {"needSecurityPassword": 1,
          "message": "Senha de seguranca incorreta." when one was sent, else ""};
        - bought: the wallet pays, the item joins the bag once (routes_bag.py's bag_gain: onto
          the stack of the same item and binding, else a free cell), an "onSystemSay"
          ["Você comprou Nx NAME."] and an "onNewDataPackage" bag event (type 1, the item)
          come with the result {"ok": true, "itemId", "buyNum"}.
        Offer 9002 is shown at 300 gold but charged 60000 (its price rose after the
        catalogue went out), so buying it is refused for lack of gold.

Control ops (POST /__control):
    {"op": "market-log"}    {"purchases": [{"cid", "method", "args", "outcome"}, ...],
                             "wallets": {cid: {...}}}
    {"op": "market-set", "cid"?: N, "wallet"?: {...}, "password"?: TEXT|null,
     "limitOff"?: bool}      changes the wallet of character N (101 by default), the
                             password round and the limited-time answer
    {"op": "market-reset"}  back to the start
"""

import account
import datacopy
import sessions

_service = __import__("sys").modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
json_response = _service.json_response

SLOTS = [
    {"id": 101, "itemId": 20001, "name": "Poção de Vida", "iconCode": "4030010000101", "color": 1,
     "goldBind": 20, "highlight": 1, "description": "Recupera <b>500</b> de vida.",
     "statLines": [{"label": "Vida", "value": 500}], "reqLevel": 1},
    {"id": 102, "itemId": 20002, "name": "Gema Rubra", "iconCode": "4030010000102", "color": 3,
     "gold": 150, "leftNum": 9, "sourceShopId": 36},
    {"id": 103, "itemId": 20003, "name": "Ovo de Mascote", "iconCode": "4030010000103", "color": 2,
     "point": 40, "sellType": 4},
    {"id": 104, "itemId": 20004, "name": "Pergaminho do Sábio", "iconCode": "4030010000104", "color": 4,
     "money": 900, "promoActive": 1, "baseMoney": 1200, "promoName": "Semana do saber"},
    {"id": 105, "itemId": 20005, "name": "Asa de Fênix", "iconCode": "4030010000105", "color": 8,
     "goldBind": 480, "managerAdded": 1},
    {"id": 106, "itemId": 20006, "name": "Livro de Magia", "iconCode": "4030010000106", "color": 5,
     "goldBind": 75, "highlight": 1},
    {"id": 107, "itemId": 20007, "name": "Fragmento Antigo", "iconCode": "4030010000107", "color": 0,
     "goldBind": 5},
    {"id": 108, "itemId": 20008, "name": "Roupa de Festa", "iconCode": "4030010000108", "color": 6,
     "goldBind": 260, "awardType": 19},
]

LIMIT_OFFERS = {
    "a1": {"slotData": {"id": 9001, "itemId": 20101, "name": "Cristal Lunar", "color": 2, "gold": 120,
                        "leftNum": 3}},
    "a2": {"shopSlotId": 9002, "itemId": 20102, "itemName": "Coroa Real", "color": 8, "gold": 300,
           "leftNum": 2},
}

_LIMIT_IDS = {offer.get("slotData", offer).get("id", offer.get("shopSlotId")) for offer in LIMIT_OFFERS.values()}

# What the service really charges per unit where it differs from the catalogue.
_CHARGED = {9002: {"gold": 60000}}

# The materials other windows offer through the buy dialog, under the slot
# ids and at the prices those windows name: the pet refine panel's shop, the
# forge's pet tab and the star qualification's essence.
WINDOW_SLOTS = [
    {"id": tid, "itemId": tid, "name": name, "iconCode": icon, "color": color, price_key: price}
    for tid, name, icon, price_key, price, color in [
        (2083, "Pílula básica", "4030200060005", "gold", 88, 2),
        (4429, "Pílula de Ignição", "4030200060005", "gold", 288, 3),
        (4290, "Tônico da Fera de Gelo", "4030200060006", "gold", 640, 4),
        (3875, "Tônico do Coração de Dragão", "4030200060006", "gold", 2500, 3),
        (3492, "Pílula de Fênix", "4030200180033", "gold", 388, 4),
        (44830, "Pílula Interna de Benção", "4030200180045", "gold", 200, 4),
        (3982, "Elfos alquimia interior", "4030200180154", "point", 30, 4),
        (2078, "Pílula de Força", "4030200180149", "gold", 188, 3),
        (2079, "Pílula de Agilidade", "4030200180151", "gold", 188, 3),
        (2080, "Pílula de HP", "4030200180148", "gold", 188, 3),
        (2081, "Pílula de Inteligência", "4030200180150", "gold", 188, 3),
        (2082, "Pílula de Energia", "4030200180147", "gold", 188, 3),
        (3295, "Pílula de Renovação de Qualidade", "4030200180013", "gold", 888, 4),
        (2118, "Tônico de Restauração", "4030200170070", "gold", 88, 4),
        (2076, "Livro Treinamento Básico", "4070200121003", "gold", 100, 1),
        (2077, "Livro Treinamento Médio", "4070200121004", "gold", 300, 2),
        (2094, "Livro Treinamento Avançado", "4070200121005", "gold", 600, 4),
        (2086, "Pedra das estrelas", "4030200100014", "gold", 2, 0),
        (3527, "Espirito de pecas", "4030200180046", "gold", 100, 3),
        (3526, "Lingjia esmagada (ate roxo)", "4030200180047", "gold", 50, 2),
        (3532, "Espirito da alma (roxo->laranja)", "4030200180047", "gold", 150, 3),
        (3874, "Esparramado aromatico", "4030200180046", "gold", 15, 0),
        (4219, "Ling um yuan de cristal", "4030200180151", "gold", 10, 2),
        (4165, "Star Essence", "", "gold", 2, 1),
    ]
]


def sell_slots(state, slots):
    """Lets the purchase call sell `slots` (records as in SLOTS) at their
    prices: a shop whose document another module serves sells what it
    shows. The caller holds no lock."""
    with state.lock:
        sold = getattr(state, "npc_shop_slots", None)
        if sold is None:
            sold = state.npc_shop_slots = {}
        sold.update({slot["id"]: slot for slot in slots})


def _fresh():
    return {"purchases": [], "password": None, "limitOff": False, "shops": {}, "sold": {}}


def _left(slot):
    """The stock a slot document states ("leftNum"), None for an unlimited one."""
    left = slot.get("leftNum") if isinstance(slot, dict) else None
    return left if isinstance(left, int) and not isinstance(left, bool) else None


def _slot(slot_id, npc_slots=None):
    for slot in SLOTS:
        if slot["id"] == slot_id:
            return slot
    if npc_slots and slot_id in npc_slots:
        return npc_slots[slot_id]
    for offer in LIMIT_OFFERS.values():
        data = offer.get("slotData", offer)
        if data.get("id", offer.get("shopSlotId")) == slot_id:
            return dict(data, name=data.get("name", offer.get("itemName")), itemId=data.get("itemId",
                                                                                            offer.get("itemId")))
    return None


def _price(slot, paper_gold, paper_silver):
    """(wallet key, unit price) of a slot."""
    if slot.get("point", 0) > 0:
        return "bonus", slot["point"]
    if slot.get("goldBind", 0) > 0:
        return ("goldBind" if paper_gold else "gold"), slot["goldBind"]
    if slot.get("money", 0) > 0:
        return ("moneyBind" if paper_silver else "money"), slot["money"]
    return ("goldBind" if paper_gold else "gold"), slot.get("gold", 0)


def register(router, state):
    with state.lock:
        state.market = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}
    sell_slots(state, WINDOW_SLOTS)

    def session_of(req):
        return sessions.session_of(state, req)

    def expired():
        return json_response({"ok": False, "code": "session", "error": "Sessão expirada."}, status=401)

    def wallet(cid):
        return account.wallet(state, cid)

    def with_stock(slots):
        """Copies of shop slots whose stock is what is left of it after the
        sales (the caller holds the lock)."""
        out = datacopy.deepcopy(slots)
        for slot in out:
            data = slot.get("slotData", slot) if isinstance(slot, dict) else None
            if not isinstance(data, dict):
                continue
            sid = data.get("id", slot.get("shopSlotId"))
            if _left(data) is not None:
                data["leftNum"] = max(0, data["leftNum"] - state.market["sold"].get(sid, 0))
            elif _left(slot) is not None:
                slot["leftNum"] = max(0, slot["leftNum"] - state.market["sold"].get(sid, 0))
        return out

    # The NPC shops' documents (routes_shops.py) state the same stock.
    state.shop_stock = with_stock

    def shop(req):
        sess = session_of(req)
        if sess is None:
            return expired()
        body = req.json(None)
        shop_id = body.get("shopId", 0) if isinstance(body, dict) else 0
        with state.lock:
            if shop_id == 0:
                slots = with_stock(SLOTS)
            else:
                slots = with_stock(state.market["shops"].get(shop_id, []))
        return {"ok": True, "shop": {"shopId": shop_id, "slots": slots}}

    inventory_route = router.exact.get(("POST", "/api/bootstrap/inventory"))

    def inventory(req):
        reply = inventory_route(req) if inventory_route else {"ok": True, "inventory": {"items": []}}
        if not isinstance(reply, dict) or not isinstance(reply.get("inventory"), dict):
            return reply
        sess = session_of(req)
        cid = sess.get("char") if sess else None
        with state.lock:
            reply = datacopy.deepcopy(reply)
            reply["inventory"]["currencies"] = dict(wallet(cid))
        return reply

    router.add("POST", "/api/bootstrap/shop", shop)
    router.add("POST", "/api/bootstrap/inventory", inventory)

    def limit_config(sess, args):
        with state.lock:
            off = state.market["limitOff"]
        if off:
            return {"ok": True, "result": False,
                    "envelope": {"events": [{"name": "onSystemSay", "args": ["Loja limitada fechada agora."]}]}}
        with state.lock:
            offers = dict(zip(LIMIT_OFFERS.keys(), with_stock(list(LIMIT_OFFERS.values()))))
        return {"ok": True, "result": offers}

    def vip_config(sess, args):
        return {"ok": True, "result": {}}

    def buy(method):
        def answer(sess, args):
            cid = sess.get("char")
            opts = args[1] if isinstance(args, list) and len(args) == 2 and isinstance(args[1], dict) else None
            entry = {"cid": cid, "method": method, "args": datacopy.deepcopy(args), "outcome": ""}

            def done(outcome, result, events=()):
                entry["outcome"] = outcome
                with state.lock:
                    state.market["purchases"].append(entry)
                return {"ok": True, "result": result, "envelope": {"events": list(events)}}

            if opts is None or not isinstance(opts.get("shopSlotId"), int) or not isinstance(opts.get("buyNum"), int) \
                    or opts["buyNum"] < 1:
                return done("invalid", False, [{"name": "onSystemSay", "args": ["Pedido de compra invalido."]}])
            slot_id, num = opts["shopSlotId"], opts["buyNum"]
            slot = _slot(slot_id, getattr(state, "npc_shop_slots", None))
            # Only the limited-time offers are bought as such: a shop's slot
            # may have a large id too (the matchmaker's gifts are 931xx).
            limited = slot is not None and slot_id in _LIMIT_IDS
            if slot is None or limited != (method == "buyLimitTimeItem"):
                return done("unknown", False, [{"name": "onSystemSay", "args": ["Item indisponivel."]}])
            bag = opts.get("bagCurrency") if isinstance(opts.get("bagCurrency"), dict) else {}
            key, unit = _price(dict(slot, **_CHARGED.get(slot_id, {})), bag.get("gold") == "paper",
                               bag.get("silver") == "paper")
            cost = unit * num
            coin = key in ("gold", "money")
            with state.lock:
                password = state.market["password"]
                purse = wallet(cid)
                sent = "securityPassword" in opts
                # A password sent is always checked; none sent passes unless a
                # test turned the round on.
                wanted = password if password is not None else account.SECURITY_PASSWORD
                if not limited and coin and (sent or password is not None) and opts.get("securityPassword") != wanted:
                    entry["outcome"] = "password"
                    state.market["purchases"].append(entry)
                    return {"ok": True, "result": {"needSecurityPassword": 1,
                                                   "message": "Senha de seguranca incorreta." if sent else ""}}
                # A sale takes from the slot's stock; more than is left is refused.
                stock = _left(slot)
                left = None if stock is None else stock - state.market["sold"].get(slot_id, 0)
                if left is not None and num > left:
                    entry["outcome"] = "stock"
                    state.market["purchases"].append(entry)
                    return {"ok": True, "result": False, "envelope": {"events": [
                        {"name": "onSystemSay", "args": ["Estoque insuficiente: restam %d." % max(0, left)]}]}}
                if purse.get(key, 0) < cost:
                    text = account.refusal(key, cost - purse.get(key, 0))
                    entry["outcome"] = "refused"
                    state.market["purchases"].append(entry)
                    return {"ok": True, "result": False,
                            "envelope": {"events": [{"name": "onSystemSay", "args": [text]}]}}
                purse[key] -= cost
                if stock is not None:
                    state.market["sold"][slot_id] = state.market["sold"].get(slot_id, 0) + num
                record = {"itemId": slot["itemId"], "templateId": slot["itemId"], "name": slot.get("name") or "",
                          "stackNum": num, "binded": 1 if key in ("goldBind", "moneyBind") else 0}
                for k in ("iconCode", "color"):
                    if k in slot:
                        record[k] = slot[k]
                placed = state.bag_gain(cid, record) if hasattr(state, "bag_gain") else dict(record)
                entry["outcome"] = "bought"
                state.market["purchases"].append(entry)
            events = [{"name": "onSystemSay", "args": ["Você comprou %dx %s." % (num, slot["name"])]},
                      {"name": "onNewDataPackage", "args": [{"type": 1, "index": slot["itemId"],
                                                             "inst": dict(placed, count=num)}]}]
            return {"ok": True, "result": {"ok": True, "itemId": slot["itemId"], "buyNum": num},
                    "envelope": {"events": events}}
        return answer

    state.rpc_methods.update({"getLimitShopConfig": limit_config, "getVipShopConfig": vip_config,
                              "buySystemItemClient": buy("buySystemItemClient"),
                              "buyLimitTimeItem": buy("buyLimitTimeItem")})

    def c_log(st, cmd):
        with st.lock:
            return {"purchases": datacopy.deepcopy(st.market["purchases"]),
                    "wallets": {str(k): dict(v) for k, v in getattr(st, "wallets", {}).items()}}

    def c_set(st, cmd):
        cid = cmd.get("cid", 101)
        with st.lock:
            if isinstance(cmd.get("wallet"), dict):
                wallet(cid).update(cmd["wallet"])
            if "password" in cmd:
                st.market["password"] = cmd["password"]
            if "limitOff" in cmd:
                st.market["limitOff"] = bool(cmd["limitOff"])
        return {"ok": True}

    def c_reset(st, cmd):
        with st.lock:
            st.market = _fresh()
            account.reset_wallets(st)
        return {"ok": True}

    router.add_control("market-log", c_log)
    router.add_control("market-set", c_set)
    router.add_control("market-reset", c_reset)
