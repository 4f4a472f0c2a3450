/*
 * Draws and drives the windows of a maze minigame: a chest lobby, a side column for the run, and
 * pop-ups for events, quiz, shop, lottery and help texts. They share one state object. Replies and
 * pushed events are checked, stored there, and followed by a step of its generation number, which
 * makes a window rebuild its markup at its next render. Clicks come in through action() and mostly
 * leave as remote calls. RunPanel::event receives the pushed events, and it stores an event's data
 * before it opens the matching pop-up.
 */
#include "panels/minigames/Enigma.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Texts of one chest level. The name and reward are escaped where they are drawn, but the colour
// goes into a style attribute as it stands, so it must be a valid colour value.
struct Tier {
    const char* name;
    const char* colour;
    // Display text only: the tooltip puts it before "do seu nível", and no amount is worked out
    // from it.
    const char* share;
    const char* reward;
};

// Indexed directly by chest level. Entry 0 is a blank filler so that levels 1 to 5 need no offset,
// and chestLevel() keeps its result inside that range.
const Tier kTiers[6] = {
    {"", "", "", ""},
    {"Cofre do tesouro branco", "#ffffff", "0,5%",
     "Poção de crescimento das Montarias x1, Jade de Honra x1. Chance de Presente de Metal Raro."},
    {"Cofre do tesouro verde", "#7fff00", "0,75%",
     "Poção de crescimento x2, Poção de evolução x1, Jade de Honra x1. Chance de Presente de Metal Raro."},
    {"Cofre do tesouro azul", "#4f8cff", "1,25%",
     "Poção de crescimento x3, Poção de evolução x2, Jade de Honra x2. Chance de Presente de Metal Raro."},
    {"Cofre do tesouro roxo", "#b86cff", "2%",
     "Poção de crescimento x4, Poção de evolução x5, Jade de Honra x3. Chance de Presente de Cristal."},
    {"Cofre do tesouro laranja", "#ffd306", "3,5%",
     "Poção de crescimento x9, Poção de evolução x10, Jade de Honra x4. Presente de Cristal (100%)."},
};

// The member of an object, or a shared null.
const json& enigmaMember(const json& obj, const char* key) {
    // The function returns a reference, so the fallback has to outlive the call. Because a null is
    // not an object either, lookups can be nested without a check between them: a missing "texts"
    // simply gives null again for the question inside it.
    static const json kNull;
    if (!obj.is_object()) return kNull;
    const auto it = obj.find(key);
    return it == obj.end() ? kNull : *it;
}

// True for null, {} and []. A number, a false or an empty string counts as content.
// ChestPanel::opened uses this to tell whether there is old chest data to show while the new data
// is on its way.
bool emptyJson(const json& v) { return v.is_null() || ((v.is_object() || v.is_array()) && v.empty()); }

}  // namespace

// ---- shared state and helpers ---------------------------------------------------

namespace maze {

// One instance for the whole program, built at the first call. It is returned by reference, so a
// write made here by one window is what the others read. A writer must also raise gen, or windows
// that are already drawn keep their old markup.
SharedState& shared() {
    static SharedState state;
    return state;
}

// Puts the shared state back to its defaults except for gen. With gen at 7 before the call it is 8
// afterwards, so a window that last drew 7 sees a difference.
void resetShared() {
    // The counter moves on so that a window kept from before redraws.
    const int gen = shared().gen;
    // This assignment overwrites gen as well, which is why the old value is read beforehand and
    // written back, one higher, afterwards.
    shared() = SharedState{};
    shared().gen = gen + 1;
}

// Takes a position measured from inside the window frame and shifts it by 14 and 12. Positions
// given to plainBoxStyle directly already contain that shift: innerBox at x 15.5 lines up with a
// plain box at x 29.5.
std::string innerBox(float x, float y, float w, float h) { return boxStyle(x + 14, y + 12, w, h, 1.0f); }

// Same 14 and 12 shift as innerBox, for a line of text.
std::string innerText(float x, float y, float w, float h, float fontSize, const char* colour,
                      const std::string& text, const char* align, bool bold) {
    return textDiv(x + 14, y + 12, w, h, fontSize, colour, text, align, bold, 1.0f, false, "");
}

// The label and the id are escaped, but act is inserted raw, so it has to be a plain word. The off
// flag only adds a class name; data-act and data-id stay on the button. bStyle chooses between two
// button classes.
std::string mazeButton(float x, float y, float w, const std::string& label, const std::string& act,
                       const std::string& id, bool off, bool bStyle, float h) {
    return std::string("<button class=\"") + (bStyle ? "bbtn" : "rbtn") + (off ? " off" : "") + "\" data-act=\"" +
           act + "\" data-id=\"" + escRml(id) + "\" style=\"" + plainBoxStyle(x, y, w, h) + "\">" + escRml(label) +
           "</button>";
}

// Peels at most two wrappers, in this order: an object's "_result", then an array with a single
// element. {"_result":[{"actNum":3}]} becomes {"actNum":3}. An empty array or one with several
// elements is returned unchanged, so callers still have to check the type they get.
json unwrapReply(const json& data) {
    json v = data;
    if (v.is_object()) {
        const auto it = v.find("_result");
        if (it != v.end()) {
            // The inner value lives inside v, so it is taken out as a value of its own before v is
            // overwritten. The array step below does the same.
            json inner = *it;
            v = std::move(inner);
        }
    }
    if (v.is_array() && v.size() == 1) {
        json only = v[0];
        v = std::move(only);
    }
    return v;
}

// Finds the object in an event's arguments: the payload itself, or the first object in an array,
// so [null, {"type":3}] gives {"type":3}. The result is an object in every case, which lets
// callers use contains() and find() at once. It may point into the payload and must be copied to
// be kept.
const json& firstObjectArg(const json& payload) {
    static const json kEmpty = json::object();
    if (payload.is_object()) return payload;
    if (payload.is_array())
        for (const json& e : payload)
            if (e.is_object()) return e;
    return kEmpty;
}

// Counts the keys of "drop", one key for each discarded slot. A slot reported twice has the same
// key and therefore counts once. Without an object there the count is 0.
int lotDropCount() {
    const json& drop = enigmaMember(shared().lotData, "drop");
    return drop.is_object() ? static_cast<int>(drop.size()) : 0;
}

}  // namespace maze

// ---- the window base ------------------------------------------------------------

MazeWin::MazeWin(float width, float height) : widthDp(width), heightDp(height) {}
MazeWin::~MazeWin() = default;

// Rebuilds the markup only when something changed. There are two triggers: a new shared gen, and
// the window's own dirty flag for state that the other windows don't see, such as a collapsed
// column or a drawn card.
void MazeWin::render() {
    if (maze::shared().gen != seenGen) {
        seenGen = maze::shared().gen;
        dirty = true;
    }
    if (!dirty) return;
    // Cleared before body() runs, so a flag raised while the markup is being built would still
    // cause a redraw on the next frame.
    dirty = false;
    if (document) setRmlById(document, "dyn", body());
}

// Shows a yes/no box and runs onYes only for a yes; an empty function is accepted and does
// nothing. The function is moved into the callback, since the answer comes after this call has
// returned.
void MazeWin::ask(const std::string& text, std::function<void()> onYes) {
    confirmBox("Confirmar", text, "Sim", [onYes = std::move(onYes)](bool yes) {
        if (yes && onYes) onYes();
    }, false, "Cancelar");
}

std::string MazeWin::closeButton() const {
    // Placed from the right edge, so it follows the window's width: 614 gives x 580. The y of -2
    // lets it stick out slightly above the top.
    return "<button class=\"x\" data-act=\"close\" style=\"" + plainBoxStyle(widthDp - 34, -2, 30, 30) + "\"></button>";
}

// ---- the chest window -----------------------------------------------------------

ChestPanel::ChestPanel() : MazeWin(614, 412) {}

std::shared_ptr<SysPanel> ChestPanel::makePanel() { return std::make_shared<ChestPanel>(); }

// Turns the level from the service into an index for kTiers: 3.9 becomes 3, 0 becomes 1, 9 becomes
// 5, and a missing level counts as 1.
int ChestPanel::chestLevel() const {
    const double level = jsonNumOr(maze::shared().chestData, "level", 1);
    // Only NaN differs from itself. It would pass through clamp unchanged, and converting it to
    // int is undefined, so it is caught here.
    if (!(level == level)) return 1;
    return static_cast<int>(std::clamp(std::trunc(level), 1.0, 5.0));
}

// Asks for fresh data at each opening, but shows the loading text only if nothing is stored yet.
// Otherwise the earlier state stays visible until the reply arrives.
void ChestPanel::opened() {
    loading = emptyJson(maze::shared().chestData);
    // The calls in these windows share one argument shape: a null first, then, where a call needs
    // values, one object with them.
    sendRpc("getMazePreData", json::array({nullptr}));
}

// Entering only sends the request; the switch to the run window waits for the reply in rpc().
void ChestPanel::action(const std::string& act, const std::string& id) {
    (void)id;
    if (act == "close") {
        open = false;
    } else if (act == "enter") {
        sendRpc("enterMaze", json::array({nullptr}));
    } else if (act == "refresh") {
        // Stops before any request or cost, because a chest at level 5 has nothing left to gain.
        if (chestLevel() == 5) {
            say("O cofre já está no nível mais alto: não precisa atualizar.");
            return;
        }
        const json& data = maze::shared().chestData;
        // Free refreshes are used up first and need no confirmation. Once none is left, the player
        // has to agree to the cost, which counts as 5 if the data doesn't name one.
        if (jsonNumOr(data, "refreshNumFree", 0) > 0) {
            sendRpc("refreshMaze", json::array({nullptr}));
            return;
        }
        goldConfirm(jsonNumOr(data, "cost", 5), [this] { sendRpc("refreshMaze", json::array({nullptr})); });
    }
}

// Opens the run window first and closes this one only if that worked, so a failed opening leaves
// the player with the chest window rather than with nothing.
void ChestPanel::toRunWindow() {
    if (game && game->openSysPanel("enigma-run")) open = false;
}

// Handles three replies. enterMaze carries just a yes or no and leaves the chest data alone; the
// other two bring new "preData", which replaces the stored chest data as a whole.
void ChestPanel::rpc(const std::string& method, bool ok, const json& result) {
    if (method != "getMazePreData" && method != "refreshMaze" && method != "enterMaze") return;
    const json reply = maze::unwrapReply(result);
    if (method == "enterMaze") {
        if (ok && jsonAsBool(reply)) toRunWindow();
        return;
    }
    // Reset before the reply is checked, so that a failed call also takes the loading text away.
    // loading belongs to this window and not to the shared state, hence the dirty flag.
    loading = false;
    dirty = true;
    if (!ok || !reply.is_object() || !reply.contains("preData")) return;
    // Has to be read before chestData is replaced, because chestLevel() looks at the shared data.
    const int before = chestLevel();
    maze::shared().chestData = reply["preData"];
    if (method == "refreshMaze") {
        const int after = chestLevel();
        // The outcome is judged by the level alone: 2 to 2 is a failure and 2 to 3 a success. An
        // unchanged 5 is reported as a success, since there is no higher level it could have
        // missed.
        say(after == before && after < 5 ? "Atualizar falhou" : "Atualizado com sucesso");
    }
    // The rules window also reads chestData for its number of actions, so the change is announced
    // to all windows and not just to this one.
    ++maze::shared().gen;
    // A nonzero "active" in the opening reply takes the player straight on to the run window. A
    // refresh reply doesn't do this.
    if (method == "getMazePreData" && jsonNumOr(maze::shared().chestData, "active", 0) != 0) toRunWindow();
}

// Builds the whole window from chestData. It has to work with empty data too, because it can be
// drawn before the first reply; each number therefore has a fallback.
std::string ChestPanel::body() {
    const json& data = maze::shared().chestData;
    const int tier = chestLevel();
    std::string out = "<div class=\"tx c\" style=\"" + maze::innerBox(15.5f, 34, 555, 18) +
                      " font-size:13dp; font-weight:bold;\">Cofre do tesouro atual: <span style=\"position:static; "
                      "display:inline; color:" + std::string(kTiers[tier].colour) + ";\">[" +
                      escRml(kTiers[tier].name) + "]</span></div>";
    // The two tables use different origins. A value of kLefts gets 15.5 added and then the 14 of
    // innerBox, so the first picture starts at 47, while kNameX is used as it stands.
    static const float kLefts[5] = {17.5f, 127.5f, 232.5f, 337.5f, 442.5f};
    static const float kNameX[5] = {43, 153, 258, 363, 470};
    const json& exp = enigmaMember(data, "tierExp");
    const json& goldBind = enigmaMember(data, "tierGoldBind");
    // The maps "tierExp" and "tierGoldBind" are keyed by the level as text, "1" to "5". A level
    // missing from them shows 0 experience and no gold part.
    for (int t = 1; t <= 5; ++t) {
        const std::string key = std::to_string(t);
        std::string tip = std::string(kTiers[t].name) + ": XP " + fmtThousands(jsonNumOr(exp, key, 0)) + " (" +
                          kTiers[t].share + " do seu nível)";
        const double gold = jsonNumOr(goldBind, key, 0);
        if (gold > 0) tip += ", Ouro vinculado " + fmtThousands(gold);
        tip += std::string(". ") + kTiers[t].reward;
        // Only the current level shows its own picture; the other four share one common image.
        const std::string img = t == tier ? "web/mz-chest" + key + ".png" : std::string("web/mz-chest6.png");
        out += "<div class=\"tipz\" style=\"" + maze::innerBox(kLefts[t - 1] + 15.5f, 62, 100, 140) +
               "\"><img src=\"" + img + "\" style=\"left:0; top:0; width:100dp; height:140dp;\"/><div class=\"tip\">" +
               escRml(tip) + "</div></div>";
    }
    for (int t = 1; t <= 5; ++t)
        out += "<div class=\"tx wrap c\" style=\"" + plainBoxStyle(kNameX[t - 1], 209, 95, 24) +
               " font-size:10dp; line-height:11.5dp; font-weight:bold; color:" + kTiers[t].colour + ";\">" +
               escRml(kTiers[t].name) + "</div>";
    out += "<div class=\"cb\" style=\"" + plainBoxStyle(29.5f, 234, 555, 128) + "\"></div>";
    const std::string rules =
        "1. A partir do nível " + fmtThousands(jsonNumOr(data, "requiredLevel", 120)) +
        ", cada personagem pode abrir 1 cofre do tesouro por dia. A recompensa final é XP.\n2. Quanto maior o nível "
        "do cofre, maior a recompensa. Se não estiver satisfeito, use Atualizar: cada vez custa 5 ouro. Pode falhar, "
        "mas o nível do cofre nunca diminui!\n3. Entrando, você sai do Início do mapa; chegando ao Fim, ganha a "
        "recompensa final. Se falhar, não ganha.\n4. No Arranjo louco não dá para abrir a mochila nem recuperar a "
        "vida fora da batalha.";
    out += "<div class=\"tx wrap\" style=\"" + plainBoxStyle(37.5f, 239, 326, 120) + " font-size:10dp; line-height:12.5dp;\">" +
           nlToHtmlBr(rules) + "</div>";
    auto line = [](float x, float y, float w, const std::string& text, const char* colour, float size) {
        return textDiv(x, y, w, 16, size, colour, text, "left", false, 1.0f, false, "");
    };
    out += line(368, 237, 115, "Atualizações grátis:", "#ffffff", 11);
    out += line(487, 237, 90, fmtThousands(jsonNumOr(data, "refreshNumFree", 0)) + " vezes", "#ffffff", 11);
    out += line(368, 255, 115, "Entradas restantes:", "#ffffff", 11);
    out += line(487, 255, 90, fmtThousands(jsonNumOr(data, "enterNumRemain", 0)) + " vezes", "#ffffff", 11);
    if (loading) out += textDiv(368, 282, 200, 16, 11, "#cfe2ee", "Carregando...", "left", false, 1.0f, false, "");
    // While loading, a missing count is not taken for zero, so the buttons don't look disabled
    // before the data is there. After that, a missing count does mean no entries.
    const bool noEntries = !loading && jsonNumOr(data, "enterNumRemain", 0) <= 0;
    const int level = game ? game->playerLevel : 0;
    // The fallback is 0 here, unlike the 120 used in the texts: without data no player counts as
    // too low. Without a game the level is 0, which still passes against a missing requirement.
    const bool tooLow = jsonNumOr(data, "requiredLevel", 0) > level;
    out += maze::mazeButton(241.5f, 367, 65, "Entrar", "enter", "", noEntries || tooLow, false, 20);
    out += maze::mazeButton(332.5f, 367, 65, "Atualizar", "refresh", "", noEntries, false, 20);
    // The same test as in action(): the cost appears only if the next refresh would really be a
    // paid one, that is below level 5 and with no free refresh left.
    if (tier < 5 && jsonNumOr(data, "refreshNumFree", 0) <= 0)
        out += "<div class=\"tx\" style=\"" + plainBoxStyle(406, 368, 180, 18) +
               " font-size:11dp;\">Custa <span style=\"position:static; display:inline; color:#7fff00;\">" +
               fmtThousands(jsonNumOr(data, "cost", 5)) + "</span> ouro por atualização</div>";
    if (tooLow && !loading)
        out += textDiv(29.5f, 369, 205, 16, 10.5f, "#ff9d8f",
                       "Precisa do nível " + fmtThousands(jsonNumOr(data, "requiredLevel", 120)) + " para entrar",
                       "left", false, 1.0f, false, "");
    out += closeButton();
    return out;
}

// ---- the run window -------------------------------------------------------------

namespace {

// The board is stored row by row, 6 columns and 9 rows. Room 13 is column 13 % 6 = 1 and row 13 /
// 6 = 2, both counted from 0.
constexpr int kRoomCols = 6;
constexpr int kRooms = 54;

// A whole-number member read as a room index; -1 for anything that is not
// a finite number on the board.
int roomIndex(const json& obj, const char* key) {
    // A missing member reads as 0, which is the start room. Fractions are cut off, so 53.9 is
    // still room 53, while 54 is off the board.
    const double v = std::trunc(jsonNumOr(obj, key, 0));
    // Written as a negated range because comparisons with NaN are false: NaN ends up here too and
    // doesn't reach the cast.
    if (!(v >= 0 && v < kRooms)) return -1;
    return static_cast<int>(v);
}

// The side column starts at x 12, to the right of the strip with the hide button, and is 200 wide.
std::string sideBlock(float y, float h) { return "<div class=\"cb\" style=\"" + plainBoxStyle(12, y, 200, h) + "\"></div>"; }

// The size also decides the weight: 14 and above is bold. The headings at 15 are bold, the line of
// remaining actions at 11.5 is not.
std::string sideTitle(float y, float size, const std::string& text) {
    return textDiv(12, y, 200, size + 6, size, "#ffffff", text, "center", size >= 14, 1.0f, false, "");
}

// Starting the backward search at position 0 allows a match only there, so the rest of the string
// isn't scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A reply of the maze that carries the run state replaces it; anything
// else is logged and left.
bool adoptRunReply(const std::string& method, bool ok, const json& result) {
    // The presence of "actNum" is what marks a reply as a run state. RunPanel and DiscPanel both
    // pass their replies through here, so they accept the same shape.
    json reply = maze::unwrapReply(result);
    if (!ok || !reply.is_object() || !reply.contains("actNum")) {
        // Only a successful call with an unexpected body is logged; a failed call returns without
        // a message.
        if (ok) std::fprintf(stderr, "[enigma] resposta sem estado de %s ignorada\n", method.c_str());
        return false;
    }
    // A full replacement, not a merge: members that the new reply lacks are gone afterwards.
    maze::shared().runData = std::move(reply);
    ++maze::shared().gen;
    return true;
}


}  // namespace

namespace maze {

// Gives the next room on one fixed route: right along the row, then down the last column. From 4
// it goes to 5, then 11, 17 and so on to 53. From 53 the sum would be 59, which is off the board,
// so the result is -1.
int stepTarget(int cur) {
    if (cur < 0 || cur >= kRooms) return -1;
    const int next = cur % kRoomCols == kRoomCols - 1 ? cur + kRoomCols : cur + 1;
    if (next < 0 || next >= kRooms) return -1;
    // Column distance plus row distance; 1 means the rooms touch. 5 to 11 gives 0 + 1 and passes.
    // A plain step from 5 to 6 would give 5 + 1, because it wraps to the far side of the board.
    const int dist = std::abs(cur % kRoomCols - next % kRoomCols) + std::abs(cur / kRoomCols - next / kRoomCols);
    return dist == 1 ? next : -1;
}

}  // namespace maze

// The width is the 12 of the hide strip plus the 200 of the column.
RunPanel::RunPanel() : MazeWin(212, 570) {}

std::shared_ptr<SysPanel> RunPanel::makePanel() { return std::make_shared<RunPanel>(); }

// Fetches the run state at each opening; the answer is stored by rpc() through adoptRunReply.
void RunPanel::opened() { sendRpc("getMazeData", json::array({nullptr})); }

void RunPanel::action(const std::string& act, const std::string& id) {
    (void)id;
    if (act == "hide") {
        // Collapsing concerns this window alone, so it marks the window dirty and leaves the
        // shared gen as it is.
        collapsed = !collapsed;
        dirty = true;
    } else if (act == "evt") {
        if (game) game->openSysPanel("enigma-evt");
    } else if (act == "rule") {
        if (game) game->openSysPanel("enigma-rule");
    } else if (act == "battle") {
        openWindow("battle");
    } else if (act == "unstuck") {
        // Answers with a hint only; no request is sent.
        say("Você não está preso: escolha uma casa vizinha no mapa pequeno.");
    } else if (act == "addskip") {
        ask("Gastar 5 ouro para aumentar em 1 o número de saltos?",
            [this] { sendRpc("mazeBuySkipNum", json::array({nullptr})); });
    } else if (act == "addrec") {
        ask("Gastar 5 ouro para aumentar em 1 o número de recuperações?",
            [this] { sendRpc("mazeBuyRecoverNum", json::array({nullptr})); });
    } else if (act == "quit") {
        // Nothing is closed here, and rpc() doesn't handle a mazeLeave reply. The column goes away
        // when the "leaveMaze" event arrives, which also clears the run state.
        ask("Confirma sair do Arranjo louco?", [this] { sendRpc("mazeLeave", json::array({nullptr})); });
    } else if (act == "step") {
        // A missing index is the start; an index off the board steps nowhere.
        const int cur = roomIndex(maze::shared().runData, "currentIndex");
        // stepTarget() passes the -1 of an unreadable index on, so the one test below covers both
        // a bad position and the end of the route.
        const int next = maze::stepTarget(cur);
        if (next < 0) return;
        sendRpc("mazeMove", json::array({nullptr, json{{"index", next}}}));
    }
}

// These four calls return the complete run state. The counters and the map change with the redraw
// that follows the new gen.
void RunPanel::rpc(const std::string& method, bool ok, const json& result) {
    if (method != "getMazeData" && method != "mazeMove" && method != "mazeBuySkipNum" &&
        method != "mazeBuyRecoverNum")
        return;
    adoptRunReply(method, ok, result);
}

// Takes the pushed events of the maze. Names starting with "showMaze" bring the column up and may
// open a pop-up; the three other names update or end the run. Unrelated events leave at once.
void RunPanel::event(const std::string& name, const json& payload) {
    const bool show = startsWith(name, "showMaze");
    if (!show && name != "updateMazeInfoData" && name != "leaveMaze" && name != "upMazeBuff") return;
    // This may refer into the payload, so the branches below copy what they store.
    const json& arg = maze::firstObjectArg(payload);
    if (testHooks().enigmaLog) {
        // With the replace handler, invalid UTF-8 is substituted. The default handler would throw,
        // and a log line must not interrupt the event. The text is then cut to 200 bytes.
        std::string text = payload.dump(-1, ' ', false, json::error_handler_t::replace);
        if (text.size() > 200) text.resize(200);
        std::fprintf(stderr, "[enigma] evento %s %s\n", name.c_str(), text.c_str());
    }
    maze::SharedState& st = maze::shared();
    if (name == "leaveMaze") {
        // Undoes the hiding done by body(). After this the window is closed and no longer draws,
        // so this is the place to bring the side bar back.
        setSideBarVisible(true);
        open = false;
        // Emptied so that the next run doesn't begin with the position and counters of this one.
        // The chest window is opened afterwards.
        st.runData = json::object();
        ++st.gen;
        if (game) game->openSysPanel("enigma");
        return;
    }
    if (name == "updateMazeInfoData") {
        // An update without "actNum" is not a run state and is dropped; the stored one stays.
        if (!arg.contains("actNum")) return;
        st.runData = arg;
        ++st.gen;
        open = true;
        return;
    }
    if (name == "upMazeBuff") {
        // Assigning a member by key throws on a value that is neither null nor an object, so
        // anything else is turned into an empty object first.
        if (!st.runData.is_object()) st.runData = json::object();
        const auto it = arg.find("mazeBuff");
        // Only this member changes and the rest of the run state stays. An event without it clears
        // it to an empty list.
        st.runData["mazeBuff"] = it != arg.end() ? *it : json::array();
        ++st.gen;
        return;
    }
    // Reached only by names starting with "showMaze". The column opens even for such a name that
    // has no branch below.
    open = true;
    const char* next = nullptr;
    if (name == "showMazeDiscPanel") {
        const double type = std::trunc(jsonNumOr(arg, "type", 0));
        // The range is checked before the cast, so NaN, negative and huge values all become 0. 2.7
        // has already been cut to 2. Type 0 means no event, and then the discovery window isn't
        // opened.
        st.discType = type >= 1 && type <= 1e6 ? static_cast<int>(type) : 0;
        ++st.gen;
        if (st.discType > 0) next = "enigma-disc";
    } else if (name == "showMazeQuestionPanel") {
        st.quizData = arg;
        // Removes the verdict on the last answer of an earlier quiz, which would otherwise stand
        // above the first new question.
        st.quizResult.clear();
        ++st.gen;
        next = "enigma-quiz";
    } else if (name == "showMazeLotteryPanel") {
        st.lotData = arg;
        ++st.gen;
        next = "enigma-lot";
    } else if (name == "showMazeShopPanel") {
        // Old offers are thrown away, so the shop shows its loading text until the request sent by
        // ShopPanel::opened is answered. The bought marks belong to the old offers and go with
        // them.
        st.shopData = json::object();
        st.shopBought[1] = st.shopBought[2] = false;
        ++st.gen;
        next = "enigma-shop";
    }
    // Comes last so that the pop-up, whose opened() and body() read the shared state, already
    // finds the new data there.
    if (next && game) game->openSysPanel(next);
}

// Does nothing if the bar is already in the wanted state, which makes repeated calls cheap.
// Without a game or HUD document the flag stays unchanged too, so a later call tries again.
void RunPanel::setSideBarVisible(bool visible) {
    if (!game || !game->hudDoc || sideBarHidden == !visible) return;
    setPropertyById(game->hudDoc, "b-side", "visibility", visible ? "visible" : "hidden");
    sideBarHidden = !visible;
}

std::string RunPanel::body() {
    // Drawing the column hides the HUD's own side bar, also when the column is collapsed. The
    // "leaveMaze" branch of event() is the counterpart and must stay in step with this.
    setSideBarVisible(false);
    std::string out = "<button class=\"hidebtn\" data-act=\"hide\" style=\"" + plainBoxStyle(0, 240, 12, 25) + "\">" +
                      (collapsed ? "&lt;" : "&gt;") + "</button>";
    // Collapsed, only the strip with the arrow button remains, which is needed to unfold the
    // column again.
    if (collapsed) return out;
    const json& run = maze::shared().runData;
    out += "<div class=\"side\" style=\"" + plainBoxStyle(12, 0, 200, 570) + "\"></div>";
    out += "<button class=\"link\" data-act=\"evt\" style=\"" + plainBoxStyle(22, 18, 92, 18) + "\">Tipo de Evento</button>";
    out += "<button class=\"link\" data-act=\"rule\" style=\"" + plainBoxStyle(116, 18, 92, 18) + "\">Regras de Jogo</button>";
    out += sideBlock(40, 80) + sideTitle(45, 15, "Estado atual");
    // At most four icons are drawn. They start at 52, 92, 132 and 172 and are 30 wide, so the last
    // one ends at 202, inside the window's 212; a fifth would not fit.
    const json& buffs = enigmaMember(run, "mazeBuffInfo");
    if (buffs.is_array())
        for (std::size_t i = 0; i < buffs.size() && i < 4; ++i) {
            const json& b = buffs[i];
            const std::string icon = jsonStr(b, "icon");
            out += "<div class=\"tipz\" style=\"" + plainBoxStyle(52 + 40.0f * static_cast<float>(i), 65, 30, 30) + "\">";
            // Without an icon the frame and the tooltip with the name are still drawn.
            if (!icon.empty())
                out += "<img src=\"" + escRml(iconImagePath(icon)) +
                       "\" style=\"left:0; top:0; width:30dp; height:30dp;\"/>";
            out += "<div class=\"tip\" style=\"width:140dp;\">" + escRml(jsonStr(b, "name")) + "</div></div>";
        }
    out += sideTitle(100, 11.5f, "Ações restantes " + fmtThousands(jsonNumOr(run, "actNum", 0)));
    out += sideBlock(120, 65) + sideTitle(125, 15, "Uso de adereços");
    // The counters take the column's width up to the plus button, so that
    // the longest of them stays whole at a readable size.
    auto counter = [](float y, const std::string& text, const char* act) {
        return textDiv(12, y, 172, 16, 11, "#ffffff", text, "center", false, 1.0f, false, "") +
               "<button class=\"hit\" data-act=\"" + act + "\" style=\"" + plainBoxStyle(186, y - 1, 18, 18) +
               " decorator: image(web/mz-add-up.png fill);\"></button>";
    };
    out += counter(145, "Saltos restantes " + fmtThousands(jsonNumOr(run, "skipNum", 0)), "addskip");
    out += counter(165, "Recuperações restantes " + fmtThousands(jsonNumOr(run, "recoverNum", 0)), "addrec");
    out += sideBlock(185, 326) + sideTitle(190, 15, "Mapa pequeno");
    // Two readable lines under the board rather than one line too small to read.
    out += textDiv(16, 481, 192, 28, 11, "#cfe2ee", "Atravesse um portal da sala para ir à casa vizinha", "center",
                   false, 1.0f, true, "");
    // Placed in the markup before the cells, so that the cells lie on top of the board picture.
    out += "<img src=\"web/mz-map.png\" style=\"" + plainBoxStyle(24, 215, 176, 264) + "\"/>";
    // For drawing, an unreadable position counts as the start. The "step" action is stricter and
    // refuses to move from it.
    const int cur = std::max(roomIndex(run, "currentIndex"), 0);
    for (int n = 0; n < kRooms; ++n) {
        const char* name;
        // The start and end rooms are tested before the current one. The start has a picture of
        // its own for both cases, while the end looks the same whether the player is there or not.
        if (n == 0) {
            name = cur == 0 ? "mz-start-cur" : "mz-start-seen";
        } else if (n == kRooms - 1) {
            name = "mz-end";
        } else if (n == cur) {
            name = "mz-cell-cur";
        } else {
            // The run state holds visited rooms as members named by their index: a nonzero "7"
            // marks room 7 as seen.
            name = jsonNumOr(run, std::to_string(n), 0) != 0 ? "mz-cell-seen" : "mz-cell";
        }
        // Cells are 29 apart from the board's corner at 24, 215. Room 13, in column 1 and row 2,
        // lands at x 53, y 273.
        out += std::string("<img src=\"web/") + name + ".png\" style=\"" +
               plainBoxStyle(24 + 29.0f * static_cast<float>(n % kRoomCols), 215 + 29.0f * static_cast<float>(n / kRoomCols),
                   29, 29) +
               "\"/>";
    }
    out += maze::mazeButton(18, 514, 132, "Configurações de luta", "battle", "", false, false, 20);
    out += maze::mazeButton(18, 540, 132, "Reposicionamento", "unstuck", "", false, false, 20);
    out += "<button class=\"quit\" data-act=\"quit\" style=\"" + plainBoxStyle(156, 512, 50, 50) + "\">Sair</button>";
    return out;
}


// ---- the discovery window -------------------------------------------------------

namespace {

// A name and a description of one event. Two tables use it: the long texts of the discovery window
// and the short ones of the event list.
struct DiscEvent {
    const char* name;
    const char* effect;
};

// The index is the event type sent by the service, so the order must not change. Entry 0 is blank
// and stands for no event. A new type needs an entry in kEvtTexts as well and a wider clamp in
// discEvent().
const DiscEvent kDiscEvents[15] = {
    {"", ""},
    {"Magia pulsante",
     "Você será enviado para uma casa a 1 ou 2 de distância. Que desafio estará esperando por você?"},
    {"Quarto vazio dos sonhos",
     "Você será enviado para qualquer casa, menos o Início e o Fim. Céu ou inferno? Esteja preparado!"},
    {"Diminuição de ação", "Você tropeçou e perdeu de 1 a 3 pontos de ação."},
    {"Ação adicionada", "Das profundezas da alma vem uma força inabalável: você ganha de 1 a 3 pontos de ação."},
    {"Água da vida", "Você encontrou um poço da vida: a água doce restaura 20% da sua vida e da do seu mascote."},
    {"Armadilha mortal", "Você caiu numa armadilha mortal e perdeu 20% da vida (fica com pelo menos 20%)."},
    {"Deusa da sorte",
     "A Deusa da sorte aparece: você ganha um bônus aleatório de ataque, velocidade, defesa ou vida."},
    {"Desconto Boutique", "Parabéns, você achou uma loja com desconto: dá para comprar alguns itens bem baratos!"},
    {"Cofre do tesouro aberto", "Você encontrou um tesouro da sorte e pode ganhar uma recompensa generosa."},
    {"Quiz",
     "Teste sua inteligência: responda 5 perguntas. Cada acerto dá recompensa extra; cada erro tira 1 ação."},
    {"Monstro problemático",
     "Um monstro problemático (dificuldade 1). Vitória dá recompensa; derrota deixa a vida em 20% e a recompensa "
     "final perde 20%."},
    {"Esquadrão de elite",
     "O esquadrão de elite (dificuldade 2). Vitória dá recompensa; derrota deixa a vida em 20% e a recompensa final "
     "perde 20%."},
    {"Ataque da selva",
     "Um ataque da selva (dificuldade 3). Vitória dá recompensa rica; derrota deixa a vida em 20% e a recompensa "
     "final perde 20%."},
    {"Desafio BOSS",
     "O desafio do BOSS (dificuldade 4). Vitória dá recompensa rica; derrota deixa a vida em 20% e a recompensa "
     "final perde 20%."},
};

// Keeps the lookup inside the table: anything below 0 gives the blank entry, anything above 14 the
// last one.
const DiscEvent& discEvent(int type) { return kDiscEvents[std::clamp(type, 0, 14)]; }

}  // namespace

namespace maze {

// The returned pointers refer to string literals; they stay valid and must not be freed.
const char* discName(int type) { return discEvent(type).name; }
const char* discEffect(int type) { return discEvent(type).effect; }

}  // namespace maze

DiscPanel::DiscPanel() : MazeWin(368, 204) {}

std::shared_ptr<SysPanel> DiscPanel::makePanel() { return std::make_shared<DiscPanel>(); }

// Both buttons close the window at the click, not at the reply. Confirming plays the event;
// skipping costs one of the player's skips.
void DiscPanel::action(const std::string& act, const std::string& id) {
    (void)id;
    if (act == "ok") {
        open = false;
        sendRpc("mazeConfirm", json::array({nullptr}));
    } else if (act == "skip") {
        // Checked against the last known run state, where a missing count is 0. Without skips the
        // window stays open, so the event can still be confirmed.
        if (jsonNumOr(maze::shared().runData, "skipNum", 0) <= 0) {
            say("Você não tem saltos. Use o + do painel para comprar (5 ouro).");
            return;
        }
        open = false;
        sendRpc("mazeSkip", json::array({nullptr}));
    }
}

void DiscPanel::rpc(const std::string& method, bool ok, const json& result) {
    if (method != "mazeConfirm" && method != "mazeSkip") return;
    // The reply is a run state like that of a move. Storing it raises gen, which also updates the
    // counters in the side column.
    adoptRunReply(method, ok, result);
}

std::string DiscPanel::body() {
    const int type = maze::shared().discType;
    std::string out = textDiv(24, 51, 320, 18, 13, "#ffffff", std::string("Nome do evento: ") + maze::discName(type),
                              "left", true, 1.0f, false, "");
    out += "<div class=\"tx wrap\" style=\"" + plainBoxStyle(24, 79, 320, 73) + " font-size:12.5dp; line-height:16dp;\">" +
           escRml(std::string("Efeito do evento: ") + maze::discEffect(type)) + "</div>";
    out += maze::mazeButton(99, 160, 60, "OK", "ok", "", false, false, 20);
    out += maze::mazeButton(241, 160, 60, "Ignorar", "skip", "", false, false, 20);
    return out;
}

// ---- the quiz window ------------------------------------------------------------

QuizPanel::QuizPanel() : MazeWin(378, 297) {}

std::shared_ptr<SysPanel> QuizPanel::makePanel() { return std::make_shared<QuizPanel>(); }

void QuizPanel::action(const std::string& act, const std::string& id) {
    // Only the four letters of the buttons are answers.
    if (act != "ans" || (id != "A" && id != "B" && id != "C" && id != "D")) return;
    // Drops clicks while an answer is under way. A double click would otherwise send a second
    // answer, which could be taken for the next question.
    if (rpcPending("answerMazeQuestion")) return;
    sendRpc("answerMazeQuestion", json::array({nullptr, json{{"answer", id}}}));
}

void QuizPanel::rpc(const std::string& method, bool ok, const json& result) {
    if (method != "answerMazeQuestion") return;
    const json reply = maze::unwrapReply(result);
    if (!ok || !reply.is_object() || !reply.contains("answerNum")) {
        if (ok) std::fprintf(stderr, "[enigma] resposta do quiz sem answerNum ignorada\n");
        return;
    }
    maze::SharedState& st = maze::shared();
    // Makes sure the assignments by key below work on an object; they would throw on an array or a
    // number.
    if (!st.quizData.is_object()) st.quizData = json::object();
    // Only the counters are merged. The question texts came with the opening event and must stay,
    // because the new answerNum selects the next of them.
    st.quizData["answerNum"] = reply["answerNum"];
    if (reply.contains("rightNum")) st.quizData["rightNum"] = reply["rightNum"];
    const bool correct = jsonAsBool(jsonMember(reply, "correct"));
    // body() picks the colour of this line by its first words, so a change to the wording of the
    // right answer has to be made there too.
    st.quizResult = correct ? "Resposta certa!" : "Resposta errada: -1 ação.";
    // The last answer closes the quiz: with 5 questions that is the reply with answerNum 5.
    // Rewards may have come in, so the inventory is loaded again shortly after.
    if (jsonNumOr(reply, "answerNum", 0) >= jsonNumOr(reply, "totalNum", 5)) {
        open = false;
        if (game) game->scheduleInventoryReload(0.3);
    }
    ++st.gen;
}

std::string QuizPanel::body() {
    const maze::SharedState& st = maze::shared();
    const json& quiz = st.quizData;
    const int answered = jsonIntField(quiz, "answerNum", 0);
    const int total = jsonIntField(quiz, "totalNum", 5);
    // Questions are keyed from "0", so the number of answers given is the key of the next one.
    // After 2 answers, texts["2"] is shown and the counter below reads 3/5.
    const json& q = enigmaMember(enigmaMember(quiz, "texts"), std::to_string(answered).c_str());
    const std::string text = jsonStr(q, "t") + "\nA: " + jsonStr(q, "a") + "\nB: " + jsonStr(q, "b") + "\nC: " +
                             jsonStr(q, "c") + "\nD: " + jsonStr(q, "d");
    std::string out = "<div class=\"rgb\" style=\"" + plainBoxStyle(24, 67, 330, 140) + "\"></div>";
    out += "<div class=\"tx wrap\" style=\"" + plainBoxStyle(34, 77, 310, 124) + " font-size:12dp; line-height:16dp;\">" +
           nlToHtmlBr(text) + "</div>";
    auto label = [](float x, float w, const std::string& t, const char* colour, const char* align) {
        return textDiv(x, 224, w, 16, 11.5f, colour, t, align, false, 1.0f, false, "");
    };
    // The next question's number, never past the last.
    const long long shown = std::min<long long>(total, static_cast<long long>(answered) + 1);
    // The caption takes the room it needs at 11.5 dp; the count follows it.
    out += label(34, 140, "Número de perguntas:", "#ffffff", "left");
    out += label(176, 44, std::to_string(shown) + "/" + std::to_string(total), "#ffffff", "left");
    out += label(222, 82, "Acertos:", "#ffffff", "right");
    out += label(307, 40, fmtThousands(jsonNumOr(quiz, "rightNum", 0)), "#8fe0a0", "left");
    if (!st.quizResult.empty())
        out += textDiv(24, 207, 330, 16, 11, startsWith(st.quizResult, "Resposta certa") ? "#8fe0a0" : "#ff9d8f",
                       st.quizResult, "center", true, 1.0f, false, "");
    // Each letter is both the caption and the id of its button. action() accepts exactly these
    // four.
    static const char* const kLetters[4] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i)
        out += maze::mazeButton(99 + 50.0f * static_cast<float>(i), 252, 30, kLetters[i], "ans", kLetters[i], false,
                                false, 20);
    return out;
}


// ---- the shop window ------------------------------------------------------------

namespace {

// The slot number of a click's id: its leading digits, 0 for none or too many.
int slotOfId(const std::string& id) {
    int v = 0;
    for (std::size_t i = 0; i < id.size() && id[i] >= '0' && id[i] <= '9'; ++i) {
        // Tested before the multiplication, so v cannot grow past 10009 and the int cannot
        // overflow. "12x" gives 12, "x" gives 0 and "99999" gives 0.
        if (v > 1000) return 0;
        v = v * 10 + (id[i] - '0');
    }
    return v;
}

// Offers are stored as "item1" and "item2". The reference points into the shared shop data and is
// lost when the next reply replaces it.
const json& shopOffer(const std::string& id) { return enigmaMember(maze::shared().shopData, ("item" + id).c_str()); }

}  // namespace

ShopPanel::ShopPanel() : MazeWin(348, 234) {}

std::shared_ptr<SysPanel> ShopPanel::makePanel() { return std::make_shared<ShopPanel>(); }

// The event that opens the shop carries no offers into the state, so they are requested here.
void ShopPanel::opened() { sendRpc("getMazeShopItem", json::array({nullptr})); }

void ShopPanel::action(const std::string& act, const std::string& id) {
    // Either card's cancel button leaves the whole shop, and the service is told so.
    if (act == "cancel") {
        open = false;
        sendRpc("mazeShopCancel", json::array({nullptr}));
        return;
    }
    if (act != "buy") return;
    const int slot = slotOfId(id);
    // The slot is checked for 1 or 2 before it is used as an index. A slot already bought is
    // ignored.
    if ((slot != 1 && slot != 2) || maze::shared().shopBought[static_cast<std::size_t>(slot)]) return;
    const json& offer = shopOffer(id);
    // An offer without a positive itemId is an empty card. The negated form also turns away NaN.
    if (!(jsonNumOr(offer, "itemId", 0) > 0)) return;
    const std::string text = "Comprar " + jsonStr(offer, "name") + " por " +
                             fmtThousands(jsonNumOr(offer, "goldAfter", 0)) + " ouro (preço original " +
                             fmtThousands(jsonNumOr(offer, "goldBefore", 0)) + ")?";
    // Copied out as a number because the callback runs later, when the offer it came from may have
    // been replaced.
    const double sid = jsonNumOr(offer, "sid", 0);
    confirmBox("Confirmar", text, "Comprar", [this, sid, slot](bool yes) {
        if (!yes) return;
        json sidValue = sid;
        // A whole number is sent as an integer, since a double would be written as 12.0. The limit
        // of 9e15 lies just below 2^53, up to which a double holds whole numbers exactly. Anything
        // else goes out as it came.
        if (sid == std::trunc(sid) && std::fabs(sid) < 9e15) sidValue = static_cast<long long>(sid);
        sendRpc("buyMazeShopItem", json::array({nullptr, json{{"sid", sidValue}, {"index", slot}}}));
    }, false, "Cancelar");
}

void ShopPanel::rpc(const std::string& method, bool ok, const json& result) {
    maze::SharedState& st = maze::shared();
    if (method == "getMazeShopItem") {
        json reply = maze::unwrapReply(result);
        if (!ok || !reply.is_object()) {
            std::fprintf(stderr, "[enigma] oferta da loja ilegível ignorada\n");
            return;
        }
        // The whole offer is replaced at once. An unreadable reply returns above and leaves the
        // earlier offers in place.
        st.shopData = std::move(reply);
        ++st.gen;
    } else if (method == "buyMazeShopItem") {
        const json reply = maze::unwrapReply(result);
        // Only a purchase the service accepted marks its slot.
        const double v = std::trunc(jsonAsDouble(reply));
        if (!ok || (v != 1 && v != 2)) {
            std::fprintf(stderr, "[enigma] compra da loja sem casa ignorada\n");
            return;
        }
        st.shopBought[v == 1 ? 1 : 2] = true;
        if (game) game->scheduleInventoryReload(0.3);
        // With both cards sold there is nothing left to choose, so the shop closes itself.
        if (st.shopBought[1] && st.shopBought[2]) open = false;
        ++st.gen;
    }
}

std::string ShopPanel::body() {
    const maze::SharedState& st = maze::shared();
    std::string out;
    auto label = [](float x, float y, float w, float size, const char* colour, const std::string& text,
                    const char* align, bool bold) {
        return textDiv(x, y, w, 16, size, colour, text, align, bold, 1.0f, false, "");
    };
    for (int slot = 1; slot <= 2; ++slot) {
        // Two cards side by side: with the 14 added below they cover 24 to 164 and 184 to 324 of
        // the 348 wide window.
        const float x = slot == 1 ? 10 : 170;
        const json& offer = shopOffer(std::to_string(slot));
        out += "<div class=\"cb\" style=\"" + plainBoxStyle(x + 14, 67, 140, 100) + "\"></div>";
        if (!(jsonNumOr(offer, "itemId", 0) > 0)) {
            // Separates two kinds of missing offer: no shop data at all means the reply is still
            // awaited, while data without this item shows a dash.
            const bool empty = !st.shopData.is_object() || st.shopData.empty();
            out += label(x + 14, 107, 140, 11, "#9fc3d8", empty ? "Carregando..." : "-", "center", false);
            continue;
        }
        std::string name = jsonStr(offer, "name");
        const double n = jsonNumOr(offer, "n", 0);
        if (n > 1) name += " x" + fmtThousands(n);
        // A long name ends in "..." rather than at the card's edge.
        out += textDiv(x + 18, 69, 132, 15, 11, "#ffffff", ellipsizeBoldText(name, 132, 11), "center", true, 1.0f, false,
                       "");
        const std::string icon = jsonStr(offer, "icon");
        out += "<div class=\"slot\" style=\"" + plainBoxStyle(x + 67, 84, 36, 36) + "\">";
        if (!icon.empty())
            out += "<img src=\"" + escRml(iconImagePath(icon)) + "\" style=\"left:0; top:0; width:36dp; height:36dp;\"/>";
        out += "</div>";
        // The labels take the card's width up to the coin, so that both stay
        // whole at a readable size.
        out += label(x + 20, 125, 56, 11, "#ffffff", "Original:", "left", false);
        out += "<img src=\"web/fv-gold.png\" style=\"" + plainBoxStyle(x + 76, 125, 16, 16) + "\"/>";
        out += "<div class=\"tx strike\" style=\"" + plainBoxStyle(x + 94, 125, 56, 16) + " font-size:11.5dp;\">" +
               fmtThousands(jsonNumOr(offer, "goldBefore", 0)) + "</div>";
        out += label(x + 20, 145, 56, 11, "#ffffff", "Desconto:", "left", false);
        out += "<img src=\"web/fv-gold.png\" style=\"" + plainBoxStyle(x + 76, 145, 16, 16) + "\"/>";
        out += label(x + 94, 145, 56, 11.5f, "#7fff00", fmtThousands(jsonNumOr(offer, "goldAfter", 0)), "left", true);
    }
    // Two buttons under each card, wide enough for "Cancelar" at 11 dp.
    out += maze::mazeButton(30, 175, 62, "Comprar", "buy", "1", st.shopBought[1], true, 20);
    out += maze::mazeButton(96, 175, 62, "Cancelar", "cancel", "1", false, true, 20);
    out += maze::mazeButton(190, 175, 62, "Comprar", "buy", "2", st.shopBought[2], true, 20);
    out += maze::mazeButton(256, 175, 62, "Cancelar", "cancel", "2", false, true, 20);
    return out;
}

// ---- the lottery window ---------------------------------------------------------

namespace {

constexpr int kLotCards = 5;

// A slot number 1..5 from a reply's "index"; 0 for anything else.
int lotSlotOf(const json& reply) {
    if (!reply.contains("index")) return 0;
    const int slot = jsonIntField(reply, "index", 0);
    return slot >= 1 && slot <= kLotCards ? slot : 0;
}

// The service sets the limit. The fallback of 4 leaves one of the five cards to be drawn.
int lotMaxDrop() { return jsonIntField(maze::shared().lotData, "maxDrop", 4); }

}  // namespace

LotPanel::LotPanel() : MazeWin(568, 284) {}

std::shared_ptr<SysPanel> LotPanel::makePanel() { return std::make_shared<LotPanel>(); }

// Prices are keyed by the position of the discard in the sequence, not by the card: with two cards
// already gone the price is cost["3"]. A missing entry counts as 0.
double LotPanel::nextDropPrice() {
    const json& cost = enigmaMember(maze::shared().lotData, "cost");
    return jsonNumOr(cost, std::to_string(maze::lotDropCount() + 1), 0);
}

// Clears the card drawn last time. Otherwise the highlight would come back and the draw button
// would stay blocked.
void LotPanel::opened() { drawSlot = 0; }

void LotPanel::action(const std::string& act, const std::string& id) {
    if (act == "draw") {
        // One draw per opening: while a drawn card is being shown, further clicks are ignored.
        if (drawSlot == 0) sendRpc("getMazeLottery", json::array({nullptr}));
        return;
    }
    if (act != "drop") return;
    // Checked before the price is looked up, since there is no next discard to pay for once the
    // limit is reached.
    if (maze::lotDropCount() >= lotMaxDrop()) {
        say("Limite de descartes alcançado.");
        return;
    }
    const int slot = slotOfId(id);
    if (slot < 1 || slot > kLotCards) return;
    ask("Descartar esta carta por " + fmtThousands(nextDropPrice()) + " ouro?",
        [this, slot] { sendRpc("mazeDrop", json::array({nullptr, json{{"index", slot}}})); });
}

void LotPanel::rpc(const std::string& method, bool ok, const json& result) {
    if (method != "mazeDrop" && method != "getMazeLottery") return;
    const json reply = maze::unwrapReply(result);
    // Failed calls, replies that are not objects and numbers outside 1 to 5 all become slot 0 and
    // end in one place. Only the successful ones among them are logged.
    const int slot = ok && reply.is_object() ? lotSlotOf(reply) : 0;
    if (slot == 0) {
        if (ok) std::fprintf(stderr, "[enigma] resposta de %s sem carta ignorada\n", method.c_str());
        return;
    }
    maze::SharedState& st = maze::shared();
    if (method == "mazeDrop") {
        if (!st.lotData.is_object()) st.lotData = json::object();
        // Creates the member as null if it is missing; the next line turns that into an object.
        // The slot number becomes the key that lotDropCount() counts and body() looks up.
        json& drop = st.lotData["drop"];
        if (!drop.is_object()) drop = json::object();
        drop[std::to_string(slot)] = 1;
        ++st.gen;
        return;
    }
    // The drawn card is known to this window alone, so dirty is set instead of raising gen. The
    // start time lets render() close the window later.
    drawSlot = slot;
    drawStart = game ? game->gameTime : 0;
    if (game) game->scheduleInventoryReload(0.3);
    dirty = true;
}

// Keeps the drawn card visible until the game clock is 1.5 past the draw, then closes the window.
// The check has to sit here because render() runs without a click or a reply; the normal redraw
// follows.
void LotPanel::render() {
    if (drawSlot > 0 && game && game->gameTime > drawStart + 1.5) {
        drawSlot = 0;
        open = false;
    }
    MazeWin::render();
}

std::string LotPanel::body() {
    const json& lot = maze::shared().lotData;
    const json& items = enigmaMember(lot, "items");
    const json& drop = enigmaMember(lot, "drop");
    const int dropped = maze::lotDropCount();
    const bool limit = dropped >= lotMaxDrop();
    const std::string back = escRml(iconPath("3130090000061"));
    std::string out;
    for (int i = 1; i <= kLotCards; ++i) {
        // Slots are 105 apart: slot 3 has x 225, and its card picture starts at 245.
        const float x = 15 + 105.0f * static_cast<float>(i - 1);
        const std::string key = std::to_string(i);
        const json& card = enigmaMember(items, key.c_str());
        const bool discarded = drop.is_object() && drop.contains(key);
        out += "<img src=\"" + back + "\" style=\"" + plainBoxStyle(x + 20, 67, 83, 120) + (discarded ? " opacity:0.35;" : "") +
               "\"/>";
        // The frame is 2 larger than the card on each side, 87 by 124 around 83 by 120.
        if (i == drawSlot)
            out += "<div style=\"" + plainBoxStyle(x + 18, 65, 87, 124) + " border: 2dp #ffe27a; border-radius:6dp;\"></div>";
        // The discard button starts out disabled. It is released only for a card that is present
        // and not yet discarded, and only below the limit and before a draw.
        bool off = true;
        if (!discarded && card.is_object() && !card.empty()) {
            const std::string icon = jsonStr(card, "icon");
            out += "<div class=\"slot\" style=\"" + plainBoxStyle(x + 43.5f, 102, 36, 36) + "\">";
            if (!icon.empty())
                out += "<img src=\"" + escRml(iconImagePath(icon)) +
                       "\" style=\"left:0; top:0; width:36dp; height:36dp;\"/>";
            const double n = jsonNumOr(card, "n", 0);
            if (n > 1) out += "<div class=\"qt\">" + fmtThousands(n) + "</div>";
            out += "</div>";
            // 11 dp on up to three lines: the smallest size a player reads.
            out += "<div class=\"tx wrap c\" style=\"" + plainBoxStyle(x + 20, 142, 83, 40) + " font-size:11dp; line-height:13dp;\">" +
                   escRml(jsonStr(card, "name")) + "</div>";
            off = limit || drawSlot > 0;
        }
        out += maze::mazeButton(x + 29.5f, 192, 64, "Descartar", "drop", key, off, true, 20);
    }
    out += textDiv(154, 220, 260, 16, 11.5f, "#ffffff",
                   limit ? std::string("Limite de descartes alcançado")
                         : "Descartar custa " + fmtThousands(nextDropPrice()) + " ouro",
                   "center", false, 1.0f, false, "");
    out += maze::mazeButton(259, 242, 70, "Sortear", "draw", "", drawSlot > 0, true, 20);
    return out;
}

// ---- the rule and event windows -------------------------------------------------

namespace {

// Links an event type to its icon. The type is used as an index into kEvtTexts without a range
// check, so it must stay within 0 to 14.
struct EvtCell {
    int type;
    const char* icon;
};

// The order here is the order on screen, left to right and then down, independent of the type
// numbers. Each type from 1 to 14 appears once.
const EvtCell kEvtCells[14] = {
    {7, "3060100001196"},  {2, "3060100001193"},  {5, "3060100001189"},  {8, "3060100001192"},
    {6, "3060100001191"},  {10, "3060100001194"}, {4, "3060100001195"},  {9, "3060100001197"},
    {3, "3060100001190"},  {1, "3060100001198"},  {11, "3060100001199"}, {13, "3060100001200"},
    {12, "3060100001187"}, {14, "3060100001188"},
};

// Short versions of the texts in kDiscEvents, with the same type as index. The two tables have to
// agree: type 10 is the quiz in both.
const DiscEvent kEvtTexts[15] = {
    {"", ""},
    {"Cubo do coração", "Depois de ativado, leva você para uma casa a 1-2 de distância."},
    {"Quarto dos sonhos", "Depois de ativado, leva você para qualquer casa, menos o Início e o Fim."},
    {"Menos ação", "Depois de ativado, tira de 1 a 3 pontos de ação."},
    {"Mais ação", "Depois de ativado, dá de 1 a 3 pontos de ação."},
    {"Água da vida", "Depois de ativado, recupera a vida do personagem e do mascote."},
    {"Armadilha mortal", "Depois de ativado, tira parte da vida do personagem e do mascote."},
    {"Deusa da sorte", "Depois de ativado, aumenta ao acaso vida, ataque, defesa ou velocidade."},
    {"Boutique", "Depois de ativado, dá a chance de comprar itens com desconto."},
    {"Cofre aberto", "Depois de ativado, dá a chance de tirar um tesouro."},
    {"Quiz", "Responda perguntas: quanto mais acertos, maior a recompensa."},
    {"Problemático", "Monstro fácil. Derrota: vida em 20% e a recompensa final diminui."},
    {"Elite", "Time de elite. Derrota: vida em 20% e a recompensa final diminui."},
    {"Selva", "Ataque da selva. Derrota: vida em 20% e a recompensa final diminui."},
    {"BOSS", "Desafio do chefe. Derrota: vida em 20% e a recompensa final diminui."},
};

// Rows of the event list, taller than the icon so that the name and three
// lines of its effect read at 11 dp beside it.
constexpr float kEvtRowPitch = 62;

}  // namespace

RulePanel::RulePanel() : MazeWin(478, 424) {}

std::shared_ptr<SysPanel> RulePanel::makePanel() { return std::make_shared<RulePanel>(); }

void RulePanel::action(const std::string& act, const std::string& id) {
    (void)id;
    if (act == "close") open = false;
}

std::string RulePanel::body() {
    // The number of actions comes from the chest data, with 25 as the fallback. If the data
    // arrives while the window is open, the new gen redraws the text.
    const std::string actions = fmtThousands(jsonNumOr(maze::shared().chestData, "actions", 25));
    const std::string rules =
        "Regras do Arranjo louco:\n"
        "1. Chegando ao cofre do Fim, você ganha a recompensa. A cada casa você escolhe livremente uma das 4 direções "
        "(veja o mapa pequeno); as casas por onde você passou ficam azuis.\n"
        "2. Cada casa nova tem um evento: complete o evento antes de seguir, ganhando recompensas extras (você também "
        "pode Ignorar o evento com um salto, mas aí não ganha a recompensa dele).\n"
        "3. Cada passo gasta 1 ação. Cada pessoa tem " + actions +
        " ações; eventos aleatórios dão ou tiram ações. Com 0 ações antes do Fim, a tentativa falha e não há "
        "recompensa final.\n"
        "4. Monstros do Arranjo louco: problemático < esquadrão de elite < ataque da selva < Desafio BOSS. Quanto mais "
        "difícil, maior a recompensa. Perder não mata, mas a vida do personagem e do mascote fica em 20% e a "
        "recompensa final perde 20% (3 recuperações de vida grátis).\n"
        "5. No Arranjo louco não dá para abrir a mochila nem recuperar a vida fora da batalha.";
    std::string out = "<div class=\"cb\" style=\"" + plainBoxStyle(24, 67, 430, 325) + "\"></div>";
    out += "<div class=\"tx wrap\" style=\"" + plainBoxStyle(34, 77, 410, 305) + " font-size:12dp; line-height:16.5dp;\">" +
           nlToHtmlBr(rules) + "</div>";
    out += closeButton();
    return out;
}

// The height follows from the rows: 14 events in two columns make 7 rows, so 40 + 62 * 7 + 26 =
// 500. More events need a larger factor.
EvtPanel::EvtPanel() : MazeWin(608, 40 + kEvtRowPitch * 7 + 26) {}

std::shared_ptr<SysPanel> EvtPanel::makePanel() { return std::make_shared<EvtPanel>(); }

void EvtPanel::action(const std::string& act, const std::string& id) {
    (void)id;
    if (act == "close") open = false;
}

std::string EvtPanel::body() {
    std::string out;
    for (int p = 0; p < 14; ++p) {
        const float u = p % 2 == 0 ? 15 : 290;
        // Two entries share a row, so p is halved: entry 5 is in row 2, at 40 + 124 = 164.
        const float v = 40 + kEvtRowPitch * static_cast<float>(p / 2);
        const EvtCell& cell = kEvtCells[p];
        const DiscEvent& text = kEvtTexts[cell.type];
        // 4 less than the row pitch, which leaves a narrow gap between one card and the next below
        // it.
        out += "<div class=\"cb\" style=\"" + plainBoxStyle(u + 14, v + 12, 275, kEvtRowPitch - 4) + "\"></div>";
        out += "<img src=\"" + escRml(iconPath(cell.icon)) + "\" style=\"" + plainBoxStyle(u + 26, v + 26, 45, 30) + "\"/>";
        // Types from 11 up are the four monster fights and get a reddish name.
        out += textDiv(u + 86, v + 15, 200, 15, 11, cell.type >= 11 ? "#ff9d8f" : "#ffffff", text.name, "left", true,
                       1.0f, false, "");
        out += "<div class=\"tx wrap\" style=\"" + plainBoxStyle(u + 86, v + 30, 200, 39) + " font-size:11dp; line-height:13dp;\">" +
               escRml(text.effect) + "</div>";
    }
    out += closeButton();
    return out;
}

}  // namespace qz
