// The battle document as the layout editor shows it while no battle runs:
// sample content, filled once, and the movable blocks where the edited
// layout puts them, every frame.
#include <string>

#include "app/ui/UiHelpers.h"
#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "battle/BattleUiState.h"
#include "game/Game.h"
#include "rml/Rml.h"
#include "hud/HudState.h"

namespace qz {

namespace {

// The movable blocks and their battle layout kinds.
struct PreviewBlock {
    const char* id;
    int kind;
};
constexpr PreviewBlock kPreviewBlocks[] = {{"menu", 0}, {"timer", 1}, {"prompt", 3},
                                           {"autoovl", 4}, {"pmagic", 5}, {"swap", 6}};

// Every block is written again on the next frame, and the HUD lays itself out anew.
void forgetBattleMarkup(Game& game) {
    // These caches hold the markup last written to the document. syncPetPanels and
    // syncTargetPrompt write a block only when its new markup differs from the cache, so after the
    // preview has replaced the content, a stale cache would leave the sample on screen.
    BattleMembers& b = *game.battle;
    for (std::string* cache : {&b.ui.iconsRml, &b.ui.swapGridRml, &b.ui.petMagicRml, &b.namesRmlCache, &b.floatsRmlCache,
                               &b.topBuffsRmlCache})
        cache->clear();
    // Holds the opposite of the auto battle state, 0 while it is on and 1 while it is off, so the
    // remembered value cannot match the current one.
    b.ui.badgeOn = b.autoBattle.autoBattleOn ? 0 : 1;
    game.hud->hudDirty = true;
}

}  // namespace

void Game::showBattleLayoutPreview() {
    Rml::ElementDocument* doc = battle->battleDoc;
    if (!doc) return;
    // The flag is set only once a document exists, so a call made before that does not use up the
    // single fill.
    if (!battle->layoutPreviewShown) {
        battle->layoutPreviewShown = true;
        setTextById(doc, "timer-n", "30");
        setClassById(doc, "timer", "urgent", false);
        setRmlById(doc, "ptext", std::string(mobile ? "Toque n" : "Clique n") + "o alvo de <span id=\"pname\">Atacar</span>");
        setRmlById(doc, "icons", "");
        // The two images stack without a gap: 74.67 + 31.33 gives the 106 dp set as the block's
        // height below.
        setRmlById(doc, "swap-grid",
                   "<img class=\"swb\" src=\"web/battle-swap-top.png\" style=\"top:0; height:74.67dp;\"/>"
                   "<img class=\"swb\" src=\"web/battle-swap-bottom.png\" style=\"top:74.67dp; height:31.33dp;\"/>");
        setPropertyById(doc, "swap", "height", "106dp");
        setRmlById(doc, "pmagic-in", "");
        setPropertyById(doc, "pmagic", "height", "272dp");
        setPropertyById(doc, "pmagic", "decorator", "image(web/vframe-petskill.png fill)");
        setPropertyById(doc, "autoovl", "width", "207.2dp");
        setPropertyById(doc, "autoovl", "decorator", "image(web/auto-ovl3.png fill)");
        setPropertyById(doc, "autoovl-x", "left", "119.7dp");
        setTextById(doc, "autoovl-n", "150 rodadas");
        setClassById(doc, "spd", "open", false);
        for (const char* id : {"names", "floats", "topbuffs"}) setRmlById(doc, id, "");
        // These parts are not in kPreviewBlocks, so the loop below does not place them.
        for (const char* id : {"petbar", "spect", "topalert", "banner", "skillname", "ko", "introband", "menu-auto"})
            setPropertyById(doc, id, "display", "none");
        forgetBattleMarkup(*this);
    }
    for (const PreviewBlock& block : kPreviewBlocks) placeBattleBlock(block.id, block.kind);
    // Stays after the loop, so that this top stands whatever place the block was given there.
    setPropertyById(doc, "swap", "top", "-1.7dp");
}

void Game::clearBattleLayoutPreview() {
    // Reset before the document check, so the next preview fills its sample again even when there
    // is no document now.
    battle->layoutPreviewShown = false;
    Rml::ElementDocument* doc = battle->battleDoc;
    if (!doc) return;
    // Hides just the blocks the preview placed. For "swap" and "pmagic", syncPetPanels sets the
    // display again on each call.
    for (const PreviewBlock& block : kPreviewBlocks) setPropertyById(doc, block.id, "display", "none");
    forgetBattleMarkup(*this);
}

}  // namespace qz
