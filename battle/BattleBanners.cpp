// The four timed overlays of the battle document: the knock-out banner, the
// intro band, the start banner and the skill-name flash.
#include <algorithm>
#include <string>

#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "battle/BattleUi.h"
#include "battle/BattleUiState.h"
#include "game/Game.h"
#include "rml/Rml.h"
#include "hud/settings/Settings.h"
#include "util/Format.h"
#include "world/WorldState.h"
#include "world/env/KoSkins.h"

namespace qz {

// Redraws the battle document's four timed overlays from the current clock each time it runs.
// Timing helpers give the frame of an overlay, and this method copies it into the elements,
// leaving out opacity and movement for a hidden one. Lasting state sits in BattleUiState: the last
// skin and skill text written, and whether the knock-out shake has fired.
void Game::syncBattleBanners() {
    BattleMembers& b = *battle;
    BattleUiState& u = b.ui;
    Rml::ElementDocument* doc = b.battleDoc;
    if (!doc) return;

    // Knock-out banner.
    const std::string skin = koSkinReady(*this) ? world->env.koLoadedTheme : std::string("classic");
    const double D = koElapsed(*this);
    // The skin name is "classic" until the skin is ready, so texts, colours and sizes are written
    // again once a loaded theme of another name replaces it.
    if (skin != u.koSkinCache) {
        u.koSkinCache = skin;
        const KoSkinRow& row = koSkinRow(skin);
        const bool madara = skin == "madara";
        setPropertyById(doc, "ko-t", "color", row.title);
        setPropertyById(doc, "ko-t", "font-effect", std::string("outline(") + row.outline + ")");
        setPropertyById(doc, "ko-s", "color", row.shadow);
        setPropertyById(doc, "ko-s", "font-effect", std::string("outline(7dp ") + row.shadow + ")");
        for (const char* id : {"ko-t", "ko-s"}) {
            setTextById(doc, id, madara ? "Tengai Shinsei" : "K.O.");
            setPropertyById(doc, id, "font-size", madara ? "72dp" : "124dp");
        }
    }
    const KoBannerFrame ko = koBannerAt(D, skin);
    setPropertyById(doc, "ko", "display", ko.shown ? "block" : "none");
    if (ko.shown) {
        // Fires once per knock-out, on the first shown frame at or past 0.51, and adds to a shake
        // in progress up to 1.0: 0.5 becomes 1.0, not 1.2.
        if (D >= 0.51 && !u.koShakeFired) {
            u.koShakeFired = true;
            u.shakeStrength = std::min(1.0f, u.shakeStrength + 0.7f);
        }
        setPropertyById(doc, "ko", "opacity", formatFixed1(ko.opacity));
        setPropertyById(doc, "ko", "transform",
                        "translate(" + formatFixed1(ko.dx) + "dp, " + formatFixed1(ko.dy) + "dp) scale(" +
                            formatFixed1(ko.scale) + ")");
    } else if (D > 1.3 || D < 0.0) {
        // Re-arms the shake for the next knock-out. A hidden frame between 0 and 1.3 leaves the
        // flag alone, so it cannot cause a second shake.
        u.koShakeFired = false;
    }

    // Intro band.
    const IntroBandFrame intro = introBandAt(b.introStartAt, gameTime, animSpeedFactor(*this));
    setPropertyById(doc, "introband", "display", intro.shown ? "block" : "none");
    if (intro.shown) {
        setPropertyById(doc, "introband", "opacity", formatFixed1(intro.opacity));
        setPropertyById(doc, "introband-t", "transform", "scale(" + formatFixed1(intro.scale) + ")");
    }

    // Start banner.
    const bool starting = b.startBannerUntil > gameTime;
    // The start message gives way to the intro band while that runs; the waiting message needs a
    // queued command while cmdReady holds.
    const bool banner = (starting && !intro.running) || (b.cmdQueued && b.cmdReady && !b.battleEnded);
    setPropertyById(doc, "banner", "display", banner ? "block" : "none");
    setTextById(doc, "banner-t", starting ? "Começando luta" : "Aguardando jogadores...");
    // The waiting text needs a plain 1, as the element may still carry the opacity of the start
    // banner's fade.
    setPropertyById(doc, "banner", "opacity",
                    starting ? formatFixed1(startBannerOpacity(b.startBannerUntil - gameTime)) : std::string("1"));

    // Skill-name flash.
    const double flash = b.battleEnded ? -1.0 : skillNameOpacity(gameTime - u.skillNameAt);
    setPropertyById(doc, "skillname", "display", flash >= 0.0 ? "block" : "none");
    if (flash >= 0.0) {
        setPropertyById(doc, "skillname", "opacity", formatFixed1(flash));
        const std::string& text = u.skillNameText;
        if (text != u.skillNameShown) {
            u.skillNameShown = text;
            setTextById(doc, "skillname-t", text);
        }
    }
}

}  // namespace qz
