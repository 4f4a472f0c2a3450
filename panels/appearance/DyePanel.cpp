// The dye panel's state, its actions, the colour change and its scheme file.
// Nothing chosen survives a close but the schemes: every opening reads the
// current colours from the game again.
#include "panels/appearance/DyePanel.h"

#include <SDL.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelText.h"
#include "panels/appearance/DyeCodes.h"
#include "util/Files.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/PrivateFile.h"

QZ_PANEL_FILE(DyePanel)

namespace qz {

namespace {

using json = nlohmann::json;

// Three slots of two small integers: anything larger is not a scheme file.
constexpr std::size_t kSchemeFileCap = 16 * 1024;

// A scheme's ink: a number of the file truncated toward zero, when it is an
// ink the code layout accepts.
bool schemeInk(const json& value, int& ink) {
    // The range test comes before the cast because converting an out-of-range double to int is
    // undefined, and it is written negated so that NaN fails it too. Truncation makes 1001.9 the
    // palette colour 1001.
    if (!value.is_number()) return false;
    const double v = jsonAsDouble(value);
    if (!(v > -1.0e9 && v < 1.0e9)) return false;
    ink = static_cast<int>(v);
    return dyeInkAcceptable(ink);
}

}  // namespace

DyePanel::~DyePanel() = default;

// The pointer leads into the game's own data. opened() copies the id, resource code and dye out of
// it at once, so the panel does not depend on the pet list staying unchanged while it is open.
const json* DyePanel::activePet() {
    if (!game) return nullptr;
    const json& pets = playerPetList(*game);
    if (!pets.is_array()) return nullptr;
    for (const json& pet : pets)
        if (jsonNumOr(pet, "state", 0.0) > 0.0) return &pet;
    return nullptr;
}

void DyePanel::opened() {
    if (!game) return;
    // What is worn decides which colour is edited: the body's own dye without a fashion, otherwise
    // the dye stored for that fashion. applyDye later sends this same visualRes, so the change
    // goes to the look read here.
    visualRes = game->player.dressResCode;
    int charCode = 0;
    if (visualRes.empty()) {
        charCode = game->player.bodyDyeHue;
    } else {
        // Looked up with find, since operator[] would insert an entry for a fashion that was never
        // dyed. Such a fashion starts with code 0.
        const auto it = game->player.visualDyes.find(visualRes);
        charCode = it == game->player.visualDyes.end() ? 0 : it->second;
    }
    const auto [charMain, charDetail] = decodeDyeCode(charCode);
    charInks[0] = charMain;
    charInks[1] = charDetail;

    const json* pet = activePet();
    petId = pet ? clampToInt<std::int64_t>(jsonNumOr(*pet, "id", 0.0)) : 0;
    petResCode = pet ? jsonStr(*pet, "resCode") : std::string();
    const int petCode = pet ? clampToInt<int>(jsonNumOr(*pet, "dyeHue", 0.0)) : 0;
    // A single-colour code fills both inks: 120 becomes (120, 120).
    const auto [petMain, petDetail] = decodeDyeCode(petCode);
    petInks[0] = petMain;
    petInks[1] = petDetail;

    // The panel opens on the pet whenever there is one. This also selects the pair that
    // currentInks() returns.
    petTab = petId > 0;
    compare = matchPet = petFollowUp = false;
    channel = 0;
    loadSchemes();
    dirty = true;
}

void DyePanel::action(const std::string& act, const std::string& id) {
    dirty = true;
    // The id as a decimal integer (0 when it is none), held to the int range.
    const long long parsed = std::strtoll(id.c_str(), nullptr, 10);
    // Clamping avoids a wrapped value that might look valid: 4294968297 would otherwise narrow to
    // 1001, but becomes INT_MAX and is refused as an ink.
    const int n = parsed > INT_MAX ? INT_MAX : parsed < INT_MIN ? INT_MIN : static_cast<int>(parsed);
    int* inks = currentInks();
    if (act == "close" || act == "cancel") {
        open = false;
    } else if (act == "tab") {
        // Any id but 1 selects the character. The pet tab needs a pet, so without one the current
        // tab stays.
        if (n != 1) petTab = false;
        else if (petId > 0) petTab = true;
    } else if (act == "ch") {
        // Held to 0 or 1 because channel indexes the ink pairs directly.
        channel = n < 0 ? 0 : n > 1 ? 1 : n;
    } else if (act == "ink") {
        // Only an ink the code layout can hold: a larger one would carry
        // into the next field of the colour code (or past the int range).
        if (dyeInkAcceptable(n)) inks[channel] = n;
    } else if (act == "compare") {
        compare = !compare;
    } else if (act == "match") {
        matchPet = !matchPet;
    } else if (act == "load") {
        // An empty slot is not loaded, so its leftover numbers cannot replace the current inks.
        if (n >= 0 && n <= 2 && schemeSet[n]) {
            inks[0] = schemes[n][0];
            inks[1] = schemes[n][1];
        }
    } else if (act == "save") {
        if (n >= 0 && n <= 2) {
            schemes[n][0] = inks[0];
            schemes[n][1] = inks[1];
            schemeSet[n] = true;
            saveSchemes();
        }
    } else if (act == "go") {
        // The panel stays open after sending; rpc() closes it once the change has succeeded.
        applyDye();
    }
}

// Inks (1001, 5) go out as 210010005 for the character and 110010005 for the pet, while two zero
// inks go out as 0. Whether the pet follows is settled here, so toggling the match option before
// the reply has no effect on this request.
void DyePanel::applyDye() {
    if (!game || (petTab && petId <= 0)) return;
    const int* inks = currentInks();
    json params = {{"isPet", petTab},
                   {"id", petTab ? petId : game->player.id},
                   {"colorCode", encodeDyeCode(petTab, inks[0], inks[1])}};
    if (!petTab) params["visualRes"] = visualRes;
    petFollowUp = !petTab && matchPet && petId > 0;
    sendRpc("changeColor", json::array({nullptr, std::move(params)}));
}

// With a follow-up owed, the first successful reply sends the pet's change and leaves the panel
// open, and the second reply closes it. If the pet's change fails, the panel stays open and the
// character's change is not undone.
void DyePanel::rpc(const std::string& method, bool ok, const json& result) {
    // Another window's colour change is none of this panel's business.
    if (method != "changeColor" || !replyIsOwn) return;
    const json& value = unwrapResult(result);
    const bool failed = !ok || jsonAsString(value) == "e" || !jsonAsBool(value, true);
    if (failed) {
        petFollowUp = false;
        dirty = true;
        return;
    }
    if (petFollowUp) {
        // Cleared before sending, so that the pet's own reply takes the closing path instead of
        // sending the change again.
        petFollowUp = false;
        // Both requests use the same method name, so the first one's cooldown entry is dropped to
        // keep it from holding back the second.
        rpcCooldown.erase("changeColor");
        sendRpc("changeColor",
                json::array({nullptr,
                             {{"isPet", true}, {"id", petId}, {"colorCode", encodeDyeCode(true, charInks[0], charInks[1])}}}));
        return;
    }
    open = false;
}

// The player's id is part of the name, so characters sharing a cache directory keep separate
// schemes.
std::string DyePanel::schemesPath() const {
    const std::int64_t id = game ? game->player.id : 0;
    return (game ? game->cacheDir : std::string()) + "praca_esquemas_" + std::to_string(id) + ".json";
}

void DyePanel::saveSchemes() {
    // An unset slot is written as null to keep the others in position, as in
    // [[1001,5],null,[0,0]]. The last pair is a saved undyed scheme, which differs from an empty
    // slot.
    json slots = json::array();
    for (int k = 0; k < 3; ++k)
        slots.push_back(schemeSet[k] ? json::array({schemes[k][0], schemes[k][1]}) : json(nullptr));
    std::string why;
    if (!replacePrivateFile(schemesPath(), slots.dump(), &why))
        SDL_Log("[tinta] esquemas nao gravados em %s: %s", schemesPath().c_str(), why.c_str());
}

void DyePanel::loadSchemes() {
    // Cleared first, so a missing or unreadable file leaves three empty slots rather than those of
    // an earlier opening.
    for (bool& set : schemeSet) set = false;
    std::string text;
    const FileRead read = readRegularFile(schemesPath(), text, FileLimits{kSchemeFileCap});
    if (!read.ok()) {
        // A missing file is normal until a scheme has been saved, so it is not logged.
        if (read.status != FileReadStatus::Missing)
            SDL_Log("[tinta] esquemas ignorados (%s): %s", schemesPath().c_str(), read.reason.c_str());
        return;
    }
    std::string error;
    const json slots = jsonParse(text, &error);
    if (!slots.is_array()) {
        SDL_Log("[tinta] esquemas ignorados (%s): nao e uma lista %s", schemesPath().c_str(), error.c_str());
        return;
    }
    for (std::size_t k = 0; k < 3 && k < slots.size(); ++k) {
        const json& slot = slots[k];
        int a = 0, b = 0;
        // Both inks are parsed into locals before the slot is touched. One bad entry therefore
        // leaves just its own slot empty, and the remaining slots still load.
        if (!slot.is_array() || slot.size() < 2 || !schemeInk(slot[0], a) || !schemeInk(slot[1], b)) continue;
        schemes[k][0] = a;
        schemes[k][1] = b;
        schemeSet[k] = true;
    }
}

const PanelRegistrar kDyeRegistrar("dye", [] { return std::make_shared<DyePanel>(); });

}  // namespace qz
