#pragma once
// The fairy list panel: the player's fairies five to a page, the chosen
// fairy, and side pages for guard, feeding, growth, skills, skill sequences
// and looks. The service owns every fairy; the panel keeps the last lists
// it was sent and the unsaved edits of a skill configuration.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "panels/SysPanel.h"

namespace qz {

// A picture of the panel's art ("web/" + file) stretched over the box.
std::string elfImage(const std::string& file, float x, float y, float w, float h);
// elfImage of art authored at three times its size, scaled by sx, sy.
std::string elfSheetImage(const std::string& file, float x, float y, float w, float h, float pad, float sx, float sy);
// One shadowed text line.
std::string elfLabel(float x, float y, float w, float h, float fontSize, const char* colour, const std::string& text,
                     const char* align, bool bold, const char* extra);
// The first idle frame of a motion code ("" for no code).
std::string npcIdlePath(const std::string& code);
// A record's "rc": a number as a decimal integer, a string unchanged.
std::string fairyRc(const nlohmann::json& record);

class ElfPanel : public SysPanel {
public:
    ElfPanel();
    ~ElfPanel() override;

    const char* documentFile() override { return "elfo.rml"; }
    float width() override { return 529.0f; }
    float height() override { return 406.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    // --- records and helpers ---------------------------------------------
    std::vector<nlohmann::json> sortedFairies() const;
    nlohmann::json currentFairy();
    void adoptFairyList(const nlohmann::json& payload);
    void reloadFairies();
    int bagCount(int templateId) const;
    nlohmann::json fairyById(std::int64_t id) const;
    static std::string pageButton(const std::string& label, const std::string& act, const std::string& id, bool enabled,
                                  bool mini, const std::string& style);
    static std::string qualitySpan(int quality, const std::string& text);
    static std::string iconPathOf(const nlohmann::json& record);
    // The text of a growth training answer and whether a critical happened.
    static std::string growthMessage(const nlohmann::json& result, bool& critical);

    // --- main view ---------------------------------------------------------
    void mainView();
    std::string fairyPortrait(const std::string& code, float bw, float bh, float fill, float cap);

    // --- side window -------------------------------------------------------
    void sideWindow();
    float sideScrollMax();
    void applySideScroll();
    std::string detailPage(const nlohmann::json& fairy, int quality);
    std::string feedPage(const nlohmann::json& fairy);
    // The growth training page: level, points and the three training modes.
    std::string growPage(const nlohmann::json& fairy, int quality);
    // How much of its price the training `mode` lacks in the bag's purse
    // (silver for mode 0, gold for the others); 0 when paid or unknown.
    double growShortfall(int mode) const;
    // The looks page: every look in a grid of three, each to activate, show or hide.
    std::string skinPage(const nlohmann::json& fairy);
    std::string skillsPage(const nlohmann::json& fairy, int quality);
    // The skill sequence page, and the loading of the fairy's sequences into
    // the editing state (kept while the same fairy's edits are in progress).
    std::string configPage(const nlohmann::json& fairy);
    void loadSkillConfig(const nlohmann::json& fairy);
    static std::vector<nlohmann::json> activeSkills(const nlohmann::json& fairy);

    // --- side pages --------------------------------------------------------
    void openSub(const std::string& key);
    void leaveConfig(std::function<void(ElfPanel&)> then);
    void saveSkillConfig();
    void refreshInventory();

    // --- state ---------------------------------------------------------------
    nlohmann::json fairies = nlohmann::json::array();
    std::int64_t activeId = 0;
    std::int64_t selectedId = 0;
    int listPage = 0;
    std::string subPage;
    std::string noticeText;
    std::string noticeKind;
    nlohmann::json looks = nlohmann::json::array();
    double reloadAt = 0.0;
    double repaintAt = 0.0;
    double imageRetryAt = 0.0;
    float sideScroll = 0.0f;
    float dragStartY = 0.0f;
    float dragStartScroll = 0.0f;
    bool dragging = false;
    bool dragMoved = false;
    std::int64_t configFairyId = 0;
    std::int64_t skillSlots[3][5] = {};
    int selectedRow = -1;
    bool configChanged = false;
    std::int64_t pickedSkill = 0;
    float sideClip[4] = {};
    bool imagesPending = false;

private:
    double now() const;
    void toast(const std::string& text);
    void placeSkill(const std::string& id);
};

}  // namespace qz
