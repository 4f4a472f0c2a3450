// The VIP and exchange shop panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
//
// The membership panels: the VIP panel sells the three cards, claims the
// benefits of the member's level and leads to the shop, the information
// panel and the two member exchanges; the information panel shows the rules
// and the table of rights by level.
#include "panels/vip/VipPanels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelSort.h"
#include "panels/PanelText.h"
#include "panels/vip/ActivityExchangePanel.h"
#include "panels/vip/CrystalShopPanel.h"
#include "panels/vip/TimeCardsPanel.h"
#include "panels/vip/UpdateKitPanel.h"
#include "panels/vip/VipMarkup.h"
#include "panels/vip/VipRichText.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

// Experience at which each of the levels 1 to 9 begins. vipExpStep searches the eight spans
// between neighbours, so the values have to rise; mainMarkup also prints them as the tips of the
// level icons.
const std::int64_t vipExpThresholds[9] = {0, 15000, 45000, 105000, 205000, 355000, 555000, 805000, 1105000};

namespace {

// What is known of a card without the service. Price and days are fallbacks for an offer that
// lacks them; the label is what the panel draws on the card.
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
// Left edges of the nine level icons, indexed by level - 1. The steps between them are not quite
// even, so they cannot be computed from one spacing.
constexpr float kLevelX[9] = {85.5f, 130.0f, 177.0f, 222.0f, 270.0f, 315.0f, 362.0f, 409.0f, 455.0f};
// Tenths of a level span on the bar (7.5 steps a span).
constexpr double kTenths[10] = {0, 0.83, 1.66, 2.49, 3.32, 4.15, 4.98, 5.81, 6.64, 7.47};

// The payload a push carries: its first argument, or the payload itself.
const json& pushValue(const json& args) { return args.is_array() && !args.empty() ? args.front() : args; }

// Cuts toward zero and holds the result to the int range, because casting a double outside that
// range is undefined. The first test is written as a negation so that it also catches NaN, which
// then gives 0: 2.9 becomes 2, 1e12 becomes INT32_MAX.
int truncInt(double v) {
    if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int>(v);
}

// A kept service text without its leading "[tag]" (the space after it stays).
std::string withoutTag(const std::string& text) {
    // "[Sistema] Pronto" comes back as " Pronto"; a text whose bracket is not closed comes back
    // whole.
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
        // An empty key switches the level filter off, which the table of the information panel
        // uses to list the rights of every level. Otherwise a right counts when its member, such
        // as "vip3", is above 0.
        if (!levelKey.empty() && !(jsonNumberLoose(r, levelKey, 0) > 0)) continue;
        if (skipRight15 && truncInt(jsonNumberLoose(r, "id", 0)) == 15) continue;
        // The result holds copies, so it can be sorted without touching the array in the panel's
        // state.
        out.push_back(r);
    }
    insertionSortBySortIndex(out.begin(), out.end());
    return out;
}

// Finds the VIP panel anew at each call and gives null if there is no game, no such panel or
// another type under the key. Answers to dialogs use it because the panel may be gone by the time
// they run.
VipPanel* vipPanelOf(Game* game) {
    if (!game) return nullptr;
    auto it = game->sysPanels.find("vip");
    return it == game->sysPanels.end() ? nullptr : dynamic_cast<VipPanel*>(it->second.get());
}

}  // namespace

// Turns experience into a step of 0 to 60 on the bar: the span it lies in gives 7.5 steps for each
// level passed, the tenth within the span gives the rest, and the sum is rounded up. For 20000, n
// is 1, part is 5000 of 30000, k is 1, and 7.5 + 0.83 = 8.33 becomes 9.
int vipExpStep(std::int64_t exp) {
    if (exp <= 0) return 0;
    // The full bar is the starting value: from the last threshold on no span matches and it stays
    // at 60.
    double value = 60.0;
    for (int n = 0; n < 8; ++n) {
        if (exp >= vipExpThresholds[n] && exp < vipExpThresholds[n + 1]) {
            const double span = static_cast<double>(vipExpThresholds[n + 1] - vipExpThresholds[n]);
            const double part = static_cast<double>(exp - vipExpThresholds[n]);
            int k = 0;
            // Searched from 9 down, so the first hit is the largest tenth reached. When none is
            // reached, k stays 0 and the span adds nothing.
            for (int t = 9; t >= 1; --t)
                if (part >= span * t / 10.0) {
                    k = t;
                    break;
                }
            value = 7.5 * n + kTenths[k];
            break;
        }
    }
    // Rounding up makes the bar full a little early: in the last tenth of the last span the value
    // is 52.5 + 7.47 = 59.97, which gives 60.
    const double step = std::ceil(value);
    return step < 0 ? 0 : step > 60 ? 60 : static_cast<int>(step);
}

// Steps 1 to 60 are spread over 370 dp, the inside of a bar 372 dp wide. Step 1 gives 0, step 9
// gives 8 * 370 / 59 = 50.17 and step 60 the whole 370.
float vipExpFillWidth(int step) { return step < 1 ? 0.0f : static_cast<float>(step - 1) * 370.0f / 59.0f; }

// ---- VIP panel ---------------------------------------------------------------

VipPanel::~VipPanel() = default;

// "flag" takes precedence over "vipDmLevel". The result is held to 0 to 9 because it indexes
// vipLevelTable directly, and 0 stands for a player without membership throughout this panel.
int VipPanel::vipLevel() const {
    const double v = jsonNumberLoose(data, "flag", jsonNumberLoose(data, "vipDmLevel", 0));
    const int level = truncInt(v);
    return level >= 10 ? 9 : level < 0 ? 0 : level;
}

// Returns the member of the first offer whose id is the card type. Every way of not finding one
// gives an empty text, which buy() and mainMarkup() answer with the fixed values of kCards.
std::string VipPanel::offerText(int cardType, const char* key) const {
    if (!data.is_object()) return "";
    auto it = data.find("offers");
    if (it == data.end() || !it->is_array()) return "";
    for (const json& offer : *it)
        if (truncInt(jsonNumberLoose(offer, "id", 0)) == cardType) return vipJsonText(offer, key);
    return "";
}

// Replaces members at the top level and leaves the others alone, so a push that carries part of
// the state does not erase the rest. Nested objects are replaced whole, not merged. A value that
// is not an object changes nothing and asks for no redraw.
void VipPanel::mergeData(const json& value) {
    if (!value.is_object()) return;
    if (!data.is_object()) data = json::object();
    for (auto it = value.begin(); it != value.end(); ++it) data[it.key()] = it.value();
    dirty = true;
}

// The state of the last opening stays on view until the answer to initPmData is merged. The pick
// and the remembered rights text are dropped, so the next list is written again even if it reads
// the same.
void VipPanel::opened() {
    pickedCard = 0;
    rightsMarkup.clear();
    sendRpc("initPmData", json::array({nullptr}));
}

void VipPanel::buy(int cardType) {
    // Entry 0 of kCards is a blank filler, so a type outside 1 to 3 must not get through to the
    // table.
    if (cardType < 1 || cardType > 3) return;
    const Card& card = kCards[cardType];
    // An absent offer gives an empty text, which atoll reads as 0, and anything below 1 falls back
    // to the fixed price of the card.
    long long price = std::atoll(offerText(cardType, "gold").c_str());
    if (price < 1) price = card.price;
    std::string days = offerText(cardType, "days");
    if (days.empty()) days = card.days;
    const std::string name = vipLevelTable[cardType].name;
    const json& inner = jsonObjectAt(data, "data");
    const int active = truncInt(jsonNumberLoose(inner, "activeType", 0));
    std::string question;
    // Without a running card or a level this is a first purchase and the question names price and
    // duration. The branches after it compare the wanted type with the running one.
    if (active < 1 || vipLevel() < 1) {
        question = "Tem certeza de que deseja gastar " + fmtThousands(static_cast<double>(price)) + " de ouro em " +
                   name + " (" + days + " dias)?";
    } else if (cardType < active) {
        // A lower card than the running one ends here without a question or a call: with type 3
        // active, types 1 and 2 are turned down.
        say("Os cartões de tipo baixo não podem substituir cartões de tipo alto.");
        return;
    } else {
        // A higher type warns that it replaces the card without adding time; the same type is
        // offered as an extension.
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
                   // The card type is sent and the price is not: the amount in the question is for
                   // the player to read.
                   if (VipPanel* p = vipPanelOf(g)) p->sendRpc("buyPm", json::array({nullptr, cardType}));
               },
               false, "Não");
}

void VipPanel::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    // atoi gives 0 for an empty id, as the buttons without one send, and the branches that need a
    // number either test its range or compare it with fixed ids.
    const int n = std::atoi(id.c_str());
    if (act == "pick") {
        // Only the three cards carry a pick; a member's click changes nothing.
        if (vipLevel() != 0 || n < 1 || n > 3) return;
        pickedCard = n;
        // Forgetting the old text makes renderRights write the list for the picked card.
        rightsMarkup.clear();
        dirty = true;
    } else if (act == "buy") {
        if (n >= 1 && n <= 3) buy(n);
    } else if (act == "info") {
        if (game) game->openSysPanel("vip-info");
    } else if (act == "mall") {
        if (game) game->openSysPanel("vip-shop");
    } else if (act == "open") {
        // Both exchanges need a membership, which is checked here as well as by rightsList, which
        // writes the button for members alone.
        if (vipLevel() < 1 || !game) return;
        // The number is the id of the right that rightsList put on the button: 18 leads to the gem
        // exchange, 25 to the star exchange, and other ids do nothing.
        if (n == 18) game->openSysPanel("gem-exchange");
        else if (n == 25) game->openSysPanel("star-exchange");
    } else if (act == "get") {
        // Claims the benefit with that right's id. The answer comes back through rpc() and ends in
        // purchaseOrClaimResult.
        if (vipLevel() >= 1) sendRpc("doPmOperation", json::array({nullptr, n}));
    }
}

void VipPanel::purchaseOrClaimResult(const std::string& method, bool ok, const json& result) {
    const json& r = unwrapResult(result);
    // A message the service pushed before this answer is preferred to the panel's own words. It is
    // cleared at once, so it cannot be shown again with a later answer.
    const std::string text = withoutTag(systemSay);
    systemSay.clear();
    const bool failed = !ok || !jsonAsBool(r, true);
    if (!text.empty()) say(text);
    else if (failed) say(method == "buyPm" ? "Compra do VIP DM recusada." : "Benefício indisponível agora.");
    // Asked for after a failure too, so that the level, the term and the buttons follow what the
    // service holds now.
    sendRpc("initPmData", json::array({nullptr}));
}

void VipPanel::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "initPmData") {
        // A failed answer is dropped and the panel keeps showing the state it had.
        if (ok) mergeData(unwrapResultCopy(result));
    } else if (method == "buyPm" || method == "doPmOperation") {
        purchaseOrClaimResult(method, ok, result);
    }
}

void VipPanel::event(const std::string& name, const json& args) {
    if (name == "onInitPmData" || name == "onGetVipShopConfig") {
        // Both pushes go into the same state. Because mergeData keeps the members a push lacks,
        // either may arrive first.
        mergeData(pushValue(args));
    } else if (name == "onSystemSay") {
        // The message is kept, not shown: purchaseOrClaimResult picks it up when the answer
        // arrives. A second push before then replaces the first.
        if (args.is_array() && !args.empty() && args.front().is_string()) systemSay = jsonAsString(args.front());
    }
}

// Builds everything but the list of rights, which renderRights writes into its own element so that
// its scroll position can be kept.
std::string VipPanel::mainMarkup() {
    const int level = vipLevel();
    std::string out = vipCloseButton(500);
    out += vipButton("Orvel Mall", 14, 7, 96, 22, "mall", "", 11, true);
    out += exchangeBoxDiv("area", 10, 39, 480, 285);
    const std::string portrait =
        game ? classPortrait(game->player.classId, game->player.gender) : std::string();
    out += vipImgBox(portrait, 24, 52, 49, 47);
    // Escaped here because the greeting goes through vipShadowText, which inserts its content as
    // RML.
    const std::string who = game ? escRml(game->player.name) : std::string();
    const std::string greeting =
        level == 0 ? "Caro Membro Associado: " + who
                   : std::string("Caro <span style=\"color:") + vipLevelTable[level].colour + ";\">" +
                         vipLevelTable[level].name + "</span> Membro: " + who;
    out += vipShadowText(greeting, 91, 45, 282, 20, 13, "left");
    // Wider than the 84 dp the layout once gave it, so that its label fits.
    out += vipButton("Introdução avançada", 368, 45, 106, 23, "info", "", 8, true);
    for (int i = 1; i <= 9; ++i) {
        // Levels up to the player's own show the lit picture, the others the one ending in "-off".
        // At level 3, icons 1 to 3 are lit.
        const std::string image = vipWebImage("dm" + std::to_string(i) + (i <= level ? "" : "-off"));
        out += "<div class=\"gm hit\" style=\"left:" + fmtFloat2(kLevelX[i - 1]) + "dp; top:67dp;\"><img src=\"" +
               image + "\"/><div class=\"tip\">" + std::to_string(vipExpThresholds[i - 1]) + "</div></div>";
    }
    out += "<div class=\"xpbar\" style=\"" + plainBoxStyle(94, 92, 372, 11) + "\"></div>";
    std::int64_t exp = 0;
    if (data.is_object() && data.contains("data")) {
        const double v = jsonNumberLoose(data["data"], "pmExp", 0);
        // The limits are tested before the cast, which would be undefined outside the 64-bit
        // range. NaN fails both comparisons and is caught by v != v, giving 0.
        exp = v >= 9.2e18 ? INT64_MAX : v <= -9.2e18 ? INT64_MIN : v != v ? 0 : static_cast<std::int64_t>(v);
    }
    const float fill = vipExpFillWidth(vipExpStep(exp));
    // Step 1 has a width of 0 and would leave an empty element on the bar; step 2 is already 6.27
    // dp wide.
    if (fill > 0.5f) out += "<div class=\"xpfill\" style=\"" + plainBoxStyle(95, 93, fill, 9) + "\"></div>";
    // Seven marks cut the 370 dp into the eight spans between the nine levels, 46.25 dp each.
    for (int j = 1; j <= 7; ++j)
        out += "<div style=\"" + plainBoxStyle(95 + 46.25f * j, 93, 1, 9) + " background-color:#c9a85e80;\"></div>";
    for (const auto& [x, t] : kCardSlots) {
        const Card& card = kCards[t];
        // A member sees no pick at all, even one made before the membership came in, in line with
        // action(), which refuses picks from members.
        const bool selected = level == 0 && t == pickedCard;
        out += "<div class=\"card hit" + std::string(selected ? " sel" : "") + "\" data-act=\"pick\" data-id=\"" +
               std::to_string(t) + "\" style=\"" + plainBoxStyle(x, 107, 150, 66) + "\"></div>";
        out += vipImgBox(vipWebImage("card" + std::to_string(t)), x + 18, 125, 32, 32);
        out += vipTextDiv(card.label, x + 60, 113, 88, 16, 10, vipLevelTable[t].colour, "left", "sh");
        out += vipImgBox(vipWebImage("gold"), x + 66, 130, 16, 14);
        // The service's price is shown as it was sent and the fixed one is the fallback. buy()
        // reads the same offer, so card and question agree.
        std::string price = offerText(t, "gold");
        if (price.empty()) price = std::to_string(card.price);
        out += vipTextDiv(price, x + 85, 130, 60, 14, 11, "#ffffff", "left", "sh");
        out += vipButton("Comprar", x + 85, 147, 57, 20, "buy", std::to_string(t), 11, true);
    }
    out += exchangeBoxDiv("area", 19, 175, 460, 140);
    return out;
}

std::string VipPanel::rightsList(int level, int shownLevel) const {
    // The level picks both the table entry and the names of the members to read, so a value
    // outside 1 to 9 becomes 1.
    shownLevel = shownLevel >= 1 && shownLevel <= 9 ? shownLevel : 1;
    const std::string levelText = std::to_string(shownLevel);
    const json none;
    const json& all = data.is_object() && data.contains("rightArray") ? data["rightArray"] : none;
    // Keeps the rights whose member for the shown level is above 0, "vip2" for level 2, already in
    // display order.
    const std::vector<json> rights = rightsOf(all, "vip" + levelText, false);
    std::string title;
    if (level < 1) {
        title = std::string("Aberto <span style=\"color:") + vipLevelTable[shownLevel].colour + ";\">" +
                vipLevelTable[shownLevel].name + "</span> tem os seguintes recursos";
    } else {
        // A term of "-1" is shown as a plain dash; other values are escaped, since the title is
        // inserted as RML.
        const std::string term = vipJsonText(data, "vipT");
        title = "Você tem os seguintes recursos, o prazo é <span style=\"color:#9fe6a0;\">" +
                (term == "-1" ? std::string("-") : escRml(term)) + "</span>";
    }
    std::string rows;
    // The rows start below the title's 27 dp and follow every 20 dp. The height written at the end
    // comes from the final value, so three rights give 28 + 60 + 2 = 90 dp for the list to scroll
    // over.
    float y = 28;
    int n = 1;
    for (const json& right : rights) {
        const int id = truncInt(jsonNumberLoose(right, "id", 0));
        const int type = truncInt(jsonNumberLoose(right, "type", 0));
        // Each right carries one value per level, so level 4 reads "value4"; vipRichText receives
        // it along with the description.
        const std::string value = vipJsonText(right, ("value" + levelText).c_str());
        std::string desc = vipJsonText(right, "desc");
        // Right 3 has a text of its own for the player, used when the list shows the player's own
        // level. If it is empty the general description stays.
        if (id == 3 && level == shownLevel) {
            const std::string resolved = vipJsonText(right, "descResolved");
            if (!resolved.empty()) desc = resolved;
        }
        rows += "<div class=\"box\" style=\"" + plainBoxStyle(20, y, 320, 18) + "\"></div>";
        rows += vipShadowText(std::to_string(n) + ": " + vipRichText(desc, value), 23, y, 314, 18, 10.5f, "left");
        // Only a member looking at their own level has a right to open or
        // claim; anyone else sees the row without a button, never an empty box.
        if (type != 0 && type != 3) {
            const std::string box = plainBoxStyle(335, y, 72, 18);
            if (level >= 1 && level == shownLevel) {
                // The three pointers decide what is drawn: without `cls` there is no button and no
                // box, and without `act` the button is a label that carries no action.
                const char* cls = nullptr;
                const char* act = nullptr;
                const char* label = nullptr;
                // Type 1 opens an exchange, through the ids action() knows. Type 2 is a claim,
                // unless "inRecharge" is true, when it turns into a red label that cannot be
                // clicked. Other types leave the row without a button.
                if (type == 1) {
                    cls = "go", act = "open", label = "Aberto";
                } else if (type == 2 && jsonIsTrue(right, "inRecharge")) {
                    cls = "red", label = "Receber";
                } else if (type == 2) {
                    cls = "go", act = "get", label = "Receber(0/1)";
                }
                if (cls) {
                    rows += "<div class=\"box\" style=\"" + box + "\"></div>";
                    rows += std::string("<button class=\"tx act sh ") + cls + (act ? " hit\" data-act=\"" : "\"");
                    // The right's id travels with the action and comes back as the number that
                    // action() compares or sends on.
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
    // Writing the same text again would throw the scroll position away for nothing. The child
    // count is tested too, because an element that lost its content has to be filled even if the
    // text is unchanged.
    if (list == rightsMarkup && box && box->GetNumChildren() > 0) return;
    rightsMarkup = list;
    const float keep = box ? box->GetScrollTop() : 0.0f;
    setRmlById(document, "rights", list);
    if (box && document) {
        // The new content needs its layout before the position is set: a scroll position is
        // limited by the height of the content, and that height is not known until the document is
        // updated.
        document->UpdateDocument();
        box->SetScrollTop(keep);
        rightsScrollTop = keep;
        // The position is set again by render() for the next six frames, in case a later layout
        // moves it.
        scrollRestoreFrames = 6;
    }
}

void VipPanel::render() {
    // Runs ahead of the test on `dirty`, since these frames usually have nothing else to redraw.
    if (scrollRestoreFrames >= 1) {
        --scrollRestoreFrames;
        if (Rml::Element* box = document ? document->GetElementById("rights") : nullptr)
            box->SetScrollTop(rightsScrollTop);
    }
    if (!dirty) return;
    dirty = false;
    const int level = vipLevel();
    // A member sees the rights of their own level. Anyone else sees those of the picked card,
    // whose types 1 to 3 equal the levels they give, and level 1 before a pick.
    const int shown = level >= 1 ? level : pickedCard > 1 ? pickedCard : 1;
    setRmlById(document, "dyn", mainMarkup());
    renderRights(level, shown);
}

// ---- VIP information panel -----------------------------------------------------

namespace {

// One paragraph each. The three lines without a number list the cards that belong to rule 2, which
// is why six rules take nine entries.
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

// One of the three boxes above the rules. The picture is a name for vipWebImage, not a path.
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

// The rights whose values are percentages: tableMarkup adds the sign, since the value arrives as a
// bare number.
bool percentRight(int id) { return id == 3 || id == 6 || id == 8 || id == 9 || id == 30; }

}  // namespace

VipInfoPanel::~VipInfoPanel() = default;

void VipInfoPanel::opened() {
    tab = 1;
    // A text the two builders cannot produce, so the first render after opening writes both areas.
    shownMarkup = "-";
    sendRpc("initPmData", json::array({nullptr}));
}

void VipInfoPanel::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        // The number decides which of rulesMarkup and tableMarkup yields text; the other returns
        // nothing. The redraw follows in render().
        tab = std::atoi(id.c_str());
        dirty = true;
    }
}

// Here `data` holds the array of rights itself, not the whole state as in the VIP panel. A state
// without that array is ignored, so the rights already held stay on view.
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
    // Tabs 150 dp apart and 148 wide (not 120): their labels fit at a legible size.
    for (int i = 1; i <= 2; ++i)
        out += "<button class=\"tab hit" + std::string(tab == i ? " sel" : "") + "\" data-act=\"tab\" data-id=\"" +
               std::to_string(i) + "\" style=\"" + plainBoxStyle(30 + 150.0f * (i - 1), 49, 148, 24) + "\">" +
               escRml(labels[i - 1]) + "</button>";
    out += exchangeBoxDiv("area", 20, 70, 545, 244);
    if (tab == 1)
        for (const FeatureCard& c : kFeatureCards) {
            out += exchangeBoxDiv("area", c.x, 73, 169, 68);
            out += vipImgBox(vipWebImage(c.image), c.x + 15, 79, 54, 55);
            // The texts start 3 dp past the picture and run to 1 dp before
            // the card's edge: the longest subtitle is 95 dp wide.
            out += vipTextDiv(c.title, c.x + 72, 83, 96, 25, 19, "#ffffff", "left", "sh");
            // The third card is recognised by its x and gets the smaller letters its subtitle
            // needs. Moving that card in kFeatureCards without changing this test would bring back
            // the 10 dp size.
            out += vipTextDiv(c.subtitle, c.x + 72, 106, 96, 20, c.x == 368 ? 8.5f : 10.0f, "#ffffff", "left", "sh");
        }
    return out;
}

// Empty on the other tab. Together with tableMarkup, which is empty on this one, it makes the
// joined text differ between the tabs, which is how render() notices the change.
std::string VipInfoPanel::rulesMarkup() const {
    if (tab != 1) return "";
    std::string out;
    for (const char* line : kRuleLines) out += "<p>" + escRml(line) + "</p>";
    return out;
}

std::string VipInfoPanel::tableMarkup() const {
    if (tab == 1) return "";
    std::string out = vipTextDiv("Privilégio funcional", 2, 0, 156, 20, 9.5f, "#f6dc8c", "left", "sh");
    // The level icons head the columns, 40 dp apart. The cells further down use the same spacing
    // with other offsets, so that pictures and texts are centred below them.
    for (int j = 1; j <= 9; ++j) out += vipImgBox(vipWebImage("dm" + std::to_string(j)), 170 + 40.0f * (j - 1), 0, 20, 20);
    // No level filter, because the columns show every level; right 15 is left out of the table.
    const std::vector<json> rows = rightsOf(data, "", true);
    float y = 22;
    for (std::size_t r = 0; r < rows.size(); ++r, y += 20) {
        const json& right = rows[r];
        const int id = truncInt(jsonNumberLoose(right, "id", 0));
        // Every second row gets a faint stripe, starting with the second.
        if (r % 2 == 1)
            out += "<div style=\"" + plainBoxStyle(0, y, 520, 20) + " background-color:#ffffff14;\"></div>";
        // "desc2" is the wording preferred for the table; the longer list's "desc" serves when it
        // is empty.
        std::string name = vipJsonText(right, "desc2");
        if (name.empty()) name = vipJsonText(right, "desc");
        out += vipTextDiv(vipPlainText(name), 2, y, 156, 20, 9.5f, "#ffffff", "left", "sh");
        for (int j = 1; j <= 9; ++j) {
            const std::string level = std::to_string(j);
            // A right counts for a level when its member is above 0, the same test rightsOf makes
            // for the list of the VIP panel.
            std::string mark = jsonNumberLoose(right, "vip" + level, 0) > 0 ? "√" : "×";
            const std::string value = vipJsonText(right, ("value" + level).c_str());
            // A value takes the place of the tick, with "%" for the ids of percentRight: right 6
            // with "value5" of 20 shows "20%" in column 5. Right 1 keeps its tick even with a
            // value, and a cross is not replaced.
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
    // Rules and table are written again when their joined text changed. A redraw that leaves them
    // alone, such as a click on the tab already open, does not touch their elements.
    if (rules + table != shownMarkup) {
        shownMarkup = rules + table;
        setRmlById(document, "intro", rules);
        setRmlById(document, "grid", table);
    }
    if (document) {
        // Both elements stay in the document and are shown in turn. The lookup first avoids
        // setting a property on an element that is not there.
        if (document->GetElementById("intro")) setPropertyById(document, "intro", "display", tab == 1 ? "block" : "none");
        if (document->GetElementById("grid")) setPropertyById(document, "grid", "display", tab == 2 ? "block" : "none");
    }
}

// ---- VIP shop ("Orvel Mall") -------------------------------------------------

namespace {

// The 64-bit counterpart of truncInt. The limit is 2^63, the first double too large for the type,
// so it must be tested with >= before the cast; NaN gives 0.
std::int64_t truncInt64(double v) {
    if (!(v == v)) return 0;
    if (v >= 9.2233720368547758e18) return INT64_MAX;
    if (v <= -9.2233720368547758e18) return INT64_MIN;
    return static_cast<std::int64_t>(v);
}

// Escaped once here, so callers can put it straight into markup. Dialog texts read the member with
// vipJsonText instead and stay unescaped.
std::string offerName(const json& offer) { return escRml(vipJsonText(offer, "itemName")); }

// An entry without "itemColor" counts as quality 0 and gets the default colour. Offers and lines
// of the purchase log are both read this way.
const char* offerColour(const json& offer) {
    return vipShopNameColor(truncInt(jsonNumberLoose(offer, "itemColor", 0)));
}

// Used by the answers to the dialogs below: they hold the game and look the panel up when they
// run, instead of keeping a pointer to it.
VipShopPanel* shopPanelOf(Game* game) {
    if (!game) return nullptr;
    auto it = game->sysPanels.find("vip-shop");
    return it == game->sysPanels.end() ? nullptr : dynamic_cast<VipShopPanel*>(it->second.get());
}

// The sample state of QZ_FAKE_VIPSHOP.
json fakeShopState() {
    // Covers the cases the views draw differently: the second item is sold out, list prices lie
    // above the sale prices, the colours run from 0 to 5 and the descriptions contain markup.
    const char* names[6] = {"Pedra Pura", "Estrela do Zodíaco", "Pergaminho de Forja", "Ovo de Mascote",
                            "Asa Celeste", "Cristal Místico"};
    json showcase = json::object(), all = json::array();
    for (int i = 0; i < 6; ++i) {
        const json offer = {{"id", 101 + i},           {"itemName", names[i]},
                            {"iconCode", "4030200180" + std::to_string(301 + i)},
                            {"gold", 800 + 700 * i},   {"priceAll", 1000 + 900 * i},
                            {"itemColor", i % 6},      {"soldOutFlag", i == 1},
                            {"description", "Item do <font color='#ffcc00'>Orvel Mall</font>."}};
        showcase[std::to_string(i)] = offer;
    }
    // 92 entries repeat the six offers and fill five catalogue pages, the last with 12.
    for (int i = 0; i < 92; ++i) all.push_back(showcase[std::to_string(i % 6)]);
    return {{"vipShop", showcase},
            {"allItems", all},
            {"shopDynamic", {{"0", {{"cName", "Lia"}, {"itemName", names[0]}, {"itemColor", 2}}},
                             {"1", {{"cName", "Davi"}, {"itemName", names[4]}, {"itemColor", 4}}}}},
            {"pmLevel", 4},
            {"refreshGold", 5},
            {"reflashTime", 1},
            {"serverTime", 0},
            {"reflashToday", true},
            {"reflashText", "18:00"},
            {"flag", true}};
}

}  // namespace

// Qualities 1 to 5 have a colour of their own; 0 and anything else fall to the near-white default.
const char* vipShopNameColor(int quality) {
    switch (quality) {
    case 1: return "#3cff5a";
    case 2: return "#4f8dff";
    case 3: return "#d26bff";
    case 4: return "#ff8a2a";
    case 5: return "#ff4a4a";
    default: return "#f4f7ff";
    }
}

std::string vipShopIconBox(const json& offer, float x, float y, float size) {
    const std::string code = vipJsonText(offer, "iconCode");
    std::string image;
    if (!code.empty()) {
        // Centres the 32 dp picture in the box: 4 dp of margin for the 40 dp box of the showcase,
        // 3 dp for the 38 dp box of the catalogue. An offer without a code leaves the box empty.
        const float m = (size - 32.0f) * 0.5f;
        // The path comes from the service: escaped so it stays one attribute.
        image = "<img src=\"" + escRml(iconImagePath(code)) + "\" style=\"" + plainBoxStyle(m, m, 32, 32) + "\"/>";
    }
    return "<div class=\"ic\" style=\"" + plainBoxStyle(x, y, size, size) + "\">" + image + "</div>";
}

// A child of the item's own element, which is why the callers append it just before they close
// that element. The name comes first, and the description on a new line if there is one.
std::string vipShopItemTip(const json& offer) {
    std::string out = "<div class=\"tip\">" + offerName(offer);
    const std::string description = vipJsonText(offer, "description");
    if (!description.empty())
        out += "<br/><span style=\"color:#c8d2ee; font-weight:normal;\">" + vipRichText(description, "") + "</span>";
    return out + "</div>";
}

VipShopPanel::~VipShopPanel() = default;

// Read from the shop's own state, not from the VIP panel. Until a configuration has arrived it is
// 0, and buying or refreshing then leads to the membership question.
int VipShopPanel::memberLevel() const { return truncInt(jsonNumberLoose(data, "pmLevel", 0)); }

void VipShopPanel::opened() {
    tab = 0;
    page = 0;
    // No card is selected: showcase indices start at 0, so -1 matches none.
    selected = -1;
    if (testHooks().fakeVipshop) loadFakeConfig();
    else requestConfig();
}

// The argument list starts with null, like the other calls of these panels, and the real argument
// follows: [null, {"mall": 1}].
void VipShopPanel::requestConfig() { sendRpc("getVipShopConfig", json::array({nullptr, {{"mall", 1}}})); }

void VipShopPanel::loadFakeConfig() {
    applyConfig(fakeShopState());
    // The sample's times differ by 1 ms, so applyConfig has just planned a refresh in about two
    // seconds. Clearing it keeps the request from replacing the sample.
    nextRefreshAt = 0.0;
    if (const char* t = testHooks().fakeVipshopTab.nonEmpty()) tab = std::atoi(t);
}

// Takes a state that holds "vipShop" and drops any other whole. Members the state lacks keep their
// old value, so an answer without "allItems" leaves the catalogue as it was.
void VipShopPanel::applyConfig(const json& state) {
    if (!state.is_object() || !state.contains("vipShop")) return;
    if (!data.is_object()) data = json::object();
    json keptCatalogue;
    const bool hadCatalogue = data.contains("allItems");
    if (hadCatalogue) keptCatalogue = data["allItems"];
    for (auto it = state.begin(); it != state.end(); ++it) data[it.key()] = it.value();
    if (!state.contains("allItems") && hadCatalogue) data["allItems"] = keptCatalogue;
    // Both times come from the service in milliseconds, so their difference is the wait in
    // seconds, whatever the player's clock says.
    const double d = (jsonNumberLoose(data, "reflashTime", 0) - jsonNumberLoose(data, "serverTime", 0)) / 1000.0;
    const double now = game ? game->gameTime : 0.0;
    // The wait is moved onto the game's clock, with 2 seconds added so the request follows the
    // change: 60000 ms at game time 100 gives 162. A moment already past, an absent one or an
    // absurdly distant one gives 0, which means that no refresh is planned.
    nextRefreshAt = d > 0 && d < 1e12 ? d + now + 2.0 : 0.0;
    dirty = true;
}

// Collects the members "0" to "5" in order and closes the gaps: with "0" and "2" present, the
// second item has index 1. showcaseView and buy() both go through here, so the index on a button
// finds the same offer again.
json VipShopPanel::showcaseItems() const {
    json out = json::array();
    const json& showcase = jsonObjectAt(data, "vipShop");
    for (int i = 0; i <= 5; ++i) {
        auto it = showcase.find(std::to_string(i));
        if (it != showcase.end()) out.push_back(*it);
    }
    return out;
}

// The question shared by buying and refreshing for players without a membership; a yes opens the
// VIP panel.
void VipShopPanel::needVip() {
    confirmBox("Orvel Mall", "O Orvel Mall está aberto apenas aos membros do diamante, torne-se um membro de diamante!",
               "Torne-se um membro",
               [g = game](bool yes) {
                   if (yes && g) g->openSysPanel("vip");
               },
               false, "Cancelar");
}

void VipShopPanel::buy(int index) {
    const json list = showcaseItems();
    // The list may have become shorter since the click area was written, so an index past its end
    // is ignored.
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    const json& offer = list[static_cast<std::size_t>(index)];
    // Tested before the membership, so a sold item gives its own message to everybody.
    if (jsonIsTrue(offer, "soldOutFlag")) {
        say("Os itens só podem ser comprados uma vez!");
        return;
    }
    if (memberLevel() < 1) {
        needVip();
        return;
    }
    // The dialog keeps the offer's id and not its index: if the showcase changes while the
    // question is open, the purchase still names the item the player was asked about.
    const std::int64_t slot = truncInt64(jsonNumberLoose(offer, "id", 0));
    confirmBox("Orvel Mall",
               "Deseja usar " + fmtThousands(jsonNumberLoose(offer, "gold", 0)) + " moedas de ouro para comprar " +
                   vipJsonText(offer, "itemName") + "?\n(Papel de ouro não vale no Orvel Mall.)",
               "Comprar",
               [g = game, slot](bool yes) {
                   if (!yes) return;
                   if (VipShopPanel* p = shopPanelOf(g)) {
                       // Kept in the panel because the service may answer with a request for the
                       // security password; rpc() then sends the same arguments again with the
                       // password added.
                       p->pendingArgs = {{"shopSlotId", slot}, {"buyNum", 1}, {"bagCurrency", "normal"}};
                       p->sendRpc("buyVipShopItem", json::array({nullptr, p->pendingArgs}));
                   }
               },
               false, "Cancelar");
}

void VipShopPanel::refresh() {
    // Checked before the question about the cost, so a player without a membership is led to the
    // VIP panel and no call goes out.
    if (memberLevel() < 1) {
        needVip();
        return;
    }
    confirmBox("Atualizar Mall",
               "Você confirma gastar " + fmtThousands(jsonNumberLoose(data, "refreshGold", 5)) +
                   " moedas de ouro para atualizar o Mall?\n(Papel de ouro não vale no Orvel Mall.)",
               "Atualizar",
               [g = game](bool yes) {
                   if (!yes) return;
                   if (VipShopPanel* p = shopPanelOf(g)) {
                       // Replaces the arguments of an earlier purchase, so that a password asked
                       // for by this call is sent with the right ones.
                       p->pendingArgs = {{"bagCurrency", "normal"}};
                       p->sendRpc("getVipShopCharConfig", json::array({nullptr, p->pendingArgs}));
                   }
               },
               false, "Cancelar");
}

// Says the service's last message without its tag, or the fallback if there is none; a null
// fallback says nothing. The message is used up either way.
void VipShopPanel::sayServerOr(const char* fallback) {
    const std::string text = withoutTag(systemSay);
    systemSay.clear();
    if (!text.empty()) say(text);
    else if (fallback) say(fallback);
}

void VipShopPanel::action(const std::string& act, const std::string& id) {
    const int n = std::atoi(id.c_str());
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        tab = n;
        page = 0;
        dirty = true;
        // Coming back to the showcase asks for its current offers. The sample state is left alone,
        // as a real answer would overwrite it.
        if (n == 0 && !testHooks().fakeVipshop) requestConfig();
    } else if (act == "sel") {
        const double now = game ? game->gameTime : 0.0;
        // A second click on the same card within 0.45 s of game time counts as a double click and
        // starts the purchase. The comparison has to come before the two fields take the new
        // click.
        const bool twice = n == lastSelIndex && now - lastSelAt < 0.45;
        lastSelAt = now;
        lastSelIndex = n;
        selected = n;
        dirty = true;
        if (twice) buy(n);
    } else if (act == "buy") {
        // Marks the card as well, so the item in question is highlighted behind the dialog.
        selected = n;
        dirty = true;
        buy(n);
    } else if (act == "refresh") {
        refresh();
    } else if (act == "prev") {
        if (page > 0) {
            --page;
            dirty = true;
        }
    } else if (act == "next") {
        // No upper end is known here: catalogueView brings the page back to the last one when it
        // draws. The test on INT32_MAX keeps the increment from overflowing.
        if (page < INT32_MAX) ++page;
        dirty = true;
    } else if (act == "member") {
        if (game) game->openSysPanel("vip");
    }
}

void VipShopPanel::rpc(const std::string& method, bool ok, const json& result) {
    const json& r = unwrapResult(result);
    if (method == "getVipShopConfig") {
        // An answer without the showcase is not usable and leaves the state and the planned
        // refresh untouched.
        if (!r.is_object() || !r.contains("vipShop")) return;
        applyConfig(r);
        // The market asks for the same configuration; its answer reaches this
        // panel too, and is no news to a player who is not looking at the shop.
        if (!jsonIsTrue(r, "flag") && open) say("Atividade temporariamente não aberta!");
        return;
    }
    if (method != "buyVipShopItem" && method != "getVipShopCharConfig") return;
    const bool purchase = method == "buyVipShopItem";
    // Has to come before the tests on success: the service has not refused here, it waits for the
    // same call with a password. Without this branch the player would be told that the purchase
    // failed.
    if (ok && r.is_object() && jsonIsTrue(r, "needSecurityPassword")) {
        std::string prompt = vipJsonText(r, "message");
        if (prompt.empty()) prompt = "Informe a senha de segurança para pagar com moeda de ouro.";
        // A copy for the dialog, so a purchase begun meanwhile cannot change what is sent. If
        // nothing is pending, the password goes out alone.
        json args = pendingArgs.is_object() ? pendingArgs : json::object();
        askText("Senha de segurança", prompt,
                [g = game, method, args](const std::string& password) {
                    // The password goes out with this one call and is not kept.
                    json withPassword = args;
                    withPassword["securityPassword"] = password;
                    if (VipShopPanel* p = shopPanelOf(g)) p->sendRpc(method, json::array({nullptr, withPassword}));
                },
                true);
        return;
    }
    if (ok && r.is_object() && jsonIsTrue(r, "flag")) {
        applyConfig(r);
        // A message pushed along with a success is dropped, as the panel has its own text for
        // that; left in place it would appear with the next refusal.
        systemSay.clear();
        say(purchase ? "Compra feita! O item foi para a Bolsa." : "Vitrine atualizada!");
        // The bag is read again a moment later, so that it shows the new item and the gold that is
        // left.
        if (game) game->scheduleInventoryReload(0.2);
        return;
    }
    if (ok && !r.is_object()) {
        sayServerOr(purchase ? "Compra recusada." : "Não foi possível atualizar a loja.");
        return;
    }
    // A refusal may still bring a current showcase. applyConfig takes it if it is there and
    // ignores the answer otherwise, and the message follows in both cases.
    applyConfig(r);
    sayServerOr(purchase ? "Compra recusada." : "Não foi possível atualizar a loja.");
}

void VipShopPanel::event(const std::string& name, const json& args) {
    if (name == "onSystemSay" && args.is_array() && !args.empty() && args.front().is_string())
        systemSay = jsonAsString(args.front());
}

// Draws six cells in two rows of three, then the renewal line, the refresh button and the log of
// purchases. It appends to `out` and changes no state.
void VipShopPanel::showcaseView(std::string& out) {
    out += exchangeBoxDiv("area", 12, 66, 368, 302);
    const json offers = showcaseItems();
    const std::string coin = vipWebImage("gold");
    for (int i = 0; i < 6; ++i) {
        // Cell 4 is column 1 of row 1: x = 20 + 119 = 139, y = 74 + 128 = 202.
        const std::string box = plainBoxStyle(20.0f + (i % 3) * 119.0f, 74.0f + (i / 3) * 128.0f, 114, 122);
        // Places without an offer are still drawn, as empty cards without a click area, so the
        // grid keeps its shape.
        if (i >= static_cast<int>(offers.size())) {
            out += "<div class=\"mcard\" style=\"" + box + "\"></div>";
            continue;
        }
        const json& offer = offers[static_cast<std::size_t>(i)];
        const bool sold = jsonIsTrue(offer, "soldOutFlag");
        const std::string index = std::to_string(i);
        // The whole card selects its item; the index in data-id is the position in
        // showcaseItems(), which buy() reads again. A sold card can still be selected.
        out += "<div class=\"mcard hit" + std::string(i == selected ? " sel" : "") + (sold ? " sold" : "") +
               "\" data-act=\"sel\" data-id=\"" + index + "\" style=\"" + box + "\">";
        out += vipShopIconBox(offer, 37, 7, 40);
        out += "<div class=\"nm\" style=\"" + plainBoxStyle(4, 51, 106, 26) + " color:" + offerColour(offer) + ";\">" +
               offerName(offer) + "</div>";
        const double gold = jsonNumberLoose(offer, "gold", 0), full = jsonNumberLoose(offer, "priceAll", 0);
        // The struck price appears when it is above the current one; an equal or absent one (0)
        // would show no reduction.
        if (full > gold)
            out += "<div class=\"old\" style=\"" + plainBoxStyle(30, 78, 54, 13) + "\">" + fmtThousands(full) +
                   "<div class=\"strike\"></div></div>";
        out += "<div class=\"pr\" style=\"" + plainBoxStyle(4, 90, 106, 15) + "\"><img src=\"" + coin +
               "\" class=\"coin\"/> " + fmtThousands(gold) + "</div>";
        // The tag takes the place of the button, so a sold item offers nothing to buy.
        if (sold)
            out += "<div class=\"soldtag\" style=\"" + plainBoxStyle(17, 16, 80, 22) + "\">Vendido</div>";
        else
            out += "<button class=\"btn hit\" data-act=\"buy\" data-id=\"" + index + "\" style=\"" +
                   plainBoxStyle(25, 105, 64, 15) + " line-height:13dp; font-size:9.5dp;\">Comprar</button>";
        out += vipShopItemTip(offer) + "</div>";
    }
    std::string renewal;
    // Without a refresh time the line stays empty. Otherwise "reflashToday" chooses between the
    // time of the next refresh and the note that there is none today.
    if (jsonNumberLoose(data, "reflashTime", 0) > 0)
        renewal = jsonIsTrue(data, "reflashToday") ? "Próxima atualização: " + vipJsonText(data, "reflashText")
                                                   : "Hoje o sistema já não atualiza";
    out += vipTextDiv(renewal, 16, 340, 228, 20, 11.5f, "#ffffff", "center", "sh");
    out += vipButton("Atualização imediata", 248, 338, 126, 24, "refresh", "", 10.5f, true);
    out += exchangeBoxDiv("area", 386, 66, 192, 302);
    out += vipTextDiv("Fique atento!", 386, 70, 192, 20, 13, "#ffe9a6", "center", "sh");
    std::string lines;
    const json& log = jsonObjectAt(data, "shopDynamic");
    // The log is an object with the keys "0", "1" and so on. Reading stops at the first gap or
    // after 30 lines.
    for (int k = 0; k < 30; ++k) {
        auto it = log.find(std::to_string(k));
        if (it == log.end()) break;
        lines += "<p><span style=\"color:#7fd0ff;\">" + escRml(vipJsonText(*it, "cName")) +
                 "</span> comprou <span style=\"color:" + offerColour(*it) + ";\">" + offerName(*it) + "</span></p>";
    }
    if (lines.empty()) lines = "<p style=\"color:#9aa4bf;\">Nenhuma compra ainda.</p>";
    out += "<div class=\"log\" style=\"" + plainBoxStyle(392, 94, 180, 268) + "\">" + lines + "</div>";
    // Players without a membership get this note while the buttons stay active: a click on one
    // leads them to the membership question.
    if (memberLevel() < 1)
        out += vipTextDiv("Só membros do diamante compram e atualizam", 296, 44, 280, 18, 10.5f, "#ff9a7a", "right",
                          "sh");
}

void VipShopPanel::catalogueView(std::string& out) {
    out += exchangeBoxDiv("area", 12, 66, 566, 302);
    const json none = json::array();
    // Anything but an array counts as an empty catalogue, which still gives one empty page.
    const json& list = data.is_object() && data.contains("allItems") && data["allItems"].is_array() ? data["allItems"]
                                                                                                   : none;
    const long long n = static_cast<long long>(list.size());
    // Rounded up to whole pages of 20: 92 items give 111 / 20 = 5, and none give 1, so the label
    // reads "1/1".
    const long long pages = std::max(1LL, (n + 19) / 20);
    // Written back into the field, so clicks on "next" past the end do not pile up and one click
    // on "prev" is enough to go back.
    page = static_cast<int>(std::clamp<long long>(page, 0, pages - 1));
    const std::string coin = vipWebImage("gold");
    // Stops at the end of the list, so a last page with 12 items draws 12. The products are
    // 64-bit, so a high page number cannot overflow them.
    for (int u = 0; u < 20 && page * 20LL + u < n; ++u) {
        const json& offer = list[static_cast<std::size_t>(page * 20LL + u)];
        // Four columns and five rows: u = 6 is column 2 of row 1, at x = 298 and y = 119. The item
        // shows name, price and tip but carries no action, since buying goes through the showcase.
        out += "<div class=\"mrow hit\" style=\"" +
               plainBoxStyle(18.0f + (u % 4) * 140.0f, 72.0f + (u / 4) * 47.0f, 136, 44) + "\">";
        out += vipShopIconBox(offer, 3, 3, 38);
        out += "<div class=\"nm l\" style=\"" + plainBoxStyle(45, 3, 89, 26) + " color:" + offerColour(offer) +
               ";\">" + offerName(offer) + "</div>";
        out += "<div class=\"pr l\" style=\"" + plainBoxStyle(45, 28, 89, 14) + "\"><img src=\"" + coin +
               "\" class=\"coin\"/> " + fmtThousands(jsonNumberLoose(offer, "gold", 0)) + "</div>";
        out += vipShopItemTip(offer) + "</div>";
    }
    // Each arrow is written disabled at its end of the list; both are disabled when there is one
    // page.
    out += vipButton("<", 232, 312, 26, 20, "prev", "", 12, page > 0);
    out += vipTextDiv(std::to_string(page + 1) + "/" + std::to_string(pages), 260, 312, 70, 20, 12, "#ffffff",
                      "center", "sh");
    out += vipButton(">", 332, 312, 26, 20, "next", "", 12, page + 1 < pages);
    out += vipTextDiv("Torne-se membro de diamante para comprar estes itens!", 20, 340, 410, 20, 11.5f, "#ffffff",
                      "left", "sh");
    out += vipButton("Torne-se um membro", 436, 337, 134, 25, "member", "", 11, true);
}

// Draws the close button, both tabs and the view of the chosen one. It is not const because the
// catalogue corrects the page while it draws.
std::string VipShopPanel::markup() {
    std::string out = vipCloseButton(590);
    out += "<button class=\"tabb hit" + std::string(tab == 0 ? " on" : "") + "\" data-act=\"tab\" data-id=\"0\" style=\"" +
           plainBoxStyle(20, 40, 122, 25) + "\">Esta vitrine</button>";
    out += "<button class=\"tabb hit" + std::string(tab == 1 ? " on" : "") + "\" data-act=\"tab\" data-id=\"1\" style=\"" +
           plainBoxStyle(146, 40, 140, 25) + "\">Todos os produtos</button>";
    if (tab == 0) showcaseView(out);
    else catalogueView(out);
    return out;
}

void VipShopPanel::render() {
    // The planned refresh waits while the catalogue is shown and runs once the showcase is back in
    // view. It is cleared before the request, so the following frames do not ask again;
    // applyConfig plans the next one.
    if (nextRefreshAt > 0 && game && game->gameTime >= nextRefreshAt && tab == 0) {
        nextRefreshAt = 0.0;
        requestConfig();
    }
    if (!dirty) return;
    dirty = false;
    setRmlById(document, "dyn", markup());
}

// ---- member exchanges -----------------------------------------------------------

namespace {

// One exchangeable stone. The icon is a code that iconImagePath turns into a path, and the two
// grades of a stone share it.
struct GemStone {
    int id;
    const char* name;
    const char* icon;
};
// Sorted by id from 55 to 64 without a gap, because gemStone() computes the index as id - 55. The
// first five are one grade and the last five the other, which the candidates in markup() rely on.
constexpr GemStone kGemStones[10] = {
    {55, "Pedra de Hp - Pura", "4030200100009"},           {56, "Pedra de Inteligência - Pura", "4030200100001"},
    {57, "Pedra de Força - Pura", "4030200100012"},        {58, "Pedra de Energia - Pura", "4030200100002"},
    {59, "Pedra de Agilidade - Pura", "4030200100004"},    {60, "Pedra de HP - Perfeita", "4030200100009"},
    {61, "Pedra de Inteligência - Perfeita", "4030200100001"}, {62, "Pedra de Força - Perfeita", "4030200100012"},
    {63, "Pedra de Energia - Perfeita", "4030200100002"},  {64, "Pedra de Agilidade - Perfeita", "4030200100004"},
};
// Indexed by template id - 3316, so the order is part of the data: 3318 is "Gemini".
const char* const kZodiacSigns[12] = {"Aries", "Touro",     "Gemini",      "Câncer",  "Leo",     "Virgem",
                                      "Libra", "Escorpião", "Sagitário", "Capricórnio", "Aquário", "Pisces"};

// Null for an id outside 55 to 64, so callers have to test the result unless they know the id lies
// in that range.
const GemStone* gemStone(int id) { return id >= 55 && id <= 64 ? &kGemStones[id - 55] : nullptr; }

// The same lookup by key as for the other panels, used when the confirmation is answered.
GemExchangePanel* gemPanelOf(Game* game) {
    if (!game) return nullptr;
    auto it = game->sysPanels.find("gem-exchange");
    return it == game->sysPanels.end() ? nullptr : dynamic_cast<GemExchangePanel*>(it->second.get());
}

}  // namespace

// Knows two families: 57 is a stone from the table, and 3317 is "Estrela quebrada de Touro". Any
// other id still gets a readable name, such as "Pedra 70".
std::string exchangeItemName(int templateId) {
    if (const GemStone* stone = gemStone(templateId)) return stone->name;
    if (templateId >= 3316 && templateId <= 3327)
        return std::string("Estrela quebrada de ") + kZodiacSigns[templateId - 3316];
    return "Pedra " + std::to_string(templateId);
}

// An empty `act` gives a slot that cannot be clicked. The icon code merely decides whether a
// picture is drawn, while `image` is its path, and a count of 0 or less hides the number.
std::string exchangeSlot(float x, float y, const std::string& iconCode, std::int64_t count, const std::string& act,
                         const std::string& id, const std::string& image) {
    std::string out = "<div class=\"slot" + std::string(act.empty() ? "" : " hit") + "\"";
    if (!act.empty()) out += " data-act=\"" + act + "\" data-id=\"" + id + "\"";
    out += " style=\"left:" + fmtFloat2(x) + "dp; top:" + fmtFloat2(y) + "dp;\">";
    if (!iconCode.empty()) out += "<img src=\"" + image + "\"/>";
    if (count > 0) out += "<div class=\"num\">" + std::to_string(count) + "</div>";
    return out + "</div>";
}

ExchangePanel::~ExchangePanel() = default;

// Starts every opening with an empty grid and reads the bag again. The two panels call this first
// and then add their own start; clearing `busy` also unlocks a panel closed while an answer was
// pending.
void ExchangePanel::opened() {
    selInstanceId = 0;
    selTemplateId = 0;
    selCount = 0;
    targetTemplateId = 0;
    resultText.clear();
    busy = false;
    if (game) game->scheduleInventoryReload(0);
}

void ExchangePanel::event(const std::string& name, const json& args) {
    if (name == "onSystemSay" && args.is_array() && !args.empty() && args.front().is_string())
        systemSay = jsonAsString(args.front());
}

// Lists the stacks of the bag that this panel accepts, as copies that stay usable after the
// inventory is replaced. Without a game or an item array the list is empty.
std::vector<ExchangePanel::Stack> ExchangePanel::bagStacks() {
    std::vector<Stack> out;
    if (!game || !game->inventory.is_object()) return out;
    auto items = game->inventory.find("items");
    if (items == game->inventory.end() || !items->is_array()) return out;
    for (const json& item : *items) {
        Stack s;
        s.instanceId = truncInt64(jsonNumberLoose(item, "instanceId", 0));
        s.templateId = truncInt(jsonNumberLoose(item, "templateId", 0));
        // "stackNum" is read first, then "count", and an item with neither counts as one. The
        // minimum of 1 means that a selected stack has a quantity to trade.
        s.count = std::max<std::int64_t>(1, truncInt64(jsonNumberLoose(item, "stackNum", jsonNumberLoose(item, "count", 1))));
        // An id of 0 is the panels' mark for an empty grid, so an item without a valid instance id
        // cannot be offered.
        if (s.instanceId > 0 && accepts(s.templateId)) out.push_back(s);
    }
    return out;
}

// Puts a stack into the grid and drops the target and the result of the exchange before it.
// selectionChanged() runs after the fields are set, so a panel can derive its own values from
// them.
void ExchangePanel::select(const Stack& stack) {
    selInstanceId = stack.instanceId;
    selTemplateId = stack.templateId;
    selCount = stack.count;
    targetTemplateId = 0;
    resultText.clear();
    selectionChanged();
    dirty = true;
}

void ExchangePanel::choose(const std::string& title, const std::string& emptyMessage) {
    const std::vector<Stack> stacks = bagStacks();
    if (stacks.empty()) {
        say(emptyMessage);
        return;
    }
    std::vector<std::pair<std::string, std::string>> options;
    for (const Stack& s : stacks) options.emplace_back(exchangeItemName(s.templateId), "x" + std::to_string(s.count));
    // The callback finds the panel among the game's panels before it touches
    // it: the list may be answered after the world (and its panels) went.
    pickList(title, "Escolha a pilha da Bolsa.", options,
             [g = game, self = this, stacks](int index) {
                 // The index belongs to the list copied into the callback, so it means the stack
                 // the player saw even if the bag has changed. A stack that is gone by then is
                 // removed again by syncSelection.
                 if (index < 0 || index >= static_cast<int>(stacks.size()) || !g) return;
                 for (auto& [k, panel] : g->sysPanels)
                     if (panel.get() == self) self->select(stacks[static_cast<std::size_t>(index)]);
             },
             "Confirmar");
}

void ExchangePanel::selectTemplate(int templateId) {
    // Takes the first accepted stack with that template. If there is none, the grid stays as it
    // is.
    for (const Stack& s : bagStacks())
        if (s.templateId == templateId) {
            select(s);
            return;
        }
}

// Follows the bag while a stack lies in the grid: a changed count is taken over, and a stack that
// is no longer there empties the grid. Called on every render, it looks at the bag at most once in
// 0.3 s of game time.
void ExchangePanel::syncSelection() {
    if (selInstanceId == 0 || !game || game->gameTime < nextSyncAt) return;
    nextSyncAt = game->gameTime + 0.3;
    for (const Stack& s : bagStacks())
        if (s.instanceId == selInstanceId && s.templateId == selTemplateId) {
            if (s.count != selCount) {
                selCount = s.count;
                // Lets the star exchange bring its quantity back within the new size of the stack.
                countChanged();
                dirty = true;
            }
            return;
        }
    // While an exchange is running the stack may already be gone from the bag. The selection is
    // left to the answer, which still has to arrive.
    if (busy) return;
    selInstanceId = 0;
    selTemplateId = 0;
    selCount = 0;
    targetTemplateId = 0;
    dirty = true;
}

// Reading uses the message up, so a text pushed for one exchange is not given as the reason of the
// next.
std::string ExchangePanel::takeSystemSay() {
    const std::string text = withoutTag(systemSay);
    systemSay.clear();
    return text;
}

GemExchangePanel::~GemExchangePanel() = default;

void GemExchangePanel::opened() {
    ExchangePanel::opened();
    // The price per stone and the silver owned are asked for on opening; the answer reaches
    // readSilver, as does the push of the same content.
    sendRpc("gemExchangeInfo", json::array({nullptr}));
}

void GemExchangePanel::readSilver(const json& value) {
    // A value without "silverCost" is ignored, so the figures already held stay in use for the
    // check and the cost line.
    if (!value.is_object() || !value.contains("silverCost")) return;
    silverCost = truncInt64(jsonNumberLoose(value, "silverCost", 100000));
    silverOwned = truncInt64(jsonNumberLoose(value, "silverOwned", 0));
    dirty = true;
}

void GemExchangePanel::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    // While an exchange is running everything but closing is ignored, so neither stack nor target
    // can change before the answer.
    if (busy) return;
    if (act == "put") {
        selectTemplate(std::atoi(id.c_str()));
    } else if (act == "in") {
        choose("Troca de Gemas", "Você não tem Pedra Pura nem Perfeita na Bolsa.");
    } else if (act == "target") {
        targetTemplateId = std::atoi(id.c_str());
        dirty = true;
    } else if (act == "go") {
        requestExchange();
    }
}

namespace {

// Silver per stone times the stack, held to the 64-bit range.
std::int64_t exchangeCost(std::int64_t perStone, std::int64_t count) {
    std::int64_t cost = 0;
    // The builtin reports an overflow instead of wrapping. The sign of the exact product decides
    // which limit is returned, so a huge cost stays huge and cannot turn into a small or negative
    // one.
    if (__builtin_mul_overflow(perStone, count, &cost)) return (perStone < 0) != (count < 0) ? INT64_MIN : INT64_MAX;
    return cost;
}

}  // namespace

void GemExchangePanel::requestExchange() {
    if (selInstanceId == 0) return;
    if (targetTemplateId == 0) {
        say("Clique na pedra que você quer receber.");
        return;
    }
    const std::int64_t cost = exchangeCost(silverCost, selCount);
    // An early check with the last known figures, so a player without enough silver gets no
    // question. markup() compares the same two values to colour the cost line.
    if (silverOwned < cost) {
        say("Prata insuficiente: a troca custa " + fmtThousands(static_cast<double>(cost)) + ".");
        return;
    }
    const std::int64_t instance = selInstanceId;
    const int target = targetTemplateId;
    confirmBox("Troca de Gemas",
               "Tem certeza que deseja trocar " + std::to_string(selCount) + " " + exchangeItemName(selTemplateId) +
                   " por " + exchangeItemName(targetTemplateId) + "?\nCusto: " +
                   fmtThousands(static_cast<double>(cost)) + " de prata.",
               "Sim",
               [g = game, instance, target](bool yes) {
                   GemExchangePanel* p = gemPanelOf(g);
                   // Other dialogs or a change in the bag may have altered the grid while the
                   // question was open. If the same stack is no longer in it, a yes has no effect.
                   if (!yes || !p || p->selInstanceId != instance) return;
                   // Set before the call goes out and cleared when its answer arrives in rpc().
                   p->busy = true;
                   p->resultText.clear();
                   p->sendRpc("pmJewelExchage", json::array({nullptr, instance, target, false}));
                   p->dirty = true;
               },
               false, "Não");
}

void GemExchangePanel::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "gemExchangeInfo") {
        if (ok) readSilver(unwrapResultCopy(result));
        return;
    }
    if (method != "pmJewelExchage") return;
    const json& r = unwrapResult(result);
    busy = false;
    // Taken on success too, though it is not shown then, so that it does not remain for a later
    // failure.
    const std::string reason = takeSystemSay();
    // The grid is emptied after a failure as well as after a success; the player chooses a stack
    // again from the reloaded bag.
    selInstanceId = 0;
    selTemplateId = 0;
    selCount = 0;
    targetTemplateId = 0;
    if (ok && r.is_object() && jsonIsTrue(r, "flag"))
        resultText = "Troca feita: " + vipJsonText(r, "finalNum") + " " + vipJsonText(r, "finalNme");
    else
        resultText = reason.empty() ? "Troca falhou" : reason;
    say(resultText);
    if (game) game->scheduleInventoryReload(0.1);
    // The exchange may have cost silver, so the amount owned is fetched again.
    sendRpc("gemExchangeInfo", json::array({nullptr}));
    dirty = true;
}

void GemExchangePanel::event(const std::string& name, const json& args) {
    ExchangePanel::event(name, args);
    // Reads the last argument of the push, while pushValue, used by the VIP panels, takes the
    // first.
    if (name == "onGemExchangeInfo") readSilver(args.is_array() && !args.empty() ? args.back() : args);
}

std::string GemExchangePanel::markup() const {
    std::string out = vipCloseButton(306);
    out += exchangeBoxDiv("area", 10, 36, 286, 195);
    // The hint runs nearly the frame's width: its first line is 269 dp long.
    out += vipTextDiv("Coloque na grade as pedras que precisam de troca", 15, 41, 276, 15, 10.5f, "#ff9a7a", "center",
                      "sh");
    out += vipTextDiv("(Devem ser Roxas ou acima)", 15, 56, 276, 15, 10.5f, "#ff9a7a", "center", "sh");
    const GemStone* stone = selInstanceId != 0 ? gemStone(selTemplateId) : nullptr;
    const std::string icon = stone ? stone->icon : "";
    out += exchangeSlot(134, 84, icon, selInstanceId != 0 ? selCount : 0, "in", "",
                        icon.empty() ? std::string() : iconImagePath(icon));
    // The order in which the slots are filled, not their order on screen: the two outer ones come
    // first, then the two in the middle.
    constexpr float kLefts[4] = {49, 221, 107, 160};
    std::vector<int> candidates;
    // The targets are the other stones of the same grade: for 57 these are 55, 56, 58 and 59, and
    // from 60 on they come from 60 to 64. That leaves four for the four slots.
    if (selInstanceId != 0)
        for (int t = selTemplateId < 60 ? 55 : 60, end = t + 4; t <= end; ++t)
            if (t != selTemplateId) candidates.push_back(t);
    for (int k = 0; k < 4; ++k) {
        const float x = kLefts[k];
        if (k >= static_cast<int>(candidates.size())) {
            out += exchangeSlot(x, 142, "", 0, "", "", "");
            continue;
        }
        // Not tested for null, because the candidates come from 55 to 64 and gemStone() knows each
        // of these ids.
        const GemStone* c = gemStone(candidates[static_cast<std::size_t>(k)]);
        const std::string id = std::to_string(c->id);
        out += exchangeSlot(x, 142, c->icon, selCount, "target", id, iconImagePath(c->icon));
        // A second element over the slot carries the stone's name as a tip. It repeats the slot's
        // action because it lies on top and would otherwise catch the click.
        out += "<div class=\"tipz hit\" data-act=\"target\" data-id=\"" + id + "\" style=\"" +
               plainBoxStyle(x, 142, 34, 34) + "\"><div class=\"tip\">" + escRml(c->name) + "</div></div>";
        if (c->id == targetTemplateId)
            out += "<div class=\"chk\" style=\"left:" + fmtFloat2(x + 2) + "dp; top:144dp;\"></div>";
    }
    // The result of the last exchange takes the place of the hint until a new stack is chosen or
    // another exchange begins.
    if (!resultText.empty())
        out += vipTextDiv(resultText, 14, 178, 278, 13, 9.5f, "#ff9a7a", "center", "sh");
    else if (selInstanceId != 0)
        out += vipShadowText("<span style=\"color:#ff9a7a;\">Clique na pedra que quer receber. </span><span "
                             "style=\"color:#9fe6a0;\">Vincula na troca</span>",
                             14, 178, 278, 13, 9.5f, "center");
    if (selInstanceId != 0) {
        // Computed like the check in requestExchange, so what is shown is what is compared: 3
        // stones at 100000 each cost 300000. The line turns red when the silver does not cover it.
        const std::int64_t cost = exchangeCost(silverCost, selCount);
        out += vipTextDiv("Custo: " + fmtThousands(static_cast<double>(cost)) + " de prata", 14, 191, 278, 12, 9.5f,
                          silverOwned < cost ? "#ff6b6b" : "#ffe9a6", "center", "sh");
    }
    // Without a stack in the grid the exchange has nothing to trade.
    out += markedInertIf(!busy && selInstanceId == 0, vipButton("Troca", 128, 204, 50, 23, "go", "", 12, !busy));
    return out;
}

void GemExchangePanel::render() {
    // Comes before the test on `dirty`, because it may find a change in the bag and ask for the
    // redraw itself.
    syncSelection();
    if (!dirty) return;
    dirty = false;
    setRmlById(document, "dyn", markup());
}

// ---- star exchange ---------------------------------------------------------------

namespace {

constexpr const char* kStarIcon = "4030200140078";  // every broken star shows this icon

StarExchangePanel* starPanelOf(Game* game) {
    if (!game) return nullptr;
    auto it = game->sysPanels.find("star-exchange");
    return it == game->sysPanels.end() ? nullptr : dynamic_cast<StarExchangePanel*>(it->second.get());
}

}  // namespace

StarExchangePanel::~StarExchangePanel() = default;

void StarExchangePanel::opened() {
    ExchangePanel::opened();
    // The quantity belongs to this panel alone, so the base class does not reset it.
    quantity = 0;
}

// Keeps the quantity from 1 up to the size of the stack: 8 with a stack of 5 becomes 5, and 0
// becomes 1. A stack from bagStacks has at least one item, so the limits cannot cross.
void StarExchangePanel::countChanged() { quantity = std::min(selCount, std::max<std::int64_t>(quantity, 1)); }

void StarExchangePanel::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    if (busy) return;
    const bool selected = selInstanceId != 0;
    if (act == "put") {
        selectTemplate(std::atoi(id.c_str()));
    } else if (act == "in") {
        choose("Quebra das Estrelas", "Você não tem estrelas quebradas na Bolsa.");
    } else if (act == "minus") {
        // The lower end is 1 with a stack in the grid and 0 without one, matching what markup()
        // shows.
        quantity = std::max<std::int64_t>(quantity - 1, selected ? 1 : 0);
        dirty = true;
    } else if (act == "plus") {
        // Tested before adding, so the sum cannot overflow. Without a stack selCount is 0 and
        // holds the quantity at 0.
        if (quantity < INT64_MAX) quantity = std::min(quantity + 1, selCount);
        dirty = true;
    } else if (act == "target") {
        // A sign can be chosen once a stack is in the grid; before that it would have nothing to
        // be exchanged for.
        if (!selected) return;
        targetTemplateId = std::atoi(id.c_str());
        resultText.clear();
        dirty = true;
    } else if (act == "go") {
        requestConversion();
    }
}

void StarExchangePanel::requestConversion() {
    if (selInstanceId == 0) return;
    if (targetTemplateId == 0) {
        say("Clique na estrela que você quer receber.");
        return;
    }
    // Changing a star into itself, or none at all, ends here without a message. markup() marks the
    // button as inert in the same two cases.
    if (targetTemplateId == selTemplateId || quantity <= 0) return;
    // The dialog keeps the values it was asked with, so the quantity sent is the one in the
    // question even if the player changes it meanwhile.
    const std::int64_t instance = selInstanceId, count = quantity;
    const int target = targetTemplateId;
    confirmBox("Quebra das Estrelas",
               "Tem certeza que deseja converter " + std::to_string(quantity) + ", de " +
                   exchangeItemName(selTemplateId) + " em " + exchangeItemName(targetTemplateId) + "?",
               "Sim",
               [g = game, instance, target, count](bool yes) {
                   StarExchangePanel* p = starPanelOf(g);
                   // As in the gem exchange, a yes counts if the stack from the question is still
                   // the one in the grid.
                   if (!yes || !p || p->selInstanceId != instance) return;
                   p->busy = true;
                   p->resultText.clear();
                   p->sendRpc("pmStarExchage", json::array({nullptr, instance, target, count, false}));
                   p->dirty = true;
               },
               false, "Não");
}

void StarExchangePanel::rpc(const std::string& method, bool ok, const json& result) {
    if (method != "pmStarExchage") return;
    const json& r = unwrapResult(result);
    busy = false;
    const std::string reason = takeSystemSay();
    // The target is cleared and the stack stays in the grid, unlike in the gem exchange, so the
    // rest of it can be converted next. syncSelection takes over its new count.
    targetTemplateId = 0;
    if (ok && r.is_object() && jsonIsTrue(r, "flag"))
        resultText = "Resgatou com sucesso " + vipJsonText(r, "finalNum") + ", " + vipJsonText(r, "finalNme");
    else
        resultText = reason.empty() ? "Troca falhou" : reason;
    say(resultText);
    if (game) {
        game->scheduleInventoryReload(0);
        // Delays the next look at the bag by 0.8 s, which gives the reload time to arrive. An
        // earlier look would still compare the selection with the old contents.
        nextSyncAt = game->gameTime + 0.8;
    }
    dirty = true;
}

std::string StarExchangePanel::markup() const {
    const bool selected = selInstanceId != 0;
    std::string out = vipCloseButton(275);
    out += exchangeBoxDiv("area", 10, 36, 250, 330);
    // The hint takes the frame's whole width: at small windows it draws 248 dp long.
    out += vipTextDiv("Coloque na grade as estrelas que serão trocadas", 10, 41, 250, 18, 10, "#e2c378", "center", "sh");
    out += vipTextDiv("Relação de troca: (1:1)", 10, 58, 250, 18, 11, "#9fe6a0", "center", "sh");
    // The slot can be clicked with and without a stack and opens the list of stacks either way.
    out += selected ? exchangeSlot(70, 96, kStarIcon, selCount, "in", "", iconImagePath(kStarIcon))
                    : exchangeSlot(70, 96, "", 0, "in", "", "");
    out += vipTextDiv("Quantidade existente: " + std::to_string(selected ? selCount : 0), 110, 94, 146, 18, 10,
                      "#9fe6e0", "left", "sh");
    out += vipTextDiv("Quantidade:", 110, 114, 64, 18, 10, "#9fe6e0", "left", "sh");
    // A control whose click has nothing to change carries the disabled mark:
    // minus at one, plus at the whole stack, a sign without a stack or the
    // sign chosen already, and the exchange without a stack or with a
    // target it refuses.
    out += markedInertIf(selected && quantity <= 1, vipButton("-", 176, 112, 18, 20, "minus", "", 12, selected));
    out += exchangeBoxDiv("box", 195, 112, 40, 20);
    out += vipTextDiv(std::to_string(selected ? quantity : 0), 196, 112, 38, 20, 11, "#ffffff", "center", "sh");
    out += markedInertIf(selected && quantity >= selCount, vipButton("+", 236, 112, 18, 20, "plus", "", 12, selected));
    for (int t = 3316; t <= 3327; ++t) {
        const int k = t - 3316;
        // Four signs a row and three rows: 3321 has k = 5, so x = 90 and y = 194.
        const float x = 40.0f + 50.0f * (k % 4), y = 136.0f + 58.0f * (k / 4);
        // Centred over the slot, 54 dp wide: "Capricórnio" is 52 dp long.
        out += vipTextDiv(kZodiacSigns[k], x - 7, y, 54, 14, 9, "#f6dc8c", "center", "sh");
        // The sign chosen already is inert while no result is shown. With a result on view a click
        // on it still clears that text, so it stays active then.
        const bool targetInert = busy || !selected || (t == targetTemplateId && resultText.empty());
        out += markedInertIf(targetInert, exchangeSlot(x + 3, y + 15, kStarIcon, 0, "target", std::to_string(t),
                                                       iconImagePath(kStarIcon)));
        if (t == targetTemplateId)
            out += "<div class=\"chk\" style=\"left:" + fmtFloat2(x + 5) + "dp; top:" + fmtFloat2(y + 17) +
                   "dp;\"></div>";
    }
    if (!resultText.empty())
        out += vipTextDiv(resultText, 12, 316, 246, 16, 9.5f, "#ff9a7a", "center", "sh");
    else if (selected)
        out += vipShadowText("<span style=\"color:#ff9a7a;\">Clique na estrela que quer receber. </span><span "
                             "style=\"color:#9fe6a0;\">Vincula na troca</span>",
                             12, 316, 246, 16, 9, "center");
    // Without a target the button stays active, because a click then tells the player to choose a
    // star.
    const bool goInert =
        !selected || (targetTemplateId != 0 && (targetTemplateId == selTemplateId || quantity <= 0));
    // The mark is left off while an exchange is running, as the button is then written in its
    // disabled form.
    out += markedInertIf(!busy && goInert, vipButton("Troca", 110, 339, 50, 23, "go", "", 12, !busy));
    return out;
}

void StarExchangePanel::render() {
    syncSelection();
    if (!dirty) return;
    dirty = false;
    setRmlById(document, "dyn", markup());
}

// Links each key to a factory that makes a new panel when called. The keys are used as plain text
// elsewhere: the lookups above search the game's panels by them and action() opens panels with
// them, so renaming one means changing those places too.
void registerVipPanels(PanelRegistry& registry) {
    registry["vip"] = [] { return std::make_shared<VipPanel>(); };
    registry["vip-info"] = [] { return std::make_shared<VipInfoPanel>(); };
    registry["vip-shop"] = [] { return std::make_shared<VipShopPanel>(); };
    registry["gem-exchange"] = [] { return std::make_shared<GemExchangePanel>(); };
    registry["star-exchange"] = [] { return std::make_shared<StarExchangePanel>(); };
    registry["crystal-shop"] = [] { return std::make_shared<CrystalShop>(); };
    registry["activity-exchange"] = [] { return std::make_shared<Exchange>(); };
    registry["time-cards"] = [] { return std::make_shared<TimeCards>(); };
    // The four activities are one class. The argument is its system name, which has to match a row
    // of kLayouts and a branch of UpdateKit::markup(); it may differ from the key, as "daily" does
    // from "daily-diary".
    registry["crane"] = [] { return std::make_shared<UpdateKit>("crane"); };
    registry["daily-diary"] = [] { return std::make_shared<UpdateKit>("daily"); };
    registry["gold-paper"] = [] { return std::make_shared<UpdateKit>("goldPaper"); };
    registry["style-star"] = [] { return std::make_shared<UpdateKit>("style"); };
}

}  // namespace qz
