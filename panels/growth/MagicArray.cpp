// The magic arrays (key "magic-array"): eight arrays of the character, one
// shown at a time, charged with elements or with gold. The service owns every
// rule; the panel asks for the selected array, sends charges, shows the last
// reply and fills the ring with a liquid as high as the level's experience.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

QZ_PANEL_FILE(MagicArray)

namespace qz {
namespace {

using json = nlohmann::json;

// One row per array, and the row number ties several things together: it equals tab, its index
// plus 1 is the number sent to the service, and the same index picks the entry of kFullLevel.
// Reordering the rows would put names on the wrong array. highEnergy changes nothing but the two
// element labels in bodyRml.
struct ArrayInfo {
    const char* tab;
    const char* title;
    const char* description;
    bool highEnergy;
};
constexpr ArrayInfo kArrays[8] = {
    {"Água", "Matriz da Água", "Redução final de dano físico do personagem", false},
    {"Fogo", "Matriz do Fogo", "Redução final de dano físico do mascote", false},
    {"Terra", "Matriz da Terra", "Redução final de dano mágico do personagem", false},
    {"Vento", "Matriz do Vento", "Redução final de dano mágico do mascote", false},
    {"Ouro", "Segredo do Ouro", "Ataque físico e mágico do personagem", true},
    {"Madeira", "Segredo da Madeira", "Ataque físico e mágico do mascote", true},
    {"Luz", "Matriz da Luz", "Velocidade do personagem", true},
    {"Escuridão", "Segredo da Escuridão", "Velocidade do mascote", true},
};

// Fixed text: the 10 elements and 7 gold it names do not follow the reply, while the prices under
// the charge buttons are read from costGold and costElement.
const char* const kHelp =
    "1. Depois de renascer, a Formação Treino é liberada.\n"
    "2. Cada carga consome 10 elementos e dá experiência à formação (com chance de crítico em dobro). Com a "
    "experiência completa o nível sobe sozinho.\n"
    "3. Também dá para carregar direto com 7 de ouro (sem gastar elemento): a chance de crítico é muito maior.\n"
    "4. Cada formação dá um bônus diferente.\n"
    "Os elementos vêm das frutas dos Soldados Mágicos, no Templo espiritual.";

// The liquid: 12 frames of 144 x 144 pixels stacked in one picture, drawn at
// these dp per pixel, between an empty and a full level per array.
constexpr float kPixelW = 1.6006f;
// Kept apart from the horizontal scale because the picture is stretched unevenly. Both are also
// divisors in waterStrips, where they turn dp back into picture pixels.
constexpr float kPixelH = 1.7302f;
// One frame's height on screen: 144 pixels * 1.7302 = 249.1488. It must change together with
// kPixelH.
constexpr float kLiquidH = 249.1488f;
// These are y positions of the liquid's surface, and y grows downwards, so a fuller array has the
// smaller number.
constexpr float kEmptyLevel = 288.15f;
constexpr float kFullLevel[8] = {55.2f, 55.25f, 55.2f, 55.35f, 55.2f, 44.2f, 45.2f, 55.15f};
// The inside of the ring, 82 rows of 3 dp from y 63.5: left and right edges relative to x 172.15.
constexpr short kMask[82][2] = {
    {112, 114}, {110, 115}, {108, 117}, {107, 119}, {105, 121}, {103, 123}, {101, 125}, {100, 127}, {98, 129},
    {96, 131},  {94, 133},  {93, 135},  {91, 137},  {89, 139},  {88, 141},  {82, 145},  {76, 151},  {71, 156},
    {67, 161},  {64, 166},  {1, 228},   {3, 226},   {5, 224},   {7, 222},   {9, 220},   {10, 218},  {12, 216},
    {14, 215},  {16, 213},  {18, 211},  {20, 209},  {21, 207},  {23, 205},  {25, 204},  {27, 202},  {29, 200},
    {31, 198},  {32, 196},  {33, 195},  {32, 195},  {32, 195},  {32, 195},  {32, 196},  {32, 196},  {31, 196},
    {29, 197},  {27, 199},  {25, 201},  {23, 203},  {22, 205},  {20, 206},  {18, 208},  {16, 210},  {14, 212},
    {13, 214},  {11, 215},  {9, 217},   {7, 219},   {5, 221},   {4, 223},   {2, 225},   {1, 226},   {63, 164},
    {67, 160},  {71, 156},  {75, 151},  {81, 145},  {87, 138},  {89, 135},  {91, 133},  {93, 132},  {94, 130},
    {96, 128},  {98, 127},  {99, 125},  {101, 123}, {103, 121}, {104, 120}, {106, 118}, {108, 116}, {109, 115},
    {111, 113},
};

// A member read as a boolean: true, or a number other than 0.
bool truthy(const json& object, const char* key) {
    return jsonIsTrue(object, key);
}

// The fallback decides what an object without the number counts as. Arrays are numbered from 1, so
// a fallback of 0 matches no tab.
int praTypeOf(const json& object, int fallback) {
    return clampToInt<int>(jsonNumOr(object, "praType", fallback));
}

// A yellow label, one space and the value in white.
std::string labelValueDiv(float x, float y, float w, float fontSize, const std::string& label, const std::string& value) {
    return "<div class=\"tx sh\" style=\"" + boxStyle(x, y, w, 20, 1.0f) + " line-height:20dp; font-size:" +
           fmtFloat2(fontSize) + "dp; color:#ffe600;\">" + escRml(label) + " <span style=\"color:#ffffff;\">" +
           escRml(value) + "</span></div>";
}

// State runs in one direction: a click or opening sends a request, rpc stores the reply in data,
// and render builds the view from data and tab. Replies can arrive after the player has moved on,
// so data is used for drawing or charging only when its praType fits the current tab.
class Formation : public SysPanel {
public:
    ~Formation() override = default;

    const char* documentFile() override { return "formation.rml"; }
    float width() override { return 600; }
    float height() override { return 522; }

    // The selected tab is left as it was; the data and the gain message are dropped, so the body
    // shows the loading text until the new reply arrives.
    void opened() override {
        data = nullptr;
        resultText.clear();
        requestData();
        dirty = true;
    }

    void action(const std::string& act, const std::string& id) override {
        if (act == "close") {
            open = false;
        } else if (act == "tab") {
            // strtoll gives 0 for text that is no number, so such an id selects the first array.
            const long long value = std::strtoll(id.c_str(), nullptr, 10);
            // tab indexes kArrays and kFullLevel without another check, so this range test is what
            // keeps those reads in bounds.
            if (value < 0 || value > 7) return;
            tab = static_cast<int>(value);
            // Without this the old array's numbers would stay stored under the new tab. With null
            // data the liquid and the charge buttons vanish until the reply is in.
            data = nullptr;
            resultText.clear();
            requestData();
            dirty = true;
        } else if (act == "help") {
            confirmBox("Regras de jogo", kHelp, "OK", [](bool) {}, false, "Fechar");
        } else if (act == "element") {
            // Checked again here although bodyRml already draws a blocked button without an
            // action: the state may have changed since the last rebuild.
            if (chargeable()) sendCharge(false, "");
        } else if (act == "gold") {
            // Gold is not spent by the click itself: the charge is sent from the callback given to
            // goldConfirm, together with the price to show. The price falls back to 7 when data
            // carries none.
            if (chargeable()) goldConfirm(jsonNumOr(data, "costGold", 7), [this] { sendCharge(true, ""); });
        }
    }

    void rpc(const std::string& method, bool ok, const json& reply) override {
        if (method != "getMagicArrayData" && method != "addPracticeExp") return;
        const json& value = unwrapResult(reply);
        // Set before the early returns, so failures, password requests and refused charges also
        // redraw and the buttons can leave their blocked state.
        dirty = true;
        // The last good data stay in place, so the player keeps a usable view after a failed call.
        if (!ok || !value.is_object()) {
            SDL_Log("[matriz] resposta de %s sem objeto: mantidos os dados", method.c_str());
            say("O servidor não respondeu.");
            return;
        }
        // Tested before anything is stored, because a reply asking for the password must not
        // replace the array's data.
        if (truthy(value, "needSecurityPassword")) {
            // A password asked for while reading the array reads it again;
            // only a charge that asked for it is repeated as a charge.
            const bool charge = method == "addPracticeExp";
            // The repeated charge takes its currency from goldMode, as last set by sendCharge, so
            // the callback need not carry it.
            askText("Senha de segurança", jsonStr(value, "message"), [this, charge](const std::string& password) {
                if (charge)
                    sendCharge(goldMode, password);
                else
                    requestData(password);
            }, true);
            return;
        }
        if (method == "getMagicArrayData") {
            // Drops a late answer for another tab. If the player goes from the first tab to the
            // third while the first request is under way, praType 1 arrives when 3 is expected and
            // is ignored.
            if (praTypeOf(value, tab + 1) == tab + 1) data = value;
            return;
        }
        // Past this point the charge was accepted; a reply without the flag leaves data and the
        // gain message untouched.
        if (!truthy(value, "flag")) return;
        // An accepted charge returns the array's new state, so no second read is needed. It is
        // stored only if its tab is still the one shown.
        if (praTypeOf(value, 0) == tab + 1) data = value;
        resultCrit = truthy(value, "critMulit");
        const double added = jsonNumOr(value, "addExp", 0);
        resultText = std::string(resultCrit ? "Crítico +" : "+") + formatFixed0d(added) + " pontos de experiência";
        // The message stays for 1.6 on the gameTime clock; render removes it afterwards.
        resultUntil = now() + 1.6;
        // An element charge or a charge without gain does not ask for the inventory reload.
        if (added > 0 && goldMode && game) game->scheduleInventoryReload(0.2);
    }

    // Works at two costs. A dirty view rewrites the liquid and the whole body; otherwise a changed
    // animation frame touches the liquid alone, so the buttons are not recreated eight times per
    // unit of game time.
    void render() override {
        if (!document) return;
        if (!resultText.empty() && now() > resultUntil) {
            resultText.clear();
            dirty = true;
        }
        // The pending state changes without a call into this class when a request starts or ends,
        // so it is compared on each render and a change forces a rebuild.
        const std::string busy = rpcPending("addPracticeExp") ? "b" : "";
        if (busy != busyMark) {
            busyMark = busy;
            dirty = true;
        }
        // Eight frames per unit of game time, looping over the 12 in the picture: at 2.0 the
        // product is 16, and 16 modulo 12 gives frame 4. The lower bound of 0 keeps the frame from
        // going negative.
        const int frame = static_cast<int>(std::fmod(std::max(0.0, now() * 8.0), 12.0));
        if (dirty) {
            dirty = false;
            // Recorded here too, so the next render within the same frame does not turn the water
            // again.
            waterFrame = frame;
            setRmlById(document, "water", waterRml(frame));
            std::string out = "<button class=\"xbtn hit\" data-act=\"close\" style=\"left:570dp; top:0dp;\"></button>";
            // The index goes out as data-id and comes back through action as the new tab. The
            // buttons stand 62 dp apart, the last one at 12.5 + 7 * 62 = 446.5.
            for (int i = 0; i < 8; ++i)
                out += "<button class=\"btn hit\" data-act=\"tab\" data-id=\"" + std::to_string(i) + "\" style=\"" +
                       boxStyle(12.5f + 62.0f * static_cast<float>(i), 33, 60, 22, 1.0f) +
                       " line-height:20dp; font-size:11dp;" +
                       (i == tab ? " border-color:#fff0b8; color:#ffffff; decorator:vertical-gradient(#7a6128 #44340f);"
                                 : " border-color:#6d6048; color:#a89870; decorator:vertical-gradient(#1c2133 #10141f);") +
                       "\">" + kArrays[i].tab + "</button>";
            out += bodyRml();
            setRmlById(document, "dyn", out);
        } else if (frame != waterFrame) {
            waterFrame = frame;
            turnWater(frame);
        }
    }

private:
    // Without a game the clock stands at 0, so the liquid holds frame 0 and a message does not
    // expire.
    double now() const { return game ? game->gameTime : 0.0; }

    // The password is appended only when there is one, so an ordinary request carries two
    // arguments and a confirmed one three.
    void requestData(const std::string& password = "") {
        json args = json::array({nullptr, tab + 1});
        if (!password.empty()) args.push_back(password);
        sendRpc("getMagicArrayData", std::move(args));
    }

    // False for the null data left by opening or changing tabs, and for data whose number belongs
    // to another array.
    bool hasTabData() const { return data.is_object() && praTypeOf(data, 0) == tab + 1; }

    // The pending test stops a second click from sending another charge before the first is
    // answered.
    bool chargeable() {
        return hasTabData() && truthy(data, "flag") && !truthy(data, "full") && !rpcPending("addPracticeExp");
    }

    // goldMode must be set before the reply arrives: rpc reads it to repeat a charge with the
    // password and to decide on the inventory reload.
    void sendCharge(bool gold, const std::string& password) {
        goldMode = gold;
        json args = json::array({nullptr, tab + 1, gold ? 1 : 0});
        if (!password.empty()) args.push_back(password);
        sendRpc("addPracticeExp", std::move(args));
        dirty = true;
    }

    // A blocked button gets neither data-act nor its own gradient, so it sends no click and its
    // look is left to the style sheet.
    std::string chargeButton(float x, float y, const std::string& label, const std::string& act, bool enabled,
                             const char* gradient) const {
        std::string out = std::string("<button class=\"btn ") + (enabled ? "hit" : "off") + "\"";
        if (enabled) out += " data-act=\"" + act + "\" data-id=\"\"";
        // Wide enough for its label at the smallest legible size.
        out += " style=\"" + boxStyle(x, y, 130, 22, 1.0f) + " line-height:20dp; font-size:11dp;";
        if (enabled) out += std::string(" decorator:vertical-gradient(") + gradient + ");";
        out += "\">" + escRml(label) + "</button>";
        return out;
    }

    // Has three outcomes: a loading line while no data fit the tab, the service's message when the
    // array is not available, and the full set of numbers and buttons otherwise. The ring, title
    // and help link appear in all three.
    std::string bodyRml() {
        const ArrayInfo& info = kArrays[tab];
        // With data missing this is false, and full below is then false as well, so the title gets
        // no level from absent numbers.
        const bool shown = hasTabData() && truthy(data, "flag");
        const bool full = shown && truthy(data, "full");
        const int level = clampToInt<int>(jsonNumOr(data, "buff", 0));
        std::string out = "<img src=\"web/formation/ring" + std::to_string(tab + 1) + ".png\" style=\"" +
                          boxStyle(145.5f, 92, 302, 298, 1.0f) + "\"/>";
        std::string title = info.title;
        if (shown) title += " nível " + std::to_string(level);
        if (full) title += "  (Nível completo)";
        // The smaller font for a full array makes room for the suffix added to its title.
        out += shadowTextDiv(34.5f, 66, 362, 25, full ? 13.5f : 16.0f, "#ffe600", title, "left");
        out += shadowTextDiv(34.5f, 94, 360, 20, 12, "#ffffff", std::string("[") + info.description + "]", "left");
        out += "<div class=\"link\" style=\"" + boxStyle(427.5f, 86, 100, 20, 1.0f) + "\">Regras de jogo</div>";
        out += hitButton(427.5f, 86, 100, 20, "help", "", 1.0f);
        // Returns before prices and buttons, so an array that is not available offers nothing to
        // charge.
        if (!shown) {
            out += shadowTextDiv(12.5f, 476, 575, 24, 13, "#ffd27a",
                                 hasTabData() ? jsonStr(data, "message") : std::string("Carregando..."), "center");
            return out;
        }
        std::string bonus = "+" + formatFixed2d(jsonNumOr(data, "effect", 0)) + "%";
        if (!full) bonus += "  (próximo: +" + formatFixed2d(jsonNumOr(data, "nextEffect", 0)) + "%)";
        out += labelValueDiv(34.5f, 118, 360, 12, "Efeito de adição:", bonus);
        // A full array has no next level, so the required rank and the experience count are left
        // out, like the next bonus above.
        if (!full) {
            out += labelValueDiv(34.5f, 142, 320, 12, "Patente exigida:", jsonStr(data, "rankRequiredName"));
            out += labelValueDiv(412.5f, 66, 170, 11, "Experiência do nível:",
                                 formatFixed0d(jsonNumOr(data, "expCurrent", 0)) + "/" +
                                     formatFixed0d(jsonNumOr(data, "expRequired", 0)));
        }
        // Mirrors chargeable, whose data and flag conditions are already met here; keep the two in
        // step.
        const bool enabled = !full && !rpcPending("addPracticeExp");
        out += chargeButton(179.5f, 411, "Carregar com ouro", "gold", enabled, "#c8483a #7a1f17");
        out += chargeButton(319.5f, 411, "Carregar elemento", "element", enabled, "#3a7ac8 #17407a");
        out += labelValueDiv(179.5f, 439, 136, 11, "Custo em ouro:", formatFixed0d(jsonNumOr(data, "costGold", 0)));
        out += labelValueDiv(319.5f, 439, 250, 11, info.highEnergy ? "Custo em alta energia:" : "Custo em elemento:",
                             formatFixed0d(jsonNumOr(data, "costElement", 0)));
        out += labelValueDiv(179.5f, 461, 136, 11, "Meu ouro:", formatFixed0d(jsonNumOr(data, "goldNum", 0)));
        out += labelValueDiv(319.5f, 461, 250, 11, info.highEnergy ? "Meu elemento de alta energia:" : "Meu elemento:",
                             formatFixed0d(jsonNumOr(data, "elementNum", 0)));
        // Comes last so that the box and its text lie over the ring instead of under it.
        if (!resultText.empty()) {
            out += "<div class=\"box\" style=\"" + boxStyle(168.5f, 318, 263, 30, 1.0f) +
                   " background-color:#05080ce6; border-radius:4dp;\"></div>";
            out += shadowTextDiv(92.5f, 321, 415, 24, resultCrit ? 18.0f : 15.0f, resultCrit ? "#ff5a3c" : "#7dff6a",
                                 resultText, "center");
        }
        return out;
    }

    // Between rebuilds only the strips' source rows move with the frame: the
    // strips stay and get their new "rect"; anything else writes them anew.
    void turnWater(int frame) {
        std::vector<std::string> rects;
        // Asks for the rects alone, which spares building markup that would be thrown away.
        waterStrips(frame, &rects, nullptr);
        Rml::Element* water = document->GetElementById("water");
        // Strips and rects are paired by position. That works because the rows skipped in
        // waterStrips depend on the level and the mask, not on the frame; a differing count means
        // the pairing is lost, so the markup is written again.
        if (!water || water->GetNumChildren() != static_cast<int>(rects.size())) {
            setRmlById(document, "water", waterRml(frame));
            return;
        }
        for (int i = 0; i < water->GetNumChildren(); ++i)
            if (Rml::Element* strip = water->GetChild(i)) strip->SetAttribute("rect", rects[static_cast<std::size_t>(i)]);
    }

    std::string waterRml(int frame) const {
        std::string out;
        waterStrips(frame, nullptr, &out);
        return out;
    }

    // The strips of the liquid at that frame: their "rect" texts, their markup, or both.
    void waterStrips(int frame, std::vector<std::string>* rects, std::string* markup) const {
        // No liquid until the tab has data and the array is available; both outputs then stay
        // empty.
        if (!data.is_object() || praTypeOf(data, 0) != tab + 1 || !truthy(data, "flag")) return;
        int percent = 100;
        if (!truthy(data, "full")) {
            const double required = jsonNumOr(data, "expRequired", 0);
            const double current = jsonNumOr(data, "expCurrent", 0);
            const double ratio = required > 0 ? current * 100.0 / required : 0.0;
            // A missing or zero requirement counts as 0 percent and avoids the division. 200 of
            // 400 points gives 50.
            percent = required > 0 ? std::clamp(clampToInt<int>(ratio), 0, 100) : 0;
        }
        // 0 and 1 percent both rest at the empty level, and 100 gives 99 steps, exactly the full
        // level. For 50 percent k is 49, and on the first array the surface lies at 288.15 -
        // 232.95 * 49 / 99, about 172.85.
        const float k = percent >= 2 ? static_cast<float>(percent - 1) : 0.0f;
        const float top = (kFullLevel[tab] - kEmptyLevel) * k / 99.0f + kEmptyLevel;
        // Tabs 5 and 6 have a picture of their own; the other six share one.
        const std::string picture =
            std::string("web/formation/water-") + (tab == 5 ? "6" : tab == 6 ? "7" : "a") + ".png";
        if (markup) markup->reserve(82 * 150);
        for (int i = 0; i < 82; ++i) {
            const float rowTop = 63.5f + 3.0f * static_cast<float>(i);
            // Cuts the row to the part the liquid covers. With the surface at 172.85, row 36 spans
            // 171.5 to 174.5 and keeps 1.65 dp, while row 35 ends at 171.5, gets a negative height
            // and is skipped.
            const float visTop = std::max(top, rowTop);
            const float visH = std::min(top + kLiquidH, rowTop + 3.0f) - visTop;
            if (visH < 0.05f) continue;
            // The picture begins at x 171.2 and ends at 171.2 + 144 * 1.6006 = 401.6864. Holding
            // both edges inside keeps the source rect within the picture's columns.
            const float left = std::max(static_cast<float>(kMask[i][0]) + 172.15f, 171.2f);
            const float right = std::min(static_cast<float>(kMask[i][1]) + 172.15f, 401.6864f);
            if (!(left < right)) continue;
            char rect[96];
            // The rect is x, y, width and height in picture pixels. Each frame lies 144 pixels
            // below the one before, so frame 3 starts at row 432.
            std::snprintf(rect, sizeof rect, "%.2f %.2f %.2f %.2f", static_cast<double>((left - 171.2f) / kPixelW),
                          static_cast<double>((visTop - top) / kPixelH + static_cast<float>(frame) * 144.0f),
                          static_cast<double>((right - left) / kPixelW), static_cast<double>(visH / kPixelH));
            if (rects) rects->emplace_back(rect);
            // The offsets 12.5 and 56 move the strip from the mask's coordinates to the panel's.
            // The extra 0.3 dp of height makes neighbouring strips overlap, so no gap shows
            // between them.
            if (markup)
                *markup += "<img src=\"" + picture + "\" rect=\"" + rect + "\" style=\"" +
                           boxStyle(left + 12.5f, visTop + 56.0f, right - left, visH + 0.3f, 1.0f) + "\"/>";
        }
    }

    int tab = 0;
    // The last accepted reply, or null while nothing is loaded for the tab.
    json data;
    // Empty when no gain is being shown; resultUntil and resultCrit mean something only while it
    // is not.
    std::string resultText;
    double resultUntil = 0.0;
    bool resultCrit = false;
    bool goldMode = false;
    std::string busyMark;
    // -1 equals no real frame, so the first comparison in render sees a change.
    int waterFrame = -1;
};

// Ties the panel's key to a factory; each call of it builds a new Formation.
const PanelRegistrar kMagicArrayRegistrar("magic-array", [] { return std::make_shared<Formation>(); });

}  // namespace
}  // namespace qz
