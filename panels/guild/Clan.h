#pragma once
// The guild panel (registry key "clan", document "clan.rml", 760 x 480 dp)
// and what every guild view shares: the emblem record with its
// readers, the labelled guild button and the two guild text boxes.
//
// The panel's sources: Clan.cpp (lifecycle, answers, pushes, render and the
// Yggdrasil view), ClanActions.cpp (clicks and dialogs), ClanViews.cpp (the
// building blocks, home and members tabs), ClanListTabs.cpp (the guild list
// and the founding form), ClanEmblemTab.cpp (the emblem editor) and
// ClanWorkTabs.cpp (the buildings and the GvG agenda).
//
// The guild fitTextDiv below (text first, class "t", box height as line
// height) is a different function from the panels' fitTextDiv of
// panels/PanelMarkup.h (position first, class "tx"); it is declared only here.
#include "panels/SysPanel.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace qz {

// A guild emblem: a classic one (outline shape, symbol, three colours) or,
// when the symbol is "art-01" to "art-42", one ready-made picture.
struct GuildEmblem {
    std::string shape = "shield";
    std::string symbol = "tree";
    std::string primaryColor = "#274f36";
    std::string secondaryColor = "#10261b";
    std::string accentColor = "#e6c66a";
};

// The emblem of an emblem object; a value outside the allowed ones (and
// anything that is not an object) leaves that field at its default.
GuildEmblem parseGuildEmblem(const nlohmann::json& emblem);
// The keys of the outline shapes and of the classic symbols, in their order.
std::span<const std::string_view> guildEmblemShapes();
std::span<const std::string_view> guildEmblemSymbols();
// 1 to 42 for exactly "art-NN" with NN in 01..42, else 0.
std::int32_t emblemArtIndex(const std::string& symbol);
// Exactly "#" and six hexadecimal digits, either case.
bool isHexColor(const std::string& text);

// A labelled guild button. A kind beginning with "b" is the small "bbtn"
// form (label at 11 dp), any other the "gbtn" one (12 dp); a kind containing
// "off" is shown disabled (no "hit" class) but keeps its act and id.
std::string guildButton(const std::string& act, const std::string& id, const std::string& label, float x, float y,
                        float w, const std::string& kind, float h);
// A wrapped text (class "tw", line height size + 4), not shortened.
std::string wrapTextDiv(const std::string& text, float x, float y, float w, float h, float fontSize,
                        const char* colour, const char* align);
// A one-line text (class "t", line height the box height), cut to the width.
std::string fitTextDiv(const std::string& text, float x, float y, float w, float h, float fontSize,
                       const char* colour, const char* align, bool bold);

// A section title: a bold gold line with a rule under it.
std::string guildSectionTitle(const std::string& text, float x, float y, float w);
// The 42 ready-made emblem arts as tiles of `columns` per row, each with its
// picture and a click area carrying the action and the art id; the tile of
// `selected` is marked.
std::string guildArtGrid(const std::string& selected, const std::string& action, float x, float y, float w,
                         std::int32_t columns);

class Clan : public SysPanel {
public:
    ~Clan() override;
    const char* documentFile() override;
    float width() override;
    float height() override;
    void opened() override;
    void preload() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    bool wheelScroll() override;

    // --- the guild view document -------------------------------------------
    const nlohmann::json& viewer();
    const nlohmann::json& myGuild();
    bool inGuild();
    bool canManage();
    // Asks for the guild view (read-only, never dropped as a repeat).
    void requestView();
    // Keeps a guild view object; reloads the working emblem unless edited.
    void storeView(const nlohmann::json& view);
    // Sends [null, args] and remembers the message to show on success.
    void sendWithMessage(const std::string& method, nlohmann::json args, const std::string& message);

    // --- tab views -------------------------------------------------------------
    std::string directoryTab();
    std::string createTab();
    std::string overviewTab();
    std::string membersTab();
    std::string yggdrasilView();
    std::string gvgTab();
    std::string emblemTab();
    std::string buildTab();

    // --- building blocks of the views -----------------------------------------------------
    std::string rankTitle(const nlohmann::json& member);
    std::string memberName(const nlohmann::json& row);
    std::string emptyCard(const std::string& text, float x, float y, float w);
    std::string pager(const char* act, int page, int count, float x, float y);

    // --- state -------------------------------------------------------------------
    nlohmann::json data = nlohmann::json::object();  // the guild view; empty until loaded
    std::string tab;
    std::string createName;                          // at most 20 characters
    GuildEmblem emblemWork;                          // the emblem being edited
    bool emblemEdited = false;                       // unsaved changes: a new view keeps them
    bool emblemArtStyle = false;                     // the art grid instead of the classic editor
    std::string createArt;                           // art chosen when founding; empty: classic
    std::string lastClassicSymbol = "tree";
    std::int32_t colorSlot = 0;                      // 0 primary, 1 secondary, 2 accent
    std::int32_t memberPage = 0;
    std::int32_t guildListPage = 0;
    std::int64_t gvgOpponentId = 0;
    std::string gvgOpponentName;
    std::string gvgWhen;
    std::map<std::string, std::string> pendingNotices;  // method -> message on success
};

}  // namespace qz
