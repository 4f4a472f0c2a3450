"""The mailbox in the fake game service: each character's mails, the mail
calls recorded and answered, and the attachments really moved into the bag.

A fresh mailbox (per character) holds seven mails, newest id first:
    9007  player "Bruno", unread, 150 gold attached, a long title
    9006  system, unread, 5 "Cristal Raro" (template 21007) and 2500 silver attached
    9005  system, read, 1000 silver and 50 gold attached
    9004  player "Lia", read, no attachment, a long body of several lines
    9003  system, read, no attachment, five days old
    9002  player "Caio", read, no subject, no date
    9001  system, unread, no attachment, yesterday at 23:59 local time

Remote calls (POST /api/rpc; the first argument is null, as the client sends them):
    "showMailP"     [null]            -> the mailbox as an object {"<id>": mail, ...}; an empty
                                         mailbox also pushes "onShowMailP" [{}] so that the list empties
    "getMailCount"  [null]            -> {"unread": n, "attach": n}
    "readMail"      [null, id]        -> the mail is read: {"ok": true}
    "readAllMail"   [null]            -> every mail read; pushes "onReadAllMail" []
    "getMailAnnex"  [null, id]        -> the mail's item and coins go into the bag (through the bag
                                         routes' `state.bag_exchange`), its attachment is emptied;
                                         pushes "onGetMailAnnex" [{"id": id}]; without an attachment
                                         {"ok": false, "info": "Sem anexo."} and no push
    "getAllMailAnnex" [null]          -> the same for every mail with an attachment;
                                         pushes "onGetAllMailAnnex" [{"count": n}]
    "delMail"       [null, id]        -> a read mail without attachment leaves; pushes "onDelMail" [id];
                                         otherwise {"ok": false, "info": ...} and no push
    "delMails"      [null, [id, ...]] -> the listed read mails without attachment leave;
                                         pushes "onDelMails" [[ids that left]]
    "addMail"       [null, name, {"title", "content", "money", "gold"}, password]
                                      -> with the security password (the account's, account.SECURITY_PASSWORD, unless set) and coins
                                         enough in the bag: the coins leave the bag, the mail is
                                         recorded as sent and "onAddMail" [{}] is pushed; otherwise
                                         {"ok": false, "info": why} and no push
Pushes come with the next poll. The call log keeps, for "addMail", whether the
password was right ("passwordOk") instead of the password itself.

Control ops (POST /__control):
    {"op": "mail-log"}        {"calls": [{"cid", "method", "args"}, ...], "mailboxes": {cid: [mail, ...]},
                               "sent": [{"cid", "to", "title", "content", "money", "gold"}, ...]}
    {"op": "mail-set", "cid"?: 101, "mails"?: [mail, ...], "password"?: text}
    {"op": "mail-new", "cid"?: 101, "mail"?: mail}   a new mail arrives (a default one when none
                               is given): "onNewMail" [{"unread": n, "attach": n}] is pushed
    {"op": "mail-reset"}      fresh mailboxes, the account's password, empty log
"""

import account
import datacopy
import sys
import time
import sessions

MS_DAY = 86400 * 1000


def _local_yesterday_2359_ms():
    now = time.localtime()
    midnight = time.mktime((now.tm_year, now.tm_mon, now.tm_mday, 0, 0, 0, 0, 0, -1))
    return int((midnight - 60) * 1000)


def _mail(mail_id, title, sender, content, system, read, date, **annex):
    record = {"id": mail_id, "title": title, "senderName": sender, "content": content,
              "isSystem": 1 if system else 0, "readDate": (date or 1) if read else -1, "date": date,
              "itemType": -1, "itemId": 0, "stackNum": 0, "money": 0, "gold": 0, "itemColor": 0,
              "itemName": "", "itemIconPath": ""}
    record.update(annex)
    return record


def _fresh_mailbox():
    now = int(time.time() * 1000)
    long_body = ("Oi! Obrigada pela ajuda na masmorra de ontem.\n"
                 "Sem você a gente não teria passado do chefe final. "
                 "Guardei uma parte do saque para você, é só me chamar quando estiver online. "
                 "Amanhã à noite vamos tentar de novo o modo difícil; se quiser vir, traga poções "
                 "e um pergaminho de retorno, porque a última sala é longa e cheia de armadilhas.")
    return [
        _mail(9007, "Pagamento da encomenda de cristais raros do mercado", "Bruno",
              "Como combinado, segue o ouro da encomenda.", False, False, now - 20 * 60 * 1000, gold=150),
        _mail(9006, "Recompensa do evento", "", "Parabéns! Você ficou entre os primeiros do evento de inverno.",
              True, False, now - 2 * 3600 * 1000, itemType=1, itemId=21007, stackNum=5, itemColor=4,
              itemName="Cristal Raro", itemIconPath="/img/bag-icons/21007.png", money=2500),
        _mail(9005, "Bônus de login", "", "Obrigado por jogar todos os dias.", True, True,
              now - 3 * 3600 * 1000, money=1000, gold=50),
        _mail(9004, "Obrigada!", "Lia", long_body, False, True, now - 26 * 3600 * 1000),
        _mail(9003, "Manutenção concluída", "", "A manutenção programada terminou. Bom jogo!", True, True,
              now - 5 * MS_DAY),
        _mail(9002, "", "Caio", "Te vejo na praça.", False, True, 0),
        _mail(9001, "Aviso do servidor", "", "O servidor reinicia amanhã às 6h.", True, False,
              _local_yesterday_2359_ms()),
    ]


def _fresh():
    return {"boxes": {}, "calls": [], "sent": [], "password": account.SECURITY_PASSWORD, "next_instance": 9901, "next_id": 9100}


def _whole(value):
    return isinstance(value, int) and not isinstance(value, bool)


def _item_of(mail):
    return (_whole(mail.get("itemType")) and mail["itemType"] > 0 and _whole(mail.get("itemId"))
            and mail["itemId"] > 0 and _whole(mail.get("stackNum")) and mail["stackNum"] > 0)


def _has_annex(mail):
    return _item_of(mail) or mail.get("money", 0) > 0 or mail.get("gold", 0) > 0


def _unread(mail):
    return mail.get("readDate", -1) == -1


def register(router, state):
    with state.lock:
        state.mail = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def box_of(cid):
        boxes = state.mail["boxes"]
        if cid not in boxes:
            boxes[cid] = _fresh_mailbox()
        return boxes[cid]

    push = sessions.push_event

    def sessions_of(cid):
        return sessions.sessions_of(state, cid)

    def record(sess, method, args):
        state.mail["calls"].append({"cid": sess.get("char"), "method": method, "args": datacopy.deepcopy(args)})

    arg = sessions.nth_arg

    def ok(result=None):
        return {"ok": True, "result": result if result is not None else {"ok": True}}

    def refused(info):
        return {"ok": True, "result": {"ok": False, "info": info}}

    def find(box, mail_id):
        for mail in box:
            if mail.get("id") == mail_id:
                return mail
        return None

    def counts(box):
        return {"unread": sum(1 for m in box if _unread(m)), "attach": sum(1 for m in box if _has_annex(m))}

    def collect(cid, mail):
        """Moves the mail's attachment into the character's bag and empties it."""
        gained = []
        if _item_of(mail):
            gained.append({"instanceId": state.mail["next_instance"], "templateId": mail["itemId"],
                           "name": mail.get("itemName") or "Item %d" % mail["itemId"],
                           "stackNum": mail["stackNum"], "color": mail.get("itemColor", 0),
                           "iconPath": mail.get("itemIconPath", "")})
            state.mail["next_instance"] += 1
        coins = {"money": max(mail.get("money", 0), 0), "gold": max(mail.get("gold", 0), 0)}
        exchange = getattr(state, "bag_exchange", None)
        if exchange:
            exchange(cid, [], gained, coins)
        mail.update({"itemType": -1, "itemId": 0, "stackNum": 0, "money": 0, "gold": 0, "itemName": "",
                     "itemIconPath": "", "itemColor": 0})
        if _unread(mail):
            mail["readDate"] = int(time.time() * 1000)

    def show_mail(sess, args):
        with state.lock:
            record(sess, "showMailP", args)
            box = box_of(sess.get("char"))
            if not box:
                push(sess, "onShowMailP", [{}])
            return ok({str(m["id"]): datacopy.deepcopy(m) for m in box})

    def mail_count(sess, args):
        with state.lock:
            record(sess, "getMailCount", args)
            return ok(counts(box_of(sess.get("char"))))

    def read_mail(sess, args):
        with state.lock:
            record(sess, "readMail", args)
            mail = find(box_of(sess.get("char")), arg(args, 1))
            if mail is not None and _unread(mail):
                mail["readDate"] = int(time.time() * 1000)
            return ok()

    def read_all(sess, args):
        with state.lock:
            record(sess, "readAllMail", args)
            for mail in box_of(sess.get("char")):
                if _unread(mail):
                    mail["readDate"] = int(time.time() * 1000)
            push(sess, "onReadAllMail", [])
            return ok()

    def get_annex(sess, args):
        with state.lock:
            record(sess, "getMailAnnex", args)
            cid = sess.get("char")
            mail = find(box_of(cid), arg(args, 1))
            if mail is None or not _has_annex(mail):
                return refused("Sem anexo.")
            collect(cid, mail)
            push(sess, "onGetMailAnnex", [{"id": mail["id"]}])
            return ok()

    def get_all_annex(sess, args):
        with state.lock:
            record(sess, "getAllMailAnnex", args)
            cid = sess.get("char")
            taken = [m for m in box_of(cid) if _has_annex(m)]
            for mail in taken:
                collect(cid, mail)
            push(sess, "onGetAllMailAnnex", [{"count": len(taken)}])
            return ok()

    def deletable(mail):
        return mail is not None and not _unread(mail) and not _has_annex(mail)

    def del_mail(sess, args):
        with state.lock:
            record(sess, "delMail", args)
            box = box_of(sess.get("char"))
            mail = find(box, arg(args, 1))
            if mail is None:
                return refused("E-mail não encontrado.")
            if not deletable(mail):
                return refused("Colete o anexo antes de apagar o e-mail.")
            box.remove(mail)
            push(sess, "onDelMail", [mail["id"]])
            return ok()

    def del_mails(sess, args):
        with state.lock:
            record(sess, "delMails", args)
            box = box_of(sess.get("char"))
            ids = arg(args, 1)
            gone = []
            for mail_id in ids if isinstance(ids, list) else []:
                mail = find(box, mail_id)
                if deletable(mail):
                    box.remove(mail)
                    gone.append(mail_id)
            push(sess, "onDelMails", [gone])
            return ok()

    def add_mail(sess, args):
        with state.lock:
            cid = sess.get("char")
            to, letter, password = arg(args, 1), arg(args, 2), arg(args, 3)
            right = password == state.mail["password"]
            logged = list(args[:3]) if isinstance(args, list) else args
            state.mail["calls"].append({"cid": cid, "method": "addMail", "args": datacopy.deepcopy(logged),
                                        "passwordOk": right})
            if not isinstance(to, str) or not to or not isinstance(letter, dict):
                return refused("Pedido inválido.")
            if not right:
                return refused("Senha de segurança incorreta.")
            money, gold = letter.get("money", 0), letter.get("gold", 0)
            if not _whole(money) or not _whole(gold) or money < 0 or gold < 0:
                return refused("Valor inválido.")
            getter = getattr(state, "bag_inventory", None)
            purse = getter(sess).get("currencies", {}) if getter else {}
            for key, amount in (("money", money), ("gold", gold)):
                if amount > purse.get(key, 0):
                    return refused(account.refusal(key, amount - purse.get(key, 0)))
            exchange = getattr(state, "bag_exchange", None)
            if exchange and (money or gold):
                exchange(cid, [], [], {"money": -money, "gold": -gold})
            state.mail["sent"].append({"cid": cid, "to": to, "title": letter.get("title", ""),
                                       "content": letter.get("content", ""), "money": money, "gold": gold})
            push(sess, "onAddMail", [{}])
            return ok()

    state.rpc_methods.update({"showMailP": show_mail, "getMailCount": mail_count, "readMail": read_mail,
                              "readAllMail": read_all, "getMailAnnex": get_annex,
                              "getAllMailAnnex": get_all_annex, "delMail": del_mail, "delMails": del_mails,
                              "addMail": add_mail})

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.mail["calls"]),
                    "mailboxes": {str(k): datacopy.deepcopy(v) for k, v in st.mail["boxes"].items()},
                    "sent": datacopy.deepcopy(st.mail["sent"])}

    def c_set(st, cmd):
        with st.lock:
            cid = cmd.get("cid", 101)
            if isinstance(cmd.get("mails"), list):
                st.mail["boxes"][cid] = datacopy.deepcopy(cmd["mails"])
            if isinstance(cmd.get("password"), str):
                st.mail["password"] = cmd["password"]
        return {"ok": True}

    def c_new(st, cmd):
        with st.lock:
            cid = cmd.get("cid", 101)
            box = box_of(cid)
            mail = cmd.get("mail")
            if not isinstance(mail, dict):
                st.mail["next_id"] += 1
                mail = _mail(st.mail["next_id"], "Nova carta", "Lia", "Chegou uma carta nova.", False, False,
                             int(time.time() * 1000))
            box.insert(0, datacopy.deepcopy(mail))
            targets = sessions_of(cid)
            for sess in targets:
                push(sess, "onNewMail", [counts(box)])
        return {"ok": True, "sessions": len(targets)}

    def c_reset(st, cmd):
        with st.lock:
            st.mail = _fresh()
        return {"ok": True}

    router.add_control("mail-log", c_log)
    router.add_control("mail-set", c_set)
    router.add_control("mail-new", c_new)
    router.add_control("mail-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
