// Loading of the English language pack ("QZL1" + scrambled JSON body) into
// the process-wide translation table, and the on/off switch of the pack.
#include "hud/settings/LanguagePack.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "net/HttpClient.h"
#include "util/Files.h"
#include "util/Json.h"

namespace qz {

TranslationTable translationTable;

namespace {

// Gates lookups only: switching off leaves translationTable filled, so switching on again needs no
// second read.
bool packOn = false;
bool packLoaded = false;  // the pack is read at most once per run

}  // namespace

std::string scrambleLanguagePack(const std::string& body) {
    std::string out = body;
    // The key index counts from the start of the body, so the 4-byte header must be cut off first.
    // Byte 11 uses key byte 0 again; the key's terminating NUL is never reached.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(out[i] ^ kLanguagePackKey[i % kLanguagePackKeySize]);
    return out;
}

// For example "ui/shop.json" gives "shop", and "shop.json.bak" also gives "shop", since the cut
// drops everything from ".json" on.
std::string languagePackSection(const std::string& memberName) {
    const std::size_t slash = memberName.rfind('/');
    std::string section = slash == std::string::npos ? memberName : memberName.substr(slash + 1);
    if (section.size() > 4) {
        const std::size_t dot = section.rfind(".json");
        if (dot != std::string::npos) section.resize(dot);
    }
    return section;
}

std::string translateText(const std::string& section, const std::string& key, const std::string& source,
                          const std::string& fallback) {
    if (!packOn) return fallback;
    // Each level is searched with find, because operator[] would add an empty entry to the shared
    // table for every miss.
    auto s = translationTable.find(section);
    if (s == translationTable.end()) return fallback;
    auto k = s->second.find(key);
    if (k == s->second.end()) return fallback;
    auto t = k->second.find(source);
    return t == k->second.end() ? fallback : t->second;
}

void useLanguagePack(bool on, const std::string& uiDir) {
    packOn = on;
    if (!on || packLoaded) return;
    // Set before the read, so a missing or unusable pack is not tried again; uiDir no longer
    // matters after this.
    packLoaded = true;
    std::string path = uiDir.empty() ? std::string("/") : uiDir;
    // Adds the separator only when needed: "ui" and "ui/" both lead to "ui/lang/en.pack", and an
    // empty uiDir to "/lang/en.pack".
    if (path.back() != '/' && path.back() != '\\') path += '/';
    Game::loadLanguagePack(path + "lang/en.pack");
}

bool languagePackOn() { return packOn; }

LanguagePackResult mergeLanguagePack(const std::string& bytes, std::string* why) {
    // A header with no body after it, exactly 4 bytes, counts as a bad header too.
    if (bytes.size() <= 4 || bytes.compare(0, 4, "QZL1") != 0) return LanguagePackResult::BadHeader;
    std::string error;
    const nlohmann::json root = jsonParse(scrambleLanguagePack(bytes.substr(4)), &error);
    // Checked before the table is touched. A discarded root means the text did not parse, and only
    // then does the parser's error apply.
    if (!root.is_object()) {
        if (why) *why = root.is_discarded() ? error : "nao e um objeto";
        return LanguagePackResult::BadBody;
    }
    for (const auto& [name, sectionValue] : root.items()) {
        if (!sectionValue.is_object()) continue;
        // Members that differ only in folder share a section: "a/x.json" and "b/x.json" both fill
        // "x", and for the same key and source the later one wins.
        const std::string section = languagePackSection(name);
        for (const auto& [key, entries] : sectionValue.items()) {
            if (!entries.is_object()) continue;
            for (const auto& [source, translated] : entries.items())
                if (translated.is_string()) translationTable[section][key][source] = jsonAsString(translated);
        }
    }
    return LanguagePackResult::Merged;
}

void Game::loadLanguagePack(const std::string& path) {
    // The pack comes with the interface files, which may be links in a developer's checkout.
    std::string bytes;
    // The read is capped at the HTTP client's default body limit.
    const FileRead got =
        readRegularFile(path, bytes, {.maxBytes = HttpClient::kDefaultMaxBodyBytes, .links = FileLinks::Follow});
    if (got.status == FileReadStatus::Missing) return;  // no pack: every text stays built in
    if (!got.ok()) {
        SDL_Log("Idioma: pacote ignorado (%s): %s", got.reason.c_str(), path.c_str());
        return;
    }
    std::string why;
    // `why` is filled only for a bad body, so the header message does without it.
    switch (mergeLanguagePack(bytes, &why)) {
        case LanguagePackResult::BadHeader:
            SDL_Log("Idioma: pacote ignorado (sem cabecalho QZL1): %s", path.c_str());
            break;
        case LanguagePackResult::BadBody:
            SDL_Log("Idioma: pacote ignorado (conteudo invalido): %s (%s)", path.c_str(), why.c_str());
            break;
        case LanguagePackResult::Merged: break;
    }
}

}  // namespace qz
