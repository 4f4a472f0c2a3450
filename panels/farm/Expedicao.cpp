// The pet expedition panel: its protocol, the player's choice, the forecast
// and the view.
#include "panels/farm/Expedicao.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"

// Draws the pet expedition panel from the last accepted reply and turns clicks into local choices
// or requests. Button clicks reach action() as an act name plus an id string; picking a slot,
// destination, time, page or pet only changes members, while send, claim and cancel go out through
// sendAct(). The answer comes back in rpc(), which replaces data, repairs the selection and sets
// dirty. render() asks for fresh data periodically and rebuilds the markup through view() when
// dirty is set. Countdowns depend on data and dataAt being set together, because view() subtracts
// the time passed since dataAt.
QZ_PANEL_FILE(Expedicao)

namespace qz {

using json = nlohmann::json;

namespace {

const PanelRegistrar kExpedicaoRegistrar("expedicao", [] { return std::make_shared<Expedicao>(); });

// Seconds of game time between two info requests while render() runs.
constexpr double kInfoSeconds = 60.0;
constexpr double kToastSeconds = 7.0;
// Must match the grid in view(), which places pets in four columns over two rows.
constexpr int kPetsPerPage = 8;
// The smallest text of the view; the panel grows until it reads.
constexpr float kSmallestDp = 9.5f;

// Keeps NaN and infinity out of the layout and countdown arithmetic: a non-finite value becomes
// the fallback, and a finite one is limited to 1e15 either way.
double num(const json& object, const char* key, double fallback = 0.0) {
    const double v = jsonNumOr(object, key, fallback);
    return std::isfinite(v) ? std::clamp(v, -1e15, 1e15) : fallback;
}

// Lets callers loop without checking types: a missing key, a non-array value or a non-object
// parent yields one shared empty array. The result is a reference, not a copy, so it is valid only
// while the object passed in lives unchanged.
const json& arrayAt(const json& object, const char* key) {
    static const json empty = json::array();
    if (!object.is_object()) return empty;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

// A pet without an id yields 0, so such pets are indistinguishable in the chosen team.
std::int64_t idOf(const json& pet) { return jsonInt64(pet, "id", 0, kJsonLoose); }

std::string text(float x, float y, float w, float h, float fs, const char* colour, const std::string& t,
                 const char* align = "left", bool bold = false, bool wrap = false) {
    // The size is raised before the text is shortened, so the cut is measured at the size really
    // drawn. A request for 8 is drawn at 9.5. Wrapped text is passed on whole, since it may
    // continue on a second line.
    const float size = std::max(fs, kSmallestDp);
    return textDiv(x, y, w, h, size, colour, wrap ? t : ellipsizeText(t, w, size), align, bold, 1.0f, wrap, "");
}

std::string button(float x, float y, float w, float h, const std::string& cls, const std::string& label,
                   const std::string& act, const std::string& id, float fs) {
    return cardButton(x, y, w, h, cls, label, act, id, std::max(fs, kSmallestDp));
}

std::string icoBox(float x, float y, float w, float h) { return boxDiv(x, y, w, h, "ico"); }

// A picture of an icon code: only letters, digits, "-" and "_" make a path.
std::string iconImage(const json& object, float x, float y, float w, float h) {
    // The code comes from received data and ends up in a file path, so dots and slashes are
    // refused along with anything longer than 64 characters. A refused or empty code gives an
    // empty string, which callers can append with no effect.
    const std::string code = jsonStr(object, "icon");
    const bool plain = !code.empty() && code.size() <= 64 && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
    return plain ? imgBox(iconImagePath(code), x, y, w, h) : std::string();
}

}  // namespace

std::string fmtHms(double seconds) {
    // NaN, infinity, negatives and anything below one second become 0; the cap at 9e15 keeps the
    // cast to an integer defined. Hours are not wrapped into days: 3725 gives 1:02:05 and 90000
    // gives 25:00:00.
    const long long s = seconds >= 1 && std::isfinite(seconds) ? static_cast<long long>(std::min(seconds, 9e15)) : 0;
    char out[48];
    std::snprintf(out, sizeof out, "%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
    return out;
}

// Joins the loot names in their original order, dropping repeats and entries that are not strings:
// Prata, Carta, Prata becomes "Prata, Carta".
std::string lootText(const json& destination) {
    std::vector<std::string> seen;
    std::string out;
    for (const json& l : arrayAt(destination, "loot")) {
        if (!l.is_string()) continue;
        const std::string t = jsonAsString(l);
        if (std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
        seen.push_back(t);
        if (!out.empty()) out += ", ";
        out += t;
    }
    return out;
}

Expedicao::~Expedicao() = default;

// Game time is the single time base for the polling, toast and countdown; without a game it stays
// at 0.
double Expedicao::clock() const { return game ? game->gameTime : 0.0; }

float Expedicao::panelScale() {
    return readablePanelScale(*this, kSmallestDp);
}

// The call takes a list of arguments, so the one request object is wrapped in an array.
void Expedicao::sendAct(json act) { sendRpc("expedicaoMascote", json::array({std::move(act)})); }

void Expedicao::opened() {
    sendAct({{"act", "info"}});
    // Restarts the polling interval, so render() does not send a second info request right after
    // this one.
    lastInfoAt = clock();
    dirty = true;
}

void Expedicao::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    if (act == "send") {
        json ids = json::array();
        for (std::int64_t p : pets) ids.push_back(p);
        // Nothing changes locally on send, claim or cancel; the panel shows the outcome once rpc()
        // receives the reply.
        sendAct({{"act", "send"}, {"slot", slot}, {"dest", dest}, {"h", hours}, {"pets", ids}});
    } else if (act == "claim" || act == "cancel") {
        sendAct({{"act", act}, {"slot", std::atoi(id.c_str())}});
    } else if (act == "claimall") {
        sendAct({{"act", "claimall"}});
    } else if (act == "slot") {
        slot = std::atoi(id.c_str());
        dirty = true;
    } else if (act == "dest") {
        dest = id;
        dirty = true;
    } else if (act == "hours") {
        hours = std::atoi(id.c_str());
        dirty = true;
    } else if (act == "page") {
        // Only the lower bound is enforced here. The upper one depends on the number of pets and
        // is applied in view().
        page = std::max(0, page + std::atoi(id.c_str()));
        dirty = true;
    } else if (act == "pet") {
        const std::int64_t pid = std::strtoll(id.c_str(), nullptr, 10);
        const auto it = std::find(pets.begin(), pets.end(), pid);
        // A click on a chosen pet removes it, and a click on another adds it while there is room.
        // The limit comes from maxPets in the reply, or 3 if that is absent, and a fraction is
        // rounded down.
        if (it != pets.end()) {
            pets.erase(it);
        } else if (static_cast<double>(pets.size()) < std::floor(num(data, "maxPets", 3))) {
            pets.push_back(pid);
        } else {
            say("No máximo 3 mascotes por expedição.");
        }
        dirty = true;
    }
}

void Expedicao::rpc(const std::string& method, bool ok, const json& result) {
    if (method != "expedicaoMascote") return;
    if (!ok) {
        say("As Expedições não responderam. Tente de novo.");
        return;
    }
    const json& r = unwrapResult(result);
    // A reply without slots is dropped before data is touched, so the previous state stays on
    // screen.
    if (!r.is_object() || !r.contains("slots")) {
        SDL_Log("[expedicao] resposta sem \"slots\" ignorada");
        return;
    }
    data = r;
    // Marks the moment from which the "left" values in this reply count down.
    dataAt = clock();
    // A reply counts as refused only if it says so; a missing "ok" means accepted.
    const bool refused = !jsonBool(r, "ok", true);
    const std::string text = jsonStr(r, "msg");
    if (!text.empty()) {
        msg = text;
        toastUntil = clock() + kToastSeconds;
        say(text);
        // The team is emptied only by an accepted reply that carries a message. Silent replies,
        // such as a periodic refresh without one, keep the player's picks, and so does a refusal,
        // so the player can adjust and retry.
        if (!refused) {
            if (game) game->playSfx("coleta_fim.wav", 0.8f);
            pets.clear();
        }
    }
    // Has to follow the assignment of data, because it checks the selection against the new slots
    // and destinations.
    fixSelection();
    dirty = true;
}

void Expedicao::fixSelection() {
    const json& slots = arrayAt(data, "slots");
    // The contains() test must come first: on a non-const object, operator[] would insert a
    // missing key.
    if (!data.contains("slots") || !data["slots"].is_array()) return;
    // A null entry is a free slot. The chosen slot survives only if it is still in range and free;
    // otherwise the first free one is taken, or -1 if there is none. With slots 0 taken and 1 and
    // 2 free, a choice of 0 moves to 1.
    const bool keep = slot >= 0 && static_cast<std::size_t>(slot) < slots.size() && slots[static_cast<std::size_t>(slot)].is_null();
    if (!keep) {
        slot = -1;
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i].is_null()) {
                slot = static_cast<int>(i);
                break;
            }
    }
    const json& dests = arrayAt(data, "dests");
    // Preselects the first destination only when nothing is chosen, so a refresh does not override
    // the player.
    if (dest.empty() && !dests.empty()) dest = jsonStr(dests[0], "k");
}

// The pointer leads into data and dangles once rpc() replaces it, so use it at once and do not
// store it. Null means no destination has that key.
const json* Expedicao::findDest(const std::string& key) const {
    for (const json& d : arrayAt(data, "dests"))
        if (d.is_object() && jsonStr(d, "k") == key) return &d;
    return nullptr;
}

std::string Expedicao::rateTeam(const json& destination) const {
    const double level = num(destination, "lv");
    double sum = 0.0;
    int matches = 0;
    for (std::int64_t chosen : pets)
        for (const json& pet : arrayAt(data, "pets")) {
            if (idOf(pet) != chosen) continue;
            // Each pet adds its level ratio, capped at 1.5 so that one very strong pet cannot
            // carry the team. Pet level 20 against destination level 10 gives 25 / 25 = 1.0.
            sum += std::min((num(pet, "lv") + 5.0) / (level + 15.0), 1.5);
            for (const json& t : arrayAt(destination, "types"))
                if (jsonAsInt(t, 0, kJsonLoose) == jsonIntField(pet, "cls", 0)) ++matches;
        }
    // Each type match is worth 0.8. Pets with ratio 1.0 and one match add 1.8 each: one scores 1.8
    // (Difícil), two 3.6 (Boa), three 5.4 (Excelente).
    const double score = matches * 0.8 + sum;
    return score >= 4 ? "Excelente" : score >= 2 ? "Boa" : "Difícil";
}

void Expedicao::render() {
    const double now = clock();
    if (now - lastInfoAt > kInfoSeconds) {
        lastInfoAt = now;
        sendAct({{"act", "info"}});
    }
    // Forces a redraw about once a second so the countdowns and bars move without a new reply.
    if (now - lastTickAt > 1.0) {
        lastTickAt = now;
        dirty = true;
    }
    // The toast is updated on every call, apart from the dirty redraw, so it disappears on time by
    // itself. Its content is written only when it differs, which avoids parsing the same markup
    // again each frame.
    if (document) {
        if (Rml::Element* toast = document->GetElementById("toast")) {
            const bool shown = toastUntil > now && !msg.empty();
            setPropertyById(document, "toast", "display", shown ? "block" : "none");
            const std::string inner = escRml(msg);
            if (shown && toast->GetInnerRML() != inner) toast->SetInnerRML(inner);
        }
    }
    if (dirty) {
        dirty = false;
        setRmlById(document, "dyn", view());
    }
}

std::string Expedicao::view() {
    std::string v = hitButtonAt("close", "", 722, 2, 34, 30);
    // Until the first accepted reply there is nothing to lay out, so only the close button and a
    // loading line are shown.
    if (!data.contains("slots")) {
        v += text(180, 200, 400, 30, 14, "#e0f6ff", "Carregando as expedições...", "center", true);
        return v;
    }
    const double now = clock();
    // Left column: the slots.
    v += text(24, 44, 300, 16, 12, "#bff4ff", "Suas expedições", "left", true);
    const json& slots = arrayAt(data, "slots");
    bool anyFinished = false;
    for (std::size_t i = 0; i < slots.size() && i < 3; ++i) {
        const float y = 64.0f + 104.0f * static_cast<float>(i);
        const json& s = slots[i];
        const std::string index = std::to_string(i);
        if (!s.is_object()) {
            const bool chosen = static_cast<int>(i) == slot;
            v += cardDiv(20, y, 300, 98, "dim", chosen ? "border: 2dp #8fe8ff;" : "");
            v += text(30, y + 30, 280, 18, 12, chosen ? "#bff4ff" : "#8aa8b0",
                      chosen ? "Vaga livre: monte a expedição ao lado" : "Vaga livre", "center", true);
            v += text(30, y + 52, 280, 14, 9.5f, "#7a98a0", "Escolha destino, tempo e até 3 mascotes", "center");
            v += hitButtonAt("slot", index, 20, y, 300, 98);
            continue;
        }
        // The reply gives the seconds left at dataAt, and the local clock does the rest: 600 left,
        // seen 30 seconds later, gives 570. Reaching zero counts as finished even before a reply
        // sets "ready".
        const double remaining = std::max(num(s, "left") - (now - dataAt), 0.0);
        const bool finished = jsonKeyIsSet(s, "ready") || remaining <= 0;
        anyFinished = anyFinished || finished;
        v += cardDiv(20, y, 300, 98, finished ? "green" : "", "");
        v += icoBox(28, y + 8, 40, 40) + iconImage(s, 29, y + 9, 38, 38);
        v += text(76, y + 6, 132, 16, 12, "#e8fbff", jsonStr(s, "destName"), "left", true);
        v += text(76, y + 23, 170, 14, 9.5f, "#9fd8e0",
                  fmtNumber(num(s, "h")) + "h  ·  previsão: " + jsonStr(s, "gradeName"));
        int k = 0;
        for (const json& p : arrayAt(s, "pets")) {
            if (k >= 4) break;
            v += icoBox(76.0f + 30.0f * static_cast<float>(k), y + 40, 26, 26) +
                 iconImage(p, 77.0f + 30.0f * static_cast<float>(k), y + 41, 24, 24);
            ++k;
        }
        if (finished) {
            v += button(214, y + 62, 98, 26, "grn", "Recolher", "claim", index, 11);
            v += text(28, y + 72, 180, 14, 10, "#9fffb0", "Os mascotes voltaram!", "left", true);
        } else {
            // The floor of one second prevents a division by zero when "h" is missing or 0.
            const double total = std::max(num(s, "h") * 3600.0, 1.0);
            // The fill grows with elapsed time across 178 units: a 4 hour trip with 1 hour left
            // gives 0.75 * 178 = 133.5. At least 2 units stay visible at the start.
            const float bar = static_cast<float>(std::max((1.0 - remaining / total) * 178.0, 2.0));
            v += boxDiv(28, y + 74, 180, 10, "bar");
            v += boxDivStyled("fill", 29, y + 75, std::min(bar, 178.0f), 8, "decorator: horizontal-gradient(#3ab8d0 #9ff0ff);");
            v += text(210, y + 6, 102, 16, 12, "#ffe7a0", fmtHms(remaining), "right", true);
            v += button(232, y + 66, 80, 22, "sec", "Cancelar", "cancel", index, 9.5f);
        }
    }
    // Right column: the new expedition.
    v += cardDiv(330, 44, 410, 360, "", "");
    const json* found = findDest(dest);
    // fixSelection() leaves -1 when no slot is free, and the whole form gives way to a notice.
    if (slot < 0) {
        v += text(340, 180, 390, 60, 12, "#bff4ff", "Todas as vagas estão ocupadas. Volte quando os mascotes voltarem!",
                  "center", true, true);
    } else {
        v += text(342, 50, 300, 16, 11.5f, "#bff4ff", "1. Destino", "left", true);
        int n = 0;
        for (const json& d : arrayAt(data, "dests")) {
            if (n >= 6) break;  // two rows fill the space above the loot line
            // Fills three columns row by row: the fifth destination, n = 4, lands in column 1 of
            // row 1, at x 472 and y 130.
            const float x = 340.0f + 132.0f * static_cast<float>(n % 3), y = 68.0f + 62.0f * static_cast<float>(n / 3);
            ++n;
            const std::string k = jsonStr(d, "k");
            const bool chosen = k == dest;
            v += cardDiv(x, y, 128, 58, chosen ? "green" : "dim", chosen ? "border: 2dp #8fe8ff;" : "");
            v += iconImage(d, x + 4, y + 4, 30, 30);
            v += text(x + 38, y + 4, 88, 14, 9.5f, "#ffffff", jsonStr(d, "name"), "left", true);
            v += text(x + 38, y + 19, 88, 13, 8.5f, "#9fd8e0", "Nível " + fmtNumber(num(d, "lv")) + "+");
            int j = 0;
            for (const json& t : arrayAt(d, "types")) {
                if (j >= 3) break;
                v += raceBadge(jsonAsInt(t, 0, kJsonLoose), x + 4 + 34.0f * static_cast<float>(j++), y + 38, 30, 15,
                               kSmallestDp);
            }
            v += hitButtonAt("dest", k, x, y, 128, 58);
        }
        if (found) v += text(342, 194, 390, 14, 9.5f, "#cfeff5", "Traz: " + lootText(*found) + ".");
        v += text(342, 214, 120, 16, 11.5f, "#bff4ff", "2. Tempo", "left", true);
        const int choices[] = {1, 4, 8};
        for (int i = 0; i < 3; ++i)
            v += button(420.0f + 62.0f * static_cast<float>(i), 212, 56, 20, choices[i] == hours ? "pri" : "sec",
                        std::to_string(choices[i]) + "h", "hours", std::to_string(choices[i]), 10);
        v += text(600, 214, 132, 16, 9, "#9fd8e0", "mais tempo = mais prêmio", "right");
        v += text(342, 238, 200, 16, 11.5f, "#bff4ff", "3. Mascotes (" + std::to_string(pets.size()) + "/3)", "left", true);
        const json& list = arrayAt(data, "pets");
        // The cap keeps the conversion to int and the page arithmetic in range.
        const int count = static_cast<int>(std::min<std::size_t>(list.size(), 100000));
        // Rounds up, so 17 pets need 3 pages; an empty list still has one page.
        const int pages = std::max(1, (count + kPetsPerPage - 1) / kPetsPerPage);
        // Drawing also corrects page, since the list may have shrunk or the player may have
        // clicked past the end. This must happen before the index below is computed.
        page = std::min(page, pages - 1);
        for (int j = 0; j < kPetsPerPage; ++j) {
            const int index = page * kPetsPerPage + j;
            if (index >= count) break;
            const json& pet = list[static_cast<std::size_t>(index)];
            const float x = 340.0f + 99.0f * static_cast<float>(j % 4), y = 256.0f + 46.0f * static_cast<float>(j / 4);
            const std::int64_t pid = idOf(pet);
            const bool chosen = std::find(pets.begin(), pets.end(), pid) != pets.end();
            v += cardDiv(x, y, 95, 42, chosen ? "green" : "dim", chosen ? "border: 2dp #9fffb0;" : "");
            v += iconImage(pet, x + 3, y + 3, 36, 36);
            v += text(x + 42, y + 2, 51, 13, 8.5f, "#ffffff", jsonStr(pet, "name"), "left", true);
            v += text(x + 42, y + 15, 51, 12, 8, "#cfeff5", "Nv " + fmtNumber(num(pet, "lv")));
            v += raceBadge(jsonIntField(pet, "cls", 0), x + 42, y + 28, 34, 12, kSmallestDp);
            const bool busy = jsonKeyIsSet(pet, "busy"), active = jsonKeyIsSet(pet, "active");
            // A busy or active pet gets a dark layer and a label in place of the click area, so it
            // cannot be toggled from here. If both flags are set, the busy label wins.
            if (busy || active) {
                v += boxDivStyled("", x + 1, y + 1, 93, 40, "border-radius:9dp; background-color:#000000a8;");
                v += text(x, y + 14, 95, 14, 9, "#ffd36a", busy ? "explorando" : "na luta", "center", true);
            } else {
                v += hitButtonAt("pet", std::to_string(pid), x, y, 95, 42);
            }
        }
        if (count == 0) v += text(340, 280, 390, 30, 11, "#cfeff5", "Você ainda não tem mascotes.", "center", true);
        if (pages > 1) {
            v += button(630, 236, 26, 18, page == 0 ? "off" : "sec", "<", "page", "-1", 10);
            v += text(658, 236, 40, 18, 9, "#cfeff5", std::to_string(page + 1) + "/" + std::to_string(pages), "center");
            v += button(700, 236, 26, 18, page < pages - 1 ? "sec" : "off", ">", "page", "1", 10);
        }
        if (found && !dest.empty() && !pets.empty()) {
            const std::string rate = rateTeam(*found);
            v += text(342, 356, 240, 18, 11,
                      rate == "Excelente" ? "#9fffb0" : rate == "Boa" ? "#ffe7a0" : "#ff9a8a", "Previsão: " + rate,
                      "left", true);
            // The tip lists the favoured type names, joined with "ou", while the forecast can
            // still improve.
            if (rate != "Excelente") {
                std::string names;
                for (const json& t : arrayAt(*found, "typeNames"))
                    if (t.is_string()) names += (names.empty() ? "" : " ou ") + jsonAsString(t);
                v += text(342, 374, 244, 28, 8.5f, "#9fd8e0", "Dica: " + names + " de nível alto rendem mais.", "left",
                          false, true);
            }
        }
        v += button(592, 360, 138, 32, !dest.empty() && !pets.empty() ? "grn" : "off", "Mandar explorar", "send", "", 12);
    }
    // The bottom strip.
    v += cardDiv(20, 410, 720, 40, "", "");
    const json& log = arrayAt(data, "log");
    // back() is undefined on an empty array, so this check is required. The last log entry is
    // shown as the latest return.
    if (!log.empty()) {
        const json& last = log.back();
        v += text(30, 412, 560, 16, 9.5f, "#bff4ff",
                  "Última volta (" + jsonStr(last, "dest") + ", " + jsonStr(last, "grade") + "): " + jsonStr(last, "story"),
                  "left", true);
        v += text(30, 429, 560, 16, 9, "#ffe7a0", "Trouxe: " + jsonStr(last, "got"));
    } else {
        v += text(30, 414, 560, 32, 10, "#9fd8e0",
                  "Os mascotes trazem Prata, itens, sementes da Minha Roça, cartas de monstro e às vezes um Pacote de "
                  "Mascote!",
                  "left", false, true);
    }
    // Relies on anyFinished, gathered while the slot cards were built, so this button has to come
    // after that loop.
    v += button(600, 417, 130, 26, anyFinished ? "pri" : "off", "Recolher tudo", "claimall", "", 11);
    return v;
}

}  // namespace qz
