// The fairy list panel's skill page: the current fairy's learned skills,
// each raised a level with a training book, and the fairy skill items in the
// bag, each taught to the fairy. The service decides whether either works.
#include <string>

#include "panels/PanelText.h"
#include "panels/fairies/ElfPanel.h"
#include "panels/fairies/FairyRecords.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Template id of the training book: its bag count is shown at the top and enables the level
// buttons.
constexpr int kTrainingBook = 3583;

// A teachable item with the name to show, since bagCount() returns only a number.
struct SkillItem {
    int tid;
    const char* name;
};
// Holds the same ids as isSkillBook() in Fairy.cpp; an item added to one list has to be added to
// the other. The order here is the order on the page.
constexpr SkillItem kSkillItems[] = {
    {3577, "Força Élfica"},         {3578, "Magia Élfica"},      {3579, "Velocidade Élfica"},
    {3580, "Encanto Élfico"},       {3581, "Escudo Élfico"},     {3582, "Bênção Élfica"},
    {3986, "Canto do Elfo"},        {3987, "Magia do Elfo"},     {3995, "Sanção do Elfo"},
    {3996, "Abrigo do Elfo"},       {3997, "Guarda do Elfo"},    {3998, "Bênção dos elfos"},
    {4000, "Maldição do Elfo"},     {4001, "Veneno do Elfo"},    {4002, "Chama Secreta do Elfo"},
    {4003, "Esfera élfica"},        {4004, "Miria a Fantasma"},  {4005, "Elf encoraja"},
    {4006, "A ira dos elfos"},      {4007, "Elfos"},             {4008, "Silêncio do Elfo"},
    {4009, "Mágico mágico"},
};

}  // namespace

// Builds the page in two parts, the learned skills and then the teachable items in the bag. It
// only reads state: the buttons send "skillup" and "learn".
std::string ElfPanel::skillsPage(const json& fairy, int quality) {
    const int books = bagCount(kTrainingBook);
    std::string out = "<div class=\"row\"><b>talento:</b>&#160;" +
                      qualitySpan(quality, jsonStrOr(fairy, "qualityName", "-")) +
                      "&#160;· <b>Livro de treino:</b>&#160;" + std::to_string(books) + "</div>";
    out += "<div class=\"sec\">Habilidades do elfo</div>";
    const json skills = fairySkillList(fairy);
    if (skills.empty()) out += "<div class=\"row hint\">Vazio</div>";
    for (std::size_t i = 0; i < skills.size(); ++i) {
        const json skill = jsonAsObject(skills[i]);
        const double level = jsonNumOr(skill, "level", 1), most = jsonNumOr(skill, "maxLevel", 1);
        // Both values default to 1, so a skill record without levels counts as being at its
        // maximum and its button is disabled.
        const bool atMax = level >= most;
        std::string name = jsonStrOr(skill, "name", "");
        // A skill without a name is shown by its id, for example "#12".
        if (name.empty()) name = "#" + numText(jsonNumOr(skill, "id", 0));
        const std::string icon = iconPathOf(skill);
        const std::string kind = jsonNumOr(skill, "kind", 1) == 1 ? "ativa" : "passiva";
        // The button carries the skill's position in the list, not its id, so whoever handles it
        // must index the same fairySkillList() order. One book is enough to enable it.
        out += "<div class=\"box sk\"><div class=\"sicon\">" +
               (icon.empty() ? std::string() : "<img src=\"" + escRml(icon) + "\"/>") +
               "</div><div class=\"sinfo\"><div class=\"fname\">" + escRml(name) + "</div><div class=\"hint\">" + kind +
               " · Nível " + numText(level) + "/" + numText(most) + "</div></div><div class=\"sact\">" +
               pageButton(atMax ? "Máx." : "+1 Nível", "skillup", std::to_string(i), !atMax && books >= 1, true, "") +
               "</div></div>";
    }
    out += "<div class=\"sec\">Itens de habilidade na bolsa</div>";
    // Tracks whether a row was written, so that a bag with none of these items gets a line saying
    // so instead of an empty section.
    bool any = false;
    for (const SkillItem& item : kSkillItems) {
        const int c = bagCount(item.tid);
        // Items the player does not have are skipped, so the "learn" button of each row drawn can
        // be enabled without a further check.
        if (c < 1) continue;
        any = true;
        out += "<div class=\"box sk\"><div class=\"sinfo2\"><span class=\"fname\">" + escRml(item.name) +
               "</span> <span class=\"hint\">x" + std::to_string(c) + "</span></div><div class=\"sact\">" +
               pageButton("Aprendendo", "learn", std::to_string(item.tid), true, true, "") + "</div></div>";
    }
    if (!any) out += "<div class=\"row hint\">Nenhum item de habilidade do elfo na bolsa.</div>";
    out += "<div class=\"hint\">Descrição: 1. Talento Bom ou acima (nível de crescimento 11 ou mais) o elfo pode aprender "
           "habilidades usando o item de habilidade do elfo. 2. Cada habilidade é aprendida uma única vez; o nível sobe "
           "com o Livro de treino de herança. 3. Aprender tem 100% de sucesso.</div>";
    return out;
}

}  // namespace qz
