// Chat line and link text markup.
#include "hud/chat/LinkMarkup.h"

#include <climits>
#include <regex>
#include <string_view>

#include "hud/chat/LinkPatterns.h"
#include "hud/chat/LinkTokens.h"
#include "hud/chat/Chat.h"
#include "panels/records/Achievements.h"
#include "util/Escape.h"
#include "util/Numeric.h"

namespace qz {

namespace {

// Turns chat texts holding link tokens, font tags and emote codes into RML, and measures how long
// they look to a reader. MatchScanner merges the matches of a link pattern with the tags
// FontFinder finds, leftmost first, and the two writers and visibleChatLength walk that sequence,
// handling the plain text between matches themselves. The writers carry one running character
// count through text, labels and emotes, so a limit covers the whole line. ChatLineWriter also
// appends an action for each tappable link to the caller's list and writes its index into the
// markup.
constexpr std::size_t npos = std::string::npos;
constexpr std::size_t kFontContentUnbounded = npos;
// In bytes, not characters. A tag with longer content is not treated as a tag in chat lines, so
// its markup is handled as ordinary text.
constexpr std::size_t kFontContentMax = 600;
constexpr std::size_t kLongestEmoteName = 16;  // no emote name is longer
constexpr const char* kFontClose = "</font>";
constexpr std::size_t kFontCloseLength = 7;

// Looks at the lead byte alone and does not validate. A stray continuation byte counts as a
// sequence of 1, so a caller moves forward on malformed text too.
std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// ASCII tests by hand: the answer does not depend on the locale, and bytes of UTF-8 letters, which
// may be negative as char, are fine here, unlike in the <cctype> functions.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `word` (lower case) at `pos`, ignoring case.
bool hasWordAt(const std::string& text, std::size_t pos, std::string_view word) {
    // The position is tested first because the unsigned subtraction after it would wrap if pos lay
    // past the end.
    if (pos > text.size() || text.size() - pos < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(text[pos + i]) != word[i]) return false;
    return true;
}

// A font tag found in a text: the whole tag from "<font" to the end of
// "</font>", the colour and the content between.
struct FontTag {
    // Byte offsets into the searched text, with each end one past the last byte.
    std::size_t begin = 0, end = 0;
    std::size_t contentBegin = 0, contentEnd = 0;
    std::string colour;
};

// Font tags are matched by hand rather than by the standard matcher, whose
// recursion depth grows with the length of an unbounded content or blank
// run. Same leftmost, first-closing-tag semantics as
//   strict: <font\s+color\s*=\s*["']?(#[0-9a-fA-F]{3,8}|[a-zA-Z]{2,20})["']?\s*>([\s\S]*?)</font>
//   loose:  <font[^>]*>([\s\S]*?)</font>
// with the content bounded to `maxContent` bytes, case ignored.
class FontFinder {
public:
    // Keeps a reference to the text, which must outlive the finder and stay unchanged, since found
    // positions are cached.
    FontFinder(const std::string& text, bool strict, std::size_t maxContent)
        : text_(text), strict_(strict), maxContent_(maxContent) {}

    // The leftmost tag that starts in [from, startBefore) and ends by `endBy`.
    bool find(std::size_t from, std::size_t startBefore, std::size_t endBy, FontTag& out) {
        // startBefore limits where a tag may begin, endBy where it must be finished; a tag may
        // start before a link and still enclose it.
        for (std::size_t p = text_.find('<', from); p != npos && p < startBefore; p = text_.find('<', p + 1)) {
            std::size_t contentBegin = 0;
            std::string colour;
            if (!openTagAt(p, contentBegin, colour)) continue;
            const std::size_t close = closeAtOrAfter(contentBegin);
            if (close == npos || close + kFontCloseLength > endBy) return false;  // no later tag can close either
            // Skips this opening tag but goes on looking: a later opening tag before the same
            // closing tag has shorter content. With the limit at 600, an outer tag 700 bytes from
            // the close is passed over and an inner one 100 bytes from it is taken.
            if (maxContent_ != npos && close - contentBegin > maxContent_) continue;
            out.begin = p;
            out.end = close + kFontCloseLength;
            out.contentBegin = contentBegin;
            out.contentEnd = close;
            out.colour = std::move(colour);
            return true;
        }
        return false;
    }

private:
    bool openTagAt(std::size_t p, std::size_t& contentBegin, std::string& colour) const {
        if (!hasWordAt(text_, p, "<font")) return false;
        std::size_t i = p + 5;
        const std::size_t n = text_.size();
        // The loose form accepts whatever stands between "<font" and the next ">" and leaves the
        // colour empty, which suits callers that need just the content.
        if (!strict_) {
            const std::size_t gt = text_.find('>', i);
            if (gt == npos) return false;
            contentBegin = gt + 1;
            return true;
        }
        if (i >= n || !isSpace(text_[i])) return false;
        while (i < n && isSpace(text_[i])) ++i;
        if (!hasWordAt(text_, i, "color")) return false;
        i += 5;
        while (i < n && isSpace(text_[i])) ++i;
        if (i >= n || text_[i] != '=') return false;
        ++i;
        while (i < n && isSpace(text_[i])) ++i;
        // The quotes on either side are optional and are not compared, so color="red', color=red
        // and color='red' are all accepted.
        if (i < n && (text_[i] == '"' || text_[i] == '\'')) ++i;
        const std::size_t start = i;
        if (i < n && text_[i] == '#') {
            ++i;
            while (i < n && isHexDigit(text_[i])) ++i;
            // Leaves out the "#" itself: for "#ffd23c" the span is 7 bytes and the count is 6. The
            // colour kept below does include the "#".
            const std::size_t digits = i - start - 1;
            if (digits < 3 || digits > 8) return false;
        } else {
            while (i < n && isAsciiLetter(text_[i])) ++i;
            const std::size_t letters = i - start;
            if (letters < 2 || letters > 20) return false;
        }
        colour = text_.substr(start, i - start);
        if (i < n && (text_[i] == '"' || text_[i] == '\'')) ++i;
        while (i < n && isSpace(text_[i])) ++i;
        // Nothing but blanks may follow the colour, so a tag with a further attribute is refused
        // in strict mode.
        if (i >= n || text_[i] != '>') return false;
        contentBegin = i + 1;
        return true;
    }

    // First "</font>" (any case) at or after p; searches only move forward,
    // so the last answer is reused while it still lies ahead.
    std::size_t closeAtOrAfter(std::size_t p) {
        // A search from 10 that found 50 also answers a call from 30, but a call from 51 or from 5
        // searches again. A search that found nothing answers each later position too, which keeps
        // a text with many unclosed tags from being rescanned for each one.
        if (searched_ && p >= searchedFrom_ && (found_ == npos || found_ >= p)) return found_;
        searched_ = true;
        searchedFrom_ = p;
        found_ = npos;
        for (std::size_t q = text_.find('<', p); q != npos; q = text_.find('<', q + 1)) {
            if (hasWordAt(text_, q, kFontClose)) {
                found_ = q;
                break;
            }
        }
        return found_;
    }

    const std::string& text_;
    bool strict_;
    std::size_t maxContent_;
    bool searched_ = false;
    std::size_t searchedFrom_ = 0;
    std::size_t found_ = npos;
};

// One match of a converter: either a font tag or a match of its pattern.
struct Match {
    // When font is set, tag holds the details; otherwise groups does. The groups are iterators
    // into the scanned text, so a match must not outlive that text.
    bool font = false;
    FontTag tag;
    std::smatch groups;
    std::size_t begin = 0, end = 0;
};

// Successive non-overlapping matches of a pattern and of font tags within
// [from, to) of a text, leftmost first. No pattern alternative starts with
// "<", so a font tag and a pattern match never start at the same place.
class MatchScanner {
public:
    // Stores references to the text, the pattern and the finder, so all three must outlive the
    // scanner. The finder is passed in so that nested scans can share its cache.
    MatchScanner(const std::string& text, const std::regex& pattern, FontFinder& fonts, std::size_t to)
        : text_(text), pattern_(pattern), fonts_(fonts), to_(to) {}

    bool next(std::size_t from, Match& out) {
        // The pattern's match is kept while font tags ahead of it are returned, and searched anew
        // once the caller has moved past its start, as when the link lay inside a tag. A failed
        // search leaves regexBegin_ at npos, which is not below from, so it is not repeated.
        if (!regexValid_ || regexBegin_ < from) {
            regexValid_ = true;
            regexFound_ = std::regex_search(text_.begin() + static_cast<std::ptrdiff_t>(from),
                                            text_.begin() + static_cast<std::ptrdiff_t>(to_), regexMatch_, pattern_);
            regexBegin_ = regexFound_ ? static_cast<std::size_t>(regexMatch_[0].first - text_.begin()) : npos;
        }
        FontTag tag;
        // A tag wins just when it starts before the pattern's match. With a link at 20, a tag at 5
        // comes first and one at 30 waits for a later call.
        const bool fontFound = fonts_.find(from, regexFound_ ? regexBegin_ : to_, to_, tag);
        if (fontFound) {
            out.font = true;
            out.tag = std::move(tag);
            out.begin = out.tag.begin;
            out.end = out.tag.end;
            return true;
        }
        if (!regexFound_) return false;
        out.font = false;
        // Copied rather than moved, since the cached match has to stay usable for a repeated call
        // from the same position.
        out.groups = regexMatch_;
        out.begin = regexBegin_;
        out.end = static_cast<std::size_t>(regexMatch_[0].second - text_.begin());
        return true;
    }

private:
    const std::string& text_;
    const std::regex& pattern_;
    FontFinder& fonts_;
    std::size_t to_;
    bool regexValid_ = false;
    bool regexFound_ = false;
    std::size_t regexBegin_ = npos;
    std::smatch regexMatch_;
};

// Calls onRun with each run of text between emote codes (empty runs
// included) and onEmote with each code's emote index, in order.
template <class Run, class Emote>
void splitAtEmotes(const std::string& text, Run&& onRun, Emote&& onEmote) {
    // For "a:mago:b" the calls are run "a", emote 7, run "b": the code is found at 1 with length
    // 6, so the next run starts at 7. There is one more run than emotes, and callers must accept
    // empty ones.
    std::size_t pos = 0;
    int index = 0;
    std::size_t length = 0;
    for (;;) {
        const std::size_t code = findEmoteCode(text, pos, index, length);
        onRun(code == npos ? text.substr(pos) : text.substr(pos, code - pos));
        if (code == npos) return;
        onEmote(index);
        pos = code + length;
    }
}

// Icon suffix of a label part: split at the last "#" when it is not the
// first byte and an icon code follows.
std::string withoutIconSuffix(const std::string& part) {
    // Just the part behind the last "#" is tested, so a "#" that belongs to the label survives
    // when no icon code follows it.
    const std::size_t hash = part.rfind('#');
    if (hash != npos && hash > 0 && isIconCode(part.substr(hash + 1))) return part.substr(0, hash);
    return part;
}

// A map place's shown label: group text up to its first "|".
std::string placeLabel(const std::string& group) { return group.substr(0, group.find('|')); }

// ---- passive link text ----

const std::regex& linkTextPattern() {
    // Groups: 1 kind, 2 second number, 3 label; 4 place kind, 5 its number, 6 its label; 7 player
    // number, 8 optional name. link() reads them by number, so a new capturing group, also one
    // inside kLinkDigits, would shift those behind it. The pattern is static, so it is compiled
    // once, on first use.
    static const std::regex pattern(R"(\[(item|pet|skill|replay|ach):)" + kLinkDigits + ":(" + kLinkDigits +
                                        R"():([^\]]{1,120})\]|\[@(POS|MA)\|()" + kLinkDigits +
                                        R"()\|([^\]]{1,80})\]|@(?:pid|player):()" + kLinkDigits +
                                        R"()(?:\[([^\]]{1,80})\])?)",
                                    std::regex::ECMAScript | std::regex::icase);
    return pattern;
}

// Writes text whose links look like links but carry no action and cannot be tapped. Links and
// emotes inside a font tag are rendered too, unlike in ChatLineWriter, which writes a tag's
// content as plain text.
class LinkTextWriter {
public:
    LinkTextWriter(const std::string& text, std::size_t limit, bool colourLinks, bool stripTags)
        : text_(text), limit_(limit), colourLinks_(colourLinks), stripTags_(stripTags),
          fonts_(text, true, kFontContentUnbounded) {}

    // Moves the result out, so each writer is good for one call. The dots come on top of the
    // limit: with 5, "Olá mundo" becomes "Olá m...".
    std::string run() {
        step(0, text_.size());
        if (truncated_) out_ += "...";
        return std::move(out_);
    }

private:
    // Handles [from, to) and calls itself for a font tag's content; output, count and finder are
    // shared between the levels. A tag ends at the first "</font>", so its content holds no
    // closing tag and the recursion goes one level deep. Each level needs its own scanner because
    // the cached pattern match is bound to that level's end.
    void step(std::size_t from, std::size_t to) {
        MatchScanner scanner(text_, linkTextPattern(), fonts_, to);
        Match m;
        std::size_t pos = from;
        while (pos < to && scanner.next(pos, m)) {
            piece(text_.substr(pos, m.begin - pos));
            if (m.font) {
                // The span is opened and closed even when the limit is already spent, so the
                // markup stays balanced.
                out_ += "<span style=\"position: static; display: inline; color: " + escapeRml(m.tag.colour) + ";\">";
                step(m.tag.contentBegin, m.tag.contentEnd);
                out_ += "</span>";
            } else {
                link(m.groups);
            }
            pos = m.end;
        }
        if (pos < to) piece(text_.substr(pos, to - pos));
    }

    void piece(std::string text) {
        if (text.empty()) return;
        // Tags are removed before anything is counted, so they cost nothing of the limit. Matched
        // font tags do not pass through here and keep their colour.
        if (stripTags_) text = withoutTags(text);
        splitAtEmotes(text, [this](const std::string& run) { this->run(run); },
                      [this](int index) {
                          // An emote costs one character, whatever the length of its code. With
                          // nothing left it is dropped whole and the cut is remembered.
                          if (count_ < limit_) {
                              out_ += emoteImgRml(index, 13);
                              ++count_;
                          } else {
                              truncated_ = true;
                          }
                      });
    }

    void run(const std::string& text) {
        if (text.empty()) return;
        // takeUtf8Chars advances count_ itself; a result shorter than the input is the sign that
        // the limit was reached.
        const std::string cut = takeUtf8Chars(text, limit_, count_);
        if (cut.size() < text.size()) truncated_ = true;
        out_ += escapeRml(cut);
    }

    void link(const std::smatch& g) {
        std::string shown;
        std::string colour;
        if (g[1].matched) {
            std::string kind = g[1].str();
            // The pattern ignores case, so the kind is lowered before it is compared.
            for (char& c : kind) c = lower(c);
            const long long quality = linkDecimal(g[2].str(), INT_MAX);
            const std::string label = withoutIconSuffix(g[3].str());
            if (kind == "replay") {
                shown = "[" + cleanLinkLabel(label, "Replay") + "]";
                colour = "#ffd23c";
            } else {
                shown = cleanLinkLabel(label, "Item");
                // Skills have a fixed colour and ignore the number; a pet of quality 0 has its own
                // too. Other links take theirs from the quality.
                if (kind == "skill") colour = "#8fd8ff";
                else if (kind == "pet" && quality == 0) colour = "#f4f7ff";
                else colour = qualityColor(static_cast<int>(quality));
            }
        } else if (g[4].matched) {
            const std::string kind = g[4].str();
            // The label can be empty even though the group is not, namely when the group begins
            // with "|". "[@MA|12||x]" is then shown as "[Mapa 12]".
            const std::string label = placeLabel(g[6].str());
            if (kind == "POS" || kind == "pos") shown = "(" + label + ")";
            else shown = "[" + (label.empty() ? "Mapa " + g[5].str() : label) + "]";
            colour = "#ffd23c";
        } else {
            // The bracketed name is optional: "@pid:42" is shown as "Jogador 42".
            shown = g[8].matched ? g[8].str() : "Jogador " + g[7].str();
            colour = "#7fd8ff";
        }
        // Cut before escaping, so a character that becomes an entity counts once and no entity is
        // split.
        const std::string cut = takeUtf8Chars(shown, limit_, count_);
        if (cut.size() < shown.size()) truncated_ = true;
        // Leaves out the span when the limit was spent before this link; truncated_ is already
        // set, so the dots still appear.
        if (cut.empty()) return;
        out_ += "<span style=\"position: static; display: inline; font-weight: bold; text-decoration: underline;";
        // Without a colour of its own the link takes that of the surrounding text.
        if (colourLinks_) out_ += " color: " + colour + ";";
        out_ += "\">" + escapeRml(cut) + "</span>";
    }

    // Every "<" up to the next ">" removed.
    static std::string withoutTags(const std::string& text) {
        std::string kept;
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t open = text.find('<', pos);
            const std::size_t close = open == npos ? npos : text.find('>', open + 1);
            // A "<" with no ">" behind it is ordinary text and stays, with all that follows:
            // "a<b>c<d" becomes "ac<d".
            if (close == npos) break;
            kept.append(text, pos, open - pos);
            pos = close + 1;
        }
        kept.append(text, pos, npos);
        return kept;
    }

    const std::string& text_;
    std::size_t limit_;
    bool colourLinks_;
    bool stripTags_;
    FontFinder fonts_;
    std::string out_;
    std::size_t count_ = 0;
    bool truncated_ = false;
};

// ---- chat lines ----

const std::regex& chatLinePattern() {
    // Differs from linkTextPattern() in that replays have a branch of their own, because link()
    // builds a new token for them instead of passing on the one typed.
    static const std::regex pattern(R"(\[(item|pet|skill|ach):()" + kLinkDigits + "):(" + kLinkDigits +
                                        R"():([^\]]{1,120})\]|\[@(POS|MA)\|()" + kLinkDigits +
                                        R"()\|([^\]]{1,80})\]|@(?:pid|player):()" + kLinkDigits +
                                        R"()(?:\[([^\]]{1,80})\])?|\[replay:()" + kLinkDigits + "):" + kLinkDigits +
                                        R"(:([^\]]{1,120})\])",
                                    std::regex::ECMAScript | std::regex::icase);
    return pattern;
}
// Groups: 1-4 item, pet, skill, achievement; 5-7 map place; 8-9 mention; 10-11 replay.

class ChatLineWriter {
public:
    // The list of actions belongs to the caller and is appended to, not cleared, so several lines
    // can share it with their indices running on.
    ChatLineWriter(const std::string& text, std::size_t limit, std::vector<std::string>& actions)
        : text_(text), limit_(limit), actions_(actions), fonts_(text, true, kFontContentMax) {}

    std::string run() {
        MatchScanner scanner(text_, chatLinePattern(), fonts_, text_.size());
        Match m;
        std::size_t pos = 0;
        // Stops at the limit, so links past it add neither markup nor an action.
        while (count_ < limit_ && pos < text_.size() && scanner.next(pos, m)) {
            piece(text_.substr(pos, m.begin - pos));
            pos = m.begin;
            // The text before the match may have used up the limit. Leaving here avoids an empty
            // link with an action behind it: with limit 3, "abc" followed by an item link writes
            // just "abc".
            if (count_ >= limit_) break;
            if (m.font) colourTag(m.tag);
            else link(m.groups);
            pos = m.end;
        }
        if (pos < text_.size() && count_ < limit_) piece(text_.substr(pos));
        // Reaching the limit does not prove that something was cut: a plain line of exactly limit_
        // characters reaches it too. The visible length of the whole text settles whether the dots
        // are due.
        if (count_ >= limit_ && static_cast<long long>(visibleChatLength(text_)) > static_cast<long long>(limit_))
            out_ += "...";
        return std::move(out_);
    }

private:
    // Returns an unfinished opening tag; the caller adds further attributes and the ">". The index
    // is the list's present size, so call this before pushing the action, and push exactly one for
    // each link started.
    std::string startOfLink() { return "<span class=\"lk hit\" data-act=\"clink\" data-id=\"" + nextIndex() + "\""; }
    std::string nextIndex() const { return std::to_string(actions_.size()); }

    std::string cutEscaped(const std::string& text) { return escapeRml(takeUtf8Chars(text, limit_, count_)); }

    void piece(const std::string& text) {
        // Once the budget is spent an emote is dropped, picture and code alike.
        splitAtEmotes(text, [this](const std::string& run) { this->run(run); },
                      [this](int index) {
                          if (count_ >= limit_) return;
                          out_ += emoteImgRml(index, 14);
                          ++count_;
                      });
    }

    // The edge spaces are replaced after escaping, so that the "&" of the entity is not itself
    // escaped. " e " becomes "&#160;e&#160;"; of several spaces at an edge, the outermost one is
    // replaced.
    void run(const std::string& text) {
        if (text.empty()) return;
        std::string escaped = cutEscaped(text);
        // Spaces at the edges of a run would collapse against the links beside it.
        if (!escaped.empty() && escaped.front() == ' ') escaped.replace(0, 1, "&#160;");
        // A run of one space has already become an entity ending in ";" and is left alone here.
        if (escaped.size() > 1 && escaped.back() == ' ') escaped.replace(escaped.size() - 1, 1, "&#160;");
        out_ += escaped;
    }

    void colourTag(const FontTag& tag) {
        // The content is written as it stands: a link token or emote code inside a coloured
        // stretch appears as its source text and cannot be tapped.
        const std::string content = text_.substr(tag.contentBegin, tag.contentEnd - tag.contentBegin);
        out_ += "<span class=\"lk\" style=\"color: " + escapeRml(tag.colour) + ";\">" + cutEscaped(content) +
                "</span>";
    }

    void link(const std::smatch& g) {
        if (g[1].matched) {
            LinkToken token;
            // The classifier is case-sensitive: a kind in capitals writes nothing.
            if (!parseLinkToken(g[0].str(), token)) return;
            // A pet of quality 0 borrows the colour of quality 6; skills do not use the quality at
            // all.
            const char* colour = token.kind == "skill" ? "#8fd8ff"
                                 : token.kind == "pet" ? qualityColor(token.quality == 0 ? 6 : token.quality)
                                                       : qualityColor(token.quality);
            const std::string label = cutEscaped(token.label);
            out_ += startOfLink() + " style=\"color: " + colour + ";\">" + label + "</span>";
            // The action is the whole token as written, so a link whose label was cut short still
            // leads to the same target.
            actions_.push_back(g[0].str());
        } else if (g[5].matched) {
            std::string kind = g[5].str();
            // Raised to capitals so that the comparison with "POS" holds for any spelling the
            // pattern let through.
            for (char& c : kind) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            const std::string label = placeLabel(g[7].str());
            const std::string text =
                kind == "POS" ? "(" + label + ")" : (label.empty() ? "Mapa " + g[6].str() : label);
            // Has no "hit" class and adds no action: chatLinkAt looks for ".lk.hit" and so passes
            // over map places. The outer brackets come on top of the parentheses, so a POS label
            // "Vila" is shown as "[(Vila)]" and a MA one as "[Vila]".
            out_ += "<span class=\"lk ul\" style=\"color: #ffd23c;\">" + cutEscaped("[" + text + "]") + "</span>";
        } else if (g[10].matched) {
            const std::string label = cleanLinkLabel(g[11].str(), "Rever a luta");
            // Rebuilt with the cleaned label and 0 in place of the second number, whatever the
            // text held there. The same string serves as the link attribute and as the action.
            const std::string action = "[replay:" + g[10].str() + ":0:" + label + "]";
            out_ += startOfLink() + dataLinkAttr(action) + " style=\"color: #ffd23c;\">" + cutEscaped("[" + label + "]") +
                    "</span>";
            actions_.push_back(action);
        } else {
            const std::string name = g[9].matched ? g[9].str() : "Jogador " + g[8].str();
            out_ += startOfLink() + dataLinkAttr(playerLinkToken(linkDecimal(g[8].str(), LLONG_MAX), name)) +
                    " style=\"color: #ff9900;\">" + cutEscaped(name) + "</span>";
            // The same form chatLogLineBodyRml uses for a sender's name, "@" then the number, "|"
            // and the name: "@pid:42[Ana]" gives "@42|Ana".
            actions_.push_back("@" + g[8].str() + "|" + name);
        }
    }

    const std::string& text_;
    std::size_t limit_;
    std::vector<std::string>& actions_;
    FontFinder fonts_;
    std::string out_;
    std::size_t count_ = 0;
};

const std::regex& visibleLengthPattern() {
    // One group for each alternative, holding the label a reader sees. An icon suffix lies outside
    // the group, so "[item:1:2:Elmo#12]" counts 4 characters.
    static const std::regex pattern(R"(\[(?:item|pet|skill|ach):)" + kLinkDigits + ":" + kLinkDigits +
                                        R"(:([^\]#]{1,120})(?:#)" + kLinkDigits +
                                        R"()?\]|@(?:pid|player):)" + kLinkDigits +
                                        R"(\[([^\]]{1,80})\]|\[replay:)" + kLinkDigits + ":" + kLinkDigits +
                                        R"(:([^\]]{1,120})\])",
                                    std::regex::ECMAScript | std::regex::icase);
    return pattern;
}

int countCharacters(const std::string& text, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from; i < to; ++i) {
        // Bytes 0x80 to 0xBF continue a UTF-8 sequence and are skipped, so "Olá", 4 bytes long,
        // counts 3.
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b < 0x80 || b > 0xBF) && n < INT_MAX) ++n;
    }
    return n;
}

}  // namespace

// Returns the longest start of the text that fits and adds its characters to count, which lets
// successive calls spend one limit. With limit 5 and count 3, "áé!" yields "áé" and leaves count
// at 5. Once the limit is reached the result is empty.
std::string takeUtf8Chars(const std::string& text, std::size_t limit, std::size_t& count) {
    std::size_t i = 0;
    while (i < text.size() && count < limit) {
        const std::size_t n = utf8SequenceLength(static_cast<unsigned char>(text[i]));
        // A sequence broken off at the end of the text is taken up to the end instead of stepping
        // past it.
        i = n > text.size() - i ? text.size() : i + n;
        ++count;
    }
    return text.substr(0, i);
}

// Returns the position of the opening colon, or npos; index and length are written just on
// success, and length includes both colons. In "a:b:mago:" the stretch "b" is no emote, so the
// search resumes at its closing colon and finds the code at 3 with length 6.
std::size_t findEmoteCode(const std::string& text, std::size_t from, int& index, std::size_t& length) {
    std::size_t open = text.find(':', from);
    while (open != npos) {
        const std::size_t close = text.find(':', open + 1);
        if (close == npos) return npos;
        // The length test comes first to spare a copy and a table search for long stretches
        // between two colons.
        const int found = close - open - 1 <= kLongestEmoteName ? emoteIndex(text.substr(open + 1, close - open - 1)) : -1;
        if (found >= 0) {
            index = found;
            length = close - open + 1;
            return open;
        }
        open = close;  // the second colon may open the next code
    }
    return npos;
}

std::string linkTextRml(const std::string& text, std::size_t limit, bool colourLinks, bool stripTags) {
    return LinkTextWriter(text, limit, colourLinks, stripTags).run();
}

std::string linkTextRmlFull(const std::string& text) { return linkTextRml(text, 4000, true, true); }

// Appends to actions, so the caller must keep existing entries in place for as long as markup with
// their indices is shown.
std::string chatLineRml(const std::string& text, std::size_t limit, std::vector<std::string>& actions) {
    return ChatLineWriter(text, limit, actions).run();
}

int visibleChatLength(const std::string& text) {
    // The loose form also takes font tags whose colour the writers would refuse, and counts their
    // content without the tag itself.
    FontFinder fonts(text, false, kFontContentMax);
    MatchScanner scanner(text, visibleLengthPattern(), fonts, text.size());
    Match m;
    std::size_t pos = 0;
    int n = 0;
    while (pos < text.size() && scanner.next(pos, m)) {
        // Text before the match counts in full, then just the visible part of the match: "oi <font
        // color=red>tu</font>" gives 3 + 2 = 5.
        n = saturatingAdd(n, countCharacters(text, pos, m.begin));
        if (m.font) {
            n = saturatingAdd(n, countCharacters(text, m.tag.contentBegin, m.tag.contentEnd));
        } else {
            // The groups belong to different alternatives, so at most one of them is set in a
            // given match.
            for (int g = 1; g <= 3; ++g)
                if (m.groups[g].matched) {
                    const std::size_t b = static_cast<std::size_t>(m.groups[g].first - text.begin());
                    const std::size_t e = static_cast<std::size_t>(m.groups[g].second - text.begin());
                    n = saturatingAdd(n, countCharacters(text, b, e));
                }
        }
        pos = m.end;
    }
    // Adds what follows the last match, or the whole text when nothing matched; at the end of the
    // text this is 0.
    return saturatingAdd(n, countCharacters(text, pos, text.size()));
}

}  // namespace qz
