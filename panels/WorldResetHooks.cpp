#include "panels/WorldResetHooks.h"

#include <algorithm>
#include <vector>

#include "panels/SysPanel.h"

namespace qz {
namespace {

std::vector<WorldResetHook>& hooks() {
    static std::vector<WorldResetHook> list;
    return list;
}

}  // namespace

void addWorldResetHook(WorldResetHook hook) {
    std::vector<WorldResetHook>& list = hooks();
    if (hook && std::find(list.begin(), list.end(), hook) == list.end()) list.push_back(hook);
}

void runWorldResetHooks() {
    // The registration functions run on the registry's first use.
    (void)SysPanel::registry();
    for (WorldResetHook hook : hooks()) hook();
}

}  // namespace qz
