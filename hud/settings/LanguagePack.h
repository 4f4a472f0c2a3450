#pragma once
// The English language pack: built-in (Portuguese) texts mapped to English
// ones by section, element key and source text.
#include <cstddef>
#include <map>
#include <string>

namespace qz {

using TranslationTable = std::map<std::string, std::map<std::string, std::map<std::string, std::string>>>;

// Process-wide; filled only by Game::loadLanguagePack, never cleared.
extern TranslationTable translationTable;

// The 11-byte key every pack body is XORed with.
constexpr char kLanguagePackKey[] = "Qz#Lang@Pk1";
constexpr std::size_t kLanguagePackKeySize = 11;

// XOR of every byte with the pack key byte (index mod 11); its own inverse.
std::string scrambleLanguagePack(const std::string& body);
// The section name of a pack member name: what follows the last "/", cut
// before its last ".json" when that text is longer than 4 characters and holds it.
std::string languagePackSection(const std::string& memberName);
enum class LanguagePackResult { Merged, BadHeader, BadBody };
// Merges a whole pack file's bytes into translationTable; an unusable pack
// changes nothing. For a bad body, `why` (when given) says what was wrong.
LanguagePackResult mergeLanguagePack(const std::string& bytes, std::string* why = nullptr);
// Switches the English pack on or off; the first switch-on reads
// "lang/en.pack" of the interface directory, once per run.
void useLanguagePack(bool on, const std::string& uiDir);
bool languagePackOn();
// The translation when the pack is switched on and has the entry, else the fallback.
std::string translateText(const std::string& section, const std::string& key, const std::string& source,
                          const std::string& fallback);

}  // namespace qz
