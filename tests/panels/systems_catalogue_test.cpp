// The built-in systems catalogue: order and size, display labels,
// categories, the always-shown systems, search folding and tile badges.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "panels/SystemsCatalogue.h"

namespace {

using qz::foldSearchText;
using qz::systemCatalogue;

TEST(SystemsCatalogue, HoldsSixtyOneUniqueKeysInDisplayOrder) {
    const auto& list = systemCatalogue();
    // Fatal, because the fixed index and the front and back reads below need a filled list.
    ASSERT_EQ(list.size(), 61u);
    std::set<std::string> keys;
    for (const auto& e : list) {
        // insert reports false in second when the key is already in the set, so a repeated key is
        // named in the failure message.
        EXPECT_TRUE(keys.insert(e.key).second) << "duplicate " << e.key;
        // Wrapping in std::string compares the text; two plain char pointers would be compared by
        // address.
        EXPECT_NE(std::string(e.label), "") << e.key;
        EXPECT_NE(std::string(e.icon), "") << e.key;
    }
    EXPECT_STREQ(list.front().key, "mail");
    EXPECT_STREQ(list[5].icon, "/res/barro-magico.png?alchemy=99001");
    EXPECT_STREQ(list.back().key, "competicao");
    EXPECT_STREQ(list.back().label, "Competição");
    // Keys that categories list but the catalogue does not.
    EXPECT_EQ(qz::findSystemEntry("nucleus"), nullptr);
    // A key can have a category without having an entry, so callers of findSystemEntry must be
    // ready for null.
    EXPECT_EQ(qz::findSystemEntry("casino"), nullptr);
    ASSERT_NE(qz::findSystemEntry("fairy"), nullptr);
    EXPECT_STREQ(qz::findSystemEntry("fairy")->label, "Elfo");
}

// The display label is looked up apart from the entry's own label. For "monster-heart" the entry
// holds the unaccented text and systemDisplayLabel returns the accented one, so changing one must
// leave the other alone.
TEST(SystemsCatalogue, DisplayLabelOverridesOnlyTheMappedKeys) {
    struct Case {
        const char* key;
        const char* label;
    } cases[] = {
        {"monster-heart", "Coração Monstro"}, {"mail", "Correio"},         {"pet-stone", "Jóias Shaku"},
        {"magic-array", "Formação Treino"},    {"palace", "Palácio"},       {"fazenda", "Minha Roça"},
        {"training-formation", "Sala de Treino"}, {"time-cards", "Cartões de Privilégio"},
    };
    for (const Case& c : cases) {
        const auto* e = qz::findSystemEntry(c.key);
        // Stops the test before a null entry is dereferenced on the next line.
        ASSERT_NE(e, nullptr) << c.key;
        EXPECT_EQ(qz::systemDisplayLabel(*e), c.label) << c.key;
    }
    // The catalogue label itself stays plain (the favourites bar shows it).
    EXPECT_STREQ(qz::findSystemEntry("monster-heart")->label, "Coracao Monstro");
}

// The category comes from the key alone, not from the catalogue: "nucleus" has no entry yet still
// yields "forge". Unknown keys such as "nao-listado", and the empty key, end up in "events"
// instead of failing.
TEST(SystemsCatalogue, CategoryOfFallsBackToEvents) {
    struct Case {
        const char* key;
        const char* category;
    } cases[] = {
        {"mail", "main"},        {"time-cards", "main"},     {"pet-arena", "pet"},   {"e-war", "forge"},
        {"nucleus", "forge"},    {"competicao", "combat"},   {"casino", "events"},  {"dialog-balloons", "look"},
        {"achievements", "events"}, {"fairy", "events"},     {"nao-listado", "events"}, {"", "events"},
    };
    for (const Case& c : cases) EXPECT_EQ(qz::systemCategoryOf(c.key), c.category) << c.key;

    const auto& cats = qz::systemCategories();
    // Fatal, since the loop below uses this size to index two arrays of six. Comparing by index
    // also pins the order of the categories.
    ASSERT_EQ(cats.size(), 6u);
    const char* ids[] = {"main", "pet", "forge", "combat", "events", "look"};
    const char* labels[] = {"Avisos", "Mascote", "Equip. e Forja", "Combate", "Eventos", "Visual e Coleção"};
    for (std::size_t i = 0; i < cats.size(); ++i) {
        EXPECT_EQ(cats[i].id, ids[i]);
        EXPECT_EQ(cats[i].label, labels[i]);
    }
    EXPECT_EQ(&qz::systemCategories(), &cats);  // built once
}

// The two halves work together: the count catches an extra key that became always enabled, and the
// named keys catch one being swapped for another while the total stays at four.
TEST(SystemsCatalogue, ExactlyFourSystemsAreAlwaysEnabled) {
    int count = 0;
    for (const auto& e : systemCatalogue()) count += qz::systemAlwaysEnabled(e.key) ? 1 : 0;
    EXPECT_EQ(count, 4);
    for (const char* key : {"achievements", "mail", "time-cards", "world-boss"})
        EXPECT_TRUE(qz::systemAlwaysEnabled(key)) << key;
    // "Mail" shows that the match is case-sensitive, since "mail" is enabled. The empty key and
    // one without a catalogue entry simply give false.
    for (const char* key : {"fairy", "Mail", "", "casino"}) EXPECT_FALSE(qz::systemAlwaysEnabled(key)) << key;
}

// Folding lower-cases, strips the accents it knows and trims spaces at both ends, so accented and
// plain spellings of a search meet in one form. Inner spaces survive: "  a  b  " becomes "a  b".
// In the accent row, 19 letters of two bytes each shrink to 19 single bytes, so the result can be
// shorter than the input.
TEST(SystemsCatalogue, FoldingTable) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Coração Monstro", "coracao monstro"},
        {"CORACAO MONSTRO", "coracao monstro"},
        {"CORAÇÃO", "coracao"},
        {"  coracao  ", "coracao"},
        {"  a  b  ", "a  b"},
        {"ÁàâãÃéêÉíÍóôõÓÕúÚçÇ", "aaaaaeeeiiooooouucc"},
        {"", ""},
        {"   ", ""},
        {"\tX\t", "\tx\t"},  // only the space character is trimmed
    };
    for (const Case& c : cases) EXPECT_EQ(foldSearchText(c.in), c.out) << c.in;
}

// Text is folded as UTF-8 bytes, and a byte that starts no known pair is copied alone before the
// scan moves on by one. The X after the unknown pair is still lower-cased.
TEST(SystemsCatalogue, FoldingPassesOtherBytesThroughOneByOne) {
    // "Ü" is not in the table: its two bytes stay as they are.
    EXPECT_EQ(foldSearchText("\xC3\x9C" "X"), "\xC3\x9C" "x");
    // A lone lead byte at the end, or a broken pair, never reads past the text.
    EXPECT_EQ(foldSearchText("a\xC3"), "a\xC3");
    // The first C3 has no valid partner, so it passes through by itself; the second pairs with A7
    // and folds to "c". The expected literal is split because "c" is a hex digit and would
    // otherwise be read as part of the escape.
    EXPECT_EQ(foldSearchText("\xC3\xC3\xA7"), "\xC3" "c");
}

// The number is capped for display: 99 prints as it is, 100 becomes "99+", and zero gives no
// markup at all. "time-cards" differs: with 5, 10 and 20 it gets a small badge without a number,
// and with 0, 20 and 20 nothing. For "activities" even a count of 5 yields an empty string here,
// so the key matters as well as the count.
TEST(SystemsCatalogue, BadgeMarkup) {
    EXPECT_EQ(qz::systemBadgeRml("mail", 99, 0, 0), "<div class=\"nd\" style=\"left:3dp; top:3dp;\">99</div>");
    EXPECT_EQ(qz::systemBadgeRml("mail", 100, 0, 0), "<div class=\"nd\" style=\"left:3dp; top:3dp;\">99+</div>");
    EXPECT_EQ(qz::systemBadgeRml("mail", 0, 0, 0), "");
    EXPECT_EQ(qz::systemBadgeRml("time-cards", 5, 10.0, 20.0),
              "<div class=\"nd\" style=\"left:3dp; top:3dp; min-width:6dp; height:9dp; line-height:9dp;\"></div>");
    EXPECT_EQ(qz::systemBadgeRml("time-cards", 0, 20.0, 20.0), "");
    EXPECT_EQ(qz::systemBadgeRml("activities", 5, 0.0, 20.0), "");
}

}  // namespace
