// The chat log: the one way a line enters it, its channels and labels, hint
// lines held back during a battle, and the 30-line limit.
#include "game/Game.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "battle/BattleState.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "hud/ServerText.h"
#include "hud/chat/Chat.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// Channel numbers have gaps (no 5 or 6), so rows are found by number, not by position. The first
// row is the fallback of chatChannelRow and must stay Local.
constexpr ChatChannel kChannels[] = {
    {0, "Local", "#eeeeee", "#eeeeee"},   {1, "Mundo", "#eebb22", "#eebb22"},
    {2, "Guilda", "#22bb22", "#22bb22"},  {3, "Equipe", "#2288ee", "#2288ee"},
    {4, "Sussurro", "#9933ee", "#9933ee"}, {7, "Sistema", "#eeee00", "#eeee00"},
    {8, "Evento", "#ee1100", "#ee1100"},  {9, "Dicas", "#00eeee", "#00eeee"},
};

// Leading "[word]" of system and hint lines: the word's colour, and for some
// words another channel or label.
struct BracketTag {
    const char* key;  // lower case
    const char* colour;
};

constexpr BracketTag kBracketTags[] = {
    {"sistema", "#eeee00"}, {"dicas", "#00eeee"}, {"evento", "#ee1100"},   {"ajuda", "#eebb22"}, {"quest", "#38e66a"},
    {"drop", "#00eeee"},    {"ganho", "#00eeee"}, {"producao", "#1aff1a"}, {"gm", "#ffe27a"},
};

constexpr int kSystemChannel = 7;
constexpr int kEventChannel = 8;
constexpr int kHintChannel = 9;

// Searching backwards from position 0 can only match at the start, so the rest of the text is not
// scanned.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The key must already be in lower case, as the comparison is exact.
const BracketTag* findBracketTag(const std::string& key) {
    for (const BracketTag& tag : kBracketTags)
        if (key == tag.key) return &tag;
    return nullptr;
}

}  // namespace

const ChatChannel& chatChannelRow(int channel) {
    // The reference points into a constant table, so it stays valid for the whole run.
    for (const ChatChannel& row : kChannels)
        if (row.channel == channel) return row;
    return kChannels[0];
}

void Game::addChatLine(int channel, const std::string& speaker, const std::string& text, std::int64_t speakerId,
                       int level) {
    ChatState& chat = hud->chat;
    // 1. Hints wait for the end of a running battle.
    if (battle->battleOpen &&
        (channel == kHintChannel || (channel == kSystemChannel && (startsWith(text, "[Dicas]") || startsWith(text, "[dicas]"))))) {
        // Only channel, speaker and text are kept; the replay passes 0 for sender and level. The
        // steps below, including the bag reload, run for this line when it is replayed.
        chat.heldChatLines.push_back({channel, speaker, text});
        return;
    }
    // 2. An item gain announced in the chat means the bag changed.
    if ((channel == kSystemChannel || channel == kHintChannel) && text.find("[item:") != std::string::npos &&
        text.find("Ganh") != std::string::npos)
        scheduleInventoryReload(0.3);

    // Prints the text as it arrived, before tags are shortened or cut. Held lines appear here only
    // at their replay.
    if (testHooks().sayLog) std::fprintf(stderr, "[chat] %s\n", text.c_str());

    ChatLine line;
    line.name = speaker;
    line.text = text;
    shortenDevTag(line.name);
    shortenDevTag(line.text);
    const ChatChannel& row = chatChannelRow(channel);
    std::string channelName = row.name;
    line.tagColor = row.tagColor;
    line.lineColor = row.lineColor;

    // 5. A leading bracket tag of a system or hint line names and colours it.
    if ((channel == kSystemChannel || channel == kHintChannel) && !line.text.empty() && line.text[0] == '[') {
        const std::size_t close = line.text.find(']');
        // Allows words of up to 13 characters. In "[Dicas] Use" the bracket closes at 6, the tag
        // is "Dicas" and the key "dicas". A longer or unknown word stays in the text, and the line
        // keeps its channel's label and colours.
        if (close != std::string::npos && close >= 1 && close <= 14) {
            const std::string tag = line.text.substr(1, close - 1);
            std::string key = tag;
            for (char& c : key)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (const BracketTag* known = findBracketTag(key)) {
                // The label keeps the spelling of the message; the lowered key serves only for
                // comparing.
                channelName = tag;
                line.tagColor = known->colour;
                line.lineColor = known->colour;
                // The new number is stored in the line further down, so a "[Dicas]" line sent on
                // the system channel is filed under hints. For "gm" the channel stays, and only
                // the label and tag colour change, not the line colour.
                if (key == "dicas") channel = kHintChannel;
                else if (key == "evento") channel = kEventChannel;
                else if (key == "gm") {
                    channelName = "GM";
                    line.tagColor = "#ff4d4d";
                }
                // The tag moves into the label, so it is cut from the text with the spaces after
                // it; a line of only a tag ends up with empty text.
                const std::size_t body = line.text.find_first_not_of(' ', close + 1);
                line.text = body == std::string::npos ? std::string() : line.text.substr(body);
            }
        }
    }

    line.channel = channel;
    line.label = "[" + channelName + "]";
    line.senderId = speakerId;
    line.pmLevel = level;
    chat.chatLog.push_back(std::move(line));
    // Lines enter one at a time, so removing a single one is enough to hold the limit. The locked
    // count goes down with it but not below 0.
    if (chat.chatLog.size() > ChatState::kMaxLines) {
        chat.chatLog.erase(chat.chatLog.begin());
        if (chat.chatLockedCount > 0) --chat.chatLockedCount;
    }
    chat.chatDirty = true;
}

void clearChatLog(Game& game) {
    ChatState& chat = game.hud->chat;
    // Hint lines held back during a battle are not touched and still enter the emptied log later.
    chat.chatLog.clear();
    chat.chatLockedCount = 0;
    chat.chatDirty = true;
}

void replayHeldChatLines(Game& game) {
    // The list is moved out before the loop because addChatLine appends to the held list while a
    // battle is open, which would upset iterating over it. Called before battleOpen is cleared,
    // this would merely hold the hints again.
    std::vector<HeldChatLine> held = std::move(game.hud->chat.heldChatLines);
    game.hud->chat.heldChatLines.clear();
    for (const HeldChatLine& line : held) game.addChatLine(line.channel, line.name, line.text, 0, 0);
}

}  // namespace qz
