#pragma once
// The medals ("brasões", key "heraldry"): a bag of medals, five typed slots
// for the pet and five for the character whose full set lights a circuit,
// and two workbenches that raise a medal's level or convert medals into
// medal EXP. The service decides everything; the panel keeps its last state
// document, sends the player's choices and rebuilds its view.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// The tooltip record of a medal: name, icon, quality colour and "Nível N\nPROP".
nlohmann::json medalTooltip(const nlohmann::json& medal);

class Heraldry : public SysPanel {
public:
    Heraldry() = default;
    ~Heraldry() override;

    const char* documentFile() override { return "heraldry.rml"; }
    float width() override { return 545; }
    float height() override { return 405; }
    void opened() override;
    // Every open writes the whole view from the kept data.
    bool reloadsDocument() override { return true; }
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    const nlohmann::json& bagMedals() const;
    const nlohmann::json* bagMedalAt(int index) const;
    int maxBagIndex() const;
    int pageCount() const;
    const nlohmann::json* equippedMedalAt(int slot) const;
    std::string medalCell(float x, float y, float size, const nlohmann::json& medal, const std::string& act,
                          const std::string& id, bool selected);
    std::string equipBoard(bool pet);
    std::string workbench(bool conversion);
    std::string boardBackground() const;
    std::string circuitText() const;
    std::string buildView();

    nlohmann::json data = nlohmann::json::object();
    int tab = 0;  // 0 pet, 1 character, 2 conversion, 3 upgrade
    int page = 1;
    int breakPick = 0;
    int upPick = 0;
    int breakQty = 1;
    std::string info;  // "rules", another text for the circuit listing, empty for none
    int tabAfterMove = -1;
    int lastBreakIndex = 0;
    int lastBreakCount = 0;
    int lastBreakMode = 0;

private:
    void applyMedalInfo(const nlohmann::json& document);
    void convert(bool mass);
    void sendBreak(int index, int count, int mode);
    void resendBreak(int index, int count, int mode, const std::string& password);
};

}  // namespace qz
