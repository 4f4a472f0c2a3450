#pragma once
// The forging professions: three panels that share the document "forja.rml"
// (a frame picture "bg", the window box "win" and the content "dyn") and one
// base class. The gem profession lists the professions and crafts the gem of
// the player's own class; the rebirth ceremony walks a character through four
// steps and sends the choices in one call. The service decides every outcome;
// the panels show its state and ask for it again after each answered action.
// Created once by the registry and kept for the run. Main thread only.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// One button of the family: "btn", then " sec" for a secondary and " off"
// for a disabled one; a disabled button carries the action "none" (so a click
// only redraws) and keeps its id. The label goes in as markup.
std::string forjaButton(const std::string& label, const std::string& act, const std::string& id, bool enabled,
                        bool secondary);
// "+" and the number rounded to two decimals (halves away from zero) in "%g"
// with a decimal comma, then "%": 2.5 -> "+2,5%", 0.126 -> "+0,13%".
std::string fmtBonusPercent(double value);
// A flag of a forging reply: the boolean true or a number other than 0;
// strings (also "true"), null, arrays, objects and a missing key are false.
bool forjaFlag(const nlohmann::json& object, const char* key);
// What a forging panel tells a player whose state call it cannot open on:
// the bad-data text when the call went through and its result gives "ok"
// as anything but a boolean or a number (no refusal, a reply of another
// shape); else the service's own reason, or `fallback`.
std::string forjaRefusal(bool ok, const nlohmann::json& result, const char* fallback);
// A copy of the member when it is an array, else an empty array.
nlohmann::json jsonArrayField(const nlohmann::json& object, const char* key);
// The element at the index when it lies inside the array and is a string.
std::string jsonStringAt(const nlohmann::json& array, long long index);
// A click id or input text as a 64-bit integer: leading blanks, a sign and
// the leading digits (saturating); 0 without leading digits.
std::int64_t forjaIdOf(const std::string& text);

class ForjaPanel : public SysPanel {
public:
    ~ForjaPanel() override;
    const char* documentFile() override { return "forja.rml"; }
    bool autoEnlarge() override { return false; }
    // The file name under "web/" of the panel's frame picture.
    virtual std::string frameImage() = 0;

    // The last step of every render: the frame picture into "bg", the size
    // and centring of "win", and the close button with the body into "dyn".
    void showBody(const std::string& markup);
    // <img src="PATH"/> of the entry's icon code.
    static void appendIcon(std::string& out, const nlohmann::json& entry);
    // The body shown before the panel's data has arrived.
    static constexpr const char* kLoading = "<div class=\"text\">Carregando...</div>";

protected:
    ForjaPanel() = default;
};

class GemaPanel : public ForjaPanel {
public:
    GemaPanel() = default;
    ~GemaPanel() override;

    float width() override { return 640.0f; }
    float height() override { return recipeView ? 500.0f : 380.0f; }
    std::string frameImage() override {
        return recipeView ? "vframe-forja-receita.png" : "vframe-forja-prof.png";
    }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;

    void requestState();
    // The markup of the current view (the weapon choice may fall back first).
    std::string buildBody();

    nlohmann::json data = nlohmann::json::object();
    bool recipeView = false;
    bool confirmArmed = false;
    bool crafting = false;
    std::int64_t weaponId = 0;
};

class GuildPanel : public ForjaPanel {
public:
    GuildPanel() = default;
    ~GuildPanel() override;

    float width() override { return 720.0f; }
    float height() override { return 500.0f; }
    std::string frameImage() override { return "vframe-forja-guild.png"; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    void requestGems();
    // A copy of the board entry of that socket number; an empty object when none.
    nlohmann::json gemAtHole(int socket) const;
    std::string buildBody() const;
    std::string buildGemsTab() const;
    std::string buildOrdersTab() const;
    std::string buildTitlesTab() const;

    nlohmann::json gems = nlohmann::json::object();
    nlohmann::json orders = nlohmann::json::object();
    int tab = 0;
    int hole = 6;
    std::string pendingConfirm;
    bool busy = false;
    bool awaitingBattle = false;
};

// The name of the cut stage a gem with `facets` facets is in: facets 1 to 5
// the first stage, 6 to 10 the second, and so on, held to the last stage.
std::string gemStageName(const nlohmann::json& stages, std::int64_t facets);

class RebirthPanel : public ForjaPanel {
public:
    RebirthPanel() = default;
    ~RebirthPanel() override;

    float width() override { return 560.0f; }
    float height() override { return 450.0f; }
    std::string frameImage() override { return "vframe-forja-renasce.png"; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;

    std::string buildBody() const;

    nlohmann::json data = nlohmann::json::object();
    int step = 1;
    std::int64_t professionId = 0;
    bool rebirthImage = false;
    bool busy = false;
};

}  // namespace qz
