// The mining panel and the pickaxe drawn over mining players in the world.
#include "panels/farm/Mining.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <SDL.h>

#include "app/render/Renderer.h"
#include "app/render/Sprite.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/farm/FarmState.h"
#include "panels/farm/GatheringFx.h"
#include "rml/Rml.h"
#include "util/Json.h"

// Events from the service fill the panel's fields, and the player's clicks start or stop a run by
// remote call. Both mostly just change fields and set `dirty`. `render()` then moves the progress
// bar and the glove on each call, and writes the whole markup again only when `dirty` is set.
// `productInit` has to come first, since it sets the mine's id that later events are checked
// against. The world drawing at the end reads the live panel through a file-wide pointer and other
// miners from the shared farm state.
QZ_PANEL_FILE(Mining)

namespace qz {

using json = nlohmann::json;

namespace {

const PanelRegistrar kMiningRegistrar("mining", [] { return std::make_shared<Mining>(); });

// The panel built last, or null. It lets `drawMiningPickaxe` see whether the player is mining
// without looking the panel up; the constructor and destructor keep it valid, and it owns nothing.
Mining* currentMining = nullptr;

// Used twice: as the number of messages kept and as the number of wrapped lines drawn in the card.
constexpr std::size_t kLogLines = 4;
// Width in dp of the full progress bar; the track box drawn around it is 220 dp wide.
constexpr float kMiningTrackWidth = 214.0f;
// Seconds of game time after which another player's mining entry is dropped if nothing has renewed
// it.
constexpr double kMinerLifetime = 30.0;
constexpr int kPickaxeFrames = 9;
// The nine pictures make one swing of 0.56 s, about 0.062 s each.
constexpr double kPickaxeFrameTime = 0.56 / 9.0;
// Side of the square, in world units, that the whole untrimmed pickaxe picture is scaled to.
constexpr float kPickaxeBox = 53.0f;

// Indexed by quality 0 to 5, in step with the colours below; the two tables must keep the same
// length and order.
const char* const kQualityNames[] = {"Branco", "Verde", "Azul", "Roxo", "Laranja", "Vermelho"};
const char* const kQualityColours[] = {"#e6e6e6", "#48d66a", "#3f9bff", "#c05bff", "#ff9a3c", "#ff4b4b"};

// Accepts the payload bare or as the first element of an array. An empty array comes back as
// itself, so callers must still check for an object. The result refers into `data` and must not
// outlive it.
const json& miningPayload(const json& data) { return data.is_array() && !data.empty() ? data.front() : data; }

// An icon code may only name a picture: letters, digits, "-" and "_".
bool codeIsPlain(const std::string& code) {
    // The code becomes part of a picture path, so neither separators nor dots pass the test below.
    if (code.empty() || code.size() > 64) return false;
    return std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// A picture address the service gives whole: a path of plain segments.
bool urlIsPlain(const std::string& url) {
    // Dots are allowed one at a time for file extensions, so a double dot has to be refused here,
    // before the character test. A colon is not in the allowed set, so an address with a scheme
    // fails too.
    if (url.empty() || url.size() > 256 || url.find("..") != std::string::npos) return false;
    return std::all_of(url.begin(), url.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '/' || c == '.';
    });
}

// An empty code is normal and gives an empty path silently; a malformed one is logged with `what`
// and also gives an empty path, which the view takes as "no picture".
std::string iconOfCode(const std::string& code, const char* what) {
    if (code.empty()) return {};
    if (!codeIsPlain(code)) {
        SDL_Log("[mineracao] codigo de icone invalido (%s) ignorado", what);
        return {};
    }
    return iconImagePath(code);
}

// The glove's picture: its "iconUrl" when that is a plain path, else the
// picture of its "iconCode".
std::string gloveIconOf(const json& item) {
    const std::string url = jsonStr(item, "iconUrl");
    if (!url.empty()) {
        // A refused address does not end the search: it is logged and the icon code is tried next.
        if (urlIsPlain(url)) return url;
        SDL_Log("[mineracao] iconUrl invalido da luva ignorado");
    }
    return iconOfCode(jsonStr(item, "iconCode"), "luva");
}

std::string tx(const std::string& text, float x, float y, float w, float h, const char* cls, const std::string& extra = "") {
    return txClassDiv(text, x, y, w, h, cls, extra);
}

// `src` is escaped here, while `extra` and `id` are written as they come, so they must be the
// program's own text. The id is what lets `render()` find the picture later.
std::string imgTag(const std::string& src, float x, float y, float w, float h, const std::string& extra = "",
                   const char* id = nullptr) {
    std::string out = "<img";
    if (id) out += std::string(" id=\"") + id + "\"";
    out += " src=\"" + escRml(src) + "\" style=\"" + plainBoxStyle(x, y, w, h) + extra + "\"/>";
    return out;
}

}  // namespace

// Values outside the table take the nearest end: -1 gives "Branco" and 9 gives "Vermelho". The
// colour lookup does the same.
const char* miningQualityName(int quality) { return kQualityNames[std::clamp(quality, 0, 5)]; }
const char* miningQualityColour(int quality) { return kQualityColours[std::clamp(quality, 0, 5)]; }

Mining::Mining() { currentMining = this; }

Mining::~Mining() {
    // A newer panel may already have taken the pointer; clearing it unconditionally would hide
    // that panel's run from the world drawing.
    if (currentMining == this) currentMining = nullptr;
    // The panel goes with the world it mined in (Game::clearWorld): the
    // player's pickaxe goes with it at once, not at the next drawn frame.
    if (game && game->farmState) game->farmState->selfMining = false;
}

// Game time in seconds, the same clock the world's pickaxe uses; 0 while the panel has no game.
double Mining::clock() const { return game ? game->gameTime : 0.0; }

std::string Mining::materialText() const {
    switch (productType) {
        case 601: return "Metal · material de Forja";
        case 602: return "Madeira · material de Forja";
        case 603: return "Cristal · material de Forja";
        case 604: return "Tecido · material de Forja";
        case 605: return "Couro · material de Forja";
        default: return "Material de coleta";
    }
}

void Mining::addLog(const std::string& text, int quality) {
    // Newest first, so the oldest message drops off the back. Quality -1 marks a plain message,
    // which the view draws in its own colour.
    log.push_front({text, quality});
    while (log.size() > kLogLines) log.pop_back();
    dirty = true;
}

// Writes the glove fields only on a match and otherwise leaves them alone, so a caller wanting a
// fresh answer must clear them first.
void Mining::findGlove() {
    if (!game || !game->inventory.is_object()) return;
    const auto items = game->inventory.find("items");
    if (items == game->inventory.end() || !items->is_array()) return;
    for (const json& item : *items) {
        // An item without a position counts as 0 and so never matches.
        if (!item.is_object() || jsonIntField(item, "position", 0) != 13) continue;
        gloveId = jsonInt64(item, "instanceId", 0, kJsonLoose);
        gloveName = jsonStr(item, "name");
        gloveIcon = gloveIconOf(item);
        gloveLevel = jsonIntField(item, "reqLevel", 0);
        gloveSource = "Da mochila";
        return;
    }
}

// The cancel goes out only for a running run, so a second call sends nothing. The panel shows the
// stop at once, without waiting for a reply.
void Mining::stop(bool withLog) {
    if (mining) {
        sendRpc("onProductCancel", json::array({nullptr}));
        if (withLog) addLog("Mineracao pausada.", -1);
    }
    mining = false;
    dirty = true;
}

void Mining::start() {
    if (mining) return;
    // A start while the last one is still unanswered would be dropped on its
    // way out; the panel must not show a run the service never heard of.
    if (rpcPending("onProductReady")) return;
    // The bag may have arrived or changed since the mine was opened, so a missing glove is looked
    // for again at each start.
    if (gloveId <= 0) findGlove();
    if (gloveId <= 0) {
        addLog("Equipe ou tenha uma Luva de Coleta na mochila.", -1);
        say("Voce precisa de uma Luva de Coleta para minerar.");
        return;
    }
    if (remaining <= 0) {
        addLog("Esta mina esta esgotada.", -1);
        return;
    }
    // The run is shown before the service agrees; `rpc()` takes it back if the reply is a refusal.
    mining = true;
    // The cycle's start and the sound flag are always reset together: the bar counts from the
    // first, and the second allows one half-way sound per cycle.
    lastStrikeAt = clock();
    strikeSounded = false;
    addLog("Minerando...", -1);
    sendRpc("onProductReady",
            json::array({nullptr, json{{"npcId", npcId}, {"gloveId", gloveId}, {"manaPotId", nullptr}, {"manaThreshold", 0}}}));
}

void Mining::action(const std::string& act, const std::string&) {
    if (act == "close") {
        // Stopping comes first so that a running run is cancelled with the service before the
        // panel closes; no log line is needed in a closing panel.
        stop(false);
        open = false;
        reopenMining = false;
    } else if (act == "stop") {
        stop(true);
    } else if (act == "item") {
        detailsOpen = !detailsOpen;
        dirty = true;
    } else if (act == "passtime") {
        // The run is not stopped here: products go on arriving while the minigame is open.
        if (game) game->openSysPanel("whack");
    } else if (act == "start") {
        start();
    }
}

// Handles the answer to `start()`. A text result is a refusal even when the call itself succeeded:
// "eg" means no glove, "ea" too little mana. A number is the new remaining count, so 12 shows 12
// left; other results leave the count as it was.
void Mining::rpc(const std::string& method, bool ok, const json& result) {
    if (method != "onProductReady" || !replyIsOwn) return;
    const json value = unwrapResultCopy(result);
    if (ok && !value.is_string()) {
        if (value.is_number()) remaining = jsonAsInt(value, remaining, kJsonLoose);
    } else {
        mining = false;
        // A failed call has no code of its own, so "e" stands in and leads to the general message.
        const std::string code = ok && value.is_string() ? jsonAsString(value) : "e";
        addLog(code == "eg"   ? "Falha: voce precisa de uma Luva de Coleta."
               : code == "ea" ? "Falha: mana insuficiente."
                              : "Nao foi possivel minerar aqui.",
               -1);
    }
    dirty = true;
}

void Mining::event(const std::string& name, const json& data) {
    if (name == "productInit") {
        const json& p = miningPayload(data);
        if (!p.is_object()) {
            SDL_Log("[mineracao] productInit sem objeto ignorado");
            return;
        }
        npcId = jsonInt64(p, "nid", 0, kJsonLoose);
        itemId = jsonInt64(p, "iid", 0, kJsonLoose);
        productName = jsonStr(p, "iName");
        productIcon = iconOfCode(jsonStr(p, "iIcon"), "produto");
        productType = jsonIntField(p, "iType", 0);
        productDesc = jsonStr(p, "iDesc");
        productStack = jsonIntField(p, "iStack", 0);
        productTradable = jsonIntField(p, "iTrade", 0);
        detailsOpen = false;
        remaining = jsonIntField(p, "num", 0);
        const double d = jsonNumOr(p, "delay", 10.0);
        // `render()` divides by this value, so it is held to at least 1 s; the upper bound keeps
        // the whole-number conversion in `view()` within range. A non-finite value becomes 10.
        delay = std::isfinite(d) ? std::clamp(d, 1.0, 1e9) : 10.0;
        // -1 means unknown and hides the chance line.
        gloveQuality = jsonIntField(p, "gloveQuality", -1);
        const double rate = jsonNumOr(p, "gloveRate", 0.0);
        gloveRate = std::isfinite(rate) ? rate : 0.0;
        // These must be cleared before `findGlove()`, or a glove from the previous mine would stay
        // on show when the bag holds none.
        gloveId = 0;
        gloveName.clear();
        gloveIcon.clear();
        gloveSource.clear();
        gloveLevel = 0;
        mined = 0;
        mining = false;
        log.clear();
        findGlove();
        open = true;
        dirty = true;
        reopenMining = true;
    } else if (name == "onGloveEquip") {
        if (!data.is_array() || data.empty()) return;
        // Only the form [1, id, item] replaces the glove; any other non-empty array merely redraws
        // the panel.
        if (data.size() >= 3 && jsonAsInt(data[0], 0, kJsonLoose) == 1 && data[2].is_object()) {
            const json& item = data[2];
            gloveId = data[1].is_number() ? jsonAsInt64(data[1], 0, kJsonLoose) : 0;
            gloveName = jsonStr(item, "name");
            gloveIcon = gloveIconOf(item);
            gloveLevel = jsonIntField(item, "reqLevel", 0);
            gloveSource = "Equipada";
        }
        dirty = true;
    } else if (name == "onMineRemaining") {
        const json& p = miningPayload(data);
        // News about another mine is ignored.
        if (!p.is_object() || jsonInt64(p, "npcId", 0, kJsonLoose) != npcId) return;
        // Without a readable field the present count is kept.
        remaining = jsonIntField(p, "remaining", remaining);
        dirty = true;
    } else if (name == "onProduct") {
        // No mine has been set up while the id is below 1, so a product cannot belong to one.
        if (!data.is_array() || data.empty() || npcId < 1) return;
        if (!data[0].is_string() && !data[0].is_number()) {
            // Read as a count this would be 0 and end the run as a dry mine.
            SDL_Log("[mineracao] onProduct sem contagem ignorado");
            return;
        }
        // Text instead of a count means the service ended the run. It is logged only if the panel
        // still shows a run, so a stop the player made adds no second message.
        if (data[0].is_string()) {
            if (mining) addLog(jsonAsString(data[0]) == "ea" ? "Parou: mana insuficiente." : "Mineracao parada.", -1);
            mining = false;
        } else {
            // The first element is what the mine still holds, the second the quality. For [12, 3],
            // 12 remain, the log gets "+1 ... (Roxo)", and the louder end sound and a chat line
            // follow because 3 is above 2.
            remaining = jsonAsInt(data[0], 0, kJsonLoose);
            const int q = data.size() < 2 ? 0 : std::clamp(jsonAsInt(data[1], 0, kJsonLoose), 0, 5);
            // Stops counting well below the largest `int`, so the increment cannot overflow.
            if (mined < 2000000000) ++mined;
            addLog("+1 " + productName + " (" + miningQualityName(q) + ")", q);
            if (game) game->playSfx(q > 2 ? "mineracao_fim.wav" : "mineracao_golpe.wav", q < 3 ? 0.8f : 1.0f);
            if (q > 2) say(std::string("Você minerou um item ") + miningQualityName(q) + "!");
            // The next cycle is timed from this delivery, not from multiples of the delay, so the
            // bar follows the service even when a product comes early or late.
            lastStrikeAt = clock();
            strikeSounded = false;
            if (remaining < 1) {
                mining = false;
                addLog("A mina se esgotou.", -1);
            }
        }
        dirty = true;
    }
}

void Mining::render() {
    const double now = clock();
    if (mining) {
        // With a delay of 10 s and 2.5 s gone, the share is 0.25: a bar of 53.5 dp and "25%". If
        // the product is late, the bar waits at 100%.
        const double p = std::clamp((now - lastStrikeAt) / delay, 0.0, 1.0);
        setPropertyById(document, "fill", "width", fmtFloat2(static_cast<float>(p) * kMiningTrackWidth) + "dp");
        setTextById(document, "pct", std::to_string(static_cast<int>(p * 100.0)) + "%");
        if (!strikeSounded && p >= 0.5) {
            strikeSounded = true;
            if (game) game->playSfx("mineracao_golpe.wav", 0.6f);
        }
        // Swings between -18 and +12 degrees; the absolute value makes it repeat about every 0.52
        // s.
        const double angle = std::fabs(std::sin(now * 6.0)) * 30.0 - 18.0;
        setPropertyById(document, "gl", "transform", "rotate(" + fmtFloat2(static_cast<float>(angle)) + "deg)");
    }
    // The rebuild comes last and writes the bar at zero and the glove unturned; the next call sets
    // both again.
    if (dirty) {
        dirty = false;
        setRmlById(document, "dyn", view());
    }
}

// Builds the markup from the fields without changing them. Positions are dp of the 240 by 308
// panel, and each `data-act` names a branch of `action()`.
std::string Mining::view() const {
    std::string v = "<div class=\"tx tl\">Mineração</div><button class=\"hit x\" data-act=\"close\">X</button>";
    v += "<div class=\"card\" style=\"" + plainBoxStyle(10, 34, 220, 64) + "\"></div>";
    v += "<button class=\"hit slot click\" data-act=\"item\" style=\"" + plainBoxStyle(18, 41, 50, 50) + "\">";
    if (!productIcon.empty()) v += imgTag(productIcon, 3, 3, 42, 42);
    v += "<div class=\"tx\" style=\"" + plainBoxStyle(34, 34, 14, 14) +
         " line-height:13dp; text-align:center; font-size:11dp; font-weight:bold; color:#07111f; "
         "background-color:#ecd774; border-radius:7dp;\">i</div></button>";
    v += tx(productName.empty() ? "Mina" : productName, 76, 41, 148, 15, "val");
    v += tx("Restam na mina", 76, 58, 148, 12, "lab");
    v += tx(std::to_string(std::max(remaining, 0)), 76, 70, 148, 18, "val", " font-size:14dp; color:#ffe08a;");
    v += "<div class=\"card\" style=\"" + plainBoxStyle(10, 102, 220, 50) + "\"></div>";
    v += "<div class=\"slot\" style=\"" + plainBoxStyle(18, 107, 40, 40) + "\">";
    // The id "gl" is the one `render()` rotates, and the transform origin puts the pivot near the
    // lower right of the picture.
    if (!gloveIcon.empty())
        v += imgTag(gloveIcon, 3, 3, 32, 32, " transform-origin: 70% 80%;", "gl");
    else
        v += tx("?", 0, 0, 38, 38, "val", " text-align:center; font-size:16dp; color:#8a8270;");
    v += "</div>";
    v += tx(gloveName.empty() ? "Sem luva" : gloveName, 64, 108, 162, 14, "val",
            gloveName.empty() ? " color:#ff7a6a;" : "");
    std::string status = gloveLevel >= 1 ? "Nível " + std::to_string(gloveLevel) + " · " : "";
    status += !gloveSource.empty() ? gloveSource : gloveId > 0 ? "Pronta" : "Equipe uma Luva de Coleta";
    v += tx(status, 64, 123, 162, 12, "lab", gloveId > 0 ? " color:#7fe08a;" : " color:#ffb38a;");
    // The rate is a fraction: 0.25 shows as 25%, rounded to the nearest whole number. Capping it
    // at 1e6 keeps the conversion to an integer in range.
    if (gloveQuality >= 0 && gloveQuality <= 5 && gloveRate > 0.0)
        v += tx(std::string("Chance ") + miningQualityName(gloveQuality) + ": " +
                    std::to_string(static_cast<long long>(std::min(gloveRate, 1e6) * 100.0 + 0.5)) + "%",
                64, 135, 162, 12, "lab", std::string(" color:") + miningQualityColour(gloveQuality) + ";");
    // The delay is cut to whole seconds, so 12.7 shows as 12. The mana figure is fixed text, not a
    // value from the service.
    v += tx(std::to_string(static_cast<long long>(delay)) + " s por minério · 50 MP · " + std::to_string(mined) +
                " minerados",
            10, 156, 220, 13, "lab", " text-align:center;");
    v += tx(mining ? "Minerando..." : "Parado", 12, 172, 120, 12, "lab",
            mining ? " color:#bfe7ff; font-weight:bold;" : "");
    // Written even when idle, with empty text, so the element with this id exists in every view.
    v += "<div id=\"pct\" class=\"tx lab\" style=\"" + plainBoxStyle(150, 172, 78, 12) +
         " line-height:12dp; text-align:right;\">" + (mining ? "0%" : "") + "</div>";
    v += "<div class=\"track\" style=\"" + plainBoxStyle(10, 186, 220, 12) +
         "\"><div id=\"fill\" class=\"fill\" style=\"width:0dp;\"></div></div>";
    v += "<div class=\"card\" style=\"" + plainBoxStyle(10, 204, 220, 58) + "\"></div>";
    if (log.empty()) {
        v += tx("Toque em Minerar para começar.", 18, 210, 206, 13, "log", " color:#9fc3d8;");
    } else {
        // A line too long for the card goes on over the next, the card
        // showing the newest lines that fit it.
        std::size_t k = 0;
        // `k` counts drawn lines across all messages. If the newest message wraps to two lines and
        // the next two take one each, the fourth message is not drawn: the inner loop breaks at
        // once for it.
        for (const MiningLogLine& line : log) {
            const char* colour = line.quality < 0 ? "#ffe9a6" : miningQualityColour(line.quality);
            for (const std::string& part : wrapDrawnText(line.text, 206, 11)) {
                if (k == kLogLines) break;
                // Lines start at 208, 221, 234 and 247 dp, so the last one ends at 260, just
                // inside the card's lower edge at 262.
                v += tx(part, 18, 208.0f + 13.0f * static_cast<float>(k), 206, 13, "log",
                        std::string(" color:") + colour + ";");
                ++k;
            }
        }
    }
    if (mining)
        v += "<button class=\"hit btn\" data-act=\"stop\" style=\"" + plainBoxStyle(10, 272, 106, 24) + "\">Parar</button>";
    else
        v += "<button class=\"hit btn on\" data-act=\"start\" style=\"" + plainBoxStyle(10, 272, 106, 24) +
             "\">Minerar</button>";
    v += "<button class=\"hit btn\" data-act=\"passtime\" style=\"" + plainBoxStyle(124, 272, 106, 24) +
         "\">Passar Tempo</button>";
    // Added last so that it covers the cards. The whole box is a button with the same act as the
    // product slot, so a click on it toggles the details off; the bottom row of buttons stays
    // uncovered.
    if (detailsOpen) {
        v += "<button class=\"hit tipbox\" data-act=\"item\" style=\"" + plainBoxStyle(10, 34, 220, 228) + "\">";
        v += "<div class=\"slot\" style=\"" + plainBoxStyle(10, 10, 46, 46) + "\">";
        if (!productIcon.empty()) v += imgTag(productIcon, 3, 3, 38, 38);
        v += "</div>";
        v += tx(productName, 64, 12, 148, 16, "val", " font-size:12dp; color:#ffe08a;");
        v += tx(materialText(), 64, 30, 148, 13, "lab");
        v += tx(productTradable != 0 ? "Negociável" : "Não negociável", 64, 43, 148, 13, "lab",
                productTradable != 0 ? " color:#7fe08a;" : " color:#ff9d8f;");
        v += "<div class=\"desc\" style=\"" + plainBoxStyle(10, 64, 200, 92) + "\">" +
             escRml(!productDesc.empty() ? productDesc
                                         : "Usado na Forja para criar e melhorar armas e equipamentos. Quanto melhor a "
                                           "cor do minério (branco, verde, azul, roxo, laranja, vermelho), melhor o "
                                           "resultado da forja.") +
             "</div>";
        if (productStack > 0)
            v += tx("Empilha até " + std::to_string(productStack) + " na bolsa", 10, 158, 200, 13, "lab");
        // Quality 4 falls in column 1 of row 1, which puts its box at 76, 190.
        for (int q = 0; q <= 5; ++q) {
            const std::string c = kQualityColours[q];
            // Two rows of three: the names stay legible (11 dp) in boxes wide enough for them.
            v += "<div class=\"tx\" style=\"" +
                 plainBoxStyle(8.0f + 68.0f * static_cast<float>(q % 3), 174.0f + 16.0f * static_cast<float>(q / 3), 64, 14) +
                 " line-height:14dp; text-align:center; font-size:11dp; font-weight:bold; color:" + c + "; border:1dp " +
                 c + "; border-radius:4dp;\">" + kQualityNames[q] + "</div>";
        }
        v += tx("Toque para fechar", 10, 208, 200, 13, "lab", " text-align:center; color:#ecd774;");
        v += "</button>";
    }
    return v;
}

// Besides drawing, this keeps the farm state current: it refreshes the player's own flag and
// removes stale miners, even on frames where nothing is drawn.
void drawMiningPickaxe(Game& game) {
    if (!game.farmState) return;
    FarmState& farm = *game.farmState;
    farm.selfMining = currentMining && currentMining->mining;
    // `erase` returns the following entry, so the loop advances only when nothing is removed. An
    // entry stamped 100 goes once game time passes 130.
    for (auto it = farm.miningSince.begin(); it != farm.miningSince.end();)
        it = game.gameTime - it->second > kMinerLifetime ? farm.miningSince.erase(it) : std::next(it);
    if (!farm.selfMining && farm.miningSince.empty()) return;
    // All frames are requested once up front, so the first swing does not have to ask for each
    // picture as its turn comes.
    if (!farm.pickaxeFramesAsked) {
        farm.pickaxeFramesAsked = true;
        for (int n = 1; n <= kPickaxeFrames; ++n)
            game.fetchImage("/skill-effect/mining_pickaxe_f" + std::to_string(n) + ".png", false);
    }
    // At game time 1.0 about 16.07 frames have passed; modulo 9 that is 7.07, so picture 8 is
    // shown. Everyone's pickaxe shares this frame.
    const int n = static_cast<int>(std::fmod(std::max(game.gameTime, 0.0) / kPickaxeFrameTime, kPickaxeFrames)) + 1;
    const Sprite* s =
        game.fetchImage("/skill-effect/mining_pickaxe_f" + std::to_string(std::clamp(n, 1, kPickaxeFrames)) + ".png", false);
    // Without a usable picture nothing is drawn this frame. The size checks also protect the
    // divisions below.
    if (!s || !s->page || s->sourceWidth <= 0 || s->sourceHeight <= 0 || !game.renderer) return;
    // Scales come from the untrimmed size, so frames trimmed differently still line up. A source
    // 106 wide gives 0.5, and a trim of 10 then shifts the quad by 5.
    const float sx = kPickaxeBox / static_cast<float>(s->sourceWidth);
    const float sy = kPickaxeBox / static_cast<float>(s->sourceHeight);
    auto drawAt = [&](const Actor& a) {
        // The box is centred 12 units to the right of the actor, with its lower edge 95 units
        // above the top of the actor's height.
        game.renderer->drawQuad(*s, a.x + 12.0f - kPickaxeBox / 2.0f + static_cast<float>(s->trimX) * sx,
                                a.y - a.height - 95.0f - kPickaxeBox + static_cast<float>(s->trimY) * sy,
                                static_cast<float>(s->width) * sx, static_cast<float>(s->height) * sy, s->u0, s->v0,
                                s->u1, s->v1, 0xffffffffu);
    };
    if (farm.selfMining) drawAt(game.player);
    // A miner not found in the scene is skipped but keeps its entry until it expires.
    for (const auto& [id, since] : farm.miningSince)
        if (const Actor* actor = scenePlayerOf(game, id)) drawAt(*actor);
}

}  // namespace qz
