// The skin wardrobe's state: the document the service pushes, the player's
// clicks and the calls they send, and the gold-lock retry of a paid call.
#include "panels/appearance/Vestiario.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <SDL.h>

#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelText.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Indexed directly by payMethod, which the tab click sets to 1 or 2; the empty first entry only
// keeps the numbers aligned.
constexpr const char* kCurrencyNames[3] = {"", "Papel de Ouro", "Ouro"};

// Display text only. The costs named in the confirmation questions come from the document, so a
// changed price needs this text edited as well.
constexpr const char* kWeaponRules =
    "1. Use o visual de qualquer arma da sua classe até o seu nível; atributos, refino e gemas continuam os da "
    "arma equipada.\n"
    "2. Cada visual custa 100 Papel de Ouro ou 100 Ouro (a arma equipada é grátis).\n"
    "3. Maestria: cada chefe da aba Boss do Log de Monstros vencido com o visual em uso dá 1 ponto a ele.\n"
    "4. Estrelas em 35/95/190/310/455 pontos; cada estrela soma 1/10 do teto do atributo do visual.\n"
    "5. Bênção x2: 30 Ouro, 1 hora, cada chefe conta 2 (vale para o personagem e o mascote).";

constexpr const char* kPetRules =
    "1. Vale toda skin ativa na VezaDud; o bônus vai para o mascote.\n"
    "2. Maestria: cada chefe da aba Boss do Log de Monstros vencido com a skin em uso no mascote dá 1 ponto a "
    "ela.\n"
    "3. Estrelas em 35/95/190/310/455 pontos; os pontos ficam mesmo quando a skin temporária acaba.\n"
    "4. Skins temporárias: cada estrela vale o dobro da de uma permanente.\n"
    "5. Tetos do mascote: Ataque 15%, Defesa 15%, Vida 30%, Ignorar 5%. Bênção x2 (30 Ouro): a mesma do "
    "personagem.";

// A click's id as a decimal integer: an optional sign and digits, the whole
// text; anything else is 0 and a number beyond int saturates.
int decimalId(const std::string& text) {
    long long v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, ec] = std::from_chars(first, last, v);
    // Tested before the range error because from_chars also moves past all the digits of a number
    // too large, so real overflow still gets through. "12a" stops early and gives 0, and so does
    // "+5", since from_chars accepts only a minus sign.
    if (end != last || text.empty()) return 0;
    // On overflow v is left unchanged, so the direction is read from the first character.
    if (ec == std::errc::result_out_of_range) return text[0] == '-' ? std::numeric_limits<int>::min()
                                                                      : std::numeric_limits<int>::max();
    if (ec != std::errc()) return 0;
    // The trip through double loses digits only beyond 2^53, far outside int, where the clamp
    // saturates anyway.
    return clampToInt<int>(static_cast<double>(v));
}

// A missing id reads as 0, which is why 0 stands for "no entry" in the selections.
int idField(const json& entry, const char* key) { return clampToInt<int>(jsonNumOr(entry, key, 0.0)); }

// Returns a pointer into the list passed in, so it lives only as long as that list. With duplicate
// ids the first one wins.
const json* findById(const json& list, const char* key, int id) {
    for (const json& e : list)
        if (e.is_object() && idField(e, key) == id) return &e;
    return nullptr;
}

// The id of the entry in use, else of the first entry, else 0.
int repairedSelection(const json& list, const char* key, int current) {
    // A selection that still exists is kept, so a fresh document does not move the player's
    // choice. With ids 11 and 12, 12 in use, a current 11 stays and a vanished 7 becomes 12.
    if (findById(list, key, current)) return current;
    for (const json& e : list)
        if (e.is_object() && jsonBoolStrict(e, "inUse") && idField(e, key) != 0) return idField(e, key);
    return list.empty() ? 0 : idField(list[0], key);
}

// Runs f on the wardrobe still registered when a dialog answers.
template <class F>
auto onWardrobe(Game* game, F f) {
    // Captures the game and f but not the panel, which may be gone or replaced by the time the
    // player answers. The lookup happens at that moment, and without a wardrobe the answer is
    // dropped. The generic arguments let one wrapper serve yes/no, text and empty callbacks.
    return [game, f](auto... args) {
        if (!game) return;
        auto it = game->sysPanels.find("vestiario");
        if (it == game->sysPanels.end()) return;
        if (auto* p = dynamic_cast<Vestiario*>(it->second.get())) f(*p, args...);
    };
}

}  // namespace

double Vestiario::clock() const { return game ? game->gameTime : 0.0; }

// Only asks for the document; it arrives later through event. Each argument array sent from this
// file starts with null, followed by the call's own values.
void Vestiario::opened() {
    sendRpc("getVestiarioData", json::array({nullptr}));
    dirty = true;
}

// Returns a copy, or an empty array if the field is unusable. The key is checked first because
// operator[] on a const json is undefined for a missing key. Don't keep pointers into the result.
json Vestiario::weaponList() const { return jsonArrayOrEmpty(jsonFind(data, "weapons") ? data["weapons"] : json()); }

json Vestiario::petSkinList() const {
    const json& pet = jsonObjectAt(data, "pet");
    const json* skins = jsonFind(pet, "skins");
    return skins ? jsonArrayOrEmpty(*skins) : json::array();
}

// Searches data itself and not the copy from weaponList, so the pointer outlives this call. It
// becomes invalid once applyData replaces the document.
const json* Vestiario::selectedWeapon() const {
    const json* list = jsonFind(data, "weapons");
    return list && list->is_array() ? findById(*list, "tid", selectedTid) : nullptr;
}

const json* Vestiario::selectedPetSkin() const {
    const json& pet = jsonObjectAt(data, "pet");
    const json* list = jsonFind(pet, "skins");
    return list && list->is_array() ? findById(*list, "gid", selectedGid) : nullptr;
}

// The document gives the seconds left at its arrival, and the time since then is subtracted: 90
// left, received at 100 and read at 130.4, gives 59.6 and so 60. Under half a second rounds to 0,
// which already allows a new purchase.
int Vestiario::buffSecondsLeft() const {
    const double left = jsonNumOr(data, "buffLeft", 0.0) - (clock() - dataTime);
    if (!(left > 0.0)) return 0;  // NaN too
    return clampToInt<int>(std::round(left));
}

// The single place where a document is taken over. A refused one leaves the previous data,
// selections and clock mark untouched.
void Vestiario::applyData(const json& document) {
    if (!document.is_object() || !document.contains("weapons")) {
        // The replace handler keeps dump from throwing on invalid UTF-8, and the cut keeps a large
        // document from flooding the log.
        SDL_Log("[vestiario] documento sem \"weapons\" ignorado: %s", document.dump(-1, ' ', false, json::error_handler_t::replace).substr(0, 80).c_str());
        return;
    }
    data = document;
    // Must change together with data, because buffSecondsLeft counts from this moment.
    dataTime = clock();
    // Runs after data is replaced, since both lists are read from it; earlier, the selections
    // would be checked against the old document.
    selectedTid = repairedSelection(weaponList(), "tid", selectedTid);
    selectedGid = repairedSelection(petSkinList(), "gid", selectedGid);
    dirty = true;
}

// Accepts the document alone or as the first element of an argument array. An empty array is
// passed on as it is and refused by applyData.
void Vestiario::event(const std::string& name, const json& payload) {
    if (name != "onVestiarioData") return;
    applyData(payload.is_array() && !payload.empty() ? payload[0] : payload);
}

// Moves one entry and stops at the ends without wrapping: in a list of three, "next" on the last
// stays there. A selection not in the list counts as position 0, so "next" then picks the second
// entry. An empty list leaves the selection alone.
void Vestiario::stepSelection(const json& list, const char* idKey, int& selection, bool next) {
    long long position = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].is_object() && idField(list[i], idKey) == selection) {
            position = static_cast<long long>(i);
            break;
        }
    position += next ? 1 : -1;
    const long long last = list.empty() ? 0 : static_cast<long long>(list.size()) - 1;
    position = position < 0 ? 0 : position > last ? last : position;
    if (!list.empty()) selection = idField(list[static_cast<std::size_t>(position)], idKey);
    dirty = true;
}

// Stores the call before sending it, so that rpc can match the reply and repeat it after the
// password. There is one slot: a second paid call replaces the first. args is copied before it is
// moved away.
void Vestiario::sendRemembered(const std::string& method, json args) {
    pendingMethod = method;
    pendingArgs = args;
    sendRpc(method, std::move(args));
}

// The order of the tests matters: closing and switching mode come first, then pet mode takes its
// share, and the rest is handled for weapons.
void Vestiario::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    if (act == "aba") {
        mode = decimalId(id) == 2 ? 2 : 1;
        dirty = true;
        return;
    }
    // Only these actions mean something different in pet mode. The blessing is not among them, so
    // it takes the same path in both modes.
    if (mode == 2 && (act == "rules" || act == "sel" || act == "prev" || act == "next" || act == "papply" ||
                      act == "poff")) {
        petAction(act, id);
        return;
    }
    if (act == "tab") {
        // Anything but 2 becomes 1, which keeps payMethod a valid index into kCurrencyNames.
        payMethod = decimalId(id) == 2 ? 2 : 1;
        dirty = true;
        return;
    }
    if (act == "rules") {
        confirmBox("Vestiário de armas", kWeaponRules, "OK", [](bool) {});
        return;
    }
    if (act == "sel") {
        // The id is not checked here; selectedWeapon returns null for one that is not in the list,
        // and the paid actions then stop.
        selectedTid = decimalId(id);
        dirty = true;
        return;
    }
    if (act == "prev" || act == "next") {
        stepSelection(weaponList(), "tid", selectedTid, act == "next");
        return;
    }
    if (act == "buff") {
        // While a blessing runs, the click does nothing, so it cannot be paid for twice.
        if (buffSecondsLeft() != 0) return;
        const long long cost = clampToInt<long long>(jsonNumOr(data, "buffCost", 0.0));
        confirmBox("Bênção x2", "Ativar a Bênção x2 por 1 hora custa " + std::to_string(cost) + " Ouro. Confirmar?",
                   "Sim", onWardrobe(game, [](Vestiario& p, bool yes) {
                       // Paid in gold, so it goes through sendRemembered and can be repeated after
                       // the lock is lifted. The cost shown in the question is not sent.
                       if (yes) p.sendRemembered("activateVestiarioBuff", json::array({nullptr}));
                   }));
        return;
    }
    const json* weapon = selectedWeapon();
    // Everything below needs a selected weapon that is present in the current document.
    if (!weapon) return;
    if (act == "unlock") {
        // Copied now so that the answer buys exactly what the question named, even if the
        // selection, the currency or the document changes while the dialog is open. The weapon
        // pointer must not be captured for the same reason.
        const int tid = selectedTid;
        const int currency = payMethod;
        const long long cost = clampToInt<long long>(jsonNumOr(data, "unlockCost", 0.0));
        confirmBox("Desbloquear",
                   "Desbloquear o visual " + jsonStr(*weapon, "name") + " por " + std::to_string(cost) + " " +
                       kCurrencyNames[currency] + "?",
                   "Sim", onWardrobe(game, [tid, currency](Vestiario& p, bool yes) {
                       if (!yes) return;
                       json args = json::array({nullptr, tid, currency});
                       // Only gold can meet the gold lock, so a paper payment is sent without
                       // being remembered.
                       if (currency == 2)
                           p.sendRemembered("unlockVestiarioSkin", std::move(args));
                       else
                           p.sendRpc("unlockVestiarioSkin", std::move(args));
                   }));
        return;
    }
    // Both clicks use one call; tid 0 in place of a weapon's id means the original look.
    if (act == "apply") sendRpc("applyVestiarioSkin", json::array({nullptr, selectedTid}));
    if (act == "original") sendRpc("applyVestiarioSkin", json::array({nullptr, 0}));
}

// Handles the actions that action hands over in pet mode. It works on selectedGid, so the weapon
// selection survives a switch between modes.
void Vestiario::petAction(const std::string& act, const std::string& id) {
    if (act == "rules") {
        confirmBox("Vestiário do mascote", kPetRules, "OK", [](bool) {});
    } else if (act == "sel") {
        selectedGid = decimalId(id);
        dirty = true;
    } else if (act == "prev" || act == "next") {
        stepSelection(petSkinList(), "gid", selectedGid, act == "next");
    } else if (act == "papply") {
        // Sent only if the selected skin is in the current document; taking a skin off needs no
        // selection and sends 0.
        if (selectedPetSkin()) sendRpc("applyVestiarioPetSkin", json::array({nullptr, selectedGid}));
    } else if (act == "poff") {
        sendRpc("applyVestiarioPetSkin", json::array({nullptr, 0}));
    }
}

void Vestiario::askPassword() {
    if (!game) return;
    // The shared password box, answered here so that a cancel also drops
    // the call waiting for the password.
    Game* g = game;
    // Drops the waiting call, so a later password reply has nothing to repeat.
    auto forget = onWardrobe(g, [](Vestiario& p) {
        p.pendingMethod.clear();
        p.pendingArgs = nullptr;
    });
    // The flag is set before sending, so rpc can recognise the reply as the answer to this box.
    auto send = onWardrobe(g, [](Vestiario& p, const std::string& text) {
        p.passwordSent = true;
        p.sendRpc("unlockMoney", json::array({nullptr, text}));
    });
    game->confirmModal(
        "Senha de segurança", "Remover o bloqueio de moedas de ouro", "OK", "Cancelar",
        [g, forget, send](const std::string& act, const std::string&) {
            // Closing the box destroys this handler: copies run afterwards.
            if (act == "cancel" || act == "outside") {
                auto keep = forget;
                g->modalClose();
                keep();
                return;
            }
            // Other actions leave the box open and the paid call waiting.
            if (act != "go") return;
            const std::string entered = SysPanel::trimSpaces(modalInputValue(*g, "m-in"));
            if (entered.empty()) return;  // the box stays open
            auto keep = send;
            g->modalClose();
            keep(entered);
        },
        "<input id=\"m-in\" class=\"text\" type=\"password\" maxlength=\"24\" style=\"width: 100%;\"/>");
    // Comes after confirmModal because the input field exists only once the box has been opened.
    focusModalInput(*game, "m-in");
}

// Drives the retry of a paid call. A reply about the lock opens the password box and keeps the
// call, any other reply to it ends the wait, and an accepted password sends it again.
void Vestiario::rpc(const std::string& method, bool ok, const json& result) {
    const json reply = unwrapResultCopy(result);
    if (!pendingMethod.empty() && method == pendingMethod && replyIsOwn) {
        const std::string message = reply.is_object() ? jsonStr(reply, "msg") : std::string();
        // The lock is recognised by this word in the message, in lower case, so the retry depends
        // on the service's wording.
        if (message.find("desbloqueie") != std::string::npos) {
            askPassword();
        } else {
            pendingMethod.clear();
            pendingArgs = nullptr;
        }
    } else if (method == "unlockMoney" && replyIsOwn && passwordSent) {
        // Only this panel's own password answer repeats its call: the bag's
        // reaches every panel too. A reply that says the password was wrong
        // keeps the call for the next try.
        passwordSent = false;
        // Only an explicit "success" or "ok" that is not true counts as a refusal; a reply with
        // neither field is judged by the ok argument alone.
        const bool refused = reply.is_object() && ((reply.contains("success") && !jsonBoolStrict(reply, "success")) ||
                                                   (reply.contains("ok") && !jsonBoolStrict(reply, "ok")));
        if (ok && !refused && !pendingMethod.empty()) {
            // Copied before the slot is cleared, then sent with plain sendRpc. The repeat is
            // therefore no longer remembered, and another lock message would not reopen the box:
            // one password gives one repeat.
            const std::string again = pendingMethod;
            const json args = pendingArgs;
            pendingMethod.clear();
            pendingArgs = nullptr;
            sendRpc(again, args);
        }
    }
    // Any reply leads to a redraw, even one that changed nothing here.
    dirty = true;
}

}  // namespace qz
