// The skills window: the player's skill families in seven tabs, five to a
// page, with level buttons, the learn button, drags to the hotbar and the
// auto-combat window, and the use of a learned level in battle.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/DragPicture.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "battle/BattleState.h"
#include "battle/ui/Skills.h"
#include "battle/ui/SkillsRead.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

// The window's size in dp. Drawing and hit testing both work in these coordinates, counted from
// the window's upper left corner.
constexpr float kSkillsWidth = 404.0f, kSkillsHeight = 400.0f;
constexpr int kTabs = 7, kRowsPerPage = 5;
// The tabs differ in height, and tabsMarkup draws with the same figures that skillsPointer tests
// against. They add up to 330, so the column runs from 36 to 366.
constexpr std::array<float, kTabs> kTabHeights = {46, 42, 32, 54, 38, 52, 66};
// pagerButton and pagerMarkup write this top as a literal "330.00dp"; change them together or the
// clicks miss the buttons.
constexpr float kPagerTop = 330.0f, kPagerBottom = 350.0f;
// The pager's buttons, each wide enough for its arrow and its whole label,
// and the page figure between them.
constexpr float kUpLeft = 226.0f, kUpRight = 280.0f, kDownLeft = 318.0f, kDownRight = 378.0f;

// Adds up the heights of the tabs above: tab 2 starts at 36 + 46 + 42 = 124.
float tabTop(int j) {
    float top = 36.0f;
    for (int i = 0; i < j; ++i) top += kTabHeights[static_cast<std::size_t>(i)];
    return top;
}

// Rows are 56 dp apart, but rowAt accepts only the first 49, so a click in the gap hits no row.
// The fifth row starts at 266 and ends at 315, above the pager.
float rowTop(int r) { return 42.0f + 56.0f * static_cast<float>(r); }
// The tenth button is wider than the others. The hit test must know this, as must the position of
// the learn button behind it.
float levelButtonWidth(int i) { return i == 9 ? 35.5f : 16.0f; }
// Left of the learn button inside its row: it follows the last level button.
float learnButtonLeft(int n) { return n == 10 ? 297.5f : 118.0f + 16.0f * static_cast<float>(n); }

// All four edges belong to the rectangle. Where two touch, the one tested first gets the shared
// edge.
bool inside(float x, float y, float left, float top, float right, float bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

// Falls back to 1 without a UI and never goes below 0.5, because callers divide by it.
float dpOf(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }

struct WindowRect {
    float left = 0.0f, top = 0.0f;
};

// The window's undragged position: centred, but at least 4 dp from the top. A screen of 1280 x 720
// dp gives 438 and 160. An offset from dragging is not included; skillsPointer subtracts it
// separately.
WindowRect windowRect(const Game& game) {
    const float d = dpOf(game);
    const float w = game.renderer ? static_cast<float>(game.renderer->pixelWidth()) / d : kSkillsWidth;
    const float h = game.renderer ? static_cast<float>(game.renderer->pixelHeight()) / d : kSkillsHeight;
    return {(w - kSkillsWidth) / 2.0f, std::max(4.0f, (h - kSkillsHeight) / 2.0f)};
}

// Taken from the lowest level rather than the learned one, so that this tie-break does not shift
// when the player learns a level.
std::int64_t familySkillId(const json& family) { return skillIdOf(lowestSkillLevel(family)); }

// Rounds up and gives at least one page: 0 families make 1 page, 5 make 1 and 11 make 3. The
// figures 4 and 5 follow from kRowsPerPage.
int pageCount(std::size_t families) { return static_cast<int>(std::max<std::size_t>((families + 4) / 5, 1)); }

// The current tab clamped for indexing, and its page clamped and stored back.
int clampedPage(SkillsState& s, std::size_t families) {
    const int tab = std::clamp(s.skillsTab, 0, kTabs - 1);
    int& page = s.skillsTabPage[static_cast<std::size_t>(tab)];
    // Stored back because the list can shrink under a remembered page: page 2 of 11 families
    // becomes page 1 when only 8 are left.
    page = std::clamp(page, 0, pageCount(families) - 1);
    return page;
}

std::string tabsMarkup(int current) {
    std::string rml;
    for (int j = 0; j < kTabs; ++j) {
        const bool on = j == current;
        rml += std::string("<div class=\"tab") + (on ? " on" : "") + "\" style=\"left: 20.00dp; top: " +
               formatDp(tabTop(j)) + "; height: " + formatDp(kTabHeights[static_cast<std::size_t>(j)]) +
               ";\"><img src=\"web/fs-tab" + std::to_string(j) + (on ? "-s.png" : ".png") + "\"/></div>";
    }
    return rml;
}

// Builds one row of the list. Its positions are repeated as numbers in skillsPointer, which does
// the hit testing without asking the elements, so a change of layout has to be made in both.
std::string rowMarkup(const Game& game, const json& family, int r) {
    const bool learned = isSkillLearned(family);
    const std::vector<SkillLevelSlot> slots = skillLevelSlots(family);
    std::int64_t tipId = learnedSkillId(family);
    // An unlearned family shows the tooltip of its first level. This needs skillLevelSlots to
    // return at least one slot.
    if (tipId <= 0) tipId = slots.front().skillId;
    std::string rml = std::string("<div class=\"row") + (learned ? "" : " lk") + "\" style=\"left: 54.00dp; top: " +
                      formatDp(rowTop(r)) + ";\"";
    if (tipId > 0) rml += " data-skilltip=\"" + std::to_string(tipId) + "\"";
    rml += std::string("><div class=\"ico") + (learned ? "" : " lk") + "\">";
    const std::string icon = iconPath(jsonText(family, "iconCode"));
    if (!icon.empty()) {
        rml += "<img src=\"" + escapeRml(icon) + "\"";
        if (!learned) rml += " style=\"image-color: #8c8c8cd9;\"";
        rml += "/>";
    }
    std::string name = jsonText(family, "name");
    // A family without a name is shown by its current skill id instead of an empty title.
    if (name.empty()) name = "Magia #" + jsonText(family, "currentSkillId");
    rml += "</div><div class=\"nm\">" + escapeRml(name) + "</div>";
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // The first button is enabled even when nothing is learned, which gives it a tooltip of
        // its own. Whether it can be used or dragged is decided in skillsPointer by `learned`.
        const bool enabled = i == 0 || slots[i].learned;
        rml += "<div class=\"lb l" + std::to_string(i + 1) + (enabled ? " en" : " dis") + "\" style=\"left: " +
               formatDp(118.0f + 16.0f * static_cast<float>(i)) + ";\"";
        if (enabled && slots[i].skillId > 0) rml += " data-skilltip=\"" + std::to_string(slots[i].skillId) + "\"";
        rml += "></div>";
    }
    const std::int64_t next = skillInt64(family, "nextSkillId", 0);
    // The same conditions that requestSkillLearn checks, so the button looks enabled exactly when
    // a click would lead to the question.
    const bool canLearn = next > 0 && game.canLearnNextLevel(family) && !game.battle->skills.learnPending;
    rml += std::string("<div class=\"rq") + (canLearn ? " en" : " dis") + "\" style=\"left: " +
           formatDp(learnButtonLeft(static_cast<int>(slots.size()))) + ";\"";
    // Set on a disabled button too: that is where the player looks up which requirement is
    // missing.
    if (next >= 1) rml += " data-reqtip=\"" + std::to_string(next) + "\"";
    rml += "></div></div>";
    return rml;
}

std::string pagerButton(float left, float right, bool off, const char* image, const char* label) {
    return std::string("<div class=\"pbtn") + (off ? " off" : "") + "\" style=\"left: " + formatDp(left) +
           "; width: " + formatDp(right - left) + "; top: 330.00dp;\"><img class=\"pic\" style=\"left:4dp;\" src=\"" + image +
           "\"/><span style=\"margin-left:18dp;\">" + label + "</span></div>";
}

// The page counts from 0 and is shown from 1: page 1 of 11 families reads "2 / 3". An empty tab
// reads "0 / 0", although pageCount gives 1 for it.
std::string pagerMarkup(std::size_t families, int page) {
    const int pages = pageCount(families);
    const std::string text =
        families == 0 ? std::string("0 / 0") : std::to_string(page + 1) + " / " + std::to_string(pages);
    // The buttons are greyed at the first and the last page. That is appearance only;
    // skillsPointer checks the limits itself.
    return pagerButton(kUpLeft, kUpRight, page == 0, "web/fs-last-up.png", "Subir") + "<div class=\"pt\" style=\"left: " +
           formatDp(kUpRight) + "; width: " + formatDp(kDownLeft - kUpRight) + "; top: 330.00dp;\">" + text + "</div>" +
           pagerButton(kDownLeft, kDownRight, page >= pages - 1, "web/fs-next-up.png", "Descer");
}

// A battle command may be chosen now by the player.
bool choosingBattleCommand(const Game& game) {
    // All of these must hold together. skillsPointer asks before it lets a click on a level button
    // do anything.
    const BattleMembers& b = *game.battle;
    return b.inBattle && !b.spectating && b.cmdReady && !b.battleEnded && game.livingOpponentCount() > 0;
}

// Packs the state into one number so that any change shows as a different key: the three flags
// take the values 1, 2 and 4 and the count starts at 8. Two living opponents with a command ready
// in battle give 16 + 2 + 1 = 19.
int battleStateKey(const Game& game) {
    const BattleMembers& b = *game.battle;
    return 8 * game.livingOpponentCount() + (b.battleEnded ? 4 : 0) + (b.cmdReady ? 2 : 0) + (b.inBattle ? 1 : 0);
}

// QZ_SKILLS_OPEN="tab,page" and QZ_SKILLS_TAP="x,y" (dp).
struct SkillsHooks {
    std::optional<std::pair<int, int>> open;
    std::optional<std::pair<float, float>> tap;
    // Each hook acts once; these flags keep it from being repeated by the later calls.
    bool opened = false;
    bool tapped = false;
    // Negative until the window is first seen open, then the game time at which the tap is due.
    double tapAt = -1.0;
};

SkillsHooks& skillsHooks() {
    // The hooks are parsed once, and the object then keeps its progress between calls.
    static SkillsHooks hooks = [] {
        SkillsHooks h;
        int tab = 0, page = 0;
        float x = 0.0f, y = 0.0f;
        if (const char* v = testHooks().skillsOpen.get(); v && std::sscanf(v, "%d,%d", &tab, &page) == 2)
            h.open = std::make_pair(tab, page);
        if (const char* v = testHooks().skillsTap.get(); v && std::sscanf(v, "%f,%f", &x, &y) == 2)
            h.tap = std::make_pair(x, y);
        return h;
    }();
    return hooks;
}

void runSkillsHooks(Game& game) {
    SkillsHooks& h = skillsHooks();
    SkillsState& s = game.battle->skills;
    if (h.open && !h.opened && game.screenState == kScreenMap && game.gameTime > 6.0) {
        h.opened = true;
        game.openSkills();
        s.skillsTab = std::clamp(h.open->first, 0, kTabs - 1);
        // Stored without a check; clampedPage brings it into range before the page is used.
        s.skillsTabPage[static_cast<std::size_t>(s.skillsTab)] = h.open->second;
    }
    if (h.tap && !h.tapped && s.skillsOpen) {
        // Waits three seconds of game time after the window is first seen open before tapping.
        if (h.tapAt < 0.0) h.tapAt = game.gameTime + 3.0;
        if (game.gameTime >= h.tapAt) {
            h.tapped = true;
            const float d = dpOf(game);
            // A press and a release at the same point make a click. The hook gives dp inside the
            // screen and skillsPointer takes pixels, hence the factor.
            game.skillsPointer(0, h.tap->first * d, h.tap->second * d);
            game.skillsPointer(2, h.tap->first * d, h.tap->second * d);
            SDL_Log("MAGIAS toque %.0f,%.0f", static_cast<double>(h.tap->first), static_cast<double>(h.tap->second));
        }
    }
}

// The window takes the pointer so that the world underneath does not react,
// which keeps those events from the game's pointer chain: the document hands
// them to the window's pointer handling itself. While a press that began on
// the window is held the whole document takes the pointer (its body covers
// the screen), so that a skill dragged past the window's edge still gets its
// moves and its release over the hotbar or the auto-combat window.
bool skillsPressHeld(const SkillsState& s) { return s.skillsOpen && s.skillsPressInside; }

// With "auto" the document takes the pointer over the whole screen, so it must be set back when
// the press ends or the world below would stay out of reach.
void holdSkillsPointer(Rml::ElementDocument* doc, bool hold) {
    if (doc) doc->SetProperty("pointer-events", hold ? "auto" : "none");
}

class SkillsPointerListener final : public Rml::EventListener {
public:
    // The phase is the one skillsPointer takes: 0 press, 1 move, 2 release.
    SkillsPointerListener(Game& game, int phase) : game_(game), phase_(phase) {}
    void ProcessEvent(Rml::Event& event) override {
        // Only the left button counts. Moves are let through without the test because they are not
        // tied to a button.
        if (phase_ != 1 && event.GetParameter("button", 0) != 0) return;
        SkillsState& s = game_.battle->skills;
        if (phase_ == 2 && s.skillsDocument) {
            // The drop looks up what lies under the point: the held document
            // must not stand in front of it.
            holdSkillsPointer(s.skillsDocument, false);
            // The changed property has to take effect before skillsPointer looks for the drop
            // target.
            s.skillsDocument->UpdateDocument();
        }
        game_.skillsPointer(phase_, event.GetParameter("mouse_x", 0.0f), event.GetParameter("mouse_y", 0.0f));
        // Moves leave the mark alone. A press sets it only if it began inside the open window and
        // a release clears it, so endKeptSkillsPress has nothing left to do after an ordinary
        // release.
        if (phase_ != 1) s.skillsPressFromWindow = phase_ == 0 && skillsPressHeld(s);
        // Done after skillsPointer because that call decides whether a press is being held.
        holdSkillsPointer(s.skillsDocument, skillsPressHeld(s));
    }
    // The listener frees itself when it is detached, so it must be created with new and nothing
    // else may delete it.
    void OnDetach(Rml::Element*) override { delete this; }

private:
    Game& game_;
    int phase_;
};

// A press that began on the window and whose release another document above
// it kept (or that the window closed under) ends where the pointer was let go.
// The button tells, not the element pressed: the list built again under a
// held press (the service's skills arriving) takes the pressed icon while
// the button is still down.
void endKeptSkillsPress(Game& game) {
    SkillsState& s = game.battle->skills;
    Rml::Context* context = game.ui ? game.ui->context() : nullptr;
    // Nothing to do without a marked press or while the left button is still down; the release may
    // yet arrive in the normal way.
    if (!s.skillsPressFromWindow || !context || context->LeftButtonHeld()) return;
    s.skillsPressFromWindow = false;
    // As in the listener, the document must stop covering the screen before the drop looks for its
    // target.
    holdSkillsPointer(s.skillsDocument, false);
    if (s.skillsDocument) s.skillsDocument->UpdateDocument();
    // If the window is still open, the missing release is made up at the mouse position, so a drag
    // still reaches the hotbar. If it has closed, only the mark and the hold are undone.
    if (skillsPressHeld(s)) {
        const Rml::Vector2i at = context->GetMousePosition();
        game.skillsPointer(2, static_cast<float>(at.x), static_cast<float>(at.y));
    }
}

}  // namespace

// Used as the order for a sort, so it must return false for equal families in both directions.
// Most branches compare one value and then the id; the tab numbers are the "useEnv" values of the
// families.
bool compareSkillFamilies(const json& a, const json& b, int tab) {
    const auto reqLevel = [](const json& f) { return jsonNumOr(lowestSkillLevel(f), "reqLevel", 0.0); };
    const auto byId = [](const json& x, const json& y) { return familySkillId(x) < familySkillId(y); };
    switch (tab) {
        case 0:
        case 1: {
            const double ra = reqLevel(a), rb = reqLevel(b);
            return ra != rb ? ra < rb : byId(a, b);
        }
        case 3: {
            const auto rank = [](const json& f) {
                const std::string code = jsonText(f, "skillCode");
                // The code comes from "skillCode", or from "family" when that is empty. Unlisted
                // codes rank 0 and so stand in front of the listed ones.
                return skillCodeRank(code.empty() ? jsonText(f, "family") : code);
            };
            const int ra = rank(a), rb = rank(b);
            return ra != rb ? ra < rb : byId(a, b);
        }
        case 4: {
            // Shorter names come first, measured in bytes and not in letters: an accented letter
            // counts as two in UTF-8. Equal lengths are ordered by the required level.
            const std::size_t la = jsonText(a, "name").size(), lb = jsonText(b, "name").size();
            return la != lb ? la < lb : reqLevel(a) < reqLevel(b);
        }
        case 5: {
            const auto kind = [](const json& f) {
                const int k = skillInt(f, "kind", 1);
                // Kind 2 is counted as 10, which puts it behind the kinds 1 and 3 to 9.
                return k == 2 ? 10 : k;
            };
            const int ka = kind(a), kb = kind(b);
            return ka != kb ? ka < kb : byId(a, b);
        }
        default:
            // Calls all families equal; with the stable sort of skillFamiliesOfTab they keep the
            // order of the document.
            return false;
    }
}

std::string compactNumberText(double value) {
    // An infinite value or one that is not a number cannot be cast to an integer below, so it is
    // shown as 0.
    if (!std::isfinite(value)) value = 0.0;
    const double a = std::fabs(value);
    char buf[64];
    if (a >= 10000.0) {
        // The units are tested from the largest down. 1500000000 gives "1,5 bi", 12600000 "13 mi",
        // 2500000 "2,5 mi" and 12600 "13 mil"; the decimal is kept only where the number in front
        // is short.
        if (a >= 1e9) std::snprintf(buf, sizeof buf, "%.1f bi", value / 1e9);
        else if (a >= 1e7) std::snprintf(buf, sizeof buf, "%.0f mi", value / 1e6);
        else if (a >= 1e6) std::snprintf(buf, sizeof buf, "%.1f mi", value / 1e6);
        else std::snprintf(buf, sizeof buf, "%.0f mil", value / 1e3);
        std::string text = buf;
        std::replace(text.begin(), text.end(), '.', ',');
        return text;
    }
    // Below 10000 the whole number is written out with its digits grouped: 1234.4 becomes "1.234".
    const long long whole = static_cast<long long>(std::round(value));
    return groupedDigits(whole);
}

// The pointers lead into the skills document and are valid only until that is replaced. The
// callers use them within one call and do not keep them.
std::vector<const json*> Game::skillFamiliesOfTab() const {
    std::vector<const json*> out;
    const json* families = jsonFind(battle->skills.skillsDoc, "families");
    if (!families || !families->is_array()) return out;
    const int tab = battle->skills.skillsTab;
    for (const json& family : *families)
        if (skillInt(family, "useEnv", -1) == tab) out.push_back(&family);
    // The sort has to be stable because the order leaves the families of some tabs equal to each
    // other.
    std::stable_sort(out.begin(), out.end(),
                     [tab](const json* a, const json* b) { return compareSkillFamilies(*a, *b, tab); });
    return out;
}

// Opens with the document already at hand and asks for a new one at the same time, so the list can
// appear before the answer arrives.
void Game::openSkills() {
    battle->skills.skillsOpen = true;
    battle->skillsDirty = true;
    if (net) net->rpc("showSkill", json::array({nullptr}));
}

void Game::useSkillFromWindow(const json& family, std::int64_t skillId, int level) {
    (void)family;
    // The window is closed first, then the command is chosen.
    battle->skills.skillsOpen = false;
    battleChooseSkill(skillId, level, false);
}

// Keeps the window in step with the state: it loads the document once, settles hooks and kept
// presses, shows or hides the window and rebuilds its content when something marked it dirty.
void Game::syncSkills() {
    SkillsState& s = battle->skills;
    if (!ui) return;
    // The actions and listeners are bound only when the document is first loaded; binding them
    // again would handle each event twice.
    if (!s.skillsDocument) {
        s.skillsDocument = ui->loadDocument("skills.rml");
        if (!s.skillsDocument) return;
        bindActions(s.skillsDocument, "", [this](const std::string& act, const std::string&) {
            if (act == "sk-close") battle->skills.skillsOpen = false;
        });
        // One listener per event type, owned by the document it listens on.
        s.skillsDocument->AddEventListener("mousedown", new SkillsPointerListener(*this, 0));
        s.skillsDocument->AddEventListener("mousemove", new SkillsPointerListener(*this, 1));
        s.skillsDocument->AddEventListener("mouseup", new SkillsPointerListener(*this, 2));
    }
    runSkillsHooks(*this);
    // Must come before the return for a hidden window, since a press can also be left over from a
    // window that closed under it.
    endKeptSkillsPress(*this);

    Rml::ElementDocument* doc = s.skillsDocument;
    const bool visible = s.skillsOpen && screenState == kScreenMap;
    if (visible != doc->IsVisible()) {
        if (visible) ui->showWindow(doc);
        else ui->hideDocument(doc);
        // Marked on showing so that changes made while the window was hidden are drawn.
        battle->skillsDirty = true;
    }
    if (!visible) return;

    // A change in battle, such as an opponent falling, marks the content for a rebuild.
    const int key = battleStateKey(*this);
    if (key != s.skillsStateKey) {
        s.skillsStateKey = key;
        battle->skillsDirty = true;
    }
    const WindowRect rect = windowRect(*this);
    // The centred position changes with the screen size or the dp ratio, and the window has to be
    // placed again then.
    if (rect.left != s.skillsBuiltLeft || rect.top != s.skillsBuiltTop) {
        s.skillsBuiltLeft = rect.left, s.skillsBuiltTop = rect.top;
        battle->skillsDirty = true;
    }
    // Everything below replaces markup and properties, so it runs only on a change and not on
    // every call.
    if (!battle->skillsDirty) return;
    battle->skillsDirty = false;

    setPropertyById(doc, "sk", "left", formatDp(rect.left));
    setPropertyById(doc, "sk", "top", formatDp(rect.top));
    setPropertyById(doc, "sk", "width", formatDp(kSkillsWidth));
    setPropertyById(doc, "sk", "height", formatDp(kSkillsHeight));
    setPropertyById(doc, "sk-x", "left", formatDp(kSkillsWidth - 34.0f));
    // The layers cover the whole window from its corner, so positions inside them are the same
    // window coordinates that skillsPointer uses.
    for (const char* layer : {"sk-tabs", "sk-list", "sk-pager"}) {
        setPropertyById(doc, layer, "left", "0dp");
        setPropertyById(doc, layer, "top", "0dp");
        setPropertyById(doc, layer, "width", formatDp(kSkillsWidth));
        setPropertyById(doc, layer, "height", formatDp(kSkillsHeight));
    }
    setPropertyById(doc, "sk-box", "left", formatDp(52.0f));
    setPropertyById(doc, "sk-box", "top", formatDp(34.0f));
    setPropertyById(doc, "sk-box", "width", formatDp(336.0f));
    setPropertyById(doc, "sk-box", "height", "334dp");
    setPropertyById(doc, "sk-exp", "top", formatDp(358.0f));
    setTextById(doc, "sk-expv", compactNumberText(std::max(jsonNumOr(s.skillsDoc, "expSkill", 0.0), 0.0)));
    const int tab = std::clamp(s.skillsTab, 0, kTabs - 1);
    setRmlById(doc, "sk-tabs", tabsMarkup(tab));

    const std::vector<const json*> families = skillFamiliesOfTab();
    const int page = clampedPage(s, families.size());
    std::string list;
    if (families.empty()) {
        list = "<div class=\"empty\" style=\"left: 62.00dp; top: 50.00dp;\">Nenhuma magia nesta aba.</div>";
    } else {
        for (int r = 0; r < kRowsPerPage; ++r) {
            // Row 2 of page 1 shows family 7. The last page may have fewer than five rows, and the
            // loop ends there.
            const std::size_t index = static_cast<std::size_t>(page) * kRowsPerPage + static_cast<std::size_t>(r);
            if (index >= families.size()) break;
            list += rowMarkup(*this, *families[index], r);
        }
    }
    setRmlById(doc, "sk-list", list);
    setRmlById(doc, "sk-pager", pagerMarkup(families.size(), page));
}

// Handles press (0), move (1) and release (2) at a point in window pixels. A press only remembers
// where it began and which skill it could drag; the clicks on tabs, pager, learn and level buttons
// act on release.
void Game::skillsPointer(int phase, float x, float y) {
    SkillsState& s = battle->skills;
    if (!s.skillsOpen || !s.skillsDocument) return;
    const float d = dpOf(*this);
    const WindowRect rect = windowRect(*this);
    const WindowOffset drag = windowDragOffset(s.skillsDocument);
    // From pixels to dp, then relative to the window's corner including the distance it was
    // dragged. With ratio 2, a window at 438 and no drag, x = 1000 gives 62.
    const float lx = x / d - rect.left - drag.x;
    const float ly = y / d - rect.top - drag.y;
    const bool in = inside(lx, ly, 0.0f, 0.0f, kSkillsWidth, kSkillsHeight);
    const std::vector<const json*> families = skillFamiliesOfTab();
    const int page = clampedPage(s, families.size());

    // The family of the row under the point, and that row's top.
    const auto rowAt = [&](float px, float py, float& top) -> const json* {
        for (int r = 0; r < kRowsPerPage; ++r) {
            top = rowTop(r);
            // The 54 is the row's left edge in rowMarkup and the 49 its height. A row on a page
            // that is not full gives no family.
            if (!inside(px, py, 54.0f, top, 386.0f, top + 49.0f)) continue;
            const std::size_t index = static_cast<std::size_t>(page) * kRowsPerPage + static_cast<std::size_t>(r);
            return index < families.size() ? families[index] : nullptr;
        }
        return nullptr;
    };
    // The level button under the point, -1 for none.
    const auto levelButtonAt = [](float px, float py, float top, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            // The row's left edge of 54 plus the button's 118 inside it: the third button starts
            // at 204.
            const float left = 172.0f + 16.0f * static_cast<float>(i);
            if (inside(px, py, left, top + 11.0f, left + levelButtonWidth(static_cast<int>(i)), top + 37.5f))
                return static_cast<int>(i);
        }
        return -1;
    };

    if (phase == 0) {
        // A press resets everything, so the remains of one that never got its release do not carry
        // over.
        s.skillsPressInside = in;
        s.skillsPressX = lx, s.skillsPressY = ly;
        s.skillsDragState = 0;
        s.skillsDragId = 0;
        float top = 0.0f;
        const json* family = rowAt(lx, ly, top);
        if (!family) return;
        // The icon drags the last learned level. For an unlearned family learnedSkillId gives 0,
        // and a move then starts no drag.
        if (inside(lx, ly, 60.0f, top + 4.0f, 101.0f, top + 45.0f)) {
            s.skillsDragId = learnedSkillId(*family);
            return;
        }
        const std::vector<SkillLevelSlot> slots = skillLevelSlots(*family);
        const int i = levelButtonAt(lx, ly, top, slots.size());
        // Only a learned level can be dragged; for any other the id stays 0.
        if (i >= 0 && slots[static_cast<std::size_t>(i)].learned)
            s.skillsDragId = slots[static_cast<std::size_t>(i)].skillId;
        return;
    }
    // Moves and releases of a press that began outside the window are not its business.
    if (!s.skillsPressInside) return;

    if (phase == 1) {
        if (s.skillsDragState == 0) {
            // A small slip is still a click: 3 dp across and 4 down make 5 and start nothing,
            // while 6 and 4 make about 7.2 and start the drag. Once begun, it goes on even if the
            // pointer returns.
            if (s.skillsDragId <= 0 || std::hypot(lx - s.skillsPressX, ly - s.skillsPressY) <= 6.0f) return;
            s.skillsDragState = 2;
        }
        // The picture comes from the skill table; a skill missing there is dragged with an empty
        // icon path.
        const auto it = battle->skillTable.find(s.skillsDragId);
        const std::string icon = it == battle->skillTable.end() ? std::string() : iconPath(it->second.iconCode);
        // 34 dp, a little see-through, centred on the pointer.
        showDragPicture(ui, s.skillsDocument, icon, x / d - 17.0f, y / d - 17.0f, {34.0f, 34.0f, 0.85f});
        return;
    }

    // Release.
    s.skillsPressInside = false;
    hideDragPicture(ui, s.skillsDocument);
    // A finished drag never counts as a click, wherever it ends.
    if (s.skillsDragState == 2) {
        const json payload = {{"t", "skill"}, {"id", s.skillsDragId}};
        if (combatWindowOpen()) {
            // The auto-combat window gets the drop first. A change in its settings shows that it
            // took the skill; if nothing changed, the hotbar is tried at the same point.
            const json before = battle->autoBattle.autoBattleSettings;
            combatDrop(x, y, payload, -1);
            if (battle->autoBattle.autoBattleSettings != before) return;
        }
        const int slot = hotbarSlotAt(x, y);
        if (slot >= 0) placeSkillOnHotbar(slot, s.skillsDragId);
        return;
    }
    // A click counts only if it is released inside the window as well. From here on the place of
    // the release decides, not that of the press.
    if (!in) return;
    for (int j = 0; j < kTabs; ++j) {
        const float top = tabTop(j);
        if (!inside(lx, ly, 20.0f, top, 46.0f, top + kTabHeights[static_cast<std::size_t>(j)])) continue;
        if (j != s.skillsTab) {
            s.skillsTab = j;
            battle->skillsDirty = true;
        }
        return;
    }
    if (ly >= kPagerTop && ly <= kPagerBottom) {
        // The tab index is limited in the same way as in clampedPage, so this is the entry the
        // current page was read from.
        int& stored = s.skillsTabPage[static_cast<std::size_t>(std::clamp(s.skillsTab, 0, kTabs - 1))];
        if (inside(lx, ly, kUpLeft, kPagerTop, kUpRight, kPagerBottom)) {
            if (page >= 1) {
                stored = page - 1;
                battle->skillsDirty = true;
            }
            return;
        }
        if (inside(lx, ly, kDownLeft, kPagerTop, kDownRight, kPagerBottom)) {
            // The last page is pageCount minus one; beyond it the click does nothing, as the
            // greyed button suggests.
            if (page < pageCount(families.size()) - 1) {
                stored = page + 1;
                battle->skillsDirty = true;
            }
            return;
        }
    }
    float top = 0.0f;
    const json* family = rowAt(lx, ly, top);
    if (!family) return;
    const std::vector<SkillLevelSlot> slots = skillLevelSlots(*family);
    const int n = static_cast<int>(slots.size());
    // learnButtonLeft plus the row's 54, so the two must stay equal: three levels give 220, ten
    // give 351.5.
    const float learnLeft = n == 10 ? 351.5f : 172.0f + 16.0f * static_cast<float>(n);
    // Tested before the level buttons and before the battle check, so learning works outside a
    // battle too. The last level button ends where this one starts, and the shared edge goes to
    // learning.
    if (inside(lx, ly, learnLeft, top + 11.0f, learnLeft + 27.5f, top + 37.5f)) {
        requestSkillLearn(*family);
        return;
    }
    const int i = levelButtonAt(lx, ly, top, slots.size());
    // Unless a battle command is due, a click on a level button does nothing and gives no message.
    if (i < 0 || !choosingBattleCommand(*this)) return;
    const SkillLevelSlot& slot = slots[static_cast<std::size_t>(i)];
    // A missing kind counts as 1, the only one that can be used by hand. This is checked before
    // the level, so an unlearned level of another kind gets the message about passive skills.
    if (skillInt(*family, "kind", 1) != 1) showToast("Magia passiva não pode ser usada manualmente.");
    else if (slot.learned && slot.skillId > 0) useSkillFromWindow(*family, slot.skillId, slot.level);
    else showToast("Este nível ainda não foi aprendido.");
}

}  // namespace qz
