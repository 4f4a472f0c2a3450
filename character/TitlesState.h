#pragma once
// The character's titles (the line above the name) and subtitles (the
// smaller line below it), read from the service's loosely shaped title
// document, and the titles window's members.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

// One title or subtitle.
struct TitleEntry {
    std::int64_t id = 0;      // above 0
    std::int64_t iconId = 0;  // visual id; the title id when the document gives none
    std::string name;         // as sent, may be empty
    std::string color;        // "#rgb", "#rrggbb" or the list's default colour
    std::string style2;       // second and third "|" pieces of the style text
    std::string style3;
    std::string bonus;
    int level = 0;
};

// The character's titles in document order and the ones in use.
struct TitleState {
    std::vector<TitleEntry> titles;
    std::vector<TitleEntry> subtitles;
    std::int64_t activeTitleId = 0;
    std::int64_t activeSubtitleId = 0;
    std::string activeName;
    std::string activeColor = "#ffe063";
};

// The constellation title: its text is composed by the player.
inline constexpr std::int64_t kConstellationTitleId = 211;

TitleState readTitleState(const nlohmann::json& titleDoc, const nlohmann::json& statsA, const nlohmann::json& statsB);
void collectTitleEntries(const nlohmann::json& document, std::initializer_list<std::string_view> keys,
                         const std::string& defaultColor, std::vector<TitleEntry>& list);
bool readTitleEntry(const nlohmann::json& value, std::int64_t fallbackId, const std::string& defaultColor,
                    TitleEntry& out);
std::string normalizeColor(const std::string& text, const std::string& fallback);
std::string titleDisplayName(const TitleEntry& entry);
// The name a list shows: the composed text for the constellation title in use.
std::string titleListName(const TitleState& state, const TitleEntry& entry);
const TitleEntry* findTitleEntry(const std::vector<TitleEntry>& list, std::int64_t id);
// The first of `keys` holding a string with at least one character that is not a digit.
std::string jsonFirstText(const nlohmann::json& document, std::initializer_list<std::string_view> keys);
// Lower-cased, with the accented Latin letters folded to plain ones (the
// systems window has its own folding, foldSearchText, with another table).
std::string foldTitleSearchText(const std::string& text);
// One row of the titles window's list.
std::string titleRowMarkup(const TitleState& state, bool subtitles, const TitleEntry& entry, bool chosen);

// The titles window.
struct TitlesWindowState {
    Rml::ElementDocument* titlesDoc = nullptr;  // owned by the interface context
    bool titlesOpen = false;
    bool titlesDirty = false;
    bool titlesLoading = false;
    bool titlesSaving = false;
    bool titlesSaveFailed = false;
    int titlesSaveCount = 0;  // replies still expected; -1 while the closing refresh runs
    std::array<std::int64_t, 2> titlesPick{0, 0};
    int titlesTab = 0;
    int titlesRows = 80;
    std::string titlesError;
    std::string titlesQuery;
    std::string titlesSaveMessage;
    nlohmann::json titleDoc = nlohmann::json::object();
};

}  // namespace qz
