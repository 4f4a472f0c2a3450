// The fortune panel's frame: page sizes, the opening, the click, reply and
// push dispatch, the per-frame rebuild and the exchange list's drag.
#include "panels/minigames/Wawa.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/minigames/MinigameText.h"
#include "rml/core/Context.h"
#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

constexpr const char* kRefused = "O servidor recusou a acao.";
constexpr const char* kRules =
    "Adivinhacao abre no nivel 80. Clique nas bolas de cristal acesas: cada sorteio pode acender a proxima "
    "(50%, 40%, 30% e 20%). Coletar envia para a mochila, decompor converte almas em experiencia.";

// The decimal value of the id's leading digits (a sign allowed), 0 without
// any, held to the 32-bit range.
int idNumber(const std::string& id) {
    // strtoll stops at the first character that is no digit, so "12x" gives 12. It saturates on
    // overflow, and the clamp then narrows the result: "99999999999" becomes 2147483647 instead of
    // wrapping in the cast.
    const long long v = std::strtoll(id.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Picks the replies that rpc() handles alike: a message on refusal, then a fresh state request. A
// method in neither this list nor rpc()'s own branches has its reply ignored, as happens with
// initViewPetMngP, whose answer is awaited as a push in event().
bool isSoulMethod(const std::string& m) {
    static const char* const kMethods[] = {"preySoul",  "putSoulToBag", "transformExpInPanel",
                                           "transformExp", "lockSoul",  "soulLevelUp",
                                           "moveSoul",  "openPetSoulBag", "putInToExp"};
    for (const char* k : kMethods)
        if (m == k) return true;
    return false;
}

// A push named here makes event() mark the page for rebuilding, whatever its payload holds.
// Matching is by exact name.
bool isDirtyingEvent(const std::string& name) {
    static const char* const kEvents[] = {"onPreySoulSingle", "onPreySoulAll", "onPutAllSoulToBag",
                                          "onTransAllExpInPanel", "onTransAllExp", "onMoveSoul",
                                          "onLockSoul",       "onTransformExp", "onSoulLevelUp"};
    for (const char* k : kEvents)
        if (name == k) return true;
    return false;
}

std::string dp(float v) { return fmtFloat2(v) + "dp"; }

}  // namespace

// Mode 0 is the divination page, 1 the souls, 3 the exchange; mode 2, the cards, takes the default
// in both size functions and so measures 700 by 410. A new page needs a case here, in
// wawaPageHeight and in pageMarkup.
float wawaPageWidth(int mode) {
    switch (mode) {
    case 0: return 613.0f;
    case 1: return 700.0f;
    case 3: return 355.0f;
    default: return 700.0f;
    }
}

float wawaPageHeight(int mode) {
    switch (mode) {
    case 0: return 410.0f;
    case 1: return 376.0f;
    case 3: return 425.0f;
    default: return 410.0f;
    }
}

Wawa::Wawa() = default;
Wawa::~Wawa() = default;

std::shared_ptr<SysPanel> Wawa::makePanel() { return std::make_shared<Wawa>(); }

// Only sends; the answer arrives later in rpc(), which replaces data whole. Until then the pages
// draw from whatever data already holds.
void Wawa::requestData() { sendRpc("extractCardActivityGetData", json::array({nullptr})); }
void Wawa::requestCards() { sendRpc("initCardPlayPanel", json::array({nullptr})); }

// Returns to the first page and asks for both the soul state and the card state, so either page
// can fill in without a further click. The test hooks run last because they override the mode just
// reset.
void Wawa::opened() {
    mode = 0;
    menuSlot = 0;
    requestData();
    requestCards();
    const TestHooks& hooks = testHooks();
    if (const char* m = hooks.wawaMode.get()) {
        mode = std::clamp(idNumber(m), 0, 3);
        dirty = true;
    }
    // Read after the mode hook, so it wins when both are set. The slot number only waits in
    // expPreset here: render() opens the injection once data has arrived.
    if (const char* e = hooks.wawaExp.get()) {
        mode = 1;
        expPreset = idNumber(e);
        dirty = true;
    }
}

// Routes a click by its action name. Navigation and the exchange are settled here, the divination
// and card names go to their own handlers, and any other name falls through to soulAction, so a
// new action needs its branch before that last one.
void Wawa::action(const std::string& act, const std::string& id) {
    const int n = idNumber(id);
    if (act == "close") {
        open = false;
    } else if (act == "mode") {
        mode = n;
        menuSlot = 0;
        dirty = true;
        if (n == 2) requestCards();
        else requestData();
    } else if (act == "rules") {
        say(kRules);
    } else if (act == "exchange") {
        // The list starts from the top on each visit, and the state is asked for again so that
        // offers and fragments are current. The page is drawn at once from the held data and
        // rebuilt when the reply lands.
        mode = 3;
        exchangeScroll = 0;
        menuSlot = 0;
        dirty = true;
        requestData();
    } else if (act == "xclose") {
        mode = 1;
        dirty = true;
    } else if (act == "xbuy") {
        // Parsed again at 64 bits because n was clamped to the 32-bit range, which would turn a
        // larger offer id into a different one.
        const std::int64_t v = std::strtoll(id.c_str(), nullptr, 10);
        for (const json& offer : soulExchangeList()) {
            const double oid = jsonNumOr(offer, "id", 0);
            // Brings the offer's id through the same clamp and truncation the button's id went
            // through in exchangePage(), so the two compare equal. oid == oid is false only for
            // NaN, which matches nothing.
            if (!(oid == oid) || std::trunc(std::clamp(oid, -9.2e18, 9.2e18)) != static_cast<double>(v)) continue;
            // A price above the fragments held is answered locally: with 20 fragments and a price
            // of 30 the message shows and no request leaves. An equal price passes.
            if (jsonNumOr(offer, "reqChip", 0) > jsonNumOr(data, "soulChip", 0)) {
                say("Fragmentos incompetentes");
                return;
            }
        }
        sendRpc("exchangeSoul", json::array({nullptr, v}));
    } else if (act == "noop") {
    } else if (act == "draw" || act == "tget" || act == "tdel" || act == "collect" || act == "decompose" ||
               act == "xmenu" || act == "xpick") {
        divinationAction(act, id);
    } else if (act == "card" || act == "start" || act == "change" || act == "award" || act == "addplay" ||
               act == "fakeflip") {
        cardAction(act, id);
    } else {
        soulAction(act, n, id);
    }
}

void Wawa::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "extractCardActivityGetData") {
        const json& r = unwrapResult(result);
        if (ok && r.is_object()) {
            data = r;
            dirty = true;
        } else {
            std::fprintf(stderr, "[wawa] estado recusado ou malformado; o anterior fica\n");
        }
    } else if (method == "initCardPlayPanel" || method == "startGame" || method == "changeCard" ||
               method == "getCardAward" || method == "addPlayTime") {
        cardReply(method, ok, result);
    } else if (method == "exchangeSoul") {
        const double t = std::trunc(jsonNumOr(unwrapResult(result), "type", 0));
        // Stays silent only for a successful reply of type 1. Type 3 on a successful reply names
        // the lack of fragments; everything else, a failed call included, gets the full-bag text.
        if (!(ok && t == 1)) say(ok && t == 3 ? "Fragmentos incompetentes" : "A mochila da vida está cheia, não pode ser Troca");
        // Asked for after success and failure alike, so the fragment count and the offers follow
        // the server and not a local guess.
        requestData();
    } else if (isSoulMethod(method)) {
        if (!ok) {
            // The server's own wording is preferred; the general refusal text stands in when the
            // reply carries no message.
            const std::string msg = jsonStr(unwrapResult(result), "message");
            say(msg.empty() ? kRefused : msg);
        }
        requestData();
    }
}

void Wawa::event(const std::string& name, const json& payload) {
    // A push may come as an argument list, in which case its last element is the payload; an empty
    // list or a plain object is used as it stands.
    const json& p = payload.is_array() && !payload.empty() ? payload.back() : payload;
    if (isDirtyingEvent(name)) dirty = true;
    if (name == "onPreySoulSingle") {
        const double type = jsonNumOr(p, "type", 0);
        if (type == 1) say("Painel da fortuna cheio de adivinhação");
        else if (type == 2) say("Cristal não é o suficiente, não pode adivinhação");
    } else if (name == "onInitViewPetMngP" && mode == 1) {
        // The pet list the pet-soul page lists has arrived.
        dirty = true;
    }
}

// Keeps tipKey equal to the data-tip of the hovered element or its nearest ancestor that has one.
// It marks the page dirty only on a change, so a resting pointer does not rebuild the markup each
// frame.
void Wawa::updateTipKey() {
    // A forced key replaces hovering altogether: the early return keeps the hover code from
    // clearing it again.
    const EnvHook& forced = testHooks().wawaTip;
    if (forced) {
        if (mode == 1 && tipKey != forced.value) {
            tipKey = forced.value;
            dirty = true;
        }
        return;
    }
    // Tips belong to the soul page, so leaving it drops the key; otherwise a stale one would still
    // be set on the way back.
    if (mode != 1) {
        if (!tipKey.empty()) {
            tipKey.clear();
            dirty = true;
        }
        return;
    }
    std::string key;
    // During a drag the key stays empty, which takes down any tip already showing.
    if (!dragging && document) {
        if (Rml::Context* context = document->GetContext())
            for (Rml::Element* e = context->GetHoverElement(); e && key.empty(); e = e->GetParentNode())
                key = e->GetAttribute("data-tip", std::string());
    }
    if (key != tipKey) {
        tipKey = key;
        dirty = true;
    }
}

// Runs every frame but rebuilds only when dirty is set; handlers change state and raise that flag
// instead of touching the document. The tip key is updated before the flag is tested, so a new tip
// appears in the same frame.
void Wawa::render() {
    // Waits until data has arrived and no injection is open.
    if (expPreset >= 1 && injectSlot == 0 && !data.empty()) {
        const json soul = soulAt(expPreset);
        const json tpl = jsonAsObject(soul.is_object() && soul.contains("tpl") ? soul["tpl"] : json());
        if (!tpl.empty()) {
            injectSlot = expPreset;
            // The most that can go in is the smaller of the experience held and what the level
            // still lacks. With soulExp 500, upExp 300 and exp 120 that is min(500, 180) = 180,
            // and the starting amount is half, 90.
            injectMax = std::min(jsonNumOr(data, "soulExp", 0), jsonNumOr(tpl, "upExp", 0) - jsonNumOr(soul, "exp", 0));
            injectAmount = std::floor(injectMax * 0.5);
            dirty = true;
        }
        // Spends the preset whether or not the slot held a soul, so it is tried once and does not
        // reopen the injection later.
        expPreset = -1;
    }
    updateTipKey();
    if (dirty) {
        // Lowered before the page is built, so a flag raised during the build survives into the
        // next frame.
        dirty = false;
        const float w = width(), h = height();
        setPropertyById(document, "win", "width", dp(w));
        setPropertyById(document, "win", "height", dp(h));
        // Negative margins of half the size keep the window centred on its anchor as pages change
        // size: 613 wide gives -306.5.
        setPropertyById(document, "win", "margin-left", dp(-w / 2));
        setPropertyById(document, "win", "margin-top", dp(-h / 2));
        // Lowered before each build, so the redraw at the end of render() goes on only while
        // something raises it again.
        cardAnimating = false;
        setRmlById(document, "dyn", pageMarkup());
    }
    if (mode == 2 && cardAnimating) dirty = true;
}

std::string Wawa::pageMarkup() {
    switch (mode) {
    case 0: return divinationPage();
    case 1: {
        // The pets come with the pet window; a player who has not opened it
        // yet in this run would see an empty column, so ask for them once.
        static const json kNone;
        const json& pets = game ? playerPetList(*game) : kNone;
        // Without a game the list is null, which counts as no pets. petListAsked is set before
        // sending and keeps later rebuilds from repeating the request; the arriving push makes
        // event() redraw the page.
        if (!petListAsked && (!pets.is_array() || pets.empty())) {
            petListAsked = true;
            sendRpc("initViewPetMngP", json::array({nullptr}));
        }
        return soulPage();
    }
    case 3: return exchangePage();
    default: return cardPage();
    }
}

int Wawa::exchangeCount() const { return static_cast<int>(soulExchangeList().size()); }

// Returns a copy, so callers may hold it while data is replaced. A missing or non-array entry, or
// data not yet received, gives an empty array, and callers need no check of their own.
json Wawa::soulExchangeList() const {
    const auto it = data.find("soulExchange");
    return it != data.end() && it->is_array() ? *it : json::array();
}

std::string Wawa::exchangePage() {
    const float S = panelScale();
    const float f11 = legibleFontDp(S, 11);
    const char* shadowA = " font-effect: shadow(0 1dp #000);";
    const char* shadowB = " font-effect: shadow(0 1dp #000000e6);";
    auto label = [](float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                    const char* align, bool bold, const char* extra = "") {
        return textDiv(x, y, w, h, size, colour, text, align, bold, 1.0f, false, extra);
    };
    const double chips = jsonNumOr(data, "soulChip", 0);
    std::string out = styledImgBox("web/wx.png", 0, 0, 355, 425, "");
    out += label(0, 3, 355, 20, legibleFontDp(S, 12), "#ffe9a6", "Introdução à vida e Troca", "center", true, shadowA);
    out += label(20, 27, 315, 15, f11, "#fffcfa", "Detalhes da descrição do desejo", "left", false);
    out += label(20, 43, 315, 15, f11, "#fffcfa", "Fragmentos de vida: " + fmtNumber(chips), "right", true);
    out += "<div class=\"clip\" style=\"" + boxStyle(10, 60, 335, 350, 1.0f) + "\">";
    const json list = soulExchangeList();
    const int n = static_cast<int>(list.size());
    // A list re-read shorter than the offset it was scrolled to.
    exchangeScroll = std::clamp(exchangeScroll, 0.0f, std::max(0.0f, 40.0f * static_cast<float>(n) - 340.0f));
    // Builds only the rows that meet the 340 high view, each 40 high. With 12 offers scrolled to
    // 100, first is 2 and last is min(440 / 40, 11) = 11; row 2 starts at -20 and the clip box
    // cuts its top. An empty list makes last -1 and the loop does not run.
    const int first = std::max(0, static_cast<int>(exchangeScroll / 40));
    const int last = std::min(static_cast<int>((exchangeScroll + 340) / 40), n - 1);
    for (int i = first; i <= last; ++i) {
        const json& offer = list[static_cast<std::size_t>(i)];
        const float y = 40.0f * static_cast<float>(i) - exchangeScroll;
        out += styledImgBox("/assets/ui/adivinhacao/almas/" + jsonStr(offer, "iconCode") + ".png", 4, y + 4, 32, 32, "");
        out += label(40, y + 2, 165, 14, f11, soulQualityColour(jsonNumOr(offer, "color", 0)),
                     ellipsizeText(jsonStr(offer, "name"), 165, f11), "left", true, shadowB);
        // The description in two lines under the name, the second cut where it overflows.
        const std::vector<std::string> desc = fitDrawnLines(jsonStr(offer, "desc"), 165, f11, 2);
        for (std::size_t k = 0; k < desc.size(); ++k)
            out += label(40, y + 16 + f11 * static_cast<float>(k), 165, f11, f11, "#d9d2bd", desc[k], "left", false);
        const double price = jsonNumOr(offer, "reqChip", 0);
        // An offer without a positive price is listed with no price and no button.
        if (price > 0) {
            // Only the look depends on this: the button of an offer too dear is dimmed but still
            // clickable, and action() answers the click with the message.
            const bool affordable = price <= chips;
            out += label(208, y + 4, 62, 15, f11, affordable ? "#ffe9a6" : "#ff8f8f", fmtNumber(price), "center", true);
            out += label(208, y + 20, 62, 14, f11, "#bfb8a0", "fragmentos", "center", false);
            out += "<div class=\"sbtn\" style=\"" + boxStyle(272, y + 9, 56, 22, 1.0f) + (affordable ? "" : " opacity: 0.5;") +
                   "\"></div>";
            out += label(272, y + 9, 56, 22, f11, "#ffe9a6", "Troca", "center", true);
            const double oid = jsonNumOr(offer, "id", 0);
            // Converting NaN or an out-of-range double to an integer is undefined, so NaN becomes
            // 0 and the rest is held to 9.2e18, just inside the 64-bit limit.
            const long long whole = oid == oid ? static_cast<long long>(std::clamp(oid, -9.2e18, 9.2e18)) : 0;
            out += hitButton(272, y + 9, 56, 22, "xbuy", std::to_string(whole), 1.0f);
        }
        out += "<div style=\"" + boxStyle(4, y + 39, 327, 1, 1.0f) + " background-color: #2c80801f;\"></div>";
    }
    out += "</div>";
    out += label(327, 3, 28, 22, legibleFontDp(S, 16), "#ffe9a6", "×", "center", true);
    out += hitButton(327, 3, 28, 22, "xclose", "", 1.0f);
    return out;
}

// Phase 0 is the press, 1 a move and 2 the release. The soul page has its own handler; the rest
// here drags the exchange list.
void Wawa::pointer(int phase, float x, float y) {
    if (mode == 1) soulPointer(phase, x, y);
    if (mode != 3) return;
    if (phase == 0) {
        // The same rectangle as the list's clip box, 335 by 350 at (10, 60). A press outside it
        // clears the flag, so the moves that follow scroll nothing.
        scrollDragging = x >= 10 && x <= 345 && y >= 60 && y <= 410;
        scrollPressY = y;
        scrollAtPress = exchangeScroll;
        return;
    }
    if (!scrollDragging || (phase != 1 && phase != 2)) return;
    const float top = std::max(0.0f, 40.0f * static_cast<float>(exchangeCount()) - 340.0f);
    // Measured from the press and not from the last move, so rounding and clamping never add up.
    // Pressed at y 300 with offset 50 and moved to 260, the offset is 90; 12 offers allow at most
    // 480 - 340 = 140.
    const float next = std::clamp(scrollAtPress + (scrollPressY - y), 0.0f, top);
    if (next != exchangeScroll) {
        exchangeScroll = next;
        dirty = true;
    }
    // Cleared after the offset is applied, so the release position still counts.
    if (phase == 2) scrollDragging = false;
}

}  // namespace qz
