"""The equipment workshop of the fake game service: the forge data document
and the workshop's calls, each recorded and answered.

Remote calls (POST /api/rpc):
    "getForgeData"      [null]                  -> the whole forge data document (below)
                        [null, {"light": true}] -> {"light": true, "materialTemplates": {...}}
    "stoneSealGetData"  [null]                  -> {"flag": true, "data": {"1": {"lvl", "data": {"s1"..},
                                                   "equip": {"holeNum", "t1".."t10"}}}}: the seal levels,
                                                   values, holes and socket gems per worn slot (the holes
                                                   punched and gems set here laid over it)
    "getMakeColor"      [null, mats, "recipeId"] -> {"canMake": true, "colorPerList": {"makePer1".."makePer4"}}
                                                   for a known recipe, else {"canMake": false, "flag": 0}
    "newMake"           [null, mats, "recipeId"] -> {"flag": true, "item": {...}}: the item joins the
                                                   character's forged items and, with the bag routes,
                                                   its bag, and the material pieces named in mats
                                                   ({"1": {"id", "num", ...}, ...}) leave the bag;
                                                   unknown recipe {"flag": false}
    "materialMixOne", "materialMixAll", "jewelUpdateOne", "jewelUpdateAll"
                        [null, qty, iid]        -> {"flag": true, "finalNum": n}
    "magicWeaponRepair", "magicWeaponResetProp"
                        [null, iid]             -> {"flag": true}
    "magicWeaponResolve" [iid, "", 0 | 1] or [iid, "", 2, count]
                                                -> {"flag": true}: the weapon, package or
                                                   stones leave the bag of routes_bag.py, and
                                                   what they give back comes in: one
                                                   "Fragmento Celestial" for a weapon or a
                                                   package, an "Estrela de Safira" a stone;
                                                   nothing in the bag: {"flag": false}
    "MWTrans"           [source, target, null]  -> {"flag": true, "msg": "Atributos transferidos."}:
                                                   the source leaves the bag
    "equipJewelSet"     [null, slot, hole, gem, iid]  -> {"flag": true}: a worn slot's hole holds the
                                                         gem's template (from the bag) in the seal data
    "equipJewelRemove"  [null, slot, hole, iid]       -> {"flag": true}: the hole is empty again
    "equipPunchHole"    [null, slot, iid]             -> {"flag": true, "data": {...}}: the slot has one
                                                         more hole (at most 10)
    "equipUpgrade", "stoneSealModifySignature", the four "stoneSealCommit..." methods
                                                      -> {"flag": true}
    "stoneSealModifyElement" -> {"flag": true, "element": 4}
    "stoneSealModifySoul"    -> {"flag": true, "soulPropType": 6, "soulPropNum": 5}
    "stoneSealModifyBind"    -> {"flag": true, "bindMainPropNum1": 1.5, "bindMainPropNum2": 7,
                                 "bindLabel1": "Ataque +1.5", "bindLabel2": "Defesa +7"}
    "stoneSealModifyPrefix"  -> {"flag": true, "newPrefix": 12}
    "equipRestrain" -> {"flag": true}; "equipSublime" -> {"flag": true, "sid": 1}
    "getEnhancePreview" [null, m1, m2, m3, iid, slot] -> {"flag": true, "colorPerList": {...},
                                                         "legendaryChance": 2}
    "forgeFortify"      [null, iid, stones(, target)] -> {"flag": true, "starLevel": 1 (or the target),
                                                         "name": "Equipamento"}
    "starOne"           [stones, iid, null]           -> {"flag": true, "starNum": n}: the bag's piece
                                                         gains a star
    "starAll"           [stones, iid, target, null]   -> {"flag": true, "starNum": target}
    "petEquModBind"     [iid, null] -> {"flag": true, "mp1Label", "b1", "b11", "mp2Label", "b2", "b12"}
    "petEquModPre"      [iid, null] -> {"flag": true, "resetAtributos": [...], "resetLigacao": [...]}
    "petEquLevelUp", "petEquModColor" [iid, null], "sublimePetEquip" [iid, null, false],
    "restrainPetEquip" [iid, null, element, false], "surepetEquModBind" and
    "surePetEquModPre" [1 | -1]               -> {"flag": true}
    The pet tab's silver is paid from the purse of account.py: "petEquLevelUp" and "petEquModColor"
    the bag piece's "reqLevel" squared times ten, "petEquModPre" 30000, "restrainPetEquip" 5; a
    purse short of it: {"flag": false, "msg": the refusal}. The document's "character" "money" is
    the purse's silver.
("stoneSealSuccinct" is answered by routes_enhance.py.)
("mWeaponUpgrade" and "magicWeaponStage" are answered by routes_weapon.py.)
A "forge-set" {"refuse": [methods], "message": text} makes those methods answer
{"flag": false, "msg": text}; {"data": {...}} lays keys over the document;
{"replies": {method: result}} answers those methods with that result instead.
The temporary bag ("getTBag", "tempToBag") is answered by routes_stores.py.

Control ops (POST /__control):
    {"op": "forge-set", ...}   as above
    {"op": "forge-log"}        {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "forge-stock", "cid"?: 101, "celestial"?: true, "gems"?: true, "stars"?: true, "pets"?: true}
                               puts the workshop's material stacks (STOCK: ore of
                               colours 1 and 2, blue crystal, sand) into the
                               character's bag of routes_bag.py, with
                               "celestial" the two celestial weapons of CELESTIAL
                               and with "gems" the gem stacks of GEMS,
                               with "stars" the star stones of STAR_STONES,
                               with "pets" the bound pet equipment of PET_EQUIPMENT
    {"op": "forge-reset"}      back to the start
"""

import account
import datacopy
import sys

import sessions

RECIPES = [
    {"id": 7001, "name": "Espada do Aprendiz", "type": 103, "level": 20, "reqClassIds": [1, 2],
     "iconCode": "4030200990203", "requirements": [{"templateId": 5101, "num": 3}, {"templateId": 5102, "num": 1}]},
    {"id": 7002, "name": "Cajado de Carvalho", "type": 101, "level": 20, "reqClassIds": [3],
     "iconCode": "4030200990204", "requirements": [{"templateId": 5101, "num": 2}]},
    {"id": 7003, "name": "Capacete de Ferro", "type": 300, "level": 30, "reqClassIds": [1, 2, 3, 4],
     "iconCode": "4030010000101", "requirements": [{"templateId": 5102, "num": 2}]},
]

MATERIAL_TEMPLATES = {
    "5101": {"name": "Minério de Ferro", "iconCode": "4030010000111", "color": 1, "itemType": 601,
             "description": "Minério comum."},
    "5102": {"name": "Cristal Azul", "iconCode": "4030010000112", "color": 2, "itemType": 602,
             "description": "Cristal raro."},
    "5103": {"name": "Areia Fina", "iconCode": "4030010000113", "color": 1, "itemType": 603,
             "description": "Areia para sintetizar."},
}

# What a dismantled celestial piece gives back (bag records of routes_bag.py).
RESOLVE_PIECE = {"templateId": 24002, "itemId": 24002, "name": "Fragmento Celestial", "color": 3}
RESOLVE_STONE = {"templateId": 24001, "itemId": 24001, "name": "Estrela de Safira", "color": 4}

# Material stacks of "forge-stock": instance, template, colour, pieces, bag slot.
STOCK = [(6101, 5101, 1, 12, 2120), (6102, 5101, 2, 5, 2121), (6103, 5102, 2, 4, 2122), (6104, 5103, 1, 9, 2123)]

# Celestial weapons of "forge-stock" with "celestial": instance, template, name, bag slot.
CELESTIAL = [(6201, 1348, "Lâmina Celeste", 2130), (6202, 1421, "Arco Celeste", 2131)]

# Gem stacks of "forge-stock" with "gems": instance, template, name, colour, pieces, bag slot.
GEMS = [(6301, 4021, "Rubi Lapidado", 3, 2, 2140)]

# Star stone stacks of "forge-stock" with "stars": instance, pieces, bag slot.
STAR_STONES = [(6401, 3, 2150)]

SEAL_DATA = {"flag": True, "data": {"1": {"lvl": 2, "data": {"s1": 120}, "equip": {"holeNum": 2}}}}

SEAL_METHODS = ("equipPunchHole", "equipUpgrade", "stoneSealModifySignature", "stoneSealModifyElement",
                "stoneSealModifySoul", "stoneSealModifyBind", "stoneSealModifyPrefix", "stoneSealCommitElement",
                "stoneSealCommitSoul", "stoneSealCommitBind", "stoneSealCommitPrefix", "equipRestrain",
                "equipSublime")

CELESTIAL_METHODS = ("magicWeaponRepair", "magicWeaponResetProp", "magicWeaponResolve", "MWTrans")

# The pet equipment tab's methods and their answers ("starOne" and "starAll" name the stars reached).
PET_METHODS = ("starOne", "starAll", "petEquLevelUp", "petEquModColor", "petEquModBind", "surepetEquModBind",
               "petEquModPre", "surePetEquModPre", "sublimePetEquip", "restrainPetEquip")

# The pet equipment tab's silver of a reset and of an element, as the tab names them.
PET_FIXED_SILVER = {"petEquModPre": 30000, "restrainPetEquip": 5}

# Pet equipment of "forge-stock" with "pets": instance, name, star value, colour, bag slot.
PET_EQUIPMENT = [(6501, "Coleira do Lobo", 2, 3, 2160), (6502, "Sela do Lobo", 0, 1, 2161)]

REFUSABLE = ("getMakeColor", "newMake", "materialMixOne", "materialMixAll", "jewelUpdateOne", "jewelUpdateAll",
             "stoneSealGetData", "getForgeData", "equipJewelSet", "equipJewelRemove", "getEnhancePreview",
             "forgeFortify") + CELESTIAL_METHODS + SEAL_METHODS + PET_METHODS


def _fresh():
    return {"calls": [], "refuse": [], "message": "", "data": {}, "forged": {}, "replies": {}, "holes": {}, "gems": {}}


def document(st):
    doc = {"recipes": datacopy.deepcopy(RECIPES), "materialTemplates": datacopy.deepcopy(MATERIAL_TEMPLATES),
           "character": {"level": 60, "money": 150000}, "forgedEquipment": []}
    doc.update(datacopy.deepcopy(st["data"]))
    return doc


def register(router, state):
    with state.lock:
        state.forge = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    arg = sessions.nth_arg

    def recipe(rid):
        return next((r for r in RECIPES if r["id"] == rid), None)

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                forge = state.forge
                cid = sess.get("char")
                forge["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                if method in forge["refuse"]:
                    return {"ok": True, "result": {"flag": False, "msg": forge["message"]}}
                if method in forge["replies"]:
                    return {"ok": True, "result": datacopy.deepcopy(forge["replies"][method])}
                return {"ok": True, "result": fn(forge, cid, args)}
        state.rpc_methods[method] = handler

    def forge_data(forge, cid, args):
        opts = arg(args, 1)
        if isinstance(opts, dict) and opts.get("light") is True:
            return {"light": True, "materialTemplates": datacopy.deepcopy(MATERIAL_TEMPLATES)}
        doc = document(forge)
        # The character's silver is the purse's (account.py).
        if isinstance(doc.get("character"), dict):
            doc["character"]["money"] = account.wallet(state, cid).get("money", 0)
        return doc

    def recipe_arg(args):
        """The recipe named by the call's third argument (its id in decimal)."""
        rid = arg(args, 2)
        if isinstance(rid, str) and rid.isdigit():
            rid = int(rid)
        return recipe(rid) if isinstance(rid, int) and not isinstance(rid, bool) else None

    def bag_of(cid):
        """The character's inventory of the bag routes, made when it has none yet."""
        if not hasattr(state, "bag_inventory"):
            return None
        state.bag_inventory({"char": cid})
        return state.bag["inventories"].get(cid)

    def take_materials(inv, mats):
        if not isinstance(mats, dict):
            return
        for use in mats.values():
            if not isinstance(use, dict):
                continue
            iid, num = use.get("id"), use.get("num")
            if not isinstance(num, int) or num < 1:
                continue
            for item in inv.get("items", []):
                if item.get("instanceId") == iid and isinstance(item.get("stackNum"), int):
                    item["stackNum"] -= num
                    if item["stackNum"] <= 0:
                        inv["items"].remove(item)
                    break

    def make_color(forge, cid, args):
        if recipe_arg(args) is None:
            return {"canMake": False, "flag": 0}
        return {"canMake": True, "colorPerList": {"makePer1": 60, "makePer2": 25, "makePer3": 10, "makePer4": 5}}

    def new_make(forge, cid, args):
        r = recipe_arg(args)
        if r is None:
            return {"flag": False}
        forged = forge["forged"].setdefault(str(cid), [])
        item = {"instanceId": 9100 + len(forged), "templateId": 90000 + r["id"], "name": r["name"],
                "templateType": "18", "kind": 1, "type": r["type"], "color": 1, "iconCode": r["iconCode"]}
        forged.append(item)
        inv = bag_of(cid)
        if inv is not None:
            take_materials(inv, arg(args, 1))
            used = {i.get("slotId") for i in inv.get("items", [])}
            placed = dict(item, slotId=next(s for s in range(2101, 2400) if s not in used), stackNum=1)
            inv["items"].append(placed)
        return {"flag": True, "item": item}

    def batch(forge, cid, args):
        qty = arg(args, 1)
        return {"flag": True, "finalNum": qty + 2 if isinstance(qty, int) and qty > 0 else 0}

    def drop_from_bag(cid, iid, pieces=None):
        """Takes the item (or `pieces` of its stack) from the bag; how many went."""
        inv = bag_of(cid)
        if inv is None or not isinstance(iid, int) or isinstance(iid, bool):
            return 0
        for item in list(inv["items"]):
            if item.get("instanceId") != iid:
                continue
            held = item.get("stackNum", 1)
            taken = min(pieces, held) if isinstance(pieces, int) and pieces > 0 else held
            if held - taken > 0:
                item["stackNum"] = held - taken
            else:
                inv["items"].remove(item)
            return taken
        return 0

    def resolve(forge, cid, args):
        stones = arg(args, 2) == 2
        taken = drop_from_bag(cid, arg(args, 0), arg(args, 3) if stones else None)
        if taken < 1:
            return {"flag": False}
        # What a dismantled piece gives back: a sapphire star for each spirit
        # stone, a celestial fragment for a weapon or a package.
        gain = getattr(state, "bag_gain", None)
        if gain is not None:
            gain(cid, dict(RESOLVE_STONE if stones else RESOLVE_PIECE, stackNum=taken if stones else 1))
        return {"flag": True}

    def transfer(forge, cid, args):
        drop_from_bag(cid, arg(args, 0))
        return {"flag": True, "msg": "Atributos transferidos."}

    answer("magicWeaponRepair", lambda forge, cid, args: {"flag": True})
    answer("magicWeaponResetProp", lambda forge, cid, args: {"flag": True})
    answer("magicWeaponResolve", resolve)
    answer("MWTrans", transfer)
    answer("getForgeData", forge_data)
    def seal_doc(forge, cid, args):
        """The seal data of the character: the hard-stone seal window's pieces when that
        module is loaded (it reads the same document), with this workshop's holes and gems."""
        doc = datacopy.deepcopy(SEAL_DATA)
        if hasattr(state, "stone_seal_document"):
            doc.update(state.stone_seal_document(cid, args))
        data = doc.setdefault("data", {})
        for slot, extra in forge["holes"].get(str(cid), {}).items():
            equip = data.setdefault(slot, {"lvl": 1, "data": {}}).setdefault("equip", {})
            equip["holeNum"] = min(10, equip.get("holeNum", 0) + extra)
        for slot, holes in forge["gems"].get(str(cid), {}).items():
            equip = data.setdefault(slot, {"lvl": 1, "data": {}}).setdefault("equip", {"holeNum": 0})
            for hole, tid in holes.items():
                equip["t%d" % hole] = tid
        return doc

    def int_arg(args, n):
        v = arg(args, n)
        return v if isinstance(v, int) and not isinstance(v, bool) else None

    def gem_template(cid, iid):
        inv = bag_of(cid)
        for item in (inv or {}).get("items", []):
            if item.get("instanceId") == iid:
                return item.get("templateId")
        return None

    def jewel_set(forge, cid, args):
        slot, hole, tid = int_arg(args, 1), int_arg(args, 2), gem_template(cid, int_arg(args, 3))
        if slot and hole and isinstance(tid, int):
            forge["gems"].setdefault(str(cid), {}).setdefault(str(slot), {})[hole] = tid
        return {"flag": True}

    def jewel_remove(forge, cid, args):
        slot, hole = int_arg(args, 1), int_arg(args, 2)
        forge["gems"].get(str(cid), {}).get(str(slot), {}).pop(hole, None)
        return {"flag": True}

    def punch(forge, cid, args):
        slot = int_arg(args, 1)
        if slot:
            holes = forge["holes"].setdefault(str(cid), {})
            holes[str(slot)] = holes.get(str(slot), 0) + 1
        return {"flag": True, "data": seal_doc(forge, cid, [None])["data"]}

    answer("stoneSealGetData", seal_doc)
    answer("equipJewelSet", jewel_set)
    answer("equipJewelRemove", jewel_remove)
    answer("equipPunchHole", punch)
    rolls = {"stoneSealModifyElement": {"flag": True, "element": 4},
             "stoneSealModifySoul": {"flag": True, "soulPropType": 6, "soulPropNum": 5},
             "stoneSealModifyBind": {"flag": True, "bindMainPropNum1": 1.5, "bindMainPropNum2": 7,
                                     "bindLabel1": "Ataque +1.5", "bindLabel2": "Defesa +7"},
             "stoneSealModifyPrefix": {"flag": True, "newPrefix": 12},
             "equipSublime": {"flag": True, "sid": 1}}
    for m in SEAL_METHODS:
        if m != "equipPunchHole":
            answer(m, lambda forge, cid, args, r=rolls.get(m, {"flag": True}): datacopy.deepcopy(r))
    answer("getEnhancePreview", lambda forge, cid, args: {
        "flag": True, "colorPerList": {"1": 40, "2": 30, "3": 20, "4": 10}, "legendaryChance": 2})

    def fortify(forge, cid, args):
        target = arg(args, 3)
        level = target if isinstance(target, int) and not isinstance(target, bool) else 1
        return {"flag": True, "starLevel": level, "name": "Equipamento"}

    def pet_star(forge, cid, args, to_target):
        """The stars reached: the target of "starAll" (its third argument), else one more than
        the piece held in the bag."""
        if to_target:
            target = int_arg(args, 2)
            return {"flag": True, "starNum": target or 1}
        iid = int_arg(args, 1)
        inv = bag_of(cid)
        for item in (inv or {}).get("items", []):
            if item.get("instanceId") == iid:
                item["starLevel"] = item.get("starLevel", 0) + 1
                return {"flag": True, "starNum": item["starLevel"]}
        return {"flag": False, "msg": "Equipamento de mascote não encontrado."}

    pet_rolls = {"petEquModBind": {"flag": True, "mp1Label": "Ataque", "b1": 5, "b11": 8,
                                   "mp2Label": "Defesa", "b2": 3, "b12": 2},
                 "petEquModPre": {"flag": True,
                                  "resetAtributos": [{"label": "Ataque", "old": 3, "new": 5, "percent": True}],
                                  "resetLigacao": [{"label": "Defesa", "old": 2, "new": 1}]}}
    def pet_price(cid, method, args):
        """The silver the pet equipment tab names for the call: the piece's
        required level squared times ten for a level or a colour, the fixed
        prices of a reset and of an element."""
        if method in PET_FIXED_SILVER:
            return PET_FIXED_SILVER[method]
        if method not in ("petEquLevelUp", "petEquModColor"):
            return 0
        iid = int_arg(args, 0)
        for item in (bag_of(cid) or {}).get("items", []):
            if item.get("instanceId") == iid:
                level = item.get("reqLevel", item.get("needLevel", 0))
                return int(level) ** 2 * 10 if isinstance(level, (int, float)) and not isinstance(level, bool) else 0
        return 0

    def pet_call(method, fn):
        def paid(forge, cid, args):
            refused = account.pay(state, cid, "money", pet_price(cid, method, args))
            if refused:
                return {"flag": False, "msg": refused}
            return fn(forge, cid, args)
        return paid

    for m in PET_METHODS:
        if m in ("starOne", "starAll"):
            answer(m, lambda forge, cid, args, t=(m == "starAll"): pet_star(forge, cid, args, t))
        else:
            answer(m, pet_call(m, lambda forge, cid, args, r=pet_rolls.get(m, {"flag": True}): datacopy.deepcopy(r)))
    answer("forgeFortify", fortify)
    answer("getMakeColor", make_color)
    answer("newMake", new_make)
    for m in ("materialMixOne", "materialMixAll", "jewelUpdateOne", "jewelUpdateAll"):
        answer(m, batch)

    def c_set(st, cmd):
        with st.lock:
            if "refuse" in cmd:
                st.forge["refuse"] = [m for m in cmd["refuse"] if m in REFUSABLE]
            if "message" in cmd:
                st.forge["message"] = str(cmd["message"])
            if isinstance(cmd.get("data"), dict):
                st.forge["data"] = datacopy.deepcopy(cmd["data"])
            if isinstance(cmd.get("replies"), dict):
                st.forge["replies"] = {m: datacopy.deepcopy(r) for m, r in cmd["replies"].items() if m in REFUSABLE}
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.forge["calls"]), "forged": datacopy.deepcopy(st.forge["forged"])}

    def c_stock(st, cmd):
        cid = cmd.get("cid", 101)
        with st.lock:
            inv = bag_of(cid)
            if inv is None:
                return {"ok": False}
            for iid, tid, colour, num, slot in STOCK:
                tpl = MATERIAL_TEMPLATES[str(tid)]
                inv["items"].append({"instanceId": iid, "templateId": tid, "slotId": slot, "name": tpl["name"],
                                     "itemType": tpl["itemType"], "color": colour, "stackNum": num,
                                     "iconCode": tpl["iconCode"], "description": tpl["description"]})
            if cmd.get("celestial") is True:
                for iid, tid, name, slot in CELESTIAL:
                    inv["items"].append({"instanceId": iid, "templateId": tid, "slotId": slot, "name": name,
                                         "templateType": "18", "color": 3, "stackNum": 1,
                                         "iconCode": "4030200990203"})
            if cmd.get("gems") is True:
                for iid, tid, name, colour, num, slot in GEMS:
                    inv["items"].append({"instanceId": iid, "templateId": tid, "slotId": slot, "name": name,
                                         "itemType": 503, "color": colour, "stackNum": num,
                                         "iconCode": "4030010000150"})
            if cmd.get("pets") is True:
                for iid, name, stars, colour, slot in PET_EQUIPMENT:
                    inv["items"].append({"instanceId": iid, "templateId": 9500 + iid % 100, "slotId": slot,
                                         "name": name, "kind": 9, "templateType": "18", "type": 900,
                                         "binded": 1, "color": colour, "starLevel": stars, "reqLevel": 40,
                                         "stackNum": 1, "iconCode": "4030300100001"})
            if cmd.get("stars") is True:
                for iid, num, slot in STAR_STONES:
                    inv["items"].append({"instanceId": iid, "templateId": 5, "slotId": slot,
                                         "name": "Pedra de Estrela", "itemType": 508, "color": 2, "stackNum": num,
                                         "iconCode": "4030010000005"})
        return {"ok": True}

    def c_reset(st, cmd):
        with st.lock:
            st.forge = _fresh()
        return {"ok": True}

    router.add_control("forge-set", c_set)
    router.add_control("forge-log", c_log)
    router.add_control("forge-stock", c_stock)
    router.add_control("forge-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
