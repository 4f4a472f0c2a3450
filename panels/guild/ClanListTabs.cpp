// The guild list (with the banner of a pending application) and the form
// that founds a guild, with its emblem preview and the grid of arts.
#include "panels/guild/Clan.h"

#include <algorithm>
#include <string>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/guild/GuildEmblem.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/Utf8.h"

namespace qz {

using json = nlohmann::json;

namespace {

// A listed guild's number: "gid" when above 0, else "id".
long long listedGuildId(const json& entry) {
    // This number goes out as the id of the apply button and is compared with the player's own and
    // applied guild, so it must follow the same rule as clanGuildId in the actions.
    const double gid = jsonNumOr(entry, "gid", 0.0);
    return clampToInt<long long>(gid > 0.0 ? gid : jsonNumOr(entry, "id", 0.0));
}

}  // namespace

// Builds the list two cards to a row from data's guildList and the viewer's own state. That state
// decides each card's right side: a mark for members, a button for players without a guild. It
// also writes guildListPage, bringing it back into range.
std::string Clan::directoryTab() {
    const json& me = viewer();
    const bool pending = jsonHasValue(me, "hasApplication");
    // The banner covers 84 to 118, so with an application pending the cards start at 126.
    const float top = pending ? 126.0f : 84.0f;
    std::string out;
    if (pending) {
        out += boxDivStyled("card2", 26, 84, 708, 34, "");
        out += fitTextDiv("Inscrição pendente: sua solicitação está aguardando análise do clã.", 38, 84, 520, 34, 12,
                          "#ffe28a", "left", true);
        out += guildButton("cancel-app", "", "Cancelar inscrição", 564, 88, 160, "b", 26);
    }
    const json list = jsonListAt(data, "guildList");
    if (list.empty())
        return out + emptyCard("Nenhum clã criado ainda. Você pode fundar o primeiro na aba Criar clã.", 26, top, 708);
    // Four rows from 84 end at 412, clear of the pager at 428. Starting at 126 they would end at
    // 454 and cover it, so the banner costs one row of two cards.
    const int pageSize = pending ? 6 : 8;
    const int total = static_cast<int>(list.size());
    // Rounds up: 17 guilds at 8 a page give (17 + 7) / 8 = 3 pages.
    const int pages = std::max((total + pageSize - 1) / pageSize, 1);
    // action adds steps without knowing the page count, so the limit is applied here. It also
    // brings the page back when the list gets shorter or the page size changes with the banner.
    guildListPage = std::clamp(guildListPage, 0, pages - 1);
    const double ownGuild = jsonNumOr(me, "guildId", 0.0);
    const long long applied = clampToInt<long long>(jsonNumOr(me, "appliedGuildId", 0.0));
    for (int k = 0; k < pageSize; ++k) {
        const int index = guildListPage * pageSize + k;
        if (index >= total) break;
        const json& entry = list[static_cast<std::size_t>(index)];
        // An even k goes to the left column and an odd one to the right: with top 84, k = 3 lands
        // at 385, 168.
        const float x = 26.0f + 359.0f * (k % 2), y = top + 84.0f * (k / 2);
        const long long gid = listedGuildId(entry);
        out += boxDivStyled("card2", x, y, 349, 76, "");
        out += guildEmblemBox(jsonObjectAt(entry, "emblem"), x + 10, y + 8, 52, 60);
        out += fitTextDiv(jsonFirstStr(entry, {"name"}, "Clã " + std::to_string(gid)), x + 72, y + 8, 159, 22, 14,
                          "#ffe79a", "left", true);
        out += fitTextDiv("Líder: " + jsonFirstStr(entry, {"leaderName", "ln"}, "-"), x + 72, y + 32, 159, 17, 11.5f,
                          "#d8dce6", "left", false);
        out += fitTextDiv("Nível " + jsonFirstStr(entry, {"level"}, "1") + "  ·  " +
                              jsonFirstStr(entry, {"memberNumber"}, "0") + "/" + jsonFirstStr(entry, {"memLimit"}, "30") +
                              " membros",
                          x + 72, y + 50, 159, 17, 11.5f, "#d8dce6", "left", false);
        // A player who already has a guild gets no apply button on any card, only the mark on
        // their own.
        if (ownGuild > 0.0)
            out += fitTextDiv(static_cast<double>(gid) == ownGuild ? "Seu clã" : "", x + 239, y + 26, 100, 22, 12,
                              "#7fe0a0", "center", true);
        else
            out += guildButton("apply", std::to_string(gid), gid == applied ? "Pendente" : "Inscrever", x + 239, y + 24,
                               100, pending ? "off" : "", 28);
    }
    return out + pager("dp", guildListPage, pages, 380, 428);
}

// Shows createName and createArt, which the create-name and cr-art clicks set. The left card holds
// the preview, the name field and the button; the right side is the grid of arts.
std::string Clan::createTab() {
    std::string out = boxDivStyled("card2", 26, 84, 250, 368, "");
    out += guildSectionTitle("Fundar um clã", 38, 92, 226);
    GuildEmblem preview;
    // With no art chosen the preview keeps the symbol a new GuildEmblem starts with.
    if (!createArt.empty()) preview.symbol = createArt;
    // An art is drawn in a square and the classic emblem in a taller box. Both are centred on 151,
    // 195, so the preview does not jump when the choice changes: 91 + 60 = 91.66 + 59.34 = 151.
    if (emblemArtIndex(preview.symbol) != 0)
        out += guildEmblemLayers(preview, 91, 135, 120, 120);
    else
        out += guildEmblemLayers(preview, 91.66f, 126, 118.68f, 138);
    out += fitTextDiv(createArt.empty() ? "Emblema clássico" : emblemLabel(createArt), 38, 270, 226, 18, 12, "#ffe9a6",
                      "center", true);
    out += fitTextDiv("Nome do clã", 38, 298, 226, 18, 11.5f, "#b9c4d0", "left", false);
    // The field is a button that opens the text dialog. The name is typed by the player, so it is
    // escaped before it goes into the markup.
    out += "<button class=\"field hit\" data-act=\"create-name\" data-id=\"\" style=\"" +
           plainBoxStyle(38, 318, 210, 28) + "\">" +
           (createName.empty() ? std::string("Toque para digitar...") : escRml(createName)) + "</button>";
    // The same two-character test as the create click, so the button is live exactly when that
    // click would send the name.
    const bool nameReady = utf8Prefix(createName, 1).size() < createName.size();
    out += guildButton("create", "", "Criar clã", 38, 360, 226, nameReady ? "" : "off", 32);
    // 11 dp, the smallest size a player reads at 1280 x 720.
    out += wrapTextDiv("O emblema pode ser trocado depois, na aba Emblema.", 38, 402, 226, 40, 11, "#9aa6b4", "left");
    out += guildSectionTitle("Escolha o emblema (toque de novo para voltar ao clássico)", 288, 86, 446);
    // Nine columns in 446 dp give tiles of about 44 dp. Tapping the marked tile sends its id
    // again, which clears the choice.
    out += guildArtGrid(createArt, "cr-art", 288, 118, 446, 9);
    return out;
}

}  // namespace qz
