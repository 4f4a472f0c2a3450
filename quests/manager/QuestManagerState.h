#pragma once
// What the quest manager shares outside its panel.

namespace qz {

struct QuestManagerState {
};

}  // namespace qz
