#pragma once
// The fantasy page ("fantasy"): a page whose whole content is its document;
// the program only opens it and closes it again.
#include <string>

#include "panels/SysPanel.h"

namespace qz {

class Fantasy : public SysPanel {
public:
    Fantasy() = default;
    ~Fantasy() override;

    const char* documentFile() override { return "fantasy.rml"; }
    float width() override { return 700.0f; }
    float height() override { return 240.0f; }
    void action(const std::string& act, const std::string& id) override;
};

}  // namespace qz
