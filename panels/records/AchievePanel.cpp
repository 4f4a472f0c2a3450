// The achievements panel: its data, remote calls, pushes, clicks and drag
// scrolling, and the markup of its tabs, overview, card list and pager.
#include "panels/records/AchievePanel.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Shows the player's own achievements or, when a target was set beforehand, another player's next
// to them. Opening resets the view, takes the pending target and sends the requests; replies and
// pushes then fill the completion, progress and claim maps. Clicks and drags change only the view
// state or send a call. These paths set dirty when the picture must change, and render then
// rebuilds the whole markup from the shared catalogue and those maps. A targetId above 0 selects
// the target's data and the wide layout.
constexpr const char* kKindNames[6] = {"Pessoal", "Pet", "Social", "PVP", "PVE", "Vida"};
constexpr const char* kColours[5] = {"#ffffff", "#3dff5c", "#6fd3ff", "#ff7cff", "#ff9a3c"};
constexpr int kCardsPerPage = 5;

// The clamp bounds the array index even for a record whose colour was not limited when it was
// read.
const char* colourOf(const AchieveRecord& r) { return kColours[std::clamp(r.color, 0, 4)]; }

// Text without a leading number gives 0, and trailing characters are ignored.
std::int64_t idOf(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

int intOf(const json& object, const char* key) { return clampToInt<int>(jsonNumOr(object, key, 0.0)); }

// The number members of an object as id -> value.
void readDoneMap(const json& object, std::map<std::int64_t, double>& out) {
    // Clearing before the type check means that a missing or malformed object empties the map, so
    // no completions from an earlier reply remain.
    out.clear();
    if (!object.is_object()) return;
    // Keys are decimal ids in text form: {"17": 5000} becomes out[17] = 5000. Members that are not
    // numbers are left out.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it->is_number()) out[idOf(it.key())] = jsonAsDouble(*it);
}

// Codes without a case share the label "Geral", so two such types within one kind give two tabs
// with the same text but different ids.
const char* typeLabel(int code) {
    switch (code) {
        case 101: return "Nível";
        case 102: return "Habilidades";
        case 103: return "Treino";
        case 104: return "Sorte";
        case 105: return "Equipamento";
        case 106: return "Propriedades";
        case 107: return "Título";
        case 109: return "Elfo";
        case 201: return "Coleção";
        case 202: return "Cultivo";
        case 204: return "Livro de evolução";
        case 301: return "Amigos";
        case 302: return "Mentor";
        case 303: return "Clã";
        case 304: return "Casamento";
        case 401: return "Arena";
        case 402: return "Guerra";
        case 430: return "Habilidades";
        case 501: return "Matar";
        case 502: return "Masmorras";
        case 503: return "Atividades";
        case 504: return "Missões";
        case 505: return "Constelação";
        case 506: return "Praça Amberlo";
        case 507: return "Aventuras";
        case 601: return "Cozinha";
        case 602: return "Remédios";
        case 603: return "Pesca";
        case 604: return "Coleta";
        case 605: return "Plantio";
        case 607: return "Fazenda";
        default: return "Geral";
    }
}

std::string text(float x, float y, float w, float h, float size, const char* colour, const std::string& t,
                 const char* align, bool bold, bool wrap = false) {
    return textDiv(x, y, w, h, size, colour, t, align, bold, 1.0f, wrap, "");
}

// A labelled progress bar 13 dp high.
std::string achieveBar(float x, float y, float w, double value, double maximum, const std::string& label) {
    std::string out = namedBoxDiv("xpbar", x, y, w, 13);
    // A maximum of 0 draws just the frame and the label, which also avoids dividing by zero.
    if (maximum > 0) {
        const double ratio = std::clamp(value / maximum, 0.0, 1.0);
        // The fill is inset by 1 dp on each side. With w = 300 and 150 of 200 done, it is 0.75 *
        // 298 = 223.5 dp wide.
        const float fill = static_cast<float>(ratio) * (w - 2);
        if (fill > 0.5f) out += namedBoxDiv("xpfill", x + 1, y + 1, fill, 11);
    }
    return out + text(x, y, w, 13, 9, "#ffffff", label, "center", true);
}

std::string achieveIcon(const char* name, float x, float y, float w, float h) {
    return std::string("<img src=\"web/ach-") + name + ".png\" style=\"" + boxStyle(x, y, w, h, 1) + "\"/>";
}

std::string countLabel(int done, int total) { return std::to_string(done) + "/" + std::to_string(total); }

}  // namespace

// An id counts as done only when its stored time exceeds the floor, so being present in the map is
// not enough.
bool achieveDoneIn(const std::map<std::int64_t, double>& doneMap, std::int64_t id) {
    auto it = doneMap.find(id);
    return it != doneMap.end() && it->second > kAchieveDoneFloor;
}

// Gives the stored value without testing it against the floor, so callers check achieveDoneIn
// first when they need a real completion time.
double achieveDoneAt(const std::map<std::int64_t, double>& doneMap, std::int64_t id) {
    auto it = doneMap.find(id);
    return it == doneMap.end() ? 0.0 : it->second;
}

std::string achieveDate(double millis) {
    // Written as a negated comparison so that NaN is rejected too; the upper limit below works the
    // same way.
    if (!(millis > kAchieveDoneFloor)) return {};
    const double seconds = std::trunc(millis / 1000.0);
    if (!(seconds < 253402300799.0)) return {};  // past year 9999 the text would not be a date
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    char buf[32];
    // tm_year counts from 1900 and tm_mon from 0, so the fields 124, 2 and 5 print as 2024.03.05.
    // The day follows the local time zone of the machine.
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return buf;
}

// Brackets and '#' are removed from the name because the token itself is delimited by brackets. Id
// 12, colour 2 and name "A[1]" give "[ach:12:2:A1]". A colon in the name is kept, as the name is
// the last field.
std::string achieveLinkToken(const AchieveRecord& record) {
    std::string name;
    for (char c : record.name)
        if (c != '#' && c != '[' && c != ']') name += c;
    return "[ach:" + std::to_string(record.id) + ":" + std::to_string(record.color) + ":" + name + "]";
}

// ---- data, calls and pushes ------------------------------------------------

// The counters under the category buttons and the card names of the
// collection are the smallest texts, at 9 dp.
float AchievePanel::panelScale() { return readablePanelScale(*this, 9.0f); }

// Own data and the loaded flag are left alone, so a second opening can show the earlier
// achievements while the new request is under way. The target's data is reset, because it may
// belong to a different player.
void AchievePanel::opened() {
    expandedKind = page = category = typeFilter = 0;
    selectedCard = 0;
    scroll = 0;
    errorText.clear();
    targetId = pendingAchieveTargetId;
    targetName = pendingAchieveTargetName;
    // The pending id is used up here; otherwise the next plain opening would show the same other
    // player again.
    pendingAchieveTargetId = 0;
    targetDone.clear();
    targetPoints = 0;
    targetLoaded = false;
    requestAchievements();
    // The own request above is needed in this case too, since it brings the catalogue and the
    // completions for the comparison column.
    if (targetId > 0) sendRpc("getOtherAchievements", json::array({nullptr, targetId}));
}

// Requests the data without touching the view state, so a reply can be in place before the panel
// is opened.
void AchievePanel::preload() { requestAchievements(); }

// The version is sent only while a catalogue is held. With an empty list an empty text goes out,
// so that a leftover version does not claim data the client lacks.
void AchievePanel::requestAchievements() {
    sendRpc("getAchievements",
            json::array({nullptr, achieveCatalogue.empty() ? std::string() : achieveCatalogueVersion}));
}

// Answers for whoever is on display: the target when there is one, otherwise the player.
bool AchievePanel::isDone(std::int64_t id) const { return achieveDoneIn(targetId > 0 ? targetDone : ownDone, id); }

// Merges instead of replacing: a value with only "progress" keeps the earlier "done". The first
// value for a requirement creates its entry.
void AchievePanel::setReqProgress(std::int64_t reqId, const json& value) {
    if (!value.is_object()) return;
    AchieveReqProgress& p = reqProgress[reqId];
    if (value.contains("done")) p.done = jsonNumOr(value, "done", 0.0);
    if (value.contains("progress")) p.progress = jsonNumOr(value, "progress", 0.0);
}

void AchievePanel::rpc(const std::string& method, bool ok, const json& data) {
    if (method == "getAchievements") {
        const json& r = unwrapResult(data);
        // On a refused reply the loaded flag and the maps keep their state, so data already on
        // screen stays; markup shows the error text only while the data is incomplete.
        if (!ok || !r.is_object() || !jsonBoolStrict(r, "ok")) {
            errorText = "Não foi possível carregar as conquistas.";
            SDL_Log("CONQUISTAS resposta recusada ou malformada");
        } else {
            // The list may be absent from a good reply, in which case the held catalogue and its
            // version stay. Both are updated together so that the version sent later describes the
            // list in memory.
            if (auto list = r.find("list"); list != r.end() && list->is_array()) {
                readAchieveCatalogue(*list);
                achieveCatalogueVersion = jsonStr(r, "version");
            }
            ownPoints = intOf(r, "points");
            // Must be cleared before the loop below, because setReqProgress merges into existing
            // entries.
            reqProgress.clear();
            readDoneMap(r.contains("done") ? r["done"] : json(), ownDone);
            if (auto req = r.find("req"); req != r.end() && req->is_object())
                for (auto it = req->begin(); it != req->end(); ++it) setReqProgress(idOf(it.key()), *it);
            awardLog.clear();
            if (auto claimed = r.find("claimed"); claimed != r.end() && claimed->is_object())
                for (auto it = claimed->begin(); it != claimed->end(); ++it)
                    if (it->is_number()) awardLog[idOf(it.key())] = jsonAsInt(*it);
            loaded = true;
            errorText.clear();
        }
        dirty = true;
    } else if (method == "getOtherAchievements") {
        // A reply that arrives after the panel was reopened without a target is dropped.
        if (targetId <= 0) return;
        const json& r = unwrapResult(data);
        if (!ok || !r.is_object() || !jsonBoolStrict(r, "ok")) {
            errorText = "Não foi possível ver as conquistas desse jogador.";
            SDL_Log("CONQUISTAS resposta de outro jogador recusada ou malformada");
        } else if (clampToInt<std::int64_t>(jsonNumOr(r, "cid", 0.0)) == targetId) {
            // Reached only when the reply's cid is the current target, so a late answer about a
            // previously viewed player cannot fill this view.
            targetName = jsonStr(r, "name");
            targetPoints = intOf(r, "points");
            readDoneMap(r.contains("done") ? r["done"] : json(), targetDone);
            targetLoaded = true;
        }
        dirty = true;
    }
}

void AchievePanel::event(const std::string& name, const json& args) {
    if (name == "updateAchieveAwardLog") {
        if (!args.is_array() || args.empty() || !args[0].is_object()) {
            SDL_Log("CONQUISTAS updateAchieveAwardLog malformado ignorado");
            return;
        }
        // The count replaces the stored one and is not added to it. The claim button depends on
        // this entry.
        awardLog[clampToInt<std::int64_t>(jsonNumOr(args[0], "aid", 0.0))] = intOf(args[0], "num");
        dirty = true;
    } else if (name == "onUpdateAchieve") {
        if (!args.is_array() || args.size() < 3 || !args[0].is_number() || !args[1].is_number()) {
            SDL_Log("CONQUISTAS onUpdateAchieve malformado ignorado");
            return;
        }
        const int type = jsonAsInt(args[0]);
        const std::int64_t id = jsonAsInt64(args[1]);
        // Type 1 reports a completion and type 2 the progress of a requirement; other types change
        // no data.
        if (type == 1) {
            // The award is added before ownDone is updated, because the check needs the old state.
            // With an award of 10, the first completion adds 10 points, and a repeated push finds
            // the id already done and adds none.
            if (!achieveDoneIn(ownDone, id))
                for (const AchieveRecord& r : achieveCatalogue)
                    if (r.id == id) {
                        ownPoints += r.award;
                        break;
                    }
            ownDone[id] = jsonNumOr(args[2], "done", 0.0);
        } else if (type == 2) {
            setReqProgress(id, args[2]);
        }
        dirty = true;
    }
}

// ---- clicks and dragging ---------------------------------------------------

void AchievePanel::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "over") {
        category = typeFilter = expandedKind = 0;
        selectedCard = 0;
        scroll = 0;
        dirty = true;
    } else if (act == "kind") {
        const int k = static_cast<int>(idOf(id));
        // A second click on an open kind folds its type tabs, but category still becomes k, so the
        // list of that kind stays on display.
        expandedKind = expandedKind == k ? 0 : k;
        typeFilter = 0;
        category = k;
        page = 0;
        selectedCard = 0;
        scroll = 0;
        dirty = true;
    } else if (act == "type") {
        typeFilter = static_cast<int>(idOf(id));
        // Type tabs are drawn only beneath the expanded kind, which is therefore the category they
        // belong to.
        category = expandedKind;
        page = 0;
        selectedCard = 0;
        scroll = 0;
        dirty = true;
    } else if (act == "prev") {
        if (page <= 0) return;
        --page;
        selectedCard = 0;
        scroll = 0;
        dirty = true;
    } else if (act == "next") {
        // No upper limit is applied here; listMarkup clamps the page once it knows how many rows
        // pass the filter.
        ++page;
        selectedCard = 0;
        scroll = 0;
        dirty = true;
    } else if (act == "claim") {
        // A press that turned into a drag must not claim when it ends over the button. The flag
        // lasts until the next press reaches pointer.
        if (moved) return;
        // Nothing is marked as claimed here. awardLog changes with the updateAchieveAwardLog push
        // or with the next full reply.
        sendRpc("getAchieveAward", json::array({nullptr, idOf(id)}));
    } else if (act == "card") {
        if (moved) return;
        const std::int64_t cardId = idOf(id);
        const AchieveRecord* record = nullptr;
        for (const AchieveRecord& r : achieveCatalogue)
            if (r.id == cardId) {
                record = &r;
                break;
            }
        if (!record) return;
        // Tested before the category check, so that Shift-click links a card from the overview as
        // well, where cards do not open.
        if ((SDL_GetModState() & KMOD_SHIFT) != 0) {
            if (game) putLinkInChat(*game, achieveLinkToken(*record));
            return;
        }
        if (category == 0) return;
        // At most one card is open: clicking it again closes it, and clicking another moves the
        // selection there.
        selectedCard = selectedCard == cardId ? 0 : cardId;
        dirty = true;
    }
}

float AchievePanel::maxScroll() const {
    // 290 and 320 are the list box heights used in listMarkup and must change with them. Five
    // closed cards take 5 * (54 + 4) = 290, so nothing scrolls; at a content height of 320 the
    // wide view scrolls by 30 and the own view by 0.
    return std::max(0.0f, contentHeight - (targetId > 0 ? 290.0f : 320.0f));
}

void AchievePanel::pointer(int phase, float x, float y) {
    // Shifts the pointer into the coordinates of the markup, where the own list box spans x 150 to
    // 496 and y 39 to 359.
    x -= 12;
    y -= 14;
    if (phase == 0) {
        dragging = category != 0 && x >= 150 && x <= 496 && y >= 39 && y <= 359;
        dragStartScroll = scroll;
        dragStartY = y;
        // Reset on each press, even one outside the list, so that an earlier drag does not
        // suppress this click.
        moved = false;
        return;
    }
    if (!dragging) return;
    const float dy = y - dragStartY;
    // Movement up to 5 units still counts as a click. Once set, the flag stays even if the pointer
    // returns to its starting point.
    if (std::fabs(dy) > 5) moved = true;
    if (moved) {
        dirty = true;
        // Computed from the start of the drag, so clamping at an end builds up no error. From
        // scroll 20, moving the pointer up from 200 to 170 gives 20 + 30 = 50, if maxScroll allows
        // it.
        scroll = std::clamp(dragStartScroll - dy, 0.0f, maxScroll());
    }
    if (phase == 2) dragging = false;
}

// ---- order ---------------------------------------------------------------------

int AchievePanel::listRank(const AchieveRecord& record) const {
    // With a target the ranks are 3 for done by both, 2 for the target only, 1 for the player only
    // and 0 for neither; listRows puts higher ranks first.
    if (targetId > 0)
        return (achieveDoneIn(targetDone, record.id) ? 2 : 0) + (achieveDoneIn(ownDone, record.id) ? 1 : 0);
    return achieveDoneIn(ownDone, record.id) ? 1 : 0;
}

// The returned pointers refer to elements of achieveCatalogue and are valid only until the list is
// replaced, so they are fetched anew for each markup and not stored.
std::vector<const AchieveRecord*> AchievePanel::listRows() const {
    std::vector<std::pair<int, const AchieveRecord*>> rows;
    for (const AchieveRecord& r : achieveCatalogue)
        if (r.kind == category && (typeFilter == 0 || r.type == typeFilter)) rows.emplace_back(listRank(r), &r);
    // Within a rank the smaller award comes first. Full ties keep the catalogue order thanks to
    // the stable sort, so cards do not swap places between redraws.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second->award < b.second->award;
    });
    std::vector<const AchieveRecord*> out;
    out.reserve(rows.size());
    for (const auto& row : rows) out.push_back(row.second);
    return out;
}

std::vector<const AchieveRecord*> AchievePanel::recentRows() const {
    const auto& done = targetId > 0 ? targetDone : ownDone;
    std::vector<std::pair<double, const AchieveRecord*>> rows;
    for (const AchieveRecord& r : achieveCatalogue)
        if (achieveDoneIn(done, r.id)) rows.emplace_back(achieveDoneAt(done, r.id), &r);
    // Newest completions come first; equal times are ordered by id.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second->id < b.second->id;
    });
    std::vector<const AchieveRecord*> out;
    for (const auto& row : rows) out.push_back(row.second);
    return out;
}

// ---- view ----------------------------------------------------------------------

float AchievePanel::cardHeight(const AchieveRecord& r, bool expanded) {
    // These heights must agree with the offsets in cardMarkup, since the frame, the scroll range
    // and the next card's position all come from them.
    if (!expanded) return 54;
    const float d = r.detail.empty() ? 0.0f : 30.0f;
    if (r.show == 1) {
        // Three names share a row and at most 15 are shown. Seven requirements take (7 + 2) / 3 =
        // 3 rows, giving 60 + 66 = 126, or 156 with a detail text.
        const int shown = static_cast<int>(std::min<std::size_t>(r.reqs.size(), 15));
        return 60 + d + 22.0f * static_cast<float>((shown + 2) / 3);
    }
    if (r.show == 2) {
        int bars = 0;
        // Counts only requirements with a positive number, the same ones cardMarkup draws bars
        // for. Two bars without a detail give 54 + 30 = 84.
        for (const AchieveReq& q : r.reqs) bars += q.num > 0 ? 1 : 0;
        return 54 + d + 15.0f * static_cast<float>(bars);
    }
    return 54 + d;
}

void AchievePanel::render() {
    if (!dirty) return;
    // Cleared before the markup is built, because listMarkup may set it again to ask for another
    // pass; clearing it afterwards would lose that request.
    dirty = false;
    if (document) {
        setClassById(document, "win", "wide", targetId > 0);
        if (Rml::Element* bg = document->GetElementById("bg"))
            bg->SetAttribute("src", targetId > 0 ? "web/vframe-ach-wide.png" : "web/vframe-ach.png");
    }
    setRmlById(document, "dyn", markup());
}

std::string AchievePanel::markup() {
    // With a target both replies are needed, since the list compares the two players. An empty
    // catalogue also keeps the message on screen.
    if (loaded && !achieveCatalogue.empty() && (targetId <= 0 || targetLoaded)) {
        std::string out = tabsMarkup();
        out += namedBoxDiv("vr", 138, 36, 1, 362);
        out += category != 0 ? listMarkup() : overviewMarkup();
        return out;
    }
    return text(20, 190, width() - 64, 20, 12, "#f6dc8c",
                errorText.empty() ? std::string("Carregando as conquistas...") : errorText, "center", false);
}

void AchievePanel::tabRow(std::string& out, bool sub, const std::string& label, bool selected, const char* act,
                          const std::string& id) {
    // tabY is the running top of the next row, set by tabsMarkup, so rows must be added from top
    // to bottom. The hit area is 22 high against the row's 21, which leaves no dead strip between
    // tabs.
    const float x = sub ? 30.0f : 6.0f, w = sub ? 107.0f : 126.0f;
    out += namedBoxDiv(selected ? "tabs" : "tabu", x, tabY, w, 21);
    out += text(x, tabY, w, 21, 11, selected ? "#fff0b8" : "#dfe4ff", label, "center", true);
    // The overview's own tab has nothing to reset while the overview shows.
    out += markedInertIf(selected && std::string(act) == "over", hitButton(x, tabY, w, 22, act, id, 1));
    tabY += 22;
}

std::string AchievePanel::tabsMarkup() {
    std::string out;
    tabY = 39;
    tabRow(out, false, "Visão global", category == 0, "over", "");
    for (int k = 1; k <= 6; ++k) {
        tabRow(out, false, kKindNames[k - 1], category == k && typeFilter == 0, "kind", std::to_string(k));
        if (k != expandedKind) continue;
        // The set removes duplicate types and sorts them, so the sub-tabs run in ascending code
        // order whatever the catalogue order.
        std::set<int> types;
        for (const AchieveRecord& r : achieveCatalogue)
            if (r.kind == k) types.insert(r.type);
        for (int t : types)
            tabRow(out, true, typeLabel(t), category == k && typeFilter == t, "type", std::to_string(t));
    }
    return out;
}

std::string AchievePanel::overviewMarkup() {
    const bool other = targetId > 0;
    const auto& done = other ? targetDone : ownDone;
    std::string out = text(145, 38, 370, 25, 15, "#f6dc8c",
                           "Pontos de conquista: " + std::to_string(other ? targetPoints : ownPoints), "center", false);
    out += text(155, 66, 200, 20, 12, "#f6dc8c", "Conquistas recentes", "left", false);
    const auto recent = recentRows();
    // Up to three cards at y 87, 144 and 201: 54 for a closed card plus a gap of 3.
    for (std::size_t i = 0; i < recent.size() && i < 3; ++i)
        cardMarkup(out, *recent[i], 161, 87 + 57.0f * static_cast<float>(i), false);
    out += text(155, 264, 200, 20, 12, "#f6dc8c", "Progresso geral", "left", false);
    int kindTotal[6] = {}, kindDone[6] = {}, allDone = 0;
    for (const AchieveRecord& r : achieveCatalogue) {
        // Brings the kind into 0 to 5, the range of both counter arrays.
        const int k = std::clamp(r.kind, 1, 6) - 1;
        ++kindTotal[k];
        if (achieveDoneIn(done, r.id)) {
            ++kindDone[k];
            ++allDone;
        }
    }
    const int total = static_cast<int>(achieveCatalogue.size());
    out += text(150, 287, 50, 20, 11, "#f6dc8c", "Total", "left", false);
    out += achieveBar(200, 290, 300, allDone, total, countLabel(allDone, total));
    for (int t = 0; t < 6; ++t) {
        // Two columns by three rows: t = 3 is column 1, row 1, so its label sits at x 329 and y
        // 337.
        const float c = static_cast<float>(t % 2), r = static_cast<float>(t / 2);
        out += text(150 + 179 * c, 312 + 25 * r, 50, 20, 11, "#f6dc8c", kKindNames[t], "left", false);
        out += achieveBar(200 + 179 * c, 315 + 25 * r, 120, kindDone[t], kindTotal[t],
                          countLabel(kindDone[t], kindTotal[t]));
    }
    out += text(156, 385, 350, 18, 9.5f, "#a8adc0", "* Segure Shift e clique numa conquista para gerar um link", "left",
                false);
    return out;
}

std::string AchievePanel::listMarkup() {
    const bool other = targetId > 0;
    const auto rows = listRows();
    // Rounds up, so 11 rows give (11 + 4) / 5 = 3 pages. An empty list still has one page, which
    // keeps the clamp below valid.
    const int pages = std::max(1, static_cast<int>((rows.size() + kCardsPerPage - 1) / kCardsPerPage));
    page = std::clamp(page, 0, pages - 1);
    std::string content;
    float y = 0;
    const std::size_t first = static_cast<std::size_t>(page) * kCardsPerPage;
    for (std::size_t i = first; i < rows.size() && i < first + kCardsPerPage; ++i) {
        const AchieveRecord& r = *rows[i];
        // The returned height places the next card, so an opened card pushes down those after it.
        const float h = cardMarkup(content, r, 0, y - scroll, r.id == selectedCard);
        if (other) {
            // This column always reads ownDone, whereas the card beside it reads the target's
            // completions.
            const bool mine = achieveDoneIn(ownDone, r.id);
            content += namedBoxDiv(mine ? "card done" : "card", 350, y - scroll, 80, h);
            content += text(352, y - scroll + 5, 76, 18, 9, mine ? colourOf(r) : "#c8c8c8", r.name, "center", true);
            content += text(355, y - scroll + 24, 70, 18, 9.5f, mine ? "#ffe08a" : "#8f8f8f",
                            mine ? achieveDate(achieveDoneAt(ownDone, r.id)) : std::string("-"), "center", false);
        }
        y += h + 4;
    }
    // Must be stored before maxScroll is called, because that reads it.
    contentHeight = y;
    const float largest = maxScroll();
    // The cards above were already placed with the old scroll, for example after an opened card
    // was closed. Setting dirty has the next render place them with the corrected value.
    if (scroll > largest) {
        scroll = largest;
        dirty = true;
    }
    std::string out;
    if (other) {
        out += text(150, 39, 345, 22, 14, "#f6dc8c", "Conquistas de " + targetName, "left", true);
        out += text(500, 39, 80, 22, 14, "#f6dc8c", "Minhas", "center", true);
    }
    out += "<div id=\"list\" style=\"" + (other ? boxStyle(150, 67, 431, 290, 1) : boxStyle(150, 39, 346, 320, 1)) +
           "\">" + content + "</div>";
    out += namedBoxDiv("btn", 262, 367, 45, 20);
    out += text(262, 367, 45, 20, 9.5f, "#ffe9a6", "Anterior", "center", true);
    out += markedInertIf(page <= 0, hitButton(262, 367, 45, 20, "prev", "", 1));
    out += namedBoxDiv("box", 312, 369, 50, 17);
    out += text(312, 369, 50, 17, 10, "#ffffff", std::to_string(page + 1) + " / " + std::to_string(pages), "center",
                false);
    out += namedBoxDiv("btn", 367, 367, 45, 20);
    out += text(367, 367, 45, 20, 9.5f, "#ffe9a6", "Próxima", "center", true);
    out += markedInertIf(page >= pages - 1, hitButton(367, 367, 45, 20, "next", "", 1));
    return out;
}

float AchievePanel::cardMarkup(std::string& out, const AchieveRecord& r, float x, float y, bool expanded) {
    const float h = cardHeight(r, expanded);
    const bool done = isDone(r.id);
    const auto& doneMap = targetId > 0 ? targetDone : ownDone;
    out += namedBoxDiv(done ? "card done" : "card", x, y, 345, h);
    out += text(x + 6, y + 3, 209, 20, 14, done ? colourOf(r) : "#a8adc0", "[" + r.name + "]", "left", true);
    out += text(x + 215, y + 4, 83, 18, 10, "#ffe08a", done ? achieveDate(achieveDoneAt(doneMap, r.id)) : std::string(), "center",
                false);
    auto claimed = awardLog.find(r.id);
    // Claiming needs the player's own view and a completed record. With isAward 1 the button goes
    // once the log holds a count above 0; a larger isAward keeps it whatever the count.
    const bool claim = targetId <= 0 && done && r.isAward > 0 &&
                       !(r.isAward == 1 && claimed != awardLog.end() && claimed->second > 0);
    out += text(x + 6, y + 23, claim ? 210.0f : 289.0f, 28, 9.5f, done ? "#e8eefc" : "#8e93a8", r.desc, "left", false,
                true);
    out += achieveIcon(done ? "icon" : "icon-off", x + 295.5f, y + 5, 42, 42);
    out += text(x + 304, y + 13, 26, 20, 12, done ? "#ffe9a6" : "#c8c8c8", std::to_string(r.award), "center", true);
    if (expanded) {
        const float d = r.detail.empty() ? 0.0f : 30.0f;
        if (!r.detail.empty()) out += text(x + 6, y + 52, 331, 30, 9.5f, "#bcd0ff", r.detail, "left", false, true);
        if (r.show == 1) {
            for (std::size_t i = 0; i < r.reqs.size() && i < 15; ++i) {
                const AchieveReq& q = r.reqs[i];
                bool lit = done;
                // reqProgress holds the player's own progress, so on another player's card these
                // names light up only through completion.
                if (!lit && targetId <= 0) {
                    auto p = reqProgress.find(q.id);
                    lit = p != reqProgress.end() && (p->second.done > 0 || p->second.progress > 0);
                }
                out += text(x + 7 + 111.0f * static_cast<float>(i % 3), y + 54 + d + 22.0f * static_cast<float>(i / 3),
                            109, 20, 10, lit ? "#00ff00" : "#c8c8c8", q.name, "left", false);
            }
        } else if (r.show == 2) {
            int k = 0;
            for (const AchieveReq& q : r.reqs) {
                if (!(q.num > 0)) continue;
                // A completed card shows each bar full, such as 20/20, without looking at the
                // stored progress.
                double value = q.num;
                if (!done) {
                    auto p = reqProgress.find(q.id);
                    // A requirement with no stored progress counts as 0.
                    value = p == reqProgress.end() ? 0.0 : p->second.progress;
                }
                out += achieveBar(x + 18, y + 50 + d + 15.0f * static_cast<float>(k++), 250, value, q.num,
                                  q.name + ":" + fmtNumber(value) + "/" + fmtNumber(q.num));
            }
        }
    }
    // A plain click opens or closes the card in a list: not in the overview,
    // and not for a card whose opened form shows nothing more (a Shift-click
    // still links it in the chat).
    const bool nothingToOpen = category == 0 || cardHeight(r, true) == cardHeight(r, false);
    out += markedInertIf(nothingToOpen, hitButton(x, y, 345, h, "card", std::to_string(r.id), 1));
    // Added after the card's own hit area, which covers the same spot, so that the claim button
    // lies on top and gets the click.
    if (claim) {
        out += namedBoxDiv("btn", x + 220, y + 22, 50, 22);
        out += text(x + 220, y + 22, 50, 22, 10, "#ffe9a6", "Receber", "center", true);
        out += "<button class=\"hit aw\" data-act=\"claim\" data-id=\"" + std::to_string(r.id) + "\" style=\"" +
               boxStyle(x + 220, y + 22, 50, 22, 1) + "\"><div class=\"awtip\">" + escRml(r.prize) + "</div></button>";
    }
    // Callers that stack cards use this height, so it has to be the one the frame was drawn with.
    return h;
}

}  // namespace qz
