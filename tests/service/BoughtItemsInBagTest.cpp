// What the fake service sells lands in the bag as the bag shows items: on a
// cell of its own (a "slotId" no other item holds), with its name and its
// count, so that a newcomer who buys from the smith sees the item appear;
// the chat tells him of it with its accents.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "net/HttpClient.h"
#include "support/FakeService.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST(FakeServiceBoughtItems, EachBoughtItemTakesAFreeBagCellWithItsNameAndCount) {
    FakeService service;
    ASSERT_TRUE(service.running()) << service.error();
    HttpClient client(service.baseUrl());
    const HttpResponse login =
        client.post("/api/bootstrap/login", R"({"username": "ana", "password": "segredo1"})", "application/json", 10000);
    const json signedIn = json::parse(login.body, nullptr, false);
    ASSERT_TRUE(signedIn.is_object() && signedIn["token"].is_string()) << login.body;
    const HttpHeaders bearer = {{"Authorization", "Bearer " + signedIn["token"].get<std::string>()}};
    const HttpResponse entered =
        client.post("/api/bootstrap/enter", R"({"characterId": 101})", "application/json", 10000, bearer);
    ASSERT_EQ(entered.status, 200) << entered.body;

    // The smith's potion twice (one stack of 2), his helmet once, paid in gold paper.
    const struct {
        int shopSlot;
        const char* name;
        int count;
    } bought[] = {{73, "Poção de Vida", 2}, {75, "Elmo de Couro", 1}};
    for (const auto& b : bought)
        for (int n = 0; n < b.count; ++n) {
            const json body = {{"method", "buySystemItemClient"},
                               {"args", json::array({nullptr,
                                                     {{"shopSlotId", b.shopSlot},
                                                      {"buyNum", 1},
                                                      {"bagCurrency", {{"gold", "paper"}, {"silver", "paper"}}}}})}};
            const HttpResponse r = client.post("/api/rpc", body.dump(), "application/json", 10000, bearer);
            ASSERT_EQ(r.status, 200) << r.body;
            ASSERT_NE(r.body.find("\"buyNum\""), std::string::npos) << b.name << ": " << r.body;
            // The chat line the purchase answers with, in Portuguese as it is written.
            const json answer = json::parse(r.body, nullptr, false);
            std::string said;
            if (answer.is_object() && answer["envelope"]["events"].is_array())
                for (const json& e : answer["envelope"]["events"])
                    if (e.value("name", "") == "onSystemSay" && e["args"].is_array() && !e["args"].empty() &&
                        e["args"][0].is_string())
                        said = e["args"][0].get<std::string>();
            EXPECT_EQ(said, "Você comprou 1x " + std::string(b.name) + ".") << r.body;
        }

    const HttpResponse reply = client.post("/api/bootstrap/inventory", "{}", "application/json", 10000, bearer);
    const json doc = json::parse(reply.body, nullptr, false);
    ASSERT_TRUE(doc.is_object() && doc["inventory"]["items"].is_array()) << reply.body;
    const json& inventory = doc["inventory"];
    const int firstCell = inventory.value("firstSlotId", 0);
    ASSERT_GT(firstCell, 0) << reply.body;
    for (const auto& b : bought) {
        const json* found = nullptr;
        std::set<int> others;
        for (const json& item : inventory["items"]) {
            if (!item.is_object()) continue;
            if (item.value("name", "") == b.name && item.value("instanceId", 0) >= 7000) found = &item;
            else if (item.value("slotId", 0) > 0) others.insert(item.value("slotId", 0));
        }
        ASSERT_NE(found, nullptr) << b.name << " is not in the bag by its name: " << inventory["items"].dump();
        const int cell = found->value("slotId", 0);
        EXPECT_GE(cell, firstCell) << b.name << ": " << found->dump();
        EXPECT_EQ(others.count(cell), 0u) << b.name << " shares a cell: " << inventory["items"].dump();
        EXPECT_EQ(found->value("stackNum", 0), b.count) << found->dump();
    }
}

}  // namespace
}  // namespace qz::test
