// The character's titles read from the title document and the stat
// documents. Every reader accepts several spellings of each key: the service
// sends lists, maps and short keys in different places.
#include "character/TitlesState.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstdlib>

#include "character/EquipmentLookups.h"
#include "character/JsonLookups.h"
#include "character/LayoutMarkup.h"
#include "util/Json.h"
#include "hud/ServerText.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

namespace {

// Turns title documents of loose shape into a TitleState and prepares its entries for display.
// readTitleState collects main titles and subtitles with collectTitleEntries, which passes the
// values to readTitleEntry, and then settles the active ids, name and colour. The active ids come
// from the first document that gives a positive one, so the order in which documents are asked
// decides the result. The naming, lookup, search and markup functions work on what was read and
// keep no state.
const std::string kTitleColor = "#ffe063";
const std::string kSubtitleColor = "#ff7dff";

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool allHex(std::string_view s) {
    for (char c : s)
        if (!isHexDigit(c)) return false;
    return true;
}

// The static empty object lets callers keep the reference and read it without a null check.
const nlohmann::json& objectOrEmpty(const nlohmann::json& doc, std::string_view key) {
    static const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json* m = jsonFind(doc, key);
    return m && m->is_object() ? *m : empty;
}

}  // namespace

// Accepts #rgb, #rrggbb, 0x with up to six hex digits, and a decimal number; anything else gives
// the fallback, which is returned as it is, without being checked.
std::string normalizeColor(const std::string& text, const std::string& fallback) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    const std::string t = text.substr(b, e - b);
    if (t.empty()) return fallback;
    if (t[0] == '#' && (t.size() == 4 || t.size() == 7) && allHex(std::string_view(t).substr(1))) return t;
    // Pads on the left to six digits: "0xff00" has 6 characters, so 8 - 6 = 2 zeros give
    // "#00ff00". The limit of 8 characters keeps that subtraction from wrapping.
    if (t.size() >= 3 && t.size() <= 8 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X') &&
        allHex(std::string_view(t).substr(2)))
        return "#" + std::string(8 - t.size(), '0') + t.substr(2);
    bool digits = true;
    for (char c : t) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (digits) {
        const unsigned long long v = std::strtoull(t.c_str(), nullptr, 10);
        // A value past 64 bits saturates; only its low 24 bits are used anyway.
        if (v == 0 || v > static_cast<unsigned long long>(INT64_MAX)) return fallback;
        char buf[16];
        // The mask keeps the output at six digits: 16769123 becomes "#ffe063".
        std::snprintf(buf, sizeof buf, "#%06llx", v & 0xffffffULL);
        return buf;
    }
    return fallback;
}

// Text made of digits alone is passed over like an empty one, so a key holding "12" does not end
// up as a name and the next key is tried.
std::string jsonFirstText(const nlohmann::json& document, std::initializer_list<std::string_view> keys) {
    if (!document.is_object()) return {};
    for (std::string_view key : keys) {
        const nlohmann::json* m = jsonFind(document, key);
        if (!m || !m->is_string()) continue;
        const std::string& s = jsonAsString(*m);
        for (char c : s)
            if (!std::isdigit(static_cast<unsigned char>(c))) return s;
    }
    return {};
}

// Writes to out just before returning true, so a rejected value leaves the caller's entry as it
// was.
bool readTitleEntry(const nlohmann::json& value, std::int64_t fallbackId, const std::string& defaultColor,
                    TitleEntry& out) {
    if (!value.is_object()) return false;
    TitleEntry e;
    bool found = false;
    for (const char* key : {"id", "tid", "titleId", "t"}) {
        // The first key present settles the id, even when its value is 0, and the entry is then
        // rejected; fallbackId serves just for values with none of these keys.
        if (jsonFind(value, key)) {
            e.id = jsonAsInt64(nlohmann::json(jsonNumOr(value, key, 0.0)), 0);
            found = true;
            break;
        }
    }
    if (!found) e.id = fallbackId;
    if (e.id <= 0) return false;
    e.iconId = jsonFirstPositive(value, {"b", "iconId", "visualId", "actTitleCode"});
    if (e.iconId < 1) e.iconId = e.id;
    e.name = jsonFirstText(value, {"name", "title", "tn", "n"});
    std::string style = jsonMemberText(value, "a");
    if (style.empty()) style = jsonMemberText(value, "style");
    std::string pieces[3];
    // Cuts the style into up to three pieces and drops what follows a third bar: "#fff|a|b|c"
    // gives "#fff", "a" and "b". Missing pieces stay empty.
    for (int i = 0, start = 0; i < 3; ++i) {
        const std::size_t bar = style.find('|', static_cast<std::size_t>(start));
        if (bar == std::string::npos) {
            pieces[i] = style.substr(static_cast<std::size_t>(start));
            break;
        }
        pieces[i] = style.substr(static_cast<std::size_t>(start), bar - static_cast<std::size_t>(start));
        start = static_cast<int>(bar) + 1;
        if (static_cast<std::size_t>(start) > style.size()) break;
    }
    // A colour in the style wins over the separate keys, and if it cannot be read the default is
    // used, not those keys.
    if (!pieces[0].empty()) {
        e.color = normalizeColor(pieces[0], defaultColor);
    } else {
        std::string c;
        for (const char* key : {"color", "titleColor", "activeTitleColor", "activeSpecialTitleColor", "actTitleColor"}) {
            c = jsonMemberText(value, key);
            if (!c.empty()) break;
        }
        e.color = normalizeColor(c.empty() ? defaultColor : c, defaultColor);
    }
    e.style2 = pieces[1];
    e.style3 = pieces[2];
    const double level = std::max(jsonNumOr(value, "level", 0.0), jsonNumOr(value, "l", 0.0));
    e.level = jsonAsInt(nlohmann::json(level), 0);
    e.bonus = jsonMemberText(value, "bonus");
    out = std::move(e);
    return true;
}

// Appends to list, going through all the given keys instead of stopping at the first one present.
void collectTitleEntries(const nlohmann::json& document, std::initializer_list<std::string_view> keys,
                         const std::string& defaultColor, std::vector<TitleEntry>& list) {
    if (!document.is_object()) return;
    for (std::string_view key : keys) {
        const nlohmann::json* m = jsonFind(document, key);
        if (!m) continue;
        TitleEntry e;
        if (m->is_array()) {
            // Array elements have no key to fall back on: the 0 makes an element without its own
            // id fail.
            for (const nlohmann::json& v : *m)
                if (readTitleEntry(v, 0, defaultColor, e)) list.push_back(e);
        } else if (m->is_object()) {
            // nlohmann keeps object members sorted as text: the key 10 comes before 2.
            for (auto it = m->begin(); it != m->end(); ++it) {
                // The member name stands in for a missing id, so {"12": {"name": "X"}} yields
                // title 12.
                const std::int64_t keyId = jsonAsInt64(nlohmann::json(it.key()), 0, kJsonIntegerText);
                if (readTitleEntry(it.value(), keyId, defaultColor, e)) list.push_back(e);
            }
        }
    }
}

TitleState readTitleState(const nlohmann::json& T, const nlohmann::json& A, const nlohmann::json& B) {
    TitleState s;
    const nlohmann::json& N = objectOrEmpty(T, "normal");
    const nlohmann::json& S = objectOrEmpty(T, "special");
    collectTitleEntries(N, {"titleList", "list", "ac", "data", "map", "titleData"}, kTitleColor, s.titles);
    collectTitleEntries(T, {"titleList", "ac", "titleData"}, kTitleColor, s.titles);
    collectTitleEntries(S, {"actTitleList", "actTitlesAc", "list", "data", "map", "actTitleData"}, kSubtitleColor,
                        s.subtitles);
    collectTitleEntries(T, {"actTitleList", "actTitlesAc", "actTitleData"}, kSubtitleColor, s.subtitles);
    // The first positive id sticks; later documents are passed over.
    for (const nlohmann::json* d : {&T, &N, &S, &A, &B})
        if (s.activeTitleId < 1) s.activeTitleId = jsonFirstPositive(*d, {"activeTitleId", "ti", "t", "tid"});
    for (const nlohmann::json* d : {&S, &T, &A, &B})
        if (s.activeSubtitleId < 1) s.activeSubtitleId = jsonFirstPositive(*d, {"activeSpecialTitleId", "actTitleId"});
    const TitleEntry* active = nullptr;
    for (const TitleEntry& e : s.titles)
        if (e.id == s.activeTitleId) active = &e;
    if (active) {
        s.activeName = titleDisplayName(*active);
        s.activeColor = active->color;
    }
    if (s.activeTitleId != kConstellationTitleId) {
        // titleDisplayName does not return empty text, so the name is still empty here just when
        // the active id is not in the list.
        for (const nlohmann::json* d : {&T, &N, &S, &A, &B})
            if (s.activeName.empty()) s.activeName = jsonFirstText(*d, {"activeTitleName", "tn", "title"});
    } else {
        // For this title the name sent in a document replaces the list's own. The key "title" is
        // not tried here, and without a match the list name stays.
        for (const nlohmann::json* d : {&T, &N, &S, &A, &B}) {
            std::string composed = jsonFirstText(*d, {"activeTitleName", "tn"});
            if (!composed.empty()) {
                s.activeName = std::move(composed);
                break;
            }
        }
    }
    return s;
}

std::string titleDisplayName(const TitleEntry& entry) {
    std::string name = filterDisplayText(entry.name);
    if (name.empty()) name = "Título " + std::to_string(entry.id);
    return name;
}

// The composed name is used just while this title is active; otherwise the row shows the entry's
// own name.
std::string titleListName(const TitleState& state, const TitleEntry& entry) {
    if (entry.id == kConstellationTitleId && state.activeTitleId == kConstellationTitleId && !state.activeName.empty())
        return filterDisplayText(state.activeName);
    return titleDisplayName(entry);
}

// The pointer refers into list and may dangle once the list changes. Ids of 0 or less mean no
// title.
const TitleEntry* findTitleEntry(const std::vector<TitleEntry>& list, std::int64_t id) {
    if (id <= 0) return nullptr;
    for (const TitleEntry& e : list)
        if (e.id == id) return &e;
    return nullptr;
}

// In UTF-8 these letters are 0xC3 plus a second byte. "Água" starts with 0xC3 0x81, which gives
// 'a', so the result is "agua". Text compared with the result has to be folded the same way to
// match.
std::string foldTitleSearchText(const std::string& text) {
    // Second bytes (after 0xC3) of the accented letters and the plain letter each becomes.
    static const struct {
        unsigned char second;
        char plain;
    } kFold[] = {
        {0xA1, 'a'}, {0xA0, 'a'}, {0xA2, 'a'}, {0xA3, 'a'}, {0xA4, 'a'}, {0x81, 'a'}, {0x80, 'a'}, {0x82, 'a'},
        {0x83, 'a'}, {0xA9, 'e'}, {0xA8, 'e'}, {0xAA, 'e'}, {0x89, 'e'}, {0x8A, 'e'}, {0xAD, 'i'}, {0xAC, 'i'},
        {0xAE, 'i'}, {0x8D, 'i'}, {0xB3, 'o'}, {0xB2, 'o'}, {0xB4, 'o'}, {0xB5, 'o'}, {0xB6, 'o'}, {0x93, 'o'},
        {0x94, 'o'}, {0x95, 'o'}, {0xBA, 'u'}, {0xB9, 'u'}, {0xBB, 'u'}, {0xBC, 'u'}, {0x9A, 'u'}, {0xA7, 'c'},
        {0x87, 'c'}, {0xB1, 'n'},
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0xC3 && i + 1 < text.size()) {
            const unsigned char next = static_cast<unsigned char>(text[i + 1]);
            bool folded = false;
            for (const auto& f : kFold)
                if (f.second == next) {
                    out += f.plain;
                    folded = true;
                    break;
                }
            if (folded) {
                ++i;
                continue;
            }
        }
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

// Being in use takes precedence over the level in the tag, and a level below 1 shows none.
// Subtitles skip titleListName, whose special case concerns the active main title.
std::string titleRowMarkup(const TitleState& state, bool subtitles, const TitleEntry& entry, bool chosen) {
    const std::string name = subtitles ? titleDisplayName(entry) : titleListName(state, entry);
    std::string tag;
    if (chosen) tag = "Em uso";
    else if (entry.level >= 1) tag = "Nv " + std::to_string(entry.level);
    const std::string c = escapeRml(entry.color);
    std::string out = "<button class=\"tr";
    if (chosen) out += " sel";
    out += "\" data-act=\"t-pick\" data-id=\"" + std::to_string(entry.id) +
           "\"><div class=\"in\"><div class=\"dot\" style=\"background-color: " + c +
           ";\"></div><div class=\"n\" style=\"color: " + c + ";\">" + escapeRml(name) + "</div>";
    if (!entry.bonus.empty()) out += "<div class=\"bn\">" + escapeRml(entry.bonus) + "</div>";
    if (!tag.empty()) out += "<div class=\"lv\">" + tag + "</div>";
    out += "</div></button>";
    return out;
}

}  // namespace qz
