#pragma once
// Readers of the skills document shared by the skills window, learning, the
// hotbar, the auto-combat window and the skill tooltip, and the element
// geometry helpers of the combat windows.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Rml {
class Element;
}

namespace qz {

// One level button of a skill family.
struct SkillLevelSlot {
    std::int64_t skillId = 0;
    int level = 0;
    bool learned = false;
};

// What the tooltip learns about a pet skill from a pet record.
struct PetSkillMetaInfo {
    std::string name;
    int level = 0;
    std::string desc;
    int levelCount = 0;
    int nextLevel = 0;
    std::string nextDesc;
};

// One requirement line of a family's next level.
struct SkillRequirement {
    std::string text;
    bool met = false;
};


bool isSkillLearned(const nlohmann::json& family);
// The family's "levelTrack" when it is an array, else a shared empty array.
const nlohmann::json& skillLevelTrack(const nlohmann::json& family);
std::vector<SkillLevelSlot> skillLevelSlots(const nlohmann::json& family);
// The skill id of the last learned level; 0 when none is learned.
std::int64_t learnedSkillId(const nlohmann::json& family);
// The per-level record with the lowest level, else the family itself.
const nlohmann::json& lowestSkillLevel(const nlohmann::json& family);
// 1 to 12 for the listed celestial codes, 0 for any other.
int skillCodeRank(const std::string& code);
std::string skillKindName(int kind);
std::string skillTypeName(int type);
std::string mpCostText(double cost);
void readPetSkillMeta(const nlohmann::json& pet, std::int64_t skillId, PetSkillMetaInfo& info);
std::vector<std::string> splitTextLines(const std::string& text);
std::string textToRmlLines(const std::string& text);
// The value rounded to the nearest integer (halves away from zero) as text.
std::string roundedText(double value);

// Window pixels. `elementCentre` samples a grid of 2 pixels over width x height.
bool pointInElement(Rml::Element* element, float x, float y);
bool elementCentre(Rml::Element* element, float width, float height, float& cx, float& cy);

// The display order of the families of the current tab.
bool compareSkillFamilies(const nlohmann::json& a, const nlohmann::json& b, int tab);
// The short text of the skill experience: "2,5 mi", "1.234".
std::string compactNumberText(double value);

}  // namespace qz
