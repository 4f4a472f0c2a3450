// What both guard panels share: the guard document merged from every result
// and push that carries "lvData", placing a pet, the upgrade with tokens or
// gold (and the security password the service may ask for after a gold
// upgrade), and the fade-in once the view's images are ready.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/petgrowth/PetGuard.h"
#include "panels/petgrowth/PetgrowthState.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Shown by rpc() when a call failed and the answer brought no message of its own.
constexpr const char* kGuardRefused = "O servidor recusou a acao.";
// Number of frames with all images ready before the window is shown. They are counted in total,
// not in a row.
constexpr int kRevealFrames = 3;
// The longest wait for images; after it the window appears even if some are still missing.
constexpr std::int64_t kRevealMs = 700;

// Filters the answers in rpc(); a new guard call has to be added here or its result is ignored.
bool isGuardMethod(const std::string& m) {
    return m == "getPetGuardData" || m == "putUpPet" || m == "putDownPet" || m == "upGuardSid";
}

// A flag that only the boolean true sets: the service sends booleans here,
// and a text or number must not pass for one.
bool isTrue(const json& value, const char* key) { return jsonBoolStrict(value, key); }

}  // namespace

// Returns a borrowed pointer, null when any link of the chain is absent. Ownership stays with the
// shared pointer in petgrowthState.
GuardCache* guardCache(Game* game) {
    return game && game->petgrowthState ? game->petgrowthState->guard.get() : nullptr;
}

// Positions are in design units, before origin and scale. An index outside 0..4 gets the nearest
// end slot, not an error.
GuardPoint outerSlotPos(int i) {
    static const GuardPoint kSlots[] = {{195, 202}, {195, 50}, {348, 206}, {195, 352}, {43, 206}};
    return kSlots[std::clamp(i, 0, 4)];
}

float innerSlotTop(int k) {
    static const float kTops[] = {47, 88, 130, 173, 217};
    return kTops[std::clamp(k, 0, 4)];
}

// An explicit iconUrl wins; otherwise the path is derived from iconCode.
std::string petIconPath(const json& pet) {
    std::string url = jsonStr(pet, "iconUrl");
    return url.empty() ? iconPath(jsonStr(pet, "iconCode")) : url;
}

// Accepts an image known either under the path as given or under the same path with a leading
// slash.
bool imageReady(const std::string& path) { return isUiImageReady(path) || isUiImageReady("/" + path); }

const char* guardName(int sid) {
    static const char* const kNames[] = {"Pet  ST", "Mascote de Batalha-Corajoso", "Mascote de Batalha-Leal",
                                         "Mascote de Batalha-Heróico", "Mascote de Batalha-Destemido"};
    return kNames[std::clamp(sid, 0, 4)];
}

// Counts the thresholds strictly exceeded: 1.3 gives 1, 1.31 gives 2, and 2.6 counts five but is
// held to 4. NaN, which would exceed none, is given the top grade.
int growGrade(double rate) {
    if (std::isnan(rate)) return 4;
    int grade = 0;
    for (double threshold : {1.1, 1.3, 1.6, 2.0, 2.5})
        if (rate > threshold) ++grade;
    return std::min(grade, 4);
}

const char* gradeColour(int grade) {
    static const char* const kColours[] = {"#ffffff", "#00ff00", "#0066ff", "#ff33ff", "#fa5a05"};
    return kColours[std::clamp(grade, 0, 4)];
}

// A number too long for the buffer is cut off by snprintf, not written past its end.
std::string fmtFloat4(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", value);
    return buf;
}

namespace {
// The maximum is kept as text because some entries carry a percent sign and the number of decimals
// differs.
struct GuardProp {
    int id;
    const char* name;
    const char* max;
};
constexpr GuardProp kGuardProps[] = {
    {1, "Vida +", "84036.0938"},
    {4, "Ataque Físico +", "21036.0938"},
    {5, "Ataque Mágico +", "16838.7188"},
    {6, "Defesa Física +", "58836.0938"},
    {7, "Defesa Mágica +", "58836.0938"},
    {11, "Velocidade +", "12600"},
    {13, "Crit +", "21.0656"},
    {14, "Ignorar +", "8.4656"},
    {31, "Anti-Crit +", "21.0656"},
    {59, "Redução de Dano Físico Final +", "11.8125%"},
    {60, "Redução de Dano Mágico Final +", "11.8125%"},
    {61, "Anti-Ignorar +", "8.4656"},
    {62, "Dano Físico Final +", "11.8125%"},
    {63, "Dano Mágico Final +", "11.8125%"},
    {71, "Dano Crítico +", "0.5316"},
    {72, "Quebrar +", "25.0031"},
};
// The ids have gaps, so the table is searched instead of indexed. An unknown id gives null, which
// guardPropName() and guardPropMax() pass on to their callers.
const GuardProp* guardProp(int id) {
    for (const GuardProp& p : kGuardProps)
        if (p.id == id) return &p;
    return nullptr;
}
}  // namespace

const char* guardPropName(int id) {
    const GuardProp* p = guardProp(id);
    return p ? p->name : nullptr;
}

const char* guardPropMax(int id) {
    const GuardProp* p = guardProp(id);
    return p ? p->max : nullptr;
}

// The first call picks the game's shared cache, or a private one when there is none. Every call
// also registers this panel in it, which markBothDirty() relies on. The casts hold only if outer_
// is true exactly for PetGuardOut objects.
GuardCache& GuardBase::cache() {
    if (!cache_) {
        GuardCache* shared = guardCache(game);
        cache_ = shared ? game->petgrowthState->guard : std::make_shared<GuardCache>();
    }
    if (outer_)
        cache_->outPanel = static_cast<PetGuardOut*>(this);
    else
        cache_->inPanel = static_cast<PetGuardIn*>(this);
    return *cache_;
}

GuardBase::~GuardBase() {
    // Without a cache this panel was never registered, so there is nothing to undo.
    if (!cache_) return;
    GuardCache& c = *cache_;
    // Compared as addresses: the derived part is already gone here.
    const void* self = this;
    if (static_cast<const void*>(c.outPanel) == self) c.outPanel = nullptr;
    if (static_cast<const void*>(c.inPanel) == self) c.inPanel = nullptr;
    // The last guard panel gone (the world was left): the next character
    // starts from nothing.
    if (!c.outPanel && !c.inPanel) c = GuardCache{};
}

// Reads the pet id stored under the slot number as text, without creating a cache; 0 means empty.
// Values that are not finite or are below 1 count as empty, and the cap at 9e18 keeps the cast
// within the int64 range.
std::int64_t GuardBase::slotPetId(int slot) const {
    const GuardCache* c = cache_ ? cache_.get() : guardCache(game);
    if (!c) return 0;
    const json& pets = jsonObjectAt(c->data, "petData");
    const double v = jsonNumOr(pets, std::to_string(slot), 0);
    if (!std::isfinite(v) || v < 1) return 0;
    return static_cast<std::int64_t>(std::min(v, 9e18));
}

// Some entries name their id "id", others "petId"; the first is preferred when present. The result
// points into the game's list, so use it at once and do not keep it.
const json* GuardBase::petById(std::int64_t id) const {
    if (!game) return nullptr;
    const json& list = playerPetList(*game);
    if (!list.is_array()) return nullptr;
    for (const json& pet : list) {
        if (!pet.is_object()) continue;
        const std::int64_t own = pet.contains("id") ? jsonInt64Field(pet, "id") : jsonInt64Field(pet, "petId");
        if (own == id) return &pet;
    }
    return nullptr;
}

// Tests the same 36-unit square that slotMarkup() draws, edges included. With origin 0 and scale
// 2, a slot at 195 covers 390 to 462.
bool GuardBase::inSlotBox(float x, float y, float sx, float sy) const {
    const float left = originX + sx * designScale, top = originY + sy * designScale, side = 36 * designScale;
    return x >= left && x <= left + side && y >= top && y <= top + side;
}

// Both panels draw from one cache, so a change made through either has to repaint both.
void GuardBase::markBothDirty() {
    GuardCache& c = cache();
    if (c.outPanel) static_cast<SysPanel*>(c.outPanel)->dirty = true;
    if (c.inPanel) static_cast<SysPanel*>(c.inPanel)->dirty = true;
}

// The selection is cleared before the answer arrives, so the highlight on empty slots goes away at
// once. The slot itself fills when new guard data is merged.
void GuardBase::putUp(int slot, std::int64_t petId) {
    if (petId <= 0) return;
    cache().selectedPetId = 0;
    sendRpc("putUpPet", json::array({nullptr, slot, petId}));
    markBothDirty();
}

void GuardBase::ask(int sid) {
    const json& costs = jsonObjectAt(cache().data, "costs");
    auto it = costs.find(std::to_string(sid));
    // An entry of another kind says nothing of the price: no call goes.
    if (it == costs.end() || !it->is_object()) return;
    const json& entry = *it;
    // A guard already at its maximum has nothing left to buy.
    if (isTrue(entry, "max")) return;
    // Slot group 0 pays with the outer tokens, the others with the inner ones; a missing count is
    // 0.
    const double held = jsonNumOr(cache().data, sid != 0 ? "petguardin" : "petguardout", 0);
    const double need = jsonNumOr(entry, "num", 0);
    // Enough tokens means paying with them, sent as 2; gold, sent as 1, needs a confirmation
    // first. With a price of 10, holding 10 uses tokens and holding 9 asks for gold.
    if (!(need > held)) {
        sendRpc("upGuardSid", json::array({nullptr, sid, 2}));
        return;
    }
    // The callback captures the game, the panel key and sid instead of `this`, and looks the panel
    // up again when the player confirms.
    Game* owner = game;
    const char* key = outer_ ? "pet-guard" : "pet-guard-inside";
    goldConfirm(jsonNumOr(entry, "gold", 0), [owner, key, sid] {
        // The panel may be gone (the world was left) while the dialog stayed.
        if (!owner) return;
        auto found = owner->sysPanels.find(key);
        if (found == owner->sysPanels.end() || !found->second) return;
        auto* panel = dynamic_cast<GuardBase*>(found->second.get());
        if (!panel) return;
        // Remembered before the call goes out, so that rpc() can repeat the same upgrade if the
        // answer asks for the security password.
        panel->lastUpgradeSid = sid;
        panel->sendRpc("upGuardSid", json::array({nullptr, sid, 1}));
    });
}

// A shallow merge: each top-level key in r replaces the old value whole, and keys it lacks are
// kept. With lvData and costs stored, an answer holding just lvData leaves costs as they were. An
// object without lvData is ignored.
void GuardBase::mergeGuardData(const json& r) {
    if (!r.is_object() || !r.contains("lvData")) return;
    json& data = cache().data;
    if (!data.is_object()) data = json::object();
    for (auto it = r.begin(); it != r.end(); ++it) data[it.key()] = it.value();
    markBothDirty();
}

void GuardBase::rpc(const std::string& method, bool ok, const json& result) {
    if (!isGuardMethod(method)) return;
    const json r = unwrapResultCopy(result);
    if (r.is_object()) mergeGuardData(r);
    // Loading ends here in silence, so a failed load shows neither a message nor the refusal text.
    if (method == "getPetGuardData") return;
    const std::string message = r.is_object() ? jsonStr(r, "message") : std::string();
    // lastUpgradeSid is negative until a gold upgrade has been confirmed, and without one there is
    // no call to repeat.
    if (method == "upGuardSid" && r.is_object() && isTrue(r, "needSecurityPassword") && lastUpgradeSid >= 0) {
        const int sid = lastUpgradeSid;
        Game* owner = game;
        const char* key = outer_ ? "pet-guard" : "pet-guard-inside";
        // The password goes once, with the repeated call, and is kept nowhere.
        askText("Senha de segurança", message.empty() ? "Informe a senha de segurança para gastar ouro." : message,
                [owner, key, sid](const std::string& password) {
                    if (!owner) return;
                    auto found = owner->sysPanels.find(key);
                    if (found == owner->sysPanels.end() || !found->second) return;
                    found->second->sendRpc("upGuardSid", json::array({nullptr, sid, 1, password}));
                },
                true);
        // The message has already served as the prompt, so it must not be shown a second time
        // below.
        return;
    }
    // A message from the service is shown on success as well as on failure; the general refusal is
    // the fallback for a failure without one.
    if (!message.empty())
        say(message);
    else if (!ok)
        say(kGuardRefused);
}

void GuardBase::event(const std::string& name, const json& payload) {
    // The payload may come wrapped in an array, in which case its first element is used.
    const json& p = payload.is_array() && !payload.empty() ? payload.front() : payload;
    if (name == "onUpdatePetGuardData") {
        if (p.is_object()) mergeGuardData(p);
    } else if (name == "onUPP") {
        // This push carries token counts, which are copied one by one because mergeGuardData()
        // would drop an object without lvData.
        if (!p.is_object() || (!p.contains("petguardin") && !p.contains("petguardout"))) return;
        json& data = cache().data;
        if (!data.is_object()) data = json::object();
        for (const char* key : {"petguardin", "petguardout"})
            if (p.contains(key)) data[key] = p[key];
        markBothDirty();
    } else if (name == "onInitViewPetMngP" || name == "onAddPet") {
        // The guard data is unchanged, but the pet list that icons and grades are read from may
        // have changed, so a repaint is enough.
        markBothDirty();
    }
}

// Takes design units; origin and scale turn them into panel coordinates, as in the drawing helpers
// below, so a button stays over its picture.
std::string GuardBase::hitAt(float x, float y, float w, float h, const char* act, const std::string& id) const {
    const float s = designScale;
    return hitButton(originX + x * s, originY + y * s, w * s, h * s, act, id, 1);
}

std::string GuardBase::imageAt(const std::string& path, float x, float y, float w, float h) const {
    // An empty path yields no element at all, so callers can pass a missing icon straight through.
    if (path.empty()) return {};
    const float s = designScale;
    return "<img src=\"" + escRml(path) + "\" style=\"" + boxStyle(originX + x * s, originY + y * s, w * s, h * s, 1) +
           "\"/>";
}

std::string GuardBase::textAt(float x, float y, float w, float h, float font, const char* colour,
                              const std::string& text, const char* align, bool wrap) const {
    const float s = designScale;
    return textDiv(originX + x * s, originY + y * s, w * s, h * s, font * s, colour, text, align, false, 1, wrap, "");
}

std::string GuardBase::shadeBox(float x, float y, float w, float h) const {
    const float s = designScale;
    return "<div style=\"" + boxStyle(originX + x * s, originY + y * s, w * s, h * s, 1) +
           "background-color: #00000099; border-radius: " + fmtFloat2(4 * s) + "dp;\"></div>";
}

// Covers the full panel from its corner, so unlike its neighbours it uses neither origin nor
// design scale.
std::string GuardBase::backdrop(const std::string& image) {
    return "<div style=\"" + boxStyle(0, 0, width(), height(), 1) + "decorator: image(" + image + " fill);\"></div>";
}

int GuardBase::petGrade(std::int64_t petId) {
    const json& pets = jsonObjectAt(cache().data, "pets");
    auto it = pets.find(std::to_string(petId));
    if (it != pets.end()) {
        const double c = jsonNumOr(*it, "color", 0);
        return std::isnan(c) ? 0 : static_cast<int>(std::clamp(std::trunc(c), 0.0, 4.0));
    }
    if (const json* pet = petById(petId)) return growGrade(jsonNumOr(*pet, "growRate", 1));
    return 0;
}

// A filled slot gets a frame in its grade colour, the icon and a "down" button. An empty one gets
// an "up" button, plus a highlight while a pet is selected. With noButtons an empty slot yields
// nothing.
std::string GuardBase::slotMarkup(int slot, float x, float y, bool noButtons) {
    const float s = designScale;
    auto square = [&](float sx, float sy, float side) {
        return boxStyle(originX + sx * s, originY + sy * s, side * s, side * s, 1);
    };
    const std::int64_t p = slotPetId(slot);
    std::string out;
    if (p > 0) {
        out += "<div style=\"" + square(x, y, 36) + "border-width: " + fmtFloat2(std::max(2 * s, 1.0f)) +
               "dp; border-color: " + gradeColour(petGrade(p)) + "; border-radius: " + fmtFloat2(3 * s) +
               "dp;\"></div>";
        // A pet missing from the player's list keeps its frame and button and just lacks the icon,
        // which sits 2 units inside the frame.
        if (const json* pet = petById(p)) out += imageAt(petIconPath(*pet), x + 2, y + 2, 32, 32);
        if (!noButtons) out += hitAt(x, y, 36, 36, "down", std::to_string(slot));
        return out;
    }
    if (noButtons) return out;
    if (cache().selectedPetId != 0)
        out += "<div style=\"" + square(x - 1, y - 1, 38) + "border-width: " + fmtFloat2(std::max(1.5f * s, 1.0f)) +
               "dp; border-color: #ffd23acc; border-radius: " + fmtFloat2(3 * s) + "dp;\"></div>";
    // An empty place takes the pet picked in the grid: without one its click has nothing to place.
    out += markedInertIf(cache().selectedPetId == 0, hitAt(x, y, 36, 36, "up", std::to_string(slot)));
    return out;
}

// Swaps the file name in the document's address for `name`: "a/b/guard.rml" with "x.png" gives
// "a/b/x.png". Without a document or a slash, the name is returned unchanged.
std::string GuardBase::docRelativePath(const std::string& name) const {
    const std::string source = document ? document->GetSourceURL() : std::string();
    const std::size_t slash = source.rfind('/');
    return slash == std::string::npos ? name : source.substr(0, slash + 1) + name;
}

// Has to run before the document is shown; one already visible is left alone, so it does not blink
// out.
void GuardBase::hideUntilReady() {
    if (!document || document->IsVisible()) return;
    setWinOpacity(0);
    revealing = true;
    revealStart = static_cast<std::int64_t>(SDL_GetTicks64());
    readyFrames = 0;
}

void GuardBase::setWinOpacity(float v) {
    // There is no partial fade here: anything below 1, such as 0.5, is written as 0.
    if (document) setPropertyById(document, "win", "opacity", v >= 1 ? "1" : "0");
}

// Meant to be called repeatedly after hideUntilReady(), as each call adds at most one ready frame.
// Empty paths count as ready, and so does an empty list.
void GuardBase::revealWhenReady(const std::vector<std::string>& images) {
    if (!revealing || !document) return;
    const bool ready =
        std::all_of(images.begin(), images.end(), [](const std::string& p) { return p.empty() || imageReady(p); });
    if (ready) ++readyFrames;
    const std::int64_t now = static_cast<std::int64_t>(SDL_GetTicks64());
    // Whichever comes first reveals the window: three ready frames or more than 700 ms. Clearing
    // `revealing` turns later calls into no-ops.
    if (readyFrames >= kRevealFrames || now - revealStart > kRevealMs) {
        revealing = false;
        setWinOpacity(1);
    }
}

}  // namespace qz
