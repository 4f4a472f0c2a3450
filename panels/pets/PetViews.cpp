// The pet window's per-frame view: shown with the map, fitted to the screen,
// and its variable part (header, buttons, the paged pet list, the mode
// buttons) rebuilt as one markup whenever something marked it dirty.
#include "panels/pets/PetViews.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/pets/PetData.h"
#include "panels/pets/PetDetailViews.h"
#include "panels/pets/PetMarkup.h"
#include "panels/pets/PetsState.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Numeric.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Drives the pet window from syncPet, which settles visibility first, then scale, then a due list
// request and the helper steps, and rebuilds last. petRebuild repairs the selection and list page
// before anything is drawn, then lets the small helpers append their pieces to one string that
// replaces the content of the "dyn" element. PetsState carries everything between frames,
// including the scale and row skills that the pointer handler relies on. Hiding the window ends
// the frame's work early, so a pending rebuild waits until it is shown again.
constexpr double kPetDesignWidth = 526.0;
// petSkillDrag has half of this size written in as 263 and 205, so a change here must be made
// there as well.
constexpr double kPetDesignHeight = 410.0;
// The eighth row starts at 212.1 + 7 * 17.9 = 337.4 and ends at 354.6, just above the pager; more
// rows would run into it.
constexpr int kPetRowsPerPage = 8;
constexpr float kPetRowNameWidth = 48.0f;  // the ".rn" column of pet.rcss

// The pet limit when the service names none.
constexpr double kDefaultPetLimit = 14.0;

double petLevelOf(const json& pet) { return petValue(pet, {"level", "lev", "lv"}, 1.0); }

// A record without any of these keys reads as 0, resting. The result picks the captions of both
// battle buttons.
bool petInBattle(const json& pet) {
    return std::trunc(petValue(pet, {"state", "status", "follow", "showPet"}, 0.0)) >= 1.0;
}

// current / max(maximum, 1), held to 0..1; the maximum defaults to the
// current value, so a pet that names only its current points shows full.
double petBarRatio(const json& pet, std::initializer_list<std::string_view> now,
                   std::initializer_list<std::string_view> max) {
    const double current = petValue(pet, now, 0.0);
    const double top = petValue(pet, max, current);
    // The lower bound of 1 on the divisor avoids dividing by zero when both values are 0, which
    // gives an empty bar.
    return std::clamp(current / std::max(top, 1.0), 0.0, 1.0);
}

// "D" for a pet the service says is not bound, "F" otherwise: the first bind
// key the record holds decides.
const char* petBindBadge(const json& pet) {
    for (const char* key : {"binded", "bound", "bind", "bindState"}) {
        if (!pet.is_object() || !pet.contains(key)) continue;
        return petValue(pet, {key}, 1.0) == 0.0 ? "D" : "F";
    }
    return "F";
}

std::string petDecimal(std::int64_t value) { return std::to_string(value); }

void petHeader(std::string& out, const json& pet) {
    const double exp = petValue(pet, {"exp"}, 0.0);
    const double expNeeded = petValue(pet, {"nextExp", "expMax"}, 0.0);
    const double lonMax = petValue(pet, {"longevityMax", "maxLongevity"}, 10000.0);
    // Read after the maximum because it defaults to it: a pet that names no longevity shows as
    // full.
    const double lon = petValue(pet, {"longevity", "lon"}, lonMax);
    const double loyalty = petValue(pet, {"close", "loyalty"}, 0.0);
    petValDiv(out, 158, 36, 122, numText(exp, 0) + "/" + numText(expNeeded, 0));
    petValDiv(out, 318, 36, 84, numText(lon, 0) + "/" + numText(lonMax, 0));
    petValDiv(out, 458, 36, 47, numText(loyalty, 0));
    // The escapes are the two UTF-8 bytes of the accented i. The "v" that follows is no hex digit,
    // so the second escape ends where it should.
    out += "<div id=\"plv\">N\xC3\xADvel: " + numText(petLevelOf(pet), 0) + "</div>";
    char bars[320];
    const double hp = petBarRatio(pet, {"currentHp", "hpNow"}, {"finalHp", "maxHp", "HP", "hp"});
    const double mp = petBarRatio(pet, {"currentMp", "mpNow"}, {"finalMp", "maxMp", "MP", "mp"});
    // A full bar is 33 dp wide and widths are rounded to whole dp: a ratio of 0.25 gives 8.25,
    // written as 8.
    std::snprintf(bars, sizeof bars,
                  "<div class=\"pbar\" style=\"top:52dp;\"><div style=\"width:%.0fdp; background-color:#e0463c;\"></div></div>"
                  "<div class=\"pbar\" style=\"top:60dp;\"><div style=\"width:%.0fdp; background-color:#3c8fe0;\"></div></div>",
                  hp * 33.0, mp * 33.0);
    out += bars;
}

// The "follow" button's caption, drawn twice half a dp apart so that it
// reads bold on the button art.
void petFollowCaption(std::string& out, bool inBattle) {
    for (double left : {258.0, 258.5}) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "<div class=\"lbl\" style=\"left:%.1fdp; top:50.8dp; width:60.0dp; height:16.0dp; "
                      "line-height:16.0dp; font-size:10.0dp; color:#fbefbd;\">%s</div>",
                      left, inBattle ? "Descansar" : "Batalha");
        out += text;
    }
}

// Art, star and caption show the current state, while the button carries the selected pet's id, so
// `selected` must belong to `pet`.
void petFavouriteBlock(std::string& out, const json& pet, std::int64_t selected) {
    const bool fav = petValue(pet, {"favorite", "isFavorite"}, 0.0) > 0.0;
    char text[320];
    std::snprintf(text, sizeof text,
                  "<div class=\"piece\" style=\"left:12.0dp; top:146.0dp; width:74.0dp; height:20.0dp; "
                  "decorator:ninepatch(%s, %s);\"></div>",
                  fav ? "p-btn-on" : "p-btn", fav ? "p-btn-on-in" : "p-btn-in");
    out += text;
    std::snprintf(text, sizeof text,
                  "<img class=\"piece\" src=\"img/star.png\" style=\"left:16.0dp; top:149.0dp; width:14.0dp; "
                  "height:14.0dp; image-color:%s;\"/>",
                  fav ? "#ffd24a" : "#ffffff99");
    out += text;
    petLblDiv(out, 26, 148.5, 58, fav ? "Favorito" : "Favoritar");
    petBtn(out, "fav", petDecimal(selected), 12, 146, 74);
}

// The caption names what a press will do, not the present state: a pet already shown on the map
// reads "Parar".
void petMapShowBlock(std::string& out, bool on) {
    char text[320];
    std::snprintf(text, sizeof text,
                  "<div class=\"lbl\" style=\"left:96.0dp; top:154.0dp; width:47.0dp; height:17.0dp; line-height:15.0dp; "
                  "font-size:10.0dp; color:#fff2e0; background-color:%s; border:1dp %s;\">%s</div>",
                  on ? "#4a4a4a" : "#1f7a3a", on ? "#c8c8c8" : "#7fe08a", on ? "Parar" : "Seguir");
    out += text;
    petBtn(out, "mapshow", "", 96, 154, 47);
}

void petListRow(std::string& out, const json& pet, double top, std::int64_t selected) {
    const std::int64_t id = petListId(pet);
    char text[200];
    std::snprintf(text, sizeof text, "<button class=\"row hit\" data-act=\"pick\" data-id=\"%lld\" style=\"top:%.1fdp;\"",
                  static_cast<long long>(id), top);
    out += text;
    // The button's opening tag is still unclosed here so that the link attribute lands inside it;
    // the ">" must come after.
    out += dataLinkAttr(petLinkTokenFromJson(pet));
    out += ">";
    // The positions inside the button are relative to the row, while the star further down is
    // placed in window coordinates from `top`.
    petPieceImg(out, id == selected ? "pet-row-on" : "pet-row-off", 0, 0, 99.7, 17.2);
    std::string icon = petText(pet, {"iconUrl"});
    if (icon.empty()) icon = iconImagePath(petText(pet, {"iconCode"}));
    if (!icon.empty()) out += "<img class=\"ic\" src=\"" + escapeRml(icon) + "\"/>";
    // Long names end in "..." rather than being cut off mid-letter.
    const std::string name = ellipsizeText(petText(pet, {"petName", "name"}), kPetRowNameWidth, 10.0f);
    out += "<div class=\"rn\" style=\"color:" + petQualityColor(pet) + ";\">" + escapeRml(name) +
           "</div><div class=\"rl\">" + numText(petLevelOf(pet), 0) + "</div></button>";
    const bool fav = petValue(pet, {"favorite", "isFavorite"}, 0.0) > 0.0;
    // Other rows end here without a star. A favourite gets a golden one, and the selected row a
    // faint one that offers the choice.
    if (!fav && id != selected) return;
    std::snprintf(text, sizeof text,
                  "<img class=\"piece\" src=\"img/star.png\" style=\"left:14.5dp; top:%.1fdp; width:12.0dp; height:12.0dp; "
                  "image-color:%s;\"/>",
                  top - 1.0, fav ? "#ffd24a" : "#ffffff66");
    out += text;
    // Placed after the row's button has closed, so it is a separate target over the star, and a
    // press there means "fav" rather than "pick".
    std::snprintf(text, sizeof text,
                  "<button class=\"hit\" data-act=\"fav\" data-id=\"%lld\" style=\"left:13.0dp; top:%.1fdp; "
                  "width:14.0dp; height:14.0dp;\"/>",
                  static_cast<long long>(id), top - 3.0);
    out += text;
}

// Builds the whole variable part from the current state, also when there are no pets: the fixed
// buttons and the pager are still drawn, while everything that needs a pet record is left out.
void petRebuild(Game& game) {
    PetsState& s = *game.petsState;
    // Cleared before the work, so a mark set while building survives and causes another rebuild
    // next frame.
    s.petDirty = false;
    // Only the information view fills these again, so no skill from an earlier view or pet stays
    // draggable.
    s.pageSkillIds.fill(0);
    const json& pets = s.pets;
    // Anything but an array counts as no pets, and the cap keeps the count well within an int.
    const int n = pets.is_array() ? static_cast<int>(std::min<std::size_t>(pets.size(), 1u << 20)) : 0;

    // A selection that is no longer in the list falls back to the pet the service names as shown,
    // then to the first one. With an empty list the old id stays and the lookup below decides.
    if (!game.findPet(s.selectedPetId) && n > 0) {
        s.selectedPetId = clampToInt<std::int64_t>(petValue(s.petPayload, {"showPetId"}, 0.0));
        if (!game.findPet(s.selectedPetId)) s.selectedPetId = petListId(pets[0]);
    }
    const json* pet = game.findPet(s.selectedPetId);

    std::string out;
    out.reserve(8192);
    if (pet) petHeader(out, *pet);
    petBtn(out, "refresh", "", 127, 52, 60);
    petBtn(out, "rename", "", 192, 52, 60);
    petBtn(out, "follow", "", 258, 52, 60);
    petBtn(out, "release", "", 323, 52, 52);
    const bool inBattle = pet && petInBattle(*pet);
    petFollowCaption(out, inBattle);
    if (pet) petFavouriteBlock(out, *pet, s.selectedPetId);
    petBtn(out, "state", "", 9, 174, 51);
    petBtn(out, "guard", "", 68, 174, 51);
    petLblDiv(out, 9, 174, 51, inBattle ? "Descansar" : "BT");
    // Following counts as on only when the selected pet is the player's current one and its
    // resource code is set.
    if (pet) petMapShowBlock(out, s.selectedPetId == game.player.petId && !game.player.petResCode.empty());

    const double limit = std::trunc(petValue(s.petPayload, {"petMaxNum", "openNum", "maxNum"}, kDefaultPetLimit));
    const int shownLimit = static_cast<int>(std::clamp(limit, -2147483648.0, 2147483647.0));
    // The limit is never shown below the number owned: 16 pets with a limit of 14 read "16/16".
    petLblDiv(out, 68, 193.5, 51, std::to_string(n) + "/" + std::to_string(std::max(n, shownLimit)));

    // Rounds up, so 17 pets need (17 + 7) / 8 = 3 pages. An empty list still has one page, which
    // keeps the clamp below valid.
    const int pages = std::max(1, (n + kPetRowsPerPage - 1) / kPetRowsPerPage);
    // Pulls the page back when the list has shrunk: page index 2 becomes 1 once only 16 pets are
    // left.
    s.petListPage = std::clamp(s.petListPage, 0, pages - 1);
    for (int k = 0; k < kPetRowsPerPage; ++k) {
        const int index = k + kPetRowsPerPage * s.petListPage;
        if (index >= n) break;
        petListRow(out, pets[static_cast<std::size_t>(index)], 212.1 + 17.9 * k, s.selectedPetId);
    }
    // The pager wraps round, so its arrows turn a page whenever there are two.
    for (const auto& [id, left] : {std::pair<const char*, double>{"prev", 9}, {"next", 81}}) {
        // Each arrow is built in a string of its own so that it alone can be marked inert when
        // there is a single page.
        std::string arrow;
        petBtn(arrow, "page", id, left, 365, 38);
        out += markedInertIf(pages < 2, std::move(arrow));
    }
    petLblDiv(out, 47, 361, 34, std::to_string(s.petListPage + 1) + "/" + std::to_string(pages));
    petBtn(out, "mode", "info", 137, 70, 82);
    petBtn(out, "mode", "attrs", 219, 70, 82);

    // Modes other than 1 get the information background, in line with the choice of view below.
    const char* background = s.petMode == 1 ? (s.attrScrolled ? "image(web/pet-attrs-end.png fill)"
                                                               : "image(web/pet-attrs.png fill)")
                                            : "image(web/pet.png fill)";
    setPropertyById(s.petDoc, "bg", "decorator", background);
    if (pet) {
        petTextDiv(out, 29.8, 38, 13.1, 13.1, 10, "#fff1a0", "center", petBindBadge(*pet), nullptr);
        if (s.petMode == 1)
            petAttributeView(out, *pet, PetAttributeChoice{s.attrScrolled, s.attrAdd, s.attrStepTen});
        else {
            petInformationUpper(out, *pet, game.cacheDir);
            petInformationLower(game, out, *pet);
        }
    }
    // Replaces the old content as a whole, so elements inside "dyn" do not last beyond a rebuild
    // and should not be held on to.
    setRmlById(s.petDoc, "dyn", out);
}

}  // namespace

// Takes the tightest of the 1.1 cap and the fits to width and height with 24 dp to spare, but no
// less than 0.5. At 1280 x 720 and ratio 2 the screen is 640 x 360 dp: width allows 1.17, height
// 336 / 410 = 0.82, so 0.82 is used. A size of 0 gives 0.5.
float petWindowScale(float dpRatio, int width, int height) {
    const double d = std::max(static_cast<double>(dpRatio), 0.5);
    const double s = std::min({1.1, (width / d - 24.0) / kPetDesignWidth, (height / d - 24.0) / kPetDesignHeight});
    return static_cast<float>(std::max(s, 0.5));
}

void syncPet(Game& game) {
    PetsState& s = *game.petsState;
    if (!s.petDoc || !game.ui) return;
    // Both conditions are needed; the document's own visibility is then brought in line, and only
    // on a change.
    const bool shown = game.screenState == kScreenMap && s.petShown;
    if (shown != game.ui->isDocumentVisible(s.petDoc)) {
        if (shown)
            game.ui->showWindow(s.petDoc);
        else
            game.ui->hideDocument(s.petDoc);
        // Marked on hiding too, but the early return below leaves the rebuild for the frame that
        // shows the window again.
        s.petDirty = true;
    }
    if (!shown) {
        // Leaving the map closes the window for good, so coming back does not reopen it. The flag
        // must drop before the call below, because the held test reads it and then reports no
        // press.
        s.petShown = false;
        holdPetPointer(game);
        return;
    }
    holdPetPointer(game);

    const float scale = petWindowScale(game.ui->dpRatio(), game.renderer ? game.renderer->windowWidth : 0,
                                       game.renderer ? game.renderer->windowHeight : 0);
    // Skips style changes too small to see. petSkillDrag divides by the stored scale, so it must
    // be updated together with the transform.
    if (std::fabs(scale - s.petScale) > 0.001f) {
        s.petScale = scale;
        char text[48];
        std::snprintf(text, sizeof text, "scale(%.3f)", static_cast<double>(scale));
        setPropertyById(s.petDoc, "win", "transform", text);
        if (Rml::Element* win = s.petDoc->GetElementById("win")) {
            std::snprintf(text, sizeof text, "%.3f", static_cast<double>(scale));
            win->SetAttribute("data-zoom", text);
        }
    }

    // The delayed pet list request: the window's own, or the one a pushed
    // list without details asked for.
    if (s.petRefreshAt > 0.0 && s.petRefreshAt <= game.gameTime) {
        s.petRefreshAt = 0.0;
        postRpc(game, "initViewPetMngP", json::array({nullptr}));
    }

    petScriptStep(game);
    petPreviewStep(game);
    petSkillDragTest(game);
    // Runs last, so a dirty mark left by the refit or by the steps above is drawn in the same
    // frame.
    if (s.petDirty) petRebuild(game);
}

}  // namespace qz
