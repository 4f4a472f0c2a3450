// The feature status page: its query, the normalisation of the reply, its
// actions, the drag that scrolls the JSON text, and the view.
#include "panels/events/SysDetail.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr float kClipX = 10.4f, kClipY = 86.6f, kClipW = 384.8f, kClipH = 127.2f;
constexpr float kTextFont = 7.607f;
constexpr float kTextLine = 10.26945f;  // the text font times 1.35
constexpr float kFirstLineFont = 8.3677f;
constexpr std::size_t kTextCut = 900;   // bytes of JSON text shown at most

// The first `limit` bytes of the text, moved back to the start of a
// character so that the cut never leaves half of one.
std::string cutWhole(const std::string& text, std::size_t limit) {
    std::size_t end = std::min(limit, text.size());
    // text[end] is the first byte left out; a continuation byte there means the cut falls inside a
    // character. With a two-byte character at 899 and 900 and a limit of 900, end steps back to
    // 899 and the whole character is dropped.
    if (end < text.size())
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

// Recursive: the caller has already written the padding before the value, so only the members and
// the closing bracket are padded here. Indent 0 puts members two spaces in and the closing bracket
// at the margin.
void prettyJsonText(const json& value, int indent, std::string& out) {
    const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
    if (value.is_object() || value.is_array()) {
        if (value.empty()) {
            out += value.is_object() ? "{}" : "[]";
            return;
        }
        out += value.is_object() ? "{\n" : "[\n";
        std::size_t left = value.size();
        for (auto it = value.begin(); it != value.end(); ++it) {
            out += pad + "  ";
            // The key goes through a JSON string so that quotes and control characters in it come
            // out escaped.
            if (value.is_object()) out += json(it.key()).dump() + ": ";
            prettyJsonText(*it, indent + 2, out);
            // Counting down before the test leaves the last member without a comma: for two
            // members left is 1, then 0.
            out += --left ? ",\n" : "\n";
        }
        out += pad + (value.is_object() ? "}" : "]");
        return;
    }
    if (value.is_number_float()) {
        const double d = jsonAsDouble(value);
        // Below 1e15 a whole double fits a 64-bit integer exactly, so the cast loses nothing: 3.0
        // prints as 3. 3.5, infinities and NaN fail the test and go to dump.
        if (d == std::floor(d) && std::fabs(d) < 1e15) {
            out += std::to_string(static_cast<std::int64_t>(d));
            return;
        }
    }
    // The replace handler swaps invalid UTF-8 for the replacement character; the default one would
    // throw in the middle of building the view.
    out += value.dump(-1, ' ', false, json::error_handler_t::replace);
}

SysDetail::~SysDetail() = default;

// Peels one layer of each kind, in this order: the "_result" envelope, an array of one element, a
// string holding JSON. {"_result": ["{\"a\":1}"]} ends as {"a":1}.
json SysDetail::normalise(const json& result) {
    json value = result;
    // The inner value is copied out first because it lives inside the value being overwritten.
    if (value.is_object() && value.contains("_result")) value = json(value["_result"]);
    if (value.is_array() && value.size() == 1) value = json(value[0]);
    if (value.is_string()) {
        // Through the depth-limited parser: the text comes from outside.
        json parsed = jsonParse(jsonAsString(value));
        // Text that fails to parse, or parses to something other than an object, stays a string,
        // and summaryText then shows it as it is.
        if (!parsed.is_discarded() && parsed.is_object()) value = std::move(parsed);
    }
    return value;
}

void SysDetail::opened() {
    scroll = 0.0f;
    sendRpc(statusMethod, statusArgs);
}

void SysDetail::action(const std::string& act, const std::string& id) {
    (void)id;
    if (act == "close") {
        open = false;
    } else if (act == "back") {
        open = false;
        if (game) game->openSystems();
    } else if (act == "refresh") {
        sendRpc(statusMethod, statusArgs);
    }
}

void SysDetail::rpc(const std::string& method, bool ok, const json& result) {
    // Both pages query the same method: a reply goes only to the page that
    // sent the call, so one feature's status never shows on the other page.
    if (method != statusMethod || !replyIsOwn) return;
    // A failure leaves status and loaded alone. buildView looks at errorText first, so the message
    // covers the older data until a success clears it.
    if (ok) {
        status = normalise(result);
        loaded = true;
        errorText.clear();
    } else {
        errorText = jsonAsString(result, "falha");
    }
    dirty = true;
}

void SysDetail::pointer(int phase, float x, float y) {
    if (phase == 0) {
        drag.press(y, scroll, x >= kClipX && x <= kClipX + kClipW && y >= kClipY && y <= kClipY + kClipH);
        return;
    }
    // The release call also passes through move, so the final position is handed to the drag
    // before it ends.
    if (drag.move(y, scroll)) dirty = true;
    if (phase == 2) drag.release();
}

std::string SysDetail::summaryText() const {
    if (status.is_null()) return "Sem dados retornados.";
    if (status.is_array()) return std::to_string(status.size()) + " registro(s) sincronizado(s).";
    if (status.is_object()) {
        std::string keys;
        int n = 0;
        // At most five keys are named while the count below covers all of them: seven fields read
        // "7 campo(s): " and then five names.
        for (auto it = status.begin(); it != status.end() && n < 5; ++it, ++n) keys += (n ? ", " : "") + it.key();
        return std::to_string(status.size()) + " campo(s): " + (keys.empty() ? "payload vazio" : keys) + ".";
    }
    if (status.is_string()) return jsonAsString(status);
    return status.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string SysDetail::buildView() {
    std::string out = "<img src=\"web/sd-" + escRml(featureKey) + ".png\" style=\"" + boxStyle(0, 0, 405.5f, 297.5f, 1) +
                      "\"/>";
    std::string body;
    float textHeight = 0.0f;
    if (!errorText.empty()) {
        body = textDiv(5.9f, 5.9f, 373, 10, kFirstLineFont, "#ffb4a0", "Falha ao sincronizar: " + errorText, "left",
                       false, 1, false, "");
    } else if (loaded) {
        body = textDiv(5.9f, 5.9f, 373, 9.6f, kFirstLineFont, "#ffe28a", summaryText(), "left", true, 1, false, "");
        std::string text;
        prettyJsonText(status, 0, text);
        if (text.size() > kTextCut) text = cutWhole(text, kTextCut) + "\n...";
        // Counted after the cut, so the added "..." line is part of the height.
        const float lines = 1.0f + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
        // The product is 10.26945 a line, the same as kTextLine. The two must change together, or
        // the scroll limit no longer matches the drawn text.
        textHeight = lines * 10.0f * 1.35f * 0.7607f;
        body += "<div class=\"tx\" style=\"" + boxStyle(5.9f, 21.3f - scroll, 373, textHeight, 1) +
                " white-space:pre; font-size:" + fmtFloat2(kTextFont) + "dp; line-height:" + fmtFloat2(kTextLine) +
                "dp; color:#d7f3f5d1;\">" + escRml(text) + "</div>";
    } else {
        body = textDiv(5.9f, 5.9f, 373, 10, kFirstLineFont, "#f1faf8e6",
                       "Passe pelo botao Atualizar para carregar os dados reais deste sistema.", "left", false, 1, false,
                       "");
    }
    // 21.3 is the text's top inside the clip and 6 is room left under its end. Twenty lines give
    // 205.389 + 21.3 - 127.2 + 6 = 105.489; short text, or none, gives 0 and so holds scroll at 0.
    const float limit = std::max(textHeight + 21.3f - kClipH + 6.0f, 0.0f);
    scroll = std::clamp(scroll, 0.0f, limit);
    out += "<div class=\"clip\" style=\"" + boxStyle(kClipX, kClipY, kClipW, kClipH, 1) + "\">" + body + "</div>";
    // The names given to these buttons are the strings that action compares against.
    out += hitButton(10.4f, 221.1f, 35.9f, 16.3f, "back", "", 1);
    out += hitButton(49.3f, 221.1f, 47.5f, 16.3f, "refresh", "", 1);
    out += hitButton(383, 1, 21, 20, "close", "", 1);
    return out;
}

void SysDetail::render() {
    if (!dirty) return;
    dirty = false;
    setRmlById(document, "dyn", buildView());
}

}  // namespace qz
