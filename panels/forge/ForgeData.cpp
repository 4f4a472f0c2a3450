// The Forge's own requests and the dispatch of every result meant for it.
#include "panels/forge/Forge.h"

#include "game/Game.h"
#include "util/Json.h"

#include <string>

namespace qz {

namespace {

using json = nlohmann::json;

json nullArgs() { return json::array({nullptr}); }

// Null, {} and [] are empty; false, 0 and an empty string are not. craftReply takes an empty
// result as a failed craft.
bool isEmptyResult(const json& value) {
    return value.is_null() || ((value.is_object() || value.is_array()) && value.empty());
}

// Only the boolean false refuses; a "flag" of 0 or "" still counts as success.
bool flagRefuses(const json& result) {
    return !jsonBool(result, "flag", true);
}

}  // namespace

// Does nothing while a request is open, so repeated calls send only one. forgeDataReply clears the
// flag on success and on failure alike, which allows the next attempt.
void Forge::preload() {
    if (dataPending) return;
    dataPending = true;
    dataAskedAt = now();
    sendRpc("getForgeData", nullArgs());
}

void Forge::reloadAll(bool full) {
    // The light form is asked for only when recipes are already loaded, because forgeDataReply
    // merges a light answer into the existing document. Passing full forces the whole document.
    const bool light = !full && data.is_object() && data.contains("recipes");
    dataPending = true;
    dataAskedAt = now();
    sendRpc("getForgeData", light ? json::array({nullptr, json{{"light", true}}}) : nullArgs());
    requestApi("/api/bootstrap/inventory", "qz:inventory");
    refreshEquipment();
    sendRpc("getTBag", nullArgs());
    if (tab == 5) sendRpc("initViewPetMngP", nullArgs());
}

// Refreshes the two bags without asking for the forge data again, which is enough after a mix or a
// jewel upgrade.
void Forge::reloadBags() {
    requestApi("/api/bootstrap/inventory", "qz:inventory");
    sendRpc("getTBag", nullArgs());
    dirty = true;
}

void Forge::askSealData() {
    sealDataPending = true;
    sendRpc("stoneSealGetData", nullArgs());
}

// Each group of handlers returns true when the method was its own, and that ends the search. The
// names compared below are reached only when all four groups have declined.
void Forge::rpc(const std::string& method, bool ok, const json& reply) {
    const json& result = unwrapResult(reply);
    if (tempBagRpc(method, ok, result)) return;
    if (sockRpc(method, ok, result)) return;
    if (celRpc(method, ok, result)) return;
    if (petRpc(method, ok, result)) return;
    if (method == "getForgeData")
        forgeDataReply(ok, result);
    else if (method == "getMakeColor")
        makeColorReply(ok, result);
    else if (method == "newMake")
        craftReply(ok, result);
    else if (method == "materialMixOne" || method == "materialMixAll" || method == "jewelUpdateOne" ||
             method == "jewelUpdateAll")
        batchReply(method, ok, result);
}

void Forge::forgeDataReply(bool ok, const json& result) {
    dataPending = false;
    const json doc = jsonAsObject(result);
    // A document with recipes replaces everything that was held before, even if it is also marked
    // light.
    if (ok && doc.contains("recipes")) {
        data = doc;
        dataLoaded = true;
        checkSide(tab);
    } else if (ok && jsonBoolStrict(doc, "light")) {
        if (!data.is_object()) data = json::object();
        // Merges at the top level only: a key in the answer replaces the whole old value, and keys
        // it does not mention, such as the recipes, stay.
        for (auto it = doc.begin(); it != doc.end(); ++it) data[it.key()] = it.value();
        checkSide(tab);
    } else {
        // The loading text goes away even when the request failed; the last
        // good document stays.
        dataLoaded = true;
    }
    dirty = true;
}

void Forge::makeColorReply(bool ok, const json& result) {
    const json doc = jsonAsObject(result);
    canMake = ok && jsonBoolStrict(doc, "canMake");
    const json& perList = jsonObjectAt(doc, "colorPerList");
    // The fields count from 1 and the array from 0, so makePer1 goes to makePer[0]. A refusal sets
    // all four chances to 0, whatever the reply lists.
    for (int i = 1; i <= 4; ++i)
        makePer[i - 1] = canMake ? jsonIntField(perList, "makePer" + std::to_string(i), 0) : 0;
    if (!canMake && jsonNumOr(doc, "flag", 0.0) == 1.0)
        say("Apenas equipamentos superiores ao nível 61 podem usar Materiais de Classificação 6!");
    dirty = true;
}

void Forge::craftReply(bool ok, const json& result) {
    craftStart = -1;  // any reply ends the running craft
    craftSent = false;
    dirty = true;
    const json doc = jsonAsObject(result);
    // Tested before the failure cases, so a duplicate reply ends the craft without a message and
    // without a reload, even when it came with an error.
    if (jsonBoolStrict(doc, "duplicate")) return;
    if (!ok || isEmptyResult(result) || flagRefuses(result)) {
        say("Por favor, confirme se você tem os materiais corretos e tenha certeza de que há pelo menos um espaço "
            "vazio em sua mochila!");
        return;
    }
    // Reached only on success: the materials are used up and the new item has to appear, so forge
    // data, bags and equipment are fetched again.
    reloadAll(false);
}

void Forge::batchReply(const std::string& method, bool ok, const json& result) {
    // True only if the name begins with "jewel". It selects both the pending flag to clear and the
    // wording of the message.
    const bool jewel = method.rfind("jewel", 0) == 0;
    (jewel ? jewelPending : mixPending) = false;
    const bool success = ok && !flagRefuses(result);
    // A missing count reads as 0 and leads to the wording without a total; for jewels that wording
    // speaks of one gem.
    const int n = jsonIntField(jsonAsObject(result), "finalNum", 0);
    std::string text;
    if (!success)
        text = jewel ? "Falha no aprimoramento de gema!" : "Falha na sintetização!";
    else if (jewel)
        text = n < 1 ? "Aprimoramento de 1 gema com sucesso!" : "Aprimoramento de " + std::to_string(n) + " gemas com sucesso!";
    else
        text = n < 1 ? "Sintetização de materiais com sucesso!"
                     : "Sintetização de " + std::to_string(n) + " materiais com sucesso!";
    say(text);
    // The bags are read again after a failure too, so the panel shows what the service really
    // holds.
    reloadBags();
}

bool Forge::tempBagRpc(const std::string& method, bool ok, const json& result) {
    if (method == "getTBag") {
        json copy = unwrapResultCopy(result);
        // An answer without "tempList" leaves the last known list in place, but it is still
        // claimed so that no later handler sees it.
        if (copy.is_object() && copy.contains("tempList")) {
            tempBag = jsonAsObject(copy["tempList"]);
            dirty = true;
        }
        return true;
    }
    if (method == "tempToBag") {
        // The aux bag window pulls stacks too; its replies reach every panel
        // and must not raise a second toast or reload here.
        if (!replyIsOwn) return true;
        if (!ok || !jsonAsBool(result, true)) {
            pullAt = -1;  // the automatic pick waits for nothing any more
            say("Não foi possível tirar da bolsa auxiliar (libere espaço na mochila).");
        }
        // Runs after a refusal as well as after a success, since either can mean that the lists
        // shown are out of date.
        reloadAll(false);
        return true;
    }
    return false;
}

}  // namespace qz
