// The announcement queue and banner. Pushes queue here; every frame the banner
// takes the front announcement once the current one has run out, lays out its
// text, icon and tag, and animates an overshooting entry, a glow, a moving
// shine and six sparkles, then a short exit. Leaving the map or hiding the
// interface hides the banner without touching the queue or its timer.
#include "world/env/Announcements.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "hud/HudState.h"
#include "hud/chat/LinkMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

void pushAnnouncement(std::vector<json>& queue, const json& payload) {
    const json& value = (payload.is_array() && !payload.empty()) ? payload.back() : payload;
    if (!value.is_object()) return;
    queue.push_back(value);
    while (queue.size() > kAnnouncementQueueLimit) queue.erase(queue.begin());
}

void queueAnnouncement(Game& game, const json& record) { pushAnnouncement(game.world->announcements, record); }

double announcementDuration(bool ban, std::size_t waiting) {
    if (ban) return 8.0;
    return waiting < 4 ? 4.6 : 3.2;
}

namespace {

double numberOr(const json& object, const char* key, double fallback) {
    return jsonDouble(object, key, fallback, kJsonLoose);
}

// The integer part of a number read from an announcement, held to a range
// that prints sensibly.
long long wholeNumber(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<long long>(std::clamp(v, -1e15, 1e15));
}

// With an icon the texts start right of it in the large size; without one
// they take the whole width in the small size.
void placeTexts(BannerLayout& out, bool withIcon, const char* msgWidth) {
    out.iconShown = withIcon;
    out.msgLeft = out.tagLeft = withIcon ? "56dp" : "16dp";
    out.msgWidth = msgWidth;
    out.msgFontSize = withIcon ? "15dp" : "12dp";
    out.tagWidth = withIcon ? "408dp" : "488dp";
}

}  // namespace

BannerLayout bannerLayoutFor(const json& a, const std::string& uiDir) {
    BannerLayout out;
    out.ban = jsonBool(a, "ban");
    if (out.ban) {
        std::string name = jsonStr(a, "characterName");
        if (name.empty()) name = "Jogador";
        std::string reason = jsonStr(a, "reason");
        if (reason.empty()) reason = "não informado";
        const bool account = jsonStr(a, "scope") == "account";
        out.msgRml = std::string(account ? "A conta de " : "") + "<span class=\"p\">" + escapeRml(name) +
                     "</span> foi " + (account ? "BANIDA" : "BANIDO") + " permanentemente!";
        out.whyRml = "Motivo: <span class=\"i\">" + escapeRml(reason) + "</span>";
        out.icon = uiDir + "img/sec-shield-ban.png";
        out.tag = "BANIMENTO";
        placeTexts(out, true, "440dp");
        return out;
    }
    const std::string player = jsonStr(a, "playerName");
    std::string item = jsonStr(a, "itemName");
    if (item.empty()) item = "item";
    const long long round = wholeNumber(numberOr(a, "roundIndex", 4));
    const long long quantity = wholeNumber(numberOr(a, "quantity", 1));
    if (!player.empty()) {
        out.msgRml = "<span class=\"p\">" + escapeRml(player) + "</span> fabricou <span class=\"i\">" +
                     escapeRml(item) + (quantity > 1 ? " x" + std::to_string(quantity) : std::string()) +
                     "</span> na rodada " + std::to_string(round) + "!";
    } else {
        const std::string message = jsonStr(a, "message");
        out.msgRml = linkTextRmlFull(message.empty() ? item : message);
    }
    std::string icon = jsonStr(a, "iconUrl");
    if (icon.empty() && a.is_object() && a.contains("iconCode")) icon = iconPath(jsonStr(a, "iconCode"));
    const bool alchemy = !player.empty() || (a.is_object() && a.contains("roundIndex")) || !icon.empty();
    if (alchemy && icon.empty()) icon = "/res/barro-magico.png?alchemy=99001";
    out.icon = icon;
    if (!icon.empty()) {
        placeTexts(out, true, "408dp");
        out.tag = "ALQUIMIA  -  RODADA " + std::to_string(round);
    } else {
        placeTexts(out, false, "488dp");
        out.tag = jsonStr(a, "tag");
        if (out.tag.empty()) out.tag = "AVISO DO SISTEMA";
    }
    return out;
}

BannerPose bannerPose(float d, float D) {
    BannerPose p;
    if (d < 0.45f) {
        const float u = std::max(d, 0.0f) / 0.45f, b = u - 1;
        const float e = 1 + 2.7f * b * b * b + 1.7f * b * b;  // overshooting ease-out
        p.translate = (1 - e) * -70;
        p.scale = 0.15f * e + 0.85f;
        p.opacity = std::min(2.5f * u, 1.0f);
    } else if (d > D - 0.35f) {
        const float t = std::clamp((d - (D - 0.35f)) / 0.35f, 0.0f, 1.0f);
        p.translate = -50 * t * t;
        p.opacity = 1 - t;
    }
    return p;
}

namespace {

// QZ_ANNOUNCE_TEST: the banner shows in every screen state, and a ban notice
// and three alchemy prizes are queued on the first frame.
bool announceTest() {
    static const bool on = testHooks().announceTest.get() != nullptr;
    return on;
}

void queueSamples(Game& game) {
    queueAnnouncement(game, json{{"ban", true},
                                 {"characterName", "Trapaceiro"},
                                 {"scope", "account"},
                                 {"reason", "uso de programas ilegais"}});
    queueAnnouncement(game, json{{"playerName", "Alquimista"}, {"itemName", "Poção Dourada"}, {"roundIndex", 2}});
    queueAnnouncement(game, json{{"playerName", "Ferreira"}, {"itemName", "Gema Rubra"}, {"quantity", 3}});
    queueAnnouncement(game, json{{"playerName", "Mestre"}, {"itemName", "Elixir Arcano"}, {"roundIndex", 5}});
}

void showLayout(Rml::ElementDocument* doc, const BannerLayout& l) {
    setClassById(doc, "ann", "ban", l.ban);
    setRmlById(doc, "msg", l.msgRml);
    setRmlById(doc, "why", l.whyRml);
    if (Rml::Element* ico = doc->GetElementById("ico")) ico->SetAttribute("src", l.icon);
    setTextById(doc, "tag", l.tag);
    const char* display = l.iconShown ? "block" : "none";
    setPropertyById(doc, "ico", "display", display);
    setPropertyById(doc, "ico-bg", "display", display);
    setPropertyById(doc, "msg", "left", l.msgLeft);
    setPropertyById(doc, "msg", "width", l.msgWidth);
    setPropertyById(doc, "msg", "font-size", l.msgFontSize);
    setPropertyById(doc, "tag", "left", l.tagLeft);
    setPropertyById(doc, "tag", "width", l.tagWidth);
}

}  // namespace

void syncAnnouncementBanner(Game& game) {
    BannerState& b = game.world->panels.banner;
    auto& queue = game.world->announcements;
    const bool test = announceTest();
    if (test && !b.samplesQueued) {
        b.samplesQueued = true;
        queueSamples(game);
    }
    // 1. First use.
    if (!b.document) {
        if (b.loadFailed || !game.ui) return;
        b.document = game.ui->loadDocument("announce.rml");
        if (!b.document) {
            b.loadFailed = true;  // logged by the loader; the banner stays off
            return;
        }
        game.ui->showDocument(b.document);
        std::string sparks;
        for (int i = 0; i < 6; ++i) sparks += "<div class=\"spk\" id=\"sk" + std::to_string(i) + "\"></div>";
        setRmlById(b.document, "spk", sparks);
    }
    Rml::ElementDocument* doc = b.document;

    // 2. Only in the map (or under the test hook), and not while the interface is hidden.
    if ((game.screenState != kScreenMap && !test) || game.hud->uiHidden) {
        setPropertyById(doc, "ann", "display", "none");
        return;
    }

    // 3. The next announcement once the current one has run out.
    const double now = game.gameTime;
    if (b.startTime < 0.0 || now - b.startTime > b.duration) {
        if (queue.empty()) {
            b.startTime = -1.0;
            setPropertyById(doc, "ann", "display", "none");
            return;
        }
        const std::size_t waiting = queue.size();
        const json next = std::move(queue.front());
        queue.erase(queue.begin());
        const BannerLayout layout = bannerLayoutFor(next, game.ui->uiDir);
        b.startTime = now;
        b.duration = announcementDuration(layout.ban, waiting);
        showLayout(doc, layout);
    }

    // 4-7. Animation.
    const float d = static_cast<float>(now - b.startTime), D = static_cast<float>(b.duration);
    const BannerPose pose = bannerPose(d, D);
    setPropertyById(doc, "ann", "display", "block");
    setPropertyById(doc, "ann", "opacity", fmtFloat2(pose.opacity));
    setPropertyById(doc, "ann", "transform",
                    "translateY(" + formatDp(pose.translate) + ") scale(" + fmtFloat2(pose.scale) + ")");
    setPropertyById(doc, "glow", "opacity", fmtFloat2(0.45f * std::sin(4 * d) + 0.55f));
    setPropertyById(doc, "shine", "left", formatDp(std::fmod(1.3 * d, 1.6) * 640 - 90));
    for (int i = 0; i < 6; ++i) {
        const std::string id = "sk" + std::to_string(i);
        setPropertyById(doc, id, "left", formatDp(30 * std::sin(3.1 * i) + (i % 3) * 200 + 20));
        setPropertyById(doc, id, "top", formatDp(i < 3 ? -8 : 46));
        const float s = std::max(std::sin((0.37f * i + 2.2f) * d + 1.9f * i), 0.0f);
        setPropertyById(doc, id, "opacity", fmtFloat2(s * s));
    }
}

}  // namespace qz
