/*
 * Turns a test file into JSON in two stages, read then parse; a failure in either is logged and
 * returned as null.
 */
#include "util/JsonFile.h"

#include <SDL.h>

#include <string>

#include <nlohmann/json.hpp>

#include "util/Files.h"
#include "util/Json.h"

namespace qz {

nlohmann::json readJsonTestFile(const char* path, const char* tag) {
    std::string text;
    FileLimits limits;
    limits.maxBytes = 4u << 20;
    limits.links = FileLinks::Follow;
    const FileRead read = readRegularFile(path ? path : "", text, limits);
    if (!read.ok()) {
        SDL_Log("%s arquivo de teste ilegivel (%s): pedindo ao servidor", tag, read.reason.c_str());
        return nullptr;
    }
    std::string error;
    nlohmann::json parsed = jsonParse(text, &error);
    // The error text, not the value, decides: a valid file may itself hold null.
    if (!error.empty()) {
        SDL_Log("%s arquivo de teste invalido (%s): pedindo ao servidor", tag, error.c_str());
        return nullptr;
    }
    return parsed;
}

}  // namespace qz
