// The HUD document's generated buttons and the one handler every HUD click,
// chat link tap and scripted driver goes through: windows, panels, the side
// and favourites bars, the hotbar, the chat box, world changes, PK, flying,
// recovery and the gauge tips.
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/EventScaling.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "game/StartState.h"
#include "hud/Hud.h"
#include "hud/HudRefresh.h"
#include "hud/HudState.h"
#include "hud/QuestGuide.h"
#include "hud/chat/Chat.h"
#include "hud/chat/Links.h"
#include "hud/chat/ChatState.h"
#include "hud/settings/Settings.h"
#include "inventory/InventoryState.h"
#include "inventory/InventoryViews.h"
#include "market/MarketState.h"
#include "net/NetThread.h"
#include "panels/SystemsState.h"
#include "panels/SystemsWindow.h"
#include "panels/pets/PetsState.h"
#include "social/SocialState.h"
#include "panels/vip/VipState.h"
#include "social/SocialState.h"
#include "util/Json.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/ActorLabels.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Hotbar slot columns, from the left: the slot's right edge lies 906 dp
// minus this from the window's right.
constexpr int kSlotColumnX[10] = {574, 600, 625, 651, 677, 703, 729, 755, 781, 807};

// The label is both the caption and the act that reaches hudActionHandler, so changing a caption
// also means changing the same string in kBattleGatedActs, kPanelActs, chatAct and otherAct,
// wherever it appears there.
struct NavButton {
    const char* label;  // also the act
    const char* icon;
    int right;  // dp
};
// Of these labels, "Bolsa" alone is absent from kBattleGatedActs, so the bag can still be opened
// while a battle is running. "Magia" is claimed by chatAct outside battle, the others by otherAct.
constexpr NavButton kNavButtons[8] = {
    {"Perso", "character", 318}, {"Bolsa", "bag", 277},   {"Mascote", "pet", 235}, {"Equip", "equipment", 194},
    {"Magia", "skills", 152},    {"Social", "social", 111}, {"Quests", "quests", 69}, {"Clã", "clan", 28},
};

// Acts of the side bar that fold it when they are pressed.
constexpr const char* kSideFoldActs[] = {"Sistema", "Fantasia", "Forjar", "Desligar", "Refinar",
                                         "Passe",   "Produção", "A.Mascote", "Combate", "Voar"};
// Acts refused while a battle keeps the player busy.
constexpr const char* kBattleGatedActs[] = {"Ferramentas", "Config", "Mercado", "Mascote", "Perso",  "Equip",
                                            "Magia",       "Social", "Quests",  "Cla",     "Clã",    "Sistema",
                                            "Forjar",      "Refinar", "Produção", "Fantasia", "Passe", "A.Mascote",
                                            "Mapa",        "Ranking", "Ajuda",   "Avisos"};

// Acts that open a system panel by key; a key the registry lacks lets the
// act fall through to the "not yet" toast.
struct PanelAct {
    const char* act;
    const char* key;
};
// Searched last in otherAct, so an act that has its own branch there would not reach this table.
// "Clã" and "Cla" lead to the same panel, so both spellings of the act work.
constexpr PanelAct kPanelActs[] = {
    {"Quests", "quests"}, {"VIP", "vip"},          {"Elfo", "elfo"},       {"Fantasia", "fantasy"},
    {"Passe", "battle-pass"}, {"Forjar", "forge"}, {"Refinar", "refine"},  {"Ajuda", "help"},
    {"Avisos", "notice"}, {"A.Mascote", "pet-arena"}, {"Ranking", "rank"}, {"Social", "social"},
    {"Clã", "clan"},      {"Cla", "clan"},
};

// Measured on game.gameTime. With a drag that ended at 10.0, a click at 10.2 is ignored and one at
// 10.4 opens the panel.
constexpr double kButtonDragGrace = 0.35;   // s after a button drag during which its click is ignored
constexpr double kWorldChangeGap = 5.0;      // s between accepted world changes
constexpr double kHotbarDragGrace = 0.3;     // s after a hotbar drag during which a slot click is ignored

// Taking the array by reference lets N be deduced, so a list can grow without a separate count.
// The act is a std::string, so the search compares text and not pointers.
template <std::size_t N>
bool actIn(const std::string& act, const char* const (&list)[N]) {
    return std::find(std::begin(list), std::end(list), act) != std::end(list);
}

// The integer value of an id: leading decimal digits, saturated; 0 for no number.
std::int64_t hudActId(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    // Parsing stops at the first character that is not part of the number: "12abc" gives 12 and
    // "-3" gives -3. Too many digits give the nearest 64-bit limit.
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // When nothing was converted, end still points at the start. Callers therefore can't tell an
    // empty id from "0": for a link or a hotbar slot both mean the first one.
    if (end == text.c_str()) return 0;
    return static_cast<std::int64_t>(v);
}

int hudActInt(const std::string& text) {
    // Clamped while still 64 bits wide, because a plain cast would change the value: "5000000000"
    // becomes 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(hudActId(text), INT32_MIN, INT32_MAX));
}

// The reference must be to the live flag in the layout state. It is flipped first, so that both
// the redraw and saveSettings work with the new value.
void toggleAndSave(Game& game, bool& flag) {
    flag = !flag;
    game.hud->hudDirty = true;
    game.saveSettings();
}

// The pointer in window pixels (SDL's mouse position times the pixel density).
void windowPointerPixels(Game& game, float& x, float& y) {
    // SDL gives the position in window units, which can be larger than a pixel: at density 2,
    // (100, 50) becomes (200, 100). A density that is zero, negative or NaN counts as 1.
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    float density = game.ui ? pixelDensity(game.ui->window()) : 1.0f;
    if (!(density > 0.0f)) density = 1.0f;
    x = static_cast<float>(mx) * density;
    y = static_cast<float>(my) * density;
}

// The id is an index into a table of link strings, and the start of the string chooses the target:
// "@42|Name" opens the menu of player 42, "[replay:7]" plays replay 7, and anything else goes to
// openLink at the pointer's position.
void linkClick(Game& game, const std::string& act, const std::string& id) {
    const ChatState& chat = game.hud->chat;
    if (!chat.chatLinkRunning || chat.chatPress.active) return;
    // The pinned broadcast numbers its links apart from the log's.
    const std::vector<std::string>& table = act == "plink" ? game.socialState->pinLinks : chat.chatLinkActions;
    // The bounds are checked on the signed 64-bit value before the cast, since a negative index
    // turned into size_t would become a huge one.
    const std::int64_t index = hudActId(id);
    if (index < 0 || index >= static_cast<std::int64_t>(table.size())) return;
    const std::string& entry = table[static_cast<std::size_t>(index)];
    float x = 0.0f, y = 0.0f;
    windowPointerPixels(game, x, y);
    if (!entry.empty() && entry[0] == '@') {
        // For "@42|Name" the bar is at 3, so two characters from position 1 give "42" and the rest
        // gives the label. Without a bar the whole remainder is the id and the label starts empty.
        const std::size_t bar = entry.find('|');
        const std::int64_t playerId = hudActId(entry.substr(1, bar == std::string::npos ? std::string::npos : bar - 1));
        std::string label = bar == std::string::npos ? std::string() : entry.substr(bar + 1);
        // The name of an actor the game knows now wins over the one written into the link.
        if (const Actor* actor = game.actorById(playerId); actor && !actor->name.empty()) label = actor->name;
        if (playerId > 0) openPlayerMenu(game, playerId, label, x, y);
        return;
    }
    // The prefix is 8 characters long. The closing bracket needs no trimming, because hudActId
    // stops at the first character after the digits.
    if (entry.size() > 7 && entry.compare(0, 8, "[replay:") == 0) {
        game.watchReplay(hudActId(entry.substr(8)));
        return;
    }
    openLink(game, entry, x, y);
}

// Step 2: the acts allowed in battle. True when the act was claimed.
bool chatAct(Game& game, const std::string& act, const std::string& id) {
    // The box's size and its lock wait for the battle like the other acts.
    const bool later = act == "chat-expand" || act == "chat-collapse" || act == "chat-lock";
    // The three box acts skip this call and reach chatAction from otherAct, which also marks the
    // HUD dirty.
    if (!later && chatAction(game, act, id)) {
        return true;
    } else if (act == "clink" || act == "plink") {
        // The act counts as claimed even when linkClick ignores it, so a stale index does not end
        // in the "not yet" toast.
        linkClick(game, act, id);
    } else if (act == "Magia" && !game.battleBusy()) {
        game.openSkills();
    } else {
        // "Magia" pressed during a battle also ends here; step 3 then finds it in kBattleGatedActs
        // and refuses it with a toast.
        return false;
    }
    return true;
}

void worldChange(Game& game, const std::string& id) {
    const std::int64_t line = hudActId(id);
    // An id without a number reads as 0 and is dropped silently, as is a choice of the line the
    // player is already on.
    if (line < 1 || line == game.start->currentLine) return;
    if (game.battle->battleOpen) {
        game.showToast("Termine a batalha para trocar de mundo.");
        return;
    }
    // The gap runs from the last accepted change, and a refused try does not restart it: after a
    // change at 100 s, a tap at 103 s is refused and one at 105 s goes through.
    if (game.gameTime - game.hud->lastWorldChange < kWorldChangeGap) {
        game.showToast("Aguarde um instante para trocar de mundo de novo.");
        return;
    }
    const int target = static_cast<int>(std::min<std::int64_t>(line, INT32_MAX));
    // Stamped when the request is made, not when the change completes, so repeated taps are held
    // back while an answer is pending.
    game.hud->lastWorldChange = game.gameTime;
    game.hud->worldListOpen = false;
    game.hud->hudDirty = true;
    game.showToast("Trocando para o " + worldLabel(target) + "...");
    if (game.net) game.net->changeLine(target);
}

// The first bag item of a template, by "templateId" (or "tid" without it).
std::int64_t bagInstanceOfTemplate(const Game& game, std::int64_t templateId) {
    // The result has two special values: -1 means no matching item, 0 an item without an
    // "instanceId". useHotbarSlot treats just the negative one as used up.
    const json* items = jsonFind(game.inventory, "items");
    if (!items || !items->is_array()) return -1;
    for (const json& item : *items) {
        if (!item.is_object()) continue;
        const json* tid = jsonFind(item, "templateId");
        // The fallback applies when "templateId" is missing, not when it holds another template.
        if (!tid) tid = jsonFind(item, "tid");
        if (tid && jsonAsId(*tid) == templateId) {
            const json* inst = jsonFind(item, "instanceId");
            return inst ? jsonAsId(*inst) : 0;
        }
    }
    return -1;
}

void useHotbarSlot(Game& game, const std::string& id) {
    // The release that ends a drag on the bar can arrive as a click too; without this wait, moving
    // a shortcut would also use it.
    if (game.gameTime - game.battle->combatWindows.hotbarDropTime < kHotbarDragGrace) return;
    // Matches the 30 slots buildHud writes, numbered 0 to 29, and keeps the array index in that
    // range: "45" gives 29.
    const int index = static_cast<int>(std::clamp<std::int64_t>(hudActId(id), 0, 29));
    // The battle gets the first chance at the slot. If it returns false, the press is handled as
    // it would be outside battle.
    if (game.battle->battleOpen && game.battleUseShortcut(index)) return;
    const HotbarEntry& slot = game.battle->hotbar[static_cast<std::size_t>(index)];
    if (slot.id == 0) {
        game.showToast("Atalho vazio.");
    } else if (slot.kind == "item") {
        // The slot remembers a template, while bagUse takes one particular item, so the instance
        // is looked up at each press.
        const std::int64_t instance = bagInstanceOfTemplate(game, slot.id);
        if (instance < 0) game.showToast("Esse item acabou na mochila.");
        else game.bagUse(instance, false);
    } else if (slot.kind == "petskill") {
        game.showToast("Skill de mascote so pode ser usada em combate.");
    } else {
        game.openSkills();
        game.showToast("Magia pronta na barra. Entre em combate e escolha um alvo para usar.");
    }
}

// Shared by "Perso", "Equip" and the gauges, so pressing one of them with the window already open
// does not open it again.
void openCharacterOnce(Game& game) {
    if (!game.characterState->charOpen) game.openCharacter();
}

// Step 4. True when the act was claimed; false lets it reach the final toast.
bool otherAct(Game& game, const std::string& act, const std::string& id) {
    HudState& hud = *game.hud;
    HudLayoutState& flags = game.world->layout;
    if (act == "Combate") {
        game.openCombat();
    } else if (act == "Ferramentas" || act == "Config") {
        hud.settings.open = true;
        hud.settings.editorViewDirty = true;
    } else if (act == "PK") {
        // Asks for the opposite of the present PK state; pkOpen itself is not changed here.
        if (game.net) game.net->rpc("setPkMode", json::array({nullptr, !game.battle->pkOpen}));
    } else if (act == "Sistema") {
        game.openSystems();
    } else if (act == "Bolsa") {
        if (!game.inventoryState->bagOpen) game.openBag();
    } else if (act == "tempbag") {
        // A click inside the grace time does nothing but is still claimed, which keeps the "not
        // yet" toast away after a drag.
        if (game.gameTime - hud.tempBagDragEnd >= kButtonDragGrace) game.openSysPanel("tempbag");
    } else if (act == "hmtact") {
        game.openSysPanel("training-formation");
    } else if (act == "tcard") {
        game.vipState->timeCardHintUntil = 0.0;
        game.openSysPanel("time-cards");
    } else if (act == "mail") {
        if (game.gameTime - hud.mailDragEndTime >= kButtonDragGrace) {
            game.socialState->mailGlowUntil = 0.0;
            game.openSysPanel("mail");
        }
    } else if (act == "Mercado") {
        if (!game.marketState->marketOpen) game.openMarket();
    } else if (act == "Mascote") {
        if (!game.petsState->petShown) game.openPet();
    } else if (act == "Perso" || act == "Equip") {
        openCharacterOnce(game);
    } else if (act == "loc") {
        hud.worldListOpen = !hud.worldListOpen;
        hud.menus.worldListDirty = true;
        hud.hudDirty = true;
        // The list of lines is requested when the window opens, not when the same button closes
        // it.
        if (hud.worldListOpen && game.net) game.net->listLines();
    } else if (act == "wclose") {
        hud.worldListOpen = false;
        hud.hudDirty = true;
    } else if (act == "wsel") {
        worldChange(game, id);
    } else if (act == "guide-col") {
        toggleAndSave(game, flags.guideCollapsed);
    } else if (act == "guide-x") {
        // Unlike the collapse button, this one sets the flag and does not toggle it, so a second
        // press can't bring the guide back.
        flags.guideClosed = true;
        hud.hudDirty = true;
        game.saveSettings();
    } else if (act == "favs-toggle") {
        toggleAndSave(game, flags.favBarCollapsed);
    } else if (act == "fav-open") {
        game.systemsState->systemsDragging = false;
        openFeatureByKey(game, "sys", id);
    } else if (act == "side-toggle") {
        toggleAndSave(game, flags.sideCollapsed);
    } else if (act == "hb-lock") {
        toggleAndSave(game, flags.hbLocked);
        // Read after the toggle, so the text names the new state.
        game.showToast(flags.hbLocked ? "Barra de atalhos travada." : "Barra de atalhos destravada.");
    } else if (act == "Lutar") {
        // Read before the switch, so a true value picks the "desligado" text.
        const bool on = game.battle->autoBattle.autoBattleOn;
        game.setAutoBattle(!on, on ? "Auto combate desligado pelo Lutar." : "Auto combate ligado pelo Lutar.");
    } else if (act == "hb-rows") {
        // Any value other than 3 becomes 3, so an unexpected stored count returns to one of the
        // two sizes at the next press.
        flags.hbRows = flags.hbRows == 3 ? 1 : 3;
        hud.hudDirty = true;
        game.saveSettings();
    } else if (act == "slot") {
        useHotbarSlot(game, id);
    } else if (act == "guide-link") {
        guideLinkClick(game, static_cast<std::size_t>(std::max(hudActInt(id), 0)));
    } else if (act == "wbuff") {
        hud.tappedBuffId = id;
        hud.tappedBuffTime = game.gameTime;
        askRemoveWorldBuff(game, id);
    } else if (act == "chat-expand" || act == "chat-collapse" || act == "chat-lock") {
        chatAction(game, act, id);
        hud.hudDirty = true;
    } else if (act == "Voar") {
        closeAllWindows(game, false);
        if (game.net) game.net->rpc(game.player.isFlying ? "stopFlying" : "beginFlying", json::array({nullptr}));
    } else if (act == "LevelUp") {
        game.tryLevelUp();
    } else if (act == "Mapa") {
        openMapPanel(game);
    } else if (act == "rec-hp" || act == "rec-mp" || act == "rec-php" || act == "rec-pmp") {
        // Drops the "rec-" prefix: "rec-php" becomes "php". The tip is set before recoverByItems
        // gets the full act.
        hud.gaugeTipKey = act.substr(4);
        hud.gaugeTipTime = game.gameTime;
        recoverByItems(game, act);
    } else if (act == "gauge") {
        hud.gaugeTipKey = id;
        hud.gaugeTipTime = game.gameTime;
        // On mobile a tap on a gauge shows the tip without opening the character window over it.
        if (!game.mobile) openCharacterOnce(game);
    } else if (act == "bb") {
        // Returns the panel's own result, so an id with no matching panel falls through to the
        // "not yet" toast.
        return game.openSysPanel("bloodbag-" + id);
    } else if (act == "use-item" || act == "use-item-pet") {
        const bool pet = act == "use-item-pet";
        // The choice is recorded before the bag opens, and also when the bag is already open, so
        // switching between character and pet takes effect there too.
        setBagItemChoice(game, pet);
        if (!game.inventoryState->bagOpen) game.openBag();
        game.showToast(pet ? "Escolha um item da mochila para usar no mascote."
                           : "Escolha um item da mochila para usar no personagem.");
    } else {
        for (const PanelAct& p : kPanelActs)
            if (act == p.act) return game.openSysPanel(p.key);
        return false;
    }
    return true;
}

}  // namespace

// The order of the steps matters: chat acts must be tried before the battle check or they could be
// refused by it, and otherAct must come after it, because most of its branches do not test for a
// battle themselves.
void hudActionHandler(Game& game, const std::string& act, const std::string& id) {
    HudState& hud = *game.hud;
    // 1. Side-bar acts fold the bar (in battle only "Combate" does); the act goes on.
    if (!hud.hudEditorOpen && !game.world->layout.sideCollapsed && actIn(act, kSideFoldActs) &&
        (act == "Combate" || !game.battleBusy())) {
        // Set without saveSettings, unlike "side-toggle", which stores the player's own choice at
        // once.
        game.world->layout.sideCollapsed = true;
        hud.hudDirty = true;
    }
    // 2. Chat and link acts, allowed in battle.
    if (chatAct(game, act, id)) return;
    // 3. Windows and panels wait for the battle's end.
    if (game.battleBusy() && actIn(act, kBattleGatedActs)) {
        game.showToast("Termine a batalha para abrir os paineis.");
        return;
    }
    // 4. Everything else; an act nobody claims gets the "not yet" toast.
    if (!otherAct(game, act, id)) game.showToast(act + ": painel entra nas proximas fases.");
}

void buildHud(Game& game) {
    Rml::ElementDocument* doc = game.hudDoc;
    if (!doc) return;
    std::string slots;
    // Room for about 330 bytes per button, so the string need not be reallocated while it grows.
    slots.reserve(30 * 330);
    for (int i = 0; i < 30; ++i) {
        // Row 0 is the bottom one, and the rows above it start hidden. Slot 23 is row 2, column 3:
        // right 906 - 651 = 255 dp, bottom 2 * 32 + 37 = 101 dp, key label 4.
        const int row = i / 10, column = i % 10;
        const std::string n = std::to_string(i);
        slots += "<button class=\"slot hit\" id=\"hs-" + n + "\" data-act=\"slot\" data-id=\"" + n +
                 "\" style=\"right:" + std::to_string(906 - kSlotColumnX[column]) +
                 "dp; bottom:" + std::to_string(row * 32 + 37) + "dp;" + (row == 0 ? "" : " display: none;") +
                 "\"><div class=\"tile\"/><div class=\"rim\"/><img class=\"ico\" id=\"hk-ico-" + n +
                 "\" src=\"img/tile.png\" style=\"display: none;\"/><div class=\"key\">" +
                 std::to_string(column + 1) + "</div><div class=\"lv\" id=\"hk-lv-" + n + "\"></div></button>";
    }
    setRmlById(doc, "slots", slots);
    std::string navs;
    for (const NavButton& b : kNavButtons)
        navs += std::string("<button class=\"nav hit\" data-act=\"") + b.label + "\" style=\"right:" +
                std::to_string(b.right) + "dp;\"><div class=\"ni\" style=\"decorator: image(img/nav-" + b.icon +
                ".png contain center bottom);\"/><div class=\"nl\">" + b.label + "</div></button>";
    setRmlById(doc, "navs", navs);
    bindChatPanel(game);
    // The function keeps a reference to the game, which must outlive it. It has to be set before
    // the next line passes it on.
    game.hudAction = [&game](const std::string& act, const std::string& id) { hudActionHandler(game, act, id); };
    // Runs after the slots and navigation buttons are in the document, so the generated buttons
    // exist when the clicks are bound.
    bindActions(doc, "", game.hudAction);
    routeHudPointer(game);
}

}  // namespace qz
