#pragma once
// The dye panel (registry key "dye", document "praca.rml", 760 x 421 dp):
// the character (or the fashion it wears) or the active pet gets a main and
// a detail ink, three ink pairs are kept as schemes in a file of the cache
// directory, a drawn preview shows the look before and after, and "go"
// sends "changeColor". With "match" on the character tab, the pet is dyed
// the same once the character's change succeeded.
#include <cstdint>
#include <string>
#include <vector>

#include "panels/SysPanel.h"

namespace qz {

class DyePanel : public SysPanel {
public:
    ~DyePanel() override;
    const char* documentFile() override { return "praca.rml"; }
    float width() override { return 760.0f; }
    float height() override { return 421.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;
    bool hasDrawOver() override { return true; }
    void drawOver(float x, float y, float scale) override;

    // The first pet of the player's list whose "state" is above 0; null
    // when the list is no array or no pet fights.
    const nlohmann::json* activePet();
    // Sends the change of the selected target (nothing on the pet tab without a pet).
    void applyDye();
    // The scheme file of the player's character in the cache directory.
    std::string schemesPath() const;
    void saveSchemes();
    void loadSchemes();
    // The body of "dyn" for the current state.
    std::string bodyMarkup() const;
    // One preview box at panel offset (dx, dy), `size` dp square, in the code's colours.
    void drawPreview(float x, float y, float scale, float dx, float dy, float size, int code);

    // The inks the actions and views work on: the character's or the pet's.
    int* currentInks() { return petTab ? petInks : charInks; }
    const int* currentInks() const { return petTab ? petInks : charInks; }

    bool petTab = false;      // the pet is the target
    bool compare = false;     // the preview shows before and after
    bool matchPet = false;    // after the character, dye the pet the same
    bool petFollowUp = false; // the pet's change is owed once the character's succeeds
    int channel = 0;          // the ink being edited: 0 main, 1 detail
    int charInks[2] = {0, 0};
    int petInks[2] = {0, 0};
    int schemes[3][2] = {{0, 0}, {0, 0}, {0, 0}};
    bool schemeSet[3] = {false, false, false};
    std::string visualRes;    // the fashion worn at opening; empty: none
    std::int64_t petId = 0;   // the active pet at opening; 0 or less: none
    std::string petResCode;   // the active pet's motion resource code

private:
    // The pet's idle frames and the dye suffix of the last code drawn, kept
    // so that drawing a frame allocates nothing once they are built.
    std::vector<std::string> petFrames;
    std::vector<std::string> dyedFrames;
    std::string petFramesOf;
    int dyedFramesOf = 0;
    const std::vector<std::string>& petFrameList();
    const std::vector<std::string>& dyedFrameList(int code);
    const Sprite* dyedFrame(int code, std::size_t index);
};

}  // namespace qz
