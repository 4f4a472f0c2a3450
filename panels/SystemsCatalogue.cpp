// The built-in systems catalogue, its categories and the search folding.
#include "panels/SystemsCatalogue.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

namespace qz {

namespace {

// The keys tie this table to kDisplayLabels and to the lists in systemCategories, so a renamed key
// has to change in all of them. Keys are unique here; icons are not, and several entries share one
// picture. The labels are partly written without accents, and systemDisplayLabel puts the accented
// spelling in their place.
const std::vector<SystemEntry> kCatalogue = {
    {"mail", "Correio", "img/mail-icon.png"},
    {"time-cards", "Cartões de Privilégio", "img/card-icon.png"},
    {"activities", "Atividades", "/flash-hud/system-icons/activities.png"},
    {"world-boss", "Boss Global", "/flash-hud/system-icons/battle.png"},
    {"combine", "Combinar", "/icon/ui/UI_GLOBAL_000004.png"},
    {"alchemy", "Alquimia", "/res/barro-magico.png?alchemy=99001"},
    {"monster-heart", "Coracao Monstro", "/icon/ui/UI_GLOBAL_000009.png"},
    {"e-war", "E.Guerra", "/flash-hud/system-icons/e-war.png"},
    {"pet-arena", "Arena Mascote", "/flash-hud/system-icons/pet-arena.png"},
    {"brave-battlefield", "Campo dos Bravos", "/flash-hud/system-icons/pet-arena.png"},
    {"secret-adventure", "Aventura Secreta", "/icon/ui/UI_GLOBAL_000005.png"},
    {"pet-soul", "VezaDud", "/icon/ui/UI_GLOBAL_000010.png"},
    {"obsidian", "Obsidiana", "/flash-hud/system-icons/obsidian.png"},
    {"judgement-land", "Terra Julgamento", "/flash-hud/system-icons/judgement-land.png"},
    {"collection", "Colecao", "/icon/ui/UI_GLOBAL_000012.png"},
    {"vestiario", "Vestiario", "/icon/ui/UI_GLOBAL_000012.png"},
    {"arquivo", "Arquivo", "/icon/ui/UI_GLOBAL_000012.png"},
    {"battle-pass", "Passe de Batalha", "/flash-hud/system-icons/battle-pass.png"},
    {"awaken", "Despertar", "/flash-hud/system-icons/awaken.png"},
    {"puzzle", "Puzzle", "/icon/ui/UI_GLOBAL_000007.png"},
    {"carved-space", "Espaco Esculpido", "/flash-hud/system-icons/carved-space.png"},
    {"adventure-medal", "Medalha Aventura", "/flash-hud/system-icons/adventure-medal.png"},
    {"gem-inspiration", "Cristal Eterno", "/flash-hud/system-icons/gem-inspiration.png"},
    {"pet-stone", "Joias Shaku", "/flash-hud/system-icons/gem-inspiration.png"},
    {"horcrux", "Horcrux", "/icon/item/ITEM_NORMAL_200838.png"},
    {"dialog-balloons", "Baloes", "/flash-hud/system-icons/dialog-balloons.png"},
    {"pray", "Rezar", "/flash-hud/system-icons/pray.png"},
    {"nature-power", "Poder Natureza", "/flash-hud/system-icons/nature-power.png"},
    {"pet-evolution", "Livro de Evolucoes", "/icon/ui/UI_GLOBAL_000217.png"},
    {"enigma", "Enigma", "/flash-hud/system-icons/enigma.png"},
    {"heraldry", "Heraldica", "/flash-hud/system-icons/heraldry.png"},
    {"training-formation", "Sala de Treino", "/flash-hud/system-icons/training-formation.png"},
    {"magic-array", "Formacao Treino", "/flash-hud/system-icons/magic-array.png"},
    {"auto-dg", "AutoDG", "/flash-hud/system-icons/auto-dg.png"},
    {"guess", "Adivinhar", "/flash-hud/system-icons/guess.png"},
    {"catastrophe", "Catastrofe", "/flash-hud/system-icons/catastrophe.png"},
    {"palace", "Palacio", "/flash-hud/system-icons/palace.png"},
    {"monster-log", "Log Monstros", "/flash-hud/system-icons/monster-log.png"},
    {"dora-stone", "Pedra Dura", "/flash-hud/system-icons/dora-stone.png"},
    {"pet-talent", "Talento Mascote", "/flash-hud/system-icons/pet-talent.png"},
    {"robbery", "Roubo", "/flash-hud/system-icons/robbery.png"},
    {"battle", "Batalha", "/flash-hud/system-icons/battle.png"},
    {"crane", "Maquina de Bonecas", "/icon/ui/UI_GLOBAL_000007.png"},
    {"daily-diary", "Diario", "/flash-hud/system-icons/daily-diary.png"},
    {"gold-paper", "Ouro por Papel", "/icon/item/ITEM_NORMAL_180408.png"},
    {"style-star", "Estrela do Estilo", "/icon/equip/EQUIP_NORMAL_600150.png"},
    {"fantasy", "Fantasia", "/icon/equip/EQUIP_NORMAL_600150.png"},
    {"modas", "Modas", "/icon/equip/EQUIP_NORMAL_600150.png"},
    {"aura-altar", "Altar da Aura", "/icon/item/ITEM_NORMAL_990101.png"},
    {"achievements", "Conquistas", "/icon/ui/UI_GLOBAL_000012.png"},
    {"fairy", "Elfo", "/icon/item/ITEM_NORMAL_250.png"},
    {"ko-skins", "Telas de K.O.", "web/ko/icon.png"},
    {"fazenda", "Minha Roça", "img/fazenda/icon.png"},
    {"natal", "Natal Orvel", "img/eventos/icon-natal.png"},
    {"festival", "Festival da Colheita", "img/eventos/icon-festival.png"},
    {"eclipse", "Noite do Eclipse", "img/eventos/icon-eclipse.png"},
    {"expedicao", "Expedições", "img/sistemas/icon-expedicao.png"},
    {"cartas", "Cartas", "img/sistemas/icon-cartas.png"},
    {"misterio", "Mistério", "img/sistemas/icon-misterio.png"},
    {"questioning", "C. Respostas", "/flash-hud/system-icons/enigma.png"},
    {"competicao", "Competição", "/flash-hud/system-icons/battle.png"},
};

// Labels that win over the catalogue's own: "collection" is "Colecao" in its entry but is shown as
// "Coleção". A key without a line here keeps the entry's label.
const std::map<std::string, std::string> kDisplayLabels = {
    {"monster-heart", "Coração Monstro"},
    {"collection", "Coleção"},
    {"vestiario", "Vestiário"},
    {"carved-space", "Espaço Esculpido"},
    {"dialog-balloons", "Balões"},
    {"heraldry", "Heráldica"},
    {"training-formation", "Sala de Treino"},
    {"catastrophe", "Catástrofe"},
    {"palace", "Palácio"},
    {"crane", "Máquina de Bonecas"},
    {"daily-diary", "Diário"},
    {"nucleus", "Núcleos"},
    {"pet-evolution", "Livro de Evoluções"},
    {"pet-stone", "Jóias Shaku"},
    {"magic-array", "Formação Treino"},
    {"fazenda", "Minha Roça"},
};

// The two-byte UTF-8 letters a search folds to plain ASCII.
struct Fold {
    // Must hold exactly two bytes, because foldSearchText compares the first two and then skips
    // two. A plain ASCII letter or a three-byte character would not work here.
    const char* utf8;
    char ascii;
};
// Capitals map straight to the small letter, since the byte-wise lowering in foldSearchText does
// not handle two-byte letters. A letter that is not listed, such as "ü", stays unfolded, so a
// search for "u" does not find it.
const Fold kFolds[] = {
    {"á", 'a'}, {"à", 'a'}, {"â", 'a'}, {"ã", 'a'}, {"Á", 'a'}, {"Ã", 'a'}, {"é", 'e'},
    {"ê", 'e'}, {"É", 'e'}, {"í", 'i'}, {"Í", 'i'}, {"ó", 'o'}, {"ô", 'o'}, {"õ", 'o'},
    {"Ó", 'o'}, {"Õ", 'o'}, {"ú", 'u'}, {"Ú", 'u'}, {"ç", 'c'}, {"Ç", 'c'},
};

}  // namespace

// The vector is filled during static initialisation, so another source file's static initialiser
// must not rely on it yet; systemCategories, built on first call, has no such limit.
const std::vector<SystemEntry>& systemCatalogue() { return kCatalogue; }

// A linear search by exact, case-sensitive key. The pointer leads into the constant table and
// stays valid until the program ends. Null is an ordinary answer: the category lists name
// "casino", for instance, which has no entry, so a caller walking those lists has to test the
// result.
const SystemEntry* findSystemEntry(const std::string& key) {
    for (const SystemEntry& e : kCatalogue)
        if (key == e.key) return &e;
    return nullptr;
}

std::string systemDisplayLabel(const SystemEntry& entry) {
    // A null key is looked up as empty text, because building a string from a null pointer is
    // undefined; no label is stored under that, so the entry's own label is used.
    auto it = kDisplayLabels.find(entry.key ? entry.key : "");
    if (it != kDisplayLabels.end()) return it->second;
    return entry.label ? entry.label : "";
}

// Each category is its id, its title and its member keys. systemCategoryOf takes the first list
// that holds a key, so a key entered in two lists would count for the earlier category only.
const std::vector<SystemCategory>& systemCategories() {
    static const std::vector<SystemCategory> categories = {
        {"main", "Avisos", {"mail", "time-cards"}},
        {"pet",
         "Mascote",
         {"pet-arena", "pet-soul", "pet-talent", "pet-evolution", "pet-stone", "pray", "heraldry", "carved-space",
          "training-formation", "magic-array"}},
        {"forge",
         "Equip. e Forja",
         {"combine", "alchemy", "monster-heart", "obsidian", "awaken", "gem-inspiration", "horcrux", "nucleus",
          "dora-stone", "aura-altar", "nature-power", "e-war"}},
        {"combat",
         "Combate",
         {"battle", "robbery", "catastrophe", "monster-log", "judgement-land", "auto-dg", "brave-battlefield",
          "competicao"}},
        {"events",
         "Eventos",
         {"world-boss", "questioning", "misterio", "expedicao", "cartas", "natal", "festival", "eclipse", "fazenda",
          "activities", "battle-pass", "daily-diary", "secret-adventure", "adventure-medal", "puzzle", "enigma",
          "guess", "crane", "gold-paper", "casino"}},
        {"look",
         "Visual e Coleção",
         {"arquivo", "collection", "vestiario", "modas", "fantasy", "style-star", "ko-skins", "palace",
          "dialog-balloons"}},
    };
    return categories;
}

std::string systemCategoryOf(const std::string& key) {
    for (const SystemCategory& c : systemCategories())
        for (const std::string& k : c.keys)
            if (k == key) return c.id;
    // Keys in no list land here, as "achievements" and "fairy" do. An unknown key gets the same
    // answer, so the result does not prove that a system exists.
    return "events";
}

bool systemAlwaysEnabled(const std::string& key) {
    return key == "achievements" || key == "mail" || key == "time-cards" || key == "world-boss";
}

// Walks the bytes once, replacing listed accented letters and lowering the rest, then trims spaces
// at both ends: " Coração " becomes "coracao". Spaces between words stay, and tabs are not
// trimmed. The query and the label must both pass through here before they are compared, or
// accents and capitals would keep them apart.
std::string foldSearchText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool folded = false;
        // A pair needs a following byte, so the last byte of the text goes straight to the
        // lowering below.
        if (i + 1 < text.size()) {
            for (const Fold& f : kFolds) {
                if (text[i] == f.utf8[0] && text[i + 1] == f.utf8[1]) {
                    out += f.ascii;
                    i += 2;
                    folded = true;
                    break;
                }
            }
        }
        // The pair has already moved the index by two; going on would lower and append the byte
        // after it without a fold test.
        if (folded) continue;
        // The cast to unsigned char is required: bytes of UTF-8 letters can be negative as char,
        // and tolower is undefined for such values.
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        ++i;
    }
    const std::size_t first = out.find_first_not_of(' ');
    // Text that is empty or only spaces ends here; substr with npos as its start would throw.
    if (first == std::string::npos) return {};
    const std::size_t last = out.find_last_not_of(' ');
    // Both positions are inclusive, hence the 1: in "  ab " they are 2 and 3, which gives a length
    // of 2.
    return out.substr(first, last - first + 1);
}

// Gives one of two badges, or empty markup when there is nothing to show. The key is only compared
// and never written into the markup, so it needs no escaping. Both times must come from the same
// clock.
std::string systemBadgeRml(const std::string& key, int unreadMail, double now, double timeCardHintUntil) {
    if (key == "mail" && unreadMail > 0) {
        // Keeps the badge at three characters or fewer: 99 is shown as "99", 100 as "99+".
        const std::string count = unreadMail < 100 ? std::to_string(unreadMail) : std::string("99+");
        return "<div class=\"nd\" style=\"left:3dp; top:3dp;\">" + count + "</div>";
    }
    // A dot without a number, shown until the hint time; at exactly that time it is already gone.
    if (key == "time-cards" && now < timeCardHintUntil)
        return "<div class=\"nd\" style=\"left:3dp; top:3dp; min-width:6dp; height:9dp; line-height:9dp;\"></div>";
    return {};
}

}  // namespace qz
