// The brave battlefield panel's answers to the player: the clicks of the
// lobby, the room and the result box with their prompts and pauses, the
// drag of the lobby window by its title strip, and the seated characters
// drawn over the room.
#include "panels/guild/Bravos.h"

#include <algorithm>
#include <string>

#include "app/ui/UiHelpers.h"
#include "game/Actor.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelText.h"
#include "panels/records/PlayerInfo.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Turns clicks and pointer moves into service messages, prompts and state changes. Clicks reach
// action with the data-act and data-id of the markup the views wrote; it handles what works in the
// lobby first and drops the room actions when there is no room. Ready, invite and modify are paced
// by comparing the game clock with readyUntil, inviteUntil and modifyUntil. Changes that need a
// redraw set dirty and leave the drawing to render, while drawOver paints the seated figures at
// the seat offsets the room view uses.
constexpr const char* kBravosActionsTitle = "Campo dos Bravos";

// Every taken seat whose character id is the one asked for.
template <class Fn>
void forSeatOf(const json& room, std::int64_t cid, Fn fn) {
    // membersBySlot hands back a copy, which the loop keeps alive until it ends. The seat
    // reference must not be kept longer than fn runs, which is why the kick prompt below captures
    // the id instead.
    for (const json& seat : Bravos::membersBySlot(room))
        if (seat.is_object() && clampToInt<std::int64_t>(jsonNumOr(seat, "cid", 0.0)) == cid) fn(seat);
}

}  // namespace

void Bravos::action(const std::string& act, const std::string& id) {
    const double now = game ? game->gameTime : 0.0;
    if (act == "close") {
        sendRpc("leavePVPRoom", json::array({nullptr}));
        setRoomMode(false);
        open = false;
        return;
    }
    if (act == "close-room") {
        // The answer comes later, so nothing is dropped before the yes. After it, room and search
        // state are cleared at once, without waiting for the service.
        confirmBox(kBravosActionsTitle, "Fechar o painel tira você do Campo dos Bravos (sai da sala e da fila). Fechar?", "Sim",
                   [this](bool yes) {
                       if (!yes) return;
                       sendRpc("leavePVPRoom", json::array({nullptr}));
                       room = nullptr;
                       searching = false;
                       setRoomMode(false);
                       open = false;
                   },
                   false, "Não");
        return;
    }
    if (act == "result-ok") {
        resultText.clear();
        sendRpc("leavePVPRoom", json::array({nullptr}));
        // With only a result to show, or no room behind it, OK closes the panel. Otherwise the
        // redraw shows the room without the box, since resultText is already empty.
        if (resultOnly || !inRoom()) {
            resultOnly = false;
            setRoomMode(false);
            open = false;
        } else {
            dirty = true;
        }
        return;
    }
    if (act == "page") {
        // The arrows send -1 or 1. Only the lower end is held here, so page 0 with -1 gives -1 and
        // becomes 0; lobbyView holds the upper end, where the number of pages is known.
        const std::int64_t next = static_cast<std::int64_t>(page) + bravosLeadingInt(id);
        page = next < 1 ? 0 : clampToInt<int>(static_cast<double>(next));
        dirty = true;
        return;
    }
    if (act == "create") {
        send("createPVPRoom", json::array({nullptr}));
        return;
    }
    if (act == "join") return join(id);
    if (act == "info") return showRoomInfo(id);
    if (act == "quick") return quickEntry();
    if (act == "bag") {
        // The button only opens: with the window already up the click does nothing.
        if (game && !bagWindowOpen(*game)) game->openBag();
        return;
    }
    if (act == "combat") {
        if (game && !game->combatWindowOpen()) game->openCombat();
        return;
    }
    // Everything below works on the room, so a click that arrives after the room is gone ends
    // here.
    if (!inRoom()) return;
    if (act == "show") {
        const std::int64_t cid = bravosLeadingInt(id);
        forSeatOf(room, cid, [&](const json& seat) {
            if (game) openPlayerInfo(*game, cid, jsonStr(seat, "name"), 0);
        });
    } else if (act == "step") {
        // The id is a key and a step, such as max:1 or min:-1, in the form stepButtons writes.
        // Only the field changes; the limits are sent when the leader presses OK.
        const std::size_t colon = id.find(':');
        if (!isLeader() || colon == std::string::npos) return;
        const char* input = id.substr(0, colon) == "max" ? "bv-max" : "bv-min";
        // A field of 160 with step 1 gives 161 and is held to 160. An empty field counts as 0, so
        // a step down leaves it at 0.
        const std::int64_t value = bravosLeadingInt(bravosDigitsOnly(getValueById(document, input), 3)) +
                                   bravosLeadingInt(id.substr(colon + 1));
        setValueById(document, input, std::to_string(std::clamp<std::int64_t>(value, 0, 160)));
    } else if (act == "leave") {
        if (searching) {
            notice("Não dá para sair da sala durante a busca; espere terminar ou cancele.");
            return;
        }
        confirmBox(kBravosActionsTitle, "Tem certeza de que quer sair da sala?", "Sim", [this](bool yes) {
            if (yes) send("leftPVPGroup", json::array({nullptr}));
        }, false, "Não");
    } else if (act == "ready") {
        readyToggle(now);
    } else if (act == "kick") {
        const std::int64_t cid = bravosLeadingInt(id);
        forSeatOf(room, cid, [&](const json& seat) {
            confirmBox(kBravosActionsTitle, "Expulsar " + jsonStr(seat, "name") + " da sala?", "Sim", [this, cid](bool yes) {
                if (!yes) return;
                send("PVPKickByLeader", json::array({nullptr, cid}));
            }, false, "Não");
        });
    } else if (act == "invite") {
        // An invitation starts a pause of ten seconds. The redraw shows the button off at once,
        // and render draws it usable again when the pause has run out.
        if (now < inviteUntil || searching) return;
        inviteUntil = now + 10.0;
        send("quickInvite", json::array({nullptr}));
        dirty = true;
    } else if (act == "modify") {
        modifyRoom(now);
    }
}

// One message serves both roles: the leader starts or cancels the search, a member gets ready or
// takes it back. A start needs both member seats ready, and an empty seat is null and counts as
// not ready; a cancel skips that test. The pause of 1.5 seconds is set just before sending, so a
// refused click does not start it.
void Bravos::readyToggle(double now) {
    if (now < readyUntil) return;
    if (isLeader()) {
        if (!searching) {
            const json seats = membersBySlot(room);
            if (!bravosMemberReady(seats[1]) || !bravosMemberReady(seats[2])) {
                notice("Os membros da sala não estão prontos: não dá para começar a busca!");
                return;
            }
        }
    } else if (searching) {
        notice("Durante a busca não dá para deixar a equipe! Espere terminar.");
        return;
    }
    readyUntil = now + 1.5;
    send("readyOrStartPVP", json::array({nullptr}));
}

// The pause of three seconds starts before the values are checked, so a rejected range uses it up
// too. Limits and password go out as separate messages, each only when it differs from the room's
// value.
void Bravos::modifyRoom(double now) {
    if (!isLeader() || now < modifyUntil) return;
    modifyUntil = now + 3.0;
    const int minLevel = clampToInt<int>(bravosLeadingInt(bravosDigitsOnly(getValueById(document, "bv-min"), 3)));
    const int maxLevel = clampToInt<int>(bravosLeadingInt(bravosDigitsOnly(getValueById(document, "bv-max"), 3)));
    const std::string pass = bravosDigitsOnly(getValueById(document, "bv-pass"), 6);
    if (minLevel > maxLevel) {
        // The view writes the room's own values back into the inputs.
        appliedInputs.clear();
        dirty = true;
        return;
    }
    // The fallback here is 0, while the view fills the fields of a room without limits with 50 and
    // 160. OK then sends 50 and 160 even if nothing was typed.
    if (minLevel != bravosLevelLimit(room, "min", 0) || maxLevel != bravosLevelLimit(room, "max", 0))
        send("updatePVPGroupLimit", json::array({nullptr, minLevel, maxLevel}));
    if (pass != bravosRoomPass(room)) send("updatePVPGroupPass", json::array({nullptr, pass}));
}

void Bravos::quickEntry() {
    askText(kBravosActionsTitle, "Digite o número da sala:", [this](const std::string& text) {
        const std::string number = bravosDigitsOnly(text, 6);
        if (number.empty()) return;
        // Only a listed room with a password brings up the second prompt. For a number outside the
        // list pass stays empty and the request goes straight to the service.
        const std::string pass = rooms.is_object() && rooms.contains(number) ? bravosRoomPass(rooms[number]) : "";
        const int n = clampToInt<int>(bravosLeadingInt(number));
        if (pass.empty()) {
            send("quickEnterRoom", json::array({nullptr, n}));
            return;
        }
        askText(kBravosActionsTitle, "Digite a senha da sala (números):", [this, pass, n](const std::string& typed) {
            const std::string t = bravosDigitsOnly(typed, 6);
            if (t == pass) {
                send("quickEnterRoom", json::array({nullptr, n, clampToInt<int>(bravosLeadingInt(t))}));
            } else {
                notice("Senha errada.");
            }
        });
    });
}

void Bravos::join(const std::string& id) {
    if (!rooms.is_object() || !rooms.contains(id)) return;
    const json r = rooms[id];
    const int level = game ? game->playerLevel : 0;
    // An unknown level (0) skips the test, and a room without limits takes 0 to 999. With limits
    // 50 and 160, level 49 is refused and level 50 passes.
    if (level > 0 && (level < bravosLevelLimit(r, "min", 0) || level > bravosLevelLimit(r, "max", 999))) {
        notice("Seu nível não atende o limite da sala; não é possível entrar.");
        return;
    }
    const std::int64_t owner = clampToInt<std::int64_t>(jsonNumOr(r, "leaderId", 0.0));
    const int number = clampToInt<int>(bravosLeadingInt(id));
    const std::string pass = bravosRoomPass(r);
    if (pass.empty()) {
        send("addPVPGroup", json::array({nullptr, number, owner}));
        return;
    }
    // The prompt outlives this call and the list may change meanwhile, so the callback holds
    // copies of the password, number and owner.
    askText(kBravosActionsTitle, "Digite a senha da sala (números):", [this, pass, number, owner](const std::string& typed) {
        const std::string t = bravosDigitsOnly(typed, 6);
        if (t == pass) {
            send("addPVPGroup", json::array({nullptr, number, owner, clampToInt<int>(bravosLeadingInt(t))}));
        } else {
            notice("Senha errada.");
        }
    });
}

void Bravos::showRoomInfo(const std::string& id) {
    if (!rooms.is_object() || !rooms.contains(id)) return;
    const json seats = membersBySlot(rooms[id]);
    static const char* const kLabels[] = {"Dono: ", "Membro 1: ", "Membro 2: "};
    std::string text;
    for (int k = 0; k < 3; ++k) {
        // An empty seat is left out but keeps its label: with the middle seat free, the list reads
        // Dono and Membro 2.
        if (!seats[k].is_object()) continue;
        if (!text.empty()) text += '\n';
        text += std::string(kLabels[k]) + jsonStr(seats[k], "name") + "  nv. " +
                roundedNumberText(jsonNumOr(seats[k], "level", 0.0));
    }
    if (text.empty()) text = "Sala " + id;
    notice(text);
}

// ---- the lobby drag ------------------------------------------------------------------------

void Bravos::pointer(int phase, float x, float y) {
    // Only the lobby window can be dragged. Entering a room or getting a result in mid-drag ends
    // the drag.
    if (inRoom() || !resultText.empty() || resultOnly) {
        dragging = false;
        return;
    }
    if (phase == 0) {
        dragStartX = x;
        dragStartY = y;
        dragLobbyX = lobbyX;
        dragLobbyY = lobbyY;
        // The strip is 30 high and stops at 628 of the window's 668, short of the close button,
        // which starts at 634.
        dragging = lobbyX <= x && x <= lobbyX + 628.0f && lobbyY <= y && y <= lobbyY + 30.0f;
        return;
    }
    if (!dragging) return;
    // The place is worked out from where the press began, not from the last move, so a pointer
    // that overshoots a limit and returns finds the window under it again. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp requires.
    lobbyX = std::clamp(dragLobbyX + x - dragStartX, -600.0f, std::max(-600.0f, width() - 68.0f));
    lobbyY = std::clamp(dragLobbyY + y - dragStartY, -10.0f, std::max(-10.0f, height() - 30.0f));
    dirty = true;
    if (phase == 2) dragging = false;
}

// ---- the seated characters ---------------------------------------------------------------

bool Bravos::hasDrawOver() { return open && inRoom() && resultText.empty() && !hiddenInBattle; }

void Bravos::drawOver(float x, float y, float scale) {
    // These offsets repeat the seat table in roomView; change both together, or the figures leave
    // their names and buttons.
    static const float kSeat[3][2] = {{273.0f, 341.0f}, {108.0f, 247.0f}, {423.0f, 247.0f}};
    const json seats = membersBySlot(room);
    const float ox = roomOriginX(), oy = roomOriginY();
    for (int k = 0; k < 3; ++k) {
        const json& seat = seats[k];
        // A seat without a class gets no figure, though roomView still writes its name and level.
        if (!seat.is_object() || jsonNumOr(seat, "job", 0.0) <= 0.0) continue;
        Actor actor;
        actor.id = clampToInt<std::int64_t>(jsonNumOr(seat, "cid", 0.0));
        actor.classId = clampToInt<int>(jsonNumOr(seat, "job", 0.0));
        actor.gender = clampToInt<int>(jsonNumOr(seat, "gender", 0.0));
        // Panel units are scaled before the panel's own corner is added. Seat 0 stands at 273 + 60
        // = 333 and 341 + 115 = 456 from the room's origin; at scale 0.5 and origin 0 that is
        // 166.5 and 228 from x and y.
        drawCharacterLook(actor, x + scale * (ox + kSeat[k][0] + 60.0f), y + scale * (oy + kSeat[k][1] + 115.0f),
                          scale, 0);
    }
}

float Bravos::panelScale() {
    if (!game || !game->renderer) return 1.0f;
    // The panel is shrunk to fit but not enlarged. For a panel of 900 by 570 on a screen of 720 by
    // 600 the ratios are 0.8 and about 1.05, so the scale is 0.8.
    return std::min({1.0f, screenWidthDp() / width(), screenHeightDp() / height()});
}

}  // namespace qz
