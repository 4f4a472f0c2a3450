// The character window's click actions: attribute points, battle line,
// visibility switches, taking items off, the detail panel, tabs and the
// links to other windows; the tab actions and the rename dialog.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "character/EquipmentLookups.h"
#include "game/Game.h"
#include "inventory/InventoryState.h"
#include "net/NetThread.h"
#include "panels/appearance/AppearanceState.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "world/scene/SceneHelpers.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Turns the act and id strings of clicked buttons into changes of CharacterState, local property
// updates and remote calls. Game::characterAction is the entry: it marks the sheet dirty, handles
// close and mode, offers the click to charTabAction, and goes through its own list only when that
// returns false. Nothing here waits for an answer; results such as those of removeModa and
// changeProperty arrive later in characterRpcResult. Double clicks are recognised by leaving the
// item id and the time in CharacterState for the next click to compare.
constexpr double kDoubleClick = 0.45;
constexpr double kEquipRefreshDelay = 0.4;
constexpr double kFlyQuiet = 3.0;
constexpr const char* kPointKeys[5] = {"addStrength", "addStamina", "addAgility", "addIntelligence", "addEnergy"};

// Text that starts with no number gives 0, so the "c" of the empty celestial-weapon slot reads as
// no item, just like "0".
std::int64_t idNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// The clamp works on the 64-bit value before the cast, so an oversized id cannot wrap when
// narrowed to int.
int idInt(const std::string& text) {
    return static_cast<int>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), -1000000, 1000000));
}

int pendingSum(const CharacterState& c) { return std::accumulate(c.pendingPoints.begin(), c.pendingPoints.end(), 0); }

// The lowest bag cell no item occupies; 0 when none is free.
std::int64_t freeBagCell(const json& inventory) {
    // With the defaults the bag spans cells 2101 to 2370, since the end of the range, 2101 + 270,
    // is excluded.
    const std::int64_t first = jsonInt64(inventory, "firstSlotId", 2101, kJsonLoose);
    const std::int64_t count = std::clamp<std::int64_t>(jsonInt64(inventory, "slotCapacity", 270, kJsonLoose), 0, 100000);
    const json& items = jsonMember(inventory, "items");
    // Without an item list no cell counts as occupied, so the first one is offered.
    if (!items.is_array()) return first > 0 ? first : 0;
    for (std::int64_t cell = first; cell < first + count; ++cell) {
        bool taken = false;
        for (const json& item : items)
            if (jsonInt64(item, "slotId", 0, kJsonLoose) == cell) {
                taken = true;
                break;
            }
        if (!taken) return cell > 0 ? cell : 0;
    }
    return 0;
}

// Takes off the item in selectedItemId, which the caller must have set. Fashion pieces go out by
// their dressId and need no bag cell; other equipment needs a free cell to land in. An id that is
// no longer equipped does nothing.
void takeOffSelected(Game& game) {
    CharacterState& c = *game.characterState;
    const json* item = game.findEquippedById(c.selectedItemId);
    if (!item) return;
    if (jsonDouble(*item, "virtualDressSlot", 0.0, kJsonLoose) != 0.0) {
        const std::int64_t dressId = jsonInt64(*item, "dressId", 0, kJsonLoose);
        if (dressId < 1) {
            game.showToast("Moda invalida para remover.");
            return;
        }
        // No refresh is scheduled on this path, because removeModaResult does that when the answer
        // arrives.
        game.sendRpc("removeModa", json::array({nullptr, dressId}));
        c.selectedItemId = 0;
        return;
    }
    const std::int64_t cell = freeBagCell(game.inventory);
    if (cell <= 0) {
        game.showToast("Não há espaço livre na bolsa para remover o equipamento.");
        return;
    }
    game.inventoryState->flyNotBefore = game.gameTime + kFlyQuiet;
    if (game.net) game.net->rpc("equipOff", json::array({nullptr, c.selectedItemId, cell}));
    c.selectedItemId = 0;
    // characterRpcResult has no branch for equipOff, so the equipment and bag refresh is timed
    // from the click instead of from an answer.
    c.equipRefreshAt = game.gameTime + kEquipRefreshDelay;
    game.scheduleInventoryReload(kEquipRefreshDelay);
}

void changePoints(Game& game, const std::string& act, const std::string& id) {
    CharacterState& c = *game.characterState;
    // A held button has already changed the points by repetition, so the click produced by its
    // release is swallowed once. Without this, letting go would add or remove one more step.
    if (c.heldRepeatFired && c.heldAct.empty()) {
        c.heldRepeatFired = false;  // the release that ends a held repetition
        return;
    }
    const std::size_t k = static_cast<std::size_t>(std::clamp(idInt(id), 0, 4));
    if (act == "plus") {
        const float freeValue = statByNames(game, {"attLastPoint", "lastPoint"}, 0.0f);
        const int freePoints = clampToInt<int>(freeValue);
        // Adds at most what is still unassigned: with 12 free points, 7 pending and a step of 10,
        // the inner max gives 5 and 5 are added. If the free points drop below the pending sum the
        // max gives 0, so plus never lowers a value.
        c.pendingPoints[k] += std::min(c.pointStep, std::max(freePoints - pendingSum(c), 0));
    } else {
        c.pendingPoints[k] = std::max(c.pendingPoints[k] - c.pointStep, 0);
    }
}

// Sends all five attributes, zeros included, as decimal strings. The pending points are cleared at
// once, so a second click finds a sum of 0 and sends nothing.
void savePoints(Game& game) {
    CharacterState& c = *game.characterState;
    if (pendingSum(c) <= 0) return;
    json points = json::object();
    for (std::size_t k = 0; k < 5; ++k) points[kPointKeys[k]] = std::to_string(c.pendingPoints[k]);
    if (game.net) game.net->rpc("changeProperty", json::array({nullptr, std::move(points)}));
    c.pendingPoints = {};
    c.equipRefreshAt = game.gameTime + kEquipRefreshDelay;
}

void ensurePropsObject(Game& game) {
    // Indexing a JSON array, string or number with a text key throws, so anything that is not an
    // object is replaced before a property is written.
    if (!game.playerProps.is_object()) game.playerProps = json::object();
}

void levelAction(Game& game) {
    if (game.canLevelUpNow()) {
        // The callback keeps a reference to game and runs only after the player confirms, so game
        // must outlive the dialog.
        game.starConfirm("Confirmar aprimoramento?", [&game] { game.tryLevelUp(); });
        return;
    }
    const float level = statByNames(game, {"level", "lev", "lv"}, static_cast<float>(game.playerLevel));
    // The level is a float and is rounded first: 19.6 counts as 20 and passes this test.
    if (std::round(level) < 20.0f) game.showToast("Até o nível 20 o personagem sobe sozinho.");
    else if (game.manualLevelUpMode()) game.tryLevelUp();
    else game.showToast("Nível máximo atingido.");
}

// The first click on a filled slot only remembers its id and time; a second one on the same id
// within 0.45 selects the item and removes it through characterAction.
void acSlotAction(Game& game, const std::string& id) {
    CharacterState& c = *game.characterState;
    const std::int64_t s = idNumber(id);
    if (s >= 1 && s == c.acClickId && game.gameTime - c.acClickAt < kDoubleClick) {
        // Forgetting the id makes a third quick click start a new pair instead of removing again.
        c.acClickId = 0;
        c.selectedItemId = s;
        game.characterAction("remove", "");
    } else if (s >= 1) {
        c.acClickId = s;
        c.acClickAt = game.gameTime;
    } else {
        // acTab writes the id "c" only for the empty main slot at position 15; the other empty
        // slots carry "0".
        game.showToast(id == "c" ? "Encaixe da Arma Celestial vazio: equipe uma Arma Celestial pela Bolsa."
                                 : "Encaixe vazio: equipe um acessório da Arma Celestial pela Bolsa.");
    }
}

}  // namespace

// Returns true when the act was handled here, which ends characterAction; false lets it try its
// own acts. A new act must therefore not reuse a name from this chain, or the later branch is
// never reached.
bool Game::charTabAction(const std::string& act, const std::string& id) {
    if (act == "ok") {
        characterAction("save", "");
    } else if (act == "acslot") {
        acSlotAction(*this, id);
    } else if (act == "repair") {
        sendRpc("magicWeaponAllRepair", json::array({nullptr}));
    } else if (act == "awaken" || act == "forja-gema" || act == "forja-rebirth") {
        openSysPanel(act);
    } else if (act == "star") {
        characterState->starSel = std::clamp(idInt(id), 1, 12);
    } else if (act == "s-up") {
        beginStarLvUp();
    } else if (act == "s-cancel") {
        starCancel();
    } else if (act == "s-speed") {
        openStarSpeed();
    } else if (act == "s-qual") {
        openStarAdd();
    } else if (act == "s-effects") {
        starEffectOpen();
    } else if (act == "rename") {
        inputModal("Digite o novo nome (precisa de Carta de Renomear na bolsa):",
                   R"(<input id="m-in" class="text" type="text" maxlength="24" placeholder="Novo nome"/>)",
                   [this](const std::string& a, const std::string& i) { renameByCardAction(a, i); });
        if (characterState->modalDoc)
            if (Rml::Element* input = characterState->modalDoc->GetElementById("m-in")) input->Focus();
    } else if (act == "level") {
        levelAction(*this);
    } else if (act == "titles") {
        openTitlePicker();
    } else if (act == "mount-detail") {
        // As the sheet's other windows do, it gives way to the one it opens.
        characterState->charOpen = false;
        appearanceState->mountPanelTab = 0;
        openSysPanel("mount");
    } else {
        return false;
    }
    return true;
}

void Game::renameByCardAction(const std::string& act, const std::string&) {
    if (act == "cancel") {
        modalClose();
    } else if (act == "go") {
        // The text is read before modalClose, while modalDoc still refers to the dialog with the
        // input.
        std::string name = characterState->modalDoc ? getValueById(characterState->modalDoc, "m-in") : std::string();
        const std::size_t begin = name.find_first_not_of(' ');
        const std::size_t end = name.find_last_not_of(' ');
        // Trims spaces at both ends only: " Ana " has begin 1 and end 3, giving substr(1, 3). A
        // blank name returns below with the dialog left open.
        name = begin == std::string::npos ? std::string() : name.substr(begin, end - begin + 1);
        if (name.empty()) return;
        modalClose();
        sendRpc("changeNameByCard", json::array({name}));
    }
}

void Game::characterAction(const std::string& act, const std::string& id) {
    CharacterState& c = *characterState;
    // Set before any branch, so the early returns also leave the sheet marked for a rebuild.
    c.charDirty = true;
    if (act == "close") {
        c.charOpen = false;
        return;
    }
    if (act == "mode") {
        charTabSelect(idInt(id));
        return;
    }
    if (charTabAction(act, id)) return;
    if (act == "line") {
        const float v = statByNames(*this, {"battleFrontLine"}, 0.0f);
        // The value 1 stands for the front line, as renderCharacterSheet reads it, so wasBack is
        // true when the character stood in front. A click then stores 0 and reports "Tras".
        const bool wasBack = clampToInt<int>(v) == 1;
        const int next = wasBack ? 0 : 1;
        ensurePropsObject(*this);
        playerProps["battleFrontLine"] = next;
        if (net) net->rpc("setBattlePosition", json::array({nullptr, next}));
        showToast(wasBack ? "Posicao de batalha: Tras." : "Posicao de batalha: Frente.");
    } else if (act == "winghide") {
        const bool hidden = isWingHidden(playerProps, playerData);
        ensurePropsObject(*this);
        // The new state is stored locally before the call goes out, so the next rebuild need not
        // wait for the service.
        playerProps["wingHide"] = !hidden;
        if (net) net->rpc("setWingHide", json::array({nullptr, !hidden}));
    } else if (act == "dresshide") {
        const bool hidden = isDressHidden(playerProps, playerData);
        ensurePropsObject(*this);
        // Kept locally as 0 or 1, while the call carries a boolean.
        playerProps["dressHide"] = hidden ? 0 : 1;
        if (net) net->rpc("setDressHide", json::array({nullptr, !hidden}));
    } else if (act == "opensys") {
        c.charOpen = false;
        openSysPanel(id);
    } else if (act == "slot" || act == "remove") {
        if (act == "slot") {
            const std::int64_t s = idNumber(id);
            // Empty slots have id 0 and never count as a double click. A single click only selects
            // the item and returns; the second one falls through to takeOffSelected.
            const bool doubleClick = s >= 1 && s == c.lastSlotClickId && gameTime - c.lastSlotClickAt < kDoubleClick;
            c.lastSlotClickId = s;
            c.lastSlotClickAt = gameTime;
            c.detailOpen = false;
            c.hoverSelected = false;
            c.selectedItemId = s;
            if (!doubleClick) return;
        }
        takeOffSelected(*this);
    } else if (act == "step") {
        c.pointStep = idInt(id) > 9 ? 10 : 1;
    } else if (act == "plus" || act == "minus") {
        changePoints(*this, act, id);
    } else if (act == "save") {
        savePoints(*this);
    } else if (act == "detail") {
        c.detailOpen = !c.detailOpen;
        // The detail panel and the item tooltip exclude each other: opening a slot closes the
        // panel, and toggling the panel drops the selection.
        c.selectedItemId = 0;
        if (c.detailOpen && net) net->rpc("getCharDetailData", json::array({nullptr, player.id}));
    }
}

}  // namespace qz
