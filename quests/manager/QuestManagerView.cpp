// Drawing the quest manager into "quests.rml": the tab strip with the
// guide's check box, the quests grouped by type, the command buttons, the
// selected quest's detail and its rewards. The markup is rebuilt only when
// the panel is dirty, and an element is written only when its markup changed,
// so an unchanged list keeps its scroll position under the pointer.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelText.h"
#include "quests/manager/QuestManager.h"
#include "quests/record/QuestRecord.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "world/WorldState.h"

namespace qz {

using json = nlohmann::json;

namespace {

// The index is the value of Quests::tab and travels as the tab's data-id, so reordering the labels
// means renumbering the tabs.
constexpr const char* kQuestMgrTabLabels[3] = {"Missões aceitas", "Missões Disponíveis",
                                               "Estágios das Missões Atuais"};
// Frames during which a freshly written detail is scrolled back to the top,
// while its new content is laid out.
constexpr int kQuestMgrScrollResetFrames = 4;

// The title colour of a quest in lower case, as the list and the detail write it.
std::string questMgrColour(const json& quest) {
    // The cast to unsigned char matters because tolower is undefined for negative char values.
    std::string colour = questColors[questColorIndex(jsonNumOr(quest, "color", 0.0))];
    for (char& c : colour) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return colour;
}

std::string questMgrRequirementText(const Quests::QuestRequirement& row) {
    // A missing target falls back to the progress itself, at least 1: done 0 shows "0/1" and done
    // 3 shows "3/3".
    const double needed = row.needed > 0.0 ? row.needed : std::max(row.done, 1.0);
    // Progress past the target is capped, so 12 of 10 shows as "10/10".
    const double shown = std::min(row.done, needed);
    const std::string name = row.name.empty() ? std::string("?") : escapeRml(row.name);
    const std::string count = " (" + fmtNumber(shown) + "/" + fmtNumber(needed) + ")";
    if (row.kind == 1) return name + count;
    if (row.kind == 3) return "Capturar " + name + count + "[É preciso mudar para o mesmo nome]";
    // Kinds 1 and 3 have returned by now, so a clickable name appears for the remaining kinds. The
    // button's "mob" act comes back to Quests::action, which opens the monster's card.
    const std::string target = row.mobId >= 1 ? "<button class=\"mob hit\" data-act=\"mob\" data-id=\"" +
                                                    std::to_string(row.mobId) + "\">" + name + "</button>"
                                              : name;
    // The cap above makes shown equal needed once the target is reached, and that equality is the
    // test for completion.
    return "Perseguir e matar " + target + (needed > shown ? count : std::string(" (Completa)"));
}

}  // namespace

void Quests::render() {
    // Runs before the dirty test, since the frames after a detail was written are usually not
    // dirty and would otherwise leave here without the scroll being repeated.
    if (detailScrollReset > 0) {
        --detailScrollReset;
        if (Rml::Element* dv = document ? document->GetElementById("dv") : nullptr) dv->SetScrollTop(0.0f);
    }
    // The map names can arrive after the detail was drawn. Watching for the change here redraws
    // the NPC lines with them, and clearing the cache forces the detail to be written.
    const bool known = game && game->world && !game->world->mapNames.empty();
    if (known != mapNamesKnown) {
        mapNamesKnown = known;
        dirty = true;
        detailCache.clear();
    }
    if (!dirty) return;
    // Cleared before drawing, so a request for a redraw made while drawing survives until the next
    // frame.
    dirty = false;
    renderList();
}

void Quests::setRmlCached(const char* id, std::string& cache, const std::string& markup, bool keepScroll) {
    // Rewriting equal markup would rebuild the element's children for nothing and could lose the
    // state they hold, such as the scroll position.
    if (markup == cache) return;
    cache = markup;
    Rml::Element* element = document ? document->GetElementById(id) : nullptr;
    if (!element) return;
    if (keepScroll) {
        // Read before the markup is replaced, because the new content may change the scroll range.
        const float offset = element->GetScrollTop();
        element->SetInnerRML(markup);
        if (offset > 0.0f) {
            // The new content must be laid out first: RmlUi clamps the scroll offset to the
            // content's height, so restoring it against an outdated layout could cut it short.
            document->UpdateDocument();
            element->SetScrollTop(offset);
            return;
        }
    } else {
        element->SetInnerRML(markup);
    }
    // Reached when the scroll is not to be kept or was at the top anyway.
    element->SetScrollTop(0.0f);
    // Compared as text, because comparing the char pointers would test addresses. For the detail,
    // a single reset is not enough while the content is still being laid out, so render() repeats
    // it over the next frames.
    if (std::string(id) == "dv") detailScrollReset = kQuestMgrScrollResetFrames;
}

std::vector<Quests::QuestRequirement> Quests::requirements(const json& quest) {
    std::vector<QuestRequirement> rows;
    const json* source = jsonFind(quest, "requirementProgress");
    // When "requirementProgress" is missing, empty or no object, the rows come from the object
    // nested under "d" and "d" again. With neither present, the quest has no rows.
    if (!source || !source->is_object() || source->empty()) {
        const json* outer = jsonFind(quest, "d");
        source = outer && outer->is_object() ? jsonFind(*outer, "d") : nullptr;
        if (!source || !source->is_object()) return rows;
    }
    for (const json& entry : *source) {
        if (!entry.is_object()) continue;
        QuestRequirement row;
        row.name = jsonStr(entry, "name");
        row.done = jsonNumOr(entry, "c", 0.0);
        row.needed = jsonNumOr(entry, "n", 0.0);
        // Non-finite numbers would spoil the comparisons and the counter text in
        // questMgrRequirementText.
        if (!std::isfinite(row.done)) row.done = 0.0;
        if (!std::isfinite(row.needed)) row.needed = 0.0;
        row.kind = jsonInt(entry, "kind", 0, kJsonLoose);
        // Other rows keep mobId 0, which makes their name plain text instead of a button.
        if ((row.kind == 2 || row.kind == 3) && jsonInt(entry, "type", 0, kJsonLoose) == 12)
            row.mobId = jsonInt64(entry, "itemId", 0, kJsonLoose);
        rows.push_back(std::move(row));
    }
    return rows;
}

void Quests::renderList() {
    const std::vector<json> list = tabQuests();
    // A push can remove the selected quest, so a selection without a match is dropped. The stages
    // tab is exempt: its list is empty here, and the test would clear the stage id on every draw.
    if (tab != 2 && !findQuest(list, selectedId)) selectedId = 0;

    // Tab strip and the guide's check box.
    std::string tabs;
    // The tabs are placed by estimated label widths with a gap of 6: the first at 12, the second
    // at 12 + 119.5 + 6 = 137.5, the third at 137.5 + 144.7 + 6 = 288.2.
    float x = 12.0f;
    for (int i = 0; i < 3; ++i) {
        tabs += "<div class=\"mtab" + std::string(i == tab ? " on" : "") + "\" data-act=\"tab\" data-id=\"" +
                std::to_string(i) + "\" style=\"left:" + fmtFloat2(x) + "dp;\">" + kQuestMgrTabLabels[i] + "</div>";
        x += tabLabelWidth(kQuestMgrTabLabels[i]) + 6.0f;
    }
    // Without a game or world to ask, the check box shows the guide as visible.
    const bool guideShown = !(game && game->world && game->world->layout.guideClosed);
    tabs += "<div id=\"guide\" data-act=\"guide\"><span class=\"box" + std::string(guideShown ? " on" : "") +
            "\"></span>Guia da Missão</div>";
    setRmlCached("tabs", tabsCache, tabs, false);

    if (tab == 2) {
        renderStages();
        return;
    }

    // Set on every draw of the two quest tabs, since the stages branch above returns before it
    // gets here.
    setPropertyById(document, "dv", "bottom", "112dp");
    setPropertyById(document, "rwd", "display", "block");
    setPropertyById(document, "quit", "left", "66dp");
    setPropertyById(document, "cnt", "display", tab == 0 ? "block" : "none");

    // The list: groups by type, the open group's quests by colour, then state.
    std::string rows;
    if (list.empty()) {
        rows = std::string("<div class=\"empty\">") +
               (tab == 0 ? "Nenhuma missão aceita." : "Nenhuma missão disponível.") + "</div>";
    } else {
        // The map orders the groups by ascending type number. Its pointers refer into the local
        // list, which must not change until the drawing is done.
        std::map<int, std::vector<const json*>> groups;
        for (const json& quest : list) groups[jsonInt(quest, "type", 0, kJsonLoose)].push_back(&quest);
        for (auto& [type, members] : groups) {
            const bool expanded = type == openGroup;
            rows += "<div class=\"tg\" data-act=\"grp\" data-id=\"" + std::to_string(type) + "\"><span class=\"ar\">" +
                    (expanded ? "v" : "&gt;") + "</span>" + escapeRml(questGroupName(type)) + "</div>";
            if (!expanded) continue;
            // Higher colour first, then higher state, with ties in list order. The (colour, state)
            // pairs (2,1), (3,1), (2,3) come out as (3,1), (2,3), (2,1).
            std::stable_sort(members.begin(), members.end(), [](const json* a, const json* b) {
                const int ca = jsonInt(*a, "color", 0, kJsonLoose), cb = jsonInt(*b, "color", 0, kJsonLoose);
                if (ca != cb) return ca > cb;
                return jsonInt(*a, "state", 0, kJsonLoose) > jsonInt(*b, "state", 0, kJsonLoose);
            });
            for (const json* quest : members) {
                const std::int64_t qid = jsonInt64(*quest, "qid", 0, kJsonLoose);
                // Each text finishes the class attribute and the opening tag begun below and then
                // adds the glyph, so "ready" yields a span of class "g ready" containing "?". The
                // state classes do not overlap, so the order of the tests does not matter.
                const char* kind = isReadyQuest(*quest)    ? "ready\">?"
                                   : isNewQuest(*quest)    ? "new\">!"
                                   : isLockedQuest(*quest) ? "lock\">!"
                                                           : "run\">?";
                // The title is shortened before it is escaped; the other way round, the cut could
                // fall inside an entity.
                rows += "<div class=\"tq" + std::string(qid == selectedId ? " on" : "") +
                        "\" data-act=\"sel\" data-id=\"" + std::to_string(qid) + "\"><span class=\"g " + kind +
                        "</span><span style=\"color:" + questMgrColour(*quest) + ";\">" +
                        escapeRml(ellipsizeText(questTitle(*quest), 200.0f, 12.0f)) + "</span></div>";
            }
        }
    }
    // The scroll position is kept, so selecting a quest or opening a group does not make the list
    // jump.
    setRmlCached("lv", listCache, rows, true);

    const json* quest = findQuest(list, selectedId);

    // Command buttons, touched only when their state changes.
    const bool finish = quest && tab == 0 && isReadyQuest(*quest) && jsonInt64(*quest, "finishNpc", 0, kJsonLoose) < 1;
    const bool giveUp = quest && tab == 0;
    const bool locked = quest && jsonInt(*quest, "type", 0, kJsonLoose) == 1;
    // Counted on every tab and after collectQuests has dropped duplicates and invalid ids, so the
    // counter agrees with the accepted list.
    const std::size_t accepted = collectQuests("accepted").size();
    // Everything the buttons depend on goes into one text. A ready quest of type 4 without a
    // finishing NPC, among 7 accepted ones, gives "FQ--7"; an unfinished one of type 1 gives
    // "-Qx-7".
    std::string key = std::string(finish ? "F" : "-") + (giveUp ? "Q" : "-") + (locked ? "x" : "-") +
                      (tab == 1 ? "R" : "-") + std::to_string(accepted);
    if (key != buttonsKey) {
        buttonsKey = std::move(key);
        setPropertyById(document, "fin", "display", finish ? "block" : "none");
        setPropertyById(document, "quit", "display", giveUp ? "block" : "none");
        setClassById(document, "quit", "off", locked);
        setPropertyById(document, "ref", "display", tab == 1 ? "block" : "none");
        setRmlById(document, "cnt", std::to_string(accepted) + "/25");
    }

    // The row labels are drawn even with nothing selected; values and item slots are added below
    // when there is a quest.
    std::string rewards =
        "<div class=\"rl\" style=\"top:12dp;\">Dinheiro</div><div class=\"rl\" style=\"top:40dp;\">Exp</div>"
        "<div class=\"rl\" style=\"top:68dp;\">Item</div>";
    std::string detail;
    if (!quest) {
        detail = "<div class=\"empty\">Escolha uma missão na lista.</div>";
    } else {
        const json& q = *quest;
        const std::string colour = questMgrColour(q);
        detail = "<div class=\"in\"><div class=\"ttl\" style=\"color:" + colour + ";\">" +
                 escapeRml(questTypeTag(q) + questTitle(q)) + "</div>";
        const std::string info = jsonStr(q, "info");
        if (!info.empty()) detail += "<div class=\"desc\">" + escapeRml(info) + "</div>";

        const std::vector<QuestRequirement> needs = requirements(q);
        if (!needs.empty()) {
            detail += "<div class=\"desc rh\">Requisitos da Missão:</div>";
            // The rows appear grouped by kind in this order, whatever their order in the data.
            // Rows of another kind are not shown.
            for (int kind : {1, 3, 2})
                for (const QuestRequirement& row : needs)
                    if (row.kind == kind) detail += "<div class=\"desc rq\">" + questMgrRequirementText(row) + "</div>";
        }

        const int type = jsonInt(q, "type", 0, kJsonLoose);
        // A starting NPC takes precedence over the type. Without one, types 3, 7 and 9 get no line
        // about how the quest is accepted.
        if (jsonInt64(q, "startNpc", 0, kJsonLoose) > 0)
            detail += npcLine("Aceitar Missões do NPC: ", jsonStr(q, "startNpcName"),
                              jsonInt(q, "startNpcMap", 0, kJsonLoose), "start");
        else if (type == 11)
            detail += "<div class=\"desc red\">Missão de Construção</div>";
        else if (type != 3 && type != 7 && type != 9)
            detail += "<div class=\"desc red\">Aceitar ao usar itens especiais</div>";
        if (jsonInt64(q, "finishNpc", 0, kJsonLoose) > 0)
            detail += npcLine("Missões Completas do NPC: ", jsonStr(q, "finishNpcName"),
                              jsonInt(q, "finishNpcMap", 0, kJsonLoose), "finish");
        detail += "</div>";

        const double gold = questRewardGold(q);
        const std::string money =
            gold > 0.0 ? fmtNumber(gold) + (jsonStr(q, "rewardCurrency") == "goldBind" ? " Papel de Ouro" : " Prata")
                       : std::string("0");
        rewards += "<div class=\"rv\" style=\"top:12dp;\">" + money + "</div>";
        rewards += "<div class=\"rv\" style=\"top:40dp;\">" + fmtNumber(questRewardExp(q)) + "</div>";
        // All six empty slots are drawn first, at 84, 128, 172, 216, 260 and 304. The items below
        // use the same positions and so lie over them.
        for (int i = 0; i < 6; ++i)
            rewards += "<div class=\"sl\" style=\"left:" + fmtFloat2(84.0f + 44.0f * static_cast<float>(i)) +
                       "dp;\"></div>";
        if (const json* items = jsonFind(q, "rewardItems"); items && items->is_array()) {
            // Counts the items drawn, not the elements visited, so an entry that is not an object
            // leaves no gap between slots.
            int shown = 0;
            for (const json& item : *items) {
                if (shown >= 6) break;
                if (!item.is_object()) continue;
                const std::string icon = rewardIconUrl(item);
                double amount = jsonNumOr(item, "num", 0.0);
                // The negated test also catches NaN, so "count" is used whenever "num" is no
                // positive number. An amount of 1 or less gets no label.
                if (!(amount > 0.0)) amount = jsonNumOr(item, "count", 0.0);
                rewards += "<div class=\"sl it\" style=\"left:" +
                           fmtFloat2(84.0f + 44.0f * static_cast<float>(shown)) + "dp;\"" + tipAttr(item) + ">" +
                           (icon.empty() ? std::string() : "<img src=\"" + escapeRml(icon) + "\"/>") +
                           (amount > 1.0 && std::isfinite(amount) ? "<span class=\"q\">" + fmtNumber(amount) + "</span>"
                                                                  : std::string()) +
                           "</div>";
                ++shown;
            }
        }
    }
    setRmlCached("rwd", rewardsCache, rewards, false);
    // The same quest drawn again, for instance after a refresh, keeps its scroll position; another
    // one starts at the top. detailShownId must be updated after this comparison, or a change of
    // quest would go unnoticed.
    const bool keep = selectedId == detailShownId;
    setRmlCached("dv", detailCache, detail, keep);
    detailShownId = selectedId;
}

}  // namespace qz
