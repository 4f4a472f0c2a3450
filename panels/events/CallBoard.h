#pragma once
// The call board of the NPCs' call-board service: its panel lives in its
// own source file; these are what the registration and the tests reach.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qz {

class SysPanel;

std::shared_ptr<SysPanel> makeCallBoard();
// "left:X+14dp; top:Y+12dp; width:Wdp; height:Hdp;": a box in the
// coordinates of the board's frame, which lies 14 dp right and 12 dp down
// from the document's origin.
std::string boardBoxStyle(float x, float y, float w, float h);
// The quest ids of a board in list order: ascending by their leading
// decimal number (a key without one counts 0), equal numbers by the key's
// bytes; entries that are not objects are left out.
std::vector<std::string> callBoardOrder(const nlohmann::json& board);

}  // namespace qz
