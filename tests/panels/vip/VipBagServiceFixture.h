#pragma once
// A VIP exchange window signed in at the fake service, whose bag holds the
// stack the test trades: its answers and the bag's reloads come in with the
// game's frames, each followed by the view.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "tests/game/PanelFixture.h"

namespace qz::test {

template <class Panel>
class VipBagServiceTest : public PanelFixture<Panel> {
protected:
    // `stock` is the control op that fills the bag, `templateId` the stack
    // it must hold before a case starts, `step` the game seconds of a frame.
    VipBagServiceTest(std::string key, std::string stock, int templateId, double step)
        : PanelFixture<Panel>(std::move(key)), stock_(std::move(stock)), templateId_(templateId), step_(step) {}

    void SetUp() override {
        PanelFixture<Panel>::SetUp();
        if (this->HasFatalFailure()) return;
        this->service.control(stock_);
        this->game->net->login("ana", "segredo1", false);
        ASSERT_TRUE(settle([&] { return this->game->screenState == kScreenWorlds; }));
        this->game->net->chooseWorld(1);
        ASSERT_TRUE(settle([&] { return this->game->screenState == kScreenCharacters; }));
        this->game->net->playCharacter(101);
        ASSERT_TRUE(settle([&] { return this->game->screenState == kScreenMap && stackOf(templateId_) > 0; }));
    }
    // Frames of the game, each followed by the view, until `done` holds (a
    // hang guard bounds the wait).
    bool settle(const std::function<bool()>& done) {
        for (int i = 0; i < 1500; ++i) {
            this->stepUndrawn(step_);
            this->view();
            if (done()) return true;
            SDL_Delay(2);
        }
        return false;
    }
    // The count of the bag's stack of a template, 0 when there is none.
    std::int64_t stackOf(int templateId) {
        using json = nlohmann::json;
        const json& inventory = this->game->inventory;
        const json& items = inventory.is_object() ? inventory.value("items", json::array()) : json::array();
        for (const json& item : items)
            if (item.is_object() && item.value("templateId", 0) == templateId) return item.value("stackNum", 0);
        return 0;
    }

private:
    std::string stock_;
    int templateId_;
    double step_;
};

}  // namespace qz::test
