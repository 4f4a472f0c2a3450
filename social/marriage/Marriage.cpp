// The marriage panel: its identity on the bond base, the journey and
// divorce actions it sends, the invitation it answers, the reloads after its
// calls and the window's own layout (left column, frame, current page).
#include "social/marriage/Marriage.h"

#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "social/SocialPanels.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

// The methods after whose result the panel asks for its document again:
// the service answers them with nothing the panel reads, so the new state
// comes only from the reload.
constexpr const char* kReloadingMethods[] = {
    "startWeddingJourney", "answerWeddingInvite", "buyWedding",
    "deliverCake",         "forgeRing",           "rehearseWedding",
    "writeVows",           "abandonWeddingJourney", "divorceMarriage",
};

// The entry of the vows: the one prompt whose answer may be longer than 24.
const char* kVowsInput = "<input id=\"m-in\" class=\"text\" type=\"text\" maxlength=\"120\"/>";

// Where "jgo" leads when the stage names no place of its own: the
// matchmaker in Orvel Center.
constexpr int kMatchmakerMap = 300;
// The same number as questNpcId() and the fallback in shopId(); the three have to agree for one
// and the same NPC.
constexpr std::int64_t kMatchmakerNpc = 9310;
constexpr float kMatchmakerX = 2960.0f;
constexpr float kMatchmakerY = 2040.0f;

// Asked anew at each call rather than stored. A hook set to an empty string still counts as on and
// gives stage 0.
bool fakeWeddingOn() { return testHooks().fakeWedding.get() != nullptr; }

}  // namespace

Marriage::Marriage() = default;
Marriage::~Marriage() = default;

// The document may name another shop; without "shopId" the shop number equals the matchmaker's NPC
// number.
int Marriage::shopId() { return jsonInt(data, "shopId", 9310, kJsonLoose); }

// The order is visible: giftShopTab places the cards by it, two in a row, and render() builds its
// bag signature from it. The bonuses and amounts in the descriptions are plain text, so they must
// be kept in step with the journey's rows by hand.
std::vector<BondQuestItem> Marriage::questItems() {
    return {
        {99205, "Rosa Vermelha", "4030200990205", "+50 de proximidade. Também vai no bolo (5)."},
        {99206, "Chocolate do Amor", "4030200990206", "+120 de proximidade. Também vai no bolo (3)."},
        {99202, "Buquê de Rosas Eternas", "4030200990202", "+300 de proximidade."},
        {99207, "Carta de Amor", "4030200990207", "+600 de proximidade."},
        {99201, "Anel do Compromisso", "4030200990201", "Para forjar a aliança (etapa 7)."},
    };
}

std::string Marriage::shopHelp() {
    return "Use a Rosa, o Chocolate, o Buquê e a Carta na Bolsa durante a jornada: cada um dá proximidade ao "
           "casal.";
}

// The base runs first, so the sample is the last thing written to data here. Setting dirty makes
// the next render() draw it.
void Marriage::opened() {
    BondPanel::opened();
    if (const char* value = testHooks().fakeWedding.get()) {
        data = fakeWeddingData(fakeWeddingStage(value));
        dirty = true;
    }
}

void Marriage::rpc(const std::string& method, bool ok, const json& result) {
    // The sample document of the hook stays until the hook is gone.
    if (fakeWeddingOn() && method == initRpc()) return;
    // Replies to other methods still reach the base while the hook is on, so the buttons keep
    // their usual handling.
    BondPanel::rpc(method, ok, result);
}

void Marriage::event(const std::string& name, const json& payload) {
    // Dropped for the same reason as the reply in rpc(); events with other names, such as an
    // invitation, pass on to the base.
    if (fakeWeddingOn() && name == panelEvent()) return;
    BondPanel::event(name, payload);
}

// Finds the shared pointer that owns this object among the game's panels and hands it out as a
// weak one, so a waiting dialog does not keep the panel alive. Without a game, or when the panel
// is not in that list, the result is empty and answers built on it do nothing.
std::weak_ptr<SysPanel> Marriage::selfRef() {
    if (game) {
        for (const auto& [key, panel] : game->sysPanels)
            if (panel.get() == this) return panel;
    }
    return {};
}

// The panel is looked up when the answer arrives, not when the question is asked, and the locked
// pointer keeps it alive while the answer runs. Callbacks get the panel as a parameter, so they
// should not capture this. The cast holds because selfRef() yields only this very object.
std::function<void(bool)> Marriage::answerLater(std::function<void(Marriage&, bool)> answer) {
    std::weak_ptr<SysPanel> self = selfRef();
    return [self, answer = std::move(answer)](bool yes) {
        if (std::shared_ptr<SysPanel> panel = self.lock()) answer(static_cast<Marriage&>(*panel), yes);
    };
}

// Receives the data-act and data-id of the clicked markup; for "tier" the id is the tier's key.
// False means the action is not one of the marriage panel's own. Every request sent from this file
// has null as its first argument, with real parameters after it.
bool Marriage::thirdAction(const std::string& act, const std::string& id) {
    const json none = json::array({nullptr});
    if (act == "tier") {
        selectedTier = id;
    } else if (act == "jstart") {
        sendRpc("startWeddingJourney", none);
    } else if (act == "jaccept" || act == "jdecline") {
        // One branch serves both buttons: the flag is true for "jaccept" and false for "jdecline".
        sendRpc("answerWeddingInvite", json::array({nullptr, act == "jaccept"}));
    } else if (act == "jbuy") {
        buyWedding();
    } else if (act == "jcake") {
        sendRpc("deliverCake", none);
    } else if (act == "jring") {
        sendRpc("forgeRing", none);
    } else if (act == "jrehearse") {
        sendRpc("rehearseWedding", none);
    } else if (act == "jvows") {
        askVows();
    } else if (act == "jgo") {
        travel();
    } else if (act == "jquit") {
        confirmBox("Desistir da jornada",
                   "A jornada acaba para os dois e todo o progresso é perdido (o que foi pago não volta).\nConfirmar?",
                   "Desistir", answerLater([](Marriage& self, bool yes) {
                       // A "no" sends nothing. After a "yes", the reply leads bondRpc to reload
                       // the document.
                       if (yes) self.sendRpc("abandonWeddingJourney", json::array({nullptr}));
                   }));
    } else if (act == "divorce") {
        // The price only fills the question; the request below carries no amount.
        const double price = jsonNumOr(data, "divorcePrice", 500000.0);
        confirmBox("Divórcio",
                   "Desfazer o casamento custa " + bondThousands(price) +
                       " de prata.\nOs títulos e as magias de casal serão removidos dos dois.\nConfirmar?",
                   "Divorciar", answerLater([](Marriage& self, bool yes) {
                       if (yes) self.sendRpc("divorceMarriage", json::array({nullptr}));
                   }));
    } else {
        return false;
    }
    return true;
}

// Looks up the chosen tier to decide whether to ask first. With the sample tiers, "real" costs 500
// in "ouro" and goes through goldConfirm, while "simples" is paid in "prata" and is sent at once.
void Marriage::buyWedding() {
    double goldPrice = 0.0;
    const json& tiers = jsonMember(data, "tiers");
    if (tiers.is_array()) {
        for (const json& tier : tiers) {
            if (!tier.is_object() || jsonStr(tier, "key") != selectedTier) continue;
            // Other currencies leave goldPrice at 0, as does a key that is not in the list; both
            // take the direct path below.
            if (jsonString(tier, "currencyName") != "ouro") continue;
            goldPrice = jsonNumOr(tier, "price", 0.0);
        }
    }
    // The key as it stands at the click: choosing another card while the
    // question is open must not change what is bought.
    const std::string key = selectedTier;
    if (goldPrice > 0.0) {
        // goldConfirm is given a function without arguments, so the bool callback is wrapped; its
        // value is ignored.
        auto buy = answerLater([key](Marriage& self, bool) { self.sendRpc("buyWedding", json::array({nullptr, key})); });
        goldConfirm(goldPrice, [buy] { buy(true); });
    } else {
        sendRpc("buyWedding", json::array({nullptr, key}));
    }
}

void Marriage::askVows() {
    if (!game) return;
    // The shared text entry of the panels with room for 120 characters; its
    // answer rules (trimmed, never empty) are the framework's own.
    auto vowsText = std::make_shared<std::string>();
    // answerLater passes on nothing but a bool, so the text travels in a string that both
    // callbacks share.
    auto send = answerLater([vowsText](Marriage& self, bool) {
        self.sendRpc("writeVows", json::array({nullptr, *vowsText}));
    });
    auto onText = [vowsText, send](const std::string& vows) {
        *vowsText = vows;
        // Must follow the assignment, because send reads the shared string at this moment.
        send(true);
    };
    // Copied out because the click handler may run after the panel is gone, when its game member
    // can no longer be read.
    Game* g = game;
    std::weak_ptr<SysPanel> self = selfRef();
    game->inputModal(nlToHtmlBr("Escreva os seus votos para o seu par (8 a 120 letras)."), kVowsInput,
                     [g, self, onText](const std::string& act, const std::string&) {
                         if (std::shared_ptr<SysPanel> panel = self.lock())
                             static_cast<Marriage&>(*panel).askTextClick(act, onText);
                         else if (act == "go" || act == "cancel" || act == "outside")
                             g->modalClose();  // nothing left to send it to
                     });
}

// Starts from the matchmaker as destination and replaces it only at stages 4 and 10. The travel
// buttons of stages 3 and 8 therefore lead to Orvel Center. With the sample document, stage 4
// gives map 9, x 2057, y 1309 and NPC 9410, since "boss" names no "npc".
void Marriage::travel() {
    const json& progress = jsonMember(data, "progress");
    const std::int64_t stage = jsonInt64(data, "stage", 0, kJsonLoose);
    int map = kMatchmakerMap;
    std::int64_t npc = kMatchmakerNpc;
    float x = kMatchmakerX, y = kMatchmakerY;
    const json* place = nullptr;
    std::int64_t placeNpc = 0;
    // A stage whose place is missing from the document keeps the matchmaker as its target.
    if (stage == 4 && jsonFind(progress, "boss")) {
        place = jsonFind(progress, "boss");
        placeNpc = 9410;
    } else if (stage == 10 && jsonFind(progress, "portal")) {
        place = jsonFind(progress, "portal");
        placeNpc = 9411;
    }
    if (place) {
        // From here the matchmaker's values no longer serve as fallbacks: a coordinate missing
        // from the place becomes 0.
        map = jsonInt(*place, "map", 0, kJsonLoose);
        npc = jsonInt64(*place, "npc", placeNpc, kJsonLoose);
        x = static_cast<float>(jsonNumOr(*place, "x", 0.0));
        y = static_cast<float>(jsonNumOr(*place, "y", 0.0));
    }
    // The window closes even when there is no game to travel in.
    open = false;
    if (game) game->questGoToNpc(map, npc, x, y);
}

void Marriage::bondEvent(const std::string& name, const json& payload) {
    if (name == "onWeddingInvite") {
        // A malformed invitation is dropped whole, without a dialog or a reload.
        if (!payload.is_object()) return;
        // Unlike the other questions here, a refusal is sent too, as false.
        confirmBox("Jornada do Casamento",
                   jsonStr(payload, "fromName") +
                       " convida você para a Jornada do Casamento.\n\nSão 10 etapas feitas só por vocês dois, até a "
                       "cerimônia. Aceita?",
                   "Aceitar",
                   answerLater([](Marriage& self, bool yes) {
                       self.sendRpc("answerWeddingInvite", json::array({nullptr, yes}));
                   }),
                   false, "Recusar");
        // Page 0 shows the invitation card too, from the reloaded document.
        refresh();
    } else if (name == "onMarriageDone") {
        // Page 2 is the couple's page. What it shows as married comes from the document, hence the
        // reload right after.
        tab = 2;
        refresh();
    }
}

void Marriage::bondRpc(const std::string& method, bool ok, const json& result) {
    (void)ok, (void)result;
    // The outcome is not looked at: a failed call reloads as well, so the page returns to the
    // state the service holds. Any new action that changes the journey needs its method in this
    // list.
    for (const char* m : kReloadingMethods) {
        if (method == m) {
            refresh();
            return;
        }
    }
}

// Heading and divider are both centred on x = 500, the middle of the content column that runs from
// 268 to 732.
std::string Marriage::pageHeading(const std::string& title) {
    return bondText(268, 40, 464, 24, "h1", title, "center", "") +
           "<img src=\"img/wedding/orn-divider.png\" style=\"" + boxStyle(350, 64, 300, 20, 1.0f) + "\"/>";
}

void Marriage::render() {
    std::string signature;
    // A changed item count redraws the page even when no new document has come. Counts of 7, 2, 0,
    // 1 and 1 give "7,2,0,1,1,"; the commas keep 1 and 11 apart from 11 and 1.
    for (const BondQuestItem& item : questItems()) signature += std::to_string(bagCount(item.templateId)) + ",";
    if (signature != bagSignature) {
        bagSignature = std::move(signature);
        dirty = true;
    }
    if (!dirty) return;
    dirty = false;
    std::string rml = sideColumn();
    rml += bondBox(252, 30, 496, 438, "panel", "");
    if (tab == 0)
        rml += questTab();
    else if (tab == 1)
        rml += giftShopTab();
    else
        rml += bondPage();
    // The whole content is replaced at once, so anything that must survive a redraw, such as the
    // tab or the chosen tier, has to live in a member.
    setRmlById(document, "dyn", rml);
}

std::shared_ptr<SysPanel> makeMarriagePanel() { return std::make_shared<Marriage>(); }

}  // namespace qz
