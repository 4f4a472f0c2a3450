// The quest detail card: one quest record as absolutely placed markup (labels,
// a scrolling text area with title, time, description, requirements and NPC
// links, the money and experience rows and six reward slots). The NPC dialog,
// the quest tip and the call board each place it at their own origin.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/EquipmentLookups.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "quests/record/MarkupPen.h"
#include "quests/record/QuestRecord.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "world/WorldState.h"

namespace qz {

namespace {

// Three no-break spaces indent every requirement line.
constexpr const char* kQuestDetailIndent = "\xC2\xA0\xC2\xA0\xC2\xA0";
// A requirement's name stops before this bracket (a place follows it).
constexpr const char* kQuestDetailPlaceBracket = "\xE3\x80\x90";  // 【

// Reward slots: six 34 dp squares on one row.
constexpr float kQuestDetailSlotX[6] = {71.0f, 111.0f, 150.0f, 190.0f, 229.0f, 269.0f};
// The last slot ends at 269 + 34 = 303, level with the right edge of the text area above (70 +
// 233).
constexpr float kQuestDetailSlotY = 270.0f;
constexpr float kQuestDetailSlotSize = 34.0f;

// The card treats 0 as "not given" almost everywhere, which is why the default is 0.
double questDetailNum(const nlohmann::json& object, const char* key) { return jsonNumOr(object, key, 0.0); }

int questDetailInt(const nlohmann::json& object, const char* key) { return jsonInt(object, key, 0, kJsonLoose); }

// The first of the keys whose number is not 0; 0 when all are.
double questDetailFirstNonZero(const nlohmann::json& quest, std::initializer_list<const char*> keys) {
    // The order of the keys is their priority. A negative number also ends the search, and the
    // card later shows it as 0.
    for (const char* key : keys) {
        const double v = questDetailNum(quest, key);
        if (v != 0.0) return v;
    }
    return 0.0;
}

// The requirement object: "requirementProgress" when it is a non-empty
// object, else the raw data's "d"."d" when that is an object; null otherwise.
const nlohmann::json* questDetailRequirements(const nlohmann::json& quest) {
    // An empty progress object does not count, so the raw data still gets its turn. Callers must
    // expect null.
    const nlohmann::json* progress = jsonFind(quest, "requirementProgress");
    if (progress && progress->is_object() && !progress->empty()) return progress;
    const nlohmann::json* raw = jsonFind(quest, "d");
    if (raw && raw->is_object()) {
        const nlohmann::json* inner = jsonFind(*raw, "d");
        if (inner && inner->is_object()) return inner;
    }
    return nullptr;
}

// Builds the lines in four groups so that the order on the card depends on the kind: kind 1 first,
// then 3, then 2, then everything else, with the gold line at the very end.
std::string questDetailRequirementLines(const nlohmann::json& quest) {
    const nlohmann::json* reqs = questDetailRequirements(quest);
    std::string groupA, groupB, groupC, groupD;
    if (reqs) {
        // The JSON object iterates in key order, compared as text, so within one group key "10"
        // comes before key "2".
        for (auto it = reqs->begin(); it != reqs->end(); ++it) {
            const nlohmann::json& entry = it.value();
            if (!entry.is_object()) continue;
            std::string name = jsonText(entry, "name");
            // The cut falls on the first byte of the bracket, so no UTF-8 character is split. A
            // name that starts with the bracket becomes empty and takes the fallback below.
            if (const auto cut = name.find(kQuestDetailPlaceBracket); cut != std::string::npos) name.resize(cut);
            if (name.empty()) {
                // An unnamed entry with itemId 57 reads "Alvo 57"; without an itemId the entry's
                // key stands in.
                const std::string itemText = jsonText(entry, "itemId");
                name = itemText.empty() ? it.key() : "Alvo " + itemText;
            }
            const int kind = questDetailInt(entry, "kind");
            // Indexes questColors with no further check, so questColorIndex has to return a valid
            // index for any number.
            const int colourIndex = questColorIndex(questDetailNum(entry, "color"));
            const std::string colour = questColors[colourIndex];
            const double done = questDetailNum(entry, "c");
            const double needed = questDetailNum(entry, "n");
            const std::string count = " (" + amountText(done) + "/" + amountText(needed) + ")";
            // Only kinds 2 and 3 with type 12 and a positive itemId become clickable; other
            // targets are plain coloured text.
            const bool linked =
                (kind == 2 || kind == 3) && questDetailInt(entry, "type") == 12 && questDetailNum(entry, "itemId") > 0;
            // The colour is a parameter because kind 2 is drawn in red whatever colour the entry
            // has. The lambda refers to this iteration's variables and must not outlive it.
            auto targetSpan = [&](const std::string& spanColour) {
                std::string span = "<span";
                // The id goes back to the click handler; an entity keeps a stray quote
                // from ending the attribute, and the document decodes it again.
                if (linked) span += " class=\"link\" data-act=\"mob\" data-id=\"" + escapeRml(jsonText(entry, "itemId")) + "\"";
                span += " style=\"color:" + spanColour + ";" + (linked ? " text-decoration:underline;" : "") + "\">" +
                        escapeRml(name) + "</span>";
                return span;
            };
            const std::string open = std::string("<div>") + kQuestDetailIndent;
            switch (kind) {
            case 1:
                groupA += open + targetSpan(colour) + count + "</div>";
                break;
            case 3: {
                std::string quality;
                // Only indices 1 to 4 get a quality tag; with any other index the name is followed
                // directly by the count.
                if (colourIndex >= 1 && colourIndex <= 4)
                    quality = std::string("<span style=\"color:#FFCC00;\">[") + questQualityNames[colourIndex] + "]</span>";
                groupB += open + "Capturar " + targetSpan(colour) + quality + count +
                          "[É preciso mudar para o mesmo nome]</div>";
                break;
            }
            case 2: {
                // The check on needed keeps an entry without a target from reading as complete: 10
                // of 10 shows "(Completa)", while 0 of 0 shows its count.
                const std::string status = (needed > 0 && done >= needed) ? std::string("(Completa)") : count;
                groupC += open + "Perseguir e matar " + targetSpan("#FF0000") + status + "</div>";
                break;
            }
            default:
                groupD += open + escapeRml(name) + count + "</div>";
                break;
            }
        }
    }
    // Stands outside the loop, so a quest that asks only for gold still gets a requirements
    // section.
    const double needGold = questDetailNum(quest, "needGold");
    if (needGold > 0) groupD += std::string("<div>") + kQuestDetailIndent + amountText(needGold) + " ouros</div>";
    return groupA + groupB + groupC + groupD;
}

}  // namespace

// Appends the parts in drawing order and returns the whole card. It adds or overwrites entries in
// itemTips but does not clear the map, so entries of an earlier quest stay until the caller
// removes them.
std::string Game::questDetailMarkup(const json& quest, float originX, float originY, bool pickable,
                                    std::int64_t selectedReward, std::map<std::string, json>& itemTips) {
    std::string out;
    // Holds the addresses of the two parameters, so the origin, the pen and the box lambda are
    // valid only during this call.
    const MarkupOrigin origin{&originX, &originY};
    const MarkupPen pen{&out, &origin};
    auto box = [&](float x, float y, float w, float h) { return originBoxStyle(origin, x, y, w, h); };

    const int state = questDetailInt(quest, "state");
    const int type = questDetailInt(quest, "type");
    const std::string qidText = questQidText(quest);

    out += "<div class=\"side\" style=\"" + box(0, 2, 65, 28) + "\">Detalhe<br/>da Missão</div>";
    // The card's labels are written at 11 dp, the least that reads at the
    // floor of a small window where its hosts keep their written size.
    penText(pen, "Dinheiro", 0, 223, 65, 18, 11, "#ffe9a6", "center");
    penText(pen, "Exp", 0, 246, 65, 18, 11, "#ffe9a6", "center");
    penText(pen, "Item", 0, 277, 65, 18, 11, "#ffe9a6", "center");
    out += "<div class=\"area\" style=\"" + box(70, 0, 233, 215) + "\"></div>";

    // The scrolling text: title, time left, description, requirements, NPCs.
    std::string body;
    // Type 6 alone is not enough for the daily tag: lm must be positive and the id must not be
    // 2766. Otherwise questTypeLabel supplies the tag.
    const bool daily = type == 6 && questDetailNum(quest, "lm") > 0 && questDetailNum(quest, "id") != 2766;
    const std::string tag = daily ? std::string("[diário]") : std::string(questTypeLabel(type));
    std::string title = jsonText(quest, "name");
    if (title.empty()) title = "Missão #" + qidText;
    const std::string titleColour = questColors[questColorIndex(questDetailNum(quest, "color"))];
    body += "<div style=\"font-size:12dp; line-height:16dp; font-weight:bold; margin-bottom:6dp;\">"
            "<span style=\"color:#4ea8ff;\">" +
            escapeRml(tag) + "</span><span style=\"color:" + titleColour + ";\">[" + escapeRml(title) +
            "]</span></div>";

    // The remaining time is worked out when the card is built, so this markup does not count down
    // by itself.
    const double lastTime = questDetailNum(quest, "lastTime");
    if (lastTime > 0) body += "<div id=\"qtime\" style=\"color:#ff0000;\">" + questTimeLeftText(lastTime) + "</div>";

    std::string description = jsonText(quest, "info");
    if (description.empty()) description = jsonText(quest, "description");
    // Escaping comes before the line break and the place are added; done afterwards, it would turn
    // the break into visible text.
    std::string descriptionMarkup = escapeRml(description);
    const std::string place = jsonText(quest, "posInfo");
    if (!place.empty()) descriptionMarkup += "<br/>" + escapeRml(place);
    body += "<div>" + descriptionMarkup + "</div><div><br/></div>";

    // The heading depends on the finished lines, so it is left out when there is nothing to list.
    const std::string requirements = questDetailRequirementLines(quest);
    if (!requirements.empty()) body += "<div>Requisitos da Missão:</div>" + requirements + "<div><br/></div>";

    // The link carries "start" or "finish" instead of an NPC id, so the handler of "walk" must
    // know which quest the card shows. The map name is added only when the world is loaded and has
    // a non-empty name for that map.
    auto npcLine = [&](const char* label, const char* side, const char* nameKey, const char* mapKey) {
        const int mapId = questDetailInt(quest, mapKey);
        std::string mapText;
        if (world) {
            const auto found = world->mapNames.find(mapId);
            if (found != world->mapNames.end() && !found->second.first.empty())
                mapText = " " + escapeRml(found->second.first);
        }
        return std::string("<div>") + label + ":<span class=\"link\" data-act=\"walk\" data-id=\"" + side +
               "\">[" + escapeRml(jsonText(quest, nameKey)) + "]</span>" + mapText + "</div>";
    };
    // Without a start NPC the card says the quest comes from an item, except for types 3, 7, 9 and
    // 11, which get no line at all.
    if (questDetailNum(quest, "startNpc") > 0)
        body += npcLine("Aceitar Missões do NPC", "start", "startNpcName", "startNpcMap");
    else if (type != 3 && type != 7 && type != 9 && type != 11)
        body += "<div style=\"color:#ff4040;\">Aceitar ao usar itens especiais</div>";
    if (questDetailNum(quest, "finishNpc") > 0)
        body += npcLine("Missões Completas do NPC", "finish", "finishNpcName", "finishNpcMap");

    // The body is already markup with its texts escaped, so it goes in unchanged; escaping it
    // again would show the tags.
    out += "<div id=\"qinfo\" class=\"scroll\" style=\"" + box(78, 8, 219, 201) + "\">" + body + "</div>";

    // Money and experience.
    const double money = questDetailFirstNonZero(quest, {"rewardGold", "rewardGoldBind", "rewardMoney", "moneyNum"});
    // The values are alternatives and are not added up: rewardExp 0 with expSkill 50 shows 50.
    const double exp = questDetailFirstNonZero(quest, {"rewardExp", "expSkill", "exp", "xp"});
    // Chooses only the coin picture; the amount does not depend on it. Any value other than
    // "goldBind" or "gold", a missing one included, gets the prata picture.
    const std::string currency = jsonText(quest, "rewardCurrency");
    out += "<div class=\"area\" style=\"" + box(75, 224, 228, 18) + "\"></div>";
    out += "<div class=\"area\" style=\"" + box(75, 246, 228, 18) + "\"></div>";
    if (currency == "goldBind")
        out += "<img class=\"piece\" src=\"web/npc-quest-coin-gold.png\" style=\"" + box(80, 227.5f, 11, 11) + "\"/>";
    else if (currency == "gold")
        out += "<img class=\"piece\" src=\"web/npc-hub-sym-ouro.png\" style=\"" + box(82, 227.5f, 8, 11) + "\"/>";
    else
        out += "<img class=\"piece\" src=\"web/npc-hub-sym-prata.png\" style=\"" + box(81, 227, 10, 12) + "\"/>";
    penText(pen, amountText(std::max(money, 0.0)), 96, 224, 200, 18, 11, "#ffe28a", "left");
    penText(pen, "EXP", 79, 246, 24, 18, 11, "#9ad8ff", "left");
    penText(pen, amountText(std::max(exp, 0.0)), 105, 246, 190, 18, 11, "#ffe28a", "left");

    // Reward items: objects naming an item by id or by name, in order.
    std::vector<const json*> items;
    // Keeps pointers into the quest's own array, so the quest must stay unchanged until the slots
    // are written.
    if (const json* list = jsonFind(quest, "rewardItems"); list && list->is_array()) {
        for (const json& item : *list) {
            if (!item.is_object()) continue;
            if (questDetailNum(item, "itemId") > 0 || questDetailNum(item, "id") > 0 || !jsonText(item, "name").empty())
                items.push_back(&item);
        }
    }
    // Counts the items kept above and not the raw list: two entries of which one is unusable offer
    // no choice. Without a choice the slots still show their tips but carry no pick action.
    const bool choice = pickable && questDetailInt(quest, "at") == 2 && items.size() >= 2 && questCanFinish(state);

    // Six slots are drawn whatever the number of items. Missing items leave empty squares, and
    // with eight items the last two get neither a slot nor a tip.
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string slotBox = box(kQuestDetailSlotX[i], kQuestDetailSlotY, kQuestDetailSlotSize, kQuestDetailSlotSize);
        if (i >= items.size()) {
            out += "<div class=\"slot\" style=\"" + slotBox + "\"></div>";
            continue;
        }
        const json& item = *items[i];
        // The first id of at least 1 wins, with awardId ahead of itemId and id. The same number is
        // compared with selectedReward and written into the pick action, so the two uses must not
        // drift apart.
        std::int64_t id = jsonInt64(item, "awardId", 0, kJsonLoose);
        if (id < 1) id = jsonInt64(item, "itemId", 0, kJsonLoose);
        if (id < 1) id = jsonInt64(item, "id", 0, kJsonLoose);
        // A ready picture address takes precedence; the icon code is turned into a path only when
        // both address fields are empty.
        std::string picture = jsonText(item, "iconUrl");
        if (picture.empty()) picture = jsonText(item, "iconPath");
        if (picture.empty()) picture = iconPath(jsonText(item, "iconCode"));
        picture = iconUrlWithHue(picture, item);
        // Takes the largest of three fields, since any of them may hold the amount: num 0 with
        // count 5 gives 5.
        const double amount =
            std::max({questDetailNum(item, "num"), questDetailNum(item, "count"), questDetailNum(item, "quantity")});
        // The slot's position serves as the key in both data-tip and itemTips, which is how a
        // hovered slot finds its item. The map stores a copy, so tips do not depend on the quest
        // record staying alive.
        const std::string key = std::to_string(i);
        itemTips[key] = item;

        out += "<div class=\"slot";
        // The mark needs an open choice, so a leftover selectedReward highlights nothing on a card
        // that cannot be picked from.
        if (choice && id == selectedReward) out += " sel";
        out += "\" data-tip=\"" + key + "\"";
        if (choice) out += " data-act=\"pick\" data-id=\"" + std::to_string(id) + "\"";
        out += " style=\"" + slotBox + "\">";
        // A slot without a picture keeps its frame, tip and action.
        if (!picture.empty()) out += "<img src=\"" + escapeRml(picture) + "\"/>";
        // A single item, or one without an amount, shows no number.
        if (amount > 1) out += "<div class=\"qt\">" + amountText(amount) + "</div>";
        out += "</div>";
    }
    return out;
}

}  // namespace qz
