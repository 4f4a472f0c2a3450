// The client settings file "hud.json" in the cache directory: read once at
// construction, rewritten after every settings change. The document is also
// the wire form of the server copy, so the same reading rules serve both.
#include "game/Game.h"
#include "hud/HudState.h"
#include "util/Files.h"
#include "util/Json.h"
#include "panels/SystemsState.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace qz {

namespace {

// Far more than any settings document the program writes.
constexpr std::size_t kMaxSettingsFileBytes = std::size_t{4} << 20;

// The comparison is exact, so a platform word outside both lists is neither mobile nor desktop and
// gets the higher default frame rate in applySettingsJson.
bool isMobileWord(const std::string& platform) { return platform == "ios" || platform == "android"; }
bool isDesktopWord(const std::string& platform) {
    return platform == "windows" || platform == "mac" || platform == "linux";
}

// A position: exactly two numbers, each clamped to 0..1.
bool readPosition(const nlohmann::json& doc, const char* key, Game::Point& out) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return false;
    const double x = (*it)[0].get<double>(), y = (*it)[1].get<double>();
    // std::clamp lets NaN through unchanged, so the finite test must come first. On any false
    // return out is left untouched.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out = {static_cast<float>(std::clamp(x, 0.0, 1.0)), static_cast<float>(std::clamp(y, 0.0, 1.0))};
    return true;
}

}  // namespace

Game::json Game::settingsJson() {
    json doc = json::object();
    doc["quality"] = quality;
    doc["fxLevel"] = fxLevel;
    doc["fps"] = fpsCap;
    if (isMobileWord(platform)) doc["fpsMob"] = 1;
    if (isDesktopWord(platform)) doc["fpsPc"] = 1;
    doc["speed"] = speed;
    doc["battleZoom"] = battleZoom;
    doc["battleZoomDef"] = 70;
    doc["musicVol"] = musicVolume;
    doc["sfxVol"] = sfxVolume;
    doc["sfx"] = sfxOn;
    doc["chatSize"] = hud->chatSizeStep;
    // Negative coordinates mean that no position has been chosen. The key is then left out, and on
    // reading a missing key leaves mailPos as it was.
    if (hud->mailPos.first >= 0.0f && hud->mailPos.second >= 0.0f)
        doc["mailPos"] = json::array({static_cast<double>(hud->mailPos.first), static_cast<double>(hud->mailPos.second)});
    json opt = json::object();
    for (const auto& [name, on] : prefs) opt[name] = on;
    doc["opt"] = opt;
    doc["sysFavs"] = systemsState->systemFavourites;
    return doc;
}

// Mostly a full replacement, not a merge: a missing number or sound switch goes back to its
// default instead of keeping the current value. The exceptions are quality, mailPos and the
// entries of opt, which stay as they are when absent.
void Game::applySettingsJson(const json& settings) {
    if (!settings.is_object()) return;
    quality = std::clamp(jsonInt(settings, "quality", quality), 0, 2);
    fxLevel = std::clamp(jsonInt(settings, "fxLevel", 2), 0, 2);
    const int fpsDefault = isMobileWord(platform) || isDesktopWord(platform) ? 60 : 120;
    fpsCap = std::clamp(jsonInt(settings, "fps", fpsDefault), 20, 120);
    speed = std::clamp(jsonInt(settings, "speed", 1), 1, 10);
    // The integer division rounds down to a step of 5 before the range is applied: 73 becomes 70,
    // 48 becomes 45 and is then raised to 50, and 133 becomes 130.
    battleZoom = std::clamp(jsonInt(settings, "battleZoom", 70) / 5 * 5, 50, 130);
    musicVolume = std::clamp(jsonInt(settings, "musicVol", 45), 0, 100);
    sfxVolume = std::clamp(jsonInt(settings, "sfxVol", 70), 0, 100);
    sfxOn = jsonBool(settings, "sfx", true);
    hud->chatSizeStep = std::clamp(jsonInt(settings, "chatSize", 1), 0, 4);
    Point pos;
    if (readPosition(settings, "mailPos", pos)) hud->mailPos = pos;
    if (auto opt = settings.find("opt"); opt != settings.end() && opt->is_object())
        for (const auto& [name, value] : opt->items()) {
            auto flag = prefs.find(name);
            // Only names already in prefs are accepted, and only with a boolean value, so a
            // document cannot add options.
            if (flag != prefs.end() && value.is_boolean()) flag->second = value.get<bool>();
        }
    // Emptied first, so a document without sysFavs leaves no favourites. The limit of 8 counts
    // accepted strings, so skipped entries take no place.
    systemsState->systemFavourites.clear();
    if (auto favs = settings.find("sysFavs"); favs != settings.end() && favs->is_array())
        for (const json& key : *favs)
            if (key.is_string() && systemsState->systemFavourites.size() < 8) systemsState->systemFavourites.push_back(key.get<std::string>());
    hud->mailPlacePending = true;
}

void Game::loadSettings() {
    const std::string path = cacheDir + "hud.json";
    std::string text;
    const FileRead got = readRegularFile(path, text, {.maxBytes = kMaxSettingsFileBytes});
    // A missing file is the normal first start: the members keep their initial values and there is
    // nothing to set aside.
    if (got.status == FileReadStatus::Missing) {
        SDL_Log("Configuracoes: %s ausente, usando os valores padrao", path.c_str());
        return;
    }
    // Holds the read error, if any; the parse checks below fill it in when the text was read but
    // is not a usable object. Non-empty text here decides that the file is set aside.
    std::string why = got.reason;
    json doc;
    if (got.ok()) {
        std::string error;
        doc = jsonParse(text, &error);
        if (doc.is_discarded())
            why = error.empty() ? "JSON invalido" : error;
        else if (!doc.is_object())
            why = "nao e um objeto JSON";
    }
    // A file that cannot be used is set aside, so the next save does not
    // write over what the player had.
    if (!why.empty()) {
        SDL_Log("Configuracoes: %s invalido (%s), usando os valores padrao", path.c_str(), why.c_str());
        setFileAside(path, why);
        return;
    }
    try {
        // Values are assigned one after another, so those set before an exception stay in force
        // while the file is set aside.
        applySettingsJson(doc);
    } catch (const std::exception& e) {
        SDL_Log("Configuracoes: %s com valor invalido (%s)", path.c_str(), e.what());
        setFileAside(path, e.what());
    }
}

void Game::saveSettings() {
    const std::string path = cacheDir + "hud.json";
    const std::string temp = path + ".tmp";
    // The replace handler matters because dump otherwise throws on text that is not valid UTF-8;
    // bad bytes are written as replacement characters instead.
    const std::string text = settingsJson().dump(-1, ' ', false, json::error_handler_t::replace);
    // Written beside the file and renamed over it, so a crash mid-write never
    // leaves a truncated settings file behind.
    bool ok = false;
    if (std::FILE* f = std::fopen(temp.c_str(), "wb")) {
        // Each call stands before "&& ok" so that it runs even after an earlier failure; the other
        // way round, a short write would skip fclose and leak the handle. Any failed step keeps ok
        // false.
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        ok = std::fflush(f) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    // Only a completely written and closed file may take the place of the old one; on failure the
    // temporary file is removed and the previous settings remain.
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        SDL_Log("Configuracoes: falha ao gravar %s", path.c_str());
    }
    // Set whether or not the disk write worked. Each further save moves the time forward, so a
    // quick run of changes leads to one due time, 1.5 after the last of them.
    settingsUploadAt = gameTime + 1.5;
}

}  // namespace qz
