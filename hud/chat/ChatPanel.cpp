// The chat panel of the HUD: channel tabs, the log view rebuilt from the
// lines, sender badges and names, scrolling that follows new lines unless the
// player scrolled away or locked the chat, and taps and drags on the log.
#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "hud/chat/LinkTokens.h"
#include "hud/chat/Chat.h"
#include "hud/chat/LinkMarkup.h"
#include "hud/chat/Links.h"
#include "panels/PanelMarkup.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

struct ChatTab {
    const char* label;
    int channel;  // -1: every channel
};

constexpr ChatTab kTabs[kChatTabCount] = {
    {"Todos", -1}, {"Mundo", 1}, {"Local", 0}, {"Guilda", 2}, {"Equipe", 3},
    {"Sussur.", 4}, {"Dicas", 9}, {"Sistema", 7}, {"Evento", 8},
};

struct Badge {
    const char* colour;
    const char* label;
};

constexpr Badge kBadges[] = {
    {"#ffffff", "Diamantes brancos"}, {"#00ff00", "Diamante verde"},   {"#0066ff", "Diamante azul"},
    {"#ff33ff", "Diamante roxo"},     {"#fa5b05", "Diamante laranja"}, {"#ffff00", "Diamante"},
    {"#ff0000", "Diamante vermelho"}, {"#666666", "Diamante Preto"},
};

constexpr float kAtEndSlackPx = 6.0f;
constexpr float kScrollToEnd = 1000000.0f;
constexpr float kTapToleranceDp = 10.0f;
constexpr float kDragStartDp = 6.0f;

int readIndex(const std::string& text) {
    return static_cast<int>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

float uiScale(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }

// The test aid that puts the log at a fixed scroll position after every rebuild.
const char* fixedChatScroll() {
    const char* value = testHooks().chatScroll.get();
    return value;
}

void toggleLock(Game& game) {
    ChatState& chat = game.hud->chat;
    chat.chatLocked = !chat.chatLocked;
    chat.chatLockedCount = static_cast<std::int64_t>(chat.chatLog.size());
    game.hud->hudDirty = true;
    chat.chatDirty = true;
    game.showToast(chat.chatLocked ? "Chat travado: novas mensagens não rolam a lista." : "Chat destravado.");
}

void changeChatSize(Game& game, int step) {
    ChatState& chat = game.hud->chat;
    chat.chatSize = std::clamp(chat.chatSize + step, 0, 4);
    game.saveSettings();
}

}  // namespace

bool chatTabShows(int tab, int channel) {
    if (tab < 0 || tab >= kChatTabCount) return false;
    return kTabs[tab].channel < 0 || kTabs[tab].channel == channel;
}

const char* chatTabLabel(int tab) { return tab >= 0 && tab < kChatTabCount ? kTabs[tab].label : ""; }

std::string tagSpanRml(const std::string& colour, const std::string& text) {
    return "<span class=\"tg\" style=\"color: " + colour + ";\">" + text + "</span>";
}

std::string pmLevelBadgeRml(int pmLevel) {
    if (pmLevel >= 1 && pmLevel <= 8) {
        const Badge& b = kBadges[pmLevel - 1];
        return tagSpanRml(b.colour, std::string("[") + b.label + "]");
    }
    if (pmLevel == 9)
        return tagSpanRml("#00ff00", "[") + tagSpanRml("#ff33ff", "Cor") + tagSpanRml("#eebb22", "Perfurar") +
               tagSpanRml("#ff0000", "]");
    return {};
}

namespace {

// A line's markup inside its <div>: channel tag, badge, sender and text.
std::string chatLogLineBodyRml(Game& game, const ChatLine& line) {
    static constexpr char kOutgoing[] = "Para ";
    const bool outgoing = line.channel == 4 && line.name.rfind(kOutgoing, 0) == 0;
    const std::string shown = outgoing ? line.name.substr(sizeof kOutgoing - 1) : line.name;
    const bool system = line.senderId <= 0 && line.name == "Sistema";

    std::string nameRml;
    if (!shown.empty()) {
        if (line.senderId > 0) {
            std::vector<std::string>& actions = game.hud->chat.chatLinkActions;
            actions.push_back("@" + std::to_string(line.senderId) + "|" + shown);
            nameRml = "<span class=\"lk hit nm\" data-act=\"clink\" data-id=\"";
            nameRml += std::to_string(actions.size() - 1);
            nameRml += '"';
            nameRml += dataLinkAttr(playerLinkToken(line.senderId, shown));
            nameRml += " style=\"color: #ff9900;\">";
        } else {
            nameRml = "<span class=\"lk\" style=\"color: ";
            nameRml += system ? "#ff0000" : "#ff9900";
            nameRml += ";\">";
        }
        nameRml += '[';
        nameRml += escapeRml(shown);
        nameRml += "]</span>";
        nameRml += outgoing ? " diz:" : ":";
    }

    std::string rml;
    const std::string tag = tagSpanRml(line.tagColor, escapeRml(line.label));
    if (outgoing) rml += "Você para " + nameRml;
    else if (system) rml += pmLevelBadgeRml(line.pmLevel) + tag + nameRml;
    else rml += tag + pmLevelBadgeRml(line.pmLevel) + nameRml;
    rml += chatLineRml(game, line.text, 9999);
    return rml;
}

std::string lineStyle(const ChatLine& line) { return "color: " + line.lineColor + ";"; }

// Past this many link actions the view is built afresh, which numbers the
// links from 0 again; until then lines that left the view keep their entries.
constexpr std::size_t kMaxKeptLinkActions = 512;

// Whether "clog-in" still holds exactly the elements the view put there.
bool shownLinesIntact(const ChatState& chat, Rml::Element* inner) {
    if (!inner || chat.chatShownIn != inner) return false;
    if (static_cast<std::size_t>(inner->GetNumChildren()) != chat.chatShownLines.size()) return false;
    for (std::size_t i = 0; i < chat.chatShownLines.size(); ++i)
        if (inner->GetChild(static_cast<int>(i)) != chat.chatShownLines[i].element) return false;
    return true;
}

// The number of shown lines to drop at the start so that the rest are the
// first lines of `wanted`; -1 when no such number leaves a line in place.
long droppedAtStart(const std::vector<ChatShownLine>& shown, const std::vector<const ChatLine*>& wanted) {
    for (std::size_t drop = 0; drop < shown.size(); ++drop) {
        const std::size_t kept = shown.size() - drop;
        if (kept > wanted.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < kept && same; ++i) same = shown[drop + i].line == *wanted[i];
        if (same) return static_cast<long>(drop);
    }
    return -1;
}

// The lines as one markup string set at once, numbering their links from 0.
void rebuildShownLines(Game& game, Rml::ElementDocument* doc, Rml::Element* inner,
                       const std::vector<const ChatLine*>& wanted) {
    ChatState& chat = game.hud->chat;
    chat.chatLinkActions.clear();
    std::string lines;
    for (const ChatLine* line : wanted)
        lines += "<div style=\"" + lineStyle(*line) + "\">" + chatLogLineBodyRml(game, *line) + "</div>";
    chat.chatShownLines.clear();
    chat.chatShownIn = nullptr;
    if (!inner) {
        setRmlById(doc, "clog-in", lines);
        return;
    }
    // Set directly: the view's own edits since the last full build are not
    // known to the markup cache of the helpers.
    inner->SetInnerRML(lines);
    if (static_cast<std::size_t>(inner->GetNumChildren()) != wanted.size()) return;  // edited afresh next time
    chat.chatShownIn = inner;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        chat.chatShownLines.push_back({*wanted[i], inner->GetChild(static_cast<int>(i))});
}

// Drops `drop` lines at the start of the view and appends the wanted lines past those kept.
void editShownLines(Game& game, Rml::ElementDocument* doc, Rml::Element* inner, const std::vector<const ChatLine*>& wanted,
                    std::size_t drop) {
    ChatState& chat = game.hud->chat;
    Rml::Context* context = doc->GetContext();
    for (std::size_t i = 0; i < drop; ++i) {
        Rml::ElementPtr gone = inner->RemoveChild(chat.chatShownLines[i].element);
        // Kept until the next update: the press that added a line may come from inside the log.
        if (context) context->discard(std::move(gone));
    }
    chat.chatShownLines.erase(chat.chatShownLines.begin(), chat.chatShownLines.begin() + static_cast<long>(drop));
    for (std::size_t i = chat.chatShownLines.size(); i < wanted.size(); ++i) {
        Rml::Element* div = inner->AppendChild(doc->CreateElement("div"));
        div->SetAttribute("style", lineStyle(*wanted[i]));
        div->SetInnerRML(chatLogLineBodyRml(game, *wanted[i]));
        chat.chatShownLines.push_back({*wanted[i], div});
    }
}

}  // namespace

std::string chatLogLineRml(Game& game, const ChatLine& line) {
    return "<div style=\"" + lineStyle(line) + "\">" + chatLogLineBodyRml(game, line) + "</div>";
}

void syncChat(Game& game) {
    ChatState& chat = game.hud->chat;
    chat.chatDirty = false;
    Rml::ElementDocument* doc = game.hudDoc;

    std::string tabs;
    for (int i = 0; i < kChatTabCount; ++i) {
        tabs += "<button class=\"ctab hit";
        if (i == chat.chatTab) tabs += " on";
        tabs += "\" data-act=\"chat-tab\" data-id=\"" + std::to_string(i) + "\" style=\"left:" + std::to_string(32 + 31 * i) +
                "dp;\">" + kTabs[i].label + "</button>";
    }
    setRmlById(doc, "ctabs", tabs);

    std::size_t count = chat.chatLog.size();
    if (chat.chatLocked)
        count = std::min<std::size_t>(count, static_cast<std::size_t>(std::max<std::int64_t>(chat.chatLockedCount, 0)));

    Rml::Element* log = doc ? doc->GetElementById("clog") : nullptr;
    Rml::Element* inner = doc ? doc->GetElementById("clog-in") : nullptr;
    bool atEnd = true;
    float scrollTop = 0.0f;
    if (log) {
        scrollTop = log->GetScrollTop();
        atEnd = scrollTop + log->GetClientHeight() >= log->GetScrollHeight() - kAtEndSlackPx;
    }

    std::vector<const ChatLine*> wanted;
    wanted.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const ChatLine& line = chat.chatLog[i];
        if (chatTabShows(chat.chatTab, line.channel)) wanted.push_back(&line);
    }
    if (inner && game.ui && !game.ui->fontFamily.empty()) inner->SetProperty("font-family", game.ui->fontFamily);
    // A view that only gained lines at its end (and lost the oldest) keeps
    // the elements of the lines it still shows.
    const long drop = shownLinesIntact(chat, inner) && chat.chatLinkActions.size() <= kMaxKeptLinkActions
                          ? droppedAtStart(chat.chatShownLines, wanted)
                          : -1;
    if (drop >= 0) editShownLines(game, doc, inner, wanted, static_cast<std::size_t>(drop));
    else rebuildShownLines(game, doc, inner, wanted);

    if (log && inner) {
        // Few lines sit at the bottom of the box.
        inner->SetProperty("padding-top", "0px");
        doc->UpdateDocument();
        const float gap = log->GetClientHeight() - inner->GetOffsetHeight();
        if (gap > 0.5f) {
            inner->SetProperty("padding-top", std::to_string(static_cast<int>(gap)) + "px");
            doc->UpdateDocument();
        }
    }
    if (log) {
        if ((atEnd && !chat.chatLocked) || chat.chatScrollToEnd) log->SetScrollTop(kScrollToEnd);
        else log->SetScrollTop(scrollTop);
        if (const char* fixed = fixedChatScroll()) log->SetScrollTop(static_cast<float>(std::atof(fixed)));
    }
    chat.chatScrollToEnd = false;
}

void refreshChatPanel(Game& game) {
    Rml::ElementDocument* doc = game.hudDoc;
    if (!doc) return;
    ChatState& chat = game.hud->chat;
    const bool editing = game.hud->hudEditorOpen;
    if (chat.chatOpen != chat.chatShown) {
        chat.chatShown = chat.chatOpen;
        setPropertyById(doc, "chatpanel", "display", chat.chatOpen || editing ? "block" : "none");
        setPropertyById(doc, "chat", "display", chat.chatOpen ? "none" : "block");
        chat.chatDirty = true;
        if (!chat.chatOpen) showEmotePicker(game, false);
    }
    if (chat.chatFocusPending && chat.chatOpen && chat.chatShown) {
        if (Rml::Element* input = doc->GetElementById("cinput")) {
            input->Focus();
            if (game.ui && game.ui->focusElement() == input) {
                chat.chatFocusPending = false;
                if (chat.caretToEndPending) {
                    chat.caretToEndPending = false;
                    if (auto* field = dynamic_cast<Rml::ElementFormControlInput*>(input)) {
                        const int length = static_cast<int>(field->GetValue().size());
                        field->SetSelectionRange(length, length);
                    }
                }
            }
        }
    }
    if ((chat.chatOpen || editing) && chat.chatDirty) syncChat(game);
}

Rml::Element* chatLinkAt(Game& game, float x, float y, bool* inChat) {
    if (inChat) *inChat = false;
    if (!game.hudDoc) return nullptr;
    // The document layer's own point test follows the HUD block's transform
    // (layouts move and scale the chat) and the rows of a wrapped link.
    const Rml::Vector2f point{x, y};
    for (const char* id : {"clog", "cpin"}) {
        Rml::Element* box = game.hudDoc->GetElementById(id);
        if (!box || !box->IsVisible(true) || !box->IsPointWithinElement(point)) continue;
        if (inChat) *inChat = true;
        std::vector<Rml::Element*> links;
        box->QuerySelectorAll(links, ".lk.hit");
        for (Rml::Element* link : links)
            if (link->IsPointWithinElement(point)) return link;
        return nullptr;  // a point in the log never reaches the pinned box
    }
    return nullptr;
}

bool handleChatPointer(Game& game, int phase, float x, float y) {
    ChatState& chat = game.hud->chat;
    ChatPress& press = chat.chatPress;
    const float scale = uiScale(game);
    if (phase == 0) press.fromHud = false;

    // Taps on links: the link under the release must be the one pressed.
    if (game.hudDoc && game.screenState == kScreenMap && !game.hud->hudEditorOpen) {
        if (phase == 0) {
            press.action.clear();
            press.id.clear();
            if (Rml::Element* link = chatLinkAt(game, x, y)) {
                press.action = link->GetAttribute("data-act");
                press.id = link->GetAttribute("data-id");
                press.x = x;
                press.y = y;
            }
        } else if (phase == 2 && !press.action.empty()) {
            const std::string action = std::move(press.action), id = std::move(press.id);
            press.action.clear();
            press.id.clear();
            const float tolerance = scale * kTapToleranceDp;
            if (std::fabs(x - press.x) <= tolerance && std::fabs(y - press.y) <= tolerance) {
                Rml::Element* link = chatLinkAt(game, x, y);
                if (link && !press.active && game.hudAction && link->GetAttribute("data-act") == action &&
                    link->GetAttribute("data-id") == id) {
                    chat.chatLinkRunning = true;
                    auto handler = game.hudAction;  // the action may replace the handler
                    handler(action, id);
                    chat.chatLinkRunning = false;
                }
            }
        }
    }

    // Dragging scrolls an overflowing log.
    if (!game.hudDoc || !(chat.chatOpen || game.hud->hudEditorOpen)) {
        press.armed = false;
        return false;
    }
    Rml::Element* log = game.hudDoc->GetElementById("clog");
    if (!log) return false;
    if (phase == 0) {
        press.armed = log->IsPointWithinElement({x, y}) && log->GetScrollHeight() > log->GetClientHeight() + 1.0f;
        press.pressY = y;
        press.scrollTopAtPress = log->GetScrollTop();
        press.active = false;
        return false;
    }
    if (!press.armed) return false;
    if (phase == 1) {
        if (std::fabs(y - press.pressY) > scale * kDragStartDp) press.active = true;
        if (press.active) log->SetScrollTop(press.scrollTopAtPress - (y - press.pressY));
        return press.active;
    }
    press.armed = false;
    return press.active;
}

namespace {

// Whether the element is "clog" or "cpin" or lies inside one of them.
bool inChatBox(Rml::Element* e) {
    for (; e; e = e->GetParentNode()) {
        const std::string& id = e->GetId();
        if (id == "clog" || id == "cpin") return true;
    }
    return false;
}

bool pressPending(const ChatPress& press) { return !press.action.empty() || press.armed; }

}  // namespace

namespace {

// A wheel turn over the log, where the document would not scroll it itself
// (the pointer reaches nothing of the log there but its links), scrolls it by
// three of its lines a notch, as the document scrolls its boxes.
void chatLogWheel(Game& game, const SDL_MouseWheelEvent& wheel) {
    if (!game.hudDoc || !game.ui || game.screenState != kScreenMap || game.hud->hudEditorOpen) return;
    const ChatState& chat = game.hud->chat;
    if (!chat.chatOpen || !chat.chatShown) return;
    Rml::Element* log = game.hudDoc->GetElementById("clog");
    Rml::Element* inner = game.hudDoc->GetElementById("clog-in");
    if (!log || !inner || !log->IsVisible(true)) return;
    float density = game.ui->displayScale();
    if (!(density > 0.0f)) density = 1.0f;
    const Rml::Vector2f point{static_cast<float>(wheel.mouseX) * density, static_cast<float>(wheel.mouseY) * density};
    if (!log->IsPointWithinElement(point) || game.ui->isCoveredAt(game.hudDoc, point.x, point.y)) return;
    if (Rml::Context* context = game.ui->context())
        for (Rml::Element* e = context->GetElementAtPoint(point); e; e = e->GetParentNode())
            if (e == log) return;  // a link: the document scrolls its box itself
    float turn = wheel.preciseY != 0.0f ? wheel.preciseY : static_cast<float>(wheel.y);
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) turn = -turn;
    if (turn == 0.0f) return;
    // Away from the user (positive) shows earlier lines.
    log->SetScrollTop(log->GetScrollTop() - turn * std::max(1.0f, inner->computed().lineHeight) * 3.0f);
}

int watchChatWheel(void* userdata, SDL_Event* event) {
    if (event && event->type == SDL_MOUSEWHEEL && userdata) chatLogWheel(*static_cast<Game*>(userdata), event->wheel);
    return 1;
}

}  // namespace

ChatWheelWatch::~ChatWheelWatch() {
    if (game_) SDL_DelEventWatch(watchChatWheel, game_);
}

void ChatWheelWatch::watch(Game& game) {
    if (game_) SDL_DelEventWatch(watchChatWheel, game_);
    game_ = &game;
    SDL_AddEventWatch(watchChatWheel, game_);
}

void bindChatLogPointer(Game& game) {
    if (game.hudDoc) game.hud->chat.wheelWatch.watch(game);
}

bool chatPointerFromHud(Game& game, int phase, float x, float y) {
    ChatPress& press = game.hud->chat.chatPress;
    if (phase == 0) {
        // A press counts on the boxes (the element it landed on).
        if (!game.ui || !inChatBox(game.ui->hoverElement())) return false;
        const bool used = handleChatPointer(game, 0, x, y);
        press.fromHud = pressPending(press);
        return used;
    }
    // Moves and releases while a press lasts, wherever in the document they land.
    return pressPending(press) && handleChatPointer(game, phase, x, y);
}

bool chatPressHeld(const Game& game) {
    const ChatPress& press = game.hud->chat.chatPress;
    return press.fromHud && pressPending(press);
}

void endLostChatPress(Game& game) {
    const ChatPress& press = game.hud->chat.chatPress;
    // The document's held pointer ends the presses it took itself.
    if (press.fromHud || !pressPending(press) || !game.ui) return;
    Rml::Context* context = game.ui->context();
    if (!context || context->LeftButtonHeld()) return;
    const Rml::Vector2i at = context->GetMousePosition();
    handleChatPointer(game, 2, static_cast<float>(at.x), static_cast<float>(at.y));
}

bool chatAction(Game& game, const std::string& act, const std::string& id) {
    ChatState& chat = game.hud->chat;
    if (act == "chat") {
        chat.chatOpen = !chat.chatOpen;
        showEmotePicker(game, false);
    } else if (act == "chat-emo") {
        showEmotePicker(game, !chat.emotePickerOpen);
    } else if (act == "chat-emopick") {
        insertEmote(game, readIndex(id));
    } else if (act == "chat-send") {
        sendChatInput(game);
    } else if (act == "chat-clear") {
        clearChatLog(game);
    } else if (act == "chat-tab") {
        chat.chatTab = readIndex(id);
        chat.chatScrollToEnd = true;
        chat.chatDirty = true;
    } else if (act == "chat-chan") {
        if (chat.speakerItemId > 0) chat.speakerItemId = 0;
        else chat.chatSendChannel = (chat.chatSendChannel + 1) % 4;
        game.applySpeakerChannel();
    } else if (act == "chat-expand") {
        changeChatSize(game, 1);
    } else if (act == "chat-collapse") {
        changeChatSize(game, -1);
    } else if (act == "chat-lock") {
        toggleLock(game);
    } else {
        return false;
    }
    return true;
}

}  // namespace qz
