// The refine panel's state: the tab places, what may go into them, the
// click actions, and the answers of the service to its operations.
#include "panels/pets/Refine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "game/Game.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "panels/pets/PetLookup.h"
#include "panels/pets/PetsState.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Places per tab, indexed by tab number; the constructor sizes the slot vectors from these two
// tables. In tab 1 the first of the five pet places is the main pet and the other four are
// secondaries, so code reading petSlots[1] starts its secondary loops at index 1. Tab 6 relies on
// two pet places and one item place.
constexpr int kPetPlaces[kRefineTabs] = {1, 5, 1, 1, 1, 1, 2, 1};
constexpr int kItemPlaces[kRefineTabs] = {2, 0, 1, 1, 1, 1, 1, 0};

// Element numbers run from 1 to 6, so a name is read at number minus one; 0 stands for no element.
const char* const kElementNames[] = {"Luz", "Escuridão", "Vento", "Terra", "Água", "Fogo"};

// The id of a click as a 64-bit integer from its leading sign and digits;
// 0 without them. Out-of-range text saturates instead of wrapping.
std::int64_t leadingId(const std::string& id) {
    // When no digits are found strtoll leaves end at s, which is the test for returning 0.
    // Trailing text is ignored, so "12abc" gives 12.
    const char* s = id.c_str();
    char* end = nullptr;
    const long long v = std::strtoll(s, &end, 10);
    return end == s ? 0 : static_cast<std::int64_t>(v);
}

// Fallback wording for an answer that carries no message of its own. petEat has no row because rpc
// hands it to petEatResult before this is reached; an unlisted method gives an empty text.
std::string resultFor(const std::string& method, bool success) {
    struct Texts {
        const char* method;
        const char* good;
        const char* bad;
    };
    static const Texts kTexts[] = {
        {"petStar", "Aprimoramento com sucesso!", "Aprimoramento falhou!"},
        {"petJoin", "Integração com sucesso!", "Integração falhou!"},
        {"petXsd", "Restituição com sucesso!", "Por favor, coloque o mascote e os itens corretos!"},
        {"petPzXsd", "Renascimento bem sucedido!", "Por favor, coloque o mascote e os itens corretos!"},
        {"petXd", "Restituição com sucesso.", "Por favor, coloque o mascote e os itens corretos!"},
        {"petBook", "Livro usado.", "O mascote falhou em aprender essa habilidade!"},
        {"petElement", "Elemento modificado.", "Não foi possível modificar o elemento."},
        {"petStarClear", "Concluído.", "Não foi concluído."},
        {"ensurePetEat", "Concluído.", "Não foi concluído."},
    };
    for (const Texts& t : kTexts)
        if (method == t.method) return success ? t.good : t.bad;
    return {};
}

// The fallback is true, so an answer that leaves the flag out does not count as a failure.
bool isFalse(const json& obj, const char* key) {
    return !jsonBool(obj, key, true);
}

// Used to keep pets out of tab 4. It is not the exact opposite of isSacredBeast: a list such as
// [10, 12] is true here and false there, while a pet with no classIds or an empty list is false in
// both.
bool hasOtherClassIds(const json& pet) {
    const json* ids = jsonFind(pet, "classIds");
    if (!ids || ids->is_null()) return false;
    if (ids->is_number()) return jsonAsNumber(*ids, 0) != 10;
    if (ids->is_array()) {
        if (ids->empty()) return false;
        for (const json& v : *ids)
            if (jsonAsNumber(v, 0) != 10) return true;
        return false;
    }
    // Text that does not read as a number falls back to 0, which differs from 10, so it counts as
    // another class.
    if (ids->is_string()) return !jsonAsString(*ids).empty() && jsonAsNumber(*ids, 0) != 10;
    return true;
}

}  // namespace

// ---- pet and item readers ------------------------------------------------

double petNum(const json& pet, std::initializer_list<const char*> keys, double fallback) {
    for (const char* key : keys)
        if (const json* v = jsonFind(pet, key); v && !v->is_null()) return jsonAsNumber(*v, fallback);
    const json* property = jsonFind(pet, "property");
    if (!property || !property->is_object()) return fallback;
    for (const char* key : keys)
        if (const json* v = jsonFind(*property, key); v && !v->is_null()) return jsonAsNumber(*v, fallback);
    return fallback;
}

double petBaseQuality(const json& pet) { return petNum(pet, {"growRate", "growBase", "qualityBase"}, 1.0); }

double petStars(const json& pet) {
    const double s = petNum(pet, {"starLevel", "upgradeNum", "star", "starNum"}, 0.0);
    // NaN, infinite and negative counts become 0, so callers can compare and print the result
    // without checking it again.
    return std::isfinite(s) && s > 0 ? s : 0.0;
}

// Each upper limit belongs to the lower band, and the small margin keeps a value that rounding
// pushed just over a limit from moving up. So 1.3 is band 1 and 1.31 is band 2. A pet without a
// quality field reads as 1.0 and lands in band 0.
int petBand(const json& pet) {
    const double v = petBaseQuality(pet);
    constexpr double kEps = 1e-9;
    if (v <= 1.1 + kEps) return 0;
    if (v <= 1.3 + kEps) return 1;
    if (v <= 1.6 + kEps) return 2;
    if (v <= 2.0 + kEps) return 3;
    return 4;  // NaN lands here too, as the top band
}

const char* bandColour(int band) {
    static const char* const kColours[] = {"#ffffff", "#3fe06a", "#2f9bff", "#c451ff", "#ff9a1f"};
    return kColours[std::clamp(band, 0, 4)];
}

// An empty name is skipped like a missing one. The last resort is built from the pet's id, so the
// result is never empty.
std::string petDisplayName(const json& pet) {
    for (const char* key : {"petName", "name", "n"})
        if (std::string s = jsonStr(pet, key); !s.empty()) return s;
    return "Mascote " + std::to_string(petIdOf(pet));
}

int stackSize(const json& item) {
    double n = 1;
    if (jsonHas(item, "stackNum")) n = jsonNumOr(item, "stackNum", 1);
    else if (jsonHas(item, "count")) n = jsonNumOr(item, "count", 1);
    // Written as a negated comparison so that NaN also ends as 1. Fractions are cut off, 2.7
    // giving 2, and the cap below keeps the cast to int in range.
    if (!(n >= 2)) return 1;
    return n > 1e9 ? 1000000000 : static_cast<int>(n);
}

std::int64_t refineItemId(const json& item) {
    // The presence test has to come first: indexing a const json object with a key it lacks is
    // undefined behaviour.
    if (jsonHas(item, "instanceId")) return jsonInt64(item["instanceId"]);
    return jsonHas(item, "id") ? jsonInt64(item["id"]) : 0;
}

namespace {

// The first of the three keys present decides, and 0 means the item names no template. This is the
// kind of item, unlike refineItemId, which tells one stack from another.
std::int64_t templateOf(const json& item) {
    for (const char* key : {"templateId", "tid", "itemId"})
        if (jsonHas(item, key)) return jsonInt64(item[key]);
    return 0;
}

// classIds 10, as a number or its text, or a list of nothing but 10. No
// classIds, an empty text or list, or any other value is an ordinary pet.
bool isSacredBeast(const json& pet) {
    const json* ids = jsonFind(pet, "classIds");
    if (!ids) return false;
    if (ids->is_array()) {
        if (ids->empty()) return false;
        for (const json& v : *ids)
            if (jsonAsNumber(v, 0) != 10) return false;
        return true;
    }
    return (ids->is_number() || ids->is_string()) && jsonAsNumber(*ids, 0) == 10;
}

}  // namespace

// The pet and the item each appear under two names in the object and again as the last two
// elements. Keys in extra are copied last, so they replace a default of the same name; an extra
// that is not an object is ignored.
json refineArgs(std::int64_t pet, std::int64_t item, const json& extra) {
    json conf = {{"petId", pet}, {"targetPetId", pet}, {"instanceId", item}, {"itemId", item}};
    if (extra.is_object())
        for (auto it = extra.begin(); it != extra.end(); ++it) conf[it.key()] = it.value();
    return json::array({nullptr, conf, pet, item});
}

// Only bands 2 and 3 have a rule, and null tells the caller to use ordinary fusion. The chances
// are keyed by the number of secondaries, start at 4 and reach 100 at maxSecondaries: for band 2,
// 7 secondaries give 65. The rules are static, so the returned pointer stays valid.
const AdvancedFusionRule* advancedFusionRule(int band) {
    static const AdvancedFusionRule kBlue{2, "Azul", 10, 1, {{4, 50}, {5, 53}, {6, 58}, {7, 65}, {8, 74}, {9, 85}, {10, 100}}};
    static const AdvancedFusionRule kPurple{3, "Roxo", 16, 2,
                                            {{4, 30}, {5, 33}, {6, 36}, {7, 40}, {8, 44}, {9, 49}, {10, 54},
                                             {11, 60}, {12, 66}, {13, 73}, {14, 81}, {15, 90}, {16, 100}}};
    if (band == 2) return &kBlue;
    if (band == 3) return &kPurple;
    return nullptr;
}

double miragemWeight(const json& pet) {
    const bool sacred = isSacredBeast(pet);
    switch (petBand(pet)) {
        case 3: return sacred ? 0.15 : 0.1;
        case 4: return sacred ? 0.3 : 0.15;
        default: return 0.0;
    }
}

// The outer index is the tab number, so the empty lists for tabs 6 and 7 must stay to keep the
// array aligned. Within a tab, the position of an offer is the number the "shop" action sends, so
// reordering a list changes what those numbers buy.
const std::vector<RefineOffer>& refineShopOffers(int tab) {
    static const std::array<std::vector<RefineOffer>, kRefineTabs> kOffers = {{
        {{2083, "Pílula básica", "4030200060005", 88, 0, 2},
         {4429, "Pílula de Ignição", "4030200060005", 288, 0, 3},
         {4290, "Tônico da Fera de Gelo", "4030200060006", 640, 0, 4},
         {3875, "Tônico do Coração de Dragão", "4030200060006", 2500, 0, 3},
         {3492, "Pílula de Fênix", "4030200180033", 388, 0, 4},
         {44830, "Pílula Interna de Benção", "4030200180045", 200, 0, 4}},
        {{3982, "Elfos alquimia interior", "4030200180154", 0, 30, 4}},
        {{2078, "Pílula de Força", "4030200180149", 188, 0, 3},
         {2079, "Pílula de Agilidade", "4030200180151", 188, 0, 3},
         {2080, "Pílula de HP", "4030200180148", 188, 0, 3},
         {2081, "Pílula de Inteligência", "4030200180150", 188, 0, 3},
         {2082, "Pílula de Energia", "4030200180147", 188, 0, 3}},
        {{3295, "Pílula de Renovação de Qualidade", "4030200180013", 888, 0, 4}},
        {{2118, "Tônico de Restauração", "4030200170070", 88, 0, 4}},
        {{2076, "Livro Treinamento Básico", "4070200121003", 100, 0, 1},
         {2077, "Livro Treinamento Médio", "4070200121004", 300, 0, 2},
         {2094, "Livro Treinamento Avançado", "4070200121005", 600, 0, 4}},
        {},
        {},
    }};
    return kOffers[static_cast<std::size_t>(std::clamp(tab, 0, kRefineTabs - 1))];
}

// ---- the panel -------------------------------------------------------------

Refine::Refine() {
    for (int t = 0; t < kRefineTabs; ++t) {
        // A place holding 0 is empty. The searches for a free place and the tests for a real id
        // being above 0 rest on this.
        petSlots[static_cast<std::size_t>(t)].assign(static_cast<std::size_t>(kPetPlaces[t]), 0);
        itemSlots[static_cast<std::size_t>(t)].assign(static_cast<std::size_t>(kItemPlaces[t]), 0);
    }
}

Refine::~Refine() = default;

void Refine::opened() {
    reloadData();
    // No tab has number -1, so the stored value cannot match the current tab after the panel is
    // opened.
    renderedTab = -1;
    dirty = true;
}

float Refine::panelScale() {
    // The written document holds no text below kMinFontDp: the panel grows,
    // as far as the window lets it, until those read at 9 px on a small
    // window and 11 px on any larger one.
    return readablePanelScale(*this, kMinFontDp);
}

// Empty places hold 0, so their ids come back as null without a search. The pointer leads into the
// shared pet list and must not be kept once that list is replaced or changed.
const json* Refine::findPet(std::int64_t id) const {
    if (id <= 0 || !game || !game->petsState) return nullptr;
    const json& pets = game->petsState->pets;
    if (!pets.is_array()) return nullptr;
    for (const json& pet : pets)
        if (pet.is_object() && petIdOf(pet) == id) return &pet;
    return nullptr;
}

std::vector<json> Refine::allPets() const {
    std::vector<json> out;
    if (!game || !game->petsState || !game->petsState->pets.is_array()) return out;
    for (const json& pet : game->petsState->pets)
        if (pet.is_object()) out.push_back(pet);
    return out;
}

std::vector<json> Refine::bagItems() const {
    std::vector<json> out;
    if (!game) return out;
    const json* items = jsonFind(game->inventory, "items");
    if (!items || !items->is_array()) return out;
    for (const json& value : *items) {
        json item = jsonAsObject(value);
        // Entries without a positive id are dropped, because 0 already means an empty place and
        // such an item could not be placed.
        if (refineItemId(item) > 0) out.push_back(std::move(item));
    }
    // The stable sort leaves items with the same slotId in the order they came. The "#n" ids in
    // resolveBagId count along this order.
    std::stable_sort(out.begin(), out.end(), [](const json& a, const json& b) {
        return jsonNumOr(a, "slotId", 0) < jsonNumOr(b, "slotId", 0);
    });
    return out;
}

// Returns a json null when nothing matches, so callers test is_null. The item is moved out of a
// temporary copy of the bag, so the inventory itself is untouched, but each call copies and sorts
// the whole bag.
json Refine::findItem(std::int64_t id) const {
    if (id <= 0) return nullptr;
    for (json& item : bagItems())
        if (refineItemId(item) == id) return std::move(item);
    return nullptr;
}

// Adds up stack sizes rather than counting stacks: stacks of 3 and 5 give 8. firstInstance is read
// before it is written, so the caller must set it to 0 first; a positive value already there is
// kept.
int Refine::countInBag(std::int64_t templateId, std::int64_t* firstInstance) const {
    int total = 0;
    for (const json& item : bagItems()) {
        if (templateOf(item) != templateId) continue;
        total += stackSize(item);
        if (firstInstance && *firstInstance <= 0) *firstInstance = refineItemId(item);
    }
    return total;
}

// Decides by item kind and property which place of which tab an item may enter. Tab 0 tells its
// two places apart by propType: 3 or 5 goes in the first and 6 in the second. Tabs 1 and 7 accept
// no items.
bool Refine::itemFitsPlace(int tabIndex, int place, const json& item) {
    double kind = jsonHas(item, "itemType") ? jsonNumOr(item, "itemType", 0) : jsonNumOr(item, "type", 0);
    const double prop = jsonNumOr(item, "propType", -1);
    switch (tabIndex) {
        case 0: return kind == 507 && (place == 0 ? (prop == 3 || prop == 5) : place == 1 && prop == 6);
        case 2: return place == 0 && kind == 507 && prop == 2;
        case 3: return place == 0 && kind == 507 && prop == 4;
        case 4: return place == 0 && kind == 507 && prop == 1;
        case 5: return place == 0 && kind == 506;
        case 6: return place == 0 && kind == 507 && prop == 7;
        default: return false;
    }
}

bool Refine::itemFitsTab(const json& item) const {
    const auto& places = itemSlots[static_cast<std::size_t>(tab)];
    for (std::size_t p = 0; p < places.size(); ++p)
        if (itemFitsPlace(tab, static_cast<int>(p), item)) return true;
    return false;
}

bool Refine::petFitsTab(const json& pet) const {
    // A filter of -1 shows every band. Tab 4 also leaves out pets of a class other than 10.
    if (colourFilter >= 0 && petBand(pet) != colourFilter) return false;
    return !(tab == 4 && hasOtherClassIds(pet));
}

// Skips the main pet at index 0 and any gaps, so its size is the number of secondaries really
// placed, not the length of the vector.
std::vector<std::int64_t> Refine::fusionSecondaries() const {
    std::vector<std::int64_t> out;
    const auto& places = petSlots[1];
    for (std::size_t i = 1; i < places.size(); ++i)
        if (places[i] > 0) out.push_back(places[i]);
    return out;
}

bool Refine::isPlaced(std::int64_t petId) const {
    const auto& places = petSlots[static_cast<std::size_t>(tab)];
    // The test for a positive id matters because 0 would otherwise match any empty place.
    return petId > 0 && std::find(places.begin(), places.end(), petId) != places.end();
}

void Refine::toast(const std::string& text) {
    if (game) game->showToast(text);
    if (testHooks().sayLog) std::fprintf(stderr, "[say] %s\n", text.c_str());
}

// Puts a pet into the current tab. A pet already there is refused, a free place is filled first,
// and a tab with a single place swaps its pet for the new one. Tabs with several full places ask
// the player to clear one.
void Refine::placePet(std::int64_t id) {
    auto& places = petSlots[static_cast<std::size_t>(tab)];
    if (std::find(places.begin(), places.end(), id) != places.end()) {
        toast("mascote repetido!");
        return;
    }
    if (tab == 1 && advancedFusion) {
        // The advanced rule depends on the band of the main pet. While the main place is empty, or
        // its pet has no rule, control falls through to the ordinary filling below, which takes
        // index 0 first.
        const json* main = findPet(places[0]);
        if (const AdvancedFusionRule* rule = main ? advancedFusionRule(petBand(*main)) : nullptr) {
            for (std::size_t i = 1; i <= 4 && i < places.size(); ++i)
                if (places[i] == 0) {
                    places[i] = id;
                    return;
                }
            // The four fixed places are full here, so the vector grows up to the limit of the
            // rule. A band 2 main pet allows 10 secondaries, which is up to six places beyond the
            // fixed ones.
            if (static_cast<int>(fusionSecondaries().size()) < rule->maxSecondaries) {
                places.push_back(id);
                return;
            }
            toast("Mais do que o número máximo de fusão.");
            return;
        }
    }
    for (std::int64_t& place : places)
        if (place == 0) {
            place = id;
            return;
        }
    if (places.size() == 1) {
        places[0] = id;
        return;
    }
    toast("Todos os espaços de mascote estão ocupados. Toque num mascote do quadro para tirá-lo.");
}

void Refine::placeItem(std::int64_t id) {
    const json item = findItem(id);
    if (item.is_null()) return;
    auto& places = itemSlots[static_cast<std::size_t>(tab)];
    for (std::size_t p = 0; p < places.size(); ++p) {
        if (!itemFitsPlace(tab, static_cast<int>(p), item)) continue;
        // The first place that accepts the item takes it, replacing whatever was there, since
        // items are not checked for a free place.
        places[p] = id;
        // The luck count starts at the most the stack allows, up to 5: a stack of 3 gives 3 and a
        // stack of 20 gives 5.
        if (tab == 6) luckCount = std::min(stackSize(item), 5);
        return;
    }
    if (tab == 1 && templateOf(item) == kElfTemplateId)
        toast("Os Elfos alquimia interior são usados sozinhos na Fusion Avançada.");
    else
        toast("Por favor, coloque o mascote e os itens corretos!");
}

void Refine::reloadData() {
    sendRpc("initViewPetMngP", json::array({nullptr}));
    requestApi("/api/bootstrap/inventory", "qz:inventory");
}

// Notes the send time and clears the last remark, so that event can tie a system message arriving
// within three seconds to this call.
void Refine::sendTracked(const std::string& method, json args) {
    lastSendTime = game ? game->gameTime : 0.0;
    lastSay.clear();
    sendRpc(method, std::move(args));
}

// Turns the id of a bag click into a real id. "#2" is the second entry that fits the current tab
// and filter, counted from 1, and "@name" finds a pet by its displayed name; anything else is read
// as a number. 0 means not found, and action then places nothing.
std::int64_t Refine::resolveBagId(const std::string& act, const std::string& id) const {
    const bool pets = act == "bagpet";
    if (!id.empty() && id[0] == '#') {
        const std::int64_t n = std::max<std::int64_t>(leadingId(id.substr(1)), 1);
        std::int64_t seen = 0;
        if (pets) {
            for (const json& pet : allPets())
                if (petFitsTab(pet) && ++seen == n) return petIdOf(pet);
        } else {
            for (const json& item : bagItems())
                if (itemFitsTab(item) && ++seen == n) return refineItemId(item);
        }
        return 0;
    }
    if (pets && !id.empty() && id[0] == '@') {
        const std::string name = id.substr(1);
        std::int64_t found = 0;
        for (const json& pet : allPets())
            if (petDisplayName(pet) == name) found = petIdOf(pet);
        return found;
    }
    return leadingId(id);
}

void Refine::pickAptitude() {
    const std::vector<std::pair<std::string, std::string>> options = {
        {"Força", ""}, {"Agilidade", ""}, {"Físico", ""}, {"Sabedoria", ""}, {"Espírito", ""}};
    pickList("Processo de Miragem", "Qual qualificação o mascote principal vai aprimorar?", options,
             [this](int i) {
                 if (i < 0 || i >= 5) return;
                 // Aptitudes are numbered from 1 and 0 means none chosen. An index outside the
                 // list leaves the earlier choice alone.
                 aptType = i + 1;
                 dirty = true;
             },
             "Escolher");
}

void Refine::pickElement() {
    const json* pet = findPet(petSlots[7][0]);
    const int current = pet ? clampToInt<int>(petNum(*pet, {"element", "elementId"}, 0)) : 0;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<int> numbers;
    for (int e = 1; e <= 6; ++e) {
        // The element the pet already has is left out, so list positions no longer equal element
        // numbers. numbers maps them back: for a pet with element 3 it holds 1, 2, 4, 5, 6, and
        // the third entry gives 4.
        if (current != 0 && e == current) continue;
        options.emplace_back(kElementNames[e - 1], "");
        numbers.push_back(e);
    }
    pickList("Elemento", "Selecione o elemento a ser modificado", options,
             [this, numbers](int i) {
                 if (i < 0 || static_cast<std::size_t>(i) >= numbers.size()) return;
                 chosenElement = numbers[static_cast<std::size_t>(i)];
                 dirty = true;
             },
             "Escolher");
}

void Refine::action(const std::string& act, const std::string& id) {
    dirty = true;
    const std::int64_t value = leadingId(id);
    // Both references are bound to the tab that was current when the click arrived. The "tab"
    // branch changes tab without using them, so code added after that change must fetch them
    // again.
    auto& pets = petSlots[static_cast<std::size_t>(tab)];
    auto& items = itemSlots[static_cast<std::size_t>(tab)];
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        // Clamped as a 64-bit value before the cast, so a huge id ends at the last tab instead of
        // wrapping.
        tab = static_cast<int>(std::clamp<std::int64_t>(value, 0, kRefineTabs - 1));
        petPage = itemPage = 0;
    } else if (act == "cf") {
        colourFilter = static_cast<int>(std::clamp<std::int64_t>(value, -1, 4));
        petPage = 0;
    } else if (act == "pp") {
        petPage = static_cast<int>(std::clamp<std::int64_t>(petPage + value, -1000000, 1000000));
    } else if (act == "ip") {
        itemPage = static_cast<int>(std::clamp<std::int64_t>(itemPage + value, -1000000, 1000000));
    } else if (act == "bagpet") {
        if (const std::int64_t petId = resolveBagId(act, id); petId > 0) placePet(petId);
    } else if (act == "bagitem") {
        if (const std::int64_t itemId = resolveBagId(act, id); itemId > 0) placeItem(itemId);
    } else if (act == "slotpet") {
        // Negative values become 0 and an id without digits already reads as 0, so both address
        // the first place. Positions past the end are ignored by the size test.
        const auto pos = static_cast<std::uint64_t>(std::max<std::int64_t>(value, 0));
        if (pos < pets.size()) pets[pos] = 0;
    } else if (act == "slotitem") {
        const auto pos = static_cast<std::uint64_t>(std::max<std::int64_t>(value, 0));
        if (pos < items.size()) items[pos] = 0;
    } else if (act == "luck") {
        const json luck = findItem(itemSlots[6][0]);
        const int most = luck.is_null() ? 1 : std::min(stackSize(luck), 5);
        // The step is limited to 10 either way before it is added, so a saturated id cannot
        // overflow the sum. From 4 with a step of 3 and a stack of 20, the sum 7 is cut to 5. With
        // no luck item placed the count is 1.
        luckCount = static_cast<int>(std::clamp<std::int64_t>(luckCount + std::clamp<std::int64_t>(value, -10, 10), 1, most));
    } else if (act == "apt") {
        pickAptitude();
    } else if (act == "elem") {
        pickElement();
    } else if (act == "shop") {
        const std::int64_t n = std::max<std::int64_t>(value, 0);
        const auto& offers = refineShopOffers(tab);
        if (n < static_cast<std::int64_t>(offers.size()) && game) {
            const RefineOffer& o = offers[static_cast<std::size_t>(n)];
            game->marketBuyOpen(o.templateId, o.name, o.iconCode, o.gold, o.bonus, o.kind);
        }
    } else if (act == "act") {
        run(id);
    }
}

// ---- results -----------------------------------------------------------------

void Refine::queueFlash(const std::string& text) {
    flashText = text;
    flashPending = true;
    // The text is due 0.2 seconds of game time from now. There is one slot for it, so a second
    // result queued before then replaces the first.
    flashAt = (game ? game->gameTime : 0.0) + 0.2;
}

void Refine::event(const std::string& name, const json& payload) {
    if (name == "onInitViewPetMngP") {
        dirty = true;
    } else if (name == "onSystemSay") {
        const double now = game ? game->gameTime : 0.0;
        // Only a remark heard within three seconds of the last tracked send is kept; others are
        // taken as unrelated to the operation.
        if (now - lastSendTime < 3.0 && payload.is_array() && !payload.empty() && payload[0].is_string())
            lastSay = jsonAsString(payload[0]);
    }
}

void Refine::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "onInitViewPetMngP" || method == "initViewPetMngP") {
        dirty = true;
        return;
    }
    static const char* const kHandled[] = {"petEat",  "petJoin", "petStar", "petStarClear", "petXsd",
                                           "petPzXsd", "petXd",  "petBook", "petElement",   "ensurePetEat"};
    // Answers to methods outside this list are dropped here, before they can show a result or
    // trigger a reload.
    if (std::none_of(std::begin(kHandled), std::end(kHandled), [&](const char* m) { return method == m; })) return;
    const json r = unwrapResultCopy(result);
    const json obj = jsonAsObject(r);
    // Each part can only veto: the call must have succeeded, the result must not read as false,
    // and none of the three flags may be false. An answer that carries no flags therefore counts
    // as a success.
    const bool success = ok && jsonAsBool(r, true) && !isFalse(obj, "flag") && !isFalse(obj, "ok") &&
                         !isFalse(obj, "isSuccess");
    std::string message = jsonStr(obj, "message");
    if (message.empty()) message = jsonStr(obj, "msg");
    dirty = true;
    if (method == "petEat") {
        petEatResult(success, obj, message);
        return;
    }
    queueFlash(!message.empty() ? message : resultFor(method, success));
    // The secondaries are cleared whether or not the fusion succeeded, while the main pet stays
    // placed. The places are set to 0 rather than removed, so the vector keeps its length.
    if (method == "petJoin")
        for (std::size_t i = 1; i < petSlots[1].size(); ++i) petSlots[1][i] = 0;
    if (method == "petElement" && success) chosenElement = 0;
    reloadData();
    if (game) game->scheduleInventoryReload(0.2);
}

// Unlike the other operations, success here also needs "succ" in the answer. Both outcomes take
// the second pet off its place, but only success resets the chosen aptitude and asks the player
// whether to apply the new value.
void Refine::petEatResult(bool success, const json& obj, const std::string& message) {
    auto& places = petSlots[6];
    if (!(success && jsonBoolStrict(obj, "succ"))) {
        queueFlash(!message.empty() ? message : "O Processo de Miragem falhou!");
        places[1] = 0;
        reloadData();
        return;
    }
    places[1] = 0;
    static const char* const kAptNames[] = {"Ataque", "Agilidade", "Resistencia", "Inteligência", "Energia"};
    double t = jsonNumOr(obj, "aptType", aptType);
    // A NaN or infinite number becomes 1 and the rest is held to 1 to 5, which keeps the index
    // into the five names valid.
    t = std::isfinite(t) ? std::clamp(t, 1.0, 5.0) : 1.0;
    const double oldValue = jsonNumOr(obj, "oldValue", 0);
    const double newValue = jsonNumOr(obj, "newValue", 0);
    const char* colour = newValue >= oldValue ? "#00ff00" : "#ff0000";
    // The text is markup, so the name and both numbers are escaped before they are joined to the
    // tags. An unchanged value is shown in the colour of a gain.
    const std::string text = "<span style=\"color:#f0e6c8;\">" + escRml(kAptNames[static_cast<int>(t) - 1]) +
                             " Qualificação: " + escRml(fmtNumber(oldValue)) + " para </span><span style=\"color:" +
                             colour + ";\">" + escRml(fmtNumber(newValue)) + "</span>";
    std::int64_t petId = places[0] >= 1 ? places[0] : jsonInt64(obj, "petId", 0, kJsonLoose);
    aptType = 0;
    // The pet id is captured by value, so the answer applies to the pet of this result even if the
    // player changes the places while the box is open.
    confirmBox("Resultado da Transformação", text, "Aplicar", [this, petId](bool yes) { applyPetEat(petId, yes); },
               true, "Não Aplicar");
    reloadData();
}

void Refine::applyPetEat(std::int64_t petId, bool yes) {
    if (yes) {
        // The answer to this call comes back through rpc, which shows its result and reloads the
        // data. Declining sends no operation, so that path has to reload here itself.
        sendTracked("ensurePetEat", json::array({petId}));
        return;
    }
    toast("Resultado não aplicado.");
    reloadData();
}

const char* refineTabLabel(int tabIndex) {
    static const char* const kLabels[kRefineTabs] = {"Reforçar",           "Integração",  "Restauração",   "Renascimento",
                                                     "Lavagem dos pontos", "Habilidades", "Transferência", "Elemento"};
    // Numbers outside the table are clamped, so the first or last label is returned instead of
    // reading past the array.
    return kLabels[std::clamp(tabIndex, 0, kRefineTabs - 1)];
}

}  // namespace qz
