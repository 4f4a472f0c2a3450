// The speed-up dialog: spends the running constellation's star items, five
// minutes of practice each, in the shared dialog.
#include "game/Game.h"
#include "character/CharacterState.h"
#include "character/StarModel.h"
#include "character/StarViews.h"

#include <algorithm>

#include "game/GameHelpers.h"
#include "util/Escape.h"

namespace qz {

// Lets the player spend star items on the constellation in practice. openStarSpeed alerts and
// stops when none is running; otherwise it clears the count and the use-all flag before
// starSpeedRender builds the dialog from the state. The quantity buttons lead to another render,
// so the dialog is rebuilt with a new handler after a press. The use button sends the
// speedUpStarLvUp request and leaves both the state and the dialog as they are.
void Game::openStarSpeed() {
    CharacterState& cs = *characterState;
    if (runningStarType(cs.starsData) > 0) {
        cs.starSpeedCount = 0;
        cs.starSpeedAll = false;
        cs.starView = 2;
        starSpeedRender();
    } else {
        starAlert("Não há constelações que estão atualmente sendo atualizadas");
    }
}

void Game::starSpeedRender() {
    CharacterState& cs = *characterState;
    const int i = runningStarType(cs.starsData);
    // Practice may have ended since the dialog was opened. Leaving here also keeps 0 out of the
    // per-constellation tables below.
    if (i == 0) {
        modalClose();
        return;
    }
    const std::size_t type = static_cast<std::size_t>(i);
    const json* item = bagItemByTemplate(kStarItemTemplates[type]);
    const int held = starHeldCount(item, 1.0);
    // Use-all shows the held number but leaves starSpeedCount alone, so switching it off brings
    // the chosen number back.
    const long long n = cs.starSpeedAll ? held : cs.starSpeedCount;
    // 301 items make 1505 minutes: 1 day, then 65 / 60 = 1 hour, then 5 minutes. The last step can
    // take m % 60 directly because a day is a whole number of hours.
    const long long m = n * 5;
    const std::string reduceText = "Reduzir o tempo:" + std::to_string(m / 1440) + " dias " +
                                   std::to_string((m % 1440) / 60) + " horas " + std::to_string(m % 60) + " minutos";

    const std::string icon = iconPath("4030200140078");
    const std::string img =
        icon.empty() ? "" : "<img src=\"" + escapeRml(icon) + "\" style=\"width:36dp; height:36dp; margin:3dp;\"/>";
    // The steppers are dimmed in use-all mode too, while the other two buttons depend just on
    // owning the item.
    const std::string stepOff = (item && !cs.starSpeedAll) ? "" : " off";
    const std::string itemOff = item ? "" : " off";
    std::string body;
    body += "<div style=\"text-align:center; font-size:13dp; font-weight:bold; margin:4dp 0;\">" +
            escapeRml(kStarNames[type]) + "</div>";
    body += "<div style=\"text-align:center; margin:4dp 0;\"><span style=\"display:inline-block; width:42dp; "
            "height:42dp; border:1.5dp #c9a24a; border-radius:5dp; background-color:#10141ed9;\">" +
            img + "</span></div>";
    body += "<div style=\"text-align:center; font-size:11dp; margin:2dp 0;\">" + escapeRml(kStarItemNames[type]) +
            " x" + std::to_string(held) + "</div>";
    body += "<div style=\"text-align:center; font-size:11dp; margin:6dp 0;\">" + escapeRml(reduceText) + "</div>";
    body += "<div style=\"text-align:center; margin:6dp 0;\"><span style=\"font-size:11dp;\">número de uso: "
            "</span><button class=\"btn" +
            stepOff +
            "\" data-act=\"q-dec\" style=\"width:24dp;\">-</button> <span style=\"font-size:13dp; font-weight:bold; "
            "display:inline-block; width:44dp; text-align:center;\">" +
            std::to_string(n) + "</span> <button class=\"btn" + stepOff +
            "\" data-act=\"q-inc\" style=\"width:24dp;\">+</button></div>";
    body += "<div style=\"text-align:center; margin:6dp 0;\"><button class=\"btn" + itemOff +
            (cs.starSpeedAll ? " primary" : "") + "\" data-act=\"all\">" + (cs.starSpeedAll ? "[x] " : "[ ] ") +
            "Usar tudo</button></div>";
    const std::string footer = "<button class=\"btn primary" + itemOff + "\" data-act=\"use\">use</button>";

    // Captures i by value, so a click acts on the constellation that was drawn; the item itself is
    // fetched anew since the bag may have changed.
    auto handler = [this, i](const std::string& act, const std::string&) {
        CharacterState& st = *characterState;
        const json* owned = bagItemByTemplate(kStarItemTemplates[static_cast<std::size_t>(i)]);
        if (act == "close") {
            modalClose();
            st.starView = 0;
        } else if (act == "q-inc") {
            // Without the item the press brings a toast; in use-all mode it changes nothing.
            if (!owned) showToast("Coloque a estrela da estrela correspondente ...");
            else if (!st.starSpeedAll) st.starSpeedCount = std::min(st.starSpeedCount + 1, 9999);
            starSpeedRender();
        } else if (act == "q-dec") {
            if (owned && !st.starSpeedAll) st.starSpeedCount = std::max(st.starSpeedCount - 1, 0);
            starSpeedRender();
        } else if (act == "all") {
            if (owned) st.starSpeedAll = !st.starSpeedAll;
            starSpeedRender();
        } else if (act == "use") {
            if (!owned) {
                showToast("Coloque a estrela da estrela correspondente ...");
            } else if (st.starSpeedAll || st.starSpeedCount > 0) {
                // The pairs of a name and a value make nlohmann build an object here, placed after
                // the leading null. In use-all mode count still carries the stepper's number,
                // which may be 0.
                sendRpc("speedUpStarLvUp", json::array({nullptr,
                                                        {{"starType", i},
                                                         {"useAll", st.starSpeedAll},
                                                         {"count", st.starSpeedCount},
                                                         {"instanceId", starItemInstance(owned)}}}));
            } else {
                showToast("Selecione o número de estrelas quebradas");
            }
        }
    };
    modalShow("Absorção acelerada", "", body, footer, handler, 220.0f, 11.0f, true, "close");
}

}  // namespace qz
