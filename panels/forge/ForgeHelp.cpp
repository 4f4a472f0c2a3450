// The rules of every Forge operation, shown at the top of its page: one
// built-in text per operation key (a heading, then numbered points separated
// by line breaks, with coloured highlights), and the framed box that draws a
// text at the largest size that lets it fit.
#include "panels/forge/Forge.h"

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace qz {

namespace {

// Both arguments go into the markup as they are, without escaping, so they must be plain constants
// with no angle brackets or quotes of their own. The tag itself adds nothing to the measured text,
// because helpLinesDrawn leaves out whatever stands between the brackets.
std::string hl(const char* colour, const char* text) {
    return std::string("<span class=\"in\" style=\"color:") + colour + "\">" + text + "</span>";
}
// The colour helpers return std::string rather than a pointer, and the table below depends on it:
// two string literals can't be joined with +, but a literal and a std::string can.
std::string G(const char* text) { return hl("#00FF00", text); }
std::string R(const char* text) { return hl("#FF0000", text); }
std::string M(const char* text) { return hl("#FF00FF", text); }
std::string C(const char* text) { return hl("#1deefb", text); }
std::string O(const char* text) { return hl("#FA5B05", text); }

// Building the table joins many strings, so it is done once, on the first call, and the map then
// lives until the program ends. That lifetime is what lets helpText hand out references into it.
const std::map<std::string, std::string>& helpTexts() {
    // An entry has to keep to the form helpLinesDrawn understands: a line break starts with <br,
    // any other tag is closed by its bracket, and a bare < in the wording would be taken for the
    // start of a tag. Keys must be unique, since the map holds just one text for each.
    static const std::map<std::string, std::string> texts = {
        {"weapon",
         "Descrição:<br/>1.A atualização principal de artefato precisa consumir um certo número de " + C("Cristais") +
             " e de moedas; o custo cresce a cada nível da Arma Celestial.<br/>2.Cada atualização eleva os atributos "
             "da arma; nos níveis de avanço ela precisa " +
             O("avançar de estágio") + " antes de continuar."},
        {"dismantle",
         "Descrição:<br/>1.Todos os artefatos podem ser decompostos e você precisa inserir uma senha secundária ao "
         "decompor.<br/>2.A decomposição devolve parte dos materiais usados na evolução da arma.<br/>3.Uma arma "
         "decomposta " +
             R("não pode ser recuperada") + "; confira a arma escolhida antes de confirmar."},
        {"repair",
         "Descrição: <br/>1. Armas Celestiais possuem uma durabilidade fixa (mesmas regras de consumo de equipamentos "
         "comuns).<br/>2. O reparo devolve a durabilidade máxima e custa moedas conforme o desgaste; com durabilidade " +
             R("0") + " a arma deixa de dar atributos."},
        {"practice",
         "Descrição: <br/>1.Quando chegar ao nível 50 o jogador poderá utilizar Armas Celestiais Secundárias, que "
         "treinam ao lado da arma principal.<br/>2.O treino consome os materiais mostrados na página e dá experiência "
         "à arma escolhida.<br/>3.Ao subir de nível, a arma secundária passa " +
             G("parte dos seus atributos") +
             " à principal.<br/>4.Cada técnica aprendida no treino pode ser redefinida na página de redefinição.<br/>5."
             "O treino não altera o nível nem o estágio da arma principal."},
        {"reset",
         "Descrição: <br/>1. Apenas as técnicas desenvolvidas da Arma Celestial podem ser redefinidas.<br/>2. Redefinir "
         "as técnicas da Arma Celestial requer o item \"Estrela do Vermelho Profundo\". Cada redefinição consumirá um. "
         "Selecione a técnica a ser redefinida no campo abaixo. <br/>3. Após redefinir a técnica original, uma nova "
         "Técnica Nível Um será recebida aleatoriamente."},
        {"transfer",
         "explicação:<br/>1. Apenas entre um grande artefato com atributos podem ser transferidos.<br/>2. Coloque a arma "
         "de origem no espaço da esquerda e a de destino no espaço da direita.<br/>3. Depois da transferência, a arma "
         "de origem " +
             R("perde") + " os atributos transferidos.<br/>4. A transferência consome os materiais mostrados abaixo."},
        {"attribute",
         "Descrição: <br/>1. Cinco ou mais artefatos podem ser redefinidos, isto é, re-random os artefatos principais: "
         "os atributos principais são sorteados de novo.<br/>2. O nível e o estágio da arma " +
             G("não mudam") +
             " com a redefinição.<br/>3. Cada redefinição consome os materiais mostrados abaixo; o resultado anterior "
             "não pode ser recuperado."},
        {"advanced",
         "Descrição:<br/>1.Se o nível da AC é " + G("20") + ", " + G("40") + " ou " + G("60") +
             ", ela precisa avançar de estágio para continuar a evoluir.<br/>2.O avanço consome os materiais mostrados "
             "na página e aumenta os atributos da arma.<br/>3.Um avanço que falha mantém a arma no mesmo estágio."},
        {"open",
         "Descrição: <br/>1. Os equipamentos deixados por monstros e por seres criados pelos jogadores irão conter de 1 "
         "a 4 engastes para encaixar gemas.<br/>2. Abrir um engaste consome os materiais mostrados abaixo; cada "
         "engaste aberto pode receber " +
             G("uma gema") + "."},
        {"upgrade",
         "Descrição: <br/>1. Após gastar uma certa quantia de dinheiro em equipamentos roxos vinculados de baixa "
         "classificação, é possível elevá-los à classificação seguinte.<br/>2. Coloque até " +
             G("3") +
             " materiais nos espaços de material; a prévia mostra o resultado antes da confirmação.<br/>3. O "
             "equipamento mantém as gemas e as estrelas.<br/>4. Os materiais usados são " +
             R("consumidos") + " mesmo que você não goste do resultado."},
        {"signature",
         "Descrição:<br/>1. Modifique a assinatura do equipamento empacotado para sua própria assinatura, que passa a "
         "aparecer no nome do item.<br/>2. A troca de assinatura consome os materiais mostrados abaixo."},
        {"element",
         "Descrição:<br/>1. Modifique as propriedades do elemento do dispositivo empacotado, sorteando um novo "
         "elemento.<br/>2. O novo elemento aparece primeiro como prévia: " +
             G("aplique") + " para ficar com ele ou mantenha o anterior.<br/>3. Cada sorteio consome os materiais "
                            "mostrados abaixo."},
        {"soul",
         "Descrição: <br/>1. Modifique a alma para re-mudar a alma dos atributos do link do equipamento, sorteando "
         "seus valores de novo.<br/>2. Cada modificação consome os materiais mostrados abaixo; o valor anterior " +
             R("não volta") + "."},
        {"bind",
         "Descrição: <br/>1. Modificar os Atributos Vinculados de um equipamento vinculado.<br/>2. Os novos atributos "
         "são sorteados e a modificação consome os materiais mostrados abaixo."},
        {"remove",
         "Nota:<br/>1.Somente " + G("verde") +
             " ou acima pode ter o selo removido.<br/>2.A remoção devolve o equipamento ao estado sem selo.<br/>3.Os "
             "materiais do selo removido " +
             R("não são devolvidos") + "."},
        {"prefix",
         "Descrição: <br/>1." + M(" Purple") +
             " (roxo) ou melhor pode receber um prefixo de forja.<br/>2.Coloque nos três espaços os materiais da "
             "receita do equipamento, todos da mesma cor, da cor do equipamento ou acima.<br/>3.Um novo prefixo " +
             R("substitui") + " o anterior."},
        {"star",
         "Descrição: <br/>1. A Gema da Ascensão Estelar pode ser usada para aprimorar a classificação da estrela do "
         "equipamento. Cada tentativa consome as gemas escolhidas no campo de quantidade; quanto mais gemas numa "
         "tentativa, maior a chance de sucesso mostrada na página.<br/>2. A chance cai a cada estrela que o "
         "equipamento já possui, por isso as estrelas mais altas pedem mais gemas. Escolha a estrela de destino antes "
         "de começar: a fortificação sobe uma estrela por vez até o destino ou até acabarem as gemas da bolsa.<br/>3. "
         "Uma tentativa que falha consome as gemas usadas nela, mas " +
             G("não reduz") +
             " as estrelas que o equipamento já tem; o equipamento não se quebra e mantém as gemas encaixadas, os "
             "selos, o prefixo e a assinatura.<br/>4. As estrelas somam atributos ao equipamento enquanto ele estiver "
             "vestido e seguem com ele quando for trocado, vendido ou guardado no armazém."},
        {"gem",
         "Descrição:<br/>1.Coloque o equipamento no meio da barra de equipamentos, e seus engastes aparecem ao "
         "redor.<br/>2.Escolha uma gema da lista e um engaste vazio para encaixá-la.<br/>3.Cada engaste recebe " +
             G("uma gema") + "; gemas do mesmo tipo não se repetem no mesmo equipamento.<br/>4.Uma gema encaixada "
                             "pode ser retirada e volta para a bolsa.<br/>5.Engastes fechados precisam ser abertos "
                             "antes."},
        {"enchant",
         "Descrição :<br/>1.Jogadores de nível " + G("50") +
             " ou acima podem encantar equipamentos.<br/>2.O encantamento dá ao equipamento um elemento e atributos "
             "de encantamento.<br/>3.Encantar de novo " +
             R("substitui") + " o encantamento anterior."},
        {"enchantColor", "Descrição :<br/>1.Consome " + G("1") +
                             " Poeira mágica para modificar o tipo de elemento do equipamento " + G("encantado") +
                             ".<br/>2.O tipo de elemento pode ser selecionado livremente durante a modificação,<br/> "
                             "e os outros atributos de encantamento não são afetados após a modificação.."},
        {"mix",
         "Descrição: <br/>1. Usar materiais da mesma qualidade e vinculados resultarão em materiais de classificação "
         "ainda melhores.<br/>2. Escolha de " +
             G("2") + " a " + G("5") +
             " materiais por tentativa: quanto mais materiais, maior a chance de sucesso.<br/>3. Uma falha consome os "
             "materiais da tentativa.<br/>4. \"Tudo\" repete a síntese enquanto a pilha tiver materiais suficientes."},
        {"jewelup",
         "Descrição: <br/>1. A mesma qualidade e o mesmo tipo de propriedades de ligação da gema podem ser atualizadas "
         "para a gema seguinte da série.<br/>2. Cada tentativa usa de " +
             G("2") + " a " + G("5") +
             " gemas iguais; cada gema soma 20% de chance.<br/>3. \"Tudo\" aprimora enquanto a pilha tiver gemas "
             "suficientes."},
        {"pet-star",
         "Descrição:<br/>1. " + R(" gema da ascencao estelar ") +
             " eleva a estrela do equipamento do mascote.<br/>2. Quanto mais gemas numa tentativa, maior a "
             "chance.<br/>3. Uma falha consome as gemas, mas não reduz as estrelas.<br/>4. Escolha a estrela de "
             "destino antes de começar."},
        {"pet-equip",
         "Descrição:<br/>1. Somente os pet sets com " + R(" binding ") +
             " (vinculados) podem ser aprimorados aqui; escolha o equipamento e a operação ao lado."},
        {"pet-color",
         "Descrição:<br/>1.Elevar a qualidade do equipamento do animal de estimação A cor pode melhorar as "
         "propriedades abrangentes do equipamento.<br/>2.Cada elevação consome os materiais mostrados abaixo.<br/>3."
         "A cor sobe um nível por vez, até " +
             M("Roxo") + ".<br/>4.Os atributos atuais são mantidos e reforçados."},
        {"pet-bind",
         "Descrição:<br/>1. Somente o " + R("binding") +
             " (vínculo) prende o equipamento ao mascote que o usa.<br/>2. Um equipamento vinculado " +
             R("não pode ser negociado") + "."},
        {"pet-reset",
         "Descrição: <br/>1. Apenas vinculado" + M(" Roxo") +
             " ou melhor pode ter os atributos redefinidos.<br/>2. A redefinição sorteia novos atributos e consome os "
             "materiais mostrados abaixo."},
        {"pet-sublime",
         "Descrição:<br/>1.Qualidade " + G("Roxa ou Superior") +
             " pode ser sublimada.<br/>2.A sublimação reforça os atributos do equipamento do mascote.<br/>3.Cada "
             "sublimação consome os materiais mostrados abaixo."},
        {"pet-contain", "Descrição:<br/>1.Consome " + G("1") + " Poeira Mágica para mudar o elemento do " +
                            G("Mascote") +
                            "<br/>2.O tipo de elemento pode ser selecionado livremente durante a modificação,<br/> e "
                            "os outros atributos de encantamento não são afetados após a modificação.."},
    };
    return texts;
}

}  // namespace

// An unknown key gives a reference to one shared empty string, so the caller needs no check and
// the reference stays valid. The box is then still drawn, with no text in it.
const std::string& Forge::helpText(const std::string& key) {
    static const std::string none;
    const auto& texts = helpTexts();
    auto it = texts.find(key);
    return it == texts.end() ? none : it->second;
}

// Counts the lines a text takes when drawn at the given width and size. Characters outside tags
// are gathered in run, and each line break sends the gathered run through the wrapper and starts a
// new one. A heading of one line, a break and a point that wraps to three lines give 1 + 3 = 4.
int Forge::helpLinesDrawn(const std::string& text, float width, float size) {
    int lines = 0;
    std::string run;
    auto close = [&] {
        // An empty run still takes up a line, hence the minimum of 1: two breaks in a row between
        // two short words make three lines, not two. Spaces are squeezed first because dropping a
        // tag can leave two side by side, as in the pet-star text, where the highlight has a space
        // at both ends and so does the wording around it.
        lines += static_cast<int>(std::max<std::size_t>(1, wrapDrawnText(squeezeSpaces(run), width, size).size()));
        run.clear();
    };
    // Going byte by byte does not split the accented letters in a harmful way: in UTF-8 no byte of
    // a longer character equals '<' or '>', and the other bytes are copied to run in order.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') {
            run.push_back(text[i]);
            continue;
        }
        // Comparing three characters accepts <br/> and <br> alike. A highlight's span doesn't
        // match, so the words before, inside and after it stay in one run and wrap together, as
        // they do on the page.
        if (text.compare(i, 3, "<br") == 0) close();
        const std::size_t end = text.find('>', i);
        // A tag that is never closed ends the scan. What was gathered before it is still counted
        // by the last close.
        if (end == std::string::npos) break;
        // Leaves i on the closing bracket; the loop's own increment then moves to the first
        // character after the tag.
        i = end;
    }
    // The last paragraph has no break after it, so it is closed here. It follows that an empty
    // text counts as one line, and that a text ending in a break counts one more, empty, line.
    close();
    return lines;
}

namespace {

// The help text's font size where it is drawn: the estimate's size raised to
// the smallest readable one.
float helpDrawnSize(const std::string& text, float h) {
    // The 8 is the room the box keeps above and below its clip, 4 on each side. The estimate is in
    // the units richText is given, and 0.62 turns it into the size drawn: an estimate of 15 gives
    // 9.3, unless kMinFontDp is larger. Because of that floor a long text may need more height
    // than h, which helpBoxSizedHeight makes up for.
    return std::max(Forge::helpFontSize(text, h - 8) * 0.62f, Forge::kMinFontDp);
}

}  // namespace

// The height a box needs for its whole text, never less than h. helpBox uses it to grow, and a
// page uses it to place what stands below the box, as the gem page does with its warning. For the
// two to agree, the page must pass the same key, width and starting height as it passes to
// helpBox.
float Forge::helpBoxSizedHeight(const std::string& key, float w, float h) {
    const std::string& text = helpText(key);
    // The size comes from the starting height, not from the grown one. Otherwise a taller box
    // could ask for larger letters, which would in turn need a taller box.
    const float drawn = helpDrawnSize(text, h);
    // The text is laid out 4 dp narrower than its clip: a line's last
    // letter may reach past the width its layout gives it.
    const int lines = helpLinesDrawn(text, w - 30, drawn);
    // Ten lines drawn at 8 need 10 * 8 * 1.15 = 92, plus 8 for the clip's margins and 2 to spare,
    // so 102. Four lines need only 46.8, and a box of 68.2 keeps its height. The factor 1.15 has
    // to match the line height in helpBox.
    return std::max(h, static_cast<float>(lines) * drawn * 1.15f + 8 + 2);
}

// Draws the frame and, inside it, a clip with the text. With sizedToText the box grows until the
// whole text fits; without it the box keeps its height, and lines that don't fit are cut off at
// the clip's lower edge.
std::string Forge::helpBox(const std::string& frameName, const std::string& key, float x, float y, float w, float h,
                           bool sizedToText) {
    const std::string& text = helpText(key);
    // Its lines are spaced for the size drawn (at the estimate's spacing they
    // ran over each other).
    const float drawn = helpDrawnSize(text, h);
    // Undoes the 0.62 of helpDrawnSize, since richText takes the size before scaling: a drawn size
    // of 9.3 is passed as 15. Going back from drawn, instead of asking for the estimate again,
    // carries the smallest readable size along.
    const float size = drawn / 0.62f;
    float lineHeight = drawn * 1.15f;
    if (sizedToText) {
        // Has to come after drawn is worked out: the new height was measured for letters of that
        // size, and deriving the size from the grown h could give a text that no longer fits.
        h = helpBoxSizedHeight(key, w, h);
    } else {
        // The box holds a whole number of lines: the cut falls between two.
        const float clip = h - 8;
        // A clip of 60 with lines of 9.2 has room for 6.5 of them, so it is split into 6 lines of
        // 10. The minimum of 1 avoids a division by zero when the clip is lower than one line;
        // that line then gets the clip's height.
        lineHeight = clip / std::max(1.0f, std::floor(clip / lineHeight));
    }
    // The clip starts 6 from the left and 4 from the top and ends 20 short of the right edge. The
    // width w - 30 is the one helpBoxSizedHeight wraps to, so changing it in one place only would
    // make the measured line count wrong.
    return fgImgBox(frameName, x, y, w, h, "") + "<div class=\"clip\" style=\"" + boxStyle(x + 6, y + 4, w - 26, h - 8, 1) +
           "\">" + richText(0, 0, w - 30, lineHeight, size, text, "#f2e6bd", "left", false) + "</div>";
}

}  // namespace qz
