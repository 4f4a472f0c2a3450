#pragma once
// The panels of the social folder, made by their own source files and
// registered together by registerSocialPanels.
#include <memory>

namespace qz {

class SysPanel;

std::shared_ptr<SysPanel> makeRelationsPanel();    // "social"
std::shared_ptr<SysPanel> makeMailPanel();         // "mail"
std::shared_ptr<SysPanel> makeMarriagePanel();     // "marriage"
std::shared_ptr<SysPanel> makeBrotherhoodPanel();  // "brotherhood"

}  // namespace qz
