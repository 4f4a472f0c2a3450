#pragma once
// A game in the map with the character window open, against the fake
// service: remote calls are read back from the service's log, and their
// results reach the game as the network thread hands them over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "character/CharacterState.h"
#include "net/NetEvent.h"
#include "rml/Rml.h"
#include "tests/hud/core/HudCoreFixture.h"

namespace qz::test {

// A pixel read back from the renderer, and its comparison with a tolerance.
struct Rgb {
    int r, g, b;
};
inline bool nearRgb(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
inline std::string rgbText(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// How many times `piece` occurs in `text`.
inline int countPieces(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
    return n;
}

class WeaponTest : public HudCoreTest {
protected:
    void SetUp() override {
        HudCoreTest::SetUp();
        enterMap();
        game->openCharacter();
        rpcCalls();
    }

    void reply(const std::string& method, const json& result, bool ok = true) {
        game->handleEvent(NetEvent{"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", result}}});
    }

    // The methods of the calls made since the last look.
    std::vector<std::string> methods() {
        std::vector<std::string> out;
        for (const json& c : rpcCalls()) out.push_back(c.value("method", ""));
        return out;
    }

    static std::string inner(Rml::ElementDocument* doc, const std::string& id) {
        Rml::Element* e = doc ? doc->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<missing " + id + ">");
    }

    static int count(const std::string& text, const std::string& piece) { return countPieces(text, piece); }

    CharacterState& cs() { return *game->characterState; }
};

}  // namespace qz::test
