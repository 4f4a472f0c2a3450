"""Skills of the fake service: each character's skills document, sent as the
push "onShowSkill", and learning with its requirement and cost checks.

The document ("level" 12, "expSkill" 900, "silver" 5000, "cl" 1) holds:
    tab 0: "Golpe Flamejante" (skills 4101-4103, level 1 learned; the next
           level 4102 needs level 10, 300 experience and 1000 silver),
           "Escudo de Gelo" (4201-4202, nothing learned; the next level 4201
           needs level 30, which the character lacks);
    tab 5: "Fúria Passiva" (4301, kind 2, learned).

Remote calls (the first argument is null):
    showSkill [null]            answered with the push "onShowSkill" [document]
    learnSkill [null, skillId]  checked against the family whose "nextSkillId"
        is that id: level, experience and silver. Accepted: the level is
        learned, the costs paid, "nextSkillId" moves on, and the push
        "onSystemSay" ["Magia aprendida: <name>."] explains it. Refused: the
        push "onSystemSay" [reason] and {"ok": true, "result": {"ok": false}}.

Control ops (POST /__control):
    {"op": "skills-log"}    {"calls": [{"cid", "method", "args", "accepted"?}]}
    {"op": "skills-reset"}  fresh documents, empty log
"""

import account
import datacopy
import sys


def _track(ids, learned):
    return [{"skillId": sid, "level": i + 1, "learned": i < learned} for i, sid in enumerate(ids)]


def _records(ids, name, icon, what, kind=1, mp=0):
    return [{"skillId": sid, "name": name, "level": i + 1, "kind": kind, "type": 3, "iconCode": icon,
             "useMp": mp, "targetNum": 1 + i, "description": "%s\\nNível %d." % (what, i + 1)}
            for i, sid in enumerate(ids)]


def _document():
    return {
        "level": 12, "expSkill": 900, "silver": 5000, "cl": 1, "guildLevel": 0,
        "families": [
            {"useEnv": 0, "name": "Golpe Flamejante", "iconCode": "img/skill-fire.png", "maxLevel": 3, "kind": 1,
             "level": 1, "levelTrack": _track([4101, 4102, 4103], 1),
             "skills": _records([4101, 4102, 4103], "Golpe Flamejante", "img/skill-fire.png", "Causa dano de fogo.",
                                mp=10),
             "nextSkillId": 4102, "nextSkill": {"reqLevel": 10, "expSkill": 300, "price": 1000, "level": 2}},
            {"useEnv": 0, "name": "Escudo de Gelo", "iconCode": "img/skill-ice.png", "maxLevel": 2, "kind": 1,
             "level": 0, "levelTrack": _track([4201, 4202], 0),
             "skills": _records([4201, 4202], "Escudo de Gelo", "img/skill-ice.png",
                                "Ergue um escudo de gelo que reduz o dano recebido."),
             "nextSkillId": 4201, "nextSkill": {"reqLevel": 30, "expSkill": 100, "price": 100, "level": 1}},
            {"useEnv": 5, "name": "Fúria Passiva", "iconCode": "img/skill-rage.png", "maxLevel": 1, "kind": 2,
             "level": 1, "levelTrack": _track([4301], 1),
             "skills": _records([4301], "Fúria Passiva", "img/skill-rage.png",
                                "Aumenta o ataque enquanto a vida estiver baixa.", kind=2)},
        ],
    }


def fresh_document():
    """A new character's skills document, as showSkill first answers it."""
    return _document()


def _fresh():
    return {"docs": {}, "calls": []}


def register(router, state):
    with state.lock:
        state.skills = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def doc_of(cid):
        return state.skills["docs"].setdefault(cid, _document())

    def record(sess, method, args, **extra):
        entry = {"cid": sess.get("char"), "method": method, "args": datacopy.deepcopy(args)}
        entry.update(extra)
        state.skills["calls"].append(entry)

    def pushes(*events):
        return {"events": [{"name": name, "args": args} for name, args in events]}

    def show(sess, args):
        with state.lock:
            record(sess, "showSkill", args)
            doc = datacopy.deepcopy(doc_of(sess.get("char")))
        return {"ok": True, "result": {"ok": True}, "envelope": pushes(("onShowSkill", [doc]))}

    def refused(text):
        return {"ok": True, "result": {"ok": False}, "envelope": pushes(("onSystemSay", [text]))}

    def learn(sess, args):
        sid = args[1] if isinstance(args, list) and len(args) > 1 else None
        with state.lock:
            doc = doc_of(sess.get("char"))
            family = next((f for f in doc["families"] if isinstance(sid, int) and f.get("nextSkillId") == sid), None)
            reason = None
            if family is None:
                reason = "Magia desconhecida."
            else:
                need = family.get("nextSkill", {})
                if need.get("reqLevel", 0) > doc["level"]:
                    reason = "Nível insuficiente."
                elif need.get("expSkill", 0) > doc["expSkill"]:
                    reason = "Experiência de magia insuficiente."
                elif need.get("price", 0) > doc["silver"]:
                    reason = "Prata insuficiente."
            record(sess, "learnSkill", args, accepted=reason is None)
            if reason is not None:
                return refused(reason)
            doc["expSkill"] -= need.get("expSkill", 0)
            doc["silver"] -= need.get("price", 0)
            track = family["levelTrack"]
            for step in track:
                if step["skillId"] == sid:
                    step["learned"] = True
            family["level"] = sum(1 for step in track if step["learned"])
            later = [step["skillId"] for step in track if not step["learned"]]
            family["nextSkillId"] = later[0] if later else 0
            family["nextSkill"] = {"reqLevel": 1, "expSkill": 0, "price": 0, "level": family["level"] + 1}
            text = "Magia aprendida: %s." % family["name"]
        return {"ok": True, "result": {"ok": True}, "envelope": pushes(("onSystemSay", [text]))}

    state.rpc_methods.update({"showSkill": show, "learnSkill": learn})
    # The skill window's silver is the purse's (account.py).
    account.tie(state, ("showSkill", "learnSkill"), doc_of, {"silver": "money"})

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.skills["calls"])}

    def c_reset(st, cmd):
        with st.lock:
            st.skills = _fresh()
        return {"ok": True}

    router.add_control("skills-log", c_log)
    router.add_control("skills-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
