// Which combatants a pending pick would hit when aimed at one position: the
// main target and, for a skill with several targets, the neighbours its area
// spreads to. Display only; the game service decides the real targets.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>

#include "battle/BattleState.h"
#include "game/Game.h"

namespace qz {

namespace {

// Positions by stage row (0, 1: the opposing owner and pet rows; 2, 3: the
// player's pet and owner rows), columns left to right.
constexpr int kGrid[4][5] = {{4, 2, 0, 1, 3}, {9, 7, 5, 6, 8}, {18, 16, 15, 17, 19}, {13, 11, 10, 12, 14}};

// Targets of the skill whose count follows its level, for levels 1 to 10.
constexpr int kLevelTargets[10] = {2, 2, 2, 3, 3, 3, 4, 4, 5, 5};

bool gridCell(int position, int& row, int& column) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            if (kGrid[r][c] == position) {
                row = r;
                column = c;
                return true;
            }
    return false;
}

bool isLevelCountSkill(const std::string& name) {
    static const std::string prefix = "pegue a justi";
    if (name.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (static_cast<char>(std::tolower(static_cast<unsigned char>(name[i]))) != prefix[i]) return false;
    return true;
}

}  // namespace

std::int64_t Game::battlePickKey() const {
    const BattleMembers& b = *battle;
    const std::int64_t mode = std::clamp(b.choiceMode, 0, 9);
    std::int64_t c = ((b.petPhase ? 1 : 0) * 10 + mode) * 10;
    if (b.petPhase) c += b.petSkillChosen ? 2 : (b.petAttackArmed ? 1 : 0);
    const bool skillPick = b.petPhase ? b.petSkillChosen : b.choiceMode == 3;
    // The sum wraps around for a skill id near the ends of the range: the
    // key stays one of its own for each skill.
    if (skillPick)
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(c) * 100000000u +
                                         static_cast<std::uint64_t>(b.choiceSkillId));
    if (mode == 4) return c * 100000000 + b.choiceItemId % 100000000;
    return c;
}

void Game::areaPreview(int position, std::map<int, int>& out, int& side) {
    out.clear();
    side = 0;
    const BattleMembers& b = *battle;
    if (position < 0 || !battleCanCommand()) return;
    if (b.cmdQueued || b.cmdSent || b.cmdSendAt > 0.0) return;
    const auto main = b.combatants.find(position);
    const bool allies = pickTargetsAllies();
    if (main == b.combatants.end() || main->second.vanished || (!allies && main->second.dead)) return;
    side = allies ? 1 : 0;
    out[position] = 0;

    const bool skillPick = b.petPhase ? b.petSkillChosen : b.choiceMode == 3;
    if (!skillPick) return;
    const auto skill = battle->skillTable.find(b.choiceSkillId);
    if (skill == battle->skillTable.end()) return;
    const bool levelCount = isLevelCountSkill(skill->second.name);
    int count = std::max(1, skill->second.targetNum);
    if (levelCount) count = kLevelTargets[std::clamp(b.choiceSkillLevel, 1, 10) - 1];
    if (count <= 1) return;

    const int shape = skill->second.areaAttack;
    if (levelCount || shape < 1 || shape > 3) {
        int n = 1;
        const bool petRow = position % 10 >= 5;
        for (const auto& [k, c] : b.combatants) {
            if (n >= count) break;
            if ((k >= 10) != (side == 1) || k == position || c.dead || c.vanished) continue;
            if (levelCount && (k % 10 >= 5) != petRow) continue;
            out[k] = 1;
            ++n;
        }
        return;
    }
    int row = 0, column = 0;
    if (!gridCell(position, row, column)) return;
    const int paired = row ^ 1;
    int candidates[8];
    int m = 0;
    if (shape == 1 || shape == 3) candidates[m++] = kGrid[paired][column];
    const int reach = shape == 2 ? 4 : (shape == 3 ? 1 : 0);
    for (int d = 1; d <= reach; ++d)
        for (const int c : {column - d, column + d})
            if (c >= 0 && c <= 4) candidates[m++] = kGrid[row][c];
    int n = 1;
    for (int i = 0; i < m && n < count; ++i) {
        const auto it = b.combatants.find(candidates[i]);
        if (it == b.combatants.end() || it->second.vanished) continue;
        ++n;
        if (!it->second.dead) out[candidates[i]] = 1;
    }
}

void Game::refreshAreaPreview(std::map<int, int>& out, int& side) {
    out.clear();
    side = 0;
    const BattleMembers& b = *battle;
    if (b.targetMarkPos >= 0 && b.targetMarkSeq == b.battleSeq && b.targetMarkKey == battlePickKey())
        areaPreview(b.targetMarkPos, out, side);
}

}  // namespace qz
