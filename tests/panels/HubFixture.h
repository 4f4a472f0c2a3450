#pragma once
// A real game object on a hidden window (offscreen video driver) with a
// private interface directory of small panel documents, and the test panels
// registered under their keys for the duration of one test.
#include "RecordingPanel.h"

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "game/Game.h"
#include "rml/Rml.h"
#include "support/SourceDir.h"
#include "support/UiWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace qz::test {

inline const char* kPanelDocument =
    "<rml><head><style>body{position:absolute;left:0;top:0;width:400px;height:300px;}"
    "#win{position:absolute;left:0;top:0;width:400px;height:300px;}"
    "#btn{position:absolute;left:10px;top:10px;width:80px;height:30px;}</style></head>"
    "<body><div id=\"win\"><div id=\"btn\" data-act=\"buy\" data-id=\"9\"><span id=\"inner\">comprar</span></div>"
    "<div id=\"bare\" data-act=\"close\">fechar</div><div id=\"plain\">texto</div><div id=\"out\"></div></div>"
    "</body></rml>";

class HubFixture : public ::testing::Test {
protected:
    // The server URL the game's network thread talks to; nothing is sent
    // unless a test signs in.
    virtual std::string serverUrl() { return "https://127.0.0.1:9"; }

    void SetUp() override {
        panelLog().clear();
        ASSERT_TRUE(startVideo()) << SDL_GetError();
        Renderer::setWindowAttributes();
        window_ = SDL_CreateWindow("panels", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<Renderer>();
        // The GPU context of the case before, as for every window of the
        // interface tests: making one costs more than most of these cases.
        ASSERT_TRUE(renderer_->init(window_, keptGpuContext())) << renderer_->lastError();
        dir_ = std::filesystem::temp_directory_path() / ("qz-panels-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "ui" / "fonts");
        std::filesystem::create_directories(dir_ / "cache");
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir_ / "ui" / "fonts" / "sans.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        write("testpanel.rml", kPanelDocument);
        write("nowin.rml", "<rml><body><div id=\"plain\" data-act=\"x\">sem janela</div></body></rml>");
        {
            // The game's shared dialog document, on which the panels' dialogs are shown.
            std::ifstream in(sourceDir() + "/ui/modal.rml", std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            write("modal.rml", text.str());
        }
        ui_ = std::make_unique<Ui>();
        ASSERT_TRUE(ui_->init(window_, *renderer_, (dir_ / "ui").string() + "/"));
        game_ = std::make_unique<Game>(*renderer_, *ui_, serverUrl(), (dir_ / "cache").string() + "/", "linux", "");
        renderer_->windowWidth = 1280;
        renderer_->windowHeight = 720;
    }

    void TearDown() override {
        game_.reset();
        for (auto& [key, previous] : saved_) {
            if (previous)
                SysPanel::registry()[key] = *previous;
            else
                SysPanel::registry().erase(key);
        }
        saved_.clear();
        if (ui_) ui_->shutdown();
        ui_.reset();
        if (renderer_) shutdownKeepingContext(*renderer_);
        renderer_.reset();
        if (window_) SDL_DestroyWindow(window_);
        stopVideo();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Registers a recording panel under the key for this test only (a key
    // that the program also registers is restored afterwards).
    void registerPanel(const std::string& key, PanelSpec spec = {}) {
        if (!saved_.count(key)) {
            auto it = SysPanel::registry().find(key);
            saved_[key] = it == SysPanel::registry().end() ? std::nullopt : std::optional<PanelFactory>(it->second);
        }
        SysPanel::registerFactory(key.c_str(), [key, spec] { return std::make_shared<RecordingPanel>(key, spec); });
    }

    RecordingPanel* panel(const std::string& key) {
        auto it = game_->sysPanels.find(key);
        return it == game_->sysPanels.end() ? nullptr : dynamic_cast<RecordingPanel*>(it->second.get());
    }

    bool isOpen(const std::string& key) {
        RecordingPanel* p = panel(key);
        return p && p->open;
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / "ui" / name, std::ios::binary) << text;
    }

    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<Game> game_;
    std::filesystem::path dir_;
    std::map<std::string, std::optional<PanelFactory>> saved_;
};

}  // namespace qz::test
