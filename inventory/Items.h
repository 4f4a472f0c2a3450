#pragma once
// Items are JSON objects read by key with defaults; every window that holds
// items (bag, bank, temporary bag, trade, rewards, equipment) reads them with
// these rules. None of them fails: a missing or malformed key gives its
// default, and a value that is not an object reads as an item of defaults.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// First of "stackNum", "count", "num" whose value is above 0 (numbers,
// numeric strings, true as 1); 1 when none is.
std::int64_t itemStackCount(const nlohmann::json& item);
// First of "color", "colorCode", "quality", "q", "qualityType" whose integer
// value is above 0; 0 when none is.
int itemQuality(const nlohmann::json& item);
// Border colour of a quality 1..6; "" for any other value.
const char* itemQualityBorder(int quality);
// Name colour of a quality 1..6; "#ffffff" for any other value.
const char* itemQualityNameColor(int quality);
// Colour name of a quality 1..6 ("verde"...); "" for any other value.
const char* itemQualityColorName(int quality);

// "auraGrade" clamped to 0..10 (negative or unreadable: 0).
int auraGradeOf(const nlohmann::json& item);
// The grade's colour and roman numeral; the grade is clamped to 0..10.
const char* auraGradeColor(int grade);
const char* auraGradeRoman(int grade);
// The aura badge markup of a grade above 0; "" otherwise.
std::string auraBadgeRml(int grade);

// "templateType" as text is "18".
bool isEquipmentItem(const nlohmann::json& item);
bool isPetEquipmentItem(const nlohmann::json& item);
bool isWearableItem(const nlohmann::json& item);
bool isUsableItem(const nlohmann::json& item);
// 0 none, 1 equipment, 2 equipment of type 1100, 3 consumable, 4 gem,
// 5 package, 6 pet or mount, 7 use type 501/502.
int itemUseCategory(const nlohmann::json& item);
bool isHotbarItem(const nlohmann::json& item);
bool isTransferScroll(const nlohmann::json& item);
// An HP or MP potion, or an item whose name speaks of pets.
bool isPetUsableItem(const nlohmann::json& item);
// The golden tiger pet, recognised by template, icon, resource code or name;
// `creature` is the pet's creature record (null when unknown), read where
// the pet itself lacks a key.
bool isGoldenTigerPet(const nlohmann::json& pet, const nlohmann::json& creature);

// The integer part of "slotId" (0 when absent).
int itemSlotId(const nlohmann::json& item);

// "name", else "itemName", else "Item " and the template id.
std::string itemDisplayName(const nlohmann::json& item);

// ---- small text and JSON helpers of the bag ----
// The text without spaces, tabs, carriage returns and line feeds at both ends.
std::string trimWhitespace(std::string text);
// The member's truth: false for a non-object, an absent key or null;
// booleans as they are; numbers when not 0 (NaN counts as not 0); strings
// when not empty; objects, arrays and binary values true.
bool jsonMemberTruthy(const nlohmann::json& value, const char* key);

// bag group: the bank's local deposit of a bag item (the bank slot it went
// to, 0 when nothing moved).


}  // namespace qz
