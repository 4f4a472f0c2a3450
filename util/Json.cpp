#include "util/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "util/Format.h"
#include "util/Utf8.h"

namespace qz {
namespace {

using json = nlohmann::json;

// A number as read: integers stay exact, decimals are finite.
struct Number {
    bool found = false;
    bool integral = false;
    std::int64_t whole = 0;
    double real = 0.0;
};

Number integral(std::int64_t v) { return {true, true, v, static_cast<double>(v)}; }

Number real(double v) {
    if (!std::isfinite(v)) return {};
    return {true, false, 0, v};
}

Number fromText(const std::string& s, JsonNumberRules rules) {
    if (rules.text == JsonText::Ignore) return {};
    if (s.empty() && rules.emptyTextIsDefault) return {};
    switch (rules.text) {
    case JsonText::Decimal: return real(std::strtod(s.c_str(), nullptr));
    case JsonText::DecimalOrDefault: {
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        return end == s.c_str() ? Number{} : real(v);
    }
    case JsonText::Integer: return integral(std::strtoll(s.c_str(), nullptr, 10));
    case JsonText::IntegerOrHex: {
        const char* start = s.c_str();
        int base = 10;
        if (s.rfind("0x", 0) == 0 || s.rfind("0X", 0) == 0) {
            start += 2;
            base = 16;
        } else if (s.rfind('#', 0) == 0) {
            start += 1;
            base = 16;
        }
        char* end = nullptr;
        const long long v = std::strtoll(start, &end, base);
        if (end == start) return {};
        return integral(v);
    }
    case JsonText::Ignore: break;
    }
    return {};
}

Number readNumber(const json& v, JsonNumberRules rules) {
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        Number n = integral(static_cast<std::int64_t>(std::min(u, kMax)));
        n.real = static_cast<double>(u);
        return n;
    }
    if (v.is_number_integer()) return integral(v.get<std::int64_t>());
    if (v.is_number_float()) return real(v.get<double>());
    if (v.is_boolean()) return rules.booleans ? integral(v.get<bool>() ? 1 : 0) : Number{};
    if (v.is_string()) return fromText(v.get_ref<const std::string&>(), rules);
    return {};
}

std::int64_t toInt64(const Number& n) {
    if (n.integral) return n.whole;
    // 2^63 is exact as a double; everything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (n.real >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (n.real < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(n.real);
}

// The member read by `read`, or the fallback when there is no such member.
template <typename T, typename Read>
T readMember(const json& obj, std::string_view key, T fallback, Read read) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(key);
    return it == obj.end() ? fallback : read(*it);
}

// Whether any byte of `word` is a quote or a bracket: '[' and ']' are '{'
// and '}' with one bit cleared, so two comparisons cover the four brackets.
bool holdsQuoteOrBracket(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    const auto hasByte = [](std::uint64_t v, std::uint8_t b) {
        const std::uint64_t x = v ^ (kOnes * b);
        return ((x - kOnes) & ~x & kHigh) != 0;
    };
    const std::uint64_t folded = word | (kOnes * 0x20u);
    return hasByte(word, '"') || hasByte(folded, '{') || hasByte(folded, '}');
}

// The deepest nesting in `text`, counting brackets outside strings; stops
// counting once past `limit`. Linear, and needs no stack of its own. It
// names the reason a text was refused, and still skips ahead over long
// ones: eight bytes at a time between strings while none is a quote or a
// bracket, and to the closing quote inside one.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (!holdsQuoteOrBracket(word)) {
                p += 8;
                continue;
            }
        }
        const char c = *p++;
        if (c == '"') {
            // The string ends at the first quote after an even run of
            // backslashes (each pair is one escaped backslash).
            for (;;) {
                const void* found = std::memchr(p, '"', static_cast<std::size_t>(end - p));
                if (!found) return deepest;
                const char* quote = static_cast<const char*>(found);
                std::size_t backslashes = 0;
                for (const char* b = quote; b > p && b[-1] == '\\'; --b) ++backslashes;
                p = quote + 1;
                if (backslashes % 2 == 0) break;
            }
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        }
    }
    return deepest;
}

const json& nullValue() {
    static const json kNull;
    return kNull;
}

// Builds the document from JSON text in one pass, with the nesting limit
// checked as each container opens. It accepts exactly the text the
// library's own parser accepts (a leading byte-order mark, strict UTF-8 in
// strings, no comments, nothing but white space after the value up to the
// end or a NUL byte, no number that overflows a double) and builds the same
// values: integers without a fraction or exponent stay unsigned, or signed
// when negative, while they fit; duplicate members keep the last value. It
// reads a run of plain string bytes at a time instead of one character
// after another, which is most of the work in a large poll reply.
class JsonReader {
public:
    JsonReader(std::string_view text, int limit) : p_(text.data()), end_(p_ + text.size()), limit_(limit) {}

    bool read(json& root) {
        if (p_ != end_ && byte(0) == 0xEF) {
            if (end_ - p_ < 3 || byte(1) != 0xBB || byte(2) != 0xBF) return false;
            p_ += 3;
        }
        std::vector<json*> open;
        json* slot = &root;
        for (;;) {
            skipSpace();
            if (p_ == end_) return false;
            const char c = *p_;
            if (c == '{' || c == '[') {
                if (static_cast<int>(open.size()) >= limit_) return false;
                ++p_;
                *slot = c == '{' ? json(json::value_t::object) : json(json::value_t::array);
                open.push_back(slot);
                skipSpace();
                if (p_ != end_ && *p_ == (c == '{' ? '}' : ']')) {
                    ++p_;
                    open.pop_back();
                } else {
                    slot = c == '{' ? member(*open.back()) : element(*open.back());
                    if (!slot) return false;
                    continue;
                }
            } else if (!scalar(*slot)) {
                return false;
            }
            // A value is complete: the next one goes after a comma, or the
            // containers it closes end.
            for (;;) {
                skipSpace();
                // A NUL byte ends the text, as for the library's parser.
                if (open.empty()) return p_ == end_ || *p_ == '\0';
                if (p_ == end_) return false;
                json& top = *open.back();
                const char d = *p_++;
                if (d == ',') {
                    slot = top.is_object() ? member(top) : element(top);
                    if (!slot) return false;
                    break;
                }
                if (d != (top.is_object() ? '}' : ']')) return false;
                open.pop_back();
            }
        }
    }

private:
    unsigned char byte(std::ptrdiff_t at) const { return static_cast<unsigned char>(p_[at]); }

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    static json* element(json& array) { return &array.get_ref<json::array_t&>().emplace_back(); }

    // The key of the next member and its colon; where its value goes.
    json* member(json& object) {
        skipSpace();
        if (p_ == end_ || *p_ != '"') return nullptr;
        std::string key;
        if (!string(key)) return nullptr;
        skipSpace();
        if (p_ == end_ || *p_ != ':') return nullptr;
        ++p_;
        // A member named twice keeps the later value, which is written over
        // the earlier one. Members often come in the order of their names
        // (written from a sorted map, as this program dumps its own):
        // the tree's end is tried first, one comparison of names, and only a
        // name out of order is looked for from the root.
        json::object_t& members = object.get_ref<json::object_t&>();
        return &members.emplace_hint(members.end(), std::move(key), nullptr)->second;
    }

    bool scalar(json& out) {
        switch (*p_) {
        case '"': {
            std::string text;
            if (!string(text)) return false;
            out = std::move(text);
            return true;
        }
        case 't': return literal("true", 4) && (out = true, true);
        case 'f': return literal("false", 5) && (out = false, true);
        case 'n': return literal("null", 4) && (out = nullptr, true);
        default: return number(out);
        }
    }

    bool literal(const char* word, std::ptrdiff_t size) {
        if (end_ - p_ < size || std::memcmp(p_, word, static_cast<std::size_t>(size)) != 0) return false;
        p_ += size;
        return true;
    }

    bool digit() const { return p_ != end_ && *p_ >= '0' && *p_ <= '9'; }

    bool number(json& out) {
        const char* const start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (!digit()) return false;
        if (*p_++ != '0')
            while (digit()) ++p_;
        bool integer = true;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (!digit()) return false;
            while (digit()) ++p_;
            integer = false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digit()) return false;
            while (digit()) ++p_;
            integer = false;
        }
        // The C library converts, as for the library's parser: the text is
        // copied with the decimal point of the current locale.
        std::string digits(start, p_);
        if (!integer) {
            const char point = decimalPoint();
            for (char& ch : digits)
                if (ch == '.') ch = point;
        }
        char* stop = nullptr;
        if (integer) {
            errno = 0;
            if (negative) {
                const long long v = std::strtoll(digits.c_str(), &stop, 10);
                if (errno == 0) {
                    out = static_cast<std::int64_t>(v);
                    return true;
                }
            } else {
                const unsigned long long v = std::strtoull(digits.c_str(), &stop, 10);
                if (errno == 0) {
                    out = static_cast<std::uint64_t>(v);
                    return true;
                }
            }
        }
        const double v = std::strtod(digits.c_str(), &stop);
        if (!std::isfinite(v)) return false;
        out = v;
        return true;
    }

    char decimalPoint() {
        if (!point_) {
            const std::lconv* conv = std::localeconv();
            point_ = conv->decimal_point == nullptr ? '.' : *conv->decimal_point;
        }
        return point_;
    }

    // A string from its opening quote; `out` gets its text as UTF-8.
    bool string(std::string& out) {
        ++p_;
        for (;;) {
            const char* run = p_;
            while (p_ != end_) {
                const unsigned char b = byte(0);
                if (b == '"' || b == '\\' || b < 0x20 || b >= 0x80) break;
                ++p_;
            }
            out.append(run, static_cast<std::size_t>(p_ - run));
            if (p_ == end_) return false;
            const unsigned char b = byte(0);
            if (b == '"') {
                ++p_;
                return true;
            }
            if (b < 0x20) return false;
            if (b == '\\') {
                if (!escape(out)) return false;
            } else if (!multibyte(out)) {
                return false;
            }
        }
    }

    // One UTF-8 sequence of two to four bytes, well formed: no overlong
    // form, no surrogate, nothing past U+10FFFF.
    bool multibyte(std::string& out) {
        const unsigned char lead = byte(0);
        int tail = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            tail = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            tail = 2;
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            tail = 3;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (end_ - p_ <= tail) return false;
        for (int i = 1; i <= tail; ++i) {
            const unsigned char b = byte(i);
            if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return false;
        }
        out.append(p_, static_cast<std::size_t>(tail + 1));
        p_ += tail + 1;
        return true;
    }

    bool escape(std::string& out) {
        ++p_;
        if (p_ == end_) return false;
        const char c = *p_++;
        switch (c) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default: return false;
        }
        int code = hex4();
        if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate is one half of a pair: the low half follows.
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            const int low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, static_cast<char32_t>(code));
        return true;
    }

    // Four hex digits; -1 when they are not.
    int hex4() {
        if (end_ - p_ < 4) return -1;
        int code = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = *p_++;
            const int v = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
            if (v < 0) return -1;
            code = code * 16 + v;
        }
        return code;
    }

    const char* p_;
    const char* const end_;
    const int limit_;
    char point_ = 0;
};

}  // namespace

json jsonParse(std::string_view text, std::string* error, int maxDepth) {
    json parsed;
    if (JsonReader(text, maxDepth).read(parsed)) return parsed;
    // Refused: the reason is the one a scan of the whole text gives, deep
    // nesting before broken syntax wherever each of them stands.
    if (error)
        *error = nestingDepth(text, maxDepth) > maxDepth
                     ? "aninhamento acima de " + std::to_string(maxDepth) + " niveis"
                     : "JSON invalido";
    return json(json::value_t::discarded);
}

const json* jsonFind(const json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

const json& jsonMember(const json& obj, std::string_view key) {
    const json* v = jsonFind(obj, key);
    return v ? *v : nullValue();
}

json jsonMemberOr(const json& obj, std::string_view key, json fallback) {
    const json* v = jsonFind(obj, key);
    return v && !v->is_null() ? *v : fallback;
}

double jsonAsDouble(const json& value, double fallback, JsonNumberRules rules) {
    const Number n = readNumber(value, rules);
    return n.found ? n.real : fallback;
}

float jsonAsFloat(const json& value, float fallback, JsonNumberRules rules) {
    const Number n = readNumber(value, rules);
    if (!n.found) return fallback;
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(n.real, -kMax, kMax));
}

float jsonAsFloat(const json& value) { return jsonAsFloat(value, 0.0f, kJsonDecimalText); }

std::int64_t jsonAsInt64(const json& value, std::int64_t fallback, JsonNumberRules rules) {
    const Number n = readNumber(value, rules);
    return n.found ? toInt64(n) : fallback;
}

int jsonAsInt(const json& value, int fallback, JsonNumberRules rules) {
    const Number n = readNumber(value, rules);
    if (!n.found) return fallback;
    const std::int64_t v = toInt64(n);
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

std::int64_t jsonAsId(const json& value) { return jsonAsInt64(value, 0, kJsonIntegerText); }

bool jsonAsBool(const json& value, bool fallback, JsonTruth truth) {
    if (value.is_boolean()) return value.get<bool>();
    if (truth == JsonTruth::Strict) return fallback;
    if (value.is_number()) return value.get<double>() != 0.0;
    if (truth == JsonTruth::Numeric) return fallback;
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        return !(s.empty() || s == "0" || s == "false");
    }
    return fallback;
}

std::string jsonAsString(const json& value, const std::string& fallback) {
    return value.is_string() ? value.get<std::string>() : fallback;
}

std::string jsonAsIntegerText(const json& value) {
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (!value.is_number_float()) return {};
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return {};
    return std::to_string(static_cast<std::int64_t>(d));
}

double jsonDouble(const json& obj, std::string_view key, double fallback, JsonNumberRules rules) {
    return readMember(obj, key, fallback, [&](const json& v) { return jsonAsDouble(v, fallback, rules); });
}

float jsonFloat(const json& obj, std::string_view key, float fallback, JsonNumberRules rules) {
    return readMember(obj, key, fallback, [&](const json& v) { return jsonAsFloat(v, fallback, rules); });
}

std::int64_t jsonInt64(const json& obj, std::string_view key, std::int64_t fallback, JsonNumberRules rules) {
    return readMember(obj, key, fallback, [&](const json& v) { return jsonAsInt64(v, fallback, rules); });
}

std::int64_t jsonId(const json& obj, std::string_view key) { return jsonInt64(obj, key, 0, kJsonIntegerText); }

int jsonInt(const json& obj, std::string_view key, int fallback, JsonNumberRules rules) {
    return readMember(obj, key, fallback, [&](const json& v) { return jsonAsInt(v, fallback, rules); });
}

bool jsonBool(const json& obj, std::string_view key, bool fallback, JsonTruth truth) {
    return readMember(obj, key, fallback, [&](const json& v) { return jsonAsBool(v, fallback, truth); });
}

std::string jsonString(const json& obj, std::string_view key, const std::string& fallback) {
    const json* v = jsonFind(obj, key);
    return v ? jsonAsString(*v, fallback) : fallback;
}

float jsonFirstNum(const json& obj, std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys)
        if (const json* v = jsonFind(obj, key)) return jsonAsFloat(*v);
    return -1.0f;
}

std::string jsonResCode(const json& obj, std::string_view key) {
    const json* v = jsonFind(obj, key);
    if (!v || !v->is_string()) return {};
    const std::string& s = v->get_ref<const std::string&>();
    return s.compare(0, 7, "2070380") == 0 ? s : std::string();
}

std::int64_t jsonInt64Field(const json& obj, std::string_view key) { return jsonInt64(obj, key, 0, kJsonIntegerText); }

std::string jsonGroupedText(const json& obj, std::string_view key) {
    static const std::string kDash = "\xE2\x80\x94";  // em dash
    const json* v = jsonFind(obj, key);
    if (!v) return kDash;
    if (v->is_string()) return v->get<std::string>();
    const Number n = readNumber(*v, kJsonNumbersOnly);
    if (!n.found || v->is_boolean()) return kDash;
    return groupedDigits(toInt64(n));
}

float jsonFloatClamped(const json& obj, std::string_view key, float fallback, float minimum, float maximum) {
    const json* v = jsonFind(obj, key);
    if (!v || !v->is_number()) return fallback;
    const float f = jsonAsFloat(*v, fallback);
    if (f > maximum) return maximum;
    if (f < minimum) return minimum;
    return f;
}

bool jsonFlag(const json& obj, std::string_view key) { return jsonBool(obj, key, false, JsonTruth::Loose); }

bool jsonHas(const json& value, std::string_view key) {
    const json* member = jsonFind(value, key);
    return member && !member->is_null();
}

std::string jsonText(const json& obj, std::string_view key) {
    const json* member = jsonFind(obj, key);
    if (!member) return {};
    if (member->is_string()) return member->get<std::string>();
    if (member->is_number()) return std::to_string(jsonAsInt64(*member));
    return {};
}

const json& eventFirstArg(const json& args) {
    static const json empty = json::object();
    if (args.is_array() && !args.empty() && args.front().is_object()) return args.front();
    return empty;
}

std::string jsonFirstString(const json& obj, std::initializer_list<std::string_view> keys) {
    if (!obj.is_object()) return {};
    for (std::string_view key : keys) {
        const json* member = jsonFind(obj, key);
        if (member && member->is_string() && !member->get_ref<const std::string&>().empty())
            return member->get<std::string>();
    }
    return {};
}

json jsonAsObject(const json& value) {
    if (value.is_object()) return value;
    if (!value.is_string()) return json::object();
    json parsed = jsonParse(value.get_ref<const std::string&>());
    return parsed.is_object() ? parsed : json::object();
}

json jsonToObject(const json& value) { return jsonAsObject(value); }

const json& jsonObjectView(const json& value, json& held) {
    if (value.is_object()) return value;
    held = jsonAsObject(value);
    return held;
}

json jsonArrayOrEmpty(const json& value) { return value.is_array() ? value : json::array(); }

const json& jsonObjectAt(const json& value, std::string_view key) {
    static const json kEmpty = json::object();
    const json* member = jsonFind(value, key);
    return member && member->is_object() ? *member : kEmpty;
}

json jsonListAt(const json& value, std::string_view key) {
    const json* member = jsonFind(value, key);
    if (!member) return json::array();
    if (member->is_array()) return *member;
    json list = json::array();
    if (member->is_object())
        for (const json& v : *member) list.push_back(v);
    return list;
}

bool jsonTruthy(const json& obj, std::string_view key) {
    const json* member = jsonFind(obj, key);
    if (member && member->is_string()) {
        const std::string& s = member->get_ref<const std::string&>();
        return s == "1" || s == "true";
    }
    return jsonIsTrue(obj, key);
}

bool jsonHasValue(const json& obj, std::string_view key) {
    const json* member = jsonFind(obj, key);
    if (!member || member->is_null()) return false;
    if (member->is_string()) return !member->get_ref<const std::string&>().empty();
    return jsonAsBool(*member, true, JsonTruth::Numeric);
}

}  // namespace qz
