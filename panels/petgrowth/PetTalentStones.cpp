// The talent stone bag's state, clicks, the work tabs' calls and the stones
// dragged within the bag, into the work cells and off the talent slots.
#include "panels/petgrowth/PetTalentStones.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Four columns by seven rows, as positionAt lays them out.
constexpr int kCellsPerPage = 28;
constexpr int kLastPosition = 320;  // positions above are never shown nor hit
// Pages past the one holding the last position would only ever be empty.
constexpr int kMaxPages = (kLastPosition + kCellsPerPage - 1) / kCellsPerPage;
constexpr float kCell = 34.0f;

struct Corner {
    float x, y;
};
// The order matters: corner k belongs to synthPicks[k], and requests list the picks in that order.
constexpr Corner kSynthCells[5] = {{115.5f, 86}, {50, 101}, {152.5f, 143}, {77, 143}, {181, 101}};
constexpr Corner kResetCells[2] = {{115.5f, 86}, {115.5f, 142}};
constexpr Corner kBreakCell = {115.5f, 86};

bool inBox(float x0, float y0, float x, float y) { return x >= x0 && x < x0 + kCell && y >= y0 && y < y0 + kCell; }

int cellCount(int tab) { return tab == 0 ? 5 : tab == 1 ? 2 : 1; }

}  // namespace

// On false, x and y are left as they were.
bool talentWorkCell(int tab, int cell, float& x, float& y) {
    if (tab < 0 || tab > 2 || cell < 0 || cell >= cellCount(tab)) return false;
    const Corner c = tab == 0 ? kSynthCells[cell] : tab == 1 ? kResetCells[cell] : kBreakCell;
    x = c.x;
    y = c.y;
    return true;
}

std::string talentBagRulesText() {
    return "Pedra de talento:\n"
           "1. Encaixe e remoção: arraste a pedra da mochila para o encaixe, ou do encaixe para a mochila.\n"
           "2. Síntese: 5 pedras da mesma cor e nível viram 1 de nível superior, com atributo aleatório. Com o "
           "símbolo, o atributo é o da pedra da casa principal.\n"
           "3. Refino: com 2 pedras da mesma cor e nível, gera 1 do mesmo nível com atributo aleatório.\n"
           "4. Decomposição: toda pedra pode ser quebrada para receber Ponto Espiritual.";
}

int talentSynthesisCost(int level) {
    switch (level) {
        case 1: return 1;
        case 2: return 3;
        case 3: return 15;
        case 4: return 50;
        default: return 0;
    }
}

PetTalentStones::~PetTalentStones() { leavePair(); }

// Picks hold bag positions, which count from 1, so 0 can stand for an empty cell. useSymbol is not
// part of the selection and keeps its value.
void PetTalentStones::clearSelection() {
    std::fill(std::begin(synthPicks), std::end(synthPicks), 0);
    std::fill(std::begin(resetPicks), std::end(resetPicks), 0);
    breakPos = 0;
    breakCount = 1;
}

int PetTalentStones::bagPageCount() const {
    long long highest = 0;
    const json& bag = jsonObjectAt(data, "b");
    for (auto it = bag.begin(); it != bag.end(); ++it) {
        const std::string& key = it.key();
        char* end = nullptr;
        const long long v = std::strtoll(key.c_str(), &end, 10);
        // Only a key that is a number to its last character counts; any other is skipped.
        if (end != key.c_str() && *end == '\0') highest = std::max(highest, v);
    }
    // Capped while still a long long, so a huge key cannot overflow the int below.
    highest = std::min<long long>(highest, kLastPosition);
    // Adding a full page before dividing makes room for the position after the highest: 27 gives 1
    // page, 28 gives 2, and an empty bag gives 1.
    return std::clamp(static_cast<int>((highest + kCellsPerPage) / kCellsPerPage), 1, kMaxPages);
}

// Cells are 34 dp wide at steps of 37 across and 38 down, so a point in a gap gives 0. On bagPage
// 1, j = 5 is position 34, in the second column of the second row.
int PetTalentStones::positionAt(float x, float y) const {
    for (int j = 0; j < kCellsPerPage; ++j) {
        const int position = bagPage * kCellsPerPage + 1 + j;
        // The twelfth page starts at 309, so only its first 12 cells count.
        if (position > kLastPosition) break;
        if (inBox(262.5f + 37.0f * static_cast<float>(j % 4), 66.0f + 38.0f * static_cast<float>(j / 4), x, y))
            return position;
    }
    return 0;
}

void PetTalentStones::opened() {
    shared().stonesPanel = this;
    tab = 0;
    bagPage = 0;
    partnerWidth = -1;
    clearSelection();
    if (document) {
        applyDocOffsetIfPresent(document, {0.0f, 0.0f});
        if (game && game->ui) game->ui->raiseDocument(document);
    }
    requestData();
}

void PetTalentStones::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    dirty = true;
    const int n = talentIdNumber(id);
    if (act == "tab") {
        tab = std::clamp(n, 0, 2);
        clearSelection();
    } else if (act == "bpage") {
        bagPage = std::clamp(bagPage + n, 0, bagPageCount() - 1);
    } else if (act == "arrange") {
        // Picks name positions, not stones, and arranging may put other stones there.
        clearSelection();
        sendRpc("arrangeTalentBag", json::array({nullptr}));
    } else if (act == "unsynth") {
        if (n >= 0 && n < 5) synthPicks[n] = 0;
    } else if (act == "unreset") {
        if (n >= 0 && n < 2) resetPicks[n] = 0;
    } else if (act == "undel") {
        breakPos = 0;
        breakCount = 1;
    } else if (act == "symbol") {
        useSymbol = !useSymbol;
    } else if (act == "num") {
        // The lower bound of 1 also keeps the clamp valid when the picked position has emptied and
        // its count is 0.
        const int most = breakPos != 0 ? std::max(1, stoneAt(breakPos).count) : 1;
        breakCount = std::clamp(breakCount + n, 1, most);
    } else if (act == "do") {
        carryOut();
    }
}

bool PetTalentStones::cellsFilled() const {
    if (tab != 0 && tab != 1) return false;
    const int* picks = tab == 0 ? synthPicks : resetPicks;
    // A pick can outlive its stone, so the bag is asked again for each one.
    for (int k = 0; k < cellCount(tab); ++k)
        if (picks[k] == 0 || stoneAt(picks[k]).stone == 0) return false;
    return true;
}

void PetTalentStones::carryOut() {
    if (tab == 0 || tab == 1) {
        const int* picks = tab == 0 ? synthPicks : resetPicks;
        std::string positions, stones;
        for (int k = 0; k < cellCount(tab); ++k) {
            const BagStone stone = picks[k] != 0 ? stoneAt(picks[k]) : BagStone{};
            // One empty cell or vanished stone drops the whole request.
            if (stone.stone == 0) return;
            // The two lists stay parallel: picks 3 and 7 holding stones 501 and 502 give "3|7" and
            // "501|502".
            if (k > 0) positions += "|", stones += "|";
            positions += std::to_string(picks[k]);
            stones += std::to_string(stone.stone);
        }
        if (tab == 0) {
            sendRpc("upTalentStone", json::array({nullptr, positions, stones, useSymbol}));
        } else {
            // The stones come before the positions here, the reverse of the synthesis call. The
            // picks stay in place until actionDone reports success.
            sendRpc("resetTalentSlot", json::array({nullptr, stones, positions}));
        }
        return;
    }
    const BagStone stone = breakPos != 0 ? stoneAt(breakPos) : BagStone{};
    if (stone.stone == 0) return;
    // The stack may have shrunk since the count was chosen, so it is compared again before
    // sending.
    if (breakCount > 0 && stone.count >= breakCount)
        sendRpc("breakTalentStone", json::array({nullptr, breakPos, stone.stone, breakCount}));
}

void PetTalentStones::actionDone(const std::string& method, bool success) {
    // A failed synthesis, reset or break keeps the picks for another try; arranging or moving
    // clears them either way, since positions may have changed.
    if (success || method == "arrangeTalentBag" || method == "moveStoneBagToBag") clearSelection();
    dirty = true;
}

bool PetTalentStones::dropOnWorkCells(float x, float y) {
    TalentDrag& d = drag();
    bool hit = false;
    // Null on the break tab, which keeps its single pick in breakPos.
    int* picks = tab == 0 ? synthPicks : tab == 1 ? resetPicks : nullptr;
    for (int k = 0; k < cellCount(tab); ++k) {
        float cx = 0, cy = 0;
        talentWorkCell(tab, k, cx, cy);
        if (!inBox(cx, cy, x, y)) continue;
        const BagStone stone = stoneAt(d.from);
        if (stone.stone != 0) {
            if (!picks) {
                breakPos = d.from;
                breakCount = 1;
            } else {
                int held = 0;
                for (int i = 0; i < cellCount(tab); ++i) held += picks[i] == d.from ? 1 : 0;
                // The target cell is about to be overwritten, so its own pick does not count. With
                // a stack of 2 already in cells 0 and 1, a drop on cell 2 is refused (held 2),
                // while one on cell 1 passes (held 1).
                if (picks[k] == d.from) --held;
                // A stack of n stones fills at most n cells.
                if (held < stone.count) picks[k] = d.from;
            }
        }
        dirty = true;
        // A refused stone still counts as a hit, so the drag ends here too.
        hit = true;
    }
    // A finished drop leaves nothing for a later press on an empty cell to
    // drag again.
    if (hit) d = TalentDrag{};
    return hit;
}

void PetTalentStones::pointer(int phase, float x, float y) {
    if (phase == 0) raiseInPair(x, y);
    if (!document || !hasTalents()) return;
    TalentDrag& d = drag();
    const int position = positionAt(x, y);
    if (phase == 0) {
        if (d.moving) d = TalentDrag{};
        if (position != 0) {
            const BagStone stone = stoneAt(position);
            // For a bag stone, from is the bag position; the talent window reads it when the stone
            // lands on one of its slots.
            if (stone.stone != 0) d = TalentDrag{1, position, stone.stone, x, y, false};
        }
        return;
    }
    if (phase == 1) {
        dragMove(1, x, y);
        return;
    }
    if (phase != 2) return;
    // Must come before the moving test below, so that a plain click leaves no drag behind.
    if (d.source == 1 && !d.moving) d = TalentDrag{};
    hideGhost();
    // A release outside this window keeps the drag record, because the talent window needs it to
    // take the stone.
    if (!d.moving || x < 0 || x >= width() || y < 0 || y >= height()) return;
    if (d.source == 2) {
        // A slot stone comes off wherever it lands on this window; away from the bag cells the
        // position sent is 0.
        sendRpc("takeOffTalentStone", json::array({nullptr, d.from, position, d.stone}));
        d = TalentDrag{};
    } else if (d.source == 1 && position != 0) {
        // Dropping a stone back on its own cell sends nothing but still ends the drag.
        if (position != d.from) sendRpc("moveStoneBagToBag", json::array({nullptr, d.from, position}));
        d = TalentDrag{};
    } else if (d.source == 1) {
        // Reached only off the bag cells; a miss here leaves the drag for the next press to
        // discard.
        dropOnWorkCells(x, y);
    }
}

}  // namespace qz
