#pragma once
// The Dong-Xuen tournament, a weekly team event: the current phase with its
// countdown, the two team scores, the player's team and points, the invader
// waves or the final result, the registration button, the rules and short
// service messages. Every state lives on the service; the panel shows the
// last state it received and counts its seconds down on the game clock.
// Created once by the registry and kept for the run. Main thread only.
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/ScrollThumb.h"
#include "panels/HeldCall.h"
#include "panels/SysPanel.h"

namespace qz {

// The seconds rounded up to a whole second (0 or less, and NaN, give 0),
// as "1d 1h" from a day on, "1h02min" from an hour on, else "9:50".
std::string fmtDuration(double seconds);
// A button of the competition panel: its background ("btn" or "btnoff"),
// the label over it and, only when enabled, the click area.
std::string competicaoButton(float x, float y, float w, float h, const std::string& label, const std::string& act,
                             bool enabled);

inline constexpr const char* kCompeticaoMethod = "competicaoDongXuen";
inline constexpr double kCompeticaoPollSeconds = 30.0;
inline constexpr double kCompeticaoTickSeconds = 0.5;
inline constexpr double kCompeticaoMessageSeconds = 6.0;
extern const char* const kCompeticaoRules;

class Competicao : public SysPanel {
public:
    Competicao() = default;
    ~Competicao() override;

    const char* documentFile() override { return "competicao.rml"; }
    float width() override { return 460.0f; }
    float height() override { return 380.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    // The seconds under the key less the game time since the state arrived.
    double remaining(const char* key) const;
    // The whole markup of the panel for its current state.
    std::string markup() const;

    nlohmann::json data = nlohmann::json::object();
    double receivedAt = 0;
    double lastRequestAt = 0;
    double lastTickAt = 0;
    double messageUntil = 0;
    std::string message;
    // A confirmed registration that met this panel's own unanswered call of
    // the same method: it goes out once that call is settled instead of
    // being dropped by the repeat rule.
    HeldCall registration{kCompeticaoMethod};

private:
    double now() const;
    void sendDongXuen(const nlohmann::json& payload);
    void requestState();
    void setMessage(const std::string& text);
    void rebuild();
    // Where the rules' scroll thumb was last put.
    ScrollThumbPlace thumb;
};

}  // namespace qz
