// The panel registry. The map is a function-local static, so it exists the
// first time any registrar (in whatever translation unit initialises first)
// reaches it. The panel source files are members of a static library: the
// linker only takes an object file from it when something refers to one of
// its symbols, and a file whose only job is to register itself from a static
// object would be dropped. Each such file therefore defines an anchor
// (QZ_PANEL_FILE) and this file refers to every anchor listed in
// PanelFiles.inc; whoever links the hub links this file and with it every
// listed panel. A panel file missing from the list fails a test that scans
// the sources, and a misspelt line fails at link time.
#include "panels/SysPanel.h"

namespace qz {

#define QZ_PANEL_LINK(Name) extern int Name##Anchor;
namespace panel_files {
#include "panels/PanelFiles.inc"
}
#undef QZ_PANEL_LINK

namespace {
#define QZ_PANEL_LINK(Name) &panel_files::Name##Anchor,
[[gnu::used]] int* const kPanelFileAnchors[] = {
#include "panels/PanelFiles.inc"
    nullptr};
#undef QZ_PANEL_LINK
}  // namespace

namespace {

struct FamiliesAndAliases {
    std::vector<PanelFamily> families;
    std::map<std::string, std::string> aliases;
};

FamiliesAndAliases& familiesAndAliases() {
    static FamiliesAndAliases data;
    return data;
}

}  // namespace

PanelRegistry& SysPanel::registry() {
    static PanelRegistry entries;
    // The feature folders register through the map itself, never through
    // registry(), while this initialisation runs.
    static const bool featuresRegistered = [] {
#define QZ_PANEL_FEATURE(Name) register##Name##Panels(entries);
#include "panels/PanelFeatures.inc"
#undef QZ_PANEL_FEATURE
        return true;
    }();
    (void)featuresRegistered;
    return entries;
}

bool PanelFamily::holds(const std::string& key) const {
    for (const std::string& k : keys)
        if (key == k) return true;
    for (const std::string& p : prefixes)
        if (key.size() >= p.size() && key.compare(0, p.size(), p) == 0) return true;
    return false;
}

void addPanelFamily(PanelFamily family) { familiesAndAliases().families.push_back(std::move(family)); }

void addPanelAlias(const std::string& alias, const std::string& key) { familiesAndAliases().aliases[alias] = key; }

const std::vector<PanelFamily>& panelFamilies() {
    (void)SysPanel::registry();
    return familiesAndAliases().families;
}

std::string resolvePanelAlias(const std::string& key) {
    (void)SysPanel::registry();
    const auto& aliases = familiesAndAliases().aliases;
    auto it = aliases.find(key);
    return it == aliases.end() ? key : it->second;
}

bool panelsShareFamily(const std::string& opened, const std::string& other) {
    for (const PanelFamily& family : panelFamilies())
        if (family.holds(opened)) return family.holds(other);
    return false;
}

void SysPanel::registerFactory(const char* key, PanelFactory factory) {
    registry()[key] = std::move(factory);
}

}  // namespace qz
