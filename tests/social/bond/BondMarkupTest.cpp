// The markup builders every bond tab is made of: boxes, escaping, the
// thousands grouping and the bond item icons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "social/bond/BondPanel.h"

namespace qz::test {
namespace {

// Each row compares the whole string, so attribute order, spacing and the two decimals are part of
// what the builders promise. Text and ids are escaped, while the class and the extra style go in
// as given, so a caller must not pass outside text through those two.
TEST(BondMarkup, BuildersPlaceEscapeAndKeepLiteralsAsGiven) {
    struct Row {
        const char* what;
        std::string markup;
        const char* expected;
    };
    // bondText repeats its height as the line height, while bondWrap takes the line height as its
    // last argument and leaves a newline in the text. 1.005f prints as 1.00 because the nearest
    // float lies just under 1.005. The button id 2"><b has its quote and brackets escaped,
    // otherwise it would end the data-id attribute early. An empty class still leaves the space
    // after "btn".
    const std::vector<Row> rows = {
        {"text", bondText(28, 202.5f, 220, 20, "h2", "Jinlan <Xingze> & \"cia\"", "center", "color:red;"),
         "<div class=\"tx h2\" style=\"left:28.00dp; top:202.50dp; width:220.00dp; height:20.00dp;line-height:20.00dp; "
         "text-align:center;color:red;\">Jinlan &lt;Xingze&gt; &amp; &quot;cia&quot;</div>"},
        {"empty text", bondText(0, 0, 1, 1, "s", "", "left", ""),
         "<div class=\"tx s\" style=\"left:0.00dp; top:0.00dp; width:1.00dp; height:1.00dp;line-height:1.00dp; "
         "text-align:left;\"></div>"},
        {"wrap", bondWrap(42, 284, 192, 140, "t", "a<b>\nc", 16),
         "<div class=\"wrap t\" style=\"left:42.00dp; top:284.00dp; width:192.00dp; height:140.00dp;line-height:16.00dp;"
         "\">a&lt;b&gt;\nc</div>"},
        {"wrap fraction", bondWrap(1.005f, 2, 3, 4, "s", "x", 14.5f),
         "<div class=\"wrap s\" style=\"left:1.00dp; top:2.00dp; width:3.00dp; height:4.00dp;line-height:14.50dp;\">x"
         "</div>"},
        {"button", bondButton(572, 396, 160, "Ir & voltar", "tab", "2\"><b", "off"),
         "<div class=\"btn off\" data-act=\"tab\" data-id=\"2&quot;&gt;&lt;b\" style=\"left:572.00dp; top:396.00dp; "
         "width:160.00dp; height:30.00dp;\">Ir &amp; voltar</div>"},
        {"button without class", bondButton(0, 0, 10, "OK", "qtake", "", ""),
         "<div class=\"btn \" data-act=\"qtake\" data-id=\"\" style=\"left:0.00dp; top:0.00dp; width:10.00dp; "
         "height:30.00dp;\">OK</div>"},
        {"box", bondBox(12, 62, 736, 406, "panel", ""),
         "<div class=\"panel\" style=\"left:12.00dp; top:62.00dp; width:736.00dp; height:406.00dp;\"></div>"},
        {"box with extra", bondBox(1, 2, 3, 4, "card on", "opacity:0.5;"),
         "<div class=\"card on\" style=\"left:1.00dp; top:2.00dp; width:3.00dp; height:4.00dp;opacity:0.5;\"></div>"},
        {"section", bondSection(264, 126, 468, "Itens & <exigidos>"),
         "<div class=\"tx sec\" style=\"left:264.00dp; top:126.00dp; width:468.00dp; height:18.00dp;line-height:16dp;"
         "\"><span class=\"d\"></span>Itens &amp; &lt;exigidos&gt;</div>"},
    };
    // The row's name is printed on a mismatch, since the strings alone do not tell which case
    // failed.
    for (const Row& r : rows) EXPECT_EQ(r.markup, r.expected) << r.what;
}

// The fraction is cut toward zero, not rounded: 999.99 gives 999 and -1234.5 gives -1.234. What is
// left of -0.4 is zero, shown without a minus sign.
TEST(BondMarkup, ThousandsGroupTheWholePart) {
    struct Row {
        double amount;
        const char* text;
    };
    // NaN and infinity have no whole part and read "0". 1e300 stops at 9 followed by eighteen
    // zeros, which still fits a signed 64-bit integer; converting a larger double to such an
    // integer is undefined in C++.
    const std::vector<Row> rows = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {999.99, "999"},
        {1000, "1.000"},
        {1500000, "1.500.000"},
        {1234567.9, "1.234.567"},
        {100000, "100.000"},
        {12345678901.0, "12.345.678.901"},
        {-1234.5, "-1.234"},
        {-0.4, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {1e300, "9.000.000.000.000.000.000"},
    };
    for (const Row& r : rows) EXPECT_EQ(bondThousands(r.amount), r.text) << r.amount;
}

// Known codes map to a wedding image, a value that is already an image path comes back unchanged,
// and an empty code stays empty.
TEST(BondMarkup, BondItemsHaveTheirOwnIconsAndTips) {
    struct Row {
        const char* code;
        const char* path;
    };
    const std::vector<Row> rows = {
        {"4030200990201", "img/wedding/anel_compromisso.png"}, {"4030200990202", "img/wedding/buque_rosas.png"},
        {"4030200990203", "img/wedding/incenso_juramento.png"}, {"4030200990204", "img/wedding/vinho_irmandade.png"},
        {"4030200990205", "img/wedding/rosa_vermelha.png"},     {"4030200990206", "img/wedding/chocolate_amor.png"},
        {"4030200990207", "img/wedding/carta_amor.png"},        {"img/bag/x.png", "img/bag/x.png"},
        {"", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(bondItemIcon(r.code), r.path) << r.code;
    // A code that is not a bond item goes through the game's own icon rule.
    EXPECT_NE(bondItemIcon("4030200990208").find("img/wedding/"), 0u);
    // The code after the last known one must still give some path, so an unknown item does not end
    // up without an icon source.
    EXPECT_FALSE(bondItemIcon("4030200990208").empty());

    // The comparison covers the whole object, so a key added to the tip or left out of it fails
    // here. The tip carries the resolved image path, not the raw icon code.
    const BondQuestItem wine{99204, "Vinho da Irmandade", "4030200990204", "Vinho dividido pelos irmãos."};
    EXPECT_EQ(bondItemTip(wine), (nlohmann::json{{"templateId", 99204},
                                                 {"name", "Vinho da Irmandade"},
                                                 {"iconPath", "img/wedding/vinho_irmandade.png"},
                                                 {"description", "Vinho dividido pelos irmãos."}}));
    // A null description has to become an empty text, because a string cannot be built from a null
    // pointer. The empty icon code passes through as an empty path.
    const BondQuestItem bare{5, "Sem texto", "", nullptr};
    EXPECT_EQ(bondItemTip(bare)["description"], "");
    EXPECT_EQ(bondItemTip(bare)["iconPath"], "");
}

}  // namespace
}  // namespace qz::test
