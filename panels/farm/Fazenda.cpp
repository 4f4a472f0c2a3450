// The farm's server protocol and the player's moves: the answer of every
// call replaces the farm document whole; chains of acts wait in a queue and
// go out one per successful answer.
#include "panels/farm/Fazenda.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include <SDL.h>

#include "game/Game.h"
#include "panels/PanelText.h"
#include "util/Json.h"

// Turns the player's input into calls to the service and the answers into the panel's state.
// Markup buttons arrive in action and taps on the scene in pointer, which picks an animal or a
// plot; their moves go out through sendAct or sendActChain. The answer returns through rpc to
// applyResult, which stores the document, notes the service's clock, fits the walkers to the
// animals and asks for a redraw. The farm data is not changed ahead of the answer, so the panel
// shows what the service last said. The readers give empty arrays or objects for missing parts, so
// the moves can run before the first document arrives.
QZ_PANEL_FILE(Fazenda)

namespace qz {

using json = nlohmann::json;

namespace {

const PanelRegistrar kFazendaRegistrar("fazenda", [] { return std::make_shared<Fazenda>(); });

int intOf(const json& object, const char* key, int fallback = 0) { return jsonIntField(object, key, fallback); }

}  // namespace

Fazenda::~Fazenda() = default;

double Fazenda::clock() const { return game ? game->gameTime : 0.0; }

// An empty signature differs from that of a built scene, so the scene layers are rebuilt as well,
// not only the parts that dirty covers.
void Fazenda::refresh() {
    dirty = true;
    sceneSig.clear();
}

void Fazenda::opened() {
    sendRpc("getFazenda", json::array({nullptr}));
    lastFetch = clock();
    refresh();
}

// ---- protocol ---------------------------------------------------------------

void Fazenda::sendAct(json args) {
    // One act at a time: a move made while another waits for its answer is dropped, not queued, so
    // a double tap does not send the same act twice.
    if (rpcPending("fazendaAct")) return;
    sendRpc("fazendaAct", json::array({std::move(args)}));
}

// Sends the first act and queues the rest for rpc to send. The pending check also keeps two chains
// from mixing, since the queue holds acts only while a call is under way.
void Fazenda::sendActChain(std::vector<json> chain) {
    if (chain.empty() || rpcPending("fazendaAct")) return;
    for (std::size_t i = 1; i < chain.size(); ++i) actQueue.push_back(std::move(chain[i]));
    sendRpc("fazendaAct", json::array({std::move(chain.front())}));
}

void Fazenda::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "getFazenda") {
        if (ok) applyResult(result, false);
    } else if (method == "fazendaAct") {
        if (!ok) {
            // The later acts of a chain rely on the earlier ones, so a failed call drops them all.
            actQueue.clear();
            say("A roça não respondeu. Tente de novo.");
            return;
        }
        applyResult(result, true);
        // applyResult must run first: it empties the queue when the service refuses the act, and
        // the next one is then not sent.
        if (!actQueue.empty()) {
            json next = std::move(actQueue.front());
            actQueue.pop_front();
            sendRpc("fazendaAct", json::array({std::move(next)}));
        }
    }
}

// Takes over one answer. fromAct is false for the plain fetch, whose document brings no tip, no
// refusal handling and no floating text.
void Fazenda::applyResult(const json& result, bool fromAct) {
    const json& doc = unwrapResult(result);
    // A farm document is recognised by its "plots". Anything else leaves the current farm in
    // place, shows the message if there is one and stops a running chain.
    if (!doc.is_object() || !doc.contains("plots")) {
        const std::string msg = doc.is_object() ? jsonStr(doc, "msg") : std::string();
        if (!msg.empty())
            say(msg);
        else
            SDL_Log("roça: resposta sem a roça ignorada (%s)", doc.type_name());
        actQueue.clear();
        return;
    }
    // The fair is kept apart from data because not every answer has to carry it; without "feira"
    // the last known fair stays.
    if (const json* f = jsonFind(doc, "feira"); f && f->is_object()) fair = *f;
    data = doc;
    // These two are a pair: serverNowMs counts on from them, so they must be set together.
    syncClock = clock();
    syncServerMs = jsonNumOr(doc, "now", 0);
    if (fromAct) {
        const std::string msg = jsonStr(doc, "msg");
        // A missing "ok" counts as success.
        const bool refused = !jsonBool(doc, "ok", true);
        if (refused) actQueue.clear();
        // In a chain only the last step speaks. When a seed is bought and then planted, the
        // purchase message is skipped because the planting still waits in the queue.
        if (!msg.empty() && (actQueue.empty() || refused)) {
            tip = msg;
            tipUntil = clock() + 5.0;
            if (refused) say(msg);
        }
        // The floating text is cut from the service's own wording: "colheu " is 7 characters long,
        // so a message ending in "colheu 3 Milho." becomes "+ 3 Milho". If that wording changes,
        // the text and its sound no longer appear.
        const std::size_t at = msg.find("colheu ");
        if (!refused && fxX >= 0.0f && at != std::string::npos) {
            std::string text = msg.substr(at + 7);
            if (!text.empty() && text.back() == '.') text.pop_back();
            floatTexts.push_back({"+ " + text, fxX, fxY, clock()});
            if (game) game->playSfx("coleta_fim.wav", 0.7f);
        }
        // The spot belongs to one act. Without this reset, a later harvest message that came from
        // no tap would rise from the old place.
        fxX = -1.0f;
    }
    syncWalkers();
    refresh();
}

// A linear congruential generator whose unsigned 32-bit state wraps by design. Bits 8 to 23 give 0
// to 65535, so the result runs from 0 to 1 with both ends possible. The seed is fixed, so each new
// panel starts with the same sequence.
float Fazenda::nextRandom() {
    rngState = rngState * 1664525u + 1013904223u;
    return static_cast<float>((rngState >> 8) & 0xFFFFu) / 65535.0f;
}

// Walkers match animals by index. Those already there keep their place when a new document
// arrives, extra ones are dropped from the end, and new ones start between 0.15 and 0.85 of the
// pen on both axes, standing still for up to 2 seconds.
void Fazenda::syncWalkers() {
    const std::size_t count = dataArray("animals").size();
    while (walkers.size() < count) {
        const float r1 = nextRandom(), r2 = nextRandom(), r3 = nextRandom();
        FarmWalker w;
        w.x = w.tx = 0.15f + 0.7f * r1;
        w.y = w.ty = 0.15f + 0.7f * r2;
        w.nextMove = clock() + 2.0 * r3;
        walkers.push_back(std::move(w));
    }
    if (walkers.size() > count) walkers.resize(count);
}

// ---- document readers -------------------------------------------------------

const json& Fazenda::dataArray(const char* name) const {
    // The static empty value lets the reader return a reference even when the field is missing or
    // has another type. Otherwise the reference points into data and lasts only until applyResult
    // replaces the document.
    static const json kEmpty = json::array();
    const json* v = jsonFind(data, name);
    return v && v->is_array() ? *v : kEmpty;
}

const json& Fazenda::dataObject(const char* name) const {
    static const json kEmpty = json::object();
    const json* v = jsonFind(data, name);
    return v && v->is_object() ? *v : kEmpty;
}

const json& Fazenda::fairArray(const char* name) const {
    static const json kEmpty = json::array();
    const json* v = jsonFind(fair, name);
    return v && v->is_array() ? *v : kEmpty;
}

int Fazenda::storeCount(const std::string& key) const { return intOf(dataObject("store"), key.c_str()); }

int Fazenda::seedCount(const std::string& key) const { return intOf(dataObject("seeds"), key.c_str()); }

// Service time in milliseconds, while clock counts seconds. With "now" 5000000 received at clock
// 100, clock 102.5 gives 5002500.
double Fazenda::serverNowMs() const { return (clock() - syncClock) * 1000.0 + syncServerMs; }

// ---- moves ------------------------------------------------------------------

void Fazenda::openTab(const std::string& key) { action("tab", key); }

// Every button of the markup ends here, with id as its text argument. An id that is no number
// reads as 0 in idNum, so only the branches that expect an index or a step use it.
void Fazenda::action(const std::string& act, const std::string& id) {
    const int idNum = std::atoi(id.c_str());
    const auto idInt64 = [&] { return static_cast<std::int64_t>(std::atoll(id.c_str())); };
    if (act == "close") {
        open = false;
    } else if (act == "help") {
        tip = "Plante, regue e colha. Mascotes comem a colheita e produzem. Entregue Pedidos para ganhar Prata!";
        tipUntil = clock() + 7.0;
    } else if (act == "go" || act == "open") {
        // The "tab" action closes a tab that is already open, so the tab is cleared first to make
        // sure this one opens.
        tab.clear();
        openTab(id);
    } else if (act == "anelClaim" || act == "anelSkip") {
        sendAct({{"act", act}});
    } else if (act == "fPage") {
        fairPage = std::max(0, fairPage + (id == "next" ? 1 : -1));
        refresh();
    } else if (act == "fPick") {
        pickFairItem(id);
        refresh();
    } else if (act == "fQty") {
        if (fairItem.empty()) return;
        const int stock = storeCount(fairItem);
        if (id == "all") {
            fairQty = stock;
        } else {
            const int v = fairQty + idNum;
            // Keeps the quantity from 1 to the stock, or at 0 when there is none. With 5 in store
            // and 3 chosen, +10 gives 13 and ends at 5, while -10 gives -7 and ends at 1.
            fairQty = v > stock ? stock : std::max(v, stock > 0 ? 1 : 0);
        }
        refresh();
    } else if (act == "fPrice") {
        if (fairItem.empty()) return;
        const auto [lo, hi] = fairPriceRange(fairItem);
        const int v = fairPrice + idNum;
        fairPrice = v > hi ? hi : std::max(v, lo);
        refresh();
    } else if (act == "fList") {
        if (!fairItem.empty() && fairQty > 0) {
            // The quantity is copied before it is reset; after the reset another press lists
            // nothing until an amount is chosen again.
            const int qty = fairQty;
            fairQty = 0;
            sendAct({{"act", "feiraList"}, {"k", fairItem}, {"n", qty}, {"price", fairPrice}});
        } else {
            say("Escolha um item do Armazém para anunciar.");
        }
    } else if (act == "sellFeira") {
        pickFairItem(id);
        tab.clear();
        openTab("mine");
    } else if (act == "fCancel") {
        sendAct({{"act", "feiraCancel"}, {"id", idInt64()}});
    } else if (act == "fBuy") {
        const json* found = nullptr;
        for (const json& e : fairArray("list"))
            if (e.is_object() && std::to_string(jsonId(e, "id")) == id)
                found = &e;
        if (!found) return;
        const double qty = jsonNumOr(*found, "qty", 0), price = jsonNumOr(*found, "price", 0);
        const std::string text = "Comprar " + goodsName(jsonStr(*found, "k")) + " x" + fmtNumber(qty) + " de " +
                                 jsonStr(*found, "seller") + " por " + fmtThousands(qty * price) + " Moedas da Roça?";
        // The question stays open while answers may replace the fair, so the callback keeps the
        // offer's number and not the pointer into the list.
        const std::int64_t offer = idInt64();
        confirmBox("Comprar na Feira", text, "Comprar", [this, offer](bool yes) {
            if (yes) sendAct({{"act", "feiraBuy"}, {"id", offer}});
        });
    } else if (act == "tab") {
        // Choosing the open tab again closes it.
        tab = tab == id ? std::string() : id;
        if (tab == "feira" || tab == "mine") {
            fairPage = 0;
            // The fair's lists come with the answer to this act; until then the window has the
            // previous ones.
            sendAct({{"act", "feira"}});
        }
        seedTier.clear();
        if (tab == "plant") {
            const int level = intOf(data, "level", 1);
            // Preselects the last tier the player's level reaches. With tiers at levels 1, 5 and
            // 10 and a player at level 7, the loop ends on index "1".
            const json& tiers = dataArray("seedTiers");
            for (std::size_t i = 0; i < tiers.size(); ++i)
                if (level >= intOf(tiers[i], "lv", 0)) seedTier = std::to_string(i);
        }
        // Closing the window this way also forgets the plot that was waiting for a seed.
        if (tab.empty()) targetPlot = -1;
        refresh();
    } else if (act == "sub") {
        seedTier = id;
        refresh();
    } else if (act == "harvestAll" || act == "tendAll" || act == "feedAll") {
        sendAct({{"act", act}});
    } else if (act == "stopmode") {
        seedSel.clear();
        refresh();
    } else if (act == "seed") {
        // The seed stays selected after the window closes, so further taps on empty plots plant it
        // until "stopmode" clears it.
        seedSel = id;
        if (targetPlot >= 0) plantAt(targetPlot, id);
        targetPlot = -1;
        tab.clear();
        refresh();
    } else if (act == "buySeed" || act == "buySeed10") {
        sendAct({{"act", "buySeed"}, {"crop", id}, {"n", act == "buySeed" ? 1 : 10}});
    } else if (act == "buyPen") {
        const json& pens = dataArray("pens");
        int slot = -1;
        // The first pen without a type is the free slot; the loop condition stops the search once
        // it is found.
        for (std::size_t i = 0; i < pens.size() && slot < 0; ++i)
            if (jsonStr(pens[i], "t").empty()) slot = static_cast<int>(i);
        if (slot < 0) {
            say("Todos os espaços de cercado estão ocupados.");
            return;
        }
        const json* def = jsonFind(dataObject("penDefs"), id);
        if (!def) return;
        const std::string text = "Construir " + jsonStr(*def, "name") + " por " +
                                 fmtThousands(jsonNumOr(*def, "price", 0)) + " Moedas da Roça?";
        confirmBox("Construir cercado", text, "Construir", [this, slot, kind = id](bool yes) {
            if (yes) sendAct({{"act", "buyPen"}, {"slot", slot}, {"t", kind}});
        });
    } else if (act == "upgradePen") {
        sendAct({{"act", "upgradePen"}, {"slot", idNum}});
    } else if (act == "buyAnimal") {
        const json& pens = dataArray("pens");
        const int p = idNum;
        if (p < 0 || p >= static_cast<int>(pens.size())) return;
        // The pen's type leads to its definition, which names the animal, whose definition holds
        // price, food and product. A gap anywhere in that path ends the purchase before the
        // question is asked.
        const json* penDef = jsonFind(dataObject("penDefs"), jsonStr(pens[p], "t"));
        if (!penDef || !penDef->is_object()) return;
        const json* animalDef = jsonFind(dataObject("animalDefs"), jsonStr(*penDef, "animal"));
        if (!animalDef || !animalDef->is_object()) return;
        const std::string text = "Comprar " + jsonStr(*animalDef, "name") + " por " +
                                 fmtThousands(jsonNumOr(*animalDef, "price", 0)) + " Moedas da Roça?\nCome " +
                                 fmtNumber(jsonNumOr(*animalDef, "eat", 0)) + "x " +
                                 goodsName(jsonStr(*animalDef, "food")) + " e produz " +
                                 goodsName(jsonStr(*animalDef, "prod")) + ".";
        confirmBox("Comprar mascote", text, "Comprar", [this, p](bool yes) {
            if (yes) sendAct({{"act", "buyAnimal"}, {"slot", p}});
        });
    } else if (act == "sell" || act == "sell10" || act == "toBag") {
        json args = {{"act", act == "toBag" ? "toBag" : "sell"}, {"k", id}};
        // Only "sell10" sends a count; the other two leave "n" out.
        if (act == "sell10") args["n"] = 10;
        sendAct(std::move(args));
    } else if (act == "deliver" || act == "skipOrder") {
        sendAct({{"act", act}, {"i", idNum}});
    }
}

// The order of the checks decides what a tap means: a closed plot is offered for sale, then come
// straw, planting, harvest, pests and dryness, and only a plot that needs nothing shows its info.
// A ripe crop is therefore harvested even if it is also dry.
void Fazenda::tapPlot(int i) {
    const json& plots = dataArray("plots");
    if (i < 0 || i >= static_cast<int>(plots.size())) return;
    const json& plot = plots[i];
    if (!jsonIsSet(plot, "open")) {
        const std::string text = "Abrir este canteiro por " + fmtThousands(intOf(plot, "cost")) +
                                 " Moedas da Roça?\nPrecisa do nível " + std::to_string(intOf(plot, "lv")) +
                                 " da roça.";
        confirmBox("Abrir canteiro", text, "Abrir", [this, i](bool yes) {
            if (yes) sendAct({{"act", "buyPlot"}, {"i", i}});
        });
        return;
    }
    if (jsonIsSet(plot, "straw")) {
        sendAct({{"act", "clear"}, {"i", i}});
        return;
    }
    const std::string crop = jsonStr(plot, "crop");
    if (crop.empty()) {
        if (!seedSel.empty()) {
            plantAt(i, seedSel);
        } else {
            // The chosen plot is remembered so that the "seed" action can plant there. pointer
            // comes here only with no tab open, so openTab opens the window and does not toggle it
            // shut.
            targetPlot = i;
            openTab("plant");
        }
        return;
    }
    // A crop without a "ready" time reads as 0 and counts as ripe.
    if (jsonNumOr(plot, "ready", 0) <= serverNowMs()) {
        if (i < kFarmPlotSlots) {
            // Slots are in scene units, 2 per dp, and the floating text is in dp. The spot must be
            // noted before the answer arrives, because applyResult uses it.
            fxX = farmPlotSlots[i].cx * 0.5f;
            fxY = farmPlotSlots[i].cy * 0.5f;
        }
        sendAct({{"act", "harvest"}, {"i", i}});
        return;
    }
    const json* pests = jsonFind(plot, "pests");
    if (pests && pests->is_array() && !pests->empty()) {
        const json& first = pests->front();
        // Only the first pest decides the act: "seca" is drought and needs water, any other needs
        // care.
        const bool drought = jsonAsString(first) == "seca";
        sendAct({{"act", drought ? "water" : "care"}, {"i", i}});
        return;
    }
    if (jsonIsSet(plot, "dry")) {
        sendAct({{"act", "water"}, {"i", i}});
        return;
    }
    // A plot and an animal are never selected together, so each tap clears the other selection.
    // The info lasts 4 seconds.
    selPlot = i;
    selAnimal = -1;
    selUntil = clock() + 4.0;
    dirty = true;
}

void Fazenda::tapAnimal(int a) {
    const json& animals = dataArray("animals");
    if (a < 0 || a >= static_cast<int>(animals.size())) return;
    const json& animal = animals[a];
    // An animal without a "ready" time is producing nothing, so the tap feeds it.
    if (!animal.is_object() || !animal.contains("ready")) {
        sendAct({{"act", "feed"}, {"i", a}});
        return;
    }
    if (jsonNumOr(animal, "ready", 0) <= serverNowMs()) {
        if (a < static_cast<int>(walkers.size())) {
            fxX = walkers[a].sx * 0.5f;
            fxY = walkers[a].sy * 0.5f - 40.0f;
        }
        sendAct({{"act", "collect"}, {"i", a}});
        return;
    }
    selAnimal = a;
    selPlot = -1;
    selUntil = clock() + 4.0;
    dirty = true;
}

// Without a seed in stock it buys one first. If the purchase is refused, applyResult empties the
// queue and the planting is not sent.
void Fazenda::plantAt(int p, const std::string& crop) {
    if (seedCount(crop) > 0) {
        sendAct({{"act", "plant"}, {"i", p}, {"crop", crop}});
        return;
    }
    sendActChain({json{{"act", "buySeed"}, {"crop", crop}, {"n", 1}}, json{{"act", "plant"}, {"i", p}, {"crop", crop}}});
}

namespace {

bool within(float v, float lo, float hi) { return v >= lo && v <= hi; }

// The parts of the layout that the document's own buttons cover.
bool onLayoutButtons(float x, float y, bool windowOpen, bool plantingMode) {
    // These rectangles are panel dp and must follow the layout: a button moved out of its
    // rectangle would also pass its tap to the scene behind it. The first one is the open window
    // itself, so a tap inside does not close it.
    if (windowOpen && within(x, 87, 667) && within(y, 48, 426)) return true;
    if (within(x, 0, 240) && within(y, 0, 100)) return true;
    if (within(x, 586, 754) && within(y, 36, 160)) return true;
    if (within(x, 70, 684) && within(y, 422, 492)) return true;
    if (within(x, 240, 520) && within(y, 0, 40)) return true;
    if (y > 486) return true;
    return plantingMode && within(x, 252, 502) && within(y, 44, 64);
}

}  // namespace

// Phase 0 is the press and phase 2 the release; other phases are ignored. A tap is a release at
// most 8 dp from its press.
void Fazenda::pointer(int phase, float x, float y) {
    if (phase == 0) {
        pressX = x;
        pressY = y;
        pressed = true;
        return;
    }
    if (phase != 2 || !pressed) return;
    pressed = false;
    if (std::hypot(x - pressX, y - pressY) > 8.0f) return;
    if (game && game->isModalOpen()) return;
    if (x < 0 || x > kWidth || y < 0 || y > kHeight) return;
    if (onLayoutButtons(x, y, !tab.empty(), !seedSel.empty())) return;
    // With a window open, a tap beside it only closes it and does not reach the plots or animals.
    if (!tab.empty()) {
        tab.clear();
        sceneSig.clear();
        dirty = true;
        return;
    }
    const float sceneX = 2.0f * x, sceneY = 2.0f * y;
    int best = -1;
    float bestD = 50.0f;
    for (std::size_t i = 0; i < walkers.size(); ++i) {
        // Measures to a point 40 scene units above the walker's position, with height weighing 1.2
        // times. A tap 30 to the right of that point and 20 below it counts as hypot(30, 24),
        // about 38.4, and is within the limit of 50. The nearest walker wins.
        const float d = std::hypot(sceneX - walkers[i].sx, (sceneY - (walkers[i].sy - 40.0f)) * 1.2f);
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    // Animals go before plots, so one standing over a plot takes the tap.
    if (best >= 0) {
        tapAnimal(best);
        return;
    }
    for (int i = 0; i < kFarmPlotSlots; ++i)
        if (farmQuadContains(farmPlotSlots[i].corners, sceneX, sceneY)) {
            tapPlot(i);
            return;
        }
}

bool farmQuadContains(const FarmPoint (&c)[4], float x, float y) {
    bool inside = false;
    for (int k = 0; k < 4; ++k) {
        const FarmPoint& a = c[k];
        const FarmPoint& b = c[(k + 1) % 4];
        // An edge counts when its ends lie on different sides of y and it crosses to the right of
        // the point. The first test also rules out level edges, so the division is never by zero.
        // For the diamond (0,5), (5,10), (10,5), (5,0) and the point (5,5), two edges span y,
        // crossing at x 0 and x 10; only the second lies to the right, so the point is inside.
        if ((y < a.y) != (y < b.y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace qz
