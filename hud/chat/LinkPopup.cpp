// The link popup document, its per-frame tick (press-and-hold on links,
// the pet image of the preview card, test hooks) and the preview cards the
// service answers for: linked pets and monster cards.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/HarnessDoor.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "hud/chat/LinkMarkup.h"
#include "hud/chat/LinkTokens.h"
#include "hud/chat/Links.h"
#include "hud/chat/Chat.h"
#include "panels/records/Achievements.h"
#include "net/NetThread.h"
#include "panels/PanelText.h"
#include "panels/SystemsWindow.h"
#include "panels/pets/PetsState.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Loads the link popup document, then on each tick animates the previewed pet, runs the test hooks
// and times presses on links. Opening a preview takes two steps: a pending id is stored in the
// hud's link state, and the answer is shown only while its id still matches, so a late answer to
// an earlier request is dropped. Both show methods hand the record to openLinkPreview first and
// position the card afterwards, because the card's height depends on the layout flag read after
// that call.
constexpr double kHoldSeconds = 0.5;
// In dp, so the allowed drift grows with the interface: at a dp ratio of 2 a press may wander 20
// pixels before it stops counting as a hold.
constexpr float kHoldSlopDp = 10.0f;
// Card sizes are in dp and serve only to position the card. A window 1280 dp wide puts the left
// edge at (1280 - 308) / 2 = 486 dp.
constexpr float kCardWidth = 308.0f;
constexpr float kCardTall = 426.0f;
constexpr float kCardShort = 388.0f;

// Callers divide window pixels by this ratio to get dp, so the floor of 0.5 keeps a zero ratio out
// of the divisor.
float popupDpScale(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }

// The pointer in window pixels and whether the left button is down.
bool pointerState(const Game& game, float& x, float& y) {
    int mx = 0, my = 0;
    const Uint32 buttons = SDL_GetMouseState(&mx, &my);
    // SDL gives the mouse in window coordinates, while links and documents work in pixels, hence
    // the factor. It stays 1 when no window has the mouse focus.
    float density = SDL_GetMouseFocus() && game.ui ? game.ui->displayScale() : 1.0f;
    // The negated test also catches NaN, which a plain "<= 0" would let through.
    if (!(density > 0.0f)) density = 1.0f;
    x = static_cast<float>(mx) * density;
    y = static_cast<float>(my) * density;
    return (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
}

// The document pointer is tested first, so the ui is not touched before linkTick has loaded the
// popup.
bool docVisible(const Game& game) {
    return game.hud->links.linkPopupDoc && game.ui->isDocumentVisible(game.hud->links.linkPopupDoc);
}

// All four edges count as inside, so a point on the border of two touching boxes lies in both and
// the caller's area rule has to choose.
bool boxHolds(Rml::Element* e, float x, float y) {
    const Rml::Vector2f at = e->GetAbsoluteOffset();
    return x >= at.x && y >= at.y && x <= at.x + e->GetOffsetWidth() && y <= at.y + e->GetOffsetHeight();
}

// The linked element under a point in the visible documents other than the
// popup: `lastOfEqual` picks, among equal boxes, the last one scanned (the
// press-and-hold rule, weighted by document index); otherwise the first
// document with any hit gives its strictly smallest box.
std::string scanDocumentsForLink(Game& game, float x, float y, bool lastOfEqual) {
    Rml::Context* context = game.ui->context();
    std::string chosen;
    double best = 1e12;
    std::vector<Rml::Element*> found;
    for (int i = 0; i < context->GetNumDocuments(); ++i) {
        Rml::ElementDocument* doc = context->GetDocument(i);
        if (!doc || doc == game.hud->links.linkPopupDoc || !doc->IsVisible()) continue;
        // The vector is shared by all documents to reuse its storage, so it must be emptied for
        // each one.
        found.clear();
        doc->QuerySelectorAll(found, "[data-link]");
        bool hit = false;
        for (Rml::Element* e : found) {
            if (!e->IsVisible(true) || !boxHolds(e, x, y)) continue;
            const std::string token = e->GetAttribute("data-link", std::string());
            const double area = static_cast<double>(e->GetOffsetWidth()) * static_cast<double>(e->GetOffsetHeight());
            if (lastOfEqual) {
                // Each step in document index takes 0.1 percent off the area: a box of 1000 in
                // document 2 weighs 998 and beats an equal box in document 0. The "<=" below then
                // lets the later of two equal weights win.
                const double weight = area * (1.0 - 0.001 * i);
                if (weight <= best) {
                    best = weight;
                    chosen = token;
                }
            } else if (area < best) {
                best = area;
                chosen = token;
                hit = true;
            }
        }
        // In this mode areas are never compared across documents: a larger box in an earlier
        // document beats a smaller one in a later document.
        if (!lastOfEqual && hit) break;
    }
    return chosen;
}

// Opens the chat panel with its log drawn again.
void showChatLog(Game& game) {
    game.hud->chat.chatOpen = true;
    game.hud->chat.chatDirty = true;
}

// The sample item of the link test hook when the bag is empty.
json sampleItem() {
    // Through itemLinkTokenFromJson this becomes "[item:101:3:Espada de Treino#4030200180538]":
    // "color" supplies the quality and the all-digit icon code is kept.
    return json{{"instanceId", 101}, {"templateId", 1001}, {"name", "Espada de Treino"}, {"color", 3},
                {"iconCode", "4030200180538"}};
}

void runChatTestHooks(Game& game) {
    const char* const chatTest = testHooks().chatTest.get();
    const char* const linkTest = testHooks().chatLinktest.get();
    LinkState& links = game.hud->links;
    // With the scripted steps, whose screenshots look at what this opens:
    // a fixed time would run ahead of a slow map load or fall behind a fast one.
    if ((!chatTest && !linkTest) || links.chatTestDone || !scriptedStepsMayBegin(game)) return;
    // Set before any work, so the hooks run once even when the mode is unknown or there is no pet
    // to show.
    links.chatTestDone = true;
    if (chatTest) {
        game.addChatLine(1, "Teste", chatTest, 0, 0);
        showChatLog(game);
    }
    if (!linkTest) return;
    const std::string mode = linkTest;
    const json& items = jsonMember(game.inventory, "items");
    const json item = items.is_array() && !items.empty() ? items[0] : sampleItem();
    const std::string itemToken = itemLinkTokenFromJson(item);
    if (mode == "insert") {
        insertChatLink(game, itemToken);
    } else if (mode == "item") {
        openLink(game, itemToken, 900.0f, 500.0f);
    } else if (mode == "pet") {
        const json& pets = game.petsState->pets;
        if (pets.is_array() && !pets.empty()) openLink(game, petLinkTokenFromJson(pets[0]), 900.0f, 500.0f);
    } else if (mode.rfind("pet:", 0) == 0) {
        // Skips the four characters of "pet:", so "pet:42" asks for pet 42. Text that is not a
        // number gives 0, and formatLinkToken writes that id unchecked.
        const long long id = std::atoll(mode.c_str() + 4);
        openLink(game, formatLinkToken("pet", id, 2, "Mascote de teste", ""), 900.0f, 500.0f);
    } else if (mode == "menu") {
        openLinkMenu(game, itemToken, 900.0f, 500.0f);
    }
    showChatLog(game);
}

void runLinkAtHook(Game& game) {
    const char* const linkAt = testHooks().linkAt.get();
    LinkState& links = game.hud->links;
    if (!linkAt || links.linkAtDone || !(game.gameTime > 16.0)) return;
    float x = 0.0f, y = 0.0f;
    // A value that does not parse returns before the done flag is set, so it is read again on
    // later ticks without opening anything.
    if (std::sscanf(linkAt, "%f,%f", &x, &y) != 2 || !std::isfinite(x) || !std::isfinite(y)) return;
    links.linkAtDone = true;
    // Converting a float outside the int range is undefined in C++, so the coordinates are bounded
    // before the casts below.
    const float cx = std::clamp(x, -1e6f, 1e6f), cy = std::clamp(y, -1e6f, 1e6f);
    Rml::Context* context = game.ui->context();
    context->ProcessMouseMove(static_cast<int>(cx), static_cast<int>(cy));
    context->Update();
    std::string token = dataLinkUpFrom(context->GetHoverElement());
    // The hovered element may have no link on itself or its parents. The scan then goes by boxes
    // alone and finds linked elements lying under others.
    if (token.empty()) token = scanDocumentsForLink(game, cx, cy, false);
    SDL_Log("QZ_LINK_AT: %s", token.c_str());
    if (!token.empty()) openLinkMenu(game, token, cx, cy);
}

void animatePreviewPet(Game& game) {
    LinkState& links = game.hud->links;
    Rml::ElementDocument* doc = links.linkPopupDoc;
    // docVisible also covers a popup that is not loaded yet, so doc is not null below this line.
    if (!docVisible(game) || !links.linkPreview.is_object() || links.linkPreview.empty()) return;
    Rml::Element* card = doc->GetElementById("lpet");
    if (!card || !card->IsVisible()) return;
    float scale = 1.0f;
    const std::string frame = game.npcIdleFrameSprite(links.linkPreview, links.linkPreviewFrame, &scale);
    // Styles and layout are touched only when the image changes; most of the cost of a tick is
    // avoided while the same frame stays up.
    if (frame == links.linkPreviewFrame) return;
    links.linkPreviewFrame = frame;
    setPropertyById(doc, "ptip-body", "display", frame.empty() ? "none" : "block");
    if (!frame.empty()) setPropertyById(doc, "ptip-body", "decorator", frame);
    game.layoutPetTip(doc, scale);
}

// Called on each map tick with the current button state. The first tick of a press picks the link,
// later ticks either cancel it for moving or open the menu after the hold time, and a release
// resets the timing.
void pressAndHold(Game& game, float x, float y, bool down) {
    LinkState& links = game.hud->links;
    LinkPress& press = links.linkPress;
    if (down) {
        // True only on the tick the button goes down. A link that slides under an already held
        // pointer is therefore never picked up.
        if (!press.buttonWasDown) {
            press.pressTime = -1.0;
            press.fired = false;
            press.pressLink.clear();
            const bool visible = docVisible(game);
            bool inChat = false;
            if (!visible) {
                if (Rml::Element* link = chatLinkAt(game, x, y, &inChat))
                    press.pressLink = link->GetAttribute("data-link", std::string());
            }
            // A press inside the chat without a link under it ends the search, so links of
            // documents lying behind the chat do not react. With the popup open, no press is timed
            // at all.
            if (!visible && !inChat) {
                press.pressLink = dataLinkUpFrom(game.ui->hoverElement());
                if (press.pressLink.empty()) press.pressLink = scanDocumentsForLink(game, x, y, true);
            }
            if (!press.pressLink.empty()) {
                press.pressTime = game.gameTime;
                press.pressX = x;
                press.pressY = y;
            }
        }
        // A negative time means that nothing is being timed, and the fired flag stops the menu
        // from opening again while the button stays down.
        if (press.pressTime >= 0.0 && !press.fired) {
            const float slop = kHoldSlopDp * popupDpScale(game);
            if (std::hypot(x - press.pressX, y - press.pressY) > slop) {
                // Cancels for the rest of this press: moving back does not restart the timer,
                // since only a new press sets the time.
                press.pressTime = -1.0;
            } else if (game.gameTime - press.pressTime >= kHoldSeconds) {
                press.fired = true;
                // Takes the context's pointer off the pressed link before the menu opens, so the
                // link does not stay hovered beneath it.
                game.ui->context()->ProcessMouseMove(-10000, -10000);
                openLinkMenu(game, press.pressLink, x, y);
            }
        }
    } else {
        press.pressTime = -1.0;
    }
    // Must be updated on every call, after the test above, because the next call detects a new
    // press from it.
    press.buttonWasDown = down;
}

}  // namespace

std::string dataLinkUpFrom(Rml::Element* element) {
    for (Rml::Element* e = element; e; e = e->GetParentNode()) {
        const std::string* link = e->GetAttributePtr("data-link");
        // An empty attribute does not end the walk, so a parent's token still applies. A null
        // start element gives an empty result.
        if (link && !link->empty()) return *link;
    }
    return {};
}

std::string chatLineRml(Game& game, const std::string& text, std::size_t limit) {
    return chatLineRml(text, limit, game.hud->chat.chatLinkActions);
}

void Game::linkTick() {
    LinkState& links = hud->links;
    if (!ui || !ui->context()) return;
    if (!links.linkPopupDoc) {
        links.linkPopupDoc = ui->loadDocument("linkpop.rml");
        if (!links.linkPopupDoc) return;  // tried again at the next tick
        // The callback holds a bare pointer to this Game, which must therefore outlive the
        // document's bindings.
        bindActions(links.linkPopupDoc, "", [this](const std::string& act, const std::string& id) {
            linkPopupAction(*this, act, id);
        });
        ui->hideDocument(links.linkPopupDoc);
    }
    // Placed before the screen check, so a preview opened on another screen is animated too.
    animatePreviewPet(*this);
    if (screenState != kScreenMap) return;
    runChatTestHooks(*this);
    float x = 0.0f, y = 0.0f;
    const bool down = pointerState(*this, x, y);
    runLinkAtHook(*this);
    callHarness(*this, HarnessPoint::ChatLinks);
    pressAndHold(*this, x, y, down);
}

bool closeLinkPopup(Game& game) {
    if (!docVisible(game)) return false;
    linkPopupAction(game, "l-close", "");
    return true;
}

void requestMonsterCard(Game& game, std::int64_t creatureId) {
    if (creatureId <= 0) return;
    // The card can only be shown in a loaded popup, so a first request before any tick runs one to
    // load it.
    if (!game.hud->links.linkPopupDoc) game.linkTick();
    if (!game.hud->links.linkPopupDoc) return;
    // One id is remembered, so the last request wins: after asking for 7 and then 9, the answer
    // for 7 is ignored.
    game.hud->links.pendingMonsterCardId = creatureId;
    if (game.net) game.net->rpc("getMonsterCard", json::array({nullptr, creatureId}));
}

void Game::showMonsterCard(const json& monster) {
    LinkState& links = hud->links;
    Rml::ElementDocument* doc = links.linkPopupDoc;
    if (!doc || links.pendingMonsterCardId <= 0 || !monster.is_object()) return;
    if (jsonInt64(monster, "creatureId", 0, kJsonLoose) != links.pendingMonsterCardId) return;
    links.pendingMonsterCardId = 0;
    // Also gives up an awaited pet, whose answer would otherwise replace the monster in the same
    // card.
    links.pendingLinkedPetId = 0;
    setPropertyById(doc, "ltip", "display", "none");
    setPropertyById(doc, "lmenu", "display", "none");
    setPropertyById(doc, "veil", "display", "block");
    openLinkPreview(monster);
    const float e = popupDpScale(*this);
    // Window pixels become dp here. Without a renderer the size is 0 and both positions below fall
    // back to the 4 dp margin.
    const float w = static_cast<float>(renderer ? renderer->windowWidth : 0) / e;
    const float h = static_cast<float>(renderer ? renderer->windowHeight : 0) / e;
    const float cardH = links.linkPreviewTall ? kCardTall : kCardShort;
    setPropertyById(doc, "lpet", "left", fmtFloat2(std::max((w - kCardWidth) / 2.0f, 4.0f)) + "dp");
    setPropertyById(doc, "lpet", "top", fmtFloat2(std::max((h - cardH) / 2.0f, 4.0f)) + "dp");
    ui->showDocument(doc);
    doc->PullToFront();
}

void Game::showLinkedPet(const json& pet) {
    LinkState& links = hud->links;
    Rml::ElementDocument* doc = links.linkPopupDoc;
    if (!doc || links.pendingLinkedPetId <= 0 || !pet.is_object()) return;
    const json* data = jsonFind(pet, "data");
    // The answer may be the record itself or wrap it in "data". A copy is taken because members
    // are added to it below.
    json record = data && data->is_object() ? *data : pet;
    // A record with neither "id" nor "petId" takes the awaited id and so passes the check.
    const std::int64_t id =
        jsonInt64(record, "id", jsonInt64(record, "petId", links.pendingLinkedPetId, kJsonLoose), kJsonLoose);
    if (id != links.pendingLinkedPetId) return;
    links.pendingLinkedPetId = 0;
    if (data) {
        for (const char* key : {"property", "props", "creatureData", "creature"}) {
            const json* v = jsonFind(pet, key);
            // Members standing beside "data" are moved into the record for the preview, but one
            // the record already holds is kept.
            if (v && record.is_object() && !record.contains(key)) record[key] = *v;
        }
    }
    // Read before openLinkPreview, which may change the flag. The card is moved only when it has
    // just grown from short to tall.
    const bool wasTall = links.linkPreviewTall;
    openLinkPreview(record);
    if (wasTall || !links.linkPreviewTall) return;
    Rml::Element* card = doc->GetElementById("lpet");
    if (!card) return;
    const float e = popupDpScale(*this);
    const float h = static_cast<float>(renderer ? renderer->windowHeight : 0) / e;
    // 430 is the tall height plus the 4 dp margin. In a window 720 dp high, a card at 320 would
    // end at 746, past 716, so it moves up to 290 and ends exactly at 716.
    if (card->GetAbsoluteTop() / e + kCardTall > h - 4.0f)
        setPropertyById(doc, "lpet", "top", fmtFloat2(std::max(h - 430.0f, 4.0f)) + "dp");
}

}  // namespace qz
