#pragma once
// The fixed data behind the systems window and the favourites bar: the
// catalogue of game systems in display order, their accented display labels,
// the six categories, the systems shown whatever the service enables, and
// the folding that lets a search typed without accents or in capitals match.
#include <cstddef>
#include <string>
#include <vector>

namespace qz {

struct SystemEntry {
    const char* key;    // panel registry key or a special key of openFeatureByKey
    const char* label;  // catalogue label (the favourites bar always shows it)
    const char* icon;   // tile image path
};

struct SystemCategory {
    std::string id;
    std::string label;
    std::vector<std::string> keys;
};

// The catalogue in display order.
const std::vector<SystemEntry>& systemCatalogue();
// The entry with that key, null when the catalogue has none.
const SystemEntry* findSystemEntry(const std::string& key);

// The accented label of the sixteen overridden keys, else the entry's label.
std::string systemDisplayLabel(const SystemEntry& entry);
// Built on first use and kept for the run.
const std::vector<SystemCategory>& systemCategories();
// The first category listing the key; "events" when none does.
std::string systemCategoryOf(const std::string& key);
bool systemAlwaysEnabled(const std::string& key);
// Accented letters of the folding table to ASCII, other bytes through
// tolower, spaces trimmed at both ends.
std::string foldSearchText(const std::string& text);

// The badge markup of a tile: the unread mail count on "mail", a dot on
// "time-cards" while the hint runs (now before hintUntil), else empty.
std::string systemBadgeRml(const std::string& key, int unreadMail, double now, double timeCardHintUntil);

}  // namespace qz

namespace qz {

// Whether a fetch of the enabled systems is outstanding (started by
// openSystems and not yet read by the per-frame view).
bool systemsFetchPending();

}  // namespace qz
