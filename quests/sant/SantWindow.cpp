// The Santidade window's contents, rebuilt from the popup on screen, and the
// animated toast of a Santidade gain.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "quests/QuestsState.h"
#include "quests/sant/SantGear.h"
#include "quests/sant/SantText.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// A series never has more rings than this; a larger count from the server
// would only build an unreadable track.
constexpr int kSantMostRings = 50;
// Picture of every kind that does not choose another, and of a toast whose gain names no icon.
constexpr const char* kSantGearImage = "img/sant-gear.png";
// Measured on the gameTime clock, like the toast's age; the last 0.6 of it is the fade-out.
constexpr double kSantToastLength = 3.2;

std::string santRingKicker(int ring, int rings) {
    return "MINERADOR DIVINO  ·  ANEL " + std::to_string(ring) + " DE " + std::to_string(rings);
}

}  // namespace

// Rewrites every element on each call, so nothing of an earlier kind stays behind. A kind that no
// branch knows still gives a usable window: the default kicker and gear picture, an empty title
// and message, and the single close button.
void Game::santRender() {
    SantState& s = *questsState;
    const json& p = s.santPopup;
    if (!s.santDoc || !p.is_object()) return;
    const double now = gameTime;

    // 1. Common values.
    const std::string kind = jsonString(p, "kind");
    // Truncated first, then held to the range: a count of 0 becomes 1 and a count of 80 becomes
    // 50, so the track has at least one ring.
    const int rings = std::clamp(santTruncInt(santNumber(p, "rings", 10)), 1, kSantMostRings);
    const int ring = santTruncInt(santNumber(p, "ring", 0));
    const std::string crystalCode = jsonString(p, "crystalIcon");
    // An empty code stays empty all the way: the chips then show their words without a picture,
    // and the large image keeps the gear.
    const std::string crystal = crystalCode.empty() ? std::string() : iconPath(crystalCode);
    const std::string crystalImg = crystal.empty() ? std::string() : "<img src=\"" + escapeRml(crystal) + "\"/>";

    // 2. Defaults.
    std::string kicker = "MINERADOR DIVINO  ·  SANTIDADE";
    std::string title, message, buttons;
    std::vector<std::string> chips;
    std::string image = kSantGearImage;
    // Negative values mean that the kind set no ring progress and no countdown. Zero could not
    // serve, since a first ring has done = 0 and a finished repair has countdown = 0.
    int done = -1, current = -1;
    double countdown = -1, span = 1;
    bool useCrystal = false;

    // 3. By kind.
    if (kind == "ring") {
        kicker = santRingKicker(ring, rings);
        title = jsonBool(p, "again") ? "O Guardião ainda espera"
                                     : "Anel " + std::to_string(ring) + " de " + std::to_string(rings);
        // The message is set as markup, so the map name is escaped before it is wrapped in the
        // coloured span.
        const std::string place = "<span style=\"color:#9fe6ff;\">" + escapeRml(jsonString(p, "mapName")) +
                                  "</span>, coordenadas (" + formatGrouped(santNumber(p, "x", 0)) + ", " +
                                  formatGrouped(santNumber(p, "y", 0)) + ")";
        const bool teleported = jsonBool(p, "teleported");
        message = teleported ? "Você foi levado ao mapa da caça. O Guardião Divino está em " + place + "."
                             : "O Guardião Divino surgiu em " + place + ". Vá até lá e derrote-o!";
        const double delivered = santNumber(p, "deliveredReward", 0);
        if (delivered > 0) addChip(chips, "+" + formatGrouped(delivered) + " de Santidade", "");
        // The ring being hunted is not done yet: ring 3 gives done = 2 and current = 3. Once its
        // guardian falls, the next branch gives done = 3 and leaves current at -1.
        done = ring - 1;
        current = ring;
        // Buttons are written as action|label pairs. Travel is offered only when the popup allows
        // it and the player has not been taken there already.
        if (jsonBool(p, "canGo") && !teleported) buttons = "go|IR ATÉ LÁ|close|ENTENDI";
        useCrystal = true;
    } else if (kind == "killed") {
        kicker = santRingKicker(ring, rings);
        title = "Guardião derrotado!";
        message = "Volte ao Minerador Divino para entregar o anel e receber a sua Santidade.";
        done = ring;
        useCrystal = true;
    } else if (kind == "delivered") {
        kicker = santRingKicker(ring, rings);
        title = "Anel " + std::to_string(ring) + " entregue!";
        message = "A sua Santidade aumentou. Continue para o próximo anel.";
        addChip(chips, "+" + formatGrouped(santNumber(p, "reward", 0)) + " de Santidade", "");
        addChip(chips, "Total: " + formatGrouped(santNumber(p, "total", 0)), "blue");
        done = ring;
        useCrystal = true;
    } else if (kind == "complete") {
        kicker = "MINERADOR DIVINO  ·  SÉRIE COMPLETA";
        title = std::to_string(rings) + " de " + std::to_string(rings) + " anéis!";
        message = "Você completou a Missão de Santidade e recebeu 1 Cristal Divino na bolsa. Nova série em " +
                  formatGrouped(santNumber(p, "cooldownMin", 10)) + " minutos.";
        addChip(chips, "+" + formatGrouped(santNumber(p, "reward", 0)) + " de Santidade", "");
        addChip(chips, crystalImg + "1 Cristal Divino", "");
        done = rings;
        useCrystal = true;
    } else if (kind == "cooldown") {
        title = "Descanse um pouco";
        // The remaining time comes from the stored end on the game clock, so a later render shows
        // less of it; past the end it stays at 0. With an end of 1000 and a clock of 940, 60
        // remain.
        countdown = std::max(s.santCooldownEnd - now, 0.0);
        message = "A próxima série da Missão de Santidade abre em " + formatMinSec(countdown) + ".";
        // At least 1, so the countdown is never set against a zero or negative span.
        span = std::max(santNumber(p, "cooldownTotal", 600), 1.0);
    } else if (kind == "error") {
        const bool vip = jsonBool(p, "vip");
        // The VIP case wins over the full bag when both flags are set, and it also decides the
        // kicker and the picture.
        title = vip ? "Exclusivo VIP" : jsonBool(p, "full") ? "Bolsa cheia" : "Atenção";
        if (vip) kicker = "REPARAÇÃO AUTOMÁTICA";
        message = escapeRml(jsonString(p, "text"));
        image = vip ? kSantGearImage : "img/sant-ring-off.png";
    } else if (kind == "auto_confirm") {
        kicker = "REPARAÇÃO AUTOMÁTICA  ·  VIP";
        title = "A engrenagem trabalha por você";
        message = "Por 15 minutos uma engrenagem fica sobre a sua cabeça. Ande, cace e faça o que quiser: no fim a "
                  "recompensa vai para a bolsa.";
        addChip(chips, crystalImg + "1 Cristal Divino", "");
        addChip(chips, formatGrouped(santNumber(p, "amount", 400000)) + " de Santidade", "blue");
        // Nothing has run yet, so the countdown equals its whole span, 900 of 900 by default.
        countdown = span = santNumber(p, "total", 900);
        buttons = "accept|ACEITAR|close|AGORA NÃO";
    } else if (kind.rfind("auto", 0) == 0) {
        // Takes the remaining kinds whose name begins with "auto". The exact match on auto_confirm
        // must stay ahead of this prefix test, or its accept button would be lost.
        kicker = "REPARAÇÃO AUTOMÁTICA";
        if (kind == "auto_done") {
            title = "Reparação concluída!";
            message = "1 Cristal Divino foi para a sua bolsa. Use-o para receber " +
                      formatGrouped(santNumber(p, "amount", 400000)) + " de Santidade.";
            addChip(chips, crystalImg + "1 Cristal Divino", "");
            countdown = 0;
            span = 1;
            useCrystal = true;
        } else {
            title = kind == "auto_start" ? "A engrenagem começou!" : "Engrenagem trabalhando";
            message = "Pode andar livremente. Quando o tempo acabar, o Cristal Divino chega na sua bolsa.";
            // While the repair runs, the time left follows the game clock from the stored end;
            // otherwise the number sent with the popup is used.
            countdown = s.santAuto ? std::max(s.santAutoEnd - now, 0.0) : santNumber(p, "left", 0);
            span = std::max(s.santAutoTotal, 1.0);
        }
    }

    // 4. What the kind left open.
    if (buttons.empty()) buttons = "close|ENTENDI";
    // Runs after the branches, so one flag is enough for them; without a crystal icon the picture
    // already chosen stays.
    if (useCrystal && !crystal.empty()) image = crystal;

    // 5-8. The elements.
    setTextById(s.santDoc, "kick", kicker);
    setTextById(s.santDoc, "title", title);
    setRmlById(s.santDoc, "msg", message);
    setRmlById(s.santDoc, "ico", "<img src=\"" + escapeRml(image) + "\"/>");
    setRmlById(s.santDoc, "chips", santChipRowRml(chips));
    setRmlById(s.santDoc, "track", santTrackRml(rings, done, current, countdown, span));
    setRmlById(s.santDoc, "btns", santButtonsRml(buttons));

    // 9. The title's colour and size.
    setPropertyById(s.santDoc, "title", "color", kind == "error" ? "#ffb8a0" : "#ffe08a");
    const int length = santUtf8Length(title);
    // Longer titles get smaller type: "Guardião derrotado!" keeps 19dp, "O Guardião ainda espera"
    // with 23 characters gets 17dp, and "A engrenagem trabalha por você" with 30 gets 15dp.
    setPropertyById(s.santDoc, "title", "font-size", length > 26 ? "15dp" : length > 22 ? "17dp" : "19dp");
}

// Draws the toast for its present age, worked out anew from santGainStart on each call, so uneven
// frames do not change its speed. A negative start means that no toast is running.
void santGainToastStep(Game& game) {
    SantState& s = *game.questsState;
    if (s.santGainStart < 0) {
        s.santGainShown = false;
        return;
    }
    const double t = game.gameTime - s.santGainStart;
    if (t > kSantToastLength) {
        if (s.santFakeKind == "gain") {
            s.santGainStart = game.gameTime;  // the sample repeats
        } else {
            s.santGainStart = -1;
            setPropertyById(s.santDoc, "gain", "display", "none");
        }
        return;
    }
    // The texts are written while the toast is young or has not been filled yet. The age test
    // refills it when a new gain restarts a toast still on screen; the flag covers a first step
    // that comes later than 0.05.
    if (t < 0.05 || !s.santGainShown) {
        s.santGainShown = true;
        const std::string code = jsonString(s.santGain, "iconCode");
        const std::string icon = code.empty() ? std::string(kSantGearImage) : iconPath(code);
        setRmlById(s.santDoc, "gico", "<img src=\"" + escapeRml(icon) + "\"/>");
        setTextById(s.santDoc, "gamt", "+" + formatGrouped(santNumber(s.santGain, "amount", 0)));
        setTextById(s.santDoc, "gsub", "de Santidade  ·  Total " + formatGrouped(santNumber(s.santGain, "total", 0)));
        setPropertyById(s.santDoc, "gain", "display", "block");
    }
    // Rises from 0 to 1 over the first 0.25 and drives both the fade-in and the growth.
    const double a = std::min(4.0 * t, 1.0);
    // Stays at 1 until 2.6, then falls to 0 at 3.2; at 2.9 it is 0.5. The smaller of the two fades
    // becomes the opacity.
    const double fadeOut = std::clamp((kSantToastLength - t) / 0.6, 0.0, 1.0);
    setPropertyById(s.santDoc, "gain", "opacity", formatFixed1(std::min(fadeOut, a)));
    // Half a sine wave that peaks at 0.06 when t is 0.2 and is back near 0 at 0.4, so the scale
    // does not jump when the bump ends.
    const double bump = t < 0.4 ? 0.06 * std::sin(3.14159 * t / 0.4) : 0.0;
    // Eases out from 0.85 to 1. At t = 0.2, a is 0.8 and the sum is 0.85 + 0.144 + 0.06 = 1.054, a
    // slight overshoot before it settles at 1.
    const double scale = 0.85 + 0.15 * (1.0 - (1.0 - a) * (1.0 - a)) + bump;
    // Drifts up evenly by 14dp over the toast's life, 7dp at half time.
    const double rise = -14.0 * std::min(t / kSantToastLength, 1.0);
    setPropertyById(s.santDoc, "gain", "transform",
                    "translateY(" + formatFixed1(rise) + "dp) scale(" + formatFixed1(scale) + ")");
    setPropertyById(s.santDoc, "gglow", "transform", "rotate(" + formatFixed1(40.0 * t) + "deg)");
}

}  // namespace qz
