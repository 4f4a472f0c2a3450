/*
 * Walks the boxes from a root and turns their parent-relative offsets into absolute positions,
 * writing indented text as it goes. An element that is not laid out is skipped together with its
 * subtree. The tree is only read, so layout must have run beforehand.
 */
#include "rml/layout/BoxTreeDump.h"

#include <cstdio>

#include "rml/core/Element.h"

namespace Rml::Layout {

namespace {

// %g keeps six significant digits and drops trailing zeros, so 12.50 prints as 12.5 and 40.0 as
// 40.
std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
    return b;
}

void dump(Element* e, Vector2f parentAbs, int depth, std::string& out) {
    const LayoutBox& b = e->box();
    if (!b.laidOut) return;
    Vector2f abs{parentAbs.x + b.offset.x, parentAbs.y + b.offset.y};
    std::string indent(static_cast<size_t>(depth) * 2, ' ');
    if (e->isText()) {
        for (const auto& run : b.runs)
            out += indent + "text \"" + run.text + "\" at (" + num(abs.x + run.position.x) + "," +
                   num(abs.y + run.position.y) + ") width " + num(run.width) + "\n";
        return;
    }
    out += indent + "<" + e->GetTagName();
    if (!e->GetId().empty()) out += "#" + e->GetId();
    for (const auto& c : e->classes()) out += "." + c;
    out += ">";
    if (b.inlineFragments) {
        out += " inline\n";
        for (const auto& f : b.fragments)
            out += indent + "  frag [" + num(abs.x + f.offset.x) + "," + num(abs.y + f.offset.y) + " " + num(f.size.x) +
                   "x" + num(f.size.y) + "]\n";
    } else {
        out += " [" + num(abs.x) + "," + num(abs.y) + " " + num(b.size.x) + "x" + num(b.size.y) + "]\n";
    }
    // Scrolling moves the children but not the element's own box.
    Vector2f scroll = e->scroll();
    for (auto& c : e->children()) dump(c.get(), {abs.x - scroll.x, abs.y - scroll.y}, depth + 1, out);
}

} // namespace

std::string dumpBoxTree(Element* root) {
    std::string out;
    Vector2f origin;
    // Adding up the ancestors first gives a subtree the same coordinates it would have in a dump
    // of the whole document.
    for (Element* a = root->GetParentNode(); a; a = a->GetParentNode()) {
        origin.x += a->box().offset.x - a->scroll().x;
        origin.y += a->box().offset.y - a->scroll().y;
    }
    dump(root, origin, 0, out);
    return out;
}

} // namespace Rml::Layout
