#pragma once
// The pet arena open against the fake service, fed and drawn through the
// framework's paths, with readers of the markup its current view wrote.
#include <gtest/gtest.h>

#include <string>

#include "panels/pets/PetArena.h"
#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {

class PetArenaFixture : public PanelFixture<PetArena> {
protected:
    PetArenaFixture() : PanelFixture("pet-arena") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 60);
        ASSERT_TRUE(game->openSysPanel("pet-arena"));
        ASSERT_NE(panel(), nullptr);
        view();
    }
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::size_t count(const std::string& text) {
        const std::string d = dyn();
        std::size_t n = 0;
        for (std::size_t at = d.find(text); at != std::string::npos; at = d.find(text, at + 1)) ++n;
        return n;
    }
    bool has(const std::string& text) { return dyn().find(text) != std::string::npos; }
};

}  // namespace qz::test
