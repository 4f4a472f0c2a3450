"""The event and activity windows of the fake game service: the help
document, the day's activity state with its chests and tasks, and the quick
quiz. Every call is recorded (see "events-log").

Document: POST /api/bootstrap/help (through routes_game.py) answers
{"ok": true, "help": the help document}: tabs "guia", "active", "welfare"
and "notice", a side list, three summary cards, the guide's table of places
(one row unavailable), two notices, the player's time online, the welfare
fallback page "active" and the activity rule.

Remote calls (POST /api/rpc):
    "getDailyActivityState"       [null]   -> the character's daily state: five chests (thresholds
                                              20..100), 65 points, six tasks (one "hooked": false)
    "claimDailyActivityMilestone" [index]  -> a ready chest: every ready chest is closed for the day
                                              ("claimed"), "claimedIndex" names the opened one,
                                              "awarded" true, the new state; a second claim or a
                                              chest not ready: {"ok": false, "message"}
    "vuzaraQuizReady"             [null]   -> {} (the client can show quick quizzes; a quiz kept
                                              for this moment is pushed)
    "getSystemFeatureStatus" [key]        -> the status of "secret-adventure" or "puzzle" (an object);
                                              any other key: {"ok": false, "error"}
    "vuzaraQuizAnswer" [{"id", "choice"}]  -> {}; the verdict comes as the push "onVuzaraQuizResult"
                                              {"ok", "correct", "message"} with the next poll
    "getBattlePassPanel"          [null]   -> the battle pass document: tier 7 of 50, premium not owned
                                              and on sale for 980 gold, three mission groups (the
                                              weekly one empty), some tiers with rewards of their own
    "claimBattlePassMission" [{"missionId"}] -> a done, unclaimed mission: claimed, its points added,
                                              the new document; any other: {"ok": false, "message"}
    "claimBattlePassMissionsAll"  [null]   -> every done mission of every group claimed, the new
                                              document; none left: {"ok": false, "message"}
    "buyBattlePassPremium"        [null]   -> the "premiumShop" "price" in gold paid from the purse of
                                              account.py, premium owned, the new document; owned
                                              already or a purse short of it: {"ok": false, "message"}
    "natalAdvento" [{"act": "info"}]        -> the advent state: today 12, door 12 ready, doors 3 and 8
                                              missed, 5 and 20 special, two recoveries of 150.000 Prata
    "natalAdvento" [{"act": "open", "day"}]  -> a ready door: opened, "msg" names its reward, its "prata"
                                              goes into the purse of account.py; any other:
                                              "ok" false and a "msg"; the state either way
    "natalAdvento" [{"act": "recover", "day"}] -> a missed door with recoveries left: "recoverPrata"
                                              silver paid from the purse, opened, one recovery less;
                                              any other (a purse short of it too): "ok" false and a "msg"

    "concursoPerguntas" [{"act": "state"}]  -> the quiz contest state: idle, the next one in an hour,
                                              unless "events-concurso" laid another over it
    "concursoPerguntas" [{"act": "apply"}]  -> registration open: joined, "msg"; otherwise "ok" false
                                              and a "msg" (no state)
    "concursoPerguntas" [{"act": "answer", "key"}] -> a running contest the player joined, not yet
                                              answered: "self"."ans" = key and the state; otherwise
                                              "ok" false and a "msg"
    "concursoPerguntas" [{"act": "lupa" | "estrela" | "sharingan", "cid"?}] -> one use less of
                                              that help ("estrela" also sets "self"."star"), the state
    "concursoPerguntas" [{"act": "drop"}]   -> "dropped" true, the state
    "noiteEclipse" [{"act": "info"}]        -> the eclipse night: a night under way with 240 fragments,
                                              three floors (two cleared), four shop entries (one too
                                              dear), three record rows (the player's team second)
    "misterioSemana" [{"act": "info"}]      -> the weekly case: five suspects (the culprit "Beatriz"),
                                              six clues (two held), no accusation today, a Pedrinha
                                              hunt between hunts
    "misterioSemana" [{"act": "accuse", "who"}] -> one accusation a day: the culprit solves the case;
                                              another suspect becomes "lastWrong"; "msg" either way;
                                              a second one the same day: the state and a refusal
    "getAstrologicData" [null]              -> the star game: nine elements, five of them lit, the queue
                                              3, 1 with the revealed combination 3, 1, 4 still open, six
                                              combinations in all, three records, 40 points
    "pickStar" [null, id]                   -> a lit star joins the queue; "onPickStar" [{"result"}] is
                                              pushed: a plain pick ("pickAward" 12) or, when the queue's
                                              tail spells an open combination, a combo (its elements
                                              consumed, its award added, a record); an unlit star: "ok"
                                              false and a "message"
    "refreshStars" [null]                   -> the lit stars move on by one; "lookFormula" [null, fid]
                                              -> that combination revealed
    "initNineFloorPanel" [null]             -> the nine floors: floor 3 reached, floors "1, 2" beaten today,
                                              today's reward not received (df [0, 0, "1, 2", 3])
    "attachThisFloorBoss" [null, n]         -> an unlocked floor (n <= f + 1): true, and the fight of
                                              routes_battle.py starts (its pushes in the reply's envelope);
                                              a locked one: false
    "getNineBossAward" [null, n, 2 | 10, 1] -> today's reward once: the state with df[1] set; a second
                                              claim the same day: "ok" false (the call refused)
    "initCB" [null]                         -> the call board: five quests of every grade (three ready to
                                              take), the flags owned [2, 0, 1, 1, 0, 0]
    "initCBByItem" [null, kind]             -> a flag of that kind spent: a new board of its grade (kind 0:
                                              every grade); none left: "f" false, "t" 2; after four
                                              refreshes a day: "f" false, "t" 1
    "takeCBQuest" [null, id]                -> a quest ready to take (state 102) leaves the board:
                                              {"f": true, "i": id}; any other: {"f": false, "i": id}
    "noiteEclipse" [{"act": "buy", "k", "n"}] -> an entry the fragments cover: its price spent, "msg"
                                              names it; any other: the state with a refusal "msg"

The advent NPC (9900) joins the NPCs of map 1001 only after
{"op": "events-natal-on"}, so the other tests' maps stay as they were.

Control ops (POST /__control):
    {"op": "events-quiz", "cid"?: 101, "quiz": {...}, "correct": n, "onReady"?: true}
                               pushes "onVuzaraQuiz" [quiz]; its answer is judged against correct;
                               with "onReady" once the client next sends "vuzaraQuizReady"
    {"op": "events-set", "cid"?: 101, "daily": {...}}   laid over the daily state key by key
    {"op": "events-bp", "cid"?: 101, "pass": {...}}    laid over the battle pass document key by key
    {"op": "events-concurso", "cid"?: 101, "state"?: {...}, "push"?: {...},
     "verdict"?: {"right", "pts"?: 10, "top"?: [...]}}
                               the contest state laid over key by key; then "onConcurso" [push]
                               pushed to the character's sessions; with "verdict", the next accepted
                               answer is judged against "right" and revealed by the push
                               "onConcurso" {"ev": "rank", "right", "top", "self" with "res"}
    {"op": "events-eclipse", "cid"?: 101, "state"?: {...}, "push"?: true}
                               the eclipse state laid over key by key; with "push", the new state
                               is pushed as "onNoiteEclipse" [state] to the character's sessions
    {"op": "events-natal-on"}  adds NPC 9900 to map 1001's next entry
    {"op": "events-log"}       {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "events-astro", "cid"?: 101, "state"?: {...}}  laid over the star game's document key by key
"""

import account
import datacopy
import sys

import sessions


def _daily():
    return {
        "points": 65,
        "balance": 1250,
        "onlineSeconds": 3725,
        "exchangeMinLevel": 40,
        "awarded": False,
        "milestones": [
            {"index": i, "threshold": t, "state": "ready" if t <= 65 else "locked", "iconCode": code,
             "itemName": name, "item": item, "contents": "Abre ao juntar %d pontos de atividade." % t}
            for i, (t, code, name, item) in enumerate([
                (20, "2010100100001", "Baú Branco", 900001), (40, "2010100100002", "Baú Verde", 900002),
                (60, "2010100100003", "Baú Azul", 900003), (80, "2010100100004", "Baú Roxo", 900004),
                (100, "2010100100005", "Baú Laranja", 900005)])
        ],
        "tasks": [
            {"id": 1, "name": "Derrotar monstros de campo", "cat": "Combate", "act": 10, "num": 12, "max": 20,
             "go": {"mapId": 1001, "npcId": 3001, "x": 640, "y": 420}},
            {"id": 2, "name": "Completar missões diárias", "cat": "Missões", "act": 15, "num": 3, "max": 3,
             "done": True, "go": {"panel": "quests"}},
            {"id": 3, "name": "Visitar o mercado", "cat": "Diárias", "act": 5, "num": 0, "max": 1,
             "go": {"panel": "market"}},
            {"id": 4, "name": "Colher na fazenda", "cat": "Diárias", "act": 5, "num": 1, "max": 0,
             "go": {"panel": "farm"}},
            {"id": 5, "name": "Subir a torre", "cat": "Torre", "act": 20, "numStr": "2/5", "go": {}},
            {"id": 6, "name": "Tarefa escondida", "cat": "Diárias", "act": 5, "hooked": False},
        ],
    }


def _help():
    return {
        "source": "Central de Ajuda · servidor de testes",
        "tabs": [{"key": "guia", "label": "Guia"}, {"key": "active", "label": "Atividades"},
                 {"key": "welfare", "label": "Benefícios"}, {"key": "notice", "label": "Avisos"}],
        "sidebar": [{"label": "Primeiros passos"}, {"label": "Mercado e lojas"}, {"label": "Mascotes"},
                    {"label": "Eventos da semana"}],
        "summaryCards": [
            {"icon": "web/star.png", "title": "Avisos", "text": "Novidades e manutenções do servidor.",
             "button": "Ver avisos", "action": "open-notice"},
            {"icon": "web/star.png", "title": "Mercado", "text": "Compre e venda itens com outros jogadores.",
             "button": "Abrir", "action": "open-market"},
            {"icon": "web/star.png", "title": "Atualizar", "text": "Busca de novo esta página e a atividade.",
             "button": "Atualizar", "action": "refresh"},
        ],
        "panels": {
            "guia": {"rows": [
                {"name": "Mercado", "score": 4, "map": "Orvel Centro", "npc": "Mercador", "panel": "market"},
                {"name": "Atividades", "score": 5, "line": "Linha 1", "panel": "activities"},
                {"name": "Mascotes", "score": 3, "map": "Orvel Centro", "panel": "pet"},
                {"name": "Evento antigo", "score": 2, "available": False},
            ]},
            "welfare": {"rows": [{"name": "Brinde diário", "score": 1, "panel": "activities"}]},
            "active": {"activityPoints": 0, "rewards": [{"points": 20, "available": 1}, {"points": 40}]},
        },
        "notices": [
            {"title": "Manutenção semanal", "body": "Os servidores reiniciam toda segunda às 05:00."},
            {"title": "Evento de Natal", "body": "O calendário do advento abre uma porta por dia até o Natal."},
        ],
        "player": {"onlineSeconds": 3725},
        "activityRule": "Cada tarefa diária dá pontos de atividade uma vez por dia.",
    }


def _battle_pass():
    tiers = []
    for n in range(1, 51):
        entry = {"tier": n, "claimedFree": n < 7, "claimedPremium": False}
        if n == 4:
            entry["freeReward"] = {"type": "pet", "name": "Ovo de Mascote", "iconCode": 2060100100015,
                                   "quantity": 1, "rarity": 3, "description": "Choca um mascote raro."}
        if n == 9:
            entry["premiumReward"] = {"type": "mount", "name": "Montaria Dourada", "iconCode": 2070100100001,
                                      "quantity": 1, "rarity": 4}
        tiers.append(entry)
    return {
        "key": "battle-pass",
        "season": {"maxTier": 50, "days": 18},
        "progress": {"tier": 7, "premium": False, "totalXp": 7250, "xpForCurrentTier": 7000,
                     "xpForNextTier": 8000},
        "premiumShop": {"open": True, "price": 980, "highlight": "Montaria Dourada · Asas de Ares · VIP 7"},
        "tiers": tiers,
        "missions": {
            "daily": [
                {"id": "d1", "name": "Vencer 10 batalhas", "desc": "Qualquer batalha contra monstros conta.",
                 "goal": 10, "progress": 10, "done": True, "claimed": False, "points": 150},
                {"id": "d2", "name": "Entrar no jogo", "desc": "Faça login hoje.", "goal": 1, "progress": 1,
                 "done": True, "claimed": True, "points": 50},
                {"id": "d3", "name": "Colher 5 ervas", "desc": "Ervas de qualquer mapa.", "goal": 5,
                 "progress": 2, "done": False, "claimed": False, "points": 100},
                {"id": "d4", "name": "Treinar o mascote", "desc": "Uma sessão de treino do mascote.",
                 "goal": 1, "progress": 0, "points": 80},
            ],
            "weekly": [],
            "season": [
                {"id": "s1", "name": "Chegar ao tier 20", "desc": "Progresso da temporada.", "goal": 20,
                 "progress": 7, "points": 1000},
            ],
        },
    }


def _natal():
    doors = []
    for day in range(1, 26):
        state = "open" if day < 12 else "ready" if day == 12 else "locked"
        if day in (3, 8):
            state = "missed"
        doors.append({"day": day, "state": state, "special": day in (5, 20),
                      "task": "Derrote %d monstros no Vale Nevado." % (day * 2), "need": day * 2,
                      "prog": day * 2 if day <= 12 else 0,
                      "reward": {"prata": day * 10000,
                                 "items": [{"id": 900100 + day, "name": "Biscoito de Gengibre", "icon": "", "n": day}],
                                 "title": "Guardião do Natal" if day == 25 else ""}})
    return {"active": True, "today": 12, "opened": 9, "doors": doors, "giftsToday": 3, "giftDay": 10,
            "giftsAlive": 4, "giftMaps": ["Orvel Centro", "Vale Nevado"], "nextGiftIn": 600,
            "krampusOn": False, "nextKrampus": 15, "recoverLeft": 2, "recoverMax": 3, "recoverPrata": 150000,
            "finalText": "Abra as 25 portas e ganhe o título Guardião do Natal!"}


ADVENT_NPC = {"9900": {"nid": 9900, "name": "Noel do Advento", "resCode": "2060090000001", "x": 620,
                       "y": 430, "posDir": 2, "npcType": 1}}


def _concurso():
    return {"phase": "idle", "nextIn": 3600, "joined": False, "dropped": False, "top": [],
            "self": {"pnt": 0, "pos": 0, "helps": {"sharingan": 3, "lupa": 3, "estrela": 3}}}


def _eclipse():
    hour = 3600 * 1000
    return {"active": True, "now": 1_800_000_000_000, "endsAt": 1_800_000_000_000 + 2 * hour + 125_000,
            "nextAt": 0, "frag": 240, "fragTotal": 315, "floor": 3, "minTeam": 2, "maxTeam": 5,
            "floors": [{"floor": 1, "boss": "Sombra Faminta", "curseName": "Maldição do Frio", "cleared": True},
                       {"floor": 2, "boss": "Guardião Rachado", "curseName": "Maldição da Lentidão",
                        "cleared": True},
                       {"floor": 3, "boss": "Rei do Eclipse", "curseName": "Maldição do Vazio",
                        "cleared": False}],
            "curses": [{"name": "Maldição do Frio", "text": "Os golpes de gelo custam o dobro de MP."}],
            "shop": [{"k": "pocao", "name": "Poção Lunar", "price": 60, "icon": "", "id": 700101},
                     {"k": "pedra", "name": "Pedra Sombria", "price": 120, "icon": "", "id": 700102},
                     {"k": "asa", "name": "Asa do Eclipse", "price": 240, "icon": "", "id": 700103},
                     {"k": "titulo", "name": "Título Eclipsado", "price": 900, "icon": "", "id": 700104}],
            "top": [{"pos": 1, "me": False, "nome": "Lobos da Aurora", "extra": "andar 5 · 4 membros"},
                    {"pos": 2, "me": True, "nome": "Heroi e amigos", "extra": "andar 3 · 3 membros"},
                    {"pos": 3, "me": False, "nome": "Corvos", "extra": "andar 2 · 2 membros"}]}


def _misterio():
    day = 24 * 3600 * 1000
    return {"title": "O sumiço do cálice dourado",
            "intro": "O cálice da Cidadela sumiu durante a festa. Cinco pessoas estiveram no salão depois "
                     "da meia-noite: junte as pistas da semana e acuse quem o levou.",
            "now": 1_800_000_000_000, "endsAt": 1_800_000_000_000 + 3 * day + 7_200_000,
            "solved": 0, "culprit": "Beatriz", "accusedToday": False, "have": 2,
            "suspects": [{"name": "Álvaro", "desc": "Mordomo da casa há vinte anos."},
                         {"name": "Beatriz", "desc": "Sobrinha que herdou a adega."},
                         {"name": "Caio", "desc": "Músico contratado para a festa."},
                         {"name": "Dalva", "desc": "Cozinheira de mão pesada."},
                         {"name": "Enzo", "desc": "Guarda que dormiu no posto."}],
            "clues": [{"have": True, "text": "Havia vinho derramado no caminho até a adega.", "where": ""},
                      {"have": 1, "text": "O músico tocou até o fim da festa, sem pausa.", "where": ""},
                      {"have": False, "text": "", "where": "Fale com o ferreiro de Orvel."},
                      {"have": False, "text": "", "where": "Vença 10 monstros no Bosque."},
                      {"have": False, "text": "", "where": "Entregue um pão à cozinheira."},
                      {"have": False, "text": "", "where": "Procure no baú da torre."}],
            "top": [{"pos": 1, "nome": "Lia"}, {"pos": 2, "nome": "Tomé"}],
            "pedrinha": {"next": 1_800_000_000_000 + 5_400_000, "hours": [12, 18, 21],
                         "prize": "Baú Rosado, 50 Ouro ou Asa Rosa", "hist": [{"nome": "Rui", "map": "Orvel Centro"}],
                         "top": [{"pos": 1, "nome": "Rui", "pontos": 4}, {"pos": 2, "nome": "Ana", "pontos": 2}]}}


_STAR_PLACES = [(330, 80), (430, 60), (540, 90), (640, 70), (360, 180), (480, 160), (600, 190), (400, 270),
                (560, 280)]


def _astro():
    elements = [{"id": i + 1, "x": x, "y": y, "rc": "20601001000%02d" % (i + 1),
                 "rcSel": "20601001001%02d" % (i + 1)}
                for i, (x, y) in enumerate(_STAR_PLACES)]
    formula = [{"fid": 11, "size": 3, "revealed": True, "completed": False, "elements": [3, 1, 4], "award": 360,
                "peekCost": 20},
               {"fid": 12, "size": 3, "revealed": False, "completed": False, "award": 300, "peekCost": 20},
               {"fid": 13, "size": 4, "revealed": True, "completed": True, "elements": [2, 5, 7, 9], "award": 600,
                "peekCost": 40},
               {"fid": 14, "size": 4, "revealed": False, "completed": False, "award": 640, "peekCost": 40},
               {"fid": 15, "size": 5, "revealed": False, "completed": False, "award": 900, "peekCost": 60},
               {"fid": 16, "size": 5, "revealed": False, "completed": False, "award": 1000, "peekCost": 60}]
    return {"elements": elements, "flag": True, "starsNow": [3, 1], "starsToPick": [2, 4, 5, 6, 8],
            "chestResCode": "2060100100015", "formula": formula,
            "award_record": [{"name": "Lia", "layer": 4, "first": True},
                             {"name": "Tomé", "layer": 3, "first": False},
                             {"name": "", "layer": 3}],
            "award": 40, "refreshCost": 0, "freeRefresh": 3, "refreshCount": 0,
            "pickCost": 20, "freePick": 5, "pickCount": 5, "_hidden": {"combo": {"12": [6, 8, 2]}}}


_CB_NAMES = ["Lobos da Estrada", "Ervas do Pântano", "Carta ao Ferreiro", "Ninho de Harpias", "Relíquia Perdida"]


def _cb_quest(qid, grade, ready):
    return {"id": qid, "name": _CB_NAMES[qid % len(_CB_NAMES)], "c": grade,
            "state": 102 if ready else 101, "description": "Ajude o Comando Militar de Panodra: cumpra a missão "
            "e volte ao capitão.", "type": 13,
            "startNpcMap": 1001, "startNpc": 7008, "startNpcName": "Capitão Bruno", "startNpcX": 520, "startNpcY": 400,
            "finishNpcMap": 0, "finishNpc": 0, "finishNpcName": "", "rewardExp": 1200 + 300 * grade,
            "rewardMoney": 500 * (grade + 1)}


def _callboard(kind=0, start=1040):
    grades = [kind - 1] * 5 if kind else [0, 1, 2, 3, 4]
    return {str(start + i): _cb_quest(start + i, g, i % 2 == 0) for i, g in enumerate(grades)}


def _fresh():
    return {"chars": {}, "calls": [], "quiz": {}, "on_ready": {}, "natal_on": False, "verdict": {}}


def register(router, state):
    with state.lock:
        state.events = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def char(cid):
        return state.events["chars"].setdefault(cid, {"daily": _daily(), "pass": _battle_pass(), "natal": _natal(),
                                                               "concurso": _concurso(), "eclipse": _eclipse(),
                                                               "misterio": _misterio(), "astro": _astro(),
                                                               "nine": {"f": 3, "df": [0, 0, "1, 2", 3]},
                                                               "cb": {"board": _callboard(), "owned": [2, 0, 1, 1, 0, 0],
                                                                      "refreshes": 0, "next": 2000}})

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.events["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                return {"ok": True, "result": fn(sess, cid, args)}
        state.rpc_methods[method] = handler

    def get_state(sess, cid, args):
        return datacopy.deepcopy(char(cid)["daily"])

    def claim(sess, cid, args):
        daily = char(cid)["daily"]
        index = sessions.nth_arg(args, 0)
        if daily.get("awarded"):
            return {"ok": False, "message": "Você já abriu o baú de hoje."}
        chest = next((m for m in daily["milestones"] if m["index"] == index), None)
        if chest is None or chest["state"] != "ready":
            return {"ok": False, "message": "Esse baú ainda não está pronto."}
        for m in daily["milestones"]:
            if m["state"] == "ready":
                m["state"] = "claimed"
        daily["claimedIndex"] = index
        daily["awarded"] = True
        return datacopy.deepcopy(daily)

    def quiz_answer(sess, cid, args):
        given = sessions.nth_arg(args, 0)
        quiz = state.events["quiz"].get(cid)
        if isinstance(given, dict) and quiz and given.get("id") == quiz.get("id"):
            right = given.get("choice") == quiz["correct"]
            sessions.push_event(sess, "onVuzaraQuizResult", [{
                "ok": right, "correct": quiz["correct"],
                "message": "Acertou! Você ganhou o prêmio." if right else "Não foi dessa vez."}])
        return {}

    def feature_status(sess, args):
        key = sessions.nth_arg(args, 0)
        with state.lock:
            state.events["calls"].append({"cid": sess.get("char"), "method": "getSystemFeatureStatus",
                                          "args": datacopy.deepcopy(args)})
        if key == "secret-adventure":
            return {"ok": True, "result": {"feature": key, "open": True, "stage": 3, "stages": 8,
                                           "rewards": [{"name": "Mapa rasgado", "count": 2}], "resetAt": "segunda 05:00"}}
        if key == "puzzle":
            return {"ok": True, "result": {"feature": key, "open": True, "solved": 12, "pieces": 16,
                                           "today": {"tries": 3, "best": "02:41"}}}
        return {"ok": False, "error": "sistema desconhecido"}

    def bp_state(sess, cid, args):
        return datacopy.deepcopy(char(cid)["pass"])

    def bp_gain(bp, points):
        progress = bp["progress"]
        progress["totalXp"] += points
        while progress["totalXp"] >= progress["xpForNextTier"] and progress["tier"] < bp["season"]["maxTier"]:
            progress["tier"] += 1
            progress["xpForCurrentTier"] = progress["xpForNextTier"]
            progress["xpForNextTier"] += 1000

    def bp_claim(sess, cid, args):
        bp = char(cid)["pass"]
        given = sessions.nth_arg(args, 0)
        wanted = given.get("missionId") if isinstance(given, dict) else None
        for group in bp["missions"].values():
            for m in group:
                if str(m.get("id")) == str(wanted) and m.get("done") and not m.get("claimed"):
                    m["claimed"] = True
                    bp_gain(bp, m.get("points", 0))
                    return datacopy.deepcopy(bp)
        return {"ok": False, "message": "Essa missão ainda não pode ser resgatada."}

    def bp_claim_all(sess, cid, args):
        bp = char(cid)["pass"]
        ready = [m for group in bp["missions"].values() for m in group if m.get("done") and not m.get("claimed")]
        if not ready:
            return {"ok": False, "message": "Nenhuma missão pronta para resgatar."}
        for m in ready:
            m["claimed"] = True
            bp_gain(bp, m.get("points", 0))
        return datacopy.deepcopy(bp)

    def bp_buy(sess, cid, args):
        bp = char(cid)["pass"]
        if bp["progress"].get("premium"):
            return {"ok": False, "message": "Você já tem o Passe Premium."}
        refused = account.pay(state, cid, "gold", int(bp.get("premiumShop", {}).get("price", 0)))
        if refused:
            return {"ok": False, "message": refused}
        bp["progress"]["premium"] = True
        return datacopy.deepcopy(bp)

    def natal(sess, cid, args):
        cal = char(cid)["natal"]
        cal.pop("msg", None)
        cal.pop("ok", None)
        given = sessions.nth_arg(args, 0)
        act = given.get("act") if isinstance(given, dict) else None
        day = given.get("day") if isinstance(given, dict) else None
        door = next((d for d in cal["doors"] if d["day"] == day), None)
        if act == "open":
            if door is None or door["state"] != "ready":
                cal.update({"ok": False, "msg": "Essa porta ainda não pode ser aberta."})
            else:
                door["state"] = "open"
                cal["opened"] += 1
                cal["msg"] = "Porta %d aberta! Você ganhou %d Biscoito de Gengibre." % (day, day)
                # The door's silver goes into the purse.
                purse = account.wallet(state, cid)
                purse["money"] = purse.get("money", 0) + int(door["reward"].get("prata", 0))
        elif act == "recover":
            missed = door is not None and door["state"] == "missed" and cal["recoverLeft"] > 0
            refused = account.pay(state, cid, "money", int(cal["recoverPrata"])) if missed else None
            if not missed:
                cal.update({"ok": False, "msg": "Essa porta não pode ser recuperada."})
            elif refused:
                cal.update({"ok": False, "msg": refused})
            else:
                door["state"] = "open"
                cal["opened"] += 1
                cal["recoverLeft"] -= 1
                cal["msg"] = "Porta %d recuperada!" % day
        reply = datacopy.deepcopy(cal)
        cal.pop("msg", None)
        cal.pop("ok", None)
        return reply

    def concurso(sess, cid, args):
        con = char(cid)["concurso"]
        given = sessions.nth_arg(args, 0)
        act = given.get("act") if isinstance(given, dict) else None
        me = con.setdefault("self", {})
        helps = me.setdefault("helps", {"sharingan": 3, "lupa": 3, "estrela": 3})
        msg = None
        if act == "apply":
            if con["phase"] != "reg":
                return {"ok": False, "msg": "As inscrições não estão abertas."}
            con["joined"] = True
            msg = "Inscrição feita! Aguarde as perguntas."
        elif act == "answer":
            if con["phase"] != "run" or not con["joined"] or con["dropped"] or me.get("ans"):
                return {"ok": False, "msg": "Não é hora de responder."}
            me["ans"] = str(given.get("key", ""))
            verdict = state.events["verdict"].pop(cid, None)
            if verdict is not None:
                right = str(verdict.get("right", ""))
                pts = verdict.get("pts", 10) if me["ans"] == right else -1
                me["pnt"] = me.get("pnt", 0) + max(pts, 0)
                me["pos"] = 1
                rank = {"ev": "rank", "right": right, "top": datacopy.deepcopy(verdict.get("top", [])),
                        "self": dict(datacopy.deepcopy(me), res=pts, lastPts=max(pts, 0))}
                sessions.push_event(sess, "onConcurso", [rank])
        elif act in ("lupa", "estrela", "sharingan"):
            if helps.get(act, 3) <= 0:
                return {"ok": False, "msg": "Essa ajuda acabou."}
            helps[act] = helps.get(act, 3) - 1
            if act == "estrela":
                me["star"] = True
        elif act == "drop":
            con["dropped"] = True
            msg = "Você desistiu do concurso."
        reply = datacopy.deepcopy(con)
        if msg:
            reply["msg"] = msg
        return reply

    answer("concursoPerguntas", concurso)

    def eclipse(sess, cid, args):
        ecl = char(cid)["eclipse"]
        given = sessions.nth_arg(args, 0)
        act = given.get("act") if isinstance(given, dict) else None
        reply = None
        if act == "buy":
            key = given.get("k")
            entry = next((e for e in ecl.get("shop", []) if e.get("k") == key), None)
            if entry is None:
                msg = "Esse item não está na loja."
            elif not ecl.get("active"):
                msg = "A loja só abre durante a noite."
            elif ecl.get("frag", 0) < entry["price"]:
                msg = "Fragmentos de Eclipse insuficientes."
            else:
                ecl["frag"] -= entry["price"]
                msg = "Você comprou %s!" % entry["name"]
            reply = dict(datacopy.deepcopy(ecl), msg=msg)
        return reply if reply is not None else datacopy.deepcopy(ecl)

    answer("noiteEclipse", eclipse)

    def misterio(sess, cid, args):
        case = char(cid)["misterio"]
        given = sessions.nth_arg(args, 0)
        act = given.get("act") if isinstance(given, dict) else None
        if act != "accuse":
            return datacopy.deepcopy(case)
        who = given.get("who")
        suspects = case["suspects"]
        if case.get("solved") or case.get("accusedToday"):
            msg = "Você já acusou hoje."
        elif not isinstance(who, int) or isinstance(who, bool) or not 0 <= who < len(suspects):
            msg = "Esse suspeito não existe."
        else:
            case["accusedToday"] = True
            if suspects[who]["name"] == case["culprit"]:
                case["solved"] = 1
                case["top"].append({"pos": len(case["top"]) + 1, "nome": sess.get("name", "Heroi")})
                msg = "Acertou! %s levou o cálice." % suspects[who]["name"]
            else:
                case["lastWrong"] = who
                msg = "Não foi %s. Tente amanhã." % suspects[who]["name"]
        return dict(datacopy.deepcopy(case), msg=msg)

    answer("misterioSemana", misterio)
    state.rpc_methods["getSystemFeatureStatus"] = feature_status
    answer("natalAdvento", natal)
    answer("getBattlePassPanel", bp_state)
    answer("claimBattlePassMission", bp_claim)
    answer("claimBattlePassMissionsAll", bp_claim_all)
    answer("buyBattlePassPremium", bp_buy)
    answer("getDailyActivityState", get_state)
    answer("claimDailyActivityMilestone", claim)
    def quiz_ready(sess, cid, args):
        quiz = state.events["on_ready"].pop(cid, None)
        if quiz is not None:
            sessions.push_event(sess, "onVuzaraQuiz", [quiz])
        return {}

    answer("vuzaraQuizReady", quiz_ready)
    answer("vuzaraQuizAnswer", quiz_answer)

    def help_document(sess):
        return {"ok": True, "help": _help()}

    state.help_document = help_document

    def c_quiz(st, cmd):
        with st.lock:
            cid = cmd.get("cid", 101)
            quiz = datacopy.deepcopy(cmd.get("quiz"))
            st.events["quiz"][cid] = {"id": (quiz or {}).get("id"), "correct": cmd.get("correct", 0)}
            if cmd.get("onReady"):
                st.events["on_ready"][cid] = quiz
                return {"ok": True}
            targets = sessions.sessions_of(st, cid)
            for sess in targets:
                sessions.push_event(sess, "onVuzaraQuiz", [quiz])
        return {"ok": True, "sessions": len(targets)}

    def c_set(st, cmd):
        with st.lock:
            if isinstance(cmd.get("daily"), dict):
                char(cmd.get("cid", 101))["daily"].update(datacopy.deepcopy(cmd["daily"]))
        return {"ok": True}

    def c_bp(st, cmd):
        with st.lock:
            if isinstance(cmd.get("pass"), dict):
                char(cmd.get("cid", 101))["pass"].update(datacopy.deepcopy(cmd["pass"]))
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.events["calls"])}

    router.add_control("events-quiz", c_quiz)
    router.add_control("events-set", c_set)
    def c_natal_on(st, cmd):
        with st.lock:
            st.events["natal_on"] = True
        return {"ok": True}

    sessions.create_npcs_after_enter(router, state, lambda: state.events["natal_on"], ADVENT_NPC)
    router.add_control("events-natal-on", c_natal_on)
    router.add_control("events-bp", c_bp)
    router.add_control("events-log", c_log)

    def c_concurso(st, cmd):
        with st.lock:
            cid = cmd.get("cid", 101)
            if isinstance(cmd.get("state"), dict):
                char(cid)["concurso"].update(datacopy.deepcopy(cmd["state"]))
            if isinstance(cmd.get("verdict"), dict):
                st.events["verdict"][cid] = datacopy.deepcopy(cmd["verdict"])
            targets = sessions.sessions_of(st, cid)
            if isinstance(cmd.get("push"), dict):
                for sess in targets:
                    sessions.push_event(sess, "onConcurso", [datacopy.deepcopy(cmd["push"])])
        return {"ok": True, "sessions": len(targets)}

    router.add_control("events-concurso", c_concurso)

    def c_eclipse(st, cmd):
        with st.lock:
            cid = cmd.get("cid", 101)
            ecl = char(cid)["eclipse"]
            if isinstance(cmd.get("state"), dict):
                ecl.update(datacopy.deepcopy(cmd["state"]))
            targets = sessions.sessions_of(st, cid)
            if cmd.get("push"):
                for sess in targets:
                    sessions.push_event(sess, "onNoiteEclipse", [datacopy.deepcopy(ecl)])
        return {"ok": True, "sessions": len(targets)}

    router.add_control("events-eclipse", c_eclipse)


    def astro_doc(cid):
        doc = datacopy.deepcopy(char(cid)["astro"])
        doc.pop("_hidden", None)
        return doc

    def astro_get(sess, cid, args):
        return astro_doc(cid)

    def astro_pick(sess, cid, args):
        astro = char(cid)["astro"]
        star = sessions.nth_arg(args, 1)
        if not isinstance(star, int) or isinstance(star, bool) or star not in astro["starsToPick"]:
            sessions.push_event(sess, "onPickStar", [{"result": {"ok": False},
                                                      "message": "Essa estrela não está acesa."}])
            return {"ok": False}
        queue = (astro["starsNow"] + [star])[-5:]
        done = []
        for combo in astro["formula"]:
            ids = combo.get("elements") or astro["_hidden"]["combo"].get(str(combo["fid"]), [])
            if not combo["completed"] and ids and queue[-len(ids):] == ids:
                done.append(combo)
        if not done:
            astro["starsNow"] = queue
            astro["award"] += 12
            astro["pickCount"] = max(astro["pickCount"] - 1, 0)
            sessions.push_event(sess, "onPickStar", [{"result": {"ok": True, "queue": queue, "pickAward": 12,
                                                                 "completions": []}}])
            return {"ok": True}
        best = max(done, key=lambda c: c["size"])
        award = sum(c["award"] for c in done) * 2
        consumed = queue[-best["size"]:]
        remaining = queue[:-best["size"]]
        for combo in done:
            combo["completed"] = True
            combo["revealed"] = True
            combo["elements"] = combo.get("elements") or astro["_hidden"]["combo"].get(str(combo["fid"]), [])
        astro["starsNow"] = remaining
        astro["award"] += award
        astro["award_record"].append({"name": sess.get("name", "Heroi"), "layer": best["size"], "first": False})
        sessions.push_event(sess, "onPickStar", [{"result": {
            "ok": True, "queue": remaining, "consumedElements": consumed, "award": award,
            "completions": [{"fid": c["fid"], "size": c["size"], "mult": 2} for c in done]}}])
        return {"ok": True}

    def astro_refresh(sess, cid, args):
        astro = char(cid)["astro"]
        astro["starsToPick"] = [i % 9 + 1 for i in astro["starsToPick"]]
        astro["refreshCount"] += 1
        return {"ok": True}

    def astro_look(sess, cid, args):
        astro = char(cid)["astro"]
        fid = sessions.nth_arg(args, 1)
        for combo in astro["formula"]:
            if combo["fid"] == fid:
                combo["revealed"] = True
                combo["elements"] = astro["_hidden"]["combo"].get(str(fid), [1, 2, 3, 4, 5][:combo["size"]])
        return {"ok": True}

    answer("getAstrologicData", astro_get)
    answer("pickStar", astro_pick)
    answer("refreshStars", astro_refresh)
    answer("lookFormula", astro_look)

    def c_astro(st, cmd):
        with st.lock:
            cid = cmd.get("cid", 101)
            if isinstance(cmd.get("state"), dict):
                char(cid)["astro"].update(datacopy.deepcopy(cmd["state"]))
        return {"ok": True}

    router.add_control("events-astro", c_astro)


    def nine_init(sess, cid, args):
        return datacopy.deepcopy(char(cid)["nine"])

    def nine_award(sess, cid, args):
        nine = char(cid)["nine"]
        if nine["df"][1]:
            return None
        nine["df"][1] = max(nine["f"], 1)
        return datacopy.deepcopy(nine)

    answer("initNineFloorPanel", nine_init)

    def nine_award_call(sess, args):
        with state.lock:
            cid = sess.get("char")
            state.events["calls"].append({"cid": cid, "method": "getNineBossAward", "args": datacopy.deepcopy(args)})
            result = nine_award(sess, cid, args)
        if result is None:
            return {"ok": False, "error": "Recompensa de hoje já recebida."}
        return {"ok": True, "result": result}

    state.rpc_methods["getNineBossAward"] = nine_award_call

    def nine_attack(sess, args):
        with state.lock:
            cid = sess.get("char")
            state.events["calls"].append({"cid": cid, "method": "attachThisFloorBoss", "args": datacopy.deepcopy(args)})
            floor = sessions.nth_arg(args, 1)
            unlocked = (isinstance(floor, int) and not isinstance(floor, bool)
                        and 1 <= floor <= char(cid)["nine"]["f"] + 1)
        if not unlocked:
            return {"ok": True, "result": False}
        # Outside the lock: the battle routes take it themselves.
        start = getattr(state, "battle_fight_for", None)
        found = start(sess) if start else []
        out = {"ok": True, "result": True}
        if found:
            out["envelope"] = {"events": found}
        return out

    state.rpc_methods["attachThisFloorBoss"] = nine_attack


    def cb_board(cb):
        return {"f": True, "data": datacopy.deepcopy(cb["board"]), "owned": list(cb["owned"])}

    def cb_init(sess, cid, args):
        return cb_board(char(cid)["cb"])

    def cb_refresh(sess, cid, args):
        cb = char(cid)["cb"]
        kind = sessions.nth_arg(args, 1)
        if not isinstance(kind, int) or isinstance(kind, bool) or not 0 <= kind <= 5:
            return {"f": False, "t": 0}
        if cb["refreshes"] >= 4:
            return {"f": False, "t": 1}
        if cb["owned"][kind] <= 0:
            return {"f": False, "t": 2}
        cb["owned"][kind] -= 1
        cb["refreshes"] += 1
        cb["board"] = _callboard(kind, cb["next"])
        cb["next"] += 10
        return cb_board(cb)

    def cb_take(sess, cid, args):
        cb = char(cid)["cb"]
        qid = sessions.nth_arg(args, 1)
        quest = cb["board"].get(qid) if isinstance(qid, str) else None
        if quest is None or quest["state"] != 102:
            return {"f": False, "i": qid}
        del cb["board"][qid]
        return {"f": True, "i": int(qid)}

    answer("initCB", cb_init)
    answer("initCBByItem", cb_refresh)
    answer("takeCBQuest", cb_take)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
