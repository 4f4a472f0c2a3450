// The quest guide: its markup from the accepted quests the service sends,
// the links in it, the signature of the quest items in the bag that tells
// when the guide needs the service again, and the drag by its title.
#include "hud/QuestGuide.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/EventScaling.h"
#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/HudGeometry.h"
#include "hud/HudState.h"
#include "hud/chat/Links.h"
#include "inventory/InventoryJson.h"
#include "market/NpcTravel.h"
#include "quests/QuestOrder.h"
#include "quests/tip/QuestTip.h"
#include "quests/QuestsState.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Utf8.h"
#include "world/WorldState.h"
#include "world/scene/HudEditing.h"

namespace qz {

using namespace inventory_json;

namespace {

// Turns the quest records in hud.questGuide into guide markup plus a list of link targets, shows
// the markup in the HUD document and answers clicks and drags on it. renderQuestGuide refills
// edit.guideLinks while it builds edit.guideMarkup; a button carries its index in that list, so
// both must come from the same pass. refreshQuestGuideView copies changed markup into the
// document, and guideLinkClick turns an index back into a quest tip, a box, a monster card or a
// walk to an NPC. Dragging the title edits the guide's offsets in the active layout.
constexpr std::size_t kShownQuests = 5;
constexpr int kGuideBlock = 3;
constexpr float kGuideWidthDp = 160.0f, kGuideHeightDp = 198.0f, kGuideCollapsedDp = 20.0f;
constexpr float kGuideDragDp = 6.0f;

// "kind" and "type" compare as text: a string as it is, a number by its integer digits.
std::string codeText(const json& record, const char* key) {
    const json* value = jsonFind(record, key);
    if (!value) return {};
    if (value->is_string()) return jsonAsString(*value);
    if (value->is_number()) return std::to_string(jsonAsInt64(*value));
    return {};
}

double numberOf(const json& record, const char* key) { return jsonDouble(record, key, 0.0, kJsonDecimalText); }

std::int64_t wholeOf(const json& record, const char* key) { return jsonInt64(record, key, 0, kJsonDecimalText); }

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "ção" is 5 bytes but 3
// characters.
std::size_t utf8Length(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0u) != 0x80u; }));
}

std::string shownQuestName(const std::string& name, bool timed) {
    // Nine characters still stay whole; from ten on the name is shortened and gets the dots.
    std::string shown = utf8Length(name) > 9 ? utf8Prefix(name, 7) + "..." : name;
    if (timed) shown += " (limite de tempo)";
    return shown;
}

std::string handInLine(Game& game, const std::string& name, int mapId, std::int64_t npcId, float x, float y) {
    GuideLink link;
    link.kind = GuideLink::Npc;
    link.name = name;
    link.mapId = mapId;
    link.targetId = npcId;
    link.x = x;
    link.y = y;
    return "<div class=\"qr\">• Encontrar[" + guideLinkButton(game, link, name, "#ffcc00") + "]</div>";
}

// The requirement lines of a quest (item requirements first) and whether
// every one of them is done; no lines when none is shown.
std::string requirementLines(Game& game, const json& quest, bool& complete, bool& any) {
    std::string items, others;
    // With no countable requirement, complete stays true and any stays false; the caller sends the
    // player to hand the quest in for either reason.
    complete = true;
    any = false;
    for (const json* req : orderedRequirements(quest)) {
        const std::string kind = codeText(*req, "kind");
        const std::int64_t c = wholeOf(*req, "c"), n = wholeOf(*req, "n");
        // A requirement without a positive target, or of another kind, is neither listed nor able
        // to hold the quest back from being complete.
        if (n <= 0 || (kind != "1" && kind != "2" && kind != "3")) continue;
        any = true;
        if (c < n) complete = false;
        std::string name = jsonString(*req, "name");
        if (const std::size_t cut = name.find("【"); cut != std::string::npos) name.resize(cut);
        GuideLink link;
        link.kind = GuideLink::ItemRequirement;
        if (kind != "1") {
            const std::int64_t itemId = wholeOf(*req, "itemId");
            // Only type 12 with a positive item id opens a monster card; that id then becomes the
            // link's target. Anything else of kind 2 or 3 gets the plain requirement box.
            const bool monster = codeText(*req, "type") == "12" && itemId > 0;
            link.kind = monster ? GuideLink::Monster : GuideLink::Requirement;
            if (monster) link.targetId = itemId;
        }
        link.name = name;
        link.desc = jsonString(*req, "desc");
        link.location = jsonString(*req, "location");
        const std::string counts = std::to_string(c) + "/" + std::to_string(n);
        link.progress = counts;
        // Kind 2 is red whatever the record says. Otherwise "gc" wins over "color" as soon as the
        // key exists, even when its value reads as 0.
        const std::string colour =
            kind == "2" ? "#FF0000" : questColour(req->contains("gc") ? numberOf(*req, "gc") : numberOf(*req, "color"));
        // Kind 3 keeps its counts even when done, as in "(5/5)". The other kinds show "(3/5)" on
        // the way and "(Completa)" at 5 of 5.
        const std::string suffix = kind == "3" || c < n ? " (" + counts + ")" : std::string(" (Completa)");
        const std::string line = "<div class=\"qr\">• " + guideLinkButton(game, link, name, colour) + suffix + "</div>";
        (kind == "1" ? items : others) += line;
    }
    // Item lines move to the front here, after their links were stored in reading order. That is
    // harmless because each button already carries its own index.
    return items + others;
}

// The lines that send the player to the NPCs who take the quest back.
std::string handInLines(Game& game, const json& quest) {
    std::string lines;
    // A positive finishNpc settles the matter: if its name is empty the quest gets no hand-in line
    // at all, and classNpcs is not consulted.
    if (wholeOf(quest, "finishNpc") > 0) {
        const std::string name = jsonString(quest, "finishNpcName");
        if (!name.empty())
            lines += handInLine(game, name, jsonInt(quest, "finishNpcMap", 0, kJsonDecimalText), wholeOf(quest, "finishNpc"),
                                jsonFloat(quest, "finishNpcX", 0.0f, kJsonDecimalText),
                                jsonFloat(quest, "finishNpcY", 0.0f, kJsonDecimalText));
        return lines;
    }
    const json* npcs = jsonFind(quest, "classNpcs");
    if (!npcs || !npcs->is_array()) return lines;
    for (const json& npc : *npcs) {
        if (!npc.is_object()) continue;
        const std::string name = jsonString(npc, "name");
        if (name.empty()) continue;
        lines += handInLine(game, name, jsonInt(npc, "map", 0, kJsonDecimalText), wholeOf(npc, "id"),
                            jsonFloat(npc, "x", 0.0f, kJsonDecimalText), jsonFloat(npc, "y", 0.0f, kJsonDecimalText));
    }
    return lines;
}

const Npc* sceneNpcFor(const Game& game, const GuideLink& link) {
    const auto& npcs = game.world->sceneNpcs;
    // A link with an id is matched by id alone; the name is compared only when the link has none.
    if (link.targetId > 0) {
        auto it = npcs.find(link.targetId);
        return it == npcs.end() ? nullptr : &it->second;
    }
    const Npc* found = nullptr;
    for (const auto& [id, npc] : npcs)
        if (npc.name == link.name) found = &npc;  // the last one in id order
    return found;
}

// Joins description, place and progress, each later part bringing its own line break so that an
// absent one leaves no blank line. When all three are empty the name fills the box. The progress
// goes in unescaped, since requirementLines builds it from two integers.
void showRequirementBox(Game& game, const GuideLink& link) {
    std::string message = escapeRml(link.desc);
    if (!link.location.empty()) message += (message.empty() ? "" : "<br/>") + std::string("Local: ") + escapeRml(link.location);
    if (!link.progress.empty()) message += (message.empty() ? "" : "<br/>") + std::string("Progresso: ") + link.progress;
    if (message.empty()) message = escapeRml(link.name);
    game.modalShow(link.name, message, "", "<button class=\"btn primary\" data-act=\"cancel\">Fechar</button>",
                   [&game](const std::string&, const std::string&) { game.modalClose(); }, 214.0f, 11.0f, false, "close");
}

std::pair<float, float> focusPointerPixels() {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    // The mouse position is in window units and the interface works in pixels: at density 2, (100,
    // 50) becomes (200, 100). A density that is zero, negative or NaN counts as 1.
    float density = pixelDensity(SDL_GetMouseFocus());
    if (!(density > 0.0f)) density = 1.0f;
    return {static_cast<float>(x) * density, static_cast<float>(y) * density};
}

// The floor of 0.5 keeps the divisions by this ratio away from zero.
float dpRatioOf(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }

}  // namespace

const char* questColour(double index) {
    static const char* const kColours[] = {"#FFFFFF", "#00FF00", "#0066FF", "#FF33FF", "#FA5B05",
                                           "#FF0000", "#33CCAA", "#33CCAA", "#000000"};
    if (!(index >= 0.0)) return "#FFFFFF";  // negative, or not a number
    // Both range checks must precede the cast, because converting an out-of-range double to int is
    // undefined. A fraction is cut off: 4.9 picks entry 4, "#FA5B05".
    if (index >= 9.0) return "#000000";
    return kColours[static_cast<int>(index)];
}

// Stores the link first, then writes its index into the button, so every call adds to guideLinks
// even if the caller later drops the markup. The text is escaped; the colour goes into the style
// as it is, so it must be a valid colour.
std::string guideLinkButton(Game& game, const GuideLink& link, const std::string& text, const std::string& colour) {
    auto& links = game.hud->edit.guideLinks;
    links.push_back(link);
    return "<button class=\"gl hit\" data-act=\"guide-link\" data-id=\"" + std::to_string(links.size() - 1) +
           "\" style=\"color:" + colour + "\">" + escapeRml(text) + "</button>";
}

void Game::renderQuestGuide() {
    std::vector<const json*> quests = collectQuestRecords(hud->questGuide);
    // A second list is sorted by quest id so that new quests get their numbers in that order. The
    // numbering has to come before sortQuestsByTakeDate, which is handed the same questSeenOrder.
    std::vector<const json*> unseen = quests;
    std::stable_sort(unseen.begin(), unseen.end(), orderByQid);
    numberNewQuests(unseen, questsState->questSeenOrder, questsState->questSeenCounter);
    sortQuestsByTakeDate(quests, questsState->questSeenOrder);

    // Indices restart at 0 with each render, so the list must be empty before the first button is
    // made.
    hud->edit.guideLinks.clear();
    std::string markup = "<div>";
    for (std::size_t i = 0; i < quests.size() && i < kShownQuests; ++i) {
        const json& quest = *quests[i];
        GuideLink title;
        title.kind = GuideLink::Quest;
        title.questId = questIdOf(quest);
        title.name = jsonString(quest, "name");
        title.desc = jsonString(quest, "info");
        const std::string shown = shownQuestName(title.name, numberOf(quest, "lastTime") > 0.0);
        markup += "<div class=\"qn\">" + guideLinkButton(*this, title, shown, questColour(numberOf(quest, "color"))) + "</div>";
        bool complete = true, any = false;
        // Taken after the title's link so that the title survives the resize. With the title at
        // index 0 and requirements at 1 to 3, the list shrinks back to 1 and the first hand-in
        // button gets index 1, in step with the markup.
        const std::size_t linksBefore = hud->edit.guideLinks.size();
        std::string lines = requirementLines(*this, quest, complete, any);
        if (!any || complete) {
            // Nothing left to do but hand the quest in: its requirement links go too.
            hud->edit.guideLinks.resize(linksBefore);
            lines = handInLines(*this, quest);
        }
        markup += lines;
    }
    markup += "</div>";
    hud->edit.guideMarkup = std::move(markup);
}

// Touches the document only when the markup differs from the text last shown. If "guide-text" is
// absent, guideMarkupShown stays as it was, so the next call tries again.
void refreshQuestGuideView(Game& game) {
    HudEditState& edit = game.hud->edit;
    if (!game.hudDoc || edit.guideMarkup == edit.guideMarkupShown) return;
    Rml::Element* text = game.hudDoc->GetElementById("guide-text");
    if (!text) return;
    text->SetInnerRML(edit.guideMarkup);
    edit.guideMarkupShown = edit.guideMarkup;
    // Without accepted quests the guide keeps out of the way of the map: its
    // frame shows only while it lists something.
    if (Rml::Element* block = game.hudDoc->GetElementById("b-guide")) block->SetClass("live", !edit.guideLinks.empty());
}

void guideLinkClick(Game& game, std::size_t index) {
    const auto& links = game.hud->edit.guideLinks;
    if (index >= links.size()) return;
    const GuideLink link = links[index];  // the actions below may render the guide again
    switch (link.kind) {
        case GuideLink::Quest: {
            for (const json* quest : collectQuestRecords(game.hud->questGuide)) {
                // The link holds only the quest's id, so the record is looked up afresh; a quest
                // that has left the guide makes the click do nothing.
                if (questIdOf(*quest) != link.questId) continue;
                const auto [x, y] = focusPointerPixels();
                questTipOpen(game, *quest, x, y);
                return;
            }
            return;
        }
        case GuideLink::Monster:
            requestMonsterCard(game, link.targetId);
            return;
        case GuideLink::ItemRequirement:
        case GuideLink::Requirement:
            showRequirementBox(game, link);
            return;
        // NPC links leave the switch here and go on to the walking below.
        default:
            break;
    }
    const int here = game.world->mapId;
    if (isMazeMap(here)) {
        game.showToast("No labirinto não há auxílio de caminho: vá por conta própria.");
        return;
    }
    // The current scene is searched first, whatever map the link names, so an NPC present here is
    // walked to directly.
    if (const Npc* npc = sceneNpcFor(game, link)) {
        game.showToast("Indo até " + link.name + ".");
        game.walkToNpcId(npc->id);
        return;
    }
    // The NPC was not found in this scene, so an unknown map (below 1) or this very map leaves
    // nowhere to go.
    if (link.mapId < 1 || link.mapId == here) {
        game.showToast("Esse NPC não está nesse mapa!");
        return;
    }
    game.questGoToNpc(link.mapId, link.targetId, link.x, link.y);
}

// Builds a text such as "501:5;" for a requirement of item 501 with stacks of 3 and 2 in the bag,
// one entry per item requirement in guide order. Comparing two results shows whether a needed
// count changed. A guide that is neither array nor object gives an empty text.
std::string Game::questItemCounts() const {
    if (!hud->questGuide.is_array() && !hud->questGuide.is_object()) return {};
    auto countOf = [this](std::int64_t id, std::int64_t type) {
        std::int64_t count = 0;
        if (!inventory.is_object()) return count;
        for (const char* listName : {"items", "questItems", "petItems"}) {
            auto list = inventory.find(listName);
            if (list == inventory.end() || !list->is_array()) continue;
            for (const json& entry : *list) {
                if (!entry.is_object() || jsonId(entry, "templateId") != id) continue;
                // An entry without templateType counts as 28, the type that most requirements ask
                // for below.
                if (jsonInt64(entry, "templateType", 28, kJsonDecimalText) != type) continue;
                // A stack is an int count: summed over a bag it cannot overflow.
                const int stack = jsonInt(
                    entry, "stackNum",
                    jsonInt(entry, "count", jsonInt(entry, "num", 1, kJsonDecimalText), kJsonDecimalText),
                    kJsonDecimalText);
                // A stack recorded as 0 or less still counts as one item.
                count += std::max(1, stack);
            }
        }
        return count;
    };
    std::string out;
    for (const json& quest : hud->questGuide) {
        if (!quest.is_object()) continue;
        auto progress = quest.find("requirementProgress");
        if (progress == quest.end() || !(progress->is_object() || progress->is_array())) continue;
        for (const json& req : *progress) {
            // The contains check must stay: reading a missing key from a const json object with []
            // is not allowed.
            if (!req.is_object() || !req.contains("kind")) continue;
            const json& kind = req["kind"];
            const bool itemKind = (kind.is_number() && jsonAsDouble(kind) == 1.0) ||
                                  (kind.is_string() && jsonAsDouble(kind, 0.0, kJsonDecimalText) == 1.0);
            if (!itemKind) continue;
            const std::int64_t id = jsonId(req, "itemId");
            // Requirement type 19 is matched against bag entries of templateType 18; every other
            // type against 28.
            const std::int64_t type = jsonInt(req, "type", 0, kJsonDecimalText) == 19 ? 18 : 28;
            out += std::to_string(id) + ":" + std::to_string(countOf(id, type)) + ";";
        }
    }
    return out;
}

// ---- dragging the guide by its title ----

namespace {

bool guideDragPossible(const Game& game) {
    return game.screenState == kScreenMap && game.hudDoc && !game.hud->hudEditorOpen && !game.battle->battleOpen;
}

}  // namespace

bool hitGuideTitle(Game& game, float x, float y) {
    if (!game.hudDoc) return false;
    Rml::Element* title = game.hudDoc->GetElementById("guide-title");
    if (!title || !title->IsVisible(true)) return false;
    if (game.ui && game.ui->context()) {
        // Another document lying over the title at this point takes the press instead of the
        // guide.
        Rml::Element* under = game.ui->context()->GetElementAtPoint({x, y});
        if (under && under->GetOwnerDocument() != game.hudDoc) return false;
    }
    if (!title->IsPointWithinElement({x, y})) return false;
    // The title's border box where the layout puts the guide (its document
    // box is the guide's default place), in dp, grown by 6 dp.
    const float r = dpRatioOf(game);
    const float left = title->GetAbsoluteLeft() / r, top = title->GetAbsoluteTop() / r;
    // Two opposite corners go through the layout separately, so the tested rectangle follows the
    // guide's real place and size. The min and max below make the test independent of which corner
    // ends up first.
    const HudPoint a = hudAnchoredPoint(game, kGuideBlock, left, top);
    const HudPoint b = hudAnchoredPoint(game, kGuideBlock, left + title->GetOffsetWidth() / r, top + title->GetOffsetHeight() / r);
    const float px = x / r, py = y / r;
    return px >= std::min(a.x, b.x) - kGuideDragDp && px <= std::max(a.x, b.x) + kGuideDragDp &&
           py >= std::min(a.y, b.y) - kGuideDragDp && py <= std::max(a.y, b.y) + kGuideDragDp;
}

// Phase 0 is the press, 1 a move and any other value the release. A press only arms the drag and
// returns false; true comes from a move past the threshold and from the release that ends such a
// drag.
bool dragGuidePanel(Game& game, int phase, float x, float y) {
    HudState& hud = *game.hud;
    HudEditState& e = hud.edit;
    // Tested in every phase, so opening the editor or a battle in mid-drag cancels it. Offsets
    // already written stay in the layout, but this path does not save the settings.
    if (!guideDragPossible(game)) {
        e.guideDragging = false;
        e.guideDragMoved = false;
        return false;
    }
    // Looked up again at each use instead of being kept, because push_back on hudLayouts can move
    // the items. It gives null for the built-in layout, index -1.
    const auto activeItem = [&hud]() -> HudLayoutItem* {
        if (hud.hudActive < 0 || hud.hudActive >= static_cast<int>(hud.hudLayouts.size())) return nullptr;
        return &hud.hudLayouts[static_cast<std::size_t>(hud.hudActive)].items[kGuideBlock];
    };
    if (phase == 0) {
        e.guideDragging = false;
        e.guideDragMoved = false;
        if (!hitGuideTitle(game, x, y)) return false;
        if (!activeItem()) {
            // A drag on the built-in layout starts a personal one, within the limit.
            if (static_cast<int>(hud.hudLayouts.size()) >= kMaxHudLayouts) return false;
            HudLayout mine;
            mine.name = "Meu HUD";
            hud.hudLayouts.push_back(std::move(mine));
            hud.hudActive = static_cast<int>(hud.hudLayouts.size()) - 1;
        }
        const HudLayoutItem* item = activeItem();
        e.guidePressX = x;
        e.guidePressY = y;
        e.guideStartDx = item->dx;
        e.guideStartDy = item->dy;
        e.guideDragging = true;
        return false;  // the title's own click still happens
    }
    if (!e.guideDragging) return false;
    // The active layout may have changed since the press, so a missing item ends the drag.
    HudLayoutItem* item = activeItem();
    if (!item) {
        e.guideDragging = false;
        return false;
    }
    const float ratio = dpRatioOf(game);
    if (phase == 1) {
        const float mx = x - e.guidePressX, my = y - e.guidePressY;
        // Until the pointer is 6 dp from the press, 12 pixels at ratio 2, this still counts as a
        // click. Once guideDragMoved is set the distance is no longer tested, so moving back near
        // the start keeps dragging.
        if (!e.guideDragMoved && std::sqrt(mx * mx + my * my) < kGuideDragDp * ratio) return false;
        e.guideDragMoved = true;
        // Computed from the offset at the press, not added up per event, so errors do not build
        // up. At ratio 2, 30 pixels move the guide by 15 dp.
        item->dx = e.guideStartDx + mx / ratio;
        item->dy = e.guideStartDy + my / ratio;
        // Kept inside the window: the guide's corner through the layout, its size through both scales.
        const HudBox home = hudSlotRect(game, kGuideBlock, false);
        // Asked only after the new offsets are written, since the correction below starts from the
        // corner they produce.
        const HudPoint corner = hudAnchoredPoint(game, kGuideBlock, home.x, home.y);
        const float scale = hudElementScale(game, kGuideBlock) * item->scale;
        const float width = kGuideWidthDp * scale;
        // A collapsed guide is only 20 dp high before scaling, so it may be dragged further down
        // than an open one.
        const float height = (game.world->layout.guideCollapsed ? kGuideCollapsedDp : kGuideHeightDp) * scale;
        const float W = game.renderer ? static_cast<float>(game.renderer->windowWidth) / ratio : 0.0f;
        const float H = (game.renderer ? static_cast<float>(game.renderer->windowHeight) / ratio : 0.0f) -
                        std::max(hud.bottomInset, 0.0f);
        // Adds just the overshoot: with W 640, width 160 and the corner at 500, the limit is 480
        // and dx changes by -20. A corner already inside adds 0, and a guide wider than the window
        // is held at the left edge.
        item->dx += std::clamp(corner.x, 0.0f, std::max(0.0f, W - width)) - corner.x;
        item->dy += std::clamp(corner.y, 0.0f, std::max(0.0f, H - height)) - corner.y;
        applyHudLayout(game);
        return true;
    }
    // Read before the flags are cleared. A release without real movement returns false and saves
    // nothing.
    const bool moved = e.guideDragMoved;
    e.guideDragging = false;
    e.guideDragMoved = false;
    if (!moved) return false;
    game.saveSettings();
    return true;
}

}  // namespace qz
