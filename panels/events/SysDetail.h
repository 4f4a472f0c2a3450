#pragma once
// The status page of a game-system feature ("secret-adventure", "puzzle"):
// what the game service reports of the feature, as a summary line above its
// indented JSON text over the feature's picture. One class, one instance per
// key; each key names its feature, the status query and its argument.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/DragScroll.h"
#include "panels/PanelScale.h"
#include "panels/SysPanel.h"

namespace qz {

// The indented text of a value appended to `out` (two spaces a level, keys in
// order, whole floating-point numbers below 1e15 printed as integers).
void prettyJsonText(const nlohmann::json& value, int indent, std::string& out);

class SysDetail : public SysPanel {
public:
    SysDetail(std::string key, std::string method, nlohmann::json args)
        : featureKey(std::move(key)), statusMethod(std::move(method)), statusArgs(std::move(args)) {}
    ~SysDetail() override;

    const char* documentFile() override { return "sysdetail.rml"; }
    float width() override { return 405.5f; }
    float height() override { return 297.5f; }
    // Its smallest text is 7.6 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 7.6f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    // The one-line summary of the stored status.
    std::string summaryText() const;
    // The markup of the element "dyn"; also holds `scroll` to the text's end.
    std::string buildView();
    // A successful reply as the page keeps it.
    static nlohmann::json normalise(const nlohmann::json& result);

    std::string featureKey;
    std::string statusMethod;
    nlohmann::json statusArgs;
    nlohmann::json status;
    bool loaded = false;
    std::string errorText;
    float scroll = 0.0f;
    DragScroll drag;
};

}  // namespace qz
