/*
 * Turns clicks into calls and replies into rows: rpc stores the latest reply per method and sets
 * dirty, and render rebuilds only then, so several replies between two renders cost one build.
 */
#include "ClaimPanel.h"

#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "util/Escape.h"

namespace qz::test {
namespace {
const PanelRegistrar kClaimKey("test-claim", [] { return std::make_shared<ClaimPanel>(); });
}

void ClaimPanel::action(const std::string& act, const std::string& id) {
    if (act == "claim") sendRpc("claimTestReward", nlohmann::json::array({nullptr, id}));
    if (act == "close") open = false;
}

void ClaimPanel::rpc(const std::string& method, bool ok, const nlohmann::json& result) {
    if (method != "claimTestReward" && method != "getClaimInfo") return;
    replies[method] = ok ? unwrapResultCopy(result) : nlohmann::json("falhou");
    dirty = true;
}

void ClaimPanel::render() {
    if (!dirty) return;
    dirty = false;
    ++builds;
    std::string rml;
    // Escaped because a reply may hold angle brackets or ampersands, which would otherwise be read
    // as markup.
    for (const auto& [method, reply] : replies.items())
        rml += "<div class=\"row\">" + escapeRml(method + " " + reply.dump()) + "</div>";
    setRmlById(document, "out", rml);
}

}  // namespace qz::test
