"""Quest guide of the fake service: the accepted quests of each character.

The guide reaches the client as an "onQuestGuideSync" push [{"accepted": [...]}]:
    - in the first poll after the client entered a map (routes_game.py's enter);
    - after the remote call "syncQuestGuide" [null] (answered {"ok": true});
    - at once with the control op "guide-push".

A character has accepted nothing until a test says so, so the guide stays
out of the way of the other tests' clicks. SAMPLE_ACCEPTED names NPCs of
routes_npcs.py: "Ferreiro Bruno" (501) and "Guarda" (502) on map 1001,
"Lenhadora" (601) on map 1002.

Control ops (POST /__control):
    {"op": "guide-set", "cid": N, "accepted": [...]}  the accepted quests of character N
                                                    (any JSON value: tests send broken ones too;
                                                    the text "sample" stands for SAMPLE_ACCEPTED)
    {"op": "guide-push", "cid": N}                  queues the push for N's sessions now
    {"op": "guide-log"}                             {"log": [{"cid", "method", "args"}, ...]}
    {"op": "guide-reset"}                           nothing accepted by anyone
"""

import datacopy
import json

# A sample list: one quest in progress with an item, a monster and a talk
# requirement, one ready to hand in to an NPC of map 1001, one whose NPC
# lives on another map.
SAMPLE_ACCEPTED = [
    {"qid": 7001, "name": "Lâminas para a guarda", "info": "O ferreiro precisa de minério.", "color": 1,
     "takeDate": 300, "lastTime": 0,
     "requirementProgress": {
         "a": {"kind": 1, "type": 28, "itemId": 20001, "name": "Minério de ferro", "c": 3, "n": 5, "ord": 1,
               "desc": "Minério das minas do norte.", "location": "Minas de Orvel", "color": 0},
         "b": {"kind": "2", "type": "12", "itemId": 9101, "name": "Lobo cinzento【Floresta】", "c": 1, "n": 4,
               "ord": 2},
         "c": {"kind": 3, "type": 1, "name": "Falar com o Guarda", "c": 0, "n": 1, "ord": 3, "gc": 6}},
     "finishNpc": 501, "finishNpcMap": 1001, "finishNpcX": 640, "finishNpcY": 420,
     "finishNpcName": "Ferreiro Bruno"},
    {"qid": 7002, "name": "Ronda", "info": "Fale com o Guarda.", "color": 2, "takeDate": 200,
     "requirementProgress": {"a": {"kind": 1, "type": 28, "itemId": 20002, "name": "Relatório",
                                   "c": 1, "n": 1, "ord": 1}},
     "finishNpc": 502, "finishNpcMap": 1001, "finishNpcX": 380, "finishNpcY": 560, "finishNpcName": "Guarda"},
    {"qid": 7003, "name": "Madeira da floresta", "info": "Leve a madeira.", "color": 4, "takeDate": 100,
     "lastTime": 3600, "classNpcs": [{"id": 601, "map": 1002, "x": 500, "y": 500, "name": "Lenhadora"}]},
]


def register(router, state):
    with state.lock:
        state.guide = {"accepted": {}, "log": []}
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def accepted_of(cid):
        return datacopy.deepcopy(state.guide["accepted"].get(cid, []))

    def push_event(cid):
        return {"name": "onQuestGuideSync", "args": [{"accepted": accepted_of(cid)}]}

    def sync(sess, args):
        cid = sess.get("char")
        with state.lock:
            state.guide["log"].append({"cid": cid, "method": "syncQuestGuide", "args": datacopy.deepcopy(args)})
            sess["events"].append(push_event(cid))
        return {"ok": True, "result": {"ok": True}}

    state.rpc_methods.update({"syncQuestGuide": sync})

    def token_of(req):
        header = req.headers.get("Authorization") or ""
        return header[len("Bearer "):] if header.startswith("Bearer ") else header

    def after(req, resp):
        if req.method != "POST" or resp.status != 200:
            return
        if req.path != "/api/bootstrap/enter":
            return
        try:
            body = json.loads(resp.body.decode("utf-8"))
        except (ValueError, AttributeError):
            return
        if not (isinstance(body, dict) and body.get("ok")):
            return
        with state.lock:
            sess = state.game["sessions"].get(token_of(req)) if hasattr(state, "game") else None
            if sess is not None:
                sess["events"].append(push_event(sess.get("char")))

    router.add_after(after)

    def c_set(st, cmd):
        with st.lock:
            accepted = cmd.get("accepted")
            st.guide["accepted"][cmd.get("cid")] = datacopy.deepcopy(SAMPLE_ACCEPTED if accepted == "sample" else accepted)
        return {"ok": True}

    def c_push(st, cmd):
        cid = cmd.get("cid")
        pushed = 0
        with st.lock:
            for sess in st.game["sessions"].values():
                if sess.get("char") == cid:
                    sess["events"].append(push_event(cid))
                    pushed += 1
        return {"ok": True, "pushed": pushed}

    def c_log(st, cmd):
        with st.lock:
            return {"ok": True, "log": datacopy.deepcopy(st.guide["log"])}

    def c_reset(st, cmd):
        with st.lock:
            st.guide = {"accepted": {}, "log": []}
        return {"ok": True}

    router.add_control("guide-set", c_set)
    router.add_control("guide-push", c_push)
    router.add_control("guide-log", c_log)
    router.add_control("guide-reset", c_reset)
