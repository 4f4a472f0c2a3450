// The castle map of one area: the area picture with its castles and boss,
// scrolled by dragging, and the side panel of lord, teams, own castles and
// attack counters. A click on a castle (or its row) opens the castle view.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/guild/CastleViews.h"
#include "panels/guild/CastleWarState.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// The visible window of the map in the panel's own dp, 760 wide and 535 high. pointer() counts the
// left and top edges as inside it and the right and bottom edges as outside.
constexpr float kMapLeft = 10, kMapTop = 39, kMapRight = 770, kMapBottom = 574;
// The furthest scroll is the 1500 x 1000 dp area picture less the visible window: 1500 - 760 = 740
// and 1000 - 535 = 465. If the window or the picture changes size these must follow, or a drag
// would run past the picture's edge or stop short of it.
constexpr float kScrollMaxX = 740, kScrollMaxY = 465;

std::string mapLabel(float x, float y, float w, float h, float fs, const char* colour, const std::string& text,
                     const char* align = "left", bool bold = false) {
    return textDiv(x, y, w, h, fs, colour, text, align, bold, 1.0f, false, "");
}

// The path is escaped because it is pasted into a src attribute.
std::string mapPicture(const std::string& code) { return escRml(iconImagePath(code)); }

// The fixed two decimals let applyScroll() compare positions as text. The largest float needs 46
// bytes here, with its sign, unit and end mark, so the buffer holds any finite value.
std::string dpText(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2fdp", static_cast<double>(v));
    return buf;
}

// The boss's icon corner on the area picture, when the record has one.
bool bossCorner(const json& single, float& bx, float& by) {
    // bx and by are written only on the way to returning true, so a caller must not use them after
    // false. A true result also means that castleBossEntry() gave a non-null object, which
    // worldMarkup() relies on when it dereferences it.
    const json* boss = castleBossEntry(single);
    if (!boss || !boss->is_object()) return false;
    auto p = boss->find("p");
    if (p == boss->end() || !p->is_array() || p->size() < 2) return false;
    bx = jsonAsFloat((*p)[0], 0.0f);
    by = jsonAsFloat((*p)[1], 0.0f);
    return true;
}

}  // namespace

void CastleMap::opened() {
    // No real revision is expected to equal -1, so the next render() rebuilds both the side panel
    // and the world.
    seenRevision = -1;
    dragging = false;
    raiseOnTop();
    // Forgetting the written position makes the next applyScroll() write left and top again, even
    // if the scroll has not changed. scrollX and scrollY themselves are kept, so the map reopens
    // where it was left.
    appliedLeft.clear();
    appliedTop.clear();
    requestSingleState();
    requestTotalState();
    // The two requests above count as a refresh, so the 20 second timer in render() starts from
    // here.
    lastRefresh = game ? game->gameTime : 0.0;
}

void CastleMap::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    // Set for every action except "close", so render() redraws the side panel even when the shared
    // state has not moved.
    dirty = true;
    const int n = castleActionId(id);
    if (act == "tab") {
        // sideMarkup() takes any tab other than 0 and 1 for the third one, so the value is held to
        // 0..2 to keep the highlighted button and the content in step.
        tab = std::clamp(n, 0, 2);
        seenRevision = -1;
    } else if (act == "back") {
        open = false;
        if (game) game->openSysPanel("castle-war-world");
    } else if (act == "how" || act == "award" || act == "news" || act == "rank") {
        sharedAction(act, n);
    } else if (act == "castle") {
        const json& single = war().singleState;
        // Castles are numbered from 1 to castleCount(). A row clicked after the state was dropped,
        // or an id that gives no such number, ends here before any position is looked up.
        if (!castleStateReady(single) || n < 1 || n > castleCount(single)) return;
        const auto [x, y] = castlePosition(single, n);
        // Brings the castle to the middle of the window. Its centre lies at x + 30, so it lands at
        // 30 + 350 = 380, half of 760; vertically 30 + 240 = 270 is close to half of 535. Near an
        // edge the clamp wins: a castle at x = 100 asks for -250 and gets 0.
        scrollX = x - 350;
        scrollY = y - 240;
        clampScroll();
        applyScroll();
        openCastle(n, true);
    }
}

void CastleMap::event(const std::string& name, const json& payload) {
    // Handled ahead of the open and game checks, so a starting battle closes the map whatever else
    // is going on.
    if (name == "onBattleStart") {
        open = false;
        return;
    }
    if (!open || !game) return;
    // The payload may be a list of arguments, of which the first counts, or the object itself. An
    // empty list is passed on as it is, and the fields read from it then fall back to 0.
    const json& p = payload.is_array() && !payload.empty() ? payload[0] : payload;
    if (name == "onCrossContentionOpenSinglePanel") {
        const int m = castleInt(jsonNumOr(p, "mid", 0));
        CastleWarState& s = war();
        // The same area again changes nothing. For a new one the old state is emptied and the
        // revision raised, so the map shows its loading text instead of the previous area's
        // castles until the answer comes.
        if (m > 0 && m != s.currentMid) {
            s.currentMid = m;
            s.singleState = json::object();
            ++s.revision;
            requestSingleState();
        }
    } else if (name == "onCrossContentionOpenPointPanel") {
        const int r = castleInt(jsonNumOr(p, "rid", 0));
        // The event only has to open the view here, so notify is false and the matching call is
        // not sent back in reply to it.
        if (r > 0) openCastle(r, false);
    }
}

void CastleMap::openCastle(int n, bool notify) {
    if (!game) return;
    CastleWarState& s = war();
    // The choice is stored before the panel is opened, because the castle view and the fight view
    // read it from the shared state. Clearing bossFight undoes an earlier visit to the boss, and
    // the raised revision makes views that are already open redraw.
    s.currentCastle = n;
    s.bossFight = false;
    ++s.revision;
    game->openSysPanel("castle-war-area");
    if (notify) sendRpc("crossContentionOpenPointPanel", json::array({nullptr, s.currentMid, n}));
}

void CastleMap::clampScroll() {
    // std::clamp hands a NaN back unchanged, and it would then end up in the style text, so NaN is
    // turned into 0 first. Infinities are caught by the clamp itself.
    scrollX = std::clamp(std::isnan(scrollX) ? 0.0f : scrollX, 0.0f, kScrollMaxX);
    scrollY = std::clamp(std::isnan(scrollY) ? 0.0f : scrollY, 0.0f, kScrollMaxY);
}

void CastleMap::applyScroll() {
    // The picture moves against the scroll: a scrollX of 100 puts the element's left at -100.00dp.
    if (!document) return;
    // The element keeps what was written last, so a drag that does not move
    // the picture by a hundredth of a dp writes nothing.
    std::string left = dpText(-scrollX), top = dpText(-scrollY);
    if (left != appliedLeft) {
        setPropertyById(document, "world", "left", left);
        appliedLeft = std::move(left);
    }
    if (top != appliedTop) {
        setPropertyById(document, "world", "top", top);
        appliedTop = std::move(top);
    }
}

void CastleMap::render() {
    if (!document || !game) return;
    raiseWhenShown();
    CastleWarState& s = war();
    // While the map is shown its state is asked for again every 20 seconds of game time. This
    // waits until a first state has arrived; before that opened() and the area change in event()
    // do the asking.
    if (castleStateReady(s.singleState) && game->gameTime - lastRefresh > 20.0) {
        lastRefresh = game->gameTime;
        requestSingleState();
        requestTotalState();
    }
    // dirty covers the panel's own changes, such as a tab click, and the revision covers changes
    // made to the shared state elsewhere. With neither, nothing is rebuilt this frame.
    if (s.revision != seenRevision) dirty = true;
    if (!dirty) return;
    dirty = false;
    std::string m = frameMarkup("vframe-castle.png");
    // This way out leaves seenRevision alone on purpose of the order below: when the state arrives
    // the revisions still differ, and the world gets built.
    if (!castleStateReady(s.singleState)) {
        m += mapLabel(0, 290, 955, 20, 13, "#c9d6ea", "Carregando...", "center");
        setRmlById(document, "dyn", m);
        return;
    }
    // The world holds a picture and a label for each castle, so it is rebuilt only when the
    // revision moves. The side panel below is rebuilt on every dirty pass.
    if (s.revision != seenRevision) {
        seenRevision = s.revision;
        setRmlById(document, "world", worldMarkup());
    }
    applyScroll();
    m += sideMarkup();
    setRmlById(document, "dyn", m);
}

std::string CastleMap::sideMarkup() {
    const CastleWarState& s = war();
    const json& single = s.singleState;
    std::string m;
    m += mapLabel(780, 39, 74, 20, 13, "#ffff00", "Área:", "left", true);
    m += mapLabel(826, 39, 120, 20, 11, "#ffff00", jsonStr(single, "name"));
    m += mapLabel(780, 59, 74, 20, 13, "#00ffff", "Senhor:", "left", true);
    // A missing or zero osid means that nobody holds the area.
    const double lord = jsonNumOr(single, "osid", 0);
    m += mapLabel(856, 59, 90, 20, 11.5f, "#00ffff", lord > 0 ? castleTeamName(single, lord) : "Desocupado");
    m += mapLabel(780, 79, 74, 20, 13, "#00ff00", "Rodada:", "left", true);
    m += mapLabel(856, 79, 90, 20, 11.5f, "#00ff00", jsonNumOr(single, "open", 0) > 0 ? "Aberta" : "Fechada");
    m += tabButton(775, 105, 55, 20, "Visão", "tab", "0", true, tab == 0, 11);
    m += tabButton(832, 105, 55, 20, "Times", "tab", "1", true, tab == 1, 11);
    m += tabButton(889, 105, 55, 20, "Eu", "tab", "2", true, tab == 2, 11);
    m += areaDiv(770, 129, 175, 266);
    if (tab == 0) {
        // In bold the first head runs past its 100 dp into the second.
        m += mapLabel(776, 132, 100, 18, 11, "#ffe28a", "Nome do castelo", "left");
        m += mapLabel(878, 132, 66, 18, 11, "#ffe28a", "Ocupação", "left");
        std::string rows;
        const int count = castleCount(single);
        for (int n = 1; n <= count; ++n) {
            const json* detail = castleDetail(single, n);
            // castleDetail() gives null for a castle without an occupation record, which is shown
            // as free.
            const std::string owner = detail ? castleTeamName(single, jsonNumOr(*detail, "osid", 0)) : "Livre";
            // The whole row is a button whose data-act and data-id come back through action() as
            // "castle" and the number. Texts are shortened before they are escaped, since cutting
            // afterwards could split an entity such as &amp; in two.
            rows += "<button class=\"hit\" data-act=\"castle\" data-id=\"" + std::to_string(n) +
                    "\"><div class=\"row\"><span style=\"left:2dp; color:" + castleGradeColour(castleGrade(single, n)) +
                    ";\">" + escRml(ellipsizeText(castleName(single, n), 98, 11)) +
                    "</span><span style=\"left:104dp; color:#c9d6ea;\">" + escRml(ellipsizeText(owner, 58, 11)) +
                    "</span></div></button>";
        }
        m += "<div class=\"scr\" style=\"" + boxStyle(774, 152, 167, 240, 1.0f) + "\"><div class=\"rows\">" + rows +
             "</div></div>";
    } else if (tab == 1) {
        m += mapLabel(776, 132, 110, 18, 11, "#ffe28a", "Time", "left", true);
        m += mapLabel(890, 132, 52, 18, 11, "#ffe28a", "Castelos", "right", true);
        // The condition mixes a stored value with a temporary, so it yields a copy that the
        // reference keeps alive. contains() has to come first because [] on a const json requires
        // the key to exist.
        const json& totals = single.contains("totals") ? single["totals"] : json();
        if (totals.is_object()) {
            float y = 154;
            // Rows start at 154 and step by 18 while y is below 376, so the last is at 370 and at
            // most 13 teams are listed.
            for (auto it = totals.begin(); it != totals.end() && y < 376; ++it, y += 18) {
                // Object keys are text, so the team id is wrapped as a json string and turned into
                // a number for the name lookup.
                const double team = jsonAsNumber(json(it.key()), 0);
                const double held = jsonAsDouble(it.value());
                m += mapLabel(776, y, 110, 18, 11, "#e8f3ff", castleTeamName(single, team));
                m += mapLabel(890, y, 52, 18, 11, "#e8f3ff", fmtThousands(held), "right");
            }
        }
    } else {
        m += mapLabel(776, 132, 120, 18, 11, "#ffe28a", "Meus castelos", "left", true);
        const double mine = jsonNumOr(single, "myGuild", 0);
        if (mine > 0) m += mapLabel(870, 132, 72, 18, 11, "#7dff8a", castleTeamName(single, mine), "right", true);
        const json& counts = single.contains("mine") ? single["mine"] : json();
        for (int g = 1; g <= 5; ++g) {
            const float y = 154.0f + 20.0f * static_cast<float>(g - 1);
            double n = 0;
            // Grade g sits at index g - 1. A short list or an entry that is not a number leaves
            // the count at 0, so five rows appear in any case.
            if (counts.is_array() && counts.size() >= static_cast<std::size_t>(g) &&
                counts[static_cast<std::size_t>(g - 1)].is_number())
                n = jsonAsDouble(counts[static_cast<std::size_t>(g - 1)]);
            m += mapLabel(776, y, 120, 18, 11, castleGradeColour(g), castleGradeName(g));
            m += mapLabel(890, y, 52, 18, 11, "#e8f3ff", fmtThousands(n), "right");
        }
        m += mapLabel(776, 260, 164, 18, 11, "#ffe28a", "Recompensas", "left", true);
        m += tabButton(778, 280, 158, 22, "Pontos de batalha", "award", "0", true, false, 11);
        m += tabButton(778, 306, 158, 22, "Tempo de ocupação", "award", "1", true, false, 11);
        m += tabButton(778, 332, 158, 22, "Primeira ocupação", "award", "2", true, false, 11);
    }
    m += areaDiv(770, 400, 175, 112);
    for (int k = 0; k < 2; ++k) {
        const float y = 404.0f + 52.0f * static_cast<float>(k);
        m += mapLabel(776, y, 164, 20, 11.5f, k == 0 ? "#ffffff" : "#ffff00", k == 0 ? "Cruzada do Demônio" : "Roubar",
                      "left", true);
        m += mapLabel(776, y + 22, 110, 20, 11, "#c9d6ea", "Ataques restantes:");
        // A negative result means that the counter is not known yet and shows as "-", while 0
        // means that the attacks are used up.
        const int left = attacksLeft(s.flagState, k == 0 ? "PVE" : "PVP");
        m += mapLabel(890, y + 22, 50, 20, 12, "#00c000", left < 0 ? "-" : std::to_string(left), "right");
    }
    m += tabButton(775, 518, 104, 22, "Situação recente", "news", "", true, false, 11);
    m += tabButton(883, 518, 62, 22, "Ranking", "rank", "", true, false, 11);
    if (!(jsonNumOr(single, "canAttack", 0) > 0))
        m += mapLabel(30, 577, 560, 20, 11, "#ff9a5a",
                      "Seu time ainda não alcançou esta área: domine uma área vizinha primeiro.");
    m += linkButton(790, 572, 70, "Mapa geral", "back");
    m += linkButton(868, 572, 78, "Como jogar", "how");
    return m;
}

std::string CastleMap::worldMarkup() {
    const json& single = war().singleState;
    std::string art = jsonStr(single, "art");
    // An area without a picture of its own gets the common one.
    if (art.empty()) art = kCastleAreaPicture;
    std::string out = "<img class=\"ic\" src=\"" + mapPicture(art) + "\" style=\"" + boxStyle(0, 0, 1500, 1000, 1.0f) +
                      "\"/>";
    const double mine = jsonNumOr(single, "myGuild", 0);
    const int count = castleCount(single);
    for (int n = 1; n <= count; ++n) {
        // The position is the corner of a 60 dp square, and icons of any size are centred on its
        // middle at x + 30, y + 30. An icon of 80 dp would start at x - 10. pointer() measures
        // clicks from the same middle.
        const auto [x, y] = castlePosition(single, n);
        const int g = castleGrade(single, n);
        const float z = castleIconSize(g);
        out += "<img class=\"ic\" src=\"" + mapPicture(castlePictureCode(g)) + "\" style=\"" +
               boxStyle(x + 30 - z / 2, y + 30 - z / 2, z, z, 1.0f) + "\"/>";
        const json* detail = castleDetail(single, n);
        std::string text, colour;
        // A free castle shows its number in the grade's colour. A held one shows the team's name,
        // green when that team is the player's and red otherwise.
        if (!detail) {
            text = std::to_string(n);
            colour = castleGradeColour(g);
        } else {
            const double owner = jsonNumOr(*detail, "osid", 0);
            text = escRml(castleTeamName(single, owner));
            colour = owner == mine ? "#7dff8a" : "#ff6a5a";
        }
        // The label is 90 dp wide and starts 15 to the left, so its middle is also at x + 30.
        out += "<div class=\"n\" style=\"" + boxStyle(x - 15, y + 46, 90, 12, 1.0f) + "color:" + colour + ";\">" + text +
               "</div>";
    }
    float bx = 0, by = 0;
    if (bossCorner(single, bx, by)) {
        const json& boss = *castleBossEntry(single);
        out += "<img class=\"ic\" src=\"" + mapPicture(jsonStr(boss, "icon")) + "\" style=\"" +
               boxStyle(bx, by, 60, 60, 1.0f) + "\"/>";
        // State 2 is the dead boss, whose name gives way to "Morto" in red.
        const bool dead = jsonNumOr(boss, "state", 0) == 2;
        out += "<div class=\"n\" style=\"" + boxStyle(bx - 25, by + 58, 110, 12, 1.0f) + "color:" +
               (dead ? "#ff3030" : "#ffff00") + ";\">" + (dead ? std::string("Morto") : escRml(jsonStr(boss, "name"))) +
               "</div>";
    }
    return out;
}

// Phase 0 is the press and phase 2 the release; any other phase is movement in between. One press
// leads either to a drag or to a click, never to both.
void CastleMap::pointer(int phase, float x, float y) {
    if (!document || !game) return;
    const json& single = war().singleState;
    if (!castleStateReady(single)) return;
    const bool inside = x >= kMapLeft && x < kMapRight && y >= kMapTop && y < kMapBottom;
    if (phase == 0) {
        // A press starts something only inside the window and where no other castle panel covers
        // the point, so a click on a panel in front does not also hit a castle behind it.
        dragging = inside && !coveredByOtherPanel(x, y);
        moved = false;
        pressX = x;
        pressY = y;
        // The drag is worked out from the scroll at the press, not step by step, so small errors
        // do not add up and the picture comes back when the pointer does.
        pressScrollX = scrollX;
        pressScrollY = scrollY;
        return;
    }
    if (!dragging) return;
    const float dx = x - pressX, dy = y - pressY;
    // Up to 6 dp of travel still counts as a click: (3, 5) gives 34 and stays one, (4, 5) gives 41
    // and becomes a drag. Once set, moved holds until the next press, so returning to the start
    // does not make a click.
    if (dx * dx + dy * dy > 36.0f) moved = true;
    if (moved) {
        scrollX = pressScrollX - dx;
        scrollY = pressScrollY - dy;
        clampScroll();
        applyScroll();
    }
    if (phase != 2) return;
    dragging = false;
    if (moved || !inside) return;
    // From panel to picture coordinates: x = 400 with scrollX = 100 is 400 - 10 + 100 = 490 on the
    // picture.
    const float mx = x - kMapLeft + scrollX, my = y - kMapTop + scrollY;
    float bx = 0, by = 0;
    // The boss is tested first, within 36 dp of its middle (36 * 36 = 1296), so it wins where a
    // castle lies close by.
    if (bossCorner(single, bx, by)) {
        const float ex = mx - (bx + 30), ey = my - (by + 30);
        if (ex * ex + ey * ey < 1296.0f) {
            game->openSysPanel("castle-war-boss");
            return;
        }
    }
    int best = 0;
    // The square of 34 dp, the reach of a castle. Each hit lowers the bound, so the nearest castle
    // wins, and on a tie the lower number.
    float bound = 1156.0f;
    const int count = castleCount(single);
    for (int n = 1; n <= count; ++n) {
        const auto [cx, cy] = castlePosition(single, n);
        const float ex = mx - (cx + 30), ey = my - (cy + 30);
        const float d = ex * ex + ey * ey;
        if (d < bound) {
            bound = d;
            best = n;
        }
    }
    if (best > 0) openCastle(best, true);
}

bool CastleMap::coveredByOtherPanel(float x, float y) {
    const float W = screenWidthDp(), H = screenHeightDp();
    const float c = panelScale();
    const WindowOffset own = windowDragOffset(document);
    // Panels are drawn around the middle of the screen, shifted by their drag offset and scaled
    // about their own centre. This takes the point to the screen; the loop runs the same sum
    // backwards for each other panel and tests the result against its size.
    const float sx = W / 2 + own.x + c * (x - kCastleRefWidth / 2);
    const float sy = H / 2 + own.y + c * (y - kCastleRefHeight / 2);
    for (SysPanel* p : openCastlePanels()) {
        if (p == this) continue;
        const WindowOffset off = windowDragOffset(p->document);
        const float e = p->panelScale();
        // The division below needs a positive scale. Written this way the test also skips a NaN.
        if (!(e > 0)) continue;
        const float w = p->width(), h = p->height();
        const float lx = (sx - (W / 2 + off.x)) / e + w / 2;
        const float ly = (sy - (H / 2 + off.y)) / e + h / 2;
        if (lx >= 0 && lx < w && ly >= 0 && ly < h) return true;
    }
    return false;
}

}  // namespace qz
