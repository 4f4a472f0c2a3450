#pragma once

#include <string>

namespace qz {

class Game;

// One line of where the client's memory goes, part by part, in MB: the
// scripted "mem" step logs it so that a long session's growth can be read
// against its causes.
std::string memoryReport(Game& game);

}  // namespace qz
