"""Longer lists for the privilege cards' mining choice of the fake service.

Control ops (POST /__control):
    {"op": "tcard-materials", "cid"?: 101, "count": N}
                                  the character's mining choice becomes N materials (0 to 60),
                                  tids 5001 + k: the six ores of routes_vip (the fifth locked,
                                  the last two rare),
                                  then ten more names, numbered when they repeat, every seventh
                                  rare; laid over the card state through routes_vip's "tcard-set"
"""

# The six of routes_vip first (copper stays tid 5002), then names short
# enough for a material's box.
ORES = [("Ferro", "4030200100014"), ("Cobre", "4030200100015"), ("Prata", "4030200170014"),
        ("Ouro", "4030200160001"), ("Mitril", "4030200180051"), ("Cristal Azul", "4070200600135")]
MORE = ["Estanho", "Chumbo", "Zinco", "Níquel", "Safira", "Rubi", "Jade", "Ônix", "Quartzo", "Ametista"]


def materials(count):
    out = []
    for k in range(count):
        if k < len(ORES):
            name, icon = ORES[k]
        else:
            extra = k - len(ORES)
            name = MORE[extra % len(MORE)]
            if extra >= len(MORE):
                name = "%s %d" % (name, extra // len(MORE) + 1)
            icon = ORES[k % len(ORES)][1]
        rare = k in (4, 5) or (k >= len(ORES) and k % 7 == 4)
        out.append({"tid": 5001 + k, "name": name, "icon": icon, "locked": k == 4, "rare": rare})
    return out


def register(router, state):
    def c_materials(st, cmd):
        count = cmd.get("count")
        if not isinstance(count, int) or isinstance(count, bool) or not 0 <= count <= 60:
            return {"ok": False, "error": "count"}
        # routes_vip registers after this module; its op is looked up when called.
        tcard_set = router.controls.get("tcard-set")
        if tcard_set is None:
            return {"ok": False, "error": "no card state"}
        return tcard_set(st, {"cid": cmd.get("cid", 101), "mine": {"materials": materials(count)}})

    router.add_control("tcard-materials", c_materials)
