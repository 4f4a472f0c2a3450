/*
 * Lets the player put pets into five battle slots and plan, for each pet, which skill it casts in
 * each of 24 rounds and at which kind of target. Opening requests the stored configuration; its
 * reply, or a pushed event, goes through applyConf, which replaces the pet data, the slots and the
 * plans together. Clicks arrive in action, change that state in memory and mark the view dirty,
 * and render then rebuilds the main view and, when open, the skill window over it. Edits in the
 * skill window take effect in the plan at once, but the service gets nothing until save sends all
 * filled slots in one request.
 */
#include "panels/growth/PetFightConf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

using json = nlohmann::json;

// The two built-in entries that petSkills puts before a pet's own skills. They have no icon code,
// so skillIconRml draws a letter for them.
constexpr std::int64_t kAttack = 1000;
constexpr std::int64_t kDefence = 1001;
// The number of rounds in a plan. It bounds reading, saving and clicking, and aiView lays the
// rounds out as four rows of six.
constexpr int kRounds = 24;
// The dp height of the rules window, used in render to turn measured heights into dp. It has to
// agree with the height the document gives that element.
constexpr float kFightRulesClipHeight = 118.0f;
// framedWindow places its body at 10, 10; pointer subtracts the same amount so that its limits can
// be written in body coordinates.
constexpr float kBodyOffset = 10.0f;
// The longest gap on the gameTime clock between two clicks on one slot that still empties it.
constexpr double kDoubleClick = 0.5;
// Labels are never drawn below the smallest size a player reads at 1280 x 720.
constexpr float kFightConfLegibleFont = 11.0f;

// Indexed by targetLabelIndex, not by the service's code: entries 0 to 3 stand for codes 1 to 4,
// and the last for the codes 50 to 54.
const char* const kTargetLabels[5] = {"elenco aleatório", "ataque mais alto", "menos vida", "o mais rápido",
                                      "posição fixa"};

// The object test comes first so that callers can pass null or any other json value.
bool fightConfHolds(const json& object, const char* key) { return object.is_object() && object.contains(key); }

std::int64_t idOf(const json& object, const char* key, double fallback = 0) {
    return clampToInt<std::int64_t>(jsonNumOr(object, key, fallback));
}

// Text that is no number gives 0, and a value out of range gives the nearest limit of the type.
std::int64_t decimal64(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }
int fightConfDecimal(const std::string& text) { return clampToInt<int>(static_cast<double>(decimal64(text))); }

// ---- markup pieces of both views ----

std::string outlinedTextDiv(float x, float y, float w, float h, float fontSize, const std::string& text,
                            const char* align, const char* colour) {
    // The requested size is a wish: the 8, 9 and 10 used by callers are all raised to 11 here.
    return textDiv(x, y, w, h, std::max(fontSize, kFightConfLegibleFont), colour, text, align, false, 1.0f, false,
                   " font-effect: outline(1dp #10222c);");
}

std::string cardFrameDiv(float x, float y, float s, bool selected) {
    return std::string(selected ? "<div class=\"card sel\" style=\"" : "<div class=\"card\" style=\"") +
           boxStyle(x, y, s - 2, s - 2, 1.0f) + "\"></div>";
}

// A null pet gives an empty string, so an unused cell shows its bare frame.
std::string petCardRml(const json* pet, float x, float y, float s) {
    if (!pet) return {};
    std::string out = "<img src=\"" + escRml(iconImagePath(jsonStr(*pet, "iconCode"))) + "\" style=\"" +
                      boxStyle(x + 1, y + 1, s - 2, s - 2, 1.0f) + "\"/>";
    out += outlinedTextDiv(x, y + s - 12, s - 2, 11, 9, fmtNumber(jsonNumOr(*pet, "level", 1)), "right", "#ffffff");
    return out;
}

// Any skill without an icon falls back to a letter: D for the defence entry, A for all others.
std::string skillIconRml(const SkillEntry& skill, float x, float y, float s) {
    if (!skill.iconCode.empty())
        return "<img src=\"" + escRml(iconImagePath(skill.iconCode)) + "\" style=\"" + boxStyle(x, y, s, s, 1.0f) +
               "\"/>";
    return outlinedTextDiv(x, y, s, s, 14, skill.id == kDefence ? "D" : "A", "center", "#ffdf71");
}

// The page counts from 0 and is shown from 1. An arrow exists only where there is a page to go to,
// and its id is the step that action adds: page 0 of 3 shows 1/3 with just the right arrow.
std::string pagerRml(float x, float y, int page, int pages, const char* act) {
    std::string out = outlinedTextDiv(x - 20, y, 40, 14, 10, std::to_string(page + 1) + "/" + std::to_string(pages),
                                      "center", "#ffffff");
    if (page > 0) {
        out += outlinedTextDiv(x - 40, y, 14, 14, 12, "<", "center", "#ffffff");
        out += hitButton(x - 44, y - 2, 22, 18, act, "-1", 1.0f);
    }
    if (page < pages - 1) {
        out += outlinedTextDiv(x + 26, y, 14, 14, 12, ">", "center", "#ffffff");
        out += hitButton(x + 22, y - 2, 22, 18, act, "1", 1.0f);
    }
    return out;
}

// The label is cut to the width less 6 dp, and a separate hit area over the visible box takes the
// click.
std::string smallButton(float x, float y, float w, const std::string& label, const std::string& act,
                        const std::string& id) {
    return "<div class=\"btn\" style=\"" + boxStyle(x, y, w, 22, 1.0f) + " line-height:19dp; font-size:" +
           fmtFloat2(kFightConfLegibleFont) + "dp;\">" + escRml(ellipsizeText(label, w - 6, kFightConfLegibleFont)) + "</div>" +
           hitButton(x, y, w, 22, act, id, 1.0f);
}

// The body is placed independently of x and y, so both windows share one coordinate origin. The
// close button follows the body in the markup and therefore lies above it.
std::string framedWindow(const char* image, float x, float y, float w, float h, const char* closeAct,
                         const std::string& body) {
    std::string out = std::string("<img src=\"") + image + "\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "\"/>";
    out += "<div style=\"" + boxStyle(10, 10, 530, 400, 1.0f) + "\">" + body + "</div>";
    out += "<div class=\"xbtn\" style=\"" + boxStyle(x + w - 36, y + 6, 28, 28, 1.0f) + "\"></div>";
    out += hitButton(x + w - 36, y + 6, 28, 28, closeAct, "", 1.0f);
    return out;
}

// A page count of 0 is treated as 1, because std::clamp needs an upper bound that is not below the
// lower one.
int clampPage(int page, int pages) { return std::clamp(page, 0, std::max(pages, 1) - 1); }

}  // namespace

// Built on the first call and kept for the program's life, so the returned reference stays valid.
const std::string& petFightRules() {
    static const std::string kRules =
        "Regras de configuração de pet: \n"
        "1. Pets em combate devem estar vinculados.\n"
        "2. Escolha pets e coloque no painel à direita. Máx.5;apenas 1 por espécie.\n"
        "3. A posição no painel é a posição na batalha (da esquerda p/ direita corresponde ao campo de baixo p/ "
        "cima; oponente é o inverso) .Cada pet pode ter AI; sem configurar usa ações aleatórias.\n"
        "4. Atributos não incluem treino do personagem, skills ou outros BUFFs;valem atributos do pet, bônus do "
        "Espaço de Esculpido, Guarda de Batalha e equipamento do pet. Ao melhorar o pet, atualize e salve a "
        "configuração. Vigiar aqui não afeta ações fora deste cenário.";
    return kRules;
}

// Codes outside the known ones are pulled to the nearest label: 52 gives 4, 3 gives 2, 0 gives 0
// and 9 gives 3.
int targetLabelIndex(int code) {
    if (code >= 50 && code <= 54) return 4;
    return std::clamp(code, 1, 4) - 1;
}

HmtConf::~HmtConf() = default;

void HmtConf::alert(const std::string& text) {
    confirmBox("Configuração do animal de estimação", text, "OK", [](bool) {}, false, "Cancelar");
}

// ---- data ---------------------------------------------------------------------

const json* HmtConf::findPet(std::int64_t petId) const {
    // The key has to be tested first, since reading a missing key from a const json is not
    // allowed. The returned pointer leads into data, so it must not be kept across applyConf,
    // which replaces data.
    if (!fightConfHolds(data, "pets") || !data["pets"].is_array()) return nullptr;
    for (const json& pet : data["pets"])
        if (pet.is_object() && idOf(pet, "id") == petId) return &pet;
    return nullptr;
}

// The result has at least the two built-in entries, even for an unknown pet or before any data has
// arrived. The service's skills follow, looked up by the pet id as text.
std::vector<SkillEntry> HmtConf::petSkills(std::int64_t petId) const {
    std::vector<SkillEntry> out = {{kAttack, "Ataque", "", 1}, {kDefence, "Defesa", "", 1}};
    if (!fightConfHolds(data, "skills") || !data["skills"].is_object()) return out;
    const std::string key = std::to_string(petId);
    if (!data["skills"].contains(key)) return out;
    const json& list = data["skills"][key];
    // Both shapes are accepted because iterating over a json object yields its values, just as an
    // array does.
    if (!list.is_array() && !list.is_object()) return out;
    for (const json& skill : list) {
        if (!skill.is_object()) continue;
        out.push_back({idOf(skill, "id"), jsonStr(skill, "name"), jsonStr(skill, "iconCode"),
                       std::max(1, clampToInt<int>(jsonNumOr(skill, "level", 1)))});
    }
    return out;
}

// A skill without a chosen target counts as code 1, the random one. find is used so that asking
// does not add an entry to the plan.
int HmtConf::targetOf(std::int64_t petId, std::int64_t skillId) {
    const PetAi& plan = record(petId);
    auto it = plan.targets.find(skillId);
    return it == plan.targets.end() ? 1 : it->second;
}

const std::vector<std::int64_t>& HmtConf::castOrderOf(std::int64_t petId) { return record(petId).castOrder; }

// Turns a plan into the service's command list. The list stops at the last planned round and takes
// each skill's level from the current data, not from what was loaded with the plan.
json HmtConf::buildCmdList(std::int64_t petId) {
    const std::vector<SkillEntry> skills = petSkills(petId);
    const std::vector<std::int64_t> order = castOrderOf(petId);
    json out = json::array();
    // Stays -1 when no round is planned, so the loop below does not run and the list is empty.
    int last = -1;
    for (int i = 0; i < kRounds; ++i)
        if (order[i] >= 0) last = i;
    // Gaps before the last planned round must still be sent, since a command's place in the list
    // is its round. With one skill in rounds 1 and 3, last is 2 and three commands go out, the
    // middle one a plain attack.
    for (int i = 0; i <= last; ++i) {
        const std::int64_t id = order[i];
        const SkillEntry* skill = nullptr;
        if (id > 0 && id != kAttack && id != kDefence)
            for (const SkillEntry& s : skills)
                if (s.id == id) {
                    skill = &s;
                    break;
                }
        // A skill found in the pet's list goes out with action -50 and its own target; the other
        // rounds become the basic attack with action -10. An id the pet does not have therefore
        // cannot reach the service.
        if (skill)
            out.push_back({{"action", -50}, {"level", skill->level}, {"id", id}, {"t", targetOf(petId, id)}});
        else
            out.push_back({{"action", -10}, {"level", -1}, {"id", kAttack}, {"t", 1}});
    }
    return out;
}

// Takes over a whole configuration, for both the reply and the pushed event. Unsaved slots and
// plans are discarded with it.
void HmtConf::applyConf(const json& payload) {
    const json& r = unwrapResult(payload);
    // A payload without conf1 is no configuration and leaves the present state alone.
    if (!fightConfHolds(r, "conf1")) return;
    data = r;
    loaded = true;
    dirty = true;
    // Slots and plans refer to pets of the old data, so both are emptied before the new entries
    // are read.
    slots.fill(0);
    ai.clear();
    const json& conf = data["conf1"];
    // Returning here still counts as loaded: the view shows five empty slots instead of the
    // waiting text.
    if (!conf.is_object()) return;
    for (const json& entry : conf) {  // nlohmann keeps object keys in text order
        if (!entry.is_object()) continue;
        const std::int64_t pid = idOf(entry, "pid");
        const std::int64_t pos = idOf(entry, "pos");
        // Positions 5 to 9 are slots 0 to 4, the reverse of the k + 5 in save. Entries elsewhere,
        // or for a pet not in the list, are skipped.
        if (pos < 5 || pos > 9 || !findPet(pid)) continue;
        slots[static_cast<std::size_t>(pos - 5)] = pid;
        PetAi& plan = record(pid);
        // The conditional produces a temporary in both cases, and binding it to a const reference
        // keeps it alive to the end of the loop body.
        const json& cmd = fightConfHolds(entry, "cmdList") ? entry["cmdList"] : json::array();
        if (!cmd.is_array()) continue;
        // Commands beyond the 24th are ignored, because castOrder is indexed by round.
        for (std::size_t i = 0; i < cmd.size() && i < static_cast<std::size_t>(kRounds); ++i) {
            const json& c = cmd[i];
            if (!c.is_object()) continue;
            const std::int64_t action = idOf(c, "action", -10);
            const std::int64_t id = idOf(c, "id", kAttack);
            // Only action -50 carries a skill; any other action is read as the basic attack.
            plan.castOrder[i] = action == -50 ? id : kAttack;
            // The target belongs to the skill and not to the round. If one skill appears with
            // target 3 and later with target 1, the later 1 holds for all its rounds.
            if (action == -50) plan.targets[id] = clampToInt<int>(jsonNumOr(c, "t", 1));
        }
    }
}

// ---- clicks -------------------------------------------------------------------

void HmtConf::placePet(int k) {
    // The picked pet may have disappeared from data since it was clicked; nothing is placed then.
    const json* picked = findPet(selectedPet);
    if (!picked) return;
    for (int i = 0; i < 5; ++i) {
        // The slot being filled is left out of the comparison, since its present pet is about to
        // be replaced.
        if (i == k || slots[i] == 0) continue;
        const json* other = findPet(slots[i]);
        if (!other) continue;
        // Refuses the same pet in a second slot as well as another pet with an equal tid, which is
        // the rule of one per species in the rules text.
        if (slots[i] == selectedPet || jsonNumOr(*other, "tid", 0) == jsonNumOr(*picked, "tid", 0)) {
            say("repetição do animal de estimação");
            return;
        }
    }
    // The open skill window still edits the pet that is leaving this slot, so it is closed first.
    if (aiOpen && k == editSlot) aiOpen = false;
    slots[k] = selectedPet;
    record(selectedPet);
    // Ends the pick, so the next click on a slot counts as a plain slot click.
    selectedPet = 0;
}

// Reached only with no pet picked. The first click is just remembered; a second one on the same
// slot within kDoubleClick takes the pet out.
void HmtConf::slotClick(int k) {
    if (slots[k] == 0) return;
    const double now = game ? game->gameTime : 0.0;
    if (k == lastSlotClick && now - lastSlotClickTime < kDoubleClick) {
        // The plan goes together with the pet, so it must be erased before the slot, which holds
        // the key, is set to 0.
        ai.erase(slots[k]);
        if (aiOpen && k == editSlot) aiOpen = false;
        slots[k] = 0;
        // Forgets the pair, so a quick third click begins a new one.
        lastSlotClick = -1;
        return;
    }
    lastSlotClick = k;
    lastSlotClickTime = now;
}

void HmtConf::configureSlot(int k) {
    if (slots[k] == 0) {
        alert("Por favor, coloque a necessidade de jogar o animal de estimação.");
        return;
    }
    // A second click on the same button closes the window. The pet is compared too, so a slot that
    // has changed hands opens for its new pet.
    if (aiOpen && k == editSlot && slots[k] == editPet) {
        aiOpen = false;
        return;
    }
    aiOpen = true;
    editSlot = k;
    // Must be set before selectSkill, which reads the target from the plan of editPet.
    editPet = slots[k];
    skillPage = 0;
    selectSkill(kAttack);
}

void HmtConf::selectSkill(std::int64_t skillId) {
    selectedSkill = skillId;
    // Codes 50 to 54 hold a fixed position: 53 gives 3. An ordinary code such as 2 gives -48, and
    // the position shown falls back to 0.
    const int f = targetOf(editPet, skillId) - 50;
    fixedIndex = f >= 0 && f <= 4 ? f : 0;
}

// Sends the slots as they stand, keyed by position: slot 0 goes out under "5" and slot 4 under
// "9". Empty slots are left out, and the panel changes only when rpc handles the answer.
void HmtConf::save() {
    json conf = json::object();
    for (int k = 0; k < 5; ++k) {
        if (slots[k] == 0) continue;
        const int pos = k + 5;
        conf[std::to_string(pos)] = {{"pid", slots[k]}, {"pos", pos}, {"cmdList", buildCmdList(slots[k])}};
    }
    // A configuration without pets is not sent, so the stored one cannot be emptied from here.
    if (conf.empty()) {
        say("Insira o animal de estimação e depois salve a configuração");
        return;
    }
    sendRpc("petFightConf", json::array({nullptr, std::move(conf), 1, true}));
}

void HmtConf::opened() {
    // Brings back the waiting text and hides the save button until applyConf has run, so slots
    // that have not been read cannot be saved over the stored ones.
    loaded = false;
    aiOpen = false;
    selectedPet = 0;
    petPage = 0;
    rulesScroll = 0;
    sendRpc("getPetConf", json::array({nullptr}));
}

void HmtConf::action(const std::string& act, const std::string& id) {
    // Set before the branches, because several of them return early after changing nothing or only
    // part of the state.
    dirty = true;
    const auto inSlots = [](int k) { return k >= 0 && k < 5; };
    if (act == "close") {
        if (game) game->openSysPanel("training-formation");
    } else if (act == "pg") {
        // The sum is formed as a double, so an extreme id cannot overflow an int. The page may be
        // out of range here; mainView clamps it before use.
        petPage = clampToInt<int>(static_cast<double>(petPage) + fightConfDecimal(id));
    } else if (act == "pet") {
        const std::int64_t pet = decimal64(id);
        // Clicking the picked pet again drops the pick; 0 stands for none.
        selectedPet = pet == selectedPet ? 0 : pet;
    } else if (act == "pf") {
        const int k = fightConfDecimal(id);
        if (!inSlots(k)) return;
        // One click area has two meanings: with a pet picked it places that pet, otherwise it
        // counts towards the double click that clears the slot.
        if (selectedPet != 0)
            placePet(k);
        else
            slotClick(k);
    } else if (act == "conf") {
        const int k = fightConfDecimal(id);
        if (inSlots(k)) configureSlot(k);
    } else if (act == "save") {
        save();
    } else if (act == "aiclose" || act == "aisave") {
        // Both buttons just close the window, since every change in it has already been written to
        // the plan. Sending is left to the save button of the main view.
        aiOpen = false;
    } else if (act == "aihelp") {
        alert("Configuração AI Ajuda: \nAnimais de estimaçãoAIConfiguração, Incluindo seleção de alvo de habilidade "
              "de estimação, Ordem de elenco.\n1. Seleção de objetivo de habilidade: Clique nas habilidades, "
              "selecione o alvo abaixo, isto é, todas as habilidades na ordem das habilidades do alvo.\nElenco "
              "aleatório: habilidade alvo aleatório em um acampamento.\nAtaque o mais alto: o campo-alvo de "
              "habilidades no ataque mágico e o animal de estimação de ataque mais alto. \n a menor vida: o campo "
              "alvo de habilidades na vida atual do menor animal de estimação.\nMais rápido: Habilidade O animal de "
              "estimação alvo é o animal de estimação com o maior atributo de velocidade.\nElenco fixo: campo alvo "
              "de habilidade na estação fixa pet, estação de pet1,2,3,4,5 Correspondendo ao campo de batalha de "
              "baixo para cima, os oponentes são o oposto.\nO campo-alvo é o inimigo ou amigável depende das "
              "habilidades próprias, se as habilidades são ambos os lados do inimigo pode ser um acampamento de "
              "escolha aleatória. Uma vez que o alvo foi lançado em um local fixo, o sistema será selecionado "
              "aleatoriamente.\n2. Ordem de elenco: Clique primeiro nas habilidades selecionadas e, em seguida, "
              "clique na caixa de pedido de elenco de habilidades., Ou seja, a rodada correspondente do uso de "
              "habilidades, até set24 Rondas de configuração AI. Se a configuração for inferior ao número de "
              "rodadas de combate, o sistema irá rodar. Se a sequência de elenco estiver vazia, o padrão é "
              "aleatório.");
    } else if (act == "aipg") {
        skillPage = clampToInt<int>(static_cast<double>(skillPage) + fightConfDecimal(id));
    } else if (act == "aisk") {
        selectSkill(decimal64(id));
    } else if (act == "aitg") {
        const int choice = fightConfDecimal(id);
        if (selectedSkill <= 0 || choice < 0 || choice > 4) return;
        // The rows 0 to 3 become codes 1 to 4. The fifth adds the position beside it to 50, so
        // position index 2 is stored as 52.
        record(editPet).targets[selectedSkill] = choice == 4 ? fixedIndex + 50 : choice + 1;
    } else if (act == "aifix") {
        // Steps through the five positions and starts over after the last. It also switches the
        // selected skill to a fixed target without a click on that row.
        fixedIndex = (fixedIndex + 1) % 5;
        if (selectedSkill > 0) record(editPet).targets[selectedSkill] = fixedIndex + 50;
    } else if (act == "aislot") {
        const int round = fightConfDecimal(id);
        if (round < 0 || round >= kRounds) return;
        std::int64_t& entry = record(editPet).castOrder[static_cast<std::size_t>(round)];
        // A filled round is cleared whichever skill is selected, so replacing a skill takes two
        // clicks: one to empty the round and one to fill it.
        if (entry > 0)
            entry = -1;
        else if (selectedSkill > 0)
            entry = selectedSkill;
    }
}

void HmtConf::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "getPetConf") {
        if (ok) applyConf(result);
    } else if (method == "petFightConf") {
        const json& r = unwrapResult(result);
        // An error text in the reply is shown first, even when the call itself succeeded, and
        // keeps the player on this panel with the edits intact.
        const std::string error = r.is_object() ? jsonStr(r, "error") : std::string();
        if (!error.empty())
            say(error);
        else if (ok && game)
            game->openSysPanel("training-formation");
        else if (!ok)
            say("Não foi possível salvar a configuração.");
    }
}

void HmtConf::event(const std::string& name, const json& payload) {
    // A pushed configuration is ignored while the panel is closed; opening requests a fresh one.
    if (name != "onGetPetConf" || !open) return;
    // The configuration may arrive directly or as the first item of an argument list; an empty
    // list is passed on and rejected by applyConf.
    applyConf(payload.is_array() && !payload.empty() ? payload.front() : payload);
}

// ---- view ---------------------------------------------------------------------

void HmtConf::render() {
    if (dirty) {
        dirty = false;
        setRmlById(document, "dyn", mainView());
        setRmlById(document, "ai", aiOpen ? aiView() : std::string());
        setRmlById(document, "rules", nlToHtmlBr(petFightRules()));
    }
    if (!document) return;
    Rml::Element* clip = document->GetElementById("rulesclip");
    Rml::Element* text = document->GetElementById("rules");
    if (!clip || !text) return;
    // The rules lie in their own element outside the main view's markup, so they have to be hidden
    // separately while the skill window is open.
    setPropertyById(document, "rulesclip", "display", aiOpen ? "none" : "block");
    // A hidden element, or one not yet laid out, has no height; going on would divide by 0.
    if (clip->GetOffsetHeight() <= 0) return;
    // The measured heights share one unit, so their ratio times 118 gives the text height in dp. A
    // text of 300 over a window of 177 is 200 dp high and can scroll by 82 dp.
    const float limit = std::max(0.0f, text->GetOffsetHeight() / clip->GetOffsetHeight() * kFightRulesClipHeight -
                                           kFightRulesClipHeight);
    // The scroll position is limited here and not in pointer, because the text height is known
    // only after layout.
    rulesScroll = std::clamp(rulesScroll, 0.0f, limit);
    setPropertyById(document, "rules", "top", fmtFloat2(-rulesScroll) + "dp");
}

// Drags the rules text. Phase 0 is the press and phase 2 the release; other phases count as
// movement.
void HmtConf::pointer(int phase, float x, float y) {
    x -= kBodyOffset;
    y -= kBodyOffset;
    if (phase == 0) {
        // A drag can begin only over the rules area and with the skill window closed, but once
        // begun it goes on outside that area.
        dragging = !aiOpen && x >= 170 && x <= 520 && y >= 65 && y <= 185;
        scrollAtPress = rulesScroll;
        pressY = y;
        return;
    }
    if (!dragging) return;
    const float dy = y - pressY;
    // The position is taken from the state at the press and not added up step by step: pressed at
    // y 150 with scroll 20 and moved to 130, it becomes 40. Movements of up to 3 are ignored, so a
    // shaky click does not scroll.
    if (std::fabs(dy) > 3.0f) rulesScroll = scrollAtPress - dy;
    if (phase == 2) dragging = false;
}

std::string HmtConf::mainView() {
    std::string out;
    out.reserve(8192);
    out += areaDiv(5, 65, 160, 144);
    out += areaDiv(4, 217, 161, 148);
    out += areaDiv(170, 195, 350, 170);
    out += outlinedTextDiv(5, 70, 160, 18, 14, "lista de animais", "center", "#ffffff");

    const json* pets = fightConfHolds(data, "pets") && data["pets"].is_array() ? &data["pets"] : nullptr;
    // The cap keeps the cast to int, and the + 5 after it, within range.
    const int n = pets ? static_cast<int>(std::min<std::size_t>(pets->size(), 1u << 30)) : 0;
    // Six pets per page, rounded up: 13 pets give 18 / 6 = 3 pages, and an empty list still gives
    // one.
    const int pages = std::max(1, (n + 5) / 6);
    petPage = clampPage(petPage, pages);
    for (int i = 0; i < 6; ++i) {
        const int index = petPage * 6 + i;
        const json* pet = index < n ? &(*pets)[static_cast<std::size_t>(index)] : nullptr;
        const std::int64_t id = pet ? idOf(*pet, "id") : 0;
        // Integer division gives the row: cell 4 is column 1 of row 1, at x 64 and y 140.
        const float x = static_cast<float>(i % 3) * 42 + 22, y = static_cast<float>(i / 3) * 40 + 100;
        out += cardFrameDiv(x, y, 40, id != 0 && id == selectedPet);
        out += petCardRml(pet && pet->is_object() ? pet : nullptr, x, y, 40);
        // An id of 0 means no pet throughout this class, so such a cell takes no click.
        if (id != 0) out += hitButton(x, y, 40, 40, "pet", std::to_string(id), 1.0f);
    }
    out += pagerRml(85, 187, petPage, pages, "pg");
    out += outlinedTextDiv(4, 222, 161, 18, 14, "lista mercenária", "center", "#ffffff");
    out += "<div class=\"btn off\" style=\"" + boxStyle(11, 279, 146, 73, 1.0f) +
           " line-height:70dp; font-size:13dp;\">" + escRml("Ainda não aberto") + "</div>";
    if (!loaded) {
        out += outlinedTextDiv(175, 245, 340, 20, 12, "Configuração de leitura de animais de estimação, Aguarde...",
                               "center", "#ffffff");
    } else {
        static constexpr int kOrder[5] = {3, 1, 0, 2, 4};  // slot 0 in the middle
        for (int j = 0; j < 5; ++j) {
            // j is the place on screen and k the slot. The ids sent with the clicks carry k, so
            // the display order can change without touching the stored positions.
            const int k = kOrder[j];
            const float x = static_cast<float>(j) * 68 + 179;
            // The card stands clear above its button, 8 dp apart, so the whole card takes the click.
            out += cardFrameDiv(x + 7, 226, 46, selectedPet != 0);
            out += petCardRml(slots[k] != 0 ? findPet(slots[k]) : nullptr, x + 7, 226, 46);
            // An empty slot takes a picked pet; with none picked its click has nothing to do.
            out += markedInertIf(selectedPet == 0 && slots[k] == 0,
                                 hitButton(x + 7, 226, 46, 46, "pf", std::to_string(k), 1.0f));
            out += smallButton(x, 280, 62, "Configuração de habilidade", "conf", std::to_string(k));
        }
        out += smallButton(260, 339, 150, "Arranjo de armazenamento", "save", "");
    }
    return framedWindow("web/vframe-hmtconf.png", 0, 25, 550, 370, "close", out);
}

std::string HmtConf::aiView() {
    std::string out;
    out.reserve(8192);
    out += areaDiv(60, 40, 160, 350);
    out += areaDiv(225, 39, 240, 140);
    out += areaDiv(225, 185, 240, 205);
    // The pet can be missing after a new configuration has arrived; the window is then drawn
    // without the name.
    if (const json* pet = findPet(editPet))
        out += outlinedTextDiv(65, 372, 150, 14, 10, ellipsizeText(jsonStr(*pet, "name"), 150, kFightConfLegibleFont), "center",
                               "#ffe9a6");
    const std::vector<SkillEntry> skills = petSkills(editPet);
    const std::vector<std::int64_t> order = castOrderOf(editPet);
    out += outlinedTextDiv(60, 43, 160, 16, 12, "lista de habilidades", "center", "#ffffff");

    const int count = static_cast<int>(skills.size());
    const int pages = std::max(1, (count + 5) / 6);
    // Clamped here because the paging action adds its step without a limit, and another pet may
    // have fewer skills.
    skillPage = clampPage(skillPage, pages);
    for (int i = 0; i < 6; ++i) {
        const int index = skillPage * 6 + i;
        if (index >= count) break;
        const SkillEntry& e = skills[static_cast<std::size_t>(index)];
        const float b = static_cast<float>(i) * 47 + 67;
        out += cardFrameDiv(65, b, 45, e.id == selectedSkill);
        out += skillIconRml(e, 71, b + 6, 31);
        out += outlinedTextDiv(113, b + 6, 102, 14, 10, ellipsizeText(e.name, 102, kFightConfLegibleFont), "left", "#ffffff");
        out += outlinedTextDiv(113, b + 24, 102, 14, 9,
                               ellipsizeText(std::string("Alvo: ") + kTargetLabels[targetLabelIndex(targetOf(editPet, e.id))],
                                             102, kFightConfLegibleFont),
                               "left", "#9fe0ff");
        out += hitButton(65, b, 150, 45, "aisk", std::to_string(e.id), 1.0f);
    }
    out += pagerRml(140, 357, skillPage, pages, "aipg");

    out += outlinedTextDiv(225, 44, 240, 16, 12, "configuração de destino", "center", "#ffffff");
    // The lit row belongs to the selected skill, not to a round, so choosing another skill moves
    // the mark.
    const int current = targetLabelIndex(targetOf(editPet, selectedSkill));
    for (int j = 0; j < 5; ++j) {
        const float g = static_cast<float>(j) * 20 + 69;
        out += "<div style=\"" + boxStyle(240, g + 2, 11, 11, 1.0f) + " background-color:" +
               (j == current ? "#ffdf71" : "#0b0f20") +
               "; border-width:1dp; border-color:#e5bd5e; border-radius:7dp;\"></div>";
        out += outlinedTextDiv(258, g, 130, 16, 11, kTargetLabels[j], "left", "#ffffff");
        // The fifth row's area ends at 240 + 78 = 318, which leaves the position button at 323
        // free to take its own clicks.
        out += hitButton(240, g, j < 4 ? 200 : 78, 18, "aitg", std::to_string(j), 1.0f);
    }
    out += smallButton(323, 147, 40, std::to_string(fixedIndex + 1), "aifix", "");

    out += outlinedTextDiv(225, 190, 240, 16, 12, "Seqüência de elenco de habilidade", "center", "#ffffff");
    for (int r = 0; r < kRounds; ++r) {
        // Six rounds per row, 37 dp apart: round index 8 stands in column 2 of row 1, at x 309 and
        // y 250.
        const float g = static_cast<float>(r % 6) * 37 + 235, h = static_cast<float>(r / 6) * 37 + 213;
        out += cardFrameDiv(g, h, 36, false);
        // Stays null for an empty round and for a skill the pet does not have; the round number is
        // then drawn in the dim colour with no icon.
        const SkillEntry* shown = nullptr;
        if (order[r] > 0)
            for (const SkillEntry& s : skills)
                if (s.id == order[r]) {
                    shown = &s;
                    break;
                }
        if (shown) out += skillIconRml(*shown, g + 1, h + 1, 32);
        out += outlinedTextDiv(g + 2, h + 1, 20, 11, 8, std::to_string(r + 1), "left", shown ? "#ffffff" : "#6f9fb0");
        out += hitButton(g, h, 36, 36, "aislot", std::to_string(r), 1.0f);
    }
    // Two lines at a readable size in the room the one line of small print had.
    out += textDiv(230, 362, 138, 28, kFightConfLegibleFont, "#ffffff", "Dica: números indicam ataque de batalha", "left", false,
                   1.0f, true, " font-effect: outline(1dp #10222c);");
    out += smallButton(371, 365, 44, "ajuda", "aihelp", "");
    out += smallButton(419, 365, 44, "Salvar", "aisave", "");
    // The first area covers the whole panel beneath the window and sends an act that has no branch
    // in action, so clicks beside the window do not reach the main view.
    return hitButton(0, 0, 550, 420, "noop", "", 1.0f) +
           framedWindow("web/vframe-hmtai.png", 55, 0, 440, 420, "aiclose", out);
}

}  // namespace qz
