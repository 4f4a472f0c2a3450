// The minigame panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include "panels/SysPanel.h"
#include "panels/WorldResetHooks.h"
#include "panels/minigames/Enigma.h"
#include "panels/minigames/Cartas.h"
#include "panels/minigames/Roleta.h"
#include "panels/minigames/Wawa.h"
#include "panels/minigames/Whack.h"

namespace qz {

void registerMinigamePanels(PanelRegistry& registry) {
    registry["cartas"] = &Cartas::makePanel;
    registry["whack"] = &Whack::makePanel;
    registry["roleta"] = &Roleta::makePanel;
    registry["enigma"] = &ChestPanel::makePanel;
    registry["enigma-run"] = &RunPanel::makePanel;
    registry["enigma-disc"] = &DiscPanel::makePanel;
    registry["enigma-quiz"] = &QuizPanel::makePanel;
    registry["enigma-shop"] = &ShopPanel::makePanel;
    registry["enigma-lot"] = &LotPanel::makePanel;
    registry["enigma-rule"] = &RulePanel::makePanel;
    registry["enigma-evt"] = &EvtPanel::makePanel;
    registry["guess"] = &Wawa::makePanel;
    addWorldResetHook(&maze::resetShared);
}

}  // namespace qz
