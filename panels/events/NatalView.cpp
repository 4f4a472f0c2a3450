// The advent calendar's view: the 25 doors in five rows, the selected door's
// card with its task, reward and action button, the event's counters, the
// closing line, and the closed-season card outside the event.
#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/events/Natal.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// The smallest text of the calendar: the panel is drawn at its size on a
// 1280 x 720 window, where a player cannot read less than 11 px.
constexpr float kSmall = 11.0f;

// A service number's integer part, held to a range first (NaN gives 0).
int intPart(double value, int lo, int hi) {
    // std::clamp hands a NaN straight back, and casting NaN to int is undefined, so it is caught
    // before the clamp. The clamp itself keeps a value such as 1e300 inside what an int can hold.
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi)));
}

// A missing day reads as 0 and a fraction is cut, so 3.9 is door 3. The range is wider than the
// calendar on purpose of the caller's test: buildView skips a door whose day is not from 1 to 25,
// while a clamp to 1..25 would turn a broken day into a real door.
int dayOfDoor(const json& door) { return intPart(jsonNumOr(door, "day", 0.0), -1, 1000); }

// A finite service natalNumber (anything else counts as 0), so that no "nan"
// or "inf" reaches the player.
double natalNumber(const json& object, const char* key) {
    // The fallback covers a missing key; the test after it covers a value that is present but
    // infinite or NaN.
    const double v = jsonNumOr(object, key, 0.0);
    return std::isfinite(v) ? v : 0.0;
}

std::string natalLabel(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                  const char* align, bool bold, bool wrap = false) {
    return textDiv(x, y, w, h, size, colour, text, align, bold, 1.0f, wrap, "");
}

std::string box(const char* cls, float x, float y, float w, float h, const std::string& extra = "") {
    return boxDivStyled(cls, x, y, w, h, extra);
}

}  // namespace

// An item without an icon code gets the event's own picture, so the slot is not left blank.
std::string Natal::itemIcon(const json& item) {
    const std::string icon = jsonStr(item, "icon");
    return icon.empty() ? "img/eventos/icon-natal.png" : iconPath(icon);
}

// Chooses between two layouts by the number of entries. Up to four are written as rows 22 dp apart
// with their names; more than four become a strip of icons with the amounts over them and the
// names left to the tips. maxRows counts only in the row layout.
std::string Natal::rewardMarkup(const json& reward, float x, float y, float w, int maxRows) {
    const double silver = natalNumber(reward, "prata");
    const json& items = jsonMember(reward, "items");
    // Anything but an array becomes an empty list. The size counted below and both loops rely on
    // this, since a JSON string, for one, reports a size of 1.
    const json list = items.is_array() ? items : json::array();
    const std::string title = jsonStr(reward, "title");
    // Title and silver count as one entry each: silver, two items and a title make 4 and stay as
    // rows, and a third item makes 5 and switches to the strip.
    const std::size_t entries = (title.empty() ? 0 : 1) + (silver > 0 ? 1 : 0) + list.size();
    const auto tipOf = [](const json& item) {
        return json{{"templateId", natalNumber(item, "id")}, {"name", jsonStr(item, "name")}};
    };
    std::string out;
    if (entries > 4) {
        // The silver slot is optional, so the items start wherever it left off: at x without
        // silver, at x + 32 with it. A step of 32 is the 26 dp icon and a gap of 6.
        float slot = x;
        if (silver > 0) {
            out += imgBoxStyle("img/cur-silver.png", slot, y, 26, 26, "");
            // Shortened to fit the 34 dp label under the icon: 2500000 is shown as 2.5 with "kk",
            // 50000 as 50 with "k".
            const std::string amount =
                silver >= 1000000.0 ? fmtNumber(silver / 1000000.0) + "kk" : fmtNumber(silver / 1000.0) + "k";
            out += natalLabel(slot - 4, y + 15, 34, 13, kSmall, "#ffffff", amount, "right", true);
            slot += 32;
        }
        for (const json& item : list) {
            out += box("ico", slot - 1, y - 1, 28, 28);
            out += withTip(imgBoxStyle(itemIcon(item), slot, y, 26, 26, ""), tipOf(item));
            out += natalLabel(slot, y + 15, 26, 13, kSmall, "#ffffff", "x" + fmtNumber(natalNumber(item, "n")), "right", true);
            slot += 32;
        }
        // The title goes under the strip, clear of the amounts, which end at y + 28.
        if (!title.empty()) out += natalLabel(x, y + 34, w, 16, kSmall, "#ff8a8a", "Título: " + title, "left", true);
        return out;
    }
    // The index of the next free row. Silver takes row 0 when there is some, so it also uses up
    // one of the maxRows rows.
    int i = 0;
    if (silver > 0) {
        out += imgBoxStyle("img/cur-silver.png", x, y, 18, 18, "");
        out += natalLabel(x + 24, y, w - 24, 18, kSmall, "#e8f0ff", fmtThousands(silver) + " Prata", "left", true);
        i = 1;
    }
    for (const json& item : list) {
        if (i >= maxRows) break;
        const float ry = y + 22.0f * static_cast<float>(i);
        out += box("ico", x - 1, ry - 1, 20, 20);
        out += withTip(imgBoxStyle(itemIcon(item), x, ry, 18, 18, ""), tipOf(item));
        out += natalLabel(x + 24, ry, w - 24, 18, kSmall, "#fff2d0", jsonStr(item, "name") + "  x" + fmtNumber(natalNumber(item, "n")),
                     "left", true);
        ++i;
    }
    // Written after the loop at the next free row, so it follows the last item drawn and is not
    // held back by maxRows.
    if (!title.empty())
        out += natalLabel(x, y + 22.0f * static_cast<float>(i), w, 18, kSmall, "#ff8a8a", "Título: " + title, "left", true);
    return out;
}

// Builds the markup from `data` in drawing order, with the close button first so that the
// closed-season card has it too. The loop over the doors also finds the selected one, which the
// card on the right then describes.
std::string Natal::buildView() {
    std::string out = hitButton(722, 2, 34, 30, "close", "", 1.0f);
    // Two cases share this card: an empty `data`, before a state has arrived, says it is loading,
    // and a state without "active" set says when the calendar opens. selDay is left as it was
    // here.
    if (!jsonKeyIsSet(data, "active")) {
        out += cardDiv(180, 150, 400, 150, "", "");
        out += natalLabel(190, 175, 380, 26, 18, "#ffd56a", "Natal Orvel", "center", true);
        out += natalLabel(200, 210, 360, 70, 12, "#f6e6c8",
                     data.empty() ? "Carregando o calendário..."
                                  : "O Calendário do Advento abre de 1 a 25 de dezembro. Fique de olho no canal Evento!",
                     "center", false, true);
        return out;
    }
    const json& doorsValue = jsonMember(data, "doors");
    // A local copy that lives until the return, because `selected` below points into it.
    const json doors = doorsValue.is_array() ? doorsValue : json::array();
    // A valid selection survives a rebuild; otherwise today's door is chosen, held to the
    // calendar. A "today" of 0 or a missing one selects door 1, and 31 selects door 25.
    if (selDay < 1 || selDay > 25) selDay = std::clamp(intPart(natalNumber(data, "today"), -1, 1000), 1, 25);

    // Stays null when the service sent no door for selDay; the card's frame is then drawn without
    // contents. If two doors carry the same day, the later one is described.
    const json* selected = nullptr;
    for (const json& door : doors) {
        const int d = dayOfDoor(door);
        if (d < 1 || d > 25) continue;
        // Five doors to a row: for day 7, (7 - 1) % 5 = 1 and (7 - 1) / 5 = 1, so it stands at x =
        // 126, y = 132.
        const float x = 34.0f + 92.0f * static_cast<float>((d - 1) % 5);
        const float y = 62.0f + 70.0f * static_cast<float>((d - 1) / 5);
        const std::string s = jsonStr(door, "state");
        const bool special = jsonKeyIsSet(door, "special");
        // The state names the picture, but only a state the calendar knows:
        // a text of the service never becomes a file name of its own.
        static const char* const kStates[] = {"locked", "today", "ready", "open", "missed"};
        const bool known = std::find(std::begin(kStates), std::end(kStates), s) != std::end(kStates);
        // The special picture is for a locked special door. After the state changes, the door uses
        // the same pictures as the others, and an unknown state falls back to the locked one.
        const std::string picture = special && s == "locked" ? "special" : known ? s : "locked";
        // These two pictures are 8 dp larger each way, so they start 4 dp further up and left to
        // stay centred on the same cell.
        if (s == "today" || s == "ready")
            out += imgBoxStyle("img/eventos/porta-" + picture + ".png", x - 4, y - 4, 90, 70, "");
        else
            out += imgBoxStyle("img/eventos/porta-" + picture + ".png", x, y, 82, 62, "");
        // An opened door shows its first reward item, or the event's icon when the reward has no
        // items.
        if (s == "open") {
            const json& items = jsonMember(jsonMember(door, "reward"), "items");
            const std::string icon =
                items.is_array() && !items.empty() ? itemIcon(items[0]) : "img/eventos/icon-natal.png";
            out += imgBoxStyle(icon, x + 26, y + 12, 30, 30, "");
            out += natalLabel(x, y + 44, 82, 15, kSmall, "#9fffb0", "aberta", "center", true);
        }
        // The item's picture takes the middle of an opened door, so the number moves to the corner
        // in a smaller size.
        const bool corner = s == "open";
        const char* colour = s == "locked" ? "#d8b8a8" : s == "missed" ? "#a8a0a0" : "#fff6d8";
        out += "<div class=\"tx num\" style=\"" +
               (corner ? boxStyle(x + 2, y + 2, 22, 24, 1.0f) : boxStyle(x, y + 16, 82, 24, 1.0f)) +
               " font-size:" + fmtFloat2(corner ? 12.0f : 20.0f) + "dp; line-height:24dp; color:" + colour + ";\">" +
               std::to_string(d) + "</div>";
        if (s == "ready")
            out += "<div class=\"badge\" style=\"" + boxStyle(x + 30, y - 7, 56, 16, 1.0f) + " line-height:16dp;\">ABRIR!</div>";
        if (s == "missed") out += natalLabel(x, y + 44, 82, 15, kSmall, "#ffb0a0", "perdida", "center", true);
        if (special && s != "open") out += natalLabel(x + 2, y + 2, 76, 14, kSmall, "#ffe7a0", "especial", "right", true);
        if (d == selDay) {
            out += box("sel", x - 5, y - 5, 92, 72);
            selected = &door;
        }
        // Put over the whole cell after its pictures, for a door in any state: a locked or missed
        // door can be selected too, to read its task and reward.
        out += hitButton(x, y, 82, 62, "door", std::to_string(d), 1.0f);
    }

    out += cardDiv(502, 56, 236, 226, "", "");
    if (selected) {
        const json& door = *selected;
        const std::string s = jsonStr(door, "state");
        const std::string n = std::to_string(selDay);
        out += natalLabel(514, 64, 212, 22, 16, "#ffd56a", "Porta " + n + " de 25", "left", true);
        // Null stands for a locked door and for a state not known here; both get the line that
        // names the day.
        const char* status = s == "open" ? "Já aberta" : s == "ready" ? "Tarefa feita: pode abrir!"
                             : s == "today" ? "Porta de hoje" : s == "missed" ? "Dia que passou" : nullptr;
        out += natalLabel(514, 86, 212, 16, kSmall, s == "ready" ? "#9fffb0" : "#ffb8a8",
                     status ? std::string(status) : "Abre no dia " + n, "left", true);
        out += natalLabel(514, 104, 212, 32, kSmall, "#fff6e0", jsonStr(door, "task"), "left", false, true);
        if (s == "today" || s == "ready") {
            // A need of at least 1 keeps the division below from dividing by zero, and progress is
            // capped at the need. With 2 of 5 done the fill is 2 / 5 * 210 = 84 dp wide; with
            // nothing done it still shows 4 dp.
            const double need = std::max(natalNumber(door, "need"), 1.0);
            const double prog = std::min(natalNumber(door, "prog"), need);
            out += box("bar", 514, 140, 212, 14);
            out += box(prog >= need ? "fill ok" : "fill", 515, 141,
                       static_cast<float>(std::max(std::max(prog, 0.0) / need * 210.0, 4.0)), 12);
            out += natalLabel(514, 140, 212, 14, kSmall, "#ffffff", fmtNumber(prog) + " / " + fmtNumber(need), "center", true);
        }
        out += natalLabel(514, 158, 212, 15, kSmall, "#e8c87a", "PRÊMIO", "left", true);
        const json& reward = jsonMember(door, "reward");
        out += rewardMarkup(reward.is_object() ? reward : json::object(), 516, 176, 208, 4);

        const double left = natalNumber(data, "recoverLeft");
        // The branches settle the button's look, text and action together. An empty act means the
        // button is only a notice, as for a missed door when no recoveries are left.
        std::string cls = "off", text, act;
        if (s == "ready") {
            cls = "grn", text = "Abrir a porta " + n, act = "open";
        } else if (s == "missed") {
            cls = left > 0 ? "pri" : "off";
            text = "Recuperar (" + fmtThousands(natalNumber(data, "recoverPrata")) + " Prata)";
            if (left > 0) act = "recover";
        } else if (s == "today") {
            text = "Termine a tarefa para abrir";
        } else if (s == "open") {
            text = "Prêmio recebido";
        } else {
            text = "Volte no dia " + n;
        }
        out += "<div class=\"btn " + cls + "\" style=\"" + boxStyle(514, 248, 212, 26, 1.0f) +
               (cls == "grn" ? " line-height:26dp; font-size:12dp;" : " line-height:26dp; font-size:11dp;") + "\">" +
               escRml(text) + "</div>";
        // The door's number goes along as the id, so the request names the door shown on the card.
        if (!act.empty()) out += hitButton(514, 248, 212, 26, act, n, 1.0f);
    }

    // The event's counters.
    out += cardDiv(502, 290, 236, 130, "green", "");
    const double opened = natalNumber(data, "opened");
    out += natalLabel(514, 297, 212, 16, kSmall, "#c8ffd0", "Portas abertas: " + fmtNumber(opened) + " / 25", "left", true);
    out += box("bar", 514, 316, 212, 8);
    // 25 doors fill 210 dp, so 10 opened give 84. The clamp keeps a sliver of 3 dp at zero and
    // stops a larger count from running out of the bar.
    out += box("fill ok", 515, 317, static_cast<float>(std::clamp(opened / 25.0 * 210.0, 3.0, 210.0)), 6);
    out += imgBoxStyle("img/eventos/icon-natal.png", 514, 330, 18, 18, "");
    out += natalLabel(536, 330, 190, 18, kSmall, "#fff2d0",
                 "Presentes hoje: " + fmtNumber(natalNumber(data, "giftsToday")) + "/" + fmtNumber(natalNumber(data, "giftDay")),
                 "left", true);
    std::string gifts;
    // With gifts in the world the line lists their maps; otherwise it gives the wait for the next
    // ones.
    const double alive = natalNumber(data, "giftsAlive");
    if (alive > 0) {
        gifts = fmtNumber(alive) + " no mundo: ";
        const json& maps = jsonMember(data, "giftMaps");
        // Cleared by the first name written, not by the first entry read, so a skipped entry
        // leaves no stray comma.
        bool first = true;
        if (maps.is_array())
            for (const json& m : maps) {
                if (!m.is_string()) continue;  // only names are shown
                gifts += (first ? "" : ", ") + jsonAsString(m);
                first = false;
            }
    } else {
        // Rounded up, so 90 seconds read as 2 min and the last seconds as 1 min, not 0. A negative
        // wait counts as 0.
        const double minutes = std::ceil(std::max(natalNumber(data, "nextGiftIn"), 0.0) / 60.0);
        gifts = "Próximos presentes em " + fmtNumber(std::min(minutes, 1.0e12)) + " min";
    }
    out += natalLabel(514, 349, 212, 28, kSmall, "#d8e8ff", gifts, "left", false, true);
    const bool boss = jsonKeyIsSet(data, "krampusOn");
    const int next = intPart(natalNumber(data, "nextKrampus"), -1000000, 1000000);
    // A boss that is out now wins over any next day. A next day of 0, which a missing key also
    // gives, means that no further visit is coming.
    const std::string bossText = boss        ? "Krampus Gelado NO CAMPO DE NEVE agora!"
                                 : next != 0 ? "Krampus Gelado: dia " + std::to_string(next) + " às 21h"
                                             : "Krampus Gelado: já passou";
    out += natalLabel(514, 376, 212, 28, kSmall, boss ? "#7fd3ff" : "#b8e0ff", bossText, "left", true, true);
    out += natalLabel(514, 402, 212, 15, kSmall, "#ffb8a8",
                 "Recuperar portas: " + fmtNumber(natalNumber(data, "recoverLeft")) + " de " +
                     fmtNumber(natalNumber(data, "recoverMax")),
                 "left", false);
    out += natalLabel(34, 418, 450, 16, kSmall, "#ffe7a0", jsonStr(data, "finalText"), "left", true);
    return out;
}

}  // namespace qz
