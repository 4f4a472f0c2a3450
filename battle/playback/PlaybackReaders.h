#pragma once
// Small readers and helpers the round playback and the skill effects share.
// None of them throws: a missing key or a wrong type gives a neutral value.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// A number member of a step: `fallback` when `obj` is no object or lacks the
// key; numbers as they are, booleans 0 or 1, a non-empty string's decimal
// value; anything else `fallback`.
double battleNum(const nlohmann::json& obj, std::string_view key, double fallback);
// The same conversion for one value.
double jsonNumber(const nlohmann::json& value, double fallback);

// Facing 0..7 of a screen vector (y down): 0 down, 2 right, 4 up, 6 left.
int facingFromVector(float dx, float dy);

// Appends one div of class "fx <cls>" centred on x (160 dp wide boxes).
void appendBattleFxText(std::string& markup, const std::string& cls, float x, float y, float fontSize,
                        float opacity, const std::string& text);

// Per-skill effect words and target lists of a step.
std::string stepTigreFx(const nlohmann::json& obj);
std::string stepCoelhaFx(const nlohmann::json& obj);
std::string stepJadeFx(const nlohmann::json& obj);
std::string stepRelutanteFx(const nlohmann::json& obj);
std::vector<int> stepJadeTargets(const nlohmann::json& obj);
// ids: the step's caster and target positions.
std::vector<int> stepRelutanteTargets(std::pair<int, int> ids, const nlohmann::json& obj);
// A number truncated to int, a string's leading integer (0 when none); -1 otherwise.
int stepInt(const nlohmann::json& obj, std::string_view key);

}  // namespace qz
