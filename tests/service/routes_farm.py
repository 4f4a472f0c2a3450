"""The farm of the fake game service: one farm per character that grows by
server time and answers every act of the farm panel with the whole new
document, the way the real service does.

Remote calls (POST /api/rpc; each is recorded, see "farm-log"):
    "getFazenda" [null]           -> the farm document
    "fazendaAct" [{"act": ...}]   -> the farm document after the act, with "msg" and, when the
                                     act is refused, "ok": false; fair acts add "feira".
Acts: plant {i, crop} (needs a seed), buySeed {crop, n}, harvest {i} ("Você colheu N Nome."),
water/care/clear {i}, collect/feed {i}, buyPlot {i}, buyPen {slot, t}, upgradePen {slot},
buyAnimal {slot}, sell {k[, n]}, toBag {k}, deliver/skipOrder {i}, harvestAll, tendAll,
feedAll, anelClaim, anelSkip, feira, feiraList {k, n, price}, feiraCancel {id}, feiraBuy {id}.
Anything else: {"msg": "Ação desconhecida."} without "plots".

The farmer's ring ("anel"): 50 rings a week in chapters of ten, a chest every tenth ring. The
acts the current task names count toward it ("give" counts what the store holds); anelClaim
pays a ready ring (taking the goods of a "give" task) and moves to the next task, or refuses
"A tarefa do anel ainda não terminou."; anelSkip swaps the task, free twice a week and then
for "skipCost" coins. Claims and swaps go into the farm's history ("log", newest first).

The harvest festival (each call recorded with the farm's):
    "festivalColheita" [{"act": ...}]   -> the festival document after the act (acts info,
                                           deliver, chest, claim {m}, water {cid}), with "msg"
                                           and, when refused, "ok": false
    {"op": "festival-set", "cid"?: 101, "festival": {...}}   laid over the festival key by key

Pet expeditions (recorded with the farm's calls):
    "expedicaoMascote" [{"act": ...}]  -> the expedition document after the act (info, send
                                          {slot, dest, h, pets}, claim {slot}, claimall,
                                          cancel {slot}), with "msg" and, when refused, "ok": false

Growth: a crop planted at "at" is ripe at at + min * 60000 (server ms); "trigo" ripens in
2 s so a run can harvest it. Animals produce for 4 s after being fed.

Control ops (POST /__control):
    {"op": "farm-set", "cid"?: 101, "farm": {...}}  laid over the farm key by key
    {"op": "farm-log"}                              {"calls": [{"cid", "method", "args"}, ...],
                                                     "farms": {cid: {"coins", "store", "plots"}}}
    {"op": "farm-reset"}                            back to the start
    {"op": "farm-clock", "rate": 16}                the farm's clock runs that many times as fast
                                                     as the wall's from now on (1 at the start), as a
                                                     client's game clock does under QZ_CLOCK_RATE: a
                                                     crop the client shows ripe is then ripe here too
"""

import account
import datacopy
import sys
import time

_ORDER = [{"items": [{"k": "trigo", "n": 3}], "who": "Dona Benta", "coins": 60, "xp": 8, "prata": 5}]

CROPS = {
    "trigo": {"tier": 0, "min": 2 / 60, "lv": 1, "name": "Trigo", "xp": 2, "yield": 3, "seed": 5},
    "tomate": {"tier": 0, "min": 30, "lv": 1, "name": "Tomate", "xp": 4, "yield": 2, "seed": 9},
    "abobora": {"tier": 0, "min": 60, "lv": 2, "name": "Abóbora", "xp": 6, "yield": 2, "seed": 14},
    "repolho": {"tier": 1, "min": 90, "lv": 4, "name": "Repolho", "xp": 9, "yield": 2, "seed": 20},
    "dourada": {"tier": 0, "fest": True, "min": 10, "lv": 1, "name": "Espiga Dourada", "xp": 1, "yield": 1,
                "seed": 1},
}
GOODS = {
    "trigo": {"name": "Trigo", "sell": 4, "item": 1},
    "tomate": {"name": "Tomate", "sell": 7},
    "abobora": {"name": "Abóbora", "sell": 11},
    "repolho": {"name": "Repolho", "sell": 15},
    "ovo": {"name": "Ovo", "sell": 9},
    "leite": {"name": "Leite", "sell": 12},
}
PEN_DEFS = {"galinheiro": {"name": "Galinheiro", "price": 80, "lv": 1, "animal": "galinha"},
            "curral": {"name": "Curral", "price": 200, "lv": 3, "animal": "vaca"}}
ANIMAL_DEFS = {"galinha": {"name": "Galinha", "price": 30, "eat": 1, "food": "trigo", "prod": "ovo", "yield": 1,
                           "res": "2060100100002"},
               "vaca": {"name": "Vaca", "price": 90, "eat": 2, "food": "trigo", "prod": "leite", "yield": 1,
                        "res": "2060100100001"}}


# The ring's tasks in the order they come; the first is met by harvesting one plot of wheat.
RING_TASKS = [
    {"t": "harvest", "k": "trigo", "n": 3, "text": "Colha 3 Trigo na sua roça."},
    {"t": "sell", "k": "", "n": 1, "text": "Venda uma colheita no Armazém."},
    {"t": "give", "k": "ovo", "n": 2, "text": "Entregue 2 Ovo ao Fazendeiro."},
    {"t": "deliver", "k": "", "n": 1, "text": "Entregue um pedido de cliente."},
    {"t": "plant", "k": "trigo", "n": 2, "text": "Plante 2 canteiros de Trigo."},
    {"t": "feiraList", "k": "", "n": 1, "text": "Anuncie algo na Feira."},
]
RING_CHAPTERS = [{"name": "Primeiros passos", "who": "O Fazendeiro quer ver você cuidar da terra."},
                 {"name": "Mãos na terra", "who": "Os vizinhos começam a comprar da sua roça."},
                 {"name": "Colheita farta", "who": "A feira da cidade espera seus produtos."},
                 {"name": "Roça afamada", "who": "Fregueses de longe pedem pela sua colheita."},
                 {"name": "Mestre da roça", "who": "O Fazendeiro prepara o troféu da semana."}]
RING_SKIP_COST = 20


def _ring_reward(r):
    """The reward of ring r + 1: coins, XP and silver, and a chest every tenth ring."""
    reward = {"coins": 40 + 5 * r, "xp": 10 + r, "prata": 2}
    if (r + 1) % 10 == 0:
        reward["items"] = [[5001, 1 + (r + 1) // 10], [5002, 1]]
        reward["seeds" if r + 1 < 50 else "decor"] = 3 if r + 1 < 50 else "trofeu"
    return reward


def _ring(r=0, task=0):
    return {"r": r, "total": 50, "chapters": datacopy.deepcopy(RING_CHAPTERS), "week": int(_now_s()) + 4 * 86400,
            "chests": [10, 20, 30, 40, 50],
            "itemIcons": {"5001": "img/fazenda/prod/milho.png", "5002": "img/fazenda/prod/racao.png"},
            "itemNames": {"5001": "Semente Rara", "5002": "Ração Especial"},
            "taskNo": task, "task": {k: v for k, v in RING_TASKS[task % len(RING_TASKS)].items() if k != "text"},
            "text": RING_TASKS[task % len(RING_TASKS)]["text"], "prog": 0, "freeSkips": 2, "skips": 0,
            "reward": _ring_reward(r),
            "chestRewards": {str(g): {"items": _ring_reward(g - 1)["items"]} for g in (10, 20, 30, 40, 50)}}


# The farm's clock: the wall's, or a multiple of its pace from the moment
# "farm-clock" set it. Every time of the farm (growth, orders, the ring's
# week, the history) reads it, so that they keep in step with one another.
_CLOCK = {"rate": 1.0, "wall": 0.0, "at": 0.0}


def _now_s():
    if _CLOCK["rate"] == 1.0:
        return time.time()
    return _CLOCK["at"] + (time.time() - _CLOCK["wall"]) * _CLOCK["rate"]


def _now_ms():
    return int(_now_s() * 1000)


def _farm():
    now = _now_ms()
    plots = []
    for i in range(18):
        if i < 8:
            plots.append({"open": True})
        else:
            plots.append({"open": False, "lv": 2 + (i - 8) // 3, "cost": 100 * (i - 6)})
    plots[1].update({"crop": "tomate", "at": now - 600000, "ready": now + 1200000})
    plots[2].update({"crop": "tomate", "at": now - 1800000, "ready": now - 1000})
    plots[3].update({"straw": True})
    plots[4].update({"crop": "abobora", "at": now - 100000, "ready": now + 3500000, "dry": True})
    plots[5].update({"crop": "tomate", "at": now - 100000, "ready": now + 1700000, "pests": ["erva"]})
    return {
        "name": "Heroi",
        "plots": plots,
        "animals": [{"k": "galinha", "pen": 0, "at": now - 2000, "ready": now + 600000},
                    {"k": "galinha", "pen": 0},
                    {"k": "vaca", "pen": 1, "at": now - 9000, "ready": now - 1000}],
        "pens": [{"t": "galinheiro", "cap": 2}, {"t": "curral", "cap": 2}, {"t": ""}, {"t": ""}],
        "penDefs": datacopy.deepcopy(PEN_DEFS),
        "animalDefs": datacopy.deepcopy(ANIMAL_DEFS),
        "seeds": {"tomate": 2},
        "seedTiers": [{"lv": 0, "name": "Sementes Comuns"}, {"lv": 4, "name": "Sementes Raras"}],
        "crops": datacopy.deepcopy(CROPS),
        "goods": datacopy.deepcopy(GOODS),
        "store": {"trigo": 1, "ovo": 2},
        "orders": datacopy.deepcopy(_ORDER) + [{"at": int(now / 1000) + 600}],
        "anel": _ring(),
        "feira": {"list": [{"k": "milho", "qty": 5, "price": 6, "id": 9007199254740993, "seller": "Lia",
                            "left": 7200}],
                  "mine": [], "max": 6, "tax": 5, "hours": 48, "range": {}, "next": 5001},
        "stats": {"delivered": 0, "harvests": 0},
        "log": [],
        "level": 3,
        "xp": 40,
        "xpNeed": 100,
        "coins": 500,
        "prata": 20,
        "penCapMax": 4,
    }


def _festival():
    return {
        "active": True, "pontos": 250, "pos": 0, "fruits": 3, "seeds": 2, "growing": 1, "ready": 0,
        "perFruit": 10, "petBonus": 15, "waterDay": 3, "waterLeft": 3, "waterPoints": 5, "watered": [],
        "neighbors": [{"cid": 950, "nome": "Lia", "pontos": 320}, {"cid": 951, "nome": "Davi", "pontos": 90},
                      {"cid": 952, "nome": "Rurik", "pontos": 40}],
        "milestones": [{"pts": 100, "claimed": False, "reward": {"prata": 1500}},
                       {"pts": 500, "claimed": False,
                        "reward": {"prata": 2000000, "items": [{"icon": "", "n": 2, "name": "Semente Dourada"}]}}],
        "topRewards": [{"reward": {"prata": 50000, "title": "Rei da Colheita"}}],
        "top": [{"pos": 1, "nome": "Lia", "extra": "Orvel", "pontos": 320},
                {"pos": 2, "nome": "Heroi", "extra": "Orvel", "pontos": 250, "me": True}],
        "chest": True, "chestSeeds": 2, "seedDay": 5, "seedToday": 1,
    }


def _expedition():
    return {
        "slots": [None, {"destName": "Bosque Antigo", "gradeName": "Boa", "icon": "", "h": 4, "left": 3600,
                         "pets": [{"icon": ""}]}, None],
        "dests": [{"k": "bosque", "name": "Bosque Antigo", "icon": "", "lv": 10, "types": [3, 1],
                   "typeNames": ["Plantas", "Humanos"], "loot": ["Prata", "sementes", "Prata"]},
                  {"k": "caverna", "name": "Caverna", "icon": "", "lv": 30, "types": [4],
                   "typeNames": ["Máquinas"], "loot": ["cartas de monstro"]}],
        "pets": [{"id": 801, "name": "Brotinho", "icon": "", "lv": 20, "cls": 3},
                 {"id": 802, "name": "Faísca", "icon": "", "lv": 25, "cls": 4},
                 {"id": 803, "name": "Tufão", "icon": "", "lv": 12, "cls": 1, "busy": True}],
        "maxPets": 3,
        "log": [],
    }


def _fresh():
    return {"farms": {}, "calls": [], "festivals": {}, "expeditions": {}}


def register(router, state):
    with state.lock:
        state.farm = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def farm(cid):
        return state.farm["farms"].setdefault(cid, _farm())

    def doc(f, **extra):
        out = datacopy.deepcopy(f)
        ring = out.get("anel")
        if isinstance(ring, dict) and "week" in ring:
            ring["left"] = max(0, ring.pop("week") - int(_now_s()))
            ring.pop("taskNo", None)
            ring["skipCost"] = 0 if ring.get("skips", 0) < ring.get("freeSkips", 2) else RING_SKIP_COST
        task = ring.get("task") if isinstance(ring, dict) else None
        if isinstance(task, dict) and task.get("t") == "give":
            ring["prog"] = f["store"].get(task.get("k"), 0)
        if isinstance(out.get("feira"), dict):
            out["feira"].pop("next", None)  # the service's own counter, not part of the document
        out["now"] = _now_ms()
        out.update(extra)
        return out

    def index(args, key):
        v = args.get(key)
        return v if isinstance(v, int) and not isinstance(v, bool) else None

    def add(store, key, n):
        store[key] = store.get(key, 0) + n
        if store[key] <= 0:
            del store[key]

    def log(f, text):
        f["log"].insert(0, {"t": int(_now_s()), "m": text})
        del f["log"][30:]

    def ring_count(f, kind, key=None, n=1):
        """An act the current ring task names counts toward it."""
        ring = f.get("anel")
        if not isinstance(ring, dict) or ring.get("fin") or "task" not in ring:
            return
        task = ring["task"]
        if task.get("t") == kind and (not task.get("k") or key is None or task.get("k") == key):
            ring["prog"] = min(ring.get("prog", 0) + n, task.get("n", 1))

    def ring_act(f, kind):
        ring = f.get("anel")
        if not isinstance(ring, dict) or "task" not in ring:
            return refuse(f, "O Fazendeiro não tem anel para você.")
        if ring.get("fin"):
            return refuse(f, "Você completou os 50 anéis da semana!")
        r, task_no = ring.get("r", 0), ring.get("taskNo", 0)
        if kind == "anelSkip":
            if ring.get("skips", 0) >= ring.get("freeSkips", 2):
                if f["coins"] < RING_SKIP_COST:
                    return refuse(f, "Moedas da Roça insuficientes.")
                f["coins"] -= RING_SKIP_COST
            skips = ring.get("skips", 0) + 1
            week = ring.get("week")
            ring.clear()
            ring.update(_ring(r, task_no + 1))
            ring.update({"skips": skips, "week": week})
            log(f, "Anel %d: tarefa trocada" % (r + 1))
            return doc(f, msg="Tarefa trocada.")
        task = ring["task"]
        prog = f["store"].get(task.get("k"), 0) if task.get("t") == "give" else ring.get("prog", 0)
        if prog < task.get("n", 1):
            return refuse(f, "A tarefa do anel ainda não terminou.")
        if task.get("t") == "give":
            add(f["store"], task["k"], -task["n"])
        reward = ring["reward"]
        f["coins"] += reward["coins"]
        f["xp"] += reward["xp"]
        f["prata"] += reward["prata"]
        skips, week = ring.get("skips", 0), ring.get("week")
        ring.clear()
        ring.update(_ring(r + 1, task_no + 1))
        ring.update({"skips": skips, "week": week})
        if r + 1 >= ring["total"]:
            ring["fin"] = True
        log(f, "Anel %d concluído: +%d Moedas da Roça" % (r + 1, reward["coins"]))
        return doc(f, msg="Anel %d concluído! +%d Moedas da Roça." % (r + 1, reward["coins"]))

    def refuse(f, msg):
        return doc(f, msg=msg, ok=False)

    def fair_doc(f, msg=None, ok=True):
        out = doc(f)
        if msg is not None:
            out["msg"] = msg
        if not ok:
            out["ok"] = False
        return out

    def fair_act(f, kind, a):
        fair = f["feira"]
        if kind == "feiraList":
            k, n, price = a.get("k"), index(a, "n"), index(a, "price")
            sell = f["goods"].get(k, {}).get("sell", 1) if isinstance(k, str) else 1
            if n is None or n < 1 or f["store"].get(k, 0) < n:
                return fair_doc(f, "Quantidade inválida.", ok=False)
            if price is None or not max(sell, 1) <= price <= max(10 * sell, 10):
                return fair_doc(f, "Preço fora do permitido.", ok=False)
            if len(fair["mine"]) >= fair["max"]:
                return fair_doc(f, "Limite de anúncios.", ok=False)
            add(f["store"], k, -n)
            fair["mine"].append({"k": k, "qty": n, "price": price, "id": fair["next"],
                                 "left": fair["hours"] * 3600})
            fair["next"] += 1
            ring_count(f, "feiraList", k)
            return fair_doc(f, "Anunciado na Feira.")
        if kind == "feiraCancel":
            hit = [e for e in fair["mine"] if e["id"] == a.get("id")]
            if not hit:
                return fair_doc(f, "Anúncio não encontrado.", ok=False)
            fair["mine"].remove(hit[0])
            add(f["store"], hit[0]["k"], hit[0]["qty"])
            return fair_doc(f, "Anúncio cancelado.")
        if kind == "feiraBuy":
            hit = [e for e in fair["list"] if e["id"] == a.get("id")]
            if not hit:
                return fair_doc(f, "Anúncio não encontrado.", ok=False)
            cost = hit[0]["qty"] * hit[0]["price"]
            if f["coins"] < cost:
                return fair_doc(f, "Moedas da Roça insuficientes.", ok=False)
            f["coins"] -= cost
            fair["list"].remove(hit[0])
            add(f["store"], hit[0]["k"], hit[0]["qty"])
            return fair_doc(f, "Comprou na Feira.")
        return fair_doc(f)

    def plot_of(f, args):
        i = index(args, "i")
        return f["plots"][i] if i is not None and 0 <= i < len(f["plots"]) else None

    def act(f, a):
        kind = a.get("act")
        now = _now_ms()
        if kind == "buySeed":
            crop, n = a.get("crop"), a.get("n")
            if crop not in f["crops"] or n not in (1, 10):
                return refuse(f, "Semente desconhecida.")
            cost = f["crops"][crop]["seed"] * n
            if f["coins"] < cost:
                return refuse(f, "Moedas da Roça insuficientes.")
            f["coins"] -= cost
            add(f["seeds"], crop, n)
            ring_count(f, "buySeed", crop, n)
            return doc(f, msg="Você comprou %d semente(s) de %s." % (n, f["crops"][crop]["name"]))
        if kind == "plant":
            p, crop = plot_of(f, a), a.get("crop")
            if p is None or not p.get("open") or p.get("crop") or p.get("straw"):
                return refuse(f, "Este canteiro não pode ser plantado.")
            if crop not in f["crops"] or f["seeds"].get(crop, 0) <= 0:
                return refuse(f, "Você não tem sementes.")
            add(f["seeds"], crop, -1)
            p.update({"crop": crop, "at": now, "ready": now + int(f["crops"][crop]["min"] * 60000)})
            ring_count(f, "plant", crop)
            return doc(f, msg="Plantado: %s." % f["crops"][crop]["name"])
        if kind == "harvest":
            p = plot_of(f, a)
            if p is None or not p.get("crop") or p.get("ready", 0) > now:
                return refuse(f, "Ainda não está pronto.")
            p_crop = p["crop"]
            crop = f["crops"].get(p_crop, {})
            n = crop.get("yield", 1)
            add(f["store"], p["crop"], n)
            f["xp"] += crop.get("xp", 0)
            f["stats"]["harvests"] += 1
            name = crop.get("name", p["crop"])
            for k in ("crop", "at", "ready", "dry", "wet", "pests"):
                p.pop(k, None)
            log(f, "Colheu %d %s" % (n, name))
            ring_count(f, "harvest", p_crop, n)
            # A harvest counts for the quests that ask for one (routes_npcdialog.py).
            owner = next((c for c, v in state.farm["farms"].items() if v is f), None)
            if hasattr(state, "quest_count") and owner is not None:
                state.quest_count(owner, "harvest", 1)
            return doc(f, msg="Você colheu %d %s." % (n, name))
        if kind in ("water", "care", "clear"):
            p = plot_of(f, a)
            if p is None:
                return refuse(f, "Canteiro inválido.")
            if kind == "water":
                p.pop("dry", None)
                p["wet"] = True
                p["pests"] = [x for x in p.get("pests", []) if x != "seca"]
            elif kind == "care":
                p["pests"] = []
            else:
                p.pop("straw", None)
            ring_count(f, kind)
            return doc(f, msg={"water": "Regado!", "care": "Canteiro cuidado!", "clear": "Palha removida!"}[kind])
        if kind in ("collect", "feed"):
            i = index(a, "i")
            if i is None or not 0 <= i < len(f["animals"]):
                return refuse(f, "Mascote inválido.")
            an = f["animals"][i]
            d = f["animalDefs"].get(an["k"], {})
            if kind == "feed":
                if f["store"].get(d.get("food"), 0) < d.get("eat", 1):
                    return refuse(f, "Falta comida no Armazém.")
                add(f["store"], d["food"], -d.get("eat", 1))
                an.update({"at": now, "ready": now + 4000})
                ring_count(f, "feed")
                return doc(f, msg="%s alimentado." % d.get("name", an["k"]))
            if "ready" not in an or an["ready"] > now:
                return refuse(f, "Ainda produzindo.")
            add(f["store"], d.get("prod", "ovo"), d.get("yield", 1))
            an.pop("ready", None)
            an.pop("at", None)
            ring_count(f, "collect")
            return doc(f, msg="Você colheu %d %s." % (d.get("yield", 1), GOODS.get(d.get("prod"), {}).get("name", "")))
        if kind == "buyPlot":
            p = plot_of(f, a)
            if p is None or p.get("open"):
                return refuse(f, "Canteiro inválido.")
            if f["level"] < p.get("lv", 0) or f["coins"] < p.get("cost", 0):
                return refuse(f, "Nível ou moedas insuficientes.")
            f["coins"] -= p.get("cost", 0)
            p.clear()
            p["open"] = True
            return doc(f, msg="Canteiro aberto!")
        if kind == "buyPen":
            slot, t = index(a, "slot"), a.get("t")
            if slot is None or not 0 <= slot < len(f["pens"]) or f["pens"][slot].get("t") or t not in f["penDefs"]:
                return refuse(f, "Espaço inválido.")
            f["coins"] -= f["penDefs"][t]["price"]
            f["pens"][slot] = {"t": t, "cap": 2}
            return doc(f, msg="Cercado construído!")
        if kind == "upgradePen":
            slot = index(a, "slot")
            if slot is None or not 0 <= slot < len(f["pens"]) or not f["pens"][slot].get("t"):
                return refuse(f, "Cercado inválido.")
            if f["pens"][slot].get("cap", 2) >= f["penCapMax"]:
                return refuse(f, "Cercado no tamanho máximo.")
            f["pens"][slot]["cap"] = f["pens"][slot].get("cap", 2) + 1
            return doc(f, msg="+1 vaga no cercado.")
        if kind == "buyAnimal":
            slot = index(a, "slot")
            if slot is None or not 0 <= slot < len(f["pens"]) or not f["pens"][slot].get("t"):
                return refuse(f, "Cercado inválido.")
            k = f["penDefs"][f["pens"][slot]["t"]]["animal"]
            f["coins"] -= f["animalDefs"][k]["price"]
            f["animals"].append({"k": k, "pen": slot})
            return doc(f, msg="Novo mascote!")
        if kind in ("sell", "toBag"):
            k = a.get("k")
            have = f["store"].get(k, 0)
            n = a.get("n") if isinstance(a.get("n"), int) else have
            n = min(n, have)
            if n <= 0:
                return refuse(f, "Nada para vender.")
            add(f["store"], k, -n)
            if kind == "toBag":
                return doc(f, msg="Enviado para a mochila.")
            gain = n * f["goods"].get(k, {}).get("sell", 1)
            f["coins"] += gain
            ring_count(f, "sell", k, n)
            return doc(f, msg="Vendeu %d %s por %d moedas." % (n, f["goods"].get(k, {}).get("name", k), gain))
        if kind in ("deliver", "skipOrder"):
            i = index(a, "i")
            if i is None or not 0 <= i < len(f["orders"]) or "items" not in f["orders"][i]:
                return refuse(f, "Pedido inválido.")
            o = f["orders"][i]
            if kind == "deliver":
                if any(f["store"].get(it["k"], 0) < it["n"] for it in o["items"]):
                    return refuse(f, "Faltam itens no Armazém.")
                for it in o["items"]:
                    add(f["store"], it["k"], -it["n"])
                f["coins"] += o["coins"]
                f["prata"] += o["prata"]
                f["xp"] += o["xp"]
                f["stats"]["delivered"] += 1
                ring_count(f, "deliver")
            f["orders"][i] = {"at": int(_now_s()) + 300}
            return doc(f, msg="Pedido entregue!" if kind == "deliver" else "Pedido trocado.")
        if kind in ("anelClaim", "anelSkip"):
            return ring_act(f, kind)
        if kind in ("harvestAll", "tendAll", "feedAll"):
            return doc(f, msg="Feito.")
        if kind in ("feira", "feiraList", "feiraCancel", "feiraBuy"):
            return fair_act(f, kind, a)
        return {"msg": "Ação desconhecida."}

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.farm["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                return {"ok": True, "result": fn(farm(cid), args)}
        state.rpc_methods[method] = handler

    _farm_before = set(state.rpc_methods)
    answer("getFazenda", lambda f, args: doc(f))

    def fazenda_act(f, args):
        a = args[0] if isinstance(args, list) and args and isinstance(args[0], dict) else None
        return act(f, a) if a is not None else {"msg": "Ação inválida."}

    answer("fazendaAct", fazenda_act)
    # The farm's Prata is the purse's (account.py).
    account.tie(state, account.methods_since(state, _farm_before), farm, {"prata": "money"})

    def festival_of(cid):
        return state.farm["festivals"].setdefault(cid, _festival())

    def festival_act(f, args):
        fest = festival_of(f.get("_cid"))
        a = args[0] if isinstance(args, list) and args and isinstance(args[0], dict) else {}
        kind = a.get("act")
        out = datacopy.deepcopy(fest)
        if kind == "info":
            return out
        if kind == "deliver":
            if fest["fruits"] <= 0:
                return dict(out, msg="Você não tem frutos dourados.", ok=False)
            gain = int(fest["perFruit"] * fest["fruits"] * (fest["petBonus"] / 100 + 1) + 0.5)
            fest["pontos"] += gain
            msg = "Você entregou %d frutos: +%d pontos." % (fest["fruits"], gain)
            fest["fruits"] = 0
        elif kind == "chest":
            if not fest["chest"]:
                return dict(out, msg="O baú de hoje já foi aberto.", ok=False)
            fest["chest"] = False
            fest["seeds"] += fest["chestSeeds"]
            msg = "+%d sementes douradas!" % fest["chestSeeds"]
        elif kind == "claim":
            m = next((m for m in fest["milestones"] if m["pts"] == a.get("m")), None)
            if m is None or m["claimed"] or m["pts"] > fest["pontos"]:
                return dict(out, msg="Este baú ainda não pode ser aberto.", ok=False)
            m["claimed"] = True
            msg = "Baú de %d pontos aberto!" % m["pts"]
        elif kind == "water":
            n = next((n for n in fest["neighbors"] if n["cid"] == a.get("cid")), None)
            if n is None or n["cid"] in fest["watered"] or fest["waterLeft"] <= 0:
                return dict(out, msg="Não dá para regar esta roça agora.", ok=False)
            fest["watered"].append(n["cid"])
            fest["waterLeft"] -= 1
            fest["pontos"] += fest["waterPoints"]
            n["pontos"] += fest["waterPoints"]
            msg = "Você regou a roça de %s!" % n["nome"]
        else:
            return {"msg": "Ação desconhecida."}
        return dict(datacopy.deepcopy(fest), msg=msg)

    def festival_handler(sess, args):
        with state.lock:
            cid = sess.get("char")
            state.farm["calls"].append({"cid": cid, "method": "festivalColheita", "args": datacopy.deepcopy(args)})
            return {"ok": True, "result": festival_act({"_cid": cid}, args)}

    state.rpc_methods["festivalColheita"] = festival_handler

    def expedition_act(cid, args):
        e = state.farm["expeditions"].setdefault(cid, _expedition())
        a = args[0] if isinstance(args, list) and args and isinstance(args[0], dict) else {}
        kind = a.get("act")
        slot = a.get("slot")
        ok_slot = isinstance(slot, int) and not isinstance(slot, bool) and 0 <= slot < len(e["slots"])
        if kind == "info":
            return datacopy.deepcopy(e)
        if kind == "send":
            dest = next((d for d in e["dests"] if d["k"] == a.get("dest")), None)
            ids = a.get("pets") if isinstance(a.get("pets"), list) else []
            if not ok_slot or e["slots"][slot] is not None or dest is None or not ids or a.get("h") not in (1, 4, 8):
                return dict(datacopy.deepcopy(e), msg="Expedição inválida.", ok=False)
            e["slots"][slot] = {"destName": dest["name"], "gradeName": "Boa", "icon": "", "h": a["h"],
                                "left": a["h"] * 3600, "pets": [{"icon": ""} for _ in ids]}
            for p in e["pets"]:
                if p["id"] in ids:
                    p["busy"] = True
            msg = "Os mascotes partiram para %s!" % dest["name"]
        elif kind in ("claim", "cancel"):
            if not ok_slot or e["slots"][slot] is None:
                return dict(datacopy.deepcopy(e), msg="Vaga vazia.", ok=False)
            if kind == "claim" and e["slots"][slot]["left"] > 0 and not e["slots"][slot].get("ready"):
                return dict(datacopy.deepcopy(e), msg="Os mascotes ainda não voltaram.", ok=False)
            e["log"].append({"dest": e["slots"][slot]["destName"], "grade": "Boa", "story": "Tudo correu bem.",
                             "got": "Prata x500"})
            e["slots"][slot] = None
            msg = "Expedição recolhida!" if kind == "claim" else "Expedição cancelada."
        elif kind == "claimall":
            msg = "Nada para recolher."
        else:
            return {"msg": "Ação desconhecida."}
        return dict(datacopy.deepcopy(e), msg=msg)

    def expedition_handler(sess, args):
        with state.lock:
            cid = sess.get("char")
            state.farm["calls"].append({"cid": cid, "method": "expedicaoMascote", "args": datacopy.deepcopy(args)})
            return {"ok": True, "result": expedition_act(cid, args)}

    state.rpc_methods["expedicaoMascote"] = expedition_handler

    def c_set(st, cmd):
        with st.lock:
            f = farm(cmd.get("cid", 101))
            if isinstance(cmd.get("farm"), dict):
                f.update(datacopy.deepcopy(cmd["farm"]))
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.farm["calls"]),
                    "farms": {str(cid): {"coins": f["coins"], "store": datacopy.deepcopy(f["store"]),
                                         "plots": datacopy.deepcopy(f["plots"])}
                              for cid, f in st.farm["farms"].items()}}

    def c_reset(st, cmd):
        with st.lock:
            st.farm = _fresh()
        return {"ok": True}

    def c_festival(st, cmd):
        with st.lock:
            fest = st.farm["festivals"].setdefault(cmd.get("cid", 101), _festival())
            if isinstance(cmd.get("festival"), dict):
                fest.update(datacopy.deepcopy(cmd["festival"]))
        return {"ok": True}

    def c_clock(st, cmd):
        rate = cmd.get("rate")
        if isinstance(rate, bool) or not isinstance(rate, (int, float)) or not 1 <= rate <= 64:
            return {"ok": False, "error": "rate: a number from 1 to 64"}
        with st.lock:
            _CLOCK.update({"at": _now_s(), "wall": time.time(), "rate": float(rate)})
        return {"ok": True}

    router.add_control("farm-clock", c_clock)
    router.add_control("festival-set", c_festival)
    router.add_control("farm-set", c_set)
    router.add_control("farm-log", c_log)
    router.add_control("farm-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
