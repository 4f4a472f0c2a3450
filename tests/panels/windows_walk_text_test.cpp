// The texts the window walk writes into its log line, and so into the table
// of every window: cut by characters, one line, one cell.
#include <gtest/gtest.h>

#include <string>

#include "harness/WindowsWalk.h"

namespace qz {
namespace {

TEST(WindowsWalkCellText, CutsAtFortyCharactersAndKeepsToOneCell) {
    struct Case {
        const char* what;
        std::string text, cell;
    };
    const Case cases[] = {
        {"short", "Fechar", "Fechar"},
        {"ascii past forty", std::string(45, 'a'), std::string(40, 'a')},
        // Forty bytes end inside the "õ" of "reações": forty characters
        // are 45 bytes and end on a whole one.
        {"accents across the cut", "Responda o questionário: ações e reações do dia",
         "Responda o questionário: ações e reações"},
        {"two-byte character as the fortieth", std::string(39, 'x') + "ção", std::string(39, 'x') + "ç"},
        {"three-byte character", std::string(39, 'x') + "\u2026\u2026", std::string(39, 'x') + "\u2026"},
        {"tabs and line ends", "a\tb\nc\rd", "a b c d"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(walkCellText(c.text), c.cell) << c.what;
}

}  // namespace
}  // namespace qz
