// The markup of guild emblems: a classic emblem is seven layers tinted with
// its colours; an art is one picture.
#include "panels/guild/GuildEmblem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/guild/Clan.h"

namespace qz {

namespace {

struct Label {
    const char* key;
    const char* label;
};
// Shapes and symbols share this one table, so a key must be unique across both: emblemLabel
// returns the first match.
constexpr Label kLabels[] = {
    {"shield", "Escudo"},  {"orvel", "Diamante"},  {"round", "Circular"}, {"banner", "Estandarte"},
    {"tree", "Yggdrasil"}, {"crown", "Coroa"},     {"sword", "Espadas"},  {"skull", "Caveira"},
    {"star", "Estrela"},   {"flame", "Chama"},     {"staff", "Cajado"},   {"flower", "Flor"},
    {"cannabis", "Folha verde"}, {"rose", "Rosa"}, {"scythe", "Foice"},   {"dragon", "Dragão"},
    {"moon", "Lua"},       {"sun", "Sol"},         {"wing", "Asa"},       {"heart", "Coração"},
    {"gem", "Gema"},       {"axe", "Machado"},
};
// Position n - 1 holds the name of art n, so the order must follow the art numbers, and
// emblemArtIndex must not give more than 42.
constexpr const char* kArtNames[42] = {
    "Esfera de Estrelas", "Shuriken",          "Katanas Cruzadas",   "Mascara de Raposa",   "Olho Rubro",
    "Lua Estrelada",      "Asas da Liberdade", "Triangulo Dourado",  "Nuvem Rubra",         "Mascara da Cruz",
    "Dragao Ouroboros",   "Escudo Alado",      "Escudo da Arvore",   "Lua Arcana",          "Lobo de Guerra",
    "Chama",              "Folha Espiral",     "Selo Ancestral",     "Nuvem Branca",        "Espadas Gemeas",
    "Punho Flamejante",   "Chapeu de Palha",   "Fogo Azul",          "Raio Solar",          "Sol Dourado",
    "Leque do Cla",       "Selo Espiral",      "Folha Sombria",      "Corporacao",          "Tartaruga",
    "Marca Sombria",      "Rosto Amaldicoado", "Redemoinho",         "Lobo Sombrio",        "Brinco do Sol",
    "Selo da Destruicao", "Chama Espiritual",  "Pergaminho",         "Caveira e Ossos",     "Serpente de Contas",
    "Raposa Negra",       "Mascara Vazia",
};

}  // namespace

std::string emblemLabel(const std::string& key) {
    // An art index of 0 means "not an art" and falls through to the table. Arts count from 1, so
    // art 1 reads the first name, "Esfera de Estrelas".
    if (const int art = emblemArtIndex(key)) return kArtNames[art - 1];
    for (const Label& l : kLabels)
        if (key == l.key) return l.label;
    return key;
}

// Used to derive a darker shade from an emblem colour. With factor 0.65, "#ff8000" becomes 165, 83
// and 0, printed as "#a55300".
std::string scaleHexColor(const std::string& colour, float factor) {
    if (!isHexColor(colour)) return colour;  // no caller passes anything else
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        // Skips the "#" and takes two hex digits per channel: offsets 1, 3 and 5 for red, green
        // and blue.
        const double v = std::strtol(colour.substr(1 + 2 * i, 2).c_str(), nullptr, 16) * static_cast<double>(factor);
        // Without the clamp a factor above 1 could give more than two hex digits: 200 times 2 is
        // 400, held to 255.
        channel[i] = std::clamp(static_cast<int>(v), 0, 255);
    }
    // Exactly the "#", six digits and the closing zero.
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", channel[0], channel[1], channel[2]);
    return out;
}

// The name is escaped, but extra is appended as it stands inside the quoted style attribute, so it
// must be ready-made style text, with its own leading space as in tintedLayer.
std::string webImage(const std::string& name, float x, float y, float w, float h, const std::string& extra) {
    return "<img src=\"web/" + escRml(name) + ".png\" style=\"" + plainBoxStyle(x, y, w, h) + extra + "\"/>";
}

std::string tintedLayer(float x, float y, float w, float h, const std::string& name, const std::string& colour) {
    return webImage(name, x, y, w, h, " image-color:" + colour + ";");
}

// Later images paint over earlier ones, so the order of the layers is part of the picture: the
// shape from base to fixed first, then the symbol on top.
std::string guildEmblemLayers(const GuildEmblem& e, float x, float y, float w, float h) {
    if (const int art = emblemArtIndex(e.symbol)) {
        // The picture is 12 % larger than the shorter side and stays centred: in a 100 x 100 box
        // it is 112 wide and starts 6 before the box on both axes.
        const float side = std::min(w, h) * 1.12f;
        char src[32];
        std::snprintf(src, sizeof src, "img/clan/art-%02d.png", art);
        return std::string("<img src=\"") + src + "\" style=\"position:absolute; " +
               plainBoxStyle(x + (w - side) / 2, y + (h - side) / 2, side, side) + "\"/>";
    }
    // The layer images include a margin of 8 around the 86 x 100 emblem, hence 102 x 116. A box of
    // 43 x 50 gives layers of 51 x 58 that start 4 to the left and 4 above.
    const float lx = x - w * 8 / 86, ly = y - h * 8 / 100, lw = w * 102 / 86, lh = h * 116 / 100;
    // Image names are put together from the ids: shape "shield" gives "clan-emb-shape-shield-base"
    // and symbol "crown" gives "clan-emb-sym-crown-main".
    const std::string shape = "clan-emb-shape-" + e.shape + "-", symbol = "clan-emb-sym-" + e.symbol + "-";
    return tintedLayer(lx, ly, lw, lh, shape + "base", e.primaryColor) +
           tintedLayer(lx, ly, lw, lh, shape + "grad", e.secondaryColor) +
           tintedLayer(lx, ly, lw, lh, shape + "ring", e.accentColor) +
           tintedLayer(lx, ly, lw, lh, shape + "fixed", "#ffffff") +
           tintedLayer(lx, ly, lw, lh, symbol + "main", e.accentColor) +
           tintedLayer(lx, ly, lw, lh, symbol + "hole", e.secondaryColor) +
           tintedLayer(lx, ly, lw, lh, symbol + "detail", scaleHexColor(e.secondaryColor, 0.65f));
}

std::string guildEmblemFitted(const GuildEmblem& e, float x, float y, float w, float h) {
    // An art is square, so it takes the shorter side and is centred in the box.
    if (emblemArtIndex(e.symbol)) {
        const float side = std::min(w, h);
        return guildEmblemLayers(e, x + (w - side) / 2, y + (h - side) / 2, side, side);
    }
    // The width is limited by the height first, then by the box. A 100 x 100 box gives 86 x 100,
    // moved 7 to the right; a 43 x 100 box gives 43 x 50, moved 25 down.
    const float ew = std::min(h * 86 / 100, w), eh = ew * 100 / 86;
    return guildEmblemLayers(e, x + (w - ew) / 2, y + (h - eh) / 2, ew, eh);
}

std::string guildEmblemBox(const nlohmann::json& emblem, float x, float y, float w, float h) {
    return guildEmblemFitted(parseGuildEmblem(emblem), x, y, w, h);
}

std::string guildEmblemInline(const nlohmann::json& emblem, float height) {
    const GuildEmblem e = parseGuildEmblem(emblem);
    const float w = emblemArtIndex(e.symbol) ? height : height * 86 / 100;
    // The negative right margin takes back the left margin and the width, so the block adds
    // nothing to the line: at height 20 the width is 17.2, and 3 + 17.2 - 20.2 is 0. Text after it
    // starts at the same place, and the caller must leave room for the emblem. The relative
    // position makes the block the origin of the images inside.
    return "<div class=\"emb\" style=\"display:inline-block; position:relative; width:" + fmtFloat2(w) +
           "dp; height:" + fmtFloat2(height) + "dp; vertical-align:top; margin-left:" + fmtFloat2(3) +
           "dp; margin-right:-" + fmtFloat2(w + 3) + "dp;\">" + guildEmblemLayers(e, 0, 0, w, height) + "</div>";
}

}  // namespace qz
