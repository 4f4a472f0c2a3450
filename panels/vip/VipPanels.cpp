// The VIP and exchange shop panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
//
// The membership panels: the VIP panel sells the three cards, claims the
// benefits of the member's level and leads to the shop, the information
// panel and the two member exchanges; the information panel shows the rules
// and the table of rights by level.
#include "panels/vip/VipPanels.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelSort.h"
#include "panels/PanelText.h"
#include "panels/vip/VipMarkup.h"
#include "panels/vip/VipRichText.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

const std::int64_t vipExpThresholds[9] = {0, 15000, 45000, 105000, 205000, 355000, 555000, 805000, 1105000};

namespace {

struct Card {
    int type;
    std::int64_t price;
    const char* days;
    const char* label;
};
// By card type 1 to 3.
constexpr Card kCards[4] = {
    {0, 0, "", ""},
    {1, 688, "30", "Mês Branco"},
    {2, 1688, "90", "Temporada Verde"},
    {3, 2888, "180", "Meio ano Azul"},
};
// Drawing order of the cards: x and card type.
constexpr std::pair<float, int> kCardSlots[3] = {{22.0f, 3}, {173.0f, 2}, {324.0f, 1}};
constexpr float kLevelX[9] = {85.5f, 130.0f, 177.0f, 222.0f, 270.0f, 315.0f, 362.0f, 409.0f, 455.0f};
// Tenths of a level span on the bar (7.5 steps a span).
constexpr double kTenths[10] = {0, 0.83, 1.66, 2.49, 3.32, 4.15, 4.98, 5.81, 6.64, 7.47};

// The payload a push carries: its first argument, or the payload itself.
const json& pushValue(const json& args) { return args.is_array() && !args.empty() ? args.front() : args; }

int truncInt(double v) {
    if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int>(v);
}

// A kept service text without its leading "[tag]" (the space after it stays).
std::string withoutTag(const std::string& text) {
    if (text.empty() || text[0] != '[') return text;
    const std::size_t close = text.find(']');
    return close == std::string::npos ? text : text.substr(close + 1);
}

// The rights of a level (its "vip" + level member above 0), in the order of
// their "sortIndex", equal indexes in the order of the array.
std::vector<json> rightsOf(const json& rightArray, const std::string& levelKey, bool skipRight15) {
    std::vector<json> out;
    if (!rightArray.is_array()) return out;
    for (const json& r : rightArray) {
        if (!r.is_object()) continue;
        if (!levelKey.empty() && !(jsonNumberLoose(r, levelKey, 0) > 0)) continue;
        if (skipRight15 && truncInt(jsonNumberLoose(r, "id", 0)) == 15) continue;
        out.push_back(r);
    }
    insertionSortBySortIndex(out.begin(), out.end());
    return out;
}

VipPanel* vipPanelOf(Game* game) {
    if (!game) return nullptr;
    auto it = game->sysPanels.find("vip");
    return it == game->sysPanels.end() ? nullptr : dynamic_cast<VipPanel*>(it->second.get());
}

}  // namespace

int vipExpStep(std::int64_t exp) {
    if (exp <= 0) return 0;
    double value = 60.0;
    for (int n = 0; n < 8; ++n) {
        if (exp >= vipExpThresholds[n] && exp < vipExpThresholds[n + 1]) {
            const double span = static_cast<double>(vipExpThresholds[n + 1] - vipExpThresholds[n]);
            const double part = static_cast<double>(exp - vipExpThresholds[n]);
            int k = 0;
            for (int t = 9; t >= 1; --t)
                if (part >= span * t / 10.0) {
                    k = t;
                    break;
                }
            value = 7.5 * n + kTenths[k];
            break;
        }
    }
    const double step = std::ceil(value);
    return step < 0 ? 0 : step > 60 ? 60 : static_cast<int>(step);
}

float vipExpFillWidth(int step) { return step < 1 ? 0.0f : static_cast<float>(step - 1) * 370.0f / 59.0f; }

// ---- VIP panel ---------------------------------------------------------------

VipPanel::~VipPanel() = default;

int VipPanel::vipLevel() const {
    const double v = jsonNumberLoose(data, "flag", jsonNumberLoose(data, "vipDmLevel", 0));
    const int level = truncInt(v);
    return level >= 10 ? 9 : level < 0 ? 0 : level;
}

std::string VipPanel::offerText(int cardType, const char* key) const {
    if (!data.is_object()) return "";
    auto it = data.find("offers");
    if (it == data.end() || !it->is_array()) return "";
    for (const json& offer : *it)
        if (truncInt(jsonNumberLoose(offer, "id", 0)) == cardType) return vipJsonText(offer, key);
    return "";
}

void VipPanel::mergeData(const json& value) {
    if (!value.is_object()) return;
    if (!data.is_object()) data = json::object();
    for (auto it = value.begin(); it != value.end(); ++it) data[it.key()] = it.value();
    dirty = true;
}

void VipPanel::opened() {
    pickedCard = 0;
    rightsMarkup.clear();
    sendRpc("initPmData", json::array({nullptr}));
}

void VipPanel::buy(int cardType) {
    if (cardType < 1 || cardType > 3) return;
    const Card& card = kCards[cardType];
    long long price = std::atoll(offerText(cardType, "gold").c_str());
    if (price < 1) price = card.price;
    std::string days = offerText(cardType, "days");
    if (days.empty()) days = card.days;
    const std::string name = vipLevelTable[cardType].name;
    const json& inner = jsonObjectAt(data, "data");
    const int active = truncInt(jsonNumberLoose(inner, "activeType", 0));
    std::string question;
    if (active < 1 || vipLevel() < 1) {
        question = "Tem certeza de que deseja gastar " + fmtThousands(static_cast<double>(price)) + " de ouro em " +
                   name + " (" + days + " dias)?";
    } else if (cardType < active) {
        say("Os cartões de tipo baixo não podem substituir cartões de tipo alto.");
        return;
    } else {
        question = cardType > active
                       ? "Substituir um cartão de tipo baixo não aumenta o tempo de diamante. Tem certeza de que "
                         "deseja substituí-lo?"
                       : "Quer comprar o mesmo tipo de cartão para estender o tempo do diamante?";
        question += "\nCusto: " + fmtThousands(static_cast<double>(price)) + " de ouro.";
    }
    confirmBox("Privilégio de diamantes", question, "Sim",
               [g = game, cardType](bool yes) {
                   // The panel may have been closed meanwhile (it still sends),
                   // or be gone with the world (nothing to send from).
                   if (!yes) return;
                   if (VipPanel* p = vipPanelOf(g)) p->sendRpc("buyPm", json::array({nullptr, cardType}));
               },
               false, "Não");
}

void VipPanel::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    const int n = std::atoi(id.c_str());
    if (act == "pick") {
        // Only the three cards carry a pick; a member's click changes nothing.
        if (vipLevel() != 0 || n < 1 || n > 3) return;
        pickedCard = n;
        rightsMarkup.clear();
        dirty = true;
    } else if (act == "buy") {
        if (n >= 1 && n <= 3) buy(n);
    } else if (act == "info") {
        if (game) game->openSysPanel("vip-info");
    } else if (act == "mall") {
        if (game) game->openSysPanel("vip-shop");
    } else if (act == "open") {
        if (vipLevel() < 1 || !game) return;
        if (n == 18) game->openSysPanel("gem-exchange");
        else if (n == 25) game->openSysPanel("star-exchange");
    } else if (act == "get") {
        if (vipLevel() >= 1) sendRpc("doPmOperation", json::array({nullptr, n}));
    }
}

void VipPanel::purchaseOrClaimResult(const std::string& method, bool ok, const json& result) {
    const json& r = unwrapResult(result);
    const std::string text = withoutTag(systemSay);
    systemSay.clear();
    const bool failed = !ok || (r.is_boolean() && !r.get<bool>());
    if (!text.empty()) say(text);
    else if (failed) say(method == "buyPm" ? "Compra do VIP DM recusada." : "Benefício indisponível agora.");
    sendRpc("initPmData", json::array({nullptr}));
}

void VipPanel::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "initPmData") {
        if (ok) mergeData(unwrapResultCopy(result));
    } else if (method == "buyPm" || method == "doPmOperation") {
        purchaseOrClaimResult(method, ok, result);
    }
}

void VipPanel::event(const std::string& name, const json& args) {
    if (name == "onInitPmData" || name == "onGetVipShopConfig") {
        mergeData(pushValue(args));
    } else if (name == "onSystemSay") {
        if (args.is_array() && !args.empty() && args.front().is_string()) systemSay = args.front().get<std::string>();
    }
}

std::string VipPanel::mainMarkup() {
    const int level = vipLevel();
    std::string out = vipCloseButton(500);
    out += vipButton("Orvel Mall", 14, 7, 96, 22, "mall", "", 11, true);
    out += exchangeBoxDiv("area", 10, 39, 480, 285);
    const std::string portrait =
        game ? classPortrait(game->player.classId, game->player.gender) : std::string();
    out += vipImgBox(portrait, 24, 52, 49, 47);
    const std::string who = game ? escRml(game->player.name) : std::string();
    const std::string greeting =
        level == 0 ? "Caro Membro Associado: " + who
                   : std::string("Caro <span style=\"color:") + vipLevelTable[level].colour + ";\">" +
                         vipLevelTable[level].name + "</span> Membro: " + who;
    out += vipShadowText(greeting, 91, 45, 282, 20, 13, "left");
    // Wider than the 84 dp the layout once gave it, so that its label fits.
    out += vipButton("Introdução avançada", 368, 45, 106, 23, "info", "", 8, true);
    for (int i = 1; i <= 9; ++i) {
        const std::string image = vipWebImage("dm" + std::to_string(i) + (i <= level ? "" : "-off"));
        out += "<div class=\"gm hit\" style=\"left:" + fmtFloat2(kLevelX[i - 1]) + "dp; top:67dp;\"><img src=\"" +
               image + "\"/><div class=\"tip\">" + std::to_string(vipExpThresholds[i - 1]) + "</div></div>";
    }
    out += "<div class=\"xpbar\" style=\"" + plainBoxStyle(94, 92, 372, 11) + "\"></div>";
    std::int64_t exp = 0;
    if (data.is_object() && data.contains("data")) {
        const double v = jsonNumberLoose(data["data"], "pmExp", 0);
        exp = v >= 9.2e18 ? INT64_MAX : v <= -9.2e18 ? INT64_MIN : v != v ? 0 : static_cast<std::int64_t>(v);
    }
    const float fill = vipExpFillWidth(vipExpStep(exp));
    if (fill > 0.5f) out += "<div class=\"xpfill\" style=\"" + plainBoxStyle(95, 93, fill, 9) + "\"></div>";
    for (int j = 1; j <= 7; ++j)
        out += "<div style=\"" + plainBoxStyle(95 + 46.25f * j, 93, 1, 9) + " background-color:#c9a85e80;\"></div>";
    for (const auto& [x, t] : kCardSlots) {
        const Card& card = kCards[t];
        const bool selected = level == 0 && t == pickedCard;
        out += "<div class=\"card hit" + std::string(selected ? " sel" : "") + "\" data-act=\"pick\" data-id=\"" +
               std::to_string(t) + "\" style=\"" + plainBoxStyle(x, 107, 150, 66) + "\"></div>";
        out += vipImgBox(vipWebImage("card" + std::to_string(t)), x + 18, 125, 32, 32);
        out += vipTextDiv(card.label, x + 60, 113, 88, 16, 10, vipLevelTable[t].colour, "left", "sh");
        out += vipImgBox(vipWebImage("gold"), x + 66, 130, 16, 14);
        std::string price = offerText(t, "gold");
        if (price.empty()) price = std::to_string(card.price);
        out += vipTextDiv(price, x + 85, 130, 60, 14, 11, "#ffffff", "left", "sh");
        out += vipButton("Comprar", x + 85, 147, 57, 20, "buy", std::to_string(t), 11, true);
    }
    out += exchangeBoxDiv("area", 19, 175, 460, 140);
    return out;
}

std::string VipPanel::rightsList(int level, int shownLevel) const {
    shownLevel = shownLevel >= 1 && shownLevel <= 9 ? shownLevel : 1;
    const std::string levelText = std::to_string(shownLevel);
    const json none;
    const json& all = data.is_object() && data.contains("rightArray") ? data["rightArray"] : none;
    const std::vector<json> rights = rightsOf(all, "vip" + levelText, false);
    std::string title;
    if (level < 1) {
        title = std::string("Aberto <span style=\"color:") + vipLevelTable[shownLevel].colour + ";\">" +
                vipLevelTable[shownLevel].name + "</span> tem os seguintes recursos";
    } else {
        const std::string term = vipJsonText(data, "vipT");
        title = "Você tem os seguintes recursos, o prazo é <span style=\"color:#9fe6a0;\">" +
                (term == "-1" ? std::string("-") : escRml(term)) + "</span>";
    }
    std::string rows;
    float y = 28;
    int n = 1;
    for (const json& right : rights) {
        const int id = truncInt(jsonNumberLoose(right, "id", 0));
        const int type = truncInt(jsonNumberLoose(right, "type", 0));
        const std::string value = vipJsonText(right, ("value" + levelText).c_str());
        std::string desc = vipJsonText(right, "desc");
        if (id == 3 && level == shownLevel) {
            const std::string resolved = vipJsonText(right, "descResolved");
            if (!resolved.empty()) desc = resolved;
        }
        rows += "<div class=\"box\" style=\"" + plainBoxStyle(20, y, 320, 18) + "\"></div>";
        rows += vipShadowText(std::to_string(n) + ": " + vipRichText(desc, value), 23, y, 314, 18, 10.5f, "left");
        if (type != 0 && type != 3) {
            const std::string box = plainBoxStyle(335, y, 72, 18);
            rows += "<div class=\"box\" style=\"" + box + "\"></div>";
            if (level >= 1 && level == shownLevel) {
                const char* cls = nullptr;
                const char* act = nullptr;
                const char* label = nullptr;
                if (type == 1) {
                    cls = "go", act = "open", label = "Aberto";
                } else if (type == 2 && jsonIsTrue(right, "inRecharge")) {
                    cls = "red", label = "Receber";
                } else if (type == 2) {
                    cls = "go", act = "get", label = "Receber(0/1)";
                }
                if (cls) {
                    rows += std::string("<button class=\"tx act sh ") + cls + (act ? " hit\" data-act=\"" : "\"");
                    if (act) rows += std::string(act) + "\" data-id=\"" + std::to_string(id) + "\"";
                    rows += " style=\"" + box + " line-height:17dp; font-size:10.5dp;\">" + label + "</button>";
                }
            }
        }
        y += 20;
        ++n;
    }
    return "<div style=\"position:relative; width:420dp; height:" + fmtFloat2(y + 2) + "dp;\">" +
           vipShadowText(title, 5, 0, 420, 27, 12.5f, "left") + rows + "</div>";
}

void VipPanel::renderRights(int level, int shownLevel) {
    const std::string list = rightsList(level, shownLevel);
    Rml::Element* box = document ? document->GetElementById("rights") : nullptr;
    if (list == rightsMarkup && box && box->GetNumChildren() > 0) return;
    rightsMarkup = list;
    const float keep = box ? box->GetScrollTop() : 0.0f;
    setRmlById(document, "rights", list);
    if (box && document) {
        document->UpdateDocument();
        box->SetScrollTop(keep);
        rightsScrollTop = keep;
        scrollRestoreFrames = 6;
    }
}

void VipPanel::render() {
    if (scrollRestoreFrames >= 1) {
        --scrollRestoreFrames;
        if (Rml::Element* box = document ? document->GetElementById("rights") : nullptr)
            box->SetScrollTop(rightsScrollTop);
    }
    if (!dirty) return;
    dirty = false;
    const int level = vipLevel();
    const int shown = level >= 1 ? level : pickedCard > 1 ? pickedCard : 1;
    setRmlById(document, "dyn", mainMarkup());
    renderRights(level, shown);
}

// ---- VIP information panel -----------------------------------------------------

namespace {

const char* const kRuleLines[9] = {
    "1. Os níveis de privilégio Diamante estão divididos em 9: de baixo a alto, branco, verde, azul, roxo, "
    "laranja, dourado, vermelho, preto e colorido.",
    "2. Ao comprar o cartão de diamante correspondente você recebe na hora os privilégios daquele nível.",
    "Cartão de mês: diamante branco por 30 dias.",
    "Cartão de temporada: diamante verde por 90 dias.",
    "Cartão de meio ano: diamante azul por 180 dias.",
    "3. Com o privilégio você ganha experiência de diamante todo dia: 500 no cartão de mês, 1000 no de "
    "temporada e 2000 no de meio ano.",
    "4. Você também ganha experiência de diamante ao gastar ouro ou pontos no jogo (quem não comprou cartão não "
    "acumula).",
    "5. Quem tem o cartão de meio ano não pode usar os de mês e de temporada. Cartão de tipo mais alto substitui "
    "o nível e o prazo atuais; o mesmo cartão soma o tempo.",
    "6. Depois que o diamante terminar, se não for renovado em 3 dias, a experiência começa a diminuir 500.",
};

struct FeatureCard {
    float x;
    const char* image;
    const char* title;
    const char* subtitle;
};
constexpr FeatureCard kFeatureCards[3] = {
    {30, "info-rich", "Riqueza", "Ouro recebido"},
    {199, "info-care", "Íntimo", "Segurança rápida"},
    {368, "info-power", "Poderoso", "Bônus de propriedade"},
};

bool percentRight(int id) { return id == 3 || id == 6 || id == 8 || id == 9 || id == 30; }

}  // namespace

VipInfoPanel::~VipInfoPanel() = default;

void VipInfoPanel::opened() {
    tab = 1;
    shownMarkup = "-";
    sendRpc("initPmData", json::array({nullptr}));
}

void VipInfoPanel::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        tab = std::atoi(id.c_str());
        dirty = true;
    }
}

void VipInfoPanel::takeRights(const json& state) {
    if (!state.is_object()) return;
    auto it = state.find("rightArray");
    if (it == state.end() || !it->is_array()) return;
    data = *it;
    dirty = true;
}

void VipInfoPanel::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "initPmData" && ok) takeRights(unwrapResultCopy(result));
}

void VipInfoPanel::event(const std::string& name, const json& args) {
    if (name == "onInitPmData") takeRights(pushValue(args));
}

std::string VipInfoPanel::mainMarkup() const {
    std::string out = vipCloseButton(585);
    out += exchangeBoxDiv("area", 10, 39, 565, 285);
    const char* const labels[2] = {"Regras de crescimento", "Privilégios por nível"};
    for (int i = 1; i <= 2; ++i)
        out += "<button class=\"tab hit" + std::string(tab == i ? " sel" : "") + "\" data-act=\"tab\" data-id=\"" +
               std::to_string(i) + "\" style=\"" + plainBoxStyle(30 + 120.0f * (i - 1), 49, 120, 24) + "\">" +
               escRml(labels[i - 1]) + "</button>";
    out += exchangeBoxDiv("area", 20, 70, 545, 244);
    if (tab == 1)
        for (const FeatureCard& c : kFeatureCards) {
            out += exchangeBoxDiv("area", c.x, 73, 169, 68);
            out += vipImgBox(vipWebImage(c.image), c.x + 15, 79, 54, 55);
            out += vipTextDiv(c.title, c.x + 77, 83, 90, 25, 19, "#ffffff", "left", "sh");
            out += vipTextDiv(c.subtitle, c.x + 77, 106, 90, 20, c.x == 368 ? 8.5f : 10.0f, "#ffffff", "left", "sh");
        }
    return out;
}

std::string VipInfoPanel::rulesMarkup() const {
    if (tab != 1) return "";
    std::string out;
    for (const char* line : kRuleLines) out += "<p>" + escRml(line) + "</p>";
    return out;
}

std::string VipInfoPanel::tableMarkup() const {
    if (tab == 1) return "";
    std::string out = vipTextDiv("Privilégio funcional", 2, 0, 156, 20, 9.5f, "#f6dc8c", "left", "sh");
    for (int j = 1; j <= 9; ++j) out += vipImgBox(vipWebImage("dm" + std::to_string(j)), 170 + 40.0f * (j - 1), 0, 20, 20);
    const std::vector<json> rows = rightsOf(data, "", true);
    float y = 22;
    for (std::size_t r = 0; r < rows.size(); ++r, y += 20) {
        const json& right = rows[r];
        const int id = truncInt(jsonNumberLoose(right, "id", 0));
        if (r % 2 == 1)
            out += "<div style=\"" + plainBoxStyle(0, y, 520, 20) + " background-color:#ffffff14;\"></div>";
        std::string name = vipJsonText(right, "desc2");
        if (name.empty()) name = vipJsonText(right, "desc");
        out += vipTextDiv(vipPlainText(name), 2, y, 156, 20, 9.5f, "#ffffff", "left", "sh");
        for (int j = 1; j <= 9; ++j) {
            const std::string level = std::to_string(j);
            std::string mark = jsonNumberLoose(right, "vip" + level, 0) > 0 ? "√" : "×";
            const std::string value = vipJsonText(right, ("value" + level).c_str());
            if (mark == "√" && !value.empty() && id != 1) mark = value + (percentRight(id) ? "%" : "");
            if (mark == "√")
                out += vipImgBox(vipWebImage("check"), 173 + 40.0f * (j - 1), y + 3, 14, 14);
            else
                out += vipTextDiv(mark, 162 + 40.0f * (j - 1), y, 36, 20, 9.5f, mark == "×" ? "#ff7a7a" : "#9dff9d",
                                  "center", "sh");
        }
    }
    return "<div style=\"position:relative; width:522dp; height:" + fmtFloat2(y + 2) + "dp;\">" + out + "</div>";
}

void VipInfoPanel::render() {
    if (!dirty) return;
    dirty = false;
    setRmlById(document, "dyn", mainMarkup());
    const std::string rules = rulesMarkup(), table = tableMarkup();
    if (rules + table != shownMarkup) {
        shownMarkup = rules + table;
        setRmlById(document, "intro", rules);
        setRmlById(document, "grid", table);
    }
    if (document) {
        if (document->GetElementById("intro")) setPropertyById(document, "intro", "display", tab == 1 ? "block" : "none");
        if (document->GetElementById("grid")) setPropertyById(document, "grid", "display", tab == 2 ? "block" : "none");
    }
}

void registerVipPanels(PanelRegistry& registry) {
    registry["vip"] = [] { return std::make_shared<VipPanel>(); };
    registry["vip-info"] = [] { return std::make_shared<VipInfoPanel>(); };
}

}  // namespace qz
