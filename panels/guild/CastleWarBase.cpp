// The castle war panels' common base: the handler that stores the war
// documents for all of them, the shared scale, help and actions, and the
// lookups and builders the views read an area's state with.
#include "panels/guild/CastleWar.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/ui/Ui.h"
#include "game/Game.h"
#include "rml/Rml.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "panels/guild/CastleViews.h"
#include "panels/guild/CastleWarState.h"
#include "panels/guild/CastleWorld.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Grade 0 (no castle) first, then the five grades.
struct CastleGradeRow {
    // The text fields point at string literals, so the pointers the grade lookups return stay
    // valid for the whole run.
    const char* name;
    const char* colour;
    const char* picture;
    float iconSize;
};
// The row index is the grade itself, so the order of the rows matters, and a new grade also needs
// the limit of 5 raised in gradeRow and castleGrade.
constexpr CastleGradeRow kCastleGrades[6] = {
    {"", "#ffffff", "4130220000303", 120},
    {"Castelo Branco", "#ffffff", "4130220000304", 50},
    {"Castelo Verde", "#00ff00", "4130220000305", 55},
    {"Castelo Azul", "#0080ff", "4130220000306", 62},
    {"Castelo Roxo", "#8080ff", "4130220000307", 78},
    {"Castelo Laranja", "#ff8040", "4130220000308", 78},
};

// Clamping keeps any int inside the table: -3 reads row 0 and 9 reads row 5.
const CastleGradeRow& gradeRow(int grade) { return kCastleGrades[std::clamp(grade, 0, 5)]; }

// The limits sit just under 2^63 (about 9.223e18), because casting a double outside the target's
// range is undefined. NaN has to go first: it fails both comparisons and would reach the cast.
std::int64_t clampedInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return static_cast<std::int64_t>(v);
}

float numberOrZero(const json& v) { return jsonAsFloat(v, 0.0f); }

// With a start position of 0, rfind can match only at the front, so a long text is not searched
// through.
bool beginsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// ---- tables and builders ----

int castleInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int literal.
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

int castleActionId(const std::string& id) {
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(id.c_str(), &end, 10);
    // An unmoved end pointer means no digits were read: "abc" gives 0, while "12abc" gives 12.
    if (end == id.c_str()) return 0;
    // Goes through castleInt to hold the int range, so "99999999999" becomes 2147483647. The
    // double is exact for every value that fits an int.
    return castleInt(static_cast<double>(v));
}

const char* castleGradeName(int grade) { return gradeRow(grade).name; }
const char* castleGradeColour(int grade) { return gradeRow(grade).colour; }
const char* castlePictureCode(int grade) { return gradeRow(grade).picture; }
float castleIconSize(int grade) { return gradeRow(grade).iconSize; }

// The text is escaped here but act is inserted as it stands, so act must hold no quotes or markup.
std::string linkButton(float x, float y, float w, const std::string& text, const std::string& act) {
    return "<button class=\"link hit\" data-act=\"" + act + "\" style=\"" + boxStyle(x, y, w, 18, 1.0f) +
           "\"><span>" + escRml(text) + "</span></button>";
}

const std::string& castleHelpText() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::string text =
        "1. A Expedição começa na sexta-feira às 12:00 e termina no sábado às 23:59.\n"
        "2. A disputa é entre o Time 1 e o Time 2, sorteados a cada rodada e equilibrados pela força. Quem junta 60 "
        "castelos primeiro leva a área.\n"
        "3. Num castelo desocupado a luta é contra os monstros do castelo; num ocupado, contra o guardião de quem o "
        "ocupa. Pode ir em equipe do mesmo time.\n"
        "4. São 20 ataques a castelos desocupados e 25 a ocupados por dia, sem acumular, com 10 minutos de espera.\n"
        "5. Cada time entra por uma borda do mapa geral. Domine uma área (60 castelos) para poder atacar as vizinhas "
        "e avance até o Inferno, o vulcão no centro.\n"
        "6. Quanto mais perto do vulcão, melhor a pedra de talento: nas áreas brancas da borda saem pedras de nível 1 "
        "e no Inferno até nível 5, com chance menor. A cor da pedra segue a cor do castelo.\n"
        "7. Prêmios: Pontos Espirituais e pedras de talento nos castelos desocupados, tempo de posse, pontos de "
        "batalha (vitória 3, derrota 1, mínimo 90) e primeira ocupação. Os prêmios acumulados são recebidos depois "
        "que a rodada termina.";
    return text;
}

float castleScaleFor(float w, float h) {
    // The smaller ratio wins so that both sides fit: an 800 x 480 window gives min(0.81, 0.76) =
    // 0.76.
    const float s = std::min((w - 24.0f) / kCastleRefWidth, (h - 24.0f) / kCastleRefHeight);
    // The lower bound outranks the fit: a 400 x 300 window would need about 0.39 but gets 0.5,
    // making the reference 477.5 dp wide. A 1920 x 1080 window stops at 1.2.
    return std::clamp(s, 0.5f, 1.2f);
}

// ---- lookups ----

bool castleStateReady(const json& single) { return single.is_object() && single.contains("castles"); }

int castleCount(const json& single) {
    if (!castleStateReady(single) || !single["castles"].is_array()) return 0;
    // The cap keeps the cast within int. It also bounds the castle numbers the other lookups
    // accept.
    return static_cast<int>(std::min<std::size_t>(single["castles"].size(), 100000));
}

int castleGrade(const json& single, int n) {
    // Castles are numbered from 1, so castle 1 is entry 0. The count is 0 unless "castles" is an
    // array, which makes this check the guard for the indexing below.
    if (n <= 0 || n > castleCount(single)) return 0;
    const json& entry = single["castles"][static_cast<std::size_t>(n - 1)];
    if (!entry.is_array() || entry.size() < 3 || !entry[2].is_number()) return 0;
    // The third item of an entry is the grade: 3.7 truncates to 3, and 8 is held to 5.
    return std::clamp(castleInt(jsonAsDouble(entry[2])), 0, 5);
}

std::string castleName(const json& single, int n) {
    // Castle 12 of grade 2 reads "Castelo Verde-12". Grade 0 has an empty name, so an unknown
    // castle 7 reads "-7".
    return std::string(castleGradeName(castleGrade(single, n))) + "-" + std::to_string(n);
}

// The details are keyed by the castle number as text, unlike the array of castles. The result
// points into the given document, so it must not be kept past a reply that replaces singleState.
const json* castleDetail(const json& single, int n) {
    if (!single.is_object()) return nullptr;
    auto m = single.find("mData");
    if (m == single.end() || !m->is_object()) return nullptr;
    auto it = m->find(std::to_string(n));
    return it == m->end() ? nullptr : &*it;
}

std::pair<float, float> castlePosition(const json& single, int n) {
    if (n <= 0 || n > castleCount(single)) return {0.0f, 0.0f};
    const json& entry = single["castles"][static_cast<std::size_t>(n - 1)];
    if (!entry.is_array()) return {0.0f, 0.0f};
    // Each coordinate falls back on its own: an entry holding only [40] gives (40, 0).
    return {entry.size() > 0 ? numberOrZero(entry[0]) : 0.0f, entry.size() > 1 ? numberOrZero(entry[1]) : 0.0f};
}

// The id becomes a whole number before the lookup, so 2.0 searches for "2". With no such name, or
// one that is not a string, the answer is "Time 2".
std::string castleTeamName(const json& single, double id) {
    const std::string key = std::to_string(clampedInt64(id));
    if (single.is_object()) {
        auto names = single.find("names");
        if (names != single.end() && names->is_object()) {
            auto it = names->find(key);
            if (it != names->end() && it->is_string()) return jsonAsString(*it);
        }
    }
    return "Time " + key;
}

// Returns the first item of boss.data, or null when any level is missing, of the wrong type or
// empty. The pointer lives only as long as the given document.
const json* castleBossEntry(const json& single) {
    if (!single.is_object()) return nullptr;
    auto boss = single.find("boss");
    if (boss == single.end() || !boss->is_object()) return nullptr;
    auto data = boss->find("data");
    if (data == boss->end() || !data->is_array() || data->empty()) return nullptr;
    return &(*data)[0];
}

// ---- the base panel ----

CastleBase::~CastleBase() = default;

CastleWarState& CastleBase::war() { return *game->castleWarState; }

namespace {

// Every castle war key but the world view's.
constexpr const char* kCoveringCastleKeys[] = {"castle-war",      "castle-war-area", "castle-war-fight",
                                               "castle-war-boss", "castle-war-rank", "castle-war-news",
                                               "castle-war-award"};

}  // namespace

std::vector<SysPanel*> CastleBase::openCastlePanels() {
    std::vector<SysPanel*> out;
    if (!game) return out;
    // The result follows the order of the key table, not the stacking order on screen, and
    // includes the calling panel when it is open itself.
    for (const char* key : kCoveringCastleKeys) {
        // Uses find because indexing a map with an absent key would insert an empty entry.
        const auto it = game->sysPanels.find(key);
        SysPanel* p = it == game->sysPanels.end() ? nullptr : it->second.get();
        if (p && p->open && p->document) out.push_back(p);
    }
    return out;
}

void CastleBase::raiseOnTop() {
    // The request is recorded before the attempt, so a document that is still hidden keeps it for
    // a later frame.
    raisePending = true;
    raiseWhenShown();
}

void CastleBase::raiseWhenShown() {
    if (!raisePending || !document || !game || !game->ui || !document->IsVisible()) return;
    // Cleared so that one request raises once. Otherwise each rendered frame would pull the panel
    // back over windows opened since.
    raisePending = false;
    game->ui->raiseDocument(document);
}

void CastleBase::rpc(const std::string& method, bool ok, const json& result) {
    // A failed reply ends here: the stored documents stay as they were and afterRpc is not called.
    if (!ok || !game) return;
    CastleWarState& s = war();
    const json r = unwrapResultCopy(result);
    auto holds = [&](const char* key) { return r.is_object() && r.contains(key); };
    if (method == "getCrossContentionSingleState" || method == "crossContentionGiveUp") {
        // A reply without the expected key leaves the earlier document and the revision alone,
        // though afterRpc still runs. The branches for counters, ranking and awards work the same
        // way.
        if (holds("castles")) {
            s.singleState = r;
            // The area named by the reply becomes the current one, which requestSingleState sends
            // back on the next refresh. A reply without "mid" sets it to 0.
            s.currentMid = castleInt(jsonNumOr(r, "mid", 0));
            ++s.revision;
        }
    } else if (method == "getCrossContentionFlag" || method == "minusMoneyForCrossContention") {
        if (holds("PVE")) {
            s.flagState = r;
            // The counters are stored with the game clock of their arrival, since
            // nextAttackSeconds needs that moment to work out the remaining wait.
            s.flagTime = game->gameTime;
            ++s.revision;
        }
    } else if (method == "getCrossContentionTotalState") {
        if (holds("rank")) {
            s.totalState = r;
            // The ranking reply may carry fresh attack counters too. Without them the earlier
            // counters and their time stay together, and either way the revision rises once.
            if (r.contains("flag")) {
                s.flagState = r["flag"];
                s.flagTime = game->gameTime;
            }
            ++s.revision;
        }
    } else if (method.size() >= 19 && beginsWith(method, "crossContentionShow")) {
        if (holds("data")) {
            s.awardData = r["data"];
            // The mode comes from the method that was answered, not from the button last pressed,
            // so it matches the data stored beside it. Any other method with this prefix counts as
            // "FirstOccupy".
            s.awardMode = method == "crossContentionShowScoreAward"  ? "Score"
                          : method == "crossContentionShowTimeAward" ? "Time"
                                                                     : "FirstOccupy";
            ++s.revision;
            // Opened after the data and mode are stored, so the panel finds them in place when it
            // opens.
            game->openSysPanel("castle-war-award");
        }
    } else if (method == "crossContentionLookBattleInfo") {
        // The list itself, before the unwrapping that turns a list of one
        // object into that object (which would lose a lone news line).
        const json& list = result.is_object() && result.contains("_result") ? result["_result"] : result;
        // Takes the raw list if it is an array, then the unwrapped reply if that is one, and
        // otherwise an empty list. A reply of {"_result": [one object]} therefore stays a list of
        // one, and the news panel opens even when there is nothing to show.
        s.newsList = list.is_array() ? list : r.is_array() ? r : json::array();
        ++s.revision;
        game->openSysPanel("castle-war-news");
    }
    afterRpc(method, result);
}

void CastleBase::event(const std::string& name, const json& payload) {
    (void)payload;
    // Only the flag changes, and that is enough for openCastlePanels to leave the panel out.
    if (name == "onBattleStart") open = false;
}

// Every window of the war takes the map's scale; its enlarging stops short
// of the HUD's side column as the map would.
float CastleBase::panelScale() {
    return hudColumnHeldScale(*this, castleScaleFor(screenWidthDp(), screenHeightDp()), kCastleRefWidth,
                              kCastleRefHeight);
}

void CastleBase::requestSingleState() {
    // The game is tested first because war() dereferences it. Without a game the area sent is 0.
    sendRpc("getCrossContentionSingleState", json::array({nullptr, game ? war().currentMid : 0}));
}

void CastleBase::requestTotalState() { sendRpc("getCrossContentionTotalState", json::array({nullptr})); }

bool CastleBase::sharedAction(const std::string& act, int n) {
    if (act == "how") {
        howTo();
    } else if (act == "award") {
        // 0 asks for the score awards, 1 for the time awards and any other number for the first
        // occupation. No panel is opened here: rpc opens the award list once the data has come.
        const char* method = n == 0   ? "crossContentionShowScoreAward"
                             : n == 1 ? "crossContentionShowTimeAward"
                                      : "crossContentionShowFirstOccupyAward";
        sendRpc(method, json::array({nullptr}));
    } else if (act == "news") {
        sendRpc("crossContentionLookBattleInfo", json::array({nullptr}));
    } else if (act == "rank") {
        requestTotalState();
        // Unlike the awards and news, the ranking opens at once and can show the previous totals
        // until the reply raises the revision.
        if (game) game->openSysPanel("castle-war-rank");
    } else {
        // Tells the caller that the action is not a shared one and is still unhandled.
        return false;
    }
    return true;
}

void CastleBase::howTo() {
    confirmBox("Como jogar", castleHelpText(), "OK", [](bool) {}, false, "Fechar");
}

std::string CastleBase::frameMarkup(const char* image) {
    char close[64];
    // A list 625 wide puts its button at "left:595.00dp;", against the right edge of the frame.
    std::snprintf(close, sizeof close, "left:%.2fdp; top:0dp;", static_cast<double>(width() - 30.0f));
    return std::string("<img class=\"bg\" src=\"web/") + image + "\"/><button class=\"xbtn hit\" data-act=\"close\" style=\"" +
           close + "\"></button>";
}

// Each factory makes a new panel on every call, so whatever must outlive a panel belongs in the
// shared state. The keys have to match those used by openSysPanel and by the table in
// openCastlePanels. A panel missing from that table is not reported as open.
void registerCastleWarPanels(PanelRegistry& registry) {
    registry["castle-war"] = [] { return std::make_shared<CastleMap>(); };
    registry["castle-war-world"] = [] { return std::make_shared<CastleWorld>(); };
    registry["castle-war-area"] = [] { return std::make_shared<CastleArea>(); };
    registry["castle-war-fight"] = [] { return std::make_shared<CastleFight>(); };
    registry["castle-war-boss"] = [] { return std::make_shared<CastleBoss>(); };
    registry["castle-war-rank"] = [] { return std::make_shared<CastleRank>(); };
    registry["castle-war-news"] = [] { return std::make_shared<CastleNews>(); };
    registry["castle-war-award"] = [] { return std::make_shared<CastleAward>(); };
}

}  // namespace qz
