"""The one account the fake service plays: the character's name and level and
its purse, read by every reply that names them (the bag, the shops, the
casino, the privilege cards, the update kit, the rankings, the quests), so
that a player sees the same numbers in every window.

The purse is kept per character id in `state.wallets`; the callers hold
`state.lock`."""

NAME = "Heroi"
LEVEL = 12
CID = 101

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
