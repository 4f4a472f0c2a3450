// Read-only texts about the constellations: the wheel's tooltip with the
// next level's requirements, and the overview of every constellation's
// current bonus in the shared dialog.
#include "game/Game.h"
#include "character/CharacterState.h"
#include "character/StarModel.h"
#include "character/StarViews.h"

#include <cstdio>
#include <cstdlib>

#include "util/Escape.h"
#include "world/scene/SceneHelpers.h"

namespace qz {

namespace {

// Formats the constellation state as display text and sends no request. starTooltip looks up the
// current and the next level row and stacks coloured lines, marking the level and silver
// requirements by whether the character meets them. starEffectOpen walks constellations 1 to 12
// and puts the list in the shared dialog. Text is escaped where the markup is put together, so the
// helpers take it plain.
std::string starEffectSentence(int starType, const std::string& value) {
    return std::string("Efeito de adição de constelação: ") + kStarStatNames[static_cast<std::size_t>(starType)] +
           " aumentar " + value + starEffectUnit(starType);
}

}  // namespace

// The colour goes into the style unescaped, so it has to be a plain colour value.
std::string colorLine(const std::string& text, const char* colour, float marginTop) {
    char margin[352];
    std::snprintf(margin, sizeof margin, "%.1f", static_cast<double>(marginTop));
    return std::string("<div style=\"margin-top:") + margin + "dp; font-size:10dp; font-weight:bold; color:" + colour +
           ";\">" + escapeRml(text) + "</div>";
}

std::string requirementLine(const std::string& label, const std::string& value, bool met) {
    return colorLine(label + ": " + value, met ? "#e3f236" : "#f90303", 1.0f);
}

std::string Game::starTooltip(int i) {
    if (i < 1 || i > 12) return {};
    const CharacterState& cs = *characterState;
    const StarEntry e = starEntry(cs.starsData, i);
    const StarLevel* cur = starLevelRow(e.tid);
    const StarLevel* next = starLevelRow(nextStarTid(i, e.tid));
    // One row is enough: without cur the tooltip shows level 0 and a bonus of 0, without next it
    // shows "--" in place of the requirements.
    if (!cur && !next) return {};
    std::string out;
    out += colorLine(std::string((next ? next : cur)->name) + " Lv. " + std::to_string(cur ? cur->level : 0), "#fa5a05",
                     0.0f);
    // Leaves out the qualification, unlike starEffectOpen: with effect 50, multiplier 1 and
    // qualification 1.2 this shows 50 and the list there 60.
    out += colorLine(starEffectSentence(i, compactNumber(cur ? cur->effect * starMult(i) : 0.0)), "#00ff00", 6.0f);
    out += colorLine("próximo nível", "#e3f236", 8.0f);
    if (next) {
        const float silver = statByNames(*this, {"money"}, 0.0f);
        out += colorLine(starEffectSentence(i, compactNumber(next->effect * starMult(i))), "#e3f236", 4.0f);
        // Compared with the total star level, not with the level of constellation i.
        out += requirementLine("Nível do Palácio Estelar exigido", std::to_string(next->palaceLevel),
                               totalStarLevel(cs.starsData) >= next->palaceLevel);
        out += requirementLine("Nível do personagem exigido", std::to_string(next->playerLevel),
                               playerLevel >= next->playerLevel);
        out += requirementLine("Prata exigida", std::to_string(next->silverCost),
                               silver >= static_cast<float>(next->silverCost));
        // Passed as met because the duration is information, not a condition to fulfil.
        out += requirementLine("Tempo de absorção", durationText(next->durationSec), true);
    } else {
        out += colorLine("--", "#e3f236", 1.0f);
    }
    return out;
}

void Game::starEffectOpen() {
    CharacterState& cs = *characterState;
    std::string body = "<div style=\"font-size:11dp;\">";
    for (int i = 1; i <= 12; ++i) {
        const StarEntry e = starEntry(cs.starsData, i);
        double value = 0.0;
        // A constellation without a level keeps its row, with a bonus of 0.
        if (e.tid >= 1) {
            if (const StarLevel* R = starLevelRow(e.tid)) {
                // Rounded to two decimals as the bonus text shows it.
                value = std::strtod(compactNumber(starMult(R->starType) * R->effect * e.addition).c_str(), nullptr);
            }
        }
        const std::string bonus = " + " + compactNumber(value) + starEffectUnit(i);
        body += "<div style=\"margin:3dp 0; white-space:nowrap;\"><span style=\"display:inline-block; width:78dp;\">" +
                escapeRml(std::string(kStarNames[static_cast<std::size_t>(i)]) + ":") +
                "</span><span style=\"display:inline-block; width:90dp; color:#00ff00;\">" +
                escapeRml(kStarStatNames[static_cast<std::size_t>(i)]) + "</span><span>" + escapeRml(bonus) +
                "</span></div>";
    }
    body += "</div>";
    // Neither the qualification window nor the speed-up dialog counts as the open view from here
    // on.
    cs.starView = 0;
    // Any action closes it, as the dialog has nothing else to act on.
    modalShow("Visão geral do efeito", "", body, "", [this](const std::string&, const std::string&) { modalClose(); },
              230.0f, 11.0f, true, "close");
}

}  // namespace qz
