#pragma once
// The archive: the player's permanent register of fashions, flying
// fashions, collectibles and pets. The service computes every number and
// pushes the whole state; the panel shows it and asks for registrations
// and milestone claims. With a test file as its state the calls are
// simulated here instead.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// Points a registration of quality q (1-5) earns; other values are clamped.
int arquivoQualityPoints(int quality);
// Ready entries first, then registered ones, then missing ones.
bool arquivoEntryLess(const nlohmann::json& a, const nlohmann::json& b);

class Arquivo : public SysPanel {
public:
    const char* documentFile() override { return "arquivo.rml"; }
    float width() override { return 800; }
    float height() override { return 540; }
    void opened() override;
    // Every open writes the whole view; a new document has no frame yet.
    bool reloadsDocument() override { return true; }
    void documentReloaded() override { frameBuilt = false; }
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    void applyData(const nlohmann::json& state);
    const nlohmann::json* categoryAt(int index) const;
    std::string categoryKey(int index) const;
    const nlohmann::json* selectedEntry() const;
    int readyCount() const;
    // The entries of the current category the filter lets through: ready
    // ones first, then registered, then missing, each in the service's order.
    const std::vector<const nlohmann::json*>& visibleEntries() const;
    std::string propName(int attributeId) const;
    double bonusValue(const std::string& source, int attributeId) const;
    std::string propsText(const nlohmann::json& pairs, double multiplier, int maxCount) const;
    // The strip over the panel: level, registrations, resonance, register-all.
    std::string headerRml() const;
    // The five category tabs, the quality legend and the rules button.
    std::string categoryColumnRml() const;
    // The sub-tabs over the list and the filter chips or the tab's caption.
    std::string tabBarRml() const;
    // The selected entry, or the summary of the current category.
    std::string detailRml() const;
    // The bodies of the list viewport, in its own dp. Each sets the content
    // height the drag may scroll through and keeps the scroll inside it.
    std::string entriesTabRml();
    std::string entryCardRml(const nlohmann::json& entry, float x, float y) const;
    std::string milestonesTabRml();
    std::string attributesTabRml();

    nlohmann::json data = nlohmann::json::object();
    bool loaded = false;
    bool fake = false;
    int category = 0;
    int tab = 0;
    int filter = 0;
    std::int64_t selectedId = -1;
    float scroll = 0;
    float contentHeight = 0;
    float pressY = 0;
    float pressScroll = 0;
    bool dragging = false;
    bool moved = false;

private:
    // What the regions around the list were last built from.
    struct FrameKey {
        const void* document;
        unsigned long long generation;
        int category, tab, filter;
        std::int64_t selectedId;
        bool operator==(const FrameKey&) const = default;
    };
    unsigned long long dataGeneration = 0;
    FrameKey frameKey{};
    bool frameBuilt = false;
    mutable std::vector<const nlohmann::json*> visible;
    mutable bool visibleValid = false;
    mutable int visibleCategory = 0, visibleFilter = 0;
    void setContentHeight(float height);
    void call(const std::string& method, nlohmann::json args);
    void simulate(const std::string& method, const nlohmann::json& args);
    void recount(nlohmann::json& cat);
    void registerSelected();
    void registerAll();
    bool loadFakeFile(const char* path);
};

}  // namespace qz
