// The favourites bar of the HUD: one icon button per pinned system that the
// service enables, rebuilt only when what it shows changes.
#include <cstdio>
#include <string>

#include "panels/SystemsWindow.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/SystemsState.h"
#include "panels/vip/VipState.h"
#include "social/SocialState.h"
#include "panels/SystemsCatalogue.h"
#include "rml/Rml.h"
#include "hud/HudState.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"

namespace qz {

namespace {

}  // namespace

// Builds the signature and the markup in the same pass over the favourites, then compares
// signatures before it touches the document. An unknown key, or one the service does not enable,
// is skipped and takes no slot.
void syncFavBar(Game& game) {
    if (!game.hudDoc) return;
    // Without an array nothing is filtered out; the signature then carries "*" in place of the
    // list.
    const bool listed = game.systemsState->enabledSystems.is_array();
    // The signature describes everything the bar shows; a rebuild happens
    // only when it changes (the HUD empties it when its badges change).
    std::string signature = std::to_string(game.playerLevel) + "|" + std::to_string(game.hud->hudBadgeState) + "|" +
                            (listed ? game.systemsState->enabledSystems.dump() : std::string("*"));
    std::string content;
    int n = 0;
    for (const std::string& key : game.systemsState->systemFavourites) {
        const SystemEntry* entry = findSystemEntry(key);
        if (!entry) continue;
        if (listed && !systemAlwaysEnabled(key)) {
            bool held = false;
            for (const auto& v : game.systemsState->enabledSystems)
                if (v.is_string() && jsonAsString(v) == key) held = true;
            if (!held) continue;
        }
        signature += "," + key;
        const bool dot = (key == "mail" && game.socialState->mailBadgeCount > 0) || (key == "time-cards" && game.gameTime < game.vipState->timeCardHintUntil);
        // n counts only the buttons really added, so skipped keys leave no gap: the third button
        // has n = 2 and sits at 2 * 34 + 3 = 71 dp.
        content += "<button class=\"fb hit\" data-act=\"fav-open\" data-id=\"" + escapeRml(key) + "\" style=\"left:" +
                   formatDp(static_cast<float>(n) * 34.0f + 3.0f) + ";\"><div class=\"ic\"></div><img src=\"" +
                   escapeRml(entry->icon) + "\"/><span class=\"n\">" + escapeRml(entry->label) + "</span>" +
                   (dot ? "<div class=\"ndot\"></div>" : "") + "</button>";
        ++n;
    }
    if (signature == game.systemsState->favBarSignature) return;
    game.systemsState->favBarSignature = signature;
    setRmlById(game.hudDoc, "favbar-in", content);
    // Three buttons give 3 * 34 + 6 = 108 dp; an empty bar keeps 36 dp.
    const float width = n == 0 ? 36.0f : static_cast<float>(n) * 34.0f + 6.0f;
    setPropertyById(game.hudDoc, "favbar", "width", formatDp(width));
    // The toggle is placed from half of a width 4 dp larger than the bar's: three buttons give 112
    // / 2 + 316 - 9 = 363 dp, an empty bar 327 dp.
    const float w = n == 0 ? 40.0f : static_cast<float>(n) * 34.0f + 10.0f;
    setPropertyById(game.hudDoc, "favs-toggle", "left", formatDp(w * 0.5f + 316.0f - 9.0f));
    setClassById(game.hudDoc, "favbar", "empty", n == 0);
    setClassById(game.hudDoc, "favs-toggle", "empty", n == 0);
}

}  // namespace qz
