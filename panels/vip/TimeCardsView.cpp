// The privilege cards' views: the main page (header, the three card tiles
// and the boost, gold-paper and mining boxes), redrawn once per second of
// game time so that the countdowns move, and the layer of the mining pages.
// Each is written into its element only when its markup changed.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/vip/TimeCardsPanel.h"
#include "rml/core/ElementDocument.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

using json = nlohmann::json;

// Both tables share one index, the quality from 0 to 5, so an entry added or moved in one must be
// matched in the other. Code that indexes them with a value from JSON clamps it to that range
// first.
const char* const timeCardQualityColours[6] = {"#d2d6dc", "#48d66a", "#3f9bff", "#c05bff", "#ff9a3c", "#ff4b4b"};
const char* const timeCardQualityNames[6] = {"Branco", "Verde", "Azul", "Roxo", "Laranja", "Vermelho"};

namespace {

// The smallest text a player reads: smaller sizes are drawn at this one.
constexpr float kMinText = 11;

// The tiles of the document; the price, the time and the button are centred
// in them, so that "12.000 Ouro", "faltam 29 d 23 h" and "Renovar +30
// dias" fit, and the ribbon sits in the tile's top right corner.
struct TileLayout {
    // The colour does two jobs in tileMarkup: it is a class of the button and the ending of its
    // icon's file name, so a new value needs both a style and a picture.
    float left, width;
    const char* colour;
};
// The order is that of timeCardKinds, because tileMarkup uses one index for both tables.
// Exchanging two entries here would put a card's texts and button on another card's tile.
constexpr TileLayout kTiles[3] = {{20, 190, "light"}, {225, 190, "light"}, {430, 196, "dark"}};

// Sizes below kMinText are raised here, so the 9.5 or 10 that many callers pass is drawn at 11.
// Boxes and width estimates must therefore be planned for 11.
std::string text(const std::string& t, float x, float y, float w, float h, float size, const char* colour,
                 const char* align, bool bold) {
    return boldableTextDiv(t, x, y, w, h, std::max(size, kMinText), colour, align, bold);
}

bool timeCardsFlagOf(const json& object, const char* key) {
    return jsonBool(object, key);
}

// A missing key reads as 0, which lets the callers test for "nothing there" with a plain
// comparison such as hours < 1 or pend < 1.
std::int64_t timeCardsWholeOf(const json& object, const char* key) {
    return clampToInt<std::int64_t>(jsonNumOr(object, key, 0));
}

std::string numberOf(const json& object, const char* key) { return groupedNumber(timeCardsWholeOf(object, key)); }

// Gives the number without its sign, as the callers append "%;" themselves: 0.25 stands for 25
// percent. The clamp keeps a bar's fill inside its track when the fraction is negative or above 1.
std::string percent(double fraction) { return formatFixed2(std::clamp(fraction, 0.0, 1.0) * 100.0); }

// Returns a reference in every case, to the static empty array when the object or the key does not
// fit, so that callers can loop over the result without a check. A reference to a found array
// lasts only as long as the object it was taken from.
const json& arrayAt(const json& object, const char* key) {
    static const json empty = json::array();
    if (!object.is_object()) return empty;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

// The last tier with the kind's id, or null.
const json* tierOf(const json& data, const char* id) {
    // The pointer leads into the given data rather than to a copy, so it must not be kept past the
    // next change of that data.
    const json* found = nullptr;
    for (const json& tier : arrayAt(data, "tiers"))
        if (tier.is_object() && jsonStr(tier, "id") == id) found = &tier;
    return found;
}

}  // namespace

// Negative times count as 0. The two largest units are shown and the rest is cut off: 90061 s
// gives "1 d 1 h", 3700 s gives "1 h 1 min". Under an hour the clock style gives minutes and
// seconds, so 75 s is "01:15" there and "1 min" otherwise.
std::string timeCardDuration(double seconds, bool clockStyle) {
    const std::int64_t s = std::max<std::int64_t>(clampToInt<std::int64_t>(seconds), 0);
    char buffer[64];
    // This test has to come before the plain s < 3600 branch, which would otherwise take these
    // times as well. From one hour on, clockStyle makes no difference.
    if (clockStyle && s < 3600) {
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
    } else if (s >= 86400) {
        std::snprintf(buffer, sizeof buffer, "%lld d %lld h", static_cast<long long>(s / 86400),
                      static_cast<long long>((s % 86400) / 3600));
    } else if (s < 3600) {
        // The last minute is shown as "1 min" down to zero, so a countdown in this style does not
        // read "0 min".
        std::snprintf(buffer, sizeof buffer, "%lld min", static_cast<long long>(std::max<std::int64_t>(s / 60, 1)));
    } else {
        std::snprintf(buffer, sizeof buffer, "%lld h %lld min", static_cast<long long>(s / 3600),
                      static_cast<long long>((s % 3600) / 60));
    }
    return buffer;
}

// The highlight colour takes the place of the quality's colour. The picture starts 12 percent in
// from the left and top and is 70 percent of the side: a slot of 40 holds a picture of 28 at 4.8.
// Without an icon the empty frame is still drawn, which keeps the layout in place.
std::string timeCardSlot(const std::string& icon, float x, float y, float size, int quality, bool highlight) {
    const char* colour = highlight ? "#f0cd6e" : timeCardQualityColours[std::clamp(quality, 0, 5)];
    std::string out = "<div class=\"slot\" style=\"" + plainBoxStyle(x, y, size, size) + " border-color:" + colour + ";\">";
    if (!icon.empty())
        out += "<img src=\"" + escRml(iconImagePath(icon)) + "\" style=\"" +
               plainBoxStyle(0.12f * size, 0.12f * size, 0.7f * size, 0.7f * size) + "\"/>";
    return out + "</div>";
}

// The callers add the veil before the greyed label that belongs to it, so that the label comes
// later in the markup and is drawn over it.
std::string timeCardVeil(float x, float y, float w, float h) {
    return "<div class=\"veil\" style=\"" + plainBoxStyle(x, y, w, h) + "\"></div>";
}

// The class "off" makes a button that is drawn but carries no action: it gets neither the "hit"
// class nor the data attributes. Callers can therefore pass the same act and id in both states and
// switch the class alone.
std::string timeCardButton(const std::string& label, float x, float y, float w, float h, const std::string& act,
                           const std::string& id, const std::string& cls) {
    std::string out = "<button class=\"bt " + cls + "\"";
    if (cls != "off") {
        // At this point the string ends with the closing quote of the class attribute, and
        // inserting one place before the end puts the word inside it: class="bt main" becomes
        // class="bt main hit". Anything appended to the string earlier would break this.
        out.insert(out.size() - 1, " hit");
        out += " data-act=\"" + escRml(act) + "\" data-id=\"" + escRml(id) + "\"";
    }
    return out + " style=\"" + plainBoxStyle(x, y, w, h) + " line-height:" + formatFixed2(h - 2) + "dp;\">" +
           escRml(label) + "</button>";
}

// Takes the card chosen by mainMarkup, or null when none is active. The line at y 82 is shared:
// the expiry or the hint stands there, unless a refusal is set, which then takes its place.
std::string TimeCards::headerMarkup(const json* best) const {
    std::string out;
    if (best) {
        const double left = secondsLeft(*best, "left");
        out += "<div class=\"tx\" style=\"" + plainBoxStyle(100, 58, 270, 24) +
               " line-height:24dp; font-size:16dp; font-weight:bold; color:#ffe46a; font-effect: outline(1.2dp "
               "#2a1400);\">" +
               escRml(jsonStr(*best, "name")) + " <span style=\"position:relative; color:#fff4d0;\">ativo</span></div>";
        std::string expiry = "expira em " + timeCardDuration(left, false);
        if (timeCardsFlagOf(mine(), "allowed")) expiry += "  ·  mineração offline liberada";
        if (refusal.empty()) out += text(expiry, 100, 82, 270, 15, 10.5f, "#eef3ff", "left", false);
        // The bar compares the time left with one purchase of the card: 15 days left of 30 fill
        // half of it. Renewals that add up to more than one period are held at full by percent.
        // The lower bound of 1 prevents a division by zero when "days" is missing.
        const double span = std::max(jsonNumOr(*best, "days", 0) * 86400.0, 1.0);
        out += "<div class=\"bar\" style=\"" + plainBoxStyle(374, 72, 138, 9) + "\"><div style=\"width:" +
               percent(left / span) + "%;\"></div></div>";
    } else {
        out += text("Nenhum cartão ativo", 100, 58, 270, 24, 16, "#fff4d0", "left", true);
        if (refusal.empty())
            out += text("Escolha um cartão. Comprar de novo soma os dias.", 100, 82, 300, 15, 10.5f, "#eef3ff", "left", false);
    }
    // The service's reason for refusing the last purchase, under the
    // header's title, in the line its hint leaves.
    if (!refusal.empty()) {
        // An id other than "w" or "m" falls to index 2, so the lookup in timeCardKinds stays
        // within its three entries whatever refusedCard holds.
        const std::size_t kind = refusedCard == "w" ? 0 : refusedCard == "m" ? 1 : 2;
        out += text(std::string(timeCardKinds[kind].name) + ": " + refusal, 100, 82, 440, 15, 11, "#ff9a8a", "left", true);
    }
    out += text(numberOf(data, "gold"), 548, 65, 72, 22, 15, "#ffe68c", "left", true);
    return out;
}

// A card that the data does not list gives no markup at all, while the other tiles keep their
// places because each position is fixed in kTiles.
std::string TimeCards::tileMarkup(int index) const {
    const json* tier = tierOf(data, timeCardKinds[index].id);
    if (!tier) return {};
    const TileLayout& at = kTiles[index];
    const bool active = timeCardsFlagOf(*tier, "active");
    std::string out = "<div class=\"tx\" style=\"" + plainBoxStyle(at.left, 222, at.width, 23) +
                      " line-height:23dp; text-align:center; font-size:15.5dp; font-weight:bold; color:#ffe08a; "
                      "font-effect: outline(1.3dp #2a1400);\">" +
                      escRml(numberOf(*tier, "price")) + " Ouro</div>";
    if (active)
        out += text("faltam " + timeCardDuration(secondsLeft(*tier, "left"), false), at.left, 248, at.width, 17, 12.5f,
                    "#a6ff74", "center", true);
    else
        out += text(numberOf(*tier, "days") + " dias", at.left, 248, at.width, 17, 12.5f, "#ffffff", "center", true);
    if (index == 2) out += text("Título «Patrono Orvel»", 471, 302, 140, 16, 10, "#f6efd8", "left", false);
    // The ribbon is 80 wide, so taking 80 from the tile's right edge lines the two edges up: for
    // the first tile 20 + 190 - 80 = 130.
    if (active)
        out += "<img src=\"img/cartoes/ribbon.png\" style=\"" + plainBoxStyle(at.left + at.width - 80, 104, 80, 40) + "\"/>";
    // A card the gold held cannot pay for: its button says so, and asks nothing.
    const bool shortOfGold = goldShortOf(timeCardKinds[index].id) > 0;
    // Lack of gold is tested first, so an active card that cannot be renewed for want of gold
    // shows the same label as one not yet bought. The icon depends on active alone.
    const std::string label = shortOfGold ? std::string("Saldo insuficiente")
                              : active    ? "Renovar +" + numberOf(*tier, "days") + " dias"
                                          : std::string("Comprar");
    // The name is built from two parts, such as "renew-light" or "cart-dark", so both pictures
    // must exist for each colour used in kTiles.
    const std::string icon = std::string(active ? "renew-" : "cart-") + at.colour;
    out += std::string("<div class=\"lbl hit ") + at.colour + (shortOfGold ? " off" : "") + "\" data-act=\"buy\" data-id=\"" +
           timeCardKinds[index].id + "\" style=\"" + plainBoxStyle(at.left + 12, 325, at.width - 24, 34) +
           " line-height:34dp;\"><img src=\"img/cartoes/" + icon +
           ".png\" style=\"width:20dp; height:20dp;\"/><span style=\"font-size:" + (active || shortOfGold ? "13" : "15.5") +
           "dp;\">" + escRml(label) + "</span></div>";
    return out;
}

// Draws the three boxes for boost, paper and mining. With no active card it returns early with
// fixed locked texts and does not read those parts of the data. Otherwise each box picks live or
// greyed controls by its own conditions.
std::string TimeCards::bottomMarkup() const {
    std::string out;
    if (!timeCardsFlagOf(data, "anyActive")) {
        out += text("Sem cartão", 58, 411, 160, 26, 14, "#ffe08a", "center", true);
        out += text("Libera com", 230, 408, 164, 15, 11, "#eef3ff", "center", true);
        out += text("qualquer cartão", 230, 423, 164, 15, 11, "#eef3ff", "center", true);
        out += text("Libera com o", 412, 410, 214, 15, 11, "#eef3ff", "center", true);
        out += text("Mensal ou Anual", 412, 425, 214, 15, 11, "#ffe08a", "center", true);
        // All three veils are added before the three labels below, which keeps the labels on top
        // of them.
        out += timeCardVeil(238, 461, 141, 27) + timeCardVeil(420, 461, 100, 27) + timeCardVeil(528, 461, 94, 27);
        out += text("Receber", 238, 461, 141, 27, 13, "#c9ccd6", "center", true);
        out += text("Escolher", 420, 461, 100, 27, 13, "#c9ccd6", "center", true);
        out += text("Coletar", 528, 461, 94, 27, 13, "#c9ccd6", "center", true);
        return out;
    }
    const json& x = jsonObjectAt(data, "xp");
    const json& p = jsonObjectAt(data, "paper");
    const json& m = mine();
    const bool boosted = jsonNumOr(x, "mult", 0) > 1;
    const bool permanent = timeCardsFlagOf(x, "perm");
    // The same "left" field is read in two senses: while the boost runs it is the time that
    // remains, and otherwise the time until it comes back. The permanent text needs the boost to
    // be running too. Both countdowns use the clock style, so 125 s is shown as "02:05".
    const std::string boost = boosted && permanent ? "x5 o ano todo"
                              : boosted ? "x5  ·  " + timeCardDuration(secondsLeft(x, "left"), true)
                                        : "volta em " + timeCardDuration(secondsLeft(x, "left"), true);
    out += "<div class=\"tx\" style=\"" + plainBoxStyle(58, 411, 160, 26) +
           " line-height:26dp; text-align:center; font-size:14.5dp; font-weight:bold; color:" +
           (boosted ? "#ffe08a" : "#b8c4d8") + "; font-effect: outline(1.2dp #2a1400);\">" + escRml(boost) + "</div>";
    out += text(permanent ? "XP x5 fixo no Anual" : "20 min a cada hora", 84, 446, 112, 13, 9.5f, "#eef3ff", "left", false);
    out += text("Soma com eventos", 84, 459, 112, 13, 9.5f, "#d8c48a", "left", false);

    const std::int64_t hours = timeCardsWholeOf(p, "hours");
    // This is the time to the next hour of reward, so the bar below fills as it falls: with 900 s
    // left it stands at 1 - 900 / 3600, or 75 percent.
    const double nextIn = secondsLeft(p, "nextIn");
    out += text(groupedNumber(hours) + " h online", 230, 405, 164, 19, 14, "#ffffff", "center", true);
    out += text("+" + numberOf(p, "amount") + " para receber", 230, 423, 164, 14, 10.5f, "#eef3ff", "center", false);
    out += "<div class=\"bar\" style=\"" + plainBoxStyle(246, 439, 132, 7) + "\"><div style=\"width:" +
           percent(1.0 - nextIn / 3600.0) + "%;\"></div></div>";
    out += text("próxima hora em " + timeCardDuration(nextIn, false), 230, 447, 164, 12, 9.5f, "#ffe08a", "center", true);
    // Below one whole hour there is nothing to claim, and the button is replaced by a veil and a
    // label without data-act. The "claim" class that render puts on the window follows the same
    // limit.
    if (hours < 1) {
        out += timeCardVeil(238, 461, 141, 27) + text("Receber", 238, 461, 141, 27, 13, "#c9ccd6", "center", true);
    } else {
        out += "<div class=\"lbl hit dark\" data-act=\"claim\" style=\"" + plainBoxStyle(238, 461, 141, 27) +
               " line-height:27dp; padding-left:36dp; text-align:left;\"><span style=\"font-size:14dp;\">Receber " +
               escRml(numberOf(p, "amount")) + "</span></div>";
    }

    // A chosen material counts only while mining is allowed. If "armed" is still set but the right
    // is gone, the box falls back to the text about the cards that unlock it.
    const bool allowed = timeCardsFlagOf(m, "allowed"), armed = timeCardsFlagOf(m, "armed");
    if (allowed && armed) {
        out += timeCardSlot(jsonStr(m, "icon"), 420, 411, 32, 0, false);
        out += text(jsonStr(m, "name"), 460, 410, 162, 18, 13, "#ffffff", "left", true);
        // The speed of the glove is preferred, and "speed" stands in when "gloveSpeed" is missing
        // or 0, so that the line does not show a rate of 0 s for a missing glove.
        const char* speedKey = jsonNumOr(m, "gloveSpeed", 0) > 0 ? "gloveSpeed" : "speed";
        out += text("Luva: " + numberOf(m, speedKey) + " s por coleta", 460, 428, 162, 14, 10, "#eef3ff", "left", false);
    } else {
        out += text(allowed ? "Nenhum material escolhido" : "Do Cartão Mensal ou Anual", 412, 413, 214, 16, 11, "#eef3ff",
                    "center", true);
        out += text(allowed ? "Escolha e saia do jogo" : "A luva minera até 12 h offline", 412, 430, 214, 14, 9.5f,
                    "#d8c48a", "center", false);
    }
    out += text("Conta quando você sair do jogo", 412, 446, 214, 13, 9.5f, "#eef3ff", "center", false);
    // Being allowed is enough for this button. Whether a material is already armed changes its
    // label but not its action.
    if (allowed)
        out += "<div class=\"lbl hit light\" data-act=\"mine\" style=\"" + plainBoxStyle(420, 461, 100, 27) +
               " line-height:27dp;\"><span style=\"font-size:14dp;\">" + (armed ? "Trocar" : "Escolher") +
               "</span></div>";
    else
        out += timeCardVeil(420, 461, 100, 27) + text("Escolher", 420, 461, 100, 27, 13, "#c9ccd6", "center", true);
    // The amount waiting is tested apart from "allowed", so what was mined earlier can still be
    // collected under an active card that does not permit mining.
    const std::int64_t pend = timeCardsWholeOf(m, "pend");
    if (pend < 1)
        out += timeCardVeil(528, 461, 94, 27) + text("Coletar", 528, 461, 94, 27, 13, "#c9ccd6", "center", true);
    else
        out += "<div class=\"lbl hit light\" data-act=\"showcollect\" style=\"" + plainBoxStyle(528, 461, 94, 27) +
               " line-height:27dp;\"><span style=\"font-size:13dp;\">Coletar " +
               escRml(groupedNumber(pend)) + "</span></div>";
    return out;
}

// Finds the dearest active card and hands its index, 0 to 2, back through best, or -1 if none is
// active. The comparison is strict, so at equal prices the earlier entry of timeCardKinds stays.
// The header describes this card, and render marks the window with it.
std::string TimeCards::mainMarkup(int& best) const {
    const json* bestCard = nullptr;
    best = -1;
    for (int i = 0; i < 3; ++i)
        for (const json& tier : arrayAt(data, "tiers"))
            if (tier.is_object() && jsonStr(tier, "id") == timeCardKinds[i].id && timeCardsFlagOf(tier, "active") &&
                (!bestCard || jsonNumOr(tier, "price", 0) > jsonNumOr(*bestCard, "price", 0))) {
                bestCard = &tier;
                best = i;
            }
    std::string out = headerMarkup(bestCard);
    for (int i = 0; i < 3; ++i) out += tileMarkup(i);
    return out + bottomMarkup();
}

void TimeCards::render() {
    // A change of the whole second is enough to mark the view dirty, so the countdowns move
    // without any new data. Calls within the same second return early unless something else has
    // set dirty.
    const int second = clampToInt<int>(std::floor(now()));
    if (second != lastSecond) {
        lastSecond = second;
        dirty = true;
    }
    if (!dirty) return;
    dirty = false;
    if (!data.is_object() || !data.contains("tiers")) {
        // The loading text is written past the cache, so the cache is emptied here. Otherwise
        // markup equal to the one drawn before would be taken as already shown, and the loading
        // text would stay.
        dynMarkup.clear();
        setRmlById(document, "dyn", text("Carregando...", 0, 220, 640, 20, 12, "#ffe08a", "center", false));
        return;
    }
    const json& paper = jsonObjectAt(data, "paper");
    const json& xp = jsonObjectAt(data, "xp");
    // Due means that the countdown was above 0 when the data came and has since run out. A value
    // that arrived as 0 does not count, so an idle countdown causes no requests.
    const bool paperDue = data.contains("paper") && jsonNumOr(paper, "nextIn", 0) > 0 && secondsLeft(paper, "nextIn") == 0;
    const bool xpDue = data.contains("xp") && jsonNumOr(xp, "left", 0) > 0 && secondsLeft(xp, "left") == 0;
    if ((paperDue || xpDue) && now() > nextAutoRefresh) {
        // The view is redrawn every second and the countdown stays at 0 until new data arrives, so
        // without this pause each redraw would send another request. After one at second 100 the
        // next can go out once the clock is past 105.
        nextAutoRefresh = now() + 5;
        sendRpc("timeCardInfo", json::array({nullptr}));
    }
    int best = -1;
    std::string markup = mainMarkup(best);
    if (document && document->GetElementById("win")) {
        // At most one of the three classes is on. With best at -1 all of them are switched off,
        // which also clears the mark of a card that has run out.
        setClassById(document, "win", "own-w", best == 0);
        setClassById(document, "win", "own-m", best == 1);
        setClassById(document, "win", "own-a", best == 2);
        setClassById(document, "win", "claim", timeCardsFlagOf(data, "anyActive") && timeCardsWholeOf(paper, "hours") > 0);
    }
    if (playIntro) {
        playIntro = false;
        ++introCount;
        if (document && document->GetElementById("in")) {
            // The two classes take turns, "ra" on odd counts and "rb" on even ones, so every intro
            // changes the element's classes. Setting the same class again would change nothing and
            // could not start an animation anew.
            setClassById(document, "in", "ra", introCount % 2 == 1);
            setClassById(document, "in", "rb", introCount % 2 == 0);
        }
    }
    if (markup != dynMarkup) {
        dynMarkup = std::move(markup);
        setRmlById(document, "dyn", dynMarkup);
    }
    // The popup is reached only on a dirty pass with the card data present, so code that changes
    // page must set dirty for the change to show at once.
    renderPopup();
}

void TimeCards::renderPopup() {
    setPropertyById(document, "pop", "display", page != 0 ? "block" : "none");
    if (page == 0) {
        // Emptying the cache together with the element keeps the two in step, so that opening the
        // same page again writes its markup anew.
        if (!popMarkup.empty()) {
            popMarkup.clear();
            setRmlById(document, "pop", "");
        }
        return;
    }
    std::string markup = popupMarkup();
    if (markup != popMarkup) {
        popMarkup = std::move(markup);
        setRmlById(document, "pop", popMarkup);
    }
}

// The pages are 1 for choosing a material, 2 for the summary before the start, 3 for collecting
// and 4 for the farewell screen. Any other number gives no markup.
std::string TimeCards::popupMarkup() const {
    if (page < 1 || page > 4) return {};
    const json& m = mine();
    const json& materials = arrayAt(m, "materials");
    // This page covers the whole window of 640 by 492 and so returns before the common box and
    // title are added.
    if (page == 4) {
        return "<div style=\"left:0; top:0; width:640dp; height:492dp; background-color:#ffffff\"></div>"
               "<img src=\"img/logo.png\" style=\"left:170dp; top:70dp; width:300dp; height:140dp\"/>" +
               text("Durma enquanto nós trabalhamos", 0, 250, 640, 26, 18, "#3a2a10", "center", true) +
               text("Sua luva está minerando offline. Volte para coletar.", 0, 282, 640, 16, 11, "#6b5a3a", "center",
                    false) +
               timeCardButton("Boa noite", 265, 330, 110, 28, "goodnight", "", "main");
    }
    std::string out = "<div class=\"box\"></div>" + text("Mineração offline", 130, 96, 380, 24, 15, "#ffe296", "center", true);
    if (page == 1 || page == 2) {
        out += std::string("<div class=\"pill") + (page == 1 ? " on" : "") + "\" style=\"" +
               plainBoxStyle(200, 124, 110, 18) + "\">1  Material</div>";
        out += std::string("<div class=\"pill") + (page == 2 ? " on" : "") + "\" style=\"" +
               plainBoxStyle(330, 124, 110, 18) + "\">2  Começar</div>";
    }
    if (page == 1) {
        out += text("Escolha o que a sua luva vai minerar:", 130, 148, 380, 16, 11, "#e2ecef", "center", false);
        // The cap keeps the count, and the page arithmetic built on it, well inside the range of
        // an int however long the received list is.
        const int count = static_cast<int>(std::min<std::size_t>(materials.size(), 1u << 20));
        // Adding one less than the page size rounds the division up, so a part-filled last page
        // counts: with 10 to a page, 11 materials need 2. An empty list still gives one page,
        // which keeps the clamp below valid.
        const int pages = std::max(1, (count + kMaterialsPerPage - 1) / kMaterialsPerPage);
        // materialPage can point past the end once the list has become shorter. It is clamped for
        // drawing and left unchanged, since this method is const.
        const int shown = std::clamp(materialPage, 0, pages - 1);
        const int first = shown * kMaterialsPerPage;
        for (int at = first; at < std::min(count, first + kMaterialsPerPage); ++at) {
            const json& material = materials[static_cast<std::size_t>(at)];
            const int k = at - first;
            // Five tiles to a row, 70 apart, with rows 88 apart. The eighth tile of a page has k =
            // 7, so it stands in column 2 of row 1, at x 286 and y 258.
            const float x = 146.0f + 70.0f * static_cast<float>(k % 5);
            const float y = 170.0f + 88.0f * static_cast<float>(k / 5);
            const std::int64_t tid = timeCardsWholeOf(material, "tid");
            const bool chosen = tid == chosenTid;
            const bool rare = timeCardsFlagOf(material, "rare");
            out += std::string("<div class=\"mat hit") + (chosen ? " sel" : "") +
                   (timeCardsFlagOf(material, "locked") ? " lock" : "") + "\" data-act=\"pick\" data-id=\"" +
                   std::to_string(tid) + "\" style=\"" + plainBoxStyle(x, y, 64, 80) + "\"></div>";
            out += timeCardSlot(jsonStr(material, "icon"), x + 12, y + 4, 40, 0, chosen);
            // A name wider than the box ends in "..." instead of at its edge.
            out += text(ellipsizeText(jsonStr(material, "name"), 72, kMinText), x - 4, y + 46, 72, 14, 9,
                        chosen ? "#ffeca0" : "#e2d6b4", "center", true);
            // The two captions are 72 wide and start 4 to the left of the 64 wide tile, which
            // centres them on it. Their sizes of 9 and 8 are both raised to kMinText by text,
            // which is why the name above is measured at that size.
            out += text(rare ? "Raro · nv 60" : "Comum", x - 4, y + 61, 72, 13, 8, rare ? "#d6a05c" : "#8c96a0", "center",
                        false);
        }
        if (pages > 1) {
            // Arrows beside the two rows, the page under the first arrow.
            out += timeCardButton("‹", 124, 236, 20, 36, "matpage", "-1", shown > 0 ? "" : "off");
            out += timeCardButton("›", 496, 236, 20, 36, "matpage", "1", shown + 1 < pages ? "" : "off");
            out += text(std::to_string(shown + 1) + "/" + std::to_string(pages), 124, 360, 70, 14, 11, "#c8d2dc",
                        "center", false);
        }
        out += timeCardButton("Cancelar", 200, 354, 110, 26, "later", "", "");
        out += timeCardButton("Próximo", 330, 354, 110, 26, "next", "", "main");
    } else if (page == 2) {
        // Both stay empty if the chosen material is no longer in the list; the page is then drawn
        // with a bare slot and no name. With a repeated id the last entry wins.
        std::string name, icon;
        for (const json& material : materials)
            if (timeCardsWholeOf(material, "tid") == chosenTid) {
                name = jsonStr(material, "name");
                icon = jsonStr(material, "icon");
            }
        // The speed is a divisor further down, so it is held at 1 or more even when the data gives
        // none.
        const std::int64_t speed = std::max<std::int64_t>(timeCardsWholeOf(m, "gloveSpeed"), 1);
        const std::int64_t hours = std::max<std::int64_t>(clampToInt<std::int64_t>(jsonNumOr(m, "maxHours", 12)), 1);
        // The glove's id decides whether there is one, not its speed. Without it the line turns
        // into a warning and the start button is drawn as "off", without an action.
        const bool glove = jsonNumOr(m, "gloveTid", 0) > 0;
        const bool armed = timeCardsFlagOf(m, "armed");
        out += timeCardSlot(icon, 154, 154, 52, 0, false);
        out += text(name, 218, 156, 270, 22, 15, "#f0e2b8", "left", true);
        out += text(glove ? jsonStr(m, "gloveName") + "  ·  " + groupedNumber(speed) + " s por coleta"
                          : std::string("Sem Luva de Coleta (equipe uma)"),
                    218, 180, 280, 14, 10, glove ? "#e2ecef" : "#ff9a7a", "left", false);
        out += "<div class=\"panel\" style=\"" + plainBoxStyle(140, 218, 360, 92) + "\"></div>";
        out += text("Começa a contar quando você SAIR do jogo.", 150, 226, 340, 16, 10, "#e2ecef", "left", false);
        // Hours are at most what a 64-bit count of seconds holds.
        const std::int64_t units = hours > INT64_MAX / 3600 ? INT64_MAX / speed : hours * 3600 / speed;
        // The estimate is the seconds in the permitted hours divided by the seconds per unit,
        // rounded down: 12 h at 30 s each give 43200 / 30 = 1440.
        out += text("Conta até " + groupedNumber(hours) + " h por vez  ->  até " + groupedNumber(units) + " " + name + ".",
                    150, 246, 340, 16, 10, "#ffe68c", "left", true);
        out += text("Não gasta MP nem Energia. Mesma chance de cor da mina.", 150, 266, 340, 16, 10, "#b9a777", "left",
                    false);
        out += text("Ao voltar, colete aqui na janela do Cartão.", 150, 286, 340, 16, 10, "#b9a777", "left", false);
        // The stop button appears only when mining is armed and ends at x 230, so the back button
        // moves from 200 to 240 to make room for it.
        if (armed) out += timeCardButton("Desligar", 150, 354, 80, 26, "stopmine", "", "");
        out += timeCardButton("Voltar", armed ? 240 : 200, 354, 100, 26, "back", "", "");
        out += timeCardButton("Começar", 350, 354, 110, 26, "start", "", glove ? "main" : "off");
    } else if (page == 3) {
        const json& last = jsonObjectAt(m, "last");
        const json& pendList = arrayAt(m, "pendList");
        // The two branches have different value categories, so the expression makes a temporary,
        // whose life the reference extends. An empty list thus gives an empty object, and the name
        // and icon read from it come out empty.
        const json& first = pendList.empty() ? json::object() : pendList.front();
        const std::string name = jsonStr(first, "name"), icon = jsonStr(first, "icon");
        out += text("Bem-vindo de volta!", 130, 128, 380, 22, 13, "#ffe296", "center", true);
        if (jsonNumOr(last, "secs", 0) > 0)
            out += text("Você ficou " + timeCardDuration(jsonNumOr(last, "secs", 0), false) +
                            " offline  ·  sua luva minerou:",
                        130, 150, 380, 16, 10, "#e2ecef", "center", false);
        // The title and all slots on this page use the name and icon of the first entry, while the
        // number beside them is the total. The line below tells the player when the list has more
        // than one entry.
        out += timeCardSlot(icon, 154, 174, 48, 0, false);
        out += text(numberOf(m, "pend") + " " + name, 214, 178, 280, 24, 16, "#ffe68c", "left", true);
        out += text(pendList.size() > 1 ? "materiais guardados para coletar" : "tempo offline ÷ segundos da luva", 214,
                    202, 280, 14, 10, "#b9a777", "left", false);
        // Adds the entries up by quality, so several materials of one colour share a slot.
        // Qualities outside 0 to 5 go to the nearest end, and the sum stops at its limit instead
        // of overflowing.
        std::int64_t counts[6] = {0, 0, 0, 0, 0, 0};
        for (const json& unit : pendList) {
            const int q = std::clamp(clampToInt<int>(jsonNumOr(unit, "q", 0)), 0, 5);
            const std::int64_t n = timeCardsWholeOf(unit, "n");
            counts[q] = saturatingAdd(counts[q], n);
        }
        const int shown = static_cast<int>(std::count_if(std::begin(counts), std::end(counts), [](std::int64_t c) { return c > 0; }));
        // Centres the row in the 380 wide box. Each slot takes 44 plus a gap of 18, and the gap
        // after the last is taken off again: three slots are 3 * 62 - 18 = 168 wide, so the row
        // starts at 130 + 212 / 2 = 236.
        float x = 130.0f + (380.0f - (62.0f * static_cast<float>(shown) - 18.0f)) / 2.0f;
        for (int i = 0; i < 6; ++i) {
            if (counts[i] <= 0) continue;
            out += timeCardSlot(icon, x, 230, 44, i, false);
            // The captions are as wide as one step of the row, 62, and start 9 to the left of the
            // slot, which centres them under its 44.
            out += text(groupedNumber(counts[i]), x - 9, 276, 62, 16, 11, timeCardQualityColours[i], "center", true);
            out += text(timeCardQualityNames[i], x - 9, 291, 62, 12, 8, "#a0a0a0", "center", false);
            x += 62;
        }
        out += text("Sem espaço na bolsa? O resto fica guardado aqui.", 130, 312, 380, 14, 10, "#b9a777", "center", false);
        out += timeCardButton("Depois", 200, 354, 110, 26, "later", "", "");
        out += timeCardButton("Coletar tudo", 330, 354, 110, 26, "collect", "", "main");
    }
    return out;
}

}  // namespace qz
