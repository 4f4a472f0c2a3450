#pragma once
// The one way the program reads members of JSON it did not write itself
// (server replies, pushes, files on disk). Every reader is total: a missing
// member, a value of the wrong type or a value out of range gives the
// caller's default or a clamped value, never an exception or an undefined
// conversion.
//
// Numbers: integer JSON numbers are read exactly; a conversion to an integer
// truncates toward zero and saturates at the target type's range; a value
// that is not finite (a huge literal parses to infinity) gives the default.
// A float read saturates at the largest finite float.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qz {

// The deepest nesting of arrays and objects accepted from outside. Copying or
// walking a value is recursive, so a deeper document could exhaust a
// thread's stack; nothing the service or a saved file legitimately holds
// comes near this.
inline constexpr int kJsonMaxDepth = 256;

// Parses JSON text that came from outside the program (a reply, a push, a
// file). Never throws: text that is not JSON, or that nests deeper than
// `maxDepth`, gives a discarded value (`is_discarded()`), and `error` (when
// given) says why in a few words fit for a log line; the caller names the
// source in that line.
nlohmann::json jsonParse(std::string_view text, std::string* error = nullptr, int maxDepth = kJsonMaxDepth);

// What a number read makes of a string member.
enum class JsonText : std::uint8_t {
    Ignore,        // a string is not a number: the default
    Decimal,       // the leading decimal number as strtod reads it ("12.5x" -> 12.5); none -> 0
    DecimalOrDefault,  // as Decimal, but a string strtod reads nothing of ("", "abc") gives the default
    Integer,       // the leading base-10 integer as strtoll reads it ("12.9" -> 12, "1e3" -> 1); none -> 0
    IntegerOrHex,  // as Integer, but a "0x", "0X" or "#" prefix reads base 16; no digits -> the default
};

struct JsonNumberRules {
    JsonText text = JsonText::Ignore;
    bool emptyTextIsDefault = false;  // "" gives the default instead of 0
    bool booleans = false;            // true -> 1, false -> 0 instead of the default
};

// Only JSON numbers count.
inline constexpr JsonNumberRules kJsonNumbersOnly{};
// Numbers, and strings holding a decimal number.
inline constexpr JsonNumberRules kJsonDecimalText{JsonText::Decimal, false, false};
// Numbers, and strings holding a base-10 integer (ids sent as text keep every digit).
inline constexpr JsonNumberRules kJsonIntegerText{JsonText::Integer, false, false};
// Numbers, colour-like strings ("0xFF00FF", "#ff00ff", "255"), nothing else.
inline constexpr JsonNumberRules kJsonIntegerOrHexText{JsonText::IntegerOrHex, false, false};
// Numbers, decimal strings (the empty string is the default) and booleans.
inline constexpr JsonNumberRules kJsonLoose{JsonText::Decimal, true, true};

// How a bool read treats values that are not JSON booleans.
enum class JsonTruth : std::uint8_t {
    Strict,  // only true and false; anything else the default
    Loose,   // numbers: non-zero; strings: all but "", "0" and "false"; anything else the default
    Numeric, // numbers: non-zero (NaN counts as set); strings and anything else the default
};

// The member `key` of `obj`; null when `obj` is not an object or has no such member.
const nlohmann::json* jsonFind(const nlohmann::json& obj, std::string_view key);
// The member `key` of `obj`, or a static null value (never a temporary).
const nlohmann::json& jsonMember(const nlohmann::json& obj, std::string_view key);
// A copy of the member `key` of `obj`, or `fallback` when it is missing or null.
nlohmann::json jsonMemberOr(const nlohmann::json& obj, std::string_view key, nlohmann::json fallback);

// Readers of one value.
double jsonAsDouble(const nlohmann::json& value, double fallback = 0.0, JsonNumberRules rules = {});
float jsonAsFloat(const nlohmann::json& value, float fallback, JsonNumberRules rules = {});
// A positional argument: a number as float, a string's leading decimal number
// (" 7.5x" -> 7.5, none -> 0), anything else 0.
float jsonAsFloat(const nlohmann::json& value);
std::int64_t jsonAsInt64(const nlohmann::json& value, std::int64_t fallback = 0, JsonNumberRules rules = {});
int jsonAsInt(const nlohmann::json& value, int fallback = 0, JsonNumberRules rules = {});
// An id: a JSON number or base-10 text, read exactly; 0 for anything else.
std::int64_t jsonAsId(const nlohmann::json& value);
bool jsonAsBool(const nlohmann::json& value, bool fallback = false, JsonTruth truth = JsonTruth::Strict);
std::string jsonAsString(const nlohmann::json& value, const std::string& fallback = {});
// A number as the decimal text of its integer value: JSON integers exactly
// (unsigned ones above the signed range too), a finite decimal number below
// 9.2e18 in size truncated toward zero; anything else "".
std::string jsonAsIntegerText(const nlohmann::json& value);

// Readers of the member `key` of `obj` (the default when it is missing or
// `obj` is not an object).
double jsonDouble(const nlohmann::json& obj, std::string_view key, double fallback = 0.0, JsonNumberRules rules = {});
float jsonFloat(const nlohmann::json& obj, std::string_view key, float fallback = 0.0f, JsonNumberRules rules = {});
// The member read leniently, as item and inventory keys are: numbers as
// they are, booleans 0 or 1, a non-empty string's leading decimal number
// (0 when it has none); anything else, or a missing key, the default.
inline double jsonNumberOr(const nlohmann::json& obj, std::string_view key, double fallback) {
    return jsonDouble(obj, key, fallback, kJsonLoose);
}
std::int64_t jsonInt64(const nlohmann::json& obj, std::string_view key, std::int64_t fallback = 0,
                       JsonNumberRules rules = {});
std::int64_t jsonId(const nlohmann::json& obj, std::string_view key);
int jsonInt(const nlohmann::json& obj, std::string_view key, int fallback = 0, JsonNumberRules rules = {});
bool jsonBool(const nlohmann::json& obj, std::string_view key, bool fallback = false,
              JsonTruth truth = JsonTruth::Strict);
// Only JSON strings; anything else the default.
std::string jsonString(const nlohmann::json& obj, std::string_view key, const std::string& fallback = {});
// The string member, or "" for anything else (numbers are not turned into text).
inline std::string jsonStringOrEmpty(const nlohmann::json& obj, std::string_view key) { return jsonString(obj, key); }

// ---- readers with a rule of their own ----
// The same member read by two of these can give different results on
// purpose: each keeps the conversion its callers rely on.

// The first of `keys` that `obj` holds, read as jsonAsFloat(value) reads it
// (so a present key that is not a number gives 0); -1 when `obj` is not an
// object, the list is empty or no key is present.
float jsonFirstNum(const nlohmann::json& obj, std::initializer_list<std::string_view> keys);
// A flyer resource code: the string member when it begins with "2070380";
// empty otherwise (absent, not a string, shorter, other text).
std::string jsonResCode(const nlohmann::json& obj, std::string_view key);
// An integer: a string's leading base-10 integer ("42abc" -> 42, none -> 0),
// a number truncated toward zero; absent or any other type 0.
std::int64_t jsonInt64Field(const nlohmann::json& obj, std::string_view key);
// A figure to show: a string as it stands; a number truncated toward zero
// and grouped by threes with "." ("-1.234.567"); anything else an em dash.
std::string jsonGroupedText(const nlohmann::json& obj, std::string_view key);
// A number held to [minimum, maximum]; absent or not a number: `fallback`,
// unclamped. Strings are not read.
float jsonFloatClamped(const nlohmann::json& obj, std::string_view key, float fallback, float minimum,
                       float maximum);
// A flag: booleans as they are, numbers when not 0, strings except "", "0" and
// "false"; absent or any other type false.
bool jsonFlag(const nlohmann::json& obj, std::string_view key);
// A game-data number: numbers as they are, booleans 0 or 1, a non-empty
// string's leading decimal number; absent, "" or any other type `fallback`.
inline double jsonNumOr(const nlohmann::json& obj, std::string_view key, double fallback) {
    return jsonDouble(obj, key, fallback, kJsonLoose);
}
// The same rule for one value: numbers, booleans 0 or 1, a non-empty string's
// leading decimal number ("12abc" -> 12, "abc" -> 0); anything else `fallback`.
inline double jsonAsNumber(const nlohmann::json& value, double fallback) {
    return jsonAsDouble(value, fallback, kJsonLoose);
}
// `value` is an object holding `key` with a value other than null.
bool jsonHas(const nlohmann::json& value, std::string_view key);
// A member as text: a string unchanged, a number as the decimal text of its
// integer value (truncated, saturating), anything else or absent "".
std::string jsonText(const nlohmann::json& obj, std::string_view key);

// The single object a push carries: the first element of `args` when that is
// a non-empty array whose first element is an object; otherwise one shared
// empty object.
const nlohmann::json& eventFirstArg(const nlohmann::json& args);
// The first of `keys` whose member is a non-empty JSON string; "" when there
// is none or `obj` is not an object.
std::string jsonFirstString(const nlohmann::json& obj, std::initializer_list<std::string_view> keys);

// ---- shapes and flags the panels read their payloads with ----

// A copy of `value` when it is an object; when it is a string whose whole
// text parses to an object, that object; an empty object otherwise.
nlohmann::json jsonAsObject(const nlohmann::json& value);
nlohmann::json jsonToObject(const nlohmann::json& value);
// The object jsonAsObject gives, read where it lies: `value` itself when it
// is an object, else what jsonAsObject makes of it, kept in `held` (which
// must outlive the answer).
const nlohmann::json& jsonObjectView(const nlohmann::json& value, nlohmann::json& held);
// A copy of `value` when it is an array, else an empty array (a string
// holding an array's text is not read).
nlohmann::json jsonArrayOrEmpty(const nlohmann::json& value);
// The member when it is an object, else one shared empty object.
const nlohmann::json& jsonObjectAt(const nlohmann::json& value, std::string_view key);
// A new array: the member when it is an array, an object member's values in
// key order, otherwise empty.
nlohmann::json jsonListAt(const nlohmann::json& value, std::string_view key);

// A flag that only booleans and numbers can set: true, or a number other than
// 0 (NaN counts as set); strings, null, arrays, objects and a missing key are
// not set. Three names for the one rule, as the panels call it.
inline bool jsonIsTrue(const nlohmann::json& obj, std::string_view key) {
    return jsonBool(obj, key, false, JsonTruth::Numeric);
}
inline bool jsonKeyIsSet(const nlohmann::json& obj, std::string_view key) { return jsonIsTrue(obj, key); }
inline bool jsonIsSet(const nlohmann::json& obj, std::string_view key) { return jsonIsTrue(obj, key); }
// As jsonIsTrue, and also the exact strings "1" and "true" (no other text).
bool jsonTruthy(const nlohmann::json& obj, std::string_view key);
// Only the boolean true.
inline bool jsonBoolStrict(const nlohmann::json& obj, std::string_view key) { return jsonBool(obj, key, false); }
// A flag with a default: booleans, numbers other than 0, strings other than
// "", "0" and "false"; null, arrays, objects and a missing key the fallback.
inline bool jsonFlagOr(const nlohmann::json& obj, std::string_view key, bool fallback) {
    return jsonBool(obj, key, fallback, JsonTruth::Loose);
}
// jsonNumOr of the key with default 0 is not 0 (so true, and text such as
// "2"), or the member is a NaN.
inline bool jsonNumFlag(const nlohmann::json& obj, std::string_view key) {
    return jsonNumOr(obj, key, 0.0) != 0.0 || jsonIsTrue(obj, key);
}
// The member holds something: not null, false, a number equal to 0 or "".
// Arrays and objects, empty ones too, count.
bool jsonHasValue(const nlohmann::json& obj, std::string_view key);

// A number, or a string's leading decimal number; a string without one,
// booleans and every other type the fallback.
inline double jsonNumberLoose(const nlohmann::json& obj, std::string_view key, double fallback) {
    return jsonDouble(obj, key, fallback, {JsonText::DecimalOrDefault, false, false});
}
// jsonNumOr truncated toward zero to an int (saturating).
inline int jsonIntField(const nlohmann::json& obj, std::string_view key, int fallback) {
    return jsonInt(obj, key, fallback, kJsonLoose);
}
// One value as a 64-bit integer: numbers truncated, a string's leading
// base-10 integer, anything else 0.
inline std::int64_t jsonInt64(const nlohmann::json& value) { return jsonAsInt64(value, 0, kJsonIntegerText); }

// A few panels read a member by a rule of their own under a name that means
// something else elsewhere (a `jsonFlag` that ignores strings, a
// `jsonNumField` that ignores booleans): they keep it file-local under its
// own name; jsonFlag above stays the flag that counts strings.

}  // namespace qz
