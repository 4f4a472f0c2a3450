// The pet window: opening it, its data request and every click of its
// document, each with its checks, confirmation and remote call.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdlib>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelText.h"
#include "panels/pets/PetData.h"
#include "panels/pets/PetViews.h"
#include "panels/pets/PetsState.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

namespace {

// Shared by the "page" and "fav" clicks, which must agree on the page size for a starred pet to be
// found on the page jumped to.
constexpr int kWindowPetsPerPage = 8;
// In the index order of attrAdd: the id of a plus or minus click picks the index and "pa-ok" sends
// the name found there, so reordering would spend points on another attribute.
constexpr const char* kAttrNames[5] = {"strength", "stamina", "agility", "intelligence", "energy"};

// A click's id read as a decimal integer; text that is not a number is 0.
std::int64_t windowDecimalId(const std::string& text) {
    // strtoll never resets errno, so an old ERANGE would make a good number look out of range.
    // Parsing stops at the first character that is no digit, which lets "3:Name" give 3.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return errno == ERANGE ? (v < 0 ? LLONG_MIN : LLONG_MAX) : v;
}

// Clamped before narrowing, so an oversized id becomes INT_MAX or INT_MIN instead of wrapping
// round to some valid slot.
int decimalInt(const std::string& text) {
    return static_cast<int>(std::clamp<std::int64_t>(windowDecimalId(text), INT_MIN, INT_MAX));
}

// The text after the first ":" of a click id; empty without one.
std::string afterColon(const std::string& id) {
    // The first colon alone splits, so a skill name with a colon of its own survives: "3:A:B"
    // gives "A:B".
    const std::size_t colon = id.find(':');
    return colon == std::string::npos ? std::string() : id.substr(colon + 1);
}

// Spaces cut from both ends, then at most `limit` bytes, never splitting a
// UTF-8 character.
std::string trimmedPetName(const std::string& text, std::size_t limit) {
    // Looks for spaces alone; a text made up of nothing else has no first character and returns
    // empty, which the rename dialog takes as nothing typed.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::string name = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (name.size() <= limit) return name;
    // name[cut] is the first byte to be dropped. While it is a continuation byte, its character
    // began earlier, so the cut moves back. With a limit of 12 and a two-byte letter at 11 and 12,
    // the cut falls to 11 and the whole letter goes.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
    return name;
}

}  // namespace

// The limit counts bytes, so an accented letter, two bytes in UTF-8, uses up two of the twelve.
std::string petNameCut(const std::string& text) { return trimmedPetName(text, 12); }

// The document is loaded and bound on the first opening and kept; later openings just show it and
// ask for fresh data. Binding and pointer routing stay inside the guard so that a click is not
// handled twice.
void Game::openPet() {
    PetsState& s = *petsState;
    if (!s.petDoc && ui) {
        s.petDoc = ui->loadDocument("pet.rml");
        bindActions(s.petDoc, "", [this](const std::string& act, const std::string& id) { petAction(act, id); });
        routePetPointer(*this);
    }
    s.petShown = true;
    s.petDirty = true;
    requestPetData();
}

// Every refresh drops the points not yet confirmed, because they were weighed against the free
// points of the list about to be replaced. Rename and release come back through here too.
void Game::requestPetData() {
    PetsState& s = *petsState;
    s.attrAdd.fill(0);
    postRpc(*this, "initViewPetMngP", json::array({nullptr}));
    requestInventoryDocument(*this);
    s.petDirty = true;
}

// `act` picks the branch and decides what `id` holds: a pet id, a slot, "slot:skill name", an
// attribute index or a word such as "next". An unknown act changes nothing but the dirty flag.
void Game::petAction(const std::string& act, const std::string& id) {
    PetsState& s = *petsState;
    s.petDirty = true;
    // Null when the selection matches no pet; the branches that need one test it and answer with a
    // toast.
    const json* pet = findPet(s.selectedPetId);
    std::string name;
    if (pet) {
        name = petText(*pet, {"name", "petName", "n"});
        if (name.empty()) name = "Mascote " + std::to_string(s.selectedPetId);
    }
    auto rpc = [this](const char* method, json args) { postRpc(*this, method, std::move(args)); };
    // True for "go" alone. Cancel and a click outside close the dialog here, while after "go" the
    // caller closes it, so it can stay open on bad input. Callbacks copy this lambda because they
    // run after petAction has returned.
    auto closeOnCancel = [this](const std::string& a) {
        if (a == "cancel" || a == "outside") modalClose();
        return a == "go";
    };

    if (act == "close") {
        s.petShown = false;
    } else if (act == "pick") {
        const std::int64_t petId = windowDecimalId(id);
        // Unconfirmed points belong to the pet they were set for. Picking the same pet again keeps
        // them, though the skill page returns to the first either way.
        if (petId != s.selectedPetId) s.attrAdd.fill(0);
        s.selectedPetId = petId;
        s.petSkillPage = 0;
    } else if (act == "page") {
        // The cap leaves room for the rounding up below without int overflow. 17 pets give (17 +
        // 7) / 8 = 3 pages, and an empty list still counts as one.
        const int count = s.pets.is_array() ? static_cast<int>(std::min<std::size_t>(s.pets.size(), INT_MAX - 8)) : 0;
        const int pages = std::max(1, (count + kWindowPetsPerPage - 1) / kWindowPetsPerPage);
        // Any id but "next" steps back. Both ends wrap: before page 0 comes the last page, after
        // the last comes page 0.
        int p = id == "next" ? s.petListPage + 1 : s.petListPage - 1;
        if (p < 0) p = pages - 1;
        s.petListPage = p < pages ? p : 0;
    } else if (act == "fav") {
        const std::int64_t petId = windowDecimalId(id);
        int now = 0;
        if (s.pets.is_array()) {
            for (json& p : s.pets) {
                if (!p.is_object() || petListId(p) != petId) continue;
                // Flipped in the local list without waiting for the reply, so that the sort below
                // already sees the new value; the call then sends the same one.
                now = petValue(p, {"favorite", "isFavorite"}, 0.0) <= 0.0 ? 1 : 0;
                p["favorite"] = now ? 1.0 : 0.0;
            }
        }
        // Must follow the flip and precede the page lookup, since the pet may change place. At
        // index 9 it is on page 9 / 8 = 1, the second.
        sortPets();
        s.petListPage = static_cast<int>(petIndexOf(petId) / kWindowPetsPerPage);
        markBagDirty(*this);
        rpc("setPetFavorite", json::array({nullptr, petId, now}));
    } else if (act == "mode") {
        // Any id but "attrs" means mode 0.
        s.petMode = id == "attrs" ? 1 : 0;
        s.attrScrolled = false;
    } else if (act == "attr-scroll") {
        s.attrScrolled = id == "end";
    } else if (act == "skpage") {
        // Pages run from 0 to 3; an id that is no number lands on 0.
        s.petSkillPage = std::clamp(decimalInt(id), 0, 3);
    } else if (act == "refresh") {
        requestPetData();
    } else if (act == "state" || act == "follow") {
        if (!pet) return showToast("Selecione um mascote.");
        // One button does both: a state of 1 or more counts as following and is cancelled,
        // anything lower starts it. The local state is left alone, and a refresh is timed half a
        // second ahead.
        const double state = petValue(*pet, {"state", "status", "follow", "showPet"}, 0.0);
        if (state >= 1.0)
            rpc("cancelPetFollow", json::array({nullptr, s.selectedPetId}));
        else
            rpc("startPetFollow", json::array({nullptr, s.selectedPetId, s.selectedPetId}));
        s.petRefreshAt = gameTime + 0.5;
    } else if (act == "mapshow") {
        if (!pet) return showToast("Selecione um mascote.");
        // Judged by the player's own data, not the pet list: the id must match and a resource code
        // be present, otherwise the click asks to show the pet.
        const bool shown = s.selectedPetId == player.petId && !player.petResCode.empty();
        rpc(shown ? "cancelPetShow" : "startPetShow", json::array({nullptr, s.selectedPetId}));
    } else if (act == "guard") {
        openSysPanel("pet-guard");
    } else if (act == "rename") {
        if (!pet) return showToast("Selecione um mascote para renomear.");
        // Escaped because the name goes into an attribute of the dialog's markup, where a quote
        // would end it.
        const std::string placeholder = name.empty() ? std::string("Novo nome") : escapeRml(name);
        inputModal("Digite o novo nome do mascote (até 12 caracteres):",
                   "<input id=\"m-in\" class=\"text\" type=\"text\" maxlength=\"12\" placeholder=\"" + placeholder +
                       "\"/>",
                   [this, closeOnCancel](const std::string& a, const std::string&) {
                       if (!closeOnCancel(a)) return;
                       // Read before modalClose, while the input still exists. A name that is
                       // empty after trimming leaves the dialog open for another try.
                       const std::string typed = petNameCut(modalInputValue(*this, "m-in"));
                       if (typed.empty()) return;
                       modalClose();
                       // Kept for petRpcResult, which names it in the success toast.
                       petsState->pendingNewName = typed;
                       sendRpc("changePetName", json::array({nullptr, petsState->selectedPetId, typed}));
                   });
        focusModalInput(*this, "m-in");
    } else if (act == "release") {
        if (!pet) return showToast("Selecione um mascote para soltar.");
        // Name and id are fixed when the question is asked. The password step sends this id again
        // and the final toast uses this name, whatever is selected by then.
        s.pendingReleaseName = name;
        s.pendingReleaseId = s.selectedPetId;
        confirmModal("Descartar mascote",
                     escapeRml("Descartar \"" + name + "\"? Esta acao nao pode ser desfeita."), "Descartar",
                     "Cancelar",
                     [this, closeOnCancel](const std::string& a, const std::string&) {
                         if (!closeOnCancel(a)) return;
                         modalClose();
                         // Stage 0 is no release under way, 1 the first request, 2 the request
                         // with the password. It is set before sending because petRpcResult
                         // ignores an answer that arrives at stage 0.
                         petsState->releaseStage = 1;
                         sendRpc("delPetByClient", json::array({nullptr, petsState->pendingReleaseId}));
                     },
                     "");
    } else if (act == "sk-del") {
        // The id is "slot:skill name": from "3:Fogo" this reads 3 and afterColon reads "Fogo".
        // Slots count from 1, so 0, which also stands for unreadable text, is refused.
        const int slot = decimalInt(id);
        if (!pet || slot <= 0) return showToast("Selecione um mascote e uma habilidade.");
        const std::string skill = afterColon(id);
        s.pendingDelSlot = slot;
        const std::string question = skill.empty() ? std::string("Deseja que o mascote esqueca esta habilidade?")
                                                   : "Deseja que o mascote esqueca \"" + skill + "\"?";
        // The question alone is escaped, as it may hold a skill name; the text added after it is
        // markup and has to stay so.
        confirmModal("Esquecer habilidade",
                     escapeRml(question) +
                         "<br/><br/>Gasta 1 Poção de Esquecimento. Esta acao nao pode ser desfeita.",
                     "Esquecer", "Cancelar",
                     [this, closeOnCancel](const std::string& a, const std::string&) {
                         if (!closeOnCancel(a)) return;
                         modalClose();
                         PetsState& st = *petsState;
                         postRpc(*this, "petDelSkill", json::array({nullptr, st.selectedPetId, st.pendingDelSlot}));
                         st.petRefreshAt = gameTime + 0.4;
                         scheduleInventoryReload(0.4);
                         toastSayTextsUntil(*this, gameTime + 4.0);
                     },
                     "");
    } else if (act == "sk-open" || act == "sk-up") {
        const int slot = decimalInt(id);
        if (!pet || slot <= 0) return showToast("Selecione um mascote e uma habilidade.");
        // One gate for opening and upgrading: after a click accepted at 10.0, others are dropped
        // without a toast until 10.7. It is set after the checks above, so a refused click does
        // not start it.
        if (gameTime < s.skillClickUntil) return;
        s.skillClickUntil = gameTime + 0.7;
        if (act == "sk-open") {
            const int price = petSkillSlotCost(slot);
            // A price below 1 leaves nothing to confirm, so the slot is requested at once and
            // without a currency argument.
            if (price < 1) return rpc("petOpenSkill", json::array({nullptr, s.selectedPetId, slot}));
            s.pendingOpenSlot = slot;
            const bool goldPaper = goldAsPaper(*this);
            const std::string currency = goldPaper ? "papel de ouro" : "moeda de ouro";
            // Five slots to a page: slot 7 gives (7 - 1) / 5 + 1 = 2, shown as P2, while slots 1
            // to 5 give P1.
            confirmModal("Abrir slot de magia",
                         escapeRml("Abrir o slot " + std::to_string(slot) + " de magia (página P" +
                                   std::to_string((slot - 1) / 5 + 1) + ") por " + groupedNumber(price) + " de " +
                                   currency + "?"),
                         "Sim", "Não",
                         [this, closeOnCancel](const std::string& a, const std::string&) {
                             if (!closeOnCancel(a)) return;
                             modalClose();
                             const PetsState& st = *petsState;
                             // A braced list of pairs that start with a string becomes a JSON
                             // object, here with the keys "gold" and "silver". The argument list
                             // below uses json::array to be sure of staying an array.
                             const json currencies = {
                                 {"gold", goldAsPaper(*this) ? "paper" : "coin"},
                                 {"silver", silverAsPaper(*this) ? "paper" : "coin"}};
                             postRpc(*this, "petOpenSkill", json::array({nullptr, st.selectedPetId, st.pendingOpenSlot,
                                                                         {{"bagCurrency", currencies}}}));
                         },
                         "");
        } else {
            const std::string skill = afterColon(id);
            s.pendingUpSlot = slot;
            const std::string question = skill.empty()
                                             ? std::string("Deseja aprimorar esta habilidade para o proximo nivel?")
                                             : "Deseja aprimorar \"" + skill + "\" para o proximo nivel?";
            confirmModal("Aprimorar habilidade",
                         escapeRml(question) +
                             "<br/><br/>Custo em livros de treinamento:<br/>  nivel 1 -&gt; 2: 1 livro<br/>  nivel 2 "
                             "-&gt; 3: 3 livros",
                         "Aprimorar", "Cancelar",
                         [this, closeOnCancel](const std::string& a, const std::string&) {
                             if (!closeOnCancel(a)) return;
                             modalClose();
                             const PetsState& st = *petsState;
                             postRpc(*this, "petUpSkill", json::array({nullptr, st.selectedPetId, st.pendingUpSlot}));
                         },
                         "");
        }
    } else if (act == "pe-off") {
        const std::int64_t equipId = windowDecimalId(id);
        if (!pet || equipId <= 0) return showToast("Equipamento de mascote invalido.");
        holdFlyToBag(*this, gameTime + 3.0);
        rpc("petEquipOff", json::array({nullptr, s.selectedPetId, equipId}));
        s.petRefreshAt = gameTime + 0.4;
        scheduleInventoryReload(0.4);
    } else if (act == "pa-x10") {
        s.attrStepTen = !s.attrStepTen;
    } else if (act == "pa-plus" || act == "pa-minus") {
        // Clamped to the five entries of attrAdd, so no id can index outside it.
        const int i = std::clamp(decimalInt(id), 0, 4);
        const int step = s.attrStepTen ? 10 : 1;
        if (act == "pa-minus") {
            // Taking points back needs no pet and stops at 0: 3 less a step of 10 leaves 0.
            s.attrAdd[i] = std::max(s.attrAdd[i] - step, 0);
            return;
        }
        const double points = pet ? petValue(*pet, {"lastPoint", "attLastPoint", "Pote"}, 0.0) : 0.0;
        // Clamped while still a double, because converting one beyond int's range is undefined.
        const int free = static_cast<int>(std::clamp(std::round(points), 0.0, 1e9));
        int used = 0;
        for (int v : s.attrAdd) used += v;
        // Adds the step or whatever is left, if less: 12 free, 7 used and a step of 10 add 5. The
        // inner max keeps a pet with fewer points than already used from lowering the entry.
        s.attrAdd[i] += std::min(std::max(free - used, 0), step);
    } else if (act == "pa-ok") {
        if (!pet) return showToast("Nenhum mascote selecionado.");
        bool sent = false;
        // One call for each attribute with points waiting; the others are skipped.
        for (int i = 0; i < 5; ++i) {
            if (s.attrAdd[i] <= 0) continue;
            rpc("subPetConf", json::array({s.selectedPetId, {{"attr", kAttrNames[i]}, {"num", s.attrAdd[i]}}}));
            sent = true;
        }
        if (sent) {
            // Emptied as soon as the calls are out, so a second click on the button does not send
            // the same points again.
            s.attrAdd.fill(0);
            s.petRefreshAt = gameTime + 0.5;
        }
    }
}

// A boolean answers for itself. In an object, the first key present among "ok", "success" and
// "result" decides and later ones are not read. With none of them, or for null, text or numbers,
// the call counts as successful.
bool rpcFailed(const nlohmann::json& result) {
    if (result.is_boolean()) return !jsonAsBool(result);
    if (!result.is_object()) return false;
    for (const char* key : {"ok", "success", "result"}) {
        const nlohmann::json* v = jsonFind(result, key);
        if (v) return !jsonAsBool(*v, true);
    }
    return false;
}

void Game::petReleased() {
    showToast("Mascote \"" + petsState->pendingReleaseName + "\" descartado.");
    requestPetData();
}

void Game::petRpcResult(const std::string& method, bool ok, const json& result) {
    (void)ok;  // the answer's own flags decide, not the transport's
    PetsState& s = *petsState;
    // A reference, so that clear() empties the game's own text and a later answer is not explained
    // by an old message. `say` is a copy and stays usable after that.
    std::string& lastSay = lastSystemSay(*this);
    const std::string say = lastSay;
    std::string lower = say;
    // Lowers A to Z only and leaves the bytes of accented letters as they are, so the parts looked
    // for below are plain lower-case ASCII.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    auto has = [&lower](const char* part) { return lower.find(part) != std::string::npos; };
    auto sayOr = [this, &say](const std::string& fallback) { showToast(say.empty() ? fallback : say); };

    if (method == "petUpSkill" || method == "petOpenSkill") {
        if (s.petShown) s.petRefreshAt = gameTime + 0.05;
    } else if (method == "changePetName") {
        if (rpcFailed(result)) {
            sayOr("Nao foi possivel renomear o mascote.");
        } else {
            requestPetData();
            sayOr("Mascote renomeado para \"" + s.pendingNewName + "\".");
        }
        lastSay.clear();
    } else if (method == "startPetShow" || method == "cancelPetShow") {
        // A missing "flag" counts as accepted. Acceptance is silent unless a message came with it,
        // whereas a refusal always gives a toast.
        const bool refused = !jsonBool(result, "flag", true);
        const std::string message = result.is_object() ? petText(result, {"message"}) : std::string();
        if (refused)
            showToast(message.empty() ? std::string("Nao foi possivel invocar o mascote.") : message);
        else if (!message.empty())
            showToast(message);
        lastSay.clear();
        s.petDirty = true;
    } else if (method == "petEquipOn") {
        sayOr(rpcFailed(result) ? "Nao foi possivel colocar o equipamento no mascote."
                                : "Equipamento colocado no mascote.");
        lastSay.clear();
        if (s.petShown) s.petRefreshAt = gameTime + 0.2;
        scheduleInventoryReload(0.2);
    } else if (method == "delPetByClient") {
        // Without a release under way the answer is dropped, and the last system text is left
        // untouched.
        if (s.releaseStage == 0) return;
        lastSay.clear();
        const int stage = s.releaseStage;
        // Reset before any of the returns below, so each outcome ends this round. Only confirming
        // the password dialog moves on to stage 2; cancelling it leaves 0.
        s.releaseStage = 0;
        if (stage == 1) {
            // A text with "alma" ends the release whatever the flags say, and is shown as it came.
            if (has("alma")) return showToast(say);
            // "senha" in the text outweighs the flags: with it the password is asked for, whether
            // or not the call failed. Without it, failure gives a toast and success finishes the
            // release.
            const bool askPassword = has("senha");
            const bool failed = rpcFailed(result);
            if (failed && !askPassword) return sayOr("Nao foi possivel descartar o mascote.");
            if (!failed && !askPassword) return petReleased();
            // Withdrawn until the second answer accepts the password.
            setSecurityPasswordOk(*this, false);
            confirmModal("Senha de seguranca",
                         escapeRml("\"" + s.pendingReleaseName +
                                   "\" e um mascote valioso. Informe a senha de seguranca para descartar."),
                         "Confirmar", "Cancelar",
                         [this](const std::string& a, const std::string&) {
                             if (a == "cancel" || a == "outside") return modalClose();
                             if (a != "go") return;
                             const std::string password = modalInputValue(*this, "m-in");
                             // An empty password keeps the dialog open and sends nothing.
                             if (password.empty()) return;
                             modalClose();
                             petsState->releaseStage = 2;
                             sendRpc("delPetByClient", json::array({nullptr, petsState->pendingReleaseId, password}));
                         },
                         "<input id=\"m-in\" class=\"text\" type=\"password\" maxlength=\"24\" style=\"width: 100%;\"/>");
            focusModalInput(*this, "m-in");
            return;
        }
        // The text counts as well as the flags, so an answer without a failure flag is still a
        // refusal if it says, for example, "incorreta", which contains "incorret".
        if (rpcFailed(result) || has("incorret") || has("invalid") || has("errad"))
            return sayOr("Senha de seguranca incorreta.");
        setSecurityPasswordOk(*this, true);
        petReleased();
    }
}

}  // namespace qz
