// What the market and the NPC shop share: the item tip (its text, its place
// beside the card, the desktop hover), the panel scale and small labels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "market/MarketCatalogue.h"
#include "market/MarketState.h"
#include "market/MarketViews.h"
#include "market/NpcShopView.h"
#include "panels/PanelScale.h"
#include "character/EquipmentLookups.h"
#include "character/JsonLookups.h"
#include "character/LayoutMarkup.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Builds the markup of an item's tip, places it in screen pixels and works out how large the shop
// panel may be drawn. On the desktop, shopHoverTip finds the card under the pointer, records it in
// the market state, fills "tip-in" from marketTipRml and then calls placeShopTip, which has to
// measure a tip that is already shown and filled. applyWinZoom leaves the panel's scale in the
// "data-zoom" attribute of "win", and placeShopTip reads it back because layout boxes do not
// include the transform. The scale functions only compute factors and touch no document.
std::string pixels(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fpx", static_cast<double>(value));
    return text;
}

double rawNumber(const json& raw, const char* key) { return jsonDouble(raw, key, 0.0); }

// A stat line's value: whole numbers without decimals.
std::string statValue(double v) {
    char text[48];
    // The tolerance absorbs rounding noise, so 3.0000000001 prints as "3" while 2.5 goes through
    // %g. Infinity and NaN also take the %g branch.
    if (std::isfinite(v) && std::fabs(v - std::round(v)) < 1e-9)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(clampToInt<std::int64_t>(std::round(v))));
    else
        std::snprintf(text, sizeof text, "%g", v);
    return text;
}

struct Rect {
    float left, top, right, bottom;
};

// The box comes from layout, in pixels, so a transform on the element or its parents is not in it.
Rect borderBox(Rml::Element* e) {
    const Rml::Vector2f at = e->GetAbsoluteOffset();
    return {at.x, at.y, at.x + e->GetOffsetWidth(), at.y + e->GetOffsetHeight()};
}

}  // namespace

// Only the text is escaped. The class goes into the attribute as it is, so it has to be a plain
// class name.
std::string tipLine(const std::string& cls, const std::string& text) {
    return "<div class=\"ln " + cls + "\">" + escapeRml(text) + "</div>";
}

std::string intText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(clampToInt<std::int64_t>(value)));
    return text;
}

const char* marketTypeLabel(const std::string& category) {
    static const std::pair<const char*, const char*> labels[] = {
        {"pet", "Mascote"},    {"book", "Livros e magias"}, {"treasure", "Tesouro"}, {"food", "Comida"},
        {"medicine", "Remedio"}, {"fashion", "Moda"},       {"mount", "Aeronave"},   {"material", "Materiais"},
        {"gem", "Gemas"},      {"scroll", "Pergaminhos"},   {"point", "Pontos"},     {"cart", "Carrinho"}};
    for (const auto& [key, label] : labels)
        if (category == key) return label;
    // An unknown category still yields a label, never null, so callers can build a std::string
    // from the result directly.
    return "Mercadoria";
}

// Heading, usability, description and bundle come first for every item; after them food and other
// goods take separate layouts. Values from the service pass through escapeRml, directly or in
// tipLine, before they enter the markup.
std::string Game::marketTipRml(const MarketEntry& entry) {
    const json& raw = entry.raw;
    const auto text = [&raw](const char* key) { return jsonText(raw, key); };
    // The clamp keeps the index inside the colour table: -1 uses entry 0 and 12 uses entry 8.
    std::string out = "<div class=\"th\" style=\"color:" + std::string(marketColors[std::clamp(entry.color, 0, 8)]) +
                      ";\"><div class=\"ti\">";
    if (!entry.iconUrl.empty()) out += "<img src=\"" + escapeRml(entry.iconUrl) + "\"/>";
    out += "</div>" + escapeRml(entry.name) + "</div>";

    const std::string usability = text("petEquipUsability");
    if (usability == "usable") out += tipLine("ok", "✓ Seu mascote pode usar");
    else if (usability == "blocked") out += tipLine("no", "✗ Seu mascote NÃO pode usar");

    std::string description;
    // What makes an item food here is a non-empty "foodEffect", not its category. The flag also
    // selects the short layout further down.
    const bool food = !text("foodEffect").empty();
    if (food && !text("foodFlavor").empty()) {
        description = text("foodFlavor");
    } else {
        // The order is the precedence: the first key with text wins. Food without a flavour text
        // is described from these keys too.
        for (const char* key : {"description", "desc", "itemDescription", "itemDesc", "info", "effect", "notes"}) {
            description = text(key);
            if (!description.empty()) break;
        }
    }
    // Descriptions carry the service's emphasis tags; escaped they would show
    // as "<b>" to the player, so the tip shows the plain words as the banner does.
    if (!description.empty()) out += tipLine("desc", plainText(description));

    const json& bundle = jsonMember(raw, "bundle");
    if (entry.bundleCount > 0 && bundle.is_array()) {
        out += tipLine("", "Conteudo do pacote:");
        for (const json& part : bundle) {
            if (!part.is_object()) continue;
            const std::int64_t id = clampToInt<std::int64_t>(jsonDouble(part, "itemId", 0.0));
            if (id <= 0) continue;
            std::string name = jsonText(part, "name");
            if (name.empty()) name = "Item " + std::to_string(id);
            // A quantity that is missing or below one is shown as "1x".
            out += tipLine("good", intText(std::max(jsonDouble(part, "qty", 1.0), 1.0)) + "x " + name);
        }
    }

    // These lines are buffered because they belong after the type and requirement lines, which
    // differ between the two layouts.
    std::vector<std::string> collected;
    const json& stats = jsonMember(raw, "statLines");
    if (raw.is_object() && stats.is_array()) {
        for (const json& s : stats) {
            if (s.is_string()) {
                collected.push_back(jsonAsString(s));
            } else if (s.is_object()) {
                std::string line = jsonText(s, "label") + ": +" + statValue(jsonDouble(s, "value", 0.0));
                // "percent" acts as a flag: a value of 5 with percent 1 reads "+5%", not "+1%".
                if (jsonDouble(s, "percent", 0.0, kJsonLoose) != 0.0) line += "%";
                collected.push_back(line);
            }
        }
    }
    const MarketPrice price = marketCurrency(entry);
    if (price.price > 0.0) collected.push_back("Preco:" + intText(price.price) + " " + price.name);
    if (entry.stock > 0.0) collected.push_back("Estoque:" + intText(entry.stock));
    const auto writeCollected = [&] {
        for (const std::string& line : collected) out += tipLine("", line);
    };

    // Food ends here with fixed target and profession lines. Its level line is always written,
    // with 1 as the lowest, whereas other goods show a level only above 1.
    if (food) {
        out += tipLine("", std::string("Classe do item: ") + marketTypeLabel(entry.category));
        out += tipLine("", "usar em: jogador");
        out += tipLine("", "nivel exigido: " + intText(std::max(rawNumber(raw, "reqLevel"), 1.0)));
        out += tipLine("", "profissao exigida: todas as profissoes");
        writeCollected();
        out += tipLine("good", text("foodEffect"));
        return out;
    }
    if (text("typeLabel").empty()) out += tipLine("", std::string("Tipo do item: ") + marketTypeLabel(entry.category));
    else out += tipLine("", "Classe do item: " + text("typeLabel"));
    if (!text("useTargetLabel").empty()) out += tipLine("", "usar em: " + text("useTargetLabel"));
    if (!text("reqClassText").empty()) out += tipLine("", "profissao exigida: " + text("reqClassText"));
    if (!text("positionLabel").empty()) out += tipLine("", "Posicao do Equip.: " + text("positionLabel"));
    writeCollected();
    const json& effects = jsonMember(raw, "effectLines");
    if (effects.is_array())
        for (const json& e : effects)
            if (e.is_string()) out += tipLine("good", jsonAsString(e));
    const double reqLevel = rawNumber(raw, "reqLevel");
    if (reqLevel > 1.0)
        out += tipLine(hudPlayerLevel < reqLevel ? "danger" : "", "Nivel Exigido: " + intText(reqLevel));
    if (rawNumber(raw, "endureMax") > 0.0) out += tipLine("foot", "Resistencia Maxima: " + intText(rawNumber(raw, "endureMax")));
    if (!text("effectDurationText").empty()) out += tipLine("foot", "Duracao do efeito: " + text("effectDurationText"));
    if (rawNumber(raw, "sellPrice") > 0.0)
        out += tipLine("foot", "Preco de venda: " + intText(rawNumber(raw, "sellPrice")) + " Ouro");
    return out;
}

// Works in the context's pixels. The tip goes beside the card if it fits there, otherwise above or
// below it. It must already be displayed with its final content, as its measured size decides the
// place.
void placeShopTip(Rml::ElementDocument* doc, int index) {
    if (!doc || index < 0) return;
    Rml::Element* tip = doc->GetElementById("tip");
    Rml::Element* win = doc->GetElementById("win");
    Rml::Context* context = doc->GetContext();
    if (!tip || !win || !context) return;
    float d = context->GetDensityIndependentPixelRatio();
    // Written as a negation so that NaN is replaced as well as values that are too small.
    if (!(d > 0.1f)) d = 0.1f;
    const float W = static_cast<float>(context->GetDimensions().x);
    const float H = static_cast<float>(context->GetDimensions().y);
    const float m = 6.0f * d, g = 4.0f * d;
    tip->SetProperty("max-height", pixels(std::max(H - 2.0f * m, 60.0f * d)));
    tip->SetProperty("width", W < 260.0f * d ? "170dp" : "214dp");
    // The new width and height limit only reach the measured size after a layout pass; without it
    // the next line would read the previous size.
    doc->UpdateDocument();
    const float tw = tip->GetOffsetWidth(), th = tip->GetOffsetHeight();

    float z = win->GetAttribute("data-zoom", 1.0f);
    if (!(z > 0.1f)) z = 0.1f;
    const Rect w = borderBox(win);
    const float cx = (w.left + w.right) * 0.5f, cy = (w.top + w.bottom) * 0.5f;
    const float ww = w.right - w.left, wh = w.bottom - w.top;
    // Anchor for when the card is not found: a line of zero width along the right edge of the
    // scaled window. With centre 400, width 448 and zoom 1.25 it stands at x = 680.
    Rect a{cx + ww * 0.5f * z, cy - wh * 0.5f * z, cx + ww * 0.5f * z, cy - wh * 0.5f * z + wh * z};
    const std::string id = std::to_string(index);
    if (Rml::Element* card = findActElement(win, "card", id)) {
        Rect r = borderBox(card);
        if (Rml::Element* buy = findActElement(win, "buy", id)) {
            const Rect b = borderBox(buy);
            r = {std::min(r.left, b.left), std::min(r.top, b.top), std::max(r.right, b.right), std::max(r.bottom, b.bottom)};
        }
        // Maps the layout box to where it is drawn, by scaling around the window's centre. With
        // centre 400 and zoom 1.5, a left edge at 300 is drawn at 250.
        a = {(r.left - cx) * z + cx, (r.top - cy) * z + cy, (r.right - cx) * z + cx, (r.bottom - cy) * z + cy};
    }
    // Never less than the margin, since std::clamp needs its lower bound not to exceed the upper
    // one. A tip taller than the screen therefore starts at the top margin.
    const float maxTop = std::max(H - m - th, m);
    float x = 0.0f, y = 0.0f;
    // The right side is preferred. At ratio 1 on an 800 px screen, a 214 px tip fits right of a
    // card ending at 576 or less (576 + 4 + 214 = 794), and left of one starting at 224 or more.
    if (a.right + g + tw <= W - m || a.left - g - tw >= m) {
        x = a.right + g + tw <= W - m ? a.right + g : a.left - g - tw;
        y = std::clamp(a.top, m, maxTop);
    } else {
        x = std::clamp(a.left + (a.right - a.left) * 0.5f - tw * 0.5f, m, std::max(W - m - tw, m));
        // Above is tried before below. If neither fits, the tip goes to the end of the screen with
        // more room and may overlap the card.
        if (a.top - g - th >= m) y = a.top - g - th;
        else if (a.bottom + g + th <= H - m) y = a.bottom + g;
        else y = a.top > H - a.bottom ? m : maxTop;
    }
    const Rml::Vector2f origin = doc->GetAbsoluteOffset();
    // x and y are context coordinates, while left and top count from the document's own corner.
    tip->SetProperty("left", pixels(x - origin.x));
    tip->SetProperty("top", pixels(y - origin.y));
}

void Game::shopHoverTip(Rml::ElementDocument* doc) {
    if (!doc || mobile || !ui) return;
    int hovered = -1;
    // The hovered element may be a picture or label deep inside a card, so its ancestors are
    // searched until a card, the document itself or another document is met.
    for (Rml::Element* e = ui->hoverElement(); e; e = e->GetParentNode()) {
        if (e->GetOwnerDocument() != doc && e != doc) break;
        if (e->GetAttribute("data-act", std::string()) == "card") {
            const std::string* id = e->GetAttributePtr("data-id");
            hovered = id ? std::atoi(id->c_str()) : -1;
            break;
        }
        if (e == doc) break;
    }
    MarketState& m = *marketState;
    // Nothing is rebuilt while the pointer stays on the same card or stays off the cards.
    if (hovered == m.shopHoverIndex) return;
    const int previous = m.shopHoverIndex;
    m.shopHoverIndex = hovered;
    const int count = static_cast<int>(m.catalogue.marketEntries.size());
    if (hovered < 0) {
        // Leaving a card closes the tip only if that card is still the selected one. If the
        // selection changed in the meantime, the tip is drawn again for the new selection.
        if (m.shopSelected == previous) {
            m.shopSelected = -1;
            setPropertyById(doc, "tip", "display", "none");
            return;
        }
        if (m.shopSelected < 0 || m.shopSelected >= count) return;
    } else {
        m.shopSelected = hovered;
        if (hovered >= count) return;
    }
    // Showing and filling come before placing, because a hidden element has no size to measure.
    setPropertyById(doc, "tip", "display", "block");
    setRmlById(doc, "tip-in", marketTipRml(m.catalogue.marketEntries[static_cast<std::size_t>(m.shopSelected)]));
    placeShopTip(doc, m.shopSelected);
}

// The panel measures 448.8 by 242.2 dp at scale 1, and "fit" leaves 12 dp on each side. On 800 by
// 400 dp the height decides: 0.72 * 400 / 242.2 gives about 1.19.
float shopPanelScale(float widthDp, float heightDp) {
    const float fit = std::min((widthDp - 24.0f) / 448.8f, (heightDp - 24.0f) / 242.2f);
    const float c = std::min({1.3368984f, 0.72f * widthDp / 448.8f, 0.72f * heightDp / 242.2f, fit});
    // On small screens the 72 % share gives way to the full fit: 400 by 300 dp yields about 0.84
    // instead of 0.64. Below half size the scale stays at 0.5, even if the panel then exceeds the
    // screen.
    const float lowest = std::clamp(fit, 0.5f, 1.0f);
    return std::max(c, lowest);
}

float readableShopScale(float widthPx, float heightPx, float dpRatio, float smallestDp) {
    const float ratio = std::max(dpRatio, 0.01f);
    const float widthDp = widthPx / ratio, heightDp = heightPx / ratio;
    const float base = shopPanelScale(widthDp, heightDp);
    if (!(smallestDp > 0.0f)) return base;
    const float readable = legibleScale(widthPx, heightPx, ratio, smallestDp);
    const float fit = std::min((widthDp - 24.0f) / 448.8f, (heightDp - 24.0f) / 242.2f);
    // Legibility may enlarge the panel up to the full fit, but never shrinks it below the base
    // scale.
    return std::max(base, std::min(readable, fit));
}

float shopScaleBeside(float widthPx, float heightPx, float dpRatio, float leftDp, float smallestDp) {
    const float ratio = std::max(dpRatio, 0.01f);
    const float widthDp = widthPx / ratio, heightDp = heightPx / ratio;
    // What the screen leaves right of `leftDp`: 6 dp to the right edge and
    // 12 dp above and below, as the shop keeps when it is centred.
    const float room = std::min((widthDp - leftDp - 6.0f) / 448.8f, (heightDp - 24.0f) / 242.2f);
    // On 800 by 400 dp with leftDp 300, the room allows 494 / 448.8, about 1.10, which caps the
    // usual 1.19.
    const float wanted = std::max(shopPanelScale(widthDp, heightDp), legibleScale(widthPx, heightPx, ratio, smallestDp));
    // Too narrow a room even for half the size: the shop keeps that half and
    // the screen edge wins over the window beside it.
    return std::max(std::min(wanted, room), 0.5f);
}

// lastScale is the caller's memory of the scale last applied. A newly loaded document needs it to
// hold a different value, or this returns without writing anything.
void applyWinZoom(Rml::ElementDocument* doc, float scale, float& lastScale) {
    if (!doc || std::fabs(scale - lastScale) < 0.001f) return;
    lastScale = scale;
    Rml::Element* win = doc->GetElementById("win");
    if (!win) return;
    char text[48];
    const bool scaled = std::fabs(scale - 1.0f) > 0.001f;
    std::snprintf(text, sizeof text, "scale(%.3f)", static_cast<double>(scale));
    win->SetProperty("transform", scaled ? text : "none");
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(scaled ? scale : 1.0f));
    // Must match the transform set above, as placeShopTip uses it to find where cards are drawn.
    win->SetAttribute("data-zoom", std::string(text));
}

}  // namespace qz
