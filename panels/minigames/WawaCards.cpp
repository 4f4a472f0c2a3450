// The fortune panel's daily card game: the state the service deals, the
// award table, the hand's name, the six card clicks with their costs and
// questions, the replies of the four card calls, and the card page with
// its flips.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>

#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/minigames/MinigameText.h"
#include "panels/minigames/Wawa.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Runs the daily five-card hand on two state documents: `cardData` holds the round, and `data`
// supplies the member level and a fallback crystal balance. A click enters through `cardAction`,
// which checks limits and prices locally and then sends a call or puts a question first. The
// answer comes back through `cardReply`, which folds it into `cardData`, starts the flips and asks
// for the state again. `cardPage` rebuilds the markup from `cardData`, `marked`, `flipStart` and
// `faceUp`. Marks have to survive until the reply to a change has been handled, because they pick
// the cards that turn.
constexpr double kFlipSeconds = 0.52;
// The delay between neighbouring cards, in seconds. The fifth card starts 4 * 0.068 = 0.272 s
// after the first, so a full deal is at rest after about 0.79 s.
constexpr double kFlipStagger = 0.068;

// The fallback for an award row the service did not name or price; `base` is the crystal before
// the level factor of `awardTable`.
struct AwardRow {
    const char* name;
    double base;
};
// Best hand first. The position matters: index k stands for award row k + 1, the key used in the
// service's `awards`. The names must stay equal to the texts `cardHandName` returns, because
// `expectedAwardRow` finds the row by comparing them.
const AwardRow kAwardRows[9] = {{"Tudo igual", 144000},     {"Straight 5", 90000},     {"Four-of-a-Kind", 54000},
                                {"Full house", 30000},      {"Straight 4", 18000},     {"Three-of-a-Kind", 12000},
                                {"TwoPair", 7200},          {"OnePair", 3600},         {"Nenhum", 600}};

// The order gives the card index: `s1` is card 0 in `marked`, `flipStart` and `faceUp`.
const char* const kCardKeys[5] = {"s1", "s2", "s3", "s4", "s5"};

bool flagSet(const json& v) {
    return jsonAsBool(v, false, JsonTruth::Numeric);
}

std::string moneyText(double v) { return fmtNumber(v); }

}  // namespace

// Sorts a copy, counts how often each value occurs and orders those counts from high to low. The
// hand 3 3 5 5 5 gives the counts 2 and 3, so c1 = 3 and c2 = 2, a full house. The sort also
// brings a missing card, held as 0, to the front, where one test finds it.
std::string cardHandName(const std::array<int, 5>& values) {
    std::array<int, 5> v = values;
    std::sort(v.begin(), v.end());
    if (v[0] <= 0) return "Aguardando cartas";
    std::map<int, int> counts;
    for (int x : v) ++counts[x];
    std::vector<int> c;
    for (const auto& [value, n] : counts) c.push_back(n);
    std::sort(c.rbegin(), c.rend());
    // When all five cards are equal there is one count and no second one to read, hence the 0.
    const int c1 = c[0], c2 = c.size() > 1 ? c[1] : 0;
    const int d = static_cast<int>(counts.size());
    // Five different values spanning 4 must be consecutive: 1 to 5 or 2 to 6.
    const bool straight5 = d == 5 && v[4] - v[0] == 4;
    // Four different values among five cards mean one pair. With a span of 3 they are consecutive,
    // as in 2 3 4 5 5.
    const bool straight4 = d == 4 && counts.rbegin()->first - counts.begin()->first == 3;
    // The tests run from the best hand down, and the order matters. 2 3 4 5 5 also has c1 = 2, so
    // the straight must be tested before the pair; a full house likewise has to come before three
    // of a kind.
    if (c1 == 5) return "Tudo igual";
    if (straight5) return "Straight 5";
    if (c1 == 4) return "Four-of-a-Kind";
    if (c1 == 3 && c2 == 2) return "Full house";
    if (straight4) return "Straight 4";
    if (c1 == 3) return "Three-of-a-Kind";
    if (c1 == 2 && c2 == 2) return "TwoPair";
    if (c1 == 2) return "OnePair";
    return "Nenhum";
}

// Evaluates a cubic Bezier curve with the control points (0.2, 0.82) and (0.2, 1). Since the curve
// gives both time and progress as functions of t, the t whose x equals p is searched first and y
// is read there. For p = 0.5 the search ends near t = 0.72 and the result is about 0.95, so half
// the time covers most of the turn.
float easeFlip(float p) {
    auto x = [](float t) { return 0.6f * (1 - t) * (1 - t) * t + 0.6f * (1 - t) * t * t + t * t * t; };
    auto y = [](float t) { return 2.46f * (1 - t) * (1 - t) * t + 3.0f * (1 - t) * t * t + t * t * t; };
    float t = p;
    for (int i = 0; i < 8; ++i) {
        // The slope of x at t, for a Newton step. Within 0..1 it does not fall below 0.48, so
        // eight steps from the guess t = p are ample. The clamp keeps a step from leaving that
        // range.
        const float d = 0.6f * (1 - t) * (1 - t) + 2.4f * t * t;
        if (std::fabs(d) < 1e-6f) break;
        t = std::clamp(t - (x(t) - p) / d, 0.0f, 1.0f);
    }
    return y(t);
}

// Reads the hand as five whole numbers, where 0 means no card. Missing and negative values become
// 0, and the cap at 1e6 is applied before the cast because converting a double outside the range
// of int is undefined.
std::array<int, 5> Wawa::cardValues() const {
    std::array<int, 5> out{};
    for (int i = 0; i < 5; ++i) {
        const double v = jsonNumOr(cardData, kCardKeys[i], 0);
        out[static_cast<std::size_t>(i)] = v > 0 ? static_cast<int>(std::min(v, 1e6)) : 0;
    }
    return out;
}

// A set `flag` closes the round even if card values are still held. Without it, a single card
// above 0 is enough to count as open.
bool Wawa::roundOpen() const {
    if (cardData.is_object() && cardData.contains("flag") && flagSet(cardData["flag"])) return false;
    for (int v : cardValues())
        if (v > 0) return true;
    return false;
}

// Builds the nine rows, preferring the service's name and crystal for each and filling gaps from
// `kAwardRows`. The returned vector has nine entries whatever the service sent, and callers index
// it on that promise.
std::vector<CardAward> Wawa::awardTable() const {
    const int level = std::max(1, game ? game->playerLevel : 1);
    // The level factor is 0.5 at level 60 and changes by 0.00625 per level. At level 100 it is
    // 0.75, so a pair pays 3600 * 0.75 = 2700; at level 60 it pays 1800.
    const double c = std::max(0.1, 0.5 * (1 + 0.0125 * (level - 60)));
    const json awards = jsonAsObject(cardData.is_object() && cardData.contains("awards") ? cardData["awards"] : json());
    std::vector<CardAward> rows;
    for (int k = 0; k < 9; ++k) {
        // The `contains` test must come first: `operator[]` on a const json object requires the
        // key to exist.
        const json row = jsonAsObject(awards.contains(std::to_string(k + 1)) ? awards[std::to_string(k + 1)] : json());
        CardAward a;
        a.name = jsonStr(row, "name");
        if (a.name.empty()) a.name = kAwardRows[k].name;
        a.point = row.contains("point") ? jsonNumOr(row, "point", 0) : std::ceil(kAwardRows[k].base * c);
        rows.push_back(a);
    }
    return rows;
}

// An `awardType` of 1 or more from the service decides, capped at 9 so that it stays a valid row.
// Otherwise the hand is named locally and looked up by exact text in the table. A text that
// matches no row, such as the one for missing cards, gives row 9.
int Wawa::expectedAwardRow() const {
    const double type = jsonNumOr(cardData, "awardType", 0);
    if (type >= 1) return static_cast<int>(std::min(type, 9.0));
    const std::string hand = cardHandName(cardValues());
    const std::vector<CardAward> rows = awardTable();
    int found = 9;
    for (int k = 0; k < 9; ++k)
        if (rows[static_cast<std::size_t>(k)].name == hand) found = k + 1;
    return found;
}

// Starts the turn of one card towards `side`, 1 for the face and 0 for the back. The start lies in
// the future for a later card: card 3 waits 0.204 s, during which `cardPage` shows the side it
// turns from.
void Wawa::flipCard(int index, int side) {
    if (index < 0 || index > 4) return;
    const double now = game ? game->gameTime : 0.0;
    flipStart[static_cast<std::size_t>(index)] = now + kFlipStagger * index;
    faceUp[static_cast<std::size_t>(index)] = side;
}

// Folds the reply of a start or a change into the held state and leaves the round open. The result
// must be a JSON object, since `it.key()` throws on other kinds; both callers test that first.
void Wawa::mergeRound(const json& result) {
    json copy = cardData.is_object() ? cardData : json::object();
    for (auto it = result.begin(); it != result.end(); ++it) {
        const std::string& key = it.key();
        const bool cardKey = key.size() == 2 && key[0] == 's' && key[1] >= '1' && key[1] <= '5';
        // A card the reply leaves at 0 or below does not wipe one already on the table. A held 4
        // stays 4 when the reply carries 0, while a reply of 2 replaces it.
        if (cardKey && jsonNumOr(result, key, 0) <= 0 && jsonNumOr(copy, key, 0) > 0) continue;
        // An award table that is already held stays as it is; the reply's table is taken only when
        // there is none.
        if (key == "awards" && cardData.is_object() && cardData.contains("awards")) continue;
        copy[key] = it.value();
    }
    copy["flag"] = false;
    // The reply counts the rounds used under another key; copying it to `now` updates the limit
    // test and the bottom line of the page.
    if (result.contains("useTime")) copy["now"] = result["useTime"];
    cardData = std::move(copy);
}

void Wawa::clearMarks() { marked.fill(false); }

// Handles the six clicks. None of the calls changes the round here: a start, a change, an award or
// an extra round takes effect when `cardReply` gets the answer.
void Wawa::cardAction(const std::string& act, const std::string& id) {
    if (act == "card") {
        const long n = std::strtol(id.c_str(), nullptr, 10);
        // `strtol` gives 0 for an id without digits, which the range test refuses together with
        // cards outside 1 to 5.
        if (!roundOpen() || n < 1 || n > 5) return;
        const std::size_t i = static_cast<std::size_t>(n - 1);
        const bool was = marked[i];
        marked[i] = !was;
        // Marking turns the card to its back and unmarking turns it face up again, so the side is
        // the opposite of the new mark.
        flipCard(static_cast<int>(i), was ? 1 : 0);
        dirty = true;
    } else if (act == "start") {
        if (roundOpen()) {
            say("Rodada de cartas ja esta aberta.");
        } else if (jsonNumOr(cardData, "now", 0) >= jsonNumOr(cardData, "max", 5)) {
            say("Limite de tentativas atingido.");
        } else {
            clearMarks();
            sendRpc("startGame", json::array({nullptr}));
        }
    } else if (act == "change") {
        // A change needs at least one marked card; leaving here avoids a paid call that would
        // replace nothing.
        if (std::none_of(marked.begin(), marked.end(), [](bool m) { return m; })) {
            say("Ponto bateu no cartao que deseja substituir.");
            return;
        }
        // The arguments are a null followed by the five marks in card order. The question's
        // callback holds its own copy, so what is sent are the marks from the moment of the click.
        json args = json::array({nullptr});
        for (bool m : marked) args.push_back(m);
        // While `changeTime` is at most 4 the change is free and is sent without a question. At 5
        // it costs 5 gold and at 7 it costs (7 - 4) * 5 = 15. `cardPage` shows the price with the
        // same formula, so both places must change together.
        const double cost = std::max(jsonNumOr(cardData, "changeTime", 0) - 4, 0.0) * 5;
        if (cost > 0)
            askYes("Você vai gastar " + moneyText(cost) + " de ouro para trocar as cartas marcadas. Confirmar?",
                   [this, args] { sendRpc("changeCard", args); });
        else
            sendRpc("changeCard", args);
    } else if (act == "award") {
        askYes("Receber a recompensa correspondente ao cartão atual?",
               [this] { sendRpc("getCardAward", json::array({nullptr})); });
    } else if (act == "addplay") {
        const double max = jsonNumOr(cardData, "max", 5);
        // The ceiling grows with the member level: 10 rounds at level 0, 20 at level 2.
        if (max >= 10 + 5 * jsonNumOr(data, "pmLevel", 0)) {
            say("O número de tentativas atingiu o máximo hoje, não pode aumentar!");
            return;
        }
        // The price rises by 5 with each round added beyond 5 and stops at 40: 20 gold at a
        // maximum of 5, 30 at 7, 40 from 9 on.
        const double cost = std::min(20 + 5 * (max - 5), 40.0);
        askYes("Você vai gastar " + moneyText(cost) + " de ouro para aumentar em 1 o número máximo de tentativas. Confirmar?",
               [this] { sendRpc("addPlayTime", json::array({nullptr})); });
    } else if (act == "fakeflip") {
        // Lays out the hand 1 to 5 locally, without a call, and freezes the flip at the time in
        // the id, in seconds.
        if (!cardData.is_object()) cardData = json::object();
        for (int i = 0; i < 5; ++i) cardData[kCardKeys[i]] = i + 1;
        cardData["flag"] = false;
        const double t = std::strtod(id.c_str(), nullptr);
        // `t == t` is false for NaN, which becomes 0. A value of 0 or more keeps `cardPage`
        // frozen; a negative one leaves the flips running.
        frozenFlipTime = t == t ? t : 0;
        faceUp.fill(1);
        dirty = true;
    }
}

// Takes the answers of the card calls. The state answer and the extra round return early and keep
// the marks. The other three fall through to the end, where marks are cleared and the state is
// read again, also after a failure.
void Wawa::cardReply(const std::string& method, bool ok, const json& raw) {
    const json& result = unwrapResult(raw);
    const double now = game ? game->gameTime : 0.0;
    if (method == "initCardPlayPanel") {
        if (!ok || !result.is_object()) return;
        // A state without `s1` arriving during an open round is laid over the held one key by key,
        // so the cards on the table stay. In other cases the new state replaces the old one
        // entirely.
        if (roundOpen() && !result.contains("s1")) {
            for (auto it = result.begin(); it != result.end(); ++it) cardData[it.key()] = it.value();
        } else {
            cardData = result;
        }
        dirty = true;
        return;
    }
    if (method == "startGame") {
        if (ok && result.is_object() && !result.empty()) {
            // The values are merged before the flips start, because `cardPage` does not animate a
            // place whose value is 0.
            mergeRound(result);
            for (int i = 0; i < 5; ++i) {
                flipStart[static_cast<std::size_t>(i)] = now + kFlipStagger * i;
                faceUp[static_cast<std::size_t>(i)] = 1;
            }
            say("Cartas abertas. Escolha cartas para trocar ou receba a recompensa.");
        } else {
            say("O servidor nao iniciou a rodada de cartas.");
        }
    } else if (method == "changeCard") {
        if (ok && result.is_object() && !result.empty()) {
            mergeRound(result);
            // Marked cards are first put at rest on their backs, with a start time far in the
            // past. The second loop then turns every card lying on its back face up, with the
            // usual delay by position. Unmarked cards that were face up keep still.
            for (std::size_t i = 0; i < 5; ++i)
                if (marked[i]) faceUp[i] = 0, flipStart[i] = -10;
            for (std::size_t i = 0; i < 5; ++i)
                if (faceUp[i] == 0) flipStart[i] = now + kFlipStagger * static_cast<double>(i), faceUp[i] = 1;
            say("Cartas trocadas.");
        } else {
            say("O servidor nao trocou as cartas.");
        }
    } else if (method == "getCardAward") {
        if (ok && result.is_object()) {
            if (!cardData.is_object()) cardData = json::object();
            // Closes the round at once instead of waiting for the state: the flag is set, the
            // cards are removed and the change counter starts again, so the page drops the card
            // clicks and shows the start button.
            cardData["flag"] = true;
            cardData["changeTime"] = 0;
            if (result.contains("soulPnt")) cardData["soulPnt"] = result["soulPnt"];
            for (const char* k : kCardKeys) cardData.erase(k);
            const double point = jsonNumOr(result, "point", 0);
            std::string name = jsonStr(result, "awardName");
            if (name.empty()) name = "Recompensa";
            say(point > 0 ? name + ": ganhar " + fmtNumber(point) + " Cristal." : std::string("Recompensa recebida."));
        } else {
            say("O servidor nao liberou a recompensa.");
        }
        // The award changes the crystal balance, which is also held in `data`, so that document is
        // read again too, whether or not the call succeeded.
        requestData();
    } else if (method == "addPlayTime") {
        if (ok && !result.is_null()) {
            // The new number of rounds comes either as a plain number or as `now` in an object.
            const std::string n = result.is_number() ? fmtNumber(jsonAsDouble(result)) : jsonStr(result, "now");
            say("Tentativas aumentadas para " + n + ".");
        } else {
            say("Nao foi possivel aumentar as tentativas.");
        }
        requestCards();
        return;
    } else {
        return;
    }
    clearMarks();
    requestCards();
    dirty = true;
}

// Builds the whole page anew from the state and the clock. It also reports through `cardAnimating`
// whether a card is still turning or waiting for its turn, so the flag is cleared first and set
// again in the card loop.
std::string Wawa::cardPage() {
    const double now = game ? game->gameTime : 0.0;
    const float S = panelScale();
    auto font = [S](float size) { return legibleFontDp(S, size); };
    auto label = [](float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                    const char* align, bool bold, const char* extra = "") {
        return textDiv(x, y, w, h, size, colour, text, align, bold, 1.0f, false, extra);
    };
    cardAnimating = false;
    if (frozenFlipTime >= 0)
        for (int i = 0; i < 5; ++i) flipStart[static_cast<std::size_t>(i)] = now - frozenFlipTime + kFlipStagger * i;

    std::string out = styledImgBox("web/wc.png", 0, 0, 700, 410, "");
    const std::vector<CardAward> rows = awardTable();
    const float small = font(9);
    for (int k = 0; k < 9; ++k) {
        const float y = 51.1f + 30.9f * static_cast<float>(k);
        const CardAward& a = rows[static_cast<std::size_t>(k)];
        out += label(43, y - 1, 118, 14, small, "#f7ffff", ellipsizeText(a.name, 118, small), "left", false);
        out += label(43, y + 14.5f, 118, 14, small, "#b0f6f6eb", "Cristal:" + fmtNumber(a.point), "left", false);
    }

    // The expected award of the hand; nothing while no round is open.
    const bool open = roundOpen();
    std::string lineA, lineB;
    if (open) {
        const CardAward& a = rows[static_cast<std::size_t>(expectedAwardRow() - 1)];
        lineA = a.name;
        lineB = "Cristal:" + fmtNumber(a.point);
    }
    out += label(428.4f, 57.4f, 230, 21, 17, "#4dfcff", ellipsizeText(lineA, 230, 17), "left", true);
    out += label(428.4f, 80, 230, 21, 17, "#4dfcff", lineB, "left", true);

    double lamp = jsonNumOr(cardData, "soulPnt", 0);
    // A balance of 0 or none in the card state falls back to the one in `data`.
    if (lamp == 0) lamp = jsonNumOr(data, "soulPnt", 0);
    out += label(377.6f, 130.5f, 200, 16, font(12), "#ffe878", "Lamp.:" + fmtNumber(lamp), "left", true,
                 " font-effect: shadow(0 1dp #000);");

    const std::array<int, 5> values = cardValues();
    for (int i = 0; i < 5; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        const int v = values[u];
        const float x0 = 208 + 78.8f * static_cast<float>(i);
        float angle = 0;
        // Progress of this card's turn: below 0 it waits for its delay, from 1 on it rests. A
        // place without a card skips the turn and shows the back.
        const double p = (now - flipStart[u]) / kFlipSeconds;
        if (v >= 1 && p < 1) {
            const float e = p <= 0 ? 0.0f : easeFlip(static_cast<float>(p));
            cardAnimating = true;
            // 0 degrees is the back and 180 the face. Turning to the back runs the same easing in
            // reverse.
            angle = faceUp[u] == 1 ? e * 180.0f : (1 - e) * 180.0f;
        } else {
            angle = v < 1 ? 0.0f : 180.0f * static_cast<float>(faceUp[u]);
        }
        // The picture changes past 90 degrees, when the card stands edge-on and the swap can't be
        // seen. A marked card has its own picture for the back. Values above 6 use the face of 6.
        const std::string image = angle > 90 ? "wc-face" + std::to_string(std::min(v, 6))
                                  : (v >= 1 && marked[u]) ? "wc-face-sel"
                                                          : "wc-back";
        // The cosine gives the visible width. At 60 degrees o is 0.5: the card is 36.4 wide and
        // shifted right by 18.2, which keeps its centre in place. At 0.01 or less it is left out
        // as too thin.
        const float o = std::fabs(std::cos(angle * 3.14159265f / 180.0f));
        if (o > 0.01f) out += webImg(image, x0 + (1 - o) * 36.4f, 166.2f, o * 72.8f, 95.7f, o * 78.67f, 101.67f);
        // The click area keeps the full card size during the turn and exists only in an open
        // round.
        if (open) out += hitButton(x0, 166.2f, 72.8f, 95.7f, "card", std::to_string(i + 1), 1.0f);
    }

    out += label(200, 285, 404, 16, font(11), "#6fffff",
                 open ? "Receba a recompensa ou clique nas cartas que deseja trocar."
                      : "Por favor, clique no botao para iniciar",
                 "center", false);

    // The buttons, one row centred under the cards.
    struct Button {
        const char* act;
        const char* label;
        float width;
        const char* plate;
        // An off button is drawn dimmed and gets no click area.
        bool off;
    };
    std::vector<Button> buttons;
    const double used = jsonNumOr(cardData, "now", 0), max = jsonNumOr(cardData, "max", 5);
    if (open) {
        buttons.push_back({"change", "Trocar marcadas", 118, "wc-btn-muted.png", false});
        buttons.push_back({"award", "Receba Recompensa", 134, "wc-btn.png", false});
    } else {
        const bool off = used >= max;
        buttons.push_back({"start", "Comecar a licenca", 134, off ? "wc-btn-off.png" : "wc-btn.png", off});
    }
    buttons.push_back({"addplay", "Aumentar", 76, "wc-btn-muted.png", false});
    // Starts at -4 because n buttons have n - 1 gaps of 4. In an open round the widths 118, 134
    // and 76 give a total of 336, so the row starts at 401.95 - 168 = 233.95.
    float total = -4;
    for (const Button& b : buttons) total += b.width + 4;
    float x = 401.95f - total / 2;
    for (const Button& b : buttons) {
        out += styledImgBox(std::string("web/") + b.plate, x - 2, 321.1f, b.width + 4, 26, "");
        out += label(x, 323.1f, b.width, 22, font(11), "#ffe9a6", b.label, "center", true, b.off ? " opacity: 0.55;" : "");
        if (!b.off) out += hitButton(x, 323.1f, b.width, 22, b.act, "", 1.0f);
        x += b.width + 4;
    }

    // The bottom line: the way back, the exchange cost and the day's rounds.
    const float line = font(10.4f);
    out += label(205, 368.9f, 82, 15, line, "#ffe878", "Via para a...", "left", false);
    out += hitButton(205, 368.9f, 82, 15, "mode", "0", 1.0f);
    out += label(292, 368.9f, 168, 15, line, "#ffe878",
                 "A troca de custos:" + fmtNumber(std::max(jsonNumOr(cardData, "changeTime", 0) - 4, 0.0) * 5) + " Ouro",
                 "left", false);
    out += label(464, 368.9f, 150, 15, line, "#ffe878",
                 "Licenciando hoje:" + fmtNumber(used) + "/" + fmtNumber(max), "left", false);
    out += hitButton(666, 1, 30, 30, "close", "", 1.0f);
    return out;
}

}  // namespace qz
