"""The minigames of the fake service: the monster card game with a small
rule set of its own, and the card-game NPC of map 1001.

Remote call (POST /api/rpc; each is recorded, see "minigames-log"):
    "cartasMonstros" [{"act": ..., "map"?: album map id, ...}]
        -> the character's whole card state (below) with "msg" and "ok"
    acts:
        "info"      the state; "map" picks the album shown in detail (else the first)
        "album"     claims the reward of a complete, unclaimed album
        "craft"     "id": a missing card of the album, for its rarity's dust cost
        "dust"      every copy beyond the first becomes dust (2 a copy)
        "toggle"    "id": an owned card into the deck (5 at most) or out of it
        "autodeck"  the five strongest owned cards
        "duel"      "opp": a tavern key (t1, t2, t3) or "pvp"; needs a full deck
        "play"      "idx": the card at that place of the hand plays a round
        "leave"     gives up a running duel (a loss) or leaves a finished one
    A refused act answers the state with "ok": false and its reason in "msg".

The rules the service applies (the client only shows them): strength is
ATQ + DEF/2, +3 when the card's race beats the other's (BES > PLA > MEC >
BES, DEM > HUM > DRA > DEM), +1 always for a leader (LÍD); a duel is the
best of 5 rounds, first to 3; the opponent plays its cards in order and
announces the race of the next one. Tavern wins pay the opponent's silver
and dust; player duels move the points by +20 / -10 (a win pays 40.000 silver
and 3 dust). An album's prize and every silver won go into the purse of
account.py.

The state: "albums" (per map: "map", "name", "icon", "lv", "have", "total",
"claimed"), "album" (the one in detail with "cards" and "reward"),
"craftCost", "po", "dupes", "dupeDust", "own", "deck", "deckSize", "duel",
"opponents", "rating", "w", "l", "npcWins", "npcWinsMax", "pvpWins",
"pvpWinsMax", "top", "drops", "dropsMax", "albumsDone".

The card-game NPC (9920) joins the NPCs of map 1001 only after
{"op": "minigames-on"}, so the other tests' maps stay as they were.

The mysterious merchant's roulette (each call recorded in the same log):
    "roletaFree"    [null, npcId]            the day's free prize: true with an
                                             "onSystemSay" naming it; the second
                                             time false with the refusal's text
    "roletaOpen"    [null, npcId, {"bagCurrency": {"gold", "silver"}}]
    "roletaPetOpen" the same, the pet ring  -> true, "onRoletaOpen" [state]
    "roletaSpin"    [null, npcId, {"paid": 0 | 1}]
                    the free spin once, or a paid one while the gold lasts:
                    true, "onRoletaResult" [state] whose "centerIdx" is the
                    service's pick (the "spins" list of "roleta-set", in
                    turn); otherwise false and an "onSystemSay" refusal
    "roletaClaim"   [null, npcId, {"next": 1}?]  -> true, "onRoletaClaimed";
                    on a star ring with "next" and keys left, the next key's
                    "onRoletaOpen" in the same envelope
    "roletaClose"   [null, npcId]            -> true
    The pushes ride in the reply's envelope. A state: "kind", "npcId",
    "ring" (12 prizes: "tid", "name", "eff", "tier", "tierClass",
    "iconCode", "kind"), "centerIdx", "freeSpin", "extraAvailable",
    "extraCost", "gold".

The maze's chest (each call recorded in the same log):
    "getMazePreData" [null]  -> {"preData": {"level", "tierExp", "tierGoldBind",
                                "refreshNumFree", "cost", "enterNumRemain",
                                "requiredLevel", "active"}}
    "refreshMaze"    [null]  a free upgrade while any is left, else one for
                             the "cost" (5) in gold of the purse of account.py;
                             the tier rises by one, except on the upgrades
                             "maze-set" {"fails"} names (1 the first)
                             -> {"preData": ...} (a purse short of the gold:
                             nothing changes and the refusal comes as
                             "onSystemSay")
    "enterMaze"      [null]  true while entries are left (one is used, the
                             maze becomes active), else false

The maze run (each call recorded in the same log; the run starts at room 0
with 30 actions, 1 jump and 1 recovery when "enterMaze" succeeds):
    "getMazeData"       [null]  -> the run state: "actNum", "skipNum",
                                   "recoverNum", "currentIndex", visited
                                   flags "0".."53", "mazeBuffInfo"
    "mazeMove"          [null, {"index": n}]  a neighbour of the current room
                                   while actions are left: the player moves
                                   there (one action used) -> the run state;
                                   a room "maze-run" {"events"} names pushes
                                   its event ({"name", "args"}) in the envelope
    "mazeBuySkipNum"    [null]  one jump more -> the run state
    "mazeBuyRecoverNum" [null]  one recovery more -> the run state
    "mazeLeave"         [null]  true, and the push "leaveMaze" in the envelope;
                                   the maze is no longer active

The maze's events (each call recorded in the same log). A room's event
({"name", "args"?, "then"?}) is pushed by the step onto it; the quiz, shop
and lottery pushes get the service's own data when "args" is left out, and
"then" is pushed by the next "mazeConfirm":
    "mazeConfirm"        [null]  -> the run state (and the waiting "then")
    "mazeSkip"           [null]  one jump used -> the run state; false without one
    "answerMazeQuestion" [null, {"answer": "A".."D"}]  -> {"answerNum", "totalNum",
                                   "rightNum", "correct"}; a wrong one costs an action
    "getMazeShopItem"    [null]  -> {"item1", "item2"} offers
    "buyMazeShopItem"    [null, {"sid", "index"}]  -> the bought slot (1 or 2),
                                   refused for a wrong sid or a slot bought before
    "mazeShopCancel"     [null]  -> true
    "mazeDrop"           [null, {"index": slot}]  -> {"index"}, refused past
                                   "maxDrop" (2) or for a slot discarded before
    "getMazeLottery"     [null]  -> {"index"}: the last card not discarded

The merchant NPC (7301, "Comerciante Misterioso") joins map 1001 after
{"op": "roleta-on"}.

Control ops (POST /__control):
    {"op": "minigames-on"}                          adds NPC 9920 to map 1001's next entry
    {"op": "minigames-set", "cid"?: 101, "data": {...}}  laid over the character's card state
    {"op": "minigames-log"}                         {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "minigames-reset"}                       back to the start, off
    {"op": "roleta-on"}                             adds the merchant to map 1001's next entry
    {"op": "roleta-set", "cid"?: 101, "spins"?: [7, 2], "gold"?: 1234}
    {"op": "roleta-star", "cid"?: 101, "keys": 3}   pushes a star-key ring to the character
    {"op": "maze-set", "cid"?: 101, "preData"?: {...}, "fails"?: [1]}
    {"op": "maze-run", "cid"?: 101, "run"?: {...}, "events"?: {"7": {"name", "args"}}}
                                                    laid over the run state; events by room
"""

import account
import datacopy
import sys
import zlib

import sessions

from routes_content import make_png

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response

# The maze's quiz (the right letter stays with the service), shop offer and
# lottery.
QUIZ = [
    {"t": "Qual é a cor do cofre mais valioso?", "a": "Branco", "b": "Verde", "c": "Roxo", "d": "Laranja",
     "right": "D"},
    {"t": "Quantas casas tem o Arranjo louco?", "a": "54", "b": "36", "c": "48", "d": "60", "right": "A"},
]
SHOP = {"item1": {"itemId": 30101, "sid": 71, "name": "Poção de crescimento", "n": 3, "icon": "3130010000001",
                  "goldBefore": 12000, "goldAfter": 6000},
        "item2": {"itemId": 30102, "sid": 72, "name": "Jade de Honra", "n": 1, "icon": "3130010000002",
                  "goldBefore": 800, "goldAfter": 400}}
LOTTERY = {"items": {"1": {"icon": "3130010000001", "n": 2, "name": "Poção de crescimento"},
                     "2": {"icon": "3130010000002", "n": 1, "name": "Jade de Honra"},
                     "3": {"icon": "3130010000003", "n": 5, "name": "Pedra de evolução"},
                     "4": {"icon": "3130010000004", "n": 1, "name": "Presente de Metal Raro"},
                     "5": {"icon": "3130010000005", "n": 10, "name": "Moeda do Arranjo"}},
           "cost": {"1": 5000, "2": 10000}, "maxDrop": 2}

CARD_NPC = {"9920": {"nid": 9920, "name": "Taverneiro das Cartas", "resCode": "2060090000001", "x": 700,
                     "y": 430, "posDir": 2, "npcType": 1}}

# id, name, icon, rarity, race, attack, defence
CARDS = {
    1001: [(11, "Slime Verde", "4070200180001", 1, 3, 6, 6), (12, "Lobo Cinzento", "4070200180002", 1, 2, 8, 4),
           (13, "Goblin Ladrão", "4070200180003", 1, 1, 7, 4), (14, "Boneco de Lata", "4070200180005", 2, 4, 9, 10),
           (15, "Rei da Floresta", "4070200180004", 3, 7, 14, 12)],
    1002: [(21, "Morcego", "4070200180002", 1, 2, 7, 3), (22, "Diabrete", "4070200180003", 1, 5, 9, 4),
           (23, "Dragãozinho", "4070200180005", 2, 6, 11, 8), (24, "Cogumelo", "4070200180001", 1, 3, 5, 9),
           (25, "Golem", "4070200180004", 2, 4, 8, 14), (26, "Senhor das Trevas", "4070200180003", 3, 5, 16, 12)],
}
ALBUMS = [
    {"map": 1001, "name": "Floresta Verde", "icon": "4070200180001", "lv": 10,
     "reward": {"prata": 50000, "items": [{"name": "Baú de Cartas", "n": 1}]}},
    {"map": 1002, "name": "Caverna Sombria", "icon": "4070200180002", "lv": 25,
     "reward": {"prata": 0, "items": [{"name": "Poção Azul", "n": 3}, {"name": "Pó Estelar", "n": 2}]}},
]
FIRST_OWN = {11: 3, 12: 1, 13: 2, 14: 1, 21: 1, 22: 2, 24: 1}
OPPONENTS = [
    {"k": "t1", "name": "Aprendiz Tito", "text": "Joga só cartas fracas da floresta.", "icon": "4070200180001",
     "reward": {"prata": 20000, "items": []}, "dust": 2, "first": True, "cards": [11, 13, 21, 24, 12]},
    {"k": "t2", "name": "Caçadora Lia", "text": "Gosta de feras e de vantagem de tipo.", "icon": "4070200180002",
     "reward": {"prata": 30000, "items": [{"name": "Poção Azul", "n": 1}]}, "dust": 3, "first": False,
     "cards": [12, 21, 14, 22, 23]},
    {"k": "t3", "name": "Mestre Orun", "text": "O campeão da taverna. Cartas épicas.", "icon": "4070200180004",
     "reward": {"prata": 0, "items": []}, "dust": 6, "first": False, "cards": [15, 26, 23, 25, 14]},
]
PVP_DECK = [22, 25, 14, 23, 12]
# The silver of a won player duel (the duel's reward line names it).
PVP_WIN_SILVER = 40000
RACE_NAMES = {1: "Humano", 2: "Besta", 3: "Planta", 4: "Mecânico", 5: "Demônio", 6: "Dragão", 7: "Líder"}
BEATS = {2: 3, 3: 4, 4: 2, 5: 1, 1: 6, 6: 5}
CRAFT_COST = {"1": 10, "2": 25, "3": 60}
DECK_SIZE = 5


def card_of(cid):
    for cards in CARDS.values():
        for c in cards:
            if c[0] == cid:
                return {"id": c[0], "name": c[1], "icon": c[2], "rar": c[3], "cls": c[4], "atk": c[5], "def": c[6]}
    return None


def strength(card, other):
    value = card["atk"] + card["def"] / 2
    if BEATS.get(card["cls"]) == other["cls"]:
        value += 3
    if card["cls"] == 7:
        value += 1
    return value


def _fresh_char():
    return {"own": dict(FIRST_OWN), "deck": [], "po": 30, "claimed": [], "rating": 1000, "w": 0, "l": 0,
            "npcWins": 0, "pvpWins": 0, "duel": None, "drops": 3}


def _fresh():
    return {"on": False, "chars": {}, "calls": [], "roletaOn": False, "roleta": {}, "maze": {}, "fortune": {}}


MERCHANT_NPC = {"7301": {"nid": 7301, "name": "Comerciante Misterioso", "resCode": "2060090000001",
                         "iconCode": "2060090000001", "x": 640, "y": 410, "posDir": 2, "npcType": 1}}

BOOK_CLASSES = ["basico", "medio", "avancado", "laranja"]
BOOK_TIERS = {"basico": "Básico", "medio": "Médio", "avancado": "Avançado", "laranja": "Lendário"}
BOOK_EFFECTS = ["Ataque", "Defesa", "Vida", "Agilidade", "Crítico", "Esquiva"]
STAR_VALUES = [50, 80, 100, 120, 500, 150, 180, 1000, 200, 2000, 100, 5000]


def roleta_ring(kind):
    ring = []
    for k in range(12):
        if kind == "star":
            v = STAR_VALUES[k]
            ring.append({"tid": v, "name": "%d Pedra das estrelas" % v, "eff": "", "kind": "star",
                         "tier": "Comum" if v < 500 else "Media" if v < 2000 else "Rara",
                         "tierClass": "basico" if v < 500 else "medio" if v < 2000 else "avancado",
                         "iconCode": "40302001000%02d" % (10 + k)})
        elif kind == "pet":
            ring.append({"tid": 5000 + k, "name": "Mascote %d" % (k + 1), "eff": "", "kind": "pet",
                         "tier": "Laranja" if k % 4 == 3 else "Verde",
                         "tierClass": "laranja" if k % 4 == 3 else "verde", "iconCode": "40302001802%02d" % k})
        else:
            cls = BOOK_CLASSES[k % 4]
            eff = BOOK_EFFECTS[k % len(BOOK_EFFECTS)]
            ring.append({"tid": 3000 + k, "name": "Livro de %s %d" % (eff, k // len(BOOK_EFFECTS) + 1), "eff": eff,
                         "kind": "book", "tier": BOOK_TIERS[cls], "tierClass": cls,
                         "iconCode": "40302001700%02d" % (60 + k)})
    return ring


# ---- the fortune panel's souls ----

SOUL_ICONS = "/assets/ui/adivinhacao/"


def soul_tpl(name, color, prop, level, icon, up=300):
    return {"name": name, "level": level, "color": color, "propType": prop, "upExp": up, "iconCode": icon,
            "desc": "Aumenta o ataque do mascote em %d." % (level * 5), "nextDesc": "Próximo nível: mais ataque."}


def fresh_fortune():
    return {"pmLevel": 1, "soulPnt": 500, "soulExp": 1000, "soulChip": 40, "crystalSid": 1, "tempSouls": {},
            "soulBagData": {"open": 12, "data": {
                "1": {"sid": 901, "exp": 100, "lock": False, "tpl": soul_tpl("Alma do Lobo", 1, 3, 2, "lobo")},
                "2": {"sid": 902, "exp": 0, "lock": True, "tpl": soul_tpl("Alma da Coruja", 2, 4, 1, "coruja")},
                "3": {"sid": 903, "exp": 50, "lock": False,
                      "tpl": soul_tpl("Alma do Dragão Ancestral", 3, 5, 4, "dragao", up=5000)}}},
            "petSouls": {"7003": {"openNum": 5, "openNum2": 0, "data": {
                "1": {"sid": 904, "exp": 0, "lock": False, "tpl": soul_tpl("Alma da Tartaruga", 0, 6, 1, "tartaruga")},
                "2": {"sid": 905, "exp": 0, "lock": False, "tpl": soul_tpl("Alma do Tigre", 1, 3, 1, "tigre")}}}},
            "petSlotLevels": [1, 5, 10, 20, 30, 40, 50, 60],
            "soulExchange": [{"id": 61, "color": 2, "iconCode": "gato", "name": "Alma do Gato", "reqChip": 30,
                              "desc": "Aumenta a agilidade do mascote."},
                             {"id": 62, "color": 4, "iconCode": "leao", "name": "Alma do Leão", "reqChip": 90,
                              "desc": "Aumenta o ataque do mascote."},
                             {"id": 63, "color": 0, "iconCode": "rato", "name": "Alma do Rato", "reqChip": 0,
                              "desc": "Ainda não está à venda."}],
            "bagExpandCost": {"1": 200, "2": 400, "3": 800, "4": 1600, "5": 3200, "6": 6400, "7": 9000, "8": 12000}}


ORB_COST = [4000, 5000, 7000, 9000, 12000]
DRAW_SOULS = [("Alma do Falcão", 2, 8, "falcao"), ("Alma do Sapo", 0, 9, "sapo"), ("Alma da Fênix", 4, 10, "fenix")]

CARD_AWARDS = [("Tudo igual", 72000), ("Straight 5", 45000), ("Four-of-a-Kind", 27000), ("Full house", 15000),
               ("Straight 4", 9000), ("Three-of-a-Kind", 6000), ("TwoPair", 3600), ("OnePair", 1800),
               ("Nenhum", 300)]
CARD_DEAL = [2, 3, 4, 5, 5]
CARD_DRAWS = [6, 1, 3, 2, 4]


def card_hand(values):
    """The hand's row (1-9) by the game's rules."""
    v = sorted(values)
    counts = sorted((v.count(x) for x in set(v)), reverse=True)
    c1, c2, d = counts[0], counts[1] if len(counts) > 1 else 0, len(set(v))
    distinct = sorted(set(v))
    if c1 == 5:
        return 1
    if d == 5 and v[4] - v[0] == 4:
        return 2
    if c1 == 4:
        return 3
    if c1 == 3 and c2 == 2:
        return 4
    if d == 4 and distinct[-1] - distinct[0] == 3:
        return 5
    if c1 == 3:
        return 6
    if c1 == 2 and c2 == 2:
        return 7
    if c1 == 2:
        return 8
    return 9


def fresh_cards():
    return {"now": 0, "max": 5, "changeTime": 0, "flag": False, "draws": 0,
            "awards": {str(k + 1): {"name": n, "point": p} for k, (n, p) in enumerate(CARD_AWARDS)}}


def soul_icon_png(name):
    """A soul picture: a disc of a colour of its own per name; the lock a
    small gold padlock. None for other names."""
    n = 48
    if name.startswith("orb") or name == "btn_mochila":
        # An orb: a disc, bright when lit, grey when dark; the bag button a brown square.
        if name == "btn_mochila":
            return make_png(n, n, [(150, 100, 50, 255) if 6 <= x < 42 and 8 <= y < 44 else (0, 0, 0, 0)
                                   for y in range(n) for x in range(n)])
        colour = (110, 110, 120, 255) if name.endswith("_off") else (120, 230, 255, 255)
        c = (n - 1) / 2.0
        return make_png(n, n, [colour if (x - c) ** 2 + (y - c) ** 2 <= 22 ** 2 else (0, 0, 0, 0)
                               for y in range(n) for x in range(n)])
    if name == "slot_lock":
        return make_png(12, 11, [(230, 190, 70, 255) if y >= 4 or x in (3, 4, 7, 8) else (0, 0, 0, 0)
                                 for y in range(11) for x in range(12)])
    if not name.startswith("almas/"):
        return None
    h = zlib.crc32(name.encode("utf-8"))
    colour = (70 + (h & 0xFF) % 170, 70 + (h >> 8 & 0xFF) % 170, 70 + (h >> 16 & 0xFF) % 170, 255)
    c = (n - 1) / 2.0
    return make_png(n, n, [colour if (x - c) ** 2 + (y - c) ** 2 <= 20 ** 2 else (0, 0, 0, 0)
                           for y in range(n) for x in range(n)])


def register_fortune(router, state):
    """Remote calls (POST /api/rpc; each recorded in the minigames call log):
        "extractCardActivityGetData" [null] -> the fortune state (fresh_fortune's keys)
        "initCardPlayPanel"          [null] -> the card game's state
        "lockSoul"       [null, place]               locks or unlocks a bag soul; push "onLockSoul"
        "transformExp"   [null, place, false]        the bag soul becomes experience; push "onTransformExp"
                         [null, colour 1-3, true]    every unlocked bag soul of quality below the colour;
                                                     push "onTransAllExp"
        "soulLevelUp"    [null, place(, pet)]        one level, paid from the soul's experience, then
                                                     the pool; push "onSoulLevelUp"
        "moveSoul"       [null, from, to, pet or -1] moves (or swaps) a soul between places; push "onMoveSoul"
        "openPetSoulBag" [null, pet]                 the pet's next slot of 9-16 for its price
        "putInToExp"     [null, place, share]        that share of what the soul can take, from the pool
        "preySoul"       [null, orb, k, m]           a soul of the next template onto the first free of the
                                                     14 temporary places, for the orb's crystal (none for m);
                                                     the next orb lights; push "onPreySoulSingle" {"type"}
        "putSoulToBag"   [null, place, false]        the temporary soul into the first free bag place;
                         [null, -1, true]            all of them; push "onPutAllSoulToBag"
        "transformExpInPanel" [null, place, false]   the temporary soul becomes experience;
                         [null, colour 1-3, true]    all below the colour; push "onTransAllExpInPanel"
        "exchangeSoul"   [null, offer id]            the offer's soul into the bag for its fragments:
                                                     {"type": 1}; too few fragments 3; a full bag 2
        "startGame"      [null]                      deals 2, 3, 4, 5, 5 (while rounds are left)
        "changeCard"     [null, m1..m5]              each marked card takes the next of 6, 1, 3, 2, 4
        "getCardAward"   [null]                      the hand's crystal from the award table; the round ends
        "addPlayTime"    [null]                      one more round (up to 10 + 5 x tier), answers the new bound
    A refusal answers ok false with {"message": text}. Pictures:
        GET /assets/ui/adivinhacao/almas/<code>.png  a disc of the code's own colour
        GET /assets/ui/adivinhacao/slot_lock.png     the bag's padlock"""

    def fortune_of(cid):
        return state.minigames["fortune"].setdefault(cid, fresh_fortune())

    def cards_of(cid):
        return state.minigames.setdefault("fortuneCards", {}).setdefault(cid, fresh_cards())

    def card_view(c, f):
        out = {k: datacopy.deepcopy(v) for k, v in c.items() if k != "draws" and k != "hand"}
        if c.get("hand") and not c["flag"]:
            for i, v in enumerate(c["hand"]):
                out["s%d" % (i + 1)] = v
        out["soulPnt"] = f["soulPnt"]
        return out

    def refuse(text):
        return {"ok": False, "result": {"message": text}}

    def done(events=(), result=True):
        return {"ok": True, "result": result, "envelope": {"events": list(events)}}

    def whole(v):
        return v if isinstance(v, int) and not isinstance(v, bool) else None

    def places_of(f, place, pet):
        """(the place's slot map, its key) or (None, None)."""
        if 1 <= place <= 16:
            bag = f["soulBagData"]
            if place > bag.get("open", 16):
                return None, None
            return bag.setdefault("data", {}), str(place)
        rec = f["petSouls"].get(str(pet))
        s = place - 100
        if rec is None or not 1 <= s <= 16:
            return None, None
        if (s <= 8 and s > rec.get("openNum", 0)) or (s > 8 and s > rec.get("openNum2", 0) + 8):
            return None, None
        return rec.setdefault("data", {}), str(s)

    def call(method):
        def answer(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.minigames["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                f = fortune_of(cid)
                a1, a2, a3 = (sessions.nth_arg(args, k) for k in (1, 2, 3))
                if method == "extractCardActivityGetData":
                    return {"ok": True, "result": datacopy.deepcopy(f)}
                c = cards_of(cid)
                if method == "initCardPlayPanel":
                    return {"ok": True, "result": card_view(c, f)}
                if method == "startGame":
                    if c.get("hand") and not c["flag"]:
                        return refuse("A rodada já está aberta.")
                    if c["now"] >= c["max"]:
                        return refuse("Sem tentativas hoje.")
                    c.update({"hand": list(CARD_DEAL), "flag": False, "changeTime": 0})
                    c["now"] += 1
                    out = {"s%d" % (i + 1): v for i, v in enumerate(c["hand"])}
                    out.update({"useTime": c["now"], "changeTime": 0})
                    return {"ok": True, "result": out}
                if method == "changeCard":
                    marks = [sessions.nth_arg(args, k) is True for k in range(1, 6)]
                    if not c.get("hand") or c["flag"] or not any(marks):
                        return refuse("Nenhuma carta para trocar.")
                    for i, m in enumerate(marks):
                        if m:
                            c["hand"][i] = CARD_DRAWS[c["draws"] % len(CARD_DRAWS)]
                            c["draws"] += 1
                    c["changeTime"] += 1
                    out = {"s%d" % (i + 1): v for i, v in enumerate(c["hand"])}
                    out["changeTime"] = c["changeTime"]
                    return {"ok": True, "result": out}
                if method == "getCardAward":
                    if not c.get("hand") or c["flag"]:
                        return refuse("Nenhuma rodada aberta.")
                    name, point = CARD_AWARDS[card_hand(c["hand"]) - 1]
                    f["soulPnt"] += point
                    c.update({"flag": True, "hand": None, "changeTime": 0})
                    return {"ok": True, "result": {"point": point, "awardName": name, "soulPnt": f["soulPnt"]}}
                if method == "addPlayTime":
                    if c["max"] >= 10 + 5 * f["pmLevel"]:
                        return refuse("Limite de tentativas.")
                    c["max"] += 1
                    return {"ok": True, "result": c["max"]}
                bag = f["soulBagData"].setdefault("data", {})
                temps = f.setdefault("tempSouls", {})
                if method == "preySoul":
                    orb = whole(a1) or 1
                    free = [k for k in range(1, 15) if str(k) not in temps]
                    if not free:
                        return done([{"name": "onPreySoulSingle", "args": [{"type": 1}]}])
                    cost = ORB_COST[max(1, min(orb, 5)) - 1]
                    try:
                        crystal = float(f["soulPnt"])
                    except (TypeError, ValueError):
                        crystal = 0
                    if a3 is not True and crystal < cost:
                        return done([{"name": "onPreySoulSingle", "args": [{"type": 2}]}])
                    if a3 is not True:
                        f["soulPnt"] = int(crystal - cost)
                    f["draws"] = f.get("draws", 0) + 1
                    name, color, prop, icon = DRAW_SOULS[(f["draws"] - 1) % len(DRAW_SOULS)]
                    temps[str(free[0])] = {"sid": 950 + f["draws"], "tpl": soul_tpl(name, color, prop, 1, icon)}
                    f["crystalSid"] = orb + 1 if orb < 5 else 0
                    return done([{"name": "onPreySoulSingle", "args": [{"type": 0}]}])
                if method == "exchangeSoul":
                    offer = next((o for o in f.get("soulExchange", []) if isinstance(o, dict)
                                  and o.get("id") == a1), None)
                    if offer is None or offer.get("reqChip", 0) <= 0:
                        return {"ok": False, "result": {"message": "Oferta desconhecida."}}
                    if offer["reqChip"] > f["soulChip"]:
                        return {"ok": True, "result": {"type": 3}}
                    spot = next((k for k in range(1, f["soulBagData"].get("open", 16) + 1) if str(k) not in bag), None)
                    if spot is None:
                        return {"ok": True, "result": {"type": 2}}
                    f["soulChip"] -= offer["reqChip"]
                    bag[str(spot)] = {"sid": 980 + spot, "exp": 0, "lock": False,
                                      "tpl": soul_tpl(offer["name"], offer["color"], 11, 1, offer["iconCode"])}
                    return {"ok": True, "result": {"type": 1}}
                if method == "putSoulToBag":
                    keys = sorted(temps, key=int) if a2 is True else [str(whole(a1))]
                    for key in keys:
                        open_ = f["soulBagData"].get("open", 16)
                        spot = next((k for k in range(1, open_ + 1) if str(k) not in bag), None)
                        if key not in temps or spot is None:
                            continue
                        bag[str(spot)] = dict(temps.pop(key), exp=0, lock=False)
                    return done([{"name": "onPutAllSoulToBag", "args": [{}]}])
                if method == "transformExpInPanel":
                    if a2 is True:
                        keys = [k for k, v in temps.items() if v["tpl"]["color"] < (whole(a1) or 0)]
                    else:
                        keys = [str(whole(a1))] if str(whole(a1)) in temps else []
                    for key in keys:
                        f["soulExp"] += 50 * (temps.pop(key)["tpl"]["color"] + 1)
                    return done([{"name": "onTransAllExpInPanel", "args": [{}]}])
                if method == "lockSoul":
                    soul = bag.get(str(whole(a1)))
                    if not soul:
                        return refuse("Não há alma nesse lugar.")
                    soul["lock"] = not soul["lock"]
                    return done([{"name": "onLockSoul", "args": [{"place": a1}]}])
                if method == "transformExp":
                    if a2 is True:
                        colour = whole(a1) or 0
                        for k in [k for k, v in bag.items() if not v["lock"] and v["tpl"]["color"] < colour]:
                            f["soulExp"] += 50 * (bag[k]["tpl"]["color"] + 1)
                            del bag[k]
                        return done([{"name": "onTransAllExp", "args": [{}]}])
                    soul = bag.get(str(whole(a1)))
                    if not soul or soul["lock"]:
                        return refuse("Essa alma não pode ser decomposta.")
                    f["soulExp"] += 50 * (soul["tpl"]["color"] + 1)
                    del bag[str(a1)]
                    return done([{"name": "onTransformExp", "args": [{}]}])
                if method == "soulLevelUp":
                    slots, key = places_of(f, whole(a1) or 0, a2)
                    soul = slots.get(key) if slots is not None else None
                    if not soul:
                        return refuse("Não há alma nesse lugar.")
                    tpl = soul["tpl"]
                    need = tpl["upExp"] - soul["exp"]
                    if tpl["level"] >= 10 or need > f["soulExp"]:
                        return refuse("Experiência insuficiente.")
                    f["soulExp"] -= max(0, need)
                    soul["exp"] = 0
                    tpl["level"] += 1
                    return done([{"name": "onSoulLevelUp", "args": [{}]}])
                if method == "moveSoul":
                    src, sk = places_of(f, whole(a1) or 0, a3)
                    dst, dk = places_of(f, whole(a2) or 0, a3)
                    if src is None or dst is None or sk not in src:
                        return refuse("Esse lugar não está aberto.")
                    moving = src.pop(sk)
                    if dk in dst:
                        src[sk] = dst.pop(dk)
                    dst[dk] = moving
                    return done([{"name": "onMoveSoul", "args": [{}]}])
                if method == "openPetSoulBag":
                    rec = f["petSouls"].get(str(a1))
                    if rec is None or rec["openNum"] < 5 or rec["openNum2"] >= 8:
                        return refuse("Esse mascote não pode abrir mais slots.")
                    cost = f["bagExpandCost"].get(str(rec["openNum2"] + 1), 0)
                    if cost > f["soulExp"]:
                        return refuse("Experiência motivada insuficiente.")
                    f["soulExp"] -= cost
                    rec["openNum2"] += 1
                    return done()
                if method == "putInToExp":
                    soul = bag.get(str(whole(a1)))
                    share = a2 if isinstance(a2, (int, float)) and not isinstance(a2, bool) else 0
                    if not soul or soul["lock"] or not 0 < share <= 1:
                        return refuse("Não foi possível injetar.")
                    room = min(f["soulExp"], soul["tpl"]["upExp"] - soul["exp"])
                    amount = int(round(room * share))
                    soul["exp"] += amount
                    f["soulExp"] -= amount
                    return done()
                return refuse("Ação desconhecida.")
        return answer

    for name in ("exchangeSoul", "preySoul", "putSoulToBag", "transformExpInPanel", "extractCardActivityGetData", "initCardPlayPanel", "lockSoul", "transformExp", "soulLevelUp",
                 "moveSoul", "openPetSoulBag", "putInToExp", "startGame", "changeCard", "getCardAward",
                 "addPlayTime"):
        state.rpc_methods[name] = call(name)

    cache = {}

    def serve_icon(req):
        path = req.path
        if not path.startswith(SOUL_ICONS) or not path.endswith(".png"):
            return Response(404, b"not found")
        name = path[len(SOUL_ICONS):-4]
        with state.lock:
            data = cache.get(name)
        if data is None:
            data = soul_icon_png(name)
            if data is None:
                return Response(404, b"not found")
            with state.lock:
                cache[name] = data
        return Response(200, data, content_type="image/png")

    router.add_prefix("GET", SOUL_ICONS, serve_icon)

    def c_fortune_set(st, cmd):
        with st.lock:
            f = fortune_of(cmd.get("cid", 101))
            if isinstance(cmd.get("data"), dict):
                f.update(datacopy.deepcopy(cmd["data"]))
            if isinstance(cmd.get("cards"), dict):
                cards_of(cmd.get("cid", 101)).update(datacopy.deepcopy(cmd["cards"]))
        return {"ok": True}

    router.add_control("fortune-set", c_fortune_set)


def register(router, state):
    with state.lock:
        state.minigames = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def char_of(cid):
        return state.minigames["chars"].setdefault(cid, _fresh_char())

    def owned(c, cid):
        return c["own"].get(cid, 0)

    def album_summary(c, a):
        ids = [x[0] for x in CARDS[a["map"]]]
        have = sum(1 for i in ids if owned(c, i) > 0)
        return {"map": a["map"], "name": a["name"], "icon": a["icon"], "lv": a["lv"], "have": have,
                "total": len(ids), "claimed": a["map"] in c["claimed"]}

    def album_detail(c, a):
        cards = []
        for x in CARDS[a["map"]]:
            card = card_of(x[0])
            card["n"] = owned(c, x[0])
            cards.append(card)
        return {"map": a["map"], "name": a["name"], "lv": a["lv"], "cards": cards,
                "reward": datacopy.deepcopy(a["reward"]), "claimed": a["map"] in c["claimed"]}

    def dupes(c):
        return sum(max(0, n - 1) for n in c["own"].values())

    def view(c, map_id):
        shown = next((a for a in ALBUMS if a["map"] == map_id), ALBUMS[0])
        own = []
        for cid, n in sorted(c["own"].items()):
            if n > 0:
                card = card_of(cid)
                card["n"] = n
                own.append(card)
        opponents = []
        for o in OPPONENTS:
            opponents.append({k: datacopy.deepcopy(v) for k, v in o.items() if k != "cards"})
        out = {
            "albums": [album_summary(c, a) for a in ALBUMS], "album": album_detail(c, shown),
            "craftCost": dict(CRAFT_COST), "po": c["po"], "dupes": dupes(c), "dupeDust": dupes(c) * 2,
            "own": own, "deck": list(c["deck"]), "deckSize": DECK_SIZE, "opponents": opponents,
            "rating": c["rating"], "w": c["w"], "l": c["l"], "npcWins": c["npcWins"], "npcWinsMax": 10,
            "pvpWins": c["pvpWins"], "pvpWinsMax": 5,
            "top": [{"pos": 1, "nome": "Bruna", "extra": "Nv 88", "pontos": 1234567, "me": False},
                    {"pos": 2, "nome": "Caio", "extra": "Nv 70", "pontos": 4200, "me": False},
                    {"pos": 3, "nome": "Ana", "extra": "Nv 30", "pontos": c["rating"], "me": True}],
            "drops": c["drops"], "dropsMax": 20, "albumsDone": len(c["claimed"]),
        }
        if c["duel"] is not None:
            d = c["duel"]
            out["duel"] = {k: datacopy.deepcopy(v) for k, v in d.items() if k not in ("oppCards", "opp")}
        return out

    def reply(c, map_id, msg="", ok=True):
        out = view(c, map_id)
        out["msg"] = msg
        out["ok"] = ok
        return out

    def start_duel(c, opp):
        if opp == "pvp":
            name, cards = "Duelista Rival", PVP_DECK
        else:
            o = next((x for x in OPPONENTS if x["k"] == opp), None)
            if o is None:
                return "Oponente desconhecido."
            name, cards = o["name"], o["cards"]
        if len(c["deck"]) < DECK_SIZE:
            return "Monte um baralho de 5 cartas antes de duelar."
        theirs = [card_of(i) for i in cards]
        c["duel"] = {"opp": opp, "oppName": name, "round": 1, "score": [0, 0], "over": False,
                     "nextCls": theirs[0]["cls"], "nextClsName": RACE_NAMES[theirs[0]["cls"]],
                     "oppLeft": len(theirs), "log": [], "hand": [card_of(i) for i in c["deck"]],
                     "oppCards": theirs, "result": "", "rewardText": ""}
        return ""

    # The character whose card game call is being answered (the callers hold the lock).
    card_caller = {"cid": None}

    def earn_silver(amount):
        """A prize's silver into the purse of account.py."""
        purse = account.wallet(state, card_caller["cid"])
        purse["money"] = purse.get("money", 0) + int(amount)

    def finish(c, d, result):
        d["over"] = True
        d["result"] = result
        d["hand"] = []
        d["nextCls"] = 0
        if d["opp"] == "pvp":
            if result == "win":
                c["rating"] += 20
                c["pvpWins"] += 1
                d["rewardText"] = "+20 pontos, 40.000 Prata e 3 pó"
                c["po"] += 3
                earn_silver(PVP_WIN_SILVER)
            elif result == "loss":
                c["rating"] = max(0, c["rating"] - 10)
                d["rewardText"] = "-10 pontos"
        else:
            o = next(x for x in OPPONENTS if x["k"] == d["opp"])
            if result == "win":
                c["npcWins"] += 1
                c["po"] += o["dust"]
                earn_silver(o["reward"]["prata"])
                d["rewardText"] = "Você ganhou " + str(o["dust"]) + " pó de carta."
            else:
                d["rewardText"] = "Sem prêmio desta vez."
        if result == "win":
            c["w"] += 1
        elif result == "loss":
            c["l"] += 1

    def play(c, idx):
        d = c["duel"]
        if d is None or d["over"]:
            return "Nenhum duelo em andamento."
        if not isinstance(idx, int) or isinstance(idx, bool) or not 0 <= idx < len(d["hand"]):
            return "Carta inválida."
        mine = d["hand"].pop(idx)
        theirs = d["oppCards"].pop(0)
        a, b = strength(mine, theirs), strength(theirs, mine)
        win = 1 if a > b else (-1 if a < b else 0)
        if win > 0:
            d["score"][0] += 1
        elif win < 0:
            d["score"][1] += 1
        d["last"] = {"win": win, "mine": mine, "theirs": theirs, "a": a, "b": b,
                     "advMe": BEATS.get(mine["cls"]) == theirs["cls"],
                     "advOp": BEATS.get(theirs["cls"]) == mine["cls"]}
        d["log"].append("R%d: %s x %s — %s" % (d["round"], mine["name"], theirs["name"],
                                                "vitória" if win > 0 else "derrota" if win < 0 else "empate"))
        d["oppLeft"] = len(d["oppCards"])
        if d["oppCards"]:
            d["nextCls"] = d["oppCards"][0]["cls"]
            d["nextClsName"] = RACE_NAMES[d["nextCls"]]
        if d["score"][0] >= 3 or d["score"][1] >= 3 or not d["hand"] or not d["oppCards"]:
            me, them = d["score"]
            finish(c, d, "win" if me > them else "loss" if me < them else "draw")
        else:
            d["round"] += 1
        return ""

    def cards_act(sess, args):
        with state.lock:
            cid = sess.get("char")
            state.minigames["calls"].append({"cid": cid, "method": "cartasMonstros", "args": datacopy.deepcopy(args)})
            card_caller["cid"] = cid
            c = char_of(cid)
            p = sessions.nth_arg(args, 0)
            if not isinstance(p, dict):
                return {"ok": True, "result": {"msg": "Pedido inválido.", "ok": False}}
            act = p.get("act")
            map_id = p.get("map") if isinstance(p.get("map"), int) else 0
            cid_arg = p.get("id") if isinstance(p.get("id"), int) and not isinstance(p.get("id"), bool) else 0
            msg, ok = "", True
            if act == "info":
                pass
            elif act == "album":
                a = next((x for x in ALBUMS if x["map"] == map_id), None)
                if a is None or a["map"] in c["claimed"]:
                    msg, ok = "Esse prêmio já foi pego.", False
                elif any(owned(c, x[0]) < 1 for x in CARDS[a["map"]]):
                    msg, ok = "Falta carta para completar o álbum.", False
                else:
                    c["claimed"].append(a["map"])
                    earn_silver(a["reward"]["prata"])
                    msg = "Prêmio do álbum pego!"
            elif act == "craft":
                card = card_of(cid_arg)
                cost = CRAFT_COST.get(str(card["rar"]), 0) if card else 0
                if card is None or owned(c, cid_arg) > 0:
                    msg, ok = "Essa carta não pode ser fabricada.", False
                elif c["po"] < cost:
                    msg, ok = "Pó de carta insuficiente.", False
                else:
                    c["po"] -= cost
                    c["own"][cid_arg] = 1
                    msg = "Carta fabricada: " + card["name"] + "!"
            elif act == "dust":
                n = dupes(c)
                if n == 0:
                    msg, ok = "Você não tem cartas repetidas.", False
                else:
                    c["po"] += n * 2
                    for k in c["own"]:
                        c["own"][k] = min(c["own"][k], 1)
                    msg = "Repetidas viraram %d de pó." % (n * 2)
            elif act == "toggle":
                if cid_arg in c["deck"]:
                    c["deck"].remove(cid_arg)
                elif owned(c, cid_arg) < 1:
                    msg, ok = "Você não tem essa carta.", False
                elif len(c["deck"]) >= DECK_SIZE:
                    msg, ok = "Baralho cheio (5 cartas).", False
                else:
                    c["deck"].append(cid_arg)
            elif act == "autodeck":
                mine = [card_of(k) for k, n in c["own"].items() if n > 0]
                mine.sort(key=lambda x: -(x["atk"] + x["def"] / 2))
                c["deck"] = [x["id"] for x in mine[:DECK_SIZE]]
                msg = "Baralho montado com as cartas mais fortes."
            elif act == "duel":
                if c["duel"] is not None:
                    msg, ok = "Termine o duelo em andamento.", False
                else:
                    refusal = start_duel(c, p.get("opp"))
                    if refusal:
                        msg, ok = refusal, False
            elif act == "play":
                refusal = play(c, p.get("idx"))
                if refusal:
                    msg, ok = refusal, False
            elif act == "leave":
                d = c["duel"]
                if d is None:
                    msg, ok = "Nenhum duelo em andamento.", False
                else:
                    if not d["over"]:
                        finish(c, d, "loss")
                        msg = "Você desistiu do duelo."
                    c["duel"] = None
            else:
                msg, ok = "Ação desconhecida.", False
            return {"ok": True, "result": reply(c, map_id, msg, ok)}

    state.rpc_methods["cartasMonstros"] = cards_act

    # ---- the mysterious merchant's roulette ----

    def roleta_of(cid):
        return state.minigames["roleta"].setdefault(
            cid, {"free": True, "freeSpin": True, "gold": 1234, "kind": "book", "center": 3, "keys": 0,
                  "spins": [7], "spinCount": 0, "npcId": 0})

    def roleta_state(r):
        return {"kind": r["kind"], "npcId": r["npcId"], "ring": roleta_ring(r["kind"]), "centerIdx": r["center"],
                "freeSpin": r["freeSpin"], "extraAvailable": r["kind"] != "star", "extraCost": 20, "gold": r["gold"]}

    def say(text):
        return {"name": "onSystemSay", "args": [text]}

    def roleta_call(method):
        def answer(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.minigames["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                r = roleta_of(cid)
                npc = sessions.nth_arg(args, 1)
                opts = sessions.nth_arg(args, 2)
                opts = opts if isinstance(opts, dict) else {}
                if isinstance(npc, int) and not isinstance(npc, bool) and npc > 0:
                    r["npcId"] = npc
                events = []
                result = True
                if method == "roletaFree":
                    if r["free"]:
                        r["free"] = False
                        events.append(say("Você recebeu <b>Baú do Mercador</b> x1."))
                    else:
                        result = False
                        events.append(say("O prêmio grátis de hoje já foi retirado."))
                elif method in ("roletaOpen", "roletaPetOpen"):
                    r.update({"kind": "pet" if method == "roletaPetOpen" else "book", "center": 3,
                              "freeSpin": True})
                    events.append({"name": "onRoletaOpen", "args": [roleta_state(r)]})
                elif method == "roletaSpin":
                    paid = opts.get("paid") == 1
                    if paid and (r["kind"] == "star" or r["gold"] < 20):
                        result = False
                        events.append(say("Ouro insuficiente para o giro extra."))
                    elif not paid and not r["freeSpin"]:
                        result = False
                        events.append(say("O giro grátis já foi usado."))
                    else:
                        if paid:
                            r["gold"] -= 20
                        else:
                            r["freeSpin"] = False
                        spins = r["spins"] or [0]
                        r["center"] = spins[r["spinCount"] % len(spins)]
                        r["spinCount"] += 1
                        events.append({"name": "onRoletaResult", "args": [roleta_state(r)]})
                elif method == "roletaClaim":
                    events.append({"name": "onRoletaClaimed", "args": [{"centerIdx": r["center"]}]})
                    if r["kind"] == "star" and opts.get("next") == 1 and r["keys"] > 1:
                        r["keys"] -= 1
                        r["center"] = (r["center"] + 5) % 12
                        r["freeSpin"] = True
                        events.append({"name": "onRoletaOpen", "args": [roleta_state(r)]})
                    elif r["kind"] == "star":
                        r["keys"] = max(0, r["keys"] - 1)
                return {"ok": True, "result": result, "envelope": {"events": events}}
        return answer

    roleta_calls = ("roletaFree", "roletaOpen", "roletaPetOpen", "roletaSpin", "roletaClaim", "roletaClose")
    for name in roleta_calls:
        state.rpc_methods[name] = roleta_call(name)
    # The merchant's gold is the purse's (account.py).
    account.tie(state, roleta_calls, roleta_of, {"gold": "gold"})

    sessions.create_npcs_after_enter(router, state, lambda: state.minigames["roletaOn"], MERCHANT_NPC)

    # ---- the maze's chest ----

    def maze_of(cid):
        return state.minigames["maze"].setdefault(
            cid, {"preData": {"level": 2, "tierExp": {str(t): 100000 * t * t for t in range(1, 6)},
                              "tierGoldBind": {"1": 0, "2": 0, "3": 500, "4": 1000, "5": 2500},
                              "refreshNumFree": 1, "cost": 5, "enterNumRemain": 1, "requiredLevel": 10,
                              "active": 0},
                  "fails": [], "refreshes": 0})

    def maze_call(method):
        def answer(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.minigames["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                m = maze_of(cid)
                pre = m["preData"]
                if method == "enterMaze":
                    if pre["enterNumRemain"] > 0 and not pre["active"]:
                        pre["enterNumRemain"] -= 1
                        pre["active"] = 1
                        m["run"] = dict(fresh_run(), **m.get("runOver", {}))
                        return {"ok": True, "result": True}
                    return {"ok": True, "result": False}
                if method == "refreshMaze":
                    if pre["refreshNumFree"] <= 0:
                        # A paid upgrade: its gold from the purse, or the game's refusal.
                        refused = account.pay(state, cid, "gold", int(pre["cost"]))
                        if refused:
                            return {"ok": True, "result": {"preData": datacopy.deepcopy(pre)},
                                    "envelope": {"events": [{"name": "onSystemSay", "args": [refused]}]}}
                    m["refreshes"] += 1
                    if pre["refreshNumFree"] > 0:
                        pre["refreshNumFree"] -= 1
                    if m["refreshes"] not in m["fails"]:
                        pre["level"] = min(5, pre["level"] + 1)
                return {"ok": True, "result": {"preData": datacopy.deepcopy(pre)}}
        return answer

    for name in ("getMazePreData", "refreshMaze", "enterMaze"):
        state.rpc_methods[name] = maze_call(name)

    # ---- the maze run ----

    def fresh_run():
        run = {"actNum": 30, "skipNum": 1, "recoverNum": 1, "currentIndex": 0,
               "mazeBuffInfo": [{"icon": "", "name": "Passo leve"}]}
        run.update({str(n): 1 if n == 0 else 0 for n in range(54)})
        return run

    def run_call(method):
        def answer(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.minigames["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                m = maze_of(cid)
                run = m.setdefault("run", fresh_run())
                events = []
                if method == "mazeLeave":
                    m["preData"]["active"] = 0
                    return {"ok": True, "result": True, "envelope": {"events": [{"name": "leaveMaze", "args": []}]}}
                if method == "mazeMove":
                    opts = sessions.nth_arg(args, 1)
                    to = opts.get("index") if isinstance(opts, dict) else None
                    cur = run["currentIndex"]
                    near = isinstance(to, int) and 0 <= to < 54 and \
                        abs(cur % 6 - to % 6) + abs(cur // 6 - to // 6) == 1
                    if near and run["actNum"] > 0:
                        run["actNum"] -= 1
                        run["currentIndex"] = to
                        run[str(to)] = 1
                        ev = m.get("events", {}).get(str(to))
                        if isinstance(ev, dict):
                            events.append(room_event(m, ev))
                elif method == "mazeBuySkipNum":
                    run["skipNum"] += 1
                elif method == "mazeBuyRecoverNum":
                    run["recoverNum"] += 1
                return {"ok": True, "result": datacopy.deepcopy(run), "envelope": {"events": events}}
        return answer

    for name in ("getMazeData", "mazeMove", "mazeBuySkipNum", "mazeBuyRecoverNum", "mazeLeave"):
        state.rpc_methods[name] = run_call(name)

    # ---- the maze's events: discovery, quiz, shop, lottery ----

    def room_event(m, ev):
        """The push of a room's event; the quiz, shop and lottery start
        their own state, and an event's "then" waits for "mazeConfirm"."""
        name = ev.get("name", "")
        args = datacopy.deepcopy(ev.get("args"))
        m["then"] = datacopy.deepcopy(ev.get("then")) if isinstance(ev.get("then"), dict) else None
        if name == "showMazeQuestionPanel":
            m["quiz"] = {"answerNum": 0, "rightNum": 0}
            if args is None:
                args = [{"texts": {str(i): {k: q[k] for k in "tabcd"} for i, q in enumerate(QUIZ)},
                         "answerNum": 0, "totalNum": len(QUIZ), "rightNum": 0}]
        elif name == "showMazeShopPanel":
            m["shop"] = {"bought": []}
            if args is None:
                args = []
        elif name == "showMazeLotteryPanel":
            m["lot"] = {"drop": {}}
            if args is None:
                args = [datacopy.deepcopy(LOTTERY)]
        return {"name": name, "args": args if args is not None else []}

    def event_call(method):
        def answer(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.minigames["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                m = maze_of(cid)
                run = m.setdefault("run", fresh_run())
                opts = sessions.nth_arg(args, 1)
                opts = opts if isinstance(opts, dict) else {}
                events = []
                if method == "mazeConfirm":
                    then = m.pop("then", None)
                    if isinstance(then, dict):
                        events.append(room_event(m, then))
                    return {"ok": True, "result": datacopy.deepcopy(run), "envelope": {"events": events}}
                if method == "mazeSkip":
                    m.pop("then", None)
                    if run["skipNum"] <= 0:
                        return {"ok": True, "result": False}
                    run["skipNum"] -= 1
                    return {"ok": True, "result": datacopy.deepcopy(run)}
                if method == "answerMazeQuestion":
                    quiz = m.get("quiz")
                    n = quiz["answerNum"] if quiz else len(QUIZ)
                    if n >= len(QUIZ) or opts.get("answer") not in ("A", "B", "C", "D"):
                        return {"ok": False, "error": "sem pergunta"}
                    right = opts["answer"] == QUIZ[n]["right"]
                    quiz["answerNum"] += 1
                    quiz["rightNum"] += 1 if right else 0
                    if not right:
                        run["actNum"] = max(0, run["actNum"] - 1)
                    return {"ok": True, "result": {"answerNum": quiz["answerNum"], "totalNum": len(QUIZ),
                                                   "rightNum": quiz["rightNum"], "correct": right}}
                if method == "getMazeShopItem":
                    return {"ok": True, "result": datacopy.deepcopy(SHOP)}
                if method == "mazeShopCancel":
                    m.pop("shop", None)
                    return {"ok": True, "result": True}
                if method == "buyMazeShopItem":
                    shop = m.get("shop")
                    index, sid = opts.get("index"), opts.get("sid")
                    offer = SHOP.get("item%s" % index) if index in (1, 2) else None
                    if not shop or not offer or sid != offer["sid"] or index in shop["bought"]:
                        return {"ok": False, "error": "oferta indisponível"}
                    shop["bought"].append(index)
                    return {"ok": True, "result": index}
                if method == "mazeDrop":
                    lot = m.get("lot")
                    index = opts.get("index")
                    if not lot or not isinstance(index, int) or str(index) not in LOTTERY["items"] or \
                            str(index) in lot["drop"] or len(lot["drop"]) >= LOTTERY["maxDrop"]:
                        return {"ok": False, "error": "descarte recusado"}
                    lot["drop"][str(index)] = 1
                    return {"ok": True, "result": {"index": index}}
                if method == "getMazeLottery":
                    lot = m.pop("lot", None)
                    if not lot:
                        return {"ok": False, "error": "sem sorteio"}
                    left = [int(k) for k in sorted(LOTTERY["items"]) if k not in lot["drop"]]
                    return {"ok": True, "result": {"index": left[-1]}}
                return {"ok": False, "error": "desconhecido"}
        return answer

    for name in ("mazeConfirm", "mazeSkip", "answerMazeQuestion", "getMazeShopItem", "mazeShopCancel",
                 "buyMazeShopItem", "mazeDrop", "getMazeLottery"):
        state.rpc_methods[name] = event_call(name)

    # ---- the card-game NPC of map 1001 ----

    sessions.create_npcs_after_enter(router, state, lambda: state.minigames["on"], CARD_NPC)

    # ---- control ----

    def c_on(st, cmd):
        with st.lock:
            st.minigames["on"] = True
        return {"ok": True}

    def c_set(st, cmd):
        with st.lock:
            c = char_of(cmd.get("cid", 101))
            if isinstance(cmd.get("data"), dict):
                c.update(datacopy.deepcopy(cmd["data"]))
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.minigames["calls"])}

    def c_reset(st, cmd):
        with st.lock:
            st.minigames = _fresh()
        return {"ok": True}

    def c_roleta_on(st, cmd):
        with st.lock:
            st.minigames["roletaOn"] = True
        return {"ok": True}

    def c_roleta_set(st, cmd):
        with st.lock:
            r = roleta_of(cmd.get("cid", 101))
            if isinstance(cmd.get("spins"), list):
                r["spins"] = [int(x) for x in cmd["spins"] if isinstance(x, int)]
            if isinstance(cmd.get("gold"), (int, float)):
                r["gold"] = cmd["gold"]
        return {"ok": True}

    def c_roleta_star(st, cmd):
        with st.lock:
            cid = cmd.get("cid", 101)
            r = roleta_of(cid)
            r.update({"kind": "star", "keys": int(cmd.get("keys", 1)), "center": 3, "freeSpin": True})
            for sess in sessions.sessions_of(st, cid):
                sessions.push_event(sess, "onRoletaOpen", [roleta_state(r)])
        return {"ok": True}

    def c_maze_set(st, cmd):
        with st.lock:
            m = maze_of(cmd.get("cid", 101))
            if isinstance(cmd.get("preData"), dict):
                m["preData"].update(datacopy.deepcopy(cmd["preData"]))
            if isinstance(cmd.get("fails"), list):
                m["fails"] = [x for x in cmd["fails"] if isinstance(x, int)]
        return {"ok": True}

    def c_maze_run(st, cmd):
        with st.lock:
            m = maze_of(cmd.get("cid", 101))
            if isinstance(cmd.get("run"), dict):
                m["runOver"] = datacopy.deepcopy(cmd["run"])
                m["run"] = dict(fresh_run(), **m["runOver"])
            if isinstance(cmd.get("events"), dict):
                m["events"] = datacopy.deepcopy(cmd["events"])
        return {"ok": True}

    router.add_control("maze-set", c_maze_set)
    router.add_control("maze-run", c_maze_run)
    router.add_control("roleta-on", c_roleta_on)
    router.add_control("roleta-set", c_roleta_set)
    router.add_control("roleta-star", c_roleta_star)
    router.add_control("minigames-on", c_on)
    router.add_control("minigames-set", c_set)
    router.add_control("minigames-log", c_log)
    router.add_control("minigames-reset", c_reset)
    register_fortune(router, state)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
