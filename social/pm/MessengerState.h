#pragma once
// Private conversations and the messenger window's state.
#include <cstdint>
#include <string>
#include <vector>

namespace Rml {
class ElementDocument;
}

namespace qz {

// One line of a conversation.
struct PmLine {
    bool own = false;  // the player wrote it
    std::string text;
    std::int64_t at = 0;  // unix seconds, the client's clock
};

// One conversation with another player.
struct PmConversation {
    std::int64_t id = 0;  // the partner's character id
    std::string name;
    std::string icon;  // portrait path; empty until known
    std::string cls;   // class name as the service words it
    int level = 0;
    int unread = 0;
    bool online = true;
    std::int64_t last = 0;  // unix time of the latest line
    std::vector<PmLine> lines;  // oldest first
};

struct MessengerState {
    Rml::ElementDocument* pmDocument = nullptr;  // "messenger.rml"
    std::vector<PmConversation> pmConversations;  // in order of creation or loading
    std::int64_t pmSelectedId = 0;
    bool pmVisible = false;
    bool pmDirty = true;
    bool pmHistoryLoaded = false;
    std::int64_t pmToastId = 0;
    // The view's answers of the previous frame, kept for the whole run.
    bool pmWindowShown = false;
    bool pmToastShown = false;
    int pmTestStep = 0;  // how far the QZ_PM_TEST hook has gone
};

}  // namespace qz
