/*
 * Turns the hub's calls into log lines through note(), while the size, document, scale and
 * stay-open queries are answered without logging, mostly from the PanelSpec given at construction.
 * Action and render lines also carry the inherited dirty flag. The log outlives the panels, so
 * lines from an earlier test in the same process remain until a caller clears it.
 */
#pragma once
// A panel for the hub tests: records every operation the hub calls, in order,
// as "key:operation[:details]" lines in one shared log.
#include "panels/SysPanel.h"

#include <string>
#include <vector>

namespace qz::test {

std::vector<std::string>& panelLog();

struct PanelSpec {
    std::string document = "testpanel.rml";
    float width = 400.0f;
    float height = 300.0f;
    bool staysOpen = false;
    bool autoEnlarge = true;
};

class RecordingPanel : public SysPanel {
public:
    RecordingPanel(std::string key, PanelSpec spec) : key_(std::move(key)), spec_(std::move(spec)) {}

    const char* documentFile() override { return spec_.document.c_str(); }
    float width() override { return spec_.width; }
    float height() override { return spec_.height; }
    void opened() override { note("opened"); }
    void preload() override { note("preload"); }
    void action(const std::string& act, const std::string& id) override {
        note("action:" + act + ":" + id + (dirty ? ":dirty" : ":clean"));
    }
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override {
        note("rpc:" + method + ":" + (ok ? "ok" : "fail"));
        lastResult = result;
        // Failed replies are stored too, so index i belongs to the i-th rpc() call, while
        // lastResult holds just the newest.
        ownReplies.push_back(replyIsOwn);
    }
    void event(const std::string& name, const nlohmann::json&) override { note("event:" + name); }
    void render() override {
        note(std::string("render:") + (dirty ? "dirty" : "clean"));
        // Cleared after the note, so a second render with no change in between logs render:clean.
        dirty = false;
    }
    void pointer(int phase, float x, float y) override {
        // The casts cut toward zero: phase 1 at (12.9, -0.5) logs pointer:1:12:0.
        note("pointer:" + std::to_string(phase) + ":" + std::to_string(static_cast<int>(x)) + ":" +
             std::to_string(static_cast<int>(y)));
    }
    bool staysOpen() override { return spec_.staysOpen; }
    void closed() override { note("closed"); }
    bool autoEnlarge() override { return spec_.autoEnlarge; }
    float panelScale() override { return scaleOverride > 0.0f ? scaleOverride : SysPanel::panelScale(); }

    const std::string& key() const { return key_; }
    float scaleOverride = 0.0f;  // > 0 replaces the base scale
    nlohmann::json lastResult;
    std::vector<bool> ownReplies;  // replyIsOwn as each rpc() saw it

private:
    // The key prefix tells panels apart in the shared log: key mail gives mail:opened.
    void note(const std::string& what) { panelLog().push_back(key_ + ":" + what); }
    std::string key_;
    PanelSpec spec_;
};

}  // namespace qz::test
