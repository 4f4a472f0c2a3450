// The fashion wardrobe's clicks: tab and selection changes, and every call
// the wardrobe sends, with the confirmations that guard gold and fashion
// points. Every call goes out as [null, its own arguments...].
#include "panels/appearance/Modas.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <string_view>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "game/Game.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {
namespace {

using json = nlohmann::json;

// A decimal number at the start of the text, saturating at the type's ends;
// 0 when the text starts with no number.
long long leadingInt64(std::string_view text) {
    // strtoll needs a terminated text, which a view into the middle of an id does not promise.
    const std::string copy(text);
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(copy.c_str(), &end, 10);
    if (end == copy.c_str()) return 0;
    return value;  // strtoll already saturates at LLONG_MIN / LLONG_MAX
}

// Clamps instead of cutting off bits: "3000000000" gives 2147483647.
int leadingInt(std::string_view text) {
    const long long value = leadingInt64(text);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// "list:number", split at the first colon; false without one.
bool splitPair(const std::string& id, int& list, long long& number) {
    // "1:-1" gives list 1 and number -1. A side without digits reads as 0, and on false both
    // outputs are left untouched.
    const std::size_t colon = id.find(':');
    if (colon == std::string::npos) return false;
    list = leadingInt(std::string_view(id).substr(0, colon));
    number = leadingInt64(std::string_view(id).substr(colon + 1));
    return true;
}

double clockOf(const Game* game) { return game ? game->gameTime : 0.0; }

// What the fashion-point extractions ask before they spend.
const std::map<std::string, std::string>& pointQuestions() {
    // The keys are extraction kinds as the "extract" action receives them. The gold kinds are
    // absent because they go through goldConfirm.
    static const std::map<std::string, std::string> kQuestions = {
        {"point", "Confirmar gasto de 300 Pontos de Moda em 1 sorteio?"},
        {"point10", "Confirmar gasto de 2880 Pontos de Moda em 10 sorteios?"},
    };
    return kQuestions;
}

// A sample draw of ten cards named after the wardrobe's own entries, for
// looking at the reveal without spending anything.
json sampleExtraction(const std::vector<json>& entries) {
    // Fewer than ten entries give fewer cards. Cards 1, 4 and 7 (from 0) are fragments, holding 4,
    // 7 and 10 of the 10 needed, so the last of them shows a full set.
    json items = json::array();
    for (std::size_t i = 0; i < 10 && i < entries.size(); ++i) {
        const json& e = entries[i];
        const bool fragment = i % 3 == 1;
        json card = {{"name", jsonStr(e, "name")},
                     {"color", i < 2 ? 4 : i < 5 ? 3 : 2},
                     {"type", fragment ? 2 : 1},
                     {"num", i % 4 == 0 ? 2 : 1}};
        if (const auto it = e.find("iconCode"); it != e.end()) card["iconCode"] = *it;
        if (fragment) {
            card["need"] = 10;
            card["have"] = static_cast<int>(3 + i);
        }
        items.push_back(std::move(card));
    }
    return {{"label", "Extração de Ouros 10x"}, {"items", std::move(items)}, {"oranges", 2},
            {"points", 30}, {"dailyBonus", 30}, {"kind", "gold10"}};
}

}  // namespace

Modas::~Modas() = default;

float Modas::width() { return 700.0f; }

float Modas::height() { return 410.0f; }

float Modas::panelScale() {
    // The views write nothing below 11 dp; a player reads no less than 9 px
    // on a small window and 11 px on any larger one.
    return readablePanelScale(*this, 11.0f);
}

// The normal dresses come before the flying ones; activationView relies on this order when it
// chooses a default entry.
std::vector<json> Modas::allEntries() {
    std::vector<json> out = dressList(0);
    std::vector<json> flying = dressList(1);
    out.insert(out.end(), std::make_move_iterator(flying.begin()), std::make_move_iterator(flying.end()));
    return out;
}

// Runs one click: act names the branch and id is its text argument, often a number or a
// "list:number" pair. Branches that change what the tabs show set dirty; those that spend hand a
// send lambda to a confirmation first.
void Modas::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        const int next = leadingInt(id);
        // Only a real change of tab restarts the fade; a click on the current tab still resets the
        // scroll and closes the exchange.
        if (next != tab) {
            tabSwitchTime = clockOf(game);
            openFade = false;
        }
        tab = next;
        listScroll = 0.0f;
        exchangeOpen = false;
        dirty = true;
    } else if (act == "ovclose") {
        // dirty is not needed here, because updateExtractOverlay reads overlayOpen every frame.
        overlayOpen = false;
    } else if (act == "fakeextract") {
        extractResult = sampleExtraction(allEntries());
        // The sample counts as a "gold10" draw, so "ovagain" after it leads to the real one, with
        // its confirmation for 288 gold.
        lastExtractKind = "gold10";
        extractTime = clockOf(game);
        overlayOpen = true;
    } else if (act == "ovagain") {
        overlayOpen = false;
        // A copy, so the id passed on does not refer to the member that the send lambda
        // overwrites. Going through "extract" asks the confirmation again.
        const std::string kind = lastExtractKind;
        action("extract", kind);
    } else if (act == "pick" || act == "page") {
        int list = 0;
        long long number = 0;
        // Protects both array accesses below. picked[2] belongs to the activation tab and cannot
        // be set from here.
        if (!splitPair(id, list, number) || list < 0 || list > 1) return;
        if (act == "pick") {
            picked[list] = number;
        } else {
            // The number is a step, not a page: "1:1" on page 2 gives 3, and "0:-1" on page 0
            // stays at 0. The last page is not known here; galleryView corrects it.
            const long long page = static_cast<long long>(listPage[list]) + number;
            listPage[list] = page < 0 ? 0 : page > INT_MAX ? INT_MAX : static_cast<int>(page);
        }
        dirty = true;
    } else if (act == "turn") {
        // The second "+ 8) % 8" is for steps below -8, since % keeps the sign: turn 0 with step
        // -10 gives -2, then 6. The sum is 64-bit, so no step overflows it.
        turn = static_cast<int>(((static_cast<long long>(turn) + 8 + leadingInt(id)) % 8 + 8) % 8);
        dirty = true;
    } else if (act == "goto-activate") {
        // activationView keeps this choice only if an entry with that id exists.
        picked[2] = leadingInt64(id);
        tab = 1;
        listScroll = 0.0f;
        dirty = true;
    } else if (act == "apply" || act == "remove") {
        sendRpc(act == "apply" ? "applyModa" : "removeModa", json::array({nullptr, leadingInt64(id)}));
    } else if (act == "receive") {
        sendRpc("neoReceive", json::array({nullptr, {{"dressId", leadingInt64(id)}}}));
    } else if (act == "tree") {
        const int book = leadingInt(id);
        if (book < 0 || book > 1) return;
        bookOpen[book] = !bookOpen[book];
        dirty = true;
    } else if (act == "apick") {
        picked[2] = leadingInt64(id);
        dirty = true;
    } else if (act == "autobuy") {
        autoBuy = !autoBuy;
        dirty = true;
    } else if (act == "activate") {
        const long long dressId = leadingInt64(id);
        // An unknown id yields an empty object, hence a price of 0 and no confirmation.
        const double gold = jsonNumOr(findDress(dressId), "autoBuyGold", 0.0);
        // Captured at the click, so toggling the choice while the question is open does not change
        // what is sent.
        const bool buying = autoBuy;
        auto send = [this, dressId, buying] {
            sendRpc("neoActivate", json::array({nullptr, {{"dressId", dressId}, {"autoBuy", buying}}}));
        };
        if (gold > 0.0 && buying)
            goldConfirm(gold, send);
        else
            send();
    } else if (act == "extract") {
        // The kind is copied because id is only a reference and the answer may come after this
        // call has returned. lastExtractKind changes when the draw is sent, not when it is asked
        // for.
        auto send = [this, kind = id] {
            lastExtractKind = kind;
            sendRpc("neoExtract", json::array({nullptr, kind}));
        };
        // Ten draws cost 288 gold, not ten times 30. A kind that is neither gold nor in the
        // question table is sent at once.
        if (id == "gold")
            goldConfirm(30, send);
        else if (id == "gold10")
            goldConfirm(288, send);
        else if (const auto it = pointQuestions().find(id); it != pointQuestions().end())
            askYes(it->second, send);
        else
            send();
    } else if (act == "bagtab") {
        bagShowsFragments = id == "frag";
        listScroll = 0.0f;
        dirty = true;
    } else if (act == "filter") {
        colorFilter = leadingInt(id);
        listScroll = 0.0f;
        dirty = true;
    } else if (act == "compose") {
        sendRpc("neoComposeFragments", json::array({nullptr}));
    } else if (act == "goconvert") {
        tab = 3;
        listScroll = 0.0f;
        dirty = true;
    } else if (act == "exopen") {
        exchangeOpen = true;
        exchangeScroll = 0.0f;
        dirty = true;
    } else if (act == "exclose") {
        exchangeOpen = false;
        dirty = true;
    } else if (act == "exkind") {
        exchangeKind = leadingInt(id);
        exchangeScroll = 0.0f;
        dirty = true;
    } else if (act == "exchange") {
        const int recipeId = leadingInt(id);
        // Stays 0 when no offer has this recipe; the question then names 0 points.
        double cost = 0.0;
        if (const json* offers = jsonFind(data, "exchange"); offers && offers->is_array())
            for (const json& element : *offers) {
                const json offer = jsonAsObject(element);
                if (jsonNumOr(offer, "recipeId", 0.0) == static_cast<double>(recipeId))
                    cost = jsonNumOr(offer, "money", 0.0);
            }
        askYes("Confirmar o custo de " + fmtNumber(cost) + " pontos para trocar?",
               [this, recipeId] { sendRpc("neoExchange", json::array({nullptr, {{"recipeId", recipeId}}})); });
    } else if (act == "cpick") {
        // A fourth choice is ignored. The same recipe may be added more than once, as each push
        // fills one more slot.
        if (chosenRecipes.size() < 3) chosenRecipes.push_back(leadingInt64(id));
        dirty = true;
    } else if (act == "cslot") {
        const int slot = leadingInt(id);
        // The check comes before the erase, which needs an existing element. Later choices move up
        // one slot.
        if (slot >= 0 && static_cast<std::size_t>(slot) < chosenRecipes.size())
            chosenRecipes.erase(chosenRecipes.begin() + slot);
        dirty = true;
    } else if (act == "transform") {
        // The ids go out in the order they were chosen, whatever their count, and the choice
        // itself is kept. "all" is true only for the exact id "all".
        json ids = json::array();
        for (std::int64_t recipe : chosenRecipes) ids.push_back(recipe);
        sendRpc("neoTransform", json::array({nullptr, {{"recipeIds", std::move(ids)}, {"all", id == "all"}}}));
    }
}

}  // namespace qz
