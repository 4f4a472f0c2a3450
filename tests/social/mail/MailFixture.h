#pragma once
// A game in map 1001 of the fake service with the mailbox panel, fed the way
// the service feeds it (pushes and call results through handleEvent), drawn
// by the panel framework's per-frame pass and clicked through its document.
// Frames are not run, so the service's own answers never cross the made-up
// ones; the calls the panel sends are read back from the service's log.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "hud/HudState.h"
#include "inventory/InventoryState.h"
#include "rml/Rml.h"
#include "social/SocialState.h"
#include "social/mail/MailPanel.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "net/NetThread.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

class MailPanelFixture : public GameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {800, 600}; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"character", {{"name", "Ana"}, {"level", 30}}},
                                              {"state", {{"posX", 500}, {"posY", 400}}},
                                              {"scene", {{"mapId", 1001}, {"name", "Teste"}}}}});
        game->setScreenState(kScreenMap);
    }

    MailPanel* panel() {
        auto it = game->sysPanels.find("mail");
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<MailPanel*>(it->second.get());
    }
    MailPanel& open() {
        EXPECT_TRUE(game->openSysPanel("mail"));
        MailPanel* p = panel();
        if (!p) throw std::runtime_error("no mail panel");
        view();
        return *p;
    }
    // The framework's per-frame pass over the panels.
    void view() { game->syncSysPanels(); }

    void push(const std::string& name, const json& args) {
        game->handleEvent({name, args});
        view();
    }
    // The list as the service pushes it.
    void pushList(const json& mails) { push("onShowMailP", json::array({mails})); }
    void result(const std::string& method, bool ok, const json& value) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", value}}});
        view();
    }
    // A click on an element of the panel's document, through the document.
    void click(const std::string& act, const std::string& id = "") {
        std::string selector = "[data-act=\"" + act + "\"]";
        if (!id.empty()) selector += "[data-id=\"" + id + "\"]";
        Rml::Element* e = panel()->document->QuerySelector(selector);
        ASSERT_NE(e, nullptr) << selector;
        e->DispatchEvent("click", {});
        view();
    }
    // Typing into a form control.
    void type(const std::string& id, const std::string& text) { setValueById(panel()->document, id, text); }

    Rml::Element* byId(const std::string& id) { return panel()->document->GetElementById(id); }
    std::string inner(const std::string& id) {
        Rml::Element* e = byId(id);
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::string display(const std::string& id) {
        Rml::Element* e = byId(id);
        return e ? e->GetProperty("display") : std::string("<sem elemento>");
    }
    std::string hudInner(const std::string& id) {
        Rml::Element* e = game->hudDoc ? game->hudDoc->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::string hudDisplay(const std::string& id) {
        Rml::Element* e = game->hudDoc ? game->hudDoc->GetElementById(id) : nullptr;
        return e ? e->GetProperty("display") : std::string("<sem elemento>");
    }
    const std::string& toast() { return game->hud->toastText; }

    // The mail calls the service received so far, as {"method", "args"}.
    std::vector<json> mailCalls() {
        static const std::set<std::string> kMethods = {"showMailP",  "getMailCount", "readMail",
                                                       "readAllMail", "getMailAnnex", "getAllMailAnnex",
                                                       "delMail",    "delMails",     "addMail"};
        std::vector<json> out;
        for (const json& body : rpcsUpToMarker(*game, service))
            if (kMethods.count(body.value("method", ""))) out.push_back({{"method", body["method"]}, {"args", body["args"]}});
        return out;
    }
    std::vector<json> callsOf(const std::string& method) {
        std::vector<json> out;
        for (const json& c : mailCalls())
            if (c["method"] == method) out.push_back(c["args"]);
        return out;
    }

    static json mail(std::int64_t id, json extra = json::object()) {
        json m = {{"id", id}, {"title", "Carta " + std::to_string(id)}, {"senderName", "Lia"}, {"readDate", 1},
                  {"date", 0}};
        for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
        return m;
    }
    // An object of mails keyed by id, as the service sends the list.
    static json box(const std::vector<json>& mails) {
        json out = json::object();
        int key = 0;
        for (const json& m : mails) out["m" + std::to_string(1000 + key++)] = m;
        return out;
    }

    FakeService service;
};

}  // namespace qz::test
