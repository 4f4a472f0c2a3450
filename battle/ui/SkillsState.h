#pragma once
// The player's skills as the service sends them, the skills window and the skill tooltip.
#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct SkillsState {
    // The last "onShowSkill" document; null until the first one arrives.
    nlohmann::json skillsDoc;

    // ---- skills window ----
    Rml::ElementDocument* skillsDocument = nullptr;
    bool skillsOpen = false;
    bool skillsPressInside = false;
    bool skillsPressFromWindow = false;  // the press came through the window's document, which holds the pointer
    std::array<int, 7> skillsTabPage{};  // the page shown in each tab
    int skillsTab = 0;
    int skillsDragState = 0;   // 0 idle, 2 a skill is dragged
    int skillsStateKey = -1;   // the battle state of the last rebuild
    float skillsPressX = 0.0f, skillsPressY = 0.0f;
    std::int64_t skillsDragId = 0;
    float skillsBuiltLeft = 0.0f, skillsBuiltTop = 0.0f;  // window position of the last rebuild

    // ---- learning ----
    bool learnPending = false;  // a "learnSkill" call is under way

    // ---- tooltip (shared by the skill and the requirement tooltip) ----
    Rml::ElementDocument* tipDocument = nullptr;
    std::string tipKey;
    bool tipAskedSkills = false;  // "showSkill" was already asked for by the tooltip
};

}  // namespace qz
