// The fortune panel's souls: where each soul place lies, what the service's
// state says of it, the markup of one place, the calls that change souls,
// and the pet-soul page with its pet list, ring, bag and soul menu.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <limits>

#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/minigames/MinigameText.h"
#include "panels/minigames/Wawa.h"
#include "panels/pets/PetLookup.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Drawing in soulCell and hit testing in soulPlaceAt share this cell size, so a change here moves
// both together.
constexpr float kCellW = 62.6f;
constexpr float kCellH = 58.2f;
constexpr const char* kSoulIcons = "/assets/ui/adivinhacao/almas/";
constexpr const char* kLockImage = "/assets/ui/adivinhacao/slot_lock.png";
// Rows are 19.7 dp high from 58.1, so thirteen end at 314.2, above the pager at about 332. A
// larger number would run into the pager.
constexpr int kPetsPerPage = 13;

// Columns and rows of the 4 by 4 bag, places 1 to 16, filled row by row.
const float kBagX[4] = {426.1f, 488.8f, 551.4f, 614.1f};
const float kBagY[4] = {63.6f, 126.2f, 188.9f, 251.5f};
// Top left corners of the eight ring cells, beginning at the top and going clockwise. Both ring
// pages reuse them: places 101 to 108 and places 109 to 116.
const float kRing[8][2] = {{240.9f, 57.2f},  {323.3f, 91.2f},  {351.9f, 165.5f}, {323.3f, 238.0f},
                           {240.9f, 272.0f}, {169.3f, 238.0f}, {140.7f, 165.5f}, {169.3f, 91.2f}};

// Callers treat an empty result as a place without a usable soul.
json templateOf(const json& soul) { return jsonAsObject(jsonMember(soul, "tpl")); }

std::string soulIcon(const json& tpl) { return std::string(kSoulIcons) + jsonStr(tpl, "iconCode") + ".png"; }

double levelOf(const json& tpl) { return jsonNumOr(tpl, "level", 1); }

std::string nameOr(const json& tpl, const char* fallback) {
    const std::string name = jsonStr(tpl, "name");
    return name.empty() ? fallback : name;
}

// Indexed by the decompose colour minus one, because resolveColor counts from 1 while a template's
// "color" counts from 0 in soulQualityColour.
const char* const kColourNames[3] = {"Branco", "Verde", "Azul"};

// The pager's arrow: a triangle of borders pointing left or right, centred
// in the box.
std::string sideArrow(float x, float y, float w, float h, bool left) {
    // Only one border is coloured, and the triangle points away from it: a coloured right border
    // gives an arrow to the left. The offsets 3.5 and 5 are half of the 7 by 10 shape.
    const char* side = left ? "right" : "left";
    const char* other = left ? "left" : "right";
    return "<div style=\"left:" + fmtFloat2(x + w / 2 - 3.5f) + "dp; top:" + fmtFloat2(y + h / 2 - 5.0f) +
           "dp; width:0dp; height:0dp; border-top-width:5.00dp; border-bottom-width:5.00dp; border-" + side +
           "-width:7.00dp; border-" + other + "-width:0dp; border-top-color:transparent; "
           "border-bottom-color:transparent; border-" + side + "-color:#ffe9a6;\"></div>";
}

}  // namespace

std::string webImg(const std::string& name, float x, float y, float w, float h, float imageW, float imageH) {
    // The picture may be larger than its box and then overhangs evenly. A 66.67 dp image on a 62.6
    // dp cell starts 2.035 dp left of it.
    return styledImgBox("web/" + name + ".png", x + (w - imageW) / 2, y + (h - imageH) / 2, imageW, imageH, "");
}

std::string tipHitButton(const std::string& key, const std::string& act, const std::string& id, float x, float y,
                         float w, float h) {
    // Only the id is escaped. The key and the act go into the markup as they are, so they must be
    // plain words or numbers.
    return "<button class=\"hit\" data-tip=\"" + key + "\" data-act=\"" + act + "\" data-id=\"" + escRml(id) +
           "\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "\"/>";
}

std::string tipArrow(float x, float y, float w, float h, bool pointsDown, const std::string& colour) {
    // The coloured border lies opposite the tip: colouring the top one makes the arrow point down.
    // The shape is 7.2 by 4.6 dp, hence the offsets 3.6 and 2.3.
    const char* side = pointsDown ? "top" : "bottom";
    return "<div style=\"left:" + fmtFloat2(x + w / 2 - 3.6f) + "dp; top:" + fmtFloat2(y + h / 2 - 2.3f) +
           "dp; width:0dp; height:0dp; border-left-width:" + fmtFloat2(3.6f) + "dp; border-right-width:" +
           fmtFloat2(3.6f) + "dp; border-" + side + "-width:" + fmtFloat2(4.6f) +
           "dp; border-left-color:transparent; border-right-color:transparent; border-" + side + "-color:" + colour +
           ";\"></div>";
}

const char* soulQualityColour(double colour) {
    static const char* const kColours[5] = {"#ffffff", "#00cd00", "#4876ff", "#9a32cd", "#fa5b05"};
    // NaN is the one value unequal to itself. It is turned into 0 first, since clamp would pass it
    // on and converting NaN to int is undefined. Otherwise 7 becomes 4 and 2.9 is cut to 2.
    const double c = colour == colour ? std::clamp(colour, 0.0, 4.0) : 0.0;
    return kColours[static_cast<int>(c)];
}

bool soulLocked(const json& soul) {
    const json& lock = jsonMember(soul, "lock");
    // The lock may come as a boolean or as a number. A missing lock falls back to 0 and counts as
    // unlocked.
    if (lock.is_boolean()) return jsonAsBool(lock);
    return jsonNumOr(soul, "lock", 0) != 0;
}

// Bag places have a position in both views, ring places only in the view that shows them. On
// false, x and y are left untouched, so callers must test the result before using them.
bool soulPlacePos(int place, int view, float& x, float& y) {
    if (place >= 1 && place <= 16) {
        // Place 7 gives column 6 % 4 = 2 and row 6 / 4 = 1, so it lies at 551.4, 126.2.
        x = kBagX[(place - 1) % 4];
        y = kBagY[(place - 1) / 4];
        return true;
    }
    // View 2 shows places 109 to 116, and any other view value shows 101 to 108.
    const int first = view == 2 ? 109 : 101;
    if (place >= first && place < first + 8) {
        x = kRing[place - first][0];
        y = kRing[place - first][1];
        return true;
    }
    return false;
}

// Tries the bag first and then the visible ring, returning the first cell that contains the point,
// edges included. The result 0 means no place, which is why places count from 1.
int soulPlaceAt(float x, float y, int view) {
    const int first = view == 2 ? 109 : 101;
    for (int place = 1; place <= first + 7; ++place) {
        // Jumps over the unused numbers between the bag and the shown ring page, from 17 straight
        // to 101 or 109.
        if (place == 17) place = first;
        float px = 0, py = 0;
        if (!soulPlacePos(place, view, px, py)) continue;
        if (x >= px && x <= px + kCellW && y >= py && y <= py + kCellH) return place;
    }
    return 0;
}

// Filters and orders a copy of the list: lower state first, then higher growRate, then higher
// level. The sort is stable, so pets equal in all three keep their incoming order and the list
// does not shuffle between drawings.
json sortPetsForSouls(const json& petList) {
    json out = json::array();
    if (!petList.is_array()) return out;
    for (const json& pet : petList) {
        // "petId" is read only when "id" is absent or null. An "id" that is present with the value
        // 0 is not replaced, and that pet is left out.
        const double id = pet.is_object() && pet.contains("id") && !pet["id"].is_null() ? jsonNumOr(pet, "id", 0)
                                                                                         : jsonNumOr(pet, "petId", 0);
        if (id > 0) out.push_back(pet);
    }
    std::stable_sort(out.begin(), out.end(), [](const json& a, const json& b) {
        const double sa = jsonNumOr(a, "state", 0), sb = jsonNumOr(b, "state", 0);
        if (sa != sb) return sa < sb;
        const double ga = jsonNumOr(a, "growRate", 0), gb = jsonNumOr(b, "growRate", 0);
        if (ga != gb) return ga > gb;
        return jsonNumOr(a, "level", 0) > jsonNumOr(b, "level", 0);
    });
    return out;
}

// ---- what the state says of a place ------------------------------------

json Wawa::petSouls() const {
    // Returns a copy, because the view may refer to these two local holders, which end with this
    // method.
    json heldAll, held;
    return petSoulsView(heldAll, held);
}

// The reference may lie in data or in one of the two holders. The caller must therefore keep both
// holders alive, and leave data unchanged, for as long as it uses the result.
const json& Wawa::petSoulsView(json& heldAll, json& held) const {
    const json& all = jsonObjectView(jsonMember(data, "petSouls"), heldAll);
    return jsonObjectView(jsonMember(all, std::to_string(selectedPetId)), held);
}

// Every place of both pages is read on each drawing: the records are read
// where they lie, and only the one soul is copied out.
json Wawa::soulAt(int place) const {
    // These holders back the views below and must outlive the last read of slots.
    json heldAll, heldRecord, heldSlots;
    const json& record = place <= 16 ? jsonObjectView(jsonMember(data, "soulBagData"), heldRecord)
                                     : petSoulsView(heldAll, heldRecord);
    const json& slots = jsonObjectView(jsonMember(record, "data"), heldSlots);
    // Pet records number their slots from 1 to 16 across both ring pages, so place 109 is read
    // under the key "9".
    return jsonAsObject(jsonMember(slots, std::to_string(place <= 16 ? place : place - 100)));
}

bool Wawa::slotOpen(int place) const {
    json heldAll, held;
    // A bag record without "open" counts as fully open with 16 places, whereas a pet record
    // without its counters counts as fully closed.
    if (place <= 16) return place <= jsonNumOr(jsonObjectView(jsonMember(data, "soulBagData"), held), "open", 16);
    const json& r = petSoulsView(heldAll, held);
    // The two ring pages have separate counters. Place 111 is slot 11 and is open once openNum2 is
    // at least 3, whatever openNum says.
    const int s = place - 100;
    if (s <= 8) return s <= jsonNumOr(r, "openNum", 0);
    return s <= jsonNumOr(r, "openNum2", 0) + 8;
}

// A place counts as filled only if it is open, its soul has a positive sid and its template is not
// empty. Dragging, tooltips and cell drawing rely on this one test.
bool Wawa::slotHasSoul(int place) const {
    if (!slotOpen(place)) return false;
    const json soul = soulAt(place);
    return jsonNumOr(soul, "sid", 0) > 0 && !templateOf(soul).empty();
}

// More than a query: a refusal also shows the player a message, so call it only in answer to a
// click. The colour counts from 1 as resolveColor does.
bool Wawa::canDecompose(int colour) {
    const double tier = jsonNumOr(data, "pmLevel", 0);
    // Colour 3 needs a pmLevel of at least 5, while colours 1 and 2 need any level above 0.
    if (colour >= 3 ? tier >= 5 : tier > 0) return true;
    say(colour > 2 ? "Nível Diamante Laranja ou acima pode desmontar de uma vez todas as almas azuis e inferiores"
                   : "Somente os membros do diamante podem usar a função de decompor");
    return false;
}

// Takes the first key, in the order given, that holds a number other than 0. A key holding 0 is
// passed over like a missing one, so a later key can still supply the value.
double Wawa::firstNumber(const std::vector<std::string>& keys, double fallback) const {
    if (!data.is_object()) return fallback;
    for (const std::string& k : keys) {
        if (!data.contains(k)) continue;
        const double v = jsonNumOr(data, k.c_str(), 0);
        if (v != 0) return v;
    }
    return fallback;
}

// Reads a member whose key is a number written as text. Anything other than a number or a string
// gives an empty string.
std::string Wawa::textAt(const json& object, int n) {
    const json& v = jsonMember(object, std::to_string(n).c_str());
    if (v.is_number()) return fmtNumber(jsonAsDouble(v));
    if (v.is_string()) return jsonAsString(v);
    return "";
}

json Wawa::sortedPets() const { return game ? sortPetsForSouls(playerPetList(*game)) : json::array(); }

// ---- the calls ------------------------------------------------------------

void Wawa::sendSoul(const std::string& method, json args) { sendRpc(method, std::move(args)); }

// As in the other soul calls here, the argument list opens with a null, so the real values start
// at the second position. Keep that null when adding a call.
void Wawa::sendOpenPetSoulBag(std::int64_t petId) { sendSoul("openPetSoulBag", json::array({nullptr, petId})); }

void Wawa::sendPreySoul(int orb, bool k, bool m) { sendSoul("preySoul", json::array({nullptr, orb, k, m})); }

void Wawa::sendBreakTemp(int place) { sendSoul("transformExpInPanel", json::array({nullptr, place, false})); }

// The method name is shared with sendBreakOne. The last flag tells them apart: with true the
// number is a colour, with false it is a place.
void Wawa::sendBreakAll(int colour) { sendSoul("transformExp", json::array({nullptr, colour, true})); }

void Wawa::sendBreakOne(int place) {
    // The menu is closed before the call goes out, so it does not stay open over a place whose
    // soul is being broken up.
    menuSlot = 0;
    dirty = true;
    sendSoul("transformExp", json::array({nullptr, place, false}));
}

void Wawa::sendSoulLevelUp(int place, std::int64_t petId) {
    // A bag soul is identified by its place alone. A pet's place number repeats for each pet, so
    // the pet's id has to go with it.
    if (place <= 100) sendSoul("soulLevelUp", json::array({nullptr, place}));
    else sendSoul("soulLevelUp", json::array({nullptr, place, petId}));
}

// ---- the page's clicks ----------------------------------------------------

void Wawa::soulAction(const std::string& act, int n, const std::string& id) {
    // The meaning of n depends on the act: a place for the cell and menu acts, a step for
    // "petpage", a page number for "view". Only "pet" uses id, because pet ids are 64 bits wide.
    if (act == "pet") {
        // Text that is not a number gives 0. If no listed pet has that id, soulPage selects the
        // first pet on the next drawing.
        selectedPetId = static_cast<std::int64_t>(std::strtoll(id.c_str(), nullptr, 10));
        menuSlot = 0;
        dirty = true;
    } else if (act == "petpage") {
        // The sum is made in long long so that it cannot overflow an int. The bound here is only a
        // wide one; soulPage clamps the page to the pages that exist.
        petPage = static_cast<int>(std::clamp<long long>(static_cast<long long>(petPage) + n, -1000000, 1000000));
        menuSlot = 0;
        dirty = true;
    } else if (act == "view") {
        view = n;
        menuSlot = 0;
        dirty = true;
    } else if (act == "menu") {
        // A second click on the same place's arrow closes the menu, and a click on another place
        // moves it there.
        menuSlot = menuSlot == n ? 0 : n;
        dirty = true;
    } else if (act == "lock") {
        menuSlot = 0;
        dirty = true;
        sendSoul("lockSoul", json::array({nullptr, n}));
    } else if (act == "transform") {
        const json tpl = templateOf(soulAt(n));
        // Colours 0 and 1 are broken up at once, while 2 and above ask first because such a soul
        // is worth more than a stray click.
        if (jsonNumOr(tpl, "color", 0) > 1)
            askYes("Decompor " + nameOr(tpl, "esta alma") + "?", [this, n] { sendBreakOne(n); });
        else
            sendBreakOne(n);
    } else if (act == "up") {
        const json tpl = templateOf(soulAt(n));
        // The pet is copied now, so that a change of selection before the answer cannot redirect
        // the call to another pet.
        const std::int64_t pet = selectedPetId;
        askYes("Subir o nível de " + nameOr(tpl, "esta alma") + "?", [this, n, pet] { sendSoulLevelUp(n, pet); });
    } else if (act == "resolve") {
        if (!canDecompose(resolveColor)) return;
        // The clamp keeps the index into the three colour names valid. The question and the call
        // use the same captured colour, so what is confirmed is what is sent.
        const int colour = std::clamp(resolveColor, 1, 3);
        askYes(std::string("Decompor todas as almas ") + kColourNames[colour - 1] +
                   " e abaixo que não estejam trancadas?",
               [this, colour] { sendBreakAll(colour); });
    } else if (act == "closed") {
        closedSlot(n);
    } else if (act == "inject") {
        const json soul = soulAt(n);
        const json tpl = templateOf(soul);
        menuSlot = 0;
        dirty = true;
        if (soulLocked(soul) || tpl.empty()) return;
        // The slider ends at the smaller of what the pool holds and what the soul still lacks.
        // With a pool of 500, upExp 300 and exp 120, the limit is 180.
        const double max = std::min(jsonNumOr(data, "soulExp", 0), jsonNumOr(tpl, "upExp", 0) - jsonNumOr(soul, "exp", 0));
        if (!(max > 0)) {
            say("Experiência não é suficiente");
            return;
        }
        // A nonzero injectSlot is what opens the dialog. From then on soulPointer feeds the slider
        // instead of the soul drag, and tooltips are held back.
        injectSlot = n;
        injectMax = max;
        injectAmount = 0;
        sliderDrag = false;
    } else if (act == "expx") {
        injectSlot = 0;
        dirty = true;
    } else if (act == "expok") {
        // The slot and the share are read before injectSlot is cleared, since clearing it closes
        // the dialog.
        const int slot = injectSlot;
        const double share = injectMax > 0 ? injectAmount / injectMax : 0;
        injectSlot = 0;
        dirty = true;
        // What is sent is a fraction of the limit, not an amount: 90 out of 180 goes out as 0.5.
        // An untouched slider has share 0 and sends nothing.
        if (slot > 0 && share > 0) sendSoul("putInToExp", json::array({nullptr, slot, std::min(share, 1.0)}));
    } else if (act == "color") {
        // Cycles 1, 2, 3 and back to 1.
        const int next = resolveColor >= 3 ? 1 : resolveColor + 1;
        dirty = true;
        // Stepping onto 3 needs the higher level. A refusal shows its message and leaves the
        // colour at 2.
        if (next == 3 && !canDecompose(3)) return;
        resolveColor = next;
    }
}

// ---- closed places, the injection slider and the soul drag ---------------

std::string Wawa::slotLockText(int place) const {
    // Slots above 8 are bought, so their text names a price. The key is the number of the
    // purchase: place 110 looks up "2". A missing or zero price gives the plain text.
    if (place - 100 > 8) {
        const json costs = jsonAsObject(jsonMember(data, "bagExpandCost"));
        const double price = jsonNumOr(costs, std::to_string(place - 108), 0);
        return price > 0 ? "Bloqueado — abre por " + fmtNumber(price) + " de experiência motivada" : "Bloqueado";
    }
    const json& levels = jsonMember(data, "petSlotLevels");
    const int k = place - 101;
    // The level is named only if the list reaches this slot and holds a positive number there.
    // Otherwise the general text below is used, so a short or missing list is harmless.
    if (levels.is_array() && k >= 0 && static_cast<std::size_t>(k) < levels.size() &&
        jsonAsDouble(levels[static_cast<std::size_t>(k)]) > 0)
        return "Bloqueado — abre com o mascote no nivel " + fmtNumber(jsonAsDouble(levels[static_cast<std::size_t>(k)]));
    return "Bloqueado — abre subindo o nivel do mascote";
}

void Wawa::closedSlot(int place) {
    if (place <= 100) {
        say("Slot bloqueado.");
        return;
    }
    if (place - 100 <= 8) {
        say(slotLockText(place) + ".");
        return;
    }
    // Only second page places get this far; they can be bought, but only after the first five
    // slots of the first page are open.
    const json r = petSouls();
    if (jsonNumOr(r, "openNum", 0) < 5) {
        say("Abra os 5 primeiros slots do mascote antes de comprar mais.");
        return;
    }
    const double bought = jsonNumOr(r, "openNum2", 0);
    // A place within the bought count is already open and needs no purchase.
    if (place - 108 <= bought) return;
    // Slots are bought in order, whichever closed one was clicked. With 2 bought, a click on place
    // 114 asks the price under "3". Truncating and bounding keep the key a whole number of
    // sensible size.
    const double next = std::clamp(std::trunc(bought) + 1, -1e9, 1e9);
    const double cost = jsonNumOr(jsonAsObject(jsonMember(data, "bagExpandCost")), fmtNumber(next), 0);
    // Without a positive price there is no offer, and the click ends silently.
    if (!(cost > 0)) return;
    if (cost > jsonNumOr(data, "soulExp", 0)) {
        say("Experiência motivada insuficiente: precisa de " + fmtNumber(cost) + ".");
        return;
    }
    // Captured by value, so the slot is opened for the pet that was selected when the question
    // appeared.
    const std::int64_t pet = selectedPetId;
    askYes("Abrir mais um slot de alma por " + fmtNumber(cost) + " de experiência motivada?",
           [this, pet] { sendOpenPetSoulBag(pet); });
}

// Phase 0 is a press, 1 a move and 2 a release. While the injection dialog is open the pointer
// belongs to its slider and never reaches the soul drag.
void Wawa::soulPointer(int phase, float x, float y) {
    if (injectSlot != 0) {
        // The area is wider than the bar, so its ends and the handle are easy to catch. It is
        // tested only on the press, which lets a drag go on after the pointer leaves it.
        if (phase == 0) sliderDrag = x >= 217 && x <= 388 && y >= 188 && y <= 214;
        if (sliderDrag) {
            // The bar runs from 225 to 380, as injectDialog draws it. At x = 302.5 the share is
            // 0.5, and a limit of 181 gives 90.5, rounded to 91.
            const float t = std::clamp((x - 225.0f) / 155.0f, 0.0f, 1.0f);
            injectAmount = std::round(static_cast<float>(injectMax) * t);
            dirty = true;
        }
        if (phase == 2) sliderDrag = false;
        return;
    }
    if (phase == 0) {
        dragFrom = slotAt(x, y);
        // Only a filled place can start a drag. With dragFrom at 0, the moves and the release that
        // follow are ignored.
        if (!slotHasSoul(dragFrom)) dragFrom = 0;
        dragPressX = x;
        dragPressY = y;
        dragging = false;
        return;
    }
    if (dragFrom == 0 || (phase != 1 && phase != 2)) return;
    // The pointer has to travel more than 8 units before a press becomes a drag, so a slightly
    // shaky click stays a click. Once set, the flag holds until release, even if the pointer
    // returns.
    if (!dragging && std::hypot(x - dragPressX, y - dragPressY) > 8.0f) dragging = true;
    if (dragging) {
        dragX = x;
        dragY = y;
        dirty = true;
        // The soul's 50 dp picture, a little see-through, centred on the pointer.
        if (phase == 1) showPanelDragPicture(*this, soulIcon(templateOf(soulAt(dragFrom))), x - 25, y - 25, 50, 50, 0.85f);
    }
    if (phase != 2) return;
    // The drag state is copied and reset before the checks below, so each early return leaves no
    // drag behind and no picture on screen.
    const bool wasDrag = dragging;
    const int from = dragFrom;
    dragFrom = 0;
    dragging = false;
    hidePanelDragPicture(*this);
    dirty = true;
    if (!wasDrag) return;
    const int to = slotAt(x, y);
    // Dropping outside the cells, on the starting place or on a closed place cancels the move.
    if (to == 0 || to == from || !slotOpen(to)) return;
    const bool pet = from > 100 || to > 100;
    if (pet && selectedPetId <= 0) {
        say("Selecione um mascote primeiro.");
        return;
    }
    // Moves inside the bag or inside the pet cannot give the pet a new class, so only moves
    // between the two are tested.
    if ((from > 100) != (to > 100)) {
        const int b = from > 100 ? to : from, p = from > 100 ? from : to;
        // The soul in the bag place is tested in both directions, because a pet soul dropped onto
        // a filled bag place pairs it with that soul. An empty bag place, or a propType of 0,
        // skips the test.
        const double c = slotHasSoul(b) ? jsonNumOr(templateOf(soulAt(b)), "propType", 0) : 0;
        if (c > 0) {
            const json slots = jsonAsObject(jsonMember(petSouls(), "data"));
            // Both ring pages are searched, not just the visible one. Dragging a soul of propType
            // 4 from bag place 3 to 105 is refused if place 110 already holds propType 4.
            for (int q = 101; q <= 116; ++q) {
                // The pet's place in this move is left out, as its soul is the one being moved or
                // replaced and may share the class.
                if (q == p) continue;
                const json& rec = jsonMember(slots, std::to_string(q - 100).c_str());
                if (!rec.is_object() || !rec.contains("tpl")) continue;
                if (jsonNumOr(jsonAsObject(rec["tpl"]), "propType", 0) == c) {
                    say("A mesma classe de alma não pode aparecer duas vezes no mesmo mascote.");
                    return;
                }
            }
        }
    }
    // The last value is the pet's id when a pet place takes part, and -1 for a move within the
    // bag.
    sendSoul("moveSoul", json::array({nullptr, from, to, pet ? selectedPetId : -1}));
}

// The dialog previews the outcome: injectAmount is added to the soul's experience and taken from
// the pool in the text only. Nothing in data changes until "expok" sends the call.
std::string Wawa::injectDialog() {
    const json soul = soulAt(injectSlot);
    const json tpl = templateOf(soul);
    const float S = panelScale();
    const float f11 = legibleFontDp(S, 11), f10 = legibleFontDp(S, 10);
    // The guard avoids a division by zero, and the clamp keeps the handle on the bar.
    const float t = injectMax > 0 ? static_cast<float>(std::clamp(injectAmount / injectMax, 0.0, 1.0)) : 0.0f;
    const char* colour = soulQualityColour(jsonNumOr(tpl, "color", 0));
    auto label = [](float x, float y, float w, float h, float size, const char* c, const std::string& text,
                    const char* align, bool bold, const char* extra = "") {
        return textDiv(x, y, w, h, size, c, text, align, bold, 1.0f, false, extra);
    };
    // This button covers the whole 700 by 376 panel and comes first, so it catches clicks meant
    // for the page while the dialog's own buttons, added later, lie above it.
    std::string out = hitButton(0, 0, 700, 376, "noop", "", 1.0f);
    out += "<div class=\"menu\" style=\"" + boxStyle(205, 128, 290, 120, 1.0f) + "\"></div>";
    out += label(205, 136, 290, 16, f11, "#ffe9a6", "Injeção de experiência", "center", true,
                 " font-effect: shadow(0 1dp #000000e6);");
    const std::string name = jsonStr(tpl, "name") + " Lv." + fmtNumber(levelOf(tpl));
    out += label(215, 160, 135, 15, f10, colour, ellipsizeText(name, 135, f10), "left", true);
    out += label(215, 176, 135, 15, f10, "#ffe9a6",
                 fmtNumber(jsonNumOr(soul, "exp", 0) + injectAmount) + "/" + fmtNumber(jsonNumOr(tpl, "upExp", 0)),
                 "left", false);
    out += label(330, 160, 155, 15, f10, "#fffcfa",
                 ellipsizeText("Experiência motivada: " + fmtNumber(jsonNumOr(data, "soulExp", 0) - injectAmount), 155, f10),
                 "right", false);
    // The bar's start at 225 and width of 155 are repeated in soulPointer. Change them together,
    // or the handle will not follow the pointer.
    out += "<div style=\"" + boxStyle(225, 200, 155, 5, 1.0f) +
           " background-color: #0c1418; border-width: 1dp; border-color: #d8b352aa;\"></div>";
    out += "<div style=\"" + boxStyle(225, 200, 155 * t, 5, 1.0f) + " background-color: #9bea3b;\"></div>";
    // The handle is 8 dp wide, so 4 is subtracted to centre it on the share: at one half it starts
    // at 225 + 77.5 - 4 = 298.5.
    out += "<div class=\"sbtn\" style=\"" + boxStyle(225 + 155 * t - 4, 196, 8, 13, 1.0f) +
           " background-color: #ffe9a6;\"></div>";
    out += label(215, 214, 180, 15, f10, "#fffcfa", "Injetar: " + fmtNumber(injectAmount), "left", false);
    out += "<div class=\"sbtn\" style=\"" + boxStyle(410, 201, 70, 26, 1.0f) + "\"></div>";
    out += label(410, 201, 70, 26, f11, "#ffe9a6", "OK", "center", true);
    out += hitButton(410, 201, 70, 26, "expok", "", 1.0f);
    out += hitButton(475, 130, 18, 18, "expx", "", 1.0f);
    out += label(475, 130, 18, 18, f11, "#ffe9a6", "x", "center", true);
    return out;
}

// ---- the tooltip box ----------------------------------------------------------

namespace {

struct TipLine {
    std::string text;
    std::string colour;
    bool bold = false;
};

}  // namespace

// Turns tipKey, the data-tip value of the hovered element, into lines of text and an anchor (ax,
// ay, aw), then sizes and places one box beside that anchor. No lines means no box.
std::string Wawa::tipOverlay() {
    if (tipKey.empty() || dragging || injectSlot != 0) return "";
    std::vector<TipLine> lines;
    float ax = 0, ay = 0, aw = 0;
    // A place key is an "s" followed by digits, such as "s105", as soulCell writes it. The cast
    // matters because isdigit is undefined for negative char values.
    if (tipKey[0] == 's' && tipKey.size() > 1 && std::isdigit(static_cast<unsigned char>(tipKey[1]))) {
        const int place = static_cast<int>(std::strtol(tipKey.c_str() + 1, nullptr, 10));
        if (!slotPos(place, ax, ay)) return "";
        aw = kCellW;
        if (slotHasSoul(place)) {
            const json soul = soulAt(place);
            const json tpl = templateOf(soul);
            lines.push_back({jsonStr(tpl, "name") + " Lv." + fmtNumber(levelOf(tpl)),
                             soulQualityColour(jsonNumOr(tpl, "color", 0)), true});
            lines.push_back({"Experiência: " + fmtNumber(jsonNumOr(soul, "exp", 0)) + "/" +
                                 fmtNumber(jsonNumOr(tpl, "upExp", 0)),
                             "#ffe9a6", false});
            lines.push_back({"Efeito atual: " + jsonStr(tpl, "desc"), "#fffcfa", false});
            const std::string next = jsonStr(tpl, "nextDesc");
            // From level 10 on there is no next level to describe, which matches the limit on the
            // level-up arrow in soulCell.
            if (levelOf(tpl) < 10 && !next.empty()) lines.push_back({"Efeito do próximo nível: " + next, "#9bea3b", false});
        } else if (!slotOpen(place) && place > 100) {
            // An empty open place, and a closed bag place, add no line and so show no tooltip.
            lines.push_back({slotLockText(place), "#fffcfa", false});
        }
    } else if (tipKey == "all") {
        // The anchors of this and the next two tips repeat the rectangles of their hit areas in
        // soulPage and must move with them.
        ax = 158, ay = 45, aw = 130;
        std::vector<json> tpls;
        const json slots = jsonAsObject(jsonMember(petSouls(), "data"));
        // Reads the pet's whole record, so souls of both ring pages are listed, whichever page is
        // shown.
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            json tpl = templateOf(it.value());
            if (!tpl.empty()) tpls.push_back(std::move(tpl));
        }
        // Highest colour first, and within a colour by ascending propType.
        std::stable_sort(tpls.begin(), tpls.end(), [](const json& a, const json& b) {
            const double ca = jsonNumOr(a, "color", 0), cb = jsonNumOr(b, "color", 0);
            if (ca != cb) return ca > cb;
            return jsonNumOr(a, "propType", 0) < jsonNumOr(b, "propType", 0);
        });
        lines.push_back({"Visão geral da vida e da alma", "#ffe9a6", true});
        if (tpls.empty()) lines.push_back({"Nenhuma alma equipada.", "#fffcfa", false});
        for (const json& t : tpls)
            lines.push_back({jsonStr(t, "name") + " Lv." + fmtNumber(levelOf(t)) + " + " + jsonStr(t, "desc"),
                             soulQualityColour(jsonNumOr(t, "color", 0)), false});
    } else if (tipKey == "chip") {
        ax = 430, ay = 37, aw = 250;
        lines.push_back({"Decomposição Roxo E alma dourada, você pode Obter fragmentos de alma E destino Experiência",
                         "#fffcfa", false});
    } else if (tipKey == "resolve") {
        ax = 422.6f, ay = 321.9f, aw = 76.1f;
        lines.push_back({"Use [Uma decomposição chave] Pode ser demoideado mochila verde E alma branca, Obter Fate "
                         "Experiência",
                         "#fffcfa", false});
    }
    if (lines.empty()) return "";
    // Line heights estimated from the byte length, for the box's width and
    // the readable font, so the box needs no layout pass.
    const float font = legibleFontDp(panelScale(), 9.5f);
    // The text width is the box width less 6 dp on either side.
    const float boxW = 210, textW = 198;
    // Estimated characters per row, growing with the width and shrinking as the font grows. At a
    // font of 9.5 this gives about 37.2.
    const double perRow = 33.458645 * (textW / 178.0) * (9.5 / font);
    std::vector<float> heights;
    // Starts with 4 dp of padding above and 4 below the text.
    float H = 8;
    for (const TipLine& l : lines) {
        // A line of 100 bytes counts as 90 and, at 37.2 per row, takes 3 rows. Accented letters
        // are two bytes in UTF-8, so such text tends to get a little more room rather than too
        // little.
        const int rows = std::max(1, static_cast<int>(std::ceil(static_cast<double>(l.text.size()) * 0.9 / perRow)));
        heights.push_back(static_cast<float>(rows) * font * 1.3f + 1);
        H += heights.back();
    }
    float X = ax + aw + 4;
    // If the box would pass the right edge, it goes to the left of the anchor. For "chip", 430 +
    // 250 + 4 + 210 is beyond 698, so X becomes 430 - 210 - 4 = 216.
    if (X + boxW > 698) X = std::max(2.0f, ax - boxW - 4);
    float Y = ay;
    // A box too tall for its place is moved up, but not above 2 dp.
    if (Y + H > 374) Y = std::max(2.0f, 374 - H);
    std::string out = "<div class=\"menu\" style=\"" + boxStyle(X, Y, boxW, H, 1.0f) + "\"></div>";
    float y = Y + 4;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += textDiv(X + 6, y, textW, heights[i], font, lines[i].colour.c_str(), lines[i].text, "left", lines[i].bold,
                       1.0f, true, "");
        y += heights[i];
    }
    return out;
}

// ---- markup -----------------------------------------------------------------

std::string Wawa::soulCell(int place, float x, float y) {
    const json soul = soulAt(place);
    const json tpl = templateOf(soul);
    const bool filled = slotHasSoul(place);
    // A filled place has already passed slotOpen inside slotHasSoul, so the second lookup is
    // skipped.
    const bool isOpen = filled || slotOpen(place);
    std::string out = webImg(std::string("wb-soul-") + (filled ? "filled" : isOpen ? "open" : "closed"), x, y, kCellW,
                             kCellH, 66.67f, 62.33f);
    const std::string place10 = std::to_string(place);
    if (!filled) {
        // A closed place is a button carrying its number twice: in the tip key for the lock text
        // and in the id for closedSlot. An empty open place needs neither.
        if (!isOpen) out += tipHitButton("s" + place10, "closed", place10, x, y, kCellW, kCellH);
        return out;
    }
    // The hover area covers the whole cell, so it comes before the menu and level-up buttons,
    // which then lie above it and stay clickable.
    out += "<div class=\"hit\" data-tip=\"s" + place10 + "\" style=\"" + boxStyle(x, y, kCellW, kCellH, 1.0f) +
           "\"></div>";
    const char* colour = soulQualityColour(jsonNumOr(tpl, "color", 0));
    const std::string level = fmtNumber(levelOf(tpl));
    // While this soul is being dragged its picture follows the pointer, so it is left out of the
    // cell.
    if (!(dragging && dragFrom == place)) {
        json item = {{"name", jsonStr(tpl, "name") + " Lv." + level}, {"iconPath", soulIcon(tpl)}};
        std::string effect = jsonStr(tpl, "description");
        if (effect.empty()) effect = jsonStr(tpl, "desc");
        if (!effect.empty()) item["description"] = effect;
        // The picture keeps the upper part of the cell, the name and the
        // level the lower one, so that neither covers the other.
        out += withTip(styledImgBox(soulIcon(tpl), x + 15.3f, y + 1.5f, 32, 32, ""), item);
    }
    if (place <= 16 && soulLocked(soul)) out += styledImgBox(kLockImage, x + 4.47f, y, 11.622f, 10.728f, "");
    // The name and the level share the lower third of the cell, each one
    // line of the smallest size the panel's scale keeps readable.
    const float font = legibleFontDp(panelScale(), 8.94f);
    // At a font of 8.94 a line is 10 dp, so the name starts at y + 37.2 and the level at y + 47.2,
    // both below the picture's end at y + 33.5.
    const float line = std::ceil(font * 1.05f);
    const char* shadow = " font-effect: shadow(0 1dp #000000e6);";
    out += textDiv(x, y + kCellH - 2 * line - 1, kCellW, line, font, colour,
                   ellipsizeText(jsonStr(tpl, "name"), kCellW, font), "center", false, 1.0f, false, shadow);
    out += textDiv(x, y + kCellH - line - 1, kCellW, line, font, colour, "Lv." + level, "center", false, 1.0f, false,
                   shadow);
    // Only bag places get the menu arrow, so locking, injecting and single decomposing are offered
    // there and not on the ring.
    if (place <= 16) {
        const float mx = x + kCellW - 14.304f, mw = 14.304f, mh = 16.092f;
        out += "<div class=\"sbtn\" style=\"" + boxStyle(mx, y, mw, mh, 1.0f) + "\"></div>";
        out += tipArrow(mx, y, mw, mh, true, "#ffe28a");
        out += hitButton(mx, y, mw, mh, "menu", place10, 1.0f);
    }
    // The level-up arrow appears when the soul's own experience and the pool together reach upExp:
    // 120 in the soul and 180 in the pool suffice for 300. Level 10 is the last.
    if (jsonNumOr(soul, "exp", 0) + jsonNumOr(data, "soulExp", 0) >= jsonNumOr(tpl, "upExp", 0) && levelOf(tpl) < 10) {
        const float u = 16.092f, ux = x + kCellW - u, uy = y + 58.11f - u;
        out += "<div class=\"sbtn\" style=\"" + boxStyle(ux, uy, u, u, 1.0f) + "\"></div>";
        out += tipArrow(ux, uy, u, u, false, "#9bea3b");
        out += hitButton(ux, uy, u, u, "up", place10, 1.0f);
    }
    return out;
}

std::string Wawa::soulPage() {
    const float S = panelScale();
    auto font = [S](float size) { return legibleFontDp(S, size); };
    auto label = [](float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                    const char* align, bool bold) {
        return textDiv(x, y, w, h, size, colour, text, align, bold, 1.0f, false, "");
    };

    // The page and the selection are settled before anything is drawn, because soulCell reads the
    // pet's places through selectedPetId.
    const json pets = sortedPets();
    const int n = static_cast<int>(pets.size());
    // Rounds up: 14 pets give (14 + 12) / 13 = 2 pages. An empty list still has one page, which
    // keeps the clamp below valid.
    const int pages = std::max(1, (n + kPetsPerPage - 1) / kPetsPerPage);
    petPage = std::clamp(petPage, 0, pages - 1);
    bool listed = false;
    for (const json& p : pets) listed = listed || petIdOf(p) == selectedPetId;
    // A selection that is no longer in the list moves to the first pet. With no pets it becomes 0,
    // which soulPointer refuses as a target for moves.
    if (!listed) selectedPetId = n > 0 ? petIdOf(pets[0]) : 0;

    std::string out = styledImgBox("web/wb.png", 0, 0, 700, 376, "");
    out += textDiv(150, 8, 400, 24, font(15), "#ffe9a6", "Almas dos mascotes", "center", true, 1.0f, false,
                   " font-effect: shadow(0 1dp #000000e6);");
    out += label(15.4f, 38, 112.5f, 17, font(11), "#ffe9a6", "Mascotes", "center", true);

    // The pet list.
    const float rowFont = font(9.834f);
    for (int i = 0; i < kPetsPerPage; ++i) {
        const int k = petPage * kPetsPerPage + i;
        if (k >= n) break;
        const json& pet = pets[static_cast<std::size_t>(k)];
        const std::int64_t id = petIdOf(pet);
        const float y = 58.1f + 19.7f * static_cast<float>(i);
        out += webImg(id == selectedPetId ? "wb-pet-on" : "wb-pet", 15.4f, y, 112.5f, 19.7f, 114.67f, 21.67f);
        std::string icon = jsonStr(pet, "iconUrl");
        if (icon.empty()) icon = iconImagePath(jsonStr(pet, "iconCode"));
        if (!icon.empty()) out += styledImgBox(icon, 18.1f, y + 2.7f, 14.3f, 14.3f, "");
        std::string name = jsonStr(pet, "name");
        if (name.empty()) name = jsonStr(pet, "petName");
        name += " Lv." + fmtNumber(jsonNumOr(pet, "level", 1));
        out += label(36, y + 2.5f, 89, 15, rowFont, "#ffef9a", ellipsizeText(name, 89, rowFont), "left", false);
        out += hitButton(15.4f, y, 112.5f, 19.7f, "pet", std::to_string(id), 1.0f);
    }

    // The pager.
    const float pagerFont = font(10);
    out += label(47, 332, 50, 18, pagerFont, "#ffe9a6",
                 std::to_string(petPage + 1) + " / " + std::to_string(pages), "center", false);
    // Each arrow is drawn only if there is a page in its direction.
    if (petPage > 0) {
        out += sideArrow(17.1f, 333.7f, 30, 16.1f, true);
        out += hitButton(17.1f, 333.7f, 51.9f, 16.1f, "petpage", "-1", 1.0f);
    }
    if (petPage < pages - 1) {
        out += sideArrow(97, 333.7f, 30, 16.1f, false);
        out += hitButton(74.7f, 333.7f, 51.9f, 16.1f, "petpage", "1", 1.0f);
    }

    // The pools.
    out += label(150, 37, 250, 16, rowFont, "#fffcfa",
                 "Experiencia motivada: " + fmtNumber(jsonNumOr(data, "soulExp", 0)), "left", false);
    out += "<div class=\"hit\" data-tip=\"all\" style=\"" + boxStyle(158, 45, 130, 14, 1.0f) + "\"></div>";
    const float chipFont = font(10.728f);
    out += textDiv(430, 37, 250, 16, chipFont, "#fffcfa",
                   ellipsizeText("Fragmentos de vida: " + fmtNumber(jsonNumOr(data, "soulChip", 0)), 250, chipFont),
                   "right", true, 1.0f, false, "");
    out += tipHitButton("chip", "exchange", "", 430, 37, 250, 16);

    // The ring of the pet's slots, the view switch and the bag.
    const int first = view == 2 ? 109 : 101;
    for (int j = 0; j < 8; ++j) out += soulCell(first + j, kRing[j][0], kRing[j][1]);
    for (int j = 1; j <= 2; ++j) {
        const float bx = j == 1 ? 333.1f : 370.7f, by = 307.8f, bw = 32.2f, bh = 19.7f;
        // Both halves are numbered, the shown one on its lit plate, so that
        // neither plate of the background is an empty button.
        if (j == view) out += webImg("wb-view-on", bx, by, bw, bh, 34.33f, 21.67f);
        out += label(bx, by, bw, bh, pagerFont, j == view ? "#ffe9a6" : "#b8a8d8", std::to_string(j), "center",
                     j == view);
        out += hitButton(bx, by, bw, bh, "view", std::to_string(j), 1.0f);
    }
    for (int place = 1; place <= 16; ++place) {
        float x = 0, y = 0;
        // The result need not be tested, since places 1 to 16 have a position in each view.
        soulPlacePos(place, view, x, y);
        out += soulCell(place, x, y);
    }

    // Decomposing by colour, and the way back.
    const int rc = std::clamp(resolveColor, 1, 3);
    out += label(422.6f, 321.9f, 76.1f, 17.9f, pagerFont, "#ffe9a6", "Decompor", "center", true);
    out += tipHitButton("resolve", "resolve", "", 422.6f, 321.9f, 76.1f, 17.9f);
    out += label(500, 322.5f, 42, 17, pagerFont, soulQualityColour(rc - 1), kColourNames[rc - 1], "left", true);
    out += tipArrow(543, 323.7f, 16, 16.1f, true, "#ffe9a6");
    out += hitButton(543, 323.7f, 16, 16.1f, "color", "", 1.0f);
    out += label(586.2f, 321.9f, 76.1f, 17.9f, pagerFont, "#ffe9a6", "Voltar", "center", true);
    out += hitButton(586.2f, 321.9f, 76.1f, 17.9f, "mode", "0", 1.0f);

    // The soul menu of a bag place.
    float sx = 0, sy = 0;
    // The menu is drawn after the cells so that it covers its neighbours.
    if (menuSlot >= 1 && soulPlacePos(menuSlot, view, sx, sy)) {
        // The menu opens to the right of its cell but starts no further than 618, so its 78 dp end
        // at 696, inside the panel. The last bag column would otherwise start at 676.7.
        const float mx = std::min(618.0f, sx + 62.6f), my = sy + 2;
        const std::string slot = std::to_string(menuSlot);
        out += "<div class=\"menu\" style=\"" + boxStyle(mx, my, 78, 58, 1.0f) + "\"></div>";
        const struct {
            const char* label;
            const char* act;
        } rows[] = {{soulLocked(soulAt(menuSlot)) ? "Destrancar" : "Trancar", "lock"},
                    {"Injetar", "inject"},
                    {"Decompor", "transform"}};
        for (int r = 0; r < 3; ++r) {
            const float ry = my + 2 + 18.0f * static_cast<float>(r);
            out += label(mx, ry, 78, 18, pagerFont, "#ffe9a6", rows[r].label, "center", true);
            out += hitButton(mx, ry, 78, 18, rows[r].act, slot, 1.0f);
        }
    }

    // The order sets what lies on top: dialog, then tooltip, then the close button. Coming last,
    // the close button stays clickable above the dialog's panel-wide "noop" area.
    if (injectSlot != 0) out += injectDialog();
    out += tipOverlay();
    out += hitButton(666, 1, 30, 30, "close", "", 1.0f);
    return out;
}

}  // namespace qz
