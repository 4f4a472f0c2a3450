// What the brave battlefield panel shows: the frame sized to the screen,
// the markup pieces every view is built of, the lobby with its room cards
// and last week's ranking, the room with its seats, settings, personal data
// and battle report, and the arena's result box.
#include "panels/guild/Bravos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelSort.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Turns the panel's state into markup strings and hands them to the document. render first does
// the small jobs that need no rebuild (hiding during a battle, resizing, the crown's frame) and
// checks the search clock and the invitation pause; only when dirty is set does it run the views.
// Each view appends to a string in panel units, and the finished text replaces the content of two
// holder elements. The level and password inputs and the crown are standing elements that are
// moved, shown and hidden by property instead. Buttons carry data-act and data-id, which come back
// through action.
std::string box(float x, float y, float w, float h) { return boxStyle(x, y, w, h, 1.0f); }

// Rounds to the nearest whole number and holds it to the 64-bit range, so 1234.6 becomes 1235.
// Room ids go through here as well, which gives them without a decimal part.
std::string decimal(double v) { return std::to_string(clampToInt<std::int64_t>(std::round(v))); }

// The window's size in dp, rounded and held between lo and hi. A window 1920 pixels wide at ratio
// 2 gives 960; at ratio 1 it gives the upper limit of 1200. Without a renderer the answer is lo.
float stageSize(Game* game, bool horizontal, float lo, float hi) {
    if (!game || !game->renderer) return lo;
    const float ratio = game->ui ? game->ui->dpRatio() : 1.0f;
    const float px = static_cast<float>(horizontal ? game->renderer->windowWidth : game->renderer->windowHeight);
    return std::round(std::clamp(px / ratio, lo, hi));
}

}  // namespace

float Bravos::stageWidth() { return stageSize(game, true, 900.0f, 1200.0f); }
float Bravos::stageHeight() { return stageSize(game, false, 570.0f, 760.0f); }

// Seats "1" to "3" of memberList become entries 0 to 2, with the owner at 0. The result has three
// entries whatever the room holds, null for an empty seat, and callers index it without a size
// check. The entries are copies, so changing them does not change the room.
json Bravos::membersBySlot(const json& room) {
    json out = json::array({nullptr, nullptr, nullptr});
    if (!room.is_object()) return out;
    auto list = room.find("memberList");
    if (list == room.end() || !list->is_object()) return out;
    for (int seat = 1; seat <= 3; ++seat) {
        auto it = list->find(std::to_string(seat));
        // A seat whose character id is missing or 0 counts as empty.
        if (it != list->end() && it->is_object() && jsonNumOr(*it, "cid", 0.0) != 0.0) out[seat - 1] = *it;
    }
    return out;
}

// ---- markup pieces -------------------------------------------------------------------------

std::string Bravos::textButton(float x, float y, float w, const std::string& label, const std::string& act,
                               const std::string& id, bool off, float h, float fontSize) {
    const std::string style =
        box(x, y, w, h) + " line-height:" + fmtFloat2(h - 1.0f) + "dp; font-size:" + fmtFloat2(fontSize) + "dp;";
    // A button that is off becomes a plain div without data-act, so a click on it carries no
    // action.
    if (off) return "<div class=\"bvb\" style=\"" + style + "\">" + escRml(label) + "</div>";
    return "<button class=\"bvb\" data-act=\"" + act + "\" data-id=\"" + escRml(id) + "\" style=\"" + style + "\">" +
           escRml(label) + "</button>";
}

std::string Bravos::rule(float x, float y, float w) {
    // The line is inset by 3 on both sides: a box 147 wide gets a line of 141.
    return "<div class=\"bvhr\" style=\"" + box(x + 3.0f, y, w - 6.0f, 2.0f) + "\"></div>";
}

std::string Bravos::textBox(float x, float y, float w, float h, const std::string& text, const char* cls,
                            const std::string& extra) {
    // A line height equal to the box height centres a single line of text. Only the text is
    // escaped; cls and extra go in as they are, so pass fixed strings and not names from the
    // service.
    return std::string("<div class=\"") + cls + "\" style=\"" + box(x, y, w, h) + " line-height:" + fmtFloat2(h) +
           "dp;" + extra + "\">" + escRml(text) + "</div>";
}

std::string Bravos::smallButton(float x, float y, float w, const std::string& label, const std::string& act,
                                const std::string& id) {
    return "<button class=\"bvt\" data-act=\"" + act + "\" data-id=\"" + escRml(id) + "\" style=\"" +
           box(x, y, w, 16.0f) + "\">" + escRml(label) + "</button>";
}

std::string Bravos::titleBox(float x, float y, float w, const std::string& text, float fontSize) {
    return "<div class=\"ttl\" style=\"" + box(x, y, w, 20.0f) + " line-height:20dp; font-size:" +
           fmtFloat2(fontSize) + "dp;\">" + escRml(text) + "</div>";
}

// ---- the frame ---------------------------------------------------------------------------------

void Bravos::render() {
    // Runs before the dirty test, so room mode follows a battle, a result or a left room even when
    // nothing is redrawn.
    const bool hidden = game && ownBattleRunning(*game);
    setRoomMode(open && inRoom() && resultText.empty() && !resultOnly && !hidden);
    // The document is only hidden during a battle and the panel's state stays. The property is
    // written on a change, not on every call.
    if (hidden != hiddenInBattle) {
        hiddenInBattle = hidden;
        setPropertyById(document, "root", "display", hidden ? "none" : "block");
    }
    const float w = stageWidth(), h = stageHeight();
    // The negative margins pull the window back by half its size, so they must change along with
    // it. The views place everything from the stage size, hence the rebuild.
    if (w != cachedWidth || h != cachedHeight) {
        cachedWidth = w;
        cachedHeight = h;
        setPropertyById(document, "win", "width", fmtFloat2(w) + "dp");
        setPropertyById(document, "win", "height", fmtFloat2(h) + "dp");
        setPropertyById(document, "win", "margin-left", fmtFloat2(-w / 2.0f) + "dp");
        setPropertyById(document, "win", "margin-top", fmtFloat2(-h / 2.0f) + "dp");
        dirty = true;
    }
    const double now = game ? game->gameTime : 0.0;
    const bool inside = inRoom() && !resultOnly;
    if (inside) {
        // Fifteen pictures at twelve a second, a round of 1.25 seconds. At time 2.0 the count is
        // 24, and 24 modulo 15 picks bvc9. Only the crown's property changes, so the animation
        // costs no rebuild.
        const int frame = static_cast<int>(clampToInt<std::int64_t>(now * 12.0) % 15);
        if (frame != crownFrame) {
            crownFrame = frame;
            setPropertyById(document, "bvcrown", "decorator", "image(bvc" + std::to_string(frame) + ")");
        }
        if (searching) {
            // The search clock shows whole seconds, so the view is rebuilt once a second and not
            // on every call.
            const int seconds = clampToInt<int>(now - searchStart);
            if (seconds != shownSeconds) {
                shownSeconds = seconds;
                dirty = true;
            }
        }
        // Setting the time back to 0 makes this fire once per invitation; the redraw then turns
        // the button on again.
        if (inviteUntil > 0.0 && inviteUntil <= now) {
            inviteUntil = 0.0;
            dirty = true;
        }
    }
    if (!dirty) return;
    // Cleared before the views run, so a change flagged while they build is drawn by the next
    // call.
    dirty = false;
    std::string view, steps;
    if (inside) {
        roomView(view, steps);
        // The box is appended after the room's markup. roomView shows the crown for a seated
        // owner, so hiding it has to come after that call.
        if (!resultText.empty()) {
            resultView(view);
            // The crown is an element above the markup: it would stand over the box.
            setPropertyById(document, "bvcrown", "display", "none");
        }
    } else {
        setPropertyById(document, "bvcrown", "display", "none");
        // Forgetting the last written values makes the next room fill the inputs, even if it is
        // the same room with the same settings.
        appliedInputs.clear();
        if (!resultText.empty()) {
            resultView(view);
        } else if (!resultOnly) {
            lobbyView(view);
        }
    }
    // The inputs stand outside the rebuilt markup, so a redraw does not throw away what is being
    // typed; they only need hiding outside a room.
    for (const char* input : {"bv-min", "bv-max", "bv-pass"})
        setPropertyById(document, input, "display", inside ? "block" : "none");
    setRmlById(document, "dyn", view);
    setRmlById(document, "bvsteps", steps);
}

void Bravos::resultView(std::string& out) {
    // Centres the box of 282 by 160: on a stage of 900 by 570 its corner is at 309 and 205.
    // Rounding keeps the corner on whole units.
    const float a = std::round((stageWidth() - 282.0f) * 0.5f), b = std::round((stageHeight() - 160.0f) * 0.5f);
    out += boxDiv(a, b, 282.0f, 160.0f, "bvwinr");
    out += boxDiv(a + 12.0f, b + 36.0f, 258.0f, 80.0f, "bvbox");
    out += "<div class=\"sh\" style=\"" + box(a + 22.0f, b + 44.0f, 238.0f, 64.0f) +
           " line-height:16dp; white-space:normal; color:#ffffff;\">" + escRml(resultText) + "</div>";
    out += textButton(a + 102.0f, b + 122.0f, 78.0f, "OK", "result-ok", "", false, 26.0f, 12.0f);
}

// ---- the lobby ---------------------------------------------------------------------------------

void Bravos::lobbyView(std::string& out) {
    json list = json::array();
    if (rooms.is_object() || rooms.is_array())
        for (const json& r : rooms)
            if (r.is_object()) list.push_back(r);
    // Keys of a JSON object are ordered as text, which puts "10" before "2"; sorting replaces that
    // order for the cards.
    sortById(list.begin(), list.end());
    const int n = static_cast<int>(list.size());
    // Nine rooms to a page, rounded up: 9 rooms give 1 page, 10 give 2, and an empty lobby still
    // has one.
    const int pages = std::max(1, (n + 8) / 9);
    // Holds the page both after a click on the next arrow and when rooms have closed since the
    // last draw.
    page = std::min(page, pages - 1);
    const float w = stageWidth(), h = stageHeight();
    if (lobbyX < -500.0f) {
        lobbyX = std::round((w - 668.0f) * 0.5f);
        lobbyY = std::round((h - 380.0f) * 0.5f);
    }
    const float X = lobbyX, Y = lobbyY;
    out += boxDiv(X, Y, 668.0f, 380.0f, "bvwinl");
    out += "<button class=\"bvclose\" data-act=\"close\" style=\"" + box(X + 634.0f, Y + 2.0f, 30.0f, 30.0f) +
           "\"></button>";
    static const float kCard[9][2] = {{10, 10},   {177, 10},  {344, 10},  {11, 111}, {178, 111},
                                      {346, 111}, {11, 212},  {178, 213}, {345, 213}};
    for (int i = 0; i < 9; ++i) {
        const float A = X + kCard[i][0], B = Y + kCard[i][1] + 30.0f;
        out += boxDiv(A, B, 159.0f, 93.0f, "bvbox");
        const int index = page * 9 + i;
        // All nine frames are drawn, and those past the last room stay empty. Card 2 of page 1
        // shows entry 11 of the list.
        if (index >= n) continue;
        const json& r = list[static_cast<std::size_t>(index)];
        int members = 0;
        for (const json& seat : membersBySlot(r)) members += seat.is_object() ? 1 : 0;
        const bool queued = jsonBool(r, "queued");
        // join and info look the room up by this text, so it has to match the key in rooms.
        const std::string id = decimal(jsonNumOr(r, "id", 0.0));
        out += textBox(A + 5.0f, B + 3.0f, 81.0f, 20.0f, "Sala " + id, "tx glow", "");
        out += "<button class=\"info\" data-act=\"info\" data-id=\"" + id + "\" style=\"" +
               box(A + 78.0f, B + 3.0f, 81.0f, 20.0f) + " line-height:20dp;\">Informações</button>";
        out += textBox(A + 20.0f, B + 27.0f, 125.0f, 20.0f,
                       "Nível: (" + std::to_string(bravosLevelLimit(r, "min", 0)) + "-" +
                           std::to_string(bravosLevelLimit(r, "max", 0)) + ")",
                       "tx", "");
        // A full room or one already in the queue gets its button without an action. With two
        // seats taken the label reads Entrar(2/3).
        out += textButton(A + 38.0f, B + 51.0f, 83.0f, "Entrar(" + std::to_string(members) + "/3)", "join", id,
                          members > 2 || queued, 23.0f, 12.0f);
    }
    const float P = X + 178.0f, Q = Y + 349.0f;
    out += std::string("<div class=\"bvprev") + (page < 1 ? " bvarroff" : "") + "\" style=\"" +
           box(P + 16.5f, Q + 2.0f, 12.0f, 12.0f) + "\"></div>";
    // The arrow itself is only a picture. The click area over it is wider, 45 against 12, and
    // exists only when there is a page to go to.
    if (page > 0) out += hitButton(P, Q + 2.0f, 45.0f, 12.0f, "page", "-1", 1.0f);
    out += boxDiv(P + 50.0f, Q, 50.0f, 16.0f, "bvpg");
    out += textBox(P + 50.0f, Q, 50.0f, 16.0f, std::to_string(page + 1) + "/" + std::to_string(pages), "tx sh",
                   " text-align:center;");
    out += std::string("<div class=\"bvnext") + (page + 1 >= pages ? " bvarroff" : "") + "\" style=\"" +
           box(P + 121.5f, Q + 2.0f, 12.0f, 12.0f) + "\"></div>";
    if (page + 1 < pages) out += hitButton(P + 105.0f, Q + 2.0f, 45.0f, 12.0f, "page", "1", 1.0f);
    out += textButton(X + 64.0f, Y + 350.0f, 65.0f, "Criar sala", "create", "", false, 23.0f, 12.0f);
    // Wide enough for its label at 12 dp (68 dp cut it to "Entrada ra").
    out += textButton(X + 330.0f, Y + 350.0f, 104.0f, "Entrada rápida", "quick", "", false, 23.0f, 12.0f);
    const float R = X + 514.0f, S = Y + 35.0f;
    out += boxDiv(R, S, 147.0f, 340.0f, "bvbox");
    out += titleBox(R, S + 6.0f, 147.0f, "Última semana", 13.0f);
    out += rule(R, S + 32.0f, 147.0f);
    out += boxDiv(R, S + 37.0f, 147.0f, 22.0f, "bvdgh");
    out += textBox(R, S + 40.5f, 73.5f, 15.0f, "Nome", "tx", " text-align:center; font-weight:bold;");
    out += textBox(R + 73.5f, S + 40.5f, 73.5f, 15.0f, "Pontos", "tx", " text-align:center; font-weight:bold;");
    // Thirteen rows of 20 below the header at 59 end at 319, inside the frame's height of 340. A
    // ranking that is not an array shows no rows.
    const std::size_t rows = lastWeekRank.is_array() ? std::min<std::size_t>(13, lastWeekRank.size()) : 0;
    for (std::size_t j = 0; j < rows; ++j) {
        const json& row = lastWeekRank[j];
        const float T = S + 59.0f + 20.0f * static_cast<float>(j);
        // The stripe of every second row is added before the texts, so they are drawn over it.
        if (j % 2 == 1) out += "<div class=\"row\" style=\"" + box(R, T, 147.0f, 20.0f) + "\"></div>";
        out += textBox(R, T, 73.5f, 20.0f, ellipsizeText(jsonStr(row, "name"), 70.0f, 12.0f), "tx",
                       " text-align:center;");
        out += textBox(R + 73.5f, T, 73.5f, 20.0f, decimal(jsonNumOr(row, "pnt", 0.0)), "tx", " text-align:center;");
    }
}

// ---- the room ------------------------------------------------------------------------------------

std::string Bravos::classLabel(int classId) {
    static const char* const kNames[] = {"Soldado Engenheiro", "Músico Espiritual", "Médico da Felicidade",
                                         "Atirador Mágico",    "Caçador Solar",     "Lutador Artista",
                                         "Arqueiro"};
    // Classes count from 1 and the table from 0. Any id outside 1 to 7, such as the 0 used without
    // a game, gives an empty label.
    return classId >= 1 && classId <= 7 ? kNames[classId - 1] : "";
}

// Minutes and seconds below an hour, hours in front from there on: 754 gives 12:34 and 3725 gives
// 1:02:05. A negative time shows as 00:00.
std::string Bravos::clockText(int seconds) {
    seconds = std::max(0, seconds);
    char buf[32];
    if (seconds < 3600) {
        std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    } else {
        std::snprintf(buf, sizeof buf, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    return buf;
}

bool Bravos::selfReady() {
    // Looks the player up by character id, since a member can sit in either seat; without a seat
    // the answer is false.
    for (const json& seat : membersBySlot(room))
        if (seat.is_object() && clampToInt<std::int64_t>(jsonNumOr(seat, "cid", 0.0)) == selfId())
            return bravosMemberReady(seat);
    return false;
}

void Bravos::infoRow(std::string& out, float C, float dy, const std::string& label, float dx, float valueWidth,
                     const std::string& value) {
    // The label takes the room up to its value where that is wider ("Ranking:").
    out += textBox(C + 35.0f, 85.0f + dy, std::max(50.0f, dx - 35.0f), 20.0f, label, "tx", "");
    // dy counts from the top of the personal data box at 85, so 45 puts the row at 130. A value
    // too long for its width at 12 dp is shortened.
    out += textBox(C + dx, 85.0f + dy, valueWidth, 20.0f, ellipsizeText(value, valueWidth, 12.0f), "tx", "");
}

void Bravos::placeInput(const char* id, float x, float y, float w) {
    setPropertyById(document, id, "left", fmtFloat2(x) + "dp");
    setPropertyById(document, id, "top", fmtFloat2(y) + "dp");
    setPropertyById(document, id, "width", fmtFloat2(w) + "dp");
}

// The two arrows share the right end of an input, one above the other, each 10 high. For a member
// the extra class changes only the look; the buttons still send step, and action ignores it from
// anyone but the leader.
void Bravos::stepButtons(std::string& steps, const char* key, float x, float w) {
    const std::string off = isLeader() ? "" : " bvoff";
    steps += "<button class=\"bvup" + off + "\" data-act=\"step\" data-id=\"" + key + ":1\" style=\"" +
             box(x + w - 16.0f, 46.0f, 15.0f, 10.0f) + "\"></button>";
    steps += "<button class=\"bvdn" + off + "\" data-act=\"step\" data-id=\"" + key + ":-1\" style=\"" +
             box(x + w - 16.0f, 56.0f, 15.0f, 10.0f) + "\"></button>";
}

// Appends the room to out and the arrow buttons to steps, which render puts into separate
// elements. It also moves the crown and the inputs directly in the document, so calling it has
// effects beyond the two strings.
void Bravos::roomView(std::string& out, std::string& steps) {
    const float W = stageWidth(), H = stageHeight();
    // The right-hand column and buttons keep to the room frame's right edge
    // when the panel is wider than the frame (above 1050 dp); up to that
    // width the edge is the panel's.
    // On a screen narrower or lower than the frame (the panel is held to at
    // least 900 x 570 dp) the frame is held to the panel, centred, rather
    // than drawn past the screen's edges.
    const float frameW = std::min(1050.0f, W), frameH = std::min(665.0f, H);
    // At a width of 1200 the frame is 1050 wide from 75 to 1125, and the right column starts at
    // 915. At 900 the frame fills the panel and the column starts at 690.
    const float frameLeft = std::floor((W - frameW) * 0.5f);
    const float right = std::min(W, frameLeft + frameW);
    const float Ox = roomOriginX(), Oy = roomOriginY(), C = right - 210.0f;
    const bool leader = isLeader();
    const double now = game ? game->gameTime : 0.0;
    const std::int64_t self = selfId();
    const json seats = membersBySlot(room);
    out += boxDiv(frameLeft, std::floor((H - frameH) * 0.5f), frameW, frameH, "bvroom");
    out += "<button class=\"bvclose\" data-act=\"close-room\" style=\"" + box(right - 40.0f, 8.0f, 30.0f, 30.0f) +
           "\"></button>";
    // drawOver holds the same table for the figures; keep the two equal.
    static const float kSeat[3][2] = {{273.0f, 341.0f}, {108.0f, 247.0f}, {423.0f, 247.0f}};
    for (int k = 0; k < 3; ++k) {
        const json& m = seats[k];
        if (!m.is_object()) continue;
        const float Sx = Ox + kSeat[k][0], Sy = Oy + kSeat[k][1];
        // The crown belongs to the owner's seat and moves with the room's origin.
        if (k == 0) {
            setPropertyById(document, "bvcrown", "left", fmtFloat2(Sx + 45.0f) + "dp");
            setPropertyById(document, "bvcrown", "top", fmtFloat2(Sy - 10.0f) + "dp");
        }
        out += textBox(Sx + 70.0f, Sy - 15.0f, 65.0f, 20.0f, jsonStr(m, "name"), "tx sh", "");
        out += textBox(Sx + 70.0f, Sy + 3.0f, 50.0f, 20.0f, "nível:", "tx sh", "");
        out += textBox(Sx + 100.0f, Sy + 3.0f, 30.0f, 20.0f, decimal(jsonNumOr(m, "level", 0.0)), "tx sh", "");
        const std::int64_t cid = clampToInt<std::int64_t>(jsonNumOr(m, "cid", 0.0));
        // The buttons carry the character id and not the seat number, so a change of seats between
        // drawing and click cannot hit somebody else.
        if (cid != self) out += smallButton(Sx + 32.0f, Sy + 130.0f, 66.0f, "Ver info", "show", std::to_string(cid));
        if (leader && k > 0)
            out += smallButton(Sx + 32.0f, Sy - 42.0f, 66.0f, "Expulsar", "kick", std::to_string(cid));
    }
    setPropertyById(document, "bvcrown", "display", seats[0].is_object() ? "block" : "none");
    // Wide enough for the word whole at 12 dp.
    if (bravosMemberReady(seats[1])) out += textBox(Ox + 195.0f, Oy + 165.0f, 66.0f, 24.0f, "Preparado", "tx sh", "");
    if (bravosMemberReady(seats[2])) out += textBox(Ox + 456.0f, Oy + 165.0f, 66.0f, 24.0f, "Preparado", "tx sh", "");
    if (searching) {
        // Without a start time the clock shows 00:00 rather than the whole game time.
        const int elapsed = searchStart > 0.0 ? clampToInt<int>(now - searchStart) : 0;
        out += textBox(Ox + 250.5f, Oy + 62.0f, 187.5f, 68.0f, clockText(elapsed), "time", "");
    }
    // During a search the button only looks off. It still sends leave, and action answers with a
    // notice that explains the refusal.
    out += std::string("<button class=\"") + (searching ? "bvquitoff" : "bvquit") + "\" data-act=\"leave\" style=\"" +
           box(right - 102.0f, 480.0f, 50.0f, 50.0f) + "\"></button>";
    out += boxDiv(C, 85.0f, 200.0f, 200.0f, "bvbox");
    out += titleBox(C, 91.0f, 200.0f, "Informação pessoal", 15.0f);
    out += rule(C, 117.0f, 200.0f);
    const std::string selfName = game ? game->player.name : "";
    infoRow(out, C, 45.0f, "Nome:", 78.0f, 110.0f, selfName);
    infoRow(out, C, 70.0f, "Nível:", 78.0f, 70.0f, std::to_string(game ? game->playerLevel : 0));
    infoRow(out, C, 95.0f, "Classe:", 78.0f, 110.0f, classLabel(game ? game->player.classId : 0));
    infoRow(out, C, 120.0f, "Ranking:", 88.0f, 70.0f, std::to_string(myRank < 1 ? 0 : myRank));
    infoRow(out, C, 145.0f, "Pontos:", 78.0f, 70.0f, decimal(myPoints));
    if (leader)
        out += textButton(C + 35.0f, 253.0f, 72.0f, "Convidar", "invite", "", inviteUntil > now || searching, 23.0f,
                          12.0f);
    // The label names what readyToggle will do with the click. The button stays on during the 1.5
    // second pause, where clicks are dropped.
    const std::string readyLabel = leader ? (searching ? "Cancelar" : "Buscar") : (selfReady() ? "Desfazer" : "Pronto");
    out += textButton(C + 118.0f, 253.0f, 60.0f, readyLabel, "ready", "", false, 23.0f, 12.0f);
    out += boxDiv(C, 10.0f, 200.0f, 67.0f, "bvbox");
    const std::string number = decimal(jsonNumOr(room, "id", 0.0));
    // At 11 dp the labels fit their boxes ("Senha:" ran under its input).
    const char* small = " font-size:11dp;";
    out += textBox(C + 10.0f, 20.0f, 30.0f, 20.0f, "Sala:", "tx", small);
    out += textBox(C + 39.0f, 20.0f, 30.0f, 20.0f, number, "tx", small);
    out += textBox(C + 10.0f, 49.0f, 40.0f, 20.0f, "Nível:", "tx", small);
    out += textBox(C + 70.5f, 20.0f, 40.0f, 20.0f, "Senha:", "tx", small);
    if (leader) out += textButton(C + 159.5f, 19.0f, 36.0f, "OK", "modify", "", false, 23.0f, 11.0f);
    // The inputs are placed on each rebuild because the column moves with the panel's width.
    placeInput("bv-max", C + 137.5f, 45.0f, 58.0f);
    placeInput("bv-min", C + 70.5f, 45.0f, 59.0f);
    placeInput("bv-pass", C + 106.0f, 20.0f, 57.5f);
    stepButtons(steps, "max", C + 137.5f, 58.0f);
    stepButtons(steps, "min", C + 70.5f, 59.0f);
    const int minLevel = bravosLevelLimit(room, "min", 50), maxLevel = bravosLevelLimit(room, "max", 160);
    const std::string pass = bravosRoomPass(room);
    // Everything the inputs depend on, joined into one text such as 12|50|160|4321|1. The fields
    // are written only when this text changes; otherwise the redraw each second of a search would
    // overwrite what the leader is typing.
    const std::string key = number + "|" + std::to_string(minLevel) + "|" + std::to_string(maxLevel) + "|" + pass +
                            "|" + (leader ? "1" : "0");
    if (key != appliedInputs) {
        appliedInputs = key;
        setValueById(document, "bv-min", std::to_string(minLevel));
        setValueById(document, "bv-max", std::to_string(maxLevel));
        // A member sees six stars for any password, so the field shows that there is one but not
        // its length. An empty field means the room is open to all.
        setValueById(document, "bv-pass", leader ? pass : (pass.empty() ? "" : "******"));
        for (const char* input : {"bv-min", "bv-max", "bv-pass"}) setClassById(document, input, "ro", !leader);
    }
    out += boxDiv(C, 292.0f, 200.0f, 180.0f, "bvbox");
    out += titleBox(C, 298.0f, 200.0f, "Relatório de batalha", 15.0f);
    out += rule(C, 324.0f, 200.0f);
    out += boxDiv(C + 10.0f, 337.0f, 180.0f, 125.0f, "bvbox");
    std::string lines;
    // The part before the first bar is drawn green and the rest white; a second bar stays in the
    // white part, and a line without a bar is green throughout. Names are escaped with the rest of
    // the text. The newest line comes first, so the box, about six lines high, cuts off the
    // oldest.
    for (const std::string& line : reportLines) {
        const std::size_t bar = line.find('|');
        const std::string head = bar == std::string::npos ? line : line.substr(0, bar);
        const std::string tail = bar == std::string::npos ? "" : line.substr(bar + 1);
        lines += "<span style=\"color:#00FF00;\">" + escRml(head) + "</span> " + escRml(tail) + "<br/>";
    }
    out += "<div class=\"sh\" style=\"" + box(C + 20.0f, 347.0f, 160.0f, 105.0f) +
           " line-height:16dp; white-space:normal; overflow:hidden; color:#ffffff;\">" + lines + "</div>";
    // Placed from the frame's right edge like the leave button, so the row stays together when the
    // panel is wider than the frame.
    out += textButton(right - 252.0f, 494.0f, 72.0f, "Combate", "combat", "", false, 23.0f, 12.0f);
    out += "<button class=\"bvbag\" data-act=\"bag\" style=\"" + box(right - 150.0f, 482.0f, 40.0f, 45.0f) +
           "\"></button>";
}

}  // namespace qz
