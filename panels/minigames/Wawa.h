#pragma once
// The fortune panel: one window of four pages over the same service state.
// The divination page spends crystal on orbs that draw temporary souls; the
// pet-soul page keeps souls in a bag of sixteen places and sets them into a
// pet's soul slots; the card page plays a daily five-card hand for crystal;
// the exchange buys souls with fragments. The service owns every rule: the
// panel shows the state documents it sends, turns clicks into calls and
// reads the whole state again after each of them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// The picture "web/NAME.png" of the given size centred in the box.
std::string webImg(const std::string& name, float x, float y, float w, float h, float imageW, float imageH);
// A transparent click area that also names a tooltip key (key and act as
// they stand, the id escaped).
std::string tipHitButton(const std::string& key, const std::string& act, const std::string& id, float x, float y,
                         float w, float h);
// A small triangle drawn with borders, centred in the box.
std::string tipArrow(float x, float y, float w, float h, bool pointsDown, const std::string& colour);

// The page size in dp: divination, pet souls, card game, exchange (any other
// page counts as the card game).
float wawaPageWidth(int mode);
float wawaPageHeight(int mode);
// The quality colour of a soul (its colour clamped to 0..4).
const char* soulQualityColour(double colour);
// Whether a soul's lock flag reads as locked: true, or a non-zero number
// (also as text).
bool soulLocked(const nlohmann::json& soul);
// The top-left corner of a soul place's cell: bag places 1..16, then pet
// places 101..116 on the ring of the view that shows them (view 1: 101..108,
// view 2: 109..116). False for any other place or a pet place of the other
// view.
bool soulPlacePos(int place, int view, float& x, float& y);
// The place whose cell holds the point: bag places first, then the pet
// places of the view; 0 when none.
int soulPlaceAt(float x, float y, int view);
// The player's pets with an id above 0, stable-sorted by state ascending,
// growth rate descending, then level descending; empty for a list that is
// not an array.
nlohmann::json sortPetsForSouls(const nlohmann::json& petList);

// One row of the card game's award table: its name and its crystal.
struct CardAward {
    std::string name;
    double point = 0;
};
// The name of a five-card hand of values 1 to 6 ("Aguardando cartas" while
// a card is missing).
std::string cardHandName(const std::array<int, 5>& values);
// The card flip's easing of a progress 0..1: fast at first, settling softly.
float easeFlip(float p);

class Wawa : public SysPanel {
public:
    Wawa();
    ~Wawa() override;
    static std::shared_ptr<SysPanel> makePanel();

    const char* documentFile() override { return "wawa.rml"; }
    float width() override { return wawaPageWidth(mode); }
    float height() override { return wawaPageHeight(mode); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;
    bool wheelScroll() override { return mode == 3; }

    // Senders of the two state documents.
    void requestData();
    void requestCards();
    // The markup of the page `mode` shows.
    std::string pageMarkup();

    // --- soul places (all read `data` afresh) ----------------------------
    nlohmann::json petSouls() const;
    // The same read in place; `heldAll` and `held` keep what had to be parsed.
    const nlohmann::json& petSoulsView(nlohmann::json& heldAll, nlohmann::json& held) const;
    nlohmann::json soulAt(int place) const;
    bool slotOpen(int place) const;
    bool slotHasSoul(int place) const;
    bool slotPos(int place, float& x, float& y) const { return soulPlacePos(place, view, x, y); }
    int slotAt(float x, float y) const { return soulPlaceAt(x, y, view); }
    std::string soulCell(int place, float x, float y);
    // Whether a decomposition by colour is open to the player's tier; says
    // why not when it is refused.
    bool canDecompose(int colour);
    double firstNumber(const std::vector<std::string>& keys, double fallback) const;
    static std::string textAt(const nlohmann::json& object, int n);
    nlohmann::json sortedPets() const;
    std::string soulPage();
    // Why a pet slot is locked, and what a click on a closed place does.
    std::string slotLockText(int place) const;
    void closedSlot(int place);
    std::string injectDialog();
    // The tooltip box of the hovered `tipKey`; empty when there is nothing to say.
    std::string tipOverlay();

    // --- the soul exchange -----------------------------------------------
    nlohmann::json soulExchangeList() const;
    std::string exchangePage();

    // --- the divination page ---------------------------------------------
    std::string divinationPage();

    // --- the card game -------------------------------------------------
    std::array<int, 5> cardValues() const;
    bool roundOpen() const;
    std::vector<CardAward> awardTable() const;
    // The award row (1..9) the hand on the table is worth.
    int expectedAwardRow() const;
    void flipCard(int index, int side);
    void mergeRound(const nlohmann::json& result);
    std::string cardPage();

    // --- soul calls -------------------------------------------------------
    void sendOpenPetSoulBag(std::int64_t petId);
    void sendPreySoul(int orb, bool k, bool m);
    void sendBreakTemp(int place);
    void sendBreakAll(int colour);
    void sendBreakOne(int place);
    void sendSoulLevelUp(int place, std::int64_t petId);

    int mode = 0;
    float exchangeScroll = 0;
    float scrollPressY = 0;
    float scrollAtPress = 0;
    bool scrollDragging = false;
    int injectSlot = 0;
    double injectAmount = 0;
    double injectMax = 0;
    bool sliderDrag = false;
    std::string tipKey;
    int decomposeColor = 2;
    bool decomposeMenuOpen = false;
    nlohmann::json data = nlohmann::json::object();
    nlohmann::json cardData = nlohmann::json::object();
    std::int64_t selectedPetId = 0;
    int view = 1;
    int petPage = 0;
    int resolveColor = 2;
    int menuSlot = 0;
    std::array<bool, 5> marked{};
    std::array<double, 5> flipStart{-10, -10, -10, -10, -10};
    std::array<int, 5> faceUp{1, 1, 1, 1, 1};
    int dragFrom = 0;
    float dragPressX = 0, dragPressY = 0;
    float dragX = 0, dragY = 0;
    bool dragging = false;
    int expPreset = 0;
    bool cardAnimating = false;
    double frozenFlipTime = -1;
    // The pet list was asked for once because the game held none.
    bool petListAsked = false;

private:
    void soulAction(const std::string& act, int n, const std::string& id);
    void cardAction(const std::string& act, const std::string& id);
    void divinationAction(const std::string& act, const std::string& id);
    void cardReply(const std::string& method, bool ok, const nlohmann::json& result);
    void clearMarks();
    void soulPointer(int phase, float x, float y);
    void sendSoul(const std::string& method, nlohmann::json args);
    void updateTipKey();
    int exchangeCount() const;
};

}  // namespace qz
