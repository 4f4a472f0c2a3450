/*
 * Runs the roulette window in two modes: a menu of three choices (mode 0) and the prize wheel
 * (mode 1). A click reaches action(), which sends a request. The wheel itself arrives as a push in
 * event(), while rpc() uses the direct reply mainly to notice that no push came. applyState()
 * loads a pushed wheel, startSpin() plans the light's run to a slot already chosen, and render()
 * moves that run on, fires the timers and rebuilds the markup when `dirty` is set. The timers are
 * moments on the game clock, with -1 for unset. The slot ring, the centre index and the landing
 * index are shared by all these steps, so a new ring has to go through parseState().
 */
#include "panels/minigames/Roleta.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/minigames/MinigameText.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

constexpr float kPi = 3.14159265358979f;
// rpc() waits this long before it takes the lack of a push as the answer, because the reply may be
// handled before the push that belongs to it.
constexpr double kReplyGrace = 0.35;   // pushes of the same envelope arrive within it
constexpr double kMenuGuard = 4.0;     // repeated menu choices are ignored this long
constexpr double kSayWindow = 3.0;     // a server say text counts this long
constexpr double kFlashSeconds = 2.2;  // landing flash
// Has to stay longer than kFlashSeconds: the frames drawn after the flash has ended are the ones
// that remove it from the markup.
constexpr double kRedrawSeconds = 2.4; // every frame redrawn after a stop
constexpr const char* kIntro = "Retire o prêmio central de graça, ou gire 1x grátis.";
constexpr const char* kPetIntro = "Retire o mascote central de graça, ou gire 1x grátis.";
constexpr const char* kBookDescription = "Livro de magia de mascote. Use no mascote para ensinar a passiva.";

// The decimal value of the id's leading digits (a sign allowed); 0 without any.
long long roletaLeadingNumber(const std::string& id) { return std::strtoll(id.c_str(), nullptr, 10); }

int roletaLeadingInt(const std::string& id) {
    // Clamps instead of casting, so a long id cannot wrap round to some valid slot: "99999999999"
    // gives 2147483647, while "-2", the centre prize's id, stays -2.
    const long long v = roletaLeadingNumber(id);
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// False only for JSON false or a number equal to 0; a missing key, a text
// or anything else counts as set.
bool jsonFlagOrTrue(const json& obj, const char* key) {
    return jsonBool(obj, key, true, JsonTruth::Numeric);
}

// A double truncated into the int range (NaN 0).
int truncatedInt(double v) {
    // NaN is unequal to itself and is caught first, since it would pass both range tests below and
    // reach the cast, which is undefined for it. Ordinary values lose their fraction towards zero:
    // 2.9 gives 2 and -2.9 gives -2.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::string roletaBox(float x, float y, float w, float h) { return boxStyle(x, y, w, h, 1.0f); }

std::string imageBox(const std::string& src, float x, float y, float w, float h, const std::string& extra = "") {
    return styledImgBox(src, x, y, w, h, extra);
}


std::string roletaTx(float x, float y, float w, float h, float size, const std::string& colour, const std::string& text,
               bool bold, const char* extra) {
    return textDiv(x, y, w, h, size, colour.c_str(), text, "center", bold, 1.0f, false, extra);
}

// The text with every run from a '<' through the next '>' removed.
std::string stripTags(const std::string& text) {
    std::string out;
    // A '>' outside a tag is kept as text, while a '<' that is never closed drops the rest:
    // "<b>Ok</b>" gives "Ok" and "a < b" gives "a ".
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        else if (c == '>' && inTag) inTag = false;
        else if (!inTag) out += c;
    }
    return out;
}

// The smallest font of the wheel at its scale.
float wheelFontFloor(float scale) { return legibleFontDp(scale, 0.0f); }

std::string dpText(float v) { return fmtFloat2(v) + "dp"; }

// Both lines go into the markup unescaped, which the extra spin relies on to put a coin image in
// line2. A caller with text from outside has to escape it first. `image` is a file name within
// img/sorteio.
std::string wheelButton(float x, float y, bool enabled, const char* image, const char* textColour,
                        const char* outline, const std::string& line1, const std::string& line2, const char* act,
                        bool glow, float floor) {
    std::string out;
    if (enabled && glow)
        out += "<div class=\"rgofx\" style=\"" + roletaBox(x - 16, y - 14, 172, 74) +
               " decorator: image(img/sorteio/glow-gold.png fill);\"></div>";
    out += "<div class=\"rbtn\" style=\"" + roletaBox(x, y, 140, 46) + " decorator: image(img/sorteio/" +
           (enabled ? image : "btn-off.png") + " fill); color:" + (enabled ? textColour : "#aab0bf") + ";" +
           (enabled ? std::string(" font-effect: outline(1dp ") + outline + ");" : std::string()) +
           "\"><span class=\"l1\" style=\"font-size:" + dpText(std::max(15.0f, floor)) + ";\">" + line1 +
           "</span><span class=\"l2\" style=\"font-size:" + dpText(floor) + ";\">" + line2 + "</span></div>";
    // A disabled button gets no hit area, so it looks grey and sends no action either.
    if (enabled) out += hitButton(x, y, 140, 46, act, "", 1.0f);
    return out;
}

// The chip carries its own data-act instead of a separate hit button, because the two chips flow
// inline and their widths depend on the font floor, so their positions are not known here.
std::string optionChip(bool on, const char* label, const char* act, float floor) {
    return std::string("<span class=\"hit\" data-act=\"") + act +
           "\" style=\"position:relative; display:inline-block; height:22dp; line-height:22dp; margin:0 6dp; "
           "padding:0 10dp 0 8dp; border-radius:11dp; border:1dp " + (on ? "#ffd56a" : "#ffd56a55") +
           "; background-color:" + (on ? "#3a2c0ccc" : "#0a1834cc") +
           ";\"><span style=\"position:relative; display:inline-block; width:12dp; height:12dp; margin-right:7dp; "
           "vertical-align:middle; box-sizing:border-box; border:1.5dp #ffd56a; border-radius:3dp; "
           "background-color:" + (on ? "#ffd56a" : "#050c1e") +
           ";\"></span><span style=\"position:relative; display:inline-block; vertical-align:middle; "
           "font-size:" + dpText(floor) + "; font-weight:bold; color:" + (on ? "#fff2c0" : "#cfe6ff") + ";\">" + label +
           "</span></span>";
}

// Any kind other than "star" and "pet" is described as a book, matching parseState(), which falls
// back to "book" for a wheel without a kind.
std::string tipDescription(const RoletaSlot& slot) {
    if (slot.kind == "star") return "Pedras das estrelas. Retire para receber na mochila.";
    if (slot.kind == "pet") return "Mascote. Retire para adicionar à aba de mascotes.";
    return kBookDescription;
}

}  // namespace

// ---- colours, geometry, schedule --------------------------------------------

std::string tierColourName(const std::string& tierClass) {
    // Accepts the tier classes and the colour names alike, so passing a result through again
    // changes nothing. Unknown classes and "basico" come out as "verde". The result also becomes
    // part of image names ("slot-" + colour) and of the badge class ("b-" + colour), so a new
    // colour needs its own picture and style.
    if (tierClass == "avancado" || tierClass == "roxo") return "roxo";
    if (tierClass == "medio" || tierClass == "azul") return "azul";
    if (tierClass == "laranja") return "laranja";
    return "verde";
}

std::string tierGlowImage(const std::string& colourName) {
    if (colourName == "roxo") return "img/sorteio/glow-purple.png";
    if (colourName == "azul") return "img/sorteio/glow-blue.png";
    if (colourName == "laranja") return "img/sorteio/glow-orange.png";
    return "img/sorteio/glow-green.png";
}

std::string tierBorderColour(const std::string& tierClass) {
    const std::string c = tierColourName(tierClass);
    if (c == "roxo") return "#c03bff";
    if (c == "azul") return "#1f6bff";
    if (c == "laranja") return "#ff6a00";
    return "#1aff1a";
}

std::string tierTextColour(const std::string& tierClass) {
    const std::string c = tierColourName(tierClass);
    if (c == "roxo") return "#e0a8ff";
    if (c == "azul") return "#8ec2ff";
    if (c == "laranja") return "#ffc074";
    return "#8dffa0";
}

float easeOutBack(float x) {
    // Starts at 0, overshoots and settles at exactly 1: x = 0 gives 1 - 2.70158 + 1.70158 = 0, x =
    // 0.5 gives about 1.09, and x = 1 gives 1.
    const float t = x - 1.0f;
    return 1.0f + 2.70158f * t * t * t + 1.70158f * t * t;
}

// Slot 0 sits at the top and the others follow clockwise on a circle of radius 138 around (231,
// 269), the middle of the medal. With 12 slots, slot 0 is at (231, 131) and slot 3 at (369, 269).
// A count below 2 is taken as 1, which avoids dividing by zero.
void roletaSlotCentre(int i, int n, float& x, float& y) {
    const float m = n < 2 ? 1.0f : static_cast<float>(n);
    const float a = static_cast<float>(i) / m * 2.0f * kPi - kPi / 2.0f;
    x = std::cos(a) * 138.0f + 231.0f;
    y = std::sin(a) * 138.0f + 269.0f;
}

// Entry k is the second at which the light reaches its k-th step, counted from slot 0. The run
// makes two full rounds and then goes on to the target, so the last step modulo n is the target:
// target 3 of 12 gives 27 steps, and 27 % 12 = 3.
std::vector<double> roletaStepTimes(int target, int n) {
    std::vector<double> times;
    if (n <= 0) return times;
    const int steps = std::clamp(target, 0, n - 1) + 2 * n;
    times.reserve(static_cast<std::size_t>(steps) + 1);
    times.push_back(0.0);
    double e = 0.034;
    for (int k = 1; k <= steps; ++k) {
        // The last 1.25 rounds slow down, each step taking 12 ms longer than the one before. For
        // 27 steps and 12 slots, steps 1 to 12 take 0.034 s each and steps 13 to 27 grow to 0.214
        // s, about 2.36 s in all.
        if (k > steps - 1.25 * n) e += 0.012;
        times.push_back(times.back() + e);
    }
    return times;
}

std::string roletaBadgeText(const RoletaSlot& slot) {
    if (slot.kind == "star") {
        // The amount is read from the front of the name, dots included: "1000 Pedra das estrelas"
        // gives "1000". A name that starts with no digit gives an empty badge, and wheelMarkup()
        // then draws none.
        std::size_t end = 0;
        while (end < slot.name.size() &&
               ((slot.name[end] >= '0' && slot.name[end] <= '9') || slot.name[end] == '.'))
            ++end;
        return slot.name.substr(0, end);
    }
    if (slot.kind == "pet") return "";
    return slot.eff;
}

// ---- the panel ------------------------------------------------------------------

Roleta::Roleta() = default;
Roleta::~Roleta() = default;

std::shared_ptr<SysPanel> Roleta::makePanel() { return std::make_shared<Roleta>(); }

// Without a game the clock stands at 0, so timers set from it do not run out.
double Roleta::now() const { return game ? game->gameTime : 0.0; }

// Returns the window to the menu and drops what is pending on its timers. The two chips, autoRoll
// and openNext, are not touched, so the player's choice carries over to the next wheel.
void Roleta::opened() {
    mode = 0;
    spinning = false;
    ring.clear();
    litIdx = landedIdx = tipIdx = -1;
    message.clear();
    // The timers are tested with `> 0`, so -1 switches them off. For openGuardUntil it means that
    // menu choices are accepted at once.
    closeAt = pendingCheckAt = openGuardUntil = autoClaimAt = -1;
}

float Roleta::panelScale() {
    const float w = width(), h = height();
    const float fit = std::min((screenHeightDp() - 24.0f) / h, (screenWidthDp() - 24.0f) / w);
    // The wheel may grow until it is 480 dp high or 760 dp wide, whichever comes first, while the
    // menu is not enlarged beyond its own size. Both still have to fit the screen with 24 dp to
    // spare.
    const float cap = mode == 1 ? std::min(480.0f / h, 760.0f / w) : 1.0f;
    const float s = std::min(fit, cap);
    // The self-comparison turns a NaN scale into 1, because std::clamp would not bring it into the
    // range.
    return std::clamp(s == s ? s : 1.0f, 0.5f, 1.9f);
}

// Sent along with the pet and book requests to say how the gold and silver are shown on this side.
// Without a game both read "coin".
json Roleta::bagCurrency() const {
    const bool goldPaper = game && goldAsPaper(*game);
    const bool silverPaper = game && silverAsPaper(*game);
    return {{"bagCurrency", {{"gold", goldPaper ? "paper" : "coin"}, {"silver", silverPaper ? "paper" : "coin"}}}};
}

// The way out for requests that a push should answer. The flags are cleared before sending, so a
// push from an earlier request does not count for this one and an earlier reply still in its grace
// time cannot report a failure for it.
void Roleta::sendRoleta(const std::string& method, json args) {
    eventSeen = false;
    pendingCheckAt = -1;
    pendingReply.clear();
    sendRpc(method, std::move(args));
}

void Roleta::scheduleReload(double seconds) {
    if (game) game->scheduleInventoryReload(seconds);
}

void Roleta::sayToast(const std::string& text) {
    if (game) game->showToast(text);
    if (testHooks().sayLog) std::fprintf(stderr, "[say] %s\n", text.c_str());
}

// Gives rpc failures the server's own words: a say text from the last kSayWindow seconds is taken
// as the reason, and an older one gives an empty string, for which the callers have their own
// wording.
std::string Roleta::recentSayText() const {
    if (now() >= sayTime + kSayWindow) return "";
    return stripTags(sayText);
}

void Roleta::action(const std::string& act, const std::string& id) {
    // Set before any branch, so the early returns below still lead to a redraw.
    dirty = true;
    if (act == "menu") {
        // opened() runs first to clear the previous visit; the merchant's id is then taken from
        // the action and goes into each request as its second argument.
        opened();
        npcId = roletaLeadingNumber(id);
        return;
    }
    if (act == "close") {
        // The server is told only when a wheel is abandoned with its prize still in the centre.
        // Once a claim was confirmed closeAt is set, and the window just closes. The reply to
        // roletaClose is not among those rpc() handles.
        if (mode == 1 && !ring.empty() && closeAt <= 0) {
            sendRpc("roletaClose", json::array({nullptr, npcId}));
            scheduleReload(0.4);
        }
        open = false;
        return;
    }
    if (act == "demo") {
        demo(id);
        return;
    }
    if (act == "tip") {
        const int n = roletaLeadingInt(id);
        // A second click on the same prize closes its tip. Indexes from 0 are ring slots, -2 is
        // the centre prize and -1 means no tip.
        tipIdx = tipIdx == n ? -1 : n;
        return;
    }
    if (mode == 1) {
        // The two chips exclude each other: turning one on turns the other off. They are handled
        // before the spinning test further down, so they can be changed while the light is still
        // running.
        if (kind == "star" && act == "opt-next") {
            openNext = !openNext;
            if (openNext) {
                autoRoll = false;
                autoClaimAt = -1;
            }
            return;
        }
        if (kind == "star" && act == "opt-roll") {
            autoRoll = !autoRoll;
            // Cancels a claim already waiting, so turning the chip off within 0.9 s after a
            // landing keeps the prize on the wheel.
            autoClaimAt = -1;
            if (autoRoll) {
                openNext = false;
                // Starts at once when the wheel is at rest. The light runs to the prize already in
                // the centre, so this changes no result; finishSpin() then schedules the claim.
                if (!spinning && closeAt <= 0 && !ring.empty()) startSpin(centerIdx);
            }
            return;
        }
        if (act == "fake" && !ring.empty()) {
            const long long n = static_cast<long long>(ring.size());
            // A run of the light without a request. The double remainder maps any number into the
            // ring, negatives included: with 12 slots, -1 gives (-1 + 12) % 12 = 11 and 14 gives
            // 2.
            startSpin(static_cast<int>(((roletaLeadingNumber(id) % n) + n) % n));
            return;
        }
        // From here on the actions send requests, so they are refused during a run and after a
        // confirmed claim; a double click on the claim button's confirmed prize sends nothing
        // more.
        if (spinning || closeAt > 0) return;
        if (act == "claim") {
            json args = json::array({nullptr, npcId});
            // With either chip on, the claim also asks for the next wheel. Its push then arrives
            // while closeAt is still running, which applyState() recognises as the change to the
            // next star wheel.
            if (kind == "star" && (openNext || autoRoll)) args.push_back({{"next", 1}});
            // A manual claim takes the place of the automatic one, which render() would otherwise
            // send as well.
            autoClaimAt = -1;
            sendRoleta("roletaClaim", std::move(args));
        } else if (act == "spin") {
            if (freeSpin) sendRoleta("roletaSpin", json::array({nullptr, npcId, {{"paid", 0}}}));
        } else if (act == "extra") {
            // Repeats the condition that enables the button in wheelMarkup(); the two have to
            // change together.
            if (extraAvailable && gold >= extraCost)
                sendRoleta("roletaSpin", json::array({nullptr, npcId, {{"paid", 1}}}));
        }
        return;
    }
    // Holds back a second menu choice until the reply comes or kMenuGuard has passed, whichever is
    // first. rpc() lifts the guard early.
    if (now() < openGuardUntil) return;
    if (act == "free") {
        openGuardUntil = now() + kMenuGuard;
        sendRoleta("roletaFree", json::array({nullptr, npcId}));
    } else if (act == "pet" || act == "book") {
        openGuardUntil = now() + kMenuGuard;
        sendRoleta(act == "pet" ? "roletaPetOpen" : "roletaOpen", json::array({nullptr, npcId, bagCurrency()}));
    }
}

// Builds a made-up wheel of 12 slots and feeds it to applyState(), so it takes the same path as a
// pushed one. Any id other than "star" and "pet" gives books.
void Roleta::demo(const std::string& id) {
    json ring = json::array();
    json state;
    if (id == "star") {
        const int values[] = {50, 80, 100, 120, 500, 150, 180, 1000, 200, 2000, 100, 5000};
        for (int v : values) {
            // The amount decides the tier: 120 is "Comum" with green art, 500 and 1000 are "Media"
            // with blue, and 2000 and above are "Rara" with purple.
            const char* tier = v < 500 ? "Comum" : v < 2000 ? "Media" : "Rara";
            const char* cls = v < 500 ? "basico" : v < 2000 ? "medio" : "avancado";
            ring.push_back({{"tid", v}, {"name", std::to_string(v) + " Pedra das estrelas"}, {"eff", ""},
                            {"kind", "star"}, {"tier", tier}, {"tierClass", cls}, {"iconCode", "4030200100014"}});
        }
        // An npcId of 0 is ignored by parseState(), so the merchant set before stays in place.
        state = {{"kind", "star"}, {"npcId", 0}, {"centerIdx", 3}, {"freeSpin", true}, {"extraAvailable", false},
                 {"extraCost", 20}, {"gold", 0}};
    } else {
        const bool pet = id == "pet";
        static const char* const kBookClasses[] = {"basico", "medio", "avancado", "medio"};
        for (int k = 0; k < 12; ++k) {
            json slot = {{"tid", 3000 + k}};
            if (pet) {
                slot["kind"] = "pet";
                slot["name"] = "Mascote " + std::to_string(k + 1);
                slot["eff"] = "";
                slot["tier"] = k % 4 == 3 ? "Laranja" : "Verde";
                slot["tierClass"] = k % 4 == 3 ? "laranja" : "verde";
                slot["iconCode"] = "4030200180205";
            } else {
                slot["kind"] = "book";
                slot["name"] = "Livro de Ataque " + std::to_string(k + 1);
                slot["eff"] = "Ataque";
                slot["tier"] = k % 3 == 2 ? "Avançado" : "Básico";
                slot["tierClass"] = kBookClasses[k % 4];
                slot["iconCode"] = "4030200170071";
            }
            ring.push_back(std::move(slot));
        }
        state = {{"kind", pet ? "pet" : "book"}, {"npcId", npcId}, {"centerIdx", 3}, {"freeSpin", true},
                 {"extraAvailable", true}, {"extraCost", 20}, {"gold", 1234}};
    }
    state["ring"] = std::move(ring);
    applyState(state);
}

void Roleta::rpc(const std::string& method, bool ok, const json& result) {
    if (method != "roletaFree" && method != "roletaOpen" && method != "roletaPetOpen" && method != "roletaSpin" &&
        method != "roletaClaim")
        return;
    // Any reply to a menu choice, good or bad, lets the player choose again at once.
    if (method != "roletaSpin" && method != "roletaClaim") openGuardUntil = -1;
    const json value = unwrapResultCopy(result);
    const bool failed = !ok || !jsonAsBool(value, true);
    // Without a push, or after a refusal, nothing is decided yet: the method and its outcome are
    // kept as text such as "roletaSpin:no" and render() looks again after kReplyGrace. A push that
    // has come in by then settles the matter.
    if (!eventSeen || failed) {
        pendingReply = method + (failed ? ":no" : ":ok");
        pendingCheckAt = now() + kReplyGrace;
        return;
    }
    // The push has come but the window is still on the menu, which happens when it carried no
    // ring. There is no wheel to show, so the server's text is passed on and the window closes.
    if (method == "roletaFree" && mode == 0) {
        const std::string text = recentSayText();
        if (!text.empty()) sayToast(text);
        open = false;
    }
}

// Runs when the grace time is over. The method and outcome are cut out of pendingReply before it
// is cleared: "roletaFree:no" gives "roletaFree" and a failure.
void Roleta::resolvePendingReply() {
    const std::string method = pendingReply.substr(0, pendingReply.find(':'));
    const bool failed = pendingReply.size() > 3 && pendingReply.compare(pendingReply.size() - 3, 3, ":no") == 0;
    pendingReply.clear();
    pendingCheckAt = -1;
    if (eventSeen) return;
    const std::string text = recentSayText();
    if (method == "roletaFree") {
        if (!text.empty()) sayToast(text);
        // A free prize that was granted without a wheel needs nothing more than a bag reload, so
        // the window closes. After a failure it stays open for another choice.
        if (!failed) {
            scheduleReload(0.2);
            open = false;
        } else if (text.empty()) {
            sayToast("Erro ao receber o prêmio grátis.");
        }
    } else if (method == "roletaOpen" || method == "roletaPetOpen") {
        say(text.empty() ? "Não foi possível abrir a roleta." : text);
    } else if (method == "roletaSpin") {
        message = text.empty() ? "Nao foi possivel girar." : text;
        messageColour = "#ff8a8a";
        dirty = true;
    } else if (method == "roletaClaim") {
        message = text.empty() ? "Nao foi possivel retirar." : text;
        messageColour = "#ff8a8a";
        // Ends the automatic round, so a refused claim is not sent again at the next landing. The
        // player has to turn the chip on again.
        autoRoll = false;
        autoClaimAt = -1;
        dirty = true;
    }
}

void Roleta::event(const std::string& name, const json& payload) {
    if (name == "onSystemSay") {
        // Remembered even while the window is closed, because recentSayText() may need the text
        // for a reply that is handled a moment later.
        if (payload.is_array() && !payload.empty() && payload[0].is_string()) {
            sayText = jsonAsString(payload[0]);
            sayTime = now();
        }
        return;
    }
    // Handled before the `open` test below, since this push can open the window by itself through
    // applyState().
    if (name == "onRoletaOpen") {
        eventSeen = true;
        applyState(payload);
        return;
    }
    if (!open) return;
    if (name == "onRoletaResult") {
        if (mode != 1) return;
        // Set before parsing, so even a result that cannot be used counts as an answer and brings
        // up no failure message.
        eventSeen = true;
        // Kept because parseState() replaces the ring and the centre; a result without slots puts
        // both back further down.
        const std::vector<RoletaSlot> oldRing = ring;
        const int oldCentre = centerIdx;
        // A result that is no state at all leaves the wheel as it is.
        if (!parseState(payload, true)) return;
        if (!ring.empty()) {
            const int target = centerIdx;
            // The new centre is handed to startSpin() as the target while centerIdx goes back to
            // the old one, and finishSpin() moves it when the light lands. The old index is held
            // to the new ring, which may be shorter.
            centerIdx = std::min(oldCentre, static_cast<int>(ring.size()) - 1);
            litIdx = -1;
            startSpin(target);
        } else {
            ring = oldRing;
            centerIdx = oldCentre;
        }
        dirty = true;
    } else if (name == "onRoletaClaimed") {
        eventSeen = true;
        if (mode == 1) {
            const bool inRing = centerIdx >= 0 && centerIdx < static_cast<int>(ring.size());
            // Stored now because the next star wheel replaces the ring, and applyState() still
            // names this prize in its message.
            claimedName = inRing ? ring[static_cast<std::size_t>(centerIdx)].name : "prêmio";
            message = "Retirado: " + (inRing ? claimedName : std::string("livro")) + " — enviado a mochila.";
            messageColour = "#7dffb0";
            // Leaves 0.7 s to read the message. A next star wheel pushed in that time cancels the
            // closing.
            closeAt = now() + 0.7;
            dirty = true;
        }
        scheduleReload(0.2);
    }
}

// Reads a state object, or the last element when it comes in an array. Anything else returns false
// with no member changed. After an object the ring is always rebuilt, and it is empty when "ring"
// is missing or holds no objects.
bool Roleta::parseState(const json& input, bool isResult) {
    const json& state = input.is_array() && !input.empty() ? input.back() : input;
    if (!state.is_object()) return false;
    kind = jsonStr(state, "kind");
    if (kind.empty()) kind = "book";
    ring.clear();
    const auto r = state.find("ring");
    if (r != state.end() && r->is_array()) {
        const std::string defaultClass = kind == "pet" ? "verde" : "basico";
        for (const json& e : *r) {
            if (!e.is_object()) continue;
            RoletaSlot s;
            s.tid = jsonNumOr(e, "tid", 0);
            s.name = jsonStr(e, "name");
            s.eff = jsonStr(e, "eff");
            s.tier = jsonStr(e, "tier");
            // A missing key takes the wheel's default, whereas a key that is present is used even
            // if its text is empty.
            s.tierClass = e.contains("tierClass") ? jsonStr(e, "tierClass") : defaultClass;
            s.iconCode = jsonStr(e, "iconCode");
            s.kind = e.contains("kind") ? jsonStr(e, "kind") : kind;
            ring.push_back(std::move(s));
        }
    }
    // A spin result keeps the merchant as it is. For an opening, the range test rejects NaN, zero
    // and values too large for the cast to 64 bits.
    if (!isResult) {
        const double id = jsonNumOr(state, "npcId", 0);
        if (id > 0 && id < 9.2e18) npcId = static_cast<std::int64_t>(id);
    }
    const int last = std::max(0, static_cast<int>(ring.size()) - 1);
    // Held to the ring, so a centre of 15 with 12 slots becomes 11. An empty ring gives 0, which
    // is why users of centerIdx also compare it with the ring's size.
    centerIdx = std::clamp(truncatedInt(jsonNumOr(state, "centerIdx", 0)), 0, last);
    // Both flags count as granted when the state leaves them out, and the extra spin then costs
    // 20.
    freeSpin = jsonFlagOrTrue(state, "freeSpin");
    extraAvailable = jsonFlagOrTrue(state, "extraAvailable");
    extraCost = jsonNumOr(state, "extraCost", 20);
    gold = jsonNumOr(state, "gold", 0);
    return true;
}

void Roleta::applyState(const json& state) {
    // Has to be read before parseState() replaces the ring; afterwards a fresh wheel could not be
    // told from an update of the one on show.
    const bool wasOnWheel = mode == 1 && !ring.empty();
    parseState(state, false);
    if (ring.empty()) return;
    mode = 1;
    open = true;
    dirty = true;
    if (wasOnWheel) {
        // While a wheel is on show, a push normally just refreshes its data and leaves a running
        // light, the message and the tip alone. The exception is a star wheel whose prize was just
        // claimed: there the push is the next wheel, so the closing is cancelled and the run
        // starts afresh.
        if (!(kind == "star" && closeAt > 0)) return;
        closeAt = autoClaimAt = -1;
        spinning = false;
        litIdx = tipIdx = landedIdx = -1;
        message = "Retirado: " + claimedName + " — próxima chave aberta.";
        messageColour = "#7dffb0";
    } else {
        spinning = false;
        litIdx = tipIdx = landedIdx = -1;
        closeAt = -1;
        entryPulse = true;
        message = kind == "pet" ? kPetIntro : kIntro;
        messageColour = "#5ec7ff";
        if (kind != "star") return;
    }
    // Reached by star wheels alone. With autoRoll on this closes the circle: run, landing, claim
    // after 0.9 s, next wheel, run.
    if (autoRoll) startSpin(centerIdx);
}

// Plans the light's run to a slot chosen beforehand; nothing is drawn by lot here. It does nothing
// on an empty ring.
void Roleta::startSpin(int target) {
    const int n = static_cast<int>(ring.size());
    if (n == 0) return;
    spinTarget = std::clamp(target, 0, n - 1);
    stepTimes = roletaStepTimes(spinTarget, n);
    spinStart = now();
    spinning = true;
    tipIdx = -1;
    // The schedule counts its steps from slot 0, so the light starts there whatever prize was in
    // the centre.
    litIdx = 0;
    landedIdx = -1;
    dirty = true;
}

void Roleta::spinStep() {
    const double elapsed = now() - spinStart;
    // The step is found from the elapsed time and not by counting frames, so a slow frame skips
    // slots but the light still lands on time and on the target.
    std::size_t k = 0;
    while (k + 1 < stepTimes.size() && elapsed >= stepTimes[k + 1]) ++k;
    // The last slot is held for another 0.034 s before the landing. An empty schedule ends at
    // once.
    if (stepTimes.empty() || (k + 1 == stepTimes.size() && elapsed >= stepTimes.back() + 0.034)) {
        finishSpin();
        return;
    }
    // The ring may be replaced by a push during the run, so its size is read anew, and a minimum
    // of 1 keeps the remainder below defined.
    const int n = std::max(1, static_cast<int>(ring.size()));
    const int lit = static_cast<int>(k % static_cast<std::size_t>(n));
    if (lit != litIdx) {
        litIdx = lit;
        dirty = true;
    }
}

void Roleta::finishSpin() {
    spinning = false;
    centerIdx = litIdx = spinTarget;
    message = "Parou em: ";
    // Checked again because the ring may have become shorter since startSpin() clamped the target.
    if (spinTarget >= 0 && spinTarget < static_cast<int>(ring.size())) {
        const RoletaSlot& s = ring[static_cast<std::size_t>(spinTarget)];
        message += s.name;
        if (!s.tier.empty()) message += " (" + s.tier + ")";
    }
    messageColour = "#5ec7ff";
    landedIdx = spinTarget;
    landTime = now();
    // The pause lets the player see the landing. render() checks the conditions once more before
    // it sends the claim.
    if (kind == "star" && autoRoll) autoClaimAt = now() + 0.9;
    dirty = true;
}

void Roleta::render() {
    const double t = now();
    // The timers run before the drawing and regardless of `dirty`, since they must fire on a
    // window where nothing else changes.
    if (pendingCheckAt > 0 && t >= pendingCheckAt) resolvePendingReply();
    if (autoClaimAt > 0 && t >= autoClaimAt) {
        // Cleared first, so the claim goes out once and not with each frame. The conditions are
        // tested again because a chip, a new run or a confirmed claim may have come in during the
        // wait.
        autoClaimAt = -1;
        if (autoRoll && kind == "star" && mode == 1 && !spinning && closeAt <= 0 && !ring.empty())
            sendRoleta("roletaClaim", json::array({nullptr, npcId, {{"next", 1}}}));
    }
    if (closeAt > 0 && t >= closeAt) {
        closeAt = -1;
        open = false;
        return;
    }
    if (spinning) spinStep();
    // The landing effects depend on the time since the landing, so the markup is rebuilt each
    // frame until they are over.
    if (landedIdx != -1 && !spinning && mode == 1 && t - landTime < kRedrawSeconds) dirty = true;
    // `dirty` stays set while there is no document, so the first frame that has one draws the
    // current state.
    if (!dirty || !document) return;
    dirty = false;
    const float w = width(), h = height();
    setPropertyById(document, "win", "width", fmtFloat2(w) + "dp");
    setPropertyById(document, "win", "height", fmtFloat2(h) + "dp");
    // Negative margins of half the size, worked out anew at each redraw because the menu and the
    // wheel can differ in size.
    setPropertyById(document, "win", "margin-left", fmtFloat2(-w / 2) + "dp");
    setPropertyById(document, "win", "margin-top", fmtFloat2(-h / 2) + "dp");
    setClassById(document, "win", "v2", mode == 1);
    setClassById(document, "win", "won", mode == 1 && landedIdx != -1 && !spinning);
    // Each entry swaps between two classes, "ra" for odd counts and "rb" for even ones. Setting
    // the same class again would change nothing on the element, so an animation tied to it would
    // not start over.
    if (mode == 1 && entryPulse) {
        entryPulse = false;
        ++entryCount;
        setClassById(document, "in", "ra", entryCount % 2 == 1);
        setClassById(document, "in", "rb", entryCount % 2 == 0);
    }
    setRmlById(document, "dyn", mode == 1 ? wheelMarkup() : menuMarkup());
}

// ---- markup ---------------------------------------------------------------------

std::string Roleta::npcIconCode() const { return game ? sceneNpcIconCode(*game, npcId) : std::string(); }

std::string Roleta::menuMarkup() {
    std::string out = imageBox(game && goldAsPaper(*game) ? "img/roleta/menu-paper.png" : "img/roleta/menu-coin.png",
                               0, 0, 342, 350);
    const std::string portrait = npcIconCode();
    if (!portrait.empty()) {
        out += imageBox(iconPath(portrait), 13, 7.5f, 30, 30);
        out += imageBox("img/roleta/avmask.png", 13, 7.5f, 30, 30);
    }
    // Both arrays follow the order of the rows in the background picture. The rows are 70 dp
    // apart, at 103, 173 and 243, and each hit area is 62 dp high.
    static const char* const kActs[] = {"free", "pet", "book"};
    static const char* const kIcons[] = {"4030200160001", "4030200180205", "4030200170071"};
    for (int i = 0; i < 3; ++i) {
        const float y = 103.0f + 70.0f * static_cast<float>(i);
        out += imageBox(iconPath(kIcons[i]), 47, y + 14, 34, 34);
        out += hitButton(31, y, 280, 62, kActs[i], "", 1.0f);
    }
    out += hitButton(310, 2, 30, 30, "close", "", 1.0f);
    return out;
}

// Draws the prize centred on (cx, cy). Stars and books also carry an item tooltip, while a pet's
// picture is returned bare.
std::string Roleta::prizeIcon(const RoletaSlot& slot, float cx, float cy, float size) {
    if (slot.iconCode.empty())
    {
        // A slot without a picture names its prize, as small as the wheel
        // allows and cut to the slot's width.
        const float font = wheelFontFloor(panelScale());
        const float w = std::max(size, 60.0f);
        return textDiv(cx - w / 2, cy - font * 0.65f, w, font * 1.3f, font, "#93a1b5",
                       ellipsizeText(slot.name, w, font), "center", false, 1.0f, false, "");
    }
    const std::string img = imageBox(iconPath(slot.iconCode), cx - size / 2, cy - size / 2, size, size);
    if (slot.kind == "pet") return img;
    // Turns NaN into 0 and holds the number within 64 bits, because the cast to long long is
    // undefined outside them.
    const double tid = slot.tid == slot.tid ? std::clamp(slot.tid, -9.2e18, 9.2e18) : 0.0;
    json tip = {{"templateId", static_cast<long long>(tid)},
                {"name", slot.name},
                {"iconCode", slot.iconCode}};
    if (slot.kind == "star") {
        tip["description"] = "Retire para receber na mochila.";
    } else {
        tip["description"] = kBookDescription;
        if (!slot.eff.empty()) tip["effectLines"] = json::array({"Aumenta " + slot.eff + " do mascote"});
    }
    return withTip(img, tip);
}

std::string Roleta::prizeTip(const RoletaSlot& slot, float x, float y) {
    const std::string c = tierBorderColour(slot.tierClass);
    const float font = wheelFontFloor(panelScale());
    std::string out = "<div class=\"tip\" style=\"left:" + fmtFloat2(x) + "dp; top:" + fmtFloat2(y) +
                      "dp; border-color:" + c + "; font-size:" + dpText(font) +
                      "; line-height:" + dpText(std::ceil(font * 1.3f)) + ";\">";
    out += "<div class=\"tn\" style=\"color:" + c + "; font-size:" + dpText(std::max(13.0f, font + 1.0f)) + ";\">" + escRml(slot.name) + "</div><div class=\"tb\">Desfixado</div>";
    out += "<div class=\"td\">" + escRml(tipDescription(slot)) + "</div>";
    if (slot.kind == "pet") {
        out += "<div>Classe do item: Mascote</div><div>Qualidade: " + escRml(slot.tier) +
               "</div><div class=\"tg\">Qualidade " + escRml(slot.tier) + "</div>";
    } else if (slot.kind != "star") {
        out += "<div>Classe do item: Livro de habilidade</div><div>usar em: Mascote</div>";
        if (!slot.eff.empty()) out += "<div class=\"tg\">Aumenta " + escRml(slot.eff) + " do mascote</div>";
        out += "<div class=\"tg\">Passiva " + escRml(slot.tier) + "</div>";
    }
    out += "<div style=\"color:" + c + "; margin-top:3dp;\">Raridade: " + escRml(slot.tier) + ".</div></div>";
    // A hit area over the box carries the current tipIdx, so a click on the tip repeats its own
    // "tip" action, which action() treats as closing it.
    out += "<button class=\"hit\" data-act=\"tip\" data-id=\"" + std::to_string(tipIdx) + "\" style=\"" +
           roletaBox(x, y, 214, 150) + "\"/>";
    return out;
}

std::string Roleta::wheelMarkup() {
    const int n = static_cast<int>(ring.size());
    const bool star = kind == "star";
    // Seconds since the landing, which drive all the effects below. The value means something only
    // while landedIdx is set, and `flash` tests that.
    const float J = static_cast<float>(now() - landTime);
    const bool flash = landedIdx != -1 && J < kFlashSeconds;
    const float F = wheelFontFloor(panelScale());
    // What is appended later is drawn on top. The lit or flashing slot goes into `front`, so its
    // enlarged art and glow cover the neighbours and the medal.
    std::string back, front;

    // Portrait and title.
    std::string portrait = npcIconCode();
    // Without a picture of the merchant, the first slot's prize stands in for the portrait.
    if (portrait.empty() && n > 0) portrait = ring[0].iconCode;
    if (!portrait.empty()) {
        back += imageBox(iconPath(portrait), 16, 12, 34, 34);
        back += imageBox("img/roleta/avmask.png", 16, 12, 34, 34);
    }
    // Beside the gold, the title stands left, next to the portrait, so
    // that a long figure of gold never reaches it.
    back += textDiv(61, 16, star ? 340.0f : 220.0f, 26, 18, "#ffe08a", star ? "Roleta da Star key" : "Gordinho da Loteria",
                    star ? "center" : "left", true, 1.0f, false, " font-effect: outline(1.3dp #2a1400);");
    if (!star)
        back += "<div style=\"" + roletaBox(250, 15, 166, 24) +
                " text-align:right;\"><span class=\"pill\"><img src=\"img/roleta/coin.png\"/> " + fmtThousands(gold) +
                "</span></div>";

    // The ring.
    for (int i = 0; i < n; ++i) {
        const RoletaSlot& slot = ring[static_cast<std::size_t>(i)];
        float x = 0, y = 0;
        roletaSlotCentre(i, n, x, y);
        const std::string c = tierColourName(slot.tierClass);
        const bool lit = i == litIdx;
        const bool flashing = flash && i == landedIdx;
        // A landed slot jumps to 1.44 times its size and bounces down towards 1.12 as the
        // exponential fades. A slot the light is just passing has a steady 1.14.
        const float R = flashing ? 1.12f + 0.32f * std::exp(-2.2f * J) * std::fabs(std::cos(9.0f * J))
                        : lit   ? 1.14f
                                : 1.0f;
        std::string s;
        float V = 0, O = 0;
        int glows = 0;
        if (flashing) {
            V = 190.0f * (1.0f + 0.08f * std::sin(6.0f * J)), O = 1, glows = 2;
        } else if (lit) {
            V = 140, O = 1, glows = 2;
        } else if (spinning) {
            // How many steps ago the light was on this slot, counted round the ring: with the
            // light on 0 of 12, slot 11 gives ((0 - 11) % 12 + 12) % 12 = 1. The last two slots
            // keep a fading glow as a trail.
            const int behind = ((litIdx - i) % n + n) % n;
            if (behind == 1) V = 140, O = 0.55f, glows = 1;
            else if (behind == 2) V = 140, O = 0.25f, glows = 1;
        }
        for (int g = 0; g < glows; ++g)
            s += imageBox(tierGlowImage(c), x - V / 2, y - V / 2, V, V, " opacity:" + fmtFloat2(O) + ";");
        if (flashing) {
            // Stays at full strength for about 0.8 s, where (1 - J / 2.2) * 1.6 falls below 1, and
            // reaches 0 just as the flash ends at 2.2 s.
            const float B = std::min(1.0f, std::max(0.0f, 1.0f - J / 2.2f) * 1.6f);
            s += imageBox("img/sorteio/burst.png", x - 105, y - 105, 210, 210,
                          " opacity:" + fmtFloat2(B) + "; transform: rotate(" + fmtFloat2(60.0f * J) + "deg);");
        }
        const float S = 82.0f * R;
        s += imageBox("img/sorteio/slot-" + c + ".png", x - S / 2, y - S / 2, S, S);
        if (lit || flashing)
            s += imageBox("img/sorteio/glow-white.png", x - 0.32f * S, y - 0.32f * S, 0.64f * S, 0.64f * S,
                          " opacity:0.35;");
        const std::string badge = roletaBadgeText(slot);
        // The picture moves up a little when a badge needs the room below it, in proportion to the
        // slot's current size.
        s += prizeIcon(slot, x, badge.empty() ? y : y - 3 * R, 36 * R);
        if (!badge.empty())
            s += "<div style=\"" + roletaBox(x - 30, y + 13 * R, 60, 15) +
                 " text-align:center;\"><span class=\"badge\" style=\"background-color:#050c1ee6; color:" +
                 ((lit || flashing) ? "#fff2c0" : "#ffd56a") + "; font-size:" + dpText(F) + ";\">" + escRml(badge) +
                 "</span></div>";
        // The hit area keeps its 60 dp whatever size the slot is drawn at. It comes after the art,
        // so it lies on top of it.
        s += hitButton(x - 30, y - 30, 60, 60, "tip", std::to_string(i), 1.0f);
        (lit || flashing ? front : back) += s;
    }

    // Sparks of the landing.
    if (flash && J < 1.1f && landedIdx < n) {
        float cx = 0, cy = 0;
        roletaSlotCentre(landedIdx, n, cx, cy);
        // Falls from 1 to 0 within 1.1 s. In that time the ten sparks move out from a radius of 20
        // to 90 and shrink from 14 to 5.6 dp.
        const float V = 1.0f - J / 1.1f;
        const float r = (1.0f - V * V) * 70.0f + 20.0f;
        const float z = (1.0f - 0.6f * J / 1.1f) * 14.0f;
        for (int k = 0; k < 10; ++k) {
            const float a = static_cast<float>(k) / 10.0f * 2.0f * kPi + 0.3f;
            front += imageBox("img/sorteio/spark.png", cx + std::cos(a) * r - z / 2, cy + std::sin(a) * r - z / 2, z,
                              z, " opacity:" + fmtFloat2(V) + ";");
        }
    }

    // The medal and the centre prize.
    if (!spinning && landedIdx != -1)
        back += "<div class=\"rgofx\" style=\"" + roletaBox(96, 134, 270, 270) +
                " decorator: image(img/sorteio/glow-gold.png fill);\"></div>";
    back += imageBox("img/sorteio/medal.png", 143, 181, 176, 176);
    int centre = -1;
    // During a run the medal shows each slot as the light passes it, otherwise the prize to be
    // claimed. With an empty ring it stays -1 and the medal is drawn without a prize.
    if (spinning && litIdx >= 0 && litIdx < n) centre = litIdx;
    else if (centerIdx >= 0 && centerIdx < n) centre = centerIdx;
    if (centre >= 0) {
        const RoletaSlot& slot = ring[static_cast<std::size_t>(centre)];
        const std::string c = tierColourName(slot.tierClass);
        // On landing the prize grows from 0.7 to full size in 0.6 s, going slightly past 1 on the
        // way (about 1.03 halfway through).
        const float P = flash && J < 0.6f ? easeOutBack(J / 0.6f) * 0.3f + 0.7f : 1.0f;
        back += "<div style=\"" + roletaBox(143, 181, 176, 176) + " transform: scale(" + fmtFloat2(P) + ");" +
                (spinning ? " opacity:0.82;" : "") + "\">";
        // Coordinates from here to the closing div are relative to the medal's corner at (143,
        // 181), so its middle is x = 88.
        back += spinning ? roletaTx(28, 17, 120, 14, F, "#9fd8ff", "GIRANDO...", true, " letter-spacing:1.5dp;")
                         : roletaTx(28, 17, 120, 14, F, "#ffe08a", "PRÊMIO", true, " letter-spacing:1.5dp;");
        back += imageBox(tierGlowImage(c), 44, 23, 88, 88, " opacity:0.7;");
        back += "<div style=\"" + roletaBox(59, 38, 58, 58) + " box-sizing:border-box; border:2dp " +
                tierBorderColour(slot.tierClass) + "; border-radius:29dp; background-color:#050c1ee6;\"></div>";
        back += prizeIcon(slot, 88, 67, 42);
        back += "<div class=\"tx\" style=\"" + roletaBox(22, 99, 132, 30) +
                " white-space:normal; text-align:center; font-size:" + dpText(std::max(12.0f, F)) +
                "; line-height:15dp; font-weight:bold; color:" +
                tierTextColour(slot.tierClass) + "; font-effect: outline(1dp #000814);\">" + escRml(slot.name) +
                "</div>";
        std::string rarity = slot.tier;
        if (!slot.eff.empty()) rarity += " · " + slot.eff;
        if (!rarity.empty())
            back += "<div style=\"" + roletaBox(22, 132, 132, 15) + " text-align:center;\"><span class=\"badge b-" + c +
                    "\" style=\"height:15dp; line-height:15dp; font-size:" + dpText(F) + ";\">" +
                    escRml(ellipsizeText(rarity, 120, F)) +
                    "</span></div>";
        back += "</div>";
        // Outside the medal's div, so back in window coordinates. The id -2 marks the centre
        // prize, and there is no hit area during a run because the prize keeps changing.
        if (!spinning) back += hitButton(197, 213, 68, 68, "tip", "-2", 1.0f);
    }
    std::string out = back + front;

    // Status line, chips and buttons.
    out += roletaTx(14, star ? 434.0f : 440.0f, 434, 18, std::max(11.5f, F), messageColour, message, true,
              " font-effect: outline(1dp #000814);");
    if (star) {
        out += "<div style=\"" + roletaBox(10, 455, 442, 24) + " text-align:center; white-space:nowrap;\">" +
               optionChip(autoRoll, "Roletar automaticamente", "opt-roll", F) +
               optionChip(openNext, "Abrir a próxima chave", "opt-next", F) + "</div>";
    }
    // The same test that action() makes before claiming or spinning, so a button that looks active
    // is also accepted.
    const bool idle = !spinning && closeAt <= 0;
    // A star wheel has two buttons and the others have three. The x values keep either row centred
    // on 231: 85 to 377 for two, 13 to 449 for three.
    out += wheelButton(star ? 85.0f : 13.0f, 480, idle, "btn-teal.png", "#eaf7ff", "#06304e", "Retirar",
                       kind == "pet" ? "leva o mascote" : "pega o prêmio", "claim", false, F);
    out += wheelButton(star ? 237.0f : 161.0f, 480, idle && freeSpin, "btn-gold.png", "#3a1600", "#fff2c0b0",
                       "Girar", freeSpin ? "1x grátis" : "já usado", "spin", true, F);
    if (!star)
        out += wheelButton(309, 480, idle && extraAvailable && gold >= extraCost, "btn-teal.png", "#eaf7ff",
                           "#06304e", "Giro extra", "<img src=\"img/roleta/coin.png\"/>" + fmtThousands(extraCost),
                           "extra", false, F);

    // The tip box.
    if (!spinning) {
        if (tipIdx == -2 && centerIdx >= 0 && centerIdx < n) {
            out += prizeTip(ring[static_cast<std::size_t>(centerIdx)], 271, 209);
        } else if (tipIdx >= 0 && tipIdx < n) {
            float sx = 0, sy = 0;
            roletaSlotCentre(tipIdx, n, sx, sy);
            // The tip stands to the right of its slot unless it would pass x = 462, and then to
            // the left. Slot 3 of 12 at x = 369 would reach 613, so its tip starts at 125; slot 9
            // at x = 93 keeps the right side, at 123.
            const float x = sx + 30 + 214 > 462 ? sx - 30 - 214 : sx + 30;
            const float y = std::clamp(sy - 40, 56.0f, 340.0f);
            out += prizeTip(ring[static_cast<std::size_t>(tipIdx)], x, y);
        }
    }

    // Added last, so that the close button lies above a tip or a glow that reaches into its
    // corner.
    out += imageBox("img/btn-close.png", 422, 12, 32, 32);
    out += hitButton(418, 8, 40, 40, "close", "", 1.0f);
    return out;
}

}  // namespace qz
