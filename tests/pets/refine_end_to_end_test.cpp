// The real client against the fake service: the V key opens the refine
// panel over the map with the service's pets and bag; a star pill raises a
// star, and a Miragem transfer is confirmed and applied. The service records
// every call with its arguments and changes its pets and bag as it answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PanelEndToEnd.h"

namespace qz::test::refine_e2e {
namespace {

using json = nlohmann::json;

class RefineEndToEndTest : public PanelEndToEndTest<::testing::Test> {
protected:
    json argsOf(const std::string& method) {
        json out = json::array();
        for (const json& body : rpcCalls(method)) out.push_back(body.value("args", json()));
        return out;
    }
    json servicePets() {
        const json log = json::parse(service.control(R"({"op": "pets-log"})"), nullptr, false);
        return log.is_object() ? log.value("pets", json::array()) : json::array();
    }
};

TEST_F(RefineEndToEndTest, StarsAndMiragemGoThroughTheServiceAndReload) {
    service.control(R"({"op": "pets-set", "pets": [
        {"id": 7001, "petName": "Lobinho", "level": 7, "growRate": 1.25, "classId": 39, "tid": 39, "starLevel": 2,
         "iconCode": "5010100000039"},
        {"id": 7003, "petName": "Dragão Sagrado", "level": 30, "growRate": 2.1, "classId": 61, "tid": 61,
         "classIds": [10], "iconCode": "5010100000061", "aptAgility": 300},
        {"id": 7004, "petName": "Coruja", "level": 20, "growRate": 1.8, "classId": 62, "tid": 62,
         "iconCode": "5010100000062", "aptAgility": 200}]})");
    service.control(R"({"op": "bag-set", "cid": 101, "inventory": {"items": [
        {"instanceId": 9101, "templateId": 2083, "itemType": 507, "propType": 3, "stackNum": 3, "slotId": 2101,
         "name": "Pílula básica", "iconCode": "4030200060005"},
        {"instanceId": 9102, "templateId": 5000, "itemType": 507, "propType": 7, "stackNum": 2, "slotId": 2102,
         "name": "Pedra da Sorte", "iconCode": "4030200180100"}]}})");
    const std::string steps =
        "press:v,pact:refine:bagpet:7001,pact:refine:bagitem:9101,pact:refine:act:star,pact:refine:tab:6,"
        "pact:refine:bagpet:7003,pact:refine:bagpet:7004,pact:refine:bagitem:9102,pact:refine:act:eat,"
        "pact:refine:act:eat";
    ASSERT_TRUE(startPanel("1280x720", steps, {"QZ_MODAL_AUTO=2", "QZ_SAY_LOG=1"})) << client.error();
    ASSERT_TRUE(waitForLog("[say] Concluído.")) << log();

    // The panel covers the middle of the map from the key on.
    ASSERT_TRUE(readBareMap()) << log();
    const long area = panelArea();
    EXPECT_GT(changedSinceBareMap(2), area / 3) << log();
    EXPECT_GT(changedSinceBareMap(6), area / 3) << log();

    EXPECT_EQ(argsOf("petStar"), json::parse(R"([[null, {"petId": 7001, "targetPetId": 7001, "instanceId": 9101,
        "itemId": 9101, "useProtection": false}, 7001, 9101]])"));
    // The first "eat" asked for the aptitude (the list's second, Agilidade),
    // the second confirmed; the outcome was applied.
    EXPECT_EQ(argsOf("petEat"), json::parse(R"([[7003, 7004, 9102, 2, 2, ""]])"));
    EXPECT_EQ(argsOf("ensurePetEat"), json::parse("[[7003]]"));
    const std::string text = log();
    EXPECT_NE(text.find("[say] Aprimoramento com sucesso!"), std::string::npos) << text;
    // Each result asked for the pets and the bag again.
    EXPECT_GE(rpcCount("initViewPetMngP"), 3);

    const json pets = servicePets();
    ASSERT_EQ(pets.size(), 2u) << pets.dump();
    EXPECT_EQ(pets[0].value("starLevel", 0), 3);
    EXPECT_EQ(pets[1].value("id", 0), 7003);
    EXPECT_GT(pets[1].value("aptAgility", 0), 300);

    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    EXPECT_EQ(text.find("proximas fases"), std::string::npos) << text;
    EXPECT_EQ(client.stop().code, 0);
    keepShots("refine");
}

}  // namespace
}  // namespace qz::test::refine_e2e
