// The pet soul window's state, built-in tables, clicks, calls, results and
// the service's push of a new document.
#include "panels/petgrowth/Prs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "panels/PanelText.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The calls whose replies rpc() answers with a message and a fresh document. A new call sent by
// action() must be added here, or its reply is ignored and the window keeps showing the old state.
const char* const kActionMethods[] = {"freePRSCollect", "goldPRSCollect",   "goldPRSCollectThree", "addSoulTreeLvl",
                                      "activePRSShow",  "activePRSShowSpe", "replacePRSShow",      "cancelPRSShow",
                                      "exchangePRSChip", "swapPRSChip",     "swapPRSChipTimes",    "movePRSChip"};

bool isActionMethod(const std::string& method) {
    return std::find(std::begin(kActionMethods), std::end(kActionMethods), method) != std::end(kActionMethods);
}

// Only the three collects may be asked for by a clicked element's id.
bool isCollectMethod(const std::string& method) {
    return method == "freePRSCollect" || method == "goldPRSCollect" || method == "goldPRSCollectThree";
}

// atoi's reading: the leading decimal integer, 0 when there is none.
int leadingInt(const std::string& text) {
    // strtol skips leading white space and takes a sign, and stops at the first other character:
    // "-1" gives -1 and "3:1" gives 3.
    const char* p = text.c_str();
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) return 0;
    // Where long is wider than int, a huge number would change its value in the cast, so it is
    // held to the int range first.
    return static_cast<int>(std::clamp<long>(v, -2147483647L, 2147483647L));
}

// Builds a new set with the same keys, each value multiplied and rounded to a whole number: 360 at
// factor 1.6 gives 576. A value that is no number counts as 0, and a set that is no object gives
// an empty one.
json scaled(const json& set, double factor) {
    json out = json::object();
    if (!set.is_object()) return out;
    for (auto it = set.begin(); it != set.end(); ++it) out[it.key()] = std::round(jsonAsNumber(it.value(), 0) * factor);
    return out;
}

}  // namespace

// The order is for display and not by number: 31 stands before 14 and 61 before 59. The vector is
// built once and lives until the program ends, so the reference may be kept.
const std::vector<int>& prsBonusOrder() {
    static const std::vector<int> kOrder = {1, 4, 5, 6, 7, 11, 13, 31, 14, 34, 61, 59, 60, 62, 63};
    return kOrder;
}

// An unknown id gives an empty string, not a placeholder.
std::string prsAttributeName(int id) {
    static const std::map<int, std::string> kNames = {
        {1, "Vida"},          {4, "Ataque Físico"},      {5, "Ataque Mágico"},         {6, "Defesa Física"},
        {7, "Defesa Mágica"}, {11, "Velocidade"},        {13, "Crit"},                 {14, "Ignorar"},
        {31, "Anti-crit"},    {34, "Anti-morte"},        {59, "Red. Final de Dano"},   {60, "Red. Final Dano Mágico"},
        {61, "Anti-Ignorar"}, {62, "Bônus Dano Físico Final"}, {63, "Bônus Dano Mágico Final"}};
    const auto it = kNames.find(id);
    return it == kNames.end() ? std::string() : it->second;
}

// Three ways of writing a value. Ids 59, 60, 62 and 63 are in hundredths of a percent, so 80 is
// written as 0.8 with a percent sign; 1, 4 to 7 and 11 are written as they are; the rest are
// rounded to two decimals.
std::string prsBonusText(int id, double value) {
    // NaN and infinity become 0 before any rounding or formatting.
    if (!std::isfinite(value)) value = 0;
    if (id == 59 || id == 60 || id == 62 || id == 63) return "+" + fmtNumber(std::round(value) / 100.0) + "%";
    if (id == 1 || id == 4 || id == 5 || id == 6 || id == 7 || id == 11) return "+" + fmtNumber(value);
    return "+" + fmtNumber(std::round(value * 100.0) / 100.0);
}

// Built on the first call and then shared by all windows, so callers get a read-only reference
// that stays valid.
const json& Prs::chipTable() {
    static const json kTable = [] {
        const struct {
            const char* name;
            int cost;
            const char* icon;
        } rows[] = {{"Deusa do diabo", 200, "3060100001245"},
                    {"Deusa da Lua", 620, "3060100001247"},
                    {"Estátua da liberdade", 300, "3060100001238"},
                    {"Deusa do fogo", 1000, "3060100001239"},
                    {"Lutando deusa detritos", 400, "3060100001244"},
                    {"Deusa da paz", 1220, "3060100001246"},
                    {"Deusa do amor", 500, "3060100001243"},
                    {"Fragmentos da deusa sagrada", 1500, "3060100001242"},
                    {"Deusa justiça detritos", 600, "3060100001241"},
                    {"Dispersão fantasma", 2000, "3060100001240"}};
        json t = json::object();
        // Key, pos and showId are the same number, counted from 1. The ordinary images in
        // showTable() name their fragment by this key.
        for (int i = 0; i < 10; ++i)
            t[std::to_string(i + 1)] = {
                {"name", rows[i].name}, {"pos", i + 1}, {"cost", rows[i].cost}, {"icon", rows[i].icon}, {"showId", i + 1}};
        return t;
    }();
    return kTable;
}

// Keys 1 to 10 are the ordinary images (tab 0) and 11 to 23 the special ones (tab 1). Both kinds
// share one table, so a key alone identifies an image.
const json& Prs::showTable() {
    static const json kTable = [] {
        // The ordinary images take their bonuses in turn from two base sets: odd keys use this
        // one, even keys the next.
        const json a = {{"1", 1800}, {"4", 450}, {"5", 360}, {"6", 1440}, {"7", 1440}, {"11", 180}, {"13", 40}, {"31", 40}};
        const json b = {{"34", 100}, {"59", 80}, {"60", 80}, {"62", 80}, {"63", 80}, {"14", 50}, {"61", 50}};
        const json special = {{"1", 8400},  {"4", 1850}, {"5", 1580}, {"6", 5920},
                              {"7", 5920}, {"11", 740}, {"13", 150}, {"31", 150}};
        const char* const ordinary[] = {"Deusa Rasi",          "Deusa da lua Eluna", "Estátua da Liberdade",
                                        "Deusa do fogo",       "Lutando deusa Lynch", "Deusa da paz",
                                        "Deusa do amor",       "Deusa sagrada dill", "Deusa da justiça",
                                        "Deus depois de Gaff"};
        const char* const codes[] = {"2060100001245", "2060100001247", "2060100001238", "2060100001239",
                                     "2060100001244", "2060100001246", "2060100001243", "2060100001242",
                                     "2060100001241", "2060100001240"};
        // One factor for each ordinary image, in pairs. Key 3 has 1800 * 1.6 = 2880 for attribute
        // 1, and key 4 has 100 * 1.6 = 160 for attribute 34.
        const double factors[] = {1, 1, 1.6, 1.6, 2, 2, 2.4, 2.4, 3, 3};
        json t = json::object();
        for (int i = 0; i < 10; ++i)
            t[std::to_string(i + 1)] = {{"tab", 0},        {"name", ordinary[i]}, {"pos", i + 1},
                                        {"needChipId", i + 1}, {"needNum", 10},   {"resCode", codes[i]},
                                        {"limitType", 0},  {"props", scaled(i % 2 == 0 ? a : b, factors[i])}};
        // The pos is a place in the list and not unique: keys 20 and 22 both have 10. Rows must be
        // looked up by key.
        const struct {
            const char* name;
            int pos, item, need;
            const char* code;
        } rows[] = {{"Espantalho feliz", 1, 5303, 1, "2060100001248"},
                    {"Peter Rabbit", 2, 5304, 1, "2060100001249"},
                    {"Guerreiro das sombra", 3, 5305, 1, "2060100001250"},
                    {"Yulin Tiewei", 4, 5342, 1, "2060100001251"},
                    {"Voando Passauer", 5, 5351, 30, "2060100001252"},
                    {"Da Meng", 6, 6187, 1, "2060100001271"},
                    {"Da Meng", 7, 6201, 1, "2060100001271"},
                    {"Deusa do Outono", 8, 6196, 1, "2060100001272"},
                    {"Deusa do Outono (15 dias)", 9, 6295, 1, "2060100001272"},
                    {"Polegarzinha", 10, 6527, 1, "2060100001273"},
                    {"Stella", 11, 6528, 1, "2060100001274"},
                    {"Polegarzinha (15 dias)", 10, 6980, 1, "2060100001273"},
                    {"A Ceifadora de Almas", 12, 990321, 30, "2060100994101"}};
        // The count must match the rows above, and the offset 11 continues after the ordinary
        // images. Here needChipId holds the item number of the row, not a fragment key. The last
        // row has no bonuses; the others share one set.
        for (int i = 0; i < 13; ++i)
            t[std::to_string(i + 11)] = {{"tab", 1},           {"name", rows[i].name}, {"pos", rows[i].pos},
                                         {"needChipId", rows[i].item}, {"needNum", rows[i].need},
                                         {"resCode", rows[i].code}, {"limitType", 1},
                                         {"props", i == 12 ? json::object() : special}};
        return t;
    }();
    return kTable;
}

// Fifty levels in five stages of ten. Level 1 has no bonus, each tenth level gives five attributes
// one equal value, and the levels between rise in a straight line from the first to the last value
// of their stage.
const json& Prs::levelTable() {
    static const json kTable = [] {
        // Indexed by level - 1. The final 0 belongs to level 50, which has no next level.
        const int costs[50] = {230,  305,  385,  460,  535,  610,  690,  765,  965,  230,  345,  460,  575,
                               690,  805,  920,  1035, 1150, 1450, 305,  460,  615,  765,  920,  1075, 1225,
                               1380, 1530, 1935, 385,  575,  765,  960,  1150, 1340, 1530, 1730, 1920, 2450,
                               470,  700,  950,  1160, 1400, 1610, 1850, 2080, 2300, 2900, 0};
        // Values of 1, 4, 5, 6 (= 7), 11, 13 (= 31) at the first and last
        // eight-attribute level of a stage; stages 3 and 4 end between 2 and 5.
        const double first[6] = {235, 60, 45, 185, 25, 4};
        const double last2[6] = {1165, 290, 235, 935, 115, 22};
        const double last5[6] = {2335, 585, 465, 1865, 235, 44};
        const double last1[6] = {775, 195, 155, 620, 75, 15};
        const char* const eight[6] = {"1", "4", "5", "6", "11", "13"};
        json t = json::object();
        for (int lv = 1; lv <= 50; ++lv) {
            json props = json::object();
            // Subtracting 1 first keeps a tenth level in the stage it closes: 10 is in stage 1 and
            // 11 in stage 2.
            const int stage = (lv - 1) / 10 + 1;
            if (lv % 10 == 0) {
                // Level 10 gives 20 and level 50 gives 60.
                const int v = 10 + 10 * (lv / 10);
                for (const char* id : {"34", "59", "60", "62", "63"}) props[id] = v;
            } else if (lv > 1) {
                // Stage 1 starts at level 2 because level 1 carries nothing; the others start at
                // 11, 21 and so on. Each ends one level before its tenth.
                const int start = stage == 1 ? 2 : 10 * (stage - 1) + 1;
                const int end = 10 * stage - 1;
                // Runs from 0 at the start to 1 at the end: level 15 is (15 - 11) / 8 = 0.5. The
                // divisor is 7 or 8, never 0, and the cast keeps the division from dropping the
                // fraction.
                const double t01 = static_cast<double>(lv - start) / (end - start);
                for (int k = 0; k < 6; ++k) {
                    double top = last1[k];
                    if (stage == 2) top = last2[k];
                    // Stages 3 to 5 go one, two and three thirds of the way. For attribute 1 stage
                    // 3 ends at 1165 + 1170 / 3 = 1555, and stage 5 at 2335.
                    if (stage >= 3) top = last2[k] + (last5[k] - last2[k]) * (stage - 2) / 3.0;
                    // Level 15 gives attribute 1 the value 235 + (1165 - 235) * 0.5 = 700.
                    props[eight[k]] = std::round(first[k] + (top - first[k]) * t01);
                }
                // Attributes 7 and 31 have no columns of their own and copy 6 and 13, so this must
                // follow the loop.
                props["7"] = props["6"];
                props["31"] = props["13"];
            }
            // A next of 0 marks the end of the chain.
            t[std::to_string(lv)] = {{"lv", lv}, {"cost", costs[lv - 1]}, {"next", lv < 50 ? lv + 1 : 0}, {"props", props}};
        }
        return t;
    }();
    return kTable;
}

Prs::~Prs() = default;

// The reply comes back through rpc() under the same name, and adopt() then takes the document.
void Prs::requestPanel() { sendRpc("initPRSPanel", json::array({nullptr})); }

void Prs::opened() { requestPanel(); }

// An empty or malformed document is dropped, so the last good state stays on screen. An accepted
// one replaces the old whole, without merging, so a key it lacks is gone.
void Prs::adopt(const json& document) {
    if (!document.is_object() || document.empty()) return;
    data = document;
    dirty = true;
}

double Prs::countOf(const char* key) const {
    const double v = std::floor(jsonNumOr(data, key, 0));
    // The finite test catches infinity, which would pass the comparison with 0. A count of 2.7
    // reads as 2, and 0.4 as 0.
    return std::isfinite(v) && v > 0 ? v : 0;
}

// Several bag entries may hold the same fragment and are added up: entries of 3 and 4 give 7.
std::map<std::string, double> Prs::chipCounts() const {
    std::map<std::string, double> out;
    const json bag = jsonAsObject(jsonMember(data, "chipBag"));
    for (auto it = bag.begin(); it != bag.end(); ++it) {
        const json entry = jsonAsObject(it.value());
        const std::string key = fmtNumber(jsonNumOr(entry, "chipId", 0));
        // An entry without a fragment id reads as 0 and is skipped.
        if (key == "0") continue;
        const double n = jsonNumOr(entry, "chipNum", 0);
        // A negative or non-finite count adds nothing, but the key is still entered, so a key in
        // the result does not prove that there is a fragment.
        out[key] += std::isfinite(n) && n > 0 ? n : 0;
    }
    return out;
}

// Joins two lists of different shape: actArr carries the image keys as values, actLimitObj as its
// member names. The set drops a key found in both.
std::set<std::string> Prs::activeShows() const {
    std::set<std::string> out;
    const json list = jsonAsObject(jsonMember(data, "actArr"));
    for (auto it = list.begin(); it != list.end(); ++it) {
        const json& v = it.value();
        const double n = jsonAsDouble(v, 0, kJsonDecimalText);
        out.insert(fmtNumber(n));
    }
    const json limited = jsonAsObject(jsonMember(data, "actLimitObj"));
    for (auto it = limited.begin(); it != limited.end(); ++it) out.insert(it.key());
    // A value that cannot be read as a number falls back to 0, which is no image key.
    out.erase("0");
    return out;
}

// The meaning of the id depends on the act: a number, a method name, "all", or parts joined by
// colons. Local changes set dirty; the calls change nothing here and wait for the reply in rpc().
void Prs::action(const std::string& act, const std::string& id) {
    const int value = leadingInt(id);
    auto step = [&](int& page) {
        // A step back from page 0 stays on 0. Only the lower end is held here.
        page = std::max(0, page + value);
        dirty = true;
    };
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        tab = value;
        dirty = true;
    } else if (act == "sub") {
        sub = value;
        // The two image lists differ in length, so a page of one need not exist in the other.
        showPage = 0;
        dirty = true;
    } else if (act == "showpage") {
        step(showPage);
    } else if (act == "excpage") {
        step(excPage);
    } else if (act == "chippage") {
        step(chipPage);
    } else if (act == "help") {
        say("Como obter cristais oraculo: 1. Coleta com ouro na arvore da alma 2. Aventuras secretas 3. Loja da "
            "coragem em Dongxuan 4. Outras atividades operacionais");
    } else if (act == "collect") {
        // Only the three collects go out, never another name a document carries.
        if (isCollectMethod(id)) sendRpc(id, json::array({nullptr}));
    } else if (act == "upgrade") {
        sendRpc("addSoulTreeLvl", json::array({nullptr}));
    } else if (act == "show") {
        // The id is read as verb:key:flag, and the later parts may be left out. Without a first
        // colon the whole id is the verb and key and flag are 0; without a second colon the key
        // runs to the end.
        const std::size_t a = id.find(':');
        const std::size_t b = a == std::string::npos ? a : id.find(':', a + 1);
        const std::string verb = id.substr(0, a);
        const int key = a == std::string::npos ? 0 : leadingInt(id.substr(a + 1, b == std::string::npos ? b : b - a - 1));
        const int flag = b == std::string::npos ? 0 : leadingInt(id.substr(b + 1));
        // The flag counts only when the verb is neither cancel nor replace: "replace:5:1" still
        // replaces, while any other verb with key 5 and flag 1 sends activePRSShowSpe.
        const char* method = verb == "cancel"    ? "cancelPRSShow"
                             : verb == "replace" ? "replacePRSShow"
                             : flag == 1         ? "activePRSShowSpe"
                                                 : "activePRSShow";
        sendRpc(method, json::array({nullptr, key}));
    } else if (act == "exchange") {
        sendRpc("exchangePRSChip", json::array({nullptr, value}));
    } else if (act == "swap") {
        sendRpc(id == "all" ? "swapPRSChipTimes" : "swapPRSChip", json::array({nullptr}));
    } else if (act == "excslot") {
        // Sends the clicked number with a 0 and a closing 2, where the move from the bag below
        // names a slot and closes with 1.
        sendRpc("movePRSChip", json::array({nullptr, value, 0, 2}));
    } else if (act == "bagpos") {
        const json slots = jsonAsObject(jsonMember(data, "excBag"));
        // Takes the first free slot; one that is missing from the document or has fragment id 0
        // counts as free. With only slot 1 filled the fragment goes to slot 2.
        for (int slot = 1; slot <= 3; ++slot) {
            const json entry = jsonAsObject(jsonMember(slots, std::to_string(slot)));
            if (jsonNumOr(entry, "chipId", 0) != 0) continue;
            sendRpc("movePRSChip", json::array({nullptr, value, slot, 1}));
            // One click moves one fragment. Without the return the loop would fill the other free
            // slots too, and the message below would appear after a move that was sent.
            return;
        }
        say("Os tres espacos de troca ja estao cheios.");
    }
}

// Handles two kinds of reply. The panel's document is adopted when the call succeeded, and a
// failure leaves the old one in place without a message. Replies to the listed actions show their
// message and ask for a new document; other methods are ignored.
void Prs::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "initPRSPanel") {
        if (ok) adopt(jsonAsObject(unwrapResult(result)));
        return;
    }
    if (!isActionMethod(method)) return;
    const std::string message = jsonStr(jsonAsObject(unwrapResult(result)), "message");
    if (!message.empty()) {
        // A message from the service is shown after success and failure alike; the general refusal
        // is only for a failure that came without one.
        say(message);
    } else if (!ok) {
        say("O servidor recusou a acao.");
    }
    // The result of an action is not adopted, so the new state has to be fetched, after a refusal
    // too. This cannot loop, because the reply to this request returns at the top.
    requestPanel();
}

void Prs::event(const std::string& name, const json& payload) {
    if (name != "updatePRSPanel") return;
    // The arguments of a push may come as an array, and then the last one is the document;
    // otherwise the payload itself is taken.
    const json& value = payload.is_array() && !payload.empty() ? payload.back() : payload;
    adopt(jsonAsObject(value));
}

}  // namespace qz
