// The boxes of the link popup: the link menu, the player menu, link
// tooltips and pet cards; the popup's actions; links put into the chat
// input, on request or by Shift + click on a linked element.
#include <SDL.h>

#include <algorithm>
#include <string>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/WorldBattleCalls.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "hud/chat/LinkTokens.h"
#include "hud/chat/Links.h"
#include "hud/chat/Chat.h"
#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "panels/records/Achievements.h"
#include "net/NetThread.h"
#include "panels/PanelText.h"
#include "panels/pets/PetsState.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// One row of the player menu. The key ends up in the button's data-act after "n-", which
// linkPopupAction takes apart again; the label goes into the RML unescaped, so it must not hold
// markup characters.
struct PlayerMenuEntry {
    const char* key;
    const char* label;
};

// Array order is the order on screen, and openPlayerMenu derives the menu height from the number
// of rows. "copy" and "invite" have their own branches in linkPopupAction; every other key is
// handed to actorMenuAction as "am-" plus the key.
constexpr PlayerMenuEntry kPlayerMenu[] = {
    {"whisper", "Sussurrar"},
    {"chat", "Bate-papo privado"},
    {"info", "Informações"},
    {"trade", "Negociar"},
    {"invite", "Convidar para formar um grupo"},
    {"join", "Solicite o time"},
    {"friend", "Adicionar como amigo"},
    {"block", "Adicionar à Lista Negra"},
    {"copy", "Copiar Nome"},
};

// Pixels per dp. The floor of 0.5 keeps the divisions by it finite, and without a ui the scale is
// 1.
float dpScale(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }
float windowWidthDp(const Game& game) {
    return static_cast<float>(game.renderer ? game.renderer->windowWidth : 0) / dpScale(game);
}
float windowHeightDp(const Game& game) {
    return static_cast<float>(game.renderer ? game.renderer->windowHeight : 0) / dpScale(game);
}

std::string dp(float value) { return fmtFloat2(value) + "dp"; }

// The colour of the link menu's title.
const char* titleColour(const LinkToken& token) {
    if (token.kind == "player") return "#7fd8ff";
    if (token.kind == "replay") return "#ffd23c";
    // A skill token carries its level in quality (see tooltipMarkup), so it has to be caught
    // before the qualityColor fallback.
    if (token.kind == "skill") return "#8fd8ff";
    if (token.kind == "pet" && token.quality == 0) return "#f4f7ff";
    return qualityColor(token.quality);
}

// Shows one box of the popup (null for none), switches the other boxes off
// and the veil on.
void showBox(Rml::ElementDocument* doc, const char* shown) {
    // The null test must come first, because a std::string cannot be compared with a null pointer.
    // The std::string wrapper makes this a comparison of text rather than of addresses.
    for (const char* box : {"lmenu", "ltip", "lpet"})
        if (!shown || std::string(box) != shown) setPropertyById(doc, box, "display", "none");
    if (shown) setPropertyById(doc, shown, "display", "block");
    setPropertyById(doc, "veil", "display", "block");
}

// Needs a popup document, which the openers have checked. They fill and place their box first and
// call this last.
void showPopup(Game& game) {
    Rml::ElementDocument* doc = game.hud->links.linkPopupDoc;
    game.ui->showDocument(doc);
    doc->PullToFront();  // above every other document
}

// Hides the document only: the boxes keep their display property and LinkState keeps the menu's
// token, player id and name. linkPopupAction relies on this, as it hides first and reads those
// fields afterwards.
void hidePopup(Game& game) {
    if (game.hud->links.linkPopupDoc) game.ui->hideDocument(game.hud->links.linkPopupDoc);
}

std::string tooltipMarkup(Game& game, const LinkToken& token) {
    const std::string label = escapeRml(token.label);
    if (token.kind == "ach") {
        // An empty tip leads to a plain title card, with the achievements panel preloaded. A later
        // opening of the link asks for the full tip again.
        std::string tip = achievementTipMarkup(token.id);
        if (!tip.empty()) return tip;
        game.preloadSysPanel("achievements");
        return "<div class=\"th\" style=\"color: " + std::string(qualityColor(token.quality)) + ";\">" + label +
               "<div class=\"ln\" style=\"font-size: 10dp; color: #a0b9e6;\">Conquista</div></div>";
    }
    if (token.kind == "item") {
        // A bag item found under this id supplies its whole record; otherwise the tooltip is built
        // from the four values the token carries.
        if (const json* own = game.findBagItem(token.id)) return game.itemTooltipRml(*own);
        const json item{{"name", token.label}, {"color", token.quality}, {"iconCode", token.icon},
                        {"templateId", token.id}};
        return game.itemTooltipRml(item);
    }
    const std::string image = token.icon.empty() ? "" : "<img src=\"" + escapeRml(iconPath(token.icon)) + "\"/>";
    // For the kinds that get this far quality is a level: 3 gives "Nível 3", and 0 gives no line
    // at all.
    const std::string level =
        token.quality >= 1 ? "<div class=\"ln\">Nível " + std::to_string(token.quality) + "</div>" : "";
    return "<div class=\"th\" style=\"color: #8fd8ff;\"><div class=\"ti\">" + image + "</div>" + label +
           "<div class=\"ln\" style=\"font-size: 10dp; color: #a0b9e6;\">Magia</div></div>" + level;
}

void openPetCard(Game& game, const LinkToken& token, float x, float y) {
    LinkState& links = game.hud->links;
    json record;
    const json& pets = game.petsState->pets;
    if (pets.is_array()) {
        for (const json& pet : pets)
            if (jsonInt64(pet, "id", 0, kJsonLoose) == token.id) record = pet;  // the last match
    }
    // No pet of the player's own matched, so a minimal record from the token fills the card.
    // Quality 6 becomes colour code 0; other values pass unchanged.
    if (record.is_null())
        record = json{{"id", token.id}, {"petName", token.label}, {"iconCode", token.icon},
                      {"colorCode", token.quality == 6 ? 0 : token.quality}};
    links.pendingLinkedPetId = token.id;
    if (game.net) game.net->rpc("getLinkedPet", json::array({nullptr, token.id}));
    // Switches all boxes off, so that a link menu left open by "Ver" does not stay beside the
    // card. This must run before openLinkPreview, since it hides "lpet" as well.
    showBox(links.linkPopupDoc, nullptr);
    game.openLinkPreview(record);
    // linkPreviewTall is read after openLinkPreview has run; keep that order, or the height may
    // belong to the previous card.
    placeLinkBox(game, "lpet", x, y, 308.0f, links.linkPreviewTall ? 426.0f : 388.0f);
    showPopup(game);
}

}  // namespace

// x and y are in pixels, width and height in dp. With a scale of 2, a 1600 x 1200 window and a 252
// x 230 box, a click at (600, 500) gives left 310 and top 250 - 230 - 10 = 10, just above the
// pointer.
void placeLinkBox(Game& game, const char* elementId, float x, float y, float width, float height) {
    const float e = dpScale(game);
    const float w = windowWidthDp(game), h = windowHeightDp(game);
    float left = x / e + 10.0f;
    const float maxLeft = w - width - 4.0f;
    left = left > maxLeft ? maxLeft : (left < 4.0f ? 4.0f : left);
    float top = y / e - height - 10.0f;
    // No room above, so the box flips below the pointer. In the same example y = 400 gives 200 -
    // 240 = -40, and the top becomes 214.
    if (top < 4.0f) top = y / e + 14.0f;
    const float maxTop = h - height - 4.0f;
    top = top > maxTop ? maxTop : (top < 4.0f ? 4.0f : top);
    setPropertyById(game.hud->links.linkPopupDoc, elementId, "left", dp(left));
    setPropertyById(game.hud->links.linkPopupDoc, elementId, "top", dp(top));
}

void openLinkMenu(Game& game, const std::string& token, float x, float y) {
    LinkState& links = game.hud->links;
    LinkToken parsed;
    if (!links.linkPopupDoc || !parseLinkToken(token, parsed)) return;
    // The buttons carry only an action name; "l-link" and "l-view" read the token from here. A
    // token that does not parse returns earlier and leaves the former one in place.
    links.linkMenuToken = token;
    Rml::ElementDocument* doc = links.linkPopupDoc;
    setRmlById(doc, "lmenu",
               "<div class=\"mt\" style=\"color: " + std::string(titleColour(parsed)) + ";\">" +
                   escapeRml(parsed.label) +
                   "</div><button class=\"mb hit\" data-act=\"l-link\" style=\"top: 26dp;\">Linkar</button>"
                   "<button class=\"mb hit\" data-act=\"l-view\" style=\"top: 55dp;\">Ver</button>");
    showBox(doc, "lmenu");
    // The size is set on each opening because openPlayerMenu uses the same element and leaves its
    // own width and height on it.
    setPropertyById(doc, "lmenu", "height", "87dp");
    setPropertyById(doc, "lmenu", "width", "150dp");
    placeLinkBox(game, "lmenu", x, y, 150.0f, 87.0f);
    showPopup(game);
}

void openPlayerMenu(Game& game, std::int64_t playerId, const std::string& name, float x, float y) {
    LinkState& links = game.hud->links;
    Rml::ElementDocument* doc = links.linkPopupDoc;
    if (!doc || playerId <= 0) return;
    links.linkMenuPlayerId = playerId;
    // The fallback name is stored too, so it is also what "n-copy" puts on the clipboard.
    links.linkMenuPlayerName = name.empty() ? "Jogador " + std::to_string(playerId) : name;
    std::string rml;
    float top = 0.0f;
    int k = 0;
    for (const PlayerMenuEntry& entry : kPlayerMenu) {
        // Rows are 22dp high at a pitch of 24dp: the first starts at 6, the ninth at 6 + 24 * 8 =
        // 198. The height below is then 198 + 22 + 6 = 226dp.
        top = 6.0f + 24.0f * static_cast<float>(k++);
        rml += std::string("<button class=\"mb hit\" data-act=\"n-") + entry.key + "\" style=\"top: " + dp(top) +
               "; width: " + dp(184.0f) + "; height: " + dp(22.0f) + "; line-height: " + dp(21.0f) +
               "; font-size: 11dp;\">" + entry.label + "</button>";
    }
    const float height = top + 22.0f + 6.0f;
    setRmlById(doc, "lmenu", rml);
    showBox(doc, "lmenu");
    setPropertyById(doc, "lmenu", "width", dp(196.0f));
    setPropertyById(doc, "lmenu", "height", dp(height));
    const float e = dpScale(game);
    const float w = windowWidthDp(game), h = windowHeightDp(game);
    const auto clampTo = [](float v, float lo, float hi) { return v > hi ? hi : (v < lo ? lo : v); };
    // Unlike placeLinkBox, this menu opens to the right with its top at the pointer. The upper
    // bounds are never below 4, so a menu larger than the window starts at the margin and
    // overflows to the right or below.
    const float left = clampTo(x / e + 25.0f, 4.0f, std::max(w - 196.0f - 4.0f, 4.0f));
    const float topAt = clampTo(y / e, 4.0f, std::max(h - height - 4.0f, 4.0f));
    setPropertyById(doc, "lmenu", "left", dp(left));
    setPropertyById(doc, "lmenu", "top", dp(topAt));
    showPopup(game);
}

// Chooses the view by kind: replays start playing, players get their menu, pets a card, and the
// rest a tooltip. A token that does not parse changes nothing.
void openLink(Game& game, const std::string& token, float x, float y) {
    LinkState& links = game.hud->links;
    LinkToken parsed;
    if (!links.linkPopupDoc || !parseLinkToken(token, parsed)) return;
    if (parsed.kind == "replay") {
        hidePopup(game);
        game.watchReplay(parsed.id);
        return;
    }
    if (parsed.kind == "player") {
        hidePopup(game);
        // A link to the player's own character just closes the popup.
        if (parsed.id != game.player.id) openPlayerMenu(game, parsed.id, parsed.label, x, y);
        return;
    }
    if (parsed.kind == "pet") return openPetCard(game, parsed, x, y);
    Rml::ElementDocument* doc = links.linkPopupDoc;
    setRmlById(doc, "ltip-in", tooltipMarkup(game, parsed));
    showBox(doc, "ltip");
    // 252 x 230dp is the size assumed for placement; the content is not measured.
    placeLinkBox(game, "ltip", x, y, 252.0f, 230.0f);
    showPopup(game);
}

void linkPopupAction(Game& game, const std::string& act, const std::string&) {
    LinkState& links = game.hud->links;
    if (act.size() > 1 && act.compare(0, 2, "n-") == 0) {
        hidePopup(game);
        // Handled before the check for oneself, so copying one's own name works; "n-info" is
        // exempted from that check below.
        if (act == "n-copy") {
            SDL_SetClipboardText(links.linkMenuPlayerName.c_str());
            game.showToast("Nome copiado: " + links.linkMenuPlayerName);
            return;
        }
        if (links.linkMenuPlayerId == game.player.id && act != "n-info") {
            game.showToast("Não dá para fazer isso com você mesmo.");
            return;
        }
        if (act == "n-invite") {
            game.inviteToGroup(links.linkMenuPlayerId);
            return;
        }
        // The actor menu's target must be set before the call. The substr drops "n-", so "n-trade"
        // becomes "am-trade".
        game.battle->combatWindows.actorMenuTargetId = links.linkMenuPlayerId;
        game.battle->combatWindows.actorMenuName = links.linkMenuPlayerName;
        game.actorMenuAction("am-" + act.substr(2));
        return;
    }
    if (act == "l-link") {
        hidePopup(game);
        insertChatLink(game, links.linkMenuToken);
    } else if (act == "l-view") {
        // The action brings no position, so the pointer is asked from SDL. Its window coordinates
        // are multiplied by the display scale because openLink expects pixels: 300 at scale 2
        // becomes 600.
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        float density = SDL_GetMouseFocus() && game.ui ? game.ui->displayScale() : 1.0f;
        // Written as a negation so that NaN is replaced as well as zero and negative values.
        if (!(density > 0.0f)) density = 1.0f;
        openLink(game, links.linkMenuToken, static_cast<float>(mx) * density, static_cast<float>(my) * density);
    } else if (act == "l-close") {
        hidePopup(game);
        // Closing also drops the pet and monster cards still marked as pending.
        links.pendingLinkedPetId = 0;
        links.pendingMonsterCardId = 0;
        setPropertyById(links.linkPopupDoc, "lpet", "display", "none");
    }
}

// The input shows a readable placeholder such as «Espada», while pendingChatLinks keeps the token
// that belongs to it. Placeholders must therefore stay unique per token.
void insertChatLink(Game& game, const std::string& token) {
    LinkToken parsed;
    if (!game.hudDoc || !parseLinkToken(token, parsed)) return;
    auto& pairs = game.hud->chat.pendingChatLinks;
    const auto heldByOther = [&](const std::string& placeholder) {
        return std::any_of(pairs.begin(), pairs.end(),
                           [&](const auto& p) { return p.first == placeholder && p.second != token; });
    };
    std::string placeholder = "«" + parsed.label + "»";
    // Another token with the same label gets a number: «Espada», then «Espada 2», then «Espada 3».
    // The same token finds its own placeholder again and reuses it.
    for (int n = 2; heldByOther(placeholder); ++n) placeholder = "«" + parsed.label + " " + std::to_string(n) + "»";
    const bool held = std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == placeholder; });
    if (!held) pairs.emplace_back(placeholder, token);
    std::string text = getValueById(game.hudDoc, "cinput");
    if (!text.empty() && text.back() != ' ') text += ' ';
    text += placeholder + " ";
    setValueById(game.hudDoc, "cinput", text);
    if (Rml::Element* input = game.hudDoc->GetElementById("cinput")) {
        input->Focus();
        if (auto* field = dynamic_cast<Rml::ElementFormControlInput*>(input)) {
            const int end = static_cast<int>(text.size());
            // Equal start and end select nothing and only put the caret after the inserted link,
            // ready for typing.
            field->SetSelectionRange(end, end);
        }
    }
    game.showToast("Link de " + parsed.label + " no chat: complete a frase e envie.");
}

// Returns true when a link was inserted, so the click is used up. It does not test the Shift key
// itself, and does nothing while the popup is visible.
bool Game::shiftClickLink(float x, float y) {
    LinkState& links = hud->links;
    if (!ui || !ui->context() || !links.linkPopupDoc || !hudDoc || screenState != kScreenMap || mobile ||
        ui->isDocumentVisible(links.linkPopupDoc))
        return false;
    bool inChat = false;
    Rml::Element* link = chatLinkAt(*this, x, y, &inChat);
    if (inChat) {
        const std::string token = link ? link->GetAttribute("data-link", std::string()) : std::string();
        // Inside the chat only chatLinkAt decides; a spot without a link ends here instead of
        // trying the hovered element.
        if (token.empty()) return false;
        insertChatLink(*this, token);
        return true;
    }
    // Moves the context's pointer first, so that hoverElement answers for this click. The clamp
    // keeps the conversion to int in range, as an overflowing one is undefined.
    ui->context()->ProcessMouseMove(static_cast<int>(std::clamp(x, -1e6f, 1e6f)),
                                    static_cast<int>(std::clamp(y, -1e6f, 1e6f)));
    const std::string token = dataLinkUpFrom(ui->hoverElement());
    if (token.empty()) return false;
    insertChatLink(*this, token);
    return true;
}

}  // namespace qz
