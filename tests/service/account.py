"""The one account the fake service plays: the character's name and level and
its purse, read by every reply that names them (the bag, the shops, the
casino, the privilege cards, the update kit, the rankings, the quests), so
that a player sees the same numbers in every window.

The purse is kept per character id in `state.wallets`; the callers hold
`state.lock`."""

NAME = "Heroi"
# The security password of the account: the default the client's security
# dialogs name ("Padrão é: 807092").
SECURITY_PASSWORD = "807092"
# The level the character starts at; from then on the character sheet's
# "level" (routes_sheet.py), which won experience raises, is the one every
# reply names: level(state).
LEVEL = 12
CID = 101
# The character's class: the one the menu, the ranking and the player's
# information name.
CLASS_ID = 1


def level(state, cid=CID):
    """The character's level now: the sheet's, which a level-up raises (the
    start level before the sheet is loaded)."""
    of = getattr(state, "sheet_level", None)
    return of(cid) if of is not None else LEVEL


def set_level(state, cid, value):
    """Sets the character's level in the sheet (a test's control op)."""
    setter = getattr(state, "sheet_set_level", None)
    if setter is not None:
        setter(cid, value)


def online(state, cid):
    """Whether a session of the service plays character `cid` now."""
    game = getattr(state, "game", None)
    sessions = game.get("sessions", {}) if isinstance(game, dict) else {}
    return any(isinstance(s, dict) and s.get("char") == cid for s in list(sessions.values()))

# "gold" is Ouro, "goldBind" Papel de Ouro, "money" Prata, "moneyBind" Papel
# de Prata, "bonus" the shop's points.
START_WALLET = {"gold": 50000, "goldBind": 1000, "money": 200000, "moneyBind": 0, "bonus": 120}


def wallet(state, cid):
    """The purse of character `cid`, made on first use (the caller holds the lock)."""
    wallets = getattr(state, "wallets", None)
    if wallets is None:
        wallets = state.wallets = {}
    return wallets.setdefault(cid, dict(START_WALLET))


def reset_wallets(state):
    state.wallets = {}


# The purse's names in the game's refusals.
CURRENCY_NAMES = {"gold": "Ouro", "goldBind": "Papel de Ouro", "money": "Prata", "moneyBind": "Papel de Prata",
                  "bonus": "Bonus"}


def refusal(key, missing):
    """The game's line for a price the purse cannot pay."""
    return "%s insuficiente: faltam %d." % (CURRENCY_NAMES[key], missing)


def pay(state, cid, key, amount):
    """Takes `amount` of `key` from the purse of `cid`: None when paid, else
    the refusal (the purse untouched). The caller holds the lock."""
    purse = wallet(state, cid)
    have = purse.get(key, 0)
    if have < amount:
        return refusal(key, amount - have)
    purse[key] = have - amount
    return None


class PurseLink:
    """Ties the currency fields a route module keeps in its own documents (a
    window's "gold", "silver", "ouro" ...) to the one purse, so that what the
    window shows and spends is what the bag shows and spends.

    `fields` maps a path in the document (keys joined by "/") to a purse key.
    pull() before a call fills the fields from the purse; push() after it
    adds to the purse what the call changed in them. A field changed between calls
    (a control op that sets a window's balance) is the purse's new value."""

    def __init__(self, state, fields):
        self.state = state
        self.fields = [(path.split("/"), key) for path, key in fields.items()]
        self.seen = {}

    @staticmethod
    def _holder(doc, path):
        for part in path[:-1]:
            doc = doc.get(part) if isinstance(doc, dict) else None
        return doc if isinstance(doc, dict) else None

    def pull(self, cid, doc):
        purse = wallet(self.state, cid)
        for path, key in self.fields:
            holder = self._holder(doc, path)
            if holder is None:
                continue
            mark = (cid, id(holder), path[-1])
            if mark in self.seen and holder.get(path[-1]) != self.seen[mark]:
                purse[key] = holder.get(path[-1])
            holder[path[-1]] = purse.get(key, 0)
            self.seen[mark] = holder[path[-1]]

    def push(self, cid, doc):
        purse = wallet(self.state, cid)
        for path, key in self.fields:
            holder = self._holder(doc, path)
            mark = (cid, id(holder), path[-1])
            # Only a field pulled before the call: one the call made afresh
            # holds its module's first figure, not a spend.
            if holder is None or mark not in self.seen or not isinstance(holder.get(path[-1]), (int, float)):
                continue
            # What the call spent or earned through the field; a payment it
            # made from the purse itself stays.
            purse[key] = purse.get(key, 0) + holder[path[-1]] - self.seen[mark]
            holder[path[-1]] = purse[key]
            self.seen[mark] = purse[key]

    def around(self, cid, doc, call):
        """call() with the fields pulled before and pushed after."""
        self.pull(cid, doc)
        try:
            return call()
        finally:
            self.push(cid, doc)


def tie(state, methods, doc_of, fields):
    """Wraps the remote calls `methods` of a route module so that the currency
    `fields` of the document doc_of(cid) are the purse's (PurseLink) through
    each call. The service's lock is reentrant: the calls take it again."""
    link = PurseLink(state, fields)
    for name in methods:
        inner = state.rpc_methods[name]

        def wrapped(sess, args, inner=inner):
            with state.lock:
                cid = sess.get("char") if isinstance(sess, dict) else None
                doc = doc_of(cid)
                return link.around(cid, doc, lambda: inner(sess, args))
        state.rpc_methods[name] = wrapped


def methods_since(state, before):
    """The remote calls registered since the snapshot `before` of state.rpc_methods."""
    return [name for name in state.rpc_methods if name not in before]


# The classes by id, as the client's class table names them.
CLASS_NAMES = {1: "Soldado Engenheiro", 2: "Músico Espiritual", 3: "Médico da Felicidade", 4: "Atirador Mágico",
               5: "Caçador Solar", 6: "Lutador Artista", 7: "Elfo Arqueiro", 8: "Feiticeira Sombria"}

# The other player of the map, as every window names him.
OTHER = {"cid": 555, "name": "Outro", "classId": 3, "className": CLASS_NAMES[3], "gender": 1, "level": 37}

# The world's players of the highest levels (the login's "Maior Nível" and the
# top of the ranking): (cid, name, class id, gender, level).
TOP_PLAYERS = [(700, "Aurélia", 3, 1, 99), (701, "Tomás", 1, 0, 97), (702, "Iracema", 7, 1, 95),
               (703, "Joaquim", 5, 0, 90), (704, "Luíza", 2, 1, 88), (705, "Caio", 6, 0, 85),
               (706, "Sétimo", 4, 0, 80)]

_RANK_FILL = ["Brisa", "Corvo", "Duna", "Elói", "Faísca", "Garoa", "Horizonte", "Íris", "Jade"]


def players(state=None):
    """The one list of the world's players, highest level first: the top
    players, the map's other player, the account's character (at its level
    now when `state` is given) and as many more below the top as make fifty,
    each {"id", "name", "classId", "gender", "level"}."""
    out = [{"id": c, "name": n, "classId": k, "gender": g, "level": lv} for c, n, k, g, lv in TOP_PLAYERS]
    out.append({"id": OTHER["cid"], "name": OTHER["name"], "classId": OTHER["classId"], "gender": OTHER["gender"],
                "level": OTHER["level"]})
    out.append({"id": CID, "name": NAME, "classId": CLASS_ID, "gender": 0,
                "level": level(state) if state is not None else LEVEL})
    n = 0
    while len(out) < 50:
        out.append({"id": 720 + n, "name": _RANK_FILL[n % 9] + ("" if n < 9 else " %d" % (n // 9)),
                    "classId": 1 + n % 4, "gender": n % 2, "level": 78 - n})
        n += 1
    return sorted(out, key=lambda p: -p["level"])
