/*
 * Formats numbers for the player, reads numeric members of JSON records and builds RML strings for
 * the window. Doubles are brought into range before they are converted to integers, so odd input
 * still gives printable text. Reading comes in two forms: one throws on an unreadable string, the
 * other wraps it and falls back. The markup builders compute positions in dp and return plain
 * strings; they hold no state and touch no document. Chips travel as "class|text" from addChip to
 * santChipRowRml.
 */
#include "quests/sant/SantText.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"

namespace qz {

namespace {

// Whole numbers beyond this are not worth showing exactly and would overflow
// the integer conversions; the window only ever shows game amounts.
constexpr double kSantLargestWhole = 9.0e18;

std::int64_t santRoundAway(double value) {
    // Infinities become plus or minus 9.0e18 and NaN becomes 0, since llround has no defined
    // result for them. Finite values are clamped for the same reason; 2.5 rounds to 3.
    if (!std::isfinite(value)) return std::isnan(value) ? 0 : (value < 0 ? -static_cast<std::int64_t>(kSantLargestWhole)
                                                                         : static_cast<std::int64_t>(kSantLargestWhole));
    value = std::clamp(value, -kSantLargestWhole, kSantLargestWhole);
    return static_cast<std::int64_t>(std::llround(value));
}

// The visible length of a chip's text: tags are skipped, UTF-8 continuation
// bytes are not counted.
int santVisibleLength(const std::string& text) {
    int n = 0;
    bool inTag = false;
    for (unsigned char c : text) {
        if (inTag) {
            if (c == '>') inTag = false;
            continue;
        }
        if (c == '<') {
            inTag = true;
            continue;
        }
        // Counts the first byte of each character: "<b>ção</b>" has five bytes of text but gives
        // 3. An entity such as "&amp;" counts as five.
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

}  // namespace

std::string formatMinSec(double seconds) {
    // Rounding up keeps "00:00" for when the time is really over: 0.2 s left still shows "00:01",
    // and 873 s shows "14:33".
    double whole = std::ceil(seconds);
    if (!(whole > 0)) whole = 0;  // negatives and not-a-number
    whole = std::min(whole, kSantLargestWhole);
    const auto total = static_cast<long long>(whole);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", total / 60, total % 60);
    return buf;
}

std::string formatGrouped(double value) {
    // The digits are grouped without a sign, which is then taken from the original value: -1500
    // gives "-1.500".
    const std::int64_t magnitude = santRoundAway(std::fabs(value));
    std::string digits = groupedDigits(magnitude);
    return value < 0 ? "-" + digits : digits;
}

double jsonNumField(const nlohmann::json& value, const char* key, double fallback) {
    const nlohmann::json* member = jsonFind(value, key);
    if (!member) return fallback;
    if (member->is_number()) return jsonAsDouble(*member);
    if (!member->is_string()) return fallback;
    const std::string& text = jsonAsString(*member);
    try {
        // stod stops at the first character that does not fit, so "12abc" reads as 12 while "abc"
        // throws.
        return std::stod(text);
    } catch (const std::out_of_range&) {
        throw std::out_of_range(std::string("Santidade: \"") + key + "\" fora do alcance de um número");
    } catch (const std::exception&) {
        throw std::invalid_argument(std::string("Santidade: \"") + key + "\" não é um número");
    }
}

// For callers that must not be interrupted by an exception. An unreadable member is logged at each
// read, not just the first.
double santNumber(const nlohmann::json& value, const char* key, double fallback) {
    try {
        return jsonNumField(value, key, fallback);
    } catch (const std::exception& e) {
        SDL_Log("SANTIDADE: %s; usado %g", e.what(), fallback);
        return fallback;
    }
}

int santTruncInt(double value) {
    if (std::isnan(value)) return 0;
    // The cast is undefined outside the int range, so the clamp comes first; infinities end at the
    // limits, and -2.9 gives -2.
    value = std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                       static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(value);
}

void addChip(std::vector<std::string>& chips, const std::string& text, const std::string& cls) {
    // The row builder splits at the first bar, so the text may contain "|" but the class may not.
    chips.push_back(cls + "|" + text);
}

std::string santChipRowRml(const std::vector<std::string>& chips) {
    struct SantChip {
        std::string cls, text;
        double width;
    };
    std::vector<SantChip> parts;
    double need = 0;
    for (const std::string& chip : chips) {
        const std::size_t bar = chip.find('|');
        SantChip c;
        c.cls = bar == std::string::npos ? std::string() : chip.substr(0, bar);
        c.text = bar == std::string::npos ? chip : chip.substr(bar + 1);
        // The width is an estimate from the character count, not a measurement: eight characters
        // need 6.7 * 8 + 22 = 75.6 dp, and an image adds 22.
        c.width = 6.7 * santVisibleLength(c.text) + 22.0;
        if (c.text.find("<img") != std::string::npos) c.width += 22.0;
        need += c.width;
        parts.push_back(std::move(c));
    }
    if (parts.size() > 1) need += 6.0 * static_cast<double>(parts.size() - 1);
    // Chips shrink but never grow. A row needing 556 dp gets s = 0.5, which halves widths, gaps,
    // padding and font size alike.
    const double s = need > 278.0 ? 278.0 / need : 1.0;
    std::string out;
    double x = 0;
    for (const SantChip& c : parts) {
        // The width leaves out the 10 * s of padding on either side, so the whole chip takes s *
        // c.width, the amount by which x advances.
        out += "<div class=\"chip " + c.cls + "\" style=\"left:" + formatFixed1(x) + "dp; width:" +
               formatFixed1(s * c.width - 20.0 * s) + "dp; padding:0 " + formatFixed1(10.0 * s) +
               "dp; text-align:center; overflow:hidden; font-size:" + formatFixed1(12.0 * s) + "dp;\">" + c.text +
               "</div>";
        x += s * c.width + 6.0 * s;
    }
    return out;
}

std::string santTrackRml(int rings, int done, int current, double countdown, double span) {
    std::string out;
    // The sign of `done` picks the form: 0 already draws a ring track with nothing lit, and a
    // negative value leads to the countdown bar.
    if (done >= 0) {
        rings = std::max(rings, 1);
        // Ring i is centred at (i - 0.5) * slot. Ten rings give slots of 39.2 dp, and the line
        // runs from the first centre at 19.6 for 352.8 dp to the last.
        const double slot = 392.0 / rings;
        out += "<div class=\"rline\" style=\"left:" + formatFixed1(slot / 2) + "dp; width:" +
               formatFixed1((rings - 1) * slot) + "dp; background-color:#3a3220;\"></div>";
        // A lit line needs two lit rings. With done = 4 of 10 it spans 3 * 39.2 = 117.6 dp; min
        // keeps it on the track when `done` exceeds `rings`.
        if (done > 1)
            out += "<div class=\"rline\" style=\"left:" + formatFixed1(slot / 2) + "dp; width:" +
                   formatFixed1((std::min(rings, done) - 1) * slot) + "dp; background-color:#d6a640;\"></div>";
        for (int i = 1; i <= rings; ++i) {
            // Being done wins over being current, so a current ring that is already done shows as
            // "on".
            const char* state = i <= done ? "on" : i == current ? "cur" : "off";
            const std::string numClass = i <= done ? "on" : i == current ? "cur" : "";
            out += "<img class=\"rpip\" src=\"img/sant-ring-" + std::string(state) + ".png\" style=\"left:" +
                   formatFixed1((i - 0.5) * slot - 11.5) + "dp;\"/>";
            out += "<div class=\"rnum " + numClass + "\" style=\"left:" + formatFixed1((i - 0.5) * slot - 15) +
                   "dp;\">" + std::to_string(i) + "</div>";
        }
        return out;
    }
    // Written as a negation so that a NaN countdown also gives an empty string.
    if (!(countdown >= 0)) return out;
    // The share already elapsed: 873 of 900 seconds left gives 0.03, a fill of 11.7 dp. A
    // countdown longer than the span goes negative and is clamped to 0.
    double f = 1.0 - countdown / span;
    if (std::isnan(f)) f = 0;  // an empty span with nothing left
    f = std::clamp(f, 0.0, 1.0);
    out += "<div class=\"bar\"></div>";
    if (f > 0.01) out += "<div class=\"barf\" style=\"width:" + formatFixed1(390.0 * f) + "dp;\"></div>";
    out += "<div class=\"bart\">" + (countdown <= 0 ? std::string("Pronto!") : "Faltam " + formatMinSec(countdown)) +
           "</div>";
    return out;
}

std::string santButtonsRml(const std::string& pairs) {
    std::vector<std::pair<std::string, std::string>> buttons;
    std::size_t at = 0;
    while (at < pairs.size()) {
        std::size_t bar = pairs.find('|', at);
        // Each pass takes one action and one label. An action with no bar after it becomes a
        // button with an empty label, and empty input gives no buttons.
        const std::string act = pairs.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
        std::string label;
        if (bar == std::string::npos) {
            at = pairs.size();
        } else {
            const std::size_t next = pairs.find('|', bar + 1);
            label = pairs.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
            at = next == std::string::npos ? pairs.size() : next + 1;
        }
        buttons.emplace_back(act, label);
    }
    const double k = static_cast<double>(buttons.size());
    const double w = buttons.size() <= 1 ? 170.0 : 150.0;
    // Centres the row: two buttons take 2 * 150 + 16 = 316 dp, so they start at 62 and 228; a
    // single one of 170 dp starts at 135.
    double x = (440.0 - ((k - 1) * 16.0 + k * w)) / 2.0;
    std::string out;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The first pair gets the primary style, so the order of `pairs` matters. Only the label
        // is escaped; the action goes into the attribute unchanged and must not contain quotes.
        out += "<button class=\"btn " + std::string(i == 0 ? "pri" : "sec") + "\" data-act=\"" + buttons[i].first +
               "\" style=\"left:" + formatFixed1(x) + "dp; width:" + formatFixed1(w) + "dp;\">" +
               escapeRml(buttons[i].second) + "</button>";
        x += w + 16.0;
    }
    return out;
}

// Unlike santVisibleLength this counts tags too: "<b>é</b>" gives 8, not 1.
int santUtf8Length(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace qz
