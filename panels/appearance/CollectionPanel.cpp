// The costume collection's data, its actions and the answers it acts on:
// activation, level-up and the ink purchase, whose refusal for locked gold
// asks for the security password, unlocks and buys once more.
#include "panels/appearance/CollectionPanel.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "panels/PanelMarkup.h"
#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "game/Game.h"
#include "util/Json.h"
#include "util/Numeric.h"

QZ_PANEL_FILE(CollectionPanel)

namespace qz {

namespace {

using json = nlohmann::json;

// Bounds the browsed level and refuses a level-up from here on. The drawing code in
// CollectionView.cpp tests against its own literal 10, so the two have to change together.
constexpr int kTopLevel = 10;

// An action id as a decimal integer held to the int range; 0 when it is none.
int idNumber(const std::string& id) {
    // strtoll stops at the first character that is no digit and saturates by itself, so "12x"
    // gives 12 and an empty id 0. The next line then narrows the result without wrapping.
    const long long n = std::strtoll(id.c_str(), nullptr, 10);
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}

// A number of the album truncated toward zero (saturating); anything else 0.
int intOf(const json& value) { return jsonAsInt(value); }

// A hex escape swallows every hex digit that follows it. Each run of escapes here therefore ends
// at a backslash or a closing quote; a letter a to f or a digit directly after one would change
// the character.
const char* kRulesText =
    "ilustrar\xEF\xBC\x9A\n"
    "1. Ative o álbum dessa página após obter a combinação de moda permanente especificada em cada página\xEF\xBC\x9B\n"
    "2. Depois de consumir uma certa quantidade de materiais de atualização e pontos, você pode atualizar a "
    "capacidade da página correspondente do álbum para obter bônus de atributos\xEF\xBC\x9B\n"
    "3. Os atributos do bônus do álbum são exclusivos da profissão, e os atributos obtidos por diferentes "
    "profissões são diferentes\xE3\x80\x82";

}  // namespace

// Tabs 2 and 4 both fall to the default, as does a number outside 1..4. The offer line in render
// uses the same word, so the panel and the confirmation name the same currency.
const char* collectionCurrencyWord(int tab) {
    switch (tab) {
        case 1: return "pontos";
        case 3: return "papel de ouro";
        default: return "ouro";
    }
}

// Tab 3 with price 20 and quantity 5 gives "Gaste 20 papel de ouro Compre 5 Tinta mágica".
std::string collectionBuyText(int tab, std::int64_t price, std::int64_t qty) {
    return "Gaste " + std::to_string(price) + " " + collectionCurrencyWord(tab) + " Compre " + std::to_string(qty) +
           " Tinta mágica";
}

Collection::~Collection() = default;

// The pointer leads into data, so it and what findPage returns are good only until storeData
// replaces the object. Confirmation callbacks hence capture a tid or tab number rather than a
// page.
const json* Collection::view() const {
    if (!data.is_object()) return nullptr;
    const auto it = data.find("view");
    return it != data.end() && it->is_object() ? &*it : nullptr;
}

const json* Collection::findPage(int id) const {
    const json* v = view();
    if (!v) return nullptr;
    const auto pages = v->find("pages");
    if (pages == v->end() || !pages->is_array()) return nullptr;
    for (const json& p : *pages)
        if (p.is_object() && p.contains("tid") && intOf(p["tid"]) == id) return &p;
    return nullptr;
}

// Level 0 stands for a page not yet activated, and a page without "lev" counts as one.
int Collection::pageLevel(const json& page) { return page.is_object() && page.contains("lev") ? intOf(page["lev"]) : 0; }

std::string Collection::propName(int id) const {
    const json* v = view();
    // Without an album the iterator is a default one that belongs to no container; the test of v
    // must come first in the condition so that it is not compared.
    const auto props = v ? v->find("props") : json::const_iterator();
    if (v && props != v->end() && props->is_array())
        for (const json& pair : *props)
            if (pair.is_array() && pair.size() >= 2 && pair[0].is_number() && intOf(pair[0]) == id)
                return jsonAsString(pair[1], std::to_string(id));
    return std::to_string(id);
}

// Goes on after a match, so several entries for one level are merged and a later pair replaces an
// earlier one with the same id. Malformed pairs are skipped, and a level without an entry gives an
// empty map.
std::map<int, double> Collection::levelProps(const json& page, int lev) {
    std::map<int, double> out;
    if (!page.is_object() || !page.contains("levels") || !page["levels"].is_array()) return out;
    for (const json& entry : page["levels"]) {
        if (!entry.is_object() || !entry.contains("lev") || intOf(entry["lev"]) != lev) continue;
        if (!entry.contains("props") || !entry["props"].is_array()) continue;
        for (const json& pair : entry["props"])
            if (pair.is_array() && pair.size() >= 2 && pair[0].is_number() && pair[1].is_number())
                out[intOf(pair[0])] = jsonAsDouble(pair[1]);
    }
    return out;
}

std::int64_t Collection::levelCost(const json& page, int lev) {
    if (!page.is_object() || !page.contains("levels") || !page["levels"].is_array()) return 0;
    for (const json& entry : page["levels"])
        if (entry.is_object() && entry.contains("lev") && intOf(entry["lev"]) == lev)
            return jsonInt64(entry, "cost");
    return 0;
}

bool Collection::canActivate(const json& page) {
    if (!page.is_object() || !page.contains("pieces")) return false;
    const json& pieces = page["pieces"];
    // The empty list is refused here because all_of is true for an empty range, which would let a
    // page without pieces be activated.
    if (!pieces.is_array() || pieces.empty()) return false;
    return std::all_of(pieces.begin(), pieces.end(), [](const json& piece) {
        return jsonBool(piece, "owned");
    });
}

void Collection::storeData(const json& obj) {
    if (obj.is_object()) data = obj;
    // Brings the browsed level back to the selected page's own: after an upgrade from 3 to 4 the
    // attributes of level 4 show at once. A page still at level 0 leaves the browsed level as it
    // was.
    if (page > 0)
        if (const json* p = findPage(page); p && pageLevel(*p) > 0) levelView = std::clamp(pageLevel(*p), 1, kTopLevel);
    dirty = true;
}

void Collection::opened() {
    sendRpc("getMYTCDataView", json::array({nullptr}));
    dirty = true;
}

void Collection::sendBuy(int buyTab) {
    const std::int64_t own = game ? game->player.id : 0;
    sendRpc("buyMYyanliao", json::array({nullptr, own, buyTab}));
}

void Collection::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        // An id that is no number becomes 0 and so selects tab 1; the range matters because the
        // tab picks the offer and indexes the tables in render.
        tab = std::clamp(idNumber(id), 1, 4);
        dirty = true;
    } else if (act == "rules") {
        confirmBox("Desgrição das Regras", kRulesText, "OK", [](bool) {});
    } else if (act == "page") {
        page = idNumber(id);
        const json* p = findPage(page);
        levelView = p && pageLevel(*p) > 0 ? std::clamp(pageLevel(*p), 1, kTopLevel) : 1;
        dirty = true;
    } else if (act == "prev") {
        levelView = std::max(levelView - 1, 1);
        dirty = true;
    } else if (act == "next") {
        levelView = std::min(levelView + 1, kTopLevel);
        dirty = true;
    } else if (act == "activate") {
        const json* p = page >= 1 ? findPage(page) : nullptr;
        if (!p) return;
        // Checked at the click because the activation button is drawn even while pieces are
        // missing.
        if (!canActivate(*p)) {
            say("Certifique-se de que o pacote contém os três itens de moda acima(Somente fantasias permanentes "
                "podem ser usadas para ativar)");
            return;
        }
        // The tid is copied so that the request names the page the question was about, even if
        // page changes before the answer.
        const int tid = page;
        confirmBox("Ativação", "São necessários 599 pontos para ativar,Tem certeza de que deseja ativá-lo??", "Sim",
                   [this, tid](bool yes) {
                       if (yes) sendRpc("activeMYTCItem", json::array({nullptr, tid}));
                   });
    } else if (act == "levelup") {
        const json* p = page >= 1 ? findPage(page) : nullptr;
        if (!p) return;
        const int lev = pageLevel(*p);
        if (lev >= kTopLevel) {
            say("Nível completo");
            return;
        }
        const int tid = page;
        // The cost is that of the level to be reached: a page at level 3 asks for the ink of level
        // 4. The top level has already returned above.
        const std::string text = "Atualizar o traje requer" + std::to_string(levelCost(*p, lev + 1)) +
                                 "Tinta mágica,Tem certeza de que deseja prosseguir com a atualização??";
        confirmBox("Atualizar", text, "Sim", [this, tid](bool yes) {
            if (yes) sendRpc("updateMYTCItem", json::array({nullptr, tid}));
        });
    } else if (act == "buy") {
        const json* v = view();
        if (!v) return;
        json offer = json::object();
        if (const auto offers = v->find("offers"); offers != v->end() && offers->is_object()) {
            // Offers are keyed by the tab number as text, so tab 3 looks up "3". A missing offer
            // leaves the empty object.
            const auto it = offers->find(std::to_string(tab));
            if (it != offers->end() && it->is_object()) offer = *it;
        }
        const int buyTab = tab;
        confirmBox("Comprar", collectionBuyText(buyTab, jsonInt64(offer, "price"), jsonInt64(offer, "qty")), "Sim",
                   [this, buyTab](bool yes) {
                       if (!yes) return;
                       // Set before sending, since the answer looks here for the purchase to
                       // repeat if the gold turns out to be locked.
                       pendingBuyTab = buyTab;
                       sendBuy(buyTab);
                   });
    }
}

void Collection::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "getMYTCDataView") {
        if (ok) {
            const json value = unwrapResultCopy(result);
            if (value.is_object() && value.contains("tc")) storeData(value);
            else SDL_Log("[colecao] dados da coleção ignorados: sem \"tc\"");
        }
    } else if (method == "buyMYyanliao" && replyIsOwn) {
        const json value = unwrapResultCopy(result);
        // A locked purchase is recognised only by this word in the answer's "msg"; if the service
        // words it differently, the password is not asked for.
        const bool locked = value.is_object() && jsonString(value, "msg").find("desbloqueie") != std::string::npos;
        if (locked && pendingBuyTab > 0) {
            const int owed = pendingBuyTab;
            askText("Senha de segurança", "Remover o bloqueio de moedas de ouro",
                    [this, owed](const std::string& password) {
                        // The password goes out once, in this call, and is kept nowhere.
                        pendingBuyTab = owed;
                        unlockAsked = true;
                        sendRpc("unlockMoney", json::array({nullptr, password}));
                    },
                    true);
        } else if (!locked) {
            // Bought or refused for another reason: nothing is owed any more.
            pendingBuyTab = 0;
        }
    } else if (method == "unlockMoney" && replyIsOwn && unlockAsked) {
        // Another window's unlock (the bag's, say) is not this purchase's.
        unlockAsked = false;
        const json value = unwrapResultCopy(result);
        // An answer that carries no "ok" member counts as accepted; the transport's own ok flag is
        // still required below.
        const bool refused = !jsonBool(value, "ok", true);
        if (ok && !refused && pendingBuyTab > 0) {
            const int owed = pendingBuyTab;
            // Cleared before the repeat, so a second refusal for locked gold finds nothing owed
            // and does not ask for the password again.
            pendingBuyTab = 0;
            sendBuy(owed);
        }
    }
    dirty = true;
}

void Collection::event(const std::string& name, const json& payload) {
    if (name != "onMYTCData") return;
    // The payload may be the object itself or an array with the object first. An empty array is
    // passed on as it is and rejected by the next test.
    const json& value = payload.is_array() && !payload.empty() ? payload[0] : payload;
    if (!value.is_object()) {
        SDL_Log("[colecao] onMYTCData ignorado: não é um objeto");
        return;
    }
    storeData(value);
}

const PanelRegistrar kCollectionRegistrar("collection", [] { return std::make_shared<Collection>(); });

}  // namespace qz
