// Two bodies of the farm window: the farmer's weekly ring of tasks (chapters
// of ten rings shown as beads, the current task with its progress, the
// ring's reward or the next chest) and the farm's history.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "panels/PanelText.h"
#include "panels/farm/Fazenda.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Ring numbers are held well inside an int so r + 1 and the bead maths
// never overflow, whatever the document says.
constexpr int kRingLimit = 1 << 20;
// Two rows of 25 beads fill the band above the cards; a longer chain
// would draw over them.
constexpr int kRingMaxBeads = 50;
// The cards are cream: the light highlight colours of a dark window would
// vanish on them, so highlights are a dark gold and item names brown.
constexpr const char* kRingGold = "#8a5a08";
constexpr const char* kRingItemName = "#4a3018";

// Brings any number of the document into 0 to kRingLimit.
int clampRing(int v) { return std::max(0, std::min(v, kRingLimit)); }

std::string ringDp(double v) { return fmtFloat2(static_cast<float>(v)) + "dp"; }

// The object under key, or a shared empty one, so callers can read on through missing parts. The
// reference points into obj and not to key, so a temporary key is fine.
const json& ringObject(const json& obj, const char* key) {
    static const json kEmpty = json::object();
    const json* v = jsonFind(obj, key);
    return v && v->is_object() ? *v : kEmpty;
}

// One row of the table below. A null icon or hint means ringView must build it from the task
// itself, as it does for "give".
struct RingTaskLook {
    const char* kind;
    const char* icon;  // null: the good's own picture
    const char* hint;
};

// What each kind of task shows: its picture and where the player does it.
const RingTaskLook kRingTaskLooks[] = {
    {"plant", "img/fazenda/ref/broto_a.png", "Plantio > escolha a semente > canteiro vazio."},
    {"harvest", "img/fazenda/ref/b_pronto.png", "Toque na planta madura ou use Colher."},
    {"water", "img/fazenda/ref/b_seca.png", "O botão Cuidar rega tudo de uma vez."},
    {"care", "img/fazenda/ref/b_praga.png", "Use o botão Cuidar quando aparecerem."},
    {"clear", "img/fazenda/ref/b_palha.png", "Toque no canteiro com palha."},
    {"buySeed", "img/fazenda/prod/milho.png", "Compre sementes na loja do Plantio."},
    {"sell", "img/fazenda/coin.png", "Venda colheitas no Armazém."},
    {"feed", "img/fazenda/ref/b_fome.png", "Toque no mascote ou use Alimentar."},
    {"collect", "img/fazenda/prod/ovo.png", "Toque no mascote com o cesto pronto."},
    {"give", nullptr, nullptr},
    {"deliver", "img/fazenda/ref/placa.png", "Aba Pedidos > Entregar."},
    {"feiraList", "img/fazenda/coin.png", "Armazém > Meus anúncios > Anunciar na Feira."},
    {"level", "img/fazenda/icon.png", "Plante, colha e entregue pedidos."},
};

}  // namespace

// Builds one row per usable item pair, starting at (x, y). Names and icon codes come from the
// document, so both are escaped before they enter the markup.
std::string Fazenda::rewardItemList(const json& icons, const json& names, const json& items, float x, float y) const {
    if (!items.is_array()) return {};
    std::string out;
    int m = 0;
    for (const json& e : items) {
        // A malformed pair is skipped without counting in m, so the rows drawn stay 34 dp apart
        // with no gap: from y 90 they stand at 90, 124 and 158.
        if (!e.is_array() || e.size() < 2) continue;
        // The lookup tables are objects, so the item's number becomes a text key.
        const std::string key = std::to_string(jsonAsInt(e[0]));
        const int count = jsonAsInt(e[1]);
        const double top = y + m * 34.0;
        out += "<div class=\"slot\" style=\"left:" + ringDp(x) + "; top:" + ringDp(top) + "; width:30dp; height:30dp;\">";
        if (icons.is_object() && jsonFind(icons, key)) {
            const std::string src = safeIconPath(jsonStr(icons, key.c_str()));
            // A code that yields no path leaves the slot empty; the row and its name are still
            // drawn.
            if (!src.empty())
                out += "<img src=\"" + escRml(src) + "\" style=\"left:3dp; top:3dp; width:23dp; height:23dp;\"/>";
        }
        out += "</div>";
        const std::string name = names.is_object() && jsonFind(names, key) ? jsonStr(names, key.c_str()) : "Item";
        out += "<div class=\"t3\" style=\"left:" + ringDp(x + 36) + "; top:" + ringDp(top + 7) +
               "; width:152dp; color:" + kRingItemName + ";\">" + escRml(name) + " x" + std::to_string(count) + "</div>";
        ++m;
    }
    return out;
}

// Builds the subtitle and the body for one of two states: the closing card when the week's rings
// are finished, or the task card beside the reward card. It only reads the document; the buttons
// it writes come back through action as "anelClaim" and "anelSkip".
std::pair<std::string, std::string> Fazenda::ringView() const {
    const json& ring = dataObject("anel");
    // r counts the rings already done, so the current ring is shown as r + 1.
    const int r = clampRing(jsonIntField(ring, "r", 0));
    const int total = clampRing(jsonIntField(ring, "total", 50));
    const bool fin = jsonIsSet(ring, "fin");
    const std::string subtitle = "50 anéis por semana com o Fazendeiro do Orvel Center. Baú a cada 10 anéis!";
    std::string b;

    const json* chapters = jsonFind(ring, "chapters");
    const std::size_t nChapters = chapters && chapters->is_array() ? chapters->size() : 0;
    if (nChapters > 0) {
        // Ten rings make a chapter, and total - 1 keeps a finished chain in its last one: with r
        // and total both 50, 49 / 10 gives index 4, shown as chapter 5. The next line holds the
        // index within the chapters the document really has.
        int c = std::min(total - 1, r) / 10;
        c = nChapters < 2 ? 0 : std::max(0, std::min(c, static_cast<int>(nChapters) - 1));
        const json& chapter = (*chapters)[static_cast<std::size_t>(c)];
        b += "<div class=\"h1\" style=\"left:2dp; top:0; width:380dp;\">Capítulo " + std::to_string(c + 1) + " • " +
             escRml(jsonStr(chapter, "name")) + "</div>";
        b += "<div class=\"t3\" style=\"left:2dp; top:20dp; width:400dp;\">" + escRml(jsonStr(chapter, "who")) +
             "</div>";
    }
    // "left" is in seconds as of the last document, so the time passed since then is taken off. A
    // result below zero is shown as zero by fmtFarmDuration.
    b += "<div class=\"t3\" style=\"left:392dp; top:2dp; width:158dp; text-align:right;\">Renova em " +
         fmtFarmDuration(jsonNumOr(ring, "left", 0) - (clock() - syncClock)) + "</div>";

    // Chest rings count from 1, as the player sees them. The set keeps them sorted, which the
    // search for the next chest below depends on.
    std::set<int> chests;
    if (const json* list = jsonFind(ring, "chests"); list && list->is_array())
        for (const json& g : *list)
            if (g.is_number()) chests.insert(jsonAsInt(g));
    // j counts from 0, hence j + 1 for the chest test and the label. Rows hold 25 beads, 22 dp
    // apart: j = 30 is column 5 of the second row, at left 112 and top 64.
    for (int j = 0; j < std::min(total, kRingMaxBeads); ++j) {
        std::string cls = "bead";
        if (chests.count(j + 1)) cls += " chest";
        if (j < r) cls += " done";
        else if (j == r && !fin) cls += " cur";
        b += "<div class=\"" + cls + "\" style=\"left:" + ringDp((j % 25) * 22 + 2) + "; top:" + ringDp((j / 25) * 22 + 42) +
             ";\">" + std::to_string(j + 1) + "</div>";
    }

    // A finished week has no task or reward to show, so the body ends here.
    if (fin) {
        b += "<div class=\"card\" style=\"left:0; top:96dp; width:552dp; height:172dp;\"><div class=\"h1\" "
             "style=\"left:0; top:44dp; width:552dp; text-align:center; font-size:17dp; height:24dp; "
             "line-height:24dp;\">Você completou os 50 anéis!</div><div class=\"t2\" style=\"left:0; top:76dp; "
             "width:552dp; text-align:center;\">O Fazendeiro está orgulhoso. Um novo anel começa na "
             "segunda-feira.</div></div>";
        return {subtitle, b};
    }

    // The task card.
    const json& task = ringObject(ring, "task");
    const std::string kind = jsonStr(task, "t"), k = jsonStr(task, "k");
    // The goal is at least 1 because the bar divides by it, and the progress is held between 0 and
    // the goal so that the bar neither overflows nor gets a negative width.
    const double n = std::max(jsonNumOr(task, "n", 0), 1.0);
    const double prog = std::max(0.0, std::min(jsonNumOr(ring, "prog", 0), n));
    const bool ready = n <= prog;
    // Shown for a kind of task that the table does not know.
    std::string icon = "img/fazenda/ref/placa.png", hint = "Abra o botão Mascotes.";
    for (const RingTaskLook& look : kRingTaskLooks)
        if (kind == look.kind) {
            // This branch must stay ahead of the other: the "give" row has null pointers, which
            // must not be turned into strings.
            if (kind == "give") {
                icon = goodsIcon(k);
                hint = "Você tem " + fmtThousands(storeCount(k)) + " no Armazém.";
            } else {
                // Planting and harvesting show the good itself when the task names one; with an
                // empty k they use the table's general picture.
                icon = (kind == "plant" || kind == "harvest") && !k.empty() ? goodsIcon(k) : look.icon;
                hint = look.hint;
            }
        }
    b += "<div class=\"card\" style=\"left:0; top:94dp; width:334dp; height:176dp;\">";
    b += "<div class=\"slot\" style=\"left:10dp; top:10dp; width:58dp; height:58dp;\"><img src=\"" + escRml(icon) +
         "\" style=\"left:4dp; top:4dp; width:48dp; height:48dp;\"/></div>";
    b += "<div class=\"h1\" style=\"left:80dp; top:8dp; width:246dp;\">Anel " + std::to_string(r + 1) + " de " +
         std::to_string(total) + "</div>";
    b += "<div class=\"t2\" style=\"left:80dp; top:28dp; width:246dp; height:34dp; line-height:16dp; "
         "white-space:normal; font-size:12dp; font-weight:bold;\">" +
         escRml(jsonStr(ring, "text")) + "</div>";
    // 11 dp, the smallest size the window lets a player read.
    b += "<div class=\"t3\" style=\"left:80dp; top:63dp; width:246dp; font-size:11dp;\">" + escRml(hint) + "</div>";
    // The fill can be 312 dp wide, 2 less than the bar around it. A progress of 3 out of 4 gives
    // 234 dp.
    b += "<div class=\"bar\" style=\"left:10dp; top:86dp; width:314dp;\"><div class=\"barf\" style=\"width:" +
         ringDp(prog / n * 312) + ";\"></div><div class=\"bart\" style=\"width:312.00dp;\">" + fmtThousands(prog) +
         " / " + fmtThousands(n) + "</div></div>";
    // ready only chooses the button's colour. The button sends "anelClaim" either way, and the
    // answer comes from the service.
    b += "<button class=\"btn hit" + std::string(ready ? " gold" : " gray") +
         "\" data-act=\"anelClaim\" style=\"left:10dp; top:112dp; width:152dp; height:30dp; line-height:29dp; "
         "font-size:12.5dp;\">" +
         (kind == "give" ? "Entregar e receber" : "Receber prêmio") + "</button>";
    // A cost above 0 shows the price on a coin button; with 0 or no cost given, the swap is
    // offered as free.
    const double skipCost = jsonNumOr(ring, "skipCost", 0);
    if (skipCost > 0)
        b += coinButton("", "anelSkip", "", 172, 112, 152, "Trocar  •  " + fmtThousands(skipCost));
    else
        b += "<button class=\"btn hit\" data-act=\"anelSkip\" style=\"left:172dp; top:112dp; width:152dp; "
             "height:30dp; line-height:29dp;\">Trocar tarefa (grátis)</button>";
    const double freeSkips = jsonNumOr(ring, "freeSkips", 2);
    // Skips used beyond the free ones count as none left: 2 free and 3 used give 0. The upper
    // limit keeps the value within what the cast to long long can hold.
    const double freeLeft = std::max(0.0, std::min(freeSkips - jsonNumOr(ring, "skips", 0), 1e9));
    b += "<div class=\"t3\" style=\"left:10dp; top:150dp; width:314dp; text-align:center;\">Trocas grátis na semana: " +
         std::to_string(static_cast<long long>(freeLeft)) + " de " + fmtNumber(freeSkips) + "</div></div>";

    // The reward card: the ring's own prize, its chest, or a look at the next chest.
    const json& reward = ringObject(ring, "reward");
    const json& icons = ringObject(ring, "itemIcons");
    const json& names = ringObject(ring, "itemNames");
    const json* items = jsonFind(reward, "items");
    // The ring counts as a chest when its reward holds items; the chest list above only marks
    // beads and finds the next chest.
    const bool chest = items && items->is_array() && !items->empty();
    b += "<div class=\"card" + std::string(chest ? " sel" : "") +
         "\" style=\"left:344dp; top:94dp; width:208dp; height:176dp;\">";
    b += "<div class=\"h1\" style=\"left:10dp; top:6dp; width:190dp;\">" +
         std::string(chest ? "Baú do anel " : "Prêmio do anel ") + std::to_string(r + 1) + "</div>";
    b += "<div class=\"t2\" style=\"left:30dp; top:30dp; width:170dp;\">" + fmtThousands(jsonNumOr(reward, "coins", 0)) +
         " Moedas da Roça</div><div class=\"cn\" style=\"left:11dp; top:33dp;\"></div>";
    b += "<div class=\"t2\" style=\"left:10dp; top:49dp; width:190dp;\">+" + fmtThousands(jsonNumOr(reward, "xp", 0)) +
         " XP da roça</div>";
    b += "<div class=\"t2\" style=\"left:10dp; top:68dp; width:190dp;\">+" +
         fmtThousands(jsonNumOr(reward, "prata", 0)) + " Prata</div>";
    if (chest) {
        b += rewardItemList(icons, names, *items, 10, 90);
        const double seeds = jsonNumOr(reward, "seeds", 0);
        // There is room for one extra line, and a decoration goes before rare seeds.
        const std::string extra = !jsonStr(reward, "decor").empty() ? "Troféu do Fazendeiro (enfeite)"
                                  : seeds > 0                       ? fmtNumber(seeds) + " sementes raras"
                                                                    : std::string();
        // The line goes below the item rows, which start at 90 and take 34 dp each: with two items
        // it stands at 162.
        if (!extra.empty())
            b += "<div class=\"t3\" style=\"left:10dp; top:" + ringDp(static_cast<double>(items->size()) * 34 + 94) +
                 "; width:190dp; color:" + kRingGold + ";\">+ " + escRml(extra) + "</div>";
    } else if (const auto g = chests.upper_bound(r + 1); g != chests.end()) {
        // upper_bound looks strictly past the current ring. With r = 12 and chests at 10, 20 and
        // 30, it searches beyond 13 and finds 20. After the last chest the card shows no preview.
        b += "<div class=\"t3\" style=\"left:10dp; top:94dp; width:190dp; color:" + std::string(kRingGold) +
             ";\">Próximo baú: anel " + std::to_string(*g) + "</div>";
        // The rewards are keyed by the ring's number as text. The items start at 112 to leave room
        // for the label above them.
        const json& next = ringObject(ringObject(ring, "chestRewards"), std::to_string(*g).c_str());
        if (const json* list = jsonFind(next, "items")) b += rewardItemList(icons, names, *list, 10, 112);
    }
    b += "</div>";
    return {subtitle, b};
}

// Builds the totals for the subtitle and the list of past events for the body. Missing statistics
// show as 0 and an empty log gives an empty body.
std::pair<std::string, std::string> Fazenda::historyView() const {
    const json& stats = dataObject("stats");
    const std::string subtitle = "Colheitas: " + fmtNumber(jsonNumOr(stats, "harvests", 0)) +
                                 "  •  Pedidos entregues: " + fmtNumber(jsonNumOr(stats, "delivered", 0));
    std::string b;
    // The log's times are in seconds, so the service's milliseconds are divided to match before
    // the age is worked out.
    const double now = serverNowMs() / 1000;
    const json& log = dataArray("log");
    // Shows the first 15 entries in the document's own order. Rows are 19 dp apart, so the last
    // one starts at 266 dp.
    for (std::size_t i = 0; i < log.size() && i < 15; ++i)
        b += "<div class=\"lg\" style=\"top:" + ringDp(static_cast<double>(i) * 19) +
             ";\"><span class=\"t\" style=\"left:0; width:70dp;\">há " +
             fmtFarmDuration(now - jsonNumOr(log[i], "t", 0)) + "</span><span style=\"left:72dp; width:470dp;\">" +
             escRml(jsonStr(log[i], "m")) + "</span></div>";
    return {subtitle, b};
}

}  // namespace qz
