"""A scripted battle of the fake service that plays every kind of round step.

Control op (POST /__control):
    {"op": "playback-start"}  for every character in the map: pushes the
        battle state, the start of the fight below and one play list whose
        groups carry every step kind the client's round player handles
        (approaches, strikes, casts with bullets and bullet trails, hits,
        counters, critical hits, chains, buffs, heals, dodges, captures and
        a failed capture, a failed flight, a retreat, an escape, a pet switch
        out and in, a row swap, deaths, a pet's speech, the skill-effect
        family words, the special pet's cast, a one-hit knock-out of an
        opposing player) plus one malformed step, then the end of the fight
        (result 1). "battlePlayEnd" (routes_battle.py) closes it.
        Answers {"started": how many}.

The fight: "Lobo" (0), "Xama" (1), the opposing player "Duelista" (3) and
"Sapo" (4) against the character (10), its pet "Lobinho" (15) and the
special pet "Faisca" (16, resource code 2060100994101).
"""

import datacopy

PLAYER, PET, SPECIAL = 10, 15, 16


def _fighters(cid):
    return {
        "0": {"id": 9101, "type": 1, "name": "Lobo", "hpMax": 400, "hp": 400, "level": 8, "resCode": "2001"},
        "1": {"id": 9102, "type": 1, "name": "Xama", "hpMax": 300, "hp": 300, "level": 9, "resCode": "2002"},
        "3": {"id": 9103, "cid": 9103, "type": 2, "name": "Duelista", "hpMax": 90, "hp": 90, "level": 9,
              "classId": 1, "gender": 1, "frontLine": 0},
        "4": {"id": 9104, "type": 1, "name": "Sapo", "hpMax": 120, "hp": 120, "level": 5, "resCode": "2003",
              "catchable": 1},
        str(PLAYER): {"id": cid, "cid": cid, "type": 2, "name": "Heroi", "classId": 1, "gender": 0,
                      "hpMax": 500, "hp": 500, "mpMax": 120, "mp": 120, "spMax": 150, "sp": 80,
                      "frontLine": 0, "level": 12},
        str(PET): {"id": 7001, "type": 39, "isPet": 1, "name": "Lobinho", "hpMax": 120, "hp": 120,
                   "mpMax": 100, "mp": 60, "level": 10, "quality": 3},
        str(SPECIAL): {"id": 7003, "type": 39, "isPet": 1, "name": "Faisca", "hpMax": 150, "hp": 150,
                       "level": 10, "resCode": "2060100994101", "quality": 4},
    }


def _s(bid, sid, tid=-1, values=None, **top):
    step = {"bid": bid, "sid": sid, "tid": tid, "sSObj": values if values is not None else {}}
    step.update(top)
    return step


def _hit(sid, tid, damage, hp, **extra):
    values = {"uHp": hp, "status": {"text": "-%d" % damage}}
    values.update(extra)
    return _s(5, sid, tid, values)


def play_list():
    """Rounds of groups; each group's steps play together."""
    g = []
    # A critical heal of the character (its number stays fully lit for a while).
    g += [[_s(6, PLAYER, PET, {"rHp": 480, "cri": 1})]]
    # A one-hit knock-out of the opposing player, first of the fight.
    g += [[_s(1, PLAYER, 3)], [_s(3, PLAYER, 3)], [_hit(3, PLAYER, 90, 0)], [_s(4, 3, PLAYER)],
          [_s(10080, PLAYER)]]
    # A critical strike with a chain, a shield and a counter-attack.
    g += [[_s(2, PLAYER, 0, shortHop=0)], [_s(3, PLAYER, 0)],
          [_hit(0, PLAYER, 120, 280, cri=1, chainName="Fúria", chainElement=1, chainStacks=2, absorbed=40,
                shieldBroken=1, element=1)],
          [_s(3, 0, PLAYER, {"counter": 1})], [_hit(PLAYER, 0, 20, 480)], [_s(10080, PLAYER)]]
    # Casts: bullets to several targets and an element bullet trail.
    g += [[_s(10110, PLAYER, 0, {"skillId": 1101})],
          [_s(7, PLAYER, 0, {"skillId": 1101, "bulletEffId": 321, "bulletTargets": [0, 1], "bulletElement": 2,
                              "skill": "Chuva de Gelo"})],
          [_hit(0, PLAYER, 30, 250, skillId=1101, element=2), _hit(1, PLAYER, 30, 270, skillId=1101, element=2)]]
    # Buffs, heals, a dodge and the consecutive hits of one attacker.
    g += [[_s(0, 1, -1, {"buffId": 7, "skillId": 8001, "selfBuff": 1, "selfBuffEff": 0})],
          [_s(6, 1, 0, {"rHp": 40, "skillId": 8002})],
          [_s(1, 0, PET)], [_s(3, 0, PET)], [_s(10140, PET, 0, {"status": "Esquiva"})],
          [_hit(PET, 0, 11, 109)], [_hit(PET, 0, 12, 97)], [_s(10080, 0)]]
    # A capture, a failed capture with its chat line, a failed flight.
    g += [[_s(10500, PLAYER, 4, {"captureRatio": 33.5})],
          [_s(99, 4, -1, {"catchFailed": 1, "captureRatio": 33.5, "status": "Escapou"})],
          [_s(99, PLAYER, -1, {"fleeFail": 1, "status": "Fuga falhou"})]]
    # The skill-effect families, on strikes and casts.
    for words in ({"wukongFx": "solo"}, {"tigreFx": "rei"}, {"tigreFx": "rugido"}, {"coelhaFx": "batimento"},
                  {"jadeFx": "fases"}, {"ametistaFx": "dissuasao"}, {"abacaxiFx": "veneno"},
                  {"abacaxiFx": "protecao"}, {"relutanteFx": "dardo"}, {"qilinFx": "fantasmas"},
                  {"anjoFe": 1, "anjoFeInimigo": 0, "anjoFeAliado": PET}):
        g.append([_s(3, PLAYER, 0, {}, **words)])
    for words in ({"wukongFx": "onda", "wukongAlvos": [0, 1]}, {"tigreFx": "rei"}, {"coelhaFx": "batimento"},
                  {"jadeFx": "sopro", "jadeAlvos": [0, 1]}, {"relutanteFx": "dardo", "relutanteAlvos": [0]},
                  {"caoFx": "laminas"}, {"caoFx": "passo"}):
        values = {"skillId": 1102}
        values.update(words)
        g.append([_s(7, PLAYER, 0, values)])
    g.append([_s(10080, PLAYER)])
    # The special pet's cast and its speech, one malformed step among them.
    g += [[_s(10110, SPECIAL, 1, {"skillId": 3301})],
          [_s(7, SPECIAL, 1, {"skillId": 3301, "bulletEffId": 321}), "passo quebrado"],
          [_hit(1, SPECIAL, 50, 260)],
          [_s(0, SPECIAL, -1, {"petSpeech": "Faísca!"})]]
    # A pet switch out and in, a row swap, a retreat, an escape, deaths.
    g += [[_s(10110, PLAYER, PET, {"petSwitch": 1, "psPhase": "out", "psEff": 10013})],
          [_s(10110, PLAYER, PET, {"petSwitch": 1, "psPhase": "in", "psInName": "Raposa", "psInRes": 2071,
                                   "psHpMax": 90, "psHp": 90, "psInQuality": 2})],
          [_s(14000, PLAYER, PET)],
          [_s(10130, 4)], [_s(10170, 4)],
          [_hit(1, PLAYER, 260, 0)], [_s(10160, 1, PLAYER)],
          [_hit(0, PLAYER, 250, 0)], [_s(10120, 0, PLAYER)]]
    g.append([{"end": 1, "result": 1}])
    return g


def register(router, state):
    def c_start(st, cmd):
        started = 0
        with st.lock:
            if not hasattr(st, "battles"):
                st.battles = {}
            for sess in st.game["sessions"].values():
                cid = sess.get("char")
                if cid is None:
                    continue
                battle_id = "pb-%d" % cid
                # Over as soon as it is played: the end report closes it.
                st.battles[cid] = {"id": battle_id, "cid": cid, "over": True, "fighters": {}}
                body = {"battleFieldId": battle_id, "cList": _fighters(cid), "spectator": 0, "spectatorCount": 0}
                sess["events"].extend([
                    {"name": "onSetCharState", "args": [{"cid": cid, "state": 5}]},
                    {"name": "onBattleStart", "args": [body]},
                    {"name": "onBattlePlayList", "args": [datacopy.deepcopy(play_list())]},
                ])
                started += 1
        return {"ok": True, "started": started}

    router.add_control("playback-start", c_start)
