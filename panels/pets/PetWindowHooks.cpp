// Automation of the pet window for testers: a script of clicks taken from
// QZ_PET_DO one step at a time, and one pet skill dragged onto a hotbar slot
// through the real pointer path (QZ_PETSK_DRAG), every stage logged. Both
// run inside the window's per-frame view, so only while it is shown.
#include <SDL.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/pets/PetData.h"
#include "panels/pets/PetViews.h"
#include "panels/pets/PetsState.h"
#include "rml/Rml.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

constexpr double kScriptStepSeconds = 1.5;
constexpr double kDragDelaySeconds = 2.0;
constexpr int kHotbarSlots = 30;

Rml::Element* hotbarSlotElement(Game& game, int slot) {
    return game.hudDoc ? game.hudDoc->GetElementById("hs-" + std::to_string(slot)) : nullptr;
}

}  // namespace

void petScriptStep(Game& game) {
    PetsState& s = *game.petsState;
    if (s.petScript.empty()) return;
    // A slow service reply must not let the first step run the moment the
    // list lands: the step keeps a step's delay after the list's arrival, so
    // the window shows the service's choice first.
    if (!s.pets.is_array() || s.pets.empty()) {
        s.petScriptAt = std::max(s.petScriptAt, game.gameTime + kScriptStepSeconds);
        return;
    }
    if (!(game.gameTime > s.petScriptAt)) return;
    const std::string script = std::move(s.petScript);
    s.petScript.clear();
    s.selectedPetId = petListId(s.pets[0]);
    if (script == "state") {
        game.petAction("state", "");
        return;
    }
    if (script.rfind("act:", 0) != 0) return;
    std::string rest = script.substr(4);
    const std::size_t nameEnd = rest.find(':');
    const std::string name = rest.substr(0, nameEnd);
    rest = nameEnd == std::string::npos ? std::string() : rest.substr(nameEnd + 1);
    for (const nlohmann::json& pet : s.pets)
        if (petText(pet, {"name", "petName"}) == name) s.selectedPetId = petListId(pet);
    if (const std::size_t semi = rest.find(';'); semi != std::string::npos) {
        s.petScript = "act:" + name + ":" + rest.substr(semi + 1);
        s.petScriptAt = game.gameTime + kScriptStepSeconds;
        rest.resize(semi);
    }
    const bool forModal = rest.rfind("m:", 0) == 0;
    if (forModal) rest.erase(0, 2);
    const std::size_t colon = rest.find(':');
    const std::string act = rest.substr(0, colon);
    const std::string id = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    if (forModal)
        answerModal(game, act, id);
    else if (!act.empty())
        game.petAction(act, id);
}

void petSkillDragTest(Game& game) {
    const char* spec = testHooks().petskDrag.get();
    PetsState& s = *game.petsState;
    if (!spec || !game.hudDoc) return;
    if (s.petskDragAt == 0.0) {
        // Armed once the list is in and the click script has run, so the
        // drag takes the rows the script chose, however late the list came.
        if (!s.petScript.empty() || !s.pets.is_array() || s.pets.empty()) return;
        s.petskDragAt = game.gameTime + kDragDelaySeconds;
        return;
    }
    if (!(s.petskDragAt > 0.0) || s.petskDragAt > game.gameTime) return;
    s.petskDragAt = -1.0;

    int row = 0, slot = 0;
    SDL_sscanf(spec, "%d,%d", &row, &slot);
    if (slot < 0) {
        slot = -1;
        for (int j = 0; j < kHotbarSlots && slot < 0; ++j) {
            Rml::Element* e = hotbarSlotElement(game, j);
            if (e && e->IsVisible(true) && hotbarEntryId(game, j) == 0) slot = j;
        }
        if (slot < 0) {
            SDL_Log("PETSK sem espaco vazio na barra");
            slot = 0;
        }
    }
    const float d = game.ui ? game.ui->dpRatio() : 1.0f;
    const WindowOffset offset = windowDragOffset(s.petDoc);
    const int W = game.renderer ? game.renderer->windowWidth : 0, H = game.renderer ? game.renderer->windowHeight : 0;

    float tx = 5.0f, ty = 5.0f;
    if (Rml::Element* target = hotbarSlotElement(game, slot)) {
        elementCentre(target, static_cast<float>(W), static_cast<float>(H), tx, ty);
        SDL_Log("PETSK slot %d visivel=%d em %.0f,%.0f", slot, target->IsVisible(true) ? 1 : 0, static_cast<double>(tx),
                static_cast<double>(ty));
    }
    SDL_Log("PETSK modo=%d pag=%d linhas=%lld,%lld,%lld,%lld,%lld travada=%d tela=%dx%d dp=%.2f", s.petMode,
            s.petSkillPage, static_cast<long long>(s.pageSkillIds[0]), static_cast<long long>(s.pageSkillIds[1]),
            static_cast<long long>(s.pageSkillIds[2]), static_cast<long long>(s.pageSkillIds[3]),
            static_cast<long long>(s.pageSkillIds[4]), hotbarIsLocked(game) ? 1 : 0, W, H, static_cast<double>(d));

    // The middle of skill row `row` at 345 dp across, the window taken as
    // unscaled and centred.
    const float px = ((static_cast<float>(W) / d - 526.0f) * 0.5f + offset.x + 345.0f) * d;
    const float py =
        ((static_cast<float>(H) / d - 410.0f) * 0.5f + offset.y + 92.8f + 35.13f * static_cast<float>(row) + 17.0f) * d;
    Rml::Element* under = game.ui && game.ui->context() ? game.ui->context()->GetElementAtPoint({px, py}) : nullptr;
    SDL_Log("PETSK toque em %.0f,%.0f cai em <%s id=%s>", static_cast<double>(px), static_cast<double>(py),
            under ? under->GetTagName().c_str() : "-", under ? under->GetId().c_str() : "-");

    game.handlePointer(0, px, py);
    SDL_Log("PETSK encostou: id=%lld", static_cast<long long>(s.dragSkillId));
    game.handlePointer(1, (tx + px) / 2.0f, (ty + py) / 2.0f);
    SDL_Log("PETSK moveu: arrastando=%d id=%lld", s.dragStarted ? 1 : 0, static_cast<long long>(s.dragSkillId));
    game.handlePointer(1, tx, ty);
    game.handlePointer(2, tx, ty);
    std::string kind;
    const std::int64_t id = hotbarEntryId(game, slot, &kind);
    SDL_Log("PETSK soltou: slot %d = %s %lld", slot, kind.c_str(), static_cast<long long>(id));
}

}  // namespace qz
