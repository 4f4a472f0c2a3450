// The wing workshop under the player's mouse, queued and routed by the
// shell at the client's window sizes: on the feather upgrade tab a feather
// and a blessing are dragged from the side view onto their work slots (the
// slot under the dragged item lights up, the dragged icon is drawn over the
// window, the slots then show the items and the chance rises), a drag let go
// outside every slot places nothing, and the upgrade button sends what the
// slots hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/ui/DragPicture.h"
#include "game/GameHelpers.h"
#include "panels/wings/WingFunc.h"
#include "rml/Rml.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "tests/panels/wings/WingFuncFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class WingShellDragTest : public WingFuncTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
    // The middle of the element as drawn, in window pixels.
    SDL_FPoint middle(const std::string& selector) {
        Rml::Element* e = find(selector);
        if (!e || e->GetOffsetWidth() <= 0.0f) return {-1.0f, -1.0f};
        const ScreenBox box = screenBox(e);
        return {(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f};
    }
    static std::string cell(long long id) { return "[data-act=\"bi\"][data-id=\"" + std::to_string(id) + "\"]"; }
    static std::string slot(const char* key) { return std::string("[data-act=\"slot\"][data-id=\"") + key + "\"]"; }
    std::string slotMarkup(const char* key) {
        Rml::Element* e = find(slot(key));
        return e ? e->GetAttribute("class", std::string()) + " | " + e->GetInnerRML() : std::string("<sem slot>");
    }
    // The colour of the window pixel at the point, as drawn last.
    std::uint32_t pixel(SDL_FPoint at) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> shot = renderer.readPixels(w, h);
        const int px = static_cast<int>(at.x), py = static_cast<int>(at.y);
        if (px < 0 || py < 0 || px >= w || py >= h) return 0;
        const std::uint8_t* c = &shot[(static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + px) * 4];
        return (std::uint32_t{c[0]} << 16) | (std::uint32_t{c[1]} << 8) | c[2];
    }
    static int distance(std::uint32_t a, std::uint32_t b) {
        int d = 0;
        for (int shift : {16, 8, 0})
            d += std::abs(static_cast<int>((a >> shift) & 255u) - static_cast<int>((b >> shift) & 255u));
        return d;
    }
    // The shown text of the success chance.
    std::string chance() {
        const std::string markup = dyn();
        const std::size_t label = markup.find("Chance de sucesso");
        const std::size_t at = label == std::string::npos ? label : markup.find('%', label);
        if (at == std::string::npos) return "";
        const std::size_t from = markup.rfind('>', at);
        return markup.substr(from + 1, at - from);
    }
};

TEST_P(WingShellDragTest, FeatherAndBlessingDraggedOntoTheirSlotsThenUpgraded) {
    service.setValue("iconArt", "true");  // the service draws every icon
    ASSERT_TRUE(mapDrawn());
    const std::string featherIcon = iconPath("4070200180005"), blessingIcon = iconPath("4030200180365");
    ASSERT_FALSE(featherIcon.empty());
    ASSERT_FALSE(blessingIcon.empty());
    json data = wingData();
    data["featherBag"][0]["iconCode"] = "4070200180005";
    data["matBag"][0]["iconCode"] = "4030200180365";
    data["matBag"][0]["b"] = 0;  // an unbound blessing: the upgrade asks nothing first
    WingFunc& p = openWith(data);
    act("tab", "5");
    act("bag");
    // The dragged icon is drawn once it has come.
    for (int i = 0; i < 3000 && !game->fetchImage(featherIcon, false); ++i) {  // hang guard only
        frame();
        SDL_Delay(2);
    }
    ASSERT_NE(game->fetchImage(featherIcon, false), nullptr) << "the feather's icon never came";
    frame();
    QueuedMouse mouse(ui, *game, [&] {
        stepUndrawn();
        view();
    });

    const SDL_FPoint feather = middle(cell(21)), fm = middle(slot("fm"));
    ASSERT_GE(feather.x, 0.0f) << dyn();
    ASSERT_GE(fm.x, 0.0f) << dyn();
    EXPECT_EQ(chance(), "100%") << "no feather yet";
    const SDL_FPoint halfway{(feather.x + fm.x) / 2.0f, (feather.y + fm.y) / 2.0f};
    mouse.move(feather);
    frame();
    const std::uint32_t undragged = pixel(halfway);
    mouse.press(feather);
    mouse.move(halfway, SDL_BUTTON_LMASK);
    frame();
    EXPECT_GE(distance(pixel(halfway), undragged), 40) << "no dragged icon was drawn under the pointer";
    mouse.move(fm, SDL_BUTTON_LMASK);
    EXPECT_NE(slotMarkup("fm").find("drop"), std::string::npos) << "the slot under the item lights up: " << slotMarkup("fm");
    EXPECT_TRUE((dragPictureShownFor(&ui) == p.document)) << "the dragged icon is drawn over the window";
    mouse.release(fm);
    EXPECT_EQ(p.slotId("fm"), 21);
    EXPECT_FALSE((dragPictureShownFor(&ui) == p.document)) << "the dragged icon went with the drop";
    EXPECT_NE(slotMarkup("fm").find(featherIcon), std::string::npos) << slotMarkup("fm");
    EXPECT_EQ(slotMarkup("fm").find("drop"), std::string::npos) << slotMarkup("fm");
    EXPECT_EQ(chance(), "80%") << "the feather's own rate";

    // A blessing let go over the window's empty floor: nothing placed.
    const SDL_FPoint blessing = middle(cell(31)), fl = middle(slot("fl"));
    ASSERT_GE(blessing.x, 0.0f) << dyn();
    ASSERT_GE(fl.x, 0.0f) << dyn();
    mouse.drag(blessing, {fl.x, fl.y + 60.0f});
    EXPECT_EQ(p.slotId("fl"), 0);
    EXPECT_FALSE((dragPictureShownFor(&ui) == p.document));
    // Then onto its slot.
    mouse.drag(blessing, fl);
    EXPECT_EQ(p.slotId("fl"), 31);
    EXPECT_NE(slotMarkup("fl").find(blessingIcon), std::string::npos) << slotMarkup("fl");
    // Four blessings of 5 points each fill the feather's missing 20.
    EXPECT_EQ(chance(), "100%");

    const SDL_FPoint upgrade = middle("[data-act=\"fup\"][data-id=\"one\"]");
    ASSERT_GE(upgrade.x, 0.0f) << dyn();
    EXPECT_TRUE(calls("featherUpdate").empty());
    mouse.click(upgrade);
    EXPECT_EQ(calls("featherUpdate"), std::vector<json>({json::array({nullptr, 21, 31, 4, true})}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WingShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace
}  // namespace qz::test
