// The mailbox's markup: tabs, counters and bulk buttons ("dyn"), the rows of
// the list window ("list-in", only those that show) and the reading pane
// ("read"); the date labels; and the list's drag scrolling.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/ui/UiHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "social/mail/MailPanel.h"
#include "util/Escape.h"
#include "util/Utf8.h"

namespace qz {

using json = nlohmann::json;

namespace {

// pointer() accepts presses from y 67 to 417, which is this same height; the two have to change
// together.
constexpr float kMailListWindow = 350.0f;  // the visible height of the list
// A row is 46 dp high with a gap of 4 dp below it. Both listRml() and mailListHeight() rely on
// that split.
constexpr float kMailRowStep = 50.0f;
// A row's subject, and its line of sender and date under it; the room that
// line keeps for " · ontem 23:59", its longest date.
constexpr float kMailRowTitleSize = 13.0f;
constexpr float kMailRowLineSize = 11.0f;
constexpr float kMailRowLineWidth = 196.0f;
// The sender gets what remains of the line: 196 - 92 = 104 dp.
constexpr float kMailRowDateRoom = 92.0f;
// How much wider a bold line runs than the same line in the regular face.
constexpr float kMailBoldWidth = 1.12f;

const char* const kMailQualityColours[] = {"#c9a24a", "#1aff1a", "#1f6bff", "#c03bff",
                                           "#ff6a00", "#ff2020", "#f4f7ff"};

// Values outside the table are pulled to its ends, so -1 gives the first colour and 9 the last.
// The bounds must follow the table's length.
const char* mailQualityColour(int colour) { return kMailQualityColours[std::clamp(colour, 0, 6)]; }

std::string mailLabel(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                      const char* align = "left", bool bold = false, bool wrap = false) {
    return textDiv(x, y, w, h, size, colour, text, align, bold, 1.0f, wrap, "");
}

std::string mailTitleOf(const MailRecord& m) { return m.title.empty() ? std::string("(sem assunto)") : m.title; }
std::string mailSenderOf(const MailRecord& m) { return m.senderName.empty() ? std::string("Sistema") : m.senderName; }

// The label is escaped, but the classes and the act go into the markup as given, so they have to
// be plain text without quotes.
std::string mailButton(const std::string& classes, const char* act, float x, float y, float w, float h,
                       const std::string& label) {
    return "<button class=\"" + classes + "\" data-act=\"" + act + "\" style=\"" + boxStyleUnscaled(x, y, w, h) +
           "\">" + escapeRml(label) + "</button>";
}

// Local midnight of the day that holds `t`, with that day's own daylight-saving flag.
std::time_t mailLocalMidnight(std::time_t t) {
    std::tm parts{};
    localtime_r(&t, &parts);
    parts.tm_hour = 0;
    parts.tm_min = 0;
    parts.tm_sec = 0;
    return std::mktime(&parts);
}

}  // namespace

// Seven rows take 346 dp and fit the window; eight take 396 dp and scroll. Zero is handled apart,
// as the formula would give -4.
float mailListHeight(std::size_t rows) { return rows == 0 ? 0.0f : static_cast<float>(rows) * kMailRowStep - 4.0f; }

std::string mailDateLabelAt(double dateMs, std::int64_t nowSeconds) {
    // Written as a negation so that NaN, for which every comparison is false, is refused too. The
    // upper limit below works the same way.
    if (!(dateMs > 0.0)) return {};
    // Dates beyond what the calendar functions take are not dates.
    if (!(dateMs < 253402300800000.0)) return {};
    const std::time_t t = static_cast<std::time_t>(dateMs / 1000.0);
    const std::time_t now = static_cast<std::time_t>(nowSeconds);
    const double diff = std::difftime(mailLocalMidnight(now), mailLocalMidnight(t));
    // Midnights around a daylight-saving change can be 23 or 25 hours apart. Rounding turns both
    // 0.96 and 1.04 into one day, where cutting off the fraction would turn 23 hours into none.
    const long days = std::lround(diff / 86400.0);
    std::tm parts{};
    localtime_r(&t, &parts);
    char buf[32];
    // A date ahead of the local clock gives a negative number of days and is labelled as today.
    if (days <= 0)
        std::snprintf(buf, sizeof buf, "hoje %02d:%02d", parts.tm_hour, parts.tm_min);
    else if (days == 1)
        std::snprintf(buf, sizeof buf, "ontem %02d:%02d", parts.tm_hour, parts.tm_min);
    else
        std::snprintf(buf, sizeof buf, "%02d/%02d", parts.tm_mday, parts.tm_mon + 1);
    return buf;
}

std::string mailDateLabel(double dateMs) { return mailDateLabelAt(dateMs, static_cast<std::int64_t>(std::time(nullptr))); }

// Depends on the current view, since each tab has its own number of rows. Eight visible rows give
// 396 - 350 = 46 dp, and seven or fewer give 0.
float MailPanel::maxScroll() const {
    return std::max(mailListHeight(visibleMails().size()) - kMailListWindow, 0.0f);
}

void MailPanel::render() {
    if (!dirty) return;
    dirty = false;
    // The list may have shrunk or the view changed since the last drag. Clamping has to come
    // before listRml(), which places the rows by this value; too large a scroll would leave the
    // window empty.
    scroll = std::clamp(scroll, 0.0f, maxScroll());
    setRmlById(document, "dyn", dynRml());
    setRmlById(document, "list-in", listRml());
    setRmlById(document, "read", readRml());
}

// Counts run over the whole mailbox, not the chosen view, so the numbers on the tabs stay the same
// whichever is open.
std::string MailPanel::dynRml() const {
    int total = 0, system = 0, unread = 0, readBare = 0;
    for (const MailRecord& m : mails) {
        ++total;
        system += m.isSystem ? 1 : 0;
        unread += m.unread ? 1 : 0;
        // The same test as in askDeleteRead(), so the button's number matches the one in the
        // question.
        readBare += !m.unread && !m.hasAnnex() ? 1 : 0;
    }
    struct Tab {
        const char* key;
        std::string label;
        float width;
    };
    const Tab tabs[] = {{"all", "Todos (" + std::to_string(total) + ")", 100.0f},
                        {"system", "Sistema (" + std::to_string(system) + ")", 108.0f},
                        {"player", "Jogadores (" + std::to_string(total - system) + ")", 118.0f},
                        {"compose", "Escrever", 92.0f}};
    std::string out;
    float x = 15.0f;
    for (const Tab& tab : tabs) {
        out += "<button class=\"tab hit";
        out += view == tab.key ? " on" : "";
        out += "\" data-act=\"tab\" data-id=\"";
        out += tab.key;
        out += "\" style=\"" + boxStyleUnscaled(x, 36.0f, tab.width, 26.0f) + "\">" + escapeRml(tab.label) + "</button>";
        // The tabs follow one another with gaps of 4 dp, starting at x 15, 119, 231 and 353.
        // Changing one width moves the tabs after it.
        x += tab.width + 4.0f;
    }
    out += "<div class=\"tabline\" style=\"" + boxStyleUnscaled(15.0f, 62.0f, 731.0f, 1.0f) + "\"></div>";
    // The total changes colour once it reaches 200.
    out += mailLabel(560.0f, 38.0f, 186.0f, 22.0f, 11.0f, total > 199 ? "#ff9d7a" : "#9fb0c4",
                     std::to_string(total) + " / 200", "right");
    // This adds a style class and nothing more. The button can still send its act, so action() and
    // askDeleteRead() check for themselves that there is something to do.
    auto off = [](int count) { return count == 0 ? std::string(" off") : std::string(); };
    // This number is the stored annexCount, which a push may have set, while the other two buttons
    // use the counts made above.
    out += mailButton("bbtn gold hit" + off(annexCount), "claimall", 15.0f, 428.0f, 200.0f, 30.0f,
                      "Coletar tudo (" + std::to_string(annexCount) + ")");
    out += mailButton("bbtn hit" + off(readBare), "delread", 223.0f, 428.0f, 236.0f, 30.0f,
                      "Apagar lidos sem anexo (" + std::to_string(readBare) + ")");
    out += mailButton("bbtn hit" + off(unread), "readall", 467.0f, 428.0f, 150.0f, 30.0f,
                      "Ler todos (" + std::to_string(unread) + ")");
    out += "<div class=\"panel\" style=\"" + boxStyleUnscaled(294.0f, 66.0f, 452.0f, 352.0f) + "\"></div>";
    return out;
}

std::string MailPanel::listRml() const {
    const std::vector<const MailRecord*> shown = visibleMails();
    // The loading text shows just until the first list has arrived. A later refresh keeps the old
    // rows on screen, or the empty notice if there are none.
    if (shown.empty())
        return std::string("<div class=\"emp\">") + (loading && !loaded ? "Carregando..." : "Nenhum e-mail aqui.") +
               "</div>";
    std::string out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const MailRecord& m = *shown[i];
        // Positions are relative to the window's top edge, so the markup must be rebuilt whenever
        // scroll changes; pointer() sets dirty for that.
        const float top = static_cast<float>(i) * kMailRowStep - scroll;
        // Rows wholly outside the window are left out. With a scroll of 120, row 1 runs from -70
        // to -24 and is skipped, while row 2 runs from -20 to 26 and is drawn in part.
        if (top + 46.0f < 0.0f || top > kMailListWindow) continue;
        out += "<button class=\"row hit";
        out += m.id == currentId ? " sel" : "";
        // The id comes back as text to action() with the "open" act, where mailIdFromText() reads
        // it.
        out += "\" data-act=\"open\" data-id=\"" + std::to_string(m.id) + "\" style=\"top:" + fmtFloat2(top) + "dp;\">";
        if (m.isSystem)
            out += "<div class=\"kd sys\"><img src=\"img/mail-icon.png\" style=\"" +
                   boxStyleUnscaled(1.0f, 1.0f, 22.0f, 22.0f) + "\"/></div>";
        else
            out += "<div class=\"kd pl\">" + escapeRml(utf8Prefix(m.senderName, 1)) + "</div>";
        if (m.unread) out += "<div class=\"dot\"></div>";
        // The unread dot pushes the subject 9 dp to the right, and the width below shrinks by the
        // same amount.
        const float x = m.unread ? 49.0f : 40.0f;
        // The attachment mark costs 20 dp of subject: an unread mail gets 236 - 49 - 4 = 183 dp
        // with one and 203 dp without.
        const float w = m.hasAnnex() ? 236.0f - x - 4.0f : 236.0f - x + 16.0f;
        // Unread subjects are bold, so they are shortened against a narrower width: 183 / 1.12 is
        // about 163 dp. Without the division the bold text could run past its box.
        out += mailLabel(x, 6.0f, w, 17.0f, kMailRowTitleSize, m.unread ? "#fff2d2" : "#c9b98f",
                         ellipsizeText(mailTitleOf(m), m.unread ? w / kMailBoldWidth : w, kMailRowTitleSize), "left", m.unread);
        // A long name gives way to the date, which always shows whole.
        const std::string from = ellipsizeText(mailSenderOf(m), kMailRowLineWidth - kMailRowDateRoom, kMailRowLineSize);
        // The whole line is measured once more after the sender has been shortened, which also
        // covers the separator.
        out += mailLabel(40.0f, 24.0f, kMailRowLineWidth, 15.0f, kMailRowLineSize, "#8f9cab",
                         ellipsizeText(from + " \xC2\xB7 " + mailDateLabel(m.date), kMailRowLineWidth, kMailRowLineSize));
        if (m.hasAnnex()) out += "<div class=\"cl\"></div>";
        out += "</button>";
    }
    return out;
}

std::string MailPanel::readRml() {
    // The send form takes this place while composing, so the pane is left empty.
    if (view == "compose") return {};
    const MailRecord* current = currentMail();
    if (!current)
        return mailLabel(294.0f, 226.0f, 452.0f, 20.0f, 12.0f, "#a8946c", "Selecione um e-mail para ler.", "center");
    const MailRecord& m = *current;
    std::string out;
    // A subject longer than the pane is shortened as the list's bold rows are.
    out += mailLabel(310.0f, 78.0f, 420.0f, 22.0f, 15.0f, "#ffe28a",
                     ellipsizeText(mailTitleOf(m), 420.0f / kMailBoldWidth, 15.0f), "left", true);
    out += mailLabel(310.0f, 102.0f, 420.0f, 16.0f, 10.5f, "#9fb0c4",
                     "De: " + mailSenderOf(m) + " \xC2\xB7 " + mailDateLabel(m.date));
    out += "<div style=\"" + boxStyleUnscaled(310.0f, 124.0f, 420.0f, 110.0f) +
           " border: 1dp #3a4655; border-radius: 6dp; background-color: #070b12aa;\"></div>";
    out += mailLabel(320.0f, 132.0f, 400.0f, 96.0f, 12.0f, "#e6eef7",
                     m.content.empty() ? std::string("(sem conteúdo)") : m.content, "left", false, true);
    out += mailLabel(310.0f, 244.0f, 120.0f, 16.0f, 11.0f, "#c9b98f", "Anexo");
    // The top of the next attachment slot; each slot drawn moves it down by 52 dp.
    float y = 264.0f;
    if (!m.hasAnnex()) out += mailLabel(310.0f, y, 200.0f, 18.0f, 12.0f, "#7f8a96", "Sem anexo");
    if (m.hasItem()) {
        const char* colour = mailQualityColour(m.itemColor);
        // An item that came without a name is shown by its template id, for example "Item 501".
        const std::string name = m.itemName.empty() ? "Item " + std::to_string(m.itemId) : m.itemName;
        json tip = {{"templateId", m.itemId}, {"name", name}, {"iconPath", m.itemIcon}, {"stackNum", m.stackNum}};
        // The tooltip gets a colour just for 1 to 6, whereas the slot's border uses the clamped
        // colour for any value.
        if (m.itemColor >= 1 && m.itemColor <= 6) tip["color"] = m.itemColor;
        out += "<div class=\"slot\"" + tipAttr(tip) + " style=\"" + boxStyleUnscaled(310.0f, y, 46.0f, 46.0f) +
               " border-color:" + colour + ";\">";
        if (!m.itemIcon.empty()) out += "<img src=\"" + escapeRml(m.itemIcon) + "\"/>";
        if (m.stackNum > 1) out += "<div class=\"n\">" + std::to_string(m.stackNum) + "</div>";
        out += "</div>";
        // A colour below 1 gives the name a neutral tone instead of the table's first entry, which
        // still colours the border.
        out += mailLabel(366.0f, y + 6.0f, 330.0f, 18.0f, 13.0f, m.itemColor < 1 ? "#f2ead4" : colour, name, "left",
                         true);
        out += mailLabel(366.0f, y + 24.0f, 200.0f, 16.0f, 10.5f, "#9fb0c4", "x" + std::to_string(m.stackNum));
        y += 52.0f;
    }
    struct Coin {
        std::int64_t amount;
        const char* kind;
        const char* colour;
        const char* unit;
    };
    for (const Coin& coin : {Coin{m.gold, "gold", "#ffd765", " ouro"}, Coin{m.money, "silver", "#dfe8f2", " prata"}}) {
        // Two slots fit above the buttons at y 374, with tops at 264 and 316. A third would start
        // at 368 and run into them, so it is left out. Gold is placed before silver.
        if (coin.amount <= 0 || y >= 328.0f) continue;
        out += "<div class=\"slot\" style=\"" + boxStyleUnscaled(310.0f, y, 46.0f, 46.0f) + "\"><div class=\"coin " +
               coin.kind + "\"></div></div>";
        out += mailLabel(366.0f, y + 14.0f, 300.0f, 18.0f, 13.0f, coin.colour,
                         fmtThousands(static_cast<double>(coin.amount)) + coin.unit, "left", true);
        y += 52.0f;
    }
    float right = 730.0f;
    // Buttons are laid out from the right edge inwards, so one that is left out leaves no gap. For
    // a player's mail with an attachment they start at x 634, 516 and 398; for a system mail
    // "claim" moves to 516. The order of the calls sets the positions.
    auto button = [&](const std::string& classes, const char* act, float w, const char* label) {
        out += mailButton(classes, act, right - w, 374.0f, w, 30.0f, label);
        right -= w + 8.0f;
    };
    // The dimmed button keeps its act, so a click on it brings up the message from action() about
    // collecting the attachment first.
    button(m.hasAnnex() ? "bbtn hit off" : "bbtn hit", "del", 96.0f, "Apagar");
    if (!m.isSystem) button("bbtn hit", "reply", 110.0f, "Responder");
    if (m.hasAnnex()) button("bbtn hit gold", "claim", 110.0f, "Coletar");
    return out;
}

// Phase 0 is the press, 1 a move and 2 the release. A press outside the list leaves dragging
// false, so the moves after it do not scroll.
void MailPanel::pointer(int phase, float x, float y) {
    if (phase == 0) {
        dragging = x >= 15.0f && x <= 283.0f && y >= 67.0f && y <= 417.0f;
        scrollAtPress = scroll;
        pressY = y;
        // Cleared on each press, wherever it falls, and not on release, because action() still
        // reads it when the click arrives.
        moved = false;
        return;
    }
    if ((phase != 1 && phase != 2) || !dragging) return;
    // Up to 4 dp of travel still counts as a click. Once passed, the flag stays set, so dragging
    // back to the start does not open a mail.
    if (std::fabs(y - pressY) > 4.0f) moved = true;
    if (moved) {
        // Measured from the press and not from the last move, so small steps do not add up to an
        // error. A press at y 200 with scroll 30, moved to y 170, gives 30 + 30 = 60, held within
        // the list's range.
        scroll = std::clamp(scrollAtPress - (y - pressY), 0.0f, maxScroll());
        dirty = true;
    }
    if (phase == 2) dragging = false;
}

}  // namespace qz
