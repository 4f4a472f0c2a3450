// The guild tabs' building blocks (section titles, the empty card, member
// names, the page switcher, the art grid) and the home and members tabs.
#include "panels/guild/Clan.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/guild/GuildEmblem.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Must agree with the upper limit in emblemArtIndex; an art drawn beyond it would not be
// recognised as one when tapped.
constexpr int kClanArtCount = 42;
// Two to a line, so the preview takes four lines, from 350 down to 460.
constexpr int kClanPreviewRows = 8;
// Ten rows of 28 dp from 132 end at 409, which leaves room for the pager at 428.
constexpr int kClanMembersPerPage = 10;
constexpr int kClanApplicationsShown = 6;

bool memberOnline(const json& row) { return jsonHasValue(row, "status"); }

}  // namespace

// Takes 22 dp in height: the text in the first 20 and the rule at y + 21. Content below should
// start after that.
std::string guildSectionTitle(const std::string& text, float x, float y, float w) {
    return fitTextDiv(text, x, y, w, 20, 12.5f, "#f2d27a", "left", true) + boxDivStyled("hline", x, y + 21, w, 1, "");
}

std::string guildArtGrid(const std::string& selected, const std::string& action, float x, float y, float w,
                         std::int32_t columns) {
    // Keeps a column count of 0 or less from dividing by zero in the next line and in the tile
    // positions.
    const int c = std::max(columns, 1);
    // The gaps of 6 dp lie only between the columns, so c tiles and c - 1 gaps fill the width
    // exactly.
    const float side = (w - (c - 1) * 6.0f) / c;
    std::string out;
    for (int n = 1; n <= kClanArtCount; ++n) {
        char id[8];
        // Two digits with a leading zero, because emblemArtIndex accepts no other length and the
        // image files are named the same way. "art-42" and its terminator take 7 of the 8 bytes.
        std::snprintf(id, sizeof id, "art-%02d", n);
        // n counts from 1 and the grid from 0: with 11 columns, art 12 is the first tile of the
        // second row.
        const float cx = x + ((n - 1) % c) * (side + 6.0f), cy = y + ((n - 1) / c) * (side + 6.0f);
        out += std::string("<div class=\"tile") + (selected == id ? " on" : "") + "\" style=\"" +
               plainBoxStyle(cx, cy, side, side) + "\"></div>";
        out += std::string("<img src=\"img/clan/") + id + ".png\" style=\"" +
               plainBoxStyle(cx + 3, cy + 3, side - 6, side - 6) + "\"/>";
        // Comes last so that the click area lies over the tile and its picture. The action is the
        // caller's, which lets the emblem editor and the founding form share the grid.
        out += hitButtonAt(action, id, cx, cy, side, side);
    }
    return out;
}

std::string Clan::emptyCard(const std::string& text, float x, float y, float w) {
    return boxDivStyled("card2", x, y, w, 40, "") +
           fitTextDiv(text, x + 12, y, w - 24, 40, 11.5f, "#d8dce6", "center", false);
}

// The name is looked for in order: the note, then "name", then a made-up "Membro" with a number.
// Applications use it as well as members.
std::string Clan::memberName(const json& row) {
    const std::string note = jsonStr(row, "note");
    // Only the part before the first bar is the name: "Ana|x" gives "Ana". Without a bar find
    // returns npos, and substr then keeps the whole note.
    if (!note.empty()) return note.substr(0, note.find('|'));
    const double cid = jsonNumOr(row, "cid", 0.0);
    const double number = cid > 0.0 ? cid : jsonNumOr(row, "id", 0.0);
    return jsonFirstStr(row, {"name"}, "Membro " + fmtNumber(number));
}

// page counts from 0 and is shown from 1. The arrows send steps of -1 and 1 under act, and the tab
// that owns the page must clamp the sum before calling this.
std::string Clan::pager(const char* act, int page, int count, float x, float y) {
    // A single page needs no switcher, so callers can add the result without checking.
    if (count <= 1) return "";
    return guildButton(act, "-1", "\u2039", x - 64, y, 28, page <= 0 ? "b off" : "b", 22) +
           fitTextDiv(std::to_string(page + 1) + " / " + std::to_string(count), x - 34, y, 68, 22, 11, "#f2d27a",
                      "center", true) +
           guildButton(act, "1", "\u203a", x + 36, y, 28, page < count - 1 ? "b" : "b off", 22);
}

// The home tab reads the panel's data and changes nothing. Missing values fall back to defaults
// such as level 1 or a dash, so it still draws in full before the guild's data is complete.
std::string Clan::overviewTab() {
    const json& me = viewer();
    const json& guild = myGuild();
    std::string out;
    // ---- the guild's card ----
    out += boxDivStyled("card2", 26, 84, 456, 166, "");
    // The emblem beside the guild wins over the one inside it, as in the editor's undo, so the
    // card and the editor start from the same one.
    const json& emblem = data.contains("emblem") ? jsonMember(data, "emblem") : jsonObjectAt(guild, "emblem");
    out += guildEmblemBox(emblem, 38, 98, 100, 116);
    out += fitTextDiv(jsonFirstStr(guild, {"name"}, "Clã"), 150, 96, 320, 26, 19, "#ffe79a", "left", true);
    out += fitTextDiv("Líder: " + jsonFirstStr(guild, {"leaderName", "ln"}, "-"), 150, 124, 320, 18, 12, "#d8dce6",
                      "left", false);
    out += fitTextDiv("Seu cargo: " + jsonFirstStr(me, {"rankName"}, "-"), 150, 142, 320, 18, 12, "#d8dce6", "left",
                      false);
    out += boxDivStyled("hline", 150, 164, 320, 1, "");
    out += fitTextDiv("Aviso do clã", 150, 168, 150, 18, 11.5f, "#f2d27a", "left", true);
    out += wrapTextDiv(jsonFirstStr(guild, {"notice", "guildInfo"}, "Bem-vindo ao clã."), 150, 186, 320, 32, 11,
                       "#ece4cc", "left");
    if (canManage()) out += guildButton("notice", "", "Editar aviso", 378, 220, 92, "b", 22);
    // ---- four figures ----
    const std::string figures[4][2] = {
        {jsonFirstStr(guild, {"level"}, "1"), "Nível"},
        {jsonFirstStr(guild, {"memberNumber"}, "0") + " / " + jsonFirstStr(guild, {"memLimit"}, "30"), "Membros"},
        {fmtNumber(jsonNumOr(guild, "exp", 0.0)), "EXP do clã"},
        {fmtNumber(jsonNumOr(guild, "money", 0.0)), "Fundos"}};
    for (int i = 0; i < 4; ++i) {
        const float x = 26.0f + 116.0f * i;
        out += boxDivStyled("chip", x, 258, 108, 52, "");
        out += fitTextDiv(figures[i][0], x, 264, 108, 24, 16, "#ffe28a", "center", true);
        out += fitTextDiv(figures[i][1], x, 288, 108, 16, 11, "#b9c4d0", "center", false);
    }
    // ---- the guardian ----
    const json& ygg = jsonObjectAt(data, "yggdrasil");
    const double hp = std::max(jsonNumOr(ygg, "hp", 0.0), 0.0);
    // At least 1, so the division below is sound even when the server sends 0 or nothing.
    const double maxHp = std::max(jsonNumOr(ygg, "maxHp", 1.0), 1.0);
    // Held to 0 to 1 so that more life than the maximum does not draw the bar past its frame. With
    // 50 of 200 the ratio is 0.25 and the fill is 54 of 216 dp.
    const float ratio = std::clamp(static_cast<float>(hp / maxHp), 0.0f, 1.0f);
    out += boxDivStyled("card2", 492, 84, 242, 226, "");
    out += guildSectionTitle(jsonFirstStr(ygg, {"bossName"}, "Guardião da Yggdrasil"), 504, 92, 218);
    out += fitTextDiv("Nível " + jsonFirstStr(ygg, {"bossLevel"}, "50"), 504, 122, 218, 18, 12, "#ece4cc", "left",
                      false);
    out += boxDivStyled("bar", 504, 146, 218, 12, "");
    // An empty bar gets no fill box at all instead of one with no width.
    if (ratio > 0.0f) out += boxDivStyled("barfill", 505, 147, 216.0f * ratio, 10, "");
    out += fitTextDiv(fmtNumber(hp) + " / " + fmtNumber(maxHp) + " HP", 504, 162, 218, 18, 11.5f, "#d8dce6", "left",
                      false);
    out += fitTextDiv("Ataques restantes hoje", 504, 188, 172, 18, 11.5f, "#b9c4d0", "left", false);
    out += fitTextDiv(jsonFirstStr(ygg, {"attacksRemaining"}, "0"), 674, 188, 48, 18, 13, "#ffe28a", "right", true);
    out += fitTextDiv("Vitórias do clã", 504, 210, 172, 18, 11.5f, "#b9c4d0", "left", false);
    out += fitTextDiv(jsonFirstStr(ygg, {"defeatedCount"}, "0"), 674, 210, 48, 18, 13, "#ffe28a", "right", true);
    // The same condition the attack click checks, so a live button is one whose click is sent.
    const bool canAttack = jsonNumOr(ygg, "attacksRemaining", 0.0) > 0.0;
    out += guildButton("attack", "", canAttack ? "Enfrentar Guardião" : "Sem ataques hoje", 504, 270, 218,
                       canAttack ? "" : "off", 30);
    // ---- members preview, online first ----
    const json listed = jsonListAt(data, "memberRows");
    // Sorting pointers avoids moving whole JSON rows. They point into listed, which must stay
    // alive and unchanged until the rows are drawn.
    std::vector<const json*> rows;
    for (const json& row : listed) rows.push_back(&row);
    // Stable, so within the online and the offline group the members keep the order of the list.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const json* a, const json* b) { return memberOnline(*a) && !memberOnline(*b); });
    const auto online = std::count_if(rows.begin(), rows.end(), [](const json* r) { return memberOnline(*r); });
    out += guildSectionTitle("Membros (" + std::to_string(online) + " online de " + std::to_string(rows.size()) + ")",
                             26, 320, 470);
    // The leave button sits on the title line: below the rows it would cover
    // the last ones, and four lines of rows fill the card to its edge.
    out += guildButton("leave", "", jsonHasValue(me, "isLeader") ? "Encerrar / sair" : "Sair do clã", 504, 318, 126,
                       "red", 22);
    out += guildButton("tab", "members", "Ver todos", 638, 318, 96, "b", 22);
    if (rows.empty()) out += emptyCard("Nenhum membro sincronizado.", 26, 350, 708);
    for (int i = 0; i < kClanPreviewRows && i < static_cast<int>(rows.size()); ++i) {
        const json& row = *rows[static_cast<std::size_t>(i)];
        const float x = 26.0f + 359.0f * (i % 2), y = 350.0f + 28.0f * (i / 2);
        // Shaded by line and not by index, so both members on a line get the same background.
        out += boxDivStyled((i / 2) % 2 ? "row alt" : "row", x, y, 349, 26, "");
        out += boxDivStyled(memberOnline(row) ? "dot on" : "dot", x + 10, y + 9, 8, 8, "");
        out += fitTextDiv(memberName(row), x + 26, y, 191.95f, 26, 12, "#ffe9a6", "left", true);
        out += fitTextDiv(rankTitle(row), x + 217.95f, y, 121.05f, 26, 11, "#b9c4d0", "right", false);
    }
    return out;
}

// Draws the member table and, for those who can manage, a second card with the applications.
// Column positions are fractions of w, so one layout serves both widths. It clamps memberPage,
// which the pager's clicks change without a limit.
std::string Clan::membersTab() {
    const bool manage = canManage();
    const float w = manage ? 470.0f : 708.0f;
    const json rows = jsonListAt(data, "memberRows");
    const int total = static_cast<int>(rows.size());
    std::string out = guildSectionTitle("Membros do clã (" + std::to_string(total) + ")", 26, 84, w);
    out += fitTextDiv("Nome", 52, 112, 150, 18, 11, "#b9c4d0", "left", false);
    out += fitTextDiv("Cargo", 26 + 0.45f * w, 112, 100, 18, 11, "#b9c4d0", "left", false);
    out += fitTextDiv("Contribuição", 26 + 0.66f * w, 112, 100, 18, 11, "#b9c4d0", "left", false);
    // Rounds up, so 21 members give 3 pages; with no members it is 0, which the lines using it
    // raise to a valid value.
    const int pages = (total + kClanMembersPerPage - 1) / kClanMembersPerPage;
    // The inner max matters for an empty guild: clamp with an upper limit of -1 below its lower
    // limit of 0 is undefined.
    memberPage = std::clamp(memberPage, 0, std::max(pages - 1, 0));
    if (total == 0) out += emptyCard("Nenhum membro sincronizado.", 26, 134, w);
    // A larger number is a lower rank, and a missing one counts as 6.
    const double myRank = jsonNumOr(viewer(), "rank", 6.0);
    for (int i = 0; i < kClanMembersPerPage; ++i) {
        const int index = memberPage * kClanMembersPerPage + i;
        if (index >= total) break;
        const json& row = rows[static_cast<std::size_t>(index)];
        const float y = 132.0f + 28.0f * i;
        out += boxDivStyled(i % 2 ? "row alt" : "row", 26, y, w, 25, "");
        out += boxDivStyled(memberOnline(row) ? "dot on" : "dot", 36, y + 8.5f, 8, 8, "");
        out += fitTextDiv(memberName(row), 52, y, 0.45f * w - 30, 25, 12, "#ffe9a6", "left", true);
        out += fitTextDiv(rankTitle(row), 26 + 0.45f * w, y, 0.2f * w, 25, 11.5f, "#d8dce6", "left", false);
        out += fitTextDiv(fmtNumber(jsonNumOr(row, "normalContrib", 0.0)), 26 + 0.66f * w, y, 0.14f * w, 25, 11.5f,
                          "#d8dce6", "left", false);
        // Offered only for members ranked strictly below the viewer, so equals and the viewer's
        // own row get no button. With rank 2, a row of rank 3 has it and a row of rank 2 does not.
        if (manage && jsonNumOr(row, "rank", 6.0) > myRank)
            out += guildButton("kick", jsonStr(row, "id"), "Remover", w - 48, y + 2, 68, "b", 21);
    }
    out += pager("mp", memberPage, std::max(pages, 1), 26 + 0.5f * w, 428);
    // The rest is for managers; for others the table already takes the full width.
    if (!manage) return out;
    // ---- applications ----
    const float x = w + 38.0f, a = 734.0f - x;
    const json apps = jsonListAt(data, "applications");
    out += boxDivStyled("card2", x, 84, a, 368, "");
    out += guildSectionTitle("Inscrições (" + std::to_string(apps.size()) + ")", x + 10, 92, a - 20);
    if (apps.empty())
        out += wrapTextDiv("Nenhuma inscrição aguardando análise.", x + 10, 126, a - 20, 40, 11, "#b9c4d0", "left");
    // Two equal buttons share the row: 226 - 40 leaves 93 dp each, at 524 and 625, with 8 dp
    // between them.
    const float b = (a - 40.0f) / 2.0f;
    // The title counts every application, but only the first six are drawn; the others move up as
    // these are answered.
    for (int j = 0; j < kClanApplicationsShown && j < static_cast<int>(apps.size()); ++j) {
        const json& app = apps[static_cast<std::size_t>(j)];
        const float y = 124.0f + 56.0f * j;
        // Sent back unchanged as the id of both buttons, which the review click turns into
        // applicationId.
        const std::string appId = jsonStr(app, "id");
        out += boxDivStyled("row", x + 8, y, a - 16, 50, "");
        out += fitTextDiv(memberName(app), x + 16, y + 4, a - 32, 18, 12, "#ffe9a6", "left", true);
        out += guildButton("review-accept", appId, "Aceitar", x + 16, y + 24, b, "", 22);
        out += guildButton("review-reject", appId, "Recusar", x + 24 + b, y + 24, b, "red", 22);
    }
    return out;
}

}  // namespace qz
