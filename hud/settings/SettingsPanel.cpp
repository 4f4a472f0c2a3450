// The settings window "config.rml": six tabs of controls built from the
// current settings, four value sliders and the battle-zoom slider, its
// buttons, and the view of the HUD layout editor that the same document
// hosts. Every change is saved at once.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/HudGeometry.h"
#include "hud/HudLayout.h"
#include "hud/HudState.h"
#include "hud/Hud.h"
#include "hud/HudLayout.h"
#include "hud/settings/Settings.h"
#include "net/NetThread.h"
#include "util/Escape.h"
#include "world/World.h"
#include "world/WorldState.h"

namespace qz {

namespace {

// Sizes kTabs and bounds each clamp of the current tab. buildConfigPage also counts up to it over
// the elements "ct0" to "ct5" and "pg0" to "pg5", so a new tab needs those elements in the
// document and a case in tabControls as well.
constexpr int kTabCount = 6;

struct TabText {
    const char* title;
    const char* description;
};

// The position is the tab number: entry 3 heads the page that case 3 of tabControls fills, so the
// two must be reordered together.
constexpr TabText kTabs[kTabCount] = {
    {"Gráfico", "Qualidade das artes, limite de FPS e zoom da batalha."},
    {"Efeitos visuais", "Deixe o jogo mais leve sem perder o visual."},
    {"Exibição", "O que aparece nos personagens do mapa."},
    {"Som", "Música e efeitos sonoros."},
    {"Jogabilidade", "Velocidade da luta, controles e social."},
    {"Interface", "Indicadores na tela e layout do HUD."},
};

// Exact match only. Any other word, the empty one included, gets the controls of a desktop.
bool mobileWord(const std::string& platform) { return platform == "ios" || platform == "android"; }

// The leading decimal integer of an id ("12x" -> 12); anything else 0. The
// value saturates, so a long run of digits cannot overflow.
int idNumber(const std::string& id) {
    // An id without leading digits gives 0, and the callers clamp again to their own range: "abc"
    // as a frame-rate preset becomes 0 here and then 20 in configAction.
    const long long v = std::strtoll(id.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, -1000000, 1000000));
}

// Whether a toggle's setting is on: the two HUD indicators, else the
// preference flag of that name.
bool settingOn(const Game& game, const std::string& name) {
    // These two live in the world's layout state and not among the preferences. The "opt" branch
    // of configAction makes the same split, so a flag that moves must move in both places.
    if (name == "showPing") return game.world->layout.showPing;
    if (name == "showFps") return game.world->layout.showFps;
    return game.prefEnabled(name);
}

// Three buttons "Baixo", "Médio", "Alto" for the values 0..2.
std::string segmented(const char* act, int top, int current) {
    static constexpr int kLeft[3] = {400, 458, 516};
    static constexpr const char* kLabel[3] = {"Baixo", "Médio", "Alto"};
    std::string out;
    char buf[320];
    for (int i = 0; i < 3; ++i) {
        // The index travels in data-id and comes back to configAction as the new value. The
        // strings go in unescaped and snprintf cuts at the buffer's size, so this suits only short
        // literals. A current value outside 0..2 lights no button.
        std::snprintf(buf, sizeof buf, "<button class=\"seg hit%s\" data-act=\"%s\" data-id=\"%d\" style=\"left:%ddp; top:%ddp;\">%s</button>",
                      i == current ? " on" : "", act, i, kLeft[i], top, kLabel[i]);
        out += buf;
    }
    return out;
}

// A half-width switch, in the left column for 0 and in the right one for any other number. With
// inverted set, the label says the opposite of the flag: "Desativar moda" is drawn on while
// showFashion is false. A click still just flips the flag.
std::string toggle(const Game& game, const char* flag, int column, int top, const char* label, bool inverted = false) {
    const bool on = settingOn(game, flag) != inverted;
    char buf[480];
    std::snprintf(buf, sizeof buf,
                  "<button class=\"tg hit%s\" data-act=\"opt\" data-id=\"%s\" style=\"left:%ddp; top:%ddp;\"><div "
                  "class=\"tl\">%s</div><div class=\"sw\" style=\"left:174dp; top:5dp;\"><div class=\"kn\"/></div></button>",
                  on ? " on" : "", flag, column == 0 ? 148 : 370, top, label);
    return buf;
}

// The full-width form with a line of description. It has no inverted form, so the label must say
// what the flag means when true.
std::string toggleRow(const Game& game, const char* flag, int top, const char* label, const char* description) {
    char buf[640];
    std::snprintf(buf, sizeof buf,
                  "<button class=\"rw hit%s\" data-act=\"opt\" data-id=\"%s\" style=\"top:%ddp;\"><div "
                  "class=\"rl\">%s</div><div class=\"rd\">%s</div><div class=\"sw\" style=\"left:394dp; top:9dp;\"><div "
                  "class=\"kn\"/></div></button>",
                  settingOn(game, flag) ? " on" : "", flag, top, label, description);
    return buf;
}

// The state is passed in because the two switches are stored apart: music is a preference flipped
// through "opt", while the effects have a field of their own and the action "sfx", which needs no
// id.
std::string soundSwitch(const char* act, const char* id, int top, bool on) {
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "<button class=\"swb hit%s\" data-act=\"%s\" data-id=\"%s\" style=\"left:%ddp; top:%ddp;\"><div "
                  "class=\"sw\"><div class=\"kn\"/></div></button>",
                  on ? " on" : "", act, id, 330, top);
    return buf;
}

// Returns the markup of one tab with each state written into the classes. Nothing in it updates
// itself, so a changed setting shows only after buildConfigPage has run again.
std::string tabControls(const Game& game, int tab) {
    std::string out;
    switch (tab) {
        case 0: {
            out += segmented("quality", 83, game.quality);
            static constexpr int kPresets[4] = {24, 30, 45, 60};
            static constexpr int kLeft[4] = {342, 400, 458, 516};
            char buf[320];
            for (int i = 0; i < 4; ++i) {
                // Here data-id holds the rate itself, not an index. A cap chosen with the slider
                // that is no preset, such as 50, leaves all four buttons unlit.
                std::snprintf(buf, sizeof buf,
                              "<button class=\"seg hit%s\" data-act=\"fps-preset\" data-id=\"%d\" style=\"left:%ddp; top:%ddp;\">%d</button>",
                              kPresets[i] == game.fpsCap ? " on" : "", kPresets[i], kLeft[i], 163, kPresets[i]);
                out += buf;
            }
            break;
        }
        case 1:
            out += segmented("fxlevel", 83, game.fxLevel);
            out += toggleRow(game, "noSkillFx", 116, "Desativar efeitos de magia",
                             "Na batalha: sem animação de magia e o dano sai mais rápido.");
            out += toggle(game, "ambientFx", 0, 162, "Efeitos de ambiente");
            out += toggle(game, "disableEffects", 1, 162, "Desligar efeitos especiais");
            break;
        case 2:
            out += toggle(game, "showFashion", 0, 76, "Desativar moda", true);
            out += toggle(game, "showTitleImg", 1, 76, "Desativar imagem de título", true);
            out += toggle(game, "showWings", 0, 108, "Ver asas");
            out += toggle(game, "showNucleus", 1, 108, "Ver núcleos");
            out += toggle(game, "showElf", 0, 140, "Ver elfos");
            out += toggle(game, "showFc", 1, 140, "Mostrar FC");
            out += toggle(game, "hideOtherPlayers", 0, 172, "Ocultar outros jogadores");
            out += toggle(game, "hideNames", 1, 172, "Ocultar nomes e títulos");
            break;
        case 3:
            out += soundSwitch("opt", "music", 85, game.prefEnabled("music"));
            out += soundSwitch("sfx", "", 125, game.sfxOn);
            break;
        case 4:
            // The joystick takes the first slot on mobile and pushes the other three along by one.
            // Elsewhere they move up so that no gap is left.
            if (mobileWord(game.platform)) {
                out += toggle(game, "mobileJoystick", 0, 120, "Joystick para andar");
                out += toggle(game, "allowPrivateMessages", 1, 120, "Permitir mensagem privada");
                out += toggle(game, "allowTrade", 0, 152, "Permitir troca");
                out += toggle(game, "allowGroupJoin", 1, 152, "Permitir entrar em grupo");
            } else {
                out += toggle(game, "allowPrivateMessages", 0, 120, "Permitir mensagem privada");
                out += toggle(game, "allowTrade", 1, 120, "Permitir troca");
                out += toggle(game, "allowGroupJoin", 0, 152, "Permitir entrar em grupo");
            }
            break;
        // Tab 5 lands here. buildConfigPage clamps the tab before the call, so no other number
        // arrives from there.
        default:
            out += toggle(game, "showFps", 0, 76, "Mostrar FPS");
            out += toggle(game, "showPing", 1, 76, "Mostrar ping");
            if (!mobileWord(game.platform)) out += toggle(game, "customCursor", 0, 108, "Mouse personalizado");
            out += "<button class=\"pbtn hit\" data-act=\"edit\" style=\"left:476dp; top:154dp;\">Alterar HUD</button>";
            break;
    }
    return out;
}

// Window height in dp less the bottom safe-area inset.
float usableHeightDp(const Game& game) {
    // The floor of 0.5 keeps a zero or tiny ratio from blowing up the division. For example, 1080
    // pixels at ratio 2 are 540 dp, and an inset of 20 leaves 520. Without a renderer the result
    // is zero or below.
    const float ratio = std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f);
    const float height = game.renderer ? static_cast<float>(game.renderer->pixelHeight()) / ratio : 0.0f;
    const float inset = game.ui ? game.ui->safeAreaInsets().bottom : 0.0f;
    return height - std::max(inset, 0.0f);
}

// One name tag per editable block over the HUD; rewritten only on change.
void syncBlockTags(Game& game) {
    HudState& h = *game.hud;
    const int tab = h.hudEditBattleSet ? 1 : 0;
    const float usable = usableHeightDp(game);
    std::string markup;
    char buf[400];
    for (int id : hudBlockIds(tab)) {
        if (id == 8 && h.chat.chatOpen) continue;  // the chat icon hides behind the open chat
        const HudBox box = hudSlotRect(game, id, true);
        // A tag normally sits 20 dp above its block. Near the top edge it would leave the screen,
        // so it moves inside: a block at 10 gets its tag at 12, one at 100 gets it at 80. Blocks
        // that start at the very bottom or below it are treated the same way.
        const bool inside = box.y < 22.0f || box.y > usable - 10.0f;
        const float left = inside ? box.x + 2.0f : box.x;
        const float top = inside ? box.y + 2.0f : box.y - 20.0f;
        // A stored hidden flag counts only for a block that may be hidden; the dock below applies
        // the same rule.
        const bool hidden = hudLayoutItem(game, id).hidden && hudBlockHideable(id);
        std::snprintf(buf, sizeof buf, "<div class=\"tag%s\" style=\"left:%.0fdp; top:%.0fdp;\">%s%s</div>",
                      id == h.hudEditSelected ? " sel" : "", static_cast<double>(left), static_cast<double>(top),
                      escapeRml(hudBlockLabel(id)).c_str(), hidden ? " (oculto)" : "");
        markup += buf;
    }
    if (markup != h.settings.framesMarkup) {
        h.settings.framesMarkup = markup;
        setRmlById(game.configDoc, "frames", markup);
    }
}

// The layout editor's dock: picker, name field, tabs and the selected block's controls.
void syncEditorDock(Game& game) {
    Rml::ElementDocument* doc = game.configDoc;
    HudState& h = *game.hud;
    HudLayoutState& l = game.world->layout;
    const int count = static_cast<int>(h.hudEditLayouts.size());
    // The built-in layout has no entry in hudEditLayouts; any index outside the list stands for
    // it. The same test guards the indexing in the next statement.
    const bool builtIn = h.hudEditIndex < 0 || h.hudEditIndex >= count;
    const std::string name = builtIn ? std::string("Clássico") : h.hudEditLayouts[static_cast<std::size_t>(h.hudEditIndex)].name;
    setTextById(doc, "lsel-t", name);
    setClassById(doc, "tab-w", "on", !h.hudEditBattleSet);
    setClassById(doc, "tab-b", "on", h.hudEditBattleSet);
    const bool selected = h.hudEditSelected >= 0;
    float top = 6.0f;
    // Dock position 1 stays at the top, 2 sits 6 dp above the bottom and any other value is
    // centred. The dock counts as 258 dp high with a block selected, else 181. With 540 usable dp
    // and a selection, 540 - 258 = 282 gives 276 at the bottom or 141 in the middle.
    if (l.hudEditorDock != 1) {
        top = usableHeightDp(game) - (selected ? 258.0f : 181.0f);
        top = l.hudEditorDock == 2 ? top - 6.0f : top / 2.0f;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1fdp", static_cast<double>(top));
    setPropertyById(doc, "dock", "top", buf);

    // Only the index part of the key is compared, so the field is refilled when another layout is
    // edited and not when the name changes, which would overwrite text being typed. The "#" ends
    // the number, so "1#" does not match a key that starts with "11#".
    const std::string key = std::to_string(h.hudEditIndex) + "#";
    if (h.settings.nameFieldKey.rfind(key, 0) != 0) {
        h.settings.nameFieldKey = key + name;
        setValueById(doc, "lname", name);
    }
    if (Rml::Element* field = doc->GetElementById("lname")) {
        field->SetClass("off", builtIn);
        // The mere presence of the attribute disables the field, so it has to be removed rather
        // than given a false value.
        if (builtIn) field->SetAttribute("disabled", "");
        else field->RemoveAttribute("disabled");
    }
    setClassById(doc, "b-del", "off", builtIn);
    setClassById(doc, "b-new", "off", count >= kMaxHudLayouts);

    std::string list;
    if (l.layoutListOpen) {
        // Starts at -1 so that the built-in layout is the first row; picking it sends -1 as the
        // id.
        for (int index = -1; index < count; ++index) {
            const std::string entry = index < 0 ? std::string("Clássico") : h.hudEditLayouts[static_cast<std::size_t>(index)].name;
            char row[200];
            // Seven rows to a column, counted from the built-in entry: index 5 is the last row of
            // the first column (left 0, top 156), index 6 starts the second (left 142, top 0).
            std::snprintf(row, sizeof row, "<button class=\"opt hit%s\" data-act=\"pick\" data-id=\"%d\" style=\"left:%ddp; top:%ddp;\">",
                          index == h.hudEditIndex ? " on" : "", index, (index + 1) / 7 * 142, (index + 1) % 7 * 26);
            // The name is appended outside the fixed buffer, so a long one is not cut, and it is
            // escaped because it becomes markup.
            list += row + escapeRml(entry) + "</button>";
        }
    }
    setRmlById(doc, "llist", list);
    setPropertyById(doc, "llist", "display", l.layoutListOpen ? "block" : "none");
    setPropertyById(doc, "item", "display", selected ? "block" : "none");
    setPropertyById(doc, "hint", "display", selected ? "none" : "block");
    // The controls below keep their old contents, which does not show because "item" has just been
    // hidden.
    if (!selected) return;

    const int id = h.hudEditSelected;
    const HudLayoutItem& item = hudLayoutItem(game, id);
    const int percent = static_cast<int>(std::lround(std::clamp(item.scale, 0.0f, 10.0f) * 100.0f));
    setTextById(doc, "it-name", hudBlockLabel(id));
    setTextById(doc, "it-size", std::to_string(percent) + "%");
    // While hudDragging is set the slider is left alone; the percentage text still follows the
    // scale.
    if (!l.hudDragging) setValueById(doc, "r-size", std::to_string(percent));
    setClassById(doc, "t-mirror", "on", item.mirror && id <= 11);
    setClassById(doc, "t-mirror", "off", id > 11);
    const bool hideable = hudBlockHideable(id);
    setClassById(doc, "t-hide", "on", item.hidden && hideable);
    setClassById(doc, "t-hide", "off", !hideable);
    setTextById(doc, "t-hide", item.hidden && hideable ? "Mostrar" : "Ocultar");
    setPropertyById(doc, "t-rot", "display", id == 5 ? "block" : "none");
    setClassById(doc, "t-rot", "on", item.horiz);
    setTextById(doc, "t-rot", item.horiz ? "Em pé" : "Deitar");
    // The margins of 0.001 let a scale that float rounding left just off 0.5 or 1.6 still count as
    // the limit.
    setClassById(doc, "t-smaller", "off", item.scale <= 0.501f);
    setClassById(doc, "t-bigger", "off", item.scale >= 1.599f);
}

// Only clears the flag. The document disappears when syncConfig next runs, and stays if the layout
// editor needs it.
void closeSettings(Game& game) { game.hud->settings.open = false; }

}  // namespace

float animSpeedFactor(const Game& game) {
    // Speed 4 gives 3 / 9 * 0.5 + 1, about 1.17, and about 1.75 during a battle. The clamp keeps
    // an out-of-range speed within 1 to 1.5.
    const float base = static_cast<float>(std::clamp(game.speed, 1, 10) - 1) / 9.0f * 0.5f + 1.0f;
    return base * battleSpeedFactor(game);
}

float battleSpeedFactor(const Game& game) { return game.battle->battleOpen ? 1.5f : 1.0f; }

// Must run after configDoc is set, since without a document it binds nothing. The callbacks keep
// this Game and pointers to its fields, so it has to outlive them.
void Game::bindConfigDocument() {
    Rml::ElementDocument* doc = configDoc;
    if (!doc) return;
    bindChange(doc, "lname", [this](const std::string& text) { renameEditedLayout(*this, text); });
    bindChange(doc, "r-size", [this](const std::string& text) { hudSizeSliderChanged(*this, text); });
    // A value slider: the text rounded and kept in range; a change shows the
    // number with its suffix and is saved (the frame-rate presets follow the cap).
    const auto slider = [this, doc](const char* id, const char* label, int* setting, int min, int max, const char* suffix) {
        bindChange(doc, id, [this, label, setting, min, max, suffix](const std::string& text) {
            // Text that is no number reads as 0 and ends at the minimum, 20 for the frame rate.
            // NaN must be replaced because clamp would let it through to the integer cast;
            // infinities can stay, as clamp takes them to a bound.
            double raw = std::atof(text.c_str());
            if (!std::isfinite(raw)) raw = std::isnan(raw) ? 0.0 : raw;
            const int value = static_cast<int>(std::round(std::clamp(raw, static_cast<double>(min), static_cast<double>(max))));
            // An event carrying the value already stored ends here, with no save and no rebuild.
            if (value == *setting) return;
            *setting = value;
            setTextById(configDoc, label, std::to_string(value) + suffix);
            if (setting == &fpsCap) buildConfigPage(*this);
            saveSettings();
        });
    };
    slider("r-fps", "v-fps", &fpsCap, 20, 120, "");
    slider("r-speed", "v-speed", &speed, 1, 10, "");
    slider("r-music", "v-music", &musicVolume, 0, 100, "%");
    slider("r-sfx", "v-sfx", &sfxVolume, 0, 100, "%");
    // Kept apart from the other sliders because setBattleScale settles the zoom: the label is read
    // back from battleZoom, not from the text. The wide clamp only keeps the integer cast in
    // range.
    bindChange(doc, "r-bzoom", [this](const std::string& text) {
        double raw = std::atof(text.c_str());
        if (!std::isfinite(raw)) raw = 0.0;
        setBattleScale(static_cast<int>(std::round(std::clamp(raw, -1e6, 1e6))));
        setTextById(configDoc, "v-bzoom", std::to_string(battleZoom) + "%");
    });
    bindActions(doc, "", [this](const std::string& act, const std::string& id) { configAction(*this, act, id); });
}

void buildConfigPage(Game& game) {
    Rml::ElementDocument* doc = game.configDoc;
    if (!doc) return;
    SettingsState& s = game.hud->settings;
    // The clamped tab is written back before it indexes kTabs below.
    s.tab = std::clamp(s.tab, 0, kTabCount - 1);
    for (int i = 0; i < kTabCount; ++i) {
        const std::string digit = std::to_string(i);
        setClassById(doc, "ct" + digit, "on", i == s.tab);
        setPropertyById(doc, "pg" + digit, "display", i == s.tab ? "block" : "none");
    }
    setTextById(doc, "pg-title", kTabs[s.tab].title);
    setTextById(doc, "pg-desc", kTabs[s.tab].description);
    setRmlById(doc, "opts", tabControls(game, s.tab));
}

// Three stages: visibility, then the block tags on every call while the editor is open, then the
// costlier refill only when editorViewDirty is set. Code that changes a displayed setting must set
// that flag or the window keeps the old view.
void syncConfig(Game& game) {
    Rml::ElementDocument* doc = game.configDoc;
    if (!doc || !game.ui) return;
    SettingsState& s = game.hud->settings;
    const bool editor = game.hud->hudEditorOpen;
    // Leaving the map screen hides the document without clearing the open flags, so it comes back
    // if they are still set on return.
    const bool wanted = game.screenState == kScreenMap && (s.open || editor);
    if (wanted != game.ui->isDocumentVisible(doc)) {
        if (wanted) game.ui->showWindow(doc);
        else game.ui->hideDocument(doc);
        s.editorViewDirty = true;
    }
    if (!wanted) return;
    if (editor) syncBlockTags(game);
    if (!s.editorViewDirty) return;
    // Cleared before the refill, so a request made while it runs is kept for the next call.
    s.editorViewDirty = false;
    setPropertyById(doc, "cfg", "display", s.open ? "block" : "none");
    setPropertyById(doc, "dock", "display", editor ? "block" : "none");
    setPropertyById(doc, "frames", "display", editor ? "block" : "none");
    if (s.open) {
        buildConfigPage(game);
        // The sliders are filled here and not in buildConfigPage, which therefore can run in the
        // middle of a frame-rate drag without writing to the slider being moved.
        setValueById(doc, "r-fps", std::to_string(game.fpsCap));
        setValueById(doc, "r-speed", std::to_string(game.speed));
        setValueById(doc, "r-bzoom", std::to_string(game.battleZoom));
        setValueById(doc, "r-music", std::to_string(game.musicVolume));
        setValueById(doc, "r-sfx", std::to_string(game.sfxVolume));
        setTextById(doc, "v-fps", std::to_string(game.fpsCap));
        setTextById(doc, "v-speed", std::to_string(game.speed));
        setTextById(doc, "v-bzoom", std::to_string(game.battleZoom) + "%");
        setTextById(doc, "v-music", std::to_string(game.musicVolume) + "%");
        setTextById(doc, "v-sfx", std::to_string(game.sfxVolume) + "%");
    }
    if (editor) syncEditorDock(game);
}

void configAction(Game& game, const std::string& act, const std::string& id) {
    // The layout editor owns the document while it is open.
    if (game.hud->hudEditorOpen) {
        // Returns before the common tail, so editor actions neither mark the views nor save from
        // here.
        game.editorAction(act, id);
        return;
    }
    SettingsState& s = game.hud->settings;
    if (act == "opt") {
        // The last branch flips what prefEnabled reports. The right side of the assignment is
        // evaluated first since C++17, so the old state is read before prefs[id] can add an entry.
        if (id == "showPing") game.world->layout.showPing = !game.world->layout.showPing;
        else if (id == "showFps") game.world->layout.showFps = !game.world->layout.showFps;
        else game.prefs[id] = !game.prefEnabled(id);
    } else if (act == "cfgtab") {
        s.tab = std::clamp(idNumber(id), 0, kTabCount - 1);
    } else if (act == "quality") {
        game.quality = std::clamp(idNumber(id), 0, 2);
    } else if (act == "fxlevel") {
        const int level = std::clamp(idNumber(id), 0, 2);
        // Pressing the level that is already lit must not restart the particles.
        if (level != game.fxLevel) {
            game.fxLevel = level;
            // The particles are made again at the new level.
            game.world->env.ambientParticles.clear();
            game.world->env.weatherParticles.clear();
            game.world->env.ambientMapId = -1;
        }
    } else if (act == "sfx") {
        game.sfxOn = !game.sfxOn;
    } else if (act == "fps-preset") {
        game.fpsCap = std::clamp(idNumber(id), 20, 120);
    } else if (act == "worlds" || act == "chars") {
        closeSettings(game);
        game.statusText.clear();
        if (game.net) {
            if (act == "worlds") game.net->backToWorlds();
            else game.net->backToCharacters();
        }
    } else if (act == "auto-help") {
        game.showToast("Ajuda Auto: painel entra na fase de combate.");
    } else if (act == "save") {
        // Only the message is special; the saving is done by the tail below, as after the other
        // actions.
        game.showToast("Configurações salvas.");
    } else if (act == "close") {
        closeSettings(game);
    } else if (act == "edit") {
        // Both views share one document, so the settings flag is cleared first; otherwise
        // syncConfig would show the settings panel along with the dock.
        closeSettings(game);
        game.openHudEditor();
    } else if (act == "logout") {
        // The service is told first, then the local world, chat and movement are cleared, and the
        // login screen comes last. The settings themselves stay and are saved below.
        closeSettings(game);
        if (game.net) game.net->logout();
        game.statusText.clear();
        game.clearWorld();
        clearChatLog(game);
        resetMoveState(game);
        game.setScreenState(kScreenLogin);
    }
    // Reached after each action while the editor is closed, even an unknown one. Marking the view
    // dirty is what redraws the switches and sliders with their new state.
    s.editorViewDirty = true;
    game.hud->hudLayoutDirty = true;
    game.hud->hudDirty = true;
    game.saveSettings();
}

}  // namespace qz
