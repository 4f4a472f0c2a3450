// The NPC dialog window's per-frame view: decides whether "npc.rml" shows,
// fits it to the window height, and on dirty frames rebuilds the page of the
// current mode: the NPC menu, the quest view or a destination list.
#include "quests/npc/NpcDialogView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/HeldPointer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "quests/QuestsState.h"
#include "quests/record/MarkupPen.h"
#include "quests/record/QuestRecord.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

using json = nlohmann::json;

// The window's layouts: size in dp, frame image, how far the frame reaches
// beyond the window on every side.
struct NpcViewLayout {
    float w = 0.0f, h = 0.0f;
    const char* frame = "";
    float pad = 0.0f;
    bool teleport = false;  // the two-column teleport window
    bool compact = false;   // the planting NPC's compact list
};

// Mode 1 has two looks, chosen by the info's "plant" number; a mode other than 1 or 2 gets the
// quest view's size. syncNpc also uses the height to work out the zoom.
NpcViewLayout npcViewLayout(const QuestsState& q) {
    if (q.npcMode == 1) {
        if (jsonNumOr(q.npcInfo, "plant", 0.0) > 0.0) return {405.5f, 297.5f, "npc-teleport", 24.0f, false, true};
        return {540.0f, 400.0f, "vframe-tele", 0.0f, true, false};
    }
    if (q.npcMode == 2) return {298.0f, 424.0f, "vframe-npcdlg", 0.0f, false, false};
    return {508.0f, 380.0f, "vframe-npcquest", 0.0f, false, false};
}

// Guards the builders as well as visibility: npcViewQuest indexes npcQuests directly, so the quest
// view must not be reached with an empty list.
bool npcViewHasContent(const QuestsState& q) {
    if (q.npcMode == 1) return !q.npcTeleports.empty();
    if (q.npcMode == 2) return !q.npcFuncs.empty() || !q.npcQuests.empty();
    return !q.npcQuests.empty();
}

std::string npcViewDp(float v) { return formatFixed1(v) + "dp"; }

int npcViewIntOf(const json& quest, const char* key) { return clampToInt<int>(jsonNumOr(quest, key, 0.0)); }

// Frame properties of the window for the layout and the current scale.
void npcViewFrame(Rml::ElementDocument* doc, const QuestsState& q, const NpcViewLayout& l) {
    setPropertyById(doc, "win", "width", npcViewDp(l.w));
    setPropertyById(doc, "win", "height", npcViewDp(l.h));
    // Negative half-size margins place the window's centre, not its corner, on its anchor point; a
    // width of 298 gives -149dp.
    setPropertyById(doc, "win", "margin-left", npcViewDp(-l.w / 2.0f));
    setPropertyById(doc, "win", "margin-top", npcViewDp(-l.h / 2.0f));
    char zoom[48];
    std::snprintf(zoom, sizeof zoom, "%f", static_cast<double>(q.npcZoom));
    setPropertyById(doc, "win", "transform", std::string("scale(") + zoom + ")");
    // The same text goes to the transform and to "data-zoom", so the attribute states exactly the
    // scale in force.
    if (Rml::Element* win = doc->GetElementById("win")) win->SetAttribute("data-zoom", zoom);

    setPropertyById(doc, "bg", "left", npcViewDp(-l.pad));
    setPropertyById(doc, "bg", "top", npcViewDp(-l.pad));
    // The frame grows by the pad on both sides: the compact list, 405.5 by 297.5 with a pad of 24,
    // gets an image of 453.5 by 345.5.
    setPropertyById(doc, "bg", "width", npcViewDp(l.w + 2.0f * l.pad));
    setPropertyById(doc, "bg", "height", npcViewDp(l.h + 2.0f * l.pad));
    setPropertyById(doc, "bg", "decorator", std::string("image(web/") + l.frame + ".png fill)");

    setPropertyById(doc, "dyn", "width", npcViewDp(l.w));
    setPropertyById(doc, "dyn", "height", npcViewDp(l.h));

    // One document serves all layouts, so both branches set the same five properties. One left out
    // of a branch would keep its value from the layout shown before.
    if (l.compact) {
        setPropertyById(doc, "close", "left", npcViewDp(l.w - 25.5f));
        setPropertyById(doc, "close", "top", "0dp");
        setPropertyById(doc, "close", "width", "25dp");
        setPropertyById(doc, "close", "height", "24dp");
        setPropertyById(doc, "close", "decorator", "none");
    } else {
        setPropertyById(doc, "close", "left", npcViewDp(l.w - 34.0f));
        setPropertyById(doc, "close", "top", "-2dp");
        setPropertyById(doc, "close", "width", "30dp");
        setPropertyById(doc, "close", "height", "30dp");
        setPropertyById(doc, "close", "decorator", "image(img/btn-close.png fill)");
    }

    if (l.teleport) {
        setPropertyById(doc, "tgrid", "left", npcViewDp(200.0f));
        setPropertyById(doc, "tgrid", "top", npcViewDp(76.0f));
        setPropertyById(doc, "tgrid", "width", npcViewDp(320.0f));
        setPropertyById(doc, "tgrid", "height", npcViewDp(278.0f));
    } else {
        setPropertyById(doc, "tgrid", "left", npcViewDp(91.0f));
        setPropertyById(doc, "tgrid", "top", npcViewDp(45.1f));
        setPropertyById(doc, "tgrid", "width", npcViewDp(304.1f));
        setPropertyById(doc, "tgrid", "height", npcViewDp(192.4f));
    }
    // The grid belongs to both mode 1 windows, while the face and speech elements appear only in
    // the compact one.
    setPropertyById(doc, "tgrid", "display", q.npcMode == 1 ? "block" : "none");
    setPropertyById(doc, "face", "display", l.compact ? "block" : "none");
    setPropertyById(doc, "speech", "display", l.compact ? "block" : "none");
}

// The NPC menu: portrait, name, up to four function buttons, the speech and
// the NPC's quest list, and "Sair".
void npcViewMenu(Game& game, const MarkupPen& pen, const NpcPortrait& portrait) {
    const QuestsState& q = *game.questsState;
    std::string& out = *pen.out;
    portrait.draw(16.0f, 12.0f, 50.0f);
    penText(pen, q.npcName, 77.0f, 10.0f, 171.0f, 20.0f, 13.0f, "#ffe28a", "left");

    // Functions beyond the fourth get no button. With no functions perRow is 0, but the loop body,
    // which divides by it, does not run.
    const int n = static_cast<int>(std::min<std::size_t>(q.npcFuncs.size(), 4));
    const int perRow = std::min(n, 2);
    const float w = n == 1 ? 90.0f : 84.0f;
    for (int i = 0; i < n; ++i) {
        const auto& [key, label] = q.npcFuncs[static_cast<std::size_t>(i)];
        // Two buttons to a row: the fourth (i = 3) lands in column 1, row 1, at x 77 + 87 = 164
        // and y 36 + 24 = 60.
        penButton(pen, label, "func", key, 77.0f + static_cast<float>(i % perRow) * (w + 3.0f),
                  36.0f + static_cast<float>(i / perRow) * 24.0f, w, true);
    }

    // First choice is the speech left by a hand-in, then the NPC's own service text, then a
    // greeting that fits its quests.
    std::string speech = q.npcSpeech;
    if (speech.empty()) speech = jsonText(q.npcInfo, "onServiceText");
    if (speech.empty()) speech = npcGreeting(q.npcQuests);
    // A second button row pushes the speech box down by 12dp and shortens it by as much, so its
    // bottom stays at 181, just above the heading at 185.
    const bool fewFuncs = q.npcFuncs.size() <= 2;
    out += "<div id=\"ntext\" class=\"scroll\" style=\"" +
           originBoxStyle(*pen.origin, 4.0f, fewFuncs ? 73.0f : 85.0f, 248.0f, fewFuncs ? 108.0f : 96.0f) + "\">" +
           escapeRml(speech) + "</div>";

    penText(pen, "Missões relacionadas", 5.0f, 185.0f, 160.0f, 18.0f, 12.0f, "#ffe9a6", "left");
    out += "<div class=\"area\" style=\"" + originBoxStyle(*pen.origin, 22.0f, 208.0f, 213.0f, 120.0f) + "\"></div>";
    out += "<div id=\"nlist\" class=\"scroll\" style=\"" + originBoxStyle(*pen.origin, 23.0f, 209.0f, 211.0f, 118.0f) +
           "\">";
    for (std::size_t i = 0; i < q.npcQuests.size(); ++i) {
        const json& quest = q.npcQuests[i];
        // The row carries the index in npcQuests, not the quest id, so it holds only while that
        // list is unchanged; code that changes the list has to set npcDirty.
        out += "<div class=\"qrow\" data-act=\"open\" data-id=\"" + std::to_string(i) + "\">";
        const int s = questStateOf(quest);
        // Other states, such as 105, get no icon.
        if (s >= 101 && s <= 104) {
            out += "<img src=\"img/quest-state-" + std::to_string(s) + ".png\" style=\"left:6dp; width:" +
                   (s <= 102 ? "12" : "14") + "dp; height:18dp;\"/>";
        }
        std::string name = jsonText(quest, "name");
        if (name.empty()) name = "Missão #" + questQidText(quest);
        out += "<span>" + escapeRml(name) + "</span></div>";
    }
    out += "</div>";
    penButton(pen, "Sair", "close", "", 103.75f, 332.0f, 50.0f, true);
}

// The quest view: portrait and name, the quest's speech, its buttons and the
// quest detail card on the right.
void npcViewQuest(Game& game, const MarkupPen& pen, const NpcPortrait& portrait, float ox, float oy) {
    QuestsState& q = *game.questsState;
    std::string& out = *pen.out;
    const int last = static_cast<int>(q.npcQuests.size()) - 1;
    // The list may have become shorter since the selection was made. The corrected index is
    // written back so that other users of npcQuestSel see the quest on screen.
    q.npcQuestSel = std::clamp(q.npcQuestSel, 0, std::max(last, 0));
    const json& quest = q.npcQuests[static_cast<std::size_t>(q.npcQuestSel)];
    // Both forms are needed: the normalised state picks the texts and the level notice, while the
    // raw one decides which buttons appear and whether they can be pressed.
    const int raw = npcViewIntOf(quest, "state");
    const int s = normQuestState(raw);
    const int type = npcViewIntOf(quest, "type");
    const bool repeat = isRepeatQuest(quest);

    portrait.draw(17.0f, 15.0f, 48.0f);
    out += "<div style=\"" + originBoxStyle(*pen.origin, 75.0f, 12.0f, 87.0f, 56.0f) +
           " overflow:hidden; font-size:11.5dp; line-height:14dp; font-weight:bold; color:#ffe28a;\">" +
           escapeRml(q.npcName) + "</div>";
    out += "<div class=\"area\" style=\"" + originBoxStyle(*pen.origin, 10.0f, 73.0f, 149.0f, 212.0f) + "\"></div>";

    // A repeat quest without a progress or completion text falls back on its start text before the
    // stock phrase is used.
    std::string speech = jsonText(quest, s == 104 ? "completeText" : s == 103 ? "progressText" : "startText");
    if (speech.empty() && repeat) speech = jsonText(quest, "startText");
    if (speech.empty()) speech = questSpeechDefault(s);
    out += "<div id=\"qstart\" class=\"scroll\" style=\"" +
           originBoxStyle(*pen.origin, 13.0f, 76.0f, 145.0f, 206.0f) + "\">" + escapeRml(speech) + "</div>";

    // While a request waits for its result the buttons below are disabled, which keeps a second
    // press from sending it again.
    const bool busy = q.npcBusy;
    // Tested first because a repeat quest has a single button with its own label, whatever the
    // later branches would show. It can be pressed only in raw states 1, 3, 102 and 104.
    if (repeat) {
        std::string label = jsonText(quest, "button");
        if (label.empty()) label = "Entrar";
        const bool can = raw == 1 || raw == 102 || raw == 3 || raw == 104;
        penButton(pen, busy ? "..." : label, "run", "", 53.0f, 292.0f, 64.0f, can && !busy);
    } else if (s == 101) {
        const double minLevel = jsonNumOr(quest, "minLevel", 0.0);
        penText(pen, minLevel > 0.0 ? "Requer nível " + amountText(minLevel) : std::string("Requer nível"), 10.0f,
                292.0f, 149.0f, 22.0f, 11.0f, "#ff8a7a", "center");
    } else if (questCanAccept(raw)) {
        penButton(pen, busy ? "Aceitando..." : "Aceitar", "run", "", 52.0f, 292.0f, 66.0f, !busy);
    } else if (raw != 105) {
        penButton(pen, busy ? "..." : "Pronto", "run", "", 23.0f, 292.0f, 60.0f, questCanFinish(raw) && !busy);
        penButton(pen, "Desistir", "cancel", "", 86.0f, 292.0f, 60.0f, type != 1 && !busy);
    }

    // The card takes its position with the origin already added, unlike the pen calls: 14 + 167 =
    // 181 across and 43 + 12 = 55 down.
    out += game.questDetailMarkup(quest, ox + 167.0f, oy + 12.0f, true, q.npcRewardChoice, q.npcItemTips);
}

}  // namespace

// The strict comparison keeps the first of equally ranked states. An empty list, or one where no
// rank is above 0, ends in the general greeting.
std::string npcGreeting(const std::vector<json>& quests) {
    int best = 0, bestRank = 0;
    for (const json& quest : quests) {
        const int s = questStateOf(quest);
        const int rank = questGreetingRank(s);
        if (rank > bestRank) {
            best = s;
            bestRank = rank;
        }
    }
    switch (best) {
    case 101: return "Ainda é cedo para você. Fortaleça-se e volte depois.";
    case 102: return "Olá, aventureiro! Tenho uma tarefa que pode lhe interessar.";
    case 103: return "Como vai a tarefa? Volte quando tiver terminado.";
    case 104: return "Vejo que você terminou o que pedi. Vamos acertar as contas?";
    default: return "Olá! Como posso ajudar?";
    }
}

// Any other state gives an empty text, which leaves the speech box blank.
std::string questSpeechDefault(int normState) {
    switch (normState) {
    case 101: return "Você ainda não tem experiência para esta tarefa. Fortaleça-se e volte mais tarde.";
    case 102: return "Preciso de ajuda com isto. Leia os detalhes ao lado e, se topar, aceite a missão.";
    case 103: return "Ainda não terminou? Confira os requisitos ao lado e volte quando estiver pronto.";
    case 104: return "Excelente, está tudo pronto! Entregue a missão para receber sua recompensa.";
    default: return "";
    }
}

std::string npcInitial(const std::string& name) {
    if (name.empty()) return "N";
    // An accented letter such as "Á" takes two bytes in UTF-8, and taking one would cut it in
    // half.
    const bool lead = static_cast<unsigned char>(name[0]) >= 0x80;
    return name.substr(0, lead ? 2 : 1);
}

// Works in stages: load the document once, settle visibility, fit the scale, then rebuild only if
// something is dirty. Other code just changes QuestsState and sets npcDirty; the markup follows on
// the next call.
void Game::syncNpc() {
    QuestsState& q = *questsState;
    npcTeleTestStep(*this);
    if (!ui || !renderer) return;

    // The document is loaded at the first opening and reused afterwards. If loading fails, npcDoc
    // stays null and the next call with the dialog open tries again.
    if (q.npcOpen && !q.npcDoc) {
        q.npcDoc = ui->loadDocument("npc.rml");
        if (q.npcDoc) {
            bindActions(q.npcDoc, "", [this](const std::string& act, const std::string& id) { npcAction(act, id); });
            // The dialog takes the pointer (the map beneath must not walk),
            // which keeps its presses from the game's pointer chain: it
            // hands them to its own drag.
            if (!q.pointerRoute) {
                // The route is created once and shared with the document; its callbacks read
                // npcPressed at the time of the call, so they follow the current drag.
                q.pointerRoute = std::make_shared<HeldPointer>();
                q.pointerRoute->handle = [this](int phase, float x, float y) { npcDialogPointer(phase, x, y); };
                q.pointerRoute->held = [this] { return questsState->npcPressed; };
            }
            routeHeldPointer(q.npcDoc, q.pointerRoute);
        }
    }
    Rml::ElementDocument* doc = q.npcDoc;
    if (!doc) return;
    if (q.pointerRoute) keepHeldPointer(ui->context(), doc, *q.pointerRoute);

    const bool show = (screenState == kScreenMap || q.npcTeleTestActive) && q.npcOpen && npcViewHasContent(q);
    // Compared with the document's real visibility, so showing and hiding happen only on a change.
    // Marking it dirty makes a window that has just appeared rebuild in this same call.
    if (show != ui->isDocumentVisible(doc)) {
        if (show) ui->showWindow(doc);
        else ui->hideDocument(doc);
        q.npcDirty = true;
    }
    if (!show) {
        // Leaving the map, or a dialog with nothing left to show, closes it.
        q.npcOpen = false;
        return;
    }

    const NpcViewLayout layout = npcViewLayout(q);
    // Converts the height from pixels to dp; the lower bound of 0.5 rules out a division by zero.
    const float hDp = static_cast<float>(renderer->pixelHeight()) / std::max(ui->dpRatio(), 0.5f);
    // Leaves 8dp of height free and does not enlarge beyond 1. At 768 pixels and a ratio of 2
    // there are 384dp, so the menu gets 376 / 424, about 0.89.
    const float scale = std::min(1.0f, (hDp - 8.0f) / layout.h);
    // The tolerance keeps tiny differences in scale from causing a rebuild.
    if (std::fabs(scale - q.npcZoom) > 0.005f) {
        q.npcZoom = scale;
        q.npcDirty = true;
    }
    if (!q.npcDirty) return;
    // Cleared before building, so a change flagged while the page is being built is still seen by
    // the next call.
    q.npcDirty = false;

    npcViewFrame(doc, q, layout);
    const std::string initial = npcInitial(q.npcName);
    if (q.npcMode == 1) {
        buildNpcDestinations(*this, layout.compact, initial);
        return;
    }

    // The tips belong to the page about to be replaced; clearing them first keeps rewards of an
    // earlier quest from lingering.
    q.npcItemTips.clear();
    std::string out;
    const bool menu = q.npcMode == 2;
    const float ox = menu ? 20.0f : 14.0f, oy = menu ? 41.0f : 43.0f;
    // The origin and pen store addresses of these locals, so ox, oy and out have to stay alive
    // until the page is built.
    const MarkupOrigin origin{&ox, &oy};
    const MarkupPen pen{&out, &origin};
    const NpcPortrait portrait{&out, &origin, this, pen, initial};
    if (menu) npcViewMenu(*this, pen, portrait);
    else npcViewQuest(*this, pen, portrait, ox, oy);
    // The whole page is put in at once, replacing what "dyn" held.
    setRmlById(doc, "dyn", out);
}

}  // namespace qz
