// The event and activity panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include <memory>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"
#include "panels/events/BattlePass.h"
#include "panels/events/CallBoard.h"
#include "panels/events/Concurso.h"
#include "panels/events/Eclipse.h"
#include "panels/events/Fantasy.h"
#include "panels/events/Help.h"
#include "panels/events/Misterio.h"
#include "panels/events/Natal.h"
#include "panels/events/NaturePower.h"
#include "panels/events/NineBoss.h"
#include "panels/events/SysDetail.h"

namespace qz {

void registerEventPanels(PanelRegistry& registry) {
    // One instance per key, each starting on its own page.
    registry["activities"] = [] { return std::make_shared<Help>("active"); };
    registry["help"] = [] { return std::make_shared<Help>(""); };
    registry["notice"] = [] { return std::make_shared<Help>("notice"); };
    registry["battle-pass"] = [] { return std::make_shared<BattlePass>(); };
    registry["natal"] = [] { return std::make_shared<Natal>(); };
    registry["questioning"] = [] { return std::make_shared<Concurso>(); };
    registry["fantasy"] = [] { return std::make_shared<Fantasy>(); };
    registry["eclipse"] = [] { return std::make_shared<Eclipse>(); };
    registry["misterio"] = [] { return std::make_shared<Misterio>(); };
    registry["nature-power"] = [] { return std::make_shared<NaturePower>(); };
    registry["catastrophe"] = [] { return std::make_shared<NineBoss>(); };
    registry["callboard"] = [] { return makeCallBoard(); };
    for (const char* key : {"secret-adventure", "puzzle"})
        registry[key] = [key] {
            return std::make_shared<SysDetail>(key, "getSystemFeatureStatus", nlohmann::json::array({key}));
        };
}

}  // namespace qz
