// The titles window: the player picks the title and subtitle in use, with a
// preview around the name, two searchable lists and one save call per
// changed line.
#include "character/CharacterState.h"
#include "game/Game.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "world/scene/SceneHelpers.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// Stands in for an entry's own colour in the preview when no entry is chosen, and when the
// subtitle line carries a note instead of a subtitle.
const char* const kGreyPreview = "#6f8a96";

// Parses the stored document again on each call and returns the result by value. Pointers from
// findTitleEntry point into that result, so a caller has to keep it in a local for as long as it
// uses them.
TitleState currentTitles(const Game& game) {
    return readTitleState(game.characterState->titles.titleDoc, game.playerProps, game.playerData);
}

// The colour the preview writes the player's name in.
std::string previewNameColor(const Actor& player) {
    // The red flag wins over the points, and the points win over the stored name colour.
    if (player.pkRed) return "#ff6b6b";
    std::uint32_t c = 0;
    char buf[16];
    if (player.pkPoints >= 1) {
        // The subtraction runs on the packed number, not per channel: 1 point gives #ff8752 and
        // 200 points give #ff0010. The cap matters, because 201 would borrow from the red byte and
        // give #feff62.
        c = 0xff8800u - 174u * static_cast<std::uint32_t>(std::min(player.pkPoints, 200));
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", (c >> 16) & 255u, (c >> 8) & 255u, c & 255u);
        return buf;
    }
    // The stored name colour keeps red in its lowest byte.
    c = player.nameColor;
    // The bytes are written lowest first, so a stored 0x332211 becomes "#112233".
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c & 255u, (c >> 8) & 255u, (c >> 16) & 255u);
    return buf;
}

// Takes the text by value because it is lowered in place. The needle is not folded, so it has to
// be given in lower case. Bytes outside A-Z, accented letters included, are compared as they
// stand.
bool containsNoCase(std::string text, const char* needle) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return text.find(needle) != std::string::npos;
}

}  // namespace

void Game::openTitlePicker() {
    TitlesWindowState& t = characterState->titles;
    // Loading and binding happen together and once, so reopening the window does not attach a
    // second set of handlers.
    if (!t.titlesDoc && ui) {
        t.titlesDoc = ui->loadDocument("titles.rml");
        if (t.titlesDoc) {
            bindActions(t.titlesDoc, "", [this](const std::string& act, const std::string& id) { titleAction(act, id); });
            bindChange(t.titlesDoc, "q", [this](const std::string& value) {
                characterState->titles.titlesQuery = value;
                characterState->titles.titlesDirty = true;
            });
        }
    }
    if (!t.titlesDoc) return;  // tried again on the next open
    // Has to be read before the refresh at the end, which empties the document this state is built
    // from.
    const TitleState state = currentTitles(*this);
    t.titlesOpen = true;
    t.titlesQuery.clear();
    setValueById(t.titlesDoc, "q", "");
    t.titlesTab = 0;
    t.titlesRows = 80;
    // Slot 0 is the title and slot 1 the subtitle, the same numbers as the tabs. Starting from the
    // ids in use means that saving without a change sends no set or unset call.
    t.titlesPick = {state.activeTitleId, state.activeSubtitleId};
    t.titlesSaving = false;
    // With the count at 0, late replies to an earlier save no longer count down, and a late list
    // reply does not close the reopened window.
    t.titlesSaveCount = 0;
    const char* const tabHook = testHooks().titleTab.get();
    const char* const queryHook = testHooks().titleQ.get();
    if (tabHook) t.titlesTab = std::atoi(tabHook) == 1 ? 1 : 0;
    if (queryHook) {
        t.titlesQuery = queryHook;
        setValueById(t.titlesDoc, "q", queryHook);
    }
    // If a list request is still running this sends nothing, and the pending reply fills the
    // window.
    titleAction("t-refresh", "");
}

void Game::titleAction(const std::string& act, const std::string& id) {
    TitlesWindowState& t = characterState->titles;
    // Set before the action is looked at, so syncTitles redraws even after a branch that returns
    // early.
    t.titlesDirty = true;
    if (act == "t-close") {
        // Clearing the flag is enough here; syncTitles hides the document.
        t.titlesOpen = false;
    } else if (act == "t-const") {
        t.titlesOpen = false;
        constellationTitleModal();
    } else if (act == "t-refresh") {
        // Allows one refresh at a time. The reply to "gtl" clears the flag, whether it succeeded
        // or not.
        if (t.titlesLoading) return;
        t.titlesLoading = true;
        t.titlesError.clear();
        t.titleDoc = json::object();
        sendRpc("gtl", json::array({nullptr}));
    } else if (act == "t-tab") {
        // The id arrives as text. Anything that does not read as 1 becomes 0, which keeps
        // titlesTab a valid index into the two picks.
        const int tab = jsonAsInt64(json(id), 0, kJsonIntegerText) == 1 ? 1 : 0;
        // Search text and row limit are reset on a real change of tab. A click on the current tab
        // just scrolls its list back to the top.
        if (tab != t.titlesTab) {
            t.titlesTab = tab;
            t.titlesRows = 80;
            t.titlesQuery.clear();
            setValueById(t.titlesDoc, "q", "");
        }
        if (t.titlesDoc)
            if (Rml::Element* list = t.titlesDoc->GetElementById("lst")) list->SetScrollTop(0.0f);
    } else if (act == "t-more") {
        // The limit grows from 80 to 200, then 320, until the tab changes or the window is opened
        // again.
        t.titlesRows += 120;
    } else if (act == "t-none") {
        // 0 stands for no title. The other tab keeps its own pick.
        t.titlesPick[static_cast<std::size_t>(t.titlesTab)] = 0;
    } else if (act == "t-pick") {
        t.titlesPick[static_cast<std::size_t>(t.titlesTab)] = jsonAsInt64(json(id), 0, kJsonIntegerText);
    } else if (act == "t-save") {
        // A save needs the loaded document to compare with, and a second save during the first
        // would mix up the count of expected replies.
        if (t.titlesLoading || t.titlesSaving) return;
        const TitleState state = currentTitles(*this);
        t.titlesSaveCount = 0;
        t.titlesSaveMessage.clear();
        t.titlesSaving = true;
        t.titlesSaveFailed = false;
        // A call goes out just for a line whose pick differs from the id in use. Going from title
        // 5 to 7 and from subtitle 3 to none sends "setTitle" with 7 and "unsetActTitle", and two
        // replies are expected.
        if (t.titlesPick[0] != state.activeTitleId) {
            ++t.titlesSaveCount;
            if (t.titlesPick[0] < 1) sendRpc("unsetTitle", json::array({nullptr}));
            else sendRpc("setTitle", json::array({nullptr, t.titlesPick[0]}));
        }
        if (t.titlesPick[1] != state.activeSubtitleId) {
            ++t.titlesSaveCount;
            if (net) {
                if (t.titlesPick[1] < 1) net->rpc("unsetActTitle", json::array({nullptr}));
                else net->rpc("setActTitle", json::array({nullptr, t.titlesPick[1]}));
            }
        }
        // Nothing changed, so no save reply will come. The closing refresh starts at once, and its
        // reply ends the save and closes the window.
        if (t.titlesSaveCount == 0) {
            t.titlesSaveCount = -1;
            sendRpc("gtl", json::array({nullptr}));
            if (net) net->rpc("createChars", json::array({nullptr}));
        }
    }
}

// Takes the replies to the calls made above. The ok flag counts for "gtl" alone; whether a save
// failed is judged by the text of its message.
void Game::titleRpcResult(const std::string& method, bool ok, const json& result) {
    TitlesWindowState& t = characterState->titles;
    const std::string message = jsonString(result, "message");
    if (method == "gtl") {
        t.titlesLoading = false;
        // A bad reply leaves titleDoc as it was: empty after "t-refresh", which cleared it, or the
        // earlier list after a closing refresh, which did not.
        if (ok && result.is_object()) {
            t.titleDoc = result;
            t.titlesError.clear();
        } else {
            SDL_Log("[titulos] resposta invalida de gtl");
            t.titlesError = "Não foi possível carregar os títulos.";
        }
        if (t.titlesOpen) {
            const TitleState state = currentTitles(*this);
            // The window can open before the document has arrived, with 0 as its pick. Such a pick
            // takes the id in use, while an entry chosen during the load is kept.
            if (t.titlesPick[0] == 0) t.titlesPick[0] = state.activeTitleId;
            if (t.titlesPick[1] == 0) t.titlesPick[1] = state.activeSubtitleId;
            // -1 marks this reply as the end of a save. If the window was closed in the meantime
            // this is skipped, and the next opening resets the count and the saving flag.
            if (t.titlesSaveCount < 0) {
                t.titlesSaveCount = 0;
                t.titlesSaving = false;
                t.titlesOpen = false;
                showToast(t.titlesSaveMessage.empty() ? "Título salvo." : t.titlesSaveMessage);
            }
        }
        t.titlesDirty = true;
    } else if (method == "setTitle" || method == "unsetTitle" || method == "setActTitle" || method == "unsetActTitle") {
        // The failure flag is raised here and lowered when the next save starts, so a refusal in
        // the first of two replies still counts when the second arrives.
        if (!message.empty()) {
            t.titlesSaveMessage = message;
            if (containsNoCase(message, "nao encontrado") || containsNoCase(message, "nao possui") ||
                containsNoCase(message, "invalido"))
                t.titlesSaveFailed = true;
        }
        // The test above 0 ignores replies nobody waits for, such as those from before a
        // reopening. With two calls sent, the first reply leaves 1 and the second reaches 0 and
        // decides the outcome.
        if (t.titlesSaveCount > 0 && --t.titlesSaveCount == 0) {
            if (t.titlesSaveFailed) {
                // After a failure the window stays open with its picks, and the message takes the
                // place of the hint, so the player can choose again.
                t.titlesSaving = false;
                t.titlesError = t.titlesSaveMessage;
                showToast(t.titlesSaveMessage);
                t.titlesDirty = true;
            } else {
                t.titlesSaveCount = -1;
                sendRpc("gtl", json::array({nullptr}));
                if (net) net->rpc("createChars", json::array({nullptr}));
            }
        }
    } else if (method == "setCustomTitle") {
        // Fetches the list without touching the loading flag or the save count, so the old entries
        // stay visible until the reply.
        sendRpc("gtl", json::array({nullptr}));
        if (!message.empty()) showToast(message);
    }
}

void Game::syncTitles() {
    TitlesWindowState& t = characterState->titles;
    Rml::ElementDocument* doc = t.titlesDoc;
    if (!doc) return;
    const bool visible = t.titlesOpen && characterState->charOpen && screenState == kScreenMap;
    // Visibility is settled before the dirty check, and a change marks the window dirty, so it is
    // redrawn when it appears.
    if (visible != doc->IsVisible()) {
        if (visible) ui->showWindow(doc);  // over the character window it opens from
        else ui->hideDocument(doc);
        t.titlesDirty = true;
    }
    if (!visible) {
        // Forgets the request to be open, so the window does not come back by itself when the
        // character window or the map returns.
        t.titlesOpen = false;
        return;
    }
    if (!t.titlesDirty) return;
    // Cleared before the drawing, so a change marked while drawing is picked up by the next call.
    t.titlesDirty = false;

    const TitleState s = currentTitles(*this);
    const bool subtitles = t.titlesTab == 1;
    // A picked id that is not in the list gives null, and the preview then reads as if nothing
    // were chosen.
    const TitleEntry* chosenTitle = t.titlesPick[0] >= 1 ? findTitleEntry(s.titles, t.titlesPick[0]) : nullptr;
    const TitleEntry* chosenSub = t.titlesPick[1] >= 1 ? findTitleEntry(s.subtitles, t.titlesPick[1]) : nullptr;

    // Preview around the name.
    const std::string titleText = chosenTitle ? titleListName(s, *chosenTitle) : std::string();
    setTextById(doc, "pv-t", chosenTitle ? titleText : "(sem título)");
    setPropertyById(doc, "pv-t", "color", chosenTitle ? chosenTitle->color : kGreyPreview);
    const std::string subText = chosenSub ? titleDisplayName(*chosenSub) : std::string();
    // The test for empty text matters: with neither line chosen both strings are empty and would
    // count as equal.
    const bool sameAsTitle = !subText.empty() && subText == titleText;
    setTextById(doc, "pv-s",
                subText.empty() ? "(sem subtítulo)" : (sameAsTitle ? "(igual ao título, aparece uma vez)" : subText));
    setPropertyById(doc, "pv-s", "color", chosenSub && !sameAsTitle ? chosenSub->color : kGreyPreview);
    setTextById(doc, "pv-n", player.name.empty() ? "Seu personagem" : player.name);
    setPropertyById(doc, "pv-n", "color", previewNameColor(player));

    // Tabs, line in use, hint and buttons.
    setClassById(doc, "tab0", "on", !subtitles);
    setClassById(doc, "tab1", "on", subtitles);
    setTextById(doc, "tab0", "Título (" + std::to_string(s.titles.size()) + ")");
    setTextById(doc, "tab1", "Subtítulo (" + std::to_string(s.subtitles.size()) + ")");
    const std::vector<TitleEntry>& list = subtitles ? s.subtitles : s.titles;
    // This line follows the saved id, not the pick, so it does not move while the player browses.
    const TitleEntry* inUse = findTitleEntry(list, subtitles ? s.activeSubtitleId : s.activeTitleId);
    std::string inUseName = "nenhum";
    if (inUse) inUseName = subtitles ? titleDisplayName(*inUse) : titleListName(s, *inUse);
    setTextById(doc, "use", "Em uso agora: " + inUseName);
    std::string hint = subtitles ? "O subtítulo fica numa linha menor, logo abaixo do nome do personagem."
                                 : "O título fica na linha de cima, logo acima do nome do personagem.";
    if (!t.titlesError.empty()) hint = t.titlesError;
    setTextById(doc, "hint", hint);
    setClassById(doc, "hint", "err", !t.titlesError.empty());
    const bool gm = statByNames(*this, {"gmLevel"}, 0.0f) > 0.0f;
    setPropertyById(doc, "t-const", "display", !subtitles && gm ? "block" : "none");
    setTextById(doc, "t-none", subtitles ? "Sem subtítulo" : "Sem título");
    // The class changes the look; the refusal itself sits in the "t-save" action.
    setClassById(doc, "t-save", "off", t.titlesLoading || t.titlesSaving);
    setTextById(doc, "t-save", t.titlesSaving ? "Salvando..." : "Salvar");

    // The list of the current tab.
    const std::string key = foldTitleSearchText(t.titlesQuery);
    std::string rows;
    int matched = 0;
    int shown = 0;
    if (t.titlesLoading && list.empty()) {
        rows = "<div class=\"emp\">Carregando títulos...</div>";
    } else {
        const TitleEntry* picked = findTitleEntry(list, t.titlesPick[static_cast<std::size_t>(t.titlesTab)]);
        // The chosen entry is moved to the top when there is no search text. During a search it
        // keeps its place in document order, and has to match like the rest.
        const bool pickedFirst = picked && key.empty();
        if (pickedFirst) {
            rows += titleRowMarkup(s, subtitles, *picked, true);
            shown = 1;
        }
        for (const TitleEntry& e : list) {
            // Name and bonus match on any part of the folded text, the id only as a whole: "211"
            // finds the entry with id 211, but does not find 2110 by its id.
            const bool match = key.empty() || foldTitleSearchText(titleDisplayName(e)).find(key) != std::string::npos ||
                               foldTitleSearchText(e.bonus).find(key) != std::string::npos || key == std::to_string(e.id);
            if (!match) continue;
            // Counted before the skip below, so the entry already drawn on top is part of the
            // total.
            ++matched;
            if (pickedFirst && &e == picked) continue;
            if (shown < t.titlesRows) {
                rows += titleRowMarkup(s, subtitles, e, &e == picked);
                ++shown;
            }
        }
        // With 100 entries, a limit of 80 and a picked one on top, shown ends at 80 and matched at
        // 100, so the button offers 20 more.
        if (matched > shown)
            rows += "<button class=\"more\" data-act=\"t-more\">Mostrar mais (" + std::to_string(matched - shown) +
                    " restantes)</button>";
        if (matched == 0)
            rows += std::string("<div class=\"emp\">") +
                    (key.empty() ? "Você ainda não tem nenhum." : "Nenhum título com esse nome ou bônus.") + "</div>";
    }
    setTextById(doc, "cnt", key.empty() ? std::to_string(list.size()) + " no total"
                                         : std::to_string(matched) + " de " + std::to_string(list.size()));
    setRmlById(doc, "lst", rows);
}

// The active title's name as the title data gives it; "-" without one.
std::string Game::activeTitleText() {
    const std::string name = currentTitles(*this).activeName;
    return name.empty() ? "-" : name;
}

}  // namespace qz
