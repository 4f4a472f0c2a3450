/*
 * Shows the training rooms of the tower and turns clicks into calls to the service. The service's
 * document is kept whole in data: replies (rpc) and pushes (event) replace it through applyData,
 * and a click leaves it as it is until a new one arrives. The button states, seats and running
 * times are derived from that document whenever buildView runs. Render rebuilds just the parts
 * marked as changed, using dirty for the view and logChanged for the log, then places the two
 * scrolled texts. Messages go through addMessage, which expects finished markup.
 */
#include "panels/growth/TrainingRoom.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

using json = nlohmann::json;

const char* const kTitle = "Sala de treinamento da Torre Fantasma";
const char* const kOutline = " font-effect: outline(1dp #10222c);";

// The log and the rules scroll inside clipping boxes of these nominal
// heights; a drag begins inside their areas of the content frame, which lies
// 10 dp right of and below the panel's pointer origin.
constexpr float kLogClipHeight = 250.0f;
constexpr float kTrainingRulesClipHeight = 118.0f;
constexpr float kFrameOffset = 10.0f;
constexpr float kDragThreshold = 3.0f;

// Guards the const operator[] reads below, which are undefined for an absent key. A key whose
// value is null still counts as held, so the mere presence of "advdata", "nmldata" or "awd"
// decides a state.
bool trainingHolds(const json& object, const char* key) { return object.is_object() && object.contains(key); }

// The text with the first occurrence of the placeholder replaced.
std::string replaceFirst(std::string text, const std::string& placeholder, const std::string& value) {
    // A text without the placeholder comes back unchanged. The inserted value is not searched
    // again, so a name that itself contains the placeholder cannot be expanded a second time.
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
    return text;
}

// An absent key reads as 0, which addFightMessage relies on to recognise a fight without a
// recording.
std::int64_t int64Of(const json& object, const char* key) { return clampToInt<std::int64_t>(jsonNumOr(object, key, 0)); }

// A labelled button of class "btn" ("btn off" when disabled); only an
// enabled one gets a click area.
std::string stateButton(float x, float y, float w, float h, const std::string& label, bool enabled,
                        const std::string& act, const std::string& id) {
    // The label is escaped here, so callers pass plain text. A disabled button is just drawn and
    // sends no action.
    std::string out = enabled ? "<div class=\"btn\" style=\"" : "<div class=\"btn off\" style=\"";
    out += boxStyle(x, y, w, h, 1.0f);
    out += " line-height:" + fmtFloat2(h - 3.0f) + "dp; font-size:11dp;\">" + escRml(label) + "</div>";
    if (enabled) out += hitButton(x, y, w, h, act, id, 1.0f);
    return out;
}

// One outlined line of normal weight, 16 dp high.
std::string outlinedText(float x, float y, float w, const std::string& text, const char* align, float fontSize,
                         const char* colour) {
    return textDiv(x, y, w, 16, fontSize, colour, text, align, false, 1.0f, false, kOutline);
}

std::string trainingLabel(float x, float y, float w, const std::string& text, const char* align = "left") {
    return outlinedText(x, y, w, text, align, 12, "#ffffff");
}

// Left edges, in dp, of one advanced room's portrait, time, name and button. The rows and widths
// are the same for the five rooms and stand in buildView.
struct AdvRoomBoxes {
    float portraitX, timeX, nameX, buttonX;
};
constexpr AdvRoomBoxes kAdvRooms[5] = {
    {73, 55, 60, 61}, {134, 118, 123, 124}, {197, 180, 185, 186}, {256, 241, 245, 246}, {317, 302, 306, 307},
};
// The first four seats show other players of the public room; the fifth, index 4, is kept for the
// player's own entry.
constexpr float kSeatPortraitX[5] = {50, 123, 196, 269, 342};
constexpr float kSeatNameX[5] = {30, 105, 179, 252, 325};

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The line breaks become markup in render.
const std::string& trainingRoomRules() {
    static const std::string kRules =
        "1.Vá até a guarda da Torre Mágica em Pompéia para desafiar livremente a Torre Mágica quantas vezes "
        "quiser, Quanto mais alto o nível em que você está (Temporariamente limitado a 400 andares) , Quanto "
        "maior o andar que vocês estiver, maior recompensa, Após completar o nivel na torre fantasma, poderá por "
        "de forma automatica o treinamento, Não há necessidade de repetir desafios;\n"
        "2.Praticar na sala de treinamento pode ganhar experiência fixa e probabilidade de obter recompensas de "
        "essência de obsidiana, Personagens cujas montarias atingiram o nível 8 têm a chance de obter poções "
        "avançadas de evolução de montaria.;Capítulo do Demônio Fantasma tem chance de ser obtido em qualquer "
        "sala de treinamento;\n"
        "3.Após começar a praticar, você acumulará recompensas a cada 10 minutos, Após acumular por um "
        "determinado período de tempo, você não poderá mais obter recompensas, Precisa sair da sala de "
        "treinamento e entrar novamente;\n"
        "4.Sala de treinamento avançado 5 lugares, Cada personagem pode praticar uma vez por dia, Cada vez que "
        "você precisa consumir uma certa quantidade de vitórias, Uma única sessão pode durar até 6 horas, Porém, "
        "após praticar por 120 minutos, outros jogadores poderão retirar-se da sala de treinamento.;\n"
        "5.Assentos ilimitados na sala de treinamento pública, O treino não será afetado por outros jogadores, "
        "Não há limite para o número de vezes que cada personagem pode praticar por dia, Uma única sessão pode "
        "durar até 9 horas;As recompensas são relativamente baixas, Praticar em uma sala de treinamento de alto "
        "nível ganhará mais experiência e maior probabilidade de receber recompensas adicionais.;\n"
        "6.A sala de treinamento é organizada das 3 às 8 horas todos os dias, Não é possível praticar durante "
        "este período,Manutenção ou reinicialização do servidor (Alguns servidores regionais reiniciam todas as "
        "segundas-feiras às 10h) O treinamento que ainda estiver em andamento no início será encerrado à força. "
        "(As perdas causadas por tais circunstâncias não serão recuperadas ou compensadas separadamente.) "
        ",Jogadores, por favor, tomem providências razoáveis;\n"
        "7.A prática avançada requer salvar uma equipe de configurações de Mascote para competir pelos direitos "
        "de uso dos jogadores..";
    return kRules;
}

// Gives minutes and seconds below one hour and adds the hours from 3600 on: 603 gives "10:03",
// 3725 gives "01:02:05". Zero, negative and NaN input give an empty text, so a start time ahead of
// the clock shows nothing.
std::string formatDuration(double seconds) {
    const long total = seconds > 0 ? clampToInt<long>(seconds) : 0;
    if (total <= 0) return {};
    char buf[48];
    if (total < 3600)
        std::snprintf(buf, sizeof buf, "%02ld:%02ld", total / 60, total % 60);
    else
        std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    return buf;
}

// The cases are tested in order: the daily closing hides the band, and a document without "lev"
// asks the player to join the tower first. The empty object that stands before the first reply
// gives an empty header, so that request does not flash up while loading.
std::string trainingRoomHeader(const json& data) {
    if (jsonBool(data, "maint", false))
        return "Das 3 às 8 horas, a sala de treinamento da torre fantasma está sendo arrumada, não sendo possível "
               "praticar";
    if (trainingHolds(data, "lev")) {
        // Wide arithmetic: a band from the service never overflows the floors.
        const long long n = clampToInt<int>(jsonNumOr(data, "lev", 0));
        // Band 0 starts at floor 1 because there is no floor 0: 0 gives 1~99, 2 gives 200~299.
        // From band 4 on the end is open, so 4 gives 400~∞.
        const std::string start = std::to_string(n == 0 ? 1 : n * 100);
        const std::string end = n < 4 ? std::to_string(n * 100 + 99) : std::string("∞");
        return replaceFirst(replaceFirst("{s}~{e} Sala de treino", "{s}", start), "{e}", end);
    }
    return data.is_object() && data.empty() ? std::string() : std::string("Participe da Torre Fantasma primeiro");
}

Hmtxls::~Hmtxls() = default;

// ---- dialogs ----------------------------------------------------------------

void Hmtxls::alert(const std::string& text) {
    // The empty callback means that closing the box has no further effect; the text is information
    // alone.
    confirmBox(kTitle, text, "OK", [](bool) {}, false, "Cancelar");
}

// The callback runs later, when the player answers, and a "no" drops it. The callers capture this,
// so the panel has to be alive at that time.
void Hmtxls::ask(const std::string& text, std::function<void()> onYes) {
    confirmBox(
        kTitle, text, "Sim",
        [onYes = std::move(onYes)](bool yes) {
            if (yes && onYes) onYes();
        },
        false, "Não");
}

// ---- data ---------------------------------------------------------------------

// The data and the log belong to one character: another one starts afresh.
void Hmtxls::characterCheck() {
    const std::int64_t own = game ? game->player.id : 0;
    // Runs on opening and before each push is handled, so a push for a new character is not added
    // to the former one's log. Without a game the id is 0.
    if (own == loadedCharacterId) return;
    messages.clear();
    data = json::object();
    loadedCharacterId = own;
}

void Hmtxls::applyData(const json& reply) {
    const json& doc = unwrapResult(reply);
    // A reply without "pubdata" is not a room document and leaves the present one in place. This
    // lets onHMTXLPetFight pass its payload here whether or not it carries new room data.
    if (!trainingHolds(doc, "pubdata")) return;
    data = doc;
    // Remembers when the service's "now" was received; buildView adds the time passed since then
    // to keep the durations running between replies.
    dataTime = game ? game->gameTime : 0.0;
    dirty = true;
}

// The text is put into the log as markup, so whatever comes from outside has to be escaped by the
// caller, as event and addFightMessage do.
void Hmtxls::addMessage(const std::string& text) {
    if (text.empty()) return;
    messages.push_back(text);
    // One message is added per call, so removing the oldest one is enough to keep the limit.
    if (messages.size() > kMaxMessages) messages.erase(messages.begin());
    // A new message takes the log back to its end, even if the player had dragged it away.
    logFollow = true;
    logChanged = true;
    dirty = true;
}

void Hmtxls::addFightMessage(const json& payload) {
    if (!trainingHolds(payload, "rsltObj")) return;
    const json& rs = payload["rsltObj"];
    // The result is told from the challenger's side, while "guest" marks the player as the one
    // challenged. So result 1 with guest set means the player lost the room, and without guest
    // that the player took it.
    const bool win = jsonNumOr(rs, "result", 0) == 1;
    const bool guest = jsonBool(payload, "guest", false);
    const bool noReplay = jsonBool(rs, "noreplay", false);
    // The opponent is the other side of the fight: the challenger "cid" when the player was
    // challenged, otherwise the challenged "tid".
    const std::int64_t enemyId = int64Of(payload, guest ? "cid" : "tid");
    const std::string name = escRml(jsonStr(payload, "name"));
    // The id and name are joined as "id|name" for the "player" action, which splits them at the
    // first bar. The name is already escaped, since it stands both in an attribute and in the
    // text.
    const std::string enemy = "<button class=\"pn\" data-act=\"player\" data-id=\"" + std::to_string(enemyId) + "|" +
                              name + "\">" + name + "</button>";
    const char* text = nullptr;
    if (win && !guest)
        text = "Você desafiou com sucesso {enemy}, e Capturou a sala de treinamento de alto nível, desfrute de 2 horas "
               "de proteção, outros jogadores não podem prendê-lo.";
    else if (win)
        text = "você foi derrotado por {enemy}, Se você perder a qualificação para praticar na sala de prática de alto "
               "nível, poderá receber as recompensas da prática anterior";
    else if (guest)
        text = "Você derrotou {enemy}, Defendeu com sucesso seu lugar da sala de treinamento de alto nível.";
    else
        text = "É lamentável condenar, Desta vez nada.";
    std::string line = replaceFirst(text, "{enemy}", enemy);
    // A fight marked "noreplay" gets no video link, whatever its "bid" says; otherwise a "bid" of
    // 0 also leaves the link out.
    if (noReplay) {
        if (!win) line += " Aviso: Você não configurou seus mascotes de batalha";
    } else if (const std::int64_t bid = int64Of(rs, "bid"); bid != 0) {
        line += " <button class=\"video\" data-act=\"replay\" data-id=\"" + std::to_string(bid) + "\">[video]</button>";
    }
    addMessage(line);
}

// Returns a copy of the room's entry, or null when the room is free or no data has come; callers
// test is_object. The rooms are an object with the keys "1" to "5", so the number is turned into
// text for the lookup.
json Hmtxls::advRoomEntry(int room) const {
    const json& pub = trainingHolds(data, "pubdata") ? data["pubdata"] : json::object();
    if (!trainingHolds(pub, "plistadv")) return nullptr;
    const json& rooms = pub["plistadv"];
    const std::string key = std::to_string(room);
    return trainingHolds(rooms, key.c_str()) ? rooms[key] : json(nullptr);
}

// Later steps override earlier ones. The room's own state sets label and switch first; then a
// practice of the player in either kind of room switches the button off. A room with "ab" 1 thus
// still reads "Aproveitar" while the player sits in the public room, but cannot be pressed.
RoomButton Hmtxls::advRoomButton(int room) const {
    RoomButton button{"Iniciar", true};
    const json entry = advRoomEntry(room);
    if (entry.is_object()) {
        if (jsonNumOr(entry, "ab", 0) == 1)
            button = {"Aproveitar", true};
        else
            button = {"Praticando", false};
    }
    if (trainingHolds(data, "advdata")) {
        button.enabled = false;
        // The player's own room is found by comparing the "cid" of both entries, and its label
        // then shows the practice even if "ab" had set another.
        if (entry.is_object() && jsonNumOr(entry, "cid", 0) == jsonNumOr(data["advdata"], "cid", 0))
            button.label = "Praticando";
    }
    if (trainingHolds(data, "nmldata")) button.enabled = false;
    return button;
}

// During a public practice the same button cancels it, so it stays enabled; during an advanced one
// it is off. The "pub" action tests "nmldata" in the same way to choose between leaving and
// entering.
RoomButton Hmtxls::pubButton() const {
    if (trainingHolds(data, "nmldata")) return {"Cancelar prática", true};
    return {"Iniciar", !trainingHolds(data, "advdata")};
}

std::string Hmtxls::portraitPath(const std::string& iconCode) {
    int classId = 0, gender = 0;
    // A code such as "c:3:1" gives the portrait of class 3 and gender 1. Both numbers must be
    // read, else the code is taken as an ordinary icon; an empty code gives an empty path, for
    // which no image is drawn.
    if (std::sscanf(iconCode.c_str(), "c:%d:%d", &classId, &gender) == 2) return classPortrait(classId, gender);
    return iconCode.empty() ? std::string() : iconImagePath(iconCode);
}

// ---- life cycle and traffic ---------------------------------------------------

void Hmtxls::opened() {
    // Below level 60 the panel closes again before anything is requested.
    if (!game || game->playerLevel < 60) {
        say("Nível Insuficiente!");
        open = false;
        return;
    }
    characterCheck();
    logFollow = true;
    logChanged = true;
    sendRpc("getHMTXLSData", json::array({nullptr}));
}

void Hmtxls::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "cfg") {
        const json& pets = game ? playerPetList(*game) : json::array();
        if (pets.is_array() && !pets.empty())
            game->openSysPanel("hmt-conf");
        else
            alert("Você ainda não tem um animal de estimação, então você não pode configurar um animal de estimação "
                  "guardando a sala de treinamento avançado, então corra e procure seu animal de estimação.");
    } else if (act == "award") {
        if (!trainingHolds(data, "awd")) return;
        ask("1.Receba a recompensa da prática de uma vez, certifique-se de que haja espaço suficiente para o pacote. "
            "2. Após receber a recompensa, você pode iniciar uma nova prática. Tem certeza de que receberá a "
            "recompensa??",
            [this] { sendRpc("getHMTAward", json::array({nullptr})); });
    } else if (act == "player") {
        const std::size_t bar = id.find('|');
        // The name may hold further bars, since just the first one separates it from the id.
        if (bar == std::string::npos || !game) return;
        Actor actor;
        actor.id = std::strtoll(id.substr(0, bar).c_str(), nullptr, 10);
        actor.name = id.substr(bar + 1);
        game->openActorMenu(actor, screenWidthDp() * 0.5f, screenHeightDp() * 0.4f);
    } else if (act == "replay") {
        if (!game) return;
        if (ownBattleRunning(*game)) {
            say("Termine sua batalha antes de ver o replay.");
            return;
        }
        // Set before the request goes out, so that it already stands when the battle arrives; a
        // refused replay clears it again in rpc.
        setWatchPending(*game, true);
        sendRpc("replayPetFight", json::array({nullptr, static_cast<std::int64_t>(std::strtoll(id.c_str(), nullptr, 10))}));
    } else if (act == "pub") {
        // The state is tested again at the click, because the document may have changed since the
        // button was drawn.
        if (!pubButton().enabled) return;
        if (trainingHolds(data, "nmldata"))
            ask("As recompensas são acumuladas a cada 10 minutos de prática. O cancelamento da prática pode resultar "
                "em perdas. Tem certeza que deseja cancelar??",
                [this] { sendRpc("endHMTXLRoom", json::array({nullptr, 1})); });
        else
            ask("Tem certeza de que deseja entrar na sala de treinamento pública??",
                [this] { sendRpc("enterPubRoom", json::array({nullptr})); });
    } else if (act == "adv") {
        const long room = std::strtol(id.c_str(), nullptr, 10);
        // Text that is not a number is read as 0 and refused here too, which also keeps the later
        // cast to int in range.
        if (room < 1 || room > 5) return;
        const RoomButton button = advRoomButton(static_cast<int>(room));
        if (!button.enabled) return;
        // The service's "def" tells whether a pet team is set. Without it neither entering nor
        // taking over a room is offered.
        if (!jsonBool(data, "def", false)) {
            alert("Você não configurou seus mascotes de batalha e não pode participar ou antecipar o treinamento "
                  "avançado");
            return;
        }
        // The label doubles as the state here: changing the word "Aproveitar" in advRoomButton
        // without changing it here would show the wrong question. For a free room the price is
        // twice the player's level, so level 80 asks for 160.
        const std::string question =
            button.label == "Aproveitar"
                ? std::string("Após o oponente ter praticado por 2 horas, você pode configurar um animal de estimação "
                              "para ocupar a sala de treinamento de alto nível do jogador, e o sucesso da preempção "
                              "irá deduzir o recorde e o número de salas de treinamento de alto nível por dia. Se o "
                              "desafio falhar , não será deduzido. Tem certeza de que deseja antecipar.")
                : replaceFirst("Confirme o consumo {x} Você tem um registro para entrar na sala de treinamento de alto "
                               "nível??",
                               "{x}", std::to_string(2LL * (game ? game->playerLevel : 0)));
        ask(question, [this, room] { sendRpc("enterAdvRoom", json::array({nullptr, static_cast<int>(room)})); });
    }
}

void Hmtxls::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "getHMTXLSData" || method == "enterAdvRoom" || method == "enterPubRoom" || method == "getHMTAward" ||
        method == "endHMTXLRoom") {
        // These calls answer with the room document itself, so one path serves them; a failed call
        // leaves the view as it was.
        if (ok) applyData(result);
    } else if (method == "replayPetFight") {
        const json& reply = unwrapResult(result);
        // An absent "flag" counts as success. The panel then closes to make way for the battle.
        if (ok && reply.is_object() && jsonBool(reply, "flag", true)) {
            open = false;
            return;
        }
        // The mark is kept if a battle is already being watched, since the failed request is not
        // the one that started it.
        if (game && !watchingBattle(*game)) setWatchPending(*game, false);
        const std::string message = reply.is_object() ? jsonStr(reply, "message") : std::string();
        say(message.empty() ? std::string("Replay indisponível.") : message);
    }
}

void Hmtxls::event(const std::string& name, const json& payload) {
    // Read in place: every push of the service passes through here, and a
    // copy of each would cost more than the panel's own work.
    const json& body = payload.is_array() && !payload.empty() ? payload.front() : payload;
    characterCheck();
    if (name == "onHMTXLSData") {
        applyData(body);
    } else if (name == "onHMTXLSMSG") {
        if (body.is_string()) addMessage(escRml(jsonAsString(body)));
    } else if (name == "onHMTXLPetFight") {
        addFightMessage(body);
        applyData(body);
    } else if (name == "onSubPetConfMT") {
        addMessage("Mascote configurado com sucesso");
    }
}

// ---- view ---------------------------------------------------------------------

void Hmtxls::render() {
    if (!rulesFilled) {
        rulesFilled = true;
        setRmlById(document, "rules", nlToHtmlBr(trainingRoomRules()));
    }
    // The log is rebuilt separately from the view, so the once-a-second refresh below does not
    // touch it.
    if (logChanged) {
        logChanged = false;
        std::string log;
        for (const std::string& line : messages) log += "<div class=\"ln\">" + line + "</div>";
        setRmlById(document, "log", log);
    }
    const int second = game ? clampToInt<int>(game->gameTime) : 0;
    // Marks the view once per second of game time, because the practice durations move on without
    // new data.
    if (second != lastSecond) {
        lastSecond = second;
        dirty = true;
    }
    if (dirty) {
        dirty = false;
        setRmlById(document, "dyn", buildView());
    }
    // Runs on each call, not just after a change, because a drag alters the scroll without marking
    // anything and the heights depend on the layout.
    applyClipScroll("logclip", "log", kLogClipHeight, logScroll, logFollow);
    applyClipScroll("rulesclip", "rules", kTrainingRulesClipHeight, rulesScroll, false);
}

void Hmtxls::applyClipScroll(const char* clipId, const char* contentId, float clipHeight, float& scroll, bool follow) {
    if (!document) return;
    Rml::Element* clip = document->GetElementById(clipId);
    Rml::Element* content = document->GetElementById(contentId);
    // A clip without height has not been laid out yet; leaving here also avoids dividing by zero
    // below.
    if (!clip || !content || clip->GetOffsetHeight() <= 0) return;
    // The ratio of the two measured heights cancels the screen's scale and gives the limit in dp.
    // With content 750 and clip 500 measured and a nominal 250, it is 750 / 500 * 250 - 250 = 125.
    // Content shorter than the clip gives 0 and cannot scroll.
    float limit = content->GetOffsetHeight() / clip->GetOffsetHeight() * clipHeight - clipHeight;
    if (limit < 0) limit = 0;
    if (follow)
        scroll = limit;
    else if (scroll > limit)
        scroll = limit;
    else if (scroll < 0)
        scroll = 0;
    setPropertyById(document, contentId, "top", fmtFloat2(-scroll) + "dp");
}

// Phase 0 starts a drag and phase 2 ends it after applying its last position. The scroll is set
// without limits here; applyClipScroll brings it back into range at the next render.
void Hmtxls::pointer(int phase, float x, float y) {
    x -= kFrameOffset;
    y -= kFrameOffset;
    if (phase == 0) {
        dragTarget = 0;
        // These areas match the nominal clip heights: 317 - 67 is 250 for the log and 445 - 327 is
        // 118 for the rules. They have to move together with the document's layout.
        if (x >= 429 && x <= 715 && y >= 67 && y <= 317)
            dragTarget = 1;
        else if (x >= 429 && x <= 715 && y >= 327 && y <= 445)
            dragTarget = 2;
        dragStartY = y;
        dragStartScroll = dragTarget == 1 ? logScroll : rulesScroll;
        return;
    }
    if (dragTarget == 0) return;
    const float dy = y - dragStartY;
    // Small movements count as a click and leave the scroll alone. Beyond the threshold the whole
    // distance counts: from scroll 40, a pull 20 dp upwards gives 60.
    if (std::fabs(dy) > kDragThreshold) {
        if (dragTarget == 1) {
            logScroll = dragStartScroll - dy;
            // Without this the next render would pull the log back to its end during the drag.
            logFollow = false;
        } else {
            rulesScroll = dragStartScroll - dy;
        }
    }
    if (phase == 2) dragTarget = 0;
}

std::string Hmtxls::seatMarkup(const json& entry, float portraitX, float nameX) {
    std::string out;
    const std::string portrait = portraitPath(jsonStr(entry, "iconCode"));
    if (!portrait.empty())
        out += "<img src=\"" + escRml(portrait) + "\" style=\"" + boxStyle(portraitX, 351, 34, 34, 1.0f) + "\"/>";
    out += trainingLabel(nameX, 394, 70, ellipsizeText(jsonStr(entry, "name"), 70, 12), "center");
    return out;
}

std::string Hmtxls::buildView() {
    const double clock = game ? game->gameTime : 0.0;
    // The service's clock in milliseconds, carried on by the game time since the document came.
    // With "now" 1000000 received at 50 s and the clock at 53 s it is 1003000; an entry with "st"
    // 400000 then shows 603 s, "10:03".
    const double nowMs = jsonNumOr(data, "now", 0) + (clock - dataTime) * 1000.0;
    // The conditional yields a temporary copy, which the reference keeps alive to the end of the
    // method.
    const json& pub = trainingHolds(data, "pubdata") && data["pubdata"].is_object() ? data["pubdata"] : json::object();
    const auto elapsed = [&](const json& entry) { return formatDuration((nowMs - jsonNumOr(entry, "st", 0)) / 1000.0); };

    std::string out;
    out.reserve(8192);
    out += "<img src=\"" + iconImagePath("4130220003340") + "\" style=\"" + boxStyle(10, 62, 404, 208, 1.0f) + "\"/>";
    out += "<img src=\"" + iconImagePath("4130220003341") + "\" style=\"" + boxStyle(10, 282, 404, 203, 1.0f) + "\"/>";

    const std::string header = trainingRoomHeader(data);
    // The size counts bytes, not letters, so accented letters weigh more. The long closing notice
    // gets the smaller type to fit one line.
    out += textDiv(10, 39, 710, 16, header.size() <= 60 ? 14.0f : 11.0f, "#ffffff", header, "center", false, 1.0f,
                   false, kOutline);
    out += trainingLabel(23, 69, 120, "Sala Avançada");
    if (trainingHolds(pub, "flagat"))
        out += outlinedText(160, 69, 241,
                            replaceFirst("Práticas de Alto nível hoje: {num}", "{num}", fmtNumber(jsonNumOr(pub, "flagat", 0))),
                            "right", 12, "#ffffff");

    for (int k = 1; k <= 5; ++k) {
        const AdvRoomBoxes& box = kAdvRooms[k - 1];
        const json entry = advRoomEntry(k);
        if (entry.is_object()) {
            const std::string portrait = portraitPath(jsonStr(entry, "iconCode"));
            if (!portrait.empty())
                out += "<img src=\"" + escRml(portrait) + "\" style=\"" + boxStyle(box.portraitX, 120, 34, 34, 1.0f) +
                       "\"/>";
            out += outlinedText(box.timeX, 92, 64, elapsed(entry), "center", 12, "#ffffff");
            out += outlinedText(box.nameX, 167, 60, ellipsizeText(jsonStr(entry, "name"), 60, 12), "center", 12,
                                "#ffffff");
        }
        const RoomButton button = advRoomButton(k);
        out += stateButton(box.buttonX, 195, 58, 21, button.label, button.enabled, "adv", std::to_string(k));
    }

    out += trainingLabel(25, 246, 240, "*Configure seus Mascotes");
    out += stateButton(284, 242, 120, 23, "Configurar Mascote", true, "cfg", "");
    out += trainingLabel(23, 289, 160, "Sala Pública");

    const bool practising = trainingHolds(data, "nmldata");
    const std::string myName = practising ? jsonStr(data["nmldata"], "name") : std::string();
    if (trainingHolds(pub, "plist") && pub["plist"].is_array()) {
        int seat = 0;
        for (const json& entry : pub["plist"]) {
            if (seat >= 4) break;
            // The player's own entry is skipped in the list because it is drawn in the fifth seat
            // below. The match is by name, and a skipped entry does not use up a seat.
            if (!myName.empty() && jsonStr(entry, "name") == myName) continue;
            out += seatMarkup(entry, kSeatPortraitX[seat], kSeatNameX[seat]);
            ++seat;
        }
    }
    if (practising) {
        out += seatMarkup(data["nmldata"], kSeatPortraitX[4], kSeatNameX[4]);
        out += trainingLabel(325, 321, 70, elapsed(data["nmldata"]), "center");
    }
    // The cancel label needs the wider button. Either width is centred on 359, the middle of the
    // fifth portrait (342 + 34 / 2), so the left edge is 311 or 330.
    const float pubWidth = practising ? 96.0f : 58.0f;
    const RoomButton pubState = pubButton();
    out += stateButton(359 - pubWidth / 2, 424, pubWidth, 21, pubState.label, pubState.enabled, "pub", "");
    // Can be pressed while the document holds "awd", the same test that the "award" action makes
    // before asking.
    out += stateButton(512, 457, 120, 23, "Receber Recompensa", trainingHolds(data, "awd"), "award", "");
    return out;
}

}  // namespace qz
