"""The guild of the fake game service: one guild ("Guardiões do Vale", id 7)
that the bot's character leads, with members, applications, a guild list and
the Yggdrasil guardian. Every method changes that guild the way the real
service would and answers {"ok": true} or {"ok": false, "msg": ...}; the
panel then asks for the view again.

Remote calls (POST /api/rpc; each is recorded, see "guild-log"):
    "initViewGuildP" [null]                        -> the guild view
    "clanUpdateNotice" [null, {"notice"}]          the notice (at most 500 characters)
    "clanReviewApplication" [null, {"applicationId", "action"}]
                                                   "accept" moves the applicant into the members
    "clanKickMember" [null, {"memberId"}]          removes a member of lower rank
    "clanApply", "clanCancelApplication", "clanLeave", "clanCreate", "clanAttackYggdrasil",
    "clanScheduleGvg", "clanRespondGvg", "clanSaveEmblem", "clanToggleEmblemDisplay",
    "clanBuildStart", "clanBuildFinish", "clanBuildCancel", "clanDonateMaterials"
                                                   recorded; the state changes where it shows

Control ops (POST /__control):
    {"op": "guild-log"}                  {"calls": [{"cid", "method", "args"}, ...], "guild": {...}}
    {"op": "guild-set", "view": {...}}   laid over the guild view key by key
    {"op": "guild-reset"}                back to the start

The brave battlefield's rooms (every call recorded, see "pvp-log"):
    "checkPVPLine" [null]                          -> true (false once "pvp-set" closes the arena)
    "initPVPRoom" [null]                           -> the open rooms, keyed by room number
    "getLastPVPRank" [null]                        -> last week's ranking rows
    "createPVPRoom" [null]                         -> the new room, the caller its owner
    "addPVPGroup" [null, number, owner(, pass)]    -> the room joined; a wrong password is refused
    "quickEnterRoom" [null, number(, pass)]        -> the same by number alone
    "readyOrStartPVP" [null]                       the owner starts or stops the search
                                                   ("onPushPVPQueue" type 2), a member toggles ready (type 1)
    "leftPVPGroup" [null]                          -> the room list; "leavePVPRoom", "quickInvite",
    "sureInvite", "PVPKickByLeader", "updatePVPGroupLimit", "updatePVPGroupPass"   recorded
Control ops: {"op": "pvp-log"} {"calls": [...], "rooms": {...}};
    {"op": "pvp-open", "open"}                     the arena opens or closes ("checkPVPLine")
    {"op": "pvp-join", "cid", "name", "ready"(, "leader")}
                                                   a player sits in the room of that owner (101
                                                   unless given; "onAddRoomMember"), answered with it
    {"op": "pvp-invite"}                           "inviteByLeader" from "Rurik" for room 12
    {"op": "pvp-result", "rank", "pvpPoint"}       "showPVPGroupResultAlert"
"""

import account
import datacopy
import sys

import sessions

RANKS = {"1": {"name": "Líder"}, "2": {"name": "Oficial"}, "3": {"name": "Veterano"}, "6": {"name": "Recruta"}}
NAMES = ["Heroi", "Aurora", "Bento", "Caio", "Duda", "Elis", "Fábio", "Gaia", "Hugo", "Íris", "Jonas", "Kátia"]


def _view():
    members = []
    for i, name in enumerate(NAMES):
        members.append({"id": 500 + i, "cid": 101 if i == 0 else 200 + i, "name": name,
                        "rank": 1 if i == 0 else (2 if i < 3 else 6), "status": 1 if i % 3 == 0 else 0,
                        "normalContrib": 1200 - 90 * i})
    return {
        "viewer": {"guildId": 7, "canManage": True, "isLeader": True, "rankName": "Líder", "rank": 1},
        "myGuild": {"gid": 7, "name": "Guardiões do Vale", "leaderName": "Heroi", "level": 3, "memLimit": 30,
                    "memberNumber": len(members), "exp": 15400, "money": 88000,
                    "notice": "Treino de clã no sábado às 20h. Tragam poções!",
                    "emblem": {"shape": "shield", "symbol": "crown", "primaryColor": "#2a4f8a",
                               "secondaryColor": "#10203a", "accentColor": "#f0c850"}},
        "emblemDisplay": {"unlocked": True, "enabled": True},
        "memberRows": members,
        "guildRank": datacopy.deepcopy(RANKS),
        "applications": [{"id": 901, "cid": 301, "name": "Lia"}, {"id": 902, "cid": 302, "name": "Marcos"}],
        "guildList": [{"gid": 7, "name": "Guardiões do Vale", "leaderName": "Heroi", "level": 3,
                       "memberNumber": len(members), "memLimit": 30},
                      {"gid": 8, "name": "Lobos da Serra", "leaderName": "Rurik", "level": 5, "memberNumber": 22,
                       "memLimit": 35, "emblem": {"shape": "round", "symbol": "skull", "primaryColor": "#5a2a2a",
                                                  "secondaryColor": "#2a1010", "accentColor": "#e0e0e0"}},
                      {"gid": 9, "name": "Rosa dos Ventos", "leaderName": "Nina", "level": 2, "memberNumber": 9,
                       "memLimit": 30, "emblem": {"symbol": "art-12"}}],
        "yggdrasil": {"hp": 640000, "maxHp": 1000000, "bossName": "Guardião da Yggdrasil", "bossLevel": 50,
                      "attacksRemaining": 2, "defeatedCount": 4},
        "buildings": {"isLeader": True, "hallLevel": 3, "memberLimit": 30, "bagSlots": 40, "academyLevel": 1,
                      "have": {"money": 88000, "exp": 15400, "common": 40, "rare": 6, "special": 1},
                      "job": {"name": "Forja da Guilda", "need": {"money": 50000, "exp": 8000, "common": 60,
                                                                  "rare": 4, "special": 0},
                              "lacking": ["common"]},
                      "slots": [{"slot": 0, "name": "Salão da Guilda", "kind": "hall", "level": 3, "canUpgrade": True},
                                {"slot": 1, "name": "Forja", "kind": "forja", "level": 1, "target": 2},
                                {"slot": 2, "name": "Academia", "kind": "academia", "level": 1,
                                 "why": "O Salão precisa do nível 4."},
                                {"slot": 3, "name": "Terreno livre",
                                 "options": [{"name": "Armazém", "kind": "armazem", "ok": True},
                                             {"name": "Torre", "kind": "torre", "ok": False,
                                              "why": "Salão nível 5."}]}]},
        "gvgOrvel": {"registered": True, "battleAt": "2026-12-26T20:00", "registrations": [7, 8, 9],
                     "brackets": [{"match": 1, "guildAName": "Guardiões do Vale", "guildBName": "Lobos da Serra"},
                                  {"match": 2, "guildAName": "Rosa dos Ventos"}]},
        "gvgSchedules": [{"id": 41, "incoming": True, "challengerName": "Lobos da Serra",
                          "opponentName": "Guardiões do Vale", "scheduledFor": "2026-12-22 21:00"},
                         {"id": 42, "status": "pending", "challengerName": "Guardiões do Vale",
                          "opponentName": "Rosa dos Ventos", "scheduledFor": "2026-12-23 20:00"},
                         {"id": 40, "status": "done", "challengerName": "Guardiões do Vale",
                          "opponentName": "Lobos da Serra", "scheduledFor": "2026-12-15 20:00"}],
    }


def _fresh():
    return {"view": _view(), "calls": []}


def register(router, state):
    with state.lock:
        state.guild = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def arg(args):
        return args[1] if isinstance(args, list) and len(args) > 1 and isinstance(args[1], dict) else {}

    def number(a, key):
        v = a.get(key)
        return v if isinstance(v, int) and not isinstance(v, bool) else None

    def ok():
        return {"ok": True}

    def refuse(msg):
        return {"ok": False, "msg": msg}

    def notice(v, a):
        text = a.get("notice")
        if not isinstance(text, str) or len(text) > 500:
            return refuse("Aviso inválido.")
        v["myGuild"]["notice"] = text
        return ok()

    def review(v, a):
        app_id, action = number(a, "applicationId"), a.get("action")
        apps = v["applications"]
        found = next((x for x in apps if x["id"] == app_id), None)
        if found is None or action not in ("accept", "reject"):
            return refuse("Inscrição não encontrada.")
        apps.remove(found)
        if action == "accept":
            v["memberRows"].append({"id": 600 + found["id"] % 100, "cid": found["cid"], "name": found["name"],
                                    "rank": 6, "status": 1, "normalContrib": 0})
            v["myGuild"]["memberNumber"] = len(v["memberRows"])
        return ok()

    def kick(v, a):
        member = number(a, "memberId")
        rows = v["memberRows"]
        found = next((x for x in rows if x["id"] == member), None)
        if found is None or found["rank"] <= v["viewer"]["rank"]:
            return refuse("Não é possível remover este membro.")
        rows.remove(found)
        v["myGuild"]["memberNumber"] = len(rows)
        return ok()

    def attack(v, a):
        y = v["yggdrasil"]
        if y["attacksRemaining"] <= 0:
            return refuse("Sem ataques hoje.")
        y["attacksRemaining"] -= 1
        return ok()

    def emblem(v, a):
        keys = ("shape", "symbol", "primaryColor", "secondaryColor", "accentColor")
        if not all(isinstance(a.get(k), str) for k in keys):
            return refuse("Emblema inválido.")
        v["myGuild"]["emblem"] = {k: a[k] for k in keys}
        return ok()

    def recorded(v, a):
        return ok()

    handlers = {
        "clanUpdateNotice": notice, "clanReviewApplication": review, "clanKickMember": kick,
        "clanAttackYggdrasil": attack, "clanSaveEmblem": emblem,
    }
    for name in ("clanApply", "clanCancelApplication", "clanLeave", "clanCreate", "clanScheduleGvg",
                 "clanRespondGvg", "clanToggleEmblemDisplay", "clanBuildStart", "clanBuildFinish",
                 "clanBuildCancel", "clanDonateMaterials"):
        handlers.setdefault(name, recorded)

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                state.guild["calls"].append({"cid": sess.get("char"), "method": method, "args": datacopy.deepcopy(args)})
                return {"ok": True, "result": fn(state.guild["view"], args)}
        state.rpc_methods[method] = handler

    answer("initViewGuildP", lambda v, args: datacopy.deepcopy(v))
    for name, fn in handlers.items():
        answer(name, lambda v, args, fn=fn: fn(v, arg(args)))

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.guild["calls"]), "guild": datacopy.deepcopy(st.guild["view"])}

    def c_set(st, cmd):
        with st.lock:
            if isinstance(cmd.get("view"), dict):
                st.guild["view"].update(datacopy.deepcopy(cmd["view"]))
        return {"ok": True}

    def c_reset(st, cmd):
        with st.lock:
            st.guild = _fresh()
        return {"ok": True}

    router.add_control("guild-log", c_log)
    router.add_control("guild-set", c_set)
    router.add_control("guild-reset", c_reset)
    register_pvp(router, state)


def _pvp_rooms():
    return {
        "12": {"id": 12, "leaderId": 900, "queued": False, "pass": "",
               "limit": {"lev": {"min": 50, "max": 160}},
               "memberList": {"1": {"cid": 900, "name": "Rurik", "level": 72, "job": 3, "gender": 0, "state": True}}},
        "15": {"id": 15, "leaderId": 901, "queued": False, "pass": "4321",
               "limit": {"lev": {"min": 60, "max": 120}},
               "memberList": {"1": {"cid": 901, "name": "Nina", "level": 64, "job": 5, "gender": 1, "state": True},
                              "2": {"cid": 902, "name": "Otto", "level": 61, "job": 2, "gender": 0, "state": 0}}},
    }


def register_pvp(router, state):
    with state.lock:
        state.pvp = {"rooms": _pvp_rooms(), "calls": [], "open": True, "next": 30}

    def member_of(sess):
        cid = sess.get("char") or 0
        return {"cid": cid, "name": sess.get("charName") or account.NAME, "level": account.level(state, cid), "job": 1,
                "gender": 0, "state": False}

    def room_of(cid):
        for room in state.pvp["rooms"].values():
            if any(isinstance(m, dict) and m.get("cid") == cid for m in room["memberList"].values()):
                return room
        return None

    def push_room(room, name, payload):
        for m in room["memberList"].values():
            for sess in sessions.sessions_of(state, m.get("cid")):
                sessions.push_event(sess, name, [datacopy.deepcopy(payload)])

    def seat(room, member):
        for key in ("1", "2", "3"):
            if key not in room["memberList"]:
                room["memberList"][key] = member
                return True
        return False

    def enter(sess, number, password):
        room = state.pvp["rooms"].get(str(number))
        if room is None or len(room["memberList"]) >= 3:
            return False
        if room.get("pass") and str(password) != room["pass"]:
            return False
        seat(room, member_of(sess))
        push_room(room, "onAddRoomMember", room)
        return datacopy.deepcopy(room)

    def create(sess, args):
        room_no = state.pvp["next"]
        state.pvp["next"] += 1
        cid = sess.get("char") or 0
        room = {"id": room_no, "leaderId": cid, "queued": False, "pass": "",
                "limit": {"lev": {"min": 50, "max": 160}}, "memberList": {"1": member_of(sess)}}
        state.pvp["rooms"][str(room_no)] = room
        return datacopy.deepcopy(room)

    def ready(sess, args):
        cid = sess.get("char")
        room = room_of(cid)
        if room is None:
            return False
        if room["leaderId"] == cid:
            room["queued"] = not room["queued"]
            push_room(room, "onPushPVPQueue", {"type": 2, "state": 2 if room["queued"] else 0})
        else:
            for key, m in room["memberList"].items():
                if m.get("cid") == cid:
                    m["state"] = not m.get("state")
                    push_room(room, "onPushPVPQueue", {"type": 1, "index": int(key), "state": m["state"]})
        return True

    def left(sess, args):
        cid = sess.get("char")
        room = room_of(cid)
        if room is not None:
            for key in [k for k, m in room["memberList"].items() if m.get("cid") == cid]:
                del room["memberList"][key]
            if not room["memberList"]:
                del state.pvp["rooms"][str(room["id"])]
        return datacopy.deepcopy(state.pvp["rooms"])

    def nth(args, n):
        return sessions.nth_arg(args, n)

    methods = {
        "checkPVPLine": lambda sess, args: state.pvp["open"],
        "initPVPRoom": lambda sess, args: datacopy.deepcopy(state.pvp["rooms"]),
        "getLastPVPRank": lambda sess, args: [{"rank": 2, "name": "Nina", "pnt": 1870},
                                              {"rank": 1, "name": "Rurik", "pnt": 2410},
                                              {"rank": 3, "name": "Otto", "pnt": 1320}],
        "createPVPRoom": create,
        "addPVPGroup": lambda sess, args: enter(sess, nth(args, 1), nth(args, 3)),
        "quickEnterRoom": lambda sess, args: enter(sess, nth(args, 1), nth(args, 2)),
        "readyOrStartPVP": ready,
        "leftPVPGroup": left,
    }
    for name in ("leavePVPRoom", "quickInvite", "sureInvite", "PVPKickByLeader", "updatePVPGroupLimit",
                 "updatePVPGroupPass"):
        methods[name] = lambda sess, args: True

    def answer(method, fn):
        def handler(sess, args):
            # A game under test in-process calls without signing in: it
            # plays the first account's character.
            sess = sess if isinstance(sess, dict) else {"char": 101}
            with state.lock:
                state.pvp["calls"].append({"cid": sess.get("char"), "method": method, "args": datacopy.deepcopy(args)})
                return {"ok": True, "result": fn(sess, args)}
        state.rpc_methods[method] = handler

    for name, fn in methods.items():
        answer(name, fn)

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.pvp["calls"]), "rooms": datacopy.deepcopy(st.pvp["rooms"])}

    def c_join(st, cmd):
        with st.lock:
            for room in st.pvp["rooms"].values():
                if room.get("leaderId") == cmd.get("leader", 101):
                    seat(room, {"cid": cmd.get("cid", 950), "name": cmd.get("name", "Lia"), "level": 66,
                                "job": cmd.get("job", 4), "gender": 1, "state": bool(cmd.get("ready"))})
                    push_room(room, "onAddRoomMember", room)
                    return {"ok": True, "room": datacopy.deepcopy(room)}
        return {"ok": False}

    def broadcast(st, name, payload):
        for sess in st.game["sessions"].values() if getattr(st, "game", None) else []:
            sessions.push_event(sess, name, [datacopy.deepcopy(payload)])

    def c_invite(st, cmd):
        with st.lock:
            broadcast(st, "inviteByLeader", {"cid": 900, "index": 12, "name": "Rurik"})
        return {"ok": True}

    def c_result(st, cmd):
        with st.lock:
            broadcast(st, "showPVPGroupResultAlert", {"rank": cmd.get("rank", 3), "pvpPoint": cmd.get("pvpPoint", 40)})
        return {"ok": True}

    def c_open(st, cmd):
        with st.lock:
            st.pvp["open"] = bool(cmd.get("open", True))
        return {"ok": True}

    router.add_control("pvp-log", c_log)
    router.add_control("pvp-open", c_open)
    router.add_control("pvp-join", c_join)
    router.add_control("pvp-invite", c_invite)
    router.add_control("pvp-result", c_result)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
