#pragma once
// The casino document loaded into the real interface runtime of a hidden
// window, for the effects and the pixel tests.
#include <gtest/gtest.h>

#include <string>

#include "app/ui/Ui.h"
#include "market/casino/CasinoState.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"

namespace qz::test {

class CasinoDocTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        doc = ui.loadDocument("casino.rml");
        ASSERT_NE(doc, nullptr);
    }

    Rml::Element* el(const std::string& id) { return doc->GetElementById(id); }
    // The element's inline property holds this value (as the style parser reads it).
    ::testing::AssertionResult has(const std::string& id, const std::string& name, const std::string& value) {
        Rml::Element* e = el(id);
        if (!e) return ::testing::AssertionFailure() << "no element " << id;
        if (e->GetLocalProperty(name).empty()) return ::testing::AssertionFailure() << id << " has no " << name;
        if (!e->IsPropertyUnchanged(name, value))
            return ::testing::AssertionFailure() << id << " " << name << " is " << e->GetLocalProperty(name)
                                                 << ", not " << value;
        return ::testing::AssertionSuccess();
    }
    std::string inner(const std::string& id) {
        Rml::Element* e = el(id);
        return e ? e->GetInnerRML() : std::string("<missing>");
    }

    Rml::ElementDocument* doc = nullptr;
};

}  // namespace qz::test
