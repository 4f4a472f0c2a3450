"""Bag routes of the fake service: each character's inventory document and
the bag's remote calls, recorded and answered, the inventory changed after
each as the game service would.

The inventory (served through the game routes' "/api/bootstrap/inventory",
which asks `state.bag_inventory(sess)` for it) holds, in "items", a stack of
12 healing potions (instance 5001, slot 2101), an equippable sword (5002,
slot 2102), a bound stack of 3 gems (5003, slot 2104), a package (5004,
slot 2105) and a usable pet egg (5005, slot 2110); a quest item and a pet
item in "questItems" and "petItems"; "slotCapacity" 294 and
"openSlotCapacity" 120 (tabs 3 to 5 locked); "currencies", the purse of
account.py itself (a "bag-set" inventory's currencies go into it). Every item has
an "iconPath" under "/img/bag-icons/", generated PNGs of one colour each.

Calls answered (the first argument is null, as the client sends them):
    useItem [null, {"instanceId", ...}]                one use leaves the stack; an item that
                                                        cannot be used (equipment, a gem) stays,
                                                        refused: {"ok": false} and an "onSystemSay";
                                                        a call with "msg" goes to the chat routes
    useMultiItem [null, {"instanceId", "num"}]         "num" uses (at most the stack) leave it
    moveItem [null, from slot, to slot]                 swaps the two slots
    moveItemNum [null, from slot, to slot, n]           splits n off onto an empty slot
    arrangeBag [null]                                   items sorted by template, slots renumbered
    dropItem [null, id (, password)]                    the item leaves; with a password set and
                                                        none given: {"needSecurityPassword": true}
    sellItem [null, id (, password)]                    the same, 10 silver a unit
    bindBagSlot [null, id]                              "binded" 1
    unlockMoney [null, password]                        {"ok": true/false}
    petOpenSlot [null, {"bagCurrency"}]                 PET_PLACE_PRICE (the bag's 20) paid from the
                                                        purse: gold paper when "bagCurrency" "gold" is
                                                        "paper", else gold; short of it: {"ok": false}
                                                        and the refusal as "onSystemSay"
    lockMoney, repair, repairAll, equResolve: recorded, {"ok": true}

Control ops (POST /__control):
    {"op": "bag-log"}                  {"calls": [{"cid", "method", "args"(, "passwordOk")}, ...],
                                        "inventories": {cid: inventory}}
    {"op": "bag-set", "cid"?: 101, "inventory"?: {...}, "password"?: text or null}
                                       replaces a character's inventory / sets the
                                       security password the calls ask for
    {"op": "bag-reset"}                fresh inventories, no password, empty log

The log keeps no security password: a call that carries one is logged
without it and with whether it was right ("passwordOk").

An item the bag gains (bought, a quest's reward) takes the fields of its
template in ITEM_TEMPLATES: the smith's sword, shield and helmet are
equipment ("templateType" "18", with the "position" of the slot they are
worn on), his potion a consumable. An equipment piece never stacks: each one
takes a cell of its own.

Other route modules move items between the bag and the worn slots (the
character sheet, the pets) through `state.bag_take(cid, instance id)` (the
item leaves the bag, its record returned, or None) and
`state.bag_put(cid, record, cell)` (the record lies on that cell when it is
a free one of the open tabs, else on the first free cell; the cell taken, or
None with the bag full). `state.bag_free_cell(cid)` tells whether a cell is
free, and `state.item_ids` (a set per character) holds every instance id
handed out, worn or in the bag, so that a new item never takes the id of
another (`state.new_item_id(cid)`).

A quest handed in takes back the items it asked for through
`state.bag_held(cid, template id)` (the pieces of that template on the bag's
cells and among its quest items) and `state.bag_lose(cid, template id, n)`
(n pieces out, smallest stacks first, an emptied stack leaving its cell; the
pieces taken returned) (routes_npcdialog.py).

A finished trade changes an inventory through `state.bag_exchange(cid, give
ids, gained records, {currency: change})` (routes_trade.py). A bought item
comes in once through `state.bag_gain(cid, record)` (routes_market.py): onto
the stack of the same template and binding ("binded") when there is one, else
on the first free bag cell with an instance id of its own (7001 on); from
then on it is moved, split and stacked as any other item.
"""

import account
import datacopy
import sys

_service = sys.modules.get("__main__")
if not hasattr(_service, "JsonText"):
    import fake_service as _service  # noqa: E402

_ICON_COLOURS = {
    21001: (220, 40, 40, 255),
    21002: (200, 200, 210, 255),
    21003: (60, 200, 255, 255),
    21004: (230, 170, 40, 255),
    21005: (250, 240, 200, 255),
    21006: (120, 220, 90, 255),
    21007: (200, 90, 220, 255),
}


def _icon(tid):
    return "/img/bag-icons/%d.png" % tid


def _fresh_inventory():
    items = [
        {"instanceId": 5001, "templateId": 21001, "slotId": 2101, "name": "Poção de Vida", "itemType": 501,
         "useType": "1", "stackNum": 12, "color": 1, "iconPath": _icon(21001)},
        {"instanceId": 5002, "templateId": 21002, "slotId": 2102, "name": "Espada Curta", "templateType": "18",
         "position": 3, "stackNum": 1, "color": 3, "upgradeNum": 2, "auraGrade": 3, "iconPath": _icon(21002)},
        {"instanceId": 5003, "templateId": 21003, "slotId": 2104, "name": "Gema Azul", "stackNum": 3,
         "binded": 1, "color": 2, "iconPath": _icon(21003)},
        {"instanceId": 5004, "templateId": 21004, "slotId": 2105, "name": "Pacote de Ouro", "itemType": 550,
         "useType": "1", "stackNum": 2, "color": 4, "iconPath": _icon(21004)},
        {"instanceId": 5005, "templateId": 21005, "slotId": 2110, "name": "Ovo de Mascote", "useType": "1",
         "stackNum": 1, "color": 5, "iconPath": _icon(21005)},
        # The game routes' original entry (a quest counts it); no slot, so not shown.
        {"id": 1, "itemId": 20001, "count": 3},
    ]
    return {
        "items": items,
        "questItems": [{"instanceId": 5101, "templateId": 21006, "slotId": 0, "name": "Carta Selada",
                        "stackNum": 1, "iconPath": _icon(21006)}],
        "petItems": [{"instanceId": 5201, "templateId": 21007, "slotId": 0, "name": "Ração de Mascote",
                      "stackNum": 7, "iconPath": _icon(21007)}],
        "firstSlotId": 2101,
        "slotCapacity": 294,
        "openSlotCapacity": 120,
        "tempBag": [],
        "currencies": {"money": 1500, "moneyBind": 320, "gold": 40, "goldBind": 12, "bonus": 5},
    }


# What an item of a template is, beyond the name and price its seller gives:
# the smith's weapon, shield and helmet are worn (on the weapon, off-hand and
# helmet slots), his potion is used.
ITEM_TEMPLATES = {
    20011: {"templateType": "18", "position": 3, "color": 1},
    20012: {"templateType": "18", "position": 7},
    20013: {"itemType": 501, "useType": "1"},
    20015: {"templateType": "18", "position": 1},
}


def is_equipment(item):
    return str(item.get("templateType", "")) == "18"


def wear_position(item):
    """The slot an equipment piece is worn on: the first of "position",
    "acceptPos" above 0 (0 for none)."""
    for key in ("position", "acceptPos"):
        v = item.get(key)
        if isinstance(v, int) and not isinstance(v, bool) and v > 0:
            return v
    return 0


def is_usable(item):
    """What "useItem" takes: an item the bag marks for use, not a worn piece."""
    if is_equipment(item):
        return False
    use = item.get("useType")
    return (use not in (None, "", "0", 0)) or item.get("itemType") in (501, 502, 550)


# The gold (or gold paper) of a pet place, as the bag's question names it.
PET_PLACE_PRICE = 20


def _fresh():
    return {"inventories": {}, "calls": [], "password": None}


def _stack(item):
    for key in ("stackNum", "count", "num"):
        v = item.get(key)
        if isinstance(v, (int, float)) and not isinstance(v, bool) and v > 0:
            return int(v)
    return 1


def _set_stack(item, n):
    item["stackNum"] = n
    item.pop("count", None)
    item.pop("num", None)


def register(router, state):
    with state.lock:
        state.bag = _fresh()
        state.item_ids = {}
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def inventory_of(cid):
        invs = state.bag["inventories"]
        if cid not in invs:
            invs[cid] = _fresh_inventory()
        # The bag's coins are the one purse of account.py: a sale, a trade or
        # any window that pays moves the same balances.
        invs[cid]["currencies"] = account.wallet(state, cid)
        return invs[cid]

    def bag_inventory(sess):
        with state.lock:
            return datacopy.deepcopy(inventory_of(sess.get("char")))

    state.bag_inventory = bag_inventory

    def exchange(cid, give, gain, coins):
        """A finished trade (routes_trade.py): the given instance ids leave the
        character's inventory, copies of the gained item records come in on the
        first free bag slots, and each currency changes by its amount."""
        with state.lock:
            inv = inventory_of(cid)
            for iid in give:
                name, item = find(inv, iid)
                if item is not None:
                    inv[name].remove(item)
            used = {i.get("slotId") for i in inv.get("items", []) if isinstance(i, dict)}
            slot = inv.get("firstSlotId", 2101)
            for record in gain:
                while slot in used:
                    slot += 1
                item = datacopy.deepcopy(record)
                item["slotId"] = slot
                used.add(slot)
                inv.setdefault("items", []).append(item)
            currencies = inv.setdefault("currencies", {})
            for key, amount in coins.items():
                currencies[key] = currencies.get(key, 0) + amount

    state.bag_exchange = exchange

    def new_id(cid):
        """An instance id no item of the character holds, worn or in the bag
        (the lock held)."""
        ids = state.item_ids.setdefault(cid, set())
        inv = inventory_of(cid)
        for name in ("items", "questItems", "petItems"):
            ids.update(i.get("instanceId") for i in inv.get(name, []) if isinstance(i, dict))
        worn = getattr(state, "worn_item_ids", None)  # the character sheet's and the pets' pieces
        if worn is not None:
            ids.update(worn(cid))
        taken = [t for t in ids if isinstance(t, int) and not isinstance(t, bool)]
        fresh = max([7000] + taken) + 1
        ids.add(fresh)
        return fresh

    state.new_item_id = new_id

    def gain(cid, record):
        with state.lock:
            inv = inventory_of(cid)
            items = inv.setdefault("items", [])
            record = dict(ITEM_TEMPLATES.get(record.get("templateId"), {}), **record)
            bound = 1 if record.get("binded") else 0
            if not is_equipment(record):
                for item in items:
                    if isinstance(item, dict) and "slotId" in item \
                            and item.get("templateId") == record.get("templateId") \
                            and (1 if item.get("binded") else 0) == bound:
                        _set_stack(item, _stack(item) + _stack(record))
                        item["count"] = item["stackNum"]  # as the shops' documents count
                        return datacopy.deepcopy(item)
            # Equipment never stacks: every piece lies on a cell of its own.
            pieces = _stack(record) if is_equipment(record) else 1
            placed = None
            for _ in range(pieces):
                item = datacopy.deepcopy(record)
                _set_stack(item, 1 if is_equipment(record) else _stack(record))
                item["instanceId"] = item["id"] = new_id(cid)
                item["binded"] = bound
                item["count"] = item["stackNum"]
                if put(cid, item, None) is None:
                    # No open cell left: the piece waits on a cell past them
                    # rather than being lost.
                    used = {i.get("slotId") for i in items if isinstance(i, dict)}
                    item["slotId"] = next(c for c in range(inv.get("firstSlotId", 2101), 10 ** 6) if c not in used)
                    items.append(item)
                placed = placed or item
            return datacopy.deepcopy(placed if placed is not None else record)

    state.bag_gain = gain

    def find(inv, instance_id):
        for name in ("items", "questItems", "petItems"):
            for item in inv.get(name, []):
                if isinstance(item, dict) and item.get("instanceId") == instance_id:
                    return name, item
        return None, None

    def at_slot(inv, slot):
        for item in inv.get("items", []):
            if isinstance(item, dict) and item.get("slotId") == slot:
                return item
        return None

    def open_cells(inv):
        first = inv.get("firstSlotId", 2101)
        count = inv.get("openSlotCapacity", inv.get("slotCapacity", 0))
        return range(first, first + count) if isinstance(first, int) and isinstance(count, int) else range(0)

    def free_cell(cid, cell=None):
        """`cell` when it is a free cell of the open tabs, else the first free
        one; None when the bag is full (the lock held)."""
        inv = inventory_of(cid)
        used = {i.get("slotId") for i in inv.get("items", []) if isinstance(i, dict)}
        cells = open_cells(inv)
        if isinstance(cell, int) and cell in cells and cell not in used:
            return cell
        return next((c for c in cells if c not in used), None)

    state.bag_free_cell = free_cell

    def put(cid, item, cell):
        """The record onto `cell` (or the first free cell); the cell, or None
        with the bag full and the record left out (the lock held)."""
        slot = free_cell(cid, cell)
        if slot is None:
            return None
        item["slotId"] = slot
        inventory_of(cid).setdefault("items", []).append(item)
        return slot

    state.bag_put = put

    def take(cid, instance_id):
        """The item with that instance id out of the bag's cells, or None."""
        inv = inventory_of(cid)
        for item in inv.get("items", []):
            if isinstance(item, dict) and item.get("instanceId") == instance_id and "slotId" in item:
                inv["items"].remove(item)
                return item
        return None

    state.bag_take = take

    def held(cid, template_id):
        """How many pieces of a template the bag holds, on its cells and
        among its quest items (the lock held)."""
        inv = inventory_of(cid)
        return sum(_stack(i) for name in ("items", "questItems") for i in inv.get(name, [])
                   if isinstance(i, dict) and i.get("templateId") == template_id
                   and (name == "questItems" or "slotId" in i))

    state.bag_held = held

    def lose(cid, template_id, n):
        """`n` pieces of a template out of the bag, smallest stacks first, a
        stack left empty leaving its cell; the pieces taken (at most what the
        bag holds; the lock held)."""
        inv = inventory_of(cid)
        stacks = [(name, i) for name in ("items", "questItems") for i in inv.get(name, [])
                  if isinstance(i, dict) and i.get("templateId") == template_id
                  and (name == "questItems" or "slotId" in i)]
        taken = 0
        for name, item in sorted(stacks, key=lambda s: _stack(s[1])):
            if taken >= n:
                break
            part = min(n - taken, _stack(item))
            taken += part
            if part < _stack(item):
                _set_stack(item, _stack(item) - part)
                item["count"] = item["stackNum"]
            else:
                inv[name].remove(item)
        return taken

    state.bag_lose = lose

    def record(sess, method, args, password_at=None):
        """Logs the call; a security password among its arguments (at index
        `password_at`) is left out, and only whether it was right is kept."""
        entry = {"cid": sess.get("char"), "method": method, "args": datacopy.deepcopy(args)}
        if password_at is not None and isinstance(args, list) and len(args) > password_at:
            given = args[password_at]
            entry["args"] = datacopy.deepcopy(args[:password_at])
            if given is not None:
                entry["passwordOk"] = state.bag["password"] is None or given == state.bag["password"]
        state.bag["calls"].append(entry)

    def ok(result=None):
        return {"ok": True, "result": {"ok": True} if result is None else result}

    def say(result, text):
        return {"ok": True, "result": result, "envelope": {"events": [{"name": "onSystemSay", "args": [text]}]}}

    def arg(args, i):
        return args[i] if isinstance(args, list) and len(args) > i else None

    def use(method, previous):
        def answer(sess, args):
            opts = arg(args, 1)
            if isinstance(opts, dict) and "msg" in opts and previous is not None:
                return previous(sess, args)
            with state.lock:
                record(sess, method, args)
                inv = inventory_of(sess.get("char"))
                iid = opts.get("instanceId") if isinstance(opts, dict) else None
                name, item = find(inv, iid)
                if item is None:
                    return say({"ok": False}, "Item não encontrado.")
                if not is_usable(item):
                    text = "Equipe este item pelo personagem." if is_equipment(item) else \
                        "%s não pode ser usado." % (item.get("name") or "Este item")
                    return say({"ok": False}, text)
                count = opts.get("num", 1) if method == "useMultiItem" else 1
                if not isinstance(count, int) or isinstance(count, bool) or count < 1:
                    count = 1
                used = min(count, _stack(item))
                left = _stack(item) - used
                if left > 0:
                    _set_stack(item, left)
                else:
                    inv[name].remove(item)
            return ok({"ok": True, "num": used})
        return answer

    def move_item(sess, args):
        with state.lock:
            record(sess, "moveItem", args)
            src, dst = arg(args, 1), arg(args, 2)
            inv = inventory_of(sess.get("char"))
            a, b = at_slot(inv, src), at_slot(inv, dst)
            if a is None or not isinstance(dst, int):
                return ok(False)
            a["slotId"] = dst
            if b is not None:
                b["slotId"] = src
        return ok()

    def move_item_num(sess, args):
        with state.lock:
            record(sess, "moveItemNum", args)
            src, dst, n = arg(args, 1), arg(args, 2), arg(args, 3)
            inv = inventory_of(sess.get("char"))
            a = at_slot(inv, src)
            if a is None or not isinstance(n, int) or n < 1 or n >= _stack(a) or at_slot(inv, dst) is not None:
                return ok(False)
            _set_stack(a, _stack(a) - n)
            part = datacopy.deepcopy(a)
            _set_stack(part, n)
            part["slotId"] = dst
            part["instanceId"] = max(i.get("instanceId", 0) for i in inv["items"] if isinstance(i, dict)) + 1
            inv["items"].append(part)
        return ok()

    def arrange(sess, args):
        with state.lock:
            record(sess, "arrangeBag", args)
            inv = inventory_of(sess.get("char"))
            placed = sorted((i for i in inv["items"] if isinstance(i, dict) and "slotId" in i),
                            key=lambda i: (i.get("templateId", 0), i.get("instanceId", 0)))
            for n, item in enumerate(placed):
                item["slotId"] = inv.get("firstSlotId", 2101) + n
        return ok()

    def guarded(method, gone_text):
        def answer(sess, args):
            with state.lock:
                record(sess, method, args, password_at=2)
                password = state.bag["password"]
                given = arg(args, 2)
                if password is not None and given is None:
                    return ok({"needSecurityPassword": True})
                if password is not None and given != password:
                    return ok({"securityPasswordWrong": True})
                inv = inventory_of(sess.get("char"))
                name, item = find(inv, arg(args, 1))
                if item is None:
                    return ok(False)
                inv[name].remove(item)
                if method == "sellItem":
                    inv["currencies"]["money"] = inv["currencies"].get("money", 0) + 10 * _stack(item)
            return say({"ok": True}, gone_text)
        return answer

    def bind(sess, args):
        with state.lock:
            record(sess, "bindBagSlot", args)
            _, item = find(inventory_of(sess.get("char")), arg(args, 1))
            if item is None:
                return ok(False)
            item["binded"] = 1
        return ok()

    def unlock(sess, args):
        with state.lock:
            record(sess, "unlockMoney", args, password_at=1)
            good = state.bag["password"] is None or arg(args, 1) == state.bag["password"]
        return ok({"ok": good, "success": good})

    def recorded(method):
        def answer(sess, args):
            with state.lock:
                record(sess, method, args)
            return ok()
        return answer

    def pet_place(sess, args):
        # A pet place for the price the bag's question names, in gold paper
        # or gold as the bag's choice says, from the purse.
        with state.lock:
            record(sess, "petOpenSlot", args)
            choice = arg(args, 1)
            bag = choice.get("bagCurrency") if isinstance(choice, dict) else None
            key = "goldBind" if isinstance(bag, dict) and bag.get("gold") == "paper" else "gold"
            refused = account.pay(state, sess.get("char"), key, PET_PLACE_PRICE)
        return say({"ok": False}, refused) if refused else ok()

    installed = []

    def install(req):
        # Run once, on the first request, when every route module has
        # registered: the chat routes' "useItem" (its "msg" form) stays
        # reachable behind the bag's, and the icons join the content files.
        if installed:
            return None
        installed.append(True)
        methods = state.rpc_methods
        methods.update({
            "useItem": use("useItem", methods.get("useItem")),
            "useMultiItem": use("useMultiItem", methods.get("useMultiItem")),
            "moveItem": move_item, "moveItemNum": move_item_num, "arrangeBag": arrange,
            "dropItem": guarded("dropItem", "Item descartado."), "sellItem": guarded("sellItem", "Item vendido."),
            "bindBagSlot": bind, "unlockMoney": unlock,
        })
        for name in ("lockMoney", "repair", "repairAll", "equResolve"):
            methods[name] = recorded(name)
        methods["petOpenSlot"] = pet_place
        png = router.controls.get("content-png")
        if png is not None:
            for tid, rgba in _ICON_COLOURS.items():
                png(state, {"path": _icon(tid), "width": 8, "height": 8, "rgba": list(rgba)})
        return None

    router.add_filter(install)

    def c_log(st, cmd):
        with st.lock:
            return _service.JsonText({"calls": st.bag["calls"],
                                      "inventories": {str(k): v for k, v in st.bag["inventories"].items()}})

    def c_set(st, cmd):
        cid = cmd.get("cid", 101)
        with st.lock:
            if isinstance(cmd.get("inventory"), dict):
                st.bag["inventories"][cid] = datacopy.deepcopy(cmd["inventory"])
                given = cmd["inventory"].get("currencies")
                if isinstance(given, dict):
                    account.wallet(st, cid).update({k: v for k, v in given.items() if isinstance(v, (int, float))})
            if "password" in cmd:
                st.bag["password"] = cmd["password"]
        return {"ok": True}

    def c_reset(st, cmd):
        with st.lock:
            st.bag = _fresh()
            st.item_ids = {}
        return {"ok": True}

    router.add_control("bag-log", c_log)
    router.add_control("bag-set", c_set)
    router.add_control("bag-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
