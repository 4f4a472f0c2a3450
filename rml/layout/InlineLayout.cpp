// Inline formatting: text broken into lines, inline elements split into
// per-line fragments, inline-blocks and images placed on the lines.
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

#include "rml/core/ElementText.h"
#include "rml/layout/LayoutInternal.h"
#include "rml/layout/TextUtil.h"

namespace Rml::Layout {

using Style::ComputedValues;
using Style::Display;
using Style::WhiteSpace;

namespace {

// One unit of a flattened run. Only Word and Space carry text. Width is the advance along the
// line: for Open and Close it is that side's margin, border and padding, while Break and Absolute
// take none and serve as position markers.
struct Item {
    enum class Kind { Word, Space, Open, Close, Atom, Break, Absolute };
    Kind kind;
    Element* el;  // text node, inline element, atom, br, or absolute box
    std::string text;
    float width = 0;
    bool wraps = true;  // a line may break at this space / around this atom
};

// Points at an Item in `items_` or `pieces_`. Neither may move or drop its items while lines refer
// to them.
struct Placed {
    const Item* item;
    float x;  // from the line's start
};

// One line box. `above` and `below` are distances from the baseline, so the baseline sits at top +
// above and the next line starts at top + above + below.
struct Line {
    float top = 0;
    float x0 = 0, x1 = 0;  // available span, container border-box space
    std::vector<Placed> items;
    // Set when a br or a kept newline ended the line, so that a line without content still gets
    // its height.
    bool forcedBreak = false;
    float width = 0;
    float above = 0, below = 0;
};

struct Metrics {
    float ascent, descent, lineHeight, xHeight;
};

// Without usable font metrics the values derive from the font size: size 20 gives ascent 16,
// descent 4 and x-height 10. The x-height also has its own fallback, for a font that reports the
// other two but not that one.
Metrics fontMetrics(const ComputedValues& cv, LayoutContext& lc) {
    FontMetrics m;
    if (lc.fonts && cv.face) m = lc.fonts->metrics(cv.face);
    if (m.ascent <= 0 && m.descent <= 0) {
        m.ascent = cv.fontSize * 0.8f;
        m.descent = cv.fontSize * 0.2f;
        m.xHeight = cv.fontSize * 0.5f;
    }
    return {m.ascent, m.descent, cv.lineHeight, m.xHeight > 0 ? m.xHeight : cv.fontSize * 0.5f};
}

// `prior` is the code point just before the text, or 0 at a start. Without a font each code point
// counts as half the font size, so "abc" at size 16 is 24 wide. Letter spacing is added after
// every code point, the last included.
float measure(const ComputedValues& cv, std::string_view text, char32_t prior, LayoutContext& lc) {
    float w = (lc.fonts && cv.face) ? lc.fonts->textWidth(cv.face, cv.fontSize, text, prior) : cv.fontSize * 0.5f * Text::countCodePoints(text);
    if (cv.letterSpacing != 0) w += cv.letterSpacing * static_cast<float>(Text::countCodePoints(text));
    return w;
}

// These elements go on the line whole even when their display is inline, and stand on the baseline
// with their bottom edge.
bool isReplacedTag(const Element* e) { return e->isImage() || e->isFormControl(); }

// Works in two phases: `flatten` turns the element tree into a flat item list, then `build` breaks
// it into lines, and `emit` and `convert` write the result into the element boxes. The floats and
// the context are held by reference and must outlive the builder.
class RunBuilder {
public:
    RunBuilder(Element* container, float contentX, float contentWidth, const std::vector<FloatBox>& floats,
               LayoutContext& lc, AbsList* abs)
        : container_(container), contentX_(contentX), contentW_(contentWidth), floats_(floats), lc_(lc), abs_(abs) {}
    // The order matters: line item lists are saved into the spare set before the lines are
    // cleared, and `lists_` is moved away last because the other names are references into it.
    // Lists not handed back are freed with the builder.
    ~RunBuilder() {
        items_.clear();
        for (Line& l : lines_) giveBack(l.items);
        lines_.clear();
        touched_.clear();
        // A very long run's storage is given back rather than kept.
        if (items_.capacity() <= 4096 && lines_.capacity() <= 1024) spareLists().push_back(std::move(lists_));
    }
    RunBuilder(const RunBuilder&) = delete;
    RunBuilder& operator=(const RunBuilder&) = delete;

    void flatten(Element* e) {
        if (e->isText()) {
            addText(static_cast<ElementText*>(e));
            return;
        }
        const auto& cv = e->computed();
        if (cv.isOutOfFlow()) {
            // The zero-width marker only records where the box would have sat. `convert` turns
            // that into its static position and queues the box.
            touched_.push_back(e);
            items_.push_back({Item::Kind::Absolute, e, {}, 0, false});
            return;
        }
        if (cv.display == Display::None) {
            // No item is added, so a hidden element neither parts two words nor stops the spaces
            // around it from collapsing.
            clearLayoutFlags(e, true);
            return;
        }
        touched_.push_back(e);
        if (e->GetTagName() == "br") {
            e->box().laidOut = true;
            e->box().size = {0, 0};
            e->clearLayoutDirty();
            items_.push_back({Item::Kind::Break, e, {}, 0, false});
            return;
        }
        if (cv.display == Display::Inline && !isReplacedTag(e) && cv.floatMode == Style::Float::None) {
            // The edges must be resolved before the Open and Close widths are read from the box
            // below.
            resolveEdges(e, contentW_);
            e->box().fragments.clear();
            e->box().laidOut = false;
            const LayoutBox& b = e->box();
            // With margin 2, border 1 and padding 4 on the left, the content after the opening
            // edge starts 7 further along. The Close item does the same for the right side.
            items_.push_back({Item::Kind::Open, e, {}, b.margin.left + b.border.left + b.padding.left, false});
            for (auto& c : e->children()) flatten(c.get());
            items_.push_back({Item::Kind::Close, e, {}, b.margin.right + b.border.right + b.padding.right, false});
            e->clearLayoutDirty();
            e->clearChildLayoutDirty();
            return;
        }
        // Atomic inline: inline-block, image, form control, or a block inside inline content.
        SizeRequest req;
        req.cbWidth = contentW_;
        req.available = contentW_;
        req.shrinkToFit = cv.display != Display::Block && cv.display != Display::Flex;
        // The atom has to be laid out now, since its width decides where lines break. That layout
        // may start an inline run of its own, which takes a separate set of lists.
        layoutBox(e, req, lc_, abs_);
        const LayoutBox& b = e->box();
        // The advance is the whole margin box: margins of 5 and 5 around a width of 40 take 50.
        items_.push_back({Item::Kind::Atom, e, {}, b.margin.left + b.size.x + b.margin.right, true});
    }

    // Fills lines greedily in item order. A line's height is known only once it is finished, and
    // the next line's top and float-narrowed span depend on it, so lines are made strictly one
    // after the other.
    ContentResult build(float y) {
        Line line = newLine(y);
        // Finishing measures the line, stores it and puts a fresh one in the same variable.
        // Helpers that hold a reference to `line` therefore see the new line afterwards.
        auto finish = [&](bool forced) {
            line.forcedBreak = forced;
            finalizeLine(line);
            float h = line.above + line.below;
            lines_.push_back(std::move(line));
            line = newLine(lines_.back().top + h);
        };
        for (const Item& it : items_) {
            float pen = line.items.empty() ? 0 : line.items.back().x + line.items.back().item->width;
            switch (it.kind) {
            case Item::Kind::Break:
                // The break stays on the line it ends. In preserved text "a\n\nb" the second line
                // holds nothing but its break and is still kept.
                line.items.push_back({&it, pen});
                finish(true);
                break;
            case Item::Kind::Space: {
                bool collapsible = it.text == " ";
                if (collapsible && !hasContent(line)) break;  // no leading collapsible space
                // Spaces collapse across element borders too: in "a <b> b</b>" the second space
                // finds the first one behind the opening tag and is dropped.
                if (collapsible && !line.items.empty() && lastContentIsSpace(line)) break;
                line.items.push_back({&it, pen});
                break;
            }
            case Item::Kind::Open:
            case Item::Kind::Close:
            case Item::Kind::Absolute:
                line.items.push_back({&it, pen});
                break;
            case Item::Kind::Word:
            case Item::Kind::Atom: {
                // Only words that may wrap use their word-break mode. Atoms and nowrap words count
                // as Normal and so are never cut into pieces.
                const Style::WordBreak wb = it.kind == Item::Kind::Word && it.wraps
                                                ? it.el->computed().wordBreak
                                                : Style::WordBreak::Normal;
                // break-all fills the line before moving on; the others move the
                // whole word to the next line first.
                bool fillFirst = wb == Style::WordBreak::BreakAll && pen + firstCharWidth(it) <= avail(line) + 0.01f;
                // With 100 available, a pen at 80 and a word 30 wide, the word moves down if a
                // break is allowed there. The 0.01 keeps rounding from pushing down a word that
                // fits exactly. A line without content is not ended, as moving on would gain
                // nothing.
                if (!fillFirst && pen + it.width > avail(line) + 0.01f && hasContent(line)) {
                    size_t k = breakIndex(line, it);
                    if (k != kNoBreak) pen = moveToNextLine(line, k, finish);
                }
                // Tested again because the pen may now be on a new line. BreakAll cuts a word
                // anywhere, BreakWord only when it has no content before it on the line.
                if (pen + it.width > avail(line) + 0.01f &&
                    (wb == Style::WordBreak::BreakAll || (wb == Style::WordBreak::BreakWord && !hasContent(line)))) {
                    placeBroken(it, line, pen, finish);
                    break;
                }
                line.items.push_back({&it, pen});
                break;
            }
            }
        }
        // An empty last line is not stored, so text ending in a kept newline gets no extra line
        // after it.
        if (!line.items.empty()) finish(false);
        giveBack(line.items);
        return emit(y);
    }

private:
    static constexpr size_t kNoBreak = static_cast<size_t>(-1);

    static float avail(const Line& line) { return line.x1 - line.x0; }

    // Ends the line before item `k`, carrying the items from `k` on to the
    // new line; returns the pen there.
    template <class Finish>
    float moveToNextLine(Line& line, size_t k, Finish& finish) {
        // The carried items are copied out first because `finish` moves the line's list away.
        // Their x values are then rebuilt from 0; when `k` comes from `breakIndex` they are
        // opening edges, which stay with the word they precede.
        std::vector<Placed> moved(line.items.begin() + static_cast<long>(k), line.items.end());
        line.items.resize(k);
        finish(false);
        float x = 0;
        for (auto& p : moved) {
            line.items.push_back({p.item, x});
            x += p.item->width;
        }
        return x;
    }

    // Lets break-all start a word on the current line when at least its first character fits
    // there.
    float firstCharWidth(const Item& word) {
        int n = Text::nextBoundary(word.text, 0);
        return measure(word.el->computed(), std::string_view(word.text).substr(0, static_cast<size_t>(n)), 0, lc_);
    }

    // Bytes of the longest run of whole characters at the start of `text`
    // whose width fits in `room` (0 when not even the first one does).
    size_t fittingPrefix(const ComputedValues& cv, std::string_view text, char32_t prior, float room) {
        std::vector<int> ends;  // byte offset after each character
        for (int at = 0; at < static_cast<int>(text.size());) ends.push_back(at = Text::nextBoundary(text, at));
        // Binary search which relies on width growing with length: `lo` characters are known to
        // fit, more than `hi` are not. Rounding `mid` up makes the loop end when the two differ by
        // one. Five characters of width 10 in a room of 34 try 3 (fits), then 4 (does not), and
        // give 3.
        size_t lo = 0, hi = ends.size();  // answer: how many characters
        while (lo < hi) {
            size_t mid = (lo + hi + 1) / 2;
            if (measure(cv, text.substr(0, static_cast<size_t>(ends[mid - 1])), prior, lc_) <= room + 0.01f) lo = mid;
            else hi = mid - 1;
        }
        return lo == 0 ? 0 : static_cast<size_t>(ends[lo - 1]);
    }

    // A word wider than the room left is placed in pieces, each broken after
    // the last whole character that fits; a line holds at least one
    // character, however narrow it is.
    template <class Finish>
    void placeBroken(const Item& word, Line& line, float pen, Finish& finish) {
        const ComputedValues& cv = word.el->computed();
        // A view into the word's own text, which stays put during the build. Each piece copies its
        // part out.
        std::string_view rest = word.text;
        char32_t prior = 0;
        for (auto& p : line.items)
            if (p.item->kind == Item::Kind::Word || p.item->kind == Item::Kind::Space)
                prior = Text::lastCodePoint(p.item->text);
        while (!rest.empty()) {
            float room = avail(line) - pen;
            size_t n = measure(cv, rest, prior, lc_) <= room + 0.01f ? rest.size() : fittingPrefix(cv, rest, prior, room);
            // After this move the line holds at most opening edges, so the next round either fits
            // something or takes the forced single character. The loop cannot come back here for
            // the same text.
            if (n == 0 && hasContent(line)) {
                size_t k = breakIndex(line, word);
                if (k == kNoBreak) k = line.items.size();  // break-all: between the last character and this one
                pen = moveToNextLine(line, k, finish);
                prior = 0;
                continue;
            }
            // Taking one character even when it is too wide guarantees progress in a line of any
            // width, zero included.
            if (n == 0) n = static_cast<size_t>(Text::nextBoundary(rest, 0));
            std::string_view piece = rest.substr(0, n);
            pieces_.push_back({Item::Kind::Word, word.el, std::string(piece), measure(cv, piece, prior, lc_), word.wraps});
            line.items.push_back({&pieces_.back(), pen});
            rest.remove_prefix(n);
            // Leaves before `finish`, so the last piece's line stays open for what follows. With
            // characters 10 wide and 25 available, "abcdefg" gives "ab", "cd", "ef", and "g" on
            // the open line.
            if (rest.empty()) break;
            finish(false);
            pen = 0;
            prior = 0;
        }
    }

    // A single space does not count as content, but a longer preserved stretch of spaces does.
    // Edges, breaks and absolute markers do not count either.
    static bool hasContent(const Line& line) {
        for (auto& p : line.items)
            if (p.item->kind == Item::Kind::Word || p.item->kind == Item::Kind::Atom ||
                (p.item->kind == Item::Kind::Space && p.item->text != " "))
                return true;
        return false;
    }

    // Looks back past edges and markers to the nearest word, atom or space.
    static bool lastContentIsSpace(const Line& line) {
        for (size_t i = line.items.size(); i-- > 0;) {
            auto k = line.items[i].item->kind;
            if (k == Item::Kind::Space) return true;
            if (k == Item::Kind::Word || k == Item::Kind::Atom) return false;
        }
        return true;
    }

    // Where the line may break before `next`: after the last space, or around an atom.
    static size_t breakIndex(const Line& line, const Item& next) {
        // For word, space, Open the result is 2, so the opening edge goes down with the next word.
        // For word, space, Close it is 3, so the closing edge stays behind.
        size_t i = line.items.size();
        while (i > 0 && line.items[i - 1].item->kind == Item::Kind::Open) --i;  // opening tags move along
        size_t j = i;
        while (j > 0 && line.items[j - 1].item->kind == Item::Kind::Close) --j;  // closing tags stay
        if (j == 0) return kNoBreak;
        const Item* prev = line.items[j - 1].item;
        // After a space only that space's own wrapping mode counts, so a nowrap word can still
        // move down after a normal space. Next to an atom both neighbours must allow wrapping.
        bool ok = (prev->kind == Item::Kind::Space && prev->wraps) ||
                  ((prev->kind == Item::Kind::Atom || next.kind == Item::Kind::Atom) && next.wraps && prev->wraps);
        if (next.kind == Item::Kind::Word && !next.wraps && prev->kind != Item::Kind::Space) ok = false;
        return ok ? i : kNoBreak;
    }

    Line newLine(float top) {
        Line l;
        if (!spareItems_.empty()) {
            l.items = std::move(spareItems_.back());
            spareItems_.pop_back();
        }
        l.top = top;
        l.x0 = contentX_;
        l.x1 = contentX_ + contentW_;
        // The line's real height is not known yet, so floats are tested against the height of the
        // strut.
        float h = strut().above + strut().below;
        for (auto& f : floats_)
            if (f.top < top + h && f.bottom > top) {
                // A left float whose right edge is at 50 moves the start of a 0 to 200 line to 50.
                // With several floats the innermost edge on each side wins.
                if (f.isLeft) l.x0 = std::max(l.x0, f.right);
                else l.x1 = std::min(l.x1, f.left);
            }
        // Floats that meet or overlap leave a line of zero width, never a negative one.
        if (l.x1 < l.x0) l.x1 = l.x0;
        return l;
    }

    struct Strut {
        float above, below;
    };
    // The least extent of a line that has height, from the container's font and computed once per
    // run. The line height beyond ascent and descent is split evenly: ascent 16, descent 4 and
    // line height 30 give 21 above and 9 below. A small line height makes the halves negative.
    Strut strut() {
        if (!strutReady_) {
            Metrics m = fontMetrics(container_->computed(), lc_);
            float half = (m.lineHeight - (m.ascent + m.descent)) / 2;
            strut_ = {m.ascent + half, m.descent + half};
            strutXHeight_ = m.xHeight;
            strutReady_ = true;
        }
        return strut_;
    }

    void addText(ElementText* t) {
        touched_.push_back(t);
        t->clearLayoutDirty();
        // Runs from the last layout must go first, because `emit` appends to this list.
        t->box().runs.clear();
        t->box().laidOut = false;
        const auto& cv = t->computed();
        std::string text = t->GetText();
        if (cv.textTransform == Style::TextTransform::Uppercase) text = Text::toUpper(text);
        else if (cv.textTransform == Style::TextTransform::Lowercase) text = Text::toLower(text);
        const WhiteSpace ws = cv.whiteSpace;
        // Normal collapses and wraps, Nowrap only collapses, Pre only keeps newlines, PreWrap
        // keeps newlines and wraps, and PreLine does all three.
        const bool collapse = ws == WhiteSpace::Normal || ws == WhiteSpace::Nowrap || ws == WhiteSpace::PreLine;
        const bool keepNewlines = ws == WhiteSpace::Pre || ws == WhiteSpace::PreWrap || ws == WhiteSpace::PreLine;
        const bool wraps = ws == WhiteSpace::Normal || ws == WhiteSpace::PreWrap || ws == WhiteSpace::PreLine;
        size_t i = 0;
        char32_t prior = 0;
        while (i < text.size()) {
            char c = text[i];
            // This comes before the whitespace branch, which would otherwise meet a kept newline
            // without consuming it and never advance.
            if (c == '\n' && keepNewlines) {
                items_.push_back({Item::Kind::Break, t, {}, 0, false});
                ++i;
                prior = 0;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                size_t j = i;
                while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\r' || text[j] == '\f' ||
                                           (text[j] == '\n' && !keepNewlines)))
                    ++j;
                std::string sp = collapse ? std::string(" ") : text.substr(i, j - i);
                // Each tab becomes one space before measuring, so the stored text and its width
                // agree.
                for (char& ch : sp)
                    if (ch == '\t') ch = ' ';
                items_.push_back({Item::Kind::Space, t, sp, measure(cv, sp, prior, lc_), wraps});
                prior = ' ';
                i = j;
                continue;
            }
            size_t j = i;
            while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\n' && text[j] != '\r' &&
                   text[j] != '\f')
                ++j;
            std::string word = text.substr(i, j - i);
            items_.push_back({Item::Kind::Word, t, word, measure(cv, word, prior, lc_), wraps});
            prior = Text::lastCodePoint(word);
            i = j;
        }
    }

    // Trailing spaces go; vertical extent from every item's own line box.
    void finalizeLine(Line& line) {
        // Walks back over closing edges, markers and breaks, because a space just before a closing
        // tag is still trailing. The first other item ends the walk.
        for (size_t i = line.items.size(); i-- > 0;) {
            auto k = line.items[i].item->kind;
            if (k == Item::Kind::Close || k == Item::Kind::Absolute || k == Item::Kind::Break) continue;
            if (k == Item::Kind::Space && line.items[i].item->text == " ") {
                // Zero its width by dropping it; later items keep their x.
                float w = line.items[i].item->width;
                line.items.erase(line.items.begin() + static_cast<long>(i));
                // What followed the dropped space moves left by its width: after a word ending at
                // 30 and a space of 5, a closing edge goes from 35 to 30.
                for (size_t j = i; j < line.items.size(); ++j) line.items[j].x -= w;
                continue;
            }
            break;
        }
        line.width = 0;
        // The maximum is needed since a negative margin can make the last item end left of an
        // earlier one.
        for (auto& p : line.items) line.width = std::max(line.width, p.x + p.item->width);
        bool content = hasContent(line);
        // An empty inline element with a positive edge width still gives its line height.
        for (auto& p : line.items)
            if (p.item->kind == Item::Kind::Open || p.item->kind == Item::Kind::Close)
                if (p.item->width > 0) content = true;
        // A line with only markers or zero-width edges collapses to no height, so the next line
        // starts at the same top.
        if (!content && !line.forcedBreak) {
            line.above = line.below = 0;
            return;
        }
        Strut s = strut();
        float above = s.above, below = s.below;
        for (auto& p : line.items) {
            const Item& it = *p.item;
            // Opening edges count too, so an inline element with a larger font raises the line on
            // which it opens even before any of its text.
            if (it.kind == Item::Kind::Word || it.kind == Item::Kind::Space || it.kind == Item::Kind::Open) {
                const ComputedValues& cv = it.el->computed();
                Metrics m = fontMetrics(cv, lc_);
                float half = (m.lineHeight - (m.ascent + m.descent)) / 2;
                above = std::max(above, m.ascent + half);
                below = std::max(below, m.descent + half);
            } else if (it.kind == Item::Kind::Atom) {
                float a, b;
                atomExtent(it.el, a, b);
                above = std::max(above, a);
                below = std::max(below, b);
            }
        }
        line.above = above;
        line.below = below;
    }

    // Height above and below the baseline of an atom, from its vertical-align.
    void atomExtent(Element* e, float& above, float& below) {
        // In every case the two results add up to the margin box height. An image 40 high with
        // margins of 5 has height 50 and base 45, so it reaches 45 above the baseline and its
        // bottom margin 5 below.
        const LayoutBox& b = e->box();
        const auto& cv = e->computed();
        float h = b.margin.top + b.size.y + b.margin.bottom;
        float base = b.margin.top + (isReplacedTag(e) ? b.size.y : b.baseline);
        switch (cv.verticalAlign) {
        case Style::VerticalAlign::Middle: {
            // Called only so that `strutXHeight_` is filled in before it is read.
            strut();
            float mid = strutXHeight_ / 2;
            above = h / 2 + mid;
            below = h / 2 - mid;
            break;
        }
        case Style::VerticalAlign::Length:
            above = base + cv.verticalAlignLength;
            below = h - above;
            break;
        case Style::VerticalAlign::Top:
        case Style::VerticalAlign::TextTop:
            // Taken from the strut and not from the line, whose extent is itself computed from
            // this result.
            above = strut().above;
            below = h - above;
            break;
        case Style::VerticalAlign::Bottom:
        case Style::VerticalAlign::TextBottom:
            below = strut().below;
            above = h - below;
            break;
        default:
            above = base;
            below = h - base;
        }
    }

    // Where each element of the run is placed in the container while the
    // run is emitted, kept in its own box under this run's stamp (no table
    // built per run). `convert` wipes the stamps of the run's elements, so a
    // stamp never outlives its run.
    class Positions {
    public:
        Positions() : stamp_(nextStamp()) {}
        bool has(const Element* e) const { return e && e->box().runStamp == stamp_; }
        void set(Element* e, Vector2f p) {
            e->box().runStamp = stamp_;
            e->box().runPosition = p;
        }
        const Vector2f* find(const Element* e) const { return has(e) ? &e->box().runPosition : nullptr; }

    private:
        // The counter is per thread and skips 0 when it wraps, since 0 marks a box that belongs to
        // no run.
        static std::uint32_t nextStamp() {
            static thread_local std::uint32_t last = 0;
            if (++last == 0) last = 1;  // 0 is no run's
            return last;
        }
        std::uint32_t stamp_;
    };

    // Turns line-relative x values into container positions, in line order. Everything stays in
    // container space until `convert`, which needs the parents' positions as well.
    ContentResult emit(float y) {
        ContentResult r;
        Positions pos;
        std::vector<std::pair<Element*, float>> open;  // element, fragment start x (container space)
        const auto align = container_->computed().textAlign;
        float bottom = y;
        for (Line& line : lines_) {
            float slack = std::max(0.0f, (line.x1 - line.x0) - line.width);
            float shift = align == Style::TextAlign::Center ? slack / 2 : align == Style::TextAlign::Right ? slack : 0;
            float baseline = line.top + line.above;
            float lineStart = line.x0 + shift;
            // Elements still open from the previous line start a new fragment here.
            for (auto& o : open) o.second = lineStart;
            // Neighbouring words and spaces of one text node join into a single run. An edge,
            // atom, break or new line in between starts another.
            const Element* lastRunEl = nullptr;
            for (auto& p : line.items) {
                const Item& it = *p.item;
                float x = lineStart + p.x;
                switch (it.kind) {
                case Item::Kind::Word:
                case Item::Kind::Space: {
                    Element* t = it.el;
                    auto& runs = t->box().runs;
                    if (lastRunEl == t && !runs.empty()) {
                        runs.back().text += it.text;
                        runs.back().width = x + it.width - runs.back().position.x;
                    } else {
                        if (!pos.has(t)) {  // the text node's first run places it
                            Metrics m = fontMetrics(t->computed(), lc_);
                            pos.set(t, {x, baseline - m.ascent});
                        }
                        runs.push_back({{x, baseline}, it.width, it.text});
                    }
                    lastRunEl = t;
                    break;
                }
                case Item::Kind::Open:
                    // The fragment covers the border box, so it starts after the left margin, just
                    // as the Close case ends it before the right one.
                    open.emplace_back(it.el, x + edgeLeftMargin(it.el));
                    lastRunEl = nullptr;
                    break;
                case Item::Kind::Close: {
                    auto itOpen = std::find_if(open.begin(), open.end(), [&](auto& o) { return o.first == it.el; });
                    if (itOpen != open.end()) {
                        addFragment(it.el, itOpen->second, x + it.width - it.el->box().margin.right, baseline, pos);
                        open.erase(itOpen);
                    }
                    lastRunEl = nullptr;
                    break;
                }
                case Item::Kind::Atom: {
                    LayoutBox& b = it.el->box();
                    float a, bl;
                    atomExtent(it.el, a, bl);
                    pos.set(it.el, {x + b.margin.left, baseline - a + b.margin.top});
                    lastRunEl = nullptr;
                    break;
                }
                case Item::Kind::Break:
                    // A newline inside text belongs to the text node, which is placed by its first
                    // run and not by its breaks.
                    if (it.el && !it.el->isText()) pos.set(it.el, {x, line.top});
                    lastRunEl = nullptr;
                    break;
                case Item::Kind::Absolute:
                    pos.set(it.el, {x, line.top});
                    break;
                }
            }
            // Fragments of elements that continue on the next line.
            float lineEnd = lineStart + line.width;
            // An element spanning several lines gets one fragment per line: up to the line's end
            // here, then from the next line's start.
            for (auto& o : open) addFragment(o.first, o.second, lineEnd, baseline, pos);
            // Leaves out the alignment shift, so centred or right-aligned text does not report
            // more width than it needs.
            r.maxRight = std::max(r.maxRight, line.x0 - contentX_ + line.width);
            bottom = line.top + line.above + line.below;
            if (line.above + line.below > 0) r.lastBaseline = baseline;
        }
        // Elements whose close never came (cannot happen with a well-formed tree) are left as is.
        r.height = bottom - y;
        convert(pos);
        return r;
    }

    float edgeLeftMargin(const Element* e) const { return e->box().margin.left; }

    void addFragment(Element* e, float x0, float x1, float baseline, Positions& pos) {
        LayoutBox& b = e->box();
        Metrics m = fontMetrics(e->computed(), lc_);
        // The fragment's height comes from the font and the edges, not from the line height.
        // Ascent 16, descent 4, padding 3 and border 1 put its top 20 above the baseline and make
        // it 28 high.
        float top = baseline - m.ascent - b.padding.top - b.border.top;
        float h = m.ascent + m.descent + b.padding.top + b.padding.bottom + b.border.top + b.border.bottom;
        // The first fragment in this run places the element; later ones are only appended.
        if (!pos.has(e)) {
            b.fragments.clear();
            pos.set(e, {x0, top});
        }
        b.fragments.push_back({{x0, top}, {std::max(0.0f, x1 - x0), h}});
    }

    // Container-space positions → offsets relative to each element's parent.
    void convert(const Positions& pos) {
        auto posOf = [&](const Element* e) -> Vector2f {
            if (e == container_) return {0, 0};
            if (const Vector2f* p = pos.find(e)) return *p;
            // A parent without fragments: use its parent's position.
            return {0, 0};
        };
        // Positions are only read in this loop, so the order of the elements does not matter. An
        // element at (30, 4) with its text at (34, 8) gives the text an offset of (4, 4).
        for (Element* e : touched_) {
            Vector2f p = posOf(e);
            Element* parent = e->GetParentNode();
            Vector2f pp = posOf(parent);
            LayoutBox& b = e->box();
            const auto& cv = e->computed();
            if (!e->isText() && cv.isOutOfFlow()) {
                b.staticPosition = {p.x - pp.x, p.y - pp.y};
                b.laidOut = false;
                if (abs_) abs_->push_back(e);
                continue;
            }
            b.offset = {p.x - pp.x, p.y - pp.y};
            if (!e->isText() && cv.position == Style::Position::Relative) {
                // Left wins over right, and top over bottom. Only the element's own offset
                // changes, so its descendants, placed relative to it, move along.
                b.offset.x += !cv.left.isAuto() ? cv.left.resolve(contentW_, 0) : -cv.right.resolve(contentW_, 0);
                b.offset.y += !cv.top.isAuto() ? cv.top.resolve(-1, 0) : -cv.bottom.resolve(-1, 0);
            }
            if (e->isText()) {
                float w = 0, h = 0;
                Metrics m = fontMetrics(cv, lc_);
                for (auto& run : b.runs) {
                    // Runs become relative to the text node's first run. If that began at x 80 and
                    // the next line starts at 0, the second run gets -80.
                    run.position.x -= p.x;
                    run.position.y -= p.y;
                    w = std::max(w, run.position.x + run.width);
                    h = std::max(h, run.position.y + m.descent);
                }
                b.size = {w, h};
                b.laidOut = true;
                b.inlineFragments = true;
            } else if (!b.fragments.empty()) {
                float w = 0, h = 0;
                for (auto& f : b.fragments) {
                    f.offset.x -= p.x;
                    f.offset.y -= p.y;
                    w = std::max(w, f.offset.x + f.size.x);
                    h = std::max(h, f.offset.y + f.size.y);
                }
                b.size = {b.fragments.size() == 1 ? b.fragments[0].size.x : w, h};
                b.laidOut = true;
                b.inlineFragments = true;
            }
        }
        // Done in a second loop because an element's stamp is still needed when its children look
        // up their parent.
        for (Element* e : touched_) e->box().runStamp = 0;
    }

    Element* container_;
    float contentX_, contentW_;
    const std::vector<FloatBox>& floats_;
    LayoutContext& lc_;
    AbsList* abs_;
    // The lists of a run, kept between runs so that a layout reuses their
    // storage instead of growing new ones (runs nest: one set per level).
    struct Lists {
        std::vector<Item> items;
        std::vector<Line> lines;
        std::vector<Element*> touched;
        std::vector<std::vector<Placed>> spareItems;  // the item lists of ended lines, for the next lines
    };
    void giveBack(std::vector<Placed>& lineItems) {
        // Lists without storage are not worth keeping, and oversized or surplus ones are left to
        // be freed, which bounds the memory held between runs.
        if (lineItems.capacity() == 0 || lineItems.capacity() > 4096 || spareItems_.size() >= 256) return;
        lineItems.clear();
        spareItems_.push_back(std::move(lineItems));
    }
    static std::unique_ptr<Lists> takeLists() {
        auto& spare = spareLists();
        if (spare.empty()) return std::make_unique<Lists>();
        std::unique_ptr<Lists> l = std::move(spare.back());
        spare.pop_back();
        return l;
    }
    // One pool per thread, so builders on different threads never share lists.
    static std::vector<std::unique_ptr<Lists>>& spareLists() {
        static thread_local std::vector<std::unique_ptr<Lists>> spare;
        return spare;
    }
    // Must stay declared before the references below: members are initialised in declaration
    // order, and these bind to what `lists_` points at.
    std::unique_ptr<Lists> lists_ = takeLists();
    std::vector<Item>& items_ = lists_->items;
    std::vector<Line>& lines_ = lists_->lines;
    std::vector<Element*>& touched_ = lists_->touched;
    std::vector<std::vector<Placed>>& spareItems_ = lists_->spareItems;
    std::deque<Item> pieces_;  // the parts of broken words (lines point at them, so they never move)
    Strut strut_{0, 0};
    float strutXHeight_ = 0;
    bool strutReady_ = false;
};

} // namespace

ContentResult layoutInlineRun(Element* container, const std::vector<Element*>& children, float contentX, float y,
                              float contentWidth, const std::vector<FloatBox>& floats, LayoutContext& lc, AbsList* abs) {
    // Absolutes inside the run are queued by the builder after their static position is known.
    RunBuilder builder(container, contentX, contentWidth, floats, lc, abs);
    // All children are flattened before building, since a growing item list could move the items
    // that lines point at. One shared list also lets spaces collapse and lines break across
    // children.
    for (Element* c : children) builder.flatten(c);
    return builder.build(y);
}

} // namespace Rml::Layout
