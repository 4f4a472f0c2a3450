// The pet arena's state: its modes and their sizes, the data requests, the
// click actions with their confirmations, the list drag and the render
// dispatch.
#include "panels/pets/PetArena.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

struct ModeSize {
    float w;
    float h;
};

// Sizes in dp. An open shop only changes the size of the home mode, because it is a part of that
// mode and not one of its own. History and replay take the default size.
ModeSize modeSize(int mode, bool shopOpen) {
    switch (mode) {
        case kArenaHome: return {700, shopOpen ? 410.0f : 430.0f};
        case kArenaTeam: return {465, 410};
        case kArenaRanks: return {650, 400};
        case kArenaLastRanks:
        case kArenaHelp: return {480, 360};
        default: return {700, 410};
    }
}

// Unix time from the system clock, since the home view compares it with the service's cool-down
// end time. A change of the system clock therefore moves the countdown.
double wallClockMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Leading sign and digits as a 64-bit integer (saturating); 0 without them.
std::int64_t leadingInt64(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    const long long v = std::strtoll(s, &end, 10);
    // When no number was found, strtoll leaves end at the start of the text. It stops at the first
    // character that does not belong to the number, so "12:3" gives 12.
    return end == s ? 0 : static_cast<std::int64_t>(v);
}

// The clamp comes before the narrowing cast, so "4294967297" becomes the largest int and does not
// wrap to 1.
int arenaLeadingInt(const std::string& text) {
    return static_cast<int>(std::clamp<std::int64_t>(leadingInt64(text), INT32_MIN, INT32_MAX));
}

}  // namespace

PetArena::PetArena() = default;
PetArena::~PetArena() = default;

float PetArena::width() { return modeSize(mode, shopOpen).w; }
float PetArena::height() { return modeSize(mode, shopOpen).h; }

float PetArena::panelScale() {
    // The views write labels down to 9 dp: the panel grows, as far as the
    // window lets it, until those read at 9 px on a small window and 11 px
    // on any larger one.
    return readablePanelScale(*this, 9.0f);
}

// The mode and the shop flag are reset before refreshHome, which reads the flag to choose its
// requests.
void PetArena::opened() {
    shopOpen = false;
    mode = kArenaHome;
    scrollY = 0;
    refreshHome();
}

// Every change of view except the shop's goes through here when started by a click in this file:
// the scroll starts at the top, the window is resized and the data of the new view is requested.
// The loaded flags are cleared before the request, so data from an earlier visit no longer counts
// as loaded.
void PetArena::setMode(int m) {
    mode = m;
    scrollY = 0;
    dirty = true;
    applyWindowSize();
    switch (m) {
        case kArenaHome: refreshHome(); break;
        case kArenaTeam:
            teamStateLoaded = false;
            teamLoaded = false;
            sendRpc("getPetArenaTeam", json::array({nullptr}));
            break;
        case kArenaHistory:
            historyLoaded = false;
            sendRpc("getPetArenaHistory", json::array({nullptr}));
            break;
        case kArenaRanks: sendRpc("getPetArenaRank", json::array({nullptr})); break;
        case kArenaLastRanks: {
            const double rid = jsonNumOr(rankData, "rid", 0);
            // The group is held to 0 .. 5 while still a double, because casting NaN or a value
            // outside the int range is undefined: 7.9 gives 5, NaN gives 0.
            rankGroup = std::isfinite(rid) ? static_cast<int>(std::clamp(std::trunc(rid), 0.0, 5.0)) : 0;
            sendRpc("getLastPetArenaRank", json::array({nullptr}));
            break;
        }
        default: break;
    }
}

// The history is requested along with the arena data because the home view also lists the last
// fights.
void PetArena::refreshHome() {
    if (shopOpen) {
        sendRpc("getPetArenaShop", json::array({nullptr}));
        return;
    }
    sendRpc("getPetArenaData", json::array({nullptr, false}));
    sendRpc("getPetArenaHistory", json::array({nullptr}));
}

void PetArena::applyWindowSize() {
    if (!document) return;
    Rml::Element* win = document->GetElementById("win");
    if (!win) return;
    const ModeSize s = modeSize(mode, shopOpen);
    win->SetProperty("width", fmtFloat2(s.w) + "dp");
    // Margins of minus half the size keep the window centred on its anchor whatever the mode: a
    // width of 700 gives -350.
    win->SetProperty("margin-left", fmtFloat2(-s.w / 2) + "dp");
    win->SetProperty("height", fmtFloat2(s.h) + "dp");
    win->SetProperty("margin-top", fmtFloat2(-s.h / 2) + "dp");
}

// The order of the tests matters. The acts up to "replay" work in every mode; after them the team
// editor and the replay take whatever is left, so "refresh", "fight" and "buy" are reached only in
// the other modes. A new act placed near the top hides one of the same name in those two views.
void PetArena::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "shop" || act == "back") {
        // The flag changes before refreshHome, so the request already fits the view being shown.
        shopOpen = act == "shop";
        scrollY = 0;
        refreshHome();
        dirty = true;
    } else if (act == "team") {
        setMode(kArenaTeam);
    } else if (act == "history") {
        setMode(kArenaHistory);
    } else if (act == "tback" || act == "hback") {
        setMode(kArenaHome);
    } else if (act == "rank") {
        setMode(kArenaRanks);
    } else if (act == "help") {
        setMode(kArenaHelp);
    } else if (act == "tier") {
        // The id of a tier button is the whole sentence to show, built by renderHome.
        say(id);
    } else if (act == "last") {
        setMode(kArenaLastRanks);
    } else if (act == "ltab") {
        rankGroup = std::clamp(arenaLeadingInt(id), 0, 5);
        scrollY = 0;
        dirty = true;
    } else if (act == "rback") {
        if (mode == kArenaReplay)
            replayAction(act, id);
        else
            setMode(mode == kArenaLastRanks ? kArenaRanks : kArenaHome);
    } else if (act == "auto") {
        autoReplay = !autoReplay;
        dirty = true;
    } else if (act == "award") {
        sendRpc("getPetRankAward", json::array({nullptr}));
    } else if (act == "clearcd") {
        // Each begun 30 seconds counts as one unit of the price: 61 seconds left ask for 3. The
        // seconds are those the home view last worked out.
        if (cooldownSecs > 0)
            goldConfirm(std::ceil(cooldownSecs / 30.0), [this] { sendRpc("clearArenaCD", json::array({nullptr})); });
        else
            say("Pode ser desafiado diretamente sem cancelar o tempo de resfriamento.");
    } else if (act == "more") {
        if (dailyMax < 30) {
            // The limit is copied, so the request names the same limit the price was worked out
            // for, even if dailyMax changes before the answer. The price rises by 5 a step: 5 at a
            // limit of 20, 50 at 29.
            const double asked = dailyMax;
            askYes("Gastar " + fmtNumber((asked - 19) * 5) + " pontos da arena para +1 luta?",
                   [this, asked] { sendRpc("addPetFightNum", json::array({nullptr, asked})); });
        } else {
            say("Limite máximo de lutas por dia atingido.");
        }
    } else if (act == "replay") {
        if (game && ownBattleRunning(*game)) {
            say("Termine sua batalha antes de ver o replay.");
            return;
        }
        if (game) setWatchPending(*game, true);
        // Set before the request goes out, so the flag is already there when the answer comes.
        replayAsked = true;
        sendRpc("replayPetFight", json::array({nullptr, leadingInt64(id)}));
    } else if (mode == kArenaTeam) {
        teamEditorAction(act, id);
    } else if (mode == kArenaReplay) {
        replayAction(act, id);
    } else if (act == "refresh") {
        refreshHome();
    } else if (act == "fight") {
        // The id is the opponent's cid, a colon and the rank counted from 0: "1234:7" sends 1234
        // and [7]. Without a colon the whole id serves as both.
        const std::size_t colon = id.find(':');
        const std::string cidText = colon == std::string::npos ? id : id.substr(0, colon);
        const std::string rankText = colon == std::string::npos ? id : id.substr(colon + 1);
        sendRpc("petArenaFight", json::array({nullptr, leadingInt64(cidText), json::array({arenaLeadingInt(rankText)})}));
    } else if (act == "buy") {
        sendRpc("buyPetArenaItem", json::array({nullptr, leadingInt64(id)}));
    }
}

void PetArena::pointer(int phase, float x, float y) {
    if (mode == kArenaTeam || mode == kArenaReplay) return;
    // Phase 0 is the press. The drag is told whether it began inside the list's rectangle, given
    // in panel coordinates for each view.
    if (phase == 0) {
        const float w = width();
        bool inList = false;
        if (mode == kArenaHistory || mode == kArenaRanks || mode == kArenaLastRanks)
            inList = x >= 5 && x <= w - 5 && y >= 60 && y <= (mode == kArenaHistory ? 338.0f : 315.0f);
        else if (shopOpen)
            inList = x >= 5 && x <= 694.5f && y >= 28 && y <= 389;
        else
            inList = x >= 245.8f && x <= 694.5f && y >= 80 && y <= 389;
        drag.press(y, scrollY, inList);
        return;
    }
    if (drag.move(y, scrollY)) dirty = true;
    // The release comes after the move, so the last position still counts.
    if (phase == 2) drag.release();
}

// The replay draws on every frame; the other views rebuild their markup only when dirty.
void PetArena::render() {
    if (mode == kArenaReplay) {
        renderReplay();
        return;
    }
    const double now = wallClockMs();
    if (mode == kArenaHome && !shopOpen && arenaData.is_object()) {
        const double s = std::floor(now / 1000.0);
        // The countdown needs a new picture once a second, so the home view is marked dirty only
        // when the whole second changes.
        if (s != shownSecond) {
            shownSecond = s;
            dirty = true;
        }
    }
    if (!dirty) return;
    // Cleared before the views are built, so a change marked during the build leads to another
    // render.
    dirty = false;
    applyWindowSize();
    std::string markup;
    switch (mode) {
        case kArenaTeam: markup = renderTeamEditor(); break;
        case kArenaHistory: markup = renderHistory(); break;
        case kArenaRanks: markup = renderRanks(); break;
        case kArenaLastRanks: markup = renderLastRanks(); break;
        case kArenaHelp: markup = renderHelp(); break;
        default: markup = shopOpen ? renderShop() : renderHome(now); break;
    }
    // Added last, so the corner button comes after the view's own markup. Home, team and history
    // close the panel with it; the rankings and the help go back a view.
    markup += hitButton(width() - 32, 2, 29, 28, mode <= kArenaHistory ? "close" : "rback", "", 1.0f);
    if (document) setRmlById(document, "dyn", markup);
}

}  // namespace qz
