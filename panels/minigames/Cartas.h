#pragma once
// The monster card game: albums of the cards monsters drop, crafting with
// card dust, the duel deck, duels against the tavern or another player's
// deck, and the duel ranking. The service owns every rule; the panel sends
// the player's choices through one remote method and draws the whole state
// each reply brings.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

class Cartas : public SysPanel {
public:
    Cartas();
    ~Cartas() override;
    static std::shared_ptr<SysPanel> makePanel();

    const char* documentFile() override { return "cartas.rml"; }
    float width() override { return 760.0f; }
    float height() override { return 480.0f; }
    float panelScale() override;
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;

    // The whole markup of "dyn" for the current state.
    std::string renderBody();
    // Whether a card id stands in the deck list of the state.
    bool inDeck(std::int64_t id) const;

    nlohmann::json data = nlohmann::json::object();  // the last accepted game state
    std::string lastMsg;
    std::string tab = "album";
    double toastUntil = 0.0;
    double lastRefresh = 0.0;
    int selAlbum = 0;
    int albumPage = 0;
    int deckPage = 0;

private:
    void send(nlohmann::json args);
    std::string renderHeader() const;
    std::string renderAlbums();
    std::string renderDeck();
    std::string renderOpponents() const;
    std::string renderDuel() const;
    std::string renderRanking() const;
};

}  // namespace qz
