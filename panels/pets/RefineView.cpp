// The refine panel's frame: the per-frame data watch, the pending result
// message, the tab bar, the tab's description and the markup builders that
// the tab views and the bag picker share.
#include <algorithm>
#include <array>
#include <string_view>
#include <cmath>
#include <string>

#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/pets/PetLookup.h"
#include "panels/pets/PetsState.h"
#include "panels/pets/Refine.h"
#include "panels/pets/RefineMarkup.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// One height per tab, indexed by the tab number and given before the 1.06 layout scale. buildView
// caps each at 104, so the 108 of the second tab ends as 104 and gives a box 110.24dp high.
constexpr float kIntroHeights[kRefineTabs] = {102, 108, 97, 104, 102, 110, 108, 100};

// The separator is written only once the result holds something, so there is no newline at the
// front or at the end.
std::string joinLines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

// The number of characters of a UTF-8 text (bytes that do not continue one).
int utf8Length(const char* text) {
    // Continuation bytes look like 10xxxxxx, so masking with 0xC0 gives 0x80 for them. "Força" has
    // six bytes, but the second byte of its "ç" is skipped and the count is 5. The text must be
    // zero-terminated and not null.
    int n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if ((*p & 0xC0) != 0x80) ++n;
    return n;
}

// Casting a double that does not fit into a 64-bit integer is undefined, so the extremes are
// caught first: NaN and infinities give 0, and values from 9.2e18 up, just under 2^63, saturate.
// Other values drop their fraction towards zero, so 2.9 gives 2 and -2.9 gives -2.
std::int64_t truncated(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return static_cast<std::int64_t>(v);
}

// Wrap-around arithmetic on the fingerprint, without signed overflow.
std::int64_t wrapMulAdd(std::int64_t mul, std::int64_t acc, std::int64_t add) {
    // Unsigned 64-bit arithmetic wraps modulo 2^64, so a long list of items or pets can carry the
    // fingerprint past the signed range with a defined result.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(mul) * static_cast<std::uint64_t>(acc) +
                                     static_cast<std::uint64_t>(add));
}

// The members of `object` named by `keys` that are not null, found in one
// pass over its members (`found` entries already set are kept). Returns the
// object's "property" member (null when it has none), so that a caller can
// look there next.
template <std::size_t N>
const json* scanMembers(const json& object, const std::array<std::string_view, N>& keys,
                        std::array<const json*, N>& found, bool onlyMissing = false) {
    const json* property = nullptr;
    // Anything but an object leaves `found` untouched, so the caller then reads its keys as
    // missing.
    if (!object.is_object()) return property;
    // The cheap byte tests before the full compare: this runs every frame.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        const json& value = it.value();
        // Taken before the null test, so a "property" that is null is still returned and the
        // caller has to check that it is an object. With `onlyMissing` set, the object scanned is
        // itself a "property", and a further one nested in it is ignored.
        if (!onlyMissing && key == "property") property = &value;
        if (value.is_null()) continue;
        const std::size_t size = key.size();
        // The compare below reads the first and last byte of the key, which an empty key does not
        // have.
        if (size == 0) continue;
        for (std::size_t i = 0; i < N; ++i) {
            const std::string_view want = keys[i];
            // Length and last byte reject most near misses: "aptAgility" and "aptStamina" both
            // have ten bytes and start with "a", but end differently. The test of `found[i]` comes
            // first, so a value from an earlier pass wins over one found now.
            if (!found[i] && size == want.size() && key[size - 1] == want[size - 1] && key[0] == want[0] &&
                key == want) {
                // This points into the scanned JSON, so the result is valid only while that object
                // is neither changed nor destroyed.
                found[i] = &value;
                break;
            }
        }
    }
    return property;
}

}  // namespace

// The texts are built once, on the first call, and the returned reference stays valid until the
// program ends. They are markup and are used unescaped, so a new text must write its own entities
// and close its own tags.
const std::string& refineIntroText(int tab) {
    // The comparison signs of the star rules are written as entities: the
    // text is markup, and a bare "<" would open a tag.
    static const std::string kTexts[kRefineTabs] = {
        joinLines({"Descrição: ",
                   "1. Aprimorar o mascote aumentará a qualidade dele. O aprimoramento precisará de pílulas internas. "
                   "Pílulas internas diferentes aumentaram a qualidade de forma diferenciada.",
                   "2. Aprimoramento do mascote é representado por valor de estrelas. Atualmente, todos os mascotes "
                   "podem ser aprimorados até 12 estrelas.",
                   "3. Aprimoramento falhou: Se o valor de estrelas do mascote a ser aprimorado for &lt;=7, as pílulas "
                   "internas desaparecerão, sem perda extra; se o valor de estrelas do mascote a ser aprimorado for "
                   "&gt;=8, o valor de estrelas será zerado e as pílulas internas de aprimoramento desaparecerão, a "
                   "menos que use \"Pílula da Benção Interna\" durante o aprimoramento.",
                   "4. Pílulas Internas são vinculadas e só podem ser usadas em mascotes vinculados.",
                   "5. Se o valor de estrelas for =9, ganhará um adicional de 0.1 de qualidade; se o valor de estrelas "
                   "for =10, ganhará um adicional de 0.3 de qualidade; se o valor de estrelas for =11, ganhará um "
                   "adicional de 0.35 de qualidade; se o valor de estrelas for =12, ganhará um adicional de 0.4 de "
                   "qualidade."}),
        joinLines({"Descrição: ",
                   "1. Os mascotes da mesma espécie e mesma qualidade base (cor) podem ser integrados. Os mascotes que "
                   "forem integrados terão sua qualidade aumentada.",
                   "2. Para integrar, é necessário um mascote principal e 4 secundários. Após uma integração "
                   "sucedida, a qualidade base do mascote aumentará, os outros atributos não mudarão e os 4 mascotes "
                   "secundários desaparecerão.",
                   "3. Uma chance de sucesso será mostrada durante a integração. Caso ela falhar, não haverá mudança "
                   "no mascote principal e os mascotes secundários desaparecerão.",
                   "4. Quando fizer a integração, um dos mascotes deve ser vinculado. Quando feito com sucesso, o novo "
                   "mascote também será vinculado. Um mascote secundário vinculado pode ser usado apenas para "
                   "integrar um mascote primário vinculado.",
                   "5. Fusion Avançada: mascotes Azul e Roxo podem integrar de 4 a 10 (Azul) ou 16 (Roxo) "
                   "secundários, consumindo Elfos alquimia interior (1 por mascote no Azul, 2 no Roxo); quanto mais "
                   "mascotes, maior a chance, até 100%."}),
        joinLines({"Descrição:",
                   "1. A restauração do mascote torna as qualificações básicas re-aleatórias; cada pílula age na "
                   "qualificação do seu atributo.",
                   "2. A taxa de sucesso do item é 100%. O mascote deve estar vinculado.",
                   "3. A pílula comum sorteia a qualificação entre a base e o máximo; se o resultado for menor do que "
                   "antes, a qualificação do mascote permanece inalterada. A pílula avançada só aumenta, por uma "
                   "porcentagem aleatória, sem diminuir.",
                   "4. A qualificação final do mascote = (qualificação básica + qualificação de metamorfose) * "
                   "coeficiente de qualidade (qualidade básica + qualidade do aprimoramento)."}),
        joinLines({"Descrição:",
                   "1. O renascimento pode mudar o fator de qualidade do mascote; precisa da Pílula de Renascimento.",
                   "2. Mascotes <span class=\"in\" style=\"color:#00ff00;\">Verde</span> ou acima podem renascer, e "
                   "precisam estar vinculados.",
                   "3. O renascimento re-sorteia o fator de qualidade dentro da cor atual do mascote: <span "
                   "class=\"in\" style=\"color:#fa5b05;\">Laranja</span> no máximo 2.5; <span class=\"in\" "
                   "style=\"color:#ff00ff;\">Roxo</span> no máximo 2.0; <span class=\"in\" "
                   "style=\"color:#0066ff;\">Azul</span> no máximo 1.6; <span class=\"in\" "
                   "style=\"color:#00ff00;\">Verde</span> no máximo 1.3.",
                   "4. O renascimento só altera o fator de qualidade; não afeta os outros atributos do mascote.",
                   "5. Se o fator de qualidade depois do renascimento for menor do que antes, o fator do mascote "
                   "permanece inalterado."}),
        joinLines({"Descrição: ",
                   "1. O mascote restituído deve ser uma besta sagrada vinculada. Os mascotes capturados não podem "
                   "passar por esse tipo de restauração.",
                   "2. A restauração usa uma Pílula de Restauração Elemental (Besta Sagrada). Após usar, o nível, "
                   "habilidade, qualidade e atributos ficarão intactos. Apenas o estado Potencial será restaurado aos "
                   "pontos adicionais.",
                   "3. A Pílula de Restauração Elemental (Besta Sagrada) é usada apenas uma vez, com taxa de sucesso "
                   "de 100%."}),
        joinLines({"Descrição: ",
                   "1. Através de livros de habilidade do mascote (Dicas do Especialista em Feras Monstruosas), um "
                   "mascote pode aprender novas habilidades.",
                   "2. Há um limite estrito para aprender as habilidades. Os requisitos e as descrições das "
                   "habilidades estão nos livros de habilidades dos mascotes, e devem ser das espécies e níveis "
                   "correspondentes.",
                   "3. Com cada aprimoramento, o mascote também tem uma chance de aprimorar uma habilidade.",
                   "4. O número de habilidades que um mascote pode aprender pode ser aumentado em \"Detalhes\" no "
                   "Painel de Mascotes; o máximo de habilidades é 15. Lá você também pode melhorar ou remover "
                   "habilidades do mascote.",
                   "5. A taxa de sucesso do mascote aprender o livro é de 100%."}),
        joinLines({"Descrição:",
                   "1. Processo de Miragem: o mascote principal aprimora uma qualificação usando outro mascote (o "
                   "secundário). Com sucesso ou não, o mascote secundário desaparece; o principal é mantido.",
                   "2. Condição: o principal deve estar vinculado e os dois mascotes devem ser <span class=\"in\" "
                   "style=\"color:#ff00ff;\">Roxo</span> ou acima.",
                   "3. A qualificação escolhida recebe o excedente do secundário no valor Ex (Qualificação final = "
                   "(básica + Ex) * fator de qualidade). Vale sempre a última miragem.",
                   "4. Chance base: cada <span class=\"in\" style=\"color:#ff00ff;\">Roxo</span> selvagem 10%, cada "
                   "<span class=\"in\" style=\"color:#fa5b05;\">Laranja</span> selvagem 15%; cada <span class=\"in\" "
                   "style=\"color:#ff00ff;\">Roxo</span> besta sagrada 15%, cada <span class=\"in\" "
                   "style=\"color:#fa5b05;\">Laranja</span> besta sagrada 30%. Mesma família: +20%; famílias "
                   "diferentes: a chance base cai pela metade.",
                   "5. Pedra da Sorte: cada pedra aumenta 20% a chance, até cinco."}),
        joinLines({"Descrição:",
                   "1. Consome <span class=\"in\" style=\"color:#00ff00;\">uma certa quantidade de pratas </span>para "
                   "modificar o <span class=\"in\" style=\"color:#00ff00;\">elemento </span>do mascote.",
                   "2. Você pode selecionar o elemento livremente e não influenciará em outras propriedades do "
                   "mascote."}),
    };
    // A tab number out of range yields the nearest text instead of reading past the array: -1
    // gives the first.
    return kTexts[std::clamp(tab, 0, kRefineTabs - 1)];
}

// ---- data watch and pruning ----------------------------------------------------

void Refine::watchData() {
    // Without game or pet state the old fingerprint stays, so nothing is marked for redrawing.
    if (!game || !game->petsState) return;
    const json& pets = game->petsState->pets;
    // The number of pets seeds the fingerprint, so three pets start it at 3000009. The list of
    // items is folded in next and the pets after it.
    std::int64_t stamp = pets.is_array() ? wrapMulAdd(static_cast<std::int64_t>(pets.size()), 1000003, 0) : 0;
    if (const json* items = jsonFind(game->inventory, "items"); items && items->is_array()) {
        static constexpr std::array<std::string_view, 3> kItemKeys = {"instanceId", "id", "stackNum"};
        for (const json& item : *items) {
            std::array<const json*, 3> found{};
            scanMembers(item, kItemKeys, found);
            // "instanceId" takes precedence over "id", and an item with neither counts as 0.
            const json* id = found[0] ? found[0] : found[1];
            const std::int64_t idValue = id ? truncated(jsonAsNumber(*id, 0)) : 0;
            const std::int64_t stackValue = found[2] ? truncated(jsonAsNumber(*found[2], 0)) : 0;
            // The running value is multiplied before each item is added, which makes the order of
            // the items count too. From 3000009, an item with id 40 and a stack of 5 gives 31 *
            // 3000009 + 40 + 35 = 93000354.
            stamp = wrapMulAdd(31, stamp, static_cast<std::int64_t>(static_cast<std::uint64_t>(idValue) +
                                                                   7u * static_cast<std::uint64_t>(stackValue)));
        }
    }
    if (pets.is_array()) {
        // level, starLevel, star, growRate, element, the ten aptitudes, attLastPoint
        static constexpr std::array<std::string_view, 16> kPetKeys = {
            "level",         "starLevel",    "star",         "growRate",          "element",    "aptStrength",
            "aptAgility",    "aptStamina",   "aptIntelligence", "aptEnergy",      "aptStrengthEx", "aptAgilityEx",
            "aptStaminaEx",  "aptIntelligenceEx", "aptEnergyEx", "attLastPoint"};
        for (const json& pet : pets) {
            // One pass over the pet's members, then over its "property" for
            // the keys the pet itself lacks.
            std::array<const json*, 16> found{};
            const json* property = scanMembers(pet, kPetKeys, found);
            // A copy from before the second scan, because afterwards `found` no longer tells
            // whether a value came from the pet or from its "property". The choice of the star
            // value below depends on that difference.
            const std::array<const json*, 16> inPet = found;
            // The second scan is skipped when the pet itself already has all sixteen keys, which
            // saves work on each frame.
            if (property && property->is_object() &&
                std::any_of(found.begin(), found.end(), [](const json* v) { return v == nullptr; }))
                scanMembers(*property, kPetKeys, found, true);
            // The indices here and in the sum below are positions in kPetKeys, so inserting or
            // reordering a key means changing them as well. A key found nowhere counts as 0.
            const auto num = [&](std::size_t i) { return found[i] ? jsonAsNumber(*found[i], 0) : 0.0; };
            // "starLevel" else "star", each looked for in the pet before its "property".
            const json* star = inPet[1] ? inPet[1] : inPet[2] ? inPet[2] : found[1] ? found[1] : found[2];
            const double stars = star ? jsonAsNumber(*star, 0) : 0.0;
            // growRate is weighted by 1000 so that its decimals survive the later truncation:
            // going from 1.25 to 1.26 moves the sum by 10. Level 10, two stars, growRate 1.25 and
            // element 3 give 130 + 14 + 1250 + 9 = 1403, before the aptitudes and attLastPoint are
            // added.
            double v = 13 * num(0) + 7 * stars + 1000 * num(3) + 3 * num(4);
            for (std::size_t i = 5; i < 15; ++i) v += num(i);
            v += 5 * num(15);
            stamp = wrapMulAdd(17, stamp, truncated(v));
        }
    }
    // The flag is only ever raised here. render() lowers it when it rebuilds, so a redraw asked
    // for elsewhere is not lost when the data is unchanged.
    if (stamp != dataStamp) {
        dataStamp = stamp;
        dirty = true;
    }
}

// Sets places to 0, the mark of an empty place, when their pet or item is gone. buildView calls
// this before any markup is made, so the views work from the remaining selections.
void Refine::pruneSlots() {
    if (!game || !game->petsState) return;
    const json& pets = game->petsState->pets;
    // An empty or absent list of pets clears nothing, so the chosen pets survive until a filled
    // list is there to check them against.
    if (pets.is_array() && !pets.empty())
        for (auto& places : petSlots)
            for (std::int64_t& id : places)
                if (id > 0 && !findPet(id)) id = 0;
    // Places for items are checked only when the inventory has an "items" member. The bag is
    // fetched once and then searched for each place.
    if (jsonFind(game->inventory, "items")) {
        const std::vector<json> bag = bagItems();
        for (auto& places : itemSlots)
            for (std::int64_t& id : places)
                if (id >= 1 && std::none_of(bag.begin(), bag.end(), [&](const json& it) { return refineItemId(it) == id; }))
                    id = 0;
    }
    // The second tab's list keeps its first five places fixed, even when empty. Zeros after them
    // are removed and later ids move up: {9, 3, 0, 5, 6, 0, 8} becomes {9, 3, 0, 5, 6, 8}. An
    // index above 4 can therefore name another pet after a rebuild.
    auto& fusion = petSlots[1];
    if (fusion.size() > 5) {
        auto tail = std::remove(fusion.begin() + 5, fusion.end(), 0);
        fusion.erase(tail, fusion.end());
    }
    // The count for the item in the seventh tab stays between 1 and the smaller of its stack and
    // 5: a wish for 4 with 2 in the stack becomes 2, and 7 with 9 in the stack becomes 5. Without
    // an item it returns to 1. The first place of that tab must exist, even if it holds 0.
    const json luck = findItem(itemSlots[6][0]);
    if (luck.is_null()) luckCount = 1;
    else luckCount = std::clamp(luckCount, 1, std::min(stackSize(luck), 5));
}

// ---- the render --------------------------------------------------------------

std::string Refine::buildView() {
    // This has to come first: it may clear ids, shorten the second tab's list and change
    // luckCount, all of which the views read.
    pruneSlots();
    std::string out;
    out.reserve(24000);
    // Tab bar: shares by label length, at most 12 characters counted.
    float weights[kRefineTabs];
    float sum = 0;
    for (int i = 0; i < kRefineTabs; ++i) {
        // The added 4 keeps short labels from getting a very narrow tab, and the cap of 12 keeps
        // long ones from crowding out the rest. Three characters weigh 7, and twenty weigh 16.
        weights[i] = static_cast<float>(std::min(utf8Length(refineTabLabel(i)), 12) + 4);
        sum += weights[i];
    }
    float x = 18.72f;
    for (int i = 0; i < kRefineTabs; ++i) {
        // Dividing by the sum of weights makes the shares add up to 457.92, the width of the panel
        // below, whatever the labels are. Each button is drawn 2dp narrower than its share, which
        // leaves the gap to the next.
        const float k = weights[i] * 457.92f / sum;
        const char* label = refineTabLabel(i);
        const std::string extra =
            utf8Length(label) > 13 ? " white-space:normal; line-height:10dp; font-size:9dp; padding-top:2dp;" : "";
        out += "<button class=\"rtab";
        if (i == tab) out += " on";
        out += " hit\" data-act=\"tab\" data-id=\"" + std::to_string(i) + "\" style=\"" +
               plainBoxStyle(x, 49.6f, k - 2, 25) + extra + "\">" + escRml(label) + "</button>";
        x += k;
    }
    out += boxDivStyled("panel", 18.72f, 73.6f, 457.92f, 281.96f, "");
    // `tab` indexes the array directly, without the clamp that refineIntroText has, so it must
    // already be a valid tab number.
    const float introHeight = std::min(kIntroHeights[tab], 104.0f);
    // The description is an element of its own and is written only when the tab changes, so
    // redrawing the rest keeps the player's scroll position in it. While there is no document,
    // renderedTab stays as it was and the text is written on a later build.
    if (document && tab != renderedTab) {
        renderedTab = tab;
        setRmlById(document, "intro", refineIntroText(tab));
        setPropertyById(document, "intro", "left", fmtFloat2(29.32f) + "dp");
        setPropertyById(document, "intro", "top", fmtFloat2(81.02f) + "dp");
        setPropertyById(document, "intro", "width", fmtFloat2(436.72f) + "dp");
        setPropertyById(document, "intro", "height", fmtFloat2(introHeight * 1.06f) + "dp");
        // The same element serves all tabs, so without this a new text would open at the scroll
        // position of the one before.
        if (Rml::Element* intro = document->GetElementById("intro")) intro->SetScrollTop(0.0f);
    }
    // The rule follows the height of the description and lies 2.12dp below its lower edge: for a
    // height of 104 the box ends at 191.26 and the rule is at 193.38.
    out += boxDivStyled("hline", 29.32f, (introHeight + 69) * 1.06f + 10, 436.72f, 1, "");
    // Each view appends to `out`, and the bag picker is added after it. Any number without a case
    // of its own falls to viewElement.
    switch (tab) {
        case 0: viewStars(out); break;
        case 1: viewFusion(out); break;
        case 2: viewRestore(out); break;
        case 3: viewRebirth(out); break;
        case 4: viewRestitution(out); break;
        case 5: viewSkillBook(out); break;
        case 6: viewMiragem(out); break;
        default: viewElement(out); break;
    }
    bagPicker(out);
    return out;
}

// The data watch runs before the test of `dirty`, so a change in the data is drawn in the same
// frame. When nothing has changed, the call ends without building any markup.
void Refine::render() {
    watchData();
    // The message waits until the game clock reaches flashAt. The flag is dropped before say() is
    // called, so each pending message is given once.
    if (flashPending && game && game->gameTime >= flashAt) {
        flashPending = false;
        // A text in lastSay takes precedence over flashText, and it is cleared afterwards so that
        // it cannot replace the text of a later message.
        say(!lastSay.empty() ? lastSay : flashText);
        lastSay.clear();
    }
    if (!dirty) return;
    // Lowered before the build and not after it, so that a request for a redraw raised while
    // building is still there on the next frame.
    dirty = false;
    const std::string markup = buildView();
    // kMinFontDp is passed along for the whole markup, because builders such as refineEmptyNote
    // write their font sizes without comparing them with it.
    if (document) setRmlById(document, "dyn", withFontFloor(markup, kMinFontDp));
}

// ---- builders ------------------------------------------------------------------

std::string refineLabel(const std::string& text, float x, float y, float w, float h, float fontSize,
                        const char* colour, const char* align, bool bold) {
    // Written no smaller than the window's floor, and measured at that size.
    const float size = std::max(fontSize, Refine::kMinFontDp);
    // The line height equals the height of the box, which centres the single line vertically.
    std::string out = "<div class=\"t\" style=\"" + plainBoxStyle(x, y, w, h) + " line-height:" + fmtFloat2(h) +
                      "dp; font-size:" + fmtFloat2(size) + "dp; color:" + colour + "; text-align:" + align + ";";
    // Bold text has its own measuring function, so the width is judged in the weight it is drawn
    // in. Shortening happens before escaping, so an entity such as "&amp;" can never be cut in
    // half.
    if (bold) out += " font-weight:bold;";
    // A label wider than its box ends in "..." rather than being cut mid-letter.
    return out + "\">" + escRml(bold ? ellipsizeBoldText(text, w, size) : ellipsizeText(text, w, size)) + "</div>";
}

// `rml` is inserted as it stands, so callers must escape plain text themselves, for instance
// through refineColourSpan. Unlike refineLabel this neither shortens the text nor raises the font
// size. Lines are 3dp taller than the font, so size 9 gives 12dp.
std::string refineRichText(const std::string& rml, float x, float y, float w, float h, float fontSize,
                           const char* colour, const char* align) {
    return "<div class=\"tw\" style=\"" + plainBoxStyle(x, y, w, h) + " line-height:" + fmtFloat2(fontSize + 3) +
           "dp; font-size:" + fmtFloat2(fontSize) + "dp; color:" + colour + "; text-align:" + align +
           "; font-weight:bold;\">" + rml + "</div>";
}

std::string refineEmptyNote(const std::string& text, float x, float y, float w, float h) {
    // The note is 36dp high, room for three lines of 12dp, and centred in the given area: with y
    // 100 and h 80 it runs from 122 to 158.
    return "<div class=\"tw\" style=\"" + plainBoxStyle(x + 6, y + h / 2 - 18, w - 12, 36) +
           " line-height:12dp; font-size:9dp; color:#8c9aa6; text-align:center;\">" + escRml(text) + "</div>";
}

// Only the text is escaped. The colour goes into the style as it is, so it must be a valid colour
// value and not free text.
std::string refineColourSpan(const char* colour, const std::string& text) {
    return std::string("<span class=\"in\" style=\"color:") + colour + ";\">" + escRml(text) + "</span>";
}

std::string refineButton(const std::string& act, const std::string& id, const std::string& label, float x, float y,
                         float w, const std::string& style, float h) {
    // The first letter of `style` picks the button class: "b" gives "bbtn" and "b off" gives "bbtn
    // off", while "off" gives "gbtn off". A modifier meant for "gbtn" must therefore not start
    // with a "b".
    std::string cls = !style.empty() && style[0] == 'b' ? "bbtn" + style.substr(1) : "gbtn " + style;
    // The id and the label are escaped but the action is not, so `act` must be a plain word.
    return "<button class=\"" + cls + " hit\" data-act=\"" + act + "\" data-id=\"" + escRml(id) + "\" style=\"" +
           plainBoxStyle(x, y, w, h) + " line-height:" + fmtFloat2(h - 1) + "dp;\">" + escRml(label) + "</button>";
}

std::string refineItemName(const json& item) {
    std::string name = jsonStr(item, "name");
    return name.empty() ? jsonStr(item, "itemName") : name;
}

int refinePetLevel(const json& pet) {
    const double v = petNum(pet, {"level", "lev", "lv"}, 1);
    // The clamp comes before the cast because a double outside the range of int has no defined
    // conversion. A missing, infinite or NaN level gives 1.
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1e9, 1e9)) : 1;
}

// Turns an unscaled layout height into the window's dp. A y of 0 gives 60 * 1.06 + 10 = 73.6, the
// top of the panel that buildView draws, and the rule under the description lies at
// refineLayoutY(introHeight + 9).
float refineLayoutY(float y) { return (y + 60) * 1.06f + 10; }

std::string Refine::infoBox(const std::string& title, const std::vector<InfoRow>& rows, float x, float y, float w,
                            float h, const std::string& emptyText) const {
    std::string out = boxDivStyled("tarea", x, y, w, h, "");
    out += refineLabel(title, x + 6, y + 3, w - 12, 14, 9.5f, "#e2c378", "left", true);
    out += boxDivStyled("hline", x + 6, y + 18, w - 12, 1, "");
    // With no rows the title and the rule remain, and the note is centred in the space below.
    if (rows.empty()) return out + refineEmptyNote(emptyText, x, y + 10, w, h - 10);
    // Rows are at most 12dp high and shrink when there are many, so that they stay in the box:
    // with h 94, five rows get 12dp each and seven get 10dp. The 24 covers the 21 above the first
    // row and 3 below the last.
    const float rh = std::min((h - 24) / static_cast<float>(rows.size()), 12.0f);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float ry = y + 21 + static_cast<float>(i) * rh;
        out += refineLabel(rows[i].label, x + 7, ry, 0.58f * w, rh, 9, "#a9b8c4", "left", false);
        // The value is right-aligned over the whole row, so that a long value
        // may reach towards its label instead of being cut.
        out += refineLabel(rows[i].value, x + 7, ry, w - 14, rh, 9,
                           rows[i].colour ? rows[i].colour : "#f2f6f8", "right", true);
    }
    return out;
}

std::string Refine::statusLine(const std::string& text, const char* colour) const {
    if (text.empty()) return {};
    // Text that comes back unchanged from the shortening fits on one line at this size, so the
    // comparison serves as the width test.
    if (ellipsizeBoldText(text, 444, 9.5f) == text) return refineLabel(text, 26, 298, 444, 14, 9.5f, colour, "center", true);
    // Too long for one line (the advanced fusion's counts): two smaller lines
    // in the gap above the buttons.
    return "<div class=\"tw\" style=\"" + plainBoxStyle(26, 295, 444, 22) +
           " line-height:11dp; font-size:8.5dp; color:" + colour + "; text-align:center; font-weight:bold;\">" +
           escRml(text) + "</div>";
}

std::string Refine::buttonRow(const std::vector<ButtonSpec>& buttons, float leadWidth,
                              const std::string& leadMarkup) const {
    float total = leadWidth;
    for (const ButtonSpec& b : buttons) total += b.width;
    int gaps = static_cast<int>(buttons.size());
    // Without a lead block there is one gap fewer than there are buttons. An empty list gives -1
    // here, which the next line raises to 0.
    if (leadWidth <= 0) --gaps;
    // Centres the row on x = 248. Two buttons of 80 without a lead make 160 plus one gap of 10, so
    // the row starts at 163 and ends at 333.
    float x = 248 - (10.0f * static_cast<float>(std::max(gaps, 0)) + total) / 2;
    std::string out;
    if (leadWidth > 0) {
        out += "<div style=\"" + plainBoxStyle(x, 318, leadWidth, 26) + "\">" + leadMarkup + "</div>";
        x += leadWidth + 10;
    }
    for (const ButtonSpec& b : buttons) {
        out += refineButton(b.act, b.id, b.label, x, 318, b.width, b.style, 26);
        x += b.width + 10;
    }
    return out;
}

std::vector<Refine::InfoRow> Refine::aptitudeRows(const json* pet, int mode) const {
    std::vector<InfoRow> rows;
    // No pet gives no rows, which makes infoBox show its note for the empty case.
    if (!pet) return rows;
    static const char* const kKeys[5][4] = {{"aptStrength", "aptStrengthBase", "aptStrengthEx", "Força"},
                                            {"aptAgility", "aptAgilityBase", "aptAgilityEx", "Agilidade"},
                                            {"aptStamina", "aptStaminaBase", "aptStaminaEx", "Físico"},
                                            {"aptIntelligence", "aptIntelligenceBase", "aptIntelligenceEx", "Inteligência"},
                                            {"aptEnergy", "aptEnergyBase", "aptEnergyEx", "Espírito"}};
    for (const auto& k : kKeys) {
        const double cur = petNum(*pet, {k[0]}, 0);
        // A pet without a base value uses its current value as the base, so the maximum below is
        // then 1.2 times the current one.
        const double base = petNum(*pet, {k[1]}, cur);
        const double ex = petNum(*pet, {k[2]}, 0);
        // The maximum is 120% of the base, rounded to a whole number: a base of 84 gives 100.8 and
        // so 101. Mode 0 colours a row once the current value reaches it.
        const double max = std::round(base * 1.2);
        InfoRow row{k[3], {}, nullptr};
        switch (mode) {
            case 0:
                row.value = fmtNumber(cur);
                if (cur >= max) row.colour = "#7fe0a0";
                break;
            case 1: row.value = fmtNumber(max); break;
            // With a current value of 90 and an extra of 5, this mode shows both parts, "90 +5",
            // and the default mode shows their sum, 95. An extra of zero or less is left out here
            // but still counts in the sum.
            case 2: row.value = fmtNumber(cur) + (ex > 0 ? " +" + fmtNumber(ex) : std::string()); break;
            default: row.value = fmtNumber(cur + ex); break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// "imgCode" is preferred to "iconCode". With neither, the empty result tells petPortrait to draw a
// label from the name instead.
std::string Refine::petImage(const json& pet) {
    std::string code = jsonStr(pet, "imgCode");
    if (code.empty()) code = jsonStr(pet, "iconCode");
    return code.empty() ? std::string() : iconPath(code);
}

std::string Refine::petPortrait(const json* pet, float x, float y, float size) const {
    if (!pet) return {};
    std::string out = "<div class=\"ring\" style=\"" + plainBoxStyle(x, y, size, size) +
                      " border-color:" + bandColour(petBand(*pet)) + ";\"></div>";
    // The picture is inset by 2dp on each side so that the ring around it stays visible: a size of
    // 36 leaves 32 for the image.
    if (std::string path = petImage(*pet); !path.empty())
        return out + "<img src=\"" + escRml(path) + "\" style=\"" + plainBoxStyle(x + 2, y + 2, size - 4, size - 4) +
               "\"/>";
    const std::string name = petDisplayName(*pet);
    return out + refineLabel(name.substr(0, 1), x, y, size, size, 16, "#f0dca0", "center", true);
}

std::string Refine::itemIcon(const json& item, float x, float y, float size, int countOverride) {
    // Null, an empty object and an empty array all count as no item and draw nothing.
    if (item.is_null() || (item.is_object() && item.empty()) || (item.is_array() && item.empty())) return {};
    std::string out;
    if (std::string code = jsonStr(item, "iconCode"); !code.empty()) {
        std::string img = "<img src=\"" + escRml(iconPath(code)) + "\" style=\"" +
                          plainBoxStyle(x + 2, y + 2, size - 4, size - 4) + "\"/>";
        out += withTip(withItemLink(std::move(img), itemLinkFromJson(item)), item);
    }
    // A negative override means the item's own stack size. An override of 0 or 1 hides the badge,
    // as it is drawn only for counts above 1, and an item without an icon can still have one.
    const int count = countOverride >= 0 ? countOverride : stackSize(item);
    if (count > 1)
        out += "<div class=\"cnt\" style=\"" + plainBoxStyle(x + 1, y + size - 12, size - 4, 11) + "\">" +
               std::to_string(count) + "</div>";
    return out;
}

std::string Refine::slotCard(bool isPet, int index, const std::string& title, float x, float y, float w) {
    std::string out = boxDivStyled("tarea", x, y, w, 94, "");
    out += refineLabel(title, x + 3, y + 3, w - 6, 13, 8.5f, "#e2c378", "center", true);
    const auto& pets = petSlots[static_cast<std::size_t>(tab)];
    const auto& items = itemSlots[static_cast<std::size_t>(tab)];
    const json* pet = nullptr;
    json item;
    // A negative index must not be cast to an unsigned type, where it would become huge. It is
    // raised to 0 here, and the tests below still refuse it, so an index out of range draws an
    // empty card.
    const auto at = static_cast<std::size_t>(std::max(index, 0));
    if (isPet && index >= 0 && at < pets.size()) pet = findPet(pets[at]);
    if (!isPet && index >= 0 && at < items.size()) item = findItem(items[at]);
    const bool empty = isPet ? pet == nullptr : item.is_null();
    // Centres the 38dp place in the card: a width of 100 leaves 31 on each side. The two lines of
    // text below hang from `sy` at +41 and +53 and end inside the card's height of 94.
    const float sx = x + (w - 38) / 2, sy = y + 19;
    out += boxDivStyled(empty ? "slot" : "slot full", sx, sy, 38, 38, "");
    if (pet) {
        out += petPortrait(pet, sx + 1, sy + 1, 36);
        out += refineLabel(petDisplayName(*pet), x + 3, sy + 41, w - 6, 12, 8.5f, bandColour(petBand(*pet)), "center",
                           true);
        std::string line = "Lv " + std::to_string(refinePetLevel(*pet));
        const double stars = petStars(*pet);
        // Below one star nothing is added, and exactly 1 takes the singular.
        if (stars >= 1) line += "  ·  " + fmtNumber(stars) + (stars == 1 ? " estrela" : " estrelas");
        out += refineLabel(line, x + 3, sy + 53, w - 6, 11, 8, "#8fa3b2", "center", false);
    } else if (empty) {
        out += "<div class=\"plus\" style=\"" + plainBoxStyle(sx, sy, 38, 38) + "\">+</div>";
        out += refineLabel(isPet ? "Toque num mascote" : "Toque num item", x + 3, sy + 41, w - 6, 12, 8, "#6f7f8c",
                           "center", false);
        out += refineLabel("da bolsa", x + 3, sy + 53, w - 6, 11, 8, "#6f7f8c", "center", false);
    } else {
        // In the seventh tab the badge shows the number chosen for use, and elsewhere the -1 lets
        // itemIcon show the stack.
        out += itemIcon(item, sx + 1, sy + 1, 36, tab == 6 ? luckCount : -1);
        out += refineLabel(refineItemName(item), x + 3, sy + 41, w - 6, 12, 8.5f, "#e8dcb4", "center", true);
        if (tab == 6) {
            // The minus button, the count and the plus button are 16 + 28 + 16 = 60 wide, so
            // starting 30 left of the middle centres them. The buttons carry -1 and 1 as their
            // ids, and pruneSlots brings luckCount back into range on each build.
            const float qx = x + w / 2 - 30, qy = sy + 53;
            out += refineButton("luck", "-1", "-", qx, qy, 16, "b", 13);
            out += refineLabel("x" + std::to_string(luckCount), qx + 16, qy, 28, 13, 9, "#ffe9a6", "center", true);
            out += refineButton("luck", "1", "+", qx + 44, qy, 16, "b", 13);
        } else {
            out += refineLabel("Na bolsa: " + std::to_string(stackSize(item)), x + 3, sy + 53, w - 6, 11, 8,
                               "#8fa3b2", "center", false);
        }
    }
    // A click on the place empties it: an empty place has nothing to answer with.
    out += markedInertIf(empty, hitButton(sx, sy, 38, 38, isPet ? "slotpet" : "slotitem", std::to_string(index), 1.0f));
    return out;
}

}  // namespace qz
