// The harvest festival panel: its protocol, its moves and its view.
#include "panels/farm/Festival.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

// Draws the festival panel from one JSON document that the service owns and turns the player's
// clicks into acts sent back to it. Answers reach rpc and pushes reach event; both end in apply,
// which replaces data and sets dirty. The next render then rebuilds the markup through buildView
// and puts it in the "dyn" element. Buttons carry an act and an id as text, which action receives
// and either handles locally or passes to send. The toast runs apart from this, on its own end
// time, so it can appear and vanish without a rebuild.
QZ_PANEL_FILE(Festival)

namespace qz {

using json = nlohmann::json;

namespace {

const PanelRegistrar kFestivalRegistrar("festival", [] { return std::make_shared<Festival>(); });

constexpr double kRefreshSeconds = 30.0;
constexpr double kFestivalToastSeconds = 6.0;
// The smallest text of the view; the panel grows until it reads.
constexpr float kFestivalSmallestDp = 9.5f;
// Also stands in for a reward item whose icon code gives no picture.
constexpr const char* kIcon = "img/eventos/icon-festival.png";
constexpr const char* kSeedIcon = "img/eventos/icon-semente.png";

// Reads a number that can be formatted and drawn whatever the service sent: a missing key or a
// non-finite value gives 0, and the rest is held within 1e15 either way. Whole numbers of that
// size are still exact in a double.
double festivalNum(const json& object, const char* key) {
    const double v = jsonNumOr(object, key, 0.0);
    return std::isfinite(v) ? std::clamp(v, -1e15, 1e15) : 0.0;
}

// Returns a reference, so callers can loop over it without a copy. It points into the object
// passed in, or at a shared empty array when the key is missing or holds something else, so it
// must not be kept after data is replaced.
const json& festivalArrayAt(const json& object, const char* key) {
    static const json empty = json::array();
    if (!object.is_object()) return empty;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

// Raises a font size below the floor to 9.5, so a caller asking for 8 gets 9.5. Text measured
// beforehand has to be measured at the raised size.
std::string festivalText(float x, float y, float w, float h, float fs, const char* colour, const std::string& t,
                 const char* align = "left", bool bold = false, bool wrap = false, const char* extra = "") {
    return textDiv(x, y, w, h, std::max(fs, kFestivalSmallestDp), colour, t, align, bold, 1.0f, wrap, extra);
}

// A labelled button; a grey one still sends its act (the service decides).
std::string festivalButton(float x, float y, float w, float h, const std::string& cls, const std::string& label,
                   const std::string& act, const std::string& id, float fs) {
    std::string out = labelButton(x, y, w, h, cls, label, act, id, std::max(fs, kFestivalSmallestDp));
    // The hit area is laid over the same box with the same act and id, so "off" changes the look
    // of the button and not what a click sends.
    if (cls == "off") out += hitButtonAt(act, id, x, y, w, h);
    return out;
}

// Here extra is joined straight onto the style attribute, so it must hold complete declarations,
// each ended by a semicolon.
std::string plainCard(float x, float y, float w, float h, const char* cls, const std::string& extra = "") {
    return std::string("<div class=\"card") + (*cls ? std::string(" ") + cls : std::string()) + "\" style=\"" +
           plainBoxStyle(x, y, w, h) + extra + "\"></div>";
}

// An amount of Prata: "1.5k", "2kk", "999".
std::string prataShort(double v) {
    if (v >= 1000000.0) return fmtNumber(v / 1000000.0) + "kk";
    if (v >= 1000.0) return fmtNumber(v / 1000.0) + "k";
    return fmtNumber(v);
}

// A neighbour id as the service may write it (a number or its text).
std::string idText(const json& v) {
    if (v.is_number()) return fmtNumber(jsonAsDouble(v));
    if (v.is_string()) return jsonAsString(v);
    return {};
}

// An item icon: a plain code (letters, digits, "-", "_") makes a picture.
std::string itemIcon(const std::string& code) {
    // The code becomes part of an image path inside the markup, so a slash, dot, quote or space
    // rejects it. An empty result tells rewardRow to use the festival icon.
    const bool plain = !code.empty() && code.size() <= 64 && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
    return plain ? iconImagePath(code) : std::string();
}

}  // namespace

Festival::~Festival() = default;

// Both the toast and the refresh are timed on game time; without a game it stands at 0.
double Festival::clock() const { return game ? game->gameTime : 0.0; }

// Uses the same constant as the font floor in festivalText. The two belong together: lowering the
// floor alone would leave text smaller than the scale was chosen for.
float Festival::panelScale() {
    return readablePanelScale(*this, kFestivalSmallestDp);
}

// Wraps the act object in an array, as the single argument of the call.
void Festival::send(json args) { sendRpc("festivalColheita", json::array({std::move(args)})); }

// Setting lastFetch along with the request keeps the first render from asking a second time.
// Setting dirty draws at once, either the loading text or the document kept from before.
void Festival::opened() {
    send({{"act", "info"}});
    lastFetch = clock();
    dirty = true;
}

// The id is text made by buildView: the point threshold for "claim", the neighbour's number for
// "water", unused for the others. An act not listed here does nothing.
void Festival::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "deliver" || act == "chest") {
        send({{"act", act}});
    } else if (act == "claim") {
        send({{"act", "claim"}, {"m", std::atoi(id.c_str())}});
    } else if (act == "water") {
        // Neighbour ids are parsed as 64-bit, since they may not fit an int. Text that is no
        // number gives 0.
        send({{"act", "water"}, {"cid", static_cast<std::int64_t>(std::strtoll(id.c_str(), nullptr, 10))}});
    } else if (act == "roca") {
        if (!game || !game->openSysPanel("fazenda")) return;
        // The farm panel is looked up after it has opened, and a null entry is passed over. It
        // then gets the same act that choosing the golden seed would send, and dirty makes it
        // redraw with that choice.
        auto it = game->sysPanels.find("fazenda");
        if (it != game->sysPanels.end() && it->second) {
            it->second->action("seed", "dourada");
            it->second->dirty = true;
        }
    }
}

// A failed call changes only what the player is told; data and the drawn view stay as they were.
void Festival::rpc(const std::string& method, bool ok, const json& result) {
    if (method != "festivalColheita") return;
    if (ok)
        apply(result, true);
    else
        say("O Festival da Colheita não respondeu. Tente de novo.");
}

void Festival::event(const std::string& name, const json& payload) {
    if (name != "onFestivalColheita") return;
    // An array payload is read from its last element. Passing false keeps a push from raising a
    // toast or a sound, even if its document has a "msg".
    apply(payload.is_array() && !payload.empty() ? payload.back() : payload, false);
}

void Festival::apply(const json& result, bool fromAct) {
    const json& r = unwrapResult(result);
    // Only the presence of "active" is tested, not its value. A document with "active" false is
    // therefore accepted and brings up the notice that no festival is running, while one without
    // the key leaves the last good view in place.
    if (!r.is_object() || !r.contains("active")) {
        SDL_Log("[festival] documento sem \"active\" ignorado");
        return;
    }
    data = r;
    const std::string msg = jsonStr(r, "msg");
    // The periodic "info" request comes back through rpc too, so a message in its answer is shown
    // like that of a move.
    if (fromAct && !msg.empty()) {
        toastText = msg;
        toastUntil = clock() + kFestivalToastSeconds;
        say(msg);
        // A missing "ok" counts as success. A refusal still shows its message but plays no sound.
        const bool refused = !jsonBool(r, "ok", true);
        if (!refused && game) game->playSfx("coleta_fim.wav", 0.8f);
    }
    dirty = true;
}

void Festival::render() {
    // The time is stored before the answer arrives, so a lost request is repeated after another 30
    // s and not on every frame. Opened at 100, the panel asks again on the first frame past 130.
    if (clock() - lastFetch > kRefreshSeconds) {
        lastFetch = clock();
        send({{"act", "info"}});
    }
    if (document) {
        if (Rml::Element* toast = document->GetElementById("toast")) {
            // Checked on every frame, since the toast ends by time and nothing sets dirty when it
            // does.
            const bool shown = toastUntil > clock() && !toastText.empty();
            setPropertyById(document, "toast", "display", shown ? "block" : "none");
            const std::string inner = escRml(toastText);
            // The inner markup is replaced only when it differs, which spares a parse on each
            // frame.
            if (shown && toast->GetInnerRML() != inner) toast->SetInnerRML(inner);
        }
    }
    // Rebuilding replaces the whole view, so it is done only after a change and not per frame.
    if (dirty) {
        dirty = false;
        setRmlById(document, "dyn", buildView());
    }
}

// The bonus is a percentage: 10 points a fruit, 3 fruits and a bonus of 25 give 10 * 3 * 1.25 =
// 37.5, rounded to 38. A result that is not finite gives 0.
double Festival::deliverPoints(double perFruit, double fruits, double petBonus) {
    const double v = perFruit * fruits * (petBonus / 100.0 + 1.0);
    return std::isfinite(v) ? std::round(v) : 0.0;
}

// Builds one line of text such as "500 Prata, Milho x3". Prata of zero or less is left out, and
// the comma before an item is added only when something precedes it.
std::string Festival::rewardText(const json& reward) {
    std::string out;
    const double prata = festivalNum(reward, "prata");
    if (prata > 0) out = fmtThousands(prata) + " Prata";
    for (const json& item : festivalArrayAt(reward, "items")) {
        if (!out.empty()) out += ", ";
        out += jsonStr(item, "name") + " x" + fmtNumber(festivalNum(item, "n"));
    }
    const std::string title = jsonStr(reward, "title");
    if (!title.empty()) out += ", título " + title;
    return out;
}

// Draws the reward as a row of square icons, Prata first, each followed by a gap of 4. At size 30
// starting from x 298 they stand at 298, 332, 366 and so on. The row does not wrap, and five icons
// fit the chest card.
std::string Festival::rewardRow(const json& reward, float x, float y, float s) const {
    std::string out;
    const double prata = festivalNum(reward, "prata");
    if (prata > 0) {
        out += imgBox("img/cur-silver.png", x, y, s, s);
        // The label box starts 6 left of the icon and ends at its right edge, so a right-aligned
        // amount sits in the lower corner and longer ones grow leftwards. The outline keeps white
        // text legible over the picture.
        out += festivalText(x - 6, y + s - 12, s + 6, 12, 8, "#ffffff", prataShort(prata), "right", true, false,
                    " font-effect: outline(1dp #000000);");
        x += s + 4;
    }
    for (const json& item : festivalArrayAt(reward, "items")) {
        out += boxDiv(x - 1, y - 1, s + 2, s + 2, "ico");
        const std::string icon = itemIcon(jsonStr(item, "icon"));
        out += imgBox(icon.empty() ? kIcon : icon, x, y, s, s);
        out += festivalText(x - 6, y + s - 12, s + 6, 12, 8, "#ffffff", "x" + fmtNumber(festivalNum(item, "n")), "right", true, false,
                    " font-effect: outline(1dp #000000);");
        x += s + 4;
    }
    return out;
}

// Composes the view as absolutely placed boxes in the panel's 760 by 480 space. It reads data and
// changes nothing, so it can run at any time, even before the first answer.
std::string Festival::buildView() const {
    // Added before the early return below, so the panel can be closed in every state.
    std::string v = hitButtonAt("close", "", 722, 2, 34, 30);
    // Empty data means no answer has come yet and shows the loading text; a document with "active"
    // unset shows the notice instead.
    if (!jsonIsSet(data, "active")) {
        v += plainCard(180, 150, 400, 150, "");
        v += festivalText(190, 175, 380, 26, 18, "#ffe27a", "Festival da Colheita", "center", true);
        v += festivalText(200, 210, 360, 70, 12, "#f6eccc",
                  data.empty() ? "Carregando..."
                               : "O festival não está acontecendo agora. Quando começar, o aviso sai no canal Evento!",
                  "center", false, true);
        return v;
    }
    const double pontos = festivalNum(data, "pontos"), pos = festivalNum(data, "pos"), fruits = festivalNum(data, "fruits");
    const double perFruit = festivalNum(data, "perFruit"), petBonus = festivalNum(data, "petBonus");
    // Left column: points, goods, deliver and plant.
    v += plainCard(24, 56, 246, 176, "");
    v += imgBox(kIcon, 34, 64, 46, 46);
    v += festivalText(86, 62, 176, 14, 10, "#e8d8a0", "MEUS PONTOS", "left", true);
    v += festivalText(86, 76, 176, 30, 26, "#ffe27a", fmtThousands(pontos), "left", true);
    // A position of zero, or a missing one, means the player is not ranked.
    v += festivalText(86, 104, 176, 14, 10, "#c8ffb0", pos > 0 ? fmtNumber(pos) + "º lugar no ranking" : "Ainda fora do top 10",
              "left", true);
    v += imgBox(kIcon, 34, 122, 16, 16);
    v += festivalText(54, 122, 210, 16, 10, "#fff6dc", "Fruto Dourado no Armazém: " + fmtNumber(fruits), "left", true);
    v += imgBox(kSeedIcon, 34, 140, 16, 16);
    v += festivalText(54, 140, 210, 16, 10, "#fff6dc",
              "Sementes: " + fmtNumber(festivalNum(data, "seeds")) + "   ·   na terra: " + fmtNumber(festivalNum(data, "growing")) +
                  " (" + fmtNumber(festivalNum(data, "ready")) + " prontos)",
              "left", true);
    v += festivalText(34, 158, 230, 14, 9.5f, "#b8e8a0",
              "Mascotes: +" + fmtNumber(petBonus) + "%  ·  " + fmtNumber(perFruit) + " pts por fruto");
    // The points on the button are a preview worked out here. The act sent carries no amount, so
    // the service counts the delivery itself.
    if (fruits > 0)
        v += festivalButton(34, 196, 112, 26, "pri", "Entregar (+" + fmtThousands(deliverPoints(perFruit, fruits, petBonus)) + ")",
                    "deliver", "", 10.5f);
    else
        v += festivalButton(34, 196, 112, 26, "off", "Sem frutos", "deliver", "", 10.5f);
    v += festivalButton(152, 196, 108, 26, "grn", "Plantar na Roça", "roca", "", 10.5f);
    // Watering the neighbours.
    const double waterLeft = festivalNum(data, "waterLeft");
    v += plainCard(24, 240, 246, 172, "green");
    v += festivalText(34, 246, 226, 16, 11, "#c8ffd0",
              "Regar vizinhos  (" + fmtNumber(waterLeft) + "/" + fmtNumber(festivalNum(data, "waterDay")) + " hoje)", "left", true);
    v += festivalText(34, 262, 226, 14, 9, "#a8d8b0",
              "+" + fmtNumber(festivalNum(data, "waterPoints")) + " pontos para você e para o vizinho");
    const json& neighbours = festivalArrayAt(data, "neighbors");
    const json& watered = festivalArrayAt(data, "watered");
    int k = 0;
    for (const json& n : neighbours) {
        // Five rows fill the card: they start at 280, 305, 330, 355 and 380, and the last button
        // ends at 401, inside the card's edge at 412.
        if (k >= 5) break;
        const float y = 280.0f + 25.0f * static_cast<float>(k++);
        // The id is formatted once, and the same text serves for the comparison with the watered
        // list and as the button's id.
        const std::string cid = fmtNumber(festivalNum(n, "cid"));
        bool done = false;
        for (const json& w : watered) done = done || idText(w) == cid;
        v += festivalText(36, y + 3, 112, 16, 10.5f, "#fff6dc", ellipsizeText(jsonStr(n, "nome"), 112, 10.5f), "left", true);
        v += festivalText(150, y + 3, 40, 16, 9, "#e8d8a0", fmtNumber(festivalNum(n, "pontos")), "right");
        // A watered neighbour, or a day with no waterings left, greys the button, yet the click is
        // still sent and the service answers it.
        if (done)
            v += festivalButton(196, y, 66, 21, "off", "Regada", "water", cid, 10);
        else
            v += festivalButton(196, y, 66, 21, waterLeft <= 0 ? "off" : "sec", "Regar", "water", cid, 10);
    }
    if (neighbours.empty())
        v += festivalText(36, 300, 224, 40, 10, "#a8c8a8", "Nenhum vizinho no festival ainda.", "left", false, true);
    // Middle column: the point chests.
    v += plainCard(282, 56, 218, 356, "");
    v += festivalText(294, 62, 196, 18, 12.5f, "#ffe27a", "Baús de pontos", "left", true);
    int j = 0;
    for (const json& m : festivalArrayAt(data, "milestones")) {
        // Cards are 78 high and 84 apart, at 86, 170 and 254. The third ends at 332, just above
        // the top 10 heading at 342, so the column has room for three.
        const float y = 86.0f + 84.0f * static_cast<float>(j++);
        const double pts = festivalNum(m, "pts");
        const bool claimed = jsonIsSet(m, "claimed");
        // Reached is worked out here from the player's points; only "claimed" comes from the
        // document.
        const bool reached = pts <= pontos;
        const bool claimable = !claimed && reached;
        v += plainCard(290, y, 202, 78, "green", claimable ? " border: 2dp #ffe27a;" : "");
        v += festivalText(298, y + 4, 120, 16, 11.5f, "#fff6dc", fmtThousands(pts) + " pontos", "left", true);
        v += boxDiv(298, y + 23, 120, 8, "bar");
        // A threshold of zero or less counts as full, which avoids dividing by zero. With 250
        // points of 1000 the ratio is 0.25 and the fill is 29.5 wide out of 118; the minimum of 3
        // keeps a sliver visible at no points.
        const double ratio = pts > 0 ? std::min(1.0, std::max(0.0, pontos / pts)) : 1.0;
        v += boxDiv(299, y + 24, static_cast<float>(std::max(3.0, ratio * 118.0)), 6, reached ? "fill ok" : "fill");
        // The threshold itself is the chest's id: action sends it back as "m".
        v += festivalButton(424, y + 6, 62, 24, claimable ? "pri" : "off", claimed ? "Pego" : "Pegar", "claim", fmtNumber(pts),
                    10.5f);
        // Indexing a const JSON object with a key it lacks is undefined, hence the test first. A
        // chest without a reward passes null.
        v += rewardRow(m.is_object() && m.contains("reward") ? m["reward"] : json(), 298, y + 38, 30);
    }
    v += festivalText(294, 342, 196, 14, 10, "#e8d8a0", "PRÊMIO DO TOP 10 (no fim)", "left", true);
    const json& top = festivalArrayAt(data, "topRewards");
    // Only the first entry is shown, under the label for first place.
    if (!top.empty() && top[0].is_object() && top[0].contains("reward"))
        v += festivalText(294, 358, 196, 48, 9, "#fff2c8", "1º: " + rewardText(top[0]["reward"]), "left", false, true);
    // Right column: the ranking.
    v += plainCard(512, 56, 224, 356, "");
    v += festivalText(524, 62, 200, 18, 12.5f, "#ffe27a", "Ranking dos Fazendeiros", "left", true);
    int q = 0;
    for (const json& row : festivalArrayAt(data, "top")) {
        if (q >= 10) break;  // ten rows fill the card
        const float y = 86.0f + 31.0f * static_cast<float>(q++);
        const bool me = jsonIsSet(row, "me");
        // The position may be as large as 1e15, which an int cannot hold, so it is clamped and not
        // simply cast.
        const int place = clampToInt<int>(festivalNum(row, "pos"));
        const char* colour = place == 1 ? "#ffd84a" : place == 2 ? "#dfe6f0" : place == 3 ? "#e8a060" : "#c8b890";
        v += plainCard(518, y, 212, 27, me ? "green" : "", "border-radius:6dp;");
        v += "<div class=\"tx num\" style=\"" + plainBoxStyle(520, y + 3, 24, 20) +
             "line-height:20dp; font-size:13dp; color:" + colour + ";\">" +
             // A place no ranking has (bad data) is not printed.
             (place >= 1 && place <= 1000000 ? std::to_string(place) : std::string("—")) + "</div>";
        v += festivalText(548, y + 1, 112, 14, 10.5f, me ? "#c8ffd0" : "#fff6dc", ellipsizeText(jsonStr(row, "nome"), 112, 10.5f),
                  "left", true);
        // Measured at 9.5 although 8.5 is asked for, because festivalText draws it at 9.5.
        // Measured at 8.5, the shortened text could still overrun its 112.
        v += festivalText(548, y + 14, 112, 12, 8.5f, "#c8b890", ellipsizeText(jsonStr(row, "extra"), 112, kFestivalSmallestDp));
        v += festivalText(660, y + 5, 64, 16, 11, "#ffe27a", fmtThousands(festivalNum(row, "pontos")), "right", true);
    }
    // Tests the rows drawn, so a missing "top" and an empty one both show the invitation.
    if (q == 0) v += festivalText(524, 100, 200, 40, 10, "#c8b890", "Ninguém pontuou ainda. Seja o primeiro!", "left", false, true);
    // The daily chest and the footer.
    if (jsonIsSet(data, "chest"))
        v += festivalButton(24, 418, 170, 26, "pri", "Baú do dia (+" + fmtNumber(festivalNum(data, "chestSeeds")) + " sementes)", "chest",
                    "", 10.5f);
    else
        v += festivalButton(24, 418, 170, 26, "off", "Baú do dia: amanhã", "chest", "", 10.5f);
    v += plainCard(198, 412, 540, 36, "");
    // The two seed counters come from the document; the growing time and the yield are fixed text.
    v += festivalText(204, 414, 532, 16, 9.5f, "#fff2c8",
              "Semente Dourada cai dos monstros (hoje " + fmtNumber(festivalNum(data, "seedToday")) + "/" +
                  fmtNumber(festivalNum(data, "seedDay")) + ") e do baú do dia. Plante na Minha Roça: 4 h, 3 a 5 frutos.");
    v += festivalText(204, 430, 532, 16, 9.5f, "#b8f0a0", "Feira da Roça SEM TAXA durante o festival.", "left", true);
    return v;
}

}  // namespace qz
